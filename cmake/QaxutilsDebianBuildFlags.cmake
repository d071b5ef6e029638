# SPDX-License-Identifier: MIT
# A tree for the Debian packages (the "deb" preset) is compiled and linked with the flags that
# dpkg-buildflags gives, with every hardening feature on (fortify, stack protector, format checks,
# relro and immediate binding), as Debian builds its own packages.
option(QAXUTILS_PACKAGE_DEB
       "Build with Debian's flags and install the files that the Debian packages carry" OFF)
if(NOT QAXUTILS_PACKAGE_DEB)
  return()
endif()

foreach(flags CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  # From the source folder, so that the file-prefix map it gives names this tree.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          dpkg-buildflags --get ${flags}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE deb_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(APPEND CMAKE_C_FLAGS " ${deb_CPPFLAGS} ${deb_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${deb_CPPFLAGS} ${deb_CXXFLAGS}")
foreach(kind EXE SHARED MODULE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${deb_LDFLAGS}")
endforeach()
