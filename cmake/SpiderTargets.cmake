# Helpers shared by every folder's CMakeLists.txt.

include(GoogleTest)

# A missing source fails the configure step, naming the target and the file; with
# SPIDER_SKIP_INCOMPLETE on, the target is skipped with a warning instead.
function(spider_sources_present name out)
    set(present TRUE)
    foreach(source IN LISTS ARGN)
        if(NOT IS_ABSOLUTE ${source})
            set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
        endif()
        if(NOT EXISTS ${source})
            if(NOT SPIDER_SKIP_INCOMPLETE)
                message(FATAL_ERROR "${name}: the source ${source} does not exist")
            endif()
            message(WARNING "Skipping ${name}: ${source} does not exist yet")
            set(present FALSE)
            break()
        endif()
    endforeach()
    set(${out} ${present} PARENT_SCOPE)
endfunction()

# Adds every direct sub-folder that holds a CMakeLists.txt, in name order.
function(spider_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# spider_library(NAME SOURCES a.cpp ... DEPS lib ...)
# A static library of the project; the repository root is its include root.
function(spider_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    spider_sources_present(${name} present ${ARG_SOURCES})
    if(NOT present)
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} spider_build_flags)
    # Some game libraries use each other (a cycle of static libraries); the linker must go round
    # such a cycle often enough to find an object that is first pulled in on its last pass.
    set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()

# spider_test_executable(NAME SOURCES a_test.cpp ... DEPS lib ...)
# The GoogleTest executable of a test target; `made` tells whether its sources are there.
function(spider_test_executable name made)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    spider_sources_present(${name} present ${ARG_SOURCES})
    set(${made} ${present} PARENT_SCOPE)
    if(NOT present)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main
                                          spider_build_flags)
    target_compile_definitions(${name} PRIVATE
        SPIDER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        SPIDER_STREAMING_ASSETS_DIR="${SPIDER_STREAMING_ASSETS_DIR}")
endfunction()

# spider_test(NAME SOURCES a_test.cpp ... DEPS lib ...)
# A GoogleTest executable; every test case becomes one CTest test.
function(spider_test name)
    spider_test_executable(${name} made ${ARGN})
    if(made)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                             PROPERTIES TIMEOUT 300)
    endif()
endfunction()

# spider_window_test(NAME SOURCES a_test.cpp ... DEPS lib ...)
# A GoogleTest executable that needs a real window: it runs as one CTest test on a virtual X
# server of its own (scripts/with-xvfb), so CI runs it too; everything else stays headless.
function(spider_window_test name)
    spider_test_executable(${name} made ${ARGN})
    if(made)
        add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb
                                      $<TARGET_FILE:${name}>
                 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT SDL_VIDEODRIVER=x11)
    endif()
endfunction()

# spider_benchmark(NAME SOURCES a_bench.cpp ... DEPS lib ...)
function(spider_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    spider_sources_present(${name} present ${ARG_SOURCES})
    if(NOT present)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main
                                          spider_build_flags)
endfunction()
