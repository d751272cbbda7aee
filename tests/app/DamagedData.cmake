# A data directory with a damaged preferences database and a damaged catalogue: the game starts, keeps
# both aside untouched, starts them afresh, says so, and keeps the intact accepted orders.
file(REMOVE_RECURSE ${DATA_DIR})
file(MAKE_DIRECTORY ${DATA_DIR})
execute_process(COMMAND ${LAPIDARY} --headless --autoplay --orders 1 --seed 3 --data-dir ${DATA_DIR}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the first run failed (${result}): ${err}")
endif()
file(READ ${DATA_DIR}/AcceptedOrders.json orders)
file(WRITE ${DATA_DIR}/prefs.sqlite "not a database, whatever it was")
file(WRITE ${DATA_DIR}/GemShapes.json "{\"useForSaveResourcesOnly\":false,\"list\":[{")
execute_process(COMMAND ${LAPIDARY} --headless --data-dir ${DATA_DIR} --frames 10 --scene Start
    RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the run on damaged data failed (${result}): ${err}")
endif()
file(READ ${DATA_DIR}/prefs.sqlite.damaged prefs_aside)
file(READ ${DATA_DIR}/GemShapes.json.damaged shapes_aside)
file(READ ${DATA_DIR}/GemShapes.json shapes)
file(READ ${DATA_DIR}/AcceptedOrders.json orders_after)
if(NOT prefs_aside STREQUAL "not a database, whatever it was" OR
   NOT shapes_aside STREQUAL "{\"useForSaveResourcesOnly\":false,\"list\":[{" OR
   NOT shapes MATCHES "Round Brilliant" OR NOT orders_after STREQUAL orders)
    message(FATAL_ERROR "damaged data not kept aside, restored or kept:\n${shapes}\n${orders_after}")
endif()
if(NOT err MATCHES "Could not read your settings and cash and the gem shapes you own: started afresh")
    message(FATAL_ERROR "the player was not told: ${err}")
endif()
