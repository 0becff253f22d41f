// The Mach-O loader: the parts of dyld a MEX bundle built with dyld-info
// fixups needs, with every offset and size checked against the file before
// it is used, since the files under test may be damaged on purpose.
#include "loader.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// --- The few parts of the Mach-O format we read ----------------------------

const uint32_t kMagic64 = 0xfeedfacf;
const uint32_t kMagic32 = 0xfeedface;
const uint32_t kCigam64 = 0xcffaedfe;
const uint32_t kCigam32 = 0xcefaedfe;
// A fat header is big-endian, so read little-endian it shows either way round.
const uint32_t kFatMagic = 0xcafebabe;
const uint32_t kFatCigam = 0xbebafeca;
const uint32_t kFatMagic64 = 0xcafebabf;
const uint32_t kFatCigam64 = 0xbfbafeca;

const int32_t kCpuX86_64 = 0x01000007;
const int32_t kCpuArm64 = 0x0100000c;
#if defined(__x86_64__)
const int32_t kHostCpu = kCpuX86_64;
#elif defined(__aarch64__)
const int32_t kHostCpu = kCpuArm64;
#else
#error "the Mach-O loader runs images only on x86-64 and arm64"
#endif

const uint32_t kBundle = 8;

const size_t kHeaderSize = 32;
const size_t kSegmentCommandSize = 72;
const size_t kSectionSize = 80;
const size_t kDylibCommandSize = 24;
const size_t kDyldInfoCommandSize = 48;
const size_t kLinkeditDataCommandSize = 16;
const size_t kDysymtabCommandSize = 80;

const uint32_t kLcSegment64 = 0x19;
const uint32_t kLcDysymtab = 0x0b;
const uint32_t kLcLoadDylib = 0x0c;
const uint32_t kLcLazyLoadDylib = 0x20;
const uint32_t kLcLoadWeakDylib = 0x80000018;
const uint32_t kLcReexportDylib = 0x8000001f;
const uint32_t kLcLoadUpwardDylib = 0x80000023;
const uint32_t kLcDyldInfo = 0x22;
const uint32_t kLcDyldInfoOnly = 0x80000022;
const uint32_t kLcDyldExportsTrie = 0x80000033;
const uint32_t kLcDyldChainedFixups = 0x80000034;

const uint32_t kVmRead = 1;
const uint32_t kVmWrite = 2;
const uint32_t kVmExecute = 4;

const uint32_t kSectionTypeMask = 0xff;
const uint32_t kZeroFill = 0x01;
const uint32_t kModInitFuncPointers = 0x09;
const uint32_t kGbZeroFill = 0x0c;
const uint32_t kThreadLocalFirst = 0x11;  // S_THREAD_LOCAL_REGULAR ...
const uint32_t kThreadLocalLast = 0x15;   // ... S_THREAD_LOCAL_INIT_FUNCTION_POINTERS
const uint32_t kInitFuncOffsets = 0x16;

const uint8_t kOpcodeMask = 0xf0;
const uint8_t kImmediateMask = 0x0f;

const uint8_t kRebaseDone = 0x00;
const uint8_t kRebaseSetTypeImm = 0x10;
const uint8_t kRebaseSetSegmentAndOffsetUleb = 0x20;
const uint8_t kRebaseAddAddrUleb = 0x30;
const uint8_t kRebaseAddAddrImmScaled = 0x40;
const uint8_t kRebaseDoRebaseImmTimes = 0x50;
const uint8_t kRebaseDoRebaseUlebTimes = 0x60;
const uint8_t kRebaseDoRebaseAddAddrUleb = 0x70;
const uint8_t kRebaseDoRebaseUlebTimesSkippingUleb = 0x80;
const uint8_t kRebaseTypePointer = 1;

const uint8_t kBindDone = 0x00;
const uint8_t kBindSetDylibOrdinalImm = 0x10;
const uint8_t kBindSetDylibOrdinalUleb = 0x20;
const uint8_t kBindSetDylibSpecialImm = 0x30;
const uint8_t kBindSetSymbolTrailingFlagsImm = 0x40;
const uint8_t kBindSetTypeImm = 0x50;
const uint8_t kBindSetAddendSleb = 0x60;
const uint8_t kBindSetSegmentAndOffsetUleb = 0x70;
const uint8_t kBindAddAddrUleb = 0x80;
const uint8_t kBindDoBind = 0x90;
const uint8_t kBindDoBindAddAddrUleb = 0xa0;
const uint8_t kBindDoBindAddAddrImmScaled = 0xb0;
const uint8_t kBindDoBindUlebTimesSkippingUleb = 0xc0;
const uint8_t kBindThreaded = 0xd0;
const uint8_t kBindTypePointer = 1;

const int64_t kOrdinalSelf = 0;
const int64_t kOrdinalMainExecutable = -1;
const int64_t kOrdinalFlatLookup = -2;
const int64_t kOrdinalWeakLookup = -3;

const uint64_t kExportKindMask = 0x03;
const uint64_t kExportKindRegular = 0x00;
const uint64_t kExportKindAbsolute = 0x02;
const uint64_t kExportReexport = 0x08;
const uint64_t kExportStubAndResolver = 0x10;

const uint64_t kPointerSize = 8;

// --- Reading: every read is checked, a failed one sticks ---------------------

struct Reader {
    const uint8_t *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool ok = true;
};

Reader readerOver(const uint8_t *data, size_t size) {
    Reader r;
    r.data = data;
    r.size = size;
    return r;
}

bool within(uint64_t offset, uint64_t size, uint64_t limit) { return offset <= limit && size <= limit - offset; }

bool take(Reader *r, size_t n) {
    if (!r->ok || !within(r->pos, n, r->size)) {
        r->ok = false;
        return false;
    }
    return true;
}

uint64_t readLittle(Reader *r, size_t n) {
    if (!take(r, n)) return 0;
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) value |= (uint64_t)r->data[r->pos + i] << (8 * i);
    r->pos += n;
    return value;
}

uint8_t readU8(Reader *r) { return (uint8_t)readLittle(r, 1); }
uint32_t readU32(Reader *r) { return (uint32_t)readLittle(r, 4); }
uint64_t readU64(Reader *r) { return readLittle(r, 8); }

// The 7-bit groups of one LEB128 number; *bits receives how many it held,
// so that a signed reader can extend the sign of its last group.
uint64_t readLeb(Reader *r, unsigned *bits) {
    uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        uint8_t byte = readU8(r);
        if (!r->ok || shift >= 64) {
            r->ok = false;
            *bits = 0;
            return 0;
        }
        value |= (uint64_t)(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            *bits = shift + 7;
            return value;
        }
    }
}

uint64_t readUleb(Reader *r) {
    unsigned bits;
    return readLeb(r, &bits);
}

int64_t readSleb(Reader *r) {
    unsigned bits;
    uint64_t value = readLeb(r, &bits);
    if (bits > 0 && bits < 64 && (value >> (bits - 1) & 1) != 0) value |= ~(uint64_t)0 << bits;
    return (int64_t)value;
}

// A NUL-terminated string that ends inside the reader's bytes.
const char *readString(Reader *r) {
    if (!r->ok || r->pos >= r->size) {
        r->ok = false;
        return "";
    }
    const void *end = memchr(r->data + r->pos, 0, r->size - r->pos);
    if (end == nullptr) {
        r->ok = false;
        return "";
    }
    const char *text = (const char *)(r->data + r->pos);
    r->pos = (size_t)((const uint8_t *)end - r->data) + 1;
    return text;
}

std::string hex(uint64_t value, int digits = 1) {
    char text[24];
    snprintf(text, sizeof text, "0x%0*llx", digits, (unsigned long long)value);
    return text;
}

// A name from the file, fit for a one-line message however damaged it is.
std::string shown(const std::string &name) {
    std::string text;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7f) {
            text += (char)c;
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        }
    }
    return text;
}

// A fixed-size name field, which need not be NUL-terminated; only messages
// use it.
std::string readName16(Reader *r) {
    if (!take(r, 16)) return "";
    const char *field = (const char *)(r->data + r->pos);
    r->pos += 16;
    return shown(std::string(field, strnlen(field, 16)));
}

// --- What the load commands say -------------------------------------------

struct Segment {
    std::string name;
    uint64_t vmaddr = 0;
    uint64_t vmsize = 0;
    uint64_t fileoff = 0;
    uint64_t filesize = 0;
    uint32_t maxprot = 0;
    uint32_t initprot = 0;
    bool mapped = false;  // false for a __PAGEZERO-style guard
};

struct Section {
    std::string name;  // "segment,section", for messages
    uint64_t addr = 0;
    uint64_t size = 0;
    uint32_t type = 0;
};

struct Range {
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct Layout {
    uint32_t ncmds = 0;
    uint32_t sizeofcmds = 0;
    std::vector<Segment> segments;  // in load command order: bind opcodes index them
    std::vector<Section> sections;
    std::vector<std::string> libraries;  // in ordinal order
    bool haveDyldInfo = false;
    bool haveExportsTrie = false;
    uint64_t headerVmaddr = 0;  // export and init offsets count from the header
    Range rebase, bind, weakBind, lazyBind, exports;
};

// Everything a load needs, and the first error it met.
struct Load {
    const std::vector<uint8_t> *file = nullptr;
    const MachoImport *imports = nullptr;
    size_t importCount = 0;
    Layout layout;
    uint8_t *mapping = nullptr;  // the whole reservation
    size_t mappingSize = 0;
    uint64_t lowVm = 0;  // the vm address mapping[0] stands for
    uint64_t slide = 0;
    uint64_t header = 0;  // where the Mach-O header lies in memory
    std::vector<uint8_t> exportTrie;
    std::string error;
};

bool fail(Load *load, const std::string &message) {
    if (load->error.empty()) load->error = message;
    return false;
}

std::string cpuName(int32_t cpu) {
    switch (cpu) {
        case kCpuX86_64: return "x86-64";
        case kCpuArm64: return "arm64";
        case 0x00000007: return "i386";
        case 0x0000000c: return "32-bit arm";
        case 0x0200000c: return "arm64_32";
        case 0x00000012: return "32-bit PowerPC";
        case 0x01000012: return "64-bit PowerPC";
        default: return "an unknown CPU";
    }
}

std::string fileTypeName(uint32_t type) {
    switch (type) {
        case 1: return "an object file";
        case 2: return "an executable";
        case 6: return "a dynamic library";
        case 7: return "the dynamic linker";
        case 9: return "a dynamic library stub";
        case 10: return "a debug companion file";
        case 11: return "a kext bundle";
        default: return "an unusual kind of Mach-O file";
    }
}

bool checkMagic(Load *load, uint32_t magic) {
    if (magic == kMagic64) return true;
    if (magic == kFatMagic || magic == kFatCigam || magic == kFatMagic64 || magic == kFatCigam64) {
        return fail(load, "a fat (universal) file; only a thin Mach-O file can be loaded (extract one with lipo)");
    }
    if (magic == kMagic32 || magic == kCigam32) {
        return fail(load, "a 32-bit Mach-O file; only 64-bit ones can be loaded");
    }
    if (magic == kCigam64) return fail(load, "a big-endian Mach-O file; only little-endian ones can be loaded");
    return fail(load, "not a Mach-O file (bad magic " + hex(magic) + ")");
}

bool readHeader(Load *load) {
    const std::vector<uint8_t> &file = *load->file;
    Reader r = readerOver(file.data(), file.size());
    uint32_t magic = readU32(&r);
    if (!r.ok) return fail(load, "truncated: " + std::to_string(file.size()) + " bytes, too short for a Mach-O header");
    if (!checkMagic(load, magic)) return false;
    int32_t cpu = (int32_t)readU32(&r);
    readU32(&r);  // CPU subtype: any will do
    uint32_t fileType = readU32(&r);
    load->layout.ncmds = readU32(&r);
    load->layout.sizeofcmds = readU32(&r);
    if (!r.ok || file.size() < kHeaderSize) {
        return fail(load, "truncated: " + std::to_string(file.size()) + " bytes, too short for a Mach-O header");
    }
    if (cpu != kHostCpu) {
        return fail(load, "built for " + cpuName(cpu) + " (CPU type " + hex((uint32_t)cpu, 8) +
                              "), but this loader runs " + cpuName(kHostCpu) + " images (CPU type " +
                              hex((uint32_t)kHostCpu, 8) + ")");
    }
    if (fileType != kBundle) {
        return fail(load, "file type " + std::to_string(fileType) + " (" + fileTypeName(fileType) +
                              "), not a bundle (MH_BUNDLE)");
    }
    if (!within(kHeaderSize, load->layout.sizeofcmds, file.size())) {
        return fail(load, "truncated: the load commands need " + std::to_string(kHeaderSize + load->layout.sizeofcmds) +
                              " bytes, the file has " + std::to_string(file.size()));
    }
    return true;
}

bool isZeroFill(uint32_t type) { return type == kZeroFill || type == kGbZeroFill; }

bool readSection(Load *load, Reader *r, const Segment &segment) {
    Section section;
    std::string sectname = readName16(r);
    std::string segname = readName16(r);
    section.name = segname + "," + sectname;
    section.addr = readU64(r);
    section.size = readU64(r);
    uint32_t offset = readU32(r);
    r->pos += 12;  // align, reloff, nreloc
    section.type = readU32(r) & kSectionTypeMask;
    r->pos += 12;  // reserved1..3
    if (!r->ok) return fail(load, "a section header runs past its load command");
    if (section.addr < segment.vmaddr || !within(section.addr - segment.vmaddr, section.size, segment.vmsize)) {
        return fail(load, "section " + section.name + " lies outside its segment " + segment.name);
    }
    if (!segment.mapped && section.size > 0) {
        return fail(load, "section " + section.name + " lies in " + segment.name + ", which is not mapped");
    }
    if (section.type >= kThreadLocalFirst && section.type <= kThreadLocalLast) {
        return fail(load, "section " + section.name + " holds thread-local data, which is not supported");
    }
    if (!isZeroFill(section.type) && section.size > 0 && !within(offset, section.size, load->file->size())) {
        return fail(load, "truncated: section " + section.name + " lies beyond the end of the file (" +
                              std::to_string(load->file->size()) + " bytes)");
    }
    load->layout.sections.push_back(section);
    return true;
}

bool readSegment(Load *load, Reader *r) {
    Segment segment;
    segment.name = readName16(r);
    segment.vmaddr = readU64(r);
    segment.vmsize = readU64(r);
    segment.fileoff = readU64(r);
    segment.filesize = readU64(r);
    segment.maxprot = readU32(r);
    segment.initprot = readU32(r);
    uint32_t nsects = readU32(r);
    readU32(r);  // flags
    if (!r->ok || (uint64_t)nsects * kSectionSize > r->size - r->pos) {
        return fail(load, "segment " + segment.name + ": its section headers run past its load command");
    }
    if (!within(segment.vmaddr, segment.vmsize, ~(uint64_t)0)) {
        return fail(load, "segment " + segment.name + " wraps around the address space");
    }
    if (segment.filesize > segment.vmsize) {
        return fail(load, "segment " + segment.name + " has more file bytes than memory");
    }
    if (!within(segment.fileoff, segment.filesize, load->file->size())) {
        return fail(load, "truncated: segment " + segment.name + "'s file bytes end at " +
                              std::to_string(segment.fileoff + segment.filesize) + ", beyond the end of the file (" +
                              std::to_string(load->file->size()) + " bytes)");
    }
    segment.mapped = !(segment.initprot == 0 && segment.maxprot == 0 && segment.filesize == 0);
    for (uint32_t i = 0; i < nsects; ++i) {
        if (!readSection(load, r, segment)) return false;
    }
    load->layout.segments.push_back(segment);
    return true;
}

bool readDylib(Load *load, Reader *r) {
    uint32_t nameOffset = readU32(r);
    if (!r->ok || nameOffset < kDylibCommandSize || nameOffset >= r->size) {
        return fail(load, "a dylib load command's name lies outside it");
    }
    r->pos = nameOffset;
    const char *name = readString(r);
    if (!r->ok) return fail(load, "a dylib load command's name is not terminated within it");
    load->layout.libraries.push_back(name);
    return true;
}

// An offset and size into the file, as the linkedit commands give them.
bool readRange(Load *load, Reader *r, const char *what, Range *range) {
    range->offset = readU32(r);
    range->size = readU32(r);
    if (!r->ok) return fail(load, std::string("the load command of the ") + what + " is too short");
    if (!within(range->offset, range->size, load->file->size())) {
        return fail(load, "truncated: the file (" + std::to_string(load->file->size()) + " bytes) does not hold the " +
                              what + " (bytes " + std::to_string(range->offset) + " to " +
                              std::to_string((uint64_t)range->offset + range->size) + ")");
    }
    return true;
}

bool readDyldInfo(Load *load, Reader *r) {
    if (load->layout.haveDyldInfo) return fail(load, "more than one LC_DYLD_INFO command");
    load->layout.haveDyldInfo = true;
    Range exports;
    if (!readRange(load, r, "rebase opcodes", &load->layout.rebase) ||
        !readRange(load, r, "bind opcodes", &load->layout.bind) ||
        !readRange(load, r, "weak-bind opcodes", &load->layout.weakBind) ||
        !readRange(load, r, "lazy-bind opcodes", &load->layout.lazyBind) ||
        !readRange(load, r, "export trie", &exports)) {
        return false;
    }
    // A separate LC_DYLD_EXPORTS_TRIE, wherever it stands, takes precedence.
    if (!load->layout.haveExportsTrie) load->layout.exports = exports;
    return true;
}

bool readExportsTrie(Load *load, Reader *r) {
    if (load->layout.haveExportsTrie) return fail(load, "more than one LC_DYLD_EXPORTS_TRIE command");
    load->layout.haveExportsTrie = true;
    return readRange(load, r, "export trie", &load->layout.exports);
}

// Classic relocations are what dyld-info replaced; a bundle using them is
// not one this loader understands.
bool checkDysymtab(Load *load, Reader *r) {
    r->pos = 64;  // extreloff, nextrel, locreloff, nlocrel
    readU32(r);
    uint32_t nextrel = readU32(r);
    readU32(r);
    uint32_t nlocrel = readU32(r);
    if (!r->ok) return fail(load, "LC_DYSYMTAB is too short");
    if (nextrel != 0 || nlocrel != 0) return fail(load, "classic relocation entries are not supported");
    return true;
}

size_t minimumSize(uint32_t cmd) {
    switch (cmd) {
        case kLcSegment64: return kSegmentCommandSize;
        case kLcLoadDylib:
        case kLcLoadWeakDylib:
        case kLcReexportDylib:
        case kLcLazyLoadDylib:
        case kLcLoadUpwardDylib: return kDylibCommandSize;
        case kLcDyldInfo:
        case kLcDyldInfoOnly: return kDyldInfoCommandSize;
        case kLcDyldExportsTrie: return kLinkeditDataCommandSize;
        case kLcDysymtab: return kDysymtabCommandSize;
        default: return 8;
    }
}

bool readCommand(Load *load, uint32_t cmd, Reader *r) {
    switch (cmd) {
        case kLcSegment64: return readSegment(load, r);
        case kLcLoadDylib:
        case kLcLoadWeakDylib:
        case kLcReexportDylib:
        case kLcLazyLoadDylib:
        case kLcLoadUpwardDylib: return readDylib(load, r);
        case kLcDyldInfo:
        case kLcDyldInfoOnly: return readDyldInfo(load, r);
        case kLcDyldExportsTrie: return readExportsTrie(load, r);
        case kLcDysymtab: return checkDysymtab(load, r);
        case kLcDyldChainedFixups: return fail(load, "chained fixups are not supported");
        default: return true;
    }
}

bool findHeader(Load *load) {
    for (const Segment &segment : load->layout.segments) {
        if (segment.mapped && segment.fileoff == 0 && segment.filesize > 0) {
            load->layout.headerVmaddr = segment.vmaddr;
            return true;
        }
    }
    return fail(load, "no segment maps the Mach-O header");
}

bool readCommands(Load *load) {
    const std::vector<uint8_t> &file = *load->file;
    size_t end = kHeaderSize + load->layout.sizeofcmds;
    size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < load->layout.ncmds; ++i) {
        std::string which = "load command " + std::to_string(i);
        if (end - pos < 8) return fail(load, which + " lies beyond sizeofcmds");
        Reader head = readerOver(file.data() + pos, end - pos);
        uint32_t cmd = readU32(&head);
        uint32_t cmdsize = readU32(&head);
        if (cmdsize < 8 || cmdsize % 8 != 0) {
            return fail(load, which + " has a bad size (" + std::to_string(cmdsize) + ")");
        }
        if (cmdsize > end - pos) return fail(load, which + " runs past sizeofcmds");
        if (cmdsize < minimumSize(cmd)) return fail(load, which + " (" + hex(cmd) + ") is too short");
        Reader body = readerOver(file.data() + pos, cmdsize);
        body.pos = 8;
        if (!readCommand(load, cmd, &body)) return false;
        pos += cmdsize;
    }
    if (!load->layout.haveDyldInfo) return fail(load, "no LC_DYLD_INFO_ONLY command: nothing says how to fix it up");
    return findHeader(load);
}

// --- Checking the imports cover every dependency ---------------------------

bool providesLibrary(const Load &load, const std::string &library) {
    for (size_t i = 0; i < load.importCount; ++i) {
        if (library == load.imports[i].library) return true;
    }
    return false;
}

bool checkImports(Load *load) {
    for (size_t i = 0; i < load->importCount; ++i) {
        if (load->imports[i].library == nullptr || load->imports[i].symbol == nullptr) {
            return fail(load, "import " + std::to_string(i) + " has no library or no symbol");
        }
    }
    for (const std::string &library : load->layout.libraries) {
        if (!providesLibrary(*load, library)) {
            return fail(load, "depends on " + shown(library) + ", which no import provides");
        }
    }
    return true;
}

// --- Mapping ------------------------------------------------------------

uint64_t roundDown(uint64_t value, uint64_t unit) { return value - value % unit; }
uint64_t roundUp(uint64_t value, uint64_t unit) { return roundDown(value + unit - 1, unit); }

size_t pageSize() {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? (size_t)size : 4096;
}

bool checkSegmentsApart(Load *load) {
    std::vector<const Segment *> order;
    for (const Segment &segment : load->layout.segments) {
        if (segment.mapped) order.push_back(&segment);
    }
    if (order.empty()) return fail(load, "no segment to map");
    std::sort(order.begin(), order.end(), [](const Segment *a, const Segment *b) { return a->vmaddr < b->vmaddr; });
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i]->vmaddr < order[i - 1]->vmaddr + order[i - 1]->vmsize) {
            return fail(load, "segments " + order[i - 1]->name + " and " + order[i]->name + " overlap");
        }
    }
    return true;
}

// One reservation for all segments, placed so that the slide keeps the
// alignment the linker gave the segments (16 KiB on arm64).
bool reserve(Load *load) {
    size_t page = pageSize();
    uint64_t alignment = std::max<uint64_t>(page, 16384);
    uint64_t low = ~(uint64_t)0;
    uint64_t high = 0;
    for (const Segment &segment : load->layout.segments) {
        if (!segment.mapped) continue;
        low = std::min(low, segment.vmaddr);
        high = std::max(high, segment.vmaddr + segment.vmsize);
    }
    low = roundDown(low, page);
    high = roundUp(high, page);
    if (high <= low || high - low > ((uint64_t)1 << 40)) return fail(load, "the segments span an implausible range");
    size_t span = (size_t)(high - low);
    size_t padded = span + (size_t)alignment - page;
    void *raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return fail(load, "cannot reserve " + std::to_string(span) + " bytes for the image");
    uintptr_t start = (uintptr_t)raw;
    uintptr_t base = start + (uintptr_t)((low - start) & (alignment - 1));
    if (base > start) munmap(raw, base - start);
    if (start + padded > base + span) munmap((void *)(base + span), start + padded - (base + span));
    load->mapping = (uint8_t *)base;
    load->mappingSize = span;
    load->lowVm = low;
    load->slide = (uint64_t)base - low;
    load->header = load->slide + load->layout.headerVmaddr;
    return true;
}

// Zero-fill sections may lie within a segment's file bytes; they start zero
// all the same.
void copySegments(Load *load) {
    for (const Segment &segment : load->layout.segments) {
        if (!segment.mapped || segment.filesize == 0) continue;
        memcpy(load->mapping + (segment.vmaddr - load->lowVm), load->file->data() + segment.fileoff,
               (size_t)segment.filesize);
    }
    for (const Section &section : load->layout.sections) {
        if (isZeroFill(section.type)) memset(load->mapping + (section.addr - load->lowVm), 0, (size_t)section.size);
    }
}

int hostProtection(uint32_t vmProtection) {
    return ((vmProtection & kVmRead) ? PROT_READ : 0) | ((vmProtection & kVmWrite) ? PROT_WRITE : 0) |
           ((vmProtection & kVmExecute) ? PROT_EXEC : 0);
}

// A host page may hold parts of two segments when host pages are larger than
// the image's; such a page gets what both need.
bool protect(Load *load) {
    size_t page = pageSize();
    std::vector<int> protections(load->mappingSize / page, PROT_NONE);
    for (const Segment &segment : load->layout.segments) {
        if (!segment.mapped || segment.vmsize == 0) continue;
        uint64_t first = (segment.vmaddr - load->lowVm) / page;
        uint64_t last = (segment.vmaddr + segment.vmsize - 1 - load->lowVm) / page;
        for (uint64_t p = first; p <= last; ++p) protections[p] |= hostProtection(segment.initprot);
    }
    for (size_t p = 0; p < protections.size();) {
        size_t q = p;
        while (q < protections.size() && protections[q] == protections[p]) ++q;
        if (mprotect(load->mapping + p * page, (q - p) * page, protections[p]) != 0) {
            return fail(load, std::string("mprotect failed: ") + strerror(errno));
        }
        p = q;
    }
    for (const Segment &segment : load->layout.segments) {
        if (!segment.mapped || (segment.initprot & kVmExecute) == 0) continue;
        char *start = (char *)(load->mapping + (segment.vmaddr - load->lowVm));
        __builtin___clear_cache(start, start + segment.vmsize);
    }
    return true;
}

// --- The export trie -------------------------------------------------------

// A node holds its terminal size, then (when a symbol ends there) its flags
// and value, then its children: each an edge label and the offset of the
// node it leads to.
bool lookupExport(const std::vector<uint8_t> &trie, const char *symbol, uint64_t *flags, uint64_t *value) {
    Reader r = readerOver(trie.data(), trie.size());
    const char *rest = symbol;
    for (;;) {
        uint64_t terminalSize = readUleb(&r);
        if (!r.ok || !within(r.pos, terminalSize, r.size)) return false;
        size_t children = r.pos + (size_t)terminalSize;
        if (*rest == '\0') {
            if (terminalSize == 0) return false;
            *flags = readUleb(&r);
            if ((*flags & (kExportReexport | kExportStubAndResolver)) != 0) return false;
            uint64_t kind = *flags & kExportKindMask;
            if (kind != kExportKindRegular && kind != kExportKindAbsolute) return false;
            *value = readUleb(&r);
            return r.ok && r.pos <= children;
        }
        r.pos = children;
        uint8_t count = readU8(&r);
        bool descended = false;
        for (uint8_t i = 0; i < count && r.ok && !descended; ++i) {
            const char *edge = readString(&r);
            uint64_t child = readUleb(&r);
            size_t length = strlen(edge);
            // An empty edge would let a damaged trie loop.
            if (r.ok && length > 0 && strncmp(rest, edge, length) == 0) {
                if (child >= r.size) return false;
                rest += length;
                r.pos = (size_t)child;
                descended = true;
            }
        }
        if (!descended) return false;
    }
}

// Walks every node once, so that a damaged trie is found at load time.
bool checkTrieNode(Load *load, size_t node, std::vector<bool> *visited, unsigned depth) {
    const std::vector<uint8_t> &trie = load->exportTrie;
    std::string where = "the export trie is malformed at offset " + std::to_string(node);
    if (node >= trie.size() || (*visited)[node] || depth > 4096) return fail(load, where);
    (*visited)[node] = true;
    Reader r = readerOver(trie.data(), trie.size());
    r.pos = node;
    uint64_t terminalSize = readUleb(&r);
    if (!r.ok || !within(r.pos, terminalSize, r.size)) return fail(load, where);
    r.pos += (size_t)terminalSize;
    uint8_t count = readU8(&r);
    for (uint8_t i = 0; i < count; ++i) {
        readString(&r);
        uint64_t child = readUleb(&r);
        if (!r.ok || child >= trie.size()) return fail(load, where);
        if (!checkTrieNode(load, (size_t)child, visited, depth + 1)) return false;
    }
    return r.ok || fail(load, where);
}

bool readExportTrie(Load *load) {
    Range range = load->layout.exports;
    load->exportTrie.assign(load->file->data() + range.offset, load->file->data() + range.offset + range.size);
    if (load->exportTrie.empty()) return true;
    std::vector<bool> visited(load->exportTrie.size(), false);
    return checkTrieNode(load, 0, &visited, 0);
}

// --- Fixups ----------------------------------------------------------------

// Where a fixup writes: a pointer-sized slot inside a writable segment.
bool fixupTarget(Load *load, const char *stream, size_t segmentIndex, uint64_t offset, uint8_t **target) {
    const std::vector<Segment> &segments = load->layout.segments;
    if (segmentIndex >= segments.size()) {
        return fail(load, std::string(stream) + ": segment index " + std::to_string(segmentIndex) + " out of range");
    }
    const Segment &segment = segments[segmentIndex];
    if (!segment.mapped || (segment.initprot & kVmWrite) == 0) {
        return fail(load, std::string(stream) + ": writes into segment " + segment.name + ", which is not writable");
    }
    if (!within(offset, kPointerSize, segment.vmsize)) {
        return fail(load,
                    std::string(stream) + ": writes at offset " + hex(offset) + ", outside segment " + segment.name);
    }
    *target = load->mapping + (segment.vmaddr - load->lowVm) + offset;
    return true;
}

// A repeat count no larger than the segment has slots, so that no stream,
// however damaged, loops for long.
bool checkCount(Load *load, const char *stream, size_t segmentIndex, uint64_t count) {
    // A bad index is reported by the first write.
    if (segmentIndex >= load->layout.segments.size()) return true;
    if (count > load->layout.segments[segmentIndex].vmsize / kPointerSize) {
        return fail(load, std::string(stream) + ": a repeat count runs past its segment");
    }
    return true;
}

Reader streamReader(const Load &load, Range range) { return readerOver(load.file->data() + range.offset, range.size); }

struct RebaseState {
    uint8_t type = 0;
    size_t segment = ~(size_t)0;
    uint64_t offset = 0;
};

bool rebaseOne(Load *load, RebaseState *state) {
    const char *stream = "rebase opcodes";
    if (state->type != kRebaseTypePointer) {
        return fail(load, std::string(stream) + ": rebase type " + std::to_string(state->type) + " is not supported");
    }
    uint8_t *target;
    if (!fixupTarget(load, stream, state->segment, state->offset, &target)) return false;
    uint64_t value;
    memcpy(&value, target, sizeof value);
    value += load->slide;
    memcpy(target, &value, sizeof value);
    state->offset += kPointerSize;
    return true;
}

bool rebaseTimes(Load *load, RebaseState *state, uint64_t count, uint64_t skip) {
    if (!checkCount(load, "rebase opcodes", state->segment, count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (!rebaseOne(load, state)) return false;
        state->offset += skip;
    }
    return true;
}

bool rebaseStep(Load *load, Reader *r, uint8_t byte, RebaseState *state) {
    uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
        case kRebaseSetTypeImm: state->type = immediate; return true;
        case kRebaseSetSegmentAndOffsetUleb:
            state->segment = immediate;
            state->offset = readUleb(r);
            return true;
        case kRebaseAddAddrUleb: state->offset += readUleb(r); return true;
        case kRebaseAddAddrImmScaled: state->offset += immediate * kPointerSize; return true;
        case kRebaseDoRebaseImmTimes: return rebaseTimes(load, state, immediate, 0);
        case kRebaseDoRebaseUlebTimes: return rebaseTimes(load, state, readUleb(r), 0);
        case kRebaseDoRebaseAddAddrUleb: {
            uint64_t skip = readUleb(r);
            return r->ok && rebaseTimes(load, state, 1, skip);
        }
        case kRebaseDoRebaseUlebTimesSkippingUleb: {
            uint64_t count = readUleb(r);
            uint64_t skip = readUleb(r);
            return r->ok && rebaseTimes(load, state, count, skip);
        }
        default: return fail(load, "rebase opcodes: unknown opcode " + hex(byte));
    }
}

bool applyRebases(Load *load) {
    Reader r = streamReader(*load, load->layout.rebase);
    RebaseState state;
    while (r.pos < r.size) {
        uint8_t byte = readU8(&r);
        if ((byte & kOpcodeMask) == kRebaseDone) break;
        bool stepped = rebaseStep(load, &r, byte, &state);
        if (!r.ok) return fail(load, "rebase opcodes: an operand is malformed or runs off its end");
        if (!stepped) return false;
    }
    return true;
}

enum class Stream { kBind, kWeakBind, kLazyBind };

const char *streamName(Stream stream) {
    switch (stream) {
        case Stream::kBind: return "bind opcodes";
        case Stream::kWeakBind: return "weak-bind opcodes";
        default: return "lazy-bind opcodes";
    }
}

struct BindState {
    Stream stream = Stream::kBind;
    int64_t ordinal = 0;
    const char *symbol = nullptr;
    uint8_t type = kBindTypePointer;  // lazy records never set it
    int64_t addend = 0;
    size_t segment = ~(size_t)0;
    uint64_t offset = 0;
};

const MachoImport *findImport(const Load &load, const char *library, const char *symbol) {
    for (size_t i = 0; i < load.importCount; ++i) {
        const MachoImport &import = load.imports[i];
        if ((library == nullptr || strcmp(import.library, library) == 0) && strcmp(import.symbol, symbol) == 0) {
            return &import;
        }
    }
    return nullptr;
}

// The image's own definition of `symbol`, as its export trie gives it.
bool ownExport(const Load &load, const char *symbol, uint64_t *address) {
    uint64_t flags, value;
    if (!lookupExport(load.exportTrie, symbol, &flags, &value)) return false;
    *address = (flags & kExportKindMask) == kExportKindAbsolute ? value : load.header + value;
    return true;
}

bool resolve(Load *load, const BindState &state, uint64_t *address) {
    std::string where = std::string(streamName(state.stream)) + ": ";
    std::string symbol = shown(state.symbol);
    if (state.ordinal > 0) {
        if ((uint64_t)state.ordinal > load->layout.libraries.size()) {
            return fail(load, where + symbol + " binds to library ordinal " + std::to_string(state.ordinal) +
                                  ", beyond the " + std::to_string(load->layout.libraries.size()) + " libraries");
        }
        const std::string &library = load->layout.libraries[state.ordinal - 1];
        const MachoImport *import = findImport(*load, library.c_str(), state.symbol);
        if (import == nullptr) {
            return fail(load, "symbol " + symbol + " from " + shown(library) + " is not among the imports");
        }
        *address = (uint64_t)(uintptr_t)import->address;
        return true;
    }
    if (state.ordinal == kOrdinalWeakLookup) {
        const MachoImport *import = findImport(*load, nullptr, state.symbol);
        if (import != nullptr) {
            *address = (uint64_t)(uintptr_t)import->address;
            return true;
        }
    }
    if (state.ordinal == kOrdinalSelf || state.ordinal == kOrdinalWeakLookup) {
        if (ownExport(*load, state.symbol, address)) return true;
        if (state.ordinal == kOrdinalWeakLookup) {
            return fail(load, where + symbol + " is neither among the imports nor exported by the image");
        }
        return fail(load, where + symbol + " binds to the image itself, which does not export it");
    }
    if (state.ordinal == kOrdinalMainExecutable) {
        return fail(load, where + symbol + " binds to the main executable, which is not supported");
    }
    if (state.ordinal == kOrdinalFlatLookup) {
        return fail(load, where + symbol + " binds by flat-namespace lookup, which is not supported");
    }
    return fail(load, where + symbol + " has an unknown special library ordinal " + std::to_string(state.ordinal));
}

bool bindOne(Load *load, BindState *state) {
    const char *stream = streamName(state->stream);
    if (state->symbol == nullptr) return fail(load, std::string(stream) + ": a bind before any symbol is named");
    if (state->type != kBindTypePointer) {
        return fail(load, std::string(stream) + ": bind type " + std::to_string(state->type) + " is not supported");
    }
    uint8_t *target;
    if (!fixupTarget(load, stream, state->segment, state->offset, &target)) return false;
    state->offset += kPointerSize;
    uint64_t address;
    if (state->stream == Stream::kWeakBind) {
        // Weak definitions are coalesced with a provided import of the same
        // name; otherwise the image keeps its own.
        const MachoImport *import = findImport(*load, nullptr, state->symbol);
        if (import == nullptr) return true;
        address = (uint64_t)(uintptr_t)import->address;
    } else if (!resolve(load, *state, &address)) {
        return false;
    }
    uint64_t value = address + (uint64_t)state->addend;
    memcpy(target, &value, sizeof value);
    return true;
}

bool bindTimes(Load *load, BindState *state, uint64_t count, uint64_t skip) {
    if (!checkCount(load, streamName(state->stream), state->segment, count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        if (!bindOne(load, state)) return false;
        state->offset += skip;
    }
    return true;
}

bool setOrdinal(Load *load, BindState *state, uint64_t ordinal) {
    if (ordinal > load->layout.libraries.size()) {
        return fail(load, std::string(streamName(state->stream)) + ": library ordinal " + std::to_string(ordinal) +
                              " beyond the " + std::to_string(load->layout.libraries.size()) + " libraries");
    }
    state->ordinal = (int64_t)ordinal;
    return true;
}

bool bindStep(Load *load, Reader *r, uint8_t byte, BindState *state) {
    uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
        case kBindSetDylibOrdinalImm: return setOrdinal(load, state, immediate);
        case kBindSetDylibOrdinalUleb: {
            uint64_t ordinal = readUleb(r);
            return r->ok && setOrdinal(load, state, ordinal);
        }
        case kBindSetDylibSpecialImm:
            state->ordinal = immediate == 0 ? 0 : (int64_t)(int8_t)(0xf0 | immediate);
            return true;
        case kBindSetSymbolTrailingFlagsImm: state->symbol = readString(r); return true;
        case kBindSetTypeImm: state->type = immediate; return true;
        case kBindSetAddendSleb: state->addend = readSleb(r); return true;
        case kBindSetSegmentAndOffsetUleb:
            state->segment = immediate;
            state->offset = readUleb(r);
            return true;
        case kBindAddAddrUleb: state->offset += readUleb(r); return true;
        case kBindDoBind: return bindTimes(load, state, 1, 0);
        case kBindDoBindAddAddrUleb: {
            uint64_t skip = readUleb(r);
            return r->ok && bindTimes(load, state, 1, skip);
        }
        case kBindDoBindAddAddrImmScaled: return bindTimes(load, state, 1, immediate * kPointerSize);
        case kBindDoBindUlebTimesSkippingUleb: {
            uint64_t count = readUleb(r);
            uint64_t skip = readUleb(r);
            return r->ok && bindTimes(load, state, count, skip);
        }
        case kBindThreaded:
            return fail(load, std::string(streamName(state->stream)) + ": threaded binds are not supported");
        default: return fail(load, std::string(streamName(state->stream)) + ": unknown opcode " + hex(byte));
    }
}

// The lazy stream is one record per symbol, each ending with DONE; all are
// bound now, so nothing is left for dyld_stub_binder.
bool applyBinds(Load *load, Stream stream, Range range) {
    Reader r = streamReader(*load, range);
    BindState state;
    state.stream = stream;
    while (r.pos < r.size) {
        uint8_t byte = readU8(&r);
        if ((byte & kOpcodeMask) == kBindDone) {
            if (stream == Stream::kLazyBind) continue;
            break;
        }
        bool stepped = bindStep(load, &r, byte, &state);
        if (!r.ok) {
            return fail(load, std::string(streamName(stream)) + ": an operand is malformed or runs off its end");
        }
        if (!stepped) return false;
    }
    return true;
}

// --- Initialisers ------------------------------------------------------------

bool executable(const Load &load, uint64_t address) {
    for (const Segment &segment : load.layout.segments) {
        if (segment.mapped && (segment.initprot & kVmExecute) != 0 && address >= load.slide + segment.vmaddr &&
            address - (load.slide + segment.vmaddr) < segment.vmsize) {
            return true;
        }
    }
    return false;
}

typedef void (*Initialiser)(void);

// Collects them all first, so that a bad one is reported before any runs.
bool collectInitialisers(Load *load, std::vector<uint64_t> *initialisers) {
    for (const Section &section : load->layout.sections) {
        bool pointers = section.type == kModInitFuncPointers;
        if (!pointers && section.type != kInitFuncOffsets) continue;
        size_t entry = pointers ? 8 : 4;
        if (section.size % entry != 0) return fail(load, "section " + section.name + " has a partial entry");
        const uint8_t *data = load->mapping + (section.addr - load->lowVm);
        for (uint64_t at = 0; at < section.size; at += entry) {
            Reader r = readerOver(data + at, entry);
            uint64_t address = pointers ? readU64(&r) : load->header + readU32(&r);
            if (!executable(*load, address)) {
                return fail(load, "section " + section.name + " names an initialiser outside the code");
            }
            initialisers->push_back(address);
        }
    }
    return true;
}

void runInitialisers(const std::vector<uint64_t> &initialisers) {
    for (uint64_t address : initialisers) reinterpret_cast<Initialiser>((uintptr_t)address)();
}

// --- Loading ---------------------------------------------------------------

bool readWholeFile(const char *path, std::vector<uint8_t> *bytes, std::string *error) {
    FILE *file = fopen(path, "rb");
    if (file == nullptr) {
        *error = std::string("cannot open: ") + strerror(errno);
        return false;
    }
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) *error = "cannot read the file";
    return !failed;
}

bool parse(Load *load) { return readHeader(load) && readCommands(load) && checkImports(load) && readExportTrie(load); }

bool fixUp(Load *load) {
    return applyRebases(load) && applyBinds(load, Stream::kBind, load->layout.bind) &&
           applyBinds(load, Stream::kLazyBind, load->layout.lazyBind) &&
           applyBinds(load, Stream::kWeakBind, load->layout.weakBind);
}

bool loadImage(Load *load, std::vector<uint64_t> *initialisers) {
    if (!parse(load) || !checkSegmentsApart(load) || !reserve(load)) return false;
    copySegments(load);
    return fixUp(load) && collectInitialisers(load, initialisers) && protect(load);
}

}  // namespace

struct MachoImage {
    uint8_t *mapping;
    size_t mappingSize;
    uint64_t header;
    std::vector<uint8_t> exportTrie;
    MachoImage *next;
};

namespace {

// Images are never unloaded; chaining them from a plain pointer, which no
// destructor clears, keeps them reachable to a leak checker.
MachoImage *loadedImages = nullptr;

}  // namespace

MachoImage *machoLoad(const char *path, const MachoImport *imports, size_t importCount, std::string *error) {
    std::vector<uint8_t> file;
    std::string problem;
    if (!readWholeFile(path, &file, &problem)) {
        *error = problem;
        return nullptr;
    }
    Load load;
    load.file = &file;
    load.imports = imports;
    load.importCount = importCount;
    std::vector<uint64_t> initialisers;
    if (!loadImage(&load, &initialisers)) {
        if (load.mapping != nullptr) munmap(load.mapping, load.mappingSize);
        *error = load.error;
        return nullptr;
    }
    MachoImage *image =
        new MachoImage{load.mapping, load.mappingSize, load.header, std::move(load.exportTrie), loadedImages};
    loadedImages = image;
    runInitialisers(initialisers);
    return image;
}

void *machoExport(const MachoImage *image, const char *symbol) {
    uint64_t flags, value;
    if (image == nullptr || symbol == nullptr || !lookupExport(image->exportTrie, symbol, &flags, &value)) {
        return nullptr;
    }
    if ((flags & kExportKindMask) == kExportKindAbsolute) return (void *)(uintptr_t)value;
    uint64_t address = image->header + value;
    // An offset outside the image would be a damaged trie, not an export.
    if (address - (uint64_t)(uintptr_t)image->mapping >= image->mappingSize) return nullptr;
    return (void *)(uintptr_t)address;
}
