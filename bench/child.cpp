#include "child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

// The address sanitizer reserves terabytes of shadow memory, so an address
// space cap would stop it; sanitized builds run the children uncapped.
#if defined(__SANITIZE_ADDRESS__)
const bool kCanCapMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool kCanCapMemory = false;
#else
const bool kCanCapMemory = true;
#endif
#else
const bool kCanCapMemory = true;
#endif

void capAddressSpace(size_t bytes) {
    if (!kCanCapMemory || bytes == 0) return;
    struct rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
}

// Collects the child's output until it closes the pipe or the deadline
// passes, then reaps it.
ChildResult finish(pid_t pid, int readFd, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    ChildResult result;
    auto start = Clock::now();
    auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        struct pollfd p = {readFd, POLLIN, 0};
        // At most a minute per wait, so that no deadline overflows poll's int.
        int ready = poll(&p, 1, (int)(std::min(left, 60.0) * 1000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        ssize_t got = read(readFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, (size_t)got);
    }
    close(readFd);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (timedOut) {
        result.status = ChildResult::TimedOut;
    } else if (WIFEXITED(status)) {
        result.status = ChildResult::Exited;
        result.exitCode = WEXITSTATUS(status);
    } else {
        result.status = ChildResult::Signalled;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return result;
}

}  // namespace

long ownPeakKiB() {
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    }
    std::fclose(status);
    return kib;
}

// Forks with a pipe from the child to this process; the child runs child(the
// pipe's write end) and must not return from it.
template <typename Child>
static ChildResult forkWithPipe(const Child &child, double timeoutSeconds) {
    int fds[2];
    if (pipe(fds) != 0) return ChildResult{};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return ChildResult{};
    }
    if (pid == 0) {
        close(fds[0]);
        child(fds[1]);
        _exit(127);
    }
    close(fds[1]);
    return finish(pid, fds[0], timeoutSeconds);
}

ChildResult runProgram(const std::vector<std::string> &argv, double timeoutSeconds, size_t memoryBytes) {
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    ChildResult result = forkWithPipe(
        [&](int out) {
            dup2(out, STDOUT_FILENO);
            close(out);
            capAddressSpace(memoryBytes);
            execv(args[0], args.data());  // returns only when the program cannot start: exit 127
        },
        timeoutSeconds);
    if (result.status == ChildResult::Exited && result.exitCode == 127) result.status = ChildResult::StartFailed;
    return result;
}
