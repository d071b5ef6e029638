# SPDX-License-Identifier: MIT
# The Debian packages, made by CPack from the install components and split as Debian splits a
# library: `cpack -G DEB` in a tree configured with the "deb" preset (prefix /usr,
# QAXUTILS_PACKAGE_DEB on) gives, for VERSION-R and ARCH,
#   libqaxutils0_VERSION-R_ARCH.deb     the shared library, named for its SONAME (runtime)
#   libqaxutils-dev_VERSION-R_ARCH.deb  header, .so link, CMake and pkg-config files (development)
#   qaxutil_VERSION-R_ARCH.deb          the tool and its manual page (tool)
# On Windows, the ZIP package of the SDK instead.
#
# Either kind is rebuilt bit for bit from its commit: its times are SOURCE_DATE_EPOCH, by default
# the commit's (package_epoch.cmake), and its bytes follow from its contents alone
# (package_reproducible.cmake); SHA256SUMS is written beside the packages.
set(package_contact "QAXUTILS developers <qaxutils@example.com>")
find_program(QAXUTILS_PYTHON NAMES python3 REQUIRED)
set(CPACK_QAXUTILS_PYTHON ${QAXUTILS_PYTHON})
set(CPACK_QAXUTILS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_reproducible.cmake
                             ${CMAKE_CURRENT_LIST_DIR}/package_checksums.cmake)
# Each shipped binary's link map beside it (BINARY.map): the check of the packages' notices reads
# from it what went into the binary.
foreach(shipped IN ITEMS qaxutils qaxutil qaxutil_windows)
  if(TARGET ${shipped})
    target_link_options(${shipped} PRIVATE "LINKER:-Map=$<TARGET_FILE:${shipped}>.map")
  endif()
endforeach()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/QaxutilsPackageWindows.cmake)
  return()
endif()

set(deb_release 2)
# The entry points' binary interface has been the same since this version.
set(deb_abi_since 0.1.0)
set(deb_soname libqaxutils.so.${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqaxutils${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqaxutils-dev)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME qaxutil)
set(CPACK_COMPONENTS_ALL runtime development)
if(TARGET qaxutil)
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()

set(deb_control ${PROJECT_BINARY_DIR}/deb/control)
if(QAXUTILS_PACKAGE_DEB)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/changelog.in ${PROJECT_BINARY_DIR}/deb/changelog
                 @ONLY)
  execute_process(COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/deb/changelog COMMAND_ERROR_IS_FATAL ANY)
  # Each package carries the copyright and the changelog in its own documentation folder.
  foreach(component IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${component} upper)
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/copyright DESTINATION ${docdir}
            COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/deb/changelog.gz DESTINATION ${docdir}
            RENAME changelog.Debian.gz COMPONENT ${component})
  endforeach()
endif()

# Programs built against the library depend on its package from the first version with its
# interface on: shlibs for dpkg-shlibdeps, and symbols listing the module's exports.
file(WRITE ${deb_control}/shlibs
     "libqaxutils ${PROJECT_VERSION_MAJOR} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} "
     "(>= ${deb_abi_since})\n")
file(READ ${PROJECT_SOURCE_DIR}/src/resources/qaxutils.map export_list)
string(REGEX MATCH "global:([^}]*)local:" exports "${export_list}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" exports "${CMAKE_MATCH_1}")
set(symbols "${deb_soname} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} #MINVER#\n")
string(APPEND symbols "* Build-Depends-Package: ${CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME}\n")
foreach(name IN LISTS exports)
  string(APPEND symbols " ${name}@Base ${deb_abi_since}\n")
endforeach()
file(WRITE ${deb_control}/symbols "${symbols}")
# ldconfig runs through dpkg's trigger, once per dpkg run, rather than from maintainer scripts.
file(WRITE ${deb_control}/triggers "activate-noawait ldconfig\n")

# CPack's own scan of a package's shared objects writes maintainer scripts that call ldconfig
# when it finds a library under /usr/lib, so the library's package is not scanned: cpack reads
# this file before it packs and takes that package's dependencies from dpkg-shlibdeps here.
set(shlibdeps_folder ${PROJECT_BINARY_DIR}/deb/shlibdeps)
file(MAKE_DIRECTORY ${shlibdeps_folder}/debian)
file(TOUCH ${shlibdeps_folder}/debian/control)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/deb/cpack-project-config.cmake CONTENT "\
if(CPACK_GENERATOR STREQUAL \"DEB\")
  execute_process(COMMAND dpkg-shlibdeps -O \"$<TARGET_FILE:qaxutils>\"
                  WORKING_DIRECTORY \"${shlibdeps_folder}\"
                  OUTPUT_VARIABLE depends ERROR_VARIABLE warnings
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE \"^shlibs:Depends=\" \"\" CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS \"\${depends}\")
endif()
include(\"${CMAKE_CURRENT_LIST_DIR}/package_epoch.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/deb/cpack-project-config.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qaxutils)
set(CPACK_PACKAGE_VENDOR "QAXUTILS developers")
set(CPACK_PACKAGE_CONTACT "${package_contact}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${deb_release})
set(CPACK_DEBIAN_PACKAGE_SOURCE qaxutils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders take their mode from the builder's umask (077 makes them 0700, which dpkg would keep on
# the installed system): before packing, every staged folder is made 0755.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb/standard_folder_modes.cmake)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${deb_control}/shlibs ${deb_control}/symbols
                                               ${deb_control}/triggers)
# The header, the link and the tool go with the library of exactly their own build.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)
# Each takes over its files from the single package that held all of them before the split.
set(CPACK_DEBIAN_PACKAGE_BREAKS "qaxutils (<< 0.1.0-2)")
set(CPACK_DEBIAN_PACKAGE_REPLACES "qaxutils (<< 0.1.0-2)")

# Each package's description begins with its own synopsis line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(deb_about "QAXUTILS is a component library that a product's programs load to obtain
helper objects through four C entry points. Its uninstall helper asks a
yes/no question and starts the product's uninstaller, with texts given by the
caller or read from an encrypted profile.
.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "helper objects for a product's own programs
${deb_about}
This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "helper objects for a product's programs - development files
${deb_about}
This package holds the C and C++ header and the CMake and pkg-config files
for building programs against the library.")
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "host of the QAXUTILS library and encrypted profile tool
${deb_about}
This package holds qaxutil, which loads the library as a product's program
does, writes and reads encrypted profiles, and prints the platform facts
that the library reports.")
include(CPack)
