// When an allocator under test fails: after a given number of successes, or
// never. The core's failing allocator in its tests and the stand-in host's
// counting one share it. Plain C++ without the C++ library, so that a
// MEX-file's code can hold it.
#ifndef CALVORIN_TESTS_ALLOCATION_SCHEDULE_H
#define CALVORIN_TESTS_ALLOCATION_SCHEDULE_H

#include <stdint.h>

struct AllocationSchedule {
    int64_t remaining = -1;  // successes before the failure; negative: none fails
    int64_t made = 0;        // allocations asked for since the schedule was set

    // Allocations (every request, growing or not) that succeed before one
    // fails; negative never fails.
    void failAfter(int64_t successes) {
        remaining = successes;
        made = 0;
    }
    // Counts one request, and says whether it may succeed.
    bool mayAllocate() {
        ++made;
        if (remaining == 0) return false;
        if (remaining > 0) --remaining;
        return true;
    }
};

#endif
