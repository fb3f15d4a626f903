# Extracts every text the user sees into one Qt translation source (.ts):
#
#   cmake -DLUPDATE=... -DLCONVERT=... -DSOURCE_DIR=... -DFOLDERS=app,about,...
#         -DOUTPUT=runeweave.ts -P extract_texts.cmake
#
# Two kinds of call mark a text. tr() inside a class is looked up under that
# class, as lupdate records it. TranslateText() (and the about box's
# Translate(), which calls it) looks every text up under the one context
# "Runeweave", wherever it stands, and QT_TRANSLATE_NOOP("Runeweave", ...)
# marks the texts of tables that reach it. lupdate cannot know that fixed
# context, so the TranslateText texts are extracted in a pass of their own,
# which sees nothing else, their contexts are set to "Runeweave", and the two
# passes are merged.
cmake_minimum_required(VERSION 3.25)
foreach(var LUPDATE LCONVERT SOURCE_DIR FOLDERS OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "extract_texts.cmake: ${var} is not set")
  endif()
endforeach()

get_filename_component(work "${OUTPUT}" DIRECTORY)
string(REPLACE "," ";" FOLDERS "${FOLDERS}")
set(sources)
foreach(folder IN LISTS FOLDERS)
  list(APPEND sources "${SOURCE_DIR}/${folder}")
endforeach()

# Pass 1: tr() and QT_TRANSLATE_NOOP, as lupdate reads them.
execute_process(
  COMMAND "${LUPDATE}" -silent -no-obsolete -locations relative -extensions cpp,h -I "${SOURCE_DIR}"
          ${sources} -ts "${work}/classes.ts"
  COMMAND_ERROR_IS_FATAL ANY)

# Pass 2: only TranslateText() and Translate(); every other marker is given
# a name no source uses.
execute_process(
  COMMAND "${LUPDATE}" -silent -no-obsolete -locations relative -extensions cpp,h -I "${SOURCE_DIR}"
          -tr-function-alias
          "tr=TranslateText,tr+=Translate,translate=NotMarked_,QT_TRANSLATE_NOOP=NotMarked_,QT_TR_NOOP=NotMarked_,Q_DECLARE_TR_FUNCTIONS=NotMarked_"
          ${sources} -ts "${work}/runtime.ts"
  ERROR_VARIABLE complaints
  COMMAND_ERROR_IS_FATAL ANY)
# Outside a class lupdate takes the namespace for a context and says so;
# that context is replaced below anyway.
string(REGEX REPLACE "[^\n]*lacks Q_OBJECT macro\n" "" complaints "${complaints}")
if(NOT complaints STREQUAL "")
  message(WARNING "${complaints}")
endif()
file(READ "${work}/runtime.ts" runtime)
string(REGEX REPLACE "<name>[^<]*</name>" "<name>Runeweave</name>" runtime "${runtime}")
file(WRITE "${work}/runtime.ts" "${runtime}")

execute_process(
  COMMAND "${LCONVERT}" -sort-contexts -i "${work}/classes.ts" -i "${work}/runtime.ts" -o "${OUTPUT}"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${work}/classes.ts" "${work}/runtime.ts")
message(STATUS "Texts to translate: ${OUTPUT}")
