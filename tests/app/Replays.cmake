# Each committed record of touch play replays to its committed lines; a record of another content
# version, a damaged one and one that goes elsewhere are refused with status 2, and no replay creates
# or changes a saved game.
# -DLAPIDARY=<game> -DRECORDS=<folder of NAME.record and NAME.jsonl> -DSCRATCH=<scratch folder>
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(ENV{LAPIDARY_DATA_DIR} ${SCRATCH}/data)

file(GLOB records ${RECORDS}/*.record)
if(NOT records)
    message(FATAL_ERROR "no records in ${RECORDS}")
endif()
foreach(record ${records})
    get_filename_component(name ${record} NAME_WE)
    execute_process(COMMAND ${LAPIDARY} --headless --replay ${record}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(READ ${RECORDS}/${name}.jsonl expected)
    if(NOT result EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "${name}: the replay (status ${result}) prints\n${out}${err}\nnot\n${expected}")
    endif()
endforeach()

# Refusals, each from the first record changed: the text to find, its replacement, what stderr says.
list(GET records 0 first)
file(READ ${first} text)
string(FIND "${text}" "\n" newline)
string(SUBSTRING "${text}" 0 ${newline} header)
string(LENGTH "${text}" size)
math(EXPR half "${size} / 2")
string(SUBSTRING "${text}" 0 ${half} cut)
string(REPLACE "\"content\":" "\"content\":9" other_version "${text}")
string(REGEX REPLACE "\"seed\":[0-9]+" "\"seed\":12345" other_seed "${text}")
set(cases "other-version|content version" "cut-short|ends" "other-seed|went elsewhere")
set(other-version "${other_version}")
set(cut-short "${cut}")
set(other-seed "${other_seed}")
foreach(case ${cases})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 kind)
    list(GET parts 1 says)
    file(WRITE ${SCRATCH}/${kind}.record "${${kind}}")
    execute_process(COMMAND ${LAPIDARY} --headless --replay ${SCRATCH}/${kind}.record
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(FIND "${err}" "${says}" found)
    if(NOT result EQUAL 2 OR found EQUAL -1)
        message(FATAL_ERROR "${kind}: status ${result}, stderr ${err}; wanted status 2 and \"${says}\"")
    endif()
endforeach()

if(EXISTS ${SCRATCH}/data)
    message(FATAL_ERROR "a replay created the data directory ${SCRATCH}/data")
endif()
