# qaxutils_add_library(NAME SOURCES... [DEPS targets...])
# One library per subsystem folder, aliased as qaxutils::NAME, with src/ as include root so that
# code includes "cipher/cipher_holder.h" and the like. Static, or header-only without SOURCES.
function(qaxutils_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(qaxutils_${name} STATIC ${ARG_SOURCES})
    target_include_directories(qaxutils_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(qaxutils_${name} PUBLIC ${ARG_DEPS} PRIVATE qaxutils::warnings)
  else()
    add_library(qaxutils_${name} INTERFACE)
    target_include_directories(qaxutils_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-*DISABLED_*"
                       PROPERTIES ENVIRONMENT "QAXUTILS_TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
