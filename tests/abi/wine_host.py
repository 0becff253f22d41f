#!/usr/bin/env python3
"""Runs Calvorin.mexw64 under Wine through the stand-in MEX host, which loads
it by its path as MATLAB would, and checks what it gives back.

    wine_host.py --wine WINE --driver HOST.exe --mex Calvorin.mexw64 CHECK
                 [--native-driver HOST --native-mex MEXFILE] [--work DIR]

CHECK is one of:
  prefix    make the Wine prefix (WINEPREFIX) if it is not there yet
  examples  the argument checks and the worked examples, against fixed results
  random    random populations, against the same sources built natively
  wrap      one front of 100000 rows whose 4999950000 comparisons wrap in
            the 32-bit counter
Prints what is wrong and exits 1, or exits 0."""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

RELEASE_LINE = "api: 0x2019B 0x07300000"
INPUT_MESSAGE = "error: Only one input is required."
OUTPUT_MESSAGE = "error: Three outputs are required."
MATRIX_MESSAGE = "error: There is error in input matrix!"


def windows_path(path):
    """Wine maps the whole file system to drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_host(command, what):
    """The host's printed lines; a host that exits non-zero has found
    something left alive or malformed, and says so in its output. Output goes
    through a file, not a pipe: the services Wine starts inherit it and would
    hold a pipe open long after the host has exited."""
    with tempfile.TemporaryFile("w+") as output:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                              timeout=600)
        output.seek(0)
        text = output.read()
    if done.returncode != 0:
        raise RuntimeError(f"{what}: exit {done.returncode}\n{text}")
    return text.splitlines()


def under_wine(args, *options):
    return run_host([args.wine, args.driver, windows_path(args.mex), *options], "under Wine " + " ".join(options))


def natively(args, *options):
    return run_host([args.native_driver, args.native_mex, *options], "natively " + " ".join(options))


def result(lines):
    """What the MATLAB caller sees: the outputs, or the error message."""
    return [line for line in lines if line.startswith(("fronts:", "count:", "frontCount:", "error:"))]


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


def check_prefix(args):
    prefix = os.environ.get("WINEPREFIX")
    if not prefix:
        return ["WINEPREFIX is not set"]
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        with tempfile.TemporaryFile() as output:
            subprocess.run([args.wine, "wineboot", "--init"], stdin=subprocess.DEVNULL, stdout=output,
                           stderr=subprocess.STDOUT, timeout=300, check=True)
    return []


# Each case: driver options, and the lines the MATLAB caller would see.
EXAMPLES = [
    (["--matrix", "1 2", "--inputs", "0"], [INPUT_MESSAGE]),
    (["--matrix", "1 2", "--inputs", "2", "--outputs", "1"], [INPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "0"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "2"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--outputs", "4", "--class", "char"], [OUTPUT_MESSAGE]),
    (["--matrix", "1 2", "--class", "single"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "int32"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "logical"], [MATRIX_MESSAGE]),
    (["--matrix", "1 2", "--class", "cell"], [MATRIX_MESSAGE]),
    (["--shape", "0x0"], [MATRIX_MESSAGE]),
    (["--shape", "0x3"], [MATRIX_MESSAGE]),
    (["--shape", "3x0"], [MATRIX_MESSAGE]),
    (["--matrix", "5 7 9"], ["fronts: [1]", "count: 0", "frontCount: 1"]),
    (["--matrix", "3"], ["fronts: [1]", "count: 0", "frontCount: 1"]),
    (["--matrix", "1 1; 2 2"], ["fronts: [1] [2]", "count: 1", "frontCount: 2"]),
    (["--matrix", "1 1 1 1; 2 2 2 2"], ["fronts: [1] [2]", "count: 1", "frontCount: 2"]),
    (["--matrix", "1 2; 2 1"], ["fronts: [1 2]", "count: 1", "frontCount: 1"]),
    (["--matrix", "2 1; 1 2"], ["fronts: [2 1]", "count: 1", "frontCount: 1"]),
    (["--matrix", "1 2; 2 1; 3 3"], ["fronts: [1 2] [3]", "count: 2", "frontCount: 2"]),
]


def check_examples(args):
    problems = []
    for options, expected in EXAMPLES:
        lines = under_wine(args, *options)
        if RELEASE_LINE not in lines:
            problems.append(f"{options}: no '{RELEASE_LINE}' in\n" + "\n".join(lines))
        if result(lines) != expected:
            problems.append(f"{options}: gave {result(lines)}, expected {expected}")
    return problems


def population(rows, columns, seed):
    """Coarse integer values, so that ties and duplicate rows are common, with
    a few NaN, infinities and negative zeros."""
    generator = random.Random(seed)
    special = ["nan", "inf", "-inf", "-0", "0"]
    text = []
    for _ in range(rows):
        values = [generator.choice(special) if generator.random() < 0.02 else str(generator.randint(0, 12))
                  for _ in range(columns)]
        text.append(" ".join(values))
    return "\n".join(text) + "\n"


def check_random(args):
    problems = []
    os.makedirs(args.work, exist_ok=True)
    # Two and three objectives take the binary front search, five the
    # sequential one.
    for rows, columns, seed in ((3000, 2, 1), (3000, 3, 2), (2000, 5, 3)):
        path = os.path.join(args.work, f"random-{rows}x{columns}.txt")
        with open(path, "w") as file:
            file.write(population(rows, columns, seed))
        wine = result(under_wine(args, "--file", windows_path(path)))
        native = result(natively(args, "--file", path))
        # Both counts are far below 2^32, where the two counters agree.
        if wine != native:
            problems.append(f"{rows}x{columns}: under Wine\n" + "\n".join(wine)[:2000] +
                            "\nnatively\n" + "\n".join(native)[:2000])
        elif not wine or not wine[0].startswith("fronts: ["):
            problems.append(f"{rows}x{columns}: no fronts: {wine[:3]}")
    return problems


def check_wrap(args):
    os.makedirs(args.work, exist_ok=True)
    path = os.path.join(args.work, "one-front-100000x4.txt")
    with open(path, "w") as file:
        file.write("".join(f"{r} {-r} 0 0\n" for r in range(1, 100001)))
    lines = under_wine(args, "--file", windows_path(path), "--brief")
    expected = ["fronts: 1 holding 100000 rows, sizes 100000", f"count: {4999950000 % 2**32}", "frontCount: 1"]
    if result(lines) != expected:
        return [f"gave {result(lines)}, expected {expected}"]
    return []


CHECKS = {"prefix": check_prefix, "examples": check_examples, "random": check_random, "wrap": check_wrap}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--driver", required=True)
    parser.add_argument("--mex", required=True)
    parser.add_argument("--native-driver")
    parser.add_argument("--native-mex")
    parser.add_argument("--work", default=".")
    parser.add_argument("check", choices=sorted(CHECKS))
    args = parser.parse_args()
    server = start_server(args) if args.check != "prefix" else None
    try:
        problems = CHECKS[args.check](args)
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
