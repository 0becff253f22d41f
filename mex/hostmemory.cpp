// In a MEX-file the core takes its memory from the host. When the host ends a
// call (an error, or memory running out inside an mx function; neither
// returns to the MEX-file) it frees what the call took with mxMalloc, so an
// unfinished sort leaves nothing behind in the user's session. Octave's
// mxRealloc returns null instead (its mxMalloc and mxCalloc end the call):
// that null goes to the core as a failed allocation, the block left as it
// was, and the core releases everything before it reports the failure.
//
// Each mx call costs far more than the C library's (Octave, for one, records
// every block in a tree, on mxRealloc and mxFree too), and the searched probe
// makes about 160 of them on 200 rows of five objectives, 500 on 1000 rows,
// nearly all on small blocks. So small blocks come from chunks of host
// memory, by size class, and a freed one waits for the next of its class;
// only chunks and large blocks are mx allocations.
#include "hostmemory.h"

#include "memory.h"
#include "mexapi.h"

namespace {

// Before every block: its size class, or largeClass for a block that is its
// own mx allocation. Sixteen bytes keep the block aligned as malloc's.
const size_t headerBytes = 16;
const int classCount = 8;
const size_t smallestBlock = 16;
const int largeClass = classCount;
const size_t largestSmallBlock = smallestBlock << (classCount - 1);
const size_t chunkBytes = 64 * 1024;

struct Chunk {
    Chunk *older;
    char *free;  // its room not yet handed out, up to end
    char *end;
};

struct FreeBlock {
    FreeBlock *next;
};

struct Pool {
    Chunk *newest;
    FreeBlock *freed[classCount];
};

Pool pool;

size_t *headerOf(void *block) { return reinterpret_cast<size_t *>(static_cast<char *>(block) - headerBytes); }

size_t classBytes(size_t c) { return smallestBlock << c; }

size_t classFor(size_t size) {
    size_t c = 0;
    while (classBytes(c) < size) ++c;
    return c;
}

void *allocateSmall(size_t c) {
    if (FreeBlock *block = pool.freed[c]) {
        pool.freed[c] = block->next;
        return block;
    }
    const size_t bytes = headerBytes + classBytes(c);
    Chunk *chunk = pool.newest;
    if (chunk == nullptr || (size_t)(chunk->end - chunk->free) < bytes) {
        chunk = static_cast<Chunk *>(mxMalloc(chunkBytes));
        if (chunk == nullptr) return nullptr;
        chunk->older = pool.newest;
        chunk->free = reinterpret_cast<char *>(chunk) + (sizeof(Chunk) + 15) / 16 * 16;
        chunk->end = reinterpret_cast<char *>(chunk) + chunkBytes;
        pool.newest = chunk;
    }
    char *start = chunk->free;
    chunk->free += bytes;
    *reinterpret_cast<size_t *>(start) = c;
    return start + headerBytes;
}

void *allocateLarge(size_t size, bool zeroed) {
    if (size > (size_t)-1 - headerBytes) return nullptr;
    void *start = zeroed ? mxCalloc(1, headerBytes + size) : mxMalloc(headerBytes + size);
    if (start == nullptr) return nullptr;
    *static_cast<size_t *>(start) = largeClass;
    return static_cast<char *>(start) + headerBytes;
}

}  // namespace

void openHostMemory(void) { pool = Pool(); }

void closeHostMemory(void) {
    for (Chunk *chunk = pool.newest; chunk != nullptr;) {
        Chunk *older = chunk->older;
        mxFree(chunk);
        chunk = older;
    }
    pool = Pool();
}

void *calvorinAllocateMemory(size_t size) {
    return size <= largestSmallBlock ? allocateSmall(classFor(size)) : allocateLarge(size, false);
}

void *calvorinAllocateZeroed(size_t count, size_t size) {
    if (size != 0 && count > (size_t)-1 / size) return nullptr;
    const size_t bytes = count * size;
    if (bytes > largestSmallBlock) return allocateLarge(bytes, true);
    void *block = allocateSmall(classFor(bytes));
    if (block != nullptr) __builtin_memset(block, 0, bytes);
    return block;
}

void *calvorinResizeMemory(void *block, size_t size) {
    if (block == nullptr) return calvorinAllocateMemory(size);
    const size_t c = *headerOf(block);
    if (c == (size_t)largeClass) {
        if (size > (size_t)-1 - headerBytes) return nullptr;
        void *start = mxRealloc(headerOf(block), headerBytes + size);
        return start == nullptr ? nullptr : static_cast<char *>(start) + headerBytes;
    }
    if (size <= classBytes(c)) return block;
    void *fresh = calvorinAllocateMemory(size);
    if (fresh == nullptr) return nullptr;
    __builtin_memcpy(fresh, block, classBytes(c));
    calvorinReleaseMemory(block);
    return fresh;
}

void calvorinReleaseMemory(void *block) {
    if (block == nullptr) return;
    const size_t c = *headerOf(block);
    if (c == (size_t)largeClass) {
        mxFree(headerOf(block));
        return;
    }
    FreeBlock *freed = static_cast<FreeBlock *>(block);
    freed->next = pool.freed[c];
    pool.freed[c] = freed;
}
