# Each source folder is one static library named client_<folder>, built from every
# .cpp/.h in it, so adding a class never means editing a build file.
# Cycles between the folder libraries are fine: CMake repeats static libraries on the link line.

# Build time. Qt's headers are most of the work in every translation unit, so each
# library precompiles the ones the sources use most; the client libraries share one
# precompiled header (they compile with the same flags), the test folders, the test support
# and the benchmarks share another with Qt Test (tests/CMakeLists.txt). The header check
# (cmake/HeadersAlone.cmake) makes its own: one per set of library headers its headers reach,
# so a header that leans on an include it does not make still fails there.
option(MEMBER_CLIENT_PCH "Precompile the common Qt headers" ON)
if(MEMBER_CLIENT_FUZZ)
    # The fuzz build adds flags to the libraries after the fact; a shared header would not fit them.
    set(MEMBER_CLIENT_PCH OFF)
endif()
# ccache takes a unit built on a precompiled header only when told to overlook the header's
# time macros and defines.
if(MEMBER_CLIENT_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
set(CLIENT_PCH_HEADERS
    <QApplication> <QByteArray> <QColor> <QDateTime> <QFont> <QHash> <QImage> <QJsonArray>
    <QJsonDocument> <QJsonObject> <QLabel> <QLineEdit> <QList> <QMouseEvent> <QNetworkReply>
    <QObject> <QPainter> <QPainterPath> <QPixmap> <QPointer> <QPushButton> <QString>
    <QStringList> <QTimer> <QUrl> <QVBoxLayout> <QWidget>
    <functional> <memory> <optional>)
if(MEMBER_CLIENT_PCH)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/client_pch.cpp" CONTENT "// holds the shared precompiled header\n")
    add_library(client_pch OBJECT "${PROJECT_BINARY_DIR}/client_pch.cpp")
    target_link_libraries(client_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Multimedia)
    set_target_properties(client_pch PROPERTIES AUTOMOC OFF)
    target_precompile_headers(client_pch PRIVATE ${CLIENT_PCH_HEADERS})
endif()

# Fewer translation units: a client folder's sources compile in batches of a few files each,
# so the headers they share are read once a batch. File-local names (constants, helpers in an
# unnamed namespace) must therefore be unique within a folder, and a file's
# "using namespace" reaches the files after it in its batch.
option(MEMBER_CLIENT_UNITY "Compile each folder's sources in batches" ON)
set(CLIENT_UNITY_BATCH 8)

# Every test executable, so a build can ask for the suite alone (the sanitizer run does).
add_custom_target(client_tests)

function(client_batches target)
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ${MEMBER_CLIENT_UNITY} UNITY_BUILD_BATCH_SIZE ${CLIENT_UNITY_BATCH})
endfunction()

# A client library: the shared precompiled header, sources in batches.
function(client_library_speed target)
    if(MEMBER_CLIENT_PCH)
        target_precompile_headers(${target} REUSE_FROM client_pch)
    endif()
    client_batches(${target})
endfunction()

# A test folder (or the test support, or a benchmark): the tests' shared precompiled header
# with Qt Test, sources in batches as in the client folders (a file whose fixture's names
# would clash in a batch opts out with SKIP_UNITY_BUILD_INCLUSION, as the two chat tests do).
function(client_test_speed target)
    # Every test target reads the one precompiled header of tests/CMakeLists.txt.
    if(MEMBER_CLIENT_PCH)
        # Qt Test names each target's folders in macros the shared header would have to match:
        # one build folder for all, and no source folder (no test looks for data files).
        set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR "${PROJECT_BINARY_DIR}/tests")
        target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR)
        target_precompile_headers(${target} REUSE_FROM client_test_pch)
    endif()
    # g++ reads a test class in a batch as declared in a header, and warns about its members
    # of file-local types; each test file is its own translation unit in spirit.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    client_batches(${target})
endfunction()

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
    client_library_speed(${_target})
    client_autogen_follows_sources(${_target} "${_sources}")
endfunction()

# One Qt Test executable per test folder: every test class in it registers itself
# (see tests/support/TestRegistry.h) and the shared main runs them all, under the suite's own
# font configuration and cache folder (CLIENT_TEST_FONTCONFIG, CLIENT_TEST_CACHE_HOME,
# tests/CMakeLists.txt). Its time limit is the one scripts/test gives ctest.
function(client_test_folder name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    set(_target test_${name})
    add_executable(${_target} ${_sources})
    target_link_libraries(${_target} PRIVATE testsupport testmain ${ARG_DEPS})
    client_autogen_follows_sources(${_target} "${_sources}")
    client_test_speed(${_target})
    add_dependencies(client_tests ${_target})
    add_test(NAME ${name} COMMAND ${_target})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;FONTCONFIG_FILE=${CLIENT_TEST_FONTCONFIG};XDG_CACHE_HOME=${CLIENT_TEST_CACHE_HOME}")
endfunction()
