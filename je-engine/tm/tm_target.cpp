/*
 * Reuses a stored translation for a sentence that differs from the stored source in full-width
 * numbers or dates. Both Japanese texts are tokenized and aligned; an unmatched token must stand
 * alone and be the same kind of value on both sides. Its old value is put into English form and
 * looked up among the tokens of the stored translation, and the new form is noted for that token.
 * The exchanges are then sorted and spliced in from left to right. A check that fails before the
 * splicing gives 0 and an empty result.
 */
#include "je-engine/tm/tm_target.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

#include "je-engine/base/char_codes.h"

namespace je {

namespace {

constexpr double kPunctuationWeight = 0.1;
constexpr const char* kPunctuation = "!\"'(),-.:;<>?[]";
// The trailing space lets month_date_length match name and space in one comparison, and
// english_form only has to append the day.
constexpr const char* kMonths[] = {"January ",   "February ", "March ",    "April ",
                                   "May ",       "June ",     "July ",     "August ",
                                   "September ", "October ",  "November ", "December "};
constexpr const char* kUnits[] = {"%",  "m",  "nm",  "mm",  "cm",  "km",  "g",  "mg",
                                  "kg", "t",  "l",   "ml",  "dl",  "kl",  "cc", "MB",
                                  "KB", "Hz", "MHz", "kHz", "KHz", "in.", "ft", "rpm",
                                  "W",  "kW", "V",   "mV",  "kV",  "A",   "mA", "F"};

// strchr also finds the terminating NUL, so a NUL character is ruled out first.
bool is_punctuation(char c) { return c != '\0' && std::strchr(kPunctuation, c) != nullptr; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_separator_at(const std::string& text, std::size_t pos) {
    return pos >= text.size() || is_blank(text[pos]) || is_punctuation(text[pos]);
}
bool is_ascii_digit(const std::string& text, std::size_t pos) {
    return pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]));
}

// ASCII digits, groups of a comma and three digits, one decimal point.
std::size_t ascii_number_length(const std::string& text, std::size_t pos) {
    // In "1,000.50" the first digits bring the length to 1, the comma group to 5 and the decimals
    // to 8.
    std::size_t end = pos;
    while (is_ascii_digit(text, end)) ++end;
    if (end == pos) return 0;
    // The last check refuses a group of four digits: in "1,0000" the number is just "1".
    while (end + 3 < text.size() && text[end] == ',' && is_ascii_digit(text, end + 1) &&
           is_ascii_digit(text, end + 2) && is_ascii_digit(text, end + 3) &&
           !is_ascii_digit(text, end + 4))
        end += 4;
    // A point with no digit behind it is not taken, so the full stop after "5." stays punctuation.
    if (end < text.size() && text[end] == '.' && is_ascii_digit(text, end + 1)) {
        ++end;
        while (is_ascii_digit(text, end)) ++end;
    }
    return end - pos;
}

// "January 5": the month name with its space and a day of 1-31.
std::size_t month_date_length(const std::string& text, std::size_t pos) {
    for (const char* month : kMonths) {
        const std::size_t length = std::strlen(month);
        if (text.compare(pos, length, month) != 0) continue;
        std::size_t end = pos + length;
        std::size_t digits = 0;
        while (is_ascii_digit(text, end + digits)) ++digits;
        // "May 2024" is no date and falls apart into a word and a number. The bound also keeps
        // stoi in range.
        if (digits < 1 || digits > 2) return 0;
        const int day = std::stoi(text.substr(end, digits));
        if (day < 1 || day > 31 || !is_separator_at(text, end + digits)) return 0;
        return length + digits;
    }
    return 0;
}

// Called directly behind a number with no blank skipped: "20kHz" has a unit, while in "20 kHz" the
// last part becomes an ordinary word. Case counts, and a separator or the end of the text must
// follow.
std::size_t unit_length(const std::string& text, std::size_t pos) {
    std::size_t best = 0;
    for (const char* unit : kUnits) {
        const std::size_t length = std::strlen(unit);
        if (length > best && text.compare(pos, length, unit) == 0 &&
            is_separator_at(text, pos + length))
            best = length;
    }
    return best;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The English form of a full-width date or number token, or "" when it has none.
std::string english_form(const std::string& text) {
    const std::string ascii = fullwidth_text_to_ascii(text);
    if (tm_date_length(text, 0) == text.size()) {
        // For "１月５日" the first digit run gives month 1, the next one day 5, and the result is
        // "January 5".
        const std::size_t monthEnd = ascii.find_first_not_of("0123456789");
        const int month = std::stoi(ascii.substr(0, monthEnd));
        const std::size_t dayStart = ascii.find_first_of("0123456789", monthEnd);
        const int day = std::stoi(ascii.substr(dayStart));
        // Keeps the index into kMonths valid. The empty result for a month 13 makes
        // tm2_make_target give up.
        if (month < 1 || month > 12 || day < 1 || day > 31) return {};
        return kMonths[month - 1] + std::to_string(day);
    }
    return ascii;
}

enum class ValueKind { None, Date, Number };

// The value must fill the whole token. 0xA3 is the EUC-JP lead byte of full-width digits, so a
// number in ASCII digits is None.
ValueKind value_kind(const std::string& sentence, const TmToken& token) {
    if (tm_date_length(sentence, token.start) == token.length) return ValueKind::Date;
    if (tm_number_length(sentence, token.start) == token.length && token.length > 0 &&
        static_cast<unsigned char>(sentence[token.start]) == 0xA3)
        return ValueKind::Number;
    return ValueKind::None;
}

struct Replacement {
    std::size_t token;
    std::string newText;
};

}  // namespace

// The order of the tests matters: a date is tried before its month name can be taken as a word.
// Each branch moves `pos` forward; the last is reached by a character that is no separator, so its
// token is never empty.
std::vector<TmToken> tm_tokenize_english(const std::string& sentence) {
    std::vector<TmToken> tokens;
    const auto add = [&](std::size_t start, std::size_t length, double weight) {
        tokens.push_back({start, length, lower(sentence.substr(start, length)), weight});
    };
    for (std::size_t pos = 0; pos < sentence.size();) {
        const char c = sentence[pos];
        if (is_blank(c)) {
            ++pos;
        } else if (const std::size_t date = month_date_length(sentence, pos)) {
            add(pos, date, 1.0);
            pos += date;
        } else if (c == '$' && ascii_number_length(sentence, pos + 1)) {
            add(pos, 1, 1.0);
            ++pos;
        } else if (const std::size_t number = ascii_number_length(sentence, pos)) {
            add(pos, number, 1.0);
            pos += number;
            if (const std::size_t unit = unit_length(sentence, pos)) {
                add(pos, unit, 1.0);
                pos += unit;
            }
        } else if (is_punctuation(c)) {
            add(pos, 1, kPunctuationWeight);
            ++pos;
        } else {
            std::size_t end = pos;
            while (end < sentence.size() && !is_separator_at(sentence, end)) ++end;
            add(pos, end - pos, 1.0);
            pos = end;
        }
    }
    return tokens;
}

int tm2_make_target(const std::string& sentence, std::string& out, const std::string& storedSource,
                    const std::string& storedTarget) {
    // Cleared first, so a return of 0 leaves it empty. A return of -1 may leave the part spliced
    // so far.
    out.clear();
    if (sentence == storedSource) return 0;
    const std::vector<TmToken> q = tm_tokenize_japanese(sentence, kTmTokensAsWritten);
    const std::vector<TmToken> s = tm_tokenize_japanese(storedSource, kTmTokensAsWritten);
    const std::vector<TmToken> english = tm_tokenize_english(storedTarget);
    // Token t of the sentence is paired with token t of the source below, so the counts must
    // agree.
    if (q.size() != s.size()) return 0;
    const TmAlignment alignment = tm_align(q, s);

    std::vector<Replacement> replacements;
    for (std::size_t t = 0; t < q.size(); ++t) {
        if (alignment.queryMatched[t]) continue;
        // One difference: a run of unmatched tokens; usable only as one token.
        if (t + 1 < q.size() && !alignment.queryMatched[t + 1]) return 0;
        const ValueKind kind = value_kind(sentence, q[t]);
        if (kind == ValueKind::None || kind != value_kind(storedSource, s[t])) return 0;
        const std::string oldForm = english_form(storedSource.substr(s[t].start, s[t].length));
        const std::string newForm = english_form(sentence.substr(q[t].start, q[t].length));
        if (oldForm.empty() || newForm.empty()) return 0;
        // The old form is compared with whole tokens as written, case included, so "5" is not
        // found inside "15".
        std::size_t found = english.size(), count = 0;
        for (std::size_t e = 0; e < english.size(); ++e) {
            if (storedTarget.compare(english[e].start, english[e].length, oldForm) == 0 &&
                english[e].length == oldForm.size()) {
                found = e;
                ++count;
            }
        }
        // With the old value missing or present twice, as in "5 boxes, 5 in all", the token to
        // change is unknown.
        if (count != 1) return 0;
        replacements.push_back({found, newForm});
    }
    if (replacements.empty()) return 0;
    // The English may name the values in another order than the Japanese, while the splice only
    // moves forward.
    std::sort(replacements.begin(), replacements.end(),
              [](const auto& a, const auto& b) { return a.token < b.token; });
    std::size_t copied = 0;
    // For "There are 5 boxes." and the new value 12, the first 10 characters are copied, "12" is
    // added, `copied` becomes 11, and the tail " boxes." follows after the loop.
    for (const Replacement& r : replacements) {
        const TmToken& token = english[r.token];
        if (token.start < copied) return -1;  // two differences on one token
        out += storedTarget.substr(copied, token.start - copied) + r.newText;
        copied = token.start + token.length;
    }
    out += storedTarget.substr(copied);
    return 1;
}

}  // namespace je
