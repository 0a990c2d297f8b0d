# What the generators of C++ sources from data/ files share. Each runs as
#   cmake -DINPUT=<source> -DOUTPUT=<cpp> ... -P Generate<Kind>.cmake
# and includes this file.

# Reads INPUT into data_line_count and data_line_1 ... data_line_<count>: each
# line without its comment (from a '#' at its start or after a blank) and
# without the blanks around it. Line numbers are those of the file, so that
# data_source_error can point at the line.
function(read_data_source)
  file(READ "${INPUT}" text)
  # CMake lists would take these characters apart; they stand aside while the
  # text is cut into lines.
  string(ASCII 1 backslash)
  string(ASCII 2 semicolon)
  string(ASCII 3 open_bracket)
  string(ASCII 4 close_bracket)
  string(REPLACE "\\" "${backslash}" text "${text}")
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "[" "${open_bracket}" text "${text}")
  string(REPLACE "]" "${close_bracket}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REPLACE "${backslash}" "\\" line "${line}")
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(REPLACE "${open_bracket}" "[" line "${line}")
    string(REPLACE "${close_bracket}" "]" line "${line}")
    string(REGEX REPLACE "(^|[ \t])#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    set(data_line_${number} "${line}" PARENT_SCOPE)
  endforeach()
  set(data_line_count ${number} PARENT_SCOPE)
endfunction()

# Stops the build at a fault of line <number> of INPUT.
function(data_source_error number message)
  message(FATAL_ERROR "${INPUT}:${number}: ${message}")
endfunction()

# The text as a C++ string literal.
function(cpp_string_literal text variable)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Writes the generated source to OUTPUT; an unchanged output keeps its time
# stamp, so that nothing is compiled again.
function(write_generated_source content)
  file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT}; do not edit.\n${content}")
  file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUTPUT}.tmp")
endfunction()
