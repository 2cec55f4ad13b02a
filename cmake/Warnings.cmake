add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Qt 5 headers use idioms that C++20 deprecates.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-enum-enum-conversion>
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-copy>)
