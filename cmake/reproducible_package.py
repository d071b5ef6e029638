# SPDX-License-Identifier: MIT
"""Makes a package's bytes follow from its contents alone, whatever the build folder's listing
order, clock, umask or user.

A zip is rewritten: members sorted by name, each with the time SOURCE_DATE_EPOCH (else now; at
least 1980, the first time a zip can hold), mode 0755 for folders and programs and 0644 for
other files, no owner and no extra fields. A .deb keeps its members (CPack gives them
SOURCE_DATE_EPOCH and the owner root); the modes in its ar headers, which follow the umask, are
made 0644, as dpkg-deb writes them.

    reproducible_package.py PACKAGE
"""
import os
import sys
import time
import zipfile

AR_MAGIC = b"!<arch>\n"
AR_HEADER = 60
AR_MODE = slice(40, 48)


def normalised_zip(path, epoch):
    stamp = max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(path) as source:
        members = [(info, source.read(info)) for info in source.infolist()]
    names = [info.filename for info, _ in members]
    if len(set(names)) != len(names):
        sys.exit(f"reproducible_package.py: {path} holds a name twice")
    rewritten = path + ".reproducible"
    with zipfile.ZipFile(rewritten, "w") as target:
        for info, data in sorted(members, key=lambda member: member[0].filename):
            entry = zipfile.ZipInfo(info.filename, date_time=stamp)
            entry.create_system = 3  # Unix, so that the mode is read
            if info.is_dir():
                entry.external_attr = 0o40755 << 16 | 0x10  # and the MS-DOS folder flag
                target.writestr(entry, b"", compress_type=zipfile.ZIP_STORED)
            else:
                executable = (info.external_attr >> 16) & 0o111
                entry.external_attr = (0o100755 if executable else 0o100644) << 16
                target.writestr(entry, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    return rewritten


def normalised_deb(path):
    with open(path, "rb") as package:
        data = bytearray(package.read())
    if not data.startswith(AR_MAGIC):
        sys.exit(f"reproducible_package.py: {path} is no ar archive")
    offset = len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + AR_HEADER]
        if len(header) != AR_HEADER or header[58:60] != b"`\n":
            sys.exit(f"reproducible_package.py: {path} has a broken member header at {offset}")
        data[offset + AR_MODE.start:offset + AR_MODE.stop] = b"100644  "
        size = int(header[48:58])
        offset += AR_HEADER + size + size % 2
    rewritten = path + ".reproducible"
    with open(rewritten, "wb") as package:
        package.write(data)
    return rewritten


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: reproducible_package.py PACKAGE")
    path = sys.argv[1]
    epoch = os.environ.get("SOURCE_DATE_EPOCH", str(int(time.time())))
    if not epoch.isdigit():
        sys.exit(f"reproducible_package.py: SOURCE_DATE_EPOCH is no number of seconds: '{epoch}'")
    if path.endswith(".zip"):
        rewritten = normalised_zip(path, int(epoch))
    elif path.endswith(".deb"):
        rewritten = normalised_deb(path)
    else:
        sys.exit(f"reproducible_package.py: {path} is neither a zip nor a .deb")
    # Written beside the package and renamed over it: a failure leaves the package as it was.
    os.replace(rewritten, path)


if __name__ == "__main__":
    main()
