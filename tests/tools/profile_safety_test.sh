#!/usr/bin/env bash
# qaxutil profile never loses or silently changes a profile, and says what happened: through the
# binary on real files, each path ends in the whole result or in a clear error with nothing
# written. Arguments: qaxutil.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-safety
unset QAXUTILS_PROFILE_KEY VISUAL EDITOR XDG_RUNTIME_DIR

# run CODE ARGS...: runs qaxutil with stdin from $work/in when given; stdout in $work/out, stderr
# in $work/err.
run() {
    local code=$1
    shift
    "$qaxutil" "$@" <"${input:-/dev/null}" >"$work/out" 2>"$work/err"
    local status=$?
    cat "$work/out" "$work/err" >>"$work/all-output"
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}
expect_err() { grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"; }
unchanged() { cmp -s "$1" "$1.kept" || fail "$2 changed $1"; }
keep() { cp "$1" "$1.kept"; }

run 0 profile set p.ini S first "one"
run 0 profile set-int p.ini S count 2
run 0 profile set p.ini T other "two"
keep p.ini

# Standard output that cannot be written fails with its cause; a reader that went away ends the
# tool quietly (by SIGPIPE, as other tools end), also when the caller ignores SIGPIPE.
for words in "profile export p.ini" "profile sections p.ini" "profile get p.ini S first" "--help"; do
    # shellcheck disable=SC2086
    "$qaxutil" $words >/dev/full 2>err
    status=$?
    [[ $status == 1 ]] && grep -q "cannot write to standard output (No space left on device)" err ||
        fail "$words >/dev/full: exit $status: $(cat err)"
done
for ignored in "" PIPE; do
    (
        trap '' $ignored
        "$qaxutil" profile export p.ini 2>err | true
        echo "${PIPESTATUS[0]}" >status
    )
    [[ $(cat status) == 141 && ! -s err ]] ||
        fail "export into a closed pipe (ignored: '$ignored'): exit $(cat status): $(cat err)"
done

# Input that cannot be read whole (memory runs out, here under a limit on the address space)
# fails the import and writes nothing, from standard input and from a file. Sanitizers reserve
# more address space than any such limit.
if ldd "$qaxutil" | grep -q 'libasan\|libtsan'; then
    echo "skipped: input beyond the memory limit (a sanitized build)"
else
    { printf '[S]\ntext first = "changed"\n#'; head -c 60000000 /dev/zero | tr '\0' '#'
      printf '\n[Late]\ntext last = "x"\n'; } >big.txt
    for from in "" "--from big.txt"; do
        # shellcheck disable=SC2086
        (ulimit -v 40000; exec "$qaxutil" profile import p.ini --replace $from <big.txt 2>err)
        status=$?
        [[ $status == 1 ]] && grep -q "memory ran out" err ||
            fail "import beyond the memory limit ($from): exit $status: $(cat err)"
        unchanged p.ini "an import beyond the memory limit ($from)"
    done
    rm big.txt
fi

# Json that the parser takes in its own way is refused with its place: a member given twice,
# a number beyond a double, an integer beyond 64 bits.
while IFS='|' read -r json message; do
    printf '%s' "$json" >in.json
    input=in.json run 1 profile import p.ini --format json
    expect_err "$message"
    expect_err "nothing written"
    unchanged p.ini "a refused json import ($json)"
done <<'CASES'
1e999|a number out of range at "/"
{"sections": [{"name": "S", "entries": [{"key": "A", "kind": "integer", "value": 1e999}]}]}|a number out of range at "/sections/0/entries/0/value"
{"sections": [{"name": "S", "entries": [{"key": "A", "kind": "text", "value": "a", "value": "b"}]}]}|the member "value" is given twice at "/sections/0/entries/0/value"
{"sections": [{"name": "S", "name": "T", "entries": []}]}|the member "name" is given twice at "/sections/0/name"
{"sections": [{"name": "S", "entries": [{"key": "A", "kind": "integer", "value": 18446744073709551615}]}]}|an integer's "value" is a whole number
CASES

finish "profile safety"
