#!/bin/sh
# Makes the Windows package as `cmake --build --preset windows --target package` does, checks that
# it holds exactly the files of the SDK, and unpacks it for the client tests.
# Arguments: the build tree's CPackConfig.cmake, the project's version, a scratch folder.
set -u
config=$1
version=$2
dir=$3
rm -rf "$dir" && mkdir -p "$dir/unpacked" || exit 1
cpack --config "$config" -B "$dir" >"$dir/cpack.log" 2>&1 || {
  cat "$dir/cpack.log" >&2
  exit 1
}
zip="$dir/qaxutils-$version-win32.zip"
[ -f "$zip" ] || {
  echo "failed: no $zip" >&2
  exit 1
}
# The checksum beside it names it and checks.
[ "$(cut -d' ' -f3 "$dir/SHA256SUMS")" = "qaxutils-$version-win32.zip" ] &&
  (cd "$dir" && sha256sum --check --strict --quiet SHA256SUMS) || {
  echo "failed: SHA256SUMS does not check the zip: $(cat "$dir/SHA256SUMS")" >&2
  exit 1
}
(cd "$dir/unpacked" && cmake -E tar xf "$zip") || exit 1
top="qaxutils-$version-win32"
expected=$(
  cat <<FILES
$top/LICENSE.txt
$top/README.txt
$top/THIRD-PARTY-NOTICES.txt
$top/bin/QAXUTILS.dll
$top/bin/QAXUTILS.dll.debug
$top/bin/qaxutil.exe
$top/include/qaxutils/qaxutils.h
$top/lib/QAXUTILS.def
$top/lib/QAXUTILS.lib
$top/lib/cmake/qaxutils/qaxutils-config-version.cmake
$top/lib/cmake/qaxutils/qaxutils-config.cmake
$top/lib/cmake/qaxutils/qaxutils-import-library.cmake
$top/lib/cmake/qaxutils/qaxutils-targets-release.cmake
$top/lib/cmake/qaxutils/qaxutils-targets.cmake
$top/lib/libQAXUTILS.dll.a
$top/lib/pkgconfig/qaxutils.pc
FILES
)
found=$(cd "$dir/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$found" != "$expected" ]; then
  echo "failed: the package holds other files than the SDK's:" >&2
  printf '%s\n' "$expected" >"$dir/expected.list"
  printf '%s\n' "$found" | diff "$dir/expected.list" - >&2
  exit 1
fi
echo "package: $zip holds the SDK's $(printf '%s\n' "$found" | wc -l) files"
