#!/usr/bin/env bash
# qaxutil profile never loses or silently changes a profile, and says what happened: through the
# binary on real files, each path ends in the whole result or in a clear error with nothing
# written. Arguments: qaxutil.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-safety
unset QAXUTILS_PROFILE_KEY VISUAL EDITOR XDG_RUNTIME_DIR
# The edits' private folders, and the text that a refused edit keeps, stay in the work folder.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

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
# The reader is gone before the tool starts, whatever the machine's load: a pipe opened for
# reading and writing, then for writing alone, and its reading end closed.
mkfifo gone-reader
for ignored in "" PIPE; do
    (
        [[ -n $ignored ]] && trap '' "$ignored"
        exec 3<>gone-reader 4>gone-reader 3<&-
        "$qaxutil" profile export p.ini >&4 4>&- 2>err
        echo "$?" >status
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
# A read error of standard input (here a folder) fails the same way.
input=. run 1 profile import p.ini --replace
expect_err "cannot read standard input"
unchanged p.ini "an import of an unreadable standard input"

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
{"sections": [{"name": "S", "entries": []}, {"name": "T", "entries": [{"key": "A", "kind": "integer", "value": 1}, {"key": "B", "kind": "integer", "value": [0, 1e999]}]}]}|a number out of range at "/sections/1/entries/1/value/1"
{"sections": [{"name": "S", "entries": [{"key": "A", "kind": "integer", "value": 18446744073709551615}]}]}|an integer's "value" is a whole number
CASES

# Input without entries (a producer that failed) never replaces a profile that holds entries
# unless --allow-empty says so; merged, it writes nothing.
: >empty.txt
for words in "profile import p.ini --replace" "profile import p.ini --replace --format json"; do
    # shellcheck disable=SC2086
    input=empty.txt run 1 $words
    expect_err "--allow-empty"
    unchanged p.ini "an empty import ($words)"
done
printf '# nothing\n' >comment.txt
input=comment.txt run 1 profile import p.ini --replace
cp p.ini q.ini
input=empty.txt run 0 profile import q.ini --replace --allow-empty
run 0 profile export q.ini
grep -q '^\[' out && fail "--allow-empty kept entries: $(cat out)"

# An empty value from standard input (a producer that failed), an edit that empties the profile
# and an editor that fails write nothing; --allow-empty stores or empties on purpose.
cat >empty-edit.sh <<'SCRIPT'
#!/bin/sh
: >"$1"
exit "${EDIT_STATUS:-0}"
SCRIPT
chmod +x empty-edit.sh
printf '\n' >newline.txt
while IFS='|' read -r source status words expected; do
    # shellcheck disable=SC2086
    EDITOR=$work/empty-edit.sh EDIT_STATUS=$status input=$source run 1 profile $words
    expect_err "$expected"
    expect_err "nothing written"
    unchanged p.ini "$words (input $source, editor's exit $status)"
done <<'CASES'
empty.txt|0|set p.ini S first --stdin|the TEXT read from standard input is empty
newline.txt|0|set p.ini S first -|(--allow-empty stores an empty text)
empty.txt|0|set-int p.ini S count --stdin|the NUMBER read from standard input is empty
empty.txt|0|set-bytes p.ini S b --stdin|the HEX read from standard input is empty
/dev/null|0|edit p.ini|the edited text holds no entries, and writing it would empty p.ini (--allow-empty
/dev/null|3|edit p.ini|exited with 3
/dev/null|3|edit p.ini --allow-empty|exited with 3
CASES
kept=$(ls "$TMPDIR")
[[ $kept == qaxutil-kept-* && $(ls "$TMPDIR/$kept") == p.ini ]] ||
    fail "the refused edits left in TMPDIR: $(ls -lAR "$TMPDIR")"
rm -rf "${TMPDIR:?}"/*
cp p.ini e.ini
input=empty.txt run 0 profile set e.ini S first --stdin --allow-empty
run 0 profile get e.ini S first
expect_out ""
EDITOR=$work/empty-edit.sh run 0 profile edit e.ini --allow-empty
run 0 profile export e.ini
grep -q '^\[' out && fail "edit --allow-empty kept entries: $(cat out)"

# A wrong key: reads fail with exit 3 and say so (sections never prints deciphered noise);
# writes are refused the same way unless --allow-new-key, and nothing is written.
printf '00112233445566778899aabbccddeeff\n' >wrong.key
chmod 600 wrong.key
for words in "export p.ini" "export p.ini --format json" "list p.ini S" "list p.ini S --format json" \
    "sections p.ini" "sections p.ini --format json" "delete p.ini S first" "delete-section p.ini S" \
    "rename-section p.ini S T"; do
    # shellcheck disable=SC2086
    run 3 profile --key-file wrong.key $words
    expect_err "no line of p.ini reads under this key"
    [[ -s out ]] && fail "$words under a wrong key printed: $(cat out)"
    unchanged p.ini "$words under a wrong key"
done
printf '[S]\ntext first = "new"\n' >one.txt
cat >append.sh <<SCRIPT
#!/bin/sh
: >"$work/edited"
printf '[S]\\ntext edited = "x"\\n' >>"\$1"
SCRIPT
chmod +x append.sh
for words in "set p.ini S first new" "set-int p.ini S n 1" "set-bytes p.ini S b 00" \
    "import p.ini --from one.txt" "import p.ini --replace --from one.txt" "edit p.ini"; do
    # shellcheck disable=SC2086
    EDITOR=$work/append.sh run 3 profile --key-file wrong.key $words
    expect_err "--allow-new-key"
    unchanged p.ini "a write under a wrong key ($words)"
done
[[ -e edited ]] && fail "edit under a wrong key opened the editor"
EDITOR=$work/append.sh run 0 profile edit edited.ini
[[ -e edited ]] || fail "the editor script never ran"
rm edited
cp p.ini mixed.ini
run 0 profile --key-file wrong.key set mixed.ini New entry "under the new key" --allow-new-key
run 0 profile --key-file wrong.key get mixed.ini New entry
run 0 profile get mixed.ini S first

# Lines under another key: import --replace refuses to drop them, naming how many and where,
# unless --drop-unreadable; the entries that read are never dropped on the way.
keep mixed.ini
run 1 profile import mixed.ini --replace --from one.txt
expect_err "2 line(s) of mixed.ini do not read under this key (in section \"[" 
expect_err "--drop-unreadable"
unchanged mixed.ini "a replace over lines under another key"
run 0 profile import mixed.ini --replace --from one.txt --drop-unreadable
run 0 profile export mixed.ini
[[ -s err ]] && fail "--drop-unreadable left lines: $(cat err)"

# Refusals are reported as such, with why, never as an absent entry; a dry run checks the right
# to write and the lock as the real run does, and creates no file.
printf '00112233445566778899aabbccddeeff\n' >new.key
chmod 600 new.key
mkdir ro
run 0 profile set ro/r.ini S first one
chmod 444 ro/r.ini
keep ro/r.ini
for words in "delete ro/r.ini S first" "delete-section ro/r.ini S" "rename-section ro/r.ini S T" \
    "set ro/r.ini S first two" "import ro/r.ini --from one.txt" "edit ro/r.ini" \
    "rekey ro/r.ini --new-key-file new.key" "rekey ro/r.ini --new-key-file new.key --dry-run"; do
    # shellcheck disable=SC2086
    EDITOR=$work/append.sh run 1 profile $words
    expect_err "it is read-only (mode 0444)"
    [[ -e edited ]] && fail "edit of a file it may not write opened the editor"
    grep -q "no entry\|no section\|check passed" err && fail "$words: a refusal reported as: $(cat err)"
    unchanged ro/r.ini "a refused write ($words)"
done
chmod 644 ro/r.ini
rm -f ro/.r.ini.lock
run 0 profile rekey ro/r.ini --new-key-file new.key --dry-run
expect_err "check passed: 1 entries in 1 sections"
[[ -z $(ls -A ro | grep -v '^r.ini') ]] || fail "a dry run made files: $(ls -A ro)"
# Another writer holds the lock for the whole wait (5 s): from before the tool starts until it
# is ended, so that a slow start on a loaded machine cannot outlast it (120 s bounds it).
run 0 profile set p.ini S first "one"
python3 -c '
import fcntl, os, sys, time
fd = os.open(".p.ini.lock", os.O_WRONLY | os.O_CREAT, 0o200)
fcntl.flock(fd, fcntl.LOCK_EX)
open("locked", "w").close()
time.sleep(120)' &
holder=$!
for _ in $(seq 600); do [[ -e locked ]] && break; sleep 0.1; done
if [[ -e locked ]]; then
    run 1 profile rekey p.ini --new-key-file new.key --dry-run
    expect_err "another writer held its lock"
else
    fail "the other writer did not take the lock within 60 s"
fi
kill "$holder"
wait "$holder" 2>/dev/null

# Exhausted memory is reported as such by every command, never as a missing or damaged entry:
# under a limit each read either gives what it gives without one, or says that memory ran out.
if ldd "$qaxutil" | grep -q 'libasan\|libtsan'; then
    echo "skipped: reads under a memory limit (a sanitized build)"
else
    python3 -c '
print("[Big]")
for i in range(20000):
    print("text key%05d = \"%s\"" % (i, "v" * 40))' >big-source.txt
    run 0 profile import big.ini --from big-source.txt
    for words in "list big.ini Big" "get big.ini Big key00001" "export big.ini" "sections big.ini" \
        "list big.ini Big --format json"; do
        # shellcheck disable=SC2086
        "$qaxutil" profile $words >whole 2>/dev/null
        for limit in 16000 24000; do
            # shellcheck disable=SC2086
            (ulimit -v $limit; exec "$qaxutil" profile $words >limited 2>err)
            status=$?
            if [[ $status == 0 ]]; then
                cmp -s whole limited || fail "$words under $limit KiB: exit 0 with other output"
            elif [[ $status != 1 ]] || ! grep -q "memory ran out" err; then
                fail "$words under $limit KiB: exit $status: $(cat err)"
            fi
        done
    done
    rm big.ini big-source.txt whole limited
fi

# git's textconv shows every change of every file: entries deciphered, every other line (a plain
# INI file, lines under another key) as it stands, marked; whatever the key, exit 0.
printf '; settings\n[Plain]\nname = value\n' >plain.ini
run 0 profile export plain.ini --textconv
grep -qxF '#| name = value' out && grep -qxF '#| ; settings' out ||
    fail "textconv of a plain INI file: $(cat out)"
cp p.ini both.ini
printf '[Plain]\nname=value\n' >>both.ini
run 0 profile export both.ini --textconv
grep -qxF 'text first = "one"' out && grep -qxF '#| name=value' out ||
    fail "textconv of a profile with plain lines: $(cat out)"
[[ $(grep -c '^#| ' out) == 2 ]] || fail "textconv showed entry lines as they stand: $(cat out)"
# A line that no read reaches is shown though it repeats one read: a second line of a key, that
# line in capitals, a second section of a name with its lines.
{ head -n 2 p.ini; sed -n 2p p.ini; sed -n 2p p.ini | tr a-f A-F; tail -n +3 p.ini; head -n 4 p.ini; } >twice.ini
run 0 profile export twice.ini --textconv
grep -qxF 'text first = "one"' out && grep -qxF 'text other = "two"' out ||
    fail "textconv of a profile with repeated lines: $(cat out)"
[[ $(grep -c '^#| ' out) == 6 ]] || fail "textconv hid a line that no read reaches: $(cat out)"
# An entry's block line before its size line is still an entry's line.
{ sed -n 1p p.ini; sed -n 3p p.ini; sed -n 2p p.ini; tail -n +4 p.ini; } >swapped.ini
run 0 profile export swapped.ini --textconv
grep -qxF 'text first = "one"' out && ! grep -q '^#| ' out ||
    fail "textconv of an entry's lines in another order: $(cat out)"
run 0 profile --key-file wrong.key export p.ini --textconv
[[ $(grep -c '^#| ' out) == $(wc -l <p.ini) ]] || fail "textconv under another key: $(cat out)"
if command -v git >/dev/null; then
    mkdir repo
    (
        cd repo && git init -q && git config user.email t@t && git config user.name t &&
            echo '*.ini diff=qaxprofile' >.gitattributes &&
            git config diff.qaxprofile.textconv "$qaxutil profile export --textconv" &&
            printf '[Plain]\nname=value\n' >plain.ini && cp ../p.ini p.ini &&
            git add . && git commit -qm one &&
            sed -i 's/value/changed/' plain.ini && "$qaxutil" profile set p.ini S first "uno" &&
            git diff >../diff
    )
    grep -qxF -- '+#| name=changed' diff && grep -qxF -- '+text first = "uno"' diff ||
        fail "git diff of both kinds of .ini: $(cat diff)"
fi

finish "profile safety"
