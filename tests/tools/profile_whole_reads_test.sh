#!/usr/bin/env bash
# A whole-profile read sees one state of the file: export, and export piped into
# import --replace, while another writer renames sections and rekeys the profile, either give
# every entry or fail saying why; never exit 0 with a part of them.
# Usage: profile_whole_reads_test.sh QAXUTIL
set -uo pipefail
qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-whole-reads
unset QAXUTILS_PROFILE_KEY QAXUTILS_PROFILE_KEY_FILE

sections=20
per_section=50
entries=$((sections * per_section))
python3 - "$sections" "$per_section" >form.ini <<'PY'
import sys
sections, per_section = int(sys.argv[1]), int(sys.argv[2])
for s in range(sections):
    print(f"[S{s}]")
    for e in range(per_section):
        print(f'text key{e} = "value {s}.{e}"' if e % 2 else f"integer key{e} = {s * 1000 + e}")
PY
(umask 077; echo 00112233445566778899aabbccddeeff >k1.key; echo ffeeddccbbaa99887766554433221100 >k2.key)
"$qaxutil" profile --key-file k1.key import p.ini --from form.ini || fail "import of the profile"
"$qaxutil" profile --key-file k1.key import copy.ini --from form.ini || fail "import of the copy"

count_entries() { grep -c '^\(text\|integer\) ' "$1"; }

# The other writer: each step leaves every entry in the profile, under one of the two keys.
(
    for _ in $(seq 15); do
        "$qaxutil" profile --key-file k1.key rename-section p.ini S0 T0
        "$qaxutil" profile --key-file k1.key rename-section p.ini T0 S0
        "$qaxutil" profile --key-file k1.key rekey p.ini --new-key-file k2.key
        "$qaxutil" profile --key-file k2.key rename-section p.ini S1 T1
        "$qaxutil" profile --key-file k2.key rename-section p.ini T1 S1
        "$qaxutil" profile --key-file k2.key rekey p.ini --new-key-file k1.key
    done >/dev/null 2>writer.err
    touch writer.done
) &
writer=$!

whole=0
partial=0
deadline=$((SECONDS + 120))
while [[ ! -e writer.done && $SECONDS -lt $deadline ]]; do
    if "$qaxutil" profile --key-file k1.key export p.ini >out.ini 2>err; then
        if [[ $(count_entries out.ini) == "$entries" ]]; then
            whole=$((whole + 1))
        else
            partial=$((partial + 1))
            fail "export exit 0 with $(count_entries out.ini) of $entries entries: $(cat err)"
        fi
    elif [[ ! -s err ]]; then
        fail "export failed without a message"
    fi
    if "$qaxutil" profile --key-file k1.key export p.ini 2>/dev/null |
        "$qaxutil" profile --key-file k1.key import --replace copy.ini 2>/dev/null; then
        "$qaxutil" profile --key-file k1.key export copy.ini >copied.ini ||
            fail "the copy does not export"
        [[ $(count_entries copied.ini) == "$entries" ]] ||
            fail "export | import --replace exit 0 with $(count_entries copied.ini) entries"
    fi
done
wait "$writer"
[[ -e writer.done ]] || fail "the writer did not finish within the deadline"
[[ ! -s writer.err ]] || fail "the other writer failed: $(cat writer.err)"
# Some reads must have come between the writes, or the test showed nothing.
((whole > 0)) || fail "no export read the whole profile"
echo "exports with every entry: $whole, with a part: $partial"
finish "whole-profile read"
