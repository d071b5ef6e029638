#!/usr/bin/env python3
"""Prints one table from Google Benchmark JSON files (run with repetitions): for each benchmark
the median of its time per call and of its baseline's, measured in the same iterations (the
counters baseline_seconds and calls_per_iteration), and the ratio baseline / own, so 1.0 is as
fast as the baseline and 0.5 half as fast. Memory rows compare peak resident growth the same way
(peak_growth_bytes, baseline_peak_growth_bytes: for a whole process, what it adds to its peak at
rest). Then the scaling table of the operations whose cost must follow the file's size (or not
grow with it), with the exponent between each two sizes (log of the time ratio over log of the
size ratio: 1 is linear, 2 quadratic), and the targets, each met or missed, with the figures
behind them; with --page, the same into the page's generated block. Files after --then are a
second run, shown beside the first: a target holds when both runs meet it."""

import contextlib
import datetime
import io
import json
import math
import os
import shutil
import sys
import tempfile

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
STANDARD_KEYS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type",
                 "repetitions", "repetition_index", "threads", "aggregate_name", "aggregate_unit",
                 "iterations", "real_time", "cpu_time", "time_unit", "error_occurred",
                 "error_message", "label", "bytes_per_second", "items_per_second"}
# Counters that the table shows as columns rather than in its counters column.
COLUMN_COUNTERS = {"baseline_seconds", "calls_per_iteration", "peak_growth_bytes",
                   "baseline_peak_growth_bytes", "stat_seconds"}
# Operations drawn in the picture, each beside its floor: (operation, label of ours, of the floor).
PICTURE_SERIES = (
    ("profile/ReadStruct", "ReadStruct", "plain GetPrivateProfileStructA"),
    ("profile/WriteString", "WriteString", "write, fsync, rename, folder fsync"),
    ("profile/ReadSection", "ReadSection", "Nettle listing"),
    ("tool/ProfileList", "qaxutil profile list", "Nettle listing program"),
    ("tool/ImportIni", "qaxutil profile import", "Nettle import"),
    ("tool/Export", "qaxutil profile export", "Nettle export program"),
    ("tool/ExportJson", "qaxutil profile export --format json", "Nettle export program"),
    ("tool/ExportTextconv", "qaxutil profile export --textconv", "Nettle export program"),
    ("tool/Rekey", "qaxutil profile rekey", "Nettle rekey program"),
    ("tool/ImportReplace", "qaxutil profile import --replace", "Nettle import program"),
    ("tool/Edit", "qaxutil profile edit", "Nettle edit program, same editor"),
)


def plain_run_name(name):
    """Drops what Google Benchmark appends to a name ("/min_time:0.200", "/manual_time")."""
    return "/".join(part for part in name.split("/")
                    if part not in ("manual_time", "real_time") and ":" not in part)


class Row:
    def __init__(self, name, run):
        self.operation, _, self.argument = name.partition("/")[2].partition("/")
        self.operation = name.split("/")[0] + "/" + self.operation
        self.error = run.get("error_message", "error") if run.get("error_occurred") else None
        self.counters = {key: value for key, value in run.items() if key not in STANDARD_KEYS}
        calls = self.counters.get("calls_per_iteration", 1)
        seconds = run["real_time"] * TIME_UNITS[run["time_unit"]] if not self.error else None
        self.is_memory = "peak_growth_bytes" in self.counters
        if self.is_memory:
            self.own = self.counters["peak_growth_bytes"]
            self.baseline = self.counters.get("baseline_peak_growth_bytes")
        else:
            self.own = seconds / calls if seconds is not None else None
            baseline = self.counters.get("baseline_seconds")
            self.baseline = baseline / calls if baseline is not None else None

    @property
    def ratio(self):
        return self.baseline / self.own if self.own and self.baseline is not None else None


def load_rows(paths):
    """The median row of every benchmark, in the order of the files and of registration."""
    rows = []
    for file_index, path in enumerate(paths):
        with open(path, encoding="utf-8") as stream:
            text = stream.read()
        # A benchmark program that a filter left with nothing to run writes nothing.
        if text.strip():
            for run in json.loads(text)["benchmarks"]:
                if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                    continue
                order = (file_index, run["family_index"], run["per_family_instance_index"])
                rows.append((order, Row(plain_run_name(run["run_name"]), run)))
    return {(row.operation, row.argument): row for _, row in sorted(rows, key=lambda r: r[0])}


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


def print_columns(header, lines):
    """Prints the lines as left-aligned columns under the header and a rule."""
    widths = [max(len(line[i]) for line in lines + [header]) for i in range(len(header))]
    for line in [header, tuple("-" * width for width in widths)] + lines:
        print("  ".join(cell.ljust(width) for cell, width in zip(line, widths)).rstrip())

def row_cells(row):
    """The median, baseline and ratio cells of a row."""
    if row is None:
        return ("", "", "")
    if row.error:
        return ("error: " + row.error, "", "")
    show = format_bytes if row.is_memory else format_time
    return (show(row.own), show(row.baseline) if row.baseline is not None else "",
            format_ratio(row.ratio) if row.ratio is not None else "")


def print_table(runs):
    """Every row of the first run (then those only the second has), the runs side by side."""
    keys = list(runs[0]) + [key for run in runs[1:] for key in run if key not in runs[0]]
    lines = []
    for key in keys:
        cells = tuple(cell for run in runs for cell in row_cells(run.get(key)))
        first = next(run[key] for run in runs if key in run)
        counters = " ".join(f"{name}={format_counter(value)}"
                            for name, value in sorted(first.counters.items())
                            if name not in COLUMN_COUNTERS) if not first.error else ""
        lines.append(key + cells + (counters,))
    columns = ("median", "baseline", "ratio")
    header = (("operation", "size") +
              (columns if len(runs) == 1 else
               tuple(f"{name} {index + 1}" for index in range(len(runs)) for name in columns)) +
              ("counters",))
    print_columns(header, lines)


def measured(rows, operation, argument):
    row = rows.get((operation, argument))
    return row if row is not None and not row.error else None


def per_item_growth(rows, operation, small_count, large_count, description):
    """A target that the time per item at the large count be at most twice that at the small."""
    small = measured(rows, operation, str(small_count))
    large = measured(rows, operation, str(large_count))
    if not (small and large):
        return description, "not measured", None
    growth = (large.own / large_count) / (small.own / small_count)
    return description, f"{growth:.2f}x", growth <= 2.0


def check_targets(rows):
    """Yields (description, figure text, met, or None when not measured)."""
    for operation in ("cipher/EncryptBuffer", "cipher/DecryptBuffer"):
        for size in ("4096", "1048576"):
            row = measured(rows, operation, size)
            yield (f"{operation} {size} B at least 0.95 of Nettle",
                   f"{row.ratio:.2f}" if row else "not measured",
                   row.ratio >= 0.95 if row else None)

    for size in ("10000", "100000"):
        row = measured(rows, "profile/ReadSection", size)
        yield (f"profile/ReadSection {size} entries at most 3x the raw Nettle floor",
               f"{row.own / row.baseline:.2f}x" if row else "not measured",
               row.own <= 3 * row.baseline if row else None)
        peer = measured(rows, "peer/ReadSectionConfigparser", size)
        yield (f"profile/ReadSection {size} entries faster than configparser on the plain twin",
               f"{peer.own / row.own:.2f}x as fast" if row and peer else "not measured",
               row.own < peer.own if row and peer else None)

    for size in SCALING_SIZES:
        row = measured(rows, "profile/ReadStruct", size)
        parses = row.counters.get("parses_per_call") if row else None
        yield (f"profile/ReadStruct {size} entries at most {OWN_LIMIT}x the plain read, no parse",
               f"{row.own / row.baseline:.2f}x, {parses:g} parses per call" if row
               else "not measured",
               row.own <= OWN_LIMIT * row.baseline and parses == 0 if row else None)
        row = measured(rows, "profile/WriteString", size)
        yield (f"profile/WriteString {size} entries at most {OWN_LIMIT}x the bare write, fsync,"
               " rename and folder fsync",
               f"{row.own / row.baseline:.2f}x" if row else "not measured",
               row.own <= OWN_LIMIT * row.baseline if row else None)

    row = measured(rows, "profile/WriteStringGrowing", "10000")
    worst = row.counters.get("worst_tenth_ratio") if row else None
    yield (f"profile/WriteStringGrowing 0 to 10,000 entries: every tenth at most {OWN_LIMIT}x the"
           " replace of the file's bytes",
           f"worst {worst:.2f}x, first {row.counters['first_tenth_ratio']:.2f}x, last"
           f" {row.own / row.baseline:.2f}x" if row else "not measured",
           worst <= OWN_LIMIT if row else None)

    yield from command_targets(rows, "tool/ProfileList", "qaxutil profile list", LIST_SIZES)
    for size in LIST_SIZES:
        yield peak_growth_target(rows, "memory/ProfileList", "qaxutil profile list", size)

    for size in ("10000", "100000"):
        row = measured(rows, "memory/ReadSection", size)
        yield (f"memory/ReadSection {size} entries: peak at most 3x the file's size",
               f"{row.own / row.counters['file_bytes']:.2f}x" if row else "not measured",
               row.own <= 3 * row.counters["file_bytes"] if row else None)

    for operation, most in SCALING_LIMITS.items():
        exponents = scaling_exponents(rows, operation)
        yield (f"{operation} exponent at most {most} between every two sizes",
               " ".join(f"{e:.2f}" for e in exponents) if exponents else "not measured",
               max(exponents) <= most if exponents else None)

    yield per_item_growth(rows, "registry/ParseKeysThenDeletions", 1000, 40000,
                          ".reg keys and deletions: time per key at 40,000 at most 2x that at 1,000")

    row = measured(rows, "memory/ParseRegistryDeepKey", "32000")
    description = ".reg key of 32,000 parts: heap peak at most 10x the file's size"
    if row:
        growth = row.own / row.counters["file_bytes"]
        yield description, f"{format_bytes(row.own)}, {growth:.1f}x", growth <= 10.0
    else:
        yield description, "not measured", None

    row = measured(rows, "profile/ReadSectionOverclaimed", "60")
    yield ("ReadSection of 60 size keys claiming 256 MiB at least 0.5 of the section as written",
           f"{row.ratio:.2f}" if row else "not measured", row.ratio >= 0.5 if row else None)

    for size in ("10000", "100000"):
        row = measured(rows, "tool/ImportIni", size)
        yield (f"qaxutil profile import of {size} entries at most {OWN_LIMIT}x the Nettle floor",
               f"{1 / row.ratio:.2f}x" if row else "not measured",
               row.ratio >= 1 / OWN_LIMIT if row else None)
        replaces = row.counters.get("replaces_per_import") if row else None
        yield (f"qaxutil profile import of {size} entries in one replace",
               "not measured" if replaces is None else f"{replaces:g} replaces per import",
               None if replaces is None else replaces == 1)

    yield from whole_profile_targets(rows)

    for operation in ("profile/ReadStruct", "profile/ReadInt", "profile/ReadSection",
                      "profile/ReadSectionNames"):
        row = measured(rows, operation, "10000")
        parses = row.counters.get("parses_per_call") if row else None
        yield (f"{operation} on an unchanged file does not re-parse it",
               "not measured" if parses is None else f"{parses:g} parses per call",
               None if parses is None else parses == 0)


# The whole-profile commands, whole processes beside their floors (bench/tool_whole_bench.cpp).
WHOLE_COMMANDS = (("tool/Export", "qaxutil profile export"),
                  ("tool/ExportJson", "qaxutil profile export --format json"),
                  ("tool/ExportTextconv", "qaxutil profile export --textconv"),
                  ("tool/Rekey", "qaxutil profile rekey"),
                  ("tool/ImportReplace", "qaxutil profile import --replace"),
                  ("tool/Edit", "qaxutil profile edit"))
WHOLE_SIZES = ("10000", "100000", "300000")
LIST_SIZES = ("10000", "100000")
# The peak memory rows of the whole-profile commands: (row, command).
WHOLE_PEAKS = (("memory/Export", "qaxutil profile export"),
               ("memory/Rekey", "qaxutil profile rekey"),
               ("memory/ImportReplace", "qaxutil profile import --replace"),
               ("memory/Edit", "qaxutil profile edit"))


def command_targets(rows, operation, command, sizes):
    """The command at most 2x its floor at every size, and no worse beside its floor at the
    largest size than at the smallest (linear)."""
    for size in sizes:
        row = measured(rows, operation, size)
        yield (f"{command} {size} entries (whole process) at most 2x its floor",
               f"{row.own / row.baseline:.2f}x" if row else "not measured",
               row.own <= 2 * row.baseline if row else None)
    small = measured(rows, operation, sizes[0])
    large = measured(rows, operation, sizes[-1])
    yield (f"{command}: no worse beside its floor at {sizes[-1]} entries than at {sizes[0]}",
           f"{large.own / large.baseline:.2f}x against {small.own / small.baseline:.2f}x"
           if small and large else "not measured",
           large.own / large.baseline <= 1.1 * small.own / small.baseline
           if small and large else None)


def peak_growth_target(rows, operation, command, size):
    """What the command adds to its peak resident size at rest at most 2x the file; the whole
    peak and the floor's growth beside it."""
    row = measured(rows, operation, size)
    if not row:
        return (f"{command} {size} entries: peak resident growth at most 2x the file's",
                "not measured", None)
    file_bytes = row.counters["file_bytes"]
    return (f"{command} {size} entries: peak resident growth at most 2x the file's",
            f"{row.own / file_bytes:.2f}x (the floor's: {row.baseline / file_bytes:.2f}x;"
            f" the whole peak {row.counters['peak_bytes'] / file_bytes:.2f}x)",
            row.own <= 2 * file_bytes)


def whole_profile_targets(rows):
    """Each whole-profile command at most 2x its floor at every size and linear, the peak
    growth of export and edit at most 2x the file."""
    for operation, command in WHOLE_COMMANDS:
        yield from command_targets(rows, operation, command, WHOLE_SIZES)
    for operation, command in WHOLE_PEAKS:
        for size in WHOLE_SIZES:
            yield peak_growth_target(rows, operation, command, size)


SCALING_SIZES = ("1000", "10000", "100000", "300000")
# The most our time may be of its floor's where the floor is the physical work under it.
OWN_LIMIT = 1.5
# Listings and writes go through the whole file: linear. A single read finds its entry at once.
SCALING_LIMITS = {"profile/ReadSection": 1.4, "profile/WriteString": 1.4,
                  "profile/ReadStruct": 0.25}


def scaling_exponents(rows, operation):
    found = [(int(size), row.own) for size in SCALING_SIZES
             if (row := measured(rows, operation, size))]
    return [math.log(t2 / t1) / math.log(n2 / n1)
            for (n1, t1), (n2, t2) in zip(found, found[1:])]


def print_scaling(rows):
    header = ("operation",) + tuple(f"{int(size):,}" for size in SCALING_SIZES) + ("exponents",)
    lines = []
    for operation in SCALING_LIMITS:
        times = [measured(rows, operation, size) for size in SCALING_SIZES]
        lines.append((operation,) + tuple(format_time(row.own) if row else "" for row in times) +
                     (" ".join(f"{e:.2f}" for e in scaling_exponents(rows, operation)),))
    print_columns(header, lines)


def describe_figures(rows):
    """Yields the figures that have no target but are reported: rates and peak memory."""
    for operation in ("module/GetClassObjectAndRelease", "module/LaunchRegisteredUninstall"):
        row = measured(rows, operation, "")
        if row:
            yield f"{operation}: {format_counter(1 / row.own)} calls per second"
    for size in SCALING_SIZES:
        row = measured(rows, "profile/ReadStruct", size)
        if row and "stat_seconds" in row.counters:
            stat = row.counters["stat_seconds"]
            yield (f"profile/ReadStruct {size} entries: {format_time(row.own)}, of which the one"
                   f" check of the file's identity (a stat of its path) {format_time(stat)};"
                   f" {format_time(row.own - stat)} beside it")
    # The tool's commands beside the platform's part of them alone, both against the same floor.
    for operation, platform_operation, command, part in (
            ("tool/ImportIni", "tool/ImportPlatformWrites", "import",
             "the platform's writes of the enciphered lines alone"),
            ("tool/ProfileList", "tool/PlatformSectionList", "list",
             "the platform's section call alone (parse, index, the lines copied out)")):
        for size in ("10000", "100000"):
            row = measured(rows, operation, size)
            platform = measured(rows, platform_operation, size)
            if row and platform:
                yield (f"qaxutil profile {command} {size} entries: {format_time(row.own)}, the"
                       f" Nettle floor {format_time(row.baseline)}; {part}"
                       f" {format_time(platform.own)}, {platform.own / platform.baseline:.2f}x"
                       " the floor")
    for size in LIST_SIZES:
        row = measured(rows, "memory/ProfileList", size)
        if row:
            file_bytes = row.counters["file_bytes"]
            platform = row.counters["platform_peak_growth_bytes"]
            yield (f"memory/ProfileList {size} entries: peak resident growth"
                   f" {format_bytes(row.own)} for a file of {format_bytes(file_bytes)}"
                   f" ({row.own / file_bytes:.2f}x), whole peak"
                   f" {format_bytes(row.counters['peak_bytes'])}; the raw floor's growth"
                   f" {format_bytes(row.baseline)} ({row.baseline / file_bytes:.2f}x); the"
                   f" platform's section call alone {format_bytes(platform)}"
                   f" ({platform / file_bytes:.2f}x)")
    for size in ("10000", "100000"):
        row = measured(rows, "memory/ReadSection", size)
        if row:
            file_bytes = row.counters["file_bytes"]
            plain_bytes = row.counters["baseline_file_bytes"]
            yield (f"memory/ReadSection {size} entries: peak resident growth"
                   f" {format_bytes(row.own)} for a file of {format_bytes(file_bytes)}"
                   f" ({row.own / file_bytes:.1f}x); plain: {format_bytes(row.baseline)} for"
                   f" {format_bytes(plain_bytes)} ({row.baseline / plain_bytes:.1f}x)")


def series_points(rows, operation):
    """(entries, own seconds, floor seconds) at every size measured."""
    points = []
    for size in sorted({argument for op, argument in rows if op == operation and argument},
                       key=int):
        row = measured(rows, operation, size)
        if row and row.baseline:
            points.append((int(size), row.own, row.baseline))
    return points


COLOURS = ("#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#e377c2",
           "#7f7f7f", "#bcbd22", "#17becf", "#000000")


def write_svg(runs, path):
    """Time per call against entries, log-log, one panel a run side by side on the same axes:
    ours solid, each floor dashed in the same colour."""
    drawn = [(operation, label, floor) for operation, label, floor in PICTURE_SERIES
             if any(series_points(rows, operation) for rows in runs)]
    if not drawn:
        return
    panel, gap, left, legend, top, bottom = 400, 60, 70, 300, 40, 50
    width = left + len(runs) * panel + (len(runs) - 1) * gap + legend
    height = max(470, top + 14 + len(drawn) * 40 + bottom)
    points = [p for rows in runs for operation, _, _ in drawn
              for p in series_points(rows, operation)]
    xs = [n for n, _, _ in points]
    ys = [t for _, own, floor in points for t in (own, floor)]
    x_low, x_high = math.floor(math.log10(min(xs))), math.ceil(math.log10(max(xs)))
    y_low, y_high = math.floor(math.log10(min(ys))), math.ceil(math.log10(max(ys)))
    x_high, y_high = max(x_high, x_low + 1), max(y_high, y_low + 1)

    def y_of(t):
        return height - bottom - (math.log10(t) - y_low) / (y_high - y_low) * (height - top - bottom)

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"'
             f' viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="12">',
             f'<rect width="{width}" height="{height}" fill="white"/>']

    def grid(x1, y1, x2, y2, label_x, label_y, anchor, label):
        parts.append(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}"'
                     ' stroke="#ddd"/>')
        parts.append(f'<text x="{label_x:.1f}" y="{label_y:.1f}" text-anchor="{anchor}">'
                     f'{label}</text>')

    for run_index, rows in enumerate(runs):
        start = left + run_index * (panel + gap)

        def x_of(n, start=start):
            return start + (math.log10(n) - x_low) / (x_high - x_low) * panel

        for power in range(x_low, x_high + 1):
            x = x_of(10 ** power)
            grid(x, top, x, height - bottom, x, height - bottom + 16, "middle", f"{10 ** power:,}")
        for power in range(y_low, y_high + 1):
            y = y_of(10 ** power)
            grid(start, y, start + panel, y, start - 6, y + 4, "end", format_time(10 ** power))
        parts.append(f'<text x="{start + panel / 2:.0f}" y="{top - 14}" text-anchor="middle"'
                     f' font-weight="bold">{f"run {run_index + 1}" if len(runs) > 1 else ""}'
                     '</text>')
        parts.append(f'<text x="{start + panel / 2:.0f}" y="{height - 12}"'
                     ' text-anchor="middle">entries in the profile</text>')
        for index, (operation, _, _) in enumerate(drawn):
            colour = COLOURS[index % len(COLOURS)]
            series = series_points(rows, operation)
            for column, dash in ((1, ""), (2, ' stroke-dasharray="5,4"')):
                line = " ".join(f"{x_of(p[0]):.1f},{y_of(p[column]):.1f}" for p in series)
                parts.append(f'<polyline points="{line}" fill="none" stroke="{colour}"'
                             f' stroke-width="2"{dash}/>')
                for p in series:
                    parts.append(f'<circle cx="{x_of(p[0]):.1f}" cy="{y_of(p[column]):.1f}"'
                                 f' r="3" fill="{colour if column == 1 else "white"}"'
                                 f' stroke="{colour}"/>')
    parts.append(f'<text x="16" y="{(top + height - bottom) / 2:.0f}" text-anchor="middle"'
                 f' transform="rotate(-90 16 {(top + height - bottom) / 2:.0f})">time per call'
                 '</text>')
    for index, (_, label, floor) in enumerate(drawn):
        colour = COLOURS[index % len(COLOURS)]
        y = top + 14 + index * 40
        x = width - legend + 14
        parts.append(f'<line x1="{x}" y1="{y}" x2="{x + 24}" y2="{y}" stroke="{colour}"'
                     ' stroke-width="2"/>')
        parts.append(f'<text x="{x + 30}" y="{y + 4}">{label}</text>')
        parts.append(f'<line x1="{x}" y1="{y + 16}" x2="{x + 24}" y2="{y + 16}" stroke="{colour}"'
                     ' stroke-width="2" stroke-dasharray="5,4"/>')
        parts.append(f'<text x="{x + 30}" y="{y + 20}" fill="#555">{floor}</text>')
    parts.append("</svg>")
    with open(path, "w", encoding="utf-8") as stream:
        stream.write("\n".join(parts) + "\n")


STATES = {True: "met", False: "MISSED", None: "n/a"}


def report(runs):
    """Prints the tables, the targets (each run's state side by side) and the figures without a
    target."""
    print_table(runs)
    for index, rows in enumerate(runs):
        # A second run of some rows may hold none of the scaling table's.
        if index > 0 and not any(measured(rows, operation, size) for operation in SCALING_LIMITS
                                 for size in SCALING_SIZES):
            continue
        print()
        if len(runs) > 1:
            print(f"run {index + 1}:")
        print_scaling(rows)
    print()
    if len(runs) > 1:
        print("targets, met or missed in " + " | ".join(f"run {i + 1}" for i in range(len(runs))))
    missed = [0] * len(runs)
    for checks in zip(*(check_targets(rows) for rows in runs)):
        states = "|".join(f"{STATES[met]:>6}" for _, _, met in checks)
        figures = " | ".join(figure for _, figure, _ in checks)
        for index, (_, _, met) in enumerate(checks):
            missed[index] += met is False
        print(f"[{states}] {checks[0][0]}: {figures}")
    for index, rows in enumerate(runs):
        for description in describe_figures(rows):
            print(f"[  info] {f'run {index + 1}: ' if len(runs) > 1 else ''}{description}")
    print()
    for index, count in enumerate(missed):
        run = f"run {index + 1}: " if len(runs) > 1 else ""
        print(f"{run}{count} target(s) missed" if count else f"{run}every measured target met")


PAGE_BEGIN = "<!-- begin: written by scripts/bench -->"
PAGE_END = "<!-- end: written by scripts/bench -->"


def write_page(text, path):
    """Puts the report between the page's two markers, with what it was measured on, so that the
    page's figures are always those of the latest run."""
    with open(path, encoding="utf-8") as stream:
        page = stream.read()
    before, begin, rest = page.partition(PAGE_BEGIN)
    _, end, after = rest.partition(PAGE_END)
    if not (begin and end):
        raise SystemExit(f"report.py: {path} lacks the markers {PAGE_BEGIN} and {PAGE_END}")
    # No commit named: a rebase gives the measured tree another one; the page's own history
    # says which tree it was.
    measured_on = (f"Run of {datetime.datetime.now(datetime.timezone.utc):%Y-%m-%d %H:%M} UTC,"
                   f" {os.cpu_count()} processors, load average {os.getloadavg()[0]:.1f} at the"
                   " end.")
    block = f"{begin}\n{measured_on}\n\n```text\n{text.rstrip()}\n```\n{end}"
    # A new file beside the page, put in its place whole, with the page's mode.
    descriptor, scratch = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(path)),
                                           prefix=".report-", suffix=".tmp")
    try:
        with os.fdopen(descriptor, "w", encoding="utf-8") as stream:
            stream.write(before + block + after)
        shutil.copymode(path, scratch)
        os.replace(scratch, path)
    except BaseException:
        os.unlink(scratch)
        raise


def main(arguments):
    # --svg PATH writes the picture of the scaling table there, --page PATH the report into that
    # page; the files after --then are a second run, shown beside the first.
    paths = {"--svg": None, "--page": None}
    while len(arguments) >= 2 and arguments[0] in paths:
        paths[arguments[0]], arguments = arguments[1], arguments[2:]
    groups = [[]]
    for argument in arguments:
        if argument == "--then":
            groups.append([])
        else:
            groups[-1].append(argument)
    runs = [load_rows(group) for group in groups]
    text = io.StringIO()
    with contextlib.redirect_stdout(text):
        report(runs)
    print(text.getvalue(), end="")
    # The page first: it names the commit, which the picture's new bytes would mark as changed.
    if paths["--page"]:
        write_page(text.getvalue(), paths["--page"])
    if paths["--svg"]:
        write_svg(runs, paths["--svg"])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
