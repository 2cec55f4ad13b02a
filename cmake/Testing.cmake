include(GoogleTest)

# tessarin_add_test(<name> SOURCES ... [LIBS ...] [QT] [PRELOAD_REFUSING_FOLDER] [ONE_AT_A_TIME]
#                   [TIMEOUT seconds])
# One GoogleTest program; every test case runs as its own CTest test in its
# own process with a private temporary HOME/TMPDIR/XDG tree (tests/support).
# QT gives the program a QApplication on the offscreen platform. The
# programs share precompiled GoogleTest (and Qt) headers (tests/support).
# PRELOAD_REFUSING_FOLDER runs its cases with the shim of
# tests/support/RefusingFolder.h preloaded by the program's test runner
# tests/support/refusing-folder-exec (GoogleTest's discovery splits a test
# property's list into separate arguments, so the properties cannot set both
# of its variables). TIMEOUT (300 s) bounds each case; only programs that move
# hundreds of thousands of records need more. Sanitizer builds widen every
# limit by their slowdown. ONE_AT_A_TIME keeps the program's cases from
# running side by side (each needs gigabytes under a sanitizer); other
# programs' cases still run beside them.
set(TESSARIN_REFUSING_FOLDER_EXEC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/refusing-folder-exec)
function(tessarin_add_test name)
    cmake_parse_arguments(ARG "QT;PRELOAD_REFUSING_FOLDER;ONE_AT_A_TIME" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${TESSARIN_SANITIZER_SLOWDOWN}")
    set(one_at_a_time)
    if(ARG_ONE_AT_A_TIME)
        set(one_at_a_time RESOURCE_LOCK ${name})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_PRELOAD_REFUSING_FOLDER)
        set_target_properties(${name} PROPERTIES
            CROSSCOMPILING_EMULATOR "${TESSARIN_REFUSING_FOLDER_EXEC};$<TARGET_FILE:refusing_folder_shim>")
    endif()
    if(ARG_QT)
        target_link_libraries(${name} PRIVATE tessarin_test_support_qt)
        target_precompile_headers(${name} REUSE_FROM tessarin_test_pch_qt)
    else()
        target_link_libraries(${name} PRIVATE tessarin_test_support)
        target_precompile_headers(${name} REUSE_FROM tessarin_test_pch)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${ARG_TIMEOUT} ${one_at_a_time})
    if(ARG_PRELOAD_REFUSING_FOLDER)
        add_dependencies(${name} refusing_folder_shim)
    endif()
endfunction()

# tessarin_add_xcb_cases(<program> <suite> CASES ... [LANGUAGES en de ...])
# The look cases "Languages/<suite>.<case>/<language>" (en and de unless
# named) of a test program once more on a virtual X server (1280x800x24) with
# the xcb platform, one X server per case, each on a display of its own
# (tests/support/xvfb-exec); nothing without Xvfb. A case passes on
# GoogleTest's line for it, which makes CTest ignore the exit code, so a
# sanitizer's report fails it by its text.
set(TESSARIN_XVFB_EXEC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/xvfb-exec)
function(tessarin_add_xcb_cases program suite)
    cmake_parse_arguments(ARG "" "" "CASES;LANGUAGES" ${ARGN})
    if(NOT ARG_LANGUAGES)
        set(ARG_LANGUAGES en de)
    endif()
    find_program(XVFB Xvfb)
    if(NOT XVFB)
        return()
    endif()
    math(EXPR timeout "300 * ${TESSARIN_SANITIZER_SLOWDOWN}")
    foreach(page ${ARG_CASES})
        foreach(language ${ARG_LANGUAGES})
            set(case Languages/${suite}.${page}/${language})
            add_test(NAME xcb/${case}
                COMMAND ${TESSARIN_XVFB_EXEC} $<TARGET_FILE:${program}> --gtest_filter=${case})
            set_tests_properties(xcb/${case} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=xcb TIMEOUT ${timeout}
                PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test"
                FAIL_REGULAR_EXPRESSION "ERROR: [A-Za-z]+Sanitizer|WARNING: ThreadSanitizer|runtime error: ")
        endforeach()
    endforeach()
endfunction()

# tessarin_add_compile_failure_test(<name> SOURCE <file> [LIBS ...]
#     [DEFINITIONS ...] PASS_REGULAR_EXPRESSION <regex>)
# Passes when <file>, compiled syntax-only with the include directories and
# definitions that linking LIBS gives, fails with a message matching <regex>.
# Only the compiler runs: the test builds nothing of the build tree, so it
# cannot relink a library under the tests running beside it. The probe target
# only carries the flags and is never built.
function(tessarin_add_compile_failure_test name)
    cmake_parse_arguments(ARG "" "SOURCE;PASS_REGULAR_EXPRESSION" "LIBS;DEFINITIONS" ${ARGN})
    string(MAKE_C_IDENTIFIER "compile_failure_${name}" probe)
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${ARG_SOURCE})
    target_link_libraries(${probe} PRIVATE ${ARG_LIBS})
    target_compile_definitions(${probe} PRIVATE ${ARG_DEFINITIONS})
    set(includes "$<TARGET_PROPERTY:${probe},INCLUDE_DIRECTORIES>")
    set(definitions "$<TARGET_PROPERTY:${probe},COMPILE_DEFINITIONS>")
    add_test(NAME ${name}
        COMMAND ${CMAKE_CXX_COMPILER} -fsyntax-only -std=c++${CMAKE_CXX_STANDARD} -fPIC
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
            ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SOURCE}
        COMMAND_EXPAND_LISTS)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARG_PASS_REGULAR_EXPRESSION}")
endfunction()
