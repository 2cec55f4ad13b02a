# TESSARIN_SANITIZE: "" (none), "address" (ASan + UBSan) or "thread" (TSan).
set(TESSARIN_SANITIZE "" CACHE STRING "Sanitizer build: address or thread")
set_property(CACHE TESSARIN_SANITIZE PROPERTY STRINGS "" address thread)

if(TESSARIN_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(TESSARIN_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT TESSARIN_SANITIZE STREQUAL "")
    message(FATAL_ERROR "TESSARIN_SANITIZE must be empty, address or thread")
endif()

# How many times slower the sanitizer's code runs: the test programs' limits
# widen by it, and the tests get it (tests/support/TimeBudget.h) for theirs.
if(TESSARIN_SANITIZE STREQUAL "thread")
    set(TESSARIN_SANITIZER_SLOWDOWN 6)
elseif(TESSARIN_SANITIZE STREQUAL "address" OR TESSARIN_FUZZ)
    set(TESSARIN_SANITIZER_SLOWDOWN 3)
else()
    set(TESSARIN_SANITIZER_SLOWDOWN 1)
endif()

# The fuzz build instruments everything for libFuzzer, with ASan and UBSan;
# only the fuzz targets link libFuzzer itself.
if(TESSARIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TESSARIN_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# tessarin_links_qt_gui(<target> <out-var>): true in out-var when the code
# linked into the target uses Qt's GUI library: the target links it directly
# or through static libraries, or a library's interface carries it. A shared
# library that uses it privately does not count: only the program's own code
# makes a GUI application.
function(tessarin_links_qt_gui target out)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current MATCHES "^Qt5::(Gui|Widgets)$")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT imported AND NOT type MATCHES "^(SHARED|MODULE)_LIBRARY$")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND pending ${link})
        endforeach()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# tessarin_link_sanitizer_defaults(): in a sanitizer build, links the
# sanitizer's defaults (platform/sanitizer) into every program of the build,
# so that each process, also a helper that a test starts or a program run by
# hand, gets the same options and suppressions. Under ASan, programs with
# Qt's GUI also get the full stacks their suppressions need; the others keep
# the fast unwind, as a full one at every allocation slows them many times.
function(tessarin_link_sanitizer_defaults)
    if(TARGET kv_tsan_defaults)
        set(defaults kv_tsan_defaults)
    elseif(TARGET kv_asan_defaults)
        set(defaults kv_asan_defaults)
    else()
        return()
    endif()
    set(dirs ${CMAKE_SOURCE_DIR})
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(NOT type STREQUAL "EXECUTABLE")
                continue()
            endif()
            target_link_libraries(${target} PRIVATE ${defaults})
            if(TARGET kv_asan_gui_defaults)
                tessarin_links_qt_gui(${target} gui)
                if(gui)
                    target_link_libraries(${target} PRIVATE kv_asan_gui_defaults)
                endif()
            endif()
        endforeach()
    endwhile()
endfunction()
