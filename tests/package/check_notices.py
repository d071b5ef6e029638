# SPDX-License-Identifier: MIT
"""Checks that every file a package installs is covered by a notice: our own license covers our
files, and each program or library is covered, beside it, by the notice of every other component
it was built from.

What a binary is built from is read from the build tree: the linker's map of it (BINARY.map: the
objects, archive members and shared libraries that went into the link) and ninja's record of the
headers that each of our objects was compiled from (header-only libraries leave no other trace).
Each input is assigned a component by its path; an input that no component claims fails, so that
a new dependency cannot come in without its notice.

    check_notices.py zip UNPACKED-ZIP-FOLDER BUILD-TREE
        the notices are LICENSE.txt and THIRD-PARTY-NOTICES.txt at the zip's top
    check_notices.py deb UNPACKED-PACKAGE BUILD-TREE
        one package unpacked; the notice is its DEP-5 copyright file,
        usr/share/doc/PACKAGE/copyright
"""
import fnmatch
import os
import re
import subprocess
import sys

# Component, the paths of its inputs. "ours" is the source and build tree.
COMPONENTS = [
    ("Nettle", r"/libnettle\.(a|so)|/include/nettle/"),
    ("CLI11", r"/include/CLI/"),
    ("nlohmann-json", r"/include/nlohmann/"),
    ("libstdc++", r"/libstdc\+\+\.(a|so)|/include/c\+\+/"),
    ("libgcc", r"/libgcc(_eh|_s)?\.(a|so)|/crt(begin|end)S?\.o$|"
               r"/lib/gcc/[^/]+/[^/]+/include(-fixed)?/"),
    ("mingw-w64 runtime", r"^/usr/(share/mingw-w64|[^/]+-w64-mingw32)/"),
    ("C library", r"^/usr/include/|^/(usr/)?lib(64)?/([^/]+/)?(S?crt[1in]\.o|libc_nonshared\.a|"
                  r"lib(c|m|mvec|dl|pthread|rt)\.(so|a)|ld-linux)"),
]
# The components that a package of each kind must name. A Debian package relies on the system's
# C library and compiler runtime, which are the distribution's own packages with their own
# copyright files (the startup objects and libgcc parts linked statically fall under the GCC
# runtime library exception and the C library's exception for them); the zip carries everything.
NEEDS_NOTICE = {
    "zip": {"Nettle", "CLI11", "nlohmann-json", "libstdc++", "libgcc", "mingw-w64 runtime"},
    "deb": {"Nettle", "CLI11", "nlohmann-json"},
}
ARCHIVE_MEMBER = re.compile(r"^(\S+\.a)\((.+)\)$")


def fail(message):
    sys.exit(f"check_notices.py: FAILED: {message}")


def source_tree(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:INTERNAL="):
                return line.split("=", 1)[1].strip()
    fail(f"{build} is no CMake build tree")


def component_of(path, trees):
    path = os.path.normpath(path)
    if any(path.startswith(tree + os.sep) for tree in trees):
        return "ours"
    for component, pattern in COMPONENTS:
        if re.search(pattern, path):
            return component
    return None


def object_headers(build):
    """Each object's sources and headers, as ninja recorded them: {object path: [paths]}."""
    ninja = os.environ.get("NINJA", "ninja")
    listing = subprocess.run([ninja, "-C", build, "-t", "deps"], check=True, text=True,
                             capture_output=True).stdout
    headers, current = {}, None
    for line in listing.splitlines():
        if line and not line.startswith(" "):
            current = os.path.normpath(os.path.join(build, line.split(":")[0]))
            headers[current] = []
        elif line.strip() and current:
            headers[current].append(os.path.normpath(os.path.join(build, line.strip())))
    return headers


def link_inputs(link_map, build, headers):
    """The paths a binary was built from: its link's inputs and the headers of our objects."""
    inputs = set()
    with open(link_map, encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    for line in lines:
        member = ARCHIVE_MEMBER.match(line)
        if member:
            archive = os.path.normpath(os.path.join(build, member.group(1)))
            inputs.add(archive)
            # One of our static libraries: its member is the object CMake built for it.
            target = os.path.basename(archive)[3:-2]
            folder = os.path.join(os.path.dirname(archive), "CMakeFiles", target + ".dir")
            for obj in headers:
                if obj.startswith(folder + os.sep) and os.path.basename(obj) == member.group(2):
                    inputs.update(headers[obj])
        elif line.startswith("LOAD "):
            path = os.path.normpath(os.path.join(build, line[5:].strip()))
            inputs.add(path)
            inputs.update(headers.get(path, []))
    if not inputs:
        fail(f"{link_map} lists no input")
    return inputs


def binary_components(path, build, headers, maps):
    """The components a program or library holds, other than ours."""
    name = os.path.basename(path)
    if name.endswith(".debug"):
        name = name[:-len(".debug")]  # a debug file holds what its binary holds
    if name not in maps:
        fail(f"{path} is a binary without a link map in {build}: what it holds is unknown")
    found = set()
    trees = (build, source_tree(build))
    for source in link_inputs(maps[name], build, headers):
        component = component_of(source, trees)
        if component is None:
            fail(f"{path} is built from {source}, which no component claims (add its notice)")
        found.add(component)
    return found - {"ours"}


def is_binary(path):
    with open(path, "rb") as file:
        magic = file.read(4)
    return magic == b"\x7fELF" or magic[:2] == b"MZ"


def zip_notices(root):
    """{component: set of files its section names}, from THIRD-PARTY-NOTICES.txt."""
    for notice in ("LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
        if not os.path.isfile(os.path.join(root, notice)):
            fail(f"the zip has no {notice}")
    with open(os.path.join(root, "LICENSE.txt"), encoding="utf-8") as text:
        if "MIT License" not in text.read():
            fail("LICENSE.txt is not our MIT license")
    with open(os.path.join(root, "THIRD-PARTY-NOTICES.txt"), encoding="utf-8") as text:
        lines = text.read().splitlines()
    sections, current = {}, None
    for number, line in enumerate(lines):
        if number + 1 < len(lines) and re.fullmatch(r"-{3,}", lines[number + 1]):
            current = line.strip()
            sections[current] = {"files": set(), "lines": 0}
        elif current:
            sections[current]["lines"] += 1
            if line.startswith("In: "):
                sections[current]["files"].update(line[4:].split())
    for component, section in sections.items():
        if section["lines"] < 10:
            fail(f"THIRD-PARTY-NOTICES.txt: the section {component} holds no license text")
    return {component: section["files"] for component, section in sections.items()}


def dep5_paragraphs(path):
    """The Files paragraphs of a DEP-5 copyright file: [(patterns, text of the paragraph)]."""
    with open(path, encoding="utf-8") as text:
        paragraphs = text.read().split("\n\n")
    if not paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                    "copyright-format/1.0/"):
        fail(f"{path} is not a DEP-5 copyright file")
    licenses = {paragraph.split("\n")[0][len("License: "):] for paragraph in paragraphs
                if paragraph.startswith("License: ")}
    files = []
    for paragraph in paragraphs:
        if paragraph.startswith("Files: "):
            patterns = paragraph.split("\n")[0][len("Files: "):].split()
            named = re.search(r"^License: (.+)$", paragraph, re.M)
            if not named:
                fail(f"{path}: the paragraph for {' '.join(patterns)} names no license")
            for name in re.split(r" and | or ", named.group(1)):
                if name not in licenses:
                    fail(f"{path}: the license {name} has no text")
            files.append((patterns, paragraph))
    return files


def deb_copyright(root):
    """The Files paragraphs of the one package unpacked at root."""
    docs = os.path.join(root, "usr", "share", "doc")
    copyrights = [os.path.join(docs, name, "copyright") for name in sorted(os.listdir(docs))]
    if len(copyrights) != 1 or not os.path.isfile(copyrights[0]):
        fail(f"{root} is not one package with its copyright file: {copyrights}")
    return dep5_paragraphs(copyrights[0])


def check(kind, root, build):
    build = os.path.abspath(build)
    headers = object_headers(build)
    maps = {}
    for folder, _, names in os.walk(build):
        for name in names:
            if name.endswith(".map"):
                maps.setdefault(name[:-len(".map")], os.path.join(folder, name))
    notices = zip_notices(root) if kind == "zip" else deb_copyright(root)
    checked = 0
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            needed = binary_components(path, build, headers, maps) if is_binary(path) else set()
            needed &= NEEDS_NOTICE[kind]
            if kind == "zip":
                for component in needed:
                    # A section may cover several components ("libstdc++ and libgcc").
                    if not any(component in title and relative in files
                               for title, files in notices.items()):
                        fail(f"THIRD-PARTY-NOTICES.txt names {relative} in no section on "
                             f"{component}")
            else:
                # The last paragraph whose pattern matches a file is the one that covers it.
                covering = None
                for patterns, paragraph in notices:
                    if any(fnmatch.fnmatch(relative, pattern) for pattern in patterns):
                        covering = paragraph
                if covering is None:
                    fail(f"the copyright file covers no {relative}")
                for component in needed:
                    if component not in covering:
                        fail(f"the copyright file's paragraph that covers {relative} does not "
                             f"name {component}")
            checked += 1
    if not checked:
        fail(f"{root} holds no file")
    print(f"check_notices.py: each of the {checked} files in {root} is covered by its notices")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in NEEDS_NOTICE:
        sys.exit("usage: check_notices.py zip|deb UNPACKED BUILD-TREE")
    check(sys.argv[1], sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
