/*
 * Matches Shift-JIS texts against wildcard patterns, rewrites them from the captures, and compares
 * dictionary readings by number and word class. MatchTextPattern and MatchWithCaptures make the
 * same walk, one for a plain answer and one for RewriteTextByPattern, so a change to the matching
 * rules must be made in both. TextPatternMayMatch is a quick test that can rule a match out but
 * not confirm it. The reading checks build on each other: WordClassMatches uses NumbersAgree,
 * which uses NumberFlags.
 */
#include "ej-engine/transfer/text_patterns.h"

#include <optional>
#include <vector>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

namespace {

std::size_t CharLength(std::string_view text, std::size_t at) {
    // A lead byte that ends the text counts as one byte, so that stepping never runs past the end.
    // The position must lie inside the text.
    return (IsSJISLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
}

struct PatternElement {
    enum Kind { kRun, kOne, kLiteral } kind;
    std::string_view literal;  // one whole character
};

// The literals are views into the pattern, which must outlive the list.
std::vector<PatternElement> Elements(std::string_view pattern) {
    std::vector<PatternElement> elements;
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (c == '*' || c == '?') {
            elements.push_back({c == '*' ? PatternElement::kRun : PatternElement::kOne, {}});
            ++at;
            continue;
        }
        // A backslash makes the next character a literal, so "\*" gives one literal "*"; a
        // backslash that ends the pattern stands for itself.
        if (c == '\\' && at + 1 < pattern.size()) ++at;
        // Taking both bytes at once matters because the second byte of a Shift-JIS character can
        // equal the backslash.
        const std::size_t length = CharLength(pattern, at);
        elements.push_back({PatternElement::kLiteral, pattern.substr(at, length)});
        at += length;
    }
    return elements;
}

using Capture = std::string_view;

// The match with one capture per wildcard, or nothing. A failure after a run
// only lengthens the latest run, one character at a time, which finds the
// same match as trying every earlier run shortest first, in linear steps per
// run.
std::optional<std::vector<Capture>> MatchWithCaptures(std::string_view pattern,
                                                      std::string_view text) {
    const std::vector<PatternElement> elements = Elements(pattern);
    std::vector<std::size_t> captureOf(elements.size(), 0);
    std::size_t wildcards = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Numbers the wildcards from left to right: in "a*b?" the run is capture 0 and the "?" is
        // capture 1. Entries of literals stay 0 and are not read.
        if (elements[i].kind != PatternElement::kLiteral) captureOf[i] = wildcards++;
    }
    std::vector<Capture> captures(wildcards);
    std::size_t e = 0, t = 0;
    std::optional<std::size_t> runElement;
    std::size_t runStart = 0, runEnd = 0;
    // Goes on until text and elements are both used up, which makes it a whole-text match. With
    // "*b" on "abb", the run takes "a", "b" matches, but one character is left; the run grows to
    // "ab" and the last "b" then ends both.
    while (t < text.size() || e < elements.size()) {
        if (e < elements.size()) {
            const PatternElement& element = elements[e];
            if (element.kind == PatternElement::kRun) {
                // A new run replaces the earlier one as the place to go back to, and starts out
                // empty.
                runElement = e;
                runStart = runEnd = t;
                captures[captureOf[e]] = text.substr(t, 0);
                ++e;
                continue;
            }
            if (t < text.size()) {
                const std::size_t length = CharLength(text, t);
                if (element.kind == PatternElement::kOne) {
                    captures[captureOf[e]] = text.substr(t, length);
                    ++e;
                    t += length;
                    continue;
                }
                if (text.substr(t, length) == element.literal) {
                    ++e;
                    t += length;
                    continue;
                }
            }
        }
        // Reached on a mismatch, on text left after the last element, and on elements left after
        // the text. Without a run, or with one that already reaches the end of the text, there is
        // nothing left to try.
        if (!runElement || runEnd >= text.size()) return std::nullopt;
        runEnd += CharLength(text, runEnd);
        captures[captureOf[*runElement]] = text.substr(runStart, runEnd - runStart);
        // Elements after the run are matched afresh, which overwrites the captures they had set.
        e = *runElement + 1;
        t = runEnd;
    }
    // The captures are views into the text and hold no copy.
    return captures;
}

}  // namespace

bool TextPatternMayMatch(std::string_view pattern, std::string_view text) {
    // Whatever the wildcards take, the literal characters before the first and after the
    // last meet the text's ends byte for byte.
    constexpr std::string_view kSpecial = "*?\\";
    // An escape, or a trail byte equal to the backslash, also counts as special here. That just
    // shortens the ends compared, so no possible match is lost.
    const std::size_t first = pattern.find_first_of(kSpecial);
    if (first == std::string_view::npos) return text == pattern;
    // The two ends may overlap in a short text: "ab*ba" lets "aba" through, and the full match
    // then refuses it.
    return text.starts_with(pattern.substr(0, first)) &&
           text.ends_with(pattern.substr(pattern.find_last_of(kSpecial) + 1));
}

bool MatchTextPattern(std::string_view pattern, std::string_view text) {
    // The walk of MatchWithCaptures without its captures, reading each element
    // from the pattern as it is reached: the tree rules test a pattern at
    // many nodes, and the elements and captures were allocated at each.
    std::size_t p = 0, t = 0;
    // These three values are all that is needed to go back: whether a "*" was met, the pattern
    // position after it, and how far its run reaches in the text. A later "*" overwrites them.
    bool inRun = false;
    std::size_t afterRun = 0, runEnd = 0;
    while (t < text.size() || p < pattern.size()) {
        if (p < pattern.size()) {
            const char c = pattern[p];
            if (c == '*') {
                inRun = true;
                afterRun = ++p;
                runEnd = t;
                continue;
            }
            if (t < text.size()) {
                const std::size_t length = CharLength(text, t);
                if (c == '?') {
                    ++p;
                    t += length;
                    continue;
                }
                std::size_t at = p;
                if (c == '\\' && at + 1 < pattern.size()) ++at;
                const std::size_t literalLength = CharLength(pattern, at);
                // Compares whole characters, so a one-byte literal cannot match half of a two-byte
                // character.
                if (text.substr(t, length) == pattern.substr(at, literalLength)) {
                    p = at + literalLength;
                    t += length;
                    continue;
                }
            }
        }
        // Also reached when the pattern is used up but text remains; the run then grows by one
        // character and the rest of the pattern is tried again.
        if (!inRun || runEnd >= text.size()) return false;
        runEnd += CharLength(text, runEnd);
        p = afterRun;
        t = runEnd;
    }
    return true;
}

std::string RewriteTextByPattern(std::string_view pattern, std::string_view templateText,
                                 std::string_view text) {
    // For example, pattern "a*c" and template "[\1]" turn "abbc" into "[bb]".
    const auto captures = MatchWithCaptures(pattern, text);
    if (!captures) return std::string(text);
    std::string result;
    for (std::size_t at = 0; at < templateText.size(); ++at) {
        const char c = templateText[at];
        // A backslash that ends the template is copied as it is.
        if (c != '\\' || at + 1 == templateText.size()) {
            result += c;
            continue;
        }
        const char next = templateText[++at];
        const std::size_t number = static_cast<std::size_t>(next - '0');
        if (next >= '1' && next <= '9' && number <= captures->size()) {
            result += (*captures)[number - 1];
        } else {
            // Without a capture of that number the character itself is written: "\3" gives "3"
            // when there are two wildcards, and a doubled backslash gives one.
            result += next;
        }
    }
    return result;
}

int NumberFlags(const FinePOS_EX& reading) {
    FeatureStrings strings;
    reading.rep().GetFeatureStrings(strings, reading.key());
    const std::string& second = strings[1];
    int flags = 0;
    // A text too short for a position leaves that bit clear, so "xxx1" gives 1 and "xxx11" gives
    // 3.
    if (second.size() > 3 && second[3] == '1') flags |= 1;
    if (second.size() > 4 && second[4] == '1') flags |= 2;
    return flags;
}

bool NumbersAgree(const FinePOS_EX& a, const FinePOS_EX& b) {
    const int fa = NumberFlags(a), fb = NumberFlags(b);
    // No flag or both flags agree with anything, so the one pair refused is 1 against 2.
    return fa == 0 || fb == 0 || fa == 3 || fb == 3 || fa == fb;
}

// The two readings are not interchangeable: a picks the broad class, and b's category name is held
// against it.
bool WordClassMatches(const FinePOS_EX& a, const FinePOS_EX& b) {
    const std::uint32_t categoryB = b.rep().GetPOSCode(b.key());
    // A grouping category satisfies no word class.
    if (categoryB >= kFirstGroupingCategory) return false;
    const std::string_view name = CategoryName(categoryB);
    switch (BroadWordClassOf(a.rep().GetPOSCode(a.key()))) {
        case 27:
            return name.starts_with("N");
        case 28:
            return name.starts_with("V");
        case 29:
            return name.starts_with("ADJ");
        case 31:
            return name == "PP";
        case 32:
            return name.starts_with("ADV");
        case 33:
            // The one class that also asks for the numbers to agree.
            return name.starts_with("PREP") && NumbersAgree(a, b);
        case 34:
            return name == "CONJ";
        default:
            return false;
    }
}

}  // namespace ej
