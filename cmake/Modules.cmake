# Each source folder is one static library named client_<folder>, built from every
# .cpp/.h in it, so adding a class never means editing a build file.
# Cycles between the folder libraries are fine: CMake repeats static libraries on the link line.

function(client_module name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(_target client_${name})
    add_library(${_target} STATIC ${_sources})
    target_include_directories(${_target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${_target} PUBLIC ${ARG_DEPS} Qt6::Widgets Qt6::Network)
    set_property(GLOBAL APPEND PROPERTY CLIENT_MODULES ${_target})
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
    add_test(NAME ${name} COMMAND ${_target})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT 300)
endfunction()
