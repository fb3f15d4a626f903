# Tests of the text-file rules and of runeweave-cli (included by
# tests/CMakeLists.txt).
runeweave_test(textfiles_test SOURCES textfiles_test.cpp LIBS textfiles engine)

# The CLI is run as a program, end to end, on fixture files.
runeweave_test(cli_test SOURCES cli_test.cpp LIBS engine)
target_compile_definitions(cli_test PRIVATE
  RUNEWEAVE_CLI_PATH="$<TARGET_FILE:runeweave-cli>"
  RUNEWEAVE_VERSION="${PROJECT_VERSION}")
add_dependencies(cli_test runeweave-cli)
