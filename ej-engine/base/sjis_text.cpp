/*
 * Compares, searches and splits headword text in which ASCII bytes mix with two-byte Shift-JIS
 * characters. The three-way comparisons feed bytes to ComparePair, which carries a trail flag from
 * one pair to the next, so that case folding stays off the second half of a character. The suffix
 * tests go through SJISSuffixStart, which checks that the offset is a character boundary before a
 * suffix byte is compared. The white-space helpers need no such state, since trail bytes start at
 * 0x40 and cannot look like ASCII white space.
 */
#include "ej-engine/base/sjis_text.h"

#include <limits>

#include "platform/win32/codepage.h"

namespace ej {

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(FoldAsciiLower(static_cast<unsigned char>(c)));
    return out;
}

using ej::FoldAsciiLower;
using ej::IsAsciiSpace;
using ej::IsSJISLeadByte;

namespace {

// Plain char may be signed; without the cast a byte such as 0x83 would be negative and sort below
// the ASCII letters.
unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

// Folded comparison of the next pair; `trail` says the pair is the second half
// of a two-byte character of the first text, which compares exactly.
int ComparePair(unsigned char x, unsigned char y, bool& trail) {
    if (trail) {
        trail = false;
        return x == y ? 0 : int(x) - int(y);
    }
    if (x != y) {
        const unsigned char fx = FoldAsciiLower(x), fy = FoldAsciiLower(y);
        if (fx != fy) return int(fx) - int(fy);
    }
    trail = IsSJISLeadByte(x);
    return 0;
}

}  // namespace

int CompareSJISNoCase(const char* a, const char* aEnd, const char* b, const char* bEnd) {
    bool trail = false;
    for (; a < aEnd && b < bEnd; ++a, ++b) {
        if (int d = ComparePair(Byte(a), Byte(b), trail)) return d;
    }
    if (a == aEnd && b == bEnd) return 0;
    return a == aEnd ? -1 : 1;
}

int CompareSJISNoCaseN(const char* string, const char* text, std::size_t n) {
    bool trail = false;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Byte(string + i), y = Byte(text + i);
        // The string ended: 0 if the text ends at the same place, otherwise negative. A text that
        // ends first gives y == 0 against a nonzero x, which ComparePair reports as a positive
        // difference, so neither terminator is passed even when n is larger.
        if (x == 0) return -int(y);
        if (int d = ComparePair(x, y, trail)) return d;
    }
    return 0;
}

int CompareSJISNoCaseBeginning(const char* terminated, std::string_view text) {
    return CompareSJISNoCaseBeginning(terminated, text, 0);
}

int CompareSJISNoCaseBeginning(const char* terminated, std::string_view text, std::size_t known) {
    // Bytes that compare equal are lead bytes in both texts or in neither,
    // so the text tells where the known part leaves a two-byte character.
    bool trail = false;
    // Rebuilds the flag without comparing. With known = 1 and a first byte 0x83 the flag ends up
    // true, so byte 1 is compared exactly instead of being folded.
    for (std::size_t i = 0; i < known; ++i)
        trail = !trail && IsSJISLeadByte(static_cast<unsigned char>(text[i]));
    for (std::size_t i = known; i < text.size(); ++i) {
        const unsigned char x = Byte(terminated + i), y = static_cast<unsigned char>(text[i]);
        // The headword is shorter than the text and sorts before it. A headword that goes on after
        // the text runs out of the loop and counts as equal: "apples" against "apple" gives 0.
        if (x == 0) return -1;
        if (int d = ComparePair(x, y, trail)) return d;
    }
    return 0;
}

int CompareHeadwords(const char* a, const char* b) {
    return CompareSJISNoCaseN(a, b, std::numeric_limits<std::size_t>::max());
}

// Folds in one direction: a capital in s matches its small letter in t, while a capital in t must
// meet the same capital. So s = "Apple" equals t = "apple", but not the other way round.
bool EqualSJISFoldUpperString(const char* s, const std::string& t) {
    const std::size_t length = std::char_traits<char>::length(s);
    if (length != t.size()) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char x = Byte(s + i), y = static_cast<unsigned char>(t[i]);
        if (IsSJISLeadByte(x) && i + 1 < length) {
            if (x != y || s[i + 1] != t[i + 1]) return false;
            ++i;
            continue;
        }
        if (x != y && !(ej::IsAsciiUpper(x) && FoldAsciiLower(x) == y)) return false;
    }
    return true;
}

bool EqualSJISFoldUpper(const char* s, const char* t) { return EqualSJISFoldUpperString(s, t); }

// Folds the letters of a alone, up to its first white space or its end. If b is shorter, its
// terminator differs from the nonzero byte of a and ends the loop, so b is not read past its end.
bool EqualFirstWordNoCase(const char* a, const char* b) {
    std::size_t i = 0;
    for (; a[i] != 0 && !IsAsciiSpace(Byte(a + i)); ++i) {
        const unsigned char x = Byte(a + i), y = Byte(b + i);
        if (x != y && FoldAsciiLower(x) != y) return false;
    }
    return b[i] == 0 || IsAsciiSpace(Byte(b + i));
}

std::optional<std::size_t> SJISSuffixStart(std::string_view text, std::size_t suffixLength) {
    if (suffixLength > text.size()) return std::nullopt;
    const std::size_t start = text.size() - suffixLength;
    // Walks from the front, because a byte such as 0x5C may be a character or the second half of
    // one, and looking back from the end cannot tell. For 95 5C and suffix length 1 the start is
    // 1, but i steps from 0 to 2, so there is no boundary.
    std::size_t i = 0;
    while (i < start) {
        i += (IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    }
    if (i != start) return std::nullopt;
    return start;
}

std::optional<std::size_t> FindSJISSuffix(std::string_view text, std::string_view suffix,
                                          SuffixCase mode) {
    const auto start = SJISSuffixStart(text, suffix.size());
    if (!start) return std::nullopt;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[*start + i]);
        // The suffix is not folded, so with FoldWordToLower it must be passed in small letters to
        // match.
        if (mode == SuffixCase::FoldWordToLower) c = FoldAsciiLower(c);
        if (c != static_cast<unsigned char>(suffix[i])) return std::nullopt;
    }
    return start;
}

bool EndsWithSJIS(std::string_view text, std::string_view suffix) {
    return FindSJISSuffix(text, suffix).has_value();
}

bool EndsWithSuffix(std::string_view word, std::string_view suffix) {
    std::size_t end = 0;
    while (end < word.size() && word[end] != 0 &&
           !IsAsciiSpace(static_cast<unsigned char>(word[end])))
        ++end;
    return FindSJISSuffix(word.substr(0, end), suffix, SuffixCase::FoldWordToLower).has_value();
}

namespace {
// Wide case folding of the C locale: ASCII letters only.
char16_t FoldWide(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
bool IsWideSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
}  // namespace

bool EqualWideNoCase(const char16_t* a, std::size_t count, const char16_t* b, long n) {
    // A negative n means that b is NUL-terminated and is measured here; otherwise b is n units
    // long and needs no terminator.
    const std::size_t bLength =
        n < 0 ? std::char_traits<char16_t>::length(b) : static_cast<std::size_t>(n);
    if (count != bLength) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i] != b[i] && FoldWide(a[i]) != FoldWide(b[i])) return false;
    }
    return true;
}

namespace {
template <class Char, class IsSpace>
std::basic_string<Char> Collapse(std::basic_string_view<Char> text, IsSpace isSpace) {
    std::basic_string<Char> out;
    bool inRun = false;
    for (Char c : text) {
        if (isSpace(c)) {
            if (!inRun) out.push_back(Char(' '));
            inRun = true;
        } else {
            out.push_back(c);
            inRun = false;
        }
    }
    return out;
}
}  // namespace

std::u16string CollapseWideWhitespace(std::u16string_view text) {
    return Collapse(text, IsWideSpace);
}

std::string CollapseWhitespace(std::string_view text) {
    return Collapse(text, [](char c) { return IsAsciiSpace(static_cast<unsigned char>(c)); });
}

std::string TrimLeadingSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(static_cast<unsigned char>(text[i]))) ++i;
    return std::string(text.substr(i));
}

std::u16string WideStringHead(std::u16string_view text, std::size_t n) {
    return std::u16string(text.substr(0, n));
}

std::u16string WideStringTail(std::u16string_view text, std::size_t i) {
    if (i >= text.size()) return {};
    return std::u16string(text.substr(i));
}

std::string SplitLastWord(std::string_view text, std::string& prefix) {
    auto space = [&](std::size_t i) { return IsAsciiSpace(static_cast<unsigned char>(text[i])); };
    std::size_t end = text.size();
    while (end > 0 && space(end - 1)) --end;
    std::size_t begin = end;
    while (begin > 0 && !space(begin - 1)) --begin;
    // Written before the word is read from text, so text must not view prefix itself. The white
    // space before the word stays in prefix: "one two  " splits into "one " and "two".
    prefix.assign(text.substr(0, begin));
    return std::string(text.substr(begin, end - begin));
}

std::string NthWordFromEnd(std::string_view text, int k) {
    std::string rest(text), prefix, word;
    for (int i = 0; i <= k; ++i) {
        word = SplitLastWord(rest, prefix);
        // An empty word means that the text ran out before the word asked for; k = 0 is the last
        // word.
        if (word.empty()) return {};
        rest = prefix;
    }
    return word;
}

std::string ReadNextToken(const char*& cursor) {
    while (*cursor != 0 && IsAsciiSpace(static_cast<unsigned char>(*cursor))) ++cursor;
    const char* begin = cursor;
    while (*cursor != 0 && !IsAsciiSpace(static_cast<unsigned char>(*cursor))) ++cursor;
    return std::string(begin, cursor);
}

std::string LowerNarrowText(std::string_view text) {
    std::u16string wide = AnsiToWide(text);
    for (auto& c : wide) c = FoldWide(c);
    return WideToAnsi(wide);
}

}  // namespace ej
