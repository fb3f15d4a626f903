# Tests of the text-file rules and of runeweave-cli (included by
# tests/CMakeLists.txt).
runeweave_test(textfiles_test SOURCES textfiles_test.cpp LIBS textfiles engine)

# The CLI is run as a program, end to end, on fixture files.
runeweave_test(cli_test SOURCES cli_test.cpp LIBS engine)
target_compile_definitions(cli_test PRIVATE
  RUNEWEAVE_CLI_PATH="$<TARGET_FILE:runeweave-cli>"
  RUNEWEAVE_VERSION="${PROJECT_VERSION}")
add_dependencies(cli_test runeweave-cli)

# The piece-by-piece conversions of runeweave-cli, with pieces small enough
# to put a cut at every place of short texts.
runeweave_test(piecewise_test
  SOURCES piecewise_test.cpp ${PROJECT_SOURCE_DIR}/cli/piecewise.cpp ${PROJECT_SOURCE_DIR}/cli/command_line.cpp
  LIBS textfiles engine)
target_include_directories(piecewise_test PRIVATE ${PROJECT_SOURCE_DIR}/cli)
target_compile_definitions(piecewise_test PRIVATE RUNEWEAVE_VERSION="${PROJECT_VERSION}")
