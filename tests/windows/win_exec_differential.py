#!/usr/bin/env python3
"""Runs one table of command lines, and random ones from a fixed seed, through our Linux WinExec
and through the system's own under Wine, and compares line by line what each started: its result
and the arguments that the started program got (its own name first).

Arguments: the Linux host and argument printer, the Windows host and argument printer, the Wine
program, and a scratch folder. Each host starts the lines from a folder of its own that holds the
same programs under the same names, so that one line means the same on both systems."""

import os
import random
import select
import shutil
import stat
import subprocess
import sys
import time

PRINTER_NAMES = ["sub/argv.exe", "sub dir/argv.exe", "bin/qaxargv.exe"]
# Windows adds ".exe" to a name that has none; Linux programs carry no such suffix.
LINUX_ONLY_NAMES = ["sub/argv"]

FIXED_LINES = [
    # A quoted program, with text glued to its closing quote.
    r'"sub dir\argv.exe" a b',
    r'"sub dir\argv.exe"a b',
    r'"sub dir\argv.exe"/S',
    r'"sub dir\argv.exe"a"b c" d',
    r'"sub dir\argv.exe"a"b c',
    r'"sub\argv.exe"',
    # An unquoted program with blanks: the readings in turn ("sub" is a folder).
    r'sub dir\argv.exe a b',
    r'sub dir\argv.exe',
    # Backslashes, quotes, doubled quotes, empty arguments, tabs, characters a shell would take.
    r'sub\argv.exe a\"b c\\" d',
    r'sub\argv.exe a\\\"b',
    r'sub\argv.exe a\\\\"b c" d',
    r'sub\argv.exe a\b\\c',
    r'sub\argv.exe "a""b c" d',
    r'sub\argv.exe """"',
    r'sub\argv.exe "" x',
    r'sub\argv.exe a" b',
    'sub\\argv.exe tail\\',
    'sub\\argv.exe\tx\t y ',
    r'sub\argv.exe ^ %PATH% & | ; < > $HOME `x` *',
    # No ".exe", and a program found through PATH.
    r'sub\argv',
    r'sub\argv a',
    r'qaxargv.exe from path',
    # Lines that name no program.
    '',
    r' sub\argv.exe a',
    '\tsub\\argv.exe a',
    r'"sub\argv.exe',
    r'"sub\argv.exe a b',
    r'sub"\argv.exe" x',
    r'sub\ar"gv.exe x',
    # Missing files and folders, folders, a file that is no program, an empty quoted name.
    r'nofolder\x.exe',
    r'"nofolder\x.exe" a',
    r'sub\absent.exe',
    r'sub\argv.exe\below',
    r'absent-program-anywhere.exe',
    r'.\folder',
    r'.\folder a',
    r'".\folder"',
    r'.\notprog.txt',
    r'""',
    r'"" a',
]

RANDOM_SEED = 20270104
RANDOM_COUNT = 300
RANDOM_ALPHABET = ["a", "b", "\\", '"', " ", "\t"]
RANDOM_PREFIXES = [r'"sub dir\argv.exe"', r'"sub dir\argv.exe" ', r"sub\argv.exe ",
                   r"sub dir\argv.exe ", r"sub\argv.exe"]

STARTED_DEADLINE = 20.0


def documented_name(line):
    """The program's name as Microsoft documents its C runtime's reading: up to the first blank
    outside quotes; quotes only keep blanks in it."""
    quoted = False
    for at, character in enumerate(line):
        if character == '"':
            quoted = not quoted
        elif character in " \t" and not quoted:
            return line[:at]
    return line


def wine_reads_name_otherwise(line):
    """Wine's C runtime reads a backslash before a quote, and a doubled quote, in the program's
    name as it reads them in an argument, which Microsoft's documentation says it does not: such
    lines are compared on their result alone."""
    name = documented_name(line)
    return '""' in name or '\\"' in name


def random_lines():
    chooser = random.Random(RANDOM_SEED)
    lines = []
    for _ in range(RANDOM_COUNT):
        tail = "".join(chooser.choice(RANDOM_ALPHABET) for _ in range(chooser.randint(0, 12)))
        lines.append(chooser.choice(RANDOM_PREFIXES) + tail)
    return lines


def make_folder(folder, printer, names):
    os.makedirs(os.path.join(folder, "folder"))
    for name in names:
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(printer, path)
        os.chmod(path, stat.S_IRWXU)
    # Executable on Linux, so that what refuses it is its content, as on Windows.
    notprog = os.path.join(folder, "notprog.txt")
    with open(notprog, "w") as file:
        file.write("no program\n")
    os.chmod(notprog, stat.S_IRWXU)


class Side:
    """One host, started once, fed one line at a time."""

    def __init__(self, name, command, folder, environment):
        self.name = name
        self.folder = folder
        self.process = subprocess.Popen(command, cwd=folder, env=environment,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        universal_newlines=True)

    def start(self, line):
        """The result of WinExec, and the started program's arguments (None when none started)."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        # One answer a line is asked for, so nothing waits in the pipe's buffer unseen.
        ready, _, _ = select.select([self.process.stdout], [], [], STARTED_DEADLINE)
        answer = self.process.stdout.readline() if ready else ""
        if not answer:
            raise RuntimeError(f"{self.name} host gave no answer to {line!r}")
        result = int(answer.strip())
        if result <= 31:
            return result, None
        output = os.path.join(self.folder, "argv.txt")
        deadline = time.monotonic() + STARTED_DEADLINE
        while not os.path.exists(output):
            if time.monotonic() > deadline:
                return result, ["<the started program wrote nothing>"]
            time.sleep(0.005)
        with open(output, "rb") as file:
            arguments = file.read().decode("utf-8", "replace").split("\n")[:-1]
        os.remove(output)
        # The program's own name with the folder separator each system shows.
        if arguments:
            arguments[0] = arguments[0].replace("\\", "/")
        return result, arguments

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=STARTED_DEADLINE)


def main():
    linux_host, linux_printer, windows_host, windows_printer, scratch = map(
        os.path.abspath, sys.argv[1:5] + sys.argv[6:7])
    wine = sys.argv[5]
    shutil.rmtree(scratch, ignore_errors=True)
    linux_folder = os.path.join(scratch, "linux")
    windows_folder = os.path.join(scratch, "windows")
    make_folder(linux_folder, linux_printer, PRINTER_NAMES + LINUX_ONLY_NAMES)
    make_folder(windows_folder, windows_printer, PRINTER_NAMES)

    linux_environment = dict(os.environ, PATH=os.path.join(linux_folder, "bin") + ":/usr/bin:/bin")
    windows_bin = "Z:" + os.path.join(windows_folder, "bin").replace("/", "\\")
    windows_environment = dict(os.environ, WINEPATH=windows_bin)
    # Windows looks in the starter's own folder first: the host starts from the folder it serves.
    shutil.copy(windows_host, windows_folder)
    windows_host = os.path.join(windows_folder, os.path.basename(windows_host))
    sides = [Side("Linux", [linux_host], linux_folder, linux_environment),
             Side("Windows", [wine, windows_host], windows_folder, windows_environment)]

    lines = FIXED_LINES + random_lines()
    differences = 0
    started = 0
    results_only = 0
    for line in lines:
        linux, windows = (side.start(line) for side in sides)
        started += linux[1] is not None
        if wine_reads_name_otherwise(line):
            results_only += 1
            linux, windows = linux[0], windows[0]
        if linux != windows:
            differences += 1
            print(f"differs: {line!r}\n  Linux:   {linux}\n  Windows: {windows}")
    for side in sides:
        side.close()
    print(f"{len(lines)} command lines, {started} of them started the program, {results_only} "
          f"compared on their result alone; {differences} differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
