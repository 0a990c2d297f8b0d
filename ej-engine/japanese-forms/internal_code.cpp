/*
 * Helpers for text in the internal code, where Shift-JIS characters, romanised kana and braced
 * foreign text are mixed. One group sorts class names into kinds, another encodes numbers and
 * decides about spaces next to braced text, and the rest counts, searches, checks and trims. The
 * Shift-JIS helpers walk from the start of the text by character length, since a trail byte taken
 * alone can look like ASCII or like a lead byte.
 */
#include "ej-engine/japanese-forms/internal_code.h"

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/japanese_code.h"

namespace ej {

namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::size_t kLongestNumberText = 100;

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t'; }
// Bytes from 0x80 up fail whether char is signed or not, so half of a double-byte character does
// not count as graphic.
bool IsAsciiGraphic(char c) { return c > ' ' && c < 0x7F; }

// Braced text that opens with "zxj", after optional blanks, stands for something else and gets no
// spaces around it.
bool StartsWithPlaceholder(std::string_view braced) {
    while (!braced.empty() && IsAsciiBlank(braced.front())) braced.remove_prefix(1);
    return braced.starts_with("zxj");
}

// The length of a leading blank (ASCII or full-width), or 0.
std::size_t BlankLength(std::string_view text, std::size_t at) {
    if (IsAsciiBlank(text[at])) return 1;
    return text.substr(at).starts_with(kFullWidthSpace) ? kFullWidthSpace.size() : 0;
}

}  // namespace

ClassKind ClassKindOfName(std::string_view name) {
    // Prefixes overlap, so the longer one is tested first: VADJ before V. "N" is compared whole,
    // which lets "Nom" reach the particles.
    if (name.starts_with("VADJ")) return kAdjectivalKind;
    if (name.starts_with("V")) return kVerbKind;
    if (name.starts_with("NA") || name.starts_with("ADJ")) return kAdjectivalKind;
    if (name.starts_with("ADV")) return kAdverbKind;
    if (name == "N") return kNounKind;
    if (name.starts_with("PostP") || name.starts_with("Acc") || name.starts_with("Nom"))
        return kParticleKind;
    return kOtherKind;
}

ClassKind ClassKindOf(int classIndex) { return ClassKindOfName(JapaneseSymbolName(classIndex)); }

ClassKind ClassKindOfCode(int classCode) { return ClassKindOfName(JConjClassName(classCode)); }

std::string NumberTextToCode(std::string_view text) {
    // Text of 100 bytes or more is cut to 100 and marked with "...", and its digits and hyphens
    // stay as they are.
    if (text.size() >= kLongestNumberText)
        return std::string(text.substr(0, kLongestNumberText)) + "...";
    std::string code;
    for (const char c : text) {
        // Digits become full-width: "7" gives 0x82 0x56, as 0x4F plus 7 is 0x56. A hyphen goes
        // into braces because a bare one closes a stem in the code.
        if (c >= '0' && c <= '9') {
            code += '\x82';
            code += static_cast<char>(0x4F + (c - '0'));
        } else if (c == '-') {
            code += "{-}";
        } else {
            code += c;
        }
    }
    return code;
}

bool NeedsSpaceBefore(std::string_view word) {
    if (!word.starts_with('{')) return false;
    const std::string_view braced = word.substr(1);
    const std::size_t close = braced.find('}');
    if (close == std::string_view::npos || StartsWithPlaceholder(braced)) return false;
    // "{CD}" needs a space and "{ CD}" already has one. The test on close rules out "{}", whose
    // first character would be the closing brace itself, a graphic one.
    return close > 0 && IsAsciiGraphic(braced.front());
}

bool NeedsSpaceAfter(std::string_view word) {
    if (word.size() < 3 || !word.ends_with('}')) return false;
    // Looks at the character before the closing brace; a "{" there means the braces are empty.
    if (!IsAsciiGraphic(word[word.size() - 2]) || word[word.size() - 2] == '{') return false;
    const std::size_t open = word.rfind('{');
    return open == std::string_view::npos || !StartsWithPlaceholder(word.substr(open + 1));
}

std::optional<std::size_t> SjisCharCount(std::string_view text, std::size_t bytes) {
    bytes = std::min(bytes, text.size());
    std::size_t count = 0, at = 0;
    while (at < bytes) {
        at += SjisCharLength(text, at);
        ++count;
    }
    // The walk overshoots when the byte count ends inside a character. With 0x82 0x4F and "A", 3
    // bytes are two characters, but 1 byte gives no count.
    if (at > bytes) return std::nullopt;
    return count;
}

// The inverse of SjisCharCount; asking for more characters than there are gives the length of the
// text.
std::size_t SjisByteLength(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (; characters > 0 && at < text.size(); --characters) at += SjisCharLength(text, at);
    return at;
}

std::size_t SjisFirstBadChar(std::string_view text, std::size_t end) {
    end = std::min(end, text.size());
    for (std::size_t at = 0; at < end;) {
        if (!ej::IsSJISLeadByte(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        // A lead byte that is last before the end gets trail 0, which fails the range check, so a
        // character cut off by the end is reported as bad.
        const auto trail = at + 1 < end ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return at;
        at += 2;
    }
    return end;
}

// Gives where the last character starts, and 0 for empty text as well as for a single character.
std::size_t SjisLastChar(std::string_view text, std::size_t length) {
    length = std::min(length, text.size());
    std::size_t last = 0;
    for (std::size_t at = 0; at < length; at += SjisCharLength(text, at)) last = at;
    return last;
}

bool IsFullWidthDigit(std::string_view text) {
    return text.size() >= 2 && text[0] == '\x82' && static_cast<unsigned char>(text[1]) >= 0x4F &&
           static_cast<unsigned char>(text[1]) <= 0x58;
}

// Empty text counts as blank.
bool IsBlankText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = BlankLength(text, at);
        if (blank == 0) return false;
        at += blank;
    }
    return true;
}

std::optional<std::size_t> SjisFindFirstChar(std::string_view text, std::string_view characters) {
    for (std::size_t at = 0; at < text.size(); at += SjisCharLength(text, at)) {
        if (SjisFindChar(characters, text.substr(at, SjisCharLength(text, at)))) return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> SjisFindText(std::string_view text, std::string_view pattern) {
    // An empty pattern is found at the end of the text, not at its start.
    if (pattern.empty()) return text.size();
    // Compares at character starts alone: ア is 0x83 0x41, yet its second byte does not match a
    // search for "A".
    for (std::size_t at = 0; at < text.size(); at += SjisCharLength(text, at)) {
        if (text.substr(at).starts_with(pattern)) return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> SjisFindChar(std::string_view text, std::string_view character) {
    // Without this check an empty character would take the empty-pattern answer of SjisFindText
    // and count as found.
    if (character.empty()) return std::nullopt;
    return SjisFindText(text, character.substr(0, SjisCharLength(character, 0)));
}

std::string TrimFullWidthSpaces(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && BlankLength(text, begin) > 0) begin += BlankLength(text, begin);
    // The end moves past each character that is not blank, so blanks inside stay and those after
    // the last one fall away. Text of blanks alone gives the empty string.
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        const std::size_t length = SjisCharLength(text, at);
        at += length;
        if (BlankLength(text, at - length) == 0) end = at;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace ej
