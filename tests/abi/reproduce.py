#!/usr/bin/env python3
"""Builds a MATLAB deliverable a second time, from a copy of the source tree
at another path, and compares the two files byte for byte:

    reproduce.py --source ROOT --file BUILT_FILE [--toolchain NAME] [--define VAR=VALUE ...]

The copy leaves out build folders, dist/ and .git. Prints both files'
SHA-256 and exits 1 when they differ."""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--file", required=True)
    parser.add_argument("--toolchain")
    parser.add_argument("--define", action="append", default=[], help="a cache setting for the second build")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="calvorin-elsewhere-") as work:
        # A longer, different path, so that any path in the file would show.
        copy = os.path.join(work, "a", "different", "checkout")
        shutil.copytree(args.source, copy, symlinks=True,
                        ignore=shutil.ignore_patterns("build", "build-*", "dist", ".git", "__pycache__"))
        binary = os.path.join(copy, "out")
        configure = ["cmake", "-S", copy, "-B", binary, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                     "-DCALVORIN_MATLAB_DELIVERABLE=ON", "-DCALVORIN_DELIVERABLE_CHECKS=OFF",
                     *(f"-D{definition}" for definition in args.define)]
        if args.toolchain:
            configure.append(f"-DCMAKE_TOOLCHAIN_FILE={os.path.join(copy, 'cmake', args.toolchain)}")
        for command in (configure, ["cmake", "--build", binary, "--target", "calvorin_mex"]):
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
            if done.returncode != 0:
                print(f"{' '.join(command)} failed:\n{done.stdout[-3000:]}{done.stderr[-3000:]}")
                return 1
        again = os.path.join(binary, os.path.basename(args.file))
        first, second = sha256(args.file), sha256(again)
        print(f"{first}  {args.file}\n{second}  {os.path.basename(args.file)} built at another path")
        if first != second:
            print("the two builds differ")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
