// Child processes for what must not run in the benchmark's own process: a
// peer that may run out of time or memory, and the peak-memory measurement,
// which needs a fresh address space.
#ifndef CALVORIN_BENCH_CHILD_H
#define CALVORIN_BENCH_CHILD_H

#include <cstddef>
#include <string>
#include <vector>

struct ChildResult {
    enum Status { Exited, TimedOut, Signalled, StartFailed } status = StartFailed;
    int exitCode = -1;
    int signal = 0;
    double seconds = 0;     // wall time until the child ended
    std::string output;     // what it wrote to its standard output
};

// Runs a program and collects its standard output. It is killed after
// timeoutSeconds; memoryBytes > 0 caps its address space.
ChildResult runProgram(const std::vector<std::string> &argv, double timeoutSeconds, size_t memoryBytes);

// This process's peak resident set so far, in KiB: the high-water mark of
// its own address space (VmHWM). Unlike ru_maxrss it does not count the copy
// of the parent that a child runs in between fork and exec.
long ownPeakKiB();

#endif
