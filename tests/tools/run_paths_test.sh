#!/usr/bin/env bash
# Nothing we build loads a library from the working folder: every run path (RPATH, RUNPATH) of
# every binary and library of the build holds absolute or $ORIGIN-relative folders only, and
# qaxutil run in a folder that holds a library of a name it needs does not load that library.
# Arguments: qaxutil, the build folder, the folder that holds the planted library.
set -uo pipefail

qaxutil=$1
build=$2
planted=$3
. "$(dirname "$0")/cli_test_lib.sh" run-paths

checked=0
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] || continue
    checked=$((checked + 1))
    while IFS= read -r paths; do
        rest=$paths
        while true; do
            element=${rest%%:*}
            [[ -n $element ]] || fail "$file: the run path [$paths] has an empty element"
            [[ -z $element || $element == /* || $element == '$ORIGIN'* ||
                $element == '${ORIGIN}'* ]] ||
                fail "$file: the run path [$paths] has the relative element '$element'"
            [[ $rest == *:* ]] || break
            rest=${rest#*:}
        done
    done < <(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
done < <(find "$build" -path "$build/test-tmp" -prune -o -type f \( -perm -u+x -o -name '*.so*' \) \
    -print0)
((checked > 0)) || fail "no binary found in $build"

# The planted library beside the working folder's name for it.
mkdir h
cp "$planted"/lib*.so* h/
cd h || exit 1
for words in "--version" "classes" "platform"; do
    # shellcheck disable=SC2086
    timeout 20 "$qaxutil" $words >../out 2>../err || fail "qaxutil $words: $(cat ../err)"
    [[ -e planted-library-ran ]] && fail "qaxutil $words loaded the working folder's library"
    rm -f planted-library-ran
done
cd .. || exit 1

finish "run path"
