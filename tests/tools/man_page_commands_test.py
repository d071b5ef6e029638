#!/usr/bin/env python3
"""The manual page names every command that qaxutil's --help offers, and no other: the top-level
commands against the items of the page's command sections (a section "NAME COMMANDS" of a group
holds the group's commands, and the group is one of the top level's), the profile commands
against `qaxutil profile --help`. Arguments: qaxutil, the manual page."""

import re
import subprocess
import sys

SECTION = re.compile(r"^\.SH\s+\"?([A-Z ]+?)\"?\s*$")
# The command word of a .TP item: the first bold word, with man's escaped hyphens.
ITEM = re.compile(r"^\.B[IR]?\s+\"?([a-z][a-z\\-]*)")
GROUPS = ("profile",)


def help_commands(qaxutil, *group):
    """The words listed under "Subcommands:" in the usage of qaxutil or of one of its groups."""
    usage = subprocess.run([qaxutil, *group, "--help"], capture_output=True, text=True,
                           timeout=30, check=True).stdout
    listed = usage.partition("\nSubcommands:\n")[2].partition("\n\n")[0]
    return {line.split()[0] for line in listed.splitlines() if line.startswith("  ")}


def page_commands(page):
    """{group or "": its commands} from the items of every section whose title ends in COMMAND
    or COMMANDS."""
    found = {"": set()}
    section = None
    item_follows = False
    with open(page, encoding="utf-8") as stream:
        for line in stream:
            heading = SECTION.match(line)
            if heading:
                title = heading.group(1).split()
                section = None
                if title[-1] in ("COMMAND", "COMMANDS"):
                    group = title[0].lower() if title[0].lower() in GROUPS else ""
                    section = found.setdefault(group, set())
                    if group:
                        found[""].add(group)
                continue
            if item_follows and section is not None and (item := ITEM.match(line)):
                section.add(item.group(1).replace("\\-", "-"))
            item_follows = line.startswith(".TP")
    return found


def main(qaxutil, page):
    on_page = page_commands(page)
    failures = 0
    for group in ("",) + GROUPS:
        offered = help_commands(qaxutil, *([group] if group else []))
        documented = on_page.get(group, set())
        where = f"qaxutil {group} --help".replace("  ", " ")
        for name in sorted(offered - documented):
            print(f"FAIL: {where} offers '{name}', which the manual page does not describe")
            failures += 1
        for name in sorted(documented - offered):
            print(f"FAIL: the manual page describes '{name}', which {where} does not offer")
            failures += 1
        if not offered:
            print(f"FAIL: {where} lists no commands")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
