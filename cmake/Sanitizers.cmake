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
