# Runs the demo scene headless and checks that its action chain logged its steps in order.
execute_process(
    COMMAND ${LAPIDARY} --headless --frames 120 --seed 1 --scene Demo --data-dir ${DATA_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lapidary exited with ${result}\n${out}\n${err}")
endif()
set(expected "OnSceneLoad finished at 1.0[0-9]* s.*Delay finished at 1.5[0-9]* s.*Confetti shown.*Fireworks finished")
if(NOT err MATCHES "${expected}")
    message(FATAL_ERROR "demo chain log not in order; got:\n${err}")
endif()
