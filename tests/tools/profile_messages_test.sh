#!/usr/bin/env bash
# qaxutil profile end to end on what its messages name: why nothing was read (each cause its own
# message, a wrong key exit 3), why a write was refused, and comments that an edit drops.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-messages
unset QAXUTILS_PROFILE_KEY QAXUTILS_PROFILE_KEY_FILE VISUAL XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

# run CODE ARGS...: runs qaxutil within a deadline; stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    timeout 20 "$qaxutil" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}

printf '00112233445566778899aabbccddeeff\n' >wrong.key
chmod 600 wrong.key
run 0 profile set p.ini S Caption "Remove now?"
run 0 profile set-int p.ini S retries 3
run 0 profile set-bytes p.ini S blob 0102
run 0 profile set d.ini S Caption "damaged"
run 0 profile set d.ini S Other "readable"
# One digit of Caption's block, the line after its size (9: 7 bytes and two zeros), changed: the
# line is there but fails its check.
line=$(($(grep -n $'=9\r$' d.ini | head -1 | cut -d: -f1) + 1))
sed -i "${line}s/=\(.\)./=\1\1/" d.ini
# A section of which no entry reads: its one entry damaged the same way.
run 0 profile set lone.ini S Caption "damaged"
line=$(($(grep -n $'=9\r$' lone.ini | head -1 | cut -d: -f1) + 1))
sed -i "${line}s/=\(.\)./=\1\1/" lone.ini
: >empty.ini
mkdir folder.ini

# Each case: the exit code, what stderr names, the command.
while IFS='|' read -r code expected words; do
    # shellcheck disable=SC2086
    run "$code" profile $words
    expect_err "$expected"
    grep -q "usage:" "$work/err" && fail "profile $words: a usage after the cause"
done <<'CASES'
1|missing.ini: no such file|get missing.ini S Caption
1|missing.ini: no such file|list missing.ini S
1|missing.ini: no such file|sections missing.ini
1|no section of empty.ini holds an entry|sections empty.ini
1|missing.ini: no such file|list missing.ini S --format json
1|missing.ini: no such file|delete-section missing.ini S
1|missing.ini: no such file|rename-section missing.ini S T
1|cannot read folder.ini (a folder, not a regular file)|get folder.ini S Caption
1|cannot read folder.ini (a folder, not a regular file)|list folder.ini S
1|cannot read folder.ini (a folder, not a regular file)|sections folder.ini
1|cannot read folder.ini (a folder, not a regular file)|export folder.ini
3|no line of p.ini reads under this key|get p.ini S Caption --key-file wrong.key
3|no line of p.ini reads under this key|get-int p.ini S retries --key-file wrong.key
3|no line of p.ini reads under this key|list p.ini S --key-file wrong.key
1|no section 'Other' in p.ini|get p.ini Other Caption
1|no section 'S' in empty.ini|get empty.ini S Caption
1|no section 'Other' in p.ini|list p.ini Other
1|no entry 'Missing' in section 'S' of p.ini|get p.ini S Missing
1|no entry 'Missing' in section 'S' of p.ini|delete p.ini S Missing
1|'retries' in section 'S' of p.ini is an integer entry: use get-int|get p.ini S retries
1|'retries' in section 'S' of p.ini is an integer entry: use get-int|get-bytes p.ini S retries
1|'Caption' in section 'S' of p.ini is a text entry: use get; printed the default|get-int p.ini S Caption
1|'blob' in section 'S' of p.ini is a bytes entry: use get-bytes|get-int p.ini S blob --format json
1|'Caption' in section 'S' of p.ini holds 13 bytes, not 5|get-bytes p.ini S Caption --size 5
1|no readable entry 'Caption' in section 'S' of d.ini: 1 line(s) of the section do not read|get d.ini S Caption
1|no readable entry 'Caption' in section 'S' of lone.ini: 1 line(s) of the section do not read|get lone.ini S Caption
CASES

# The listings show what the export shows, escapes and kinds alike: each entry line of list is
# the export's, each name of sections the export's header without its brackets. A damaged line
# (a plain one, a section header that deciphers to nothing) is warned of, and the good entries
# are listed.
cat >escapes.txt <<'FORM'
[S]
text "x=y" = "two\nlines"
bytes Blob = 00ff
integer n = -3
[T]
text t = "\xc2\x9b"
FORM
run 0 profile import l.ini --from escapes.txt
sed -i '1a zz=1' l.ini
printf '[zz]\nplain=1\n' >>l.ini
run 0 profile export l.ini
sed -n '/^\[S\]$/,/^$/p' out | sed '1d;/^$/d' >export-s
grep '^\[' out | sed 's/^\[\(.*\)\]$/\1/' >export-sections
while IFS='|' read -r words expected; do
    # shellcheck disable=SC2086
    run 0 profile $words
    cmp -s out "$expected" || fail "profile $words: $(cat out), not as the export: $(cat "$expected")"
    expect_err "unreadable line in section"
done <<'CASES'
list l.ini S|export-s
sections l.ini|export-sections
CASES

# A refused write names its reason; the profile is left as it was.
cp p.ini before.ini
chmod 444 p.ini
run 1 profile set p.ini S Caption x
expect_err "cannot write p.ini (it is read-only (mode 0444)"
chmod 644 p.ini
ln p.ini hard.ini
run 1 profile set p.ini S Caption x
expect_err "it has other hard links"
rm hard.ini
mkdir .p.ini.lock
run 1 profile set p.ini S Caption x
expect_err "/.p.ini.lock is a folder, which no writer can lock"
rmdir .p.ini.lock
# Held by another writer for longer than a writer waits (5 s): until it is ended, however slowly a
# loaded machine starts either (120 s bounds it). The lock file is made as a writer makes it (mode
# 0200), so that the writer opens it rather than putting its own in its place.
(umask 577 && exec 9>>.p.ini.lock && flock 9 && exec sleep 120) &
holder=$!
for _ in $(seq 600); do [[ -e .p.ini.lock ]] && ! (flock -n 9) 9>>.p.ini.lock && break; sleep 0.05; done
run 1 profile set p.ini S Caption x
expect_err "another writer held its lock for the whole wait"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
# A lock file that another user planted in a sticky folder is refused at once, and named: no
# writer held it.
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
    echo "skipped: another user's lock file (needs root and setpriv)"
else
    # The users run a copy of the tool where they can reach it (the profile commands load no
    # library of ours).
    reach=$(folder_others_reach 64902) || fail "no folder that user 64902 can enter"
    sticky=$(mktemp -d "$reach/qaxutil-sticky-XXXXXX")
    chmod 1777 "$sticky"
    mkdir -m 755 "$sticky/bin" && cp "$qaxutil" "$sticky/bin/qaxutil"
    as_user() { setpriv --reuid="$1" --regid="$1" --clear-groups "${@:2}"; }
    as_user 64902 "$sticky/bin/qaxutil" profile set "$sticky/p.ini" S Caption x || fail "set in $sticky"
    as_user 64901 touch "$sticky/.p.ini.lock"
    as_user 64902 timeout 20 "$sticky/bin/qaxutil" profile set "$sticky/p.ini" S Caption y >out 2>err
    [[ $? == 1 ]] || fail "a write beside another user's lock file: $(cat err)"
    expect_err "its lock file $sticky/.p.ini.lock is another user's (64901)"
    rm -rf "$sticky"
fi
if [[ $(id -u) != 0 ]]; then
    mkdir shut && cp p.ini shut/ && chmod 555 shut
    run 1 profile set shut/p.ini S Caption x
    expect_err "its folder shut may not be written"
    chmod 755 shut
else
    echo "skipped as root, whom folder modes do not stop: a folder that may not be written"
fi
cmp -s p.ini before.ini || fail "a refused write changed the profile"

# A replace that fails at the end (here beyond the limit on the size of the files this process
# writes, as on a full file system) says why, whichever command it ends, and writes nothing.
{ echo "[S]"; for i in $(seq 60); do echo "text k$i = \"$(printf '%0100d' 0)\""; done
  printf '[T]\ntext a = "b"\n'; } >many.txt
run 0 profile import full.ini --from many.txt
cp full.ini full.kept
for words in "set full.ini S k1 x" "delete full.ini S k1" "delete-section full.ini T" \
    "rename-section full.ini T U" "import full.ini --replace --from many.txt" \
    "rekey full.ini --new-key-file wrong.key"; do
    # shellcheck disable=SC2086
    (trap '' XFSZ && ulimit -f 4 && exec timeout 20 "$qaxutil" profile $words) >out 2>err
    status=$?
    [[ $status == 1 ]] || fail "$words beyond the file size limit exited $status: $(cat err)"
    expect_err "(the file system is full, or the file would be larger than this user may write"
    expect_err "nothing written"
    cmp -s full.ini full.kept || fail "$words beyond the file size limit changed the profile"
done

# A read racing the profile's creation names a cause that holds for the state it read: the file
# was not there yet, or it lists the entries.
cp p.ini ready.ini
for _ in $(seq 150); do
    rm -f race.ini
    cp ready.ini race.new
    (mv race.new race.ini) &
    timeout 20 "$qaxutil" profile list race.ini S >out 2>err
    status=$?
    wait
    if [[ $status == 0 ]]; then
        grep -q '^text Caption = "Remove now?"$' out || fail "list racing the creation: $(cat out)"
    elif [[ $status != 1 ]] || [[ $(cat err) != "qaxutil: race.ini: no such file" ]]; then
        fail "list racing the creation exited $status: $(cat err)"
    fi
done

# An edit that adds comments is warned that they are not kept, and written.
cat >comment.sh <<'SCRIPT'
#!/bin/sh
sed -i 's/"Remove now?"/"Remove later?"/' "$1"
printf '# a note for later\n  ; another\n' >>"$1"
SCRIPT
chmod +x comment.sh
run 0 profile export p.ini
first=$(($(wc -l <out) + 1))
EDITOR=$work/comment.sh run 0 profile edit p.ini
expect_err "warning: 2 comment line(s) of the edited text (the first on line $first) are not kept"
run 0 profile get p.ini S Caption
[[ $(cat out) == "Remove later?" ]] || fail "the edit with comments was not written: $(cat out)"

finish "profile messages"
