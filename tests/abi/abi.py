"""What the checks of the MATLAB deliverables share: the MATLAB functions the
gateways call (read from their import list), the API version, the platforms,
how the release the build made the files report is read (the build passes it,
from cmake/MatlabDeliverables.cmake), and how a check runs over every
MEX-file of a platform and reports."""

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
    release it is to report, what the gateways may import, and the tools the
    checker reads it with. A checker's imports check sets `found`: library
    ("libmx", "libmex") -> the MATLAB functions the file imports from it."""

    def __init__(self, path, platform, release, imports, tools):
        self.path = path
        self.platform = platform
        self.release = release
        self.imports = imports
        self.tools = tools
        self.found = {}


def import_problems(deliverables):
    """Each file imports only functions of the list, and the list holds
    nothing that no file imports."""
    problems = []
    listed = deliverables[0].imports
    used = {}
    for d in deliverables:
        for library, names in d.found.items():
            extra = sorted(names - listed.get(library, set()))
            if extra:
                problems.append(f"{d.path}: imports {extra} from {library}, which the import list lacks")
            used.setdefault(library, set()).update(names)
    for library, names in listed.items():
        unused = sorted(names - used.get(library, set()))
        if unused:
            problems.append(f"the import list names {unused} from {library}, which no MEX-file imports")
    return problems


def main(checks):
    """Command line: --platform P --release R --imports LIST [TOOL ...] --file FILE [--file FILE ...] FACT."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--platform", required=True, choices=PLATFORMS)
    parser.add_argument("--release", required=True, type=release_number)
    parser.add_argument("--imports", required=True)
    parser.add_argument("--file", action="append", required=True, help="a MEX-file; every one is checked")
    parser.add_argument("tools", nargs="*")
    parser.add_argument("fact", choices=sorted(checks))
    args = parser.parse_intermixed_args()
    imports = gateway_imports(args.imports)
    deliverables = [Deliverable(path, args.platform, args.release, imports, args.tools) for path in args.file]
    problems = []
    for d in deliverables:
        problems += [f"{d.path}: {problem}" for problem in checks[args.fact](d)]
    if args.fact == "imports":
        problems += import_problems(deliverables)
    for problem in problems:
        print(problem)
    return 1 if problems else 0
