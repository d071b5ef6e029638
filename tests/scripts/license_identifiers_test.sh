#!/usr/bin/env bash
# The license is declared once, in LICENSE (MIT), and in every build file by its SPDX identifier,
# so that a build file added later cannot leave it out.
# Argument: the source tree.
set -u
tree=$1
grep -q '^MIT License$' "$tree/LICENSE" || {
  echo "FAILED: $tree/LICENSE is not the MIT license" >&2
  exit 1
}
if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git -C "$tree" ls-files --cached --others --exclude-standard \
            'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.cmake.in' '*.pc.in')
else
  files=$(cd "$tree" && find . -path ./build -prune -o -path '*/CMakeFiles' -prune -o \
            \( -name CMakeLists.txt -o -name '*.cmake' -o -name '*.cmake.in' -o -name '*.pc.in' \) \
            -print)
fi
[ -n "$files" ] || { echo "FAILED: no build file found in $tree" >&2; exit 1; }
missing=0
while IFS= read -r file; do
  if ! grep -q '^# SPDX-License-Identifier: MIT$' "$tree/$file"; then
    echo "FAILED: $file has no '# SPDX-License-Identifier: MIT' line" >&2
    missing=1
  fi
done <<<"$files"
((missing == 0)) && echo "license identifiers: $(wc -l <<<"$files") build files carry MIT"
exit $missing
