/*
 * Prepares text for the engine and finds the engine's words again in the text they came from.
 * Positions are kept comparable by counting characters: FullWidthImage makes one wide character
 * for each Shift-JIS character, MatchedLength measures words along that image, and
 * CodePointOffsets leads from such counts back to UTF-16 offsets. PlaceWordsInText does the
 * matching on the English side. The functions keep no state between calls.
 */
#include "je-server/engine/engine_text.h"

#include <algorithm>

#include "platform/win32/codepage.h"

namespace {

// Lead bytes of double-byte Shift-JIS characters. The gap from 0xA0 to 0xDF holds the half-width
// katakana, which are single bytes.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Full-width katakana and marks of U+FF61 to U+FF9F.
constexpr std::u16string_view kFullWidthKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミ"
    u"ムメモヤユヨラリルレロワン゛゜";

char16_t FullWidthOf(char16_t c) {
    if (c == u' ') return u'\u3000';
    if (c > u' ' && c < 0x7F) return char16_t(c + 0xFEE0);
    // The table follows the order of the code points, 63 characters for the 63 codes: U+FF71 has
    // index 16, which is ア.
    if (c >= 0xFF61 && c <= 0xFF9F) return kFullWidthKana[c - 0xFF61];
    return c;
}

}  // namespace

std::string ReplaceBoxDrawingMarkers(std::string_view text) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size();) {
        unsigned char lead = static_cast<unsigned char>(result[i]);
        if (IsLeadByte(lead) && i + 1 < result.size()) {
            if (lead == 0x84 && static_cast<unsigned char>(result[i + 1]) == 0xB0) {
                result[i] = char(0x81), result[i + 1] = char(0xB2);
            } else if (lead == 0x84 && static_cast<unsigned char>(result[i + 1]) == 0xB2) {
                result[i] = char(0x81), result[i + 1] = char(0xB3);
            }
            // Stepping over both bytes keeps a trail byte from being taken for a lead byte: in 82
            // 84 B2 the pair is 82 84, and B2 stays as it is.
            i += 2;
        } else {
            ++i;
        }
    }
    return result;
}

std::u16string FullWidthImage(std::string_view text) {
    std::u16string image;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length =
            IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        std::u16string wide = MultiByteToWide(932, text.substr(i, length));
        // Exactly one character goes into the image whatever the conversion returns, or all later
        // positions would shift.
        char16_t c = wide.empty() ? u'\uFFFD' : wide.front();
        // Double-byte characters are full-width already and are taken over unchanged.
        image.push_back(length == 1 ? FullWidthOf(c) : c);
        i += length;
    }
    return image;
}

std::size_t MatchedLength(std::u16string_view word, std::u16string_view image, std::size_t from) {
    std::size_t count = 0, used = 0;
    for (std::size_t i = from; i < image.size(); ++i) {
        if (used >= word.size()) return count;
        ++count;
        char16_t c = image[i];
        // A character that does not match is counted but uses up nothing of the word. For が
        // against か゛, か is counted, then the sound mark uses up が, and the length is 2.
        if (c == word[used] || c == u'\t' || c == u'\u309B' || c == u'\u309C') ++used;
        if (used >= word.size()) return count;
    }
    return image.size() > from ? image.size() - from : 0;
}

std::u16string LeadingWhiteSpace(std::u16string_view text) {
    std::u16string space;
    for (char16_t c : text) {
        // One character is written for each one read, so the length of the result is also the
        // offset at which the text proper begins.
        if (c == u'\u3000')
            space.push_back(u' ');
        else if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ')
            space.push_back(c);
        else
            break;
    }
    return space;
}

bool IsAllAscii(std::u16string_view text) {
    for (char16_t c : text)
        if (c >= 0x80) return false;
    return true;
}

std::vector<std::size_t> CodePointOffsets(std::u16string_view text) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < text.size(); ++i) {
        offsets.push_back(i);
        // A surrogate pair gives one offset, a lone surrogate gives one of its own: U+2000B
        // followed by 猫 gives 0, 2, 3. The list is one longer than the number of code points.
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
    }
    offsets.push_back(text.size());
    return offsets;
}

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool IsAsciiAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (LowerAscii(c) >= u'a' && LowerAscii(c) <= u'z');
}

bool WordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
    return at + word.size() <= text.size() &&
           std::equal(word.begin(), word.end(), text.begin() + std::ptrdiff_t(at),
                      [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}

// A word found inside another word is no match.
bool WholeWordAt(std::u16string_view text, std::size_t at, std::u16string_view word) {
    // The word must not be empty, since front() and back() are read below; PlaceWordsInText deals
    // with empty words before it gets here.
    if (!WordAt(text, at, word)) return false;
    const std::size_t end = at + word.size();
    if (IsAsciiAlphanumeric(word.front()) && at > 0 && IsAsciiAlphanumeric(text[at - 1]))
        return false;
    return !(IsAsciiAlphanumeric(word.back()) && end < text.size() &&
             IsAsciiAlphanumeric(text[end]));
}

}  // namespace

std::vector<std::size_t> PlaceWordsInText(std::u16string_view text,
                                          const std::vector<std::u16string>& words) {
    std::vector<std::size_t> starts;
    std::size_t cursor = 0;
    for (const std::u16string& word : words) {
        std::size_t start = std::u16string_view::npos;
        if (word.empty() || WordAt(text, cursor, word)) {
            start = cursor;
        } else {
            for (std::size_t at = cursor + 1; at + word.size() <= text.size(); ++at)
                if (WholeWordAt(text, at, word)) {
                    start = at;
                    break;
                }
        }
        starts.push_back(start);
        // A word that was not found leaves the cursor alone, so the words after it can still be
        // placed.
        if (start != std::u16string_view::npos) cursor = start + word.size();
    }
    return starts;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool HasSuffixIgnoringAsciiCase(std::u16string_view name, std::u16string_view suffix) {
    // Without this test the iterator below would point before the start of a name shorter than the
    // suffix.
    if (name.size() < suffix.size()) return false;
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                      [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}
