# Checks the generator cache: a second run with the same inputs copies the kept output without
# running the generator, a changed input runs it again, and a failed run keeps nothing.
#   cmake -DWORK=<scratch folder> -P CachedOutputTest.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/folder")
file(WRITE "${WORK}/input.txt" "one\n")
file(WRITE "${WORK}/folder/a.txt" "a\n")
file(WRITE "${WORK}/inputs" "${WORK}/input.txt\n${WORK}/folder\n")
# The generator counts its runs and writes the input's text.
file(WRITE "${WORK}/generate.cmake" [=[
file(APPEND "${RUNS}" "run\n")
file(READ "${INPUT}" text)
file(WRITE "${OUTPUT}" "${text}")
]=])

function(generate expected_text expected_runs)
  file(REMOVE "${WORK}/out.txt")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/out.txt -DINPUTS=${WORK}/inputs
            -DCACHE_DIR=${WORK}/cache -P ${CMAKE_CURRENT_LIST_DIR}/CachedOutput.cmake --
            ${CMAKE_COMMAND} -DRUNS=${WORK}/runs -DINPUT=${WORK}/input.txt
            -DOUTPUT=${WORK}/out.txt ${ARGN} -P ${WORK}/generate.cmake
    RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the cached run failed: ${result}")
  endif()
  file(READ "${WORK}/out.txt" text)
  file(STRINGS "${WORK}/runs" runs)
  list(LENGTH runs count)
  if(NOT text STREQUAL expected_text OR NOT count EQUAL expected_runs)
    message(FATAL_ERROR "got '${text}' after ${count} runs, expected '${expected_text}' after "
                        "${expected_runs}")
  endif()
endfunction()

generate("one\n" 1)
generate("one\n" 1)  # from the cache
file(WRITE "${WORK}/folder/a.txt" "b\n")
generate("one\n" 2)  # a file in a folder changed
file(WRITE "${WORK}/input.txt" "two\n")
generate("two\n" 3)
file(WRITE "${WORK}/folder/a.txt" "a\n")
file(WRITE "${WORK}/input.txt" "one\n")
generate("one\n" 3)  # the first inputs again: still kept

# A generator that fails leaves no output and nothing in the cache.
file(WRITE "${WORK}/input.txt" "three\n")
file(GLOB before "${WORK}/cache/*")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${WORK}/out.txt -DINPUTS=${WORK}/inputs
          -DCACHE_DIR=${WORK}/cache -P ${CMAKE_CURRENT_LIST_DIR}/CachedOutput.cmake --
          ${CMAKE_COMMAND} -E false
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
file(GLOB after "${WORK}/cache/*")
if(result EQUAL 0 OR EXISTS "${WORK}/out.txt" OR NOT before STREQUAL after)
  message(FATAL_ERROR "a failed generator was taken for a success or cached")
endif()
file(REMOVE_RECURSE "${WORK}")
