# The browser build's dependencies (included from the top CMakeLists.txt when EMSCRIPTEN is set).
#
# LAPIDARY_WEB_PREFIX: the install prefixes of Bullet and meshoptimizer built for the web
# (scripts/install-web-deps.sh writes the list). Header-only libraries come from the Debian packages
# through a folder of links: /usr/include itself would bring glibc's headers in.
set(LAPIDARY_WEB_PREFIX "" CACHE STRING "Install prefixes of Bullet and meshoptimizer built for the web")
set(LAPIDARY_WEB_OUTPUT ${CMAKE_BINARY_DIR}/site CACHE PATH "The static folder the page is built into")
set(LAPIDARY_WEB_HEADERS /usr/include CACHE PATH "Where the header-only libraries (nlohmann, stb) are")

# C++ exceptions are caught only with -fexceptions (a failed JSON parse would otherwise abort).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(library nlohmann stb)
    if(NOT EXISTS ${LAPIDARY_WEB_HEADERS}/${library})
        message(FATAL_ERROR "${LAPIDARY_WEB_HEADERS}/${library} is missing (scripts/install-deps.sh installs it)")
    endif()
    file(CREATE_LINK ${LAPIDARY_WEB_HEADERS}/${library} ${web_include}/${library} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${web_include})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_include})

function(lapidary_web_find_library out name)
    foreach(prefix IN LISTS LAPIDARY_WEB_PREFIX)
        if(EXISTS ${prefix}/lib/lib${name}.a)
            set(${out} ${prefix}/lib/lib${name}.a PARENT_SCOPE)
            set(${out}_PREFIX ${prefix} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "lib${name}.a is not in LAPIDARY_WEB_PREFIX (\"${LAPIDARY_WEB_PREFIX}\"): "
                        "run scripts/install-web-deps.sh FILE and pass -DLAPIDARY_WEB_PREFIX=\"$(cat FILE)\"")
endfunction()

lapidary_web_find_library(meshoptimizer_library meshoptimizer)
add_library(meshoptimizer::meshoptimizer STATIC IMPORTED)
set_target_properties(meshoptimizer::meshoptimizer PROPERTIES IMPORTED_LOCATION ${meshoptimizer_library}
                      INTERFACE_INCLUDE_DIRECTORIES ${meshoptimizer_library_PREFIX}/include)

set(BULLET_LIBRARIES)
foreach(library BulletDynamics BulletCollision LinearMath)
    lapidary_web_find_library(bullet_library ${library})
    list(APPEND BULLET_LIBRARIES ${bullet_library})
endforeach()
set(BULLET_INCLUDE_DIRS ${bullet_library_PREFIX}/include/bullet)
