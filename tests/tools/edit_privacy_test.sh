#!/usr/bin/env bash
# qaxutil profile edit keeps the clear text with its user: its private folder goes where nobody
# else can reach it, is used through its descriptor, is removed with every subfolder the editor
# made, and a killed edit's folder is removed by the next edit; the editor ends with qaxutil.
# Another user acts through setpriv (only as root). Arguments: qaxutil.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" edit-privacy
unset QAXUTILS_PROFILE_KEY VISUAL XDG_RUNTIME_DIR
export TMPDIR=$work/tmp
mkdir -m 700 "$TMPDIR"

# run CODE ARGS...: stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    timeout 30 "$qaxutil" "$@" </dev/null >"$work/out" 2>"$work/err"
    local status=$?
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}
nothing_left() {
    [[ -z $(ls -A "$TMPDIR") ]] || fail "$1: left behind: $(ls -lAR "$TMPDIR")"
}

run 0 profile set e.ini S Caption "before"
cp e.ini e-before.ini
# Editors in the test's folder, each taking the file's path.
editor() { printf '#!/bin/sh\n%s\n' "$2" >"$work/$1.sh" && chmod +x "$work/$1.sh"; }
editor change 'sed -i "s/before/after/" "$1"'
# Backups of the clear text in subfolders, one and two levels down, as some editors keep them.
editor backups 'd=$(dirname "$1"); mkdir -p "$d/backup" "$d/b1/b2"; cp "$1" "$d/backup/x.ini~"
cp "$1" "$d/b1/b2/x.ini~"; ln -s "$HOME" "$d/b1/link"; sed -i "s/before/after/" "$1"'
EDITOR=$work/backups.sh run 0 profile edit e.ini
nothing_left "backups in subfolders"
[[ -e $HOME ]] || fail "the removal followed a link"
run 0 profile get e.ini S Caption
expect_out after
cp e-before.ini e.ini

# The file read back is the one in the folder that was made: a folder put in its place, a file
# replaced by a link or given a second name are refused, and nothing is written.
printf '[S]\ntext Caption = "planted"\n' >planted.ini
editor swap 'd=$(dirname "$1"); mv "$d" "$d.away"; mkdir "$d"; cp '"$work"'/planted.ini "$1"'
editor link 'rm "$1"; ln -s '"$work"'/planted.ini "$1"'
editor hardlink 'ln -f '"$work"'/planted.ini "$1"'
while IFS='|' read -r script expected; do
    EDITOR=$work/$script.sh run 1 profile edit e.ini
    expect_err "$expected"
    cmp -s e.ini e-before.ini || fail "$script: the profile changed"
    rm -rf "${TMPDIR:?}"/*
done <<'CASES'
swap|was replaced while the editor was open; nothing written
link|cannot read
hardlink|is no longer a file of yours that only you may write
CASES

# A killed edit: the editor ends with qaxutil, and so do the programs it started (a script that
# does not exec its last command); its folder stays marked as that process's, and the next edit
# removes it; a folder kept for the user stays.
while IFS='|' read -r name body; do
    editor "$name" "${body//WORK/$work}"
    EDITOR=$work/$name.sh "$qaxutil" profile edit e.ini </dev/null >/dev/null 2>&1 &
    tool=$!
    for _ in $(seq 600); do [[ -s editor.pid ]] && break; sleep 0.05; done
    kill -KILL "$tool"
    wait "$tool" 2>/dev/null
    ends_within 10 "$(cat editor.pid)" || fail "$name: the editor outlived the killed qaxutil"
    left=$(ls "$TMPDIR")
    [[ $left == qaxutil-edit-* ]] || fail "$name: a killed edit left no marked folder: $left"
    mkdir -m 700 "$TMPDIR/qaxutil-kept-mine"
    EDITOR=$work/change.sh run 0 profile edit e.ini
    expect_err "removed $TMPDIR/$left"
    [[ $(ls "$TMPDIR") == qaxutil-kept-mine ]] ||
        fail "$name: after the next edit: $(ls -A "$TMPDIR")"
    rm -rf "${TMPDIR:?}"/* editor.pid
    cp e-before.ini e.ini
done <<'CASES'
waits|echo $$ >WORK/editor.pid; exec sleep 60
forks|sleep 61 & echo $! >WORK/editor.pid; wait
CASES

# A parent that another user controls is passed over, with a word: a $XDG_RUNTIME_DIR kept by
# `su` without `-`, a folder that others may write. The other user cannot then reach the folder:
# their swap fails and the edit writes what this user's editor wrote.
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
    echo "skipped: another user's parent folder (needs root and setpriv)"
else
    others=$(mktemp -d /tmp/qaxutil-other-XXXXXX)
    chown 64901:64901 "$others"
    chmod 700 "$others"
    open=$work/open
    mkdir -m 777 "$open"
    editor attacked 'd=$(dirname "$1")
setpriv --reuid=64901 --regid=64901 --clear-groups sh -c "mv \"$d\" \"$d.stolen\" && mkdir \"$d\" &&
    cp '"$work"'/planted.ini \"$1\"" 2>/dev/null
sed -i "s/before/after/" "$1"; echo "$1" >'"$work"'/edited-path'
    while IFS='|' read -r settings expected; do
        cp e-before.ini e.ini
        # shellcheck disable=SC2086
        env $settings EDITOR="$work/attacked.sh" timeout 30 "$qaxutil" profile edit e.ini \
            </dev/null >out 2>err || fail "$settings: $(cat err)"
        expect_err "$expected"
        [[ $(cat edited-path) == "$TMPDIR"/* ]] || fail "$settings: edited in $(cat edited-path)"
        "$qaxutil" profile get e.ini S Caption >out 2>&1
        expect_out after
        [[ -z $(ls -A "$others") ]] || fail "$settings: the other user got $(ls -A "$others")"
    done <<CASES
XDG_RUNTIME_DIR=$others|\$XDG_RUNTIME_DIR ($others) will not hold it: it belongs to another user
XDG_RUNTIME_DIR=$open|\$XDG_RUNTIME_DIR ($open) will not hold it: others than its owner may write it
CASES
    rm -rf "$others"
fi

finish "edit privacy"
