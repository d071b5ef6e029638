#!/usr/bin/env bash
# qaxutil profile end to end on how users keep keys and values: new-key, a key from a pipe, a
# command or QAXUTILS_PROFILE_KEY_FILE, values from standard input, options at every level of the
# command line and suggestions for mistyped commands.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-keys
unset QAXUTILS_PROFILE_KEY QAXUTILS_PROFILE_KEY_FILE

# run CODE ARGS...: runs qaxutil within a deadline; stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    timeout 20 "$qaxutil" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    cat "$work/out" "$work/err" >>"$work/all-output"
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}
expect_no_usage() { grep -q "usage:" "$work/err" && fail "$1: the usage buries the message"; }

# new-key: 64 hex digits and a line feed in a new file of mode 0600, whatever the umask; never
# over a file that is there.
(umask 000 && "$qaxutil" profile new-key k.key) || fail "new-key failed"
[[ $(stat -c '%a' k.key) == 600 ]] || fail "new-key made mode $(stat -c '%a' k.key)"
grep -qxE '[0-9a-f]{64}' k.key && [[ $(wc -c <k.key) == 65 ]] || fail "new-key wrote no key text"
cp k.key k-before.key
run 1 profile new-key k.key
expect_err "exists already"
cmp -s k.key k-before.key || fail "new-key changed the key file that was there"
ln -s nowhere dangling.key
run 1 profile new-key dangling.key
[[ -e nowhere ]] && fail "new-key followed a link"
run 0 profile new-key other.key
cmp -s k.key other.key && fail "two new keys are the same"
key=$(cat k.key)
run 0 profile --key-file k.key set p.ini S Caption keyed

# Every source of the one key reads the entry. A command's first output line is its key; the
# key file's setting wins over the key text's, with a warning.
ok() { run 0 "$@" && expect_out keyed; }
ok profile get p.ini S Caption --key-file k.key
ok profile get p.ini S Caption --key-file <(cat k.key)
"$qaxutil" profile get p.ini S Caption --key-file /dev/stdin <k.key >out 2>&1 &&
    [[ $(cat out) == keyed ]] || fail "--key-file /dev/stdin from a file: $(cat out)"
# shellcheck disable=SC2002 # a pipe, not the file, is the point
cat k.key | "$qaxutil" profile get p.ini S Caption --key-file /dev/stdin >out 2>&1 &&
    [[ $(cat out) == keyed ]] || fail "--key-file /dev/stdin from a pipe: $(cat out)"
ok profile get p.ini S Caption --key-command "cat k.key"
ok profile get p.ini S Caption --key-command "sh -c 'cat k.key; echo second line'"
ok profile get p.ini S Caption --key-command "sh -c 'cat \"\$0\"' 'k.key'"
QAXUTILS_PROFILE_KEY_FILE=k.key ok profile get p.ini S Caption
QAXUTILS_PROFILE_KEY_FILE=k.key QAXUTILS_PROFILE_KEY=00112233445566778899aabbccddeeff \
    ok profile get p.ini S Caption
expect_err "the key file's key is used"
mkfifo written.fifo
(cat k.key >written.fifo &)
ok profile get p.ini S Caption --key-file written.fifo

# The git set-up of the README: the driver on the profiles' paths alone, the key from the key file
# setting, nothing of either in the diff command.
if command -v git >/dev/null; then
    mkdir repo repo/profiles
    (
        cd repo && git init -q && git config user.email t@t && git config user.name t &&
            echo 'profiles/*.ini diff=qaxprofile' >.gitattributes &&
            git config diff.qaxprofile.textconv "$qaxutil profile export --textconv" &&
            cp ../p.ini profiles/p.ini && printf '[Plain]\nname=value\n' >plain.ini &&
            git add . && git commit -qm one &&
            "$qaxutil" profile --key-file ../k.key set profiles/p.ini S Caption "changed" &&
            sed -i 's/value/changed/' plain.ini &&
            QAXUTILS_PROFILE_KEY_FILE=$work/k.key git diff >../diff
    )
    grep -qxF -- '+text Caption = "changed"' diff && grep -qxF -- '+name=changed' diff ||
        fail "git diff with QAXUTILS_PROFILE_KEY_FILE: $(cat diff)"
fi

# Key sources that give no key: exit 2, the cause alone (no usage), within the wait.
printf '%s \n' "$key" >blank-end.key
printf '\t%s\n' "$key" >blank-start.key
printf '\n%s\n' "$key" >empty-line.key
printf '%s\0junk\n' "$key" >nul.key
mkfifo lonely.fifo
# Each case: the message, QAXUTILS_PROFILE_KEY_FILE, the options.
while IFS='|' read -r expected setting words; do
    eval "QAXUTILS_PROFILE_KEY_FILE=$setting run 2 profile get p.ini S Caption $words"
    expect_err "$expected"
    expect_no_usage "$setting $words"
done <<'CASES'
the key file blank-end.key ends in a blank||--key-file blank-end.key
the key file blank-start.key starts with a blank||--key-file blank-start.key
the first line of the key file empty-line.key is empty||--key-file empty-line.key
nothing came within 1 s; has the pipe a writer?||--key-file lonely.fifo --key-wait 1
cannot read the key file /dev/zero (not a regular file or a pipe)||--key-file /dev/zero
the key command 'sh' exited with 3||--key-command "sh -c 'cat k.key; exit 3'"
the key command 'sh' was ended by signal 9||--key-command "sh -c 'kill -KILL \$\$'"
cannot start the key command 'no-such-program'||--key-command no-such-program
the key command 'sleep' did not end within 1 s||--key-command "sleep 10" --key-wait 1
is longer than 4096 bytes||--key-command "head -c 5000 /dev/zero"
the key file nul.key is not a key text (32 to 64 hexadecimal digits)||--key-file nul.key
the output of the key command 'printf' is not a key text||--key-command "printf '%s\\0junk\\n' $key"
is not a key text|nul.key|
the output of the key command 'true' is empty||--key-command true
has a quote that is not closed||--key-command "cat 'k.key"
QAXUTILS_PROFILE_KEY_FILE: cannot read the key file missing.key|missing.key|
QAXUTILS_PROFILE_KEY_FILE: the first line of the key file blank-end.key ends|blank-end.key|
QAXUTILS_PROFILE_KEY_FILE: cannot read the key file lonely.fifo (nothing came within 1 s|lonely.fifo|--key-wait 1
CASES

# The key-file setting is read when a key is needed, once in the process: a command that needs no
# key never opens it (a FIFO without a writer holds up nothing), and uninstall, whose check and
# module both read under it, takes the pipe's line once.
start=$SECONDS
for words in "--version" "--help" "profile --help" "classes" "profile new-key unneeded.key"; do
    # shellcheck disable=SC2086
    QAXUTILS_PROFILE_KEY_FILE=lonely.fifo run 0 $words
done
((SECONDS - start < 10)) || fail "commands that need no key waited for the key-file setting"
for entry in Body FailedLaunched MSI; do
    run 0 profile set u.ini Uninstall "$entry" "the $entry" --key-file k.key
done
run 0 profile set u.ini Uninstall Caption "Caption from the profile" --key-file k.key
QAXUTILS_MESSAGEBOX_ANSWER=no QAXUTILS_PROFILE_KEY_FILE=<(cat k.key) run 0 uninstall \
    --profile u.ini --msi
expect_err "== Caption from the profile =="
# The tool reads the setting's pipe within --key-wait, not the module's default.
QAXUTILS_PROFILE_KEY_FILE=lonely.fifo run 2 uninstall --profile u.ini --msi --key-wait 1
expect_err "cannot read the key file lonely.fifo (nothing came within 1 s"

# The key command's end is the program's end: a child that it leaves holding its output is ended
# with it and keeps nobody waiting; what follows the key line is not looked at.
start=$SECONDS
ok profile get p.ini S Caption --key-command "sh -c 'cat k.key; sleep 97 & echo \$! >child.pid'"
((SECONDS - start < 10)) || fail "a child holding the key command's output kept qaxutil waiting"
ends_within 10 "$(cat child.pid)" || fail "the key command's child still runs"
ok profile get p.ini S Caption --key-command "sh -c 'cat k.key; head -c 5000 /dev/zero'"
# A qaxutil ended by a signal, SIGKILL too, ends its key command and what that started (a
# shell that does not exec its last command). --key-wait is the tool's own deadline.
while IFS='|' read -r signal command; do
    rm -f command.pid
    "$qaxutil" profile get p.ini S Caption --key-wait 20 --key-command "$command" \
        >/dev/null 2>&1 &
    tool=$!
    for _ in $(seq 600); do [[ -s command.pid ]] && break; sleep 0.05; done
    kill -"$signal" "$tool"
    wait "$tool" 2>/dev/null || true
    ends_within 10 "$(cat command.pid)" ||
        fail "a key command ($command) outlived the qaxutil that SIG$signal ended"
done <<'CASES'
TERM|sh -c 'echo $$ >command.pid; exec sleep 60'
KILL|sh -c 'sleep 93 & echo $! >command.pid; wait'
CASES
# A new key file that is a FIFO without a writer waits --key-wait, not the default.
start=$SECONDS
run 2 profile rekey p.ini --new-key-file lonely.fifo --key-wait 1
expect_err "nothing came within 1 s"
((SECONDS - start < 10)) || fail "rekey's new key file ignored --key-wait"

# Values from standard input, never on the command line; a value that starts with '-' after '--'.
printf 'secret value\n' | "$qaxutil" profile set v.ini S A --stdin || fail "set --stdin failed"
printf 'two\nlines' | "$qaxutil" profile set v.ini S B - || fail "set - failed"
printf '00ff\n' | "$qaxutil" profile set-bytes v.ini S C --stdin || fail "set-bytes --stdin failed"
run 0 profile set v.ini S D -- -starts-with-dash
run 0 profile export v.ini
grep -qxF 'text A = "secret value"' out && grep -qxF 'text B = "two\nlines"' out &&
    grep -qxF 'bytes C = 00ff' out && grep -qxF 'text D = "-starts-with-dash"' out ||
    fail "values from standard input: $(cat out)"
# Every word that looks like an option where a value stands is refused alike, with the hint,
# nothing written and no usage on stdout (help only stands alone after the command's name);
# after '--' each is stored as given. A negative number is a value.
cp v.ini v.kept
for value in -starts-with-dash -h --help -hunter2 --verbose -abc -5x --version; do
    for words in "set v.ini S E $value" "set v.ini $value E x" "get-int v.ini S $value" \
        "get-int v.ini S E $value"; do
        # shellcheck disable=SC2086
        run 2 profile $words
        expect_err "'$value' is taken for"
        expect_err "a value that starts with '-' goes after '--': qaxutil ... -- $value"
        [[ -s out ]] && fail "profile $words printed: $(cat out)"
    done
    cmp -s v.ini v.kept || fail "a refused value changed the profile ($value)"
    run 0 profile set v.ini S E -- "$value"
    run 0 profile get v.ini S E
    expect_out "$value"
    cp v.ini v.kept
done
run 0 profile set-int v.ini S N -5
run 1 profile get-int v.ini S Missing -7
expect_out -7
run 2 profile set v.ini S E
expect_err "TEXT is required (or --stdin to read it)"
echo x | run 2 profile set v.ini S E x --stdin
expect_err "both give the value"

# The key line and the data on one standard input, from a pipe or a file, through --key-file or
# the setting: the key read takes its line alone and leaves the rest to the command.
(umask 077 && printf '[S]\ntext A = "kept"\n[T]\ntext B = "kept"\n' >shared-base.txt)
while IFS='|' read -r words data expected; do
    for via in "pipe --key-file" "file --key-file" "pipe setting" "file setting"; do
        run 0 --key-file k.key profile import s.ini --replace --from shared-base.txt
        (umask 077 && printf '%s\n%b' "$key" "$data" >shared.txt)
        read -r source option <<<"$via"
        args=(profile $words)
        [[ $option == --key-file ]] && args=(--key-file /dev/stdin "${args[@]}")
        setting=${option/--key-file/}
        if [[ $source == pipe ]]; then
            cat shared.txt | QAXUTILS_PROFILE_KEY_FILE=${setting:+/dev/stdin} run 0 "${args[@]}"
        else
            QAXUTILS_PROFILE_KEY_FILE=${setting:+/dev/stdin} run 0 "${args[@]}" <shared.txt
        fi
        run 0 --key-file k.key profile export s.ini
        grep -qxF "$expected" out || fail "$words, key and data on one $source ($option): $(cat out)"
    done
done <<'CASES'
set s.ini S A --stdin|from stdin\n|text A = "from stdin"
set s.ini S A -|two\nlines|text A = "two\nlines"
import s.ini --replace|[S]\ntext A = "imported"\n[T]\ntext B = "kept"\n|text A = "imported"
import s.ini|[T]\ntext C = "added"\n|text B = "kept"
CASES

# --key-file and --format wherever a user puts them; a --format that the command has not, or a
# form it does not know, is refused.
for words in "--key-file k.key profile get p.ini S Caption" \
    "profile --key-file k.key get p.ini S Caption" "profile get --key-file k.key p.ini S Caption" \
    "profile get p.ini S Caption --key-file k.key"; do
    # shellcheck disable=SC2086
    run 0 $words && expect_out keyed
done
for words in "--format json profile get v.ini S D" "profile --format json get v.ini S D" \
    "profile get v.ini S D --format json"; do
    # shellcheck disable=SC2086
    run 0 $words
    grep -q '"value": "-starts-with-dash"' out || fail "$words: $(cat out)"
done
run 2 --format ini profile get v.ini S D
expect_err "'ini' is not a form of 'get' (text, json)"
run 2 --format json profile set v.ini S D x
expect_err "'set' has no --format"
run 2 --format json platform
expect_err "an option of the profile commands, not of 'platform'"

# Mistyped commands, with options after them or not: the nearest command when one is near, else
# the group's usage.
while IFS='|' read -r words expected; do
    # shellcheck disable=SC2086
    run 2 $words
    expect_err "$expected"
done <<'CASES'
profile sett p.ini|no command 'sett'; did you mean 'set'?
proflie get p.ini|no command 'proflie'; did you mean 'profile'?
profile improt p.ini|did you mean 'import'?
profile gte-int p.ini|did you mean 'get-int'?
profile frobnicate p.ini|usage: qaxutil profile
uninstal --profile p.ini --msi|no command 'uninstal'; did you mean 'uninstall'?
profile sett p.ini S --stdin|no command 'sett'; did you mean 'set'?
profile frobnicate --x|no command 'frobnicate'
CASES

expect_key_never_shown "$key" "$(cat other.key)" 00112233445566778899aabbccddeeff
finish "profile keys"
