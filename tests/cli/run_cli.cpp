#include "run_cli.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string readAll(std::FILE *file) {
    std::rewind(file);
    std::string text;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    return text;
}

// Between fork and exec: only async-signal-safe calls. Every descriptor but
// the three standard ones closes on exec, so the child sees the end of input.
[[noreturn]] void becomeCli(std::vector<char *> &argv, int input, int out, int err, size_t addressSpace) {
    dup2(input, 0);
    dup2(out, 1);
    dup2(err, 2);
    signal(SIGPIPE, SIG_DFL);
    if (addressSpace > 0) {
        struct rlimit limit = {addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

// The child may stop reading early (it fails on the first bad line), so a
// refused write is expected, not an error.
void feed(int fd, const std::string &input) {
    size_t sent = 0;
    while (sent < input.size()) {
        ssize_t wrote = write(fd, input.data() + sent, input.size() - sent);
        if (wrote <= 0) break;
        sent += static_cast<size_t>(wrote);
    }
    close(fd);
}

}  // namespace

CliRun runCli(const std::vector<std::string> &arguments, const std::string &input, CliSetting setting) {
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> words = {setting.program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::FILE *out = setting.output ? std::fopen(setting.output, "wb") : std::tmpfile();
    std::FILE *err = std::tmpfile();
    int pipeEnds[2];
    if (!out || !err || pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("cannot set up the child's streams");
    fcntl(fileno(out), F_SETFD, FD_CLOEXEC);
    fcntl(fileno(err), F_SETFD, FD_CLOEXEC);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start calvorin-sort");
    if (child == 0) becomeCli(argv, pipeEnds[0], fileno(out), fileno(err), setting.addressSpace);
    close(pipeEnds[0]);
    std::thread writer(feed, pipeEnds[1], std::cref(input));
    int status = 0;
    waitpid(child, &status, 0);
    writer.join();

    CliRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!setting.output) run.out = readAll(out);
    run.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

TempFile::TempFile(const std::string &text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "calvorin-cli-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    path = pattern;
    std::FILE *file = fdopen(fd, "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

TempFile::~TempFile() { std::remove(path.c_str()); }
