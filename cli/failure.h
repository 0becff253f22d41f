// Failures that end calvorin-sort with a message on standard error.
#ifndef CALVORIN_CLI_FAILURE_H
#define CALVORIN_CLI_FAILURE_H

#include <stdexcept>

// Bad input, an unreadable file, or a sort or write that could not finish:
// exit status 1. The message is worded for the user, without the program name.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wrong command line: exit status 2.
struct UsageFailure : Failure {
    using Failure::Failure;
};

#endif
