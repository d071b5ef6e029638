# The sources of qaxutil's profile and platform commands, which the Windows build compiles too.
# CLI11 and nlohmann-json are header-only.
set(QAXUTIL_PORTABLE_SOURCES
  tool_command_line.cpp
  platform_commands.cpp
  profile_commands.cpp
  profile_whole_commands.cpp
  profile_command_support.cpp
  profile_key_source.cpp
  profile_content.cpp
  profile_content_writing.cpp
  profile_file_lines.cpp
  profile_ini_form.cpp
  profile_json_form.cpp
  whole_profile_reading.cpp
  text_escapes.cpp
  status_text.cpp)
list(TRANSFORM QAXUTIL_PORTABLE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# What every build of these commands needs beside the sources: the version and the libraries.
function(qaxutil_use_command_libraries target scope)
  target_compile_definitions(${target} ${scope} QAXUTILS_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${target} ${scope} qaxutils::profile qaxutils::platforminfo qaxutils::text
                                           qaxutils::whole_file_read)
endfunction()
