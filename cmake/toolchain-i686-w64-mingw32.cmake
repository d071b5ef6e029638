# SPDX-License-Identifier: MIT
# Cross-build for 32-bit Windows with Debian's mingw-w64 (i686), against the Nettle that
# scripts/setup-windows builds into the cache folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
# The win32 thread model: the compiler runtime locks with the system's own critical sections and
# semaphores, so the DLL imports nothing that Windows 2000 lacks. The posix model would link
# winpthreads in, with its Vista and XP imports. The module starts no threads and needs no
# std::thread or std::mutex (which this model does not offer). Everything is linked statically
# below, so the DLL needs no compiler runtime DLLs beside it.
set(CMAKE_C_COMPILER ${triple}-gcc-win32)
set(CMAKE_CXX_COMPILER ${triple}-g++-win32)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-win32 CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-win32 CACHE FILEPATH "")

if(NOT QAXUTILS_NETTLE_PREFIX)
  set(cache "$ENV{QAXUTILS_CACHE}")
  if(NOT cache)
    set(cache "$ENV{XDG_CACHE_HOME}")
    if(cache)
      set(cache "${cache}/qaxutils")
    else()
      set(cache "$ENV{HOME}/.cache/qaxutils")
    endif()
  endif()
  file(GLOB prefixes "${cache}/nettle-*-${triple}")
  if(prefixes)
    list(SORT prefixes COMPARE NATURAL ORDER DESCENDING)
    list(GET prefixes 0 QAXUTILS_NETTLE_PREFIX)
  else()
    message(WARNING "No Nettle for ${triple} in ${cache}: scripts/setup-windows builds it")
  endif()
endif()
set(QAXUTILS_NETTLE_PREFIX "${QAXUTILS_NETTLE_PREFIX}" CACHE PATH "Nettle built for ${triple}")
# The compiler checks run the toolchain file again, with the same Nettle.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QAXUTILS_NETTLE_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${QAXUTILS_NETTLE_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees the target's Nettle only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${QAXUTILS_NETTLE_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Release builds carry debug information too; the shipped DLL keeps it in a file of its own.
set(CMAKE_C_FLAGS_RELEASE_INIT "-g")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-g")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
# Programs built here run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
