# tessarin_add_subdirectories(): adds every subfolder of the current source
# folder that has a CMakeLists.txt, in name order, except those named in
# EXCEPT.
function(tessarin_add_subdirectories)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT dirs)
    foreach(dir IN LISTS dirs)
        get_filename_component(name ${dir} NAME)
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt AND NOT name IN_LIST ARG_EXCEPT)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()
