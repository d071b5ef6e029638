# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a tree configured
# with the "deb" preset (prefix /usr, QAXUTILS_PACKAGE_DEB on) gives qaxutils_VERSION-1_ARCH.deb.
# On Windows, the ZIP package of the SDK instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/QaxutilsPackageWindows.cmake)
  return()
endif()

option(QAXUTILS_PACKAGE_DEB "Install the files that a Debian package carries beside the program"
       OFF)
set(deb_release 1)
set(deb_contact "QAXUTILS developers <qaxutils@example.com>")
if(QAXUTILS_PACKAGE_DEB)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in ${PROJECT_BINARY_DIR}/deb/changelog
                 @ONLY)
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/deb/changelog)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_BINARY_DIR}/deb/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME changelog.Debian.gz)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qaxutils)
set(CPACK_PACKAGE_VENDOR "QAXUTILS developers")
set(CPACK_PACKAGE_CONTACT "${deb_contact}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${deb_release})
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "QAXUTILS is a component library that a product's programs load to obtain
helper objects through four C entry points. Its uninstall helper asks a
yes/no question and starts the product's uninstaller, with texts given by the
caller or read from an encrypted profile.
.
This package holds the shared library, its C and C++ header, the CMake and
pkg-config files for building against it, and the qaxutil command-line tool.")
# Dependencies from the linked shared objects. Our own library's shlibs entry and the ldconfig
# trigger (rather than maintainer scripts that call ldconfig) are written here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
file(WRITE ${PROJECT_BINARY_DIR}/deb/control/shlibs
     "libqaxutils ${PROJECT_VERSION_MAJOR} qaxutils (>= ${PROJECT_VERSION})\n")
file(WRITE ${PROJECT_BINARY_DIR}/deb/control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/deb/control/shlibs
                                       ${PROJECT_BINARY_DIR}/deb/control/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
