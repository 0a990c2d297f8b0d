#include "je-engine/base/wildcard.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace je {
namespace {

std::size_t char_width(std::string_view text, std::size_t pos) {
    return (static_cast<unsigned char>(text[pos]) & 0x80) && pos + 1 < text.size() ? 2 : 1;
}

// Without '*' the pattern is walked once along the text.
bool MatchesWithoutStar(std::string_view text, std::string_view pattern) {
    std::size_t t = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (t >= text.size()) return false;
        if (pattern[p] == '?') {
            t += char_width(text, t);
            continue;
        }
        if (pattern[p] == '@' && p + 1 < pattern.size()) ++p;
        if (text[t] != pattern[p]) return false;
        ++t;
    }
    return t == text.size();
}

// The set of text positions the pattern read so far can end at, carried
// through the pattern one item at a time: every item costs one pass over the
// text, so no text and pattern take more than their product. A position
// reached from the left is always processed after its source, so one array
// serves for both the old and the new set.
bool matches(std::string_view text, std::string_view pattern) {
    if (pattern.find('*') == std::string_view::npos) return MatchesWithoutStar(text, pattern);
    const std::size_t n = text.size();
    std::array<std::uint8_t, 256> local{};
    std::vector<std::uint8_t> heap;
    std::uint8_t* reach = local.data();
    if (n + 1 > local.size()) {
        heap.assign(n + 1, 0);
        reach = heap.data();
    }
    reach[0] = 1;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        const char c = pattern[p];
        if (c == '*') {
            while (p + 1 < pattern.size() && pattern[p + 1] == '*') ++p;
            for (std::size_t i = 0; i < n; ++i)
                if (reach[i]) reach[i + char_width(text, i)] = 1;
            continue;
        }
        const bool any = c == '?';
        if (c == '@' && p + 1 < pattern.size()) ++p;
        const char literal = pattern[p];
        bool live = false;
        reach[n] = 0;
        for (std::size_t i = n; i-- > 0;) {
            const std::uint8_t from = reach[i];
            reach[i] = 0;
            if (!from) continue;
            if (any) {
                reach[i + char_width(text, i)] = 1;
                live = true;
            } else if (text[i] == literal) {
                reach[i + 1] = 1;
                live = true;
            }
        }
        if (!live) return false;
    }
    return reach[n] != 0;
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

bool WildcardMatches(std::string_view text, std::string_view pattern) {
    return matches(text, pattern);
}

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
