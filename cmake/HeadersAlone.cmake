# Every header of a source folder compiles on its own: one translation unit per header,
# built with the folder's tests, so a header that leans on its includer's includes fails
# the build. The folder is a path below src/ ("ui", "wallet/chart"); its library is
# client_<path with "_" for "/"> (the stand-in's is "platform"), its tests those of its
# first part.
function(client_headers_alone folder)
    file(GLOB _headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    if(NOT _headers)
        return()
    endif()
    set(_units "")
    foreach(_header IN LISTS _headers)
        get_filename_component(_name "${_header}" NAME_WE)
        set(_unit "${CMAKE_CURRENT_BINARY_DIR}/headers_alone/${folder}/${_name}.cpp")
        file(CONFIGURE OUTPUT "${_unit}" CONTENT "#include \"${folder}/${_name}.h\"\n")
        list(APPEND _units "${_unit}")
    endforeach()
    string(REPLACE "/" "_" _id "${folder}")
    string(REGEX REPLACE "/.*" "" _tests "${folder}")
    set(_target ${_id}_headers_alone)
    add_library(${_target} OBJECT ${_units})
    # Each unit stays alone: nothing merged into it, nothing included before it.
    set_target_properties(${_target} PROPERTIES
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON)
    if(folder STREQUAL "platform")
        target_link_libraries(${_target} PRIVATE platform)
    else()
        target_link_libraries(${_target} PRIVATE client_${_id})
    endif()
    if(TARGET test_${_tests})
        add_dependencies(test_${_tests} ${_target})
    endif()
endfunction()
