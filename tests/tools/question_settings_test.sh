#!/usr/bin/env bash
# qaxutil's question under settings that would have it start what it must not: an answer setting
# that is not exactly a button's name, a dialog program named by a path relative to the working
# folder, a display that answers anything with dialog programs that hang.
# Arguments: qaxutil, python.
set -uo pipefail

qaxutil=$1
python=$2
. "$(dirname "$0")/cli_test_lib.sh" question-settings
unset QAXUTILS_MESSAGEBOX_ANSWER QAXUTILS_MESSAGEBOX_PROGRAM WAYLAND_DISPLAY

# The uninstaller leaves a mark when it runs.
mkdir system
printf '#!/bin/sh\n: >"%s/uninstaller-ran"\n' "$work" >system/msiexec.exe
chmod +x system/msiexec.exe
export QAXUTILS_SYSTEM_DIR=$work/system

# ask: the question without a terminal; stderr in $work/err.
ask() {
    setsid -w timeout 30 "$qaxutil" launch-msi --caption "Remove?" --body "Remove it?" \
        --failure "failed" >/dev/null 2>"$work/err" </dev/null
}
# uninstaller_ran SECONDS: its mark appears within SECONDS (it is started and not waited for).
uninstaller_ran() {
    for _ in $(seq $(($1 * 20))); do [[ -e uninstaller-ran ]] && return 0; sleep 0.05; done
    return 1
}

# Only a button's name, exactly, answers.
QAXUTILS_MESSAGEBOX_ANSWER=yes ask
uninstaller_ran 30 || fail "QAXUTILS_MESSAGEBOX_ANSWER=yes did not start the uninstaller: $(cat err)"
rm -f uninstaller-ran
for answer in y Y YES " yes" "yes " "yes!"; do
    QAXUTILS_MESSAGEBOX_ANSWER=$answer ask
    grep -qF "QAXUTILS_MESSAGEBOX_ANSWER=\"$answer\" names no button" err ||
        fail "answer '$answer': $(cat err)"
done
uninstaller_ran 2 && fail "an answer setting that names no button started the uninstaller"

# A display that answers every connection with a byte, as a hostile or broken server might.
"$python" - >display <<'PY' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
print("127.0.0.1:%d" % (server.getsockname()[1] - 6000), flush=True)
held = []
while True:
    connection, _ = server.accept()
    connection.sendall(b"\x01")
    held.append(connection)
PY
display_server=$!
for _ in $(seq 100); do [[ -s display ]] && break; sleep 0.05; done
export DISPLAY
DISPLAY=$(cat display)

# A dialog program of the working folder, named by a relative path, is never started.
mkdir fake
printf '#!/bin/sh\n: >"%s/planted-dialog-ran"\necho Yes\n' "$work" >zenity
chmod +x zenity
cp zenity fake/zenity
for program in ./zenity fake/zenity; do
    QAXUTILS_MESSAGEBOX_PROGRAM=$program ask
    [[ -e planted-dialog-ran ]] && fail "QAXUTILS_MESSAGEBOX_PROGRAM=$program started it"
    grep -qF "QAXUTILS_MESSAGEBOX_PROGRAM=\"$program\" names no dialog program" err ||
        fail "QAXUTILS_MESSAGEBOX_PROGRAM=$program: $(cat err)"
    rm -f planted-dialog-ran
done

# Dialog programs that hang on --version: the question falls back within one deadline, and
# leaves none of them running.
mkdir hanging
printf '#!/bin/sh\necho $$ >>"%s/hanging.pids"\nexec sleep 60\n' "$work" >hanging/zenity
chmod +x hanging/zenity
cp hanging/zenity hanging/yad
start=$SECONDS
PATH=$work/hanging:$PATH ask
((SECONDS - start <= 12)) || fail "the question took $((SECONDS - start)) s to fall back"
grep -qF "was not shown" err || fail "hanging dialog programs: $(cat err)"
while read -r pid; do
    still_runs "$pid" && fail "a hanging dialog program ($pid) still runs"
done <hanging.pids

kill "$display_server"
finish "question settings"
