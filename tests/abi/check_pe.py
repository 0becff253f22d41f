#!/usr/bin/env python3
"""Checks one fact of the binary interface of the Windows MEX-files, read with
the mingw-w64 objdump:

    check_pe.py --platform win64 --release R --imports LIST OBJDUMP --file FILE [--file FILE ...] FACT

FACT is one of: header, exports, imports, dependencies, release.
Prints what is wrong and exits 1, or exits 0."""

import os
import re
import sys

from abi import main, release_problems, run

EXPORTS = {"mexFunction", "mexfilerequiredapiversion"}

# Besides MATLAB's, only Windows' own DLLs and its C run time: msvcrt, or the
# UCRT's api sets. Never a DLL of the compiler's run time.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
UCRT = re.compile(r"api-ms-win-crt-[a-z0-9-]+\.dll")



def objdump(deliverable, *options):
    return run(deliverable.tools[0], *options, deliverable.path)


def matlab_imports(deliverable):
    return {library + ".dll": names for library, names in deliverable.imports.items()}


def parse_private(text):
    """The export table's name and names, and the imports by DLL."""
    name = None
    exports = []
    export_count = None
    imports = {}
    section = None
    dll = None
    for line in text.splitlines():
        if line.startswith("The Export Tables"):
            section = "exports"
        elif line.startswith("The Import Tables"):
            section = "imports"
        elif line.startswith("The Function Table") or line.startswith("PE File Base Relocations"):
            section = None
        elif section == "exports":
            m = re.match(r"Name\s+[0-9a-f]+\s+(\S+)$", line)
            if m:
                name = m.group(1)
            m = re.match(r"\s+Export Address Table\s+([0-9a-f]+)$", line)
            if m and export_count is None:
                export_count = int(m.group(1), 16)
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)$", line)
            if m and "+base" not in line:
                exports.append(m.group(1))
        elif section == "imports":
            m = re.match(r"\s+DLL Name: (\S+)$", line)
            if m:
                dll = m.group(1)
                imports.setdefault(dll, [])
                continue
            m = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s+(\S+)", line)
            if m and dll is not None:
                imports[dll].append(m.group(2))
    return name, exports, export_count, imports


def check_header(d):
    problems = []
    headers = objdump(d, "-f")
    private = objdump(d, "-p")
    if "file format pei-x86-64" not in headers or "architecture: i386:x86-64" not in headers:
        problems.append("not a PE32+ image for x86-64:\n" + headers)
    if not re.search(r"^Magic\s+020b\s+\(PE32\+\)", private, re.M):
        problems.append("optional header is not PE32+")
    characteristics = private.split("Time/Date")[0]
    if not re.search(r"^\s+DLL$", characteristics, re.M):
        problems.append("not a DLL:\n" + characteristics)
    return problems


def check_exports(d):
    """Under the file's own name, as its module-definition file names it."""
    name, exports, count, _ = parse_private(objdump(d, "-p"))
    problems = []
    library_name = os.path.basename(d.path)
    if name != library_name:
        problems.append(f"export table names the library {name!r}, not {library_name!r}")
    if sorted(exports) != sorted(EXPORTS):
        problems.append(f"exports {sorted(exports)}, expected exactly {sorted(EXPORTS)}")
    if count != len(EXPORTS):
        problems.append(f"export address table has {count} entries, expected {len(EXPORTS)}")
    return problems


def check_imports(d):
    _, _, _, imports = parse_private(objdump(d, "-p"))
    problems = []
    for library in d.imports:
        found = imports.get(library + ".dll")
        if found is None:
            problems.append(f"imports nothing from {library}.dll")
            continue
        if "<none>" in found:
            problems.append(f"imports from {library}.dll by ordinal; MATLAB's ordinals are not ours to fix")
        d.found[library] = set(found) - {"<none>"}
    return problems


def check_dependencies(d):
    _, _, _, imports = parse_private(objdump(d, "-p"))
    problems = []
    names = {dll.lower() for dll in imports}
    allowed = {dll.lower() for dll in matlab_imports(d)} | SYSTEM_DLLS
    for dll in sorted(names):
        if dll not in allowed and not UCRT.fullmatch(dll):
            problems.append(f"depends on {dll}")
    if "kernel32.dll" not in names:
        problems.append("does not import KERNEL32.dll")
    if "msvcrt.dll" not in names and not any(UCRT.fullmatch(dll) for dll in names):
        problems.append("imports no C run time (msvcrt.dll or api-ms-win-crt-*)")
    if not problems:
        print(f"{os.path.basename(d.path)} depends on: " + ", ".join(sorted(imports)))
    return problems


def export_address(d, name):
    """The virtual address of an export, from the export table: the file
    keeps no symbol table."""
    text = objdump(d, "-p")
    base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)$", text, re.M).group(1), 16)
    rvas = [int(rva, 16) for rva in re.findall(r"^\s+\[\s*\d+\] \+base\[\s*\d+\] ([0-9a-f]+) Export RVA$", text, re.M)]
    table = text.split("[Ordinal/Name Pointer] Table", 1)[-1]
    for index, exported in re.findall(r"^\s+\[\s*(\d+)\] (\S+)$", table, re.M):
        if exported == name:
            return base + rvas[int(index)]
    return None


def check_release(d):
    """Windows x64 passes the two pointers in rcx and rdx."""
    address = export_address(d, "mexfilerequiredapiversion")
    if address is None:
        return ["does not export mexfilerequiredapiversion"]
    text = objdump(d, "-d", f"--start-address=0x{address:x}", f"--stop-address=0x{address + 64:x}")
    body = re.split(r"\bret", text, maxsplit=1)[0]
    return release_problems(body, "mexfilerequiredapiversion", ("rcx", "rdx"), d.release)


CHECKS = {
    "header": check_header,
    "exports": check_exports,
    "imports": check_imports,
    "dependencies": check_dependencies,
    "release": check_release,
}


if __name__ == "__main__":
    sys.exit(main(CHECKS))
