# SPDX-License-Identifier: MIT
# The sources of qaxutil's profile and platform commands and of their form library, which the
# Windows build compiles too. CLI11 and nlohmann-json are header-only.

# The form library (forms/): the ini and json forms, whole-profile reading, escapes, content
# writing, and the tool's failure type.
set(QAXUTIL_FORM_SOURCES
  command_failure.cpp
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
  tool_command_line.cpp
  file_operand.cpp
  profile_new_key_command.cpp
  platform_commands.cpp
  profile_commands.cpp
  entry_read_failure.cpp
  profile_whole_commands.cpp
  profile_command_support.cpp
  profile_key_source.cpp
  status_text.cpp)
list(TRANSFORM QAXUTIL_COMMAND_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# Every portable source, for a build that compiles the commands and their forms into one program.
set(QAXUTIL_PORTABLE_SOURCES ${QAXUTIL_COMMAND_SOURCES} ${QAXUTIL_FORM_SOURCES})

# What every build of these sources needs beside them: the version, the forms' headers and the
# libraries.
function(qaxutil_use_command_libraries target scope)
  target_compile_definitions(${target} ${scope} QAXUTILS_VERSION="${PROJECT_VERSION}")
  target_include_directories(${target} ${scope} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/forms)
  target_link_libraries(${target} ${scope} qaxutils::profile qaxutils::platforminfo qaxutils::text
                                           qaxutils::whole_file_read)
endfunction()
