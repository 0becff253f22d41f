// Child processes for what must not run in the benchmark's own process: a
// peer that may run out of time or memory, and the peak-memory measurement,
// which needs a fresh address space.
#ifndef CALVORIN_BENCH_CHILD_H
#define CALVORIN_BENCH_CHILD_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct ChildResult {
    enum Status { Exited, TimedOut, Signalled, StartFailed } status = StartFailed;
    int exitCode = -1;
    int signal = 0;
    double seconds = 0;     // wall time until the child ended
    long peakKiB = 0;       // ru_maxrss: for an exec'd child at least the parent's size at fork
    std::string output;     // what it wrote to its result pipe
};

// Runs body in a forked child; body writes its result to the descriptor it is
// given. The child is killed after timeoutSeconds. memoryBytes > 0 caps the
// address space the child may add to what it inherits.
ChildResult runForked(const std::function<void(int resultFd)> &body, double timeoutSeconds, size_t memoryBytes);

// Runs a program whose standard output becomes the result pipe; otherwise as
// runForked, except that memoryBytes caps its whole address space.
ChildResult runProgram(const std::vector<std::string> &argv, double timeoutSeconds, size_t memoryBytes);

// Writes all of text to fd, retrying short writes.
void writeAll(int fd, const std::string &text);

// This process's peak resident set so far, in KiB: the high-water mark of
// its own address space (VmHWM). Unlike ru_maxrss it does not count the copy
// of the parent that a child runs in between fork and exec.
long ownPeakKiB();

#endif
