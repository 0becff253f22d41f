// A minimal loader for macOS MEX files (thin 64-bit Mach-O bundles), so that
// the Mac deliverables can be run on Linux on the same CPU. It maps the
// bundle, applies its dyld-info fixups, binds every import to an address the
// caller supplies and runs its initialisers; nothing is looked up elsewhere.
//
// Calling into the image relies on Darwin's C calling convention matching
// Linux's for the entry points and imports a MEX file uses: on x86-64 both
// are System V; on arm64 both are AAPCS64, from which Darwin departs only for
// variadic arguments (so no import may be variadic) and in extending values
// narrower than 32 bits: it has callers widen such arguments, and its code
// expects such return values widened by the callee, which a Linux function
// need not do. The entry points take no narrow arguments; an import returning
// bool, say, must be widened by whoever supplies it.
#ifndef CALVORIN_MACHO_LOADER_H
#define CALVORIN_MACHO_LOADER_H

#include <stddef.h>

#include <string>

struct MachoImport {
    const char *library;  // install name as in LC_LOAD_DYLIB, e.g. "@rpath/libmx.dylib", "/usr/lib/libSystem.B.dylib"
    const char *symbol;   // Mach-O symbol name, leading underscore included: "_mxGetM", "___stack_chk_guard"
    void *address;        // what the import binds to (a function, or for a data import such as ___stack_chk_guard the
                          // variable's address)
};

struct MachoImage;  // opaque

// Maps the bundle at `path`, applies its fixups, binds every import from `imports`, runs its initialisers.
// Returns nullptr on any failure with *error set to a one-line message naming the cause (not
// the file, which the caller knows).
MachoImage *machoLoad(const char *path, const MachoImport *imports, size_t importCount, std::string *error);

// The address of an exported symbol ("_mexFunction"), found through the export trie; nullptr when absent.
void *machoExport(const MachoImage *image, const char *symbol);

#endif
