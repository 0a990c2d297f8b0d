/*
 * Cuts a target-word line into its parts and reads single parts out of it, keeping no state
 * between calls. The first TAB or LF ends the word, 0x01 divides the feature fields and 0x02
 * starts the body; a 0x02 behind the first LF is taken as part of a later line. Readers that need
 * the markers gone run tsimpletw on a copy, because it edits its argument. tw_line_split makes the
 * whole cut in one pass and can hand what it finds to a property setter, while the attribute
 * functions share two tables.
 */
#include "je-engine/rules/target_word_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/target_word_record.h"

namespace {

constexpr char kFieldSeparator = '\x01';
constexpr char kBodyMark = '\x02';
constexpr std::size_t kLineLimit = 600;
constexpr std::size_t kWordLimit = 599;

struct PosRow {
    const char* pos;
    const char* letters;
    int nameRows[4];
};
// The place of a letter in `letters` selects both the attribute byte and the row of names: in "vt"
// the t stands at 1, so byte 1 and name row 1 are used. The -1 entries fill places without a
// letter and are not reached, because the loop over `letters` ends before them.
constexpr PosRow kPosRows[] = {
    {"v", "btcs", {0, 1, 2, 3}},   {"n", "ntcs", {5, 1, 2, 4}},  {"adj", "amfs", {6, 7, 8, 4}},
    {"adv", "am", {6, 7, -1, -1}}, {"pr", "s", {4, -1, -1, -1}},
};
// Column n names bit n of the attribute byte. Columns left out are null and have to be skipped
// when names are joined.
constexpr const char* kNameRows[9][7] = {
    {"n", "adj", "to", "ing", "ed", "mrp"},
    {"n", "adj", "to", "ing", "ed", "s"},
    {"n", "adj", "to", "ing", "ed", "es"},
    {"that", "what", "if", "should", "pass", "ali"},
    {"that", "what", "if", "should", "pass"},
    {"number", "itthat", "gerund", "ves"},
    {"adjk", "adji", "itthat", "case"},
    {"er", "more", "frm"},
    {"la"},
};

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLowerOrDigit(char c) { return IsLower(c) || (c >= '0' && c <= '9'); }

// npos is the largest size value, so the minimum turns a missing LF into the length of the line.
std::size_t LineEnd(const std::string& line) { return std::min(line.find('\n'), line.size()); }

// Where the feature fields begin: behind the TAB, the code and a ','.
std::size_t FieldsStart(const std::string& line) {
    std::size_t pos = line.find('\t');
    if (pos == std::string::npos || pos > LineEnd(line)) return std::string::npos;
    ++pos;
    while (pos < line.size() && IsLower(line[pos])) ++pos;
    if (pos < line.size() && line[pos] == ',') ++pos;
    return pos;
}

// Text from `pos` up to the first of the stop bytes or the end.
std::string Until(const std::string& text, std::size_t pos, std::string_view stops) {
    if (pos >= text.size()) return "";
    const std::size_t end = std::min(text.find_first_of(stops, pos), text.size());
    return text.substr(pos, end - pos);
}

// Both texts serve as printf formats, so each must take exactly one string argument.
void Warn(const RuleDiagnostics* diagnostics, const char* english, const char* japanese,
          const std::string& line) {
    if (diagnostics == nullptr || diagnostics->verbose == 0) return;
    const std::string format = diagnostics->japaneseMessages ? EucText(japanese) : english;
    std::fprintf(diagnostics->out, format.c_str(), line.c_str());
}

}  // namespace

std::size_t tsimpletw(std::string& line, const RuleDiagnostics* diagnostics) {
    const std::size_t wordEnd = std::min(line.find_first_of("\t\n"), line.size());
    std::size_t pos = 0;
    // Warns before erasing, so that the message shows the whole line. The TAB and everything
    // behind it stay, which keeps the code and the fields readable.
    auto fail = [&](const char* english, const char* japanese) {
        Warn(diagnostics, english, japanese, line);
        line.erase(0, wordEnd);
        return LineEnd(line);
    };
    if (pos < wordEnd && line[pos] == '-') {
        const std::size_t close = line.find('-', pos + 1);
        // A '-' behind the word part may start a feature field, so it must not count as the end of
        // the marker.
        if (close == std::string::npos || close >= wordEnd)
            return fail("<tsimpletw> '-' terminating sementic marker is missing: %s\n",
                        "<tsimpletw> 意味マーカ終了の '-' がない: %s\n");
        pos = close + 1;
    }
    // The minimum keeps a short group such as "*a" from taking the TAB along.
    if (pos < wordEnd && line[pos] == '*') pos = std::min(pos + 3, wordEnd);
    if (pos < wordEnd && line[pos] == '+') {
        const std::size_t close = line.find('+', pos + 1);
        if (close == std::string::npos || close >= wordEnd)
            return fail("<tsimpletw> '+' terminating case marker is missing: %s\n",
                        "<tsimpletw> 格助詞終了の + がない: %s\n");
        pos = close + 1;
    }
    // `pos` has passed the markers in their fixed order: for "-hum-+ni+book" it is 5 after the
    // first and 9 after the second, which leaves "book".
    line.erase(0, pos);
    return LineEnd(line);
}

std::size_t tw_split_pos(const std::string& line, std::string& code) {
    code.clear();
    const std::size_t cut = line.find_first_of("\t\n");
    if (cut == std::string::npos) return 0;
    for (std::size_t i = cut + 1; i < line.size() && IsLowerOrDigit(line[i]); ++i) code += line[i];
    return code.size();
}

// The first field starts right behind the TAB and so includes the part-of-speech code: in "n,3"
// the tag 'n' matches and gives ",3". The first field with the tag wins.
int tw_tagged_field(const std::string& line, char tag, std::string& out) {
    out.clear();
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return 0;
    const std::size_t end =
        std::min(line.find_first_of(std::string_view("\x02\n", 2), tab), line.size());
    for (std::size_t start = tab + 1; start <= end;) {
        if (start < end && line[start] == tag) {
            out = Until(line, start + 1, std::string_view("\x02\x01\n", 3));
            return 1;
        }
        const std::size_t next = line.find(kFieldSeparator, start);
        // A separator at or behind `end` lies in the body or in a later line.
        if (next == std::string::npos || next >= end) break;
        start = next + 1;
    }
    return 0;
}

void tw_line_body(const std::string& line, std::string& out) {
    const std::size_t mark = line.find(kBodyMark);
    out = mark == std::string::npos || mark > LineEnd(line) ? "" : Until(line, mark + 1, "\n");
}

void tw_feature(const std::string& line, const std::string& name, std::string& out) {
    out.clear();
    std::string plain = line;
    tsimpletw(plain);
    std::size_t pos = FieldsStart(plain);
    if (pos == std::string::npos) return;
    const std::size_t end =
        std::min(plain.find_first_of(std::string_view("\x02\n", 2), pos), plain.size());
    while (pos <= end) {
        const std::size_t fieldEnd = std::min(plain.find(kFieldSeparator, pos), end);
        const std::string field = plain.substr(pos, fieldEnd - pos);
        std::string fieldName;
        std::string value;
        bool bare = false;
        if (!field.empty() && (field[0] == '*' || field[0] == '+' || field[0] == '-')) {
            // The sign stands for the name: "*2" is read as cou with the value 2.
            fieldName = field[0] == '*' ? "cou" : field[0] == '+' ? "tcase" : "sem";
            value = field.substr(1);
        } else {
            const std::size_t equals = field.find('=');
            fieldName = field.substr(0, equals);
            bare = equals == std::string::npos;
            if (!bare) value = field.substr(equals + 1);
        }
        // The name has to match in full, and the first match wins.
        if (!field.empty() && fieldName == name) {
            out = bare ? "Yes" : value;
            return;
        }
        // For the last field this steps beyond `end` and finishes the loop.
        pos = fieldEnd + 1;
    }
}

void copy_until_tab(std::string& out, const std::string& text) {
    // The explicit length makes the NUL one of the stop bytes; a plain literal would end before
    // it.
    out = Until(text, 0, std::string_view("\t\n\0", 3));
}

void strncpy_term(std::string& out, const std::string& text, std::size_t n) {
    out = text.substr(0, std::min(n, text.find('\0')));
}

// Markers and inflection code stay in the result, since the line does not go through tsimpletw.
void tw_word(const std::string& line, std::string& out) { copy_until_tab(out, line); }

std::size_t tw_pos(const std::string& line, std::string& code) { return tw_split_pos(line, code); }

void tw_inflection(const std::string& line, std::string& out) {
    std::string plain = line;
    tsimpletw(plain);
    // A leading '/' means LineEnd is at least 1, so the subtraction cannot wrap around.
    out = !plain.empty() && plain[0] == '/'
              ? plain.substr(1, std::min<std::size_t>(3, LineEnd(plain) - 1))
              : "";
}

void tw_first_field(const std::string& line, std::string& out) {
    const std::size_t start = FieldsStart(line);
    out = start == std::string::npos ? "" : Until(line, start, std::string_view("\x01\x02\n", 3));
}

void tw_char_type(const std::string& line, std::string& code) {
    std::string plain = line;
    tsimpletw(plain);
    if (!plain.empty() && plain[0] == '/') plain.erase(0, std::min<std::size_t>(4, plain.size()));
    const std::string word = Until(plain, 0, "\t\n");
    std::string text;
    // Walks two-byte characters. A pair holding an apostrophe is left out, and so is an apostrophe
    // that stands alone as the last byte.
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const std::string pair = word.substr(i, 2);
        if (pair.find('\'') == std::string::npos) text += pair;
    }
    word_char_type_code(text, code);
}

// `pos` only needs to begin with the name of a row, and the first such row decides: "vi" uses the
// row "v", so "vs" is valid with it and "vx" is not.
int tw_attr_code_valid(const std::string& pos, const std::string& code) {
    for (const auto& row : kPosRows) {
        if (!pos.starts_with(row.pos)) continue;
        const std::size_t length = std::strlen(row.pos);
        return code.size() == length + 1 && code.starts_with(row.pos) &&
                       std::strchr(row.letters, code[length]) != nullptr
                   ? 1
                   : 0;
    }
    return 0;
}

// For "vt" the byte 0x05 has bits 0 and 2 set, which gives "(n;to)". The result is 0 with an empty
// text when the code is unknown or no named bit is set.
int tw_attr_names(const std::uint8_t attributes[4], const std::string& code, std::string& out) {
    out.clear();
    for (const auto& row : kPosRows) {
        if (!code.starts_with(row.pos)) continue;
        const std::size_t length = std::strlen(row.pos);
        for (int i = 0; row.letters[i] != '\0'; ++i) {
            if (code.size() != length + 1 || code[length] != row.letters[i]) continue;
            const auto& names = kNameRows[row.nameRows[i]];
            for (int bit = 0; bit < 6; ++bit) {
                if ((attributes[i] & (1u << bit)) == 0 || names[bit] == nullptr) continue;
                out += out.empty() ? "(" : ";";
                out += names[bit];
            }
            if (out.empty()) return 0;
            out += ")";
            return 1;
        }
    }
    return 0;
}

// "abc" gives (99 + (97 % 30) * 13) % 30 = 190 % 30 = 10, so the mask is 0x400. The second
// character does not affect the bit, a missing one counts as 0, and bits 30 and 31 stay clear.
int code_bit30(const std::string& code, std::uint32_t& mask) {
    const std::string_view head = std::string_view(code).substr(0, 2);
    if (head.find('*') != std::string_view::npos) {
        mask = 0;
        return -1;
    }
    const auto at = [&](std::size_t i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and give
        // another bit.
        return i < code.size() ? static_cast<unsigned char>(code[i]) : 0u;
    };
    mask = 1u << ((at(2) + (at(0) % 30) * 13) % 30);
    return 0;
}

void tw_line_split(const std::string& line, TargetWordLineParts& parts, int wordNumber, bool update,
                   const WordPropertySetter& setProperty) {
    parts = {};
    const std::size_t wordEnd = std::min(line.find_first_of("\t\n"), line.size());
    parts.word = line.substr(0, std::min(wordEnd, kWordLimit));
    std::size_t pos = wordEnd;
    if (pos < line.size() && line[pos] == '\t') {
        ++pos;
        while (pos < line.size() && IsLower(line[pos])) parts.pos += line[pos++];
        if (parts.pos == "nx" && pos < line.size() && line[pos] >= '1' && line[pos] <= '3')
            parts.pos += line[pos++];
    }
    const std::size_t featuresEnd =
        std::min(line.find_first_of(std::string_view("\x02\n", 2), pos), line.size());
    std::string features = pos < featuresEnd ? line.substr(pos, featuresEnd - pos) : "";
    // A "#tfld" field ends the features.
    for (std::size_t field = 0; field <= features.size();) {
        if (std::string_view(features).substr(field).starts_with("#tfld")) {
            // Goes back one byte to remove the separator as well, so ",N1x", 0x01, "#tfld=comp"
            // becomes ",N1x". Fields behind "#tfld" are dropped too.
            features.erase(field == 0 ? 0 : field - 1);
            break;
        }
        const std::size_t next = features.find(kFieldSeparator, field);
        if (next == std::string::npos) break;
        field = next + 1;
    }
    parts.features = features;
    const std::size_t mark = line.find(kBodyMark);
    if (mark != std::string::npos && mark < LineEnd(line)) parts.rest = Until(line, mark + 1, "\n");
    // Calling an empty std::function would throw, so a missing setter ends the work here just as
    // `update` being false does.
    if (!update || !setProperty) return;
    if (parts.pos == "nv" && parts.word.find(' ') == std::string::npos &&
        parts.word.ends_with("ing"))
        setProperty(wordNumber, "twstr", "ing");
    // Only capitals and digits of the first field are kept, so ",N1x" gives "N1".
    std::string kt;
    for (const char c : features.substr(0, features.find(kFieldSeparator)))
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kt += c;
    if (!kt.empty() && wordNumber >= 0) setProperty(wordNumber, "kt", kt.c_str());
}

int skip_lines(const std::string& text, std::size_t& pos, int n) {
    // The limit counts from the starting position, not from the beginning of the text.
    const std::size_t limit = std::min(text.size(), pos + kLineLimit);
    int passed = 0;
    while (passed < n && pos < limit) {
        const char c = text[pos];
        if (c == '\\') {
            // Steps over the escaped character too, so an LF behind a backslash is not counted.
            pos += 2;
        } else if (c == '[' && (pos + 1 >= limit || text[pos + 1] != '\t')) {
            // A bracket group is passed in one step and its LFs are not counted. Without a ']' the
            // position goes to the limit and the call returns 1.
            const std::size_t close = text.find(']', pos + 1);
            pos = close == std::string::npos ? limit : close + 1;
        } else {
            if (c == '\n') ++passed;
            ++pos;
        }
    }
    // A backslash as the last character has moved the position beyond the text.
    pos = std::min(pos, text.size());
    return passed == n ? 0 : 1;
}

int count_lines(const std::string& text) {
    const std::string_view bounded =
        std::string_view(text).substr(0, std::min(text.size(), kLineLimit));
    if (bounded.empty() || bounded[0] == '\0') return 0;
    int lines = 1;
    // An LF counts only when text follows it, so "a\nb\n" and "a\nb" both give 2. Unlike in
    // skip_lines, backslashes and brackets have no special meaning.
    for (std::size_t i = 0; i + 1 < bounded.size(); ++i)
        if (bounded[i] == '\n' && bounded[i + 1] != '\0') ++lines;
    return lines;
}

void clear_kt_props(PropArea& area, std::vector<std::int16_t>& wordProperties, std::size_t first,
                    std::size_t end) {
    // The minimum lets callers pass an `end` beyond the list.
    for (std::size_t i = first; i < std::min(end, wordProperties.size()); ++i)
        prop_delete(area, &wordProperties[i], "kt", "");
}
