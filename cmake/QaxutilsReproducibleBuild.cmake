# SPDX-License-Identifier: MIT
# The trees that make packages (the "deb" preset and the Windows build) give the same bytes from the
# same commit whatever the build folder, clock, umask or user: the source and build folders are
# mapped out of the code and its debug information, and the DLL and the program carry no link
# time. (The packages' own times come from SOURCE_DATE_EPOCH: cmake/package_epoch.cmake.)
if(NOT (QAXUTILS_PACKAGE_DEB OR WIN32))
  return()
endif()

# GCC takes the last matching map first: a build folder inside the source folder is "build".
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
  # The cross-built Nettle's headers are named in the debug information too.
  add_compile_options(-ffile-prefix-map=${QAXUTILS_NETTLE_PREFIX}=nettle)
  # The PE header's and the export directory's time stamps are 0, not the time of the link.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
# The programs are linked with their installed run path rather than one naming the build folder,
# which would enter their build ID (a checksum of the linked file) that the package keeps.
if(QAXUTILS_PACKAGE_DEB)
  set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
endif()
# ccache's base_dir (CCACHE_BASEDIR) would rewrite the paths given to the compiler relative to the
# build folder, past the maps above.
if(QAXUTILS_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env --unset=CCACHE_BASEDIR ${QAXUTILS_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
