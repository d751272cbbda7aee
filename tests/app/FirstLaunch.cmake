# The first scene writes the first-launch settings on an empty data directory; a second run changes nothing.
file(REMOVE_RECURSE ${DATA_DIR})
execute_process(COMMAND ${LAPIDARY} --headless --data-dir ${DATA_DIR} --frames 10 --scene Start
    RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT EXISTS ${DATA_DIR}/prefs.sqlite)
    message(FATAL_ERROR "first run failed (${result}) or wrote no prefs.sqlite: ${err}")
endif()
file(SHA256 ${DATA_DIR}/prefs.sqlite first)
execute_process(COMMAND ${LAPIDARY} --headless --data-dir ${DATA_DIR} --frames 10 --scene Start
    RESULT_VARIABLE result ERROR_VARIABLE err)
file(SHA256 ${DATA_DIR}/prefs.sqlite second)
if(NOT result EQUAL 0 OR NOT first STREQUAL second)
    message(FATAL_ERROR "the second run failed (${result}) or changed prefs.sqlite: ${err}")
endif()
