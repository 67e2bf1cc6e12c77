# The text constants are generated from the English translation table, so a
# key and its English text are written in one place only.
set(_texts_table ${CMAKE_SOURCE_DIR}/resources/translations/en.json)
set(_texts_out ${CMAKE_BINARY_DIR}/generated/texts)
add_custom_command(
  OUTPUT ${_texts_out}/textconstants.h ${_texts_out}/textconstants.cpp
  COMMAND ${CMAKE_COMMAND} -DTABLE=${_texts_table} -DOUT_DIR=${_texts_out}
          -P ${CMAKE_SOURCE_DIR}/texts/generatetexts.cmake
  DEPENDS ${_texts_table} ${CMAKE_SOURCE_DIR}/texts/generatetexts.cmake
  COMMENT "Generating the text constants from the English table"
  VERBATIM)
set_source_files_properties(${_texts_out}/textconstants.h ${_texts_out}/textconstants.cpp
  PROPERTIES GENERATED ON SKIP_AUTOMOC ON SKIP_AUTOUIC ON SKIP_AUTORCC ON)
target_sources(brellum_core PRIVATE ${_texts_out}/textconstants.h ${_texts_out}/textconstants.cpp)
