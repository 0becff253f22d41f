// The stand-in host's side of loading a macOS MEX-file: what its imports bind
// to, and the allocation counters the driver reads.
#ifndef CALVORIN_MACHO_BINDINGS_H
#define CALVORIN_MACHO_BINDINGS_H

#include <stdint.h>

#include <string>

// Loads the bundle at `path` with the libmx and libmex imports bound to the
// stand-in host and the libSystem ones to this file's functions; null with
// *error set when it cannot.
void *loadMexBundle(const char *path, std::string *error);
// The address of one of the bundle's exports, by its C name ("mexFunction").
void *findBundleExport(void *bundle, const char *name);

// The bundle's C library allocations: after `successes` more, each fails
// (negative: none fails); also restarts the count of those made.
void bundleAllocationsFailAfter(int64_t successes);
int64_t bundleAllocationsMade(void);
int64_t bundleLiveBlocks(void);

#endif
