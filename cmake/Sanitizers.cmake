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

# tessarin_link_sanitizer_defaults(): in a sanitizer build, links the
# sanitizer's defaults (platform/sanitizer) into every program of the build,
# so that each process, also a helper that a test starts or a program run by
# hand, gets the same options and suppressions.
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
        endforeach()
    endwhile()
endfunction()
