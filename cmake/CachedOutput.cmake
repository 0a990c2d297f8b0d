# Runs a slow generator only for inputs it has not seen: its output is kept in a cache folder
# under a hash of the contents of its inputs, so that a new build tree, or a build after a
# change elsewhere, copies it instead of making it again.
#
#   cmake -DOUTPUT=<file> -DINPUTS=<file listing input files and folders, one a line>
#         -DCACHE_DIR=<folder, empty: no cache> [-DKEEP=<outputs kept>] -P CachedOutput.cmake
#         -- <command> [<argument>...]
#
# A folder among the inputs counts with every file under it, by name and contents. The command
# must write OUTPUT; nothing is cached when it fails.
cmake_minimum_required(VERSION 3.25)

foreach(variable OUTPUT INPUTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CachedOutput.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT DEFINED KEEP)
  set(KEEP 4)
endif()

set(command)
set(in_command FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(in_command)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(in_command TRUE)
  endif()
endforeach()
list(LENGTH command command_length)
if(command_length EQUAL 0)
  message(FATAL_ERROR "CachedOutput.cmake: no command after --")
endif()

# The key: each input's contents in list order, a folder's files by their names inside it.
file(STRINGS "${INPUTS}" inputs)
set(digest "cached-output 1\n")
foreach(input IN LISTS inputs)
  if(IS_DIRECTORY "${input}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${input}" "${input}/*")
    list(SORT files)
    foreach(name IN LISTS files)
      file(SHA256 "${input}/${name}" hash)
      string(APPEND digest "${name} ${hash}\n")
    endforeach()
  elseif(EXISTS "${input}")
    file(SHA256 "${input}" hash)
    string(APPEND digest "file ${hash}\n")
  else()
    string(APPEND digest "missing\n")
  endif()
endforeach()
string(SHA256 key "${digest}")
get_filename_component(name "${OUTPUT}" NAME)
set(cached "${CACHE_DIR}/${key}-${name}")

if(CACHE_DIR AND EXISTS "${cached}")
  file(COPY_FILE "${cached}" "${OUTPUT}.part")
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  file(TOUCH_NOCREATE "${cached}")
  message(STATUS "${name}: taken from the cache (${key})")
  return()
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${name}: the generator failed (${result})")
endif()
if(NOT CACHE_DIR)
  return()
endif()

# Into the cache under a temporary name first, so that a reader never sees half a file; a cache
# that cannot be written costs only the next build's time.
file(MAKE_DIRECTORY "${CACHE_DIR}")
string(RANDOM LENGTH 12 suffix)
file(COPY_FILE "${OUTPUT}" "${cached}.${suffix}.part" RESULT copied)
if(copied EQUAL 0)
  file(RENAME "${cached}.${suffix}.part" "${cached}" RESULT renamed)
  if(NOT renamed EQUAL 0)
    file(REMOVE "${cached}.${suffix}.part")
  endif()
else()
  message(WARNING "${name}: cannot write the cache ${CACHE_DIR}: ${copied}")
  file(REMOVE "${cached}.${suffix}.part")
endif()

# Only the newest outputs of this name stay.
file(GLOB kept "${CACHE_DIR}/*-${name}")
if(kept)
  list(LENGTH kept count)
  while(count GREATER KEEP)
    set(oldest "")
    foreach(candidate IN LISTS kept)
      if(oldest STREQUAL "" OR "${oldest}" IS_NEWER_THAN "${candidate}")
        set(oldest "${candidate}")
      endif()
    endforeach()
    file(REMOVE "${oldest}")
    list(REMOVE_ITEM kept "${oldest}")
    list(LENGTH kept count)
  endwhile()
endif()
