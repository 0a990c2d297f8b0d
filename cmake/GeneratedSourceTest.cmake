# Checks the generators of C++ sources from data/ files: what they build from
# good lines, and that a malformed line stops them naming its file and line.
#   cmake -DWORK=<scratch folder> -P GeneratedSourceTest.cmake
cmake_policy(VERSION 3.25)
set(row_settings -DROW_TYPE=Row -DHEADER=row.h -DFIELDS=int,text,optional,optional)

# Runs the generator on the text; the result code, its messages and its output
# land in run_result, run_error and run_output.
function(run_generator script text)
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${WORK}/source.txt" "${text}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DINPUT=${WORK}/source.txt -DOUTPUT=${WORK}/out.cpp
            -DVARIABLE=Table ${ARGN} -P ${CMAKE_CURRENT_LIST_DIR}/${script}
    RESULT_VARIABLE result ERROR_VARIABLE error)
  set(output "")
  if(EXISTS "${WORK}/out.cpp")
    file(READ "${WORK}/out.cpp" output)
  endif()
  set(run_result "${result}" PARENT_SCOPE)
  # CMake wraps long messages.
  string(REGEX REPLACE "[ \t\n]+" " " error "${error}")
  set(run_error "${error}" PARENT_SCOPE)
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_output script text expected)
  run_generator(${script} "${text}" ${ARGN})
  string(FIND "${run_output}" "${expected}" at)
  if(NOT run_result EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "${script} on\n${text}\ngave ${run_result}: ${run_error}\n${run_output}")
  endif()
endfunction()

# The message names the line; the build stops.
function(expect_stop script text line message)
  run_generator(${script} "${text}" ${ARGN})
  string(FIND "${run_error}" "source.txt:${line}: ${message}" at)
  if(run_result EQUAL 0 OR at EQUAL -1 OR EXISTS "${WORK}/out.cpp")
    message(SEND_ERROR "${script} on\n${text}\ngave ${run_result}: ${run_error}")
  endif()
endfunction()

expect_output(GenerateRowTable.cmake [=[
# Comments, blank lines, bare and quoted texts, and optional fields.

1 plain   # a comment
2 "" "a b" x\y
-3 "[;]"
]=] [=[
const Row Table[] = {
    {1, "plain", nullptr, nullptr},
    {2, "", "a b", "x\\y"},
    {-3, "[;]", nullptr, nullptr},
};
const int TableCount = 3;
]=] ${row_settings})
expect_stop(GenerateRowTable.cmake "1 a\n\n2x b\n" 3 "field 1, '2x', is no number" ${row_settings})
expect_stop(GenerateRowTable.cmake "1 a\n\"2\" b\n" 2 "field 1, '2', is no number" ${row_settings})
expect_stop(GenerateRowTable.cmake "1 a\n2 b c\n" 2 "3 fields; a row has 2 or 4" ${row_settings})
expect_stop(GenerateRowTable.cmake "# [\n2 \"b\n" 2 "cannot read the field" ${row_settings})
expect_stop(GenerateRowTable.cmake "1 a\n2 \"b\"c\n" 2 "no blank before 'c'" ${row_settings})

expect_output(GenerateNameList.cmake "@@count 4\n@@sorted\n@2 z\nb\na\n" [=[
const char* const Table[] = {
    "a",
    "b",
    "z",
    "<<FREE>>",
    nullptr};
const int TableCount = 4;
]=])
expect_stop(GenerateNameList.cmake "@@count 2\n@0 a\n@0 b\n" 3 "index 0 given twice")
expect_stop(GenerateNameList.cmake "@@count 2\n\na b\n" 3 "cannot read 'a b'")
expect_stop(GenerateNameList.cmake "@@count 2\n# ;\n@2 a\n" 3 "index 2 is beyond the count 2")
expect_stop(GenerateNameList.cmake "@@count 1\na\nb\n" 1 "more names than the count 1")
