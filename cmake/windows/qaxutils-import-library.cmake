# SPDX-License-Identifier: MIT
# The DLL comes with two import libraries of the same exports: libQAXUTILS.dll.a for GNU-style
# linkers (mingw-w64), which the exported targets name, and QAXUTILS.lib for MSVC-style linkers
# (link.exe, lld-link), which do not read the other. A consumer built with a compiler of the MSVC
# ABI (cl, clang-cl, clang for *-windows-msvc) links through the second.
set(_qaxutils_msvc_abi FALSE)
get_property(_qaxutils_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
foreach(_qaxutils_language IN LISTS _qaxutils_languages)
  if(CMAKE_${_qaxutils_language}_COMPILER_ID STREQUAL "MSVC" OR
     CMAKE_${_qaxutils_language}_SIMULATE_ID STREQUAL "MSVC")
    set(_qaxutils_msvc_abi TRUE)
  endif()
endforeach()
if(_qaxutils_msvc_abi)
  get_filename_component(_qaxutils_library ${CMAKE_CURRENT_LIST_DIR}/../../QAXUTILS.lib ABSOLUTE)
  get_target_property(_qaxutils_configurations qaxutils::qaxutils IMPORTED_CONFIGURATIONS)
  foreach(_qaxutils_configuration IN LISTS _qaxutils_configurations)
    set_property(TARGET qaxutils::qaxutils
                 PROPERTY IMPORTED_IMPLIB_${_qaxutils_configuration} ${_qaxutils_library})
  endforeach()
endif()
unset(_qaxutils_msvc_abi)
unset(_qaxutils_languages)
unset(_qaxutils_language)
unset(_qaxutils_library)
unset(_qaxutils_configurations)
unset(_qaxutils_configuration)
