#!/usr/bin/env python3
"""Checks one fact of the binary interface of the Linux MEX-files, read with
binutils' readelf and objdump:

    check_elf.py --platform glnxa64 --release R --imports LIST READELF OBJDUMP --file FILE [--file FILE ...] FACT

FACT is one of: header, exports, imports, dependencies, versions, release.
Prints what is wrong and exits 1, or exits 0."""

import os
import re
import sys

from abi import main, release_problems, run

EXPORTS = {"mexFunction", "mexfilerequiredapiversion"}
# MATLAB's libraries under their own sonames, and the C library; no C++ run
# time, no libgcc_s, not even libm.
NEEDED = {"libmx.so", "libmex.so", "libc.so.6"}
# The oldest glibc that current MATLAB releases support on Linux.
OLDEST_GLIBC = (2, 17)
# From the C library only what the compiler's code generation calls. Memory
# comes from MATLAB's mxMalloc, never from the C library, so that MATLAB can
# free it when it ends a call.
LIBC_ALLOWED = {"memcpy", "memmove", "memset"}
# Weak references the C start-up files leave in every shared object; the
# dynamic linker leaves them null when nothing defines them.
STARTUP_WEAK = {"__cxa_finalize", "_ITM_registerTMCloneTable", "_ITM_deregisterTMCloneTable", "__gmon_start__"}


def dynamic_symbols(d):
    """(name, version, defined, binding) for each dynamic symbol."""
    symbols = []
    for line in run(d.tools[0], "--dyn-syms", "--wide", d.path).splitlines():
        fields = line.split()
        if len(fields) < 8 or not fields[0].rstrip(":").isdigit() or fields[0] == "0:":
            continue
        name, _, version = fields[7].partition("@")
        symbols.append((name, version.lstrip("@"), fields[6] != "UND", fields[4]))
    return symbols


def check_header(d):
    text = run(d.tools[0], "--file-header", d.path)
    problems = []
    for field, expected in (("Class", "ELF64"), ("Type", "DYN (Shared object file)"),
                            ("Machine", "Advanced Micro Devices X86-64")):
        m = re.search(rf"^\s*{field}:\s+(.*)$", text, re.M)
        if not m or m.group(1).strip() != expected:
            problems.append(f"{field} is {m.group(1).strip() if m else 'missing'}, expected {expected}")
    return problems


def check_exports(d):
    defined = sorted(name for name, _, is_defined, _ in dynamic_symbols(d) if is_defined)
    if defined != sorted(EXPORTS):
        return [f"exports {defined}, expected exactly {sorted(EXPORTS)}"]
    return []


def check_imports(d):
    """Undefined symbols are bound to a library only at run time: those the
    import list names are MATLAB's, the rest the C library's."""
    undefined = {name for name, _, is_defined, binding in dynamic_symbols(d)
                 if not is_defined and not (binding == "WEAK" and name in STARTUP_WEAK)}
    matlab = set().union(*d.imports.values())
    for library, names in d.imports.items():
        d.found[library] = undefined & names
    problems = []
    libc = undefined - matlab
    if not libc <= LIBC_ALLOWED:
        problems.append(f"imports {sorted(libc - LIBC_ALLOWED)} beyond MATLAB's functions and copying")
    if not problems:
        print(f"{os.path.basename(d.path)} from the C library: " + (" ".join(sorted(libc)) or "nothing"))
    return problems


def check_dependencies(d):
    needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", run(d.tools[0], "--dynamic", d.path)))
    if needed != NEEDED:
        return [f"needs {sorted(needed)}, expected exactly {sorted(NEEDED)}"]
    return []


def check_versions(d):
    """No symbol version the oldest supported glibc lacks."""
    problems = []
    versions = set(re.findall(r"Name: (GLIBC_[0-9.]+)", run(d.tools[0], "--version-info", d.path)))
    for version in sorted(versions):
        number = tuple(int(part) for part in version[len("GLIBC_"):].split("."))
        if number > OLDEST_GLIBC:
            users = sorted(name for name, v, _, _ in dynamic_symbols(d) if v == version)
            problems.append(f"requires {version} (for {', '.join(users)}), newer than glibc "
                            f"{'.'.join(map(str, OLDEST_GLIBC))}")
    if not problems:
        print(f"{os.path.basename(d.path)} glibc versions required: " + (", ".join(sorted(versions)) or "none"))
    return problems


def check_release(d):
    """System V passes the two pointers in rdi and rsi."""
    text = run(d.tools[1], "-d", "--disassemble=mexfilerequiredapiversion", d.path)
    return release_problems(text, "mexfilerequiredapiversion", ("rdi", "rsi"), d.release)


CHECKS = {
    "header": check_header,
    "exports": check_exports,
    "imports": check_imports,
    "dependencies": check_dependencies,
    "versions": check_versions,
    "release": check_release,
}


if __name__ == "__main__":
    sys.exit(main(CHECKS))
