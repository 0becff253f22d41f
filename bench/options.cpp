#include "options.h"

#include <cmath>
#include <cstdlib>

#include "keyvalue.h"

std::string defaultPython() { return CALVORIN_BENCH_PYTHON; }
std::string defaultDeapScript() { return CALVORIN_BENCH_DEAP_SCRIPT; }
std::string defaultPopulations() { return CALVORIN_BENCH_POPULATIONS; }

void printUsage(FILE *out) {
    std::fprintf(out,
                 "usage: calvorin-bench [--quick] [options]\n"
                 "  --quick            N=1000, M in {2,3,5}, every shape, the table of sizes alone:\n"
                 "                     agreement checks for CI\n"
                 "  --tables LIST      sizes,calls,optimiser (default: all)\n"
                 "  --shape LIST       uniform,layered,chain,front,nan-one,nan-sparse (default: all)\n"
                 "  --m LIST           objectives (default 2,3,5,10; the single front adds 4)\n"
                 "  --n LIST           rows, e.g. 1e3,1e4 (default 1e3,1e4,1e5, and 1e6 for M <= 3\n"
                 "                     and for every M of uniform; the table of calls: 50 to 2000)\n"
                 "  --runs R           timed runs per sort, median reported (default 5, quick 3)\n"
                 "  --peers LIST       pagmo,deap-nd,deap-log (default: all; each skipped above its\n"
                 "                     largest N: pagmo 10^4, deap-nd 10^3, deap-log 10^4)\n"
                 "  --peer-max-n N     run every peer up to N rows instead\n"
                 "  --no-peers         time our sort only\n"
                 "  --reference-max-n N  skip the reference probe above N rows (default 10^5)\n"
                 "  --no-memory        do not measure peak memory\n"
                 "  --python PATH      interpreter that has DEAP (default %s)\n"
                 "  --deap-script PATH (default %s)\n"
                 "  --populations DIR  the optimiser's populations, made there when missing\n"
                 "                     (default %s)\n"
                 "Exit status 1 when a peer or the reference probe disagrees with our sort, 3 when\n"
                 "everything that ran agrees but a peer asked for could not run.\n",
                 CALVORIN_BENCH_PYTHON, CALVORIN_BENCH_DEAP_SCRIPT, CALVORIN_BENCH_POPULATIONS);
}

namespace {

std::vector<std::string> split(const std::string &text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// A whole count from 1 to 2^31 - 1, written 1000, 1e3 or 10^3.
bool readCount(const std::string &text, int64_t *out) {
    double value;
    size_t caret = text.find('^');
    if (caret == std::string::npos) {
        if (!readNumber(text, &value)) return false;
    } else {
        double base, power;
        if (!readNumber(text.substr(0, caret), &base) || !readNumber(text.substr(caret + 1), &power)) return false;
        value = std::pow(base, power);
    }
    if (!(value >= 1) || value > 2147483647.0 || value != std::floor(value)) return false;
    *out = (int64_t)value;
    return true;
}

const char *const kTableNames[kTableCount] = {"sizes", "calls", "optimiser"};

std::string cannotRead(const std::string &option, const std::string &text, const char *what) {
    return option + ": cannot read \"" + text + "\" as " + what;
}

// Reads one option and its value; an empty string when it was understood.
class Reader {
  public:
    Reader(const std::vector<std::string> &args, Options *o) : args_(args), o_(o) {}

    std::string readAll() {
        for (i_ = 0; i_ < args_.size(); ++i_) {
            std::string error = readOne(args_[i_]);
            if (!error.empty()) return error;
        }
        return "";
    }

  private:
    // The option's value, the next argument; false when there is none.
    bool value(std::string *out) {
        if (i_ + 1 >= args_.size()) return false;
        *out = args_[++i_];
        return true;
    }

    std::string readOne(const std::string &a) {
        if (a == "--quick") return set(&o_->quick, true);
        if (a == "--no-peers") return noPeers();
        if (a == "--no-memory") return set(&o_->memory, false);
        if (a == "--help" || a == "-h") return a + " goes alone";
        bool takesValue = a == "--shape" || a == "--m" || a == "--n" || a == "--runs" || a == "--peers" ||
                          a == "--reference-max-n" || a == "--peer-max-n" || a == "--python" ||
                          a == "--deap-script" || a == "--tables" || a == "--populations";
        if (!takesValue) return "unknown option \"" + a + "\"";
        std::string v;
        if (!value(&v)) return a + " needs a value";
        if (a == "--shape") return shapes(v);
        if (a == "--m") return counts(a, v, &o_->ms);
        if (a == "--n") return counts(a, v, &o_->ns);
        if (a == "--runs") return runs(v);
        if (a == "--tables") return tables(v);
        if (a == "--peers") return peers(v);
        if (a == "--reference-max-n")
            return readCount(v, &o_->referenceMaxN) ? "" : cannotRead(a, v, "a row count");
        if (a == "--peer-max-n") return readCount(v, &o_->peerMaxN) ? "" : cannotRead(a, v, "a row count");
        if (a == "--python") return set(&o_->python, v);
        if (a == "--populations") return set(&o_->populations, v);
        return set(&o_->deapScript, v);
    }

    template <typename T>
    static std::string set(T *field, const T &v) {
        *field = v;
        return "";
    }

    std::string noPeers() {
        o_->peer.fill(false);
        return "";
    }

    std::string shapes(const std::string &v) {
        o_->shapes.clear();
        for (const std::string &s : split(v)) {
            Shape shape;
            if (!parseShape(s, &shape)) return cannotRead("--shape", s, "a workload");
            o_->shapes.push_back(shape);
        }
        return "";
    }

    std::string counts(const std::string &option, const std::string &v, std::vector<int32_t> *list) {
        list->clear();
        for (const std::string &s : split(v)) {
            int64_t count;
            if (!readCount(s, &count)) return cannotRead(option, s, "a whole number from 1 to 2^31 - 1");
            list->push_back((int32_t)count);
        }
        return "";
    }

    std::string runs(const std::string &v) {
        int64_t count;
        if (!readCount(v, &count)) return cannotRead("--runs", v, "a whole number of runs, at least 1");
        o_->runs = (int)count;
        return "";
    }

    std::string tables(const std::string &v) {
        o_->table.fill(false);
        for (const std::string &s : split(v)) {
            bool known = false;
            for (int t = 0; t < kTableCount; ++t) {
                if (s == kTableNames[t]) o_->table[(size_t)t] = known = true;
            }
            if (!known) return cannotRead("--tables", s, "a table");
        }
        return "";
    }

    std::string peers(const std::string &v) {
        o_->peer.fill(false);
        for (const std::string &s : split(v)) {
            bool known = false;
            for (int p = 0; p < kPeerCount; ++p) {
                if (s == kPeers[(size_t)p].name) o_->peer[(size_t)p] = known = true;
            }
            if (!known) return cannotRead("--peers", s, "a peer");
        }
        return "";
    }

    const std::vector<std::string> &args_;
    Options *o_;
    size_t i_ = 0;
};

}  // namespace

Parsed parseOptions(const std::vector<std::string> &args, Options *o) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) return {Parsed::Help, ""};
    std::string error = Reader(args, o).readAll();
    if (!error.empty()) return {Parsed::Refused, error};
    if (o->runs == 0) o->runs = o->quick ? 3 : 5;
    if (o->quick) o->table = {true, false, false};
    return {};
}

std::vector<Case> casesOf(const Options &o) {
    std::vector<Case> cases;
    for (Shape shape : o.shapes) {
        std::vector<int32_t> ms = o.ms;
        if (ms.empty()) {
            if (o.quick) {
                ms = {2, 3, 5};
            } else if (shape == Shape::SingleFront) {
                ms = {2, 3, 4, 5, 10};
            } else {
                ms = {2, 3, 5, 10};
            }
        }
        for (int32_t m : ms) {
            std::vector<int32_t> ns = o.ns;
            if (ns.empty()) {
                if (o.quick) {
                    ns = {1000};
                } else {
                    ns = {1000, 10000, 100000};
                    if (m <= 3 || shape == Shape::Uniform) ns.push_back(1000000);
                }
            }
            for (int32_t n : ns) cases.push_back({shape, m, n});
        }
    }
    return cases;
}

std::vector<Case> optimiserCases() {
    std::vector<Case> cases;
    for (const OptimiserRun &run : optimiserRuns()) {
        cases.push_back({Shape::Uniform, run.objectives, run.rows, 0});
        for (int32_t g : optimiserGenerations()) cases.push_back({Shape::Optimiser, run.objectives, run.rows, g});
    }
    return cases;
}
