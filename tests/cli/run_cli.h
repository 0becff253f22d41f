// Runs the built calvorin-sort as a user would: arguments, text on standard
// input through a pipe, and everything it prints captured.
#ifndef CALVORIN_TESTS_RUN_CLI_H
#define CALVORIN_TESTS_RUN_CLI_H

#include <cstddef>
#include <string>
#include <vector>

struct CliRun {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

struct CliSetting {
    const char *program = CALVORIN_SORT_PATH;
    size_t addressSpace = 0;       // when not 0, caps the child's address space in bytes
    const char *output = nullptr;  // when set, standard output goes to this file instead
};

CliRun runCli(const std::vector<std::string> &arguments, const std::string &input, CliSetting setting = {});

// A file holding `text`, removed when the object goes.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string &text);
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
};

#endif
