# Each source folder is one static library named client_<folder>, built from every
# .cpp/.h in it, so adding a class never means editing a build file.
# Cycles between the folder libraries are fine: CMake repeats static libraries on the link line.

# Ninja reruns a target's moc step only when a file it already scanned changes, so a class
# added to a folder of an existing build would get no moc. When a folder's list of files
# changes, the step's stamp is removed, so the next build runs it again.
function(client_autogen_follows_sources target sources)
    set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
    string(JOIN "\n" _text ${sources})
    set(_old "")
    if(EXISTS "${_list}")
        file(READ "${_list}" _old)
    endif()
    if(NOT _old STREQUAL "${_text}")
        file(WRITE "${_list}" "${_text}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
endfunction()

function(client_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(_target client_${name})
    add_library(${_target} STATIC ${_sources})
    target_include_directories(${_target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${_target} PUBLIC ${ARG_DEPS} Qt6::Widgets Qt6::Network)
    set_property(GLOBAL APPEND PROPERTY CLIENT_MODULES ${_target})
    client_autogen_follows_sources(${_target} "${_sources}")
endfunction()

# One Qt Test executable per test folder: every test class in it registers itself
# (see tests/support/TestRegistry.h) and the shared main runs them all.
function(client_test_folder name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(_target test_${name})
    add_executable(${_target} ${_sources})
    target_link_libraries(${_target} PRIVATE testsupport testmain ${ARG_DEPS})
    client_autogen_follows_sources(${_target} "${_sources}")
    add_test(NAME ${name} COMMAND ${_target})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT 300)
endfunction()
