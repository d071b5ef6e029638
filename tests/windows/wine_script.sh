# Sourced by the scripts that run Windows programs under Wine. Before: dir (the scratch folder,
# made afresh) and wine (the Wine program). Gives a failure count, Windows paths on the drive that
# Wine maps to /, and a program's output with its line ends without CR.
rm -rf "$dir" && mkdir -p "$dir" || exit 1
failed=0
fail() {
  echo "failed: $*" >&2
  failed=1
}
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# The pipe keeps the program's own exit status, not tr's.
run_on_windows() {
  { "$wine" "$@"; echo $? >"$dir/.status"; } | tr -d '\r'
  return "$(cat "$dir/.status")"
}
