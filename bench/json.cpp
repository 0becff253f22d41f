#include "json.h"

#include <cstdlib>

namespace {

struct Parser {
    explicit Parser(const std::string &text) : s(text) {}

    const std::string &s;
    size_t i = 0;
    std::string error;

    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
    }
    bool fail(const std::string &what) {
        if (error.empty()) error = what + " at offset " + std::to_string(i);
        return false;
    }
    bool literal(const char *word) {
        size_t n = std::char_traits<char>::length(word);
        if (s.compare(i, n, word) != 0) return fail("unexpected text");
        i += n;
        return true;
    }
    bool string(std::string *out) {
        ++i;  // opening quote
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\') {
                if (++i >= s.size()) return fail("unterminated string");
                char c = s[i];
                // Escapes other than these only occur in text we merely show.
                out->push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
            } else {
                out->push_back(s[i]);
            }
            ++i;
        }
        if (i >= s.size()) return fail("unterminated string");
        ++i;
        return true;
    }
    bool value(Json *out, int depth) {
        if (depth > 64) return fail("nested too deeply");
        skipSpace();
        if (i >= s.size()) return fail("unexpected end");
        char c = s[i];
        if (c == '{') {
            out->kind = Json::Object;
            ++i;
            skipSpace();
            if (i < s.size() && s[i] == '}') return ++i, true;
            for (;;) {
                skipSpace();
                if (i >= s.size() || s[i] != '"') return fail("expected a key");
                std::string key;
                if (!string(&key)) return false;
                skipSpace();
                if (i >= s.size() || s[i] != ':') return fail("expected ':'");
                ++i;
                if (!value(&out->members[key], depth + 1)) return false;
                skipSpace();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == '}') return ++i, true;
                return fail("expected ',' or '}'");
            }
        }
        if (c == '[') {
            out->kind = Json::Array;
            ++i;
            skipSpace();
            if (i < s.size() && s[i] == ']') return ++i, true;
            for (;;) {
                out->items.emplace_back();
                if (!value(&out->items.back(), depth + 1)) return false;
                skipSpace();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']') return ++i, true;
                return fail("expected ',' or ']'");
            }
        }
        if (c == '"') {
            out->kind = Json::String;
            return string(&out->text);
        }
        if (c == 't' || c == 'f') {
            out->kind = Json::Bool;
            out->boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out->kind = Json::Null;
            return literal("null");
        }
        const char *start = s.c_str() + i;
        char *end = nullptr;
        out->kind = Json::Number;
        out->number = std::strtod(start, &end);
        if (end == start) return fail("unexpected character");
        i += (size_t)(end - start);
        return true;
    }
};

}  // namespace

const Json *Json::find(const std::string &key) const {
    if (kind != Object) return nullptr;
    auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

bool parseJson(const std::string &text, Json *out, std::string *error) {
    Parser p(text);
    *out = Json{};
    bool ok = p.value(out, 0);
    if (ok) {
        p.skipSpace();
        if (p.i != text.size()) ok = p.fail("trailing text");
    }
    if (!ok && error != nullptr) *error = p.error;
    return ok;
}
