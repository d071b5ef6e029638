#!/bin/bash
# One table of qaxutil's behaviour, run against both builds: the Linux qaxutil natively and
# qaxutil.exe under Wine. Each side works in a folder of its own and runs the same rows in the same
# order, so a row that behaves differently on one side fails there. Rows use names relative to the
# side's folder, which both read the same way; a row's stderr must hold its text.
# Arguments: Linux qaxutil, Windows qaxutil, the Wine program, a scratch folder, the Windows
# program that stands in for key commands and editors (scripted_program.c), the Windows file holder.
set -u
linux=$1
windows=$2
wine=$3
dir=$4
scripted=$5
holder=$6
. "$(dirname "$0")/wine_script.sh"
mkdir -p "$dir/linux/sub" "$dir/windows/sub" || exit 1
: >"$dir/empty-input"
input=$dir/empty-input

# run SIDE ARGS...: the side's qaxutil in its folder (or below it, in $at), with $input as its
# standard input (through a pipe when $piped is 1).
at=.
piped=0
run() {
  local side=$1
  shift
  if [ "$piped" = 1 ]; then
    cat "$input" | run_in_folder "$side" "$@"
  else
    run_in_folder "$side" "$@" <"$input"
  fi
}
# A program that a row names as "@WHAT ARGS" (a key command, $editor), as each side spells it: a
# shell tool on Linux, the scripted program on Windows.
spell() { # side text
  local what=${2#@}
  if [ "$1" = windows ]; then
    printf '%s %s' "$(windows_path "$scripted")" "$what"
    return
  fi
  case $what in
    print\ *) printf 'cat %s' "${what#print }" ;;
    exit\ *) printf "sh -c 'exit %s'" "${what#exit }" ;;
    sleep\ *) printf 'sleep %s' "$((${what#sleep } / 1000))" ;;
    copy\ *) printf 'cp %s' "${what#copy }" ;;
  esac
}
editor=
run_in_folder() {
  local side=$1 arg
  shift
  local args=()
  for arg in "$@"; do
    case $arg in
      @*) args+=("$(spell "$side" "$arg")") ;;
      *) args+=("$arg") ;;
    esac
  done
  (
    cd "$dir/$side/$at" || exit 99
    if [ -n "$editor" ]; then
      export EDITOR
      EDITOR=$(spell "$side" "$editor")
    fi
    if [ "$side" = linux ]; then
      "$linux" "${args[@]}"
    else
      run_on_windows "$windows" "${args[@]}"
    fi
  ) >"$dir/out" 2>"$dir/err"
}

# row EXIT STDOUT STDERR ARGS...: on each side, ARGS exit with EXIT, print STDOUT (its comment and
# blank lines aside) and say STDERR (nothing, for an empty STDERR).
row() {
  local want_exit=$1 want_out=$2 want_err=$3 side got
  shift 3
  for side in linux windows; do
    run "$side" "$@"
    got=$?
    [ "$got" = "$want_exit" ] ||
      fail "$side: qaxutil $* exited with $got, not $want_exit: $(cat "$dir/err")"
    [ "$(tr -d '\r' <"$dir/out" | grep -v '^#' | grep -v '^$')" = "$want_out" ] ||
      fail "$side: qaxutil $* printed '$(cat "$dir/out")', not '$want_out'"
    if [ -z "$want_err" ]; then
      [ ! -s "$dir/err" ] || fail "$side: qaxutil $* says '$(cat "$dir/err")'"
    else
      tr -d '\r' <"$dir/err" | grep -qF -- "$want_err" ||
        fail "$side: qaxutil $* says '$(cat "$dir/err")', not '$want_err'"
    fi
  done
}

# same ARGS...: both sides print the same and exit with 0.
same() {
  run linux "$@" || fail "linux: qaxutil $* exited with $?: $(cat "$dir/err")"
  mv "$dir/out" "$dir/linux-out"
  run windows "$@" || fail "windows: qaxutil $* exited with $?: $(cat "$dir/err")"
  tr -d '\r' <"$dir/out" | cmp -s "$dir/linux-out" - ||
    fail "qaxutil $* prints otherwise on Windows: $(tr -d '\r' <"$dir/out" | diff "$dir/linux-out" -)"
}

# Help: the profile commands and their options are the same in both, so neither offers what it
# lacks.
same profile --help
for command in new-key set set-int set-bytes get get-int get-bytes sections list delete \
  delete-section rename-section export import edit rekey; do
  same profile "$command" --help
done

# Names: bare, .\ and ./, ..\ from a subfolder; one name is one file for every command.
row 0 "" "" profile set p.ini Uninstall Caption "Remove QAX"
row 0 "Remove QAX" "" profile get p.ini Uninstall Caption
row 0 "" "" profile set-int ./p.ini Uninstall Count 3
row 0 "" "" profile set-bytes p.ini Uninstall Blob 00ff10
row 0 "3" "" profile get-int p.ini Uninstall Count
row 0 "Uninstall" "" profile sections p.ini
row 0 "" "" profile set p.ini Uninstall MSI "/x {1} /qn"
row 0 "/x {1} /qn" "" profile get p.ini Uninstall MSI
at=sub
row 0 "00ff10" "" profile get-bytes ../p.ini Uninstall Blob
row 1 "" "no such file" profile get p.ini Uninstall Caption
at=.
row 0 '[Uninstall]
text Caption = "Remove QAX"
integer Count = 3
bytes Blob = 00ff10
text MSI = "/x {1} /qn"' "" profile export --strict p.ini
# textconv: the entries, then every line that no read reaches as it stands, also one that repeats
# a line read (a second section of a name), alike on both sides.
for side in linux windows; do
  { cat "$dir/$side/p.ini"; printf '[Plain]\r\nname=value\r\n'; head -n 2 "$dir/$side/p.ini"; } \
    >"$dir/$side/conv.ini"
done
same profile export conv.ini --textconv
[ "$(grep -c '^#| ' "$dir/linux-out")" = 4 ] && grep -qxF 'text MSI = "/x {1} /qn"' "$dir/linux-out" ||
  fail "textconv of a profile with other lines: $(cat "$dir/linux-out")"
row 1 "" "no such file" profile get missing.ini Uninstall Caption
row 1 "" "no section 'Other'" profile get p.ini Other Caption

# A wrong key: nothing reads under it, so reads and writes fail with exit 3.
printf '00112233445566778899aabbccddeeff\r\n' >"$dir/linux/other.key"
chmod 600 "$dir/linux/other.key"
cp "$dir/linux/other.key" "$dir/windows/other.key"
row 3 "" "p.ini reads under this key: is it the key" profile --key-file other.key get p.ini Uninstall Caption
row 3 "" "Nothing written" profile --key-file other.key set p.ini Uninstall Caption X
row 3 "" "reads under this key" profile --key-file other.key export p.ini

# Values from standard input: one final line end (LF or CRLF) dropped, the rest byte for byte; the
# key's line and the value on one standard input, from a file or a pipe.
printf 'two\r\nlines\r\n' >"$dir/value"
input=$dir/value
for piped in 0 1; do
  row 0 "" "" profile set p.ini Values Lines --stdin
  row 0 '[Uninstall]
text Caption = "Remove QAX"
integer Count = 3
bytes Blob = 00ff10
text MSI = "/x {1} /qn"
[Values]
text Lines = "two\r\nlines"' "" profile export p.ini
  row 0 "" "" profile delete-section p.ini Values
done
printf '00112233445566778899aabbccddeeff\r\nsecret\r\n' >"$dir/key-and-value"
input=$dir/key-and-value
for piped in 0 1; do
  row 0 "" "" profile --key-file - set other.ini S Secret --stdin --allow-new-key
  row 0 "secret" "" profile --key-file - get other.ini S Secret
done
printf '00112233445566778899aabbccddeeff \n' >"$dir/blank-key"
input=$dir/blank-key
row 2 "" "the first line of standard input ends in a blank" profile --key-file - get other.ini S Secret
input=$dir/empty-input
row 2 "" "the first line of standard input is empty" profile --key-file - get other.ini S Secret

# The three key sources: a key file, a key command's first output line, the setting; a key
# command that fails or takes too long gives no key.
row 0 "secret" "" profile --key-command "@print other.key" get other.ini S Secret
row 2 "" "exited with 4" profile --key-command "@exit 4" get other.ini S Secret
row 2 "" "the key command is empty" profile --key-command " " get other.ini S Secret
row 2 "" "did not end within 1 s" profile --key-wait 1 --key-command "@sleep 5000" get other.ini S Secret
QAXUTILS_PROFILE_KEY=00112233445566778899aabbccddeeff row 0 "secret" "" profile get other.ini S Secret
QAXUTILS_PROFILE_KEY_FILE=other.key row 0 "secret" "" profile get other.ini S Secret

# Windows alone: a key command's children end with it, also one that holds its output open (the
# child would leave its mark 3 s later; looked for at the end).
[ "$(run_on_windows "$windows" profile --key-command \
  "$(spell windows "@print-and-leave $(windows_path "$dir/windows/other.key") \
    $(windows_path "$dir/windows/left-mark")")" get \
  "$(windows_path "$dir/windows/other.ini")" S Secret </dev/null)" = secret ] ||
  fail "windows: no key from a key command that leaves a child"

# Windows alone: a program named without a folder is never taken from the working folder, and a
# batch file, which only cmd.exe runs, is refused.
cp "$scripted" "$dir/windows/keyprogram.exe"
printf '@type other.key\r\n' >"$dir/windows/key.bat"
for command in "keyprogram print other.key" "key.bat" ".\\key.bat"; do
  (cd "$dir/windows" && run_on_windows "$windows" profile --key-command "$command" get other.ini \
    S Secret </dev/null >"$dir/out" 2>"$dir/err")
  [ $? = 2 ] && grep -qE "cannot start|is a batch file" "$dir/err" ||
    fail "windows: the key command '$command' is run otherwise: $(cat "$dir/err")"
done
(cd "$dir/windows" && run_on_windows "$windows" profile --key-command ".\\keyprogram print other.key" \
  get other.ini S Secret </dev/null >"$dir/out") && [ "$(cat "$dir/out")" = secret ] ||
  fail "windows: a key command named with its folder does not run"

# Windows alone: the key from a named pipe, whose writer has --key-wait to give it.
serve_key() { # pipe delay
  rm -f "$dir/serving"
  "$wine" "$scripted" serve-pipe "$1" "$(windows_path "$dir/windows/other.key")" "$2" \
    >"$dir/serving" 2>&1 &
  server=$!
  for _ in $(seq 300); do
    grep -qs serving "$dir/serving" && break
    sleep 0.1
  done
}
serve_key '\\.\pipe\qaxutil-key' 0
[ "$(run_on_windows "$windows" profile --key-file '\\.\pipe\qaxutil-key' get \
  "$(windows_path "$dir/windows/other.ini")" S Secret </dev/null)" = secret ] ||
  fail "windows: no key from a named pipe"
wait "$server"
serve_key '\\.\pipe\qaxutil-slow-key' 5000
run_on_windows "$windows" profile --key-wait 1 --key-file '\\.\pipe\qaxutil-slow-key' get \
  "$(windows_path "$dir/windows/other.ini")" S Secret </dev/null 2>"$dir/err"
[ $? = 2 ] && grep -q "nothing came within 1 s" "$dir/err" ||
  fail "windows: a named pipe's slow writer is waited for otherwise: $(cat "$dir/err")"
wait "$server"

# edit: the editor's saved text written back; an editor that fails writes nothing.
printf '[S]\ntext Secret = "edited"\ninteger Count = 2\n' >"$dir/linux/edited.ini"
cp "$dir/linux/edited.ini" "$dir/windows/edited.ini"
editor="@copy edited.ini"
row 0 "" "" profile --key-file other.key edit other.ini
editor="@exit 3"
row 1 "" "exited with 3; nothing written" profile --key-file other.key edit other.ini
editor=
row 0 '[S]
text Secret = "edited"
integer Count = 2' "" profile --key-file other.key export other.ini

# new-key: 64 hex digits and a line feed, in a new file only; what it keys reads on both sides.
row 0 "" "" profile new-key new.key
row 1 "" "exists already: a key file is never overwritten" profile new-key new.key
for side in linux windows; do
  grep -qxE '[0-9a-f]{64}' "$dir/$side/new.key" && [ "$(wc -c <"$dir/$side/new.key")" = 65 ] ||
    fail "$side: new-key wrote '$(cat "$dir/$side/new.key")'"
done
cmp -s "$dir/linux/new.key" "$dir/windows/new.key" && fail "both sides made the same key"
[ "$(stat -c %a "$dir/linux/new.key")" = 600 ] || fail "linux: new-key's file is not mode 0600"
row 0 "" "" profile --key-file new.key set-int keyed.ini S Count 7 --allow-new-key
mv "$dir/linux/keyed.ini" "$dir/keyed-by-linux.ini"
mv "$dir/windows/keyed.ini" "$dir/linux/keyed.ini"
mv "$dir/keyed-by-linux.ini" "$dir/windows/keyed.ini"
mv "$dir/linux/new.key" "$dir/new-by-linux.key"
mv "$dir/windows/new.key" "$dir/linux/new.key"
mv "$dir/new-by-linux.key" "$dir/windows/new.key"
# Wine gives the file a Unix mode of its own making (0750), which the Linux side warns of.
chmod 600 "$dir/linux/new.key"
row 0 "7" "" profile --key-file new.key get-int keyed.ini S Count

# A read-only profile is refused with the reason, and nothing is written.
cp "$dir/linux/p.ini" "$dir/linux/ro.ini"
cp "$dir/windows/p.ini" "$dir/windows/ro.ini"
chmod a-w "$dir/linux/ro.ini"
"$wine" attrib +r "$(windows_path "$dir/windows/ro.ini")" >/dev/null 2>&1
row 1 "" "read-only" profile set ro.ini Uninstall Caption X
row 0 "Remove QAX" "" profile get ro.ini Uninstall Caption

# A locked profile is refused with the reason, and nothing is written: on Linux another writer
# holds the writers' lock for the whole wait, on Windows another program holds the file open and
# shares only its reading.
cp "$dir/linux/p.ini" "$dir/linux/before.ini"
cp "$dir/windows/p.ini" "$dir/windows/before.ini"
python3 -c '
import fcntl, os, sys, time
lock = os.open(sys.argv[1], os.O_WRONLY | os.O_CREAT, 0o200)
os.fchmod(lock, 0o200)
fcntl.flock(lock, fcntl.LOCK_EX)
print("held", flush=True)
for _ in range(600):
    if os.path.exists(sys.argv[2]):
        break
    time.sleep(0.1)
' "$dir/linux/.p.ini.lock" "$dir/release-linux" >"$dir/held-linux" &
linux_holder=$!
"$wine" "$holder" "$(windows_path "$dir/windows/p.ini")" "$(windows_path "$dir/release-windows")" \
  reads >"$dir/held-windows" 2>&1 &
windows_holder=$!
for _ in $(seq 300); do
  grep -qs held "$dir/held-linux" && grep -qs held "$dir/held-windows" && break
  sleep 0.1
done
row 1 "" "(ERROR_SHARING_VIOLATION)); nothing written" profile set p.ini Uninstall Caption X
touch "$dir/release-linux" "$dir/release-windows"
wait "$linux_holder" "$windows_holder"
for side in linux windows; do
  cmp -s "$dir/$side/p.ini" "$dir/$side/before.ini" || fail "$side: a refused write changed p.ini"
done
rm -f "$dir/linux/.p.ini.lock"

[ -e "$dir/windows/left-mark" ] && fail "windows: the key command's child outlived the command"

# Profiles written by one side read on the other, byte for byte the same.
cmp -s "$dir/linux/p.ini" "$dir/windows/p.ini" || fail "the two sides wrote different profiles"

[ $failed -eq 0 ] && echo "tool behaviour table: passed" || echo "tool behaviour table: failed"
exit $failed
