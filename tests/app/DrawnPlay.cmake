# Offscreen: a seeded self-play prints the same lines as the headless one and leaves a PNG of every
# screen it entered, none of them blank. In a window (under Xvfb, every frame drawn): the bot's click on
# Accept reaches the wheel, which is drawn.
# -DLAPIDARY=<game> -DDATA_DIR=<scratch> -DSHOTS=<folder> -DEXPECTED=<lines file> -DMODE=offscreen|window
# [-DXVFB=<xvfb-run>]
set(args --autoplay --seed 3 --window 270x480 --screenshot-dir ${SHOTS})
if(MODE STREQUAL "offscreen")
    list(APPEND args --offscreen --orders 2)
    set(command ${LAPIDARY} ${args})
    set(scenes Orders RawStones Level Jewelry)
else()
    list(APPEND args --frames 60)
    set(command ${XVFB} -a -s "-screen 0 800x600x24" ${LAPIDARY} ${args})
    set(scenes Orders RawStones)
endif()

file(REMOVE_RECURSE ${DATA_DIR} ${SHOTS})
execute_process(COMMAND ${command} --data-dir ${DATA_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(MODE STREQUAL "window")
    if(err MATCHES "drawing offscreen instead" OR NOT err MATCHES "did not finish in 60 frames")
        message(FATAL_ERROR "no window played under Xvfb (${result}):\n${out}\n${err}")
    endif()
    set(out "")
elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "${command} exited with ${result}:\n${out}\n${err}")
endif()

# The headless lines of the same seed: the committed file's first two orders and what was bought before.
file(STRINGS ${EXPECTED} expected_lines)
string(REPLACE "\n" ";" got_lines "${out}")
list(FILTER got_lines EXCLUDE REGEX "^$")
list(LENGTH got_lines got_count)
if(MODE STREQUAL "offscreen" AND got_count LESS 2)
    message(FATAL_ERROR "expected two orders:\n${out}")
endif()
list(SUBLIST expected_lines 0 ${got_count} expected_head)
if(NOT got_lines STREQUAL expected_head)
    message(FATAL_ERROR "drawn play differs from the headless one:\n${out}\nexpected the start of ${EXPECTED}")
endif()

foreach(scene IN LISTS scenes)
    file(GLOB shot ${SHOTS}/*-${scene}.png)
    if(NOT shot)
        message(FATAL_ERROR "no screenshot of ${scene} in ${SHOTS}")
    endif()
    list(GET shot 0 first)
    file(SIZE ${first} size)
    # A blank 270x480 PNG compresses to a few hundred bytes; a drawn screen does not.
    if(size LESS 4000)
        message(FATAL_ERROR "${first} looks blank (${size} bytes)")
    endif()
endforeach()
