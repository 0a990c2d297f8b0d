#include "je-engine/base/wildcard.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace je {
namespace {

std::size_t char_width(std::string_view text, std::size_t pos) {
    return (static_cast<unsigned char>(text[pos]) & 0x80) && pos + 1 < text.size() ? 2 : 1;
}

bool matches(std::string_view text, std::string_view pattern) {
    std::size_t t = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        const char c = pattern[p];
        if (c == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            // Every character position of the rest, the end included.
            for (std::size_t from = t;; from += char_width(text, from)) {
                if (matches(text.substr(from), pattern.substr(p))) return true;
                if (from >= text.size()) return false;
            }
        }
        if (t >= text.size()) return false;
        if (c == '?') {
            t += char_width(text, t);
            ++p;
            continue;
        }
        if (c == '@' && p + 1 < pattern.size()) ++p;
        if (text[t] != pattern[p]) return false;
        ++t;
        ++p;
    }
    return t == text.size();
}

bool is_capture_wildcard(char c) { return c == '?' || c == '*' || c == '#' || c == '^'; }

bool in_class(char kind, std::string_view captured) {
    switch (kind) {
        case '?':
            return captured.size() == 1;
        case '*':
            return true;
        case '#':
            if (captured.empty()) return false;
            for (char c : captured)
                if (!(c >= '0' && c <= '9') && std::strchr(",-.:", c) == nullptr) return false;
            return std::strchr("-,.", captured.back()) == nullptr;
        case '^':
            if (captured.empty()) return false;
            for (char c : captured)
                if (!(c >= 'A' && c <= 'Z') && c != '.') return false;
            return true;
    }
    return false;
}

// The capture of the first wildcard run when the text matches.
std::optional<std::string_view> capture(std::string_view text, std::string_view pattern) {
    std::size_t p = 0;
    while (p < pattern.size() && !is_capture_wildcard(pattern[p])) {
        if (p >= text.size() || text[p] != pattern[p]) return std::nullopt;
        ++p;
    }
    if (p == pattern.size()) {
        if (text.size() != p) return std::nullopt;
        return std::string_view();
    }
    const char kind = pattern[p];
    std::size_t rest = p;
    while (rest < pattern.size() && pattern[rest] == kind) ++rest;
    text.remove_prefix(p);
    pattern.remove_prefix(rest);
    // Longest capture first, so that a run takes what the rest leaves.
    for (std::size_t length = text.size() + 1; length-- > 0;) {
        const std::string_view captured = text.substr(0, length);
        if (in_class(kind, captured) && capture(text.substr(length), pattern)) return captured;
    }
    return std::nullopt;
}

}  // namespace

int wildcard_match(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) return 1;
    return matches(text, pattern) ? 0 : 1;
}

int has_wildcard(const char* text) {
    return text != nullptr && std::strpbrk(text, "*?@") != nullptr ? 1 : 0;
}

int pattern_capture(const char* text, const char* pattern, std::string& out) {
    out.clear();
    if (text == nullptr || pattern == nullptr) return 1;
    const auto captured = capture(text, pattern);
    if (!captured) return 1;
    out.assign(*captured);
    return 0;
}

}  // namespace je
