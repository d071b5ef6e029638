#!/usr/bin/env python3
"""The peer of a section listing: Python's configparser reads the plain profile and lists the
section's pairs, in rounds for about half a second; prints the median seconds per listing."""

import configparser
import statistics
import sys
import time


def list_section(path, section):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    with open(path, encoding="latin-1") as stream:
        parser.read_file(stream)
    return "".join(f"{key}={value}\0" for key, value in parser.items(section))


def main(path, section):
    rounds = []
    start = time.perf_counter()
    while len(rounds) < 3 or time.perf_counter() - start < 0.5:
        begin = time.perf_counter()
        listed = list_section(path, section)
        rounds.append(time.perf_counter() - begin)
        if not listed:
            return 1
    print(f"{statistics.median(rounds):.9f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
