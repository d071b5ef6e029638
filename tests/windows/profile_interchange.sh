#!/bin/sh
# Encrypted profiles cross between the Linux build of the profile commands and the Windows build
# over the system's own profile operations: each side reads back what the other wrote, value for
# value, and for the same commands both write the same bytes; whole profiles exported, imported
# and enciphered under a new key on Windows read the same on Linux.
# Arguments: Linux qaxutil, Windows qaxutil, the Wine program, a scratch folder.
set -u
linux=$1
windows=$2
wine=$3
dir=$4
. "$(dirname "$0")/wine_script.sh"
on_windows() { run_on_windows "$windows" "$@"; }

entries="$dir/entries"
cat >"$entries" <<'ROWS'
Uninstall|Caption|set|Remove QAX
Uninstall|Body|set|Do you want to uninstall this product?
Uninstall|Long text|set|A text of more than thirty-two bytes: three blocks.
Uninstall|Empty|set|
Product Options|Minus one|set-int|-1
Product Options|Largest|set-int|2147483647
Bytes|Sixteen|set-bytes|000102030405060708090a0b0c0d0e0f
Bytes|Seventeen|set-bytes|00112233445566778899aabbccddeeff10
ROWS

write() { # side file
  while IFS='|' read -r section key command value; do
    if [ "$1" = linux ]; then
      "$linux" profile "$command" "$2" "$section" "$key" "$value" </dev/null ||
        fail "linux $command $key"
    else
      on_windows profile "$command" "$(windows_path "$2")" "$section" "$key" "$value" </dev/null ||
        fail "windows $command $key"
    fi
  done <"$entries"
}
read_back() { # side file: every entry as the side's get command prints it
  while IFS='|' read -r section key command value; do
    get=${command#set}
    get=get$get
    if [ "$1" = linux ]; then
      got=$("$linux" profile "$get" "$2" "$section" "$key" </dev/null)
    else
      got=$(on_windows profile "$get" "$(windows_path "$2")" "$section" "$key" </dev/null)
    fi
    [ "$got" = "$value" ] || fail "$1 reads $key of $2 as '$got', written '$value'"
  done <"$entries"
}

write linux "$dir/linux.ini"
write windows "$dir/windows.ini"
read_back linux "$dir/windows.ini"
read_back windows "$dir/linux.ini"
cmp "$dir/linux.ini" "$dir/windows.ini" || fail "the two sides wrote different bytes"

expected_sections=$(printf 'Uninstall\nProduct Options\nBytes')
[ "$("$linux" profile sections "$dir/windows.ini")" = "$expected_sections" ] ||
  fail "linux lists the sections of windows.ini differently"
[ "$(on_windows profile sections "$(windows_path "$dir/linux.ini")")" = "$expected_sections" ] ||
  fail "windows lists the sections of linux.ini differently"
[ "$("$linux" profile list "$dir/windows.ini" Uninstall)" = \
  "$(on_windows profile list "$(windows_path "$dir/linux.ini")" Uninstall)" ] ||
  fail "the two sides list the section Uninstall differently"

# Whole profiles: each side's export of the other's file is the same text, in both forms; what
# Windows imports from the Linux export exports the same again.
for format in ini json; do
  "$linux" profile export --format "$format" "$dir/windows.ini" >"$dir/linux-export.$format" ||
    fail "linux export --format $format"
  on_windows profile export --format "$format" "$(windows_path "$dir/linux.ini")" \
    >"$dir/windows-export.$format" || fail "windows export --format $format"
  cmp -s "$dir/linux-export.$format" "$dir/windows-export.$format" ||
    fail "the two sides export the $format form differently"
  on_windows profile import --format "$format" --from "$(windows_path "$dir/linux-export.$format")" \
    "$(windows_path "$dir/imported-$format.ini")" </dev/null || fail "windows import --format $format"
  [ "$("$linux" profile export --format "$format" "$dir/imported-$format.ini")" = \
    "$(cat "$dir/linux-export.$format")" ] || fail "windows imported the $format form differently"
done

# A profile that Windows enciphers under a new key reads under that key alone on Linux.
printf '00112233445566778899AABBCCDDEEFF\n' >"$dir/new.key"
cp "$dir/linux.ini" "$dir/rekeyed.ini"
on_windows profile rekey --new-key-file "$(windows_path "$dir/new.key")" \
  "$(windows_path "$dir/rekeyed.ini")" </dev/null || fail "windows rekey"
[ "$("$linux" profile --key-file "$dir/new.key" export "$dir/rekeyed.ini")" = \
  "$(cat "$dir/linux-export.ini")" ] || fail "linux does not read the rekeyed profile under the new key"
[ "$("$linux" profile get "$dir/rekeyed.ini" Uninstall Caption 2>/dev/null)" != "Remove QAX" ] ||
  fail "the rekeyed profile still reads under the old key"

# A key file's first line (CRLF as Windows editors write it) keys both sides alike; a blank at its
# end is refused on both, by name.
key="$dir/key.txt"
printf '00112233445566778899aabbccddeeff\r\nnot read\r\n' >"$key"
"$linux" profile --key-file "$key" set "$dir/keyed.ini" S Caption keyed </dev/null ||
  fail "linux set under a key file"
[ "$(on_windows profile --key-file "$(windows_path "$key")" get "$(windows_path "$dir/keyed.ini")" \
  S Caption </dev/null)" = keyed ] || fail "windows reads under the key file otherwise"
[ "$(QAXUTILS_PROFILE_KEY_FILE=$(windows_path "$key") on_windows profile get \
  "$(windows_path "$dir/keyed.ini")" S Caption </dev/null)" = keyed ] ||
  fail "windows reads under QAXUTILS_PROFILE_KEY_FILE otherwise"
printf '00112233445566778899aabbccddeeff \r\n' >"$key"
on_windows profile --key-file "$(windows_path "$key")" get "$(windows_path "$dir/keyed.ini")" \
  S Caption </dev/null 2>"$dir/err"
grep -q "ends in a blank" "$dir/err" || fail "windows names no blank: $(cat "$dir/err")"

[ $failed -eq 0 ] && echo "profile interchange: passed" || echo "profile interchange: failed"
exit $failed
