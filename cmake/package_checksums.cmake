# SPDX-License-Identifier: MIT
# Run by CPack after it made the packages, before it copies them from its staging folder into
# CPACK_PACKAGE_DIRECTORY: SHA256SUMS there, in the form that `sha256sum -c SHA256SUMS` checks, one
# line per package of this run, sorted by name.
set(packages ${CPACK_PACKAGE_FILES})
if(NOT packages)
  message(FATAL_ERROR "CPack made no package to write SHA256SUMS for")
endif()
set(entries "")
foreach(package IN LISTS packages)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} hash)
  list(APPEND entries "${name}/${hash}")
endforeach()
# By name: a file name holds no slash.
list(SORT entries)
set(text "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^(.*)/(.*)$" "\\2  \\1\n" line "${entry}")
  string(APPEND text "${line}")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${text}")
