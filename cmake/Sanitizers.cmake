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

# tessarin_link_tsan_defaults(): in a ThreadSanitizer build, links the
# sanitizer's defaults (platform/sanitizer) into every program of the build,
# so that each process, also a helper that a test starts, keeps Qt's own
# frames out of view the same way.
function(tessarin_link_tsan_defaults)
    if(NOT TARGET kv_tsan_defaults)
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
            if(type STREQUAL "EXECUTABLE")
                target_link_libraries(${target} PRIVATE kv_tsan_defaults)
            endif()
        endforeach()
    endwhile()
endfunction()
