# The game started the way a hostile user would: each case's exit status and the message that says
# what is wrong. Cases: name | exit status | message (regular expression) | arguments after --headless
# (paths without spaces).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/a-file "")
file(CREATE_LINK ${WORK}/nowhere ${WORK}/dangling SYMBOLIC)
string(REPEAT "d" 480 long)

set(cases
    "screenshot dir under a file|2|cannot create the screenshot directory|--frames 2 --data-dir ${WORK}/d1 --screenshot-dir ${WORK}/a-file/shots"
    "screenshot dir is a file|2|is not a directory|--frames 2 --data-dir ${WORK}/d1 --screenshot-dir ${WORK}/a-file"
    "data dir is a file|2|is not a directory|--frames 2 --data-dir ${WORK}/a-file"
    "data dir under a file|2|Cannot create data directory|--frames 2 --data-dir ${WORK}/a-file/d"
    "dangling data dir link|2|is a symbolic link to '${WORK}/nowhere', which does not exist|--frames 2 --data-dir ${WORK}/dangling"
    "over-long data dir|2|path is too long \\([0-9]+ characters, at most 491\\)|--frames 2 --data-dir ${WORK}/${long}/${long}"
)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 status)
    list(GET fields 2 message)
    list(GET fields 3 arguments)
    separate_arguments(arguments UNIX_COMMAND "${arguments}")
    execute_process(COMMAND ${LAPIDARY} --headless ${arguments} RESULT_VARIABLE result ERROR_VARIABLE err
        OUTPUT_QUIET)
    if(NOT result STREQUAL status OR NOT err MATCHES "${message}")
        message(SEND_ERROR "${name}: exit ${result} (expected ${status}), said:\n${err}")
    endif()
endforeach()

# The bot's lines on a full device are a failed run.
execute_process(COMMAND sh -c "exec \"$0\" --headless --autoplay --seed 3 --data-dir \"$1\" >/dev/full"
    ${LAPIDARY} ${WORK}/full RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 1 OR NOT err MATCHES "cannot write the self-play's lines")
    message(SEND_ERROR "lines to /dev/full: exit ${result}:\n${err}")
endif()

# Started with descriptors 0-2 closed, the game's files never become its standard streams.
execute_process(COMMAND sh -c "exec \"$0\" --headless --autoplay --seed 3 --data-dir \"$1\" <&- >&- 2>&-"
    ${LAPIDARY} ${WORK}/closed RESULT_VARIABLE result)
file(READ ${WORK}/closed/lapidary.lock lock)
if(NOT result EQUAL 0 OR NOT lock STREQUAL "")
    message(SEND_ERROR "with 0-2 closed: exit ${result}, the lock file holds: ${lock}")
endif()

# Over a file-size limit the writes fail with EFBIG instead of a kill by SIGXFSZ; the purchase that keeps
# failing stops the self-play with the cause as its last line.
find_program(PRLIMIT prlimit)
if(PRLIMIT)
    execute_process(COMMAND ${PRLIMIT} --fsize=40000 ${LAPIDARY} --headless --autoplay --orders 300 --seed 3
        --data-dir ${WORK}/limited RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(STRIP "${err}" err)
    string(REGEX MATCH "[^\n]*$" last "${err}")
    if(NOT result EQUAL 1 OR NOT last MATCHES "saves? failed; the last: .*prefs.sqlite")
        message(SEND_ERROR "over the file-size limit: exit ${result}, last line: ${last}")
    endif()
    if(NOT err MATCHES "the same save failed twice in a row")
        message(SEND_ERROR "over the file-size limit the self-play went on:\n${err}")
    endif()
endif()

# A store that can only be read is not opened (it used to open read-only and lose every change).
execute_process(COMMAND ${LAPIDARY} --headless --frames 2 --data-dir ${WORK}/immutable OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND chattr +i ${WORK}/immutable/prefs.sqlite RESULT_VARIABLE immutable OUTPUT_QUIET
    ERROR_QUIET)
if(immutable EQUAL 0)
    execute_process(COMMAND ${LAPIDARY} --headless --frames 2 --data-dir ${WORK}/immutable
        RESULT_VARIABLE result ERROR_VARIABLE err)
    execute_process(COMMAND chattr -i ${WORK}/immutable/prefs.sqlite)
    if(NOT result EQUAL 1 OR NOT err MATCHES "prefs.sqlite' for writing")
        message(SEND_ERROR "an immutable store: exit ${result}:\n${err}")
    endif()
endif()
file(REMOVE_RECURSE ${WORK})
