# SPDX-License-Identifier: MIT
# qaxutils_include_root(TARGET SCOPE [BASE folder] [FILES headers...])
# Gives the target an include root of its own: a folder in the build tree that holds only the
# current source folder (or only the listed headers of it), under the path that code spells, for
# example "cipher/cipher_holder.h" relative to src/. A target then sees the headers of what it
# links and of nothing else.
function(qaxutils_include_root target scope)
  cmake_parse_arguments(ARG "" "BASE" "FILES" ${ARGN})
  if(NOT ARG_BASE)
    set(ARG_BASE ${PROJECT_SOURCE_DIR}/src)
  endif()
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  file(RELATIVE_PATH folder ${ARG_BASE} ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_FILES)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS ARG_FILES)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  # The build tree only: an installed library carries the public header alone.
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()

# qaxutils_add_library(NAME [SOURCES...] [DEPS targets...] [PRIVATE_DEPS targets...])
# One library per folder, aliased as qaxutils::NAME, whose include root holds that folder alone.
# DEPS are the libraries that the folder's headers use (their consumers see them too);
# PRIVATE_DEPS those that only its sources use. Static, or header-only without SOURCES.
function(qaxutils_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(qaxutils_${name} STATIC ${ARG_SOURCES})
    qaxutils_include_root(qaxutils_${name} PUBLIC)
    target_link_libraries(qaxutils_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS}
                                                                  qaxutils::warnings)
  else()
    add_library(qaxutils_${name} INTERFACE)
    qaxutils_include_root(qaxutils_${name} INTERFACE)
    target_link_libraries(qaxutils_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(qaxutils::${name} ALIAS qaxutils_${name})
endfunction()

# qaxutils_add_test(NAME SOURCES... [DEPS targets...])
# A GoogleTest executable registered with ctest, one ctest entry per test case.
function(qaxutils_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main qaxutils::warnings)
  # Cases named DISABLED_ run only when a test starts them in a fresh process of their own.
  # Message boxes stay off the desktop of whoever runs the tests: the dialog tests choose their
  # program again, on a virtual display of their own.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-*DISABLED_*"
                       PROPERTIES ENVIRONMENT
                       "QAXUTILS_TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp;QAXUTILS_MESSAGEBOX_PROGRAM=terminal")
endfunction()
