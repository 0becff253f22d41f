// Exported by the gateway built with the counting core, so that the host can
// fail the core's k-th allocation and see what the core still holds.
#include "failing_memory.h"

#ifdef _WIN32
#define COUNTER_API extern "C" __declspec(dllexport)
#else
#define COUNTER_API extern "C" __attribute__((visibility("default")))
#endif

COUNTER_API void calvorinTestFailCoreAllocationAfter(int64_t successes) { failAllocationAfter(successes); }
COUNTER_API int64_t calvorinTestCoreAllocationsMade(void) { return allocationsMade(); }
COUNTER_API int64_t calvorinTestCoreLiveBlocks(void) { return liveBlocks(); }
