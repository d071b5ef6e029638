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
  # objcopy stamps a PE file it writes with SOURCE_DATE_EPOCH, else the time of day: 0, as the
  # linker leaves it (cmake/QaxutilsReproducibleBuild.cmake).
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
  # The link records the debug file's name without a folder: run beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug ${file} ${file}.debug
    COMMAND ${objcopy} --strip-all ${file}
    COMMAND ${objcopy} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug ${file}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping $<TARGET_FILE_NAME:${target}>, debug information in its .debug file"
    VERBATIM)
endfunction()
