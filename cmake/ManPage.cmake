# The manual page of ddhost, made from a hand-written template and what the
# built program's --help says, so that its list of commands is the
# program's own.
#
#   dd_man_page(PROGRAM TEMPLATE OUTPUT [NAME=VALUE]...)
#
# adds a target <PROGRAM>_man, built with everything, that writes OUTPUT
# from TEMPLATE (relative to this project's root) after PROGRAM is built.
# The template's @NAME@ words are filled in: DDHOST_VERSION (the project's),
# DDHOST_PURPOSE (the line after the usage line of --help), DDHOST_COMMANDS
# (the commands --help lists, as roff) and the NAME=VALUE given.
#
# The same file, run as a script (cmake -P) with PROGRAM_FILE, TEMPLATE,
# OUTPUT and the template's values set, writes the page.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${PROGRAM_FILE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM_FILE} --help ended with ${status}")
  endif()
  # roff: a backslash is \e, a line must not start with a control character.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(DDHOST_PURPOSE "")
  set(DDHOST_COMMANDS "")
  set(listing FALSE)
  foreach(line IN LISTS lines)
    if(line STREQUAL "Commands:")
      set(listing TRUE)
    elseif(listing AND line MATCHES "^  ([a-z][a-z-]*) +(.*)$")
      string(APPEND DDHOST_COMMANDS ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
    elseif(listing)
      set(listing FALSE)
    elseif(NOT DDHOST_PURPOSE AND line MATCHES "^The (.*)\\.$")
      set(DDHOST_PURPOSE "the ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT DDHOST_COMMANDS OR NOT DDHOST_PURPOSE)
    message(FATAL_ERROR "${PROGRAM_FILE} --help lists no commands or no purpose")
  endif()
  string(REGEX REPLACE "\n$" "" DDHOST_COMMANDS "${DDHOST_COMMANDS}")
  configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
  return()
endif()

function(dd_man_page program template output)
  set(values)
  foreach(value IN LISTS ARGN)
    list(APPEND values "-D${value}")
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM_FILE=$<TARGET_FILE:${program}> -DTEMPLATE=${PROJECT_SOURCE_DIR}/${template}
      -DOUTPUT=${output} -DDDHOST_VERSION=${PROJECT_VERSION} ${values} -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/${template} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "manual page ${output}"
    VERBATIM)
  add_custom_target(${program}_man ALL DEPENDS ${output})
endfunction()
