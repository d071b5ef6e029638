#!/usr/bin/env python3
"""Checks that every relative link and anchor in the README and the pages of docs/ leads somewhere:
the file or folder exists in the tree, and an anchor names a heading of the page it points into.
Links to other sites are left alone. Argument: the source tree. Prints every broken link, with its
file and line, and exits 1 if there is one."""

import re
import sys
from pathlib import Path

# [text](target) and ![text](target), the target up to a blank or the closing parenthesis.
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


def prose_lines(path):
    """(line number, text) of the lines outside fenced code blocks. Indented code is read too: a
    list item's continuation looks the same, and a link's form never occurs in our code."""
    fenced = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
        elif not fenced:
            yield number, line


def slug(heading):
    """The anchor that the rendered page gives a heading: lower case, punctuation dropped,
    blanks as hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    counts = {}
    for _, line in prose_lines(path):
        match = HEADING.match(line)
        if match:
            base = slug(match.group(2))
            count = counts.get(base, 0)
            counts[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def broken_links(root):
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    for page in pages:
        for number, line in prose_lines(page):
            for match in LINK.finditer(re.sub(r"`[^`]*`", "", line)):
                target = match.group(1)
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue
                file_part, _, anchor = target.partition("#")
                destination = (page.parent / file_part).resolve() if file_part else page
                where = f"{page.relative_to(root)}:{number}: {target}"
                if not destination.exists():
                    yield f"{where}: no such file"
                elif anchor and destination.suffix == ".md" and anchor not in anchors(destination):
                    yield f"{where}: no heading with that anchor"
                elif anchor and destination.suffix != ".md":
                    yield f"{where}: an anchor into a file that has no headings"


def main(arguments):
    root = Path(arguments[0]).resolve()
    problems = list(broken_links(root))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
