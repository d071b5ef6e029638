# SPDX-License-Identifier: MIT
# qaxutil.exe: the profile and platform commands over the system's own operations, shipped in the
# Windows package so that profiles are authored where the product is built. The module commands
# are left out (their loader is the POSIX one).
include(${CMAKE_CURRENT_LIST_DIR}/profile_sources.cmake)
add_executable(qaxutil_windows main_windows.cpp ${QAXUTIL_PORTABLE_SOURCES}
                               support/key_file_exposure_windows.cpp support/key_command_windows.cpp
                               support/key_command_output.cpp support/write_barrier_windows.cpp
                               support/file_name_windows.cpp support/new_key_file_windows.cpp
                               support/windows_error_text.cpp support/windows_user_program.cpp
                               support/owner_only_security.cpp commands/profile_edit_command.cpp
                               support/private_edit_folder_windows.cpp support/editor_command.cpp
                               support/freed_memory_windows.cpp)
set_target_properties(qaxutil_windows PROPERTIES OUTPUT_NAME qaxutil)
# CLI11 and nlohmann-json are header-only and the same for every target: the build machine's
# headers, and those alone, linked into a folder of their own (the cross build finds no packages
# outside its own root).
set(header_only ${CMAKE_CURRENT_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${header_only})
foreach(folder CLI nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${header_only}/${folder} SYMBOLIC)
endforeach()
target_include_directories(qaxutil_windows SYSTEM PRIVATE ${header_only})
qaxutil_use_command_libraries(qaxutil_windows PRIVATE)
target_link_libraries(qaxutil_windows PRIVATE advapi32 shell32 qaxutils::warnings)
qaxutils_ship_stripped(qaxutil_windows)
