#!/usr/bin/env bash
# qaxutil profile as an authoring tool, end to end through the binary on real files: help and
# version, export and import in both forms, rekey, delete, sections, a scripted editor, damaged
# entries, key-file warnings. Arguments: qaxutil, the version it should print.
set -uo pipefail

qaxutil=$1
version=$2
. "$(dirname "$0")/cli_test_lib.sh" profile-authoring
unset QAXUTILS_PROFILE_KEY VISUAL XDG_RUNTIME_DIR
# Edits keep their clear text under here, where the checks can see what is left behind.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"

# run CODE ARGS...: runs qaxutil; its stdout in $work/out, stderr in $work/err.
run() {
    local code=$1
    shift
    "$qaxutil" "$@" >"$work/out" 2>"$work/err"
    local status=$?
    cat "$work/out" "$work/err" >>"$work/all-output"
    [[ $status == "$code" ]] || fail "qaxutil $* exited $status, not $code: $(cat "$work/err")"
}
no_edit_left() {
    [[ -z $(ls -A "$TMPDIR") ]] || fail "$1: clear text left behind: $(ls -lAR "$TMPDIR")"
}

# Help at every level on stdout with exit 0; the version from the build.
for words in "--help" "-h" "profile --help" "profile set --help" "profile import -h" "platform --help"; do
    # shellcheck disable=SC2086
    run 0 $words
    grep -q "^usage: qaxutil" "$work/out" || fail "$words printed no usage: $(cat "$work/out")"
    [[ -s $work/err ]] && fail "$words wrote to stderr"
done
run 0 profile --help
for command in set set-int set-bytes get get-int get-bytes sections list delete delete-section \
    rename-section export import edit rekey; do
    grep -q "^  $command " "$work/out" || fail "profile --help does not list $command"
done
run 0 --version
expect_out "qaxutil $version"
run 2 profile export
expect_err "usage: qaxutil profile export"

# A profile with what names and values can hold: both kinds under one name, an empty key name,
# escapes, UTF-8, bytes that are no UTF-8, a text that looks like bytes, syntax in names.
run 0 profile set p.ini Uninstall Caption "Remove now?"
run 0 profile set-int p.ini Uninstall Caption -7
run 0 profile set p.ini Uninstall "" $'tab\there "q" \\ line\nbreak \xc3\xa9 \xff\x01'
run 0 profile set-bytes p.ini Uninstall Blob 00ff10ab
run 0 profile set-bytes p.ini Uninstall TwoZeros 61620000
run 0 profile set p.ini "[Odd] = #name" " key " "  "
run 0 profile set p.ini Other Long "$(printf 'x%.0s' {1..300})"
run 0 profile export p.ini
cp out first.ini
grep -qxF 'integer Caption = -7' first.ini || fail "no integer line: $(cat first.ini)"
grep -qxF 'text "" = "tab\there \"q\" \\ line\nbreak é \xff\x01"' first.ini ||
    fail "text not escaped as expected: $(cat first.ini)"
grep -qxF 'text TwoZeros = "ab"' first.ini || fail "bytes of a text's form are not shown as text"
grep -qxF '["[Odd] = #name"]' first.ini || fail "section name not quoted: $(cat first.ini)"
grep -qxF 'text " key " = "  "' first.ini || fail "blank-edged key not quoted"

# The escapes of export, byte by byte, as one table: every C0 control byte and DEL is \xNN but
# for \t \n \r, so is each byte of a C1 control character (U+0080 to U+009F) and every byte of
# what is not well-formed UTF-8, and other well-formed UTF-8 stays; a zero byte makes the entry
# bytes. Each VALUE is stored as a text (its bytes and two zeros) under the key K followed by its
# hex, and exported once, in both forms.
escapes=()
for byte in $(seq 1 31) 127; do
    hex=$(printf '%02x' "$byte")
    case $hex in
    09) shown='\t' ;;
    0a) shown='\n' ;;
    0d) shown='\r' ;;
    *) shown="\\x$hex" ;;
    esac
    escapes+=("$hex|text K$hex = \"$shown\"")
done
for byte in $(seq 128 159); do
    hex=$(printf 'c2%02x' "$byte")
    escapes+=("$hex|text K$hex = \"\\xc2\\x${hex#c2}\"")
done
escapes+=(
    $'c2a0|text Kc2a0 = "\xc2\xa0"' # U+00A0, the first character after C1: kept
    '61ff62|text K61ff62 = "a\xffb"'                           # never in UTF-8
    'c361|text Kc361 = "\xc3a"'                                # a lead byte without its trail
    '80|text K80 = "\x80"'                                     # a trail byte alone
    'c080|text Kc080 = "\xc0\x80"'                             # an overlong zero
    'eda080|text Keda080 = "\xed\xa0\x80"'                     # a surrogate
    'f4908080|text Kf4908080 = "\xf4\x90\x80\x80"'             # beyond U+10FFFF
    $'c3a9e282ac|text Kc3a9e282ac = "\xc3\xa9\xe2\x82\xac"' # well-formed: kept
    '610062|bytes K610062 = 6100620000'                       # a zero byte: bytes
)
for row in "${escapes[@]}"; do
    run 0 profile set-bytes escapes.ini S "K${row%%|*}" "${row%%|*}0000"
done
run 0 profile export escapes.ini
for row in "${escapes[@]}"; do
    grep -qxF -- "${row#*|}" out || fail "export of ${row%%|*}: not '${row#*|}': $(grep "K${row%%|*} " out)"
done
run 0 profile export escapes.ini --format json
python3 -c '
import json, sys
raw = open(sys.argv[1], "rb").read()
assert not any(b == 0x7F or (a == 0xC2 and 0x80 <= b <= 0x9F) for a, b in zip(raw, raw[1:])), raw
for entry in json.loads(raw)["sections"][0]["entries"]:
    if entry["kind"] == "text":
        value = entry["value"].encode().hex() if "value" in entry else entry["value_hex"]
        assert value == entry["key"][1:], entry
' out || fail "json export of controls: $(cat out)"
# Listings show them as the export does, a C1 one too; so do the section names.
run 0 profile set escapes.ini $'C1\xc2\x9b' K v
for words in "list escapes.ini S" "sections escapes.ini"; do
    # shellcheck disable=SC2086
    run 0 profile $words
    python3 -c '
import sys
raw = open(sys.argv[1], "rb").read()
assert not any(b < 0x20 and b != 0x0A or b == 0x7F for b in raw), raw
assert not any(a == 0xC2 and 0x80 <= b <= 0x9F for a, b in zip(raw, raw[1:])), raw
' out || fail "$words showed a control character as it stands: $(cat out)"
done
grep -qxF '"C1\xc2\x9b"' out || fail "sections of a name holding CSI: $(cat out)"
run 0 profile list escapes.ini S
grep -qxF 'text Kc29b = "\xc2\x9b"' out || fail "list of CSI: $(grep Kc29b out)"
# So do messages, of names from the command line too.
run 1 profile get escapes.ini $'S\x1b]0;title\x07\xc2\x9b2J' K
expect_err "no section 'S\x1b]0;title\x07\xc2\x9b2J' in escapes.ini"
# Names are quoted where they hold what is escaped.
run 0 profile set escapes.ini S $'del\x7f' v
run 0 profile set escapes.ini S $'c1\xc2\x9b' v
run 0 profile export escapes.ini
grep -qxF 'text "del\x7f" = "v"' out || fail "a name holding DEL: $(grep del out)"
grep -qxF 'text "c1\xc2\x9b" = "v"' out || fail "a name holding CSI: $(grep c1 out)"

# Round trip: export, import into a new file, rekey, export under the new key: the same text;
# each entry reads back as written.
run 0 profile import copy.ini --from first.ini
printf '00112233445566778899aabbccddeeff\n' >new.key
chmod 600 new.key
run 0 profile rekey copy.ini --new-key-file new.key --dry-run
expect_err "read back under the new key"
run 0 profile export copy.ini
cmp -s out first.ini || fail "a dry run changed the profile"
run 0 profile rekey copy.ini --new-key-file new.key
[[ -s $work/err ]] && fail "rekey under a private key file warned: $(cat "$work/err")"
run 0 profile --key-file new.key export copy.ini
cmp -s out first.ini || fail "export, import, rekey, export differs: $(diff first.ini out)"
run 3 profile export copy.ini
expect_err "no line of copy.ini reads under this key"
run 0 profile --key-file new.key get copy.ini Uninstall ""
[[ $(cat out) == $'tab\there "q" \\ line\nbreak \xc3\xa9 \xff\x01' ]] || fail "text read back differs"
run 0 profile --key-file new.key get-int copy.ini Uninstall Caption
expect_out "-7"

# The json form round-trips too (names and texts that are no UTF-8 in hex), and get, list and
# sections give json.
run 0 profile export p.ini --format json
cp out first.json
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); e=d["sections"][0]["entries"]; assert e[1]=={"key":"Caption","kind":"integer","value":-7}, e; assert "value_hex" in e[2], e' first.json ||
    fail "json export: $(cat first.json)"
run 0 profile import fromjson.ini --format json --from first.json
run 0 profile export fromjson.ini
cmp -s out first.ini || fail "json round trip differs: $(diff first.ini out)"
run 0 profile get p.ini Uninstall Caption --format json
python3 -c 'import json,sys; assert json.load(sys.stdin)=={"section":"Uninstall","key":"Caption","kind":"text","value":"Remove now?"}' <out ||
    fail "get --format json: $(cat out)"
run 0 profile set x.ini $'\xff' K v
run 0 profile get x.ini $'\xff' K --format json
python3 -c 'import json,sys; assert json.load(sys.stdin)["section_hex"]=="ff"' <out ||
    fail "get json of a section name that is no UTF-8: $(cat out)"
run 0 profile get-bytes p.ini Uninstall Blob --format json
python3 -c 'import json,sys; assert json.load(sys.stdin)["value"]=="00ff10ab"' <out || fail "get-bytes json: $(cat out)"
run 0 profile sections p.ini --format json
python3 -c 'import json,sys; assert [s["name"] for s in json.load(sys.stdin)["sections"]]==["Uninstall","[Odd] = #name","Other"]' <out ||
    fail "sections json: $(cat out)"
run 0 profile list p.ini Uninstall --format json
python3 -c 'import json,sys; d=json.load(sys.stdin); assert d["name"]=="Uninstall" and len(d["entries"])==5' <out ||
    fail "list json: $(cat out)"

# Import errors name their line and write nothing; merge keeps what is there, --replace not.
cp p.ini before.ini
while IFS='|' read -r input message; do
    printf '%b' "$input" >bad.txt
    run 1 profile import p.ini --from bad.txt
    expect_err "$message"
    expect_err "nothing written"
    cmp -s p.ini before.ini || fail "a refused import ($input) changed the profile"
done <<'CASES'
[S]\ntext A = "a"\nnonsense|line 3: expected [SECTION]
[S]\ntext A = "a\\q"|line 2: unknown escape \q
[S]\ninteger N = 2147483648|line 2: an integer
[S]\nbytes B = abc|line 2: bytes are pairs
[S]\ntext A = "a"\n[S]\ntext A = "b"|line 4: text entry "A" of section "S": the struct
[S]\ntext A_TFI_INT = "a"|line 2: text entry "A_TFI_INT" of section "S": a key name cannot hold _TFI_
text A = "a"|line 1: an entry before the first [SECTION]
[]\n|line 1: a name is missing
[S]\ntext A = "x\\x00"|line 2: text entry "A" of section "S": a text cannot hold a zero byte
CASES
# The json form: the entry is given as ENTRY in one section "S"; each refusal names its place.
while IFS='|' read -r entry message; do
    printf '{"sections": [\n  {"name": "S", "entries": [\n    %s]}]}' "$entry" >bad.json
    run 1 profile import p.ini --format json --from bad.json
    expect_err "$message"
    cmp -s p.ini before.ini || fail "a refused json import ($entry) changed the profile"
done <<'CASES'
{"key": "A", "kind": "text" "value": 1}|line 3: not json
{"key": "A", "kind": "real", "value": 1}|section "S", entry 1: "kind" is
{"key": "A", "kind": "text", "value": "a", "value_hex": "61"}|section "S", entry 1: needs exactly one of "value" and "value_hex"
{"key": "A", "kind": "bytes", "value": "61", "value_hex": "62"}|section "S", entry 1: an entry of the kind bytes has "value" and never "value_hex"
{"key": "A", "kind": "integer", "value_hex": "01"}|section "S", entry 1: an entry of the kind integer has "value" and never "value_hex"
{"key": "A", "key_hex": "41", "kind": "text", "value": "a"}|section "S", entry 1: needs exactly one of "key" and "key_hex"
CASES
# A FIFO is refused at once, never waited on, as profile and as input.
mkfifo fifo
for words in "export fifo" "import p.ini --from fifo" "edit fifo"; do
    # shellcheck disable=SC2086
    timeout 20 "$qaxutil" profile $words >out 2>err
    status=$?
    [[ $status == 1 ]] && grep -q "cannot read fifo (not a regular file)" err ||
        fail "profile $words: exit $status: $(cat err)"
done
cmp -s p.ini before.ini || fail "a refused import from a FIFO changed the profile"
printf '[New]\ninteger N = 5\n' | "$qaxutil" profile import p.ini || fail "merge import failed"
run 0 profile get p.ini Uninstall Caption
expect_out "Remove now?"
run 0 profile get-int p.ini New N
expect_out "5"
printf '[Only]\nbytes B = 01 02\n' | "$qaxutil" profile import p.ini --replace || fail "replace failed"
run 0 profile export p.ini
grep -q Uninstall out && fail "--replace kept an old section"
grep -qxF 'bytes B = 0102' out || fail "--replace lost the new entry: $(cat out)"

# A damaged entry: reported with its section and enciphered name, the rest exported; --strict
# makes it an error.
run 0 profile import d.ini --from first.ini
cp d.ini damaged.ini
run 0 profile list d.ini Uninstall
# The block of Caption's text follows its size line (13: 11 bytes and two zeros); one digit of
# it changed fails its check value.
line=$(($(grep -n $'=13\r$' damaged.ini | head -1 | cut -d: -f1) + 1))
name=$(sed -n "${line}p" damaged.ini | cut -d= -f1)
sed -i "${line}s/=\(.\)./=\1\1/" damaged.ini
run 0 profile export damaged.ini
expect_err "unreadable line in section \"Uninstall\": \"$name\" (the value does not read"
[[ $(grep -c '^text Caption' out) == 0 && $(grep -c '^integer Caption' out) == 1 &&
    $(grep -c '^text' out) == 4 ]] ||
    fail "export of a damaged profile lost or kept the wrong entries: $(cat out)"
run 1 profile export damaged.ini --strict
expect_err "--strict"

# Lines in another order than the profile operations write them: an entry is listed in the place
# of its first line, also when its size line comes after the next entry, and a copy of a line
# after its entry was listed is reported, not listed again.
printf '[S]\ntext A = "a"\ninteger B = 2\n' >order-form.ini
run 0 profile import order.ini --from order-form.ini
# Header, A's size, A's block, B: becomes header, A's block, B, A's size, B again.
awk 'NR == 1 || NR == 3 || NR == 4 { print } NR == 2 { size = $0 } END { print size; print prior }
     { prior = $0 }' order.ini >reordered.ini
[[ $(wc -l <reordered.ini) == 5 ]] || fail "the reordered profile: $(cat reordered.ini)"
for command in "list reordered.ini S" "export reordered.ini"; do
    # shellcheck disable=SC2086
    run 0 profile $command
    [[ $(grep -v '^#' out | grep -v '^\[' | grep .) == $'text A = "a"\ninteger B = 2' ]] ||
        fail "$command listed the reordered lines wrongly: $(cat out)"
    expect_err "a second line for one key"
done

# delete: a struct and an integer entry of one name need --int or --struct; the last entry takes
# its section along; delete-section, rename-section (lines that do not read move too).
run 2 profile delete d.ini Uninstall Caption
expect_err "pick one with --int or --struct"
# Each choice removes its entry whole (no size key is left to warn of) and keeps the other kind.
while read -r choice gone kept value; do
    cp d.ini one-kind.ini
    run 0 profile delete one-kind.ini Uninstall Caption "$choice"
    run 1 profile "$gone" one-kind.ini Uninstall Caption
    run 0 profile "$kept" one-kind.ini Uninstall Caption
    expect_out "$value"
    run 0 profile export one-kind.ini
    [[ -s $work/err ]] && fail "delete $choice left lines that do not read: $(cat "$work/err")"
done <<'CASES'
--int get-int get Remove now?
--struct get get-int -7
CASES
run 0 profile delete d.ini Uninstall Caption --int
run 0 profile delete d.ini Uninstall Caption
run 1 profile delete d.ini Uninstall Caption
run 0 profile delete d.ini Other Long
run 0 profile sections d.ini
[[ $(cat out) == *Other* ]] && fail "the emptied section stayed: $(cat out)"
run 0 profile rename-section damaged.ini Uninstall Renamed
run 0 profile export damaged.ini
expect_err "unreadable line in section \"Renamed\": \"$name\""
grep -qxF '[Renamed]' out || fail "rename-section: $(cat out)"
run 1 profile rename-section damaged.ini Uninstall Again
run 1 profile rename-section damaged.ini Renamed Other
expect_err "exists already"
run 0 profile delete-section damaged.ini Renamed
run 0 profile sections damaged.ini
expect_out $'"[Odd] = #name"\nOther'
run 1 profile delete-section damaged.ini Renamed

# edit: one editor changes a value, one breaks the syntax, one is killed, one changes the
# profile under the editor, and one ends qaxutil itself. The clear text stays in a 0700 folder
# as a 0600 file and is gone afterwards, except where the user's edit must be kept.
cat >change.sh <<'SCRIPT'
#!/bin/sh
stat -c '%a' "$(dirname "$1")" "$1" >modes
# A backup of the text before the edit, as editors leave one.
cp "$1" "$1~"
sed -i 's/"Remove now?"/"Remove later?"/' "$1"
SCRIPT
cat >break.sh <<'SCRIPT'
#!/bin/sh
printf 'text Unquoted = value\n' >>"$1"
SCRIPT
cat >killed.sh <<'SCRIPT'
#!/bin/sh
sed -i 's/"Remove now?"/"Lost"/' "$1"
kill -KILL $$
SCRIPT
cat >meanwhile.sh <<'SCRIPT'
#!/bin/sh
sed -i 's/"Remove later?"/"Mine"/' "$1"
"$QAXUTIL" profile set "$PROFILE" Uninstall Caption "Theirs"
SCRIPT
cat >endtool.sh <<'SCRIPT'
#!/bin/sh
# Ends the qaxutil that started this editor, as a logout or kill would; told to end in turn, it
# saves a recovery file of the clear text, as editors do.
trap 'cp "$1" "$1.recovered"; exit 1' TERM
p=$PPID
while [ "$(cat /proc/$p/comm)" != qaxutil ]; do p=$(awk '/^PPid:/ {print $2}' /proc/$p/status); done
kill -TERM "$p"
sleep 10 &
wait
SCRIPT
chmod +x ./*.sh
export QAXUTIL=$qaxutil PROFILE=$work/e.ini

run 0 profile import e.ini --from first.ini
EDITOR=$work/change.sh run 0 profile edit e.ini
[[ $(cat modes) == $'700\n600' ]] || fail "edit folder and file modes: $(cat modes)"
no_edit_left "a saved edit"
run 0 profile get e.ini Uninstall Caption
expect_out "Remove later?"
run 0 profile get-int e.ini Uninstall Caption
expect_out "-7"

cp e.ini e-before.ini
VISUAL=$work/break.sh EDITOR=$work/change.sh run 1 profile edit e.ini
expect_err "line "
kept=$(sed -n 's/.*your edited text is kept in \(.*\)$/\1/p' err)
[[ -n $kept ]] && grep -q "text Unquoted = value" "$kept" || fail "the broken edit was not kept: $(cat err)"
[[ $(stat -c '%a' "$kept") == 600 ]] || fail "the kept text is not private"
rm -rf "$TMPDIR"/*
cmp -s e.ini e-before.ini || fail "an unparsable edit changed the profile"

EDITOR=$work/killed.sh run 1 profile edit e.ini
expect_err "nothing written"
no_edit_left "a killed editor"
cmp -s e.ini e-before.ini || fail "a killed editor's text was written"

EDITOR=$work/meanwhile.sh run 1 profile edit e.ini
expect_err "changed while the editor was open"
kept=$(sed -n 's/.*your edited text is kept in \(.*\)$/\1/p' err)
grep -q '"Mine"' "$kept" || fail "the edit made meanwhile was not kept: $(cat err)"
rm -rf "$TMPDIR"/*
run 0 profile get e.ini Uninstall Caption
expect_out "Theirs"

# One edit that moves, removes, changes and adds entries and sections lands as the edited text
# has them, the entries kept where the file holds them; a profile touched but not changed while
# the editor was open is still the one edited.
printf '[A]\ntext a1 = "1"\ninteger a2 = 2\ntext a3 = "3"\n[B]\ntext b1 = "x"\n[C]\ninteger c1 = 5\n' \
    >rework-form.ini
run 0 profile import rework.ini --from rework-form.ini
cat >rework.sh <<'SCRIPT'
#!/bin/sh
touch "$PROFILE"
grep '^#' "$1" >"$1.new"
printf '[C]\ninteger c1 = 5\n[A]\ntext a3 = "3"\ntext a1 = "one"\n[D]\nbytes d1 = 00ff\n' >>"$1.new"
mv "$1.new" "$1"
SCRIPT
chmod +x rework.sh
PROFILE=$work/rework.ini EDITOR=$work/rework.sh run 0 profile edit rework.ini
run 0 profile export rework.ini
[[ $(grep -v '^#' out | grep .) == $'[A]\ntext a1 = "one"\ntext a3 = "3"\n[C]\ninteger c1 = 5\n[D]\nbytes d1 = 00ff' ]] ||
    fail "the reworked profile: $(cat out)"

cp e.ini e-before.ini
EDITOR=$work/endtool.sh run 143 profile edit e.ini
no_edit_left "qaxutil ended by a signal"
cmp -s e.ini e-before.ini || fail "an ended edit changed the profile"

# A key file that its group or others may read or write gets a warning, whatever the bits; one
# that only its owner may use does not. The key is never shown.
printf '00112233445566778899aabbccddeeff\n' >open.key
for mode in 0644 0604 0640 0660 0606 0600 0400; do
    chmod "$mode" open.key
    run 3 profile --key-file open.key get e.ini Uninstall Caption
    if [[ $mode == 0600 || $mode == 0400 ]]; then
        grep -q "warning" "$work/err" && fail "a key file of mode $mode warned: $(cat "$work/err")"
    else
        expect_err "warning: the key file open.key: its mode $mode"
    fi
done
expect_key_never_shown A4E19D7C35B0481d9E6F27C05B83D14A 00112233445566778899aabbccddeeff

finish "profile authoring"
