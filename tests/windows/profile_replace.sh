#!/bin/sh
# qaxutil.exe writes a whole profile through a private copy beside it, which replaces the file in
# one step: a write that fails at its end (here the replace, refused while another program holds
# the file open) leaves every byte of the profile, a rekey dry run changes nothing, a real rekey
# lands, and no copy is left in the folder after any of them.
# Arguments: Windows qaxutil, the file holder, the Wine program, a scratch folder.
set -u
windows=$1
holder=$2
wine=$3
dir=$4
. "$(dirname "$0")/wine_script.sh"
on_windows() { run_on_windows "$windows" "$@" </dev/null 2>"$dir/err"; }
profile=$(windows_path "$dir/p.ini")
no_copy_left() { # what
  leftover=$(find "$dir" -name 'qax*.tmp')
  [ -z "$leftover" ] || fail "a copy is left after $1: $leftover"
}

on_windows profile set "$profile" Uninstall Caption "Remove QAX" || fail "set Caption"
on_windows profile set-int "$profile" Options Count 3 || fail "set-int Count"
cp "$dir/p.ini" "$dir/before.ini"

"$wine" "$holder" "$profile" "$(windows_path "$dir/release")" >"$dir/held" 2>&1 &
held=$!
for _ in $(seq 300); do
  grep -qs held "$dir/held" && break
  sleep 0.1
done
grep -q held "$dir/held" || fail "the holder did not open the profile: $(cat "$dir/held")"
printf '[Uninstall]\ntext Body = "new"\n[Options]\ninteger Count = 4\n' >"$dir/in.ini"
for replace in "" --replace; do
  "$wine" "$windows" profile import $replace --from "$(windows_path "$dir/in.ini")" "$profile" \
    </dev/null 2>"$dir/err" && fail "import $replace while the file is held open succeeded"
  grep -q "cannot replace .*; nothing written" "$dir/err" ||
    fail "import $replace while the file is held open reports otherwise: $(cat "$dir/err")"
  cmp -s "$dir/p.ini" "$dir/before.ini" || fail "import $replace that failed changed the profile"
  no_copy_left "import $replace that failed"
done
touch "$dir/release"
wait "$held"

printf '00112233445566778899AABBCCDDEEFF\n' >"$dir/new.key"
new_key=$(windows_path "$dir/new.key")
on_windows profile rekey --dry-run --new-key-file "$new_key" "$profile" >/dev/null ||
  fail "rekey --dry-run: $(cat "$dir/err")"
grep -q "rekey check passed: 2 entries in 2 sections" "$dir/err" ||
  fail "rekey --dry-run reports otherwise: $(cat "$dir/err")"
cmp -s "$dir/p.ini" "$dir/before.ini" || fail "rekey --dry-run changed the profile"
no_copy_left "rekey --dry-run"

on_windows profile rekey --new-key-file "$new_key" "$profile" || fail "rekey: $(cat "$dir/err")"
[ "$(on_windows profile --key-file "$new_key" get "$profile" Uninstall Caption)" = "Remove QAX" ] ||
  fail "the rekeyed profile does not read under the new key"
[ "$(on_windows profile get "$profile" Uninstall Caption)" != "Remove QAX" ] ||
  fail "the rekeyed profile still reads under the old key"
no_copy_left "rekey"

[ $failed -eq 0 ] && echo "profile replace: passed" || echo "profile replace: failed"
exit $failed
