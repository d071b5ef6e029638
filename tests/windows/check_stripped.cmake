# SPDX-License-Identifier: MIT
# cmake -DOBJDUMP=... -DDLL=... -P check_stripped.cmake
# The shipped DLL carries no symbols and no debug sections; its .gnu_debuglink names the debug file
# beside it, whose checksum matches and which holds the debug information.
cmake_minimum_required(VERSION 3.25)

function(dump output)
  execute_process(COMMAND ${OBJDUMP} ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump ${ARGN} failed (${result}): ${errors}")
  endif()
  set(${output} "${text}${errors}" PARENT_SCOPE)
endfunction()

get_filename_component(name ${DLL} NAME)
get_filename_component(folder ${DLL} DIRECTORY)
set(problems)

dump(headers -f ${DLL})
if(headers MATCHES "HAS_SYMS")
  list(APPEND problems "it has a symbol table")
endif()
dump(sections -h ${DLL})
string(REGEX MATCHALL "[.]z?debug_[a-z_]+" debug_sections "${sections}")
if(debug_sections)
  string(JOIN " " debug_sections ${debug_sections})
  list(APPEND problems "it has debug sections ${debug_sections}")
endif()
if(NOT sections MATCHES "[.]gnu_debuglink")
  list(APPEND problems "it has no .gnu_debuglink")
else()
  # objdump follows the link and says "Found" only when the named file's checksum matches.
  dump(links -Wk ${DLL})
  if(NOT links MATCHES "Found separate debug info file: ([^\n]*/)?${name}[.]debug\n")
    list(APPEND problems "its .gnu_debuglink does not lead to ${name}.debug: ${links}")
  else()
    dump(debug_file -h ${folder}/${name}.debug)
    if(NOT debug_file MATCHES "[.]debug_info")
      list(APPEND problems "${name}.debug holds no .debug_info")
    endif()
  endif()
endif()

if(problems)
  string(REPLACE ";" "\n  " problems "${problems}")
  message(FATAL_ERROR "${DLL} is not shipped stripped:\n  ${problems}")
endif()
file(SIZE ${DLL} size)
file(SIZE ${folder}/${name}.debug debug_size)
message(STATUS "${name}: ${size} bytes stripped, ${name}.debug: ${debug_size} bytes")
