# Every header of every source folder compiles on its own: one translation unit per header,
# so a header that leans on its includer's includes (Qt's or ours) fails the build.
# The units are only parsed (-fsyntax-only through cmake/syntax-only, which marks the object
# done), and they share one precompiled header of nothing but the C++ standard library: the
# parse of Qt's headers and ours, where a missing include shows, stays in every unit.
set(CLIENT_STD_HEADERS
    <algorithm> <array> <atomic> <bit> <chrono> <compare> <concepts> <cstddef> <cstdint>
    <cstring> <functional> <iterator> <limits> <list> <map> <memory> <numeric> <optional>
    <string> <string_view> <tuple> <type_traits> <unordered_map> <utility> <variant> <vector>)

function(client_headers_alone)
    file(GLOB_RECURSE _headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src"
        "${PROJECT_SOURCE_DIR}/src/*.h")
    set(_units "")
    foreach(_header IN LISTS _headers)
        string(REGEX REPLACE "\\.h$" ".cpp" _unit "${CMAKE_BINARY_DIR}/headers_alone/${_header}")
        file(CONFIGURE OUTPUT "${_unit}" CONTENT "#include \"${_header}\"\n")
        list(APPEND _units "${_unit}")
    endforeach()
    add_library(headers_alone OBJECT ${_units})
    # Each unit stays alone: nothing merged into it, no Qt or client header included before it.
    set_target_properties(headers_alone PROPERTIES
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF
        CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/cmake/syntax-only")
    target_precompile_headers(headers_alone PRIVATE ${CLIENT_STD_HEADERS})
    # A precompiled header that does not fit the flags would be skipped in silence.
    target_compile_options(headers_alone PRIVATE -Winvalid-pch)
    get_property(_modules GLOBAL PROPERTY CLIENT_MODULES)
    target_link_libraries(headers_alone PRIVATE ${_modules} platform)
endfunction()
