# Saves catalogues in one process and reads them in another.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
foreach(mode save check)
    execute_process(COMMAND ${PROGRAM} ${mode} ${DATA_DIR} RESULT_VARIABLE result ERROR_VARIABLE err)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${mode} failed (${result}): ${err}")
    endif()
endforeach()
