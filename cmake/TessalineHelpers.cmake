# Compiler settings shared by every target of the project's own code.
add_library(tessaline_options INTERFACE)
target_compile_options(tessaline_options INTERFACE -Wall -Wextra -Wpedantic -Woverloaded-virtual)
# Warnings stop the build only where asked (the presets and CI): a newer
# compiler's new warning must not stop a user's build.
if(TESSALINE_WERROR)
    target_compile_options(tessaline_options INTERFACE -Werror)
endif()
# No Qt function deprecated up to the Qt that Debian 12 ships (6.4). Qt 6.4
# reads the older name of the setting, later versions the newer one.
target_compile_definitions(tessaline_options INTERFACE
    QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_UP_TO=0x060400 QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# The program's own code is held to more: no silent narrowing, no shadowed
# names, no implicit conversions between bytes and text. Tests, benchmarks and
# fuzz targets write many literal strings and opt out by their folder.
define_property(TARGET PROPERTY TESSALINE_RELAXED INHERITED
    BRIEF_DOCS "Leave out the program code's extra checks"
    FULL_DOCS "Set on the test, benchmark and fuzz folders.")
define_property(DIRECTORY PROPERTY TESSALINE_RELAXED INHERITED
    BRIEF_DOCS "Leave out the program code's extra checks"
    FULL_DOCS "Set on the test, benchmark and fuzz folders.")
set(strict "$<NOT:$<BOOL:$<TARGET_PROPERTY:TESSALINE_RELAXED>>>")
# clang's -Wconversion also takes in sign changes, which GCC leaves to
# -Wsign-conversion: both compilers check the same.
target_compile_options(tessaline_options INTERFACE $<${strict}:-Wshadow;-Wconversion>
    $<$<AND:${strict},$<CXX_COMPILER_ID:Clang>>:-Wno-sign-conversion>)
target_compile_definitions(tessaline_options INTERFACE
    $<${strict}:QT_NO_CAST_FROM_ASCII;QT_NO_CAST_TO_ASCII;QT_USE_QSTRINGBUILDER>)

if(TESSALINE_SANITIZE)
    target_compile_options(tessaline_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(tessaline_options INTERFACE -fsanitize=address,undefined)
endif()

# GoogleTest's closing list of skipped tests, when no list of failed tests
# follows it: ctest then reports the test as skipped, and a failure still fails.
set(TESSALINE_GTEST_SKIPPED
    "\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*($|[^[]|\\[[^ ]|\\[ [^ ]|\\[  [^FS])")

# tessaline_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [GUI | PAINT]
#                    [LABELS <labels...>])
# One GoogleTest executable per unit, registered with CTest. GUI tests get a
# QApplication, PAINT tests (fonts, images, PDF files, no window) a
# QGuiApplication; both run on the offscreen platform.
# The CTest labels pick groups of tests (ctest -L LABEL): window for GUI tests,
# unit for the others, the quick inner loop (ctest --preset fast), unless
# LABELS says otherwise: batch for tests that run the built program, install,
# slow for tests that take more than a few seconds.
function(tessaline_add_test)
    cmake_parse_arguments(T "GUI;PAINT" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_LABELS AND T_GUI)
        set(T_LABELS window)
    elseif(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} tessaline_test_support GTest::gtest
                          tessaline_options)
    if(T_GUI)
        target_link_libraries(${T_NAME} PRIVATE tessaline_gui_test_main Qt6::Widgets Qt6::Test)
    elseif(T_PAINT)
        target_link_libraries(${T_NAME} PRIVATE tessaline_paint_test_main)
    else()
        target_link_libraries(${T_NAME} PRIVATE tessaline_core_test_main)
    endif()
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSALINE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TESSALINE_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
        TIMEOUT 300
        LABELS "${T_LABELS}"
        SKIP_REGULAR_EXPRESSION "${TESSALINE_GTEST_SKIPPED}")
endfunction()
