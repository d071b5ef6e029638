# SPDX-License-Identifier: MIT
# Run by CPack after it made the packages (CPACK_POST_BUILD_SCRIPTS), before their checksums: each
# package's bytes follow from its contents alone (reproducible_package.py says how).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${CPACK_QAXUTILS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reproducible_package.py
                          ${package}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
