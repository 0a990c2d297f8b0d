# Embeds a text file from data/ as a C++ string.
#   cmake -DINPUT=<file> -DOUTPUT=<cpp> -DVARIABLE=<name> -P GenerateEmbeddedText.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GeneratedSource.cmake)
file(READ "${INPUT}" text)
if(text MATCHES "\\)EMBEDDED\"")
  message(FATAL_ERROR "${INPUT} holds the delimiter of the embedded text")
endif()
string(CONCAT source
  "extern const char ${VARIABLE}[];\n"
  "const char ${VARIABLE}[] = R\"EMBEDDED(${text})EMBEDDED\";\n")
write_generated_source("${source}")
