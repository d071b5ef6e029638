#!/usr/bin/env python3
"""Compiles every C example (a ```c block) of the README and the pages of docs/ against the
public header, so that an example a reader copies builds as it stands. Arguments: the source
tree, then the compiler command (words); the example goes to its standard input."""

import re
import subprocess
import sys
from pathlib import Path

BLOCK = re.compile(r"^```c\n(.*?)^```", re.S | re.M)
FLAGS = ["-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-fsyntax-only", "-x", "c"]


def main(arguments):
    root = Path(arguments[0]).resolve()
    compiler = arguments[1:]
    failures = 0
    checked = 0
    for page in [root / "README.md"] + sorted((root / "docs").glob("*.md")):
        text = page.read_text(encoding="utf-8")
        for match in BLOCK.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            result = subprocess.run(compiler + FLAGS + ["-I", str(root / "include"), "-"],
                                    input=match.group(1), capture_output=True, text=True,
                                    timeout=60, check=False)
            checked += 1
            if result.returncode != 0:
                failures += 1
                print(f"{page.relative_to(root)}:{line}: the example does not compile with"
                      f" {' '.join(compiler)}:\n{result.stderr}")
    if not checked:
        print("no C example found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
