#!/usr/bin/env python3
"""Checks one fact of the binary interface of the macOS MEX-files (Intel or
Apple silicon), read with llvm-objdump and llvm-nm, or for their code
signatures, with Python alone:

    check_macho.py --platform maci64|maca64 --release R --imports LIST LLVM_OBJDUMP LLVM_NM
                   --file FILE [--file FILE ...] FACT

FACT is one of: header, minimum_os, dependencies, exports, imports, release,
signature. Prints what is wrong and exits 1, or exits 0."""

import contextlib
import hashlib
import io
import os
import re
import struct
import sys

from abi import main, release_problems, run

EXPORTS = {"_mexFunction", "_mexfilerequiredapiversion"}
DYLIBS = ["@rpath/libmx.dylib", "@rpath/libmex.dylib", "/usr/lib/libSystem.B.dylib"]

# Per platform: the CPU as llvm-objdump names it, and the minimum macOS.
PLATFORMS = {"maci64": ("X86_64", "10.9"), "maca64": ("ARM64", "11.0")}

# From libSystem only what the compiler's code generation calls (copying,
# zeroing, filling with a pattern, the stack protector) and dyld's lazy binder. Memory comes from
# MATLAB's mxMalloc, never from the C library, so that MATLAB can free it when
# it ends a call.
SYSTEM_ALLOWED = {
    "_memcpy", "_memmove", "_memset", "_memset_pattern16", "_bzero", "___bzero", "___stack_chk_fail",
    "___stack_chk_guard", "dyld_stub_binder",
}


def tools(d):
    objdump, nm = d.tools
    return objdump, nm


def load_commands(d):
    """Each load command as a dict of its lines' first word to the rest."""
    commands = []
    text = run(tools(d)[0], "--macho", "--private-headers", d.path)
    for block in re.split(r"^Load command \d+$", text, flags=re.M)[1:]:
        fields = {}
        for line in block.splitlines():
            parts = line.split(None, 1)
            if len(parts) == 2 and parts[0] not in fields:
                fields[parts[0]] = parts[1].strip()
        commands.append(fields)
    return commands


def check_header(d):
    text = run(tools(d)[0], "--macho", "--private-headers", d.path)
    m = re.search(r"^\s*(MH_MAGIC\S*)\s+(\S+)\s+\S+\s+\S+\s+(\S+)\s+\d+\s+\d+\s+(.*)$", text, re.M)
    if not m:
        return ["no Mach header found:\n" + text[:400]]
    magic, cpu, filetype, flags = m.groups()
    problems = []
    expected_cpu = PLATFORMS[d.platform][0]
    if (magic, cpu, filetype) != ("MH_MAGIC_64", expected_cpu, "BUNDLE"):
        problems.append(f"is {magic} {cpu} {filetype}, expected a 64-bit {expected_cpu} bundle")
    if "TWOLEVEL" not in flags.split():
        problems.append(f"not linked with two-level namespaces (flags {flags})")
    if any(c.get("cmd") == "LC_ID_DYLIB" for c in load_commands(d)):
        problems.append("has an install name (LC_ID_DYLIB): a dylib, not a bundle")
    return problems


def check_minimum_os(d):
    versions = []
    for command in load_commands(d):
        if command.get("cmd") == "LC_VERSION_MIN_MACOSX":
            versions.append(("macos", command.get("version")))
        elif command.get("cmd") == "LC_BUILD_VERSION":
            platform = {"1": "macos", "MACOS": "macos"}.get(command.get("platform"), command.get("platform"))
            versions.append((platform, command.get("minos")))
    expected = [("macos", PLATFORMS[d.platform][1])]
    if versions != expected:
        return [f"minimum OS versions {versions}, expected exactly {expected}"]
    return []


def check_dependencies(d):
    found = []
    for command in load_commands(d):
        if command.get("cmd", "").endswith("_DYLIB") and command["cmd"] != "LC_ID_DYLIB":
            found.append((command["cmd"], command.get("name", "").split(" (offset")[0]))
    expected = [("LC_LOAD_DYLIB", name) for name in DYLIBS]
    if sorted(found) != sorted(expected):
        return [f"loads {found}, expected exactly {expected}"]
    return []


def check_exports(d):
    objdump, nm = tools(d)
    trie = re.findall(r"^0x[0-9A-Fa-f]+\s+(\S+)", run(objdump, "--macho", "--exports-trie", d.path), re.M)
    table = run(nm, "--extern-only", "--defined-only", "--just-symbol-name", d.path).split()
    problems = []
    if sorted(trie) != sorted(EXPORTS):
        problems.append(f"exports trie holds {sorted(trie)}, expected exactly {sorted(EXPORTS)}")
    if sorted(table) != sorted(EXPORTS):
        problems.append(f"external symbols {sorted(table)}, expected exactly {sorted(EXPORTS)}")
    return problems


def check_imports(d):
    imports = {}
    problems = []
    for line in run(tools(d)[1], "-m", "--undefined-only", d.path).splitlines():
        m = re.match(r"\s*\(undefined\) (?:weak )?external (\S+) \(from (\S+)\)$", line)
        if not m:
            problems.append(f"undefined symbol not bound to a library: {line.strip()}")
            continue
        imports.setdefault(m.group(2), set()).add(m.group(1))
    for library in d.imports:
        d.found[library] = {name[1:] for name in imports.pop(library, set())}
    system = imports.pop("libSystem", set())
    if not system <= SYSTEM_ALLOWED:
        problems.append(f"libSystem: unexpected {sorted(system - SYSTEM_ALLOWED)}")
    for library, symbols in imports.items():
        problems.append(f"imports {sorted(symbols)} from {library}")
    if not problems:
        print(f"{os.path.basename(d.path)} from libSystem: " + " ".join(sorted(system)))
    return problems


def check_release(d):
    """System V passes the two pointers in rdi and rsi. The Apple silicon
    file's release is what its run through the Mach-O loader prints."""
    if d.platform != "maci64":
        return [f"no disassembly check for {d.platform}"]
    text = run(tools(d)[0], "-d", "--disassemble-symbols=_mexfilerequiredapiversion", d.path)
    return release_problems(text, "_mexfilerequiredapiversion", ("rdi", "rsi"), d.release)


# --- The code signature -------------------------------------------------------
LC_CODE_SIGNATURE = 0x1D
SUPERBLOB_MAGIC = 0xFADE0CC0
CODEDIRECTORY_MAGIC = 0xFADE0C02
CD_ADHOC = 0x2
CD_LINKER_SIGNED = 0x20000
HASH_SHA256 = 2


def signature_problems(data, identifier):
    """Everything wrong with the ad-hoc signature of the Mach-O file `data`:
    the CodeDirectory must name `identifier` and hold the SHA-256 of every
    page of the file before the signature."""
    magic, _, _, _, ncmds, sizeofcmds = struct.unpack_from("<IiiIII", data, 0)
    if magic != 0xFEEDFACF:
        return ["not a 64-bit Mach-O file"]
    offset, end = 32, 32 + sizeofcmds
    signature = None
    for _ in range(ncmds):
        cmd, cmdsize = struct.unpack_from("<II", data, offset)
        if cmd == LC_CODE_SIGNATURE:
            signature = struct.unpack_from("<II", data, offset + 8)
        offset += cmdsize
        if cmdsize < 8 or offset > end:
            return ["malformed load commands"]
    if signature is None:
        return ["no code signature (LC_CODE_SIGNATURE)"]
    dataoff, datasize = signature
    if dataoff + datasize > len(data):
        return [f"the signature ({datasize} bytes at {dataoff}) runs past the end of the file ({len(data)})"]
    blob = data[dataoff:dataoff + datasize]
    magic, length, count = struct.unpack_from(">III", blob, 0)
    if magic != SUPERBLOB_MAGIC or length > datasize:
        return [f"no embedded signature superblob (magic 0x{magic:08x})"]
    directories = []
    for i in range(count):
        kind, at = struct.unpack_from(">II", blob, 12 + 8 * i)
        if kind == 0:
            directories.append(at)
    if len(directories) != 1:
        return [f"{len(directories)} code directories, expected one"]
    cd = blob[directories[0]:]
    (magic, _, _, flags, hash_offset, ident_offset, special_slots, code_slots, code_limit, hash_size, hash_type,
     _, page_shift) = struct.unpack_from(">IIIIIIIIIBBBB", cd, 0)
    problems = []
    if magic != CODEDIRECTORY_MAGIC:
        return [f"code directory magic 0x{magic:08x}"]
    name = cd[ident_offset:cd.index(b"\0", ident_offset)].decode()
    if name != identifier:
        problems.append(f"signed as {name!r}, expected {identifier!r}")
    if flags & (CD_ADHOC | CD_LINKER_SIGNED) != CD_ADHOC | CD_LINKER_SIGNED:
        problems.append(f"flags 0x{flags:x}: not an ad-hoc signature made by the linker")
    if (hash_type, hash_size) != (HASH_SHA256, 32):
        problems.append(f"hash type {hash_type} of {hash_size} bytes, expected SHA-256")
    if special_slots != 0:
        problems.append(f"{special_slots} special slots, expected none in a linker signature")
    if code_limit != dataoff:
        problems.append(f"the signature covers {code_limit} bytes, but the file's code ends at {dataoff}")
    page = 1 << page_shift
    if code_slots != (code_limit + page - 1) // page:
        problems.append(f"{code_slots} page hashes for {code_limit} bytes in pages of {page}")
    for slot in range(code_slots):
        expected = cd[hash_offset + slot * hash_size:hash_offset + (slot + 1) * hash_size]
        actual = hashlib.sha256(data[slot * page:min((slot + 1) * page, code_limit)]).digest()
        if actual != expected:
            problems.append(f"page {slot} (bytes {slot * page} on) does not match its hash")
    if not problems:
        print(f"signed ad hoc as {name}: {code_slots} pages of {page} bytes, every hash matches")
    return problems


def check_signature(d):
    """The file's own signature holds; and one changed byte in a copy is
    caught, so the check itself is not blind."""
    with open(d.path, "rb") as file:
        data = file.read()
    problems = signature_problems(data, os.path.basename(d.path))
    edited = bytearray(data)
    edited[len(edited) // 3] ^= 0x01
    with contextlib.redirect_stdout(io.StringIO()):
        caught = signature_problems(bytes(edited), os.path.basename(d.path))
    if not caught:
        problems.append("a copy with one byte changed still passes the check")
    return problems


CHECKS = {
    "header": check_header,
    "minimum_os": check_minimum_os,
    "dependencies": check_dependencies,
    "exports": check_exports,
    "imports": check_imports,
    "release": check_release,
    "signature": check_signature,
}


if __name__ == "__main__":
    sys.exit(main(CHECKS))
