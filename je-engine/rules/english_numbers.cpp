/*
 * Turns a Japanese number text in EUC-JP into the forms English can use: plain digits, digits
 * grouped by commas, number words and scale forms such as "50 million". number_forms maps the text
 * character by character and falls back on the positional kanji reading of kanji_number_digits;
 * english_number_words then lists the forms as candidate lines in order of preference. The lookups
 * rest on the tables that ReadNumberTables unpacks and checks. The last functions add endings to
 * finished words: ordinals, possessives and plurals.
 */
#include "je-engine/rules/english_numbers.h"

#include <algorithm>
#include <cstring>

#include "je-engine/rules/packed_text.h"

namespace {

// The longest text a form may have; a longer result is dropped or refused, not cut.
constexpr std::size_t kFormMax = kNumberFormLimit - 1;
constexpr std::size_t kCandidateTextMax = 594;
// First byte of a scale word's two-byte key; the second byte is the number of digits that follow
// the group.
constexpr std::uint8_t kScaleKey = 255;
constexpr char kIdeographicComma[] = "\xa1\xa2";  // 、
constexpr char kFullWidthComma[] = "\xa1\xa4";    // ，
constexpr const char* kQuotes[] = {"\xa1\xad", "\xa1\xae", "\xa1\xc6", "\xa1\xc7"};

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The characters of an EUC-JP text: ASCII bytes alone, others in pairs.
std::vector<std::string_view> Characters(const std::string& text) {
    std::vector<std::string_view> characters;
    for (std::size_t pos = 0; pos < text.size();) {
        // A lone lead byte at the end of the text counts as one character, so no view reaches past
        // the text. The views point into `text`, which must outlive them.
        const std::size_t width =
            static_cast<unsigned char>(text[pos]) < 0x80 || pos + 1 == text.size() ? 1 : 2;
        characters.emplace_back(text.data() + pos, width);
        pos += width;
    }
    return characters;
}

char FullWidthToAscii(const NumberServices& services, std::string_view character) {
    if (character.size() == 1) return character[0];
    // Zero stands for "no ASCII counterpart" and is also the answer when the service is not set.
    // The pointer leads into the running text, so no null ends the character there.
    return services.fullWidthToAscii != nullptr ? services.fullWidthToAscii(character.data()) : 0;
}

const NumberTables::KanjiNumeral* FindKanji(const NumberTables& tables,
                                            std::string_view character) {
    for (const auto& numeral : tables.kanji)
        if (numeral.character == character) return &numeral;
    return nullptr;
}

// Sum of two decimal digit strings.
std::string Add(const std::string& a, const std::string& b) {
    // Digits are made from the right and reversed at the end. "95" + "7" gives 2 carry 1, then 0
    // carry 1, then the carry alone, so "102". Strings keep numbers of any length from
    // overflowing.
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int da = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int db = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int d = da + db + carry;
        sum.push_back(static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// One numeral of the text. Class 0 is a plain digit; in a higher class the value is a multiplier,
// of which ReadLevel uses only the length.
struct Entry {
    int numeralClass;
    std::string value;
};

// The standard positional reading of entries whose classes are at most `level`.
std::string ReadLevel(const std::vector<Entry>& entries, std::size_t from, std::size_t to,
                      int level) {
    // Plain digits simply stand side by side, so 2 and 5 read "25" and leading zeros are kept.
    if (level == 0) {
        std::string digits;
        for (std::size_t i = from; i < to; ++i) digits += entries[i].value;
        return digits;
    }
    std::string result;
    std::size_t start = from;
    for (std::size_t i = from; i < to; ++i) {
        if (entries[i].numeralClass != level) continue;
        // What stands before a multiplier is its coefficient, read one level lower. If 十 is class
        // 1 with value "10" and 万 class 2 with "10000", 三十万 reads 三十 as "30" and appends four
        // zeros: "300000".
        std::string coefficient = ReadLevel(entries, start, i, level - 1);
        // A multiplier with nothing before it counts once, so 十 alone is 10.
        if (coefficient.empty()) coefficient = "1";
        result = Add(result.empty() ? "0" : result,
                     coefficient + std::string(entries[i].value.size() - 1, '0'));
        start = i + 1;
        // The sum can only grow, so a result already too long is returned at once and refused by
        // the caller's length check.
        if (result.size() > kFormMax) return result;
    }
    // The numerals after the last multiplier of this level: in 二十五 the 五 is added to "20". Without
    // such a multiplier this is the whole range, read one level lower.
    const std::string rest = ReadLevel(entries, start, to, level - 1);
    if (result.empty()) return rest;
    return rest.empty() ? result : Add(result, rest);
}

// Words of one group of up to three digits; false when a word is missing.
bool GroupWords(const NumberTables& tables, std::string_view group, std::string& out) {
    // Keys are two bytes long, so a single digit is looked up with a null byte after it.
    auto word = [&](std::string key) -> const std::string* {
        auto found = tables.words.find(key);
        return found == tables.words.end() ? nullptr : &found->second;
    };
    bool hundreds = false;
    if (group.size() == 3 && group[0] != '0') {
        const std::string* digit = word(std::string{group[0], '\0'});
        if (digit == nullptr || tables.hundred.empty()) return false;
        out += *digit + " " + tables.hundred;
        hundreds = true;
    }
    // The hundreds place is done with, even when it was 0. A group of "000" ends up empty here and
    // succeeds without adding words.
    if (group.size() == 3) group.remove_prefix(1);
    while (!group.empty() && group[0] == '0') group.remove_prefix(1);
    if (group.empty()) return true;
    // "305" becomes "three hundred and five", while "300" has already returned without the "and".
    if (hundreds) out += " and ";
    const std::string key = group.size() == 1 ? std::string{group[0], '\0'} : std::string(group);
    // Numbers with a word of their own are found directly; others are joined from tens and ones,
    // so "42" looks up "40" and "2" and gives "forty-two".
    if (const std::string* exact = word(key)) {
        out += *exact;
        return true;
    }
    const std::string* tens = word(std::string{group[0], '0'});
    const std::string* ones = word(std::string{group[1], '\0'});
    if (tens == nullptr || ones == nullptr) return false;
    out += *tens + "-" + *ones;
    return true;
}

void AddCandidate(std::string& out, const std::string& form, const char* fields) {
    if (form.empty()) return;
    const std::string line = form + "\t" + fields + "\n";
    // A line that does not fit is left out whole, and a shorter one after it may still go in.
    if (out.size() + line.size() <= kCandidateTextMax) out += line;
}

// "50 million" of a grouped form with two or more groups of 000, or "".
std::string ScaleForm(const std::string& grouped, const std::string& digits) {
    // The grouping must have brought in at least two commas, so an empty grouped form and numbers
    // below a million stop here.
    if (std::count(grouped.begin(), grouped.end(), ',') <
        std::count(digits.begin(), digits.end(), ',') + 2)
        return "";
    std::string form;
    int zeroGroups = 0;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const std::size_t comma = grouped.find(',', start);
        const std::string group =
            grouped.substr(start, comma == std::string::npos ? comma : comma - start);
        if (first) {
            form = group;
        } else if (group == "000") {
            ++zeroGroups;
        } else {
            // Zero groups count only at the end: "1,000,500" has a group after its zeros and gets
            // no scale form.
            if (zeroGroups > 0) return "";
            form += "," + group;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    static constexpr const char* kScales[] = {nullptr,    nullptr,     " million",
                                              " billion", " trillion", " quadrillion"};
    // "50,000,000" leaves "50" with two zero groups, so "50 million"; "1,500,000,000" gives "1,500
    // million". "1,500,000" has one zero group and gives nothing. The bounds also keep the index
    // inside kScales and off its null entries.
    return zeroGroups >= 2 && zeroGroups <= 5 ? form + kScales[zeroGroups] : "";
}

bool Has(PropArea& area, std::int16_t cell, const char* name, const char* value) {
    // prop_match answers 0 for a match, which is turned round here into true.
    return prop_match(area, cell, name, value) == 0;
}

}  // namespace

NumberTables ReadNumberTables(std::string_view kandic, std::string_view kanbuf,
                              std::string_view numdic, std::string_view numbuf,
                              std::uint8_t numtwo) {
    // Reads a null-ended text at an offset. Both checks throw, so a damaged table is refused while
    // loading and not read past its end.
    auto text = [](std::string_view area, std::size_t offset) {
        if (offset >= area.size()) throw NumberTablesError("number table text outside its area");
        const std::size_t end = area.find('\0', offset);
        if (end == std::string_view::npos)
            throw NumberTablesError("number table text without its end");
        return std::string(area.substr(offset, end - offset));
    };
    NumberTables tables;
    for (std::size_t at = 0;; at += 8) {
        if (at >= kandic.size())
            throw NumberTablesError("kanji-numeral table without its end entry");
        // A zero first byte ends the table, so it is tested before the full entry length is asked
        // for: the end entry may be a single byte.
        if (kandic[at] == '\0') break;
        if (at + 8 > kandic.size()) throw NumberTablesError("kanji-numeral entry cut short");
        const std::uint16_t word =
            get_be16(reinterpret_cast<const std::uint8_t*>(kandic.data() + at + 2));
        // The big-endian word packs two things: the top 2 bits are the class, the low 14 the
        // offset of the value. 0x4005 is class 1 at offset 5.
        tables.kanji.push_back(
            {std::string(kandic.substr(at, 2)), word >> 14, text(kanbuf, word & 0x3FFF)});
    }
    // Kept in table order beside the map, because `numtwo` is an index into that order.
    std::vector<std::string> words;
    for (std::size_t at = 0;; at += 4) {
        if (at >= numdic.size()) throw NumberTablesError("number-word table without its end entry");
        if (numdic[at] == '\0') break;
        if (at + 4 > numdic.size()) throw NumberTablesError("number-word entry cut short");
        words.push_back(
            text(numbuf, get_be16(reinterpret_cast<const std::uint8_t*>(numdic.data() + at + 2))));
        // The key may hold a null as its second byte, so it is taken by length and not as a C
        // string.
        tables.words[std::string(numdic.substr(at, 2))] = words.back();
    }
    // 255 means no word for hundred. The field then stays empty and GroupWords refuses a group
    // with a nonzero hundreds digit.
    if (numtwo != 255) {
        if (numtwo >= words.size())
            throw NumberTablesError("word for hundred outside the number-word table");
        tables.hundred = words[numtwo];
    }
    return tables;
}

int number_words(const NumberTables& tables, const std::string& digits, std::string& out) {
    out.clear();
    if (!IsDigits(digits)) return -1;
    // Zero needs its own way out, since a group of zeros adds no words. "000" gives the word for
    // zero too.
    if (digits.find_first_not_of('0') == std::string::npos) {
        auto zero = tables.words.find(std::string{'0', '\0'});
        if (zero == tables.words.end()) return -1;
        out = zero->second;
        return 0;
    }
    // The first group takes the 1 to 3 digits left over by the groups of three: 7 digits give 1, 6
    // digits give 3.
    const std::size_t firstGroup = (digits.size() - 1) % 3 + 1;
    std::vector<std::string> phrases;
    std::string lastGroup;
    for (std::size_t start = 0; start < digits.size(); start += start == 0 ? firstGroup : 3) {
        const std::size_t length = start == 0 ? firstGroup : 3;
        std::string phrase;
        if (!GroupWords(tables, std::string_view(digits).substr(start, length), phrase)) return -1;
        const std::size_t following = digits.size() - start - length;
        if (following == 0) lastGroup = digits.substr(start, length);
        // A zero group needs neither words nor scale, so in "1000005" the thousands vanish and no
        // scale word is looked up for them.
        if (phrase.empty()) continue;
        if (following > 0) {
            // In "1234567" the group "1" has 6 digits after it, so its scale word stands under the
            // bytes 255 and 6.
            auto scale = tables.words.find(
                std::string{static_cast<char>(kScaleKey), static_cast<char>(following)});
            if (scale == tables.words.end()) return -1;
            phrase += " " + scale->second;
        }
        phrases.push_back(phrase);
    }
    // A last group below a hundred joins with "and", others with commas.
    const bool smallLast =
        !lastGroup.empty() && std::stoi(lastGroup) > 0 && std::stoi(lastGroup) < 100;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        // "1005" reads "one thousand and five", but "1200" reads "one thousand, two hundred",
        // because its last group is not below a hundred.
        if (i > 0) out += i + 1 == phrases.size() && smallLast ? " and " : ", ";
        out += phrases[i];
    }
    if (out.size() > kFormMax) {
        out.clear();
        return -1;
    }
    return 0;
}

int kanji_number_digits(const NumberTables& tables, const NumberServices& services,
                        const std::string& eucText, std::string& out) {
    out.clear();
    std::vector<Entry> entries;
    std::size_t decimalMark = std::string::npos;
    int highest = 0;
    for (std::string_view character : Characters(eucText)) {
        if (const auto* numeral = FindKanji(tables, character)) {
            // ReadLevel takes one from the value's length, so an empty value must not get into the
            // entries.
            if (numeral->value.empty()) return -1;
            entries.push_back({numeral->numeralClass, numeral->value});
            highest = std::max(highest, numeral->numeralClass);
            continue;
        }
        // These two commas only separate groups. An ASCII comma is not among them and makes the
        // text fail below.
        if (character == kIdeographicComma || character == kFullWidthComma) continue;
        const char ascii = FullWidthToAscii(services, character);
        // The mark is the number of entries before the point. A second point falls through to the
        // refusal.
        if (ascii == '.' && decimalMark == std::string::npos) {
            decimalMark = entries.size();
        } else if (ascii >= '0' && ascii <= '9') {
            entries.push_back({0, std::string(1, ascii)});
        } else {
            return -1;
        }
    }
    const std::size_t integerEnd = std::min(decimalMark, entries.size());
    std::string integer = ReadLevel(entries, 0, integerEnd, highest);
    if (decimalMark != std::string::npos) {
        // Multipliers have no place after the point; the fraction is a plain run of digits.
        for (std::size_t i = decimalMark; i < entries.size(); ++i)
            if (entries[i].numeralClass != 0) return -1;
        // A point with nothing before it gets a zero, so ".5" becomes "0.5".
        integer = (integer.empty() ? "0" : integer) + "." +
                  ReadLevel(entries, decimalMark, entries.size(), 0);
    }
    if (integer.empty() || integer.size() > kFormMax) return -1;
    out = integer;
    return 0;
}

int number_forms(const NumberTables& tables, const NumberServices& services,
                 const std::string& eucText, NumberForms& forms) {
    forms = {};
    const auto characters = Characters(eucText);
    // Maps the text one character to one character. A mapping of 0, or a text that is too long,
    // makes the whole pass empty, which is the sign to try the next reading.
    auto pass = [&](auto mapCharacter) {
        std::string digits;
        for (std::string_view character : characters) {
            const char mapped = mapCharacter(character);
            if (mapped == 0 || digits.size() >= kFormMax) return std::string();
            digits += mapped;
        }
        return digits;
    };
    forms.digits = pass([&](std::string_view character) -> char {
        if (character == kIdeographicComma) return ',';
        for (const char* quote : kQuotes)
            if (character == quote) return '\'';
        return FullWidthToAscii(services, character);
    });
    int result = 0;
    if (forms.digits.empty()) {
        forms.digits = pass([&](std::string_view character) -> char {
            // Works for numerals written digit by digit: 二五 becomes "25". A numeral with a longer
            // value, such as "10" for 十, fails the pass and leaves the text to the positional
            // reading.
            if (const auto* numeral = FindKanji(tables, character))
                return numeral->value.size() == 1 ? numeral->value[0] : 0;
            if (character == kIdeographicComma) return ',';
            if (character.size() == 1) return character[0];
            if (services.ordinaryCharacter != nullptr &&
                services.ordinaryCharacter(character.data()))
                return 0;
            const char ascii = FullWidthToAscii(services, character);
            // A two-byte character that has no ASCII counterpart and is not reported as ordinary
            // stands as a point.
            return ascii != 0 ? ascii : '.';
        });
    }
    if (forms.digits.empty() && !eucText.empty()) {
        // The result is 1 as soon as the positional reading is needed, even if that reading then
        // fails and leaves no digits.
        result = 1;
        if (kanji_number_digits(tables, services, eucText, forms.digits) != 0) forms.digits.clear();
    }
    // Grouped form: digits with at most one '.', more than four before it.
    const std::string& digits = forms.digits;
    const std::size_t point = digits.find('.');
    const std::string integer = digits.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    // "1234" stays ungrouped; "12345" starts with a group of (5 - 1) % 3 + 1 = 2 digits and gives
    // "12,345". A second point leaves a fraction that is not all digits, so nothing is grouped.
    if (IsDigits(integer) &&
        (point == std::string::npos || fraction.empty() || IsDigits(fraction)) &&
        integer.size() > 4) {
        std::string grouped = integer.substr(0, (integer.size() - 1) % 3 + 1);
        for (std::size_t at = grouped.size(); at < integer.size(); at += 3)
            grouped += "," + integer.substr(at, 3);
        if (point != std::string::npos) grouped += digits.substr(point);
        if (grouped.size() <= kFormMax) forms.grouped = grouped;
    }
    // Commas are taken out so that "1,234" still gets its words; a point remains and rules the
    // words out.
    std::string plain = digits;
    plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
    if (IsDigits(plain) && number_words(tables, plain, forms.words) != 0) forms.words.clear();
    if (services.sourceToTarget != nullptr) {
        // The converted text is kept only if it adds something: one equal to another form is
        // cleared.
        forms.converted = services.sourceToTarget(eucText);
        if (forms.converted.size() > kFormMax || forms.converted == forms.digits ||
            forms.converted == forms.grouped || forms.converted == forms.words)
            forms.converted.clear();
    }
    return result;
}

int english_number_words(const NumberTables& tables, const NumberServices& services,
                         const std::string& eucText, std::string& out) {
    out.clear();
    NumberForms forms;
    const int readAsKanji = number_forms(tables, services, eucText, forms);
    const std::string scale = ScaleForm(forms.grouped, forms.digits);
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the \x02 escape.
    AddCandidate(out, scale,
                 "dig,S\x02"
                 "c");
    // Order is preference, and the size limit favours the earlier lines. A number read
    // positionally offers its grouped form first; one already written in digits keeps its plain
    // form first.
    if (readAsKanji == 0) {
        AddCandidate(out, forms.digits, "dig");
        AddCandidate(out, forms.grouped, "dig");
    } else {
        AddCandidate(out, forms.grouped, "dig");
        AddCandidate(out, forms.digits, "dig");
    }
    AddCandidate(out, forms.words, "dig");
    return 0;
}

std::string ordinal_suffix(const std::string& digits) {
    const std::size_t n = digits.size();
    // A 1 in the tens place takes "th" whatever follows: 11, 12 and 113, but 21 gives "st". An
    // empty text also ends in "th".
    if (n >= 2 && digits[n - 2] == '1') return "th";
    switch (n == 0 ? '0' : digits[n - 1]) {
        case '1':
            return "st";
        case '2':
            return "nd";
        case '3':
            return "rd";
        default:
            return "th";
    }
}

void numeral_form(PropArea& area, std::int16_t cell, const std::string& pos,
                  const std::string& classLetters, std::string& word) {
    const bool possessive = Has(area, cell, "case", "pos") || Has(area, cell, "case", "posn");
    // The ordinal ending comes first, so that the possessive goes after it: "3" becomes "3rd" and
    // then "3rd's".
    if (Has(area, cell, "style", "ord")) {
        const std::string suffix = ordinal_suffix(word);
        // Words marked as alphabetic take a hyphen with "th" only, so "n" becomes "n-th".
        word += suffix == "th" && Has(area, cell, "swfrm", "alp") ? "-th" : suffix;
    }
    if (Has(area, cell, "date", "years")) {
        // "1990" becomes "1990s", or "1990s'" as a possessive.
        word += possessive ? "s'" : "s";
    } else if (possessive) {
        word += "'s";
    } else if (Has(area, cell, "plform", "y")) {
        if (classLetters.find('S') != std::string::npos) word += "s";
    } else if (pos == "dig" && !word.empty() && word[0] >= '0' && word[0] <= '9' &&
               ((Has(area, cell, "up", "top") && Has(area, cell, "dspl", "y")) ||
                Has(area, cell, "dspl", "y2"))) {
        static constexpr const char* kSmall[] = {"zero", "one",    "two",   "three", "four",
                                                 "five", "six",    "seven", "eight", "nine",
                                                 "ten",  "eleven", "twelve"};
        // The length test comes before stoi, so a long number cannot overflow it. "07" becomes
        // "seven", "13" stays in digits, and a word that has already become "3rd" is no longer all
        // digits.
        if (IsDigits(word) && word.size() <= 2 && std::stoi(word) <= 12)
            word = kSmall[std::stoi(word)];
    }
}

void counter_plural(const std::string& numberCode, const std::string& classText,
                    const std::string& firstForm,
                    const std::function<std::string(const std::string& key)>& irregularPlural,
                    std::string& word) {
    if (!numberCode.starts_with("p")) return;
    // A form given by the caller wins over the class letters and the irregular lookup.
    if (!firstForm.empty()) {
        word = firstForm;
        return;
    }
    // The first of these letters in the text decides, whatever else follows it. "N" reaches the
    // default and leaves the word unchanged.
    const std::size_t letter = classText.find_first_of("SEIFN");
    if (letter != std::string::npos) {
        switch (classText[letter]) {
            case 'S':
                word += "s";
                break;
            case 'E':
                word += "es";
                break;
            case 'I':
                // The last letter is replaced, not kept: "city" becomes "cities", and under F
                // "leaf" becomes "leaves".
                if (!word.empty()) word.replace(word.size() - 1, 1, "ies");
                break;
            case 'F':
                if (!word.empty()) word.replace(word.size() - 1, 1, "ves");
                break;
            default:
                break;
        }
        return;
    }
    // A digit in the class text sends the word to the irregular lookup, with "&" added to its key.
    // An empty answer or the word itself falls through to the plain "s".
    if (classText.find_first_of("0123456789") != std::string::npos && irregularPlural) {
        const std::string form = irregularPlural(word + "&");
        if (!form.empty() && form != word) {
            word = form;
            return;
        }
    }
    word += "s";
}
