#!/usr/bin/env python3
"""Runs a MATLAB deliverable through its stand-in MATLAB host, which loads it
by its path as MATLAB would, and checks what it gives back:

    run_host.py --platform P --release R --driver HOST --mex FILE [--also NAME=FILE ...]
                [--wine WINE | --qemu QEMU] [--native-driver HOST --native-mex MEXFILE]
                [--examples TABLE] [--work DIR] CHECK

FILE is Calvorin's MEX-file, each --also another MEX-file of the same
platform (calvorin_ranks=..., calvorin_crowding=..., calvorin_select=...);
the native build's other MEX-files stand beside MEXFILE, as <name>.mexa64.

The host is calvorin-mexhost (Windows, under Wine; Linux, with dlopen) or
calvorin-machohost (both Macs, through our Mach-O loader; the Apple silicon
file under qemu). CHECK is one of:
  prefix        make the Wine prefix (WINEPREFIX) if it is not there yet
  examples      the argument checks, and the hand-worked sorts of TABLE (the
                table the core, calvorin-sort and Octave tests share)
  random        random populations, against the same sources built natively
  chain         a chain of 2000 fronts, each row dominating the next
  sweep         every host allocation of a call (arrays and host memory)
                failing in turn: each ends the call, and nothing of the file's
                is left behind
  single_front  one front of 100000 rows: 4999950000 comparisons, modulo 2^32
                in the Windows file
  selection     the other MEX-files: the worked cases of their help texts,
                a refusal each, the constrained selection and NSGA-III's,
                every one with each host allocation failing in turn; and
                calvorin_select on random populations, against the native
                build
  loader        the Mach-O loader refuses a truncated copy, a copy for the
                other CPU and a copy with an import it does not provide
Prints what is wrong and exits 1, or exits 0."""

import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

from abi import API_VERSION, PLATFORMS, release_number

INPUT_MESSAGE = "error: Only one input is required."
OUTPUT_MESSAGE = "error: Three outputs are required."
MATRIX_MESSAGE = "error: There is error in input matrix!"
HOST_MEMORY = "error: Out of memory in the host."


class Host:
    """How to start the deliverable's host, and how it names a file."""

    def __init__(self, args):
        self.args = args
        self.launcher = [args.wine] if args.wine else [args.qemu] if args.qemu else []
        self.macho = args.platform.startswith("mac")

    def path(self, path):
        """Wine maps the whole file system to drive Z:."""
        if self.args.wine:
            return "Z:" + os.path.abspath(path).replace("/", "\\")
        return os.path.abspath(path)

    def run(self, *options, mex=None, accept=(0,)):
        command = [*self.launcher, self.args.driver, self.path(mex or self.args.mex), *options]
        return run_host(command, "through the host " + " ".join(options), accept)

    def native(self, *options, function="Calvorin"):
        mex = self.args.native_mex
        if function != "Calvorin":
            mex = os.path.join(os.path.dirname(mex), function + ".mexa64")
        return run_host([self.args.native_driver, mex, *options], "natively " + " ".join(options))


def run_host(command, what, accept=(0,)):
    """The host's printed lines; a host that exits otherwise than `accept`
    has found something left alive or malformed, and says so. Output goes
    through a file, not a pipe: the services Wine starts inherit it and would
    hold a pipe open long after the host has exited."""
    with tempfile.TemporaryFile("w+") as output:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                              timeout=900)
        output.seek(0)
        text = output.read()
    if done.returncode not in accept:
        raise RuntimeError(f"{what}: exit {done.returncode}\n{text[-4000:]}")
    return done.returncode, text.splitlines()


def result(lines):
    """What the MATLAB caller sees: the outputs, or the error message."""
    return [line for line in lines if line.startswith(("fronts:", "count:", "frontCount:", "error:"))]


# --- Wine's server ------------------------------------------------------------
def wine_server(args):
    for name in ("wineserver64", "wineserver"):
        server = os.path.join(os.path.dirname(args.wine), name)
        if os.access(server, os.X_OK):
            return server
    return shutil.which("wineserver") or "wineserver"


def start_server(args):
    """Without a server, each Wine process starts Wine's server and services
    anew. One kept up for the whole check, once any earlier one has gone,
    makes each process take a moment."""
    server = wine_server(args)
    subprocess.run([server, "--wait"], stdin=subprocess.DEVNULL, timeout=120)
    return subprocess.Popen([server, "--foreground", "--persistent"], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop_server(args, server):
    """Ends the server and the Wine processes of this prefix, all started by
    this check."""
    subprocess.run([wine_server(args), "--kill"], stdin=subprocess.DEVNULL, timeout=60)
    server.wait(timeout=60)


def check_prefix(host):
    prefix = os.environ.get("WINEPREFIX")
    if not host.args.wine or not prefix:
        return ["a Wine prefix needs --wine and WINEPREFIX"]
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        with tempfile.TemporaryFile() as output:
            subprocess.run([host.args.wine, "wineboot", "--init"], stdin=subprocess.DEVNULL, stdout=output,
                           stderr=subprocess.STDOUT, timeout=300, check=True)
    return []


# --- The checks ---------------------------------------------------------------
def worked_examples(path):
    """The shared table: (name, rows as text, expected lines) per case."""
    cases = []
    with open(path) as table:
        for line in table:
            keyword, _, rest = line.strip().partition(" ")
            if keyword == "example":
                cases.append([rest, [], [], None, None])
            elif keyword == "row":
                cases[-1][1].append(rest)
            elif keyword == "front":
                cases[-1][2].append(f"[{rest}]")
            elif keyword == "comparisons":
                cases[-1][3] = rest
            elif keyword == "frontCount":
                cases[-1][4] = rest
    return [(name, "; ".join(rows), ["fronts: " + " ".join(fronts), f"count: {count}", f"frontCount: {nfronts}"])
            for name, rows, fronts, count, nfronts in cases]


# The gateway's own cases: driver options, and the lines the MATLAB caller
# would see.
ARGUMENT_CHECKS = [
    (["--matrix", "1 2", "--inputs", "0"], [INPUT_MESSAGE]),
    (["--matrix", "1 2", "--inputs", "2", "--outputs", "1"], [INPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "0"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "2"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "4", "--class", "char"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--class", "single"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "int32"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "logical"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "char"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "cell"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--sparse"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--complex"], [MATRIX_MESSAGE]),
    (["--shape", "0x0"], [MATRIX_MESSAGE]),
    (["--shape", "0x3"], [MATRIX_MESSAGE]),
    (["--shape", "3x0"], [MATRIX_MESSAGE]),
    (["--shape", "4294967297x2"], [MATRIX_MESSAGE]),
    (["--shape", "4x3x2"], [MATRIX_MESSAGE]),
    (["--shape", "1x1x5"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2; 2 1", "--pages", "2"], [MATRIX_MESSAGE]),
]


def release_line(host):
    return f"api: 0x{host.args.release:X} 0x{API_VERSION:08X}"


def check_examples(host):
    release = release_line(host)
    cases = ARGUMENT_CHECKS + [(["--matrix", rows], expected) for _, rows, expected in worked_examples(host.args.examples)]
    problems = []
    for options, expected in cases:
        _, lines = host.run(*options)
        if release not in lines:
            problems.append(f"{options}: no '{release}' in\n" + "\n".join(lines))
        if result(lines) != expected:
            problems.append(f"{options}: gave {result(lines)}, expected {expected}")
    return problems


def write_population(host, name, rows):
    os.makedirs(host.args.work, exist_ok=True)
    path = os.path.join(host.args.work, name)
    with open(path, "w") as file:
        file.write("".join(" ".join(row) + "\n" for row in rows))
    return path


def same_as_native(host, name, rows, *options):
    """Problems if the deliverable and the native build disagree on a
    population; every count here is far below 2^32, where all counters agree."""
    path = write_population(host, name, rows)
    _, through_host = host.run("--file", host.path(path), *options)
    _, native = host.native("--file", path, *options)
    if result(through_host) != result(native):
        return [f"{name}: through the host\n" + "\n".join(result(through_host))[:2000] +
                "\nnatively\n" + "\n".join(result(native))[:2000]]
    if not result(through_host) or not result(through_host)[0].startswith("fronts: "):
        return [f"{name}: no fronts: {through_host[:3]}"]
    return []


def random_rows(rows, columns, seed):
    """Coarse integer values, so that ties and duplicate rows are common, with
    a few NaN, infinities and negative zeros."""
    generator = random.Random(seed)
    special = ["nan", "inf", "-inf", "-0", "0"]
    return [[generator.choice(special) if generator.random() < 0.02 else str(generator.randint(0, 12))
             for _ in range(columns)] for _ in range(rows)]


def check_random(host):
    problems = []
    # Two and three objectives take the binary front search, five the
    # sequential one.
    for rows, columns, seed in ((3000, 2, 1), (3000, 3, 2), (2000, 5, 3)):
        problems += same_as_native(host, f"random-{rows}x{columns}.txt", random_rows(rows, columns, seed))
    return problems


def check_chain(host):
    problems = []
    for columns in (2, 5):
        rows = [[str(r)] * columns for r in range(1, 2001)]
        name = f"chain-2000x{columns}.txt"
        problems += same_as_native(host, name, rows)
        _, lines = host.run("--file", host.path(os.path.join(host.args.work, name)), "--brief")
        if "frontCount: 2000" not in lines:
            problems.append(f"{name}: {result(lines)[-1:]}, expected 2000 fronts")
    return problems


SWEEP_CASES = [
    ("binary", "1 2 / 2 1 / 3 3"),
    ("sequential", "1 1 1 1 / 2 2 2 2 / 3 3 3 3 / 1 2 3 4 / 4 3 2 1"),
]


def check_sweep(host):
    """The host fails each creation in turn itself and exits 1 on anything
    left behind; here only its summary lines are read."""
    problems = []
    for name, matrix in SWEEP_CASES:
        _, lines = host.run("--sweep", "--matrix", matrix)
        expected = [f"all clean, {HOST_MEMORY}", "sweep: the result afterwards is unchanged"]
        for text in expected:
            if not any(line.endswith(text) for line in lines):
                problems.append(f"{name}: no '{text}' in\n" + "\n".join(lines))
    return problems


def check_single_front(host):
    rows = [[str(r), str(-r), "0", "0"] for r in range(1, 100001)]
    path = write_population(host, "one-front-100000x4.txt", rows)
    _, lines = host.run("--file", host.path(path), "--brief")
    comparisons = 4999950000 % 2**32 if host.args.platform == "win64" else 4999950000
    expected = ["fronts: 1 holding 100000 rows, sizes 100000", f"count: {comparisons}", "frontCount: 1"]
    if result(lines) != expected:
        return [f"gave {result(lines)}, expected {expected}"]
    return []


# --- Bad files for the Mach-O loader ----------------------------------------
CPU_X86_64 = 0x01000007
CPU_ARM64 = 0x0100000C


def truncated(data):
    return data[:len(data) // 3]


def other_cpu(data):
    cpu = struct.unpack_from("<I", data, 4)[0]
    return data[:4] + struct.pack("<I", CPU_X86_64 if cpu == CPU_ARM64 else CPU_ARM64) + data[8:]


def unknown_import(data):
    """The same length, so every offset in the file still holds."""
    return data.replace(b"_mxGetM\0", b"_mxGetQ\0")


BAD_FILES = [
    ("truncated", truncated, "truncated"),
    ("other-cpu", other_cpu, "CPU"),
    ("unknown-import", unknown_import, "_mxGetQ"),
]


def check_loader(host):
    if not host.macho:
        return ["only the Mach-O host has a loader of its own"]
    with open(host.args.mex, "rb") as file:
        good = file.read()
    problems = []
    os.makedirs(host.args.work, exist_ok=True)
    for name, damage, cause in BAD_FILES:
        path = os.path.join(host.args.work, f"{name}-{os.path.basename(host.args.mex)}")
        with open(path, "wb") as file:
            file.write(damage(good))
        code, lines = host.run("--matrix", "1 2", mex=path, accept=(0, 1, 2))
        text = "\n".join(lines)
        if code != 2 or "cannot load" not in text or cause not in text:
            problems.append(f"{name}: exit {code}, expected 2 and a message naming '{cause}':\n{text[:1000]}")
        else:
            print(f"{name}: {lines[-1]}")
    return problems


# --- The other MEX-files -----------------------------------------------------
SELECT_P = "1 9; 2 4; 5 2; 9 1; 9 9; 10 3"
CROWDING_P = "1 9; 2 4; 5 2; 9 1; 9 9"
# Rows 3 and 5 violate by 1 in all, row 6 by 3; negative values are no
# violation.
VIOLATION = "0 -1; 0 0; 0.5 0.5; -2 0; 1 0; 3 -1"
# calvorin_select's NSGA-III example: the reference directions
# calvorin_reference_points(2, 4); the cut takes row 4, the one row on a line
# without members. Its distances are left out of the comparison: rows on
# their lines are 0 only to rounding, which differs between compilers.
REFERENCE_P = "0 4; 2 2; 4 0; 1 4; 3 3; 0.5 4.5; 5 5"
REFERENCE_Z = "0 1; 0.25 0.75; 0.5 0.5; 0.75 0.25; 1 0"


def double(rows, text):
    return f"double {rows}x1 [{'; '.join(text.split())}]"


# (function, driver options, the lines the caller sees), from the help texts.
SELECTION_CASES = [
    ("calvorin_ranks", ["--in", "cell", "1;2 | 3 | 4", "--outputs", "1"],
     [f"output 1: {double(4, '1 1 2 3')}"]),
    ("calvorin_ranks", ["--in", "cell", "1;1", "--outputs", "1"],
     ["error: calvorin_ranks: FRONTS must hold the row numbers 1 to 2, each exactly once (1 stands twice)",
      "identifier: calvorin:ranks:rows"]),
    ("calvorin_crowding", ["--in", "double", CROWDING_P, "--in", "cell", "1;2;3;4 | 5", "--outputs", "2"],
     [f"output 1: {double(5, 'Inf 1.375 1.25 Inf Inf')}", f"output 2: {double(5, '1 1 1 1 2')}"]),
    ("calvorin_crowding", ["--in", "double", CROWDING_P, "--in", "cell", "1;2;3;4", "--outputs", "1"],
     ["error: calvorin_crowding: P has 5 rows but FRONTS holds 4 row numbers",
      "identifier: calvorin:crowding:rowCount"]),
    ("calvorin_select", ["--in", "double", SELECT_P, "--in", "double", "3", "--outputs", "3"],
     [f"output 1: {double(3, '1 4 2')}", f"output 2: {double(6, '1 1 1 1 2 2')}",
      f"output 3: {double(6, 'Inf 1.375 1.25 Inf Inf Inf')}"]),
    ("calvorin_select", ["--in", "double", SELECT_P, "--in", "double", "4", "--in", "char", "Violation",
                         "--in", "double", VIOLATION, "--outputs", "3"],
     [f"output 1: {double(4, '1 2 4 3')}", f"output 2: {double(6, '1 1 2 1 2 3')}",
      f"output 3: {double(6, 'Inf 2 Inf Inf Inf Inf')}"]),
    ("calvorin_select", ["--in", "double", REFERENCE_P, "--in", "double", "4", "--in", "char", "Reference",
                         "--in", "double", REFERENCE_Z, "--outputs", "4"],
     [f"output 1: {double(4, '1 2 3 4')}", f"output 2: {double(7, '1 1 1 2 2 2 3')}"]),
    ("calvorin_select", ["--in", "double", REFERENCE_P, "--in", "double", "4", "--in", "char", "Reference",
                         "--in", "double", "0 1; 0 0", "--outputs", "1"],
     ["error: calvorin_select: no row of Z may be all zeros (row 2 is): it has no direction",
      "identifier: calvorin:select:referenceZero"]),
    ("calvorin_select", ["--in", "double", SELECT_P, "--in", "double", "7", "--outputs", "1"],
     ["error: calvorin_select: N must be a whole number from 0 to 6, the number of rows of P",
      "identifier: calvorin:select:survivors"]),
]


def outputs_or_error(lines):
    return [line for line in lines if line.startswith(("output ", "error:", "identifier:"))]


def check_selection(host):
    """Each case once, with the release and API version each file reports,
    and each allocation of a case that returns failing in turn; the driver
    exits 1 on anything left behind or malformed."""
    problems = []
    functions = dict(host.args.also)
    for name in sorted(set(functions) - {case[0] for case in SELECTION_CASES}):
        problems.append(f"{name}: no worked cases here")
    for function, options, expected in SELECTION_CASES:
        if function not in functions:
            problems.append(f"{function}: no MEX-file given (--also {function}=FILE)")
            continue
        refusal = expected[0].startswith("error:")
        code, lines = host.run(*options, *([] if refusal else ["--sweep"]), mex=functions[function], accept=(0, 1))
        if outputs_or_error(lines)[:len(expected)] != expected or release_line(host) not in lines:
            problems.append(f"{function} {options}: gave {outputs_or_error(lines)}, expected {expected} "
                            f"after '{release_line(host)}'")
        swept = refusal or all(any(line.endswith(text) for line in lines)
                               for text in (f"all clean, {HOST_MEMORY}", "sweep: the result afterwards is unchanged"))
        if code != 0 or not swept:
            problems.append(f"{function} {options}: exit {code}\n" + "\n".join(lines))
    if "calvorin_select" in functions:
        for rows, columns, seed in ((3000, 2, 1), (2000, 5, 3)):
            path = write_population(host, f"select-{rows}x{columns}.txt", random_rows(rows, columns, seed))
            call = ["--in", "double", str(rows // 2), "--outputs", "3"]
            code, through_host = host.run("--in", "file", host.path(path), *call, mex=functions["calvorin_select"],
                                          accept=(0, 1))
            _, native = host.native("--in", "file", path, *call, function="calvorin_select")
            if code != 0:
                problems.append(f"calvorin_select on {path}: exit {code}\n" + "\n".join(
                    line for line in through_host if not line.startswith("output ")))
            elif not outputs_or_error(native) or outputs_or_error(through_host) != outputs_or_error(native):
                problems.append(f"calvorin_select on {path}: through the host and natively differ")
    return problems


CHECKS = {
    "prefix": check_prefix,
    "examples": check_examples,
    "random": check_random,
    "chain": check_chain,
    "sweep": check_sweep,
    "single_front": check_single_front,
    "loader": check_loader,
    "selection": check_selection,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", required=True, choices=PLATFORMS)
    parser.add_argument("--release", required=True, type=release_number)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--mex", required=True)
    parser.add_argument("--also", action="append", default=[], type=lambda text: tuple(text.split("=", 1)),
                        help="NAME=FILE: another MEX-file of the platform")
    launcher = parser.add_mutually_exclusive_group()
    launcher.add_argument("--wine")
    launcher.add_argument("--qemu")
    parser.add_argument("--native-driver")
    parser.add_argument("--native-mex")
    parser.add_argument("--examples")
    parser.add_argument("--work", default=".")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    host = Host(args)
    server = start_server(args) if args.wine and args.check != "prefix" else None
    try:
        problems = CHECKS[args.check](host)
    except (RuntimeError, subprocess.SubprocessError) as error:
        problems = [str(error)]
    finally:
        if server is not None:
            stop_server(args, server)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
