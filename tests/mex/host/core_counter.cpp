// The core's allocator for a gateway under test: host memory, as in every
// MEX-file, but counted, and made to fail on demand by returning null rather
// than ending the call, so that the host can drive the core's own failure
// path and see that it leaves nothing for the host to free. Exported so that
// the driver finds it.
#include "allocation_schedule.h"
#include "hostmemory.h"
#include "memory.h"
#include "mexapi.h"

#ifdef _WIN32
#define COUNTER_API extern "C" __declspec(dllexport)
#else
#define COUNTER_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

AllocationSchedule schedule;

bool mayAllocate() { return schedule.mayAllocate(); }

}  // namespace

// Every block is its own mx allocation: there is no pool to open or close.
void openHostMemory(void) {}

void closeHostMemory(void) {}

void *calvorinAllocateMemory(size_t size) { return mayAllocate() ? mxMalloc(size) : nullptr; }

void *calvorinAllocateZeroed(size_t count, size_t size) { return mayAllocate() ? mxCalloc(count, size) : nullptr; }

void *calvorinResizeMemory(void *block, size_t size) { return mayAllocate() ? mxRealloc(block, size) : nullptr; }

void calvorinReleaseMemory(void *block) { mxFree(block); }

COUNTER_API void calvorinTestFailCoreAllocationAfter(int64_t successes) { schedule.failAfter(successes); }

COUNTER_API int64_t calvorinTestCoreAllocationsMade(void) { return schedule.made; }
