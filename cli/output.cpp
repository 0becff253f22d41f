#include "output.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "failure.h"

namespace {

// Collects the text and hands it to the stream in large pieces: printf per
// number would cost more than the sort on big fronts. The buffer is left
// uninitialised on the stack, so that a short result touches one page of it.
struct Buffered {
    std::FILE *out;
    size_t used = 0;
    char bytes[size_t(1) << 16];

    // Not an aggregate: brace-initialising one would zero `bytes`.
    explicit Buffered(std::FILE *stream) : out(stream) {}

    void flush() {
        if (used > 0 && std::fwrite(bytes, 1, used, out) != used) fail();
        used = 0;
    }
    void room(size_t size) {
        if (sizeof bytes - used < size) flush();
    }
    void text(const char *s) {
        size_t size = std::strlen(s);
        room(size);
        std::memcpy(bytes + used, s, size);
        used += size;
    }
    void number(uint64_t value) {
        room(20);
        char *at = bytes + used;
        used += static_cast<size_t>(std::to_chars(at, at + 20, value).ptr - at);
    }
    void finish() {
        flush();
        if (std::fflush(out) != 0) fail();
    }
    [[noreturn]] void fail() const { throw Failure(std::string("cannot write the result: ") + std::strerror(errno)); }
};

void writeMembers(Buffered &out, const FrontTable &table, int32_t k, const char *separator) {
    for (int32_t j = 0; j < table.frontSize[k]; ++j) {
        if (j > 0) out.text(separator);
        out.number(static_cast<uint64_t>(table.fronts[k][j]));
    }
}

}  // namespace

void writePlain(std::FILE *stream, const FrontTable &table) {
    Buffered out(stream);
    for (int32_t k = 0; k < table.frontCount; ++k) {
        writeMembers(out, table, k, " ");
        out.text("\n");
    }
    out.text("comparisons: ");
    out.number(table.comparisonCount);
    out.text("\nfronts: ");
    out.number(static_cast<uint64_t>(table.frontCount));
    out.text("\n");
    out.finish();
}

void writeJson(std::FILE *stream, const FrontTable &table) {
    Buffered out(stream);
    out.text("{\"fronts\": [");
    for (int32_t k = 0; k < table.frontCount; ++k) {
        out.text(k > 0 ? ", [" : "[");
        writeMembers(out, table, k, ", ");
        out.text("]");
    }
    out.text("], \"comparisons\": ");
    out.number(table.comparisonCount);
    out.text(", \"frontCount\": ");
    out.number(static_cast<uint64_t>(table.frontCount));
    out.text("}\n");
    out.finish();
}
