# SPDX-License-Identifier: MIT
# qaxutils_ship_stripped(TARGET)
# Release builds ship the target stripped of symbols and debug information. The debug information
# stays in TARGET_FILE.debug beside it, which a .gnu_debuglink section in the shipped file names
# (with its checksum), so that a debugger finds it; the target's property QAXUTILS_DEBUG_FILE
# names it, for the install rules. Other builds keep everything in place.
function(qaxutils_ship_stripped target)
  if(NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  set_target_properties(${target} PROPERTIES QAXUTILS_DEBUG_FILE ${file}.debug)
  # The link records the debug file's name without a folder: run beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all ${file}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug ${file}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping $<TARGET_FILE_NAME:${target}>, debug information in its .debug file"
    VERBATIM)
endfunction()
