"""What the checks of both MATLAB deliverables share: the MATLAB functions
the gateway calls, the API version, and how a check runs and reports."""

import re
import subprocess
import sys

API_VERSION = 0x07300000

# What the gateway calls from each MATLAB library, under the MEX API 7.3 names.
GATEWAY_IMPORTS = {
    "libmx": {
        "mxGetM", "mxGetN", "mxIsDouble", "mxIsSparse", "mxIsComplex", "mxGetPr",
        "mxCreateCellMatrix_730", "mxCreateDoubleScalar", "mxCreateDoubleMatrix_730",
        "mxDuplicateArray", "mxSetCell_730", "mxDestroyArray",
    },
    "libmex": {"mexErrMsgTxt"},
}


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


def main(checks):
    """Command line: the tools a check takes, then the file, then the fact."""
    *tools, path, fact = sys.argv[1:]
    problems = checks[fact](*tools, path)
    for problem in problems:
        print(f"{path}: {problem}")
    return 1 if problems else 0
