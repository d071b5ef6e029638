# Shared by the scripts that drive qaxutil end to end: a work folder of their own (removed on
# exit) that they run in, failures counted, and the checks every such script ends with.
# Source it with the script's name for the work folder: . cli_test_lib.sh NAME
mkdir -p "${QAXUTILS_TEST_TMPDIR:-/tmp}"
work=$(mktemp -d "${QAXUTILS_TEST_TMPDIR:-/tmp}/$1-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_out TEXT / expect_err TEXT: what the last run printed is TEXT / its stderr holds TEXT
# ($work/out and $work/err, which the scripts' run functions that use these write).
expect_out() { [[ $(cat "$work/out") == "$1" ]] || fail "printed '$(cat "$work/out")', not '$1'"; }
expect_err() { grep -qF -- "$1" "$work/err" || fail "stderr lacks '$1': $(cat "$work/err")"; }

# expect_key_never_shown KEY...: none of the key texts appears in anything qaxutil printed
# ($work/all-output, which each script's run function appends to).
expect_key_never_shown() {
    local key
    for key in "$@"; do
        grep -qi "$key" "$work/all-output" && fail "output shows the key text $key"
    done
}

# still_runs PID: the process runs (a zombie that nobody reaps has ended).
still_runs() { [[ $(ps -o stat= -p "$1" 2>/dev/null) == [^Z]* ]]; }

# ends_within SECONDS PID: waits until the process has ended, which a loaded machine may take a
# while to get to; false when it still runs after SECONDS.
ends_within() {
    for _ in $(seq $(($1 * 20))); do still_runs "$2" || return 0; sleep 0.05; done
    return 1
}

# folder_others_reach UID: the first of the build tree's test folder, TMPDIR, /dev/shm and /tmp
# that user UID can enter (a checkout in a folder only its owner may enter is closed to others);
# fails when there is none.
folder_others_reach() {
    local candidate
    for candidate in ${QAXUTILS_TEST_TMPDIR:+"$QAXUTILS_TEST_TMPDIR"} ${TMPDIR:+"$TMPDIR"} /dev/shm /tmp; do
        mkdir -p "$candidate" 2>/dev/null
        setpriv --reuid="$1" --regid="$1" --clear-groups test -x "$candidate" && {
            echo "$candidate"
            return 0
        }
    done
    return 1
}

# finish WHAT: the script's verdict.
finish() {
    [[ $failures == 0 ]] || exit 1
    echo "all $1 checks passed"
}
