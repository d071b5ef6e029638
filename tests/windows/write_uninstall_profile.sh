#!/bin/sh
# Writes, with the Linux build of qaxutil, the encrypted profile that launch_host hands to the DLL:
# the texts and the registration name that launch_host expects. Arguments: qaxutil, the file.
set -eu
qaxutil=$1
file=$2
rm -f "$file"
"$qaxutil" profile set "$file" Uninstall Caption "Linux caption"
"$qaxutil" profile set "$file" Uninstall Body "Remove the product written on Linux?"
"$qaxutil" profile set "$file" Uninstall FailedLaunched "The Linux uninstaller did not start"
"$qaxutil" profile set "$file" Uninstall InstallShield QaxProfileProduct
"$qaxutil" profile set "$file" Uninstall MSI "/qn /x {00000000-0000-0000-0000-000000000000}"
