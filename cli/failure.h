// Failures that end calvorin-sort with a message on standard error.
#ifndef CALVORIN_CLI_FAILURE_H
#define CALVORIN_CLI_FAILURE_H

#include <stdexcept>
#include <string>

// Bad input, an unreadable file, or a sort or write that could not finish:
// exit status 1. The message is worded for the user, without the program name.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wrong command line: exit status 2.
struct UsageFailure : Failure {
    using Failure::Failure;
};

// Bytes from outside (a value, a file or option name) as a message shows
// them: printable ASCII kept, every other byte as \xHH, so that none can
// reach the terminal as a control.
inline std::string printable(const char *begin, const char *end) {
    const char *hex = "0123456789abcdef";
    std::string text;
    for (const char *p = begin; p != end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

#endif
