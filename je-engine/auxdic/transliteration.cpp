/*
 * Turns an English text and an EUC-JP katakana word into sequences of RomanUnit and tests whether
 * the first spells out the second. English words are cut from left to right by consonant tables
 * and then vowel tables; katakana is cut by a sorted kana table. In these tables the first fitting
 * row wins, so row order is part of the rules. units_match then joins consonant and vowel readings
 * and consumes the katakana units without going back. The tables are built at first use and stay
 * unchanged, which lets the matchers hand out pointers to their rows.
 */
#include "je-engine/auxdic/transliteration.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>

#include "je-engine/base/engine_state.h"

namespace je {
namespace {

constexpr std::string_view kVowels = "aeiouy";

bool is_vowel(char c) { return c != '\0' && kVowels.find(c) != std::string_view::npos; }

// One spelling with its possible readings. Where one key begins another, the longer stands first
// ("tch" before "t"), since the search stops at the first hit.
struct Row {
    std::string_view key;
    std::vector<std::string> readings;
    // In before it lists the letters that must precede the key, in after those that may follow it,
    // in notVowelAfter those that must not.
    std::string_view context = {};  // letters of the first three consonant tables
};

// Splits at slashes: "G/J" gives "G" and "J". An empty text gives no reading at all, not one empty
// reading.
std::vector<std::string> readings(std::string_view text) {
    std::vector<std::string> out;
    while (!text.empty()) {
        const std::size_t slash = text.find('/');
        out.emplace_back(text.substr(0, slash));
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
    return out;
}

std::vector<Row> rows(std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
    std::vector<Row> out;
    for (auto [key, text] : list) out.push_back({key, readings(text)});
    return out;
}

struct ConsonantTables {
    std::vector<Row> before, after, notVowelAfter, atEnd, atStart, vowelAfter, always;
};

const ConsonantTables& consonant_tables() {
    static const ConsonantTables tables = [] {
        ConsonantTables t;
        // "walk": the lk after a reads K, so the l is silent.
        t.before = {{"lk", {"K"}, "a"}, {"lm", {"RM", "M"}, "a"}};
        t.after = {{"sc", {"S"}, "ei"}, {"xc", {"KS"}, "ei"}};
        // "bombs" reads its mb as M, but "tumbler" does not: l is in the exclusion list, so m and
        // b become separate consonants.
        t.notVowelAfter = {{"gn", {"N"}, ""}, {"hn", {"N"}, ""}, {"mb", {"M"}, "lr"}};
        t.atEnd = rows({{"gn", "N"}, {"hn", "N"}, {"mb", "M"}, {"mn", "M"}});
        t.atStart = rows({{"kn", "N"},
                          {"mcc", "MAK"},
                          {"mcg", "MAG/MAKG/MAKJ"},
                          {"mck", "MAK"},
                          {"mc", "MAK"},
                          {"ps", "S"},
                          {"sh", "SH"},
                          {"s", "S"},
                          {"x", "Z"}});
        // g before a vowel may also read J. y is a consonant just when a vowel follows; otherwise
        // no consonant row fits and the vowel rules read it.
        t.vowelAfter = rows({{"g", "G/J"}, {"y", "Y"}});
        t.always = rows({{"b", "B"},     {"cc", "KS/K"}, {"ch", "CH/K/SH"},
                         {"ck", "K"},    {"c", "K/S"},   {"dd", "D"},
                         {"dg", "J"},    {"ds", "DZ"},   {"d", "D"},
                         {"ff", "F/H"},  {"f", "F/H"},   {"gg", "G"},
                         {"gh", "F"},    {"g", "G"},     {"h", "H"},
                         {"j", "J"},     {"kk", "K"},    {"k", "K"},
                         {"ll", "R"},    {"l", "R"},     {"mm", "M/MM"},
                         {"m", "M"},     {"ng", "NG/N"}, {"nm", "NM/M"},
                         {"nn", "N/NN"}, {"n", "N"},     {"ph", "F"},
                         {"pp", "P"},    {"p", "P"},     {"qw", "K"},
                         {"q", "K"},     {"r", "R"},     {"sh", "SH"},
                         {"ss", "S"},    {"s", "S/Z"},   {"tch", "CH"},
                         {"th", "S/Z"},  {"ts", "TS"},   {"tt", "T"},
                         {"t", "T"},     {"v", "B"},     {"wh", "HOW/HUW/H"},
                         {"wr", "R"},    {"w", "W"},     {"x", "KS/GZ/KIS/GIZ/KIZ"},
                         {"zz", "Z"},    {"z", "Z"}});
        return t;
    }();
    return tables;
}

struct VowelRules {
    std::vector<Row> wholeRest, beforeConsonant, always;
};

const VowelRules& vowel_rules() {
    static const VowelRules rules = [] {
        VowelRules r;
        // Keys that must reach the end of the word: "care" reads its "are" as EA, while "cares"
        // falls through to the later tables.
        r.wholeRest = rows({{"ah", "A"},
                            {"are", "EA"},
                            {"ere", "IA/IYA"},
                            {"ire", "AIA/AIYA"},
                            {"ore", "OA"},
                            {"our", "AWA/OA"},
                            {"ure", "YUA"}});
        // These hold at the end of the word or before a letter outside kVowels: "car" reads AR or
        // A, but the ar of "carol" is left to the plain a.
        r.beforeConsonant = rows({{"air", "EA"},
                                  {"ar", "AR/A"},
                                  {"aw", "O"},
                                  {"ear", "IA/IYA/EA/A"},
                                  {"eer", "IA/IYA"},
                                  {"eor", "O"},
                                  {"er", "A/ER"},
                                  {"ier", "IA/IYA"},
                                  {"ir", "A/I"},
                                  {"oor", "UA/OA/O"},
                                  {"or", "ORU/O/A"},
                                  {"our", "O/A"},
                                  {"ow", "OU/O/AU/A"},
                                  {"ur", "A"},
                                  {"y", "I/AI"}});
        // The fallback for a, e, i, o and u, so a lower-case vowel always finds a row. The reading
        // X of e stands for silence; units_match drops it.
        r.always = rows({{"ae", "A/E"},           {"aigh", "EI/E"},   {"ai", "EI/E"},
                         {"au", "OU/O"},          {"ay", "EI/E"},     {"a", "A/EI/E/YA/O"},
                         {"ea", "IA/IYA/I/EA/E"}, {"ee", "I"},        {"eigh", "EI/AI/E"},
                         {"ei", "EI/AI/E/I"},     {"eo", "EO/IO/I"},  {"eu", "YU/U"},
                         {"ew", "YU/U"},          {"ey", "EI/I"},     {"e", "E/I/A/X"},
                         {"ie", "AIE/AIA/I"},     {"igh", "AI"},      {"iou", "YA"},
                         {"io", "YO/IO/AIO"},     {"i", "I/AI"},      {"oe", "OE/U/O"},
                         {"oo", "U/O"},           {"ou", "AU/A/O/U"}, {"o", "OU/O/A/U"},
                         {"ue", "U/YU/E"},        {"ui", "UI/U/I"},   {"u", "U/A/YU"}});
        return r;
    }();
    return rules;
}

// The first row of a table whose key stands at p and whose condition holds.
template <class Condition>
const Row* first_row(const std::vector<Row>& table, std::string_view word, std::size_t p,
                     Condition condition) {
    // The condition receives the position just after the key. At p == word.size() no key fits and
    // the result is null, which ends the caller's consonant loop.
    for (const Row& row : table)
        if (word.substr(p).starts_with(row.key) && condition(row, p + row.key.size())) return &row;
    return nullptr;
}

// Tries the tables from the most specific context to the one without conditions and returns the
// first hit, or null for a vowel, capital or digit. In "knife" the atStart row reads kn as N
// before the plain k row is reached.
const Row* consonant_match(std::string_view w, std::size_t p) {
    const ConsonantTables& t = consonant_tables();
    auto at = [&](std::size_t i) { return i < w.size() ? w[i] : '\0'; };
    auto inSet = [](std::string_view set, char c) {
        return c != '\0' && set.find(c) != std::string_view::npos;
    };
    const Row* row = nullptr;
    if (p > 0)
        row = first_row(t.before, w, p,
                        [&](const Row& r, std::size_t) { return inSet(r.context, at(p - 1)); });
    if (!row)
        row = first_row(t.after, w, p, [&](const Row& r, std::size_t end) {
            return end == w.size() || inSet(r.context, at(end));
        });
    if (!row)
        row = first_row(t.notVowelAfter, w, p, [&](const Row& r, std::size_t end) {
            return end < w.size() && !inSet(r.context, at(end)) && !is_vowel(at(end));
        });
    if (!row)
        row =
            first_row(t.atEnd, w, p, [&](const Row&, std::size_t end) { return end == w.size(); });
    if (!row && p == 0)
        row = first_row(t.atStart, w, p, [](const Row&, std::size_t) { return true; });
    if (!row)
        row = first_row(t.vowelAfter, w, p,
                        [&](const Row&, std::size_t end) { return is_vowel(at(end)); });
    if (!row) row = first_row(t.always, w, p, [](const Row&, std::size_t) { return true; });
    return row;
}

// The vowel rule at p: its row, or the silent e (a row without readings).
const Row* vowel_match(std::string_view w, std::size_t p, bool firstUnit) {
    static const Row kSilentE = {"e", {}};
    const VowelRules& r = vowel_rules();
    // Comes first, or the plain e row would give the final e of "apple" a sound. In "be" the e
    // belongs to the first unit and keeps its readings.
    if (w.substr(p) == "e" && !firstUnit) return &kSilentE;
    if (const Row* row = first_row(r.wholeRest, w, p,
                                   [&](const Row&, std::size_t end) { return end == w.size(); }))
        return row;
    if (const Row* row = first_row(r.beforeConsonant, w, p, [&](const Row&, std::size_t end) {
            return end == w.size() || !is_vowel(w[end]);
        }))
        return row;
    return first_row(r.always, w, p, [](const Row&, std::size_t) { return true; });
}

// Appends the units of one word, at most room of them. A unit holds at most one consonant row and
// the vowel row after it; in a cluster the earlier consonants become units of their own.
// "computer" gives co, m, pu, ter.
void english_word_units(std::string word, std::size_t room, std::vector<RomanUnit>& units) {
    // A capital followed by a small letter marks an ordinary word, so "Bus" reads like "bus".
    // "USA" keeps its capitals and is read letter by letter.
    if (word.size() > 1 && std::isupper(static_cast<unsigned char>(word[0])) &&
        std::islower(static_cast<unsigned char>(word[1])))
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t made = 0;
    std::size_t p = 0;
    auto full = [&] { return made >= room || units.size() >= kMaxRomanUnits; };
    while (p < word.size() && !full()) {
        RomanUnit unit;
        const unsigned char c = static_cast<unsigned char>(word[p]);
        // The character is its own reading. The kana table has no digits in its readings, so a
        // digit matches no katakana.
        if (std::isupper(c) || std::isdigit(c)) {
            unit.letters = word.substr(p, 1);
            unit.vowels = {unit.letters};
            ++p;
        } else {
            const std::size_t start = p;
            while (const Row* row = consonant_match(word, p)) {
                if (!unit.consonants.empty()) {
                    units.push_back(std::move(unit));
                    ++made;
                    unit = RomanUnit();
                    if (full()) return;
                }
                unit.letters.append(row->key);
                unit.consonants = row->readings;
                p += row->key.size();
            }
            if (p < word.size()) {
                // made is still 0 while the first unit is being built, which keeps the e of "the"
                // from being silent.
                if (const Row* row = vowel_match(word, p, made == 0)) {
                    unit.letters.append(row->key);
                    unit.vowels = row->readings;
                    p += row->key.size();
                }
            }
            // Without this step the same character would yield empty units until the room is used
            // up. The one pushed here has no readings, so units_match stops at it.
            if (p == start) ++p;  // a character no rule reads
        }
        units.push_back(std::move(unit));
        ++made;
    }
}

// Katakana rows by EUC-JP key, in EUC code order; the keys are written here
// as katakana code points.
struct KanaRow {
    std::u16string_view key;
    std::string_view readings;
};
// Two orders matter: first characters ascend in EUC code, so katakana_units can stop early, and
// for the same first character the two-character keys precede the single one, so ウィ is found
// before ウ.
constexpr KanaRow kKanaRows[] = {
    {u"ァ", "A"},
    {u"ア", "A"},
    {u"ィ", "I"},
    {u"イ", "I/YI/WI"},
    {u"ゥ", "U"},
    {u"ウィ", "WI"},
    {u"ウェ", "WE"},
    {u"ウォ", "WO"},
    {u"ウ", "U/WU/W"},
    {u"ェ", "E"},
    {u"エ", "E/YE"},
    {u"ォ", "O"},
    {u"オ", "O"},
    {u"カ", "KA"},
    {u"ガ", "GA"},
    {u"キャ", "KYA"},
    {u"キュ", "KYU"},
    {u"キョ", "KYO"},
    {u"キ", "KI"},
    {u"ギャ", "GA/GYA"},
    {u"ギュ", "GU/GYU"},
    {u"ギョ", "GYO"},
    {u"ギ", "GI"},
    {u"ク", "KU/K"},
    {u"グ", "GU/G"},
    {u"ケ", "KE"},
    {u"ゲ", "GE"},
    {u"コ", "KO"},
    {u"ゴ", "GO"},
    {u"サ", "SA"},
    {u"ザ", "ZA"},
    {u"シェ", "SHE/SYE"},
    {u"シャ", "SHA/SYA/TYA"},
    {u"シュ", "SHU/SH/SYU"},
    {u"ショ", "SHO/SYO/TYO"},
    {u"シ", "SI/SHI"},
    {u"ジェ", "JE"},
    {u"ジャ", "JA/DYUA"},
    {u"ジュ", "JU/ZYU/J"},
    {u"ジョ", "JO"},
    {u"ジ", "ZI/JI/J"},
    {u"ス", "SU/S"},
    {u"ズ", "ZU/Z/DZU/DZ/DU"},
    {u"セ", "SE"},
    {u"ゼ", "ZE"},
    {u"ソ", "SO"},
    {u"ゾ", "ZO"},
    {u"タ", "TA"},
    {u"ダ", "DA"},
    {u"チェ", "CHE"},
    {u"チャ", "CHA/TYUA"},
    {u"チュ", "CHU/TYU"},
    {u"チョ", "CHO"},
    {u"チ", "TI/CHI/CH"},
    {u"ヂ", "DI"},
    {u"ツ", "TU/TSU/TS/T"},
    {u"ヅ", "DU/DZU"},
    {u"ティ", "TI"},
    {u"テ", "TE/TI"},
    {u"ディ", "DI"},
    {u"デ", "DE/DI"},
    {u"トゥ", "TU/T"},
    {u"ト", "TO/T"},
    {u"ドゥ", "DU/D"},
    {u"ド", "DO/D"},
    {u"ナ", "NA"},
    {u"ニャ", "NYA"},
    {u"ニュ", "NYU"},
    {u"ニョ", "NYO"},
    {u"ニ", "NI"},
    {u"ヌ", "NU"},
    {u"ネ", "NE"},
    {u"ノ", "NO"},
    {u"ハ", "HA"},
    {u"バ", "BA"},
    {u"パ", "PA"},
    {u"ヒャ", "HYA"},
    {u"ヒュ", "HYU"},
    {u"ヒョ", "HYO"},
    {u"ヒ", "HI"},
    {u"ビャ", "BYA"},
    {u"ビュ", "BYU"},
    {u"ビョ", "BYO"},
    {u"ビ", "BI"},
    {u"ピャ", "PYA"},
    {u"ピュ", "PYU"},
    {u"ピョ", "PYO"},
    {u"ピ", "PI"},
    {u"ファ", "FA"},
    {u"フィ", "FI"},
    {u"フェ", "FE"},
    {u"フォ", "FO"},
    {u"フ", "HU/FU/F"},
    {u"ブ", "BU/B"},
    {u"プ", "PU/P"},
    {u"ヘ", "HE"},
    {u"ベ", "BE"},
    {u"ペ", "PE"},
    {u"ホ", "HO"},
    {u"ボ", "BO"},
    {u"ポ", "PO"},
    {u"マ", "MA"},
    {u"ミャ", "MYA"},
    {u"ミュ", "MYU"},
    {u"ミョ", "MYO"},
    {u"ミ", "MI"},
    {u"ム", "MU/M"},
    {u"メ", "ME"},
    {u"モ", "MO"},
    {u"ャ", "YA"},
    {u"ヤ", "YA"},
    {u"ュ", "YU"},
    {u"ユ", "YU"},
    {u"ョ", "YO"},
    {u"ヨ", "YO"},
    {u"ラ", "RA"},
    {u"リャ", "RYA"},
    {u"リュ", "RYU"},
    {u"リョ", "RYO"},
    {u"リ", "RI"},
    {u"ル", "RU/R"},
    {u"レ", "RE"},
    {u"ロ", "RO"},
    {u"ワ", "WA"},
    {u"ヰ", "WI"},
    {u"ヱ", "WE"},
    {u"ヲ", "WO"},
    {u"ン", "N/M"},
    {u"ヴ", "BU/B"},
};

// Katakana U+30A1-U+30F6 are EUC-JP A5A1-A5F6.
std::string euc_katakana(std::u16string_view text) {
    // U+30A2 (ア) gives 0xA5 0xA2. A code point outside the range named above would yield a wrong
    // pair, so keys must be plain katakana.
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(0xA5));
        out.push_back(static_cast<char>(c - 0x30A0 + 0xA0));
    }
    return out;
}

struct EucKanaRow {
    std::string key;
    std::vector<std::string> readings;
};

const std::vector<EucKanaRow>& kana_rows() {
    static const std::vector<EucKanaRow> table = [] {
        std::vector<EucKanaRow> out;
        for (const KanaRow& row : kKanaRows)
            out.push_back({euc_katakana(row.key), readings(row.readings)});
        return out;
    }();
    return table;
}

// ッ ー ・ − ―: read as nothing.
bool dropped(std::string_view pair) {
    for (std::string_view mark : {"\xA5\xC3", "\xA1\xBC", "\xA1\xA6", "\xA1\xDD", "\xA1\xBD"})
        if (pair == mark) return true;
    return false;
}

}  // namespace

std::vector<RomanUnit> english_units(std::string_view text, std::size_t max) {
    std::vector<RomanUnit> units;
    std::size_t p = 0;
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    while (p < text.size() && units.size() < std::min(max, kMaxRomanUnits)) {
        std::string word;
        while (p < text.size() && (wordChar(text[p]) || text[p] == '\'')) {
            // "don't" becomes the one word "dont"; a hyphen or blank splits words instead.
            if (text[p] != '\'') word.push_back(text[p]);
            ++p;
        }
        if (!word.empty())
            english_word_units(word, std::min(max, kMaxRomanUnits) - units.size(), units);
        while (p < text.size() && !wordChar(text[p])) ++p;
    }
    return units;
}

// Drops the silent marks first, so that keys can match across them, then takes the first fitting
// row at each position. The readings go into vowels and consonants stays empty; units_match relies
// on that when it reads the katakana side.
std::vector<RomanUnit> katakana_units(std::string_view word, std::size_t max) {
    std::string kept;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < word.size() && characters < kMaxRomanUnits;) {
        const std::size_t width =
            (static_cast<unsigned char>(word[i]) & 0x80) && i + 1 < word.size() ? 2 : 1;
        const std::string_view character = word.substr(i, width);
        if (!dropped(character)) {
            kept.append(character);
            ++characters;
        }
        i += width;
    }
    std::vector<RomanUnit> units;
    for (std::size_t p = 0; p < kept.size() && units.size() < max;) {
        const std::string_view rest = std::string_view(kept).substr(p);
        const EucKanaRow* found = nullptr;
        for (const EucKanaRow& row : kana_rows()) {
            // The rows are sorted, so once a row's first character is beyond the one wanted, no
            // later row can fit. std::string compares bytes as unsigned, which suits the high EUC
            // bytes.
            if (row.key.compare(0, 2, rest.substr(0, 2)) > 0) break;
            if (rest.starts_with(row.key)) {
                found = &row;
                break;
            }
        }
        RomanUnit unit;
        if (found) {
            unit.letters = found->key;
            unit.vowels = found->readings;
            p += found->key.size();
        } else {
            const std::size_t width =
                (static_cast<unsigned char>(rest[0]) & 0x80) && rest.size() > 1 ? 2 : 1;
            // No English reading contains an asterisk, so this unit cannot be matched.
            unit.vowels = {"*"};
            if (engine_state().verbose)
                std::printf("*** %s (in %.*s) は変換できない\n", std::string(rest).c_str(),
                            static_cast<int>(word.size()), word.data());
            p += width;
        }
        units.push_back(std::move(unit));
    }
    return units;
}

int units_match(const std::vector<RomanUnit>& english, const std::vector<RomanUnit>& katakana) {
    static const std::vector<std::string> kEmpty = {""};
    std::size_t k = 0;
    for (const RomanUnit& e : english) {
        // Units after one without readings are ignored, but the katakana must be used up by then.
        if (e.Ends()) break;
        if (k >= katakana.size()) return 1;
        std::size_t covered = 0;
        for (const std::string& c : e.consonants.empty() ? kEmpty : e.consonants) {
            for (const std::string& v : e.vowels.empty() ? kEmpty : e.vowels) {
                const std::string s = v == "X" ? c : c + v;
                for (const std::string& r : katakana[k].vowels) {
                    if (s == r) {
                        covered = 1;
                        break;
                    }
                    // A kana reading has at least one letter, so a spelling of one letter cannot
                    // span two units; the same reasoning asks for three letters below.
                    if (s.size() <= 1 || k + 1 >= katakana.size()) continue;
                    for (const std::string& r2 : katakana[k + 1].vowels) {
                        if (s == r + r2) {
                            covered = 2;
                            break;
                        }
                        if (s.size() <= 2 || k + 2 >= katakana.size()) continue;
                        for (const std::string& r3 : katakana[k + 2].vowels)
                            if (s == r + r2 + r3) {
                                covered = 3;
                                break;
                            }
                        if (covered) break;
                    }
                    if (covered) break;
                }
                if (covered) break;
            }
            if (covered) break;
        }
        if (!covered) return 1;
        k += covered;
    }
    // Leftover katakana is a mismatch. Two empty sequences count as a match.
    return k == katakana.size() ? 0 : 1;
}

int katakana_english_match(std::string_view katakana, std::string_view english) {
    return units_match(english_units(english), katakana_units(katakana));
}

}  // namespace je
