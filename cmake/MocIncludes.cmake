# moc follows a header's includes only for the macros it reads (Q_OBJECT, Q_MOC_INCLUDE,
# Qt's own declarations); the compiler's folders (the C++ library, the system headers) add
# nothing to its output but most of its time. Every AUTOMOC target runs moc through a
# wrapper that leaves those folders out; Qt's and ours stay.
function(client_moc_without_system_includes)
    get_target_property(_moc Qt6::moc IMPORTED_LOCATION)
    if(NOT _moc)
        get_target_property(_moc Qt6::moc LOCATION)
    endif()
    set(_drop "")
    foreach(_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        string(APPEND _drop " \"${_dir}\"")
    endforeach()
    set(_wrapper "${PROJECT_BINARY_DIR}/moc-project-includes")
    file(CONFIGURE OUTPUT "${_wrapper}" @ONLY CONTENT [=[#!/bin/sh
# Runs moc without the compiler's own include folders (written by cmake/MocIncludes.cmake).
moc="@_moc@"
n=$#
i=0
while [ $i -lt $n ]; do
    arg="$1"
    shift
    i=$((i + 1))
    case "$arg" in
    -I*)
        dir="${arg#-I}"
        keep=1
        for drop in @_drop@; do
            [ "$dir" = "$drop" ] && keep=0
        done
        [ $keep = 1 ] && set -- "$@" "$arg"
        ;;
    *) set -- "$@" "$arg" ;;
    esac
done
exec "$moc" "$@"
]=])
    file(CHMOD "${_wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    _client_moc_wrapper_in("${PROJECT_SOURCE_DIR}" "${_wrapper}")
endfunction()

function(_client_moc_wrapper_in dir wrapper)
    get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
        get_target_property(_automoc ${_target} AUTOMOC)
        if(_automoc)
            set_target_properties(${_target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
        endif()
    endforeach()
    get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(_subdir IN LISTS _subdirs)
        _client_moc_wrapper_in("${_subdir}" "${wrapper}")
    endforeach()
endfunction()
