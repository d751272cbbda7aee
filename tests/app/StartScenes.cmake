# The wheel and the level entered as the first scene on a data directory whose last order is paid: the
# game sends the bot back to the orders, and every order is paid once (the books balance).
file(REMOVE_RECURSE ${DATA_DIR})

function(run)
    execute_process(COMMAND ${LAPIDARY} --headless --autoplay --seed 3 --data-dir ${DATA_DIR} ${ARGN}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} exited with ${result}:\n${out}\n${err}")
    endif()
endfunction()

run(--orders 1)
foreach(scene Level RawStones)
    run(--orders 1 --scene ${scene})
    execute_process(COMMAND ${PROGRESS_CHECK} check ${DATA_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "after a start at ${scene}: ${out}${err}")
    endif()
endforeach()
