// Replays a fuzz target's corpus without libFuzzer, as ordinary tests do:
// every file of the folders given (or each file given) goes to
// LLVMFuzzerTestOneInput once, in name order, in a buffer of exactly its size
// as libFuzzer would pass it.
//   replay_<target> <folder or file>...
// A target reports a failed check by aborting. Each file is named on standard
// error before it runs, so that the last name before a report, or a hang, is
// the file at fault; a signal or an address sanitizer report names it again.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Present when the address sanitizer is linked in: it ends the process on a
// report without raising a signal.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// The input being replayed, for the handlers; set before each call.
char current[4096];

void writeError(const char *text) {
    size_t size = std::strlen(text);
    while (size > 0) {
        ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<size_t>(written);
    }
}

void nameCurrentInput() {
    if (current[0] == '\0') return;
    writeError("replay: failed on ");
    writeError(current);
    writeError("\n");
}

void onSignal(int number) {
    nameCurrentInput();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

bool readWhole(const std::filesystem::path &path, std::vector<char> &bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: %s FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path given = argv[i];
        if (!std::filesystem::is_directory(given, error)) {
            inputs.push_back(given);
            continue;
        }
        std::vector<std::filesystem::path> found;
        for (const auto &entry : std::filesystem::directory_iterator(given, error))
            if (entry.is_regular_file()) found.push_back(entry.path());
        if (error) {
            std::fprintf(stderr, "replay: cannot list %s: %s\n", argv[i], error.message().c_str());
            return 1;
        }
        // An empty folder would pass for a replayed one.
        if (found.empty()) {
            std::fprintf(stderr, "replay: no inputs in %s\n", argv[i]);
            return 1;
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }

    for (int number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(number, onSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nameCurrentInput);

    for (const std::filesystem::path &input : inputs) {
        std::vector<char> bytes;
        if (!readWhole(input, bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 1;
        }
        std::snprintf(current, sizeof current, "%s", input.c_str());
        std::fprintf(stderr, "replay: %s\n", current);
        // A copy of exactly the input's size, so that the sanitizers see a
        // read past its end.
        std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), data.get());
        const int status = LLVMFuzzerTestOneInput(data.get(), bytes.size());
        current[0] = '\0';
        // -1 only asks libFuzzer to keep the input out of the corpus.
        if (status != 0 && status != -1) {
            std::fprintf(stderr, "replay: %s returned %d\n", input.c_str(), status);
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
