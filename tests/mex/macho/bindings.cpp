// What a macOS MEX-file's imports bind to under the Mach-O loader. MATLAB's
// functions come from the stand-in host, libSystem's from here: copying,
// zeroing, and the stack protector's guard and failure function. The file
// takes all its memory from the host, so the C library's allocation is not
// offered: a bundle that imports it fails to load.
#include "bindings.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <type_traits>

#include "host.h"
#include "loader.h"

namespace {

// Darwin has the caller extend integer results narrower than 32 bits and
// Linux leaves the upper bits to chance, so functions returning bool reach
// the bundle through a wrapper that returns all 32 bits.
template <typename R, bool = std::is_integral<R>::value> struct Wide {
    typedef R type;
};
template <typename R> struct Wide<R, true> {
    typedef typename std::conditional<(sizeof(R) < 4), uint32_t, R>::type type;
};

template <typename F> struct Widened;
template <typename R, typename... A> struct Widened<R (*)(A...)> {
    template <R (*function)(A...)> static typename Wide<R>::type call(A... arguments) {
        return static_cast<typename Wide<R>::type>(function(arguments...));
    }
};
template <typename... A> struct Widened<void (*)(A...)> {
    template <void (*function)(A...)> static void call(A... arguments) { function(arguments...); }
};
// A variadic function gets its named arguments alone: Apple's arm64 passes
// the variadic ones on the stack, where the host's own convention does not
// look, and the gateways pass none (their messages come finished).
template <typename... A> struct Widened<void (*)(A..., ...)> {
    template <void (*function)(A..., ...)> static void call(A... arguments) { function(arguments...); }
};

template <typename F> void *address(F function) {
    void *pointer;
    static_assert(sizeof pointer == sizeof function, "function and data pointers differ in size");
    memcpy(&pointer, &function, sizeof pointer);
    return pointer;
}

void bundleBzero(void *block, size_t size) { memset(block, 0, size); }

// Copies of the 16 bytes at pattern, the last cut short: clang makes a loop
// that fills an array with one double (Inf, say) into this call.
void bundleMemsetPattern16(void *block, const void *pattern, size_t size) {
    char *to = static_cast<char *>(block);
    for (size_t at = 0; at < size; at += 16) memcpy(to + at, pattern, size - at < 16 ? size - at : 16);
}

// Any value but zero does; a run that overwrites it ends in the function below.
uintptr_t stackGuard = (uintptr_t)0x2f8e3c5a1b7d9046ULL;

[[noreturn]] void stackCheckFailed() {
    fprintf(stderr, "host: the MEX-file's stack protector found its frame overwritten\n");
    abort();
}

// Every lazy pointer is bound before the first call, so the lazy binder is
// never reached.
[[noreturn]] void stubBinder() {
    fprintf(stderr, "host: the MEX-file called dyld_stub_binder\n");
    abort();
}

const char *const libSystem = "/usr/lib/libSystem.B.dylib";

#define CALVORIN_IMPORT(library, name) \
    {"@rpath/" #library ".dylib", "_" #name, address(&Widened<decltype(&name)>::call<&name>)},
const MachoImport imports[] = {
#include "matlab_imports.inc"
    {libSystem, "_memcpy", address(&memcpy)},
    {libSystem, "_memmove", address(&memmove)},
    {libSystem, "_memset", address(&memset)},
    {libSystem, "_memset_pattern16", address(&bundleMemsetPattern16)},
    {libSystem, "_bzero", address(&bundleBzero)},
    {libSystem, "___bzero", address(&bundleBzero)},
    {libSystem, "___stack_chk_guard", &stackGuard},
    {libSystem, "___stack_chk_fail", address(&stackCheckFailed)},
    {libSystem, "dyld_stub_binder", address(&stubBinder)},
};
#undef CALVORIN_IMPORT

}  // namespace

void *loadMexBundle(const char *path, std::string *error) {
    return machoLoad(path, imports, sizeof imports / sizeof imports[0], error);
}

void *findBundleExport(void *bundle, const char *name) {
    return machoExport(static_cast<MachoImage *>(bundle), (std::string("_") + name).c_str());
}
