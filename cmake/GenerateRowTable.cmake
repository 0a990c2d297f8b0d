# Builds a C++ array of rows from a table source in data/: one row a line, its
# fields separated by blanks, in the order of the row type's members.
#   cmake -DINPUT=<table> -DOUTPUT=<cpp> -DVARIABLE=<name> -DROW_TYPE=<type>
#         -DHEADER=<header declaring the type> -DFIELDS=<kind,kind,...>
#         -P GenerateRowTable.cmake
# Kinds of field: "int", a decimal number; "text", a text; "optional", a text
# or nothing (a null pointer). The optional fields come last and are given all
# or none. A text with no blank, quote or '#' stands as it is; any other text
# is written in double quotes ("" is the empty text), and holds no quote.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/GeneratedSource.cmake)
string(REPLACE "," ";" kinds "${FIELDS}")
list(LENGTH kinds field_count)
set(optional_kinds ${kinds})
list(FILTER optional_kinds INCLUDE REGEX "^optional$")
list(LENGTH optional_kinds optional_count)
math(EXPR required_count "${field_count} - ${optional_count}")

read_data_source()
set(body "")
set(row_count 0)
foreach(number RANGE 1 ${data_line_count})
  set(rest "${data_line_${number}}")
  if(rest STREQUAL "")
    continue()
  endif()
  # Split the line into token_0 ... token_<n-1>; numbered variables, because a
  # CMake list cannot begin with an empty text.
  set(token_count 0)
  while(NOT rest STREQUAL "")
    if(rest MATCHES "^\"([^\"]*)\"(.*)$")
      set(quoted_${token_count} ON)
    elseif(rest MATCHES "^([^ \t\"]+)(.*)$")
      set(quoted_${token_count} OFF)
    else()
      data_source_error(${number} "cannot read the field '${rest}'")
    endif()
    set(token_${token_count} "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    if(NOT rest STREQUAL "" AND NOT rest MATCHES "^[ \t]")
      data_source_error(${number} "no blank before '${rest}'")
    endif()
    string(STRIP "${rest}" rest)
    math(EXPR token_count "${token_count} + 1")
  endwhile()
  if(NOT token_count EQUAL field_count AND NOT token_count EQUAL required_count)
    set(expected ${field_count})
    if(required_count LESS field_count)
      set(expected "${required_count} or ${field_count}")
    endif()
    data_source_error(${number} "${token_count} fields; a row has ${expected} (${FIELDS})")
  endif()

  set(fields "")
  set(index 0)
  foreach(kind IN LISTS kinds)
    if(NOT index LESS token_count)
      set(field "nullptr")
    elseif(kind STREQUAL "int")
      set(field "${token_${index}}")
      if(quoted_${index} OR NOT field MATCHES "^-?[0-9]+$")
        math(EXPR position "${index} + 1")
        data_source_error(${number} "field ${position}, '${field}', is no number")
      endif()
    else()
      cpp_string_literal("${token_${index}}" field)
    endif()
    if(index GREATER 0)
      string(APPEND fields ", ")
    endif()
    string(APPEND fields "${field}")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND body "    {${fields}},\n")
  math(EXPR row_count "${row_count} + 1")
endforeach()
if(row_count EQUAL 0)
  message(FATAL_ERROR "${INPUT}: no rows")
endif()

string(CONCAT source
  "#include \"${HEADER}\"\n\n"
  "extern const ${ROW_TYPE} ${VARIABLE}[];\n"
  "extern const int ${VARIABLE}Count;\n"
  "const ${ROW_TYPE} ${VARIABLE}[] = {\n${body}};\n"
  "const int ${VARIABLE}Count = ${row_count};\n")
write_generated_source("${source}")
