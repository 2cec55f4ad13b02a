# The device files: formats shared by the library, the demo generator and the
# fuzz targets (fuzz/devbridge), which include this file from their own project.
add_library(devbridge_store STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AtomicFile.cpp ${CMAKE_CURRENT_LIST_DIR}/Attributes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContainedFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/DataTypes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp ${CMAKE_CURRENT_LIST_DIR}/Record.cpp ${CMAKE_CURRENT_LIST_DIR}/Text.cpp)
target_include_directories(devbridge_store PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(devbridge_store PUBLIC kvcore kv_posix kv_widetext)
