# Tables built from their readable sources in data/ej into a library's sources.
#   ej_generated_source(<target> <source> <variable> <script> [<NAME=value> ...])
# <source>.txt is read from data/ej; <script> is one of the Generate*.cmake
# generators; the NAME=value pairs are further settings of the script.
function(ej_generated_source target source variable script)
  set(ej_data ${PROJECT_SOURCE_DIR}/data/ej)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${source}.cpp)
  list(TRANSFORM ARGN PREPEND "-D" OUTPUT_VARIABLE settings)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ej_data}/${source}.txt -DOUTPUT=${output}
            -DVARIABLE=${variable} ${settings} -P ${PROJECT_SOURCE_DIR}/cmake/${script}
    DEPENDS ${ej_data}/${source}.txt ${PROJECT_SOURCE_DIR}/cmake/${script}
            ${PROJECT_SOURCE_DIR}/cmake/GeneratedSource.cmake
    COMMENT "Building ${source} from data/ej")
  target_sources(${target} PRIVATE ${output})
endfunction()
