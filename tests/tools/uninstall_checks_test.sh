#!/usr/bin/env bash
# qaxutil uninstall checks its profile before the module asks anything: a profile that the
# module could not read is named by its cause (no such file, no line under the key with exit 3, a
# missing entry) and nothing is asked or started; the key options give the module its key; an
# answer setting that names no button is a usage error before anything is asked.
# Arguments: qaxutil.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" uninstall-checks
unset QAXUTILS_PROFILE_KEY QAXUTILS_PROFILE_KEY_FILE QAXUTILS_MESSAGEBOX_PROGRAM DISPLAY \
    WAYLAND_DISPLAY

# The uninstallers record how they were started.
mkdir system
for program in system/msiexec.exe uninstall.sh; do
    printf '#!/bin/sh\necho "$0 $*" >>"%s/started"\n' "$work" >"$program"
    chmod +x "$program"
done
export QAXUTILS_SYSTEM_DIR=$work/system
printf 'REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo]\n"UninstallString"="%s/uninstall.sh --all"\n' \
    "$work" >registry.reg
export QAXUTILS_REGISTRY=$work/registry.reg

# run CODE ARGS...: runs qaxutil without a terminal, the question answered Yes unless the answer
# setting is given; stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    QAXUTILS_MESSAGEBOX_ANSWER=${answer:-yes} setsid -w timeout 20 "$qaxutil" "$@" \
        </dev/null >"$work/out" 2>"$work/err"
    local status=$?
    cat "$work/out" "$work/err" >>"$work/all-output"
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}
# started SECONDS: how the uninstaller was started, once it has said so within SECONDS (it is
# started and not waited for).
started() {
    for _ in $(seq $(($1 * 20))); do [[ -s started ]] && break; sleep 0.05; done
    cat started 2>/dev/null
    rm -f started
}

(umask 077 && printf '00112233445566778899aabbccddeeff\n' >k.key && printf 'no key\n' >bad.key)
key=$(cat k.key)
printf '[Uninstall]\ntext Caption = "the Caption"\ntext Body = "the Body"\ntext FailedLaunched = "failed"\n' \
    >partial.txt
{ cat partial.txt; printf 'text MSI = "the MSI"\ntext InstallShield = "Demo"\n'; } >whole.txt
"$qaxutil" --key-file k.key profile import p.ini --from whole.txt || fail "cannot write p.ini"
grep -v Body partial.txt >no-body.txt
"$qaxutil" --key-file k.key profile import no-target.ini --from partial.txt &&
    "$qaxutil" --key-file k.key profile import no-body.ini --from no-body.txt ||
    fail "cannot write the partial profiles"

# The module's key from every key option, and from the setting.
run 0 uninstall --profile p.ini --msi --key-file k.key
[[ $(started 30) == "$work/system/msiexec.exe the MSI" ]] || fail "--key-file: $(cat err)"
run 0 --key-command "cat k.key" uninstall --registered --profile p.ini
[[ $(started 30) == "$work/uninstall.sh --all" ]] || fail "--key-command: $(cat err)"
QAXUTILS_PROFILE_KEY_FILE=k.key run 0 uninstall --profile p.ini --msi --key-wait 5
[[ $(started 30) == "$work/system/msiexec.exe the MSI" ]] || fail "the key file setting: $(cat err)"

# Each refused: its exit code and cause, nothing asked (the caption never shown), nothing
# started.
while IFS='|' read -r code setting expected words; do
    # shellcheck disable=SC2086
    answer=$setting run "$code" $words
    expect_err "$expected"
    grep -q "the Caption" out err && fail "$words: the question was asked"
    [[ -n $(started 5) ]] && fail "$words: an uninstaller was started"
done <<'CASES'
1|yes|missing.ini: no such file; nothing asked|uninstall --profile missing.ini --msi --key-file k.key
3|yes|no line of p.ini reads under this key|uninstall --profile p.ini --msi
3|yes|no line of p.ini reads under this key|uninstall --profile p.ini --registered
1|yes|no entry 'Body' in section 'Uninstall' of no-body.ini; nothing asked|uninstall --profile no-body.ini --registered --key-file k.key
1|yes|no entry 'MSI' in section 'Uninstall' of no-target.ini; nothing asked|uninstall --profile no-target.ini --msi --key-file k.key
1|yes|no entry 'InstallShield' in section 'Uninstall' of no-target.ini; nothing asked|uninstall --profile no-target.ini --registered --key-file k.key
2|yes|the first line of the key file bad.key is not a key text|--key-file bad.key uninstall --profile p.ini --msi
2|nope|QAXUTILS_MESSAGEBOX_ANSWER="nope" names no button|uninstall --profile p.ini --msi --key-file k.key
2|nope|QAXUTILS_MESSAGEBOX_ANSWER="nope" names no button|launch-msi --caption the --body Caption --failure f
2|yes|an option of the commands that read a profile, not of 'classes'|--key-file k.key classes
CASES

expect_key_never_shown "$key"
finish "uninstall checks"
