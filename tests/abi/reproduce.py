#!/usr/bin/env python3
"""Builds a platform's MATLAB deliverables a second time, from a copy of the
source tree at another path, and compares each file byte for byte:

    reproduce.py --source ROOT --file BUILT_FILE [--file ...] [--toolchain NAME] [--define VAR=VALUE ...]

The copy leaves out build folders, dist/ and .git. Prints both builds'
SHA-256 of every file and exits 1 when any differ."""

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
    parser.add_argument("--file", action="append", required=True, help="a MEX-file the build made")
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
        differ = False
        for path in args.file:
            name = os.path.basename(path)
            first, second = sha256(path), sha256(os.path.join(binary, name))
            print(f"{first}  {path}\n{second}  {name} built at another path")
            if first != second:
                print(f"the two builds of {name} differ")
                differ = True
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
