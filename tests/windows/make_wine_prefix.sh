#!/bin/sh
# Makes a fresh 32-bit Wine prefix at $WINEPREFIX for the Windows tests. Its display driver is the
# null driver: windows and message boxes exist and can be pressed, but nothing needs a desktop.
set -eu
: "${WINEPREFIX:?WINEPREFIX names the prefix to make}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
# Processes started before the setting must end, so that the next ones read it.
wineserver -w
