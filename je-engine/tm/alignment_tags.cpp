/*
 * Parses tagged text in one pass, copying plain characters to the tag-free text and turning a
 * closed tag into a key with its byte positions there. English and Japanese share the parser and
 * differ in a small rule set: widening, separators, span limit and two statuses. The output
 * strings are cleared at the start and filled along the way, so they are complete only when the
 * status is 0.
 */
#include "je-engine/tm/alignment_tags.h"

#include <cctype>

#include "je-engine/base/char_codes.h"
#include "je-engine/tm/tm_status.h"

namespace je {

namespace {

// The sum tested against this includes the trailing ':', so finished keys have at most 1996 bytes.
constexpr std::size_t kKeysLimit = 1998;
constexpr int kMaxDigits = 4;

struct TagRules {
    bool japanese;
    // Compared with end minus start, which is one less than the byte count: 40 admits 41 bytes.
    int spanLimit;
    int spanStatus;
    int keysStatus;
};

// Angle brackets are punctuation too but do not count, so two tags need something between them.
bool is_separator(char c) {
    return c == ' ' || (std::ispunct(static_cast<unsigned char>(c)) && c != '<' && c != '>');
}

int parse_tags(const std::string& text, std::string& tagFree, std::string& keys,
               const TagRules& rules) {
    // Cleared before text is read, so text must not be the same string as either output.
    tagFree.clear();
    keys.clear();
    if (text.find('\t') != std::string::npos) return 35;
    const auto append = [&](char c) {
        if (!rules.japanese) {
            tagFree += c;
            return;
        }
        Byte wide[2];
        ascii_char_to_fullwidth(static_cast<Byte>(c), wide);
        tagFree.append(reinterpret_cast<const char*>(wide), 2);
    };
    bool open = false;
    int number = 0;
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        // A two-byte character is copied whole and moves positions by 2.
        if (rules.japanese && static_cast<unsigned char>(c) >= 0x80) {
            tagFree.append(text, pos, 2);
            pos += 2;
            continue;
        }
        if (c == '\\') {
            if (pos + 1 >= text.size() ||
                (text[pos + 1] != '<' && text[pos + 1] != '>' && text[pos + 1] != '\\'))
                return 35;
            // Goes through append, so an escaped mark is widened in Japanese text like other
            // single-byte characters.
            append(text[pos + 1]);
            pos += 2;
        } else if (c == '<') {
            if (open) return 36;
            // Looks at the raw text, not the tag-free text, for the character before the tag.
            if (!rules.japanese && pos > 0 && !is_separator(text[pos - 1])) return 38;
            std::size_t digits = 0;
            while (pos + 1 + digits < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[pos + 1 + digits])))
                ++digits;
            // Digits are counted to their end first, so "<12345:" gives 37 and not the format
            // status 38. The limit also keeps stoi within range.
            if (digits > kMaxDigits) return 37;
            if (digits == 0 || pos + 1 + digits >= text.size() || text[pos + 1 + digits] != ':')
                return 38;
            number = std::stoi(text.substr(pos + 1, digits));
            start = tagFree.size();
            open = true;
            pos += digits + 2;
        } else if (c == '>') {
            if (!open) return 36;
            if (!rules.japanese && pos + 1 < text.size() && !is_separator(text[pos + 1])) return 38;
            // The end is the last byte inside the tag: in "I <1:saw>" the span starts at 2 and
            // ends at 4.
            const long end = static_cast<long>(tagFree.size()) - 1;
            if (end - static_cast<long>(start) > rules.spanLimit) return rules.spanStatus;
            const std::string key = std::to_string(number) + ";" + std::to_string(start) + ";" +
                                    std::to_string(end) + ":";
            if (keys.size() + key.size() >= kKeysLimit) return rules.keysStatus;
            keys += key;
            open = false;
            ++pos;
        } else {
            append(c);
            ++pos;
        }
    }
    if (!keys.empty()) keys.pop_back();  // the last ':'
    return 0;
}

}  // namespace

int tm_parse_english_tags(const std::string& text, std::string& tagFree, std::string& keys) {
    return parse_tags(text, tagFree, keys, {false, 40, 33, kTmEnglishTooLong});
}

// The limit applies after widening: 66 single-byte characters become 132 bytes and pass, 67 become
// 134 and do not.
int tm_parse_japanese_tags(const std::string& text, std::string& tagFree, std::string& keys) {
    return parse_tags(text, tagFree, keys, {true, 132, 34, kTmJapaneseTooLong});
}

}  // namespace je
