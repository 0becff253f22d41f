// The few C library functions the core needs. A build that has only the
// compiler's own headers (no system SDK) gets them declared here instead;
// their C ABI is the same on every platform we target.
#ifndef CALVORIN_LIBC_H
#define CALVORIN_LIBC_H

#include <stddef.h>
#include <stdint.h>

#if defined(__has_include)
#if __has_include(<stdlib.h>)
#define CALVORIN_HAVE_STDLIB_H 1
#endif
#endif

#ifdef CALVORIN_HAVE_STDLIB_H
#include <stdlib.h>
#include <string.h>
#else
#ifdef __cplusplus
extern "C" {
#endif
void *malloc(size_t size);
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);
void *memcpy(void *destination, const void *source, size_t size);
#ifdef __cplusplus
}
#endif
#endif

#endif
