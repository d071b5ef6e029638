# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place: the shared module with its public header, the CMake package
# (find_package(qaxutils CONFIG) gives qaxutils::qaxutils) and qaxutils.pc; on Linux also qaxutil
# and its manual page. Paths follow GNUInstallDirs. Every file belongs to one of three components,
# the Debian packages' split: runtime (the shared module), development (what a build against it
# reads) and tool (qaxutil and what comes with it).
include(CMakePackageConfigHelpers)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/qaxutils)

install(TARGETS qaxutils EXPORT qaxutils-targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/qaxutils/qaxutils.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qaxutils COMPONENT development)

install(EXPORT qaxutils-targets NAMESPACE qaxutils:: DESTINATION ${config_dir}
        COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/qaxutils-config.cmake.in
                              ${PROJECT_BINARY_DIR}/qaxutils-config.cmake
                              INSTALL_DESTINATION ${config_dir})
# The shared object's name carries the major version: a package of another major is another ABI.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qaxutils-config-version.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qaxutils-config.cmake
              ${PROJECT_BINARY_DIR}/qaxutils-config-version.cmake
        DESTINATION ${config_dir} COMPONENT development)

# The .pc file finds its prefix from its own place, so an installed tree may be moved.
file(RELATIVE_PATH pc_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_prefix "\${pcfiledir}/${pc_prefix}")
get_target_property(pc_library qaxutils OUTPUT_NAME)
if(NOT pc_library)
  set(pc_library qaxutils)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/qaxutils.pc.in ${PROJECT_BINARY_DIR}/qaxutils.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qaxutils.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

if(TARGET qaxutil)
  install(TARGETS qaxutil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  # The manual page, compressed as distributions ship them.
  set(manual ${PROJECT_SOURCE_DIR}/tools/qaxutil/qaxutil.1)
  set(manual_gz ${PROJECT_BINARY_DIR}/qaxutil.1.gz)
  add_custom_command(OUTPUT ${manual_gz}
                     COMMAND gzip -9nc ${manual} > ${manual_gz}
                     DEPENDS ${manual} VERBATIM)
  add_custom_target(qaxutil_manual ALL DEPENDS ${manual_gz})
  install(FILES ${manual_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
endif()
