# Files built into a program: each file becomes a generated C++ source that
# defines one `const std::string_view` holding the file's bytes, so that the
# program needs no file beside it at run time.
#
#   dd_embed_file(TARGET FILE SYMBOL HEADER)
#
# adds to TARGET a source, made at build time from FILE (relative to this
# project's root), that defines SYMBOL (qualified, for example
# dd::ddhost::serve::kPageHtml) as declared in HEADER. The source is made
# again whenever FILE changes.
#
# The same file, run as a script (cmake -P) with INPUT, OUTPUT, SYMBOL and
# HEADER set, writes that source.

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" bytes HEX)
  # A string literal of \xNN escapes, sixteen bytes to a line; its closing
  # zero is not part of the file.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" bytes "${bytes}")
  string(REGEX REPLACE "(................................................................)" "\\1\"\n    \"" bytes
         "${bytes}")
  string(REGEX REPLACE "\"\n    \"$" "" bytes "${bytes}")
  string(REGEX MATCH "^(.*)::([^:]+)$" qualified "${SYMBOL}")
  if(NOT qualified)
    message(FATAL_ERROR "SYMBOL ${SYMBOL} names no namespace")
  endif()
  set(namespace "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  file(RELATIVE_PATH source "${ROOT}" "${INPUT}")
  set(text "// Made at build time from ${source}: edit that file, not this one.\n\n")
  string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${namespace} {\nnamespace {\n\n")
  string(APPEND text "constexpr char kBytes[] =\n    \"${bytes}\";\n\n}  // namespace\n\n")
  # constinit: the bytes are there before any other static needs them.
  string(APPEND text "constinit const std::string_view ${name}{kBytes, sizeof(kBytes) - 1};\n\n")
  string(APPEND text "}  // namespace ${namespace}\n")
  file(WRITE "${OUTPUT}" "${text}")
  return()
endif()

set(DD_EMBED_FILE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(dd_embed_file target file symbol header)
  set(input ${PROJECT_SOURCE_DIR}/${file})
  set(output ${PROJECT_BINARY_DIR}/embedded/${file}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -DHEADER=${header}
            -DROOT=${PROJECT_SOURCE_DIR} -P ${DD_EMBED_FILE_SCRIPT}
    DEPENDS ${input} ${DD_EMBED_FILE_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
