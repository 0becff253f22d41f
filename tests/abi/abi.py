"""What the checks of the MATLAB deliverables share: the MATLAB functions the
gateway calls (read from its import list), the API version, the platforms, how
the release the build made the file report is read (the build passes it, from
cmake/MatlabDeliverables.cmake), and how a check runs and reports."""

import argparse
import re
import subprocess
import sys

API_VERSION = 0x07300000

# MATLAB's names for the platforms there is a deliverable for.
PLATFORMS = ("glnxa64", "maca64", "maci64", "win64")


def release_number(text):
    """A release as the build names it, such as 0x2020A."""
    return int(text, 16 if text.lower().startswith("0x") else 10)


def gateway_imports(path):
    """The import list: library -> set of function names."""
    imports = {}
    with open(path) as listing:
        for line in listing:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            library, name = line.split()
            imports.setdefault(library, set()).add(name)
    return imports


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def release_problems(disassembly, symbol, registers, release):
    """mexfilerequiredapiversion stores the release and the API version
    through its two pointer arguments, which arrive in registers."""
    body = disassembly.split(f"<{symbol}>:", 1)[-1]
    problems = []
    for register, value in zip(registers, (release, API_VERSION)):
        stored = re.findall(rf"movl\s+\$(0x[0-9a-f]+|\d+),\s*\(%{register}\)", body)
        if [int(v, 0) for v in stored] != [value]:
            problems.append(f"does not store 0x{value:X} through %{register}")
    if problems:
        problems.append(body)
    return problems


class Deliverable:
    """One file under check: its path, MATLAB's name for its platform, the
    release it is to report, what the gateway imports, and the tools the
    checker reads it with."""

    def __init__(self, path, platform, release, imports, tools):
        self.path = path
        self.platform = platform
        self.release = release
        self.imports = imports
        self.tools = tools


def main(checks):
    """Command line: --platform P --release R --imports LIST [TOOL ...] FILE FACT."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", required=True, choices=PLATFORMS)
    parser.add_argument("--release", required=True, type=release_number)
    parser.add_argument("--imports", required=True)
    parser.add_argument("tools", nargs="*")
    parser.add_argument("file")
    parser.add_argument("fact", choices=sorted(checks))
    args = parser.parse_args()
    deliverable = Deliverable(args.file, args.platform, args.release, gateway_imports(args.imports), args.tools)
    problems = checks[args.fact](deliverable)
    for problem in problems:
        print(f"{args.file}: {problem}")
    return 1 if problems else 0
