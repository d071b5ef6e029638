# SPDX-License-Identifier: MIT
# The Windows SDK: `cmake --build --preset windows --target package` gives
# qaxutils-VERSION-win32.zip, one folder of that name. Beside what QaxutilsInstall.cmake installs
# (the DLL, the mingw-w64 import library, the header, the CMake and pkg-config files) it holds
# qaxutil.exe, the import library of MSVC-style linkers, the .def file, the DLL's debug file, the CMake
# package's choice between the two import libraries and a README for Windows users.
set(sdk_dir ${CMAKE_CURRENT_LIST_DIR}/windows)

# In the components of QaxutilsInstall.cmake; the zip holds them all.
install(FILES $<GENEX_EVAL:$<TARGET_PROPERTY:qaxutils,QAXUTILS_MSVC_IMPORT_LIBRARY>>
        DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/qaxutils.def DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RENAME QAXUTILS.def COMPONENT development)
install(FILES ${sdk_dir}/qaxutils-import-library.cmake DESTINATION ${config_dir}
        COMPONENT development)
install(FILES ${sdk_dir}/README.txt DESTINATION . COMPONENT development)
# Our license and the notices of what the DLL and the program are built from, with the way to
# relink them with another Nettle.
configure_file(${sdk_dir}/THIRD-PARTY-NOTICES.txt.in ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
               @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT runtime)
install(FILES ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION . COMPONENT runtime)
if(TARGET qaxutil_windows)
  install(TARGETS qaxutil_windows RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
# The DLL's debug file beside it, where its debug link sends a debugger. The tool's stays in the
# build tree: it is twenty times the size of the DLL's, for a program that nobody debugs in place.
get_target_property(debug_file qaxutils QAXUTILS_DEBUG_FILE)
if(debug_file)
  install(FILES ${debug_file} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME qaxutils)
set(CPACK_PACKAGE_VENDOR "QAXUTILS developers")
set(CPACK_PACKAGE_FILE_NAME qaxutils-${PROJECT_VERSION}-win32)
# The files are stripped as they are built, with the cross tools; CPack's strip is the host's.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_epoch.cmake)
include(CPack)
