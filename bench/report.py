#!/usr/bin/env python3
"""Prints one table from Google Benchmark JSON files: the median of each benchmark, the median of
its baseline (the same name with ":baseline" after the operation) and the speed ratio
baseline time / own time, so 1.0 is as fast as the baseline and 0.5 half as fast. Then the
targets, each met or missed with the figures behind it."""

import json
import sys

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
HIDDEN_COUNTERS = {"bytes_per_second", "items_per_second"}
# Memory rows compare their peak resident growth instead of their time.
PEAK_COUNTER = "peak_growth_bytes"


STANDARD_KEYS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                 "repetitions", "repetition_index", "threads", "aggregate_name", "aggregate_unit",
                 "iterations", "real_time", "cpu_time", "time_unit", "error_occurred",
                 "error_message", "label"}


def load_medians(paths):
    """run name -> {"seconds", "counters", "order"} or {"error", "order"}, in registration order."""
    medians = {}
    for file_index, path in enumerate(paths):
        with open(path, encoding="utf-8") as stream:
            for run in json.load(stream)["benchmarks"]:
                if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                    continue
                order = (file_index, run["family_index"], run["per_family_instance_index"])
                name = plain_run_name(run["run_name"])
                if run.get("error_occurred"):
                    medians[name] = {"error": run.get("error_message", "error"),
                                                "order": order}
                    continue
                counters = {key: value for key, value in run.items()
                            if key not in STANDARD_KEYS and key not in HIDDEN_COUNTERS}
                medians[name] = {
                    "seconds": run["real_time"] * TIME_UNITS[run["time_unit"]],
                    "counters": counters, "order": order}
    return dict(sorted(medians.items(), key=lambda item: item[1]["order"]))


def plain_run_name(name):
    """Drops the settings that Google Benchmark appends ("/min_time:0.200", "/iterations:1")."""
    return "/".join(part for part in name.split("/") if ":" not in part or part.endswith(
        ":baseline"))


def split_name(name):
    """"cipher/EncryptBuffer:baseline/16" -> ("cipher/EncryptBuffer", "16", True)."""
    group, _, rest = name.partition("/")
    operation, _, argument = rest.partition("/")
    baseline = operation.endswith(":baseline")
    return f"{group}/{operation.removesuffix(':baseline')}", argument, baseline


def format_time(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def format_bytes(count):
    for unit, scale in (("MiB", 1 << 20), ("KiB", 1 << 10)):
        if count >= scale:
            return f"{count / scale:.3g} {unit}"
    return f"{count:.0f} B"


def format_ratio(ratio):
    return f"{ratio:.2f}" if ratio >= 0.1 else f"{ratio:.2g}"


def format_counter(value):
    if abs(value) >= 1e6:
        return f"{value / 1e6:.3g}M"
    if abs(value) >= 1e3:
        return f"{value / 1e3:.3g}k"
    return f"{value:.3g}"


class Figures:
    def __init__(self, medians):
        self.medians = medians

    def run(self, operation, argument, baseline=False):
        group, _, name = operation.partition("/")
        suffix = ":baseline" if baseline else ""
        run = self.medians.get(f"{group}/{name}{suffix}/{argument}" if argument
                               else f"{group}/{name}{suffix}")
        return None if run is None or "error" in run else run

    def seconds(self, operation, argument, baseline=False):
        run = self.run(operation, argument, baseline)
        return None if run is None else run["seconds"]

    def measure(self, operation, argument, baseline=False):
        """What a row compares: its peak memory where it measures one, else its time."""
        run = self.run(operation, argument, baseline)
        if run is None:
            return None
        return run["counters"].get(PEAK_COUNTER, run["seconds"])

    def ratio(self, operation, argument):
        own = self.measure(operation, argument)
        base = self.measure(operation, argument, baseline=True)
        return None if not own or base is None else base / own

    def counter(self, operation, argument, name):
        run = self.medians.get(f"{operation}/{argument}" if argument else operation)
        return None if run is None or "error" in run else run["counters"].get(name)


def print_table(medians):
    rows = []
    figures = Figures(medians)
    for name, run in medians.items():
        operation, argument, baseline = split_name(name)
        if baseline:
            continue
        if "error" in run:
            rows.append((operation, argument, "error: " + run["error"], "", "", ""))
            continue
        own = figures.measure(operation, argument)
        base = figures.measure(operation, argument, baseline=True)
        ratio = figures.ratio(operation, argument)
        show = format_bytes if PEAK_COUNTER in run["counters"] else format_time
        notes = " ".join(f"{key}={format_counter(value)}"
                         for key, value in sorted(run["counters"].items())
                         if key != PEAK_COUNTER)
        rows.append((operation, argument, show(own),
                     show(base) if base is not None else "",
                     format_ratio(ratio) if ratio is not None else "", notes))
    header = ("operation", "size", "median", "baseline", "ratio", "counters")
    widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
    for row in [header, tuple("-" * width for width in widths)] + rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def check_targets(figures):
    """Yields (description, figure text, met or None when not measured)."""
    for operation in ("cipher/EncryptBuffer", "cipher/DecryptBuffer"):
        for size in ("4096", "1048576"):
            ratio = figures.ratio(operation, size)
            yield (f"{operation} {size} B at least 0.95 of Nettle",
                   "not measured" if ratio is None else f"{ratio:.2f}",
                   None if ratio is None else ratio >= 0.95)

    small = figures.seconds("profile/ReadSection", "100")
    large = figures.seconds("profile/ReadSection", "10000")
    if small is None or large is None:
        yield ("ReadSection per entry at 10,000 at most 2x that at 100", "not measured", None)
    else:
        growth = (large / 10000) / (small / 100)
        yield ("ReadSection per entry at 10,000 at most 2x that at 100", f"{growth:.2f}x",
               growth <= 2.0)

    for operation in ("profile/ReadStruct", "profile/ReadInt", "profile/ReadSection",
                      "profile/ReadSectionNames"):
        parses = figures.counter(operation, "10000", "parses_per_call")
        yield (f"{operation} on an unchanged file does not re-parse it",
               "not measured" if parses is None else f"{parses:g} parses per call",
               None if parses is None else parses == 0)


def describe_figures(figures):
    """Yields the figures that have no target but are reported: rates and peak memory."""
    for operation in ("module/GetClassObjectAndRelease", "module/LaunchRegisteredUninstall"):
        rate = figures.counter(operation, "", "calls_per_second")
        if rate is not None:
            yield f"{operation}: {format_counter(rate)} calls per second"
    run = figures.run("memory/ReadSection", "10000")
    if run is not None:
        counters = run["counters"]
        yield (f"memory/ReadSection 10,000 entries: peak resident growth "
               f"{format_bytes(counters[PEAK_COUNTER])} for a file of "
               f"{format_bytes(counters['file_bytes'])} "
               f"({counters['growth_per_file_byte']:.1f} bytes per file byte)")


def main(paths):
    medians = load_medians(paths)
    print_table(medians)
    print()
    missed = 0
    for description, figure, met in check_targets(Figures(medians)):
        state = {True: "met", False: "MISSED", None: "n/a"}[met]
        missed += met is False
        print(f"[{state:>6}] {description}: {figure}")
    for description in describe_figures(Figures(medians)):
        print(f"[  info] {description}")
    print(f"\n{missed} target(s) missed" if missed else "\nevery measured target met")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
