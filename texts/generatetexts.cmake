# Writes textconstants.h and textconstants.cpp from the English table.
# Every key "Module.kName" becomes the function Module::kName(language),
# which looks the key up and falls back to the English text.
#   cmake -DTABLE=<en.json> -DOUT_DIR=<dir> -P generatetexts.cmake

cmake_minimum_required(VERSION 3.22)

if(NOT TABLE OR NOT OUT_DIR)
  message(FATAL_ERROR "generatetexts.cmake needs TABLE and OUT_DIR")
endif()

file(READ "${TABLE}" _json)
string(JSON _count ERROR_VARIABLE _error LENGTH "${_json}")
if(_error)
  message(FATAL_ERROR "${TABLE}: ${_error}")
endif()

# C++ string literal body for a text: escapes what a literal cannot hold.
function(_texts_escape out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(_modules)
math(EXPR _last "${_count} - 1")
foreach(i RANGE ${_last})
  string(JSON _key MEMBER "${_json}" ${i})
  if(NOT _key MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\.(k[A-Za-z0-9_]*)$")
    message(FATAL_ERROR "${TABLE}: \"${_key}\" is not a key of the form Module.kName")
  endif()
  set(_module "${CMAKE_MATCH_1}")
  set(_name "${CMAKE_MATCH_2}")
  string(JSON _text GET "${_json}" "${_key}")
  _texts_escape(_literal "${_text}")
  if(NOT _module IN_LIST _modules)
    list(APPEND _modules "${_module}")
    set(_decl_${_module} "")
  endif()
  string(APPEND _decl_${_module} "QString ${_name}(const QString &language = QString());\n")
  string(APPEND _defs
    "QString ${_module}::${_name}(const QString &language)\n"
    "{\n"
    "    return Texts::lookup(QStringLiteral(\"${_key}\"), QStringLiteral(\"${_literal}\"), language);\n"
    "}\n\n")
  string(APPEND _list "        {QStringLiteral(\"${_key}\"), QStringLiteral(\"${_literal}\")},\n")
endforeach()

set(_header "// Generated from resources/translations/en.json by texts/generatetexts.cmake.\n")
string(APPEND _header "// Edit the table, not this file.\n#pragma once\n\n#include <QString>\n\n")
string(APPEND _header "// Each text constant returns its text in the running localisation (an\n")
string(APPEND _header "// empty language) or in the named one, the English text where there is none.\n")
foreach(_module IN LISTS _modules)
  string(APPEND _header "\nnamespace ${_module} {\n${_decl_${_module}}} // namespace ${_module}\n")
endforeach()

set(_source "// Generated from resources/translations/en.json by texts/generatetexts.cmake.\n")
string(APPEND _source "// Edit the table, not this file.\n#include \"texts/textconstants.h\"\n")
string(APPEND _source "#include \"texts/textlookup.h\"\n\n${_defs}")
string(APPEND _source "const QList<Texts::Constant> &Texts::allConstants()\n{\n")
string(APPEND _source "    static const QList<Constant> list = {\n${_list}    };\n    return list;\n}\n")

file(WRITE "${OUT_DIR}/textconstants.h" "${_header}")
file(WRITE "${OUT_DIR}/textconstants.cpp" "${_source}")
