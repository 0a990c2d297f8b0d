/*
 * Works on lists of target-word lines, where the text behind 0x02 in a line holds its flags. Lines
 * cuts a list into views that most of the list functions search, and tw_pick_for_word chooses one
 * line from the flags, a template lookup and a learned index, in that order of precedence.
 * Separate helpers read "(name,value)" entries from a word database, convert between blank and
 * bracket lists, try alternative patterns, and classify Japanese text by its two-byte EUC codes.
 */
#include "je-engine/rules/target_word_record.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "je-engine/rules/euc_text.h"

namespace {

constexpr char kStx = '\x02';
constexpr std::size_t kTwdbmEntryLimit = 1000;
constexpr std::size_t kPatternLimit = 19;

std::string_view Bounded(const std::string& text) {
    return std::string_view(text).substr(0, std::min(text.size(), kTargetWordListLimit));
}

// The lines of a list, each with its LF (the last one may lack it).
std::vector<std::string_view> Lines(const std::string& text) {
    std::vector<std::string_view> lines;
    const std::string_view list = Bounded(text);
    for (std::size_t start = 0; start < list.size() && list[start] != '\0';) {
        std::size_t end = list.find('\n', start);
        end = end == std::string_view::npos ? list.size() : end + 1;
        lines.push_back(list.substr(start, end - start));
        start = end;
    }
    return lines;
}

// A line without 0x02 counts as current too, because tw_line_flags reports "c" for it.
bool IsCurrent(std::string_view line) {
    std::string flags;
    tw_line_flags(std::string(line), flags);
    return flags.find_first_of("ct") != std::string::npos;
}

// The code is the run of lowercase letters right behind the TAB; without a TAB it is empty.
// Markers in front of the word remain part of it.
void WordAndCode(std::string_view line, std::string& word, std::string& code) {
    const std::size_t end =
        std::min(line.find_first_of(std::string_view("\t\n\0", 3)), line.size());
    word = line.substr(0, end);
    code.clear();
    if (end < line.size() && line[end] == '\t')
        for (std::size_t i = end + 1; i < line.size() && line[i] >= 'a' && line[i] <= 'z'; ++i)
            code += line[i];
}

// The values serve as bit numbers and as indexes into kCodes, so their order must match its rows
// and columns.
enum CharacterClass { kOther = 0, kKanji, kKatakana, kHiragana, kDigit, kLetter, kMark };

CharacterClass ClassOf(unsigned first, unsigned second) {
    // The two bytes form one big-endian EUC code, so the ranges can be compared as plain numbers.
    // A pair of ASCII letters falls below them all and is kOther.
    const unsigned c = (first << 8) | second;
    if (c >= 0xB0A1) return kKanji;
    if (c >= 0xA5A1 && c <= 0xA5F6) return kKatakana;
    if (c >= 0xA4A1 && c <= 0xA4F3) return kHiragana;
    if (c >= 0xA3B0 && c <= 0xA3B9) return kDigit;
    if ((c >= 0xA3C1 && c <= 0xA3DA) || (c >= 0xA3E1 && c <= 0xA3FA)) return kLetter;
    if (c == 0xA1A6 || c == 0xA1BC) return kMark;
    return kOther;
}

}  // namespace

int tw_line_flags(const std::string& line, std::string& flags) {
    const std::size_t end = std::min(line.find('\n'), line.size());
    const std::size_t stx = line.find(kStx);
    // A 0x02 behind the first LF belongs to a later line.
    if (stx == std::string::npos || stx > end) {
        flags = "c";
        return 0;
    }
    flags = line.substr(stx + 1, end - stx - 1);
    flags = flags.substr(0, flags.find('\0'));
    return 1;
}

int tw_select_line(const std::string& text, std::string& line) {
    const auto lines = Lines(text);
    if (lines.empty()) return -1;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsCurrent(lines[i])) {
            chosen = i;
            break;
        }
    }
    line = lines[chosen];
    return static_cast<int>(chosen);
}

// Reads the line at `pos` and moves `pos` behind its LF, so repeated calls walk the list: from 0
// in "a\tn\nb\tv\n" the first call gives "a" and "n" and leaves 4. Outside the list both results
// are cleared and `pos` stays.
void tgettwbody(const std::string& text, std::int16_t& pos, std::string& word, std::string& code) {
    const std::string_view list = Bounded(text);
    if (pos < 0 || static_cast<std::size_t>(pos) >= list.size()) {
        word.clear();
        code.clear();
        return;
    }
    const std::string_view rest = list.substr(static_cast<std::size_t>(pos));
    const std::size_t end = rest.find('\n');
    WordAndCode(rest.substr(0, end == std::string_view::npos ? rest.size() : end), word, code);
    pos = static_cast<std::int16_t>(pos + (end == std::string_view::npos ? rest.size() : end + 1));
}

int tw_parse_line(const std::string& text, std::string& word, std::string& code) {
    std::string line;
    const int number = tw_select_line(text, line);
    if (number < 0) return -1;
    std::int16_t pos = 0;
    tgettwbody(line, pos, word, code);
    return number;
}

int tw_get_by_index(const std::string& text, int index, std::string& line) {
    const auto lines = Lines(text);
    // `line` is left untouched when the index is out of range.
    if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return -1;
    line = lines[static_cast<std::size_t>(index)];
    return index;
}

// Compares only word and code, so differing features or flags do not prevent a match. The first
// equal line wins.
int tw_find_line(const std::string& text, const std::string& wanted, std::string& line) {
    std::string wantedWord, wantedCode, word, code;
    WordAndCode(wanted, wantedWord, wantedCode);
    const auto lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        WordAndCode(lines[i], word, code);
        if (word == wantedWord && code == wantedCode) {
            line = lines[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reports where the text came from. State 0 with index -2 means no choice, 1 the first line, 2 a
// listed line found by template or learned index, and 3 a template's free text with index -1.
void tw_pick_for_word(PropArea& area, const SourceWordTargets& word, const TargetWordChoice& choice,
                      std::string& text, int& index, int& state) {
    std::string ktpos;
    if (prop_get(area, word.properties, "ktpos", ktpos) != 0) ktpos.clear();
    text.clear();
    std::string first;
    if (tw_get_by_index(word.targets, 0, first) < 0) {
        index = -2;
        state = 0;
        return;
    }
    std::string flags;
    tw_line_flags(first, flags);
    // A first line flagged with a leading 'k' is taken at once, before any lookup can replace it.
    if (flags.starts_with("k")) {
        text = first;
        index = 0;
        state = 1;
        return;
    }
    // -1 means no limit. "u12" accepts template answers up to dictionary position 12, and a bare
    // "u" only up to 0.
    int limit = -1;
    if (flags.starts_with("u")) {
        limit = 0;
        // The bound on `limit` ends the loop before the next multiplication could overflow an int.
        for (std::size_t i = 1;
             i < flags.size() && flags[i] >= '0' && flags[i] <= '9' && limit < 100000; ++i)
            limit = limit * 10 + (flags[i] - '0');
    }
    std::string target, code;
    // The lookup receives the current line's word and code, which need not be those of the first
    // line.
    tw_parse_line(word.targets, target, code);
    TemplateAnswer answer;
    const int found = choice.templateLookup
                          ? choice.templateLookup(word.surface, ktpos, target, code, answer)
                          : 0;
    // Any answer besides 0 and 1 gives up entirely, without trying the learned index.
    if (found != 0 && found != 1) {
        index = -2;
        state = 0;
        return;
    }
    if (found == 1 && (limit < 0 || answer.dictionaryPosition <= limit)) {
        if (answer.freeText) {
            text = answer.text;
            index = -1;
            state = 3;
            return;
        }
        std::string line;
        // An answer that is not in the list falls through to the learned index.
        const int number = tw_find_line(word.targets, answer.text, line);
        if (number >= 0) {
            text = line;
            index = number;
            state = 2;
            return;
        }
    }
    const int learned = choice.learnedIndex ? choice.learnedIndex() : -1;
    std::string line;
    if (learned >= 0 && tw_get_by_index(word.targets, learned, line) >= 0) {
        text = line;
        index = learned;
        state = 2;
        return;
    }
    text = first;
    index = 0;
    state = 1;
}

// Scans an entry such as "(cou,2/3)\n(sem,hum)": "cou" gives "2", because the value ends at '/' or
// ')', and "sem" gives "hum". Returns 1 when a value field was found.
int tgettwdbinf(const TwdbmLookup& lookup, const std::string& word, const std::string& feature,
                std::string& value, const RuleDiagnostics* diagnostics) {
    value.clear();
    std::string entry;
    const int length = lookup ? lookup(word, entry) : 0;
    if (length <= 0) return 0;
    if (static_cast<std::size_t>(length) >= kTwdbmEntryLimit || entry.size() >= kTwdbmEntryLimit) {
        // This message does not depend on `verbose`; without a diagnostics record it goes to
        // stderr in English.
        std::FILE* err = diagnostics != nullptr ? diagnostics->err : stderr;
        if (diagnostics != nullptr && diagnostics->japaneseMessages) {
            std::fprintf(err, EucText("*** twdbm情報がオーバー (%dバイト) ***\n").c_str(), length);
            std::fprintf(err, EucText("*** オーバーした英単語 \"%s\" ***\n").c_str(), word.c_str());
        } else {
            std::fprintf(err, "*** twdbm info of \"%s\" over (%d bytes) ***\n", word.c_str(),
                         length);
        }
        return 0;
    }
    for (std::size_t pos = 0; pos < entry.size();) {
        if (entry[pos] == '(') ++pos;
        const std::size_t nameEnd = std::min(entry.find_first_of(",)", pos), entry.size());
        const std::string_view name(entry.data() + pos, nameEnd - pos);
        // `feature` only has to be the beginning of the name, and the first such field decides,
        // even when it has no value.
        if (name.substr(0, feature.size()) == feature && name.size() >= feature.size()) {
            if (nameEnd >= entry.size() || entry[nameEnd] != ',') return 0;
            const std::size_t valueEnd =
                std::min(entry.find_first_of(")/", nameEnd + 1), entry.size());
            value = entry.substr(nameEnd + 1, valueEnd - nameEnd - 1);
            return 1;
        }
        const std::size_t close = entry.find(')', nameEnd);
        if (close == std::string::npos) break;
        pos = close + 1;
        if (pos < entry.size() && entry[pos] == '\n') ++pos;
    }
    return 0;
}

int tw_db_info_get(const TwdbmLookup& lookup, const std::string& word, const std::string& feature,
                   std::string& value, const RuleDiagnostics* diagnostics) {
    if (tgettwdbinf(lookup, word, feature, value, diagnostics) == 1) return 1;
    const std::size_t space = word.find(' ');
    if (space == std::string::npos) return 0;
    if (tgettwdbinf(lookup, word.substr(0, space), feature, value, diagnostics) != 1) return 0;
    // The leading "1" marks a value that came from the first word of the phrase: "2" found for
    // "look" is returned as "12" for "look up".
    value = "1" + value;
    return 1;
}

void tlistfmt(std::string& text) {
    // Longer texts stay unbracketed; the two added characters bring the longest converted one,
    // 597, to 599.
    if (text.size() >= 598) return;
    std::replace(text.begin(), text.end(), ' ', ';');
    text = "(" + text + ")";
}

// Turns "(a;b)" back into "a b" and drops everything behind the first ')'.
void tflatfmt(std::string& text) {
    if (!text.empty() && text[0] == '(') text.erase(0, 1);
    text = text.substr(0, text.find(')'));
    std::replace(text.begin(), text.end(), ';', ' ');
}

int tw_match_any(WildcardMatch wildcard, const std::string& text, const std::string& alternatives) {
    // As with the callback, 0 means a match, so 1 reports that nothing matched.
    if (wildcard == nullptr) return 1;
    for (std::size_t start = 0;;) {
        const std::size_t bar = alternatives.find('|', start);
        // An alternative is cut to 19 characters before it is tried, and an empty list still tries
        // one empty pattern.
        const std::string pattern = alternatives.substr(
            start, std::min(bar == std::string::npos ? alternatives.size() - start : bar - start,
                            kPatternLimit));
        if (wildcard(text.c_str(), pattern.c_str()) == 0) return 0;
        if (bar == std::string::npos) return 1;
        start = bar + 1;
    }
}

// The class of the first character picks the row. Column 0 means no other class occurs, 1 to 5
// name the single other class, and 6 stands for several: katakana with hiragana gives "ka_h", and
// with kanji added "ka-".
void word_char_type_code(const std::string& word, std::string& code) {
    code.clear();
    if (word.size() < 2) return;
    const CharacterClass first =
        ClassOf(static_cast<unsigned char>(word[0]), static_cast<unsigned char>(word[1]));
    unsigned others = 0;
    for (std::size_t i = 2; i + 1 < word.size(); i += 2) {
        const CharacterClass c =
            ClassOf(static_cast<unsigned char>(word[i]), static_cast<unsigned char>(word[i + 1]));
        // Marks and unclassified characters do not make a word mixed.
        if (c != first && c != kMark && c != kOther) others |= 1u << c;
    }
    static constexpr const char* kCodes[6][7] = {
        {},
        {"KNJ", "-", "KN_k", "KN_h", "KN_n", "KN_a", "KN-"},
        {"kat", "ka_K", "-", "ka_h", "ka_n", "ka_a", "ka-"},
        {"hir", "hi_K", "hi_k", "-", "hi_n", "hi_a", "hi-"},
        {"num", "nu_K", "nu_k", "nu_h", "-", "nu_a", "nu-"},
        {"alp", "al_K", "al_k", "al_h", "al_n", "-", "al-"},
    };
    // These two classes have no codes in the table, and kMark would index beyond its last row;
    // `code` stays empty.
    if (first == kOther || first == kMark) return;
    int column = 0;
    // The first test keeps 0 away from __builtin_ctz, whose result is undefined for it. Clearing
    // the lowest bit leaves something only when two or more classes are set.
    if (others != 0) column = (others & (others - 1)) != 0 ? 6 : __builtin_ctz(others);
    code = kCodes[first][column];
    // Two bytes are one character, so a single kanji gets its own code.
    if (first == kKanji && column == 0 && word.size() == 2) code = "KN1";
}
