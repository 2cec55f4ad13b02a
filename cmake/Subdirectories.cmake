# tessarin_add_subdirectories(): adds every subfolder of the current source
# folder that has a CMakeLists.txt, in name order, except those named in
# EXCEPT.
function(tessarin_add_subdirectories)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT dirs)
    foreach(dir IN LISTS dirs)
        get_filename_component(name ${dir} NAME)
        if(NOT IS_DIRECTORY ${dir} OR name IN_LIST ARG_EXCEPT)
            continue()
        endif()
        if(NOT EXISTS ${dir}/CMakeLists.txt)
            message(FATAL_ERROR "${dir} has no CMakeLists.txt: name it in EXCEPT or give it one")
        endif()
        add_subdirectory(${dir})
    endforeach()
endfunction()
