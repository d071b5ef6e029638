# SPDX-License-Identifier: MIT
# Run by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): the packages' times are
# SOURCE_DATE_EPOCH, by default the time of the commit that the source tree has checked out.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is no number of seconds: '$ENV{SOURCE_DATE_EPOCH}'")
  endif()
  return()
endif()
execute_process(COMMAND git -C ${CPACK_QAXUTILS_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE epoch ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
  message(WARNING "SOURCE_DATE_EPOCH is unset and the time of the commit could not be read "
                  "(${error}): the packages carry the time of this run.")
  return()
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
