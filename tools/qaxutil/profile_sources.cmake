# SPDX-License-Identifier: MIT
# The sources of qaxutil's profile and platform commands and of their form library, which the
# Windows build compiles too. CLI11 and nlohmann-json are header-only.

# The form library (forms/): the ini and json forms, whole-profile reading, escapes, content
# writing, and the tool's failure type.
set(QAXUTIL_FORM_SOURCES
  command_failure.cpp
  entry_line_marks.cpp
  known_hex_names.cpp
  profile_content.cpp
  profile_content_writing.cpp
  profile_file_lines.cpp
  profile_form_stream.cpp
  profile_ini_form.cpp
  profile_json_form.cpp
  profile_textconv_form.cpp
  whole_profile_reading.cpp
  text_escapes.cpp)
list(TRANSFORM QAXUTIL_FORM_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/forms/)

set(QAXUTIL_COMMAND_SOURCES
  support/tool_command_line.cpp
  support/file_operand.cpp
  commands/profile_new_key_command.cpp
  commands/platform_commands.cpp
  commands/profile_commands.cpp
  support/entry_read_failure.cpp
  commands/profile_whole_commands.cpp
  support/profile_command_support.cpp
  support/profile_key_source.cpp
  support/status_text.cpp)
list(TRANSFORM QAXUTIL_COMMAND_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# Every portable source, for a build that compiles the commands and their forms into one program.
set(QAXUTIL_PORTABLE_SOURCES ${QAXUTIL_COMMAND_SOURCES} ${QAXUTIL_FORM_SOURCES})

# What every build of these sources needs beside them: the version, the headers of forms/,
# commands/ and support/ (spelled by their bare names) and the libraries.
function(qaxutil_use_command_libraries target scope)
  target_compile_definitions(${target} ${scope} QAXUTILS_VERSION="${PROJECT_VERSION}")
  target_include_directories(${target} ${scope} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/forms
                                                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/commands
                                                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/support)
  target_link_libraries(${target} ${scope} qaxutils::profile qaxutils::platforminfo qaxutils::text
                                           qaxutils::whole_file_read)
endfunction()
