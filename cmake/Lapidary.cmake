# lapidary_add_library(<target> <dir> [deps...])
# A static library of every .cpp under <dir>; headers are included as "<dir>/Name.h" from the repository root.
function(lapidary_add_library target dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARGN})
    else()
        # Headers only (or not written yet).
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARGN})
    endif()
endfunction()

# lapidary_add_test(<target> <dir> [deps...])
# One GoogleTest executable of every .cpp under tests/<dir>, registered with CTest test by test.
function(lapidary_add_test target dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "LAPIDARY_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/data-${target}")
endfunction()
