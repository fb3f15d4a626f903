# Tests of the main window, its conversion logic and the version block
# reader: Qt Test, on the offscreen platform, so no display is needed.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# runeweave_qt_test(<name> [DEFINITIONS <defs...>] [DEPENDS <targets...>])
# Builds <name>.cpp against app_lib and registers it with ctest.
function(runeweave_qt_test name)
  cmake_parse_arguments(ARG "" "" "DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE app_lib Qt6::Test runeweave_warnings)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Fixture files for the version block reader: shared libraries that carry
# nothing but a block, written by the same generator as the program's own.
function(runeweave_version_fixture name)
  add_library(${name} MODULE)
  runeweave_add_version_block(${name} ${ARGN})
endfunction()

runeweave_version_fixture(version_fixture_v10
  --file-version 10.0.5.7
  --product-version 10.0.5.7
  --translation 0x0409 0x04E4
  --table 040904E4
  --string "CompanyName=Example Works"
  --string "ProductName=Example Product"
  --string "FileVersion=10.0.5.7")

# The first translation pair names the German table; the English one, listed
# second, must never be read.
runeweave_version_fixture(version_fixture_german
  --file-version 1.2.3.4
  --translation 0x0407 0x04B0
  --translation 0x0409 0x04E4
  --table 040904E4
  --string "CompanyName=KESTRIL"
  --string "ProductName=Runeweave"
  --string "Comments=Only in the English table"
  --table 040704B0
  --string "CompanyName=Kestrel Werke"
  --string "ProductName=Runenwebstuhl"
  --string "LegalCopyright=© Kestrel Werke")

runeweave_version_fixture(version_fixture_no_translation
  --file-version 4.5.6.7
  --table 040904E4
  --string "CompanyName=Nobody")

runeweave_qt_test(tst_versioninfo
  DEFINITIONS
    "RUNEWEAVE_EXECUTABLE=\"$<TARGET_FILE:runeweave>\""
    "VERSION_FIXTURE_V10=\"$<TARGET_FILE:version_fixture_v10>\""
    "VERSION_FIXTURE_GERMAN=\"$<TARGET_FILE:version_fixture_german>\""
    "VERSION_FIXTURE_NO_TRANSLATION=\"$<TARGET_FILE:version_fixture_no_translation>\""
  DEPENDS runeweave version_fixture_v10 version_fixture_german version_fixture_no_translation)

runeweave_qt_test(tst_conversioncontroller)

runeweave_qt_test(tst_textbox)

runeweave_qt_test(tst_textview)

runeweave_qt_test(tst_appform
  DEFINITIONS
    "RUNEWEAVE_EXECUTABLE=\"$<TARGET_FILE:runeweave>\""
    "RUNEWEAVE_WEB_HOST=\"${RUNEWEAVE_WEB_HOST}\""
  DEPENDS runeweave)

# The settings store: plain GoogleTest over QtCore types, no display.
runeweave_test(settings_ini_test SOURCES settings_ini_test.cpp LIBS app_lib)

# The Settings commands and the text-file commands, through the window.
runeweave_qt_test(tst_settings
  DEFINITIONS "RUNEWEAVE_EXECUTABLE=\"$<TARGET_FILE:runeweave>\""
  DEPENDS runeweave)
runeweave_qt_test(tst_filecommands
  DEFINITIONS "RUNEWEAVE_EXECUTABLE=\"$<TARGET_FILE:runeweave>\""
  DEPENDS runeweave)
