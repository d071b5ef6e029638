#!/bin/sh
# CPlatformInfo under each Windows version that Wine can present, set for the host alone through
# Wine's per-program settings. Arguments: the host, then the Wine program.
set -u
host=$1
wine=${2:-wine}
app='HKCU\Software\Wine\AppDefaults\platform_info_host.exe'
options='HKLM\System\CurrentControlSet\Control\ProductOptions'

# Expected: the version that the host sees (its manifest declares Windows 10, so 10.0 is not
# reported as 6.2), platform code, Terminal Server, administrator, console session (1 yes, 0 no).
# - NT 4.0 looks for "Terminal Server" (case-sensitive) in a REG_MULTI_SZ "ProductSuite".
# - NT 5.1 and 6.1 answer Terminal Server at once (minor version not 0).
# - NT 5.0, 6.0 and 10.0 ask VerifyVersionInfoA for the terminal suite. Wine sets that suite for
#   none of them (the documentation says current Windows always sets it), so under Wine these rows
#   answer no, and the console-session check, which looks only where Terminal Services are present,
#   answers yes.
# - Wine's WTSQuerySessionInformationA does not answer WTSConnectState, so wherever Terminal
#   Services are present the console-session check answers no under Wine (Windows answers yes on
#   its console).
failed=0
while IFS='|' read -r version reported suite code ts admin console; do
  "$wine" reg add "$app" /v Version /d "$version" /f >/dev/null
  "$wine" reg delete "$options" /v ProductSuite /f >/dev/null 2>&1
  if [ -n "$suite" ]; then
    "$wine" reg add "$options" /v ProductSuite /t "${suite%%:*}" /d "${suite#*:}" /f >/dev/null
  fi
  printf '%s %s: ' "$version" "$suite"
  "$wine" "$host" "$reported" "$code" "$ts" "$admin" "$console" || failed=1
done <<'ROWS'
win98|4.10||0|0|1|1
winme|4.90||4|0|1|1
nt40|4.0||1|0|1|1
nt40|4.0|REG_MULTI_SZ:Base\0Terminal Server|1|1|1|0
nt40|4.0|REG_MULTI_SZ:terminal server|1|0|1|1
nt40|4.0|REG_SZ:Terminal Server|1|0|1|1
win2k|5.0||1|0|1|1
winxp|5.1||5|1|1|0
vista|6.0||1|0|1|1
win7|6.1||1|1|1|0
win10|10.0||1|0|1|1
ROWS
"$wine" reg delete "$options" /v ProductSuite /f >/dev/null 2>&1
"$wine" reg delete "$app" /f >/dev/null
exit $failed
