# Embeds a text file from data/ as a C++ string.
#   cmake -DINPUT=<file> -DOUTPUT=<cpp> -DVARIABLE=<name> -P GenerateEmbeddedText.cmake
file(READ "${INPUT}" text)
if(text MATCHES "\\)EMBEDDED\"")
  message(FATAL_ERROR "${INPUT} holds the delimiter of the embedded text")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "extern const char ${VARIABLE}[];\n"
  "const char ${VARIABLE}[] = R\"EMBEDDED(${text})EMBEDDED\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
