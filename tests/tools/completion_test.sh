#!/usr/bin/env bash
# qaxutil's bash completion against the real tool: commands, options, forms and files where they
# go, never section or key names; and `cmake --install` puts it where bash-completion looks.
# Arguments: qaxutil, the completion script, cmake, the build tree.
set -uo pipefail

qaxutil=$1
completion=$2
. "$(dirname "$0")/cli_test_lib.sh" completion
PATH=$(dirname "$qaxutil"):$PATH
# shellcheck disable=SC1090
. "$completion"
touch p.ini other.ini 'with blank.ini'

# Each case: the words (the last is being completed), what the completion must offer, what it
# must not.
while IFS='|' read -r line offered withheld; do
    eval "COMP_WORDS=($line)"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qaxutil
    got=" ${COMPREPLY[*]} "
    for word in $offered; do
        [[ $got == *" $word "* ]] || fail "[$line]: '$word' not offered:$got"
    done
    for word in $withheld; do
        [[ $got == *" $word "* ]] && fail "[$line]: '$word' offered:$got"
    done
done <<'CASES'
qaxutil ''|profile platform classes|p.ini
qaxutil pro|profile|platform
qaxutil profile ''|set get new-key import edit|p.ini
qaxutil --key-file p.ini profile s|set set-int sections|get
qaxutil profile get ''|p.ini other.ini|set
qaxutil profile get p.ini ''||p.ini S
qaxutil profile get --format json p.ini ''||p.ini
qaxutil profile get --format ''|text json|ini
qaxutil profile export --format ''|ini json|text
qaxutil profile get --key-file ''|p.ini|
qaxutil profile set p.ini S K --|--stdin --key-file --key-command|--size
qaxutil profile get-bytes --|--size --format|--stdin
qaxutil profile new-key ''|p.ini|
qaxutil --module ''|p.ini|
qaxutil --key-command ''|bash|p.ini
CASES

# Installed with the tool, by its name, where bash-completion finds it.
if [[ $# -ge 4 ]]; then
    "$3" --install "$4" --prefix "$work/root" --component tool >/dev/null ||
        fail "cmake --install of the tool failed"
    cmp -s "$completion" "$work/root/share/bash-completion/completions/qaxutil" ||
        fail "the completion is not installed as share/bash-completion/completions/qaxutil"
fi

# A file name with a blank is one reply.
COMP_WORDS=(qaxutil profile get with)
COMP_CWORD=3
_qaxutil
[[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == "with blank.ini" ]] ||
    fail "a file name with a blank: ${COMPREPLY[*]}"

finish "completion"
