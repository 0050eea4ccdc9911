# Writes a C++ source defining `wheel::<SYMBOL>` as the text of INPUT, for a library that
# links no Qt and so has no resources: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedText.cmake
file(READ "${INPUT}" text)
set(delimiter "wheeltext")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's delimiter")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT} by EmbedText.cmake; do not edit.\nnamespace wheel {\nextern const char *const ${SYMBOL};\nconst char *const ${SYMBOL} = R\"${delimiter}(${text})${delimiter}\";\n} // namespace wheel\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
