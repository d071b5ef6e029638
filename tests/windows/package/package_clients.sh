#!/bin/sh
# Clients built from the unpacked package alone, run under Wine against its DLL:
#   MSVC-style: clang for i686-pc-windows-msvc and lld-link against QAXUTILS.lib, in C99 and C++17,
#               with no Windows SDK (msvc_include/windows.h) and no C runtime;
#   mingw-w64:  the C client against libQAXUTILS.dll.a;
#   CMake:      both clients through find_package(qaxutils), once with each linker.
# Each prints the same lines; each imports the four entry points by their undecorated names. Then
# the packaged qaxutil.exe writes and reads a profile on its own.
# Arguments: the unpacked package, the folder of the clients' sources, a scratch folder, objdump,
# llvm-dlltool, clang, lld-link, the mingw-w64 C and C++ compilers, the Wine program.
set -u
package=$1 sources=$2 dir=$3 objdump=$4 dlltool=$5 clang=$6 lld_link=$7 gcc=$8 gxx=$9
shift 9
wine=$1
. "$(dirname "$0")/../wine_script.sh"
# The package's DLL, found through Wine's search path as an installed one would be.
WINEPATH=$(windows_path "$package/bin")
export WINEPATH

"$dlltool" -m i386 -k -d "$sources/kernel32.def" -l "$dir/kernel32.lib" || exit 1
msvc_flags="--target=i686-pc-windows-msvc -ffreestanding -O2 -Wall -Wextra -pedantic -Wshadow -Wconversion
  -Wsign-conversion -Werror"
msvc_link="/nologo /machine:x86 /nodefaultlib /entry:ClientEntry /subsystem:console"
# shellcheck disable=SC2086
"$clang" $msvc_flags -std=c99 -I "$sources/msvc_include" -I "$package/include" \
  -c "$sources/client.c" -o "$dir/msvc-c.obj" &&
  "$lld_link" $msvc_link "$dir/msvc-c.obj" "$package/lib/QAXUTILS.lib" "$dir/kernel32.lib" \
    /out:"$dir/msvc-c.exe" || fail "the MSVC-style C client does not build"
# shellcheck disable=SC2086
"$clang" $msvc_flags -std=c++17 -fno-exceptions -fno-rtti -I "$sources/msvc_include" \
  -I "$package/include" -c "$sources/client.cpp" -o "$dir/msvc-cpp.obj" &&
  "$lld_link" $msvc_link "$dir/msvc-cpp.obj" "$package/lib/QAXUTILS.lib" "$dir/kernel32.lib" \
    /out:"$dir/msvc-cpp.exe" || fail "the MSVC-style C++ client does not build"
"$gcc" -std=c99 -O2 -Wall -Wextra -pedantic -Werror -I "$package/include" "$sources/client.c" \
  -nostartfiles -Wl,-e,_ClientEntry -L "$package/lib" -lQAXUTILS -lkernel32 \
  -o "$dir/mingw-c.exe" || fail "the mingw-w64 C client does not build"
clients="msvc-c msvc-cpp mingw-c"

for linker in msvc mingw; do
  if [ $linker = msvc ]; then
    set -- -DCMAKE_TOOLCHAIN_FILE="$sources/cmake_client/msvc_toolchain.cmake" \
      -DCMAKE_C_COMPILER="$clang" -DCMAKE_CXX_COMPILER="$clang++" \
      -DQAXUTILS_KERNEL32_LIBRARY="$dir/kernel32.lib"
  else
    set -- -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$gcc" -DCMAKE_CXX_COMPILER="$gxx"
  fi
  if cmake -S "$sources/cmake_client" -B "$dir/cmake-$linker" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$package" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" "$@" >"$dir/cmake-$linker.log" 2>&1 &&
    cmake --build "$dir/cmake-$linker" >>"$dir/cmake-$linker.log" 2>&1; then
    for client in c cpp; do
      cp "$dir/cmake-$linker/client_$client.exe" "$dir/cmake-$linker-$client.exe"
      clients="$clients cmake-$linker-$client"
    done
    # The import library that the CMake package chose, as the build named it.
    library=QAXUTILS.lib
    [ $linker = mingw ] && library=libQAXUTILS.dll.a
    grep -q "$package/lib/$library" "$dir/cmake-$linker/build.ninja" ||
      fail "the CMake package gave the $linker build another import library than $library"
  else
    cat "$dir/cmake-$linker.log" >&2
    fail "the CMake consumer does not build with the $linker linker"
  fi
done

expected="classes: 1
{48474E83-70ED-4108-8256-46362ECC34F2} QAXTREN.CLSID_CUninstallHelper.1
location: $(windows_path "$package/bin/QAXUTILS.dll")
lock count: 0
created: 0x00000000
lock count: 1
QueryInterface without an out-pointer: 0x80004003
identity: 0x00000000
LaunchRegisteredUninstall: 0x80070002
released: 0, lock count: 0"
undecorated="KelvoGetClassIDArray KelvoGetClassObject KelvoGetLibraryLocation KelvoModuleGetLockCount"
for client in $clients; do
  # The entry points it imports from the DLL, by name.
  imports=$("$objdump" -p "$dir/$client.exe" |
    awk '/DLL Name:/ { dll = $3 } dll == "QAXUTILS.dll" && $1 ~ /^[0-9a-f]+$/ && NF == 3 { print $3 }' |
    LC_ALL=C sort | tr '\n' ' ')
  if [ "$imports" != "$undecorated " ]; then
    fail "$client imports '$imports' from QAXUTILS.dll, not the undecorated entry points"
    continue
  fi
  timeout -k 5 60 "$wine" "$dir/$client.exe" >"$dir/$client.out"
  status=$?
  output=$(tr -d '\r' <"$dir/$client.out")
  [ $status -eq 0 ] && [ "$output" = "$expected" ] ||
    fail "$client under Wine: exit $status, output:
$output"
done

# The packaged tool, with nothing of the build tree beside it.
qaxutil="$package/bin/qaxutil.exe"
profile=$(windows_path "$dir/tool.ini")
timeout -k 5 60 "$wine" "$qaxutil" profile set "$profile" Uninstall Caption "Packaged tool" </dev/null ||
  fail "qaxutil.exe profile set"
[ "$(timeout -k 5 60 "$wine" "$qaxutil" profile get "$profile" Uninstall Caption </dev/null | tr -d '\r')" = \
  "Packaged tool" ] || fail "qaxutil.exe does not read back what it wrote"

[ $failed -eq 0 ] && echo "package clients: $clients passed" || echo "package clients: failed"
exit $failed
