// The stand-in host's side of loading a macOS MEX-file: what its imports bind to.
#ifndef CALVORIN_MACHO_BINDINGS_H
#define CALVORIN_MACHO_BINDINGS_H

#include <string>

// Loads the bundle at `path` with the libmx and libmex imports bound to the
// stand-in host and the libSystem ones to this file's functions; null with
// *error set when it cannot.
void *loadMexBundle(const char *path, std::string *error);
// The address of one of the bundle's exports, by its C name ("mexFunction").
void *findBundleExport(void *bundle, const char *name);

#endif
