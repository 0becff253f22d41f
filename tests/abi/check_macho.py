#!/usr/bin/env python3
"""Checks one fact of the binary interface of the macOS MEX-file, read with
llvm-objdump and llvm-nm:

    check_macho.py LLVM_OBJDUMP LLVM_NM FILE FACT

FACT is one of: header, minimum_os, dependencies, exports, imports, release.
Prints what is wrong and exits 1, or exits 0."""

import re
import sys

from abi import GATEWAY_IMPORTS, main, release_problems, run

EXPORTS = {"_mexFunction", "_mexfilerequiredapiversion"}
DYLIBS = ["@rpath/libmx.dylib", "@rpath/libmex.dylib", "/usr/lib/libSystem.B.dylib"]

MATLAB_IMPORTS = {library: {"_" + name for name in names} for library, names in GATEWAY_IMPORTS.items()}
# From libSystem only the C library's allocation and copying, what the
# compiler's code generation calls (zeroing, the stack protector) and dyld's
# lazy binder.
SYSTEM_ALLOWED = {
    "_malloc", "_calloc", "_realloc", "_free", "_memcpy", "_memmove", "_memset",
    "___bzero", "___stack_chk_fail", "___stack_chk_guard", "dyld_stub_binder",
}
SYSTEM_REQUIRED = {"_malloc", "_free"}

RELEASE = 0x2020A


def load_commands(objdump, path):
    """Each load command as a dict of its lines' first word to the rest."""
    commands = []
    for block in re.split(r"^Load command \d+$", run(objdump, "--macho", "--private-headers", path), flags=re.M)[1:]:
        fields = {}
        for line in block.splitlines():
            parts = line.split(None, 1)
            if len(parts) == 2 and parts[0] not in fields:
                fields[parts[0]] = parts[1].strip()
        commands.append(fields)
    return commands


def check_header(objdump, nm, path):
    text = run(objdump, "--macho", "--private-headers", path)
    m = re.search(r"^\s*(MH_MAGIC\S*)\s+(\S+)\s+\S+\s+\S+\s+(\S+)\s+\d+\s+\d+\s+(.*)$", text, re.M)
    if not m:
        return ["no Mach header found:\n" + text[:400]]
    magic, cpu, filetype, flags = m.groups()
    problems = []
    if (magic, cpu, filetype) != ("MH_MAGIC_64", "X86_64", "BUNDLE"):
        problems.append(f"is {magic} {cpu} {filetype}, expected a 64-bit x86-64 bundle")
    if "TWOLEVEL" not in flags.split():
        problems.append(f"not linked with two-level namespaces (flags {flags})")
    if any(c.get("cmd") == "LC_ID_DYLIB" for c in load_commands(objdump, path)):
        problems.append("has an install name (LC_ID_DYLIB): a dylib, not a bundle")
    return problems


def check_minimum_os(objdump, nm, path):
    versions = []
    for command in load_commands(objdump, path):
        if command.get("cmd") == "LC_VERSION_MIN_MACOSX":
            versions.append(("macos", command.get("version")))
        elif command.get("cmd") == "LC_BUILD_VERSION":
            platform = {"1": "macos"}.get(command.get("platform"), command.get("platform"))
            versions.append((platform, command.get("minos")))
    if versions != [("macos", "10.9")]:
        return [f"minimum OS versions {versions}, expected exactly macOS 10.9"]
    return []


def check_dependencies(objdump, nm, path):
    found = []
    for command in load_commands(objdump, path):
        if command.get("cmd", "").endswith("_DYLIB") and command["cmd"] != "LC_ID_DYLIB":
            found.append((command["cmd"], command.get("name", "").split(" (offset")[0]))
    expected = [("LC_LOAD_DYLIB", name) for name in DYLIBS]
    if sorted(found) != sorted(expected):
        return [f"loads {found}, expected exactly {expected}"]
    return []


def check_exports(objdump, nm, path):
    trie = re.findall(r"^0x[0-9A-Fa-f]+\s+(\S+)", run(objdump, "--macho", "--exports-trie", path), re.M)
    table = run(nm, "--extern-only", "--defined-only", "--just-symbol-name", path).split()
    problems = []
    if sorted(trie) != sorted(EXPORTS):
        problems.append(f"exports trie holds {sorted(trie)}, expected exactly {sorted(EXPORTS)}")
    if sorted(table) != sorted(EXPORTS):
        problems.append(f"external symbols {sorted(table)}, expected exactly {sorted(EXPORTS)}")
    return problems


def check_imports(objdump, nm, path):
    imports = {}
    problems = []
    for line in run(nm, "-m", "--undefined-only", path).splitlines():
        m = re.match(r"\s*\(undefined\) (?:weak )?external (\S+) \(from (\S+)\)$", line)
        if not m:
            problems.append(f"undefined symbol not bound to a library: {line.strip()}")
            continue
        imports.setdefault(m.group(2), set()).add(m.group(1))
    for library, expected in MATLAB_IMPORTS.items():
        found = imports.pop(library, set())
        if found != expected:
            problems.append(f"{library}: missing {sorted(expected - found)}, unexpected {sorted(found - expected)}")
    system = imports.pop("libSystem", set())
    if not system <= SYSTEM_ALLOWED:
        problems.append(f"libSystem: unexpected {sorted(system - SYSTEM_ALLOWED)}")
    if not SYSTEM_REQUIRED <= system:
        problems.append(f"libSystem: missing {sorted(SYSTEM_REQUIRED - system)}")
    for library, symbols in imports.items():
        problems.append(f"imports {sorted(symbols)} from {library}")
    if not problems:
        print("libSystem: " + " ".join(sorted(system)))
    return problems


def check_release(objdump, nm, path):
    """System V passes the two pointers in rdi and rsi."""
    text = run(objdump, "-d", "--disassemble-symbols=_mexfilerequiredapiversion", path)
    return release_problems(text, "_mexfilerequiredapiversion", ("rdi", "rsi"), RELEASE)


CHECKS = {
    "header": check_header,
    "minimum_os": check_minimum_os,
    "dependencies": check_dependencies,
    "exports": check_exports,
    "imports": check_imports,
    "release": check_release,
}


if __name__ == "__main__":
    sys.exit(main(CHECKS))
