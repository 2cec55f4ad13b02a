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
