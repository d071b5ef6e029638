#!/usr/bin/env bash
# qaxutil profile end to end: entries written by the tool read back through it, keys from a key
# file or the environment, exit codes and messages.
set -uo pipefail

qaxutil=$1
. "$(dirname "$0")/cli_test_lib.sh" profile-cli
unset QAXUTILS_PROFILE_KEY

# run CODE EXPECTED_STDOUT ARGS...: runs qaxutil, keeps its stderr in $work/err.
run() {
    local code=$1 expected=$2
    shift 2
    local out status
    out=$("$qaxutil" "$@" 2>"$work/err")
    status=$?
    cat "$work/err" >>"$work/all-output"
    printf '%s\n' "$out" >>"$work/all-output"
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
    [[ $out == "$expected" ]] || fail "qaxutil $* printed '$out', not '$expected'"
}

# Round trip under the default key.
run 0 "" profile set p.ini Uninstall Caption "Remove now?"
run 0 "" profile set p.ini Uninstall Body ""
run 0 "" profile set-int p.ini Uninstall Count -5
run 0 "" profile set-bytes p.ini Uninstall Blob 00FF10ab
run 0 "" profile set-int p.ini Other One 1
run 0 "Remove now?" profile get p.ini Uninstall Caption
run 0 "" profile get p.ini Uninstall Body
run 0 "-5" profile get-int p.ini Uninstall Count
run 0 "-5" profile get-int p.ini Uninstall Count 7
run 0 "00ff10ab" profile get-bytes p.ini Uninstall Blob
run 0 "00ff10ab" profile get-bytes p.ini Uninstall Blob --size 4
run 0 "52656d6f7665206e6f773f0000" profile get-bytes p.ini Uninstall Caption
run 0 $'Uninstall\nOther' profile sections p.ini
run 0 $'text Caption = "Remove now?"\ntext Body = ""\ninteger Count = -5\nbytes Blob = 00ff10ab' \
    profile list p.ini Uninstall
grep -q "Uninstall\|Caption\|Remove" p.ini && fail "plain names or texts in the file"

# Nothing found: exit 1 with the section and the key (each cause: profile_messages_test.sh).
run 1 "" profile get p.ini Uninstall Missing
grep -q "'Missing' in section 'Uninstall'" "$work/err" || fail "message names no entry: $(cat "$work/err")"
run 1 "" profile get-bytes p.ini Uninstall Blob --size 5
run 1 "7" profile get-int p.ini Uninstall Missing 7
run 1 "" profile list p.ini Absent
run 1 "" profile sections absent.ini

# A key file (its first line, CRLF allowed) and the environment give the same key.
printf '00112233445566778899aabbccddeeff\r\nignored\n' >key.txt
run 0 "" profile --key-file key.txt set q.ini S Caption "keyed"
run 0 "keyed" profile get q.ini S Caption --key-file key.txt
QAXUTILS_PROFILE_KEY=00112233445566778899AABBCCDDEEFF run 0 "keyed" profile get q.ini S Caption
run 3 "" profile get q.ini S Caption
grep -q "reads under this key" "$work/err" || fail "a wrong key is not named: $(cat "$work/err")"
run 3 "" profile get p.ini Uninstall Caption --key-file key.txt
ln -s key.txt key-link.txt
run 0 "keyed" profile get q.ini S Caption --key-file key-link.txt

# A key file is a regular file or a pipe whose first line ends within 4 KiB: a device is never
# read to its end (pipes: profile_keys_test.sh).
head -c 4097 /dev/zero | tr '\0' 'a' >key-large.txt
for unreadable in /dev/zero key-large.txt .; do
    out=$(timeout 20 "$qaxutil" profile get q.ini S Caption --key-file "$unreadable" 2>&1)
    status=$?
    [[ $status == 2 ]] || fail "key file $unreadable: exit $status, not 2: $out"
    [[ $out == *"cannot read the key file $unreadable ("* ]] || fail "key file $unreadable: $out"
done

# Usage errors.
printf '\n' >empty-key.txt
run 2 "" profile
run 2 "" profile frobnicate p.ini
grep -q "no command 'frobnicate'" "$work/err" || fail "a mistyped command is not named: $(cat "$work/err")"
run 2 "" profile get p.ini Uninstall
run 2 "" profile set-int p.ini S K 2147483648
run 2 "" profile set p.ini S Key_TFI_INT text
run 2 "" profile set-int p.ini S K 12x
run 2 "" profile set-bytes p.ini S K abc
run 2 "" profile set-bytes p.ini S K ""
run 2 "" profile set-bytes p.ini S K zz
run 2 "" profile get p.ini Uninstall Caption --size 13
run 2 "" profile get-bytes p.ini Uninstall Blob --size 0
run 2 "" profile get p.ini Uninstall Caption --key
run 2 "" profile get p.ini Uninstall Caption --key-file missing-key.txt
run 2 "" profile get p.ini Uninstall Caption --key-file empty-key.txt
QAXUTILS_PROFILE_KEY=not-a-key run 2 "" profile get p.ini Uninstall Caption
grep -q "QAXUTILS_PROFILE_KEY" "$work/err" || fail "bad key message does not say where it came from"
QAXUTILS_PROFILE_KEY=0123456789abcdef0123456789abcde run 2 "" profile get p.ini Uninstall Caption
[[ -e S ]] && fail "a refused write made a file"

# A name enciphered with one zero byte after its 15 bytes of text, where the profile writes a
# second block of zero bytes, is one that no lookup of the name reaches: get, get-int, list and
# export all pass over its line, and where the name also stands as written, that line is the
# entry's.
one_zero_name() {
    rm -f scratch.ini
    "$qaxutil" profile set-bytes scratch.ini S K "$(printf '%s' "$1" | od -An -tx1 | tr -d ' \n')00"
    sed -n 's/^[0-9a-f]*=\([0-9A-F]\{32\}\)..\r$/\1/p' scratch.ini | tr A-F a-f
}
rename_last_line() { sed -i "\$s/^[0-9a-f]*=/$1=/" pad.ini; }
run 0 "" profile set pad.ini S Text hello
run 0 "" profile set-int pad.ini S Caption 7
rename_last_line "$(one_zero_name Caption_TFI_INT)"
run 0 "" profile set pad.ini S Capt lost
rename_last_line "$(one_zero_name Capt_TFI_STRUCT)"
run 0 "" profile set pad.ini Padded_section_ K v
header=$(grep '^\[' pad.ini | tail -1 | tr -d '[]\r')
sed -i "s/^\[$header\]/[$(one_zero_name Padded_section_)]/" pad.ini
run 1 "0" profile get-int pad.ini S Caption
run 1 "" profile get pad.ini S Capt
run 1 "" profile get pad.ini Padded_section_ K
run 0 'text Text = "hello"' profile list pad.ini S
run 1 "" profile list pad.ini Padded_section_
run 0 "" profile set-int pad.ini S Caption 5
run 0 "" profile set-int canonical.ini S Caption 5
canonical=$(tail -1 canonical.ini | cut -d= -f1)
grep -q "^$canonical=" pad.ini || fail "the name as written is not $canonical: $(cat pad.ini)"
run 0 "5" profile get-int pad.ini S Caption
exported=$("$qaxutil" profile export pad.ini 2>"$work/err")
[[ $(grep -v '^#' <<<"$exported") == $'\n[S]\ntext Text = "hello"\ninteger Caption = 5' ]] ||
    fail "export of names padded otherwise: $exported"
# Warned of: the two lines so padded, the size key left without its block, and the two lines
# of the section so padded.
[[ $(grep -c 'unreadable line' "$work/err") == 5 ]] && ! grep -q "$canonical" "$work/err" ||
    fail "export warned of other lines than those padded otherwise: $(cat "$work/err")"
keys=$("$qaxutil" profile list pad.ini S --format json 2>"$work/err" |
    python3 -c 'import json,sys; print(" ".join(e["key"] for e in json.load(sys.stdin)["entries"]))')
[[ $keys == "Text Caption" ]] || fail "list --format json of names padded otherwise: $keys"

# The key is never shown.
expect_key_never_shown A4E19D7C35B0481d9E6F27C05B83D14A 00112233445566778899 not-a-key \
    0123456789abcdef0123

finish "profile CLI"
