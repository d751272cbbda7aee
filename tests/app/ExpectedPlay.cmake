# The seeded self-play prints exactly the committed lines, under every compiler and build type: a change
# that shifts the game shows here and is taken on purpose with `make update-expected-play`.
# The run is recorded, and its record replayed must print the same lines.
# -DLAPIDARY=<game> -DDATA_DIR=<scratch folder> -DEXPECTED=<lines file> [-DUPDATE=ON: rewrite the file]
set(args --headless --autoplay --orders 8 --seed 3)

file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${LAPIDARY} ${args} --data-dir ${DATA_DIR} --record ${DATA_DIR}/run.record
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lapidary ${args} exited with ${result}:\n${out}\n${err}")
endif()
execute_process(COMMAND ${LAPIDARY} --headless --replay ${DATA_DIR}/run.record
    RESULT_VARIABLE result OUTPUT_VARIABLE replayed ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT replayed STREQUAL out)
    message(FATAL_ERROR "the record of lapidary ${args} replayed (status ${result}) prints\n${replayed}\n${err}\n"
                        "where the run printed\n${out}")
endif()

if(UPDATE)
    file(WRITE ${EXPECTED} "${out}")
    message(STATUS "wrote ${EXPECTED}:\n${out}")
    return()
endif()

file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
    string(REPLACE "\n" ";" got_lines "${out}")
    string(REPLACE "\n" ";" expected_lines "${expected}")
    list(LENGTH got_lines got_count)
    list(LENGTH expected_lines expected_count)
    set(first "")
    foreach(i RANGE 0 ${expected_count})
        if(i LESS got_count)
            list(GET got_lines ${i} g)
        else()
            set(g "(none)")
        endif()
        if(i LESS expected_count)
            list(GET expected_lines ${i} e)
        else()
            set(e "(none)")
        endif()
        if(NOT g STREQUAL e)
            math(EXPR line "${i} + 1")
            set(first "line ${line}:\n  expected ${e}\n  got      ${g}")
            break()
        endif()
    endforeach()
    message(FATAL_ERROR "lapidary ${args} no longer prints ${EXPECTED}; first difference at ${first}\n"
                        "all lines:\n${out}\n"
                        "If the change is meant to shift the game, run `make update-expected-play` and commit the file.")
endif()
