// Just enough JSON to read what deap_peer.py writes.
#ifndef CALVORIN_BENCH_JSON_H
#define CALVORIN_BENCH_JSON_H

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json *find(const std::string &key) const;  // null when absent or not an object
};

// Parses text; false (with *error set) when it is not valid JSON.
bool parseJson(const std::string &text, Json *out, std::string *error);

#endif
