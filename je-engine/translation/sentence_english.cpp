#include "je-engine/translation/sentence_english.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "je-engine/generation/attribute_words.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

using Kind = PathWord::Kind;
using Phrase = std::vector<EnglishWord>;

constexpr unsigned kEucJp = 20932;

// Small counts English spells out before what they count (2 つの画像 "two images").
constexpr std::string_view kNumberWords[] = {"one", "two",   "three", "four", "five",
                                             "six", "seven", "eight", "nine"};

// The index of a spelled count (1 for "one"), or 0.
int NumberWord(std::string_view word) {
    for (std::size_t n = 0; n < std::size(kNumberWords); ++n)
        if (kNumberWords[n] == word) return static_cast<int>(n) + 1;
    return 0;
}

// EUC-JP text in UTF-8, the two-byte characters by a table made once: the
// composition reads every word's surface, too often for a converter call each.
std::string EucToUtf8(std::string_view euc) {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> rows(94 * 94);
        for (int row = 0; row < 94; ++row)
            for (int cell = 0; cell < 94; ++cell) {
                const char pair[2] = {static_cast<char>(0xA1 + row),
                                      static_cast<char>(0xA1 + cell)};
                rows[static_cast<std::size_t>(row * 94 + cell)] =
                    Utf16ToUtf8(MultiByteToWide(kEucJp, std::string_view(pair, 2)));
            }
        return rows;
    }();
    std::string utf8;
    utf8.reserve(euc.size() * 3 / 2);
    for (std::size_t i = 0; i < euc.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(euc[i]);
        if (lead < 0x80) {
            utf8 += euc[i];
            continue;
        }
        const auto trail = i + 1 < euc.size() ? static_cast<std::uint8_t>(euc[i + 1]) : 0;
        if (lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE) {
            utf8 += table[static_cast<std::size_t>((lead - 0xA1) * 94 + (trail - 0xA1))];
            ++i;
            continue;
        }
        // Half-width kana and the supplementary set: the converter, rarely.
        const std::size_t length = lead == 0x8F ? 3 : 2;
        utf8 += Utf16ToUtf8(MultiByteToWide(kEucJp, euc.substr(i, length)));
        i += length - 1;
    }
    return utf8;
}

bool Has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// A case particle's preposition in English; none for the object mark and
// the subject marks, which the clause places itself.
struct CaseParticle {
    std::string_view japanese;
    std::string_view english;
};
constexpr CaseParticle kCaseParticles[] = {
    {"の間に", "between"},
    {"の間で", "between"},
    {"の間中に", "during"},
    {"の間中で", "during"},
    {"のかわりに", "instead of"},
    {"の代わりに", "instead of"},
    {"にあわせて", "to fit"},
    {"によっては", "depending on"},
    {"について", "about"},
    {"に対して", "for"},
    {"によって", "by"},
    {"により", "by"},
    {"として", "as"},
    {"における", "in"},
    {"には", "to"},
    {"では", "in"},
    {"にて", "in"},
    {"から", "from"},
    {"まで", "to"},
    {"より", "from"},
    {"なしで", "without"},
    {"付きで", "with"},
    {"なしに", "without"},
    {"ため", "for"},
    {"のために", "for"},
    {"のように", "like"},
    {"のため", "for"},
    {"に", "to"},
    {"へ", "to"},
    {"で", "in"},
    {"と", "with"},
};

// Verbs that are particles after に (母集団に基づき、: "based on the
// population"), read only whole: に加えてください adds, に従います follows;
// the stem alone only before a comma (に加えられた adds).
constexpr CaseParticle kVerbParticles[] = {
    {"に対し", "for"},
    {"に基づいて", "based on"},
    {"に基づき", "based on"},
    {"に従って", "according to"},
    {"に従い", "according to"},
    {"において", "in"},
    {"に加えて", "in addition to"},
    {"に加え", "in addition to"},
    {"に応じて", "depending on"},
    {"に沿って", "along"},
};

std::optional<std::string_view> VerbParticle(std::string_view particles, bool beforeComma) {
    if (particles.ends_with("は") || particles.ends_with("も"))
        particles.remove_suffix(std::string_view("は").size());
    for (const CaseParticle& particle : kVerbParticles)
        if (particles == particle.japanese &&
            (beforeComma || particles.ends_with("て") || particles == "において"))
            return particle.english;
    return std::nullopt;
}

bool IsSubjectMark(std::string_view particles) {
    return particles == "は" || particles == "が" || particles == "も" || particles == "とは";
}

// Particles that join two nouns into one phrase, and the word between them.
std::optional<std::string_view> JoinWord(std::string_view particles) {
    if (particles == "の") return "";
    // A list's comma (ファイル、索引、): "," and the join after it.
    if (particles.starts_with("、")) {
        particles.remove_prefix(std::string_view("、").size());
        if (particles.empty()) return ",";
    }
    if (particles == "と" || particles == "や" || particles == "および" || particles == "及び")
        return "and";
    if (particles == "か" || particles == "または" || particles == "又は" ||
        particles == "もしくは" || particles == "あるいは" || particles == "或いは")
        return "or";
    return std::nullopt;
}

// Verbs that only carry the ending of the word before them: suru after a
// verbal noun, the potential, the progressive's いる, しまう, おく, くる.
bool IsLightVerb(std::string_view surface) {
    static constexpr std::string_view kLight[] = {
        "し",   "す",     "する", "さ",   "され",   "させ",   "でき", "できる", "出来",
        "い",   "いる",   "おり", "しま", "しまい", "しまっ", "おい", "おく",   "せ",
        "しょ", "される", "れ",   "られ", "ござい", "せられ", "き"};
    // できます, できない, 出来れば: the potential in any form; させます, the causative.
    if (surface.starts_with("でき") || surface.starts_with("出来") || surface.starts_with("させ") ||
        surface.starts_with("おき"))
        return true;
    return std::find(std::begin(kLight), std::end(kLight), surface) != std::end(kLight);
}

// What the conjugation code of an inflected word adds to its ending.
std::string_view ConjugationEnding(std::string_view conj) {
    if (conj == "ta") return "た";
    if (conj == "te") return "て";
    if (conj == "nai") return "ない";
    if (conj == "masu") return "ます";
    if (conj == "ba") return "ば";
    if (conj == "pot") return "でき";
    if (conj == "ni") return "に";
    if (conj == "na") return "な";
    if (conj == "da") return "だ";
    return {};
}

bool NounLike(Kind kind) {
    return kind == Kind::Noun || kind == Kind::VerbalNoun || kind == Kind::AdjectivalNoun ||
           kind == Kind::Literal || kind == Kind::Adnominal;
}

// One phrase of the sentence: its content words and the function words
// after them (UTF-8, as one text).
struct Chunk {
    std::vector<const PathWord*> content;
    std::string ending;
    bool verbal = false;   // a verb, an adjective or a verbal noun with suru
    bool copula = false;   // a noun before です or だ
    bool makes = false;    // a noun or adjective before にする: "make it so"
    bool inside = false;   // セル内で, データ中の: "in the cell", "in the data"
    bool on = false;       // ダイアログ上に, ツールバー上の: "on the dialog"
    bool becomes = false;  // a noun before になる, となる
    const PathWord& Head() const { return *content.back(); }
};

// The ending's grammar, as the message forms need it.
struct Ending {
    bool negative = false;
    bool past = false;
    bool passive = false;
    bool potential = false;
    bool progressive = false;
    bool request = false;
    bool sure = false;
    bool question = false;
    bool must = false;
    bool want = false;       // たい
    bool may = false;        // かもしれない
    bool should = false;     // べき
    bool causative = false;  // させる
};

Ending ReadEnding(std::string_view whole, bool questionMark) {
    Ending ending;
    // かもしれません is no negation: read without it.
    std::string rest(whole);
    if (const std::size_t may = rest.find("かもしれ"); may != std::string::npos) {
        ending.may = true;
        rest.resize(may);
    }
    const std::string_view e = rest;
    ending.want = Has(e, "たい") || Has(e, "たく");
    ending.should = Has(e, "べき");
    ending.causative = Has(e, "させ");
    ending.negative = Has(e, "ない") || Has(e, "ませ") || Has(e, "なかっ") || Has(e, "なく") ||
                      Has(e, "ず") || EndsWith(e, "ん");
    ending.past = EndsWith(e, "た") || (EndsWith(e, "だ") && Has(e, "ん")) || Has(e, "でした") ||
                  Has(e, "ました") || Has(e, "かった") || EndsWith(e, "たため") ||
                  EndsWith(e, "だため");
    // うる and 得る after a continuative (なりうる, 起こり得る): "can".
    ending.potential = Has(e, "でき") || Has(e, "出来") || (ending.negative && Has(e, "られ")) ||
                       EndsWith(e, "うる") || EndsWith(e, "得る");
    ending.passive = Has(e, "され") || (!ending.potential && Has(e, "られ")) ||
                     (!ending.potential && e.starts_with("れ"));
    // ております is humble progressive; ておく prepares.
    ending.progressive = Has(e, "てい") || Has(e, "でい") ||
                         (Has(e, "てお") && !Has(e, "ておき") && !Has(e, "ておく") &&
                          !Has(e, "ておい") && !Has(e, "ておけ")) ||
                         e.starts_with("中");
    ending.request = Has(e, "ください") || Has(e, "下さい") || Has(e, "なさい");
    ending.sure = (Has(e, "よろしい") || Has(e, "いいですか")) && (Has(e, "か") || questionMark);
    ending.question = EndsWith(whole, "か") || Has(whole, "ますか") || questionMark;
    ending.must = Has(e, "なければ") || Has(e, "なくては") || Has(e, "ねば");
    // 指定しなければ、 with nothing after it: a condition, "if you do not specify".
    if (EndsWith(e, "なければ") || EndsWith(e, "なくては")) {
        ending.must = false;
        ending.negative = true;
    }
    return ending;
}

// The number a text of digits (ASCII or full-width) and then `unit` says;
// -1 for another text.
int NumberBefore(std::string_view text, std::string_view unit) {
    if (!text.ends_with(unit) || text.size() == unit.size()) return -1;
    text.remove_suffix(unit.size());
    int number = 0;
    for (std::size_t i = 0; i < text.size();) {
        int digit;
        if (text[i] >= '0' && text[i] <= '9') {
            digit = text[i] - '0';
            i += 1;
        } else if (text.substr(i, 3) >= "０" && text.substr(i, 3) <= "９" && i + 3 <= text.size()) {
            digit = static_cast<unsigned char>(text[i + 2]) - 0x90;
            i += 3;
        } else {
            return -1;
        }
        if (number > 100000) return -1;
        number = number * 10 + digit;
    }
    return number;
}

// Dates and clock times in English order: 2026年12月17日 "December 17, 2026",
// 12月17日 "December 17", 2026年12月 "December 2026", 午後5時30分 "5:30 p.m.";
// each becomes one literal word in place of its pieces.
void JoinDatesAndTimes(std::vector<PathWord>& words, std::vector<std::string>& surfaces) {
    static constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
    const auto joined = [&](std::size_t at, std::size_t count, std::string english,
                            const char* kind) {
        words[at].kind = Kind::Literal;
        words[at].conj = kind;
        words[at].english = english;
        words[at].surface = surfaces[at] = std::move(english);
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    words.begin() + static_cast<std::ptrdiff_t>(at + count));
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       surfaces.begin() + static_cast<std::ptrdiff_t>(at + count));
    };
    // The number and unit at `at`, one word (１２月) or two (12 月): the number
    // and the words it takes, or -1.
    const auto unit = [&](std::size_t at, std::string_view name) -> std::pair<int, std::size_t> {
        if (at >= words.size()) return {-1, 0};
        if (const int n = NumberBefore(surfaces[at], name); n >= 0) return {n, 1};
        if (at + 1 < words.size() && surfaces[at + 1] == name)
            if (const int n = NumberBefore(surfaces[at] + std::string(name), name); n >= 0)
                return {n, 2};
        return {-1, 0};
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto [year, yearWords] = unit(i, "年");
        const std::size_t monthAt = i + yearWords;
        const auto [month, monthWords] = unit(monthAt, "月");
        const bool isMonth = month >= 1 && month <= 12;
        const auto [day, dayWords] =
            isMonth ? unit(monthAt + monthWords, "日") : std::pair<int, std::size_t>{-1, 0};
        const bool isDay = day >= 1 && day <= 31;
        if (isMonth && (year >= 0 || isDay)) {
            std::string english(kMonths[month - 1]);
            if (isDay) english += " " + std::to_string(day);
            if (year >= 0) english += (isDay ? ", " : " ") + std::to_string(year);
            joined(i, yearWords + monthWords + dayWords, std::move(english), "date");
            continue;
        }
        if ((surfaces[i] == "午前" || surfaces[i] == "午後") && i + 1 < words.size()) {
            const auto [hour, hourWords] = unit(i + 1, "時");
            if (hour < 0 || hour > 12) continue;
            const auto [minute, minuteWords] = unit(i + 1 + hourWords, "分");
            std::string english = std::to_string(hour);
            if (minute >= 0 && minute < 60)
                english += (minute < 10 ? ":0" : ":") + std::to_string(minute);
            joined(i, 1 + hourWords + (minute >= 0 && minute < 60 ? minuteWords : 0),
                   english + (surfaces[i] == "午前" ? " a.m." : " p.m."), "time");
        }
    }
}

// An ordinal in words up to the tenth, in figures after it (11th, 22nd).
std::string Ordinal(int n) {
    static constexpr std::string_view kWords[] = {"first", "second",  "third",  "fourth", "fifth",
                                                  "sixth", "seventh", "eighth", "ninth",  "tenth"};
    if (n >= 1 && n <= 10) return std::string(kWords[n - 1]);
    const int last = n % 10;
    const bool teen = n % 100 >= 11 && n % 100 <= 13;
    return std::to_string(n) + (teen        ? "th"
                                : last == 1 ? "st"
                                : last == 2 ? "nd"
                                : last == 3 ? "rd"
                                            : "th");
}

// Numbers with their counters: 3 つのファイル "3 files" (the counter gives
// way to the noun counted), 5 人 "5 people", 10 分 "10 minutes", 3 行目 and
// 第 3 行 "the third row", 3 番目 "third".
void JoinCounters(std::vector<PathWord>& words, std::vector<std::string>& surfaces,
                  const SentenceEnglish::WordForms& forms) {
    static constexpr std::string_view kCounters[] = {"つ", "個", "件", "枚", "台", "本",
                                                     "冊", "匹", "頭", "羽", "人", "名"};
    const auto erase = [&](std::size_t at) {
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // ファイルを 2 つ選択: the count after the object counts it, as 2 つの
    // ファイルを would ("select two files").
    for (std::size_t i = 1; i + 3 < words.size(); ++i) {
        if (surfaces[i] != "を" || words[i].kind != Kind::Function ||
            words[i - 1].kind != Kind::Noun || words[i + 1].kind != Kind::Literal ||
            surfaces[i + 1].empty() ||
            surfaces[i + 1].find_first_not_of("0123456789") != std::string::npos ||
            surfaces[i + 1].size() > 6 || (surfaces[i + 2] != "つ" && surfaces[i + 2] != "個"))
            continue;
        std::size_t end = i + 3;
        if (surfaces[end] == "以上") ++end;
        if (end >= words.size() || surfaces[end] == "ずつ" ||
            (words[end].kind != Kind::VerbalNoun && words[end].kind != Kind::Verb &&
             words[end].kind != Kind::Noun))
            continue;
        // The whole compound is counted; after の or a clause the count's
        // place is not clear.
        std::size_t start = i - 1;
        while (start > 0 && words[start - 1].kind == Kind::Noun) --start;
        if (start > 0 && words[start - 1].kind != Kind::Mark &&
            (words[start - 1].kind != Kind::Function || surfaces[start - 1] == "の" ||
             surfaces[start - 1] == "または" || surfaces[start - 1] == "と" ||
             surfaces[start - 1] == "や"))
            continue;
        std::vector<PathWord> count(words.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                    words.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<std::string> countSurfaces(
            surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1),
            surfaces.begin() + static_cast<std::ptrdiff_t>(end));
        PathWord of = words[i];
        of.surface = "\xA4\xCE";  // の
        count.push_back(of);
        countSurfaces.push_back("の");
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1),
                    words.begin() + static_cast<std::ptrdiff_t>(end));
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1),
                       surfaces.begin() + static_cast<std::ptrdiff_t>(end));
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(start), count.begin(),
                     count.end());
        surfaces.insert(surfaces.begin() + static_cast<std::ptrdiff_t>(start),
                        countSurfaces.begin(), countSurfaces.end());
        i += count.size();
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].kind != Kind::Literal || surfaces[i].empty()) continue;
        // A range (0-180) counts as its upper end, in no ordinal.
        const std::size_t dash = surfaces[i].find('-');
        const bool range = dash != std::string::npos && dash > 0 && dash + 1 < surfaces[i].size() &&
                           surfaces[i].find_first_not_of("0123456789-") == std::string::npos &&
                           surfaces[i].find('-', dash + 1) == std::string::npos &&
                           surfaces[i].size() - dash - 1 <= 6 && dash <= 6;
        if (!range && (surfaces[i].find_first_not_of("0123456789") != std::string::npos ||
                       surfaces[i].size() > 6))
            continue;
        const int n = std::stoi(range ? surfaces[i].substr(dash + 1) : surfaces[i]);
        const auto ordinal = [&](std::string noun) {
            words[i].kind = Kind::Noun;
            words[i].english = Ordinal(n) + (noun.empty() ? "" : " " + noun);
        };
        if (range && i + 1 < words.size() &&
            (surfaces[i - (i > 0 ? 1 : 0)] == "第" || surfaces[i + 1].ends_with("目") ||
             std::find(std::begin(kCounters), std::end(kCounters), surfaces[i + 1]) !=
                 std::end(kCounters)))
            continue;
        if (i > 0 && surfaces[i - 1] == "第" && i + 1 < words.size() &&
            words[i + 1].kind == Kind::Noun) {
            // 第 3 章: the ordinal of what follows.
            ordinal(words[i + 1].english);
            erase(i + 1);
            erase(--i);
            continue;
        }
        if (i > 0 && surfaces[i - 1] == "第") {
            // 第 2 Y 軸: the ordinal alone before what is counted.
            ordinal("");
            erase(--i);
            continue;
        }
        if (i + 1 >= words.size()) continue;
        const std::string& next = surfaces[i + 1];
        // 16 進数, 10 進: the number's base.
        if (!range && (next == "進" || next == "進数" || next == "進法")) {
            words[i].english = n == 2    ? "binary"
                               : n == 8  ? "octal"
                               : n == 10 ? "decimal"
                               : n == 16 ? "hexadecimal"
                                         : "base-" + surfaces[i];
            erase(i + 1);
            continue;
        }
        if (next == "番目" || next == "つ目" || next == "目") {
            ordinal("");
            erase(i + 1);
            continue;
        }
        if (i + 2 < words.size() && surfaces[i + 2] == "目" && words[i + 1].kind == Kind::Noun) {
            ordinal(words[i + 1].english);
            erase(i + 2);
            erase(i + 1);
            continue;
        }
        const bool counter =
            std::find(std::begin(kCounters), std::end(kCounters), next) != std::end(kCounters);
        // 1 つ以上の: "one or more", before what it counts.
        if (counter && (next == "つ" || next == "個") && i + 3 < words.size() &&
            surfaces[i + 2] == "以上" && surfaces[i + 3] == "の" && n >= 1) {
            words[i].english =
                (n <= 9 ? std::string(kNumberWords[n - 1]) : words[i].english) + " or more";
            erase(i + 2);
            erase(i + 1);
            continue;
        }
        const bool before = i + 2 < words.size() && surfaces[i + 2] == "の";
        if (counter && before) {
            if (n >= 1 && n <= 9) words[i].english = std::string(kNumberWords[n - 1]);
            erase(i + 1);  // the noun after the の is what is counted
            continue;
        }
        if (counter && (next == "人" || next == "名")) {
            words[i].english += n == 1 ? " person" : " people";
            erase(i + 1);
            continue;
        }
        if (counter && (next == "つ" || next == "個")) {
            erase(i + 1);
            continue;
        }
        // Units count in the plural (10 分 "10 minutes") and describe a noun
        // in the singular (2 桁の年 "2-digit year", 3 点モード "3-point mode").
        static constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
            {"秒", "second"},  {"分", "minute"},      {"時間", "hour"},   {"日間", "day"},
            {"週", "week"},    {"週間", "week"},      {"ヶ月", "month"},  {"か月", "month"},
            {"カ月", "month"}, {"年間", "year"},      {"回", "time"},     {"行", "line"},
            {"列", "column"},  {"文字", "character"}, {"桁", "digit"},    {"単語", "word"},
            {"点", "point"},   {"ページ", "page"},    {"バイト", "byte"}, {"ピクセル", "pixel"},
            {"色", "color"},   {"段階", "step"},      {"倍", "times"}};
        const auto found = std::find_if(std::begin(kUnits), std::end(kUnits),
                                        [&](const auto& row) { return row.first == next; });
        // ずつ after the unit counts at a time (1 行ずつ "1 line at a time").
        const bool describes =
            before || (i + 2 < words.size() && words[i + 2].kind == Kind::Noun &&
                       words[i + 2].verbEnglish.empty() && surfaces[i + 2] != "ずつ");
        if (found == std::end(kUnits)) {
            // Another noun after a number counts too (90 度 "90 degrees"), but
            // not a message's number before its text (962 プロシージャ...).
            PathWord& noun = words[i + 1];
            if (i > 0 && n != 1 && !describes && noun.kind == Kind::Noun && !noun.english.empty() &&
                noun.english.find(' ') == std::string::npos && noun.english[0] >= 'a' &&
                noun.english[0] <= 'z' && !noun.english.ends_with("s") &&
                noun.english != "percent") {
                const std::vector<std::string> plural = forms(noun.english, true);
                if (!plural.empty() && !plural[0].empty()) noun.english = plural[0];
            }
            continue;
        }
        const std::string singular(found->second);
        std::string english;
        if (describes && singular != "times") {
            english = surfaces[i] + "-" + singular;
        } else if (n == 1 || singular == "times") {
            english = surfaces[i] + " " + singular;
        } else {
            const std::vector<std::string> plural = forms(singular, true);
            english = surfaces[i] + " " +
                      (!plural.empty() && !plural[0].empty() ? plural[0] : singular + "s");
        }
        words[i].english = english;
        erase(i + 1);
    }
}

// Verbs whose quotation (と) is the text they put in: 「5000」と入力 "enter 5000".
bool TypedText(std::string_view verb) {
    return verb == "入力" || verb == "記述" || verb == "タイプ" || verb == "書き" ||
           verb == "書く" || verb == "指定";
}

// Tools and parts of a program whose settings a page or a dialog gathers.
bool HasSettings(const std::string& noun) {
    static constexpr std::string_view kParts[] = {"グリッド",
                                                  "ダイアログ",
                                                  "パネル",
                                                  "文書",
                                                  "スライドショー",
                                                  "サイドバー",
                                                  "フィルター",
                                                  "メール",
                                                  "ファイルマネージャー",
                                                  "アドレスブロック",
                                                  "時刻",
                                                  "オプション",
                                                  "インポート"};
    return std::find(std::begin(kParts), std::end(kParts), noun) != std::end(kParts) ||
           noun.ends_with("フィルター") || noun.ends_with("インポート");
}

// "a" or "an" before a word, by its first letter.
const char* IndefiniteArticle(std::string_view word) {
    return !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos
               ? "an"
               : "a";
}

// Whether a word is written in katakana only, as foreign names are.
bool AllKatakana(std::string_view word) {
    if (word.empty() || word.size() % 3 != 0) return false;
    for (std::size_t i = 0; i < word.size(); i += 3) {
        const auto b1 = static_cast<unsigned char>(word[i]);
        const auto b2 = static_cast<unsigned char>(word[i + 1]);
        const auto b3 = static_cast<unsigned char>(word[i + 2]);
        // U+30A1 to U+30FC: the katakana, the middle dot and the long-vowel mark.
        if (b1 != 0xE3 || !((b2 == 0x82 && b3 >= 0xA1) || (b2 == 0x83 && b3 <= 0xBC))) return false;
    }
    return true;
}

// Nouns a clause before them makes a when or an if (選択した時に), not a thing.
bool IsTimeOfClause(const std::string& noun) {
    return noun == "時" || noun == "とき" || noun == "場合" || noun == "際" || noun == "後" ||
           noun == "あと" || noun == "ところ";
}

// What a text introduces with 次の to list or show after it.
bool IsListedThing(const std::string& noun) {
    static constexpr std::string_view kThings[] = {
        "表",   "機能", "例",     "オプション", "数式",   "式",       "コマンド",
        "種類", "手順", "リスト", "アイコン",   "文字列", "ユーザー", "タブページ"};
    return std::find(std::begin(kThings), std::end(kThings), noun) != std::end(kThings);
}

// A comma inside a list of nouns (ファイル、索引、または新しいドキュメントを):
// it joins the nouns into one phrase, "a file, an index, or a new
// document", instead of parting the sentence into pieces. A list is two
// commas, or one with および, または or や, from a noun to the particle the
// last noun takes; a verb inside (選択したマクロ) makes it no list.
bool IsListWord(std::string_view surface) {
    static constexpr std::string_view kJoins[] = {"および",   "及び",     "または", "又は",
                                                  "もしくは", "あるいは", "或いは", "や"};
    return std::find(std::begin(kJoins), std::end(kJoins), surface) != std::end(kJoins);
}

// The particle a list's last noun takes, or what stands before its first.
bool TakesList(std::string_view particle) {
    static constexpr std::string_view kParticles[] = {"は", "が", "を",   "に",   "で",   "へ",
                                                      "と", "も", "から", "まで", "より", "など"};
    return std::any_of(std::begin(kParticles), std::end(kParticles),
                       [&](std::string_view p) { return particle.starts_with(p); });
}

// Ends ListCommas' answer when the list needs no "and" of ours.
constexpr std::size_t kJoined = static_cast<std::size_t>(-1);

std::vector<std::size_t> ListCommas(const std::vector<PathWord>& words,
                                    const std::vector<std::string>& surfaces, std::size_t at) {
    const auto item = [&](std::size_t i) {
        return NounLike(words[i].kind) || words[i].kind == Kind::Adjective;
    };
    // Digits either side are a number's (1、0、または -1 stays "1, 0, or -1").
    const auto digit = [&](std::size_t i) {
        return i < words.size() && words[i].kind == Kind::Literal && !words[i].surface.empty() &&
               std::isdigit(static_cast<unsigned char>(words[i].surface[0]));
    };
    // A noun ending in kana before the comma is a verb's step (開き、選び、).
    const auto kana = [&](std::size_t i) {
        const std::string& s = surfaces[i];
        return s.size() >= 3 && static_cast<unsigned char>(s[s.size() - 3]) == 0xE3 &&
               (static_cast<unsigned char>(s[s.size() - 2]) == 0x81 ||
                (static_cast<unsigned char>(s[s.size() - 2]) == 0x82 &&
                 static_cast<unsigned char>(s[s.size() - 1]) < 0xA0));
    };
    const auto comma = [&](std::size_t i) {
        return words[i].kind == Kind::Mark && words[i].english == "," && i > 0 &&
               NounLike(words[i - 1].kind) && !IsTimeOfClause(surfaces[i - 1]) && !kana(i - 1) &&
               !digit(i - 1) && !digit(i + 1);
    };
    if (!comma(at)) return {};
    std::size_t first = at - 1;
    while (first > 0 && item(first - 1)) --first;
    std::vector<std::size_t> commas{at};
    bool joined = false;
    bool particle = false;  // the last noun takes a particle
    bool owned = false;     // the item being read has an の phrase
    std::size_t items = 0;  // content words of the item being read
    for (std::size_t i = at + 1; i < words.size(); ++i) {
        const PathWord& word = words[i];
        if (word.kind == Kind::Mark) {
            if (!comma(i)) break;
            if (owned) return {};
            commas.push_back(i);
            items = 0;
            continue;
        }
        if (word.kind == Kind::Function) {
            // と between the last two nouns joins them too (圧縮レベルとバージョン).
            if (IsListWord(surfaces[i]) ||
                (surfaces[i] == "と" && items > 0 && i + 1 < words.size() && item(i + 1))) {
                joined = true;
                continue;
            }
            // Only the last noun has an の phrase: one inside the list would
            // take the nouns after it as its own (線の幅、線の色).
            if (surfaces[i] == "の" && items > 0) {
                owned = true;
                continue;
            }
            if (items == 0 || !TakesList(surfaces[i])) return {};
            particle = true;
            break;
        }
        if (!item(i)) return {};
        ++items;
    }
    if (items == 0 || (!joined && commas.size() < 2)) return {};
    // A list of its own, in brackets (年、月、日) or as a label (フィル、
    // マーカー、ストローク), is said as it is, with no "and".
    const bool bracketed =
        first > 0 && words[first - 1].kind == Kind::Mark && words[first - 1].english == "(";
    if (joined || bracketed || !particle) commas.push_back(kJoined);
    return commas;
}

bool HasList(const std::vector<PathWord>& words, const std::vector<std::string>& surfaces) {
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!ListCommas(words, surfaces, i).empty()) return true;
    return false;
}

// A list without a join word of its own takes "and" at its last comma.
void JoinLists(std::vector<PathWord>& words, std::vector<std::string>& surfaces) {
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::vector<std::size_t> commas = ListCommas(words, surfaces, i);
        if (commas.empty()) continue;
        const bool joined = commas.back() == kJoined;
        if (joined) commas.pop_back();
        for (const std::size_t at : commas) {
            words[at].kind = Kind::Function;
            words[at].english.clear();
            surfaces[at] = !joined && at == commas.back() ? "、と" : "、";
        }
    }
}

// Word runs the segmentation or the dictionary reads apart from what
// program texts mean by them, put back as the composition reads them:
// Xの表示/非表示(を切り替え) "show or hide X", 空です "is empty", and a verb's
// continuative read as a noun before た and て (見た "saw").
bool NeedsFixedPhrases(const std::vector<std::string>& surfaces) {
    static constexpr std::string_view kWords[] = {
        "以下",     "次",   "設定",       "この",         "その",         "あの",
        "選択",     "指定", "関する",     "必要",         "必要な",       "オフ",
        "元に戻す", "空で", "見",         "元",           "用",           "その他",
        "別",       "毎",   "毎に",       "合わせて",     "使用できる",   "利用できる",
        "付き",     "拡大", "下記",       "間",           "または",       "および",
        "及び",     "間に", "次のように", "以下のように", "下記のように", "例の",
        "州",       "郡"};
    static constexpr std::string_view kStarts[] = {"切り替え", "全体", "時",
                                                   "あと",     "後",   "ながら"};
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        const std::string& word = surfaces[i];
        if (std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords) ||
            std::any_of(std::begin(kStarts), std::end(kStarts),
                        [&](std::string_view start) { return word.starts_with(start); }) ||
            Has(word, "→") || word.starts_with("によって異な") || word.starts_with("により異な") ||
            (word == "表示" && i + 2 < surfaces.size() && surfaces[i + 2] == "非表示") ||
            (word == "," && i >= 2 && surfaces[i - 2] == "を") ||
            (word.ends_with("用") && i + 1 < surfaces.size() && surfaces[i + 1] == "の"))
            return true;
    }
    return false;
}

// The English name of a menu or a page of options that a path names by one
// word; empty for another word.
std::string MenuName(std::string_view japanese) {
    static constexpr std::pair<std::string_view, std::string_view> kMenus[] = {
        {"ファイル", "File"},     {"編集", "Edit"},   {"表示", "View"},
        {"挿入", "Insert"},       {"書式", "Format"}, {"ツール", "Tools"},
        {"ウィンドウ", "Window"}, {"ヘルプ", "Help"}, {"オプション", "Options"},
        {"全般", "General"},      {"非表示", "Hide"}, {"データ", "Data"}};
    for (const auto& [name, english] : kMenus)
        if (name == japanese) return std::string(english);
    return {};
}

// A menu path (書式 → 文字, メニュー挿入 → 関数 → カテゴリーテキスト) as one
// name in the menus' capitals, "Format - Character": its items keep their
// own order, の inside them included (次のエラー "Next Error").
void JoinMenuPaths(std::vector<PathWord>& words, std::vector<std::string>& surfaces) {
    const auto arrow = [&](std::size_t at) {
        return words[at].english.empty() && Has(surfaces[at], "→");
    };
    // One hiragana names no menu item (で read as a noun).
    const auto hiragana = [&](std::size_t at) {
        const std::string& text = surfaces[at];
        return text.size() == 3 && static_cast<unsigned char>(text[0]) == 0xE3 &&
               (static_cast<unsigned char>(text[1]) == 0x81 ||
                (static_cast<unsigned char>(text[1]) == 0x82 &&
                 static_cast<unsigned char>(text[2]) <= 0x9F));
    };
    const auto content = [&](std::size_t at) {
        return !arrow(at) && !words[at].english.empty() && !hiragana(at) &&
               (words[at].kind == Kind::Noun || words[at].kind == Kind::VerbalNoun ||
                words[at].kind == Kind::Literal);
    };
    const auto title = [](std::string text) {
        static constexpr std::string_view kSmall[] = {"of", "and", "or", "to",  "the",
                                                      "a",  "an",  "in", "for", "on"};
        bool start = true;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == ' ') {
                start = true;
                continue;
            }
            if (start && text[at] >= 'a' && text[at] <= 'z') {
                const std::size_t end = std::min(text.find(' ', at), text.size());
                const std::string_view word(text.data() + at, end - at);
                if (at == 0 ||
                    std::find(std::begin(kSmall), std::end(kSmall), word) == std::end(kSmall))
                    text[at] = static_cast<char>(text[at] - 'a' + 'A');
            }
            start = false;
        }
        return text;
    };
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        if (!arrow(i) || !content(i - 1) || !content(i + 1)) continue;
        std::size_t first = i - 1;
        while (first > 0 && content(first - 1)) --first;
        // メニュー before the first item names no item.
        const bool leadingMenu = first == 0 && surfaces[first] == "メニュー" && first + 1 < i;
        if (surfaces[first] == "メニュー" && first + 1 < i) ++first;
        // The path's end: the last item, without the word for its kind after
        // it (挿入 → コメントコマンド: "the Insert - Comment command").
        std::size_t at = first;
        while (at < words.size()) {
            if (content(at) || (arrow(at) && at + 1 < words.size() && content(at + 1)) ||
                ((surfaces[at] == "の" || surfaces[at] == "と") && at > i &&
                 at + 1 < words.size() && content(at + 1)))
                ++at;
            else
                break;
        }
        // With no particle after its path メニュー tells the reader to choose
        // it; before a verb it goes, the verb says what to do.
        if (leadingMenu)
            words[0].english =
                std::all_of(words.begin() + static_cast<std::ptrdiff_t>(at), words.end(),
                            [](const PathWord& word) { return word.kind != Kind::Function; })
                    ? "choose"
                    : "";
        static constexpr std::string_view kKinds[] = {
            "コマンド", "ダイアログ", "ダイアログボックス", "タブ", "メニュー", "ボタン"};
        std::size_t end = at;
        if (end > i + 2 && !arrow(end - 2) &&
            std::find(std::begin(kKinds), std::end(kKinds), surfaces[end - 1]) != std::end(kKinds))
            --end;
        std::string english;
        std::string item;
        std::string kindOfItem = end < at ? words[end].english : std::string();
        std::size_t itemWords = 0;
        const auto close = [&] {
            if (!english.empty()) english += " - ";
            english += title(item);
            item.clear();
            itemWords = 0;
        };
        for (std::size_t w = first; w < end; ++w) {
            if (arrow(w)) {
                close();
            } else if (surfaces[w] == "と") {
                item += " and";
            } else if (content(w)) {
                // A menu's one word in the name interfaces give it (表示: "View").
                const std::string menu =
                    w + 1 < end && !arrow(w + 1) ? std::string() : MenuName(surfaces[w]);
                item += (item.empty() ? "" : " ") +
                        (itemWords == 0 && !menu.empty() ? menu : words[w].english);
                ++itemWords;
            }
        }
        close();
        if (!kindOfItem.empty())
            english = (first > 0 && surfaces[first - 1] == "メニュー" ? "" : "the ") + english +
                      " " + kindOfItem;
        words[first].kind = Kind::Literal;
        words[first].english = english;
        words[first].verbEnglish.clear();
        words[first].conj = "menu";
        surfaces[first] = english;
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(first + 1),
                    words.begin() + static_cast<std::ptrdiff_t>(at));
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(first + 1),
                       surfaces.begin() + static_cast<std::ptrdiff_t>(at));
        i = first + 1;
    }
}

// The hiragana a verb's continuative ends in.
constexpr std::string_view kKana[] = {"い", "き", "ぎ", "し", "ち", "に", "び", "み", "り",
                                      "え", "け", "げ", "せ", "て", "ね", "べ", "め", "れ"};

void ReadFixedPhrases(std::vector<PathWord>& words, std::vector<std::string>& surfaces) {
    JoinMenuPaths(words, surfaces);
    // 次のように, 以下のように: "as follows"; 例のように: "as in the example",
    // not "the usual".
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool follows = surfaces[i] == "次" || surfaces[i] == "以下" || surfaces[i] == "下記";
        for (const std::size_t parts : {1, 2})
            if (follows && i + parts < words.size() &&
                (parts == 1 ? surfaces[i + 1] == "のように"
                            : surfaces[i + 1] == "の" && surfaces[i + 2] == "ように")) {
                for (std::size_t k = 1; k <= parts; ++k) surfaces[i] += surfaces[i + k];
                const auto at = static_cast<std::ptrdiff_t>(i + 1);
                words.erase(words.begin() + at,
                            words.begin() + at + static_cast<std::ptrdiff_t>(parts));
                surfaces.erase(surfaces.begin() + at,
                               surfaces.begin() + at + static_cast<std::ptrdiff_t>(parts));
            }
        if (surfaces[i] == "次のように" || surfaces[i] == "以下のように" ||
            surfaces[i] == "下記のように") {
            words[i].kind = Kind::Adverb;
            words[i].english = "as follows";
            // 次のようにします: "do the following"; 次のようになります: "is as follows".
            if (i + 1 < words.size() && words[i + 1].kind == Kind::Function &&
                (surfaces[i + 1] == "し" || surfaces[i + 1] == "する") &&
                (i + 2 == words.size() || words[i + 2].kind == Kind::Mark ||
                 surfaces[i + 2] == "ます")) {
                words[i].kind = Kind::VerbalNoun;
                words[i].english = words[i].verbEnglish = "do the following";
            } else if (i + 1 < words.size() && words[i + 1].kind == Kind::Function &&
                       surfaces[i + 1] == "なり") {
                words[i].kind = Kind::Noun;
                surfaces[i + 1] = "です";
            }
        }
        if (surfaces[i] == "例の" && i + 1 < words.size() && surfaces[i + 1] == "ように") {
            words[i].kind = Kind::Noun;
            words[i].english = "example";
            surfaces[i] = "例";
            surfaces[i + 1] = "のように";
        }
    }
    // したあと(で), した後、: the clause's 後で, "after".
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].kind != Kind::Noun || words[i - 1].kind != Kind::Function ||
            !surfaces[i - 1].ends_with("た"))
            continue;
        if (surfaces[i].starts_with("あと"))
            surfaces[i] = "後" + surfaces[i].substr(std::string_view("あと").size());
        if (surfaces[i] == "後" && i + 1 < words.size() && words[i + 1].kind == Kind::Mark)
            surfaces[i] = "後で";
    }
    // 変更後, 実行後: a compound closed by 後 is "after" its nouns; before
    // の it describes the noun after it, and after a time (5 秒後) it is
    // a delay.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (surfaces[i] != "後" || words[i].kind != Kind::Noun ||
            (words[i - 1].kind != Kind::Noun && words[i - 1].kind != Kind::VerbalNoun) ||
            (i + 1 < words.size() && surfaces[i + 1] == "の") || surfaces[i - 1] == "秒" ||
            surfaces[i - 1] == "分" || surfaces[i - 1] == "時間" || surfaces[i - 1] == "日")
            continue;
        std::size_t first = i - 1;
        while (first > 0 &&
               (words[first - 1].kind == Kind::Noun || words[first - 1].kind == Kind::VerbalNoun))
            --first;
        std::rotate(words.begin() + static_cast<std::ptrdiff_t>(first),
                    words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i + 1));
        std::rotate(surfaces.begin() + static_cast<std::ptrdiff_t>(first),
                    surfaces.begin() + static_cast<std::ptrdiff_t>(i),
                    surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    // 拡大/縮小, 拡大・縮小, 拡大または縮小: one action, "scale".
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (surfaces[i] != "拡大" || surfaces[i + 2] != "縮小" ||
            !(surfaces[i + 1] == "または" || words[i + 1].english == "/" ||
              surfaces[i + 1] == "・"))
            continue;
        PathWord joined = words[i + 2];
        if (joined.kind == Kind::Verb) {
            joined.english = "scale";
        } else {
            joined.english = "scaling";
            joined.verbEnglish = "scale";
        }
        joined.sourceIndex = words[i].sourceIndex;
        words[i] = std::move(joined);
        surfaces[i] = "拡大縮小";
        for (int k = 0; k < 2; ++k) {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
            surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
    // 行を挿入または削除します, 計算および表示: two actions on one object,
    // one verb "insert or delete".
    for (std::size_t i = 1; i + 3 < words.size(); ++i) {
        const std::string& link = surfaces[i + 1];
        const bool either = link == "または" || link == "か";
        const bool both = link == "および" || link == "及び" || words[i + 1].english == ",";
        const std::string& light = surfaces[i + 3];
        // Nouns of actions in kanji and katakana, not a verb's continuative
        // (押し、: one step after another).
        const auto action = [](std::string_view surface) {
            return !surface.empty() &&
                   std::none_of(std::begin(kKana), std::end(kKana),
                                [&](std::string_view kana) { return Has(surface, kana); });
        };
        if (surfaces[i - 1] != "を" || (!either && !both) || !action(surfaces[i]) ||
            !action(surfaces[i + 2]) || words[i].verbEnglish.empty() ||
            words[i + 2].verbEnglish.empty() || NounLike(words[i + 3].kind) ||
            !(light == "し" || light == "する" || light == "します" || light == "され" ||
              light.starts_with("でき")) ||
            surfaces[i] == "拡大")
            continue;
        words[i].verbEnglish += (either ? " or " : " and ") + words[i + 2].verbEnglish;
        words[i].english = words[i].verbEnglish;
        surfaces[i] = surfaces[i + 2];
        for (int k = 0; k < 2; ++k) {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
            surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
    // 影付き, (線矢印付き): closing its phrase, "with" the nouns before it.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (surfaces[i] != "付き" || words[i].kind != Kind::Noun ||
            (words[i - 1].kind != Kind::Noun && words[i - 1].kind != Kind::VerbalNoun) ||
            (i + 1 < words.size() && words[i + 1].kind != Kind::Mark))
            continue;
        std::size_t first = i - 1;
        while (first > 0 &&
               (words[first - 1].kind == Kind::Noun || words[first - 1].kind == Kind::VerbalNoun))
            --first;
        words[i].english = "with";
        words[i].verbEnglish.clear();
        std::rotate(words.begin() + static_cast<std::ptrdiff_t>(first),
                    words.begin() + static_cast<std::ptrdiff_t>(i),
                    words.begin() + static_cast<std::ptrdiff_t>(i + 1));
        std::rotate(surfaces.begin() + static_cast<std::ptrdiff_t>(first),
                    surfaces.begin() + static_cast<std::ptrdiff_t>(i),
                    surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
    // 押しながら: the continuative the segmentation read as a noun is the
    // verb ("while pressing").
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].kind == Kind::Noun && !words[i].verbEnglish.empty() &&
            words[i + 1].kind == Kind::Function && surfaces[i + 1].starts_with("ながら")) {
            words[i].kind = Kind::Verb;
            words[i].english = words[i].verbEnglish;
            words[i].verbEnglish.clear();
            words[i].conj = "stem";
        }
    // 見出し: the word-order preferences split it into 見/出/し ("exit
    // looking"); before an ending of a verb it is the verb 見出す.
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        if (surfaces[i] != "見" || surfaces[i + 1] != "出" || surfaces[i + 2] != "し") continue;
        if (i + 3 < words.size() && words[i + 3].kind == Kind::Function &&
            (surfaces[i + 3].starts_with("ま") || surfaces[i + 3].starts_with("た") ||
             surfaces[i + 3].starts_with("て")))
            continue;
        words[i].kind = Kind::Noun;
        words[i].english = "heading";
        words[i].verbEnglish.clear();
        words[i].conj = "nil";
        surfaces[i] = "見出し";
        for (int k = 0; k < 2; ++k) {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
            surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
    const auto erase = [&](std::size_t at) {
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(at));
        surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // AとBの間に: "between A and B"; of one thing (操作の間に) its time, "during".
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
        // 間に may come as one word ("while").
        const bool oneWord = surfaces[i] == "間に" && words[i].kind != Kind::Function;
        if ((surfaces[i] != "間" && !oneWord) || surfaces[i - 1] != "の" ||
            (!oneWord && (words[i].kind != Kind::Noun || words[i + 1].kind != Kind::Function ||
                          (surfaces[i + 1] != "に" && surfaces[i + 1] != "で" &&
                           surfaces[i + 1] != "の" && surfaces[i + 1] != "での"))))
            continue;
        bool two = false;
        for (std::size_t k = i - 1; k > 0 && k + 8 > i && !two; --k)
            two = (words[k - 1].kind == Kind::Function &&
                   (surfaces[k - 1] == "と" || surfaces[k - 1] == "や" ||
                    surfaces[k - 1] == "および")) ||
                  (words[k - 1].kind == Kind::Literal && !surfaces[k - 1].empty() &&
                   surfaces[k - 1][0] >= '0' && surfaces[k - 1][0] <= '9') ||
                  surfaces[k - 1] == "異なる" || surfaces[k - 1] == "複数";
        words[i - 1].kind = Kind::Function;
        surfaces[i - 1] = (two ? "の間" : "の間中") + (oneWord ? "に" : surfaces[i + 1]);
        erase(i);
        if (!oneWord) erase(i);
    }
    // XによってYが異なります, read as one word: "Y depends on X".
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view by = surfaces[i].starts_with("によって") ? "によって"
                                    : surfaces[i].starts_with("により") ? "により"
                                                                        : "";
        if (by.empty() || words[i].kind != Kind::Verb ||
            !std::string_view(surfaces[i]).substr(by.size()).starts_with("異な") ||
            !NounLike(words[i - 1].kind))
            continue;
        words[i].english = "depend on";
        surfaces[i].erase(0, by.size());
        PathWord object;
        object.kind = Kind::Function;
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), std::move(object));
        surfaces.insert(surfaces.begin() + static_cast<std::ptrdiff_t>(i), "を");
        ++i;
    }
    // 下記の手順で操作します: the steps follow the sentence, "do the following".
    for (std::size_t i = 0; i + 4 < words.size(); ++i) {
        if ((surfaces[i] != "下記" && surfaces[i] != "次" && surfaces[i] != "以下") ||
            surfaces[i + 1] != "の" || surfaces[i + 2] != "手順" || surfaces[i + 3] != "で" ||
            surfaces[i + 4] != "操作" || words[i + 3].kind != Kind::Function)
            continue;
        words[i + 4].kind = Kind::VerbalNoun;
        words[i + 4].english = "the following";
        words[i + 4].verbEnglish = "do the following";
        for (int k = 0; k < 4; ++k) erase(i);
    }
    const auto function = [&](std::size_t at, std::string surface) {
        words[at].kind = Kind::Function;
        words[at].english.clear();
        words[at].verbEnglish.clear();
        words[at].conj.clear();
        surfaces[at] = std::move(surface);
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool next = i + 1 < words.size();
        // 切り替える: "toggle" what is on or off (the use, the display of a
        // thing, オン/オフ), else "switch" (to a mode, between slides).
        if (surfaces[i].starts_with("切り替え") && words[i].kind == Kind::Verb) {
            const bool binary = std::any_of(
                surfaces.begin(), surfaces.begin() + static_cast<std::ptrdiff_t>(i),
                [](const std::string& word) {
                    return word.starts_with("オン") || word.starts_with("オフ") || word == "有効" ||
                           word == "無効" || word == "使用" || word == "表示" || word == "スナップ";
                });
            const bool to = i > 0 && words[i - 1].kind == Kind::Function && surfaces[i - 1] == "に";
            words[i].english = binary && !to ? "toggle" : "switch";
            continue;
        }
        if (surfaces[i] == "表示" && i + 2 < words.size() &&
            (words[i + 1].english == "/" || words[i + 1].english == ",") &&
            surfaces[i + 2] == "非表示") {
            // One action with what is shown as its object.
            words[i].kind = Kind::VerbalNoun;
            words[i].verbEnglish = "show or hide";
            erase(i + 1);
            erase(i + 1);
            if (i > 0 && words[i - 1].kind == Kind::Function && surfaces[i - 1] == "の")
                surfaces[i - 1] = "を";
            // 切り替えます: the toggle is the action itself.
            if (i + 2 < words.size() && surfaces[i + 1] == "を" &&
                surfaces[i + 2].starts_with("切り替え")) {
                const std::string rest = surfaces[i + 2].substr(std::string("切り替え").size());
                erase(i + 1);
                function(i + 1,
                         "し" + (rest.empty() ? std::string(ConjugationEnding(words[i + 1].conj))
                                              : rest));
            }
            continue;
        }
        if (surfaces[i] == "空で" && next && words[i + 1].kind == Kind::Function &&
            (surfaces[i + 1].starts_with("す") || surfaces[i + 1].starts_with("は") ||
             surfaces[i + 1].starts_with("し"))) {
            words[i].kind = Kind::AdjectivalNoun;
            words[i].english = "empty";
            surfaces[i] = "空";
            surfaces[i + 1] = "で" + surfaces[i + 1];
            continue;
        }
        const bool afterNoun =
            i > 0 && (words[i - 1].kind == Kind::Noun || words[i - 1].kind == Kind::VerbalNoun ||
                      words[i - 1].kind == Kind::Literal);
        // 画像全体: "the whole image", before the whole compound; 全体に
        // and 全体を keep their particle.
        if (surfaces[i].starts_with("全体") && afterNoun && !surfaces[i].starts_with("全体的")) {
            std::size_t first = i - 1;
            while (first > 0 && (words[first - 1].kind == Kind::Noun ||
                                 words[first - 1].kind == Kind::VerbalNoun))
                --first;
            words[first].english = "whole " + words[first].english;
            if (surfaces[i] == "全体") {
                erase(i--);
            } else {
                function(i, surfaces[i].substr(std::string_view("全体").size()));
            }
            continue;
        }
        // 領域に合わせて: "to fit the area".
        if (surfaces[i] == "に" && words[i].kind == Kind::Function && next &&
            surfaces[i + 1] == "合わせて") {
            surfaces[i] = "にあわせて";
            erase(i + 1);
            continue;
        }
        // 入力時, 拡大縮小時に: "when" the action happens, as 入力する際.
        if ((surfaces[i] == "時" || surfaces[i] == "時に" || surfaces[i] == "時は" ||
             surfaces[i] == "時には") &&
            i > 0 && !words[i - 1].verbEnglish.empty() &&
            (!next || words[i + 1].kind == Kind::Mark ||
             (words[i + 1].kind == Kind::Function
                  ? surfaces[i] == "時" && (surfaces[i + 1] == "に" || surfaces[i + 1] == "は" ||
                                            surfaces[i + 1] == "には")
                  : surfaces[i] != "時"))) {
            std::string relation = "際" + surfaces[i].substr(std::string_view("時").size());
            if (next && words[i + 1].kind == Kind::Function &&
                (surfaces[i + 1] == "に" || surfaces[i + 1] == "は" || surfaces[i + 1] == "には")) {
                relation += surfaces[i + 1];
                erase(i + 1);
            }
            words[i].kind = Kind::Adverb;  // a phrase of its own
            words[i].english.clear();
            surfaces[i] = std::move(relation);
            PathWord suru;
            suru.kind = Kind::Function;
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i), std::move(suru));
            surfaces.insert(surfaces.begin() + static_cast<std::ptrdiff_t>(i), "する");
            if (i > 1 && words[i - 2].kind == Kind::Function && surfaces[i - 2] == "の")
                surfaces[i - 2] = "を";
            ++i;
            continue;
        }
        // 削除する時に, 読んだ時に: the time of the clause, as 削除する際に; the
        // dictionary's 時に is the adverb "by the way".
        if ((surfaces[i] == "時に" || surfaces[i] == "時には" || surfaces[i] == "時は") && i > 0 &&
            (words[i - 1].kind == Kind::Verb ||
             (words[i - 1].kind == Kind::Function &&
              (surfaces[i - 1].ends_with("る") || surfaces[i - 1].ends_with("た") ||
               surfaces[i - 1].ends_with("だ") || surfaces[i - 1].ends_with("ない"))))) {
            words[i].kind = Kind::Adverb;
            words[i].english.clear();
            surfaces[i] = "際" + surfaces[i].substr(std::string_view("時").size());
            continue;
        }
        // 全画面時に, UDMA モード時に: the state it happens in, as 全画面中に.
        if (surfaces[i] == "時に" && i > 0 && words[i - 1].kind == Kind::Noun &&
            words[i - 1].verbEnglish.empty() && next && words[i + 1].kind != Kind::Function) {
            surfaces[i] = "中";
            words[i].english = "in";
            PathWord ni;
            ni.kind = Kind::Function;
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(ni));
            surfaces.insert(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1), "に");
            ++i;
            continue;
        }
        // インディアナ州, ペリー郡: English names a state by its name alone and
        // a county as "X County".
        if ((surfaces[i] == "州" || surfaces[i] == "郡") && words[i].kind == Kind::Noun && i > 0 &&
            (words[i - 1].kind == Kind::Noun || words[i - 1].kind == Kind::Literal) &&
            AllKatakana(surfaces[i - 1])) {
            if (surfaces[i] == "州") {
                erase(i--);
            } else {
                words[i].english = "County";
                std::string& name = words[i - 1].english;  // pike: the name Pike
                if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 32);
            }
            continue;
        }
        // オンタリオ州西部, アマゾナス州東部: the part of a place named, "west Ontario".
        if (i > 0 && AllKatakana(surfaces[i - 1]) &&
            (words[i - 1].kind == Kind::Noun || words[i - 1].kind == Kind::Literal)) {
            static constexpr std::pair<std::string_view, std::string_view> kParts[] = {
                {"東部", "east"},        {"西部", "west"},        {"南部", "south"},
                {"北部", "north"},       {"中部", "central"},     {"中央部", "central"},
                {"北東部", "northeast"}, {"北西部", "northwest"}, {"南東部", "southeast"},
                {"南西部", "southwest"}};
            const auto part = std::find_if(std::begin(kParts), std::end(kParts),
                                           [&](const auto& p) { return surfaces[i] == p.first; });
            if (part != std::end(kParts)) {
                words[i].english = part->second;
                std::swap(words[i - 1], words[i]);
                std::swap(surfaces[i - 1], surfaces[i]);
                continue;
            }
        }
        // マスク付きのレイヤー, メディア付き圧縮: "the layer with the mask";
        // ゼロ以外の値: "the value other than zero".
        const bool with = surfaces[i] == "付き";
        if ((with || surfaces[i] == "以外") && words[i].kind == Kind::Noun && afterNoun && next &&
            ((with && NounLike(words[i + 1].kind)) ||
             (words[i + 1].kind == Kind::Function && surfaces[i + 1] == "の" &&
              i + 2 < words.size() && NounLike(words[i + 2].kind)))) {
            if (surfaces[i + 1] == "の") erase(i + 1);
            function(i, surfaces[i] + "の");
            continue;
        }
        // パスワード付きで保存: "save with a password".
        if (with && words[i].kind == Kind::Noun && afterNoun && next &&
            words[i + 1].kind == Kind::Function && surfaces[i + 1] == "で") {
            function(i, "付き");
            continue;
        }
        // プラグインに関する情報: "the information about the plug-in".
        if (surfaces[i] == "に" && words[i].kind == Kind::Function && i + 2 < words.size() &&
            surfaces[i + 1] == "関する" && NounLike(words[i + 2].kind)) {
            surfaces[i] = "についての";
            erase(i + 1);
            continue;
        }
        // 以下の leading its phrase: "the following" (not "not exceeding" a
        // number or a noun before it).
        if (surfaces[i] == "以下" && next && surfaces[i + 1] == "の" &&
            (i == 0 || words[i - 1].kind == Kind::Mark || words[i - 1].kind == Kind::Function)) {
            words[i].english = "following";
            continue;
        }
        // Xを選択した辞書に追加: X is what is added, to "the selected
        // dictionary"; the object belongs to the verb after the place.
        if ((surfaces[i] == "選択" || surfaces[i] == "指定") && i > 0 && i + 5 < words.size() &&
            surfaces[i - 1] == "を" && surfaces[i + 1] == "し" && surfaces[i + 2] == "た" &&
            NounLike(words[i + 3].kind) && !IsTimeOfClause(surfaces[i + 3]) &&
            (surfaces[i + 4] == "に" || surfaces[i + 4] == "へ") &&
            words[i + 4].kind == Kind::Function && words[i + 5].kind != Kind::Function &&
            words[i + 5].kind != Kind::Mark) {
            words[i].kind = Kind::Adnominal;
            words[i].english = surfaces[i] == "選択" ? "the selected" : "the specified";
            words[i].verbEnglish.clear();
            words[i].conj.clear();
            erase(i + 1);
            erase(i + 1);
            continue;
        }
        // 指定の X, 指定 X leading a phrase: "the specified X", not "X of the
        // designation".
        if (surfaces[i] == "指定" && NounLike(words[i].kind) && next && surfaces[i + 1] != "し" &&
            (i == 0 || words[i - 1].kind == Kind::Mark ||
             (words[i - 1].kind == Kind::Function && surfaces[i - 1] != "を"))) {
            const std::size_t noun = surfaces[i + 1] == "の" ? i + 2 : i + 1;
            if (noun < words.size() && NounLike(words[noun].kind) &&
                words[noun].kind != Kind::Function && !IsTimeOfClause(surfaces[noun])) {
                words[i].kind = Kind::Adnominal;
                words[i].english = "the specified";
                words[i].verbEnglish.clear();
                words[i].conj.clear();
                if (noun == i + 2) erase(i + 1);
                continue;
            }
        }
        // この, その, あの before a noun are the demonstratives even where the
        // segmentation took a given name of the same letters (この本: "this
        // book"); その points back at what the text named, "the", except
        // before a topic (その機能は: "That function").
        if ((words[i].kind == Kind::Noun || words[i].kind == Kind::Adnominal) && next &&
            NounLike(words[i + 1].kind) &&
            (surfaces[i] == "この" || surfaces[i] == "その" || surfaces[i] == "あの")) {
            const bool topic = i + 2 < words.size() && surfaces[i + 2] == "は";
            words[i].kind = Kind::Adnominal;
            words[i].english = surfaces[i] == "この"             ? "this"
                               : surfaces[i] == "その" && !topic ? "the"
                                                                 : "that";
            words[i].verbEnglish.clear();
            continue;
        }
        // A heading Xの設定 of a tool or a part of a program (グリッドの設定):
        // "Grid settings"; of a value (色の設定) it stays "Set color".
        if (surfaces[i] == "設定" && i >= 2 && i + 1 == words.size() && surfaces[i - 1] == "の" &&
            HasSettings(surfaces[i - 2]) &&
            std::all_of(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i - 1),
                        [](const PathWord& w) {
                            return w.kind == Kind::Noun || w.kind == Kind::Literal;
                        })) {
            words[i].kind = Kind::Noun;
            words[i].english = "settings";
            words[i].verbEnglish.clear();
            words[i].conj.clear();
            continue;
        }
        // 次の before what a text goes on to list or show (次の表, 次のオプション):
        // "the following", not "the next" of a page or a record.
        // A heading, or a thing placed by what follows it (次の表の前, 次の表と
        // 結合), keeps "next".
        if (surfaces[i] == "次" && i + 3 < words.size() && surfaces[i + 1] == "の" &&
            IsListedThing(surfaces[i + 2]) && surfaces[i + 3] != "の" && surfaces[i + 3] != "と") {
            words[i].english = "following";
            continue;
        }
        // 必要であれば, 必要な場合は: "if necessary".
        if ((surfaces[i] == "必要" || surfaces[i] == "必要な") && next &&
            ((surfaces[i] == "必要" && words[i + 1].kind == Kind::Function &&
              (surfaces[i + 1] == "であれば" || surfaces[i + 1] == "なら" ||
               surfaces[i + 1] == "ならば")) ||
             (surfaces[i] == "必要な" && surfaces[i + 1] == "場合" &&
              (i == 0 || words[i - 1].kind == Kind::Mark) &&
              (i + 2 == words.size() || words[i + 2].kind == Kind::Mark ||
               surfaces[i + 2] == "は" || surfaces[i + 2] == "には" || surfaces[i + 2] == "に")))) {
            words[i].kind = Kind::Adverb;
            words[i].english = "if necessary";
            words[i].conj.clear();
            surfaces[i] = "必要なら";
            const bool cases = surfaces[i + 1] == "場合";
            erase(i + 1);
            if (cases && i + 1 < words.size() && words[i + 1].kind == Kind::Function) erase(i + 1);
            continue;
        }
        // 元に戻す as one word of the expressions: the command "undo".
        if (surfaces[i] == "元に戻す" && words[i].kind == Kind::Noun) {
            words[i].english = words[i].verbEnglish = "undo";
            continue;
        }
        // 使用できる余白: "available margin", read as one word.
        if ((surfaces[i] == "使用できる" || surfaces[i] == "利用できる") && next &&
            words[i + 1].kind == Kind::Noun) {
            words[i].kind = Kind::Noun;
            words[i].english = "available";
            continue;
        }
        // オフ, which the dictionaries lack beside オン.
        if (surfaces[i] == "オフ" && words[i].kind == Kind::Literal) {
            words[i].kind = Kind::Noun;
            words[i].english = "off";
            continue;
        }
        // 切り取り元: where it comes from.
        if (surfaces[i] == "元" && afterNoun && words[i].kind == Kind::Noun) {
            words[i].english = "source";
            continue;
        }
        // ブラシ用フォルダー: a compound; 印刷用のフォント: "the font for printing".
        // スペルチェック用 closing a phrase: "for spellcheck".
        if (surfaces[i] == "用" && afterNoun && (!next || words[i + 1].kind == Kind::Mark)) {
            std::size_t first = i - 1;
            while (first > 0 && (words[first - 1].kind == Kind::Noun ||
                                 words[first - 1].kind == Kind::VerbalNoun))
                --first;
            words[first].english = "for " + words[first].english;
            erase(i--);
            continue;
        }
        if (surfaces[i] == "用" && afterNoun && next) {
            if (words[i + 1].kind == Kind::Function && surfaces[i + 1] == "の")
                surfaces[i + 1] = "のための";
            if (words[i + 1].kind == Kind::Noun || surfaces[i + 1] == "のための") {
                erase(i--);
                continue;
            }
        }
        if (surfaces[i].ends_with("用") && words[i].english.starts_with("for ") && next &&
            surfaces[i + 1] == "の") {
            words[i].english.erase(0, 4);
            surfaces[i + 1] = "のための";
            continue;
        }
        // その他の: "other".
        if (surfaces[i] == "その他" && next && surfaces[i + 1] == "の" &&
            (i == 0 || words[i - 1].kind != Kind::Verb)) {
            words[i].kind = Kind::Noun;
            words[i].english = "other";
            continue;
        }
        // 目的別: by purpose, the compound without it.
        if (surfaces[i] == "別" && afterNoun && next && words[i + 1].kind == Kind::Noun) {
            erase(i--);
            continue;
        }
        // ファイル毎に: what ごと says.
        if ((surfaces[i] == "毎" || surfaces[i] == "毎に") && afterNoun) {
            function(i, surfaces[i] == "毎" ? "ごと" : "ごとに");
            continue;
        }
        if (surfaces[i] == "見" && words[i].kind == Kind::Noun && words[i].verbEnglish.empty() &&
            next && words[i + 1].kind == Kind::Function &&
            (surfaces[i + 1].starts_with("た") || surfaces[i + 1].starts_with("て")))
            words[i].verbEnglish = "see";
    }
}

class Composer {
  public:
    Composer(const SentenceEnglish::WordForms& verbForms, std::vector<std::string> surfaces,
             const std::vector<PathWord>& words)
        : verbForms_(verbForms), surfaces_(std::move(surfaces)), words_(words) {}

    Phrase Compose() {
        Phrase out;
        // Internal marks part the sentence into pieces composed one by one;
        // the closing marks follow the last.
        std::size_t end = words_.size();
        while (end > 0 && words_[end - 1].kind == Kind::Mark) --end;
        bool question = false;
        for (std::size_t i = end; i < words_.size(); ++i) {
            question = question || words_[i].english == "?";
            fullStop_ = fullStop_ || words_[i].english == ".";
        }
        std::size_t from = 0;
        bool kept = false;  // a comma inside the piece being read
        for (std::size_t i = 0; i <= end; ++i) {
            if (i < end && words_[i].kind != Kind::Mark) continue;
            // A comma after a topic, a subject or an object stays inside its
            // clause.
            // A place (位置に、) too, first in its piece and alone.
            if (i < end && i > from && words_[i].english == "," &&
                words_[i - 1].kind == Kind::Function &&
                (surfaces_[i - 1].ends_with("は") || surfaces_[i - 1].ends_with("が") ||
                 surfaces_[i - 1] == "も" || surfaces_[i - 1] == "を" ||
                 (PlaceBefore(from, i) && !kept)) &&
                !(i - 1 > from && surfaces_[i - 2] == "場合")) {
                kept = true;
                if (PlaceBefore(from, i)) places_.push_back(i);
                continue;
            }
            kept = false;
            pieceStart_ = out.size();
            const std::size_t deferredBefore = deferred_.size();
            if (Phrase condition = NounCase(from, i); i < end && !condition.empty())
                Append(out, condition);
            else
                Append(out, Segment(from, i, i == end && question, i == end));
            const bool deferredPiece = deferred_.size() > deferredBefore;
            // A piece said after the main clause leaves its comma with it.
            if (i < end && !(deferredPiece && out.size() == pieceStart_))
                out.push_back({words_[i].english, words_[i].sourceIndex});
            from = i + 1;
        }
        Append(out, deferred_);
        for (std::size_t i = end; i < words_.size(); ++i)
            out.push_back({words_[i].english, words_[i].sourceIndex});
        // また、: the sentence's "also" is said once.
        if (!hoisted_.empty() && hoisted_.back().text == "also" &&
            std::any_of(
                out.begin(),
                out.begin() + static_cast<std::ptrdiff_t>(std::min(*alternatives_, out.size())),
                [](const EnglishWord& w) { return w.text == "also" || w.text == "Also"; }))
            hoisted_.pop_back();
        if (!hoisted_.empty() && *alternatives_ <= out.size())
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(*alternatives_), hoisted_.begin(),
                       hoisted_.end());
        return out;
    }

  private:
    // A noun's に before the comma at `at` (位置に、カーソルを移動します): where
    // the verb acts, said in its clause ("Move the cursor to the position"),
    // not a piece of its own; not a time (場合に, 際に), nor one of two
    // clauses sharing a verb (行を列に、列を行にする).
    bool PlaceBefore(std::size_t from, std::size_t at) const {
        // A particle of the place's own clause (コードを挿入する位置に) is no
        // sharing.
        bool shared = false;
        for (std::size_t i = from; i + 1 < at; ++i) {
            const std::string& w = surfaces_[i];
            if (words_[i].kind == Kind::Function &&
                (w.ends_with("は") || w == "が" || w == "を" || w == "も"))
                shared = true;
            else if (words_[i].kind == Kind::Verb || words_[i].kind == Kind::Adjective ||
                     (words_[i].kind == Kind::Function &&
                      (w.ends_with("る") || w.ends_with("た") || w.ends_with("い"))))
                shared = false;
        }
        if (shared) return false;
        // Nouns that are adverbs with に (最初に "first", ほかに "besides",
        // ここに "here"); 実行中に is a time.
        static constexpr std::string_view kAdverbs[] = {"最初", "最後",   "ほか", "他",   "基",
                                                        "以外", "ひとつ", "一つ", "ここ", "そこ"};
        if (at >= 2 && surfaces_[at - 2].ends_with("中")) return false;
        return at >= 2 && surfaces_[at - 1] == "に" && NounLike(words_[at - 2].kind) &&
               !IsTimeOfClause(surfaces_[at - 2]) && words_[at - 2].kind != Kind::Literal &&
               std::none_of(std::begin(kAdverbs), std::end(kAdverbs),
                            [&](std::string_view noun) { return surfaces_[at - 2] == noun; });
    }

    // A piece Xの場合(は) before the main clause: "for X"; YがXの場合 "if Y
    // is X". Empty for another piece.
    Phrase NounCase(std::size_t from, std::size_t to) const {
        std::size_t last = to;
        if (last > from && words_[last - 1].kind == Kind::Function &&
            (surfaces_[last - 1] == "は" || surfaces_[last - 1] == "には"))
            --last;
        if (last < from + 3 || surfaces_[last - 1] != "場合" ||
            words_[last - 2].kind != Kind::Function || surfaces_[last - 2] != "の" ||
            !NounLike(words_[last - 3].kind))
            return {};
        const std::size_t noun = last - 2;
        std::size_t subject = to;
        for (std::size_t k = from + 1; k + 1 < noun; ++k)
            if (words_[k].kind == Kind::Function && (surfaces_[k] == "が" || surfaces_[k] == "は"))
                subject = k;
        Phrase out;
        if (subject == to) {
            // Of a kind of thing: "for random access files".
            Phrase kind = Segment(from, noun, false, false);
            const PathWord& head = words_[noun - 1];
            // Not one thing named (この書式, オン, the latter).
            const auto one = [&] {
                const std::string& front = kind.front().text;
                const std::string& back = kind.back().text;
                return front == "this" || front == "that" || front == "the" || front == "each" ||
                       front == "every" || back == "on" || back == "off" || back == "zero";
            };
            if (!kind.empty() && !one() && kind.back().sourceIndex == head.sourceIndex &&
                head.kind == Kind::Noun && TakesArticle(head, kind.back().text) &&
                !kind.back().text.ends_with("s")) {
                std::string& text = kind.back().text;
                const std::size_t last = text.rfind(' ') + 1;  // 0 for one word
                if (const std::vector<std::string> plural = verbForms_(text.substr(last), true);
                    !plural.empty() && !plural[0].empty())
                    text = text.substr(0, last) + plural[0];
            }
            out.push_back({"for", -1});
            Append(out, kind);
            return out;
        }
        Phrase who = Segment(from, subject, false, false);
        Phrase what = Segment(subject + 1, noun, false, false);
        if (who.empty() || what.empty()) return {};
        out.push_back({"if", -1});
        if (TakesArticle(words_[from], who.front().text)) out.push_back({"the", -1});
        Append(out, who);
        const std::string& many = who.back().text;
        out.push_back({who.front().text == "all" || (many.ends_with("s") && !many.ends_with("ss"))
                           ? "are"
                           : "is",
                       -1});
        // What it is, one of a kind: "if the value is a reference".
        const PathWord& kind = words_[subject + 1];
        if ((kind.kind == Kind::Noun || kind.kind == Kind::VerbalNoun) &&
            TakesArticle(kind, what.front().text) && what.front().text != "on" &&
            what.front().text != "off")
            out.push_back({IndefiniteArticle(what.front().text), -1});
        Append(out, what);
        return out;
    }

    struct Argument {
        std::string preposition;
        Phrase words;
        bool subject = false;
        const PathWord* head = nullptr;  // the noun the phrase ends in
        bool definite = false;           // a common noun's phrase, which takes "the"
        bool bare = false;               // no particle after it: a measure (90 度)
        bool topic = false;              // は: the subject of the sentence, not of a clause in it
        bool of = false;                 // before の and the copula's noun (関数の値です)
    };

    // The phrase with its article.
    static Phrase Determined(const Argument& arg) {
        Phrase phrase;
        if (arg.definite) phrase.push_back({"the", -1});
        Append(phrase, arg.words);
        return phrase;
    }

    // Whether a noun phrase starting with this word takes "the".
    static bool TakesArticle(const PathWord& first, const std::string& english) {
        static constexpr std::string_view kDeterminers[] = {
            "all",  "every",   "each",     "this",  "that",    "these", "those", "any",
            "some", "no",      "my",       "your",  "its",     "our",   "their", "the",
            "a",    "an",      "both",     "other", "another", "such",  "more",  "most",
            "many", "several", "multiple", "he",    "she",     "it",    "we",    "they",
            "you",  "me",      "him",      "her",   "us",      "them",  "here",  "there"};
        if (first.kind != Kind::Noun && first.kind != Kind::VerbalNoun &&
            first.kind != Kind::AdjectivalNoun && first.kind != Kind::Adjective)
            return false;
        if (english.empty() || (english[0] >= 'A' && english[0] <= 'Z')) return false;
        const std::string word = english.substr(0, english.find(' '));
        return std::find(std::begin(kDeterminers), std::end(kDeterminers), word) ==
               std::end(kDeterminers);
    }

    // A quoted name before the noun it names takes the noun's article (the
    // "Language" toolbar).
    static bool Definite(const Chunk& chunk, const std::string& english) {
        // ある read as "be" before the noun gives way to the noun (フォルダーに
        // あるファイル: "the file in the folder").
        const PathWord& first = chunk.content.size() > 1 &&
                                        chunk.content.front()->kind == Kind::Adnominal &&
                                        chunk.content.front()->english == "be"
                                    ? *chunk.content[1]
                                    : *chunk.content.front();
        return TakesArticle(first, english) ||
               (chunk.content.size() > 1 && first.kind == Kind::Literal &&
                first.english.starts_with('"') && TakesArticle(chunk.Head(), chunk.Head().english));
    }

    static void Append(Phrase& to, const Phrase& more) {
        to.insert(to.end(), more.begin(), more.end());
    }
    const std::string& Surface(const PathWord* word) const {
        return surfaces_[static_cast<std::size_t>(word - words_.data())];
    }

    std::vector<Chunk> Chunks(std::size_t from, std::size_t to) const {
        std::vector<Chunk> chunks;
        for (std::size_t i = from; i < to; ++i) {
            const PathWord& word = words_[i];
            const std::string& surface = surfaces_[i];
            if (word.kind == Kind::Mark) continue;  // a comma the clause reads across
            if (word.kind == Kind::Function) {
                if (chunks.empty()) chunks.emplace_back();
                chunks.back().ending += surface;
                continue;
            }
            // 保存中: the noun's action going on.
            if (surface == "中" && !chunks.empty() && chunks.back().ending.empty() &&
                !chunks.back().content.empty() && !chunks.back().verbal &&
                (chunks.back().Head().kind == Kind::VerbalNoun ||
                 !chunks.back().Head().verbEnglish.empty())) {
                chunks.back().ending += surface;
                continue;
            }
            // ではありません: the copula of the noun before.
            if (word.kind == Kind::Verb && word.english == "be" && !chunks.empty() &&
                !chunks.back().content.empty() &&
                (EndsWith(chunks.back().ending, "では") || EndsWith(chunks.back().ending, "で") ||
                 EndsWith(chunks.back().ending, "でも"))) {
                chunks.back().ending += surface;
                continue;
            }
            // 保存したい, 発生したため: suru's endings, whatever word the
            // dictionary made of them (したためる "write").
            if ((word.kind == Kind::Verb || word.kind == Kind::Adjective) && !chunks.empty() &&
                !chunks.back().content.empty() && chunks.back().ending.empty() &&
                (chunks.back().Head().kind == Kind::VerbalNoun ||
                 !chunks.back().Head().verbEnglish.empty()) &&
                (surface.starts_with("したい") || surface.starts_with("したく") ||
                 surface == "したため")) {
                chunks.back().ending += surface;
                chunks.back().verbal = true;
                continue;
            }
            // 正しくありません: the negation of the adjective before.
            if (word.kind == Kind::Verb && word.english == "be" && !chunks.empty() &&
                !chunks.back().content.empty() && chunks.back().ending.empty() &&
                (chunks.back().Head().kind == Kind::Adjective ||
                 chunks.back().Head().kind == Kind::Adverb) &&
                Surface(&chunks.back().Head()).ends_with("く")) {
                chunks.back().ending += surface;
                chunks.back().ending += ConjugationEnding(word.conj);
                chunks.back().verbal = chunks.back().copula = true;
                continue;
            }
            // することができます, read as one word: the potential of the verb before.
            if (word.kind == Kind::Verb && !chunks.empty() && !chunks.back().content.empty() &&
                (surface.starts_with("ことができ") || surface.starts_with("ことが出来")) &&
                (chunks.back().Head().kind == Kind::Verb || EndsWith(chunks.back().ending, "る") ||
                 (chunks.back().ending.empty() &&
                  Surface(&chunks.back().Head()).ends_with("る")))) {
                chunks.back().ending += surface;
                chunks.back().ending += ConjugationEnding(word.conj);
                chunks.back().verbal = true;
                continue;
            }
            // てもよろしい, てください: the ending of the verb before.
            if (!chunks.empty() && !chunks.back().content.empty() &&
                (EndsWith(chunks.back().ending, "て") || EndsWith(chunks.back().ending, "ても") ||
                 EndsWith(chunks.back().ending, "でも") || EndsWith(chunks.back().ending, "で")) &&
                (surface == "よろしい" || surface == "いい" || surface == "良い" ||
                 surface.starts_with("くださ") || surface.starts_with("下さ"))) {
                chunks.back().ending += surface;
                chunks.back().ending += ConjugationEnding(word.conj);
                continue;
            }
            if (word.kind == Kind::Verb && !chunks.empty() && !chunks.back().content.empty() &&
                IsLightVerb(surface) &&
                (chunks.back().ending.empty() || EndsWith(chunks.back().ending, "て") ||
                 (EndsWith(chunks.back().ending, "に") &&
                  (surface.starts_with("す") || surface.starts_with("し") ||
                   surface.starts_with("さ") || surface.starts_with("でき"))) ||
                 EndsWith(chunks.back().ending, "で") || EndsWith(chunks.back().ending, "こと") ||
                 // 移動させられません read as 移動 + さ + せられ: one causative.
                 (EndsWith(chunks.back().ending, "さ") && surface.starts_with("せ")) ||
                 EndsWith(chunks.back().ending, "たり") || EndsWith(chunks.back().ending, "だり") ||
                 EndsWith(chunks.back().ending, "ことが") ||
                 EndsWith(chunks.back().ending, "ことも") ||
                 EndsWith(chunks.back().ending, "ことは"))) {
                Chunk& chunk = chunks.back();
                chunk.ending += surface;
                chunk.ending += ConjugationEnding(word.conj);
                if (chunk.Head().kind != Kind::Noun || Has(surface, "でき")) chunk.verbal = true;
                continue;
            }
            // An adverb is a phrase of its own (前にパターンを: "before", then the pattern).
            const bool previousClosed =
                !chunks.empty() &&
                (!chunks.back().ending.empty() || chunks.back().verbal ||
                 (!chunks.back().content.empty() && chunks.back().Head().kind == Kind::Adverb &&
                  word.kind != Kind::Adverb));
            if (chunks.empty() || previousClosed) chunks.emplace_back();
            Chunk& chunk = chunks.back();
            chunk.content.push_back(&word);
            if (word.kind == Kind::Verb || word.kind == Kind::Adjective) chunk.verbal = true;
            chunk.ending += ConjugationEnding(word.conj);
        }
        // A verbal noun before suru acts as a verb.
        for (Chunk& chunk : chunks) {
            if (chunk.content.empty()) continue;
            const std::string_view e = chunk.ending;
            // 内, 中, 上 after a noun with a particle: the noun is where ("in",
            // "on").
            const bool on = Surface(chunk.content.back()) == "上";
            if (!chunk.verbal && chunk.content.size() >= 2 && !e.empty() &&
                (Surface(chunk.content.back()) == "内" || Surface(chunk.content.back()) == "中" ||
                 (on && e != "から")) &&
                NounLike(chunk.content[chunk.content.size() - 2]->kind) &&
                chunk.content[chunk.content.size() - 2]->kind != Kind::VerbalNoun &&
                (e == "の" || e == "で" || e == "に" || e == "には" || e == "では" ||
                 e == "から")) {
                chunk.content.pop_back();
                chunk.inside = !on;
                chunk.on = on;
                continue;
            }
            if (NounLike(chunk.Head().kind) && (e.starts_with("にす") || e.starts_with("にし") ||
                                                e.starts_with("にさ") || e.starts_with("にでき"))) {
                chunk.verbal = chunk.makes = true;
                continue;
            }
            // A verb's continuative read as a noun still takes ます (返します),
            // and with a verb reading た, て and ない (見た, 渡して).
            // 得られません: a verb's stem read as a noun takes られ only as a verb.
            if (chunk.Head().kind == Kind::Noun &&
                (e.starts_with("ます") || e.starts_with("ませ") || e.starts_with("まし") ||
                 e.starts_with("られ")))
                chunk.verbal = true;
            if (chunk.Head().kind == Kind::Noun && !chunk.Head().verbEnglish.empty() &&
                !e.starts_with("ため") && !e.starts_with("たび") &&
                (e.starts_with("た") || e.starts_with("て") || e.starts_with("ない") ||
                 e.starts_with("なかっ")))
                chunk.verbal = true;
            if ((chunk.Head().kind == Kind::VerbalNoun || chunk.Head().kind == Kind::Noun ||
                 chunk.Head().kind == Kind::AdjectivalNoun) &&
                (e.starts_with("し") || e.starts_with("す") || e.starts_with("さ") ||
                 e.starts_with("でき") || e.starts_with("中")))
                chunk.verbal = true;
            // A noun ending the text in です with only attributes before it
            // is a label's description (無効なパラメーターです: "Invalid
            // parameter."), said as the phrase itself.
            if (!chunk.verbal && NounLike(chunk.Head().kind) && e == "です" &&
                &chunk == &chunks.back() &&
                std::all_of(chunks.begin(), chunks.end() - 1, [](const Chunk& before) {
                    return !before.content.empty() &&
                           (before.Head().kind == Kind::Adjective ||
                            (before.Head().kind == Kind::AdjectivalNoun && before.ending == "な"));
                })) {
                chunk.ending.clear();
                continue;
            }
            if (!chunk.verbal && NounLike(chunk.Head().kind) &&
                (e.starts_with("です") || e == "だ" || e.starts_with("である") ||
                 e.starts_with("ではあり") || e.starts_with("でし") ||
                 e.starts_with("のことで")))  // Xとは…のことです: "X is …"
                chunk.verbal = chunk.copula = true;
            // 有効になります, 0 となります: what it becomes, or is.
            if (!chunk.verbal && NounLike(chunk.Head().kind) &&
                (e.starts_with("になり") || e.starts_with("となり") || e.starts_with("になっ") ||
                 e.starts_with("となっ")))
                chunk.verbal = chunk.copula = chunk.becomes = true;
        }
        std::erase_if(chunks, [](const Chunk& c) { return c.content.empty(); });
        return chunks;
    }

    // The English of the content words of a chunk, in their order.
    static Phrase Words(const Chunk& chunk) {
        Phrase phrase;
        for (const PathWord* word : chunk.content)
            if (!word->english.empty()) phrase.push_back({word->english, word->sourceIndex});
        return phrase;
    }

    // A verb in one of its forms: 0 base, 1 third person, 2 past, 3
    // participle, 4 -ing.
    // The base of a gerund the dictionary gives as a noun (処理 "processing"):
    // the verb whose -ing form it is; empty for another word.
    std::string GerundBase(const std::string& gerund) const {
        if (gerund.size() <= 6 || !gerund.ends_with("ing") || gerund.find(' ') != std::string::npos)
            return {};
        const std::string stem = gerund.substr(0, gerund.size() - 3);
        const char last = stem.back();
        // Spelling says it where it can: a doubled consonant (formatting),
        // a lost e (receiving, executing, creating).
        if (last == stem[stem.size() - 2] &&
            std::string_view("bdgmnprt").find(last) != std::string_view::npos)
            return stem.substr(0, stem.size() - 1);
        if (std::string_view("vcz").find(last) != std::string_view::npos || stem.ends_with("ut") ||
            stem.ends_with("at") || stem.ends_with("iz") || stem.ends_with("ur") ||
            stem.ends_with("as"))
            return stem + "e";
        for (const std::string& base : {stem, stem + "e"})
            if (const std::vector<std::string> forms = verbForms_(base, false);
                forms.size() >= 4 && forms[3] == gerund)
                return base;
        return {};
    }

    std::string VerbForm(const std::string& verb, int form) const {
        if (verb.empty()) return verb;
        // An action noun in a verb's place: its verb ("encrypted", not
        // "encryptioned").
        if (const std::size_t space = verb.find(' '); space != 0) {
            const std::vector<std::string> forms = verbForms_(verb.substr(0, space), false);
            // A state noun's adjective gives its forms whole ("is insufficient",
            // "the independent file").
            if (forms.size() == 5 && forms[4].starts_with("be ") && form > 0)
                return forms[static_cast<std::size_t>(form - 1)] +
                       (space == std::string::npos ? "" : verb.substr(space));
            if (forms.size() == 5)
                return VerbForm(forms[4] + (space == std::string::npos ? "" : verb.substr(space)),
                                form);
        }
        // A gerund in a verb's place: its verb's base and third person
        // ("can process", "filters").
        if (form <= 1)
            if (const std::string base = GerundBase(verb); !base.empty()) {
                if (form == 0) return base;
                const std::vector<std::string> forms = verbForms_(base, false);
                return forms.empty() || forms[0].empty() ? verb : forms[0];
            }
        if (form == 0) return verb;
        // The participle of "get" written as English writes it: "the value
        // obtained", "is obtained" (得られる).
        if (form == 3 && verb == "get") return "obtained";
        // "show or hide", "calculate and show": both verbs take the form.
        for (const std::string_view link : {" or ", " and "})
            if (const std::size_t at = verb.find(link); at != std::string::npos)
                return VerbForm(verb.substr(0, at), form) + std::string(link) +
                       VerbForm(verb.substr(at + link.size()), form);
        const std::size_t space = verb.find(' ');
        const std::string first = verb.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : verb.substr(space);
        // A gerund the dictionary gives (再読み込み "reloading") is its own -ing form.
        if (form == 4 && first.size() > 5 && first.ends_with("ing")) return verb;
        // Its past is that of the verb (processing: "processed", mapping: "mapped").
        if ((form == 2 || form == 3) && first.size() > 5 && first.ends_with("ing")) {
            // Its spelling gives the base (cutting: "cut", not "cutt").
            std::string base = GerundBase(first);
            if (base.empty()) base = first.substr(0, first.size() - 3);
            const std::vector<std::string> forms = verbForms_(base, false);
            if (forms.size() >= 4 && !forms[static_cast<std::size_t>(form - 1)].empty())
                return forms[static_cast<std::size_t>(form - 1)] + rest;
            return base + "ed" + rest;
        }
        if (first == "be") {
            static constexpr std::array<std::string_view, 5> kBe = {"be", "is", "was", "been",
                                                                    "being"};
            return std::string(kBe[static_cast<std::size_t>(form)]) + rest;
        }
        const std::vector<std::string> forms = verbForms_(first, false);
        if (forms.size() < 4 || forms[static_cast<std::size_t>(form - 1)].empty()) return verb;
        return forms[static_cast<std::size_t>(form - 1)] + rest;
    }

    // The English of the verb a chunk ends in.
    std::string VerbOf(const Chunk& chunk) const {
        const PathWord& head = chunk.Head();
        if (chunk.makes) {
            // 有効にする: "enable"; other states are made ("make ... visible").
            static constexpr std::pair<std::string_view, std::string_view> kStates[] = {
                {"有効", "enable"},   {"無効", "disable"},  {"可能", "enable"},
                {"最大", "maximize"}, {"最小", "minimize"}, {"非表示", "hide"},
                {"オン", "turn on"},  {"オフ", "turn off"}};
            for (const auto& [state, verb] : kStates)
                if (Surface(&head).starts_with(state)) return std::string(verb);
            return "make";
        }
        if (!head.verbEnglish.empty()) return head.verbEnglish;
        return head.english;
    }

    // The words of the chunk before its verb (a noun before the verbal noun).
    static Phrase Before(const Chunk& chunk) {
        Phrase phrase;
        for (std::size_t i = 0; i + 1 < chunk.content.size(); ++i)
            if (!chunk.content[i]->english.empty())
                phrase.push_back({chunk.content[i]->english, chunk.content[i]->sourceIndex});
        return phrase;
    }

    // A clause: its verb in the ending's form with its arguments.
    // A copula's noun takes the modifiers its phrase gathered before and after it.
    // XにYが含まれる: English says what holds it, "X contains Y", not "Y is
    // included in X"; a state, so no progressive (含まれている "contains").
    // Without the holder the passive stays, "is included in".
    static std::string Contains(std::vector<Argument>& args, Ending& ending,
                                const std::string& verb) {
        const auto holder = std::find_if(args.begin(), args.end(), [](const Argument& arg) {
            return !arg.subject && (arg.preposition == "to" || arg.preposition == "in") &&
                   arg.head != nullptr;
        });
        const auto held =
            std::find_if(args.begin(), args.end(), [](const Argument& arg) { return arg.subject; });
        const bool object = std::any_of(args.begin(), args.end(), [](const Argument& arg) {
            return !arg.subject && arg.preposition.empty() && arg.head != nullptr;
        });
        // What is held as the topic before the holder stays the subject
        // (XはYに含まれます "X is included in Y"); after it, は only
        // contrasts (YにXは含まれません "Y does not contain X").
        const bool heldFirst = holder != args.end() && held != args.end() && held->topic &&
                               held->head != nullptr &&
                               held->head->sourceIndex < holder->head->sourceIndex;
        if (holder == args.end() || held == args.end() || object || heldFirst ||
            std::count_if(args.begin(), args.end(),
                          [](const Argument& arg) { return arg.subject; }) != 1) {
            if (holder != args.end()) holder->preposition = "in";
            return verb;
        }
        holder->preposition.clear();
        holder->subject = true;
        held->subject = false;
        held->topic = false;
        ending.passive = false;
        ending.potential = false;
        ending.progressive = false;
        return "contain";
    }

    Phrase Clause(const Chunk& chunk, const Ending& given, std::vector<Argument> args, bool last,
                  const Phrase& complementBefore = {}, const Phrase& complementAfter = {}) const {
        const PathWord& head = chunk.Head();
        const int index = head.sourceIndex;
        // できません alone: the ending says it all.
        std::string verb = VerbOf(chunk) == "be able" ? "" : VerbOf(chunk);
        // 話せる "be able to speak": the potential of "speak".
        Ending ending = given;
        if (verb.starts_with("be able to ")) {
            verb = verb.substr(11);
            ending.potential = true;
        }
        // 使用できる, whatever gloss the dictionary gave the one word.
        if (Surface(&head).starts_with("使用でき") || Surface(&head).starts_with("利用でき")) {
            verb = "use";
            ending.potential = true;
        }
        // A menu's command is chosen (メニュー編集 → 切り取りを選択: "Choose Edit - Cut").
        if (verb == "select" && std::any_of(args.begin(), args.end(), [](const Argument& arg) {
                return !arg.subject && arg.preposition.empty() && arg.head != nullptr &&
                       arg.head->conj == "menu";
            }))
            verb = "choose";
        // A check box is selected and cleared, not turned on and off.
        if ((verb == "turn on" || verb == "turn off") &&
            std::any_of(args.begin(), args.end(), [](const Argument& arg) {
                return !arg.subject && arg.preposition.empty() && !arg.words.empty() &&
                       arg.words.back().text.ends_with("check box");
            }))
            verb = verb == "turn on" ? "select" : "clear";
        // 行った is 行く (go) with a goal and no object, 行う (perform) otherwise.
        if (verb == "perform" && Surface(&head).starts_with("行っ") &&
            std::any_of(args.begin(), args.end(),
                        [](const Argument& arg) { return arg.preposition == "to"; }) &&
            std::none_of(args.begin(), args.end(), [](const Argument& arg) {
                return !arg.subject && arg.preposition.empty() && arg.head != nullptr;
            }))
            verb = "go";
        const int verbIndex = chunk.makes && verb == "make" ? -1 : index;
        Phrase subjects;
        Phrase objects;
        Phrase measures;    // 90 度: after the object (Rotate the image 90 degrees)
        Phrase adverbials;  // before X, after X: after the object too
        Phrase others;
        // "Failed to install the package": the verbal noun of the goal is the
        // verb after "to".
        if (verb == "fail" && ending.past) {
            for (Argument& arg : args) {
                if (arg.preposition != "to" || arg.head == nullptr ||
                    (arg.head->kind != Kind::VerbalNoun && arg.head->kind != Kind::Noun))
                    continue;
                // The noun the phrase is about becomes the verb, what it is of
                // its object.
                Phrase rest = arg.words;
                const auto head = std::find_if(rest.begin(), rest.end(), [&](const EnglishWord& w) {
                    return w.sourceIndex == arg.head->sourceIndex && w.text == arg.head->english;
                });
                if (head != rest.end()) rest.erase(head);
                if (!rest.empty() && rest.front().text == "of") rest.erase(rest.begin());
                arg.words = {
                    {arg.head->verbEnglish.empty() ? arg.head->english : arg.head->verbEnglish,
                     arg.head->sourceIndex}};
                // "to connect to the server": the article after the preposition.
                if (!rest.empty() && rest.front().text == "to") {
                    arg.words.push_back(rest.front());
                    rest.erase(rest.begin());
                }
                if (!rest.empty() && arg.definite && rest.front().text != "the")
                    arg.words.push_back({"the", -1});
                Append(arg.words, rest);
                arg.definite = false;
            }
        }
        if ((verb == "include" && ending.passive) || verb == "be included")
            verb = Contains(args, ending, verb);
        for (Argument& arg : args)
            if (!arg.subject && arg.words.size() == 1)
                arg.words.front().text = ObjectForm(arg.words.front().text);
        // ある with its subject: "There is ...", what is there new to the reader.
        const bool there =
            verb == "be" && !chunk.copula && !ending.negative && !ending.question &&
            std::any_of(args.begin(), args.end(), [](const Argument& arg) { return arg.subject; });
        for (Argument& arg : args) {
            if (arg.subject && (verb == "occur" || there) && arg.definite && !arg.words.empty()) {
                // What occurs is new to the reader: "An error occurred".
                subjects.push_back({IndefiniteArticle(arg.words.front().text), -1});
                Append(subjects, arg.words);
            } else if (arg.subject) {
                Append(subjects, Determined(arg));
            } else if (arg.preposition.empty() && arg.bare && !arg.words.empty() &&
                       (arg.words.size() > 1 ||
                        arg.words.front().text.find(' ') != std::string::npos) &&
                       arg.words.front().text[0] >= '0' && arg.words.front().text[0] <= '9') {
                Append(measures, arg.words);
            } else if (arg.preposition.empty() && arg.head == nullptr && !arg.words.empty() &&
                       (arg.words.front().text == "before" || arg.words.front().text == "after" ||
                        arg.words.front().text == "when" ||
                        arg.words.front().text == "if necessary")) {
                Append(adverbials, arg.words);
            } else if (arg.preposition.empty()) {
                // XとYを切り替える: "switch between X and Y".
                if (verb == "switch" &&
                    std::any_of(arg.words.begin(), arg.words.end(),
                                [](const EnglishWord& w) { return w.text == "and"; }))
                    objects.push_back({"between", -1});
                Append(objects, Determined(arg));
            } else {
                // に of a place where something is shown or made: "in".
                static constexpr std::string_view kIn[] = {"show",  "display", "draw",   "print",
                                                           "write", "search",  "appear", "find"};
                const bool in =
                    arg.preposition == "to" &&
                    (there || std::find(std::begin(kIn), std::end(kIn), verb) != std::end(kIn));
                // に of where text is typed, "in"; of what goes inside, "into";
                // of a use, "for".
                const bool typed = arg.preposition == "to" && (verb == "enter" || verb == "type");
                const bool into = arg.preposition == "to" &&
                                  (verb == "insert" || verb == "paste" || verb == "import");
                const bool use = arg.preposition == "to" && verb == "use" && arg.head != nullptr &&
                                 arg.head->kind == Kind::Noun;
                others.push_back({in || typed ? "in"
                                  : into      ? "into"
                                  : use       ? "for"
                                              : arg.preposition,
                                  -1});
                Append(others, Determined(arg));
            }
        }
        Phrase out;
        const auto words = [&out](std::initializer_list<std::string_view> list) {
            for (const std::string_view word : list) out.push_back({std::string(word), -1});
        };
        // 利用できません of a thing: "X is not available"; with an object the
        // reader cannot use it.
        const bool usable = verb == "use" && ending.potential && !ending.question &&
                            !ending.request && !ending.sure && !ending.passive && !ending.want &&
                            std::none_of(args.begin(), args.end(), [](const Argument& arg) {
                                return !arg.subject && arg.preposition.empty() && arg.head;
                            });
        if (usable && !Has(chunk.ending, "こと") &&
            (ending.negative ? !subjects.empty() || args.empty()
                             : args.size() == 1 && !subjects.empty())) {
            const bool many = ManySubject(subjects);
            Append(out, subjects);
            if (!subjects.empty())
                words({ending.past ? (many ? "were" : "was") : (many ? "are" : "is")});
            if (ending.negative) words({"not"});
            out.push_back({"available", index});
            Append(out, adverbials);
            Append(out, others);
            return out;
        }
        if (there && last) {
            const bool many = ManySubject(subjects);
            words({"there", ending.past ? (many ? "were" : "was") : (many ? "are" : "is")});
            Append(out, subjects);
            Append(out, adverbials);
            Append(out, others);
            return out;
        }
        // A plain past sentence of prose without its subject tells what the
        // writer did (本を書いた。 "I wrote the book.").
        if (last && subjects.empty() && fullStop_ && ending.past && !ending.negative &&
            !ending.passive && !ending.potential && !ending.progressive && !ending.question &&
            !Has(chunk.ending, "まし") && !chunk.copula && earlierClauses_ == 0 &&
            !(head.kind == Kind::Adjective || head.kind == Kind::AdjectivalNoun))
            subjects.push_back({"I", -1});
        const bool adjective = head.kind == Kind::Adjective || head.kind == Kind::AdjectivalNoun;
        if (chunk.becomes && !ending.question && !ending.potential) {
            // 有効になります: "is enabled"; 0 となります: "is 0"; else "becomes".
            const std::string& state = Surface(&head);
            const bool enabled = state == "有効" || state == "無効";
            const bool is = enabled || head.kind == Kind::Literal || state == "オン" ||
                            state == "オフ" || std::string_view(chunk.ending).starts_with("と");
            const bool many = ManySubject(subjects);
            Append(out, subjects.empty() && fullStop_ ? Phrase{{"it", -1}} : subjects);
            // 変更になりました: the action done, "was changed".
            const bool done = !head.verbEnglish.empty();
            if (is || done || ending.negative)
                words({ending.past ? (many ? "were" : "was") : (many ? "are" : "is")});
            else
                words({ending.past ? "became" : many ? "become" : "becomes"});
            if (ending.negative) words({"not"});
            if (done) {
                out.push_back({VerbForm(head.verbEnglish, 3), index});
                Append(out, objects);
            } else if (enabled) {
                out.push_back({state == "有効" ? "enabled" : "disabled", index});
                Append(out, objects);
            } else {
                // What came before の is part of the name (ビューの名前: "view name").
                Append(out, objects);
                Append(out, Words(chunk));
            }
            Append(out, adverbials);
            Append(out, others);
            return out;
        }
        if ((adjective && !chunk.makes) || chunk.copula) {
            // A noun or an adjective: "X is Y".
            Append(out, subjects);
            if (!subjects.empty()) words({ending.past ? "was" : "is"});
            if (ending.negative) words({"not"});
            Phrase complement = Words(chunk);
            // 正しくない: the adverb's adjective ("correctly": "correct").
            if (head.kind == Kind::Adverb && !complement.empty() &&
                complement.back().text.ends_with("ly") &&
                complement.back().text.find(' ') == std::string::npos)
                complement.back().text.resize(complement.back().text.size() - 2);
            auto of =
                std::find_if(args.begin(), args.end(), [](const Argument& arg) { return arg.of; });
            // 任意の数字です: an attribute stands before the noun, "an optional number".
            Phrase attributes;
            const Argument* attribute = nullptr;
            // Not an action's noun in -ing (描画の: "of the drawing").
            if (of != args.end() && ((Attributive(of->words) &&
                                      (of->head == nullptr || of->head->verbEnglish.empty())) ||
                                     Adjectival(of->words))) {
                attributes = of->words;
                attribute = &*of;
                of = args.end();
            }
            // 不正なファイルです: an adjectival noun, the one phrase before the
            // copula's noun but its subject, is its attribute ("an invalid
            // file").
            if (attributes.empty() && of == args.end() && complementBefore.empty() &&
                complementAfter.empty()) {
                const Argument* only = nullptr;
                int others = 0;
                for (const Argument& arg : args)
                    if (!arg.subject && !arg.topic) {
                        ++others;
                        only = &arg;
                    }
                // One word, or two joined (unknown or invalid).
                const Phrase& w = others == 1 ? only->words : Phrase();
                const bool oneAttribute =
                    w.size() == 1 || (w.size() == 3 && (w[1].text == "or" || w[1].text == "and"));
                if (oneAttribute && only->preposition.empty() && only->head != nullptr &&
                    only->head->kind == Kind::AdjectivalNoun) {
                    attributes = only->words;
                    attribute = only;
                }
            }
            // A label without a subject keeps the compound (スワップファイルの
            // サイズです: "Swap file size"); one with words of its own reads "of"
            // (解析するウィンドウの半径: "Radius of the window to parse").
            if (of != args.end() && subjects.empty()) {
                const bool simple =
                    of->words.size() <= 3 &&
                    std::all_of(of->words.begin(), of->words.end(), [](const EnglishWord& w) {
                        return w.sourceIndex >= 0 && w.text.find(' ') == std::string::npos;
                    });
                if (!fullStop_ && simple) {
                    attributes = of->words;
                    attribute = &*of;
                }
                if (fullStop_ || simple) of = args.end();
            }
            Phrase modifiers = complementBefore;
            Append(modifiers, attributes);
            // What the subject is: "the value of the function", "an integer
            // indicating the month".
            const Phrase& leading = modifiers.empty() ? complement : modifiers;
            if (chunk.copula && !subjects.empty() && !complement.empty() &&
                (of != args.end() || !complementAfter.empty() || !modifiers.empty()) &&
                TakesArticle(head, leading.front().text))
                out.push_back(
                    {of != args.end() ? "the" : IndefiniteArticle(leading.front().text), -1});
            Append(out, modifiers);
            Append(out, complement);
            Append(out, complementAfter);
            if (of != args.end() || !attributes.empty()) {
                if (of != args.end()) {
                    out.push_back({"of", -1});
                    Append(out, Determined(*of));
                }
                objects.clear();
                for (const Argument& arg : args)
                    if (!arg.subject && arg.preposition.empty() && !arg.of && &arg != attribute)
                        Append(objects, Determined(arg));
            }
            Append(out, objects);
            Append(out, adverbials);
            Append(out, others);
            return out;
        }
        // A noun before the verbal noun is its object (ファイル保存).
        Phrase before = Before(chunk);
        // But a number before it is its measure (90 度回転: "rotate 90 degrees").
        if (before.size() > 1 && !before.front().text.empty() && before.front().text[0] >= '0' &&
            before.front().text[0] <= '9') {
            Append(measures, before);
            before.clear();
        }
        before.insert(before.end(), objects.begin(), objects.end());
        objects = std::move(before);
        if (chunk.makes && verb == "make" && !head.english.empty())
            objects.push_back({head.english, index});
        Append(objects, measures);
        Append(objects, adverbials);
        Append(objects, others);
        const auto verbAt = [&](int form) {
            if (!verb.empty()) out.push_back({VerbForm(verb, form), verbIndex});
        };
        const auto subjectsAsObjects = [&] {
            Phrase all = subjects;
            Append(all, objects);
            Append(out, all);
        };
        if (!last && ending.negative && ending.potential && !ending.must && !ending.causative) {
            // 保存できない場合: "if you cannot save".
            Append(out, subjects);
            out.push_back(
                {ending.past ? "could not" : "cannot", subjects.empty() ? verbIndex : -1});
            verbAt(0);
            Append(out, objects);
            return out;
        }
        if (!last && ending.potential && !ending.negative && !ending.must && !ending.causative &&
            !ending.passive && !Has(chunk.ending, "までき") &&
            (EndsWith(chunk.ending, "ように") || Has(chunk.ending, "ようにし") ||
             Has(chunk.ending, "ようにす") || EndsWith(chunk.ending, "ば") ||
             EndsWith(chunk.ending, "たら") || EndsWith(chunk.ending, "と") ||
             EndsWith(chunk.ending, "場合"))) {
            // 印刷できるように, 保存できる場合: "so that you can print", "if you can save".
            Append(out, subjects);
            out.push_back({ending.past ? "could" : "can", subjects.empty() ? verbIndex : -1});
            verbAt(0);
            Append(out, objects);
            return out;
        }
        if (!last && (ending.passive || (ending.negative && !ending.potential && !ending.must)) &&
            !ending.causative) {
            // A clause before the main one keeps its voice and negation
            // (使われていないため: "because it is not used", 保存しない場合: "if
            // you do not save").
            const bool many = ManySubject(subjects);
            if (ending.passive) {
                Append(out, subjects);
                if (subjects.empty()) words({"it"});
                words({ending.past ? (many ? "were" : "was") : (many ? "are" : "is")});
                if (ending.negative) words({"not"});
                verbAt(3);
            } else {
                Append(out, subjects);
                out.push_back({ending.past                ? "did"
                               : many || subjects.empty() ? "do"
                                                          : "does",
                               subjects.empty() ? verbIndex : -1});
                words({"not"});
                verbAt(0);
            }
            Append(out, objects);
            return out;
        }
        if (!last) {
            // A command before it makes the sentence's last verb one too.
            if (subjects.empty()) ++earlierClauses_;
            Append(out, subjects);
            verbAt(subjects.empty() ? 0 : (ending.past ? 2 : ManySubject(subjects) ? 0 : 1));
            Append(out, objects);
            return out;
        }
        if (ending.causative && !ending.sure && !ending.question) {
            // ユーザーに選択させます: "let the user select", when a person is
            // the goal of に; else the causative is the verb's own action
            // (反転させます: "flip").
            const auto causee = std::find_if(args.begin(), args.end(), [](const Argument& arg) {
                static constexpr std::string_view kPeople[] = {
                    "user",     "users", "people", "person", "child", "children", "student",
                    "students", "him",   "her",    "them",   "me",    "us",       "you"};
                return arg.preposition == "to" && arg.words.size() == 1 &&
                       std::find(std::begin(kPeople), std::end(kPeople), arg.words.front().text) !=
                           std::end(kPeople);
            });
            if (causee != args.end()) {
                words({"let"});
                Append(out, Determined(*causee));
                verbAt(0);
                Append(out, Before(chunk));
                for (const Argument& arg : args) {
                    if (&arg == &*causee || arg.subject) continue;
                    if (!arg.preposition.empty()) out.push_back({arg.preposition, -1});
                    Append(out, Determined(arg));
                }
                return out;
            }
        }
        if (ending.may || ending.should || (ending.want && !ending.question)) {
            // Modality: "may", "should", "want to"; without a subject the
            // reader should, the writer wants.
            if (subjects.empty())
                words({ending.want                       ? (fullStop_ ? "I" : "")
                       : ending.may && !ending.potential ? "it"
                                                         : "you"});
            else
                Append(out, subjects);
            if (ending.want)
                words({ManySubject(subjects) || subjects.empty() ? "want" : "wants", "to"});
            else
                words({ending.may ? "may" : "should"});
            if (ending.negative) words({"not"});
            // 使用できない場合があります: "you may not be able to use".
            if (ending.potential && !ending.want && verb != "be") words({"be", "able", "to"});
            const bool passive = ending.passive && !ending.potential;
            if (passive) words({"be"});
            verbAt(passive ? 3 : 0);
            Append(out, objects);
            std::erase_if(out, [](const EnglishWord& w) { return w.text.empty(); });
            return out;
        }
        if (ending.sure) {
            words({"are", "you", "sure", "you", "want", "to"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.question && !ending.negative) {
            words({"do", "you", "want", "to"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.request && ending.negative) {
            words({"do", "not"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.request) {
            words({"please"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.must && ending.passive) {
            Append(out, subjects.empty() ? Phrase{{"it", -1}} : subjects);
            words({"must", "be"});
            verbAt(3);
            Append(out, objects);
        } else if (ending.must) {
            words({"you", "must"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.negative && ending.passive) {
            // Without its subject a message says "Not saved", prose "It is not saved."
            Append(out, subjects);
            if (subjects.empty() && fullStop_) words({"it"});
            if (!subjects.empty() || fullStop_)
                words({ending.past ? (ManySubject(subjects) ? "were" : "was")
                                   : (ManySubject(subjects) ? "are" : "is")});
            words({"not"});
            verbAt(3);
            Append(out, objects);
        } else if (ending.negative && (verb == "be" || verb == "exist" || verb == "there is" ||
                                       (verb == "contain" && !subjects.empty()))) {
            if (verb == "exist" || verb == "contain") {
                // "The function does not exist", "Does not exist", "The file
                // does not contain it".
                Append(out, subjects);
                words({ending.past ? "did" : ManySubject(subjects) ? "do" : "does", "not", verb});
                Append(out, objects);
                Append(out, adverbials);
                Append(out, others);
                return out;
            }
            // フォルダーにファイルはありません: "No file in the folder", what is
            // missing first, then where.
            words({"no"});
            for (const Argument& arg : args)
                if (arg.subject || arg.preposition.empty()) Append(out, arg.words);
            for (const Argument& arg : args) {
                if (arg.subject || arg.preposition.empty()) continue;
                out.push_back({arg.preposition == "to" ? "in" : arg.preposition, -1});
                Append(out, Determined(arg));
            }
        } else if (ending.negative && !ending.potential && !ending.past &&
                   !Has(chunk.ending, "ませ")) {
            // A plain negative: an option not to act (変換しない).
            words({"do", "not"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.negative) {
            words({ending.past ? "could" : "cannot"});
            if (ending.past) words({"not"});
            verbAt(0);
            subjectsAsObjects();
        } else if (ending.progressive && !ending.passive) {
            Append(out, subjects);
            if (!subjects.empty()) words({ManySubject(subjects) ? "are" : "is"});
            // 壊れている: the state, "is broken".
            if (verb.starts_with("be ") && !subjects.empty())
                out.push_back({verb.substr(3), verbIndex});
            else
                verbAt(4);
            Append(out, objects);
        } else if (ending.passive) {
            Append(out, subjects);
            if (!subjects.empty())
                words({ending.past ? (ManySubject(subjects) ? "were" : "was")
                                   : (ManySubject(subjects) ? "are" : "is")});
            verbAt(3);
            Append(out, objects);
        } else if (ending.past) {
            Append(out, subjects);
            verbAt(2);
            Append(out, objects);
        } else if (ending.potential) {
            // 配置は変更できます: a thing with no object after it is what
            // the reader acts on, "you can change the arrangement".
            const bool actedOn = ActedOn(args, verb) && !chunk.ending.starts_with("と");
            // この関数は文字も処理できます: the topic acts on the other subject,
            // "this function can process characters".
            const auto topic = std::find_if(args.begin(), args.end(),
                                            [](const Argument& arg) { return arg.topic; });
            const bool topicActs =
                topic != args.end() && !ActsOnNothing(verb) &&
                std::count_if(args.begin(), args.end(),
                              [](const Argument& arg) { return arg.subject; }) == 2 &&
                std::none_of(args.begin(), args.end(), [](const Argument& arg) {
                    return !arg.subject && arg.preposition.empty() && arg.head != nullptr;
                });
            if (topicActs) {
                subjects = Determined(*topic);
                for (const Argument& arg : args)
                    if (arg.subject && !arg.topic) {
                        Phrase object = Determined(arg);
                        object.insert(object.end(), objects.begin(), objects.end());
                        objects = std::move(object);
                    }
            }
            Append(out, subjects.empty() || actedOn ? Phrase{{"you", -1}} : subjects);
            words({"can"});
            // することもできる: one more way to do it.
            if (Has(chunk.ending, "ことも")) words({"also"});
            verbAt(0);
            if (actedOn) Append(out, subjects);
            Append(out, objects);
        } else if (verb == "use" && !subjects.empty() && ActedOn(args, verb) &&
                   std::any_of(args.begin(), args.end(),
                               [](const Argument& arg) { return arg.topic; })) {
            // 絶対参照は…場合に使用します: the topic is what is used, "the
            // absolute reference is used".
            Append(out, subjects);
            words({ManySubject(subjects) ? "are" : "is"});
            verbAt(3);
            Append(out, objects);
        } else {
            Append(out, subjects);
            // A polite sentence with its full stop describes (Returns the
            // value.); without it the text is a command (Return the value).
            // Instructions stay commands (Click the button.).
            static constexpr std::string_view kInstructions[] = {
                "click", "double-click", "right-click", "select", "choose", "enter", "type",
                "press", "drag",         "drop",        "tap",    "see",    "note"};
            const bool describes = fullStop_ && earlierClauses_ == 0 && Has(chunk.ending, "ます") &&
                                   std::find(std::begin(kInstructions), std::end(kInstructions),
                                             verb) == std::end(kInstructions);
            verbAt((subjects.empty() && !describes) || ManySubject(subjects) ? 0 : 1);
            Append(out, objects);
        }
        return out;
    }

    // Verbs of a state or a move that take no object (be broken, exist, go).
    static bool ActsOnNothing(const std::string& verb) {
        static constexpr std::string_view kIntransitive[] = {
            "access", "connect", "move",    "go",      "come", "return",  "respond",
            "belong", "exist",   "occur",   "work",    "run",  "proceed", "continue",
            "jump",   "switch",  "log in",  "log on",  "wait", "appear",  "participate",
            "refer",  "scroll",  "operate", "succeed", "fail", "differ",  "change over"};
        return verb.empty() || verb == "be" || verb.starts_with("be ") ||
               std::find(std::begin(kIntransitive), std::end(kIntransitive), verb) !=
                   std::end(kIntransitive);
    }

    // Whether the subject of a verb that could take an object is what the
    // verb acts on, as with できる (ファイルが削除できます): no object beside
    // it, no person, no verb that acts on nothing.
    static bool ActedOn(const std::vector<Argument>& args, const std::string& verb) {
        static constexpr std::string_view kPeople[] = {"user",
                                                       "users",
                                                       "you",
                                                       "I",
                                                       "we",
                                                       "they",
                                                       "he",
                                                       "she",
                                                       "it",
                                                       "people",
                                                       "person",
                                                       "administrator",
                                                       "administrators"};
        if (ActsOnNothing(verb)) return false;
        bool subject = false;
        for (const Argument& arg : args) {
            if (!arg.subject && arg.preposition.empty() && arg.head != nullptr) return false;
            if (!arg.subject) continue;
            if (subject || arg.words.empty() || arg.head == nullptr ||
                std::find(std::begin(kPeople), std::end(kPeople), arg.words.back().text) !=
                    std::end(kPeople))
                return false;
            subject = true;
        }
        return subject;
    }

    // Whether a verbal noun after の names what happens to or comes of the
    // thing before it, not an order to act on it: a heading keeps the noun
    // (カーソルの点滅 "cursor blinking", ツールの出力 "tool output").
    static bool NamesAnEvent(const std::string& verb) {
        static constexpr std::string_view kEvents[] = {
            "blink",     "flash", "compress", "receive", "distribute", "recommend",
            "output",    "warn",  "support",  "blend",   "process",    "handle",
            "calculate", "list",  "arrange",  "fill",    "improve"};
        return std::find(std::begin(kEvents), std::end(kEvents), verb) != std::end(kEvents);
    }

    // Whether a noun names its verb's action (切り替え "switch", 扱い
    // "treatment"), not a thing of its own (見出し "heading", not "find out"):
    // only then does a heading ending in it read as a command.
    static bool ActionNoun(const PathWord& word) {
        const std::string& verb = word.verbEnglish;
        if (verb.empty() || word.english.empty()) return false;
        const std::string stem =
            verb.size() > 3 && verb.back() == 'e' ? verb.substr(0, verb.size() - 1) : verb;
        return word.english.starts_with(stem);
    }

    // A pronoun as the object of a verb or a preposition.
    static std::string ObjectForm(const std::string& word) {
        static constexpr std::pair<std::string_view, std::string_view> kObjects[] = {
            {"I", "me"}, {"he", "him"}, {"she", "her"}, {"we", "us"}, {"they", "them"}};
        for (const auto& [subject, object] : kObjects)
            if (word == subject) return std::string(object);
        return word;
    }

    // Whether a subject takes the verb's plural form (I, you, we, they, A and
    // B, a plural noun: "The settings are deleted").
    static bool ManySubject(const Phrase& subject) {
        if (subject.empty()) return false;
        if (subject.size() == 1) {
            const std::string& word = subject.front().text;
            if (word == "I" || word == "you" || word == "we" || word == "they") return true;
        }
        // The head noun ends the phrase unless a preposition or an
        // infinitive follows it; "and" before that joins two heads.
        const auto of = std::find_if(subject.begin(), subject.end(), [](const EnglishWord& w) {
            for (const std::string_view after :
                 {"of", "to", "in", "for", "with", "from", "by", "on"})
                if (w.text == after) return true;
            return false;
        });
        if (std::any_of(subject.begin(), of, [](const EnglishWord& w) { return w.text == "and"; }))
            return true;
        const std::string& head = (of == subject.begin() ? subject.back() : *(of - 1)).text;
        if (head.size() < 4 || head.find(' ') != std::string::npos || head[0] < 'a' ||
            head[0] > 'z')
            return false;
        for (const std::string_view end : {"ss", "us", "is", "ics", "news"})
            if (head.ends_with(end)) return false;
        return head.ends_with("s");
    }

    // The adverb of an adjective (horizontal: horizontally).
    static std::string Adverb(const std::string& adjective) {
        if (adjective.ends_with("ly")) return adjective;
        if (adjective.ends_with("ic")) return adjective + "ally";
        if (adjective.ends_with("le")) return adjective.substr(0, adjective.size() - 1) + "y";
        if (adjective.ends_with("y") && adjective.size() > 2)
            return adjective.substr(0, adjective.size() - 1) + "ily";
        return adjective + "ly";
    }

    // Whether a noun phrase before の makes the noun after it plural (すべての,
    // 複数の, 3 個の).
    static bool Plural(const Phrase& modifier) {
        if (modifier.size() != 1) return false;
        const std::string& word = modifier.front().text;
        if (word == "all" || word == "multiple" || word == "several" || word == "many" ||
            word == "various" || NumberWord(word) > 1 || word.ends_with(" or more"))
            return true;
        return !word.empty() &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
               word != "1";
    }

    // Whether a one-word phrase is an adjective by its ending (optional, active).
    static bool Adjectival(const Phrase& modifier) {
        if (modifier.size() != 1 || modifier.front().text.find(' ') != std::string::npos)
            return false;
        const std::string& word = modifier.front().text;
        for (const std::string_view end : {"al", "ive", "ous", "ary", "ible", "able", "ic"})
            if (word.size() > end.size() + 2 && word.ends_with(end)) return true;
        return false;
    }

    // Whether a noun phrase before の reads as an attribute before the noun
    // (次の行: "the next line", not "the line of the next").
    static bool Attributive(const Phrase& modifier) {
        if (modifier.size() != 1) return false;
        const std::string& word = modifier.front().text;
        // So do numbers (1 つの: "one").
        if (NumberWord(word) > 0 || (!word.empty() && word[0] >= '0' && word[0] <= '9') ||
            word.ends_with(" or more"))
            return true;
        // Participles describe the noun too (既存の: "existing").
        if (word.find(' ') == std::string::npos && (word.ends_with("ing") || word.ends_with("ed")))
            return true;
        return IsAttributeWord(word);
    }

    // Whether ため after a clause gives its reason (発生したため, 使われていないため,
    // 大きいため: "because"), not its purpose (保存するため: "to save").
    static bool ReasonTame(std::string_view e, const Chunk& chunk) {
        if (!e.ends_with("ため") && !e.ends_with("ために")) return false;
        e = e.substr(0, e.rfind("ため"));
        return chunk.Head().kind == Kind::Adjective || chunk.copula || e.ends_with("た") ||
               e.ends_with("だ") || e.ends_with("ない") || e.ends_with("いる") ||
               e.ends_with("ある") || e.ends_with("の");
    }

    // The chunks of 必要があります, 必要です (or of `noun` in their place)
    // closing the piece after chunk `at`: how many, or 0.
    std::size_t NeedAfter(const std::vector<Chunk>& chunks, std::size_t at,
                          std::string_view noun = "必要") const {
        if (at + 1 >= chunks.size() || chunks[at + 1].content.size() != 1 ||
            Surface(&chunks[at + 1].Head()) != noun)
            return 0;
        const std::string& e = chunks[at + 1].ending;
        // 場合です is when it happens, not that it may.
        const bool copula = noun != "場合" && (e.starts_with("です") || e == "だ");
        if (at + 2 == chunks.size() && (e.starts_with("があ") || e.starts_with("もあ") || copula))
            return 1;
        if (at + 3 == chunks.size() && (e == "が" || e == "は" || e == "も") &&
            chunks[at + 2].content.size() == 1 && chunks[at + 2].Head().english == "be")
            return 2;
        return 0;
    }

    // 必要がある場合, 必要があるとき from chunk `at`: "if" or "when"; empty
    // for other chunks.
    std::string_view NeedWhen(const std::vector<Chunk>& chunks, std::size_t at) const {
        if (at + 1 >= chunks.size() || chunks[at].content.size() != 1 ||
            Surface(&chunks[at].Head()) != "必要" || chunks[at].ending != "が" ||
            chunks[at + 1].content.size() != 2 || Surface(chunks[at + 1].content[0]) != "ある" ||
            chunks[at + 1].ending == "が" || chunks[at + 1].ending == "も")  // 場合もあります
            return {};
        const std::string& when = Surface(&chunks[at + 1].Head());
        return when == "場合" ? "if" : when == "とき" || when == "際" ? "when" : "";
    }

    // Whether a clause's arguments have a subject or an object besides its
    // topics, so that a topic can be the main clause's.
    static bool OwnWords(const std::vector<Argument>& args) {
        return std::any_of(args.begin(), args.end(), [](const Argument& arg) {
            return !arg.topic && arg.head != nullptr && (arg.subject || arg.preposition.empty());
        });
    }

    // The topics (は) of `args`, taken out of them when `take`: the sentence's,
    // not those of a condition before its main clause.
    static std::vector<Argument> TakeTopics(std::vector<Argument>& args, bool take) {
        std::vector<Argument> topics;
        for (auto arg = args.begin(); take && arg != args.end();)
            if (arg->topic) {
                topics.push_back(std::move(*arg));
                arg = args.erase(arg);
            } else {
                ++arg;
            }
        return topics;
    }

    // Whether the 必要 after chunk `at` is denied (必要はありません).
    bool NoNeedAfter(const std::vector<Chunk>& chunks, std::size_t at) const {
        const std::string& e = chunks[at + NeedAfter(chunks, at)].ending;
        return Has(e, "ませ") || Has(e, "ない");
    }

    // The English of 前に, 後で, 際に as a chunk after a clause or a noun
    // ("before", "after", "when"); empty for another chunk.
    std::string_view TimeRelation(const Chunk& chunk) const {
        if (chunk.content.size() != 1) return {};
        const std::string text = Surface(&chunk.Head()) + chunk.ending;
        for (const auto& [japanese, english] :
             std::initializer_list<std::pair<std::string_view, std::string_view>>{
                 {"前に", "before"},
                 {"前には", "before"},
                 {"前は", "before"},
                 {"前", "before"},
                 {"後", "after"},
                 {"後に", "after"},
                 {"後で", "after"},
                 {"後には", "after"},
                 {"あとで", "after"},
                 {"際に", "when"},
                 {"際には", "when"},
                 {"際は", "when"},
                 {"際", "when"}})
            if (text == japanese) return english;
        return {};
    }

    // Whether a chunk is an adjective of the attributes that tell one thing
    // from another (シートの新しい名前: "the new name of the sheet"), which has
    // no subject of its own.
    static bool NewOrOld(const Chunk& chunk) {
        return chunk.Head().kind == Kind::Adjective && chunk.content.size() == 1 &&
               Attributive({{chunk.Head().english, -1}}) && chunk.ending.empty();
    }

    // Whether a clause's ending joins it to the next as a step (開いて, 選択したり).
    static bool ChainLink(std::string_view e) {
        return EndsWith(e, "たり") || EndsWith(e, "だり") ||
               ((EndsWith(e, "て") || EndsWith(e, "で")) && !EndsWith(e, "ことで") &&
                !EndsWith(e, "ないで") && !EndsWith(e, "なくて") && !EndsWith(e, "ては") &&
                !EndsWith(e, "では"));
    }

    // A clause ending in a conjunctive particle before a mark.
    static bool Conjunctive(std::string_view e) {
        for (const std::string_view end :
             {"ば",     "たら", "と", "場合", "ので", "から", "ながら", "には", "ために", "ため",
              "ように", "て",   "で", "が",   "けど", "し",   "るか",   "すか", "たり",   "だり"})
            if (EndsWith(e, end)) return true;
        return false;
    }

    Phrase Segment(std::size_t from, std::size_t to, bool questionMark, bool final) const {
        const std::vector<Chunk> chunks = Chunks(from, to);
        Phrase out;
        // A topic a condition before the comma left to this piece's main clause.
        std::vector<Argument> pending = std::move(carried_);
        carried_.clear();
        Phrase noun;         // the noun phrase being built
        Phrase before;       // modifiers of the next noun
        Phrase after;        // clauses after the next noun
        Phrase trailing;     // clauses after the main one
        std::string joiner;  // the word that joins the next noun to `noun`
        bool joining = false;
        // In a sentence A の B reads "B of A"; a heading keeps the compound.
        bool ofJoin = false;
        bool toJoin = false;  // A への B: "B to A" (PDF へのエクスポート "export to PDF")
        std::string_view toWord;  // "to", or "for" after のための
        bool each = false;        // 行ごとに: "for each row"
        // XのすべてのY: "all Ys of X", the quantifier leads the whole phrase.
        EnglishWord quantifier;
        const bool withClause =
            std::any_of(chunks.begin(), chunks.end(), [](const Chunk& c) { return c.verbal; });
        const PathWord* nounHead = nullptr;
        bool definite = false;
        const auto closeNoun = [&](std::string preposition, bool subject, bool topic = false) {
            if (!quantifier.text.empty()) noun.insert(noun.begin(), std::move(quantifier));
            quantifier = {};
            if (!noun.empty())
                pending.push_back({std::move(preposition), std::move(noun), subject, nounHead,
                                   definite, false, topic});
            noun.clear();
            joining = false;
        };
        for (std::size_t c = 0; c < chunks.size(); ++c) {
            const Chunk& chunk = chunks[c];
            const bool atEnd = c + 1 == chunks.size();
            const bool last = atEnd && (final || !chunk.verbal || !Conjunctive(chunk.ending));
            const bool nextVerbal = !atEnd && chunks[c + 1].verbal;
            const Kind kind = chunk.Head().kind;
            // A verbal noun closing a heading after its case arguments reads
            // as a command (オブジェクトを整列: "Align objects").
            // A noun after an object (を) is such a verbal noun too.
            const bool object =
                std::any_of(pending.begin(), pending.end(), [](const Argument& arg) {
                    return !arg.subject && arg.preposition.empty() && arg.head != nullptr;
                });
            const bool command =
                last && chunk.ending.empty() && !joining && kind != Kind::Literal &&
                (((kind == Kind::VerbalNoun || ActionNoun(chunk.Head())) &&
                  (saveAs_ || std::any_of(pending.begin(), pending.end(),
                                          [](const Argument& arg) { return !arg.subject; }))) ||
                 object);
            if (chunk.verbal || command) {
                Ending ending = ReadEnding(chunk.ending, last && questionMark);
                // 選択するか、: one of two choices, no question.
                const bool choice =
                    !last && (EndsWith(chunk.ending, "るか") || EndsWith(chunk.ending, "すか"));
                if (choice) ending.question = false;
                // 編集できるようにします closing the sentence: what the action
                // lets the reader do, "so that you can edit" after the steps
                // before it, "Lets you edit" alone.
                if (const std::size_t aim = chunk.ending.find("ように");
                    last && aim != std::string::npos && aim > 0 &&
                    (Has(chunk.ending, "ようにし") || Has(chunk.ending, "ようにす")) &&
                    !Has(chunk.ending, "ようにしてください") &&
                    !std::string_view(chunk.ending).substr(0, aim).ends_with("の")) {
                    const Ending that = ReadEnding(chunk.ending.substr(0, aim), false);
                    // After a condition or a means it stays "you can".
                    if ((that.potential || that.negative || (that.passive && !that.progressive)) &&
                        (lastStep_ || (pieceStart_ == 0 && out.empty()))) {
                        const bool steps = lastStep_;
                        const int commands = earlierClauses_;
                        Phrase clause = Clause(chunk, that, std::move(pending), false);
                        earlierClauses_ = commands;
                        pending.clear();
                        const bool bare = !clause.empty() &&
                                          clause.front().sourceIndex == chunk.Head().sourceIndex;
                        if (!steps && bare && clause.front().text == "can") {
                            clause.front().text = "lets";
                            clause.insert(clause.begin() + 1, {"you", -1});
                        } else {
                            if (bare) clause.insert(clause.begin(), {"you", -1});
                            if (steps)
                                clause.insert(clause.begin(), {{"so", -1}, {"that", -1}});
                            else
                                clause.insert(clause.begin(), {{"ensures", -1}, {"that", -1}});
                        }
                        Append(out, clause);
                        continue;
                    }
                }
                // 縮小される場合があります: what may happen.
                if (const std::size_t cases = NeedAfter(chunks, c, "場合");
                    cases > 0 && (EndsWith(chunk.ending, "る") || EndsWith(chunk.ending, "た") ||
                                  EndsWith(chunk.ending, "ない") ||
                                  (chunk.ending.empty() && chunk.Head().kind == Kind::Verb))) {
                    ending.may = true;
                    ending.question = false;
                    Append(out, Clause(chunk, ending, std::move(pending), true));
                    pending.clear();
                    c += cases;
                    continue;
                }
                // 計算を繰り返す必要がある場合: "if you need to repeat the calculation".
                if (NeedWhen(chunks, c + 1).empty() == false &&
                    (EndsWith(chunk.ending, "る") || EndsWith(chunk.ending, "す") ||
                     (chunk.ending.empty() && chunk.Head().kind == Kind::Verb))) {
                    std::vector<Argument> topics = TakeTopics(pending, c + 3 < chunks.size());
                    Phrase clause = Clause(chunk, Ending{}, std::move(pending), false);
                    pending = std::move(topics);
                    const auto verb =
                        std::find_if(clause.begin(), clause.end(), [&](const EnglishWord& w) {
                            return w.sourceIndex == chunk.Head().sourceIndex;
                        });
                    if (verb != clause.end()) {
                        const bool subject = verb != clause.begin();
                        const bool many = ManySubject(Phrase(clause.begin(), verb));
                        verb->text = VerbOf(chunk);
                        clause.insert(verb,
                                      {{subject && !many ? "needs" : "need", -1}, {"to", -1}});
                        if (!subject) clause.insert(clause.begin(), {"you", -1});
                    }
                    clause.insert(clause.begin(), {std::string(NeedWhen(chunks, c + 1)), -1});
                    Append(out, clause);
                    out.push_back({",", -1});
                    c += 2;
                    continue;
                }
                // 追加する必要があります: what must be done, as なければならない.
                const std::size_t need = NeedAfter(chunks, c);
                if (need > 0 && (EndsWith(chunk.ending, "る") || EndsWith(chunk.ending, "く") ||
                                 EndsWith(chunk.ending, "す") || EndsWith(chunk.ending, "う") ||
                                 (chunk.ending.empty() && chunk.Head().kind == Kind::Verb))) {
                    ending.question = false;
                    if (NoNeedAfter(chunks, c)) {
                        // 保存する必要はありません: "you do not need to save".
                        const int commands = earlierClauses_;
                        Phrase clause = Clause(chunk, Ending{}, std::move(pending), false);
                        earlierClauses_ = commands;
                        const auto verb =
                            std::find_if(clause.begin(), clause.end(), [&](const EnglishWord& w) {
                                return w.sourceIndex == chunk.Head().sourceIndex;
                            });
                        if (verb != clause.end()) {
                            const bool subject = verb != clause.begin();
                            verb->text = VerbOf(chunk);
                            clause.insert(verb, {{subject ? "does" : "do", -1},
                                                 {"not", -1},
                                                 {"need", -1},
                                                 {"to", -1}});
                            if (!subject) clause.insert(clause.begin(), {"you", -1});
                        }
                        Append(out, clause);
                    } else {
                        ending.must = true;
                        Append(out, Clause(chunk, ending, std::move(pending), true));
                    }
                    pending.clear();
                    c += need;
                    continue;
                }
                // 印刷するかどうかを指定: "specify whether to print", the
                // clause the object of the verb after it.
                if (!atEnd &&
                    (EndsWith(chunk.ending, "かどうかを") || EndsWith(chunk.ending, "かどうか") ||
                     EndsWith(chunk.ending, "かどうかは"))) {
                    ending.question = false;
                    const int commands = earlierClauses_;
                    Phrase clause = Clause(chunk, ending, std::move(pending), false);
                    earlierClauses_ = commands;
                    pending.clear();
                    const bool bare =
                        !clause.empty() && clause.front().sourceIndex == chunk.Head().sourceIndex;
                    if (bare) clause.insert(clause.begin(), {"to", -1});
                    clause.insert(clause.begin(), {"whether", -1});
                    pending.push_back({"", std::move(clause), false, nullptr, false});
                    continue;
                }
                const bool adnominal =
                    !atEnd && NounLike(chunks[c + 1].Head().kind) &&
                    (chunk.ending.empty() || EndsWith(chunk.ending, "た") ||
                     EndsWith(chunk.ending, "る") || EndsWith(chunk.ending, "ない") ||
                     EndsWith(chunk.ending, "い") || EndsWith(chunk.ending, "な") ||
                     EndsWith(chunk.ending, "す") || EndsWith(chunk.ending, "する") ||
                     EndsWith(chunk.ending, "される") || EndsWith(chunk.ending, "できる") ||
                     EndsWith(chunk.ending, "ための"));
                // Xした場合, Xするとき: a condition or a time, not a noun.
                const bool when = adnominal && chunks[c + 1].content.size() == 1 &&
                                  (Surface(&chunks[c + 1].Head()) == "場合" ||
                                   Surface(&chunks[c + 1].Head()) == "とき" ||
                                   Surface(&chunks[c + 1].Head()) == "時" ||
                                   Surface(&chunks[c + 1].Head()) == "際");
                // A clause of another kind between the steps ends their chain.
                if (stepChain_ && !last && !ChainLink(chunk.ending) &&
                    (!adnominal || when || !TimeRelation(chunks[c + 1]).empty()))
                    chainBroken_ = true;
                // 日付の指定された部分: the の phrase is of the noun after the
                // clause, "the specified part of the date".
                // Only a passive's participle, which stands before the noun, and
                // no number before の; before a verb or an adjective the の may
                // be its subject (エラーの発生した行, 角の丸い長方形).
                const bool ofNext = ofJoin && !noun.empty() && adnominal && !when &&
                                    !chunk.copula && !chunk.becomes &&
                                    TimeRelation(chunks[c + 1]).empty() &&
                                    !chunks[c + 1].Head().english.empty() && !Plural(noun) &&
                                    !Attributive(noun) && !ending.negative &&
                                    ((ending.passive && !ending.progressive &&
                                      chunk.Head().kind != Kind::Adjective &&
                                      chunk.Head().kind != Kind::AdjectivalNoun) ||
                                     NewOrOld(chunk)) &&
                                    std::all_of(pending.begin(), pending.end(),
                                                [](const Argument& arg) { return arg.topic; });
                const bool ofBefore = ofJoin && !noun.empty();
                // フォームに新しい要素を追加: an adjective alone describes the
                // noun, and what came before it is the verb's; not one that
                // compares (より低い, に近い) or has its subject before の.
                const bool attribute =
                    adnominal && chunk.Head().kind == Kind::Adjective &&
                    chunk.content.size() == 1 && chunk.ending.empty() && !ofBefore &&
                    !Surface(&chunk.Head()).ends_with("く") && !chunk.Head().english.empty() &&
                    std::none_of(pending.begin(), pending.end(),
                                 [](const Argument& arg) {
                                     return arg.preposition == "from" ||
                                            (arg.subject && !arg.topic);
                                 }) &&
                    std::string_view("near close equal far similar same")
                            .find(chunk.Head().english) == std::string_view::npos;
                // ファイルまたは新しいドキュメント: the attribute of the noun
                // joined to the one before.
                const bool joinedAttribute = attribute && joining && !joiner.empty();
                if (!noun.empty() && !ofNext && !joinedAttribute) {
                    closeNoun("", false);
                    pending.back().bare = true;
                    // 関数の値です: "the value of the function".
                    pending.back().of = ofJoin && chunk.copula;
                }
                if (when) {
                    const bool condition = Surface(&chunks[c + 1].Head()) == "場合";
                    // このアイコンは、ボックスが隠れているときに表示されます: the
                    // topic is the main clause's, not the condition's.
                    // Only when the main clause is in the same piece to take it.
                    // Closing its piece, it leaves the topic to the next one, when
                    // the clause has words of its own.
                    const bool carries = c + 2 == chunks.size() && !final && OwnWords(pending);
                    std::vector<Argument> topics =
                        TakeTopics(pending, c + 2 < chunks.size() || carries);
                    Phrase clause = Clause(chunk, ending, std::move(pending), false);
                    pending.clear();
                    (carries ? carried_ : pending) = std::move(topics);
                    if (clause.empty() || clause.front().sourceIndex == chunk.Head().sourceIndex)
                        clause.insert(clause.begin(), {"you", -1});
                    clause.insert(clause.begin(), {condition ? "if" : "when", -1});
                    // 場合にのみ, 場合だけ: "only if", after the main clause it
                    // limits.
                    const std::string_view limit = chunks[c + 1].ending;
                    if (c + 2 < chunks.size() &&
                        (EndsWith(limit, "のみ") || EndsWith(limit, "だけ"))) {
                        clause.insert(clause.begin(), {"only", -1});
                        Append(trailing, clause);
                        ++c;
                        continue;
                    }
                    Append(out, clause);
                    out.push_back({",", -1});
                    ++c;
                    continue;
                }
                // Xする前に, Xした後で, Xする際に: "before", "after", "when"
                // and the action's -ing form when it has no subject of its own.
                const std::string_view relation =
                    atEnd ? std::string_view() : TimeRelation(chunks[c + 1]);
                if (!relation.empty() &&
                    (EndsWith(chunk.ending, "る") || EndsWith(chunk.ending, "た") ||
                     EndsWith(chunk.ending, "す") || EndsWith(chunk.ending, "ない") ||
                     (chunk.ending.empty() && chunk.Head().kind == Kind::Verb))) {
                    const int commands = earlierClauses_;
                    Phrase clause = Clause(chunk, ending, std::move(pending), false);
                    earlierClauses_ = commands;
                    pending.clear();
                    if (!clause.empty() && clause.front().sourceIndex == chunk.Head().sourceIndex &&
                        !ending.negative && !ending.passive)
                        clause.front().text = VerbForm(clause.front().text, 4);
                    else if (clause.empty() ||
                             clause.front().sourceIndex == chunk.Head().sourceIndex)
                        clause.insert(clause.begin(), {"you", -1});
                    clause.insert(clause.begin(), {std::string(relation), -1});
                    ++c;
                    // Closing its piece, it leads the sentence; else it
                    // follows the main clause.
                    Append(c + 1 == chunks.size() && !final ? out : trailing, clause);
                    continue;
                }
                if (attribute) {
                    before.push_back({chunk.Head().english, chunk.Head().sourceIndex});
                    continue;
                }
                if (adnominal) {
                    // A topic (は) before the clause is the sentence's, not the
                    // clause's (Month は月を示す整数です).
                    std::vector<Argument> topics;
                    for (auto arg = pending.begin(); arg != pending.end();)
                        if (arg->topic) {
                            topics.push_back(std::move(*arg));
                            arg = pending.erase(arg);
                        } else {
                            ++arg;
                        }
                    const PathWord& head = chunk.Head();
                    const bool adjective =
                        head.kind == Kind::Adjective || head.kind == Kind::AdjectivalNoun;
                    const std::string verb = VerbOf(chunk);
                    // 書式の付いた文字列, アイコンがついた箇所: what is attached to
                    // the noun, "the string with the format".
                    if ((Surface(&head).starts_with("付い") ||
                         Surface(&head).starts_with("つい")) &&
                        (ending.past || ending.progressive) && !ending.passive &&
                        !ending.negative && pending.size() == 1 &&
                        pending.front().preposition.empty()) {
                        after.push_back({"with", head.sourceIndex});
                        Append(after,
                               fullStop_ ? Determined(pending.front()) : pending.front().words);
                        pending = std::move(topics);
                        continue;
                    }
                    // エラーの発生した行, ファイルが存在するフォルダー: the noun is
                    // where the clause's subject happens or is, "the row where
                    // the error occurred" (の or が marks the subject).
                    if (static constexpr std::string_view kWhere[] = {"occur", "exist", "appear"};
                        pending.size() == 1 && (pending.front().subject || pending.front().bare) &&
                        pending.front().preposition.empty() && pending.front().head != nullptr &&
                        std::find(std::begin(kWhere), std::end(kWhere), verb) != std::end(kWhere) &&
                        !ending.passive && !ending.negative && !ending.potential &&
                        !ending.progressive && !ending.want && !ending.causative) {
                        Phrase clause = {{"where", -1}};
                        Append(clause, Determined(pending.front()));
                        clause.push_back({VerbForm(verb, ending.past                          ? 2
                                                         : ManySubject(pending.front().words) ? 0
                                                                                              : 1),
                                          head.sourceIndex});
                        Append(after, clause);
                        pending = std::move(topics);
                        continue;
                    }
                    // ユーザーが入力したテキスト: the noun is what the clause's
                    // subject acts on, "the text that the user entered".
                    const auto subject =
                        std::find_if(pending.begin(), pending.end(),
                                     [](const Argument& arg) { return arg.subject; });
                    const bool object =
                        std::any_of(pending.begin(), pending.end(), [](const Argument& arg) {
                            return !arg.subject && arg.preposition.empty() && arg.head != nullptr;
                        });
                    if (subject != pending.end() && !object && !adjective && !ActsOnNothing(verb) &&
                        !chunk.becomes && !ending.passive && !ending.potential && !ending.want &&
                        !ending.negative && !ending.causative && subject->words.size() < 4) {
                        Phrase clause = {{"that", -1}};
                        Append(clause, Determined(*subject));
                        const bool many = ManySubject(subject->words);
                        if (ending.progressive) {
                            clause.push_back({many ? "are" : "is", -1});
                            clause.push_back({VerbForm(verb, 4), head.sourceIndex});
                        } else {
                            clause.push_back({VerbForm(verb, ending.past ? 2
                                                             : many      ? 0
                                                                         : 1),
                                              head.sourceIndex});
                        }
                        Append(clause, Before(chunk));
                        for (const Argument& arg : pending) {
                            if (&arg == &*subject) continue;
                            if (!arg.preposition.empty()) clause.push_back({arg.preposition, -1});
                            Append(clause, Determined(arg));
                        }
                        Append(after, clause);
                        pending = std::move(topics);
                        continue;
                    }
                    // Done to the noun: the participle; to be done: the infinitive.
                    // Going on: the -ing form (実行しているプロセス "the running
                    // process"); not done yet: the participle ("not saved").
                    // A state is its adjective (壊れている "broken").
                    std::string form =
                        adjective                                       ? verb
                        : ending.progressive && verb.starts_with("be ") ? verb.substr(3)
                        : ending.progressive && !ending.passive && !ending.negative
                            ? VerbForm(verb, 4)
                        : ending.past || ending.passive || ending.progressive ? VerbForm(verb, 3)
                                                                              : "to " + verb;
                    // 数値を含むセル: "the cell containing a number", what it is,
                    // not what is to be done with it.
                    static constexpr std::string_view kStates[] = {"含む", "持つ",   "表す",
                                                                   "示す", "属する", "対応する"};
                    const bool state =
                        !adjective && !ending.past && !ending.passive && !ending.negative &&
                        !ending.progressive && !pending.empty() &&
                        std::find(std::begin(kStates), std::end(kStates), Surface(&head)) !=
                            std::end(kStates);
                    if (state) form = VerbForm(verb, 4);
                    // 該当するコントロール, 異なる変数型: a clause with nothing of
                    // its own is the noun's attribute ("the corresponding control").
                    static constexpr std::pair<std::string_view, std::string_view>
                        kAttributeClauses[] = {
                            {"該当する", "corresponding"}, {"対応する", "corresponding"},
                            {"異なる", "different"},       {"存在する", "existing"},
                            {"関連する", "related"},       {"似た", "similar"}};
                    if (pending.empty())
                        for (const auto& [clause, attribute] : kAttributeClauses)
                            if (Surface(&head) + chunk.ending == clause &&
                                chunk.content.size() == 1)
                                form = std::string(attribute);
                    // 使用できるオプション: "the available option".
                    if ((Surface(&head).starts_with("使用でき") ||
                         Surface(&head).starts_with("利用でき") ||
                         ((Surface(&head) == "使用" || Surface(&head) == "利用") &&
                          chunk.ending.starts_with("でき"))) &&
                        !ending.negative && pending.empty())
                        form = "available";
                    // 非表示になっている文字列: "the hidden string", the state it is in.
                    if (chunk.becomes)
                        form = Surface(&head) == "有効"   ? "enabled"
                               : Surface(&head) == "無効" ? "disabled"
                               : head.verbEnglish.empty() ? head.english
                                                          : VerbForm(head.verbEnglish, 3);
                    if (ending.negative) form = "not " + form;
                    // 使用したい言語: "the language you want to use".
                    if (ending.want && !adjective) form = "you want to " + verb;
                    // データを挿入するセル: the place is where the reader acts on
                    // the object, "the cell where you want to insert the data".
                    // Prose only: a label keeps "to" (挿入する位置 "Position to insert").
                    static constexpr std::string_view kPlaces[] = {
                        "セル", "位置", "場所", "箇所", "フォルダー", "ディレクトリ"};
                    // Nor does a definition (値を格納する場所です "a location to store").
                    if (form == "to " + verb && fullStop_ && !state && object &&
                        !chunks[c + 1].copula && !ending.potential && verb != "satisfy" &&
                        verb != "correspond" &&
                        std::none_of(pending.begin(), pending.end(),
                                     [](const Argument& arg) { return arg.subject; }) &&
                        std::find(std::begin(kPlaces), std::end(kPlaces),
                                  Surface(&chunks[c + 1].Head())) != std::end(kPlaces))
                        form = "where you want to " + verb;
                    Phrase args;
                    for (Argument& arg : pending) {
                        if (!arg.preposition.empty()) args.push_back({arg.preposition, -1});
                        // What a thing contains is of a kind ("containing data"); what
                        // is done is to a thing named ("to save the file"), but labels
                        // go without articles, nor does a role or an agent ("as
                        // delimiter").
                        Append(args, state || adjective || !fullStop_ || arg.subject ||
                                             arg.preposition == "as" || arg.preposition == "by"
                                         ? arg.words
                                         : Determined(arg));
                    }
                    // Not done: after the noun ("a file not changed").
                    const bool attribute =
                        std::any_of(std::begin(kAttributeClauses), std::end(kAttributeClauses),
                                    [&](const auto& clause) { return clause.second == form; });
                    if (args.empty() && (adjective || form == "available" || attribute ||
                                         (!ending.negative &&
                                          (ending.past || ending.passive || ending.progressive)))) {
                        Append(before, Before(chunk));
                        if (!form.empty()) before.push_back({form, head.sourceIndex});
                    } else {
                        if (!form.empty()) after.push_back({form, head.sourceIndex});
                        Append(after, Before(chunk));
                        Append(after, args);
                    }
                    pending = std::move(topics);
                    continue;
                }
                // 名前を付けて保存: "save ... as", the naming no clause of its own.
                const bool naming =
                    Surface(&chunk.Head()).starts_with("名前を付け") ||
                    (Surface(&chunk.Head()).starts_with("付け") && pending.size() == 1 &&
                     pending.front().head != nullptr && Surface(pending.front().head) == "名前");
                if (!last && naming && EndsWith(chunk.ending, "て")) {
                    pending.clear();
                    saveAs_ = true;
                    continue;
                }
                // 保存中に: "while saving".
                const bool during = !last && std::string_view(chunk.ending).starts_with("中");
                // Only what the action lets happen or keeps from happening is its
                // aim (印刷できるように, 削除されないように); another verb before
                // ように says how (ゼロから離れるように四捨五入: "rounds away from zero").
                const bool soThat = !last && EndsWith(chunk.ending, "ように") &&
                                    !EndsWith(chunk.ending, "のように") &&
                                    (ending.potential || ending.negative ||
                                     (ending.passive && !ending.progressive)) &&
                                    std::none_of(pending.begin(), pending.end(),
                                                 [](const Argument& arg) { return arg.topic; });
                // これらのグラフは、データが変更されると、更新されます: the topic
                // is the main clause's.
                const std::string_view e0 = chunk.ending;
                // So is the topic before an aim (リンクは、表示するために更新できます:
                // "The link can be updated to show ...").
                const bool aim = EndsWith(e0, "ために") && !ReasonTame(e0, chunk);
                const bool conditionTopics = !last && !soThat &&
                                             (EndsWith(e0, "ば") || EndsWith(e0, "たら") ||
                                              (EndsWith(e0, "ると") && !EndsWith(e0, "であると")) ||
                                              EndsWith(e0, "場合") || aim) &&
                                             (!atEnd || !final) && OwnWords(pending);
                std::vector<Argument> conditionTopicArgs = TakeTopics(pending, conditionTopics);
                const bool topicsTaken = !conditionTopicArgs.empty();
                Phrase clause;
                const int commands = earlierClauses_;
                if (chunk.copula && !chunk.becomes && (!before.empty() || !after.empty())) {
                    clause =
                        Clause(chunk, ending, std::move(pending), last || during, before, after);
                    before.clear();
                    after.clear();
                } else {
                    clause = Clause(chunk, ending, std::move(pending), last || during);
                }
                if (!last && !alternatives_ &&
                    (EndsWith(chunk.ending, "たり") || EndsWith(chunk.ending, "だり")))
                    alternatives_ = pieceStart_ + out.size();
                // 切り替えて、翻訳することができます: "you can" of the last
                // step leads the steps, when they are commands one after another.
                if (!last && !alternatives_ && ChainLink(chunk.ending) && !clause.empty() &&
                    clause.front().sourceIndex == chunk.Head().sourceIndex &&
                    earlierClauses_ <= 1 && VerbOf(chunk) != "use" &&
                    !EndsWith(chunk.ending, "たり") && !EndsWith(chunk.ending, "だり")) {
                    alternatives_ = pieceStart_ + out.size();
                    stepChain_ = true;
                }
                if (last && alternatives_ && hoisted_.empty() && !(stepChain_ && chainBroken_) &&
                    clause.size() > 2 && clause[0].text == "you" && clause[1].text == "can") {
                    const std::ptrdiff_t lead = stepChain_ && clause[2].text == "also" ? 3 : 2;
                    hoisted_.assign(clause.begin(), clause.begin() + lead);
                    clause.erase(clause.begin(), clause.begin() + lead);
                }
                if (last && saveAs_) {
                    clause.push_back({"as", -1});
                    saveAs_ = false;
                }
                pending.clear();
                if (!conditionTopicArgs.empty())
                    (atEnd ? carried_ : pending) = std::move(conditionTopicArgs);
                // 保存し、開いて: a step the sentence goes on from.
                lastStep_ = (!last || (atEnd && !final)) &&
                            (chunk.ending.empty() || EndsWith(chunk.ending, "し") ||
                             (ChainLink(chunk.ending) && !EndsWith(chunk.ending, "たり") &&
                              !EndsWith(chunk.ending, "だり")));
                if (!last) {
                    const std::string_view e = chunk.ending;
                    // 印刷できるように: "so that you can print", after the main clause.
                    if (soThat && !clause.empty()) {
                        if (clause.front().sourceIndex == chunk.Head().sourceIndex)
                            clause.insert(clause.begin(), {"you", -1});
                        clause.insert(clause.begin(), {{"so", -1}, {"that", -1}});
                        earlierClauses_ = commands;
                        Append(atEnd && !final ? deferred_ : trailing, clause);
                        continue;
                    }
                    // 削除するには: "To delete ...", the purpose before its steps.
                    if (EndsWith(e, "には") && !clause.empty() &&
                        clause.front().sourceIndex == chunk.Head().sourceIndex) {
                        // 増減できるようにするには: "To increase", no "can".
                        if (clause.front().text == "can") clause.erase(clause.begin());
                        clause.insert(clause.begin(), {"to", -1});
                        clause.push_back({",", -1});
                    } else if (EndsWith(e, "には")) {
                        clause.push_back({",", -1});
                    } else if (EndsWith(e, "ば") || EndsWith(e, "たら") || EndsWith(e, "と") ||
                               EndsWith(e, "場合")) {
                        // Without its subject a condition is the reader's.
                        if (clause.empty() ||
                            clause.front().sourceIndex == chunk.Head().sourceIndex)
                            clause.insert(clause.begin(), {"you", -1});
                        clause.insert(clause.begin(), {"if", -1});
                    } else if (EndsWith(e, "てから") || EndsWith(e, "でから")) {
                        // 選択してから: one step after the other.
                        clause.push_back({"and then", -1});
                    } else if (EndsWith(e, "ので") || EndsWith(e, "から") || ReasonTame(e, chunk))
                        // A reason: what happened (発生したため) or holds.
                        clause.insert(clause.begin(), {"because", -1});
                    else if (e.starts_with("中") || EndsWith(e, "ながら")) {
                        // What goes on meanwhile follows the main clause
                        // (保存しながら: "while saving").
                        if (EndsWith(e, "ながら") && !clause.empty() &&
                            clause.front().sourceIndex == chunk.Head().sourceIndex)
                            clause.front().text = VerbForm(clause.front().text, 4);
                        trailing.push_back({"while", -1});
                        Append(trailing, clause);
                        continue;
                    } else if (EndsWith(e, "ために") || EndsWith(e, "ため")) {
                        clause.insert(clause.begin(), {"to", -1});
                        // Before the main clause's own subject the aim takes a comma.
                        if (aim && topicsTaken && !atEnd) clause.push_back({",", -1});
                    } else if (EndsWith(e, "ことで") && !clause.empty() &&
                               clause.front().sourceIndex == chunk.Head().sourceIndex &&
                               !ending.negative && !ending.passive) {
                        // 区切ることで: the means, "by separating ...", before
                        // the main clause.
                        clause.front().text = VerbForm(clause.front().text, 4);
                        clause.insert(clause.begin(), {"by", -1});
                        clause.push_back({",", -1});
                        if (!atEnd) --earlierClauses_;
                    } else if ((EndsWith(e, "て") || EndsWith(e, "で")) && !clause.empty() &&
                               clause.front().text == "use" && clause.size() > 1 &&
                               clause.front().sourceIndex == chunk.Head().sourceIndex) {
                        // マウスを使って設定します: the means after the action
                        // ("Set ... using the mouse").
                        clause.front().text = "using";
                        // Inside the clause it is no command of its own.
                        if (!atEnd) --earlierClauses_;
                        Append(trailing, clause);
                        continue;
                    } else if (choice || EndsWith(e, "たり") || EndsWith(e, "だり"))
                        // 設定したり削除したり: one action or another.
                        clause.push_back({"or", -1});
                    else if (EndsWith(e, "て") || EndsWith(e, "で") || EndsWith(e, "し"))
                        clause.push_back({"and", -1});
                }
                Append(out, clause);
                continue;
            }
            // プロキシサーバーが必要な場合: "if you need a proxy server".
            if (chunk.content.size() == 1 && !atEnd &&
                (Surface(&chunk.Head()) == "必要な" ||
                 Surface(&chunk.Head()) + chunk.ending == "必要な") &&
                before.empty() && noun.empty() && !pending.empty() && pending.back().subject &&
                !pending.back().topic && !pending.back().words.empty() &&
                chunks[c + 1].content.size() == 1 &&
                (Surface(&chunks[c + 1].Head()) == "場合" ||
                 Surface(&chunks[c + 1].Head()) == "とき")) {
                const Argument what = std::move(pending.back());
                pending.pop_back();
                Phrase clause = {{Surface(&chunks[c + 1].Head()) == "場合" ? "if" : "when", -1},
                                 {"you", -1},
                                 {"need", -1}};
                if (what.definite && !ManySubject(what.words))
                    clause.push_back({IndefiniteArticle(what.words.front().text), -1});
                Append(clause, what.words);
                Append(out, clause);
                out.push_back({",", -1});
                ++earlierClauses_;  // the reader's condition, as with a clause
                ++c;
                continue;
            }
            // XがYにある場合: "if there is X in Y", a condition on the main clause.
            if (const PathWord* first = chunk.content.empty() ? nullptr : chunk.content.front();
                chunk.content.size() == 2 && first->kind == Kind::Adnominal &&
                Surface(first) == "ある" && Surface(&chunk.Head()) == "場合" && before.empty() &&
                noun.empty() && !pending.empty() && pending.back().subject &&
                !pending.back().words.empty() && pending.back().head != nullptr &&
                Surface(pending.back().head) != "必要" &&
                // 場合があります is what may happen, alone in its piece.
                (!nextVerbal || !Surface(&chunks[c + 1].Head()).starts_with("あ") ||
                 (c + 2 == chunks.size() && (chunk.ending == "が" || chunk.ending == "も")))) {
                const bool may = nextVerbal && Surface(&chunks[c + 1].Head()).starts_with("あ");
                const Argument what = std::move(pending.back());
                pending.pop_back();
                const std::string& last = what.words.back().text;
                const bool many = what.words.front().text == "all" ||
                                  what.words.front().text.ends_with(" or more") ||
                                  (last.ends_with("s") && !last.ends_with("ss"));
                // ファイルが複数ある場合があります: "there may be several files".
                Phrase clause = may ? Phrase{{"there", -1}, {"may", -1}, {"be", -1}}
                                    : Phrase{{"if", -1}, {"there", -1}, {many ? "are" : "is", -1}};
                if (what.words.front().text == "same")
                    clause.push_back({"the", -1});
                else if (what.definite && !many)
                    clause.push_back({IndefiniteArticle(what.words.front().text), -1});
                Append(clause, what.words);
                std::vector<Argument> topics;
                for (Argument& arg : pending) {
                    if (arg.topic) topics.push_back(std::move(arg));
                    // もし says the "if" again.
                    if (arg.topic || arg.words.empty() ||
                        (arg.words.size() == 1 && arg.words.front().text == "if"))
                        continue;
                    if (!arg.preposition.empty())
                        clause.push_back({arg.preposition == "to" ? "in" : arg.preposition, -1});
                    Append(clause, Determined(arg));
                }
                pending = std::move(topics);
                Append(out, clause);
                if (may) {
                    ++c;
                    continue;
                }
                // A piece of its own gets its comma from the sentence.
                if (!atEnd) out.push_back({",", -1});
                continue;
            }
            // A noun, an adverb or a literal.
            Phrase words = before;
            before.clear();
            Append(words, Words(chunk));
            // 中心にあるピクセル: ある after a place is where the noun is ("the
            // pixel in the center"), after a subject what it has ("with gloss").
            if (const PathWord* first = chunk.content.empty() ? nullptr : chunk.content.front();
                chunk.content.size() >= 2 && first->kind == Kind::Adnominal &&
                Surface(first) == "ある" && !pending.empty() && Surface(&chunk.Head()) != "場合" &&
                chunk.content.size() == 2 &&
                ((pending.back().subject && !pending.back().topic) ||
                 pending.back().preposition == "to" || pending.back().preposition == "in" ||
                 pending.back().preposition == "on")) {
                std::erase_if(words, [&](const EnglishWord& w) {
                    return w.sourceIndex == first->sourceIndex;
                });
                const Argument arg = std::move(pending.back());
                pending.pop_back();
                words.push_back({arg.subject               ? "with"
                                 : arg.preposition == "to" ? "in"
                                                           : arg.preposition,
                                 -1});
                Append(words, fullStop_ ? Determined(arg) : arg.words);
            } else if (chunk.content.size() >= 2 && first->kind == Kind::Adnominal &&
                       first->english == "be") {
                // With nothing to place it says nothing English needs ("the be number").
                std::erase_if(words, [&](const EnglishWord& w) {
                    return w.sourceIndex == first->sourceIndex;
                });
            }
            Append(words, after);
            after.clear();
            // 再起動後に, 印刷前に: "after restarting", "before printing";
            // with the noun before の its object.
            if (chunk.content.size() >= 2 && chunk.ending.empty() &&
                (Surface(&chunk.Head()) == "前に" || Surface(&chunk.Head()) == "後に" ||
                 Surface(&chunk.Head()) == "後で")) {
                const PathWord& action = *chunk.content[chunk.content.size() - 2];
                Phrase when = {{Surface(&chunk.Head()).starts_with("前") ? "before" : "after",
                                chunk.Head().sourceIndex}};
                if (chunk.content.size() == 2 && !action.verbEnglish.empty()) {
                    when.push_back({VerbForm(action.verbEnglish, 4), action.sourceIndex});
                    if (ofJoin && !noun.empty()) {
                        if (definite) when.push_back({"the", -1});
                        Append(when, noun);
                    }
                } else {
                    if (ofJoin && !noun.empty()) Append(when, noun);
                    words.pop_back();
                    Append(when, words);
                }
                noun.clear();
                joining = ofJoin = false;
                pending.push_back({"", std::move(when), false});
                continue;
            }
            // Xの前に, Xの後で: "before X", "after X", said of the verb.
            const std::string& relation = Surface(&chunk.Head());
            if (ofJoin && !noun.empty() && chunk.content.size() == 1 &&
                (((relation == "前" || relation == "後") &&
                  (chunk.ending == "に" || chunk.ending == "で" || chunk.ending == "には" ||
                   chunk.ending == "は")) ||
                 ((relation == "前に" || relation == "後に" || relation == "後で") &&
                  chunk.ending.empty()))) {
                Phrase when = {
                    {relation.starts_with("前") ? "before" : "after", chunk.Head().sourceIndex}};
                if (definite) when.push_back({"the", -1});
                Append(when, noun);
                noun.clear();
                joining = ofJoin = false;
                pending.push_back({"", std::move(when), false});
                continue;
            }
            // 保存の際に: "when saving", the action of the noun.
            if (ofJoin && noun.size() == 1 && nounHead != nullptr &&
                !nounHead->verbEnglish.empty() && TimeRelation(chunk) == "when") {
                Phrase when = {{"when", chunk.Head().sourceIndex},
                               {VerbForm(nounHead->verbEnglish, 4), noun.front().sourceIndex}};
                noun.clear();
                joining = ofJoin = false;
                pending.push_back({"", std::move(when), false});
                continue;
            }
            if (kind == Kind::Adverb) {
                pending.push_back({"", std::move(words), false});
                continue;
            }
            // 水平に: "horizontally", 自動で: "automatically", said of the verb.
            const bool manner =
                (kind == Kind::AdjectivalNoun && chunk.ending == "に") ||
                (chunk.ending == "で" && chunk.content.size() == 1 && !words.empty() &&
                 (words.back().text.ends_with("ic") || words.back().text == "manual"));
            if (manner && !words.empty() && words.back().text.find(' ') == std::string::npos) {
                // A state noun's adverb is its adjective's (不規則に: "irregularly").
                std::string& manner = words.back().text;
                if (const std::vector<std::string> forms = verbForms_(manner, false);
                    forms.size() == 5 && forms[4].starts_with("be "))
                    manner = forms[2];
                manner = Adverb(manner);
                pending.push_back({"", std::move(words), false});
                continue;
            }
            if (!noun.empty() && quantifier.text.empty() && chunk.ending == "の" &&
                words.size() == 1 && words.front().text == "all" && (joining || toJoin)) {
                quantifier = words.front();
                continue;
            }
            if (!quantifier.text.empty() && !words.empty() &&
                (kind == Kind::Noun || kind == Kind::VerbalNoun) &&
                !words.back().text.ends_with("s")) {
                const std::vector<std::string> plural = verbForms_(words.back().text, true);
                if (!plural.empty() && !plural[0].empty()) words.back().text = plural[0];
            }
            if (joining && !noun.empty()) {
                if (!joiner.empty()) noun.push_back({joiner, -1});
                // An attribute before the noun stays as it is (他の有効な: "other valid").
                if (joiner.empty() && !words.empty() && Plural(noun) &&
                    (kind == Kind::Noun || kind == Kind::VerbalNoun) &&
                    (!words.back().text.ends_with("s") || words.back().text.ends_with("ss") ||
                     words.back().text.ends_with("is") || words.back().text.ends_with("us"))) {
                    const std::vector<std::string> plural = verbForms_(words.back().text, true);
                    if (!plural.empty() && !plural[0].empty()) words.back().text = plural[0];
                }
            } else if (!words.empty()) {
                definite = Definite(chunk, words.front().text);
            }
            nounHead = &chunk.Head();
            const bool placed = toJoin && !noun.empty() && !words.empty();
            if (placed) {
                // A heading ending in the action reads as a command.
                const bool action = atEnd && !withClause && chunk.ending.empty() &&
                                    toWord != "about" && chunk.content.size() == 1 &&
                                    (kind == Kind::VerbalNoun || ActionNoun(chunk.Head()));
                Phrase joined =
                    action ? Phrase{{chunk.Head().verbEnglish.empty() ? chunk.Head().english
                                                                      : chunk.Head().verbEnglish,
                                     chunk.Head().sourceIndex}}
                           : words;
                joined.push_back({std::string(toWord), -1});
                if (withClause && TakesArticle(*chunk.content.front(), noun.front().text) &&
                    !Plural(noun))
                    joined.push_back({"the", -1});
                Append(joined, noun);
                noun = std::move(joined);
                definite = !action && Definite(chunk, words.front().text);
                toJoin = false;
                if (chunk.ending.empty()) {
                    joining = true;
                    joiner.clear();
                    continue;
                }
            }
            // A heading that ends in an action on what is before の reads as
            // a command (ノードの追加: "Add node").
            if (!placed && ofJoin && !withClause && atEnd && chunk.ending.empty() &&
                chunk.content.size() == 1 && !chunk.Head().verbEnglish.empty() &&
                (chunk.Head().kind == Kind::VerbalNoun || ActionNoun(chunk.Head())) &&
                !NamesAnEvent(chunk.Head().verbEnglish) && !noun.empty() && pending.empty() &&
                !Plural(noun) && !Attributive(noun) && quantifier.text.empty()) {
                Phrase command = {{chunk.Head().verbEnglish, chunk.Head().sourceIndex}};
                Append(command, noun);
                noun = std::move(command);
                ofJoin = false;
                continue;
            }
            if (placed) {
                // Joined above.
            } else if (ofJoin && withClause && !noun.empty() && !Plural(noun) &&
                       !Attributive(noun) && !words.empty()) {
                Phrase joined = words;
                joined.push_back({"of", -1});
                if (TakesArticle(*chunk.content.front(), noun.front().text))
                    joined.push_back({"the", -1});
                Append(joined, noun);
                noun = std::move(joined);
                definite = Definite(chunk, words.front().text);
            } else {
                Append(noun, words);
            }
            if (!quantifier.text.empty()) {
                // 全レイヤーのすべての: one "all" is enough.
                if (noun.empty() || noun.front().text != quantifier.text)
                    noun.insert(noun.begin(), std::move(quantifier));
                quantifier = {};
                definite = false;
            }
            ofJoin = false;
            // 有効な: an attribute, as if no particle followed.
            std::string_view particles =
                chunk.ending == "な" ? std::string_view() : std::string_view(chunk.ending);
            // のみ, だけ: "only" after the noun.
            for (const std::string_view only : {"のみ", "だけ"})
                if (particles.starts_with(only)) {
                    noun.push_back({"only", -1});
                    particles.remove_prefix(only.size());
                }
            // ごと: "each row", "every 3 digits".
            if (particles.starts_with("ごと") && !noun.empty()) {
                const char first = noun.front().text.empty() ? ' ' : noun.front().text[0];
                noun.insert(noun.begin(), {first >= '0' && first <= '9' ? "every" : "each", -1});
                definite = false;
                particles.remove_prefix(std::string_view("ごと").size());
                each = true;
            }
            // 改ページなし: "no page break".
            if (particles == "なし" && !noun.empty()) {
                noun.insert(noun.begin(), {"no", -1});
                definite = false;
                joining = true;
                joiner.clear();
                continue;
            }
            if ((chunk.inside || chunk.on) && particles == "の") {
                toJoin = true;
                toWord = chunk.on ? "on" : "in";
                continue;
            }
            if (particles == "への" || particles == "のための" || particles == "についての" ||
                particles == "付きの" || particles == "以外の" || particles == "の間の" ||
                particles == "の間での" || particles == "の間中の" ||
                // XのようなY: "Y like X", Y a noun of one word and of no の
                // phrase of its own; 次のような is
                // "the following", not a likeness, and a literal or a number
                // is an example the sentence gives as written.
                (particles == "のような" && nounHead != nullptr && !atEnd &&
                 chunks[c + 1].content.size() == 1 && chunks[c + 1].Head().kind == Kind::Noun &&
                 !chunks[c + 1].ending.starts_with("の") && nounHead->kind != Kind::Literal &&
                 !nounHead->english.empty() &&
                 !std::isdigit(static_cast<unsigned char>(nounHead->english[0])) &&
                 Surface(nounHead) != "次" && Surface(nounHead) != "以下" &&
                 Surface(nounHead) != "下記" && Surface(nounHead) != "上記")) {
                toJoin = true;
                toWord = particles == "への"             ? "to"
                         : particles == "のような"       ? "like"
                         : particles == "のための"       ? "for"
                         : particles == "付きの"         ? "with"
                         : particles == "以外の"         ? "other than"
                         : particles == "の間中の"       ? "during"
                         : particles.starts_with("の間") ? "between"
                                                         : "about";
                // A join before it (AとBの間の) is done: the next noun is placed after it.
                joining = false;
                joiner.clear();
                continue;
            }
            if (particles.empty()) {
                joining = true;
                joiner.clear();
                continue;
            }
            if (particles == "の") ofJoin = true;
            if (const std::optional<std::string_view> join = JoinWord(particles);
                join && !(particles == "と" && nextVerbal)) {
                joining = true;
                joiner = std::string(*join);
                continue;
            }
            if (IsSubjectMark(particles)) {
                closeNoun("", true, particles == "は" || particles == "とは");
                continue;
            }
            // 「5000」と入力します: what is typed is the object.
            if (particles == "を" ||
                (particles == "と" && nextVerbal && TypedText(Surface(&chunks[c + 1].Head())))) {
                closeNoun("", false);
                continue;
            }
            std::string preposition;
            if (const std::optional<std::string_view> verb =
                    VerbParticle(particles, atEnd && !final))
                preposition = std::string(*verb);
            for (const CaseParticle& particle : kCaseParticles)
                if (preposition.empty() && particles.starts_with(particle.japanese)) {
                    preposition = std::string(particle.english);
                    break;
                }
            // 例のように: "as in the example"; 「1.」のように表示: "shown as "1."".
            if (preposition == "like" && nounHead != nullptr && Surface(nounHead) == "例")
                preposition = "as in";
            if (preposition == "like" && nounHead != nullptr && nounHead->kind == Kind::Literal &&
                nounHead->english.starts_with('"'))
                preposition = "as";
            // 行ごとに: "for each row"; セル内で: "in the cell".
            if (each && preposition == "to") preposition = "for";
            if (chunk.inside && particles != "から") preposition = "in";
            if (chunk.on) preposition = "on";
            each = false;
            // On a day, at a time.
            if (preposition == "to" && nounHead != nullptr && nounHead->conj == "date")
                preposition = "on";
            if (preposition == "to" && nounHead != nullptr && nounHead->conj == "time")
                preposition = "at";
            // A place before its comma is the main verb's, as a topic is,
            // not a clause's after it.
            std::size_t after = static_cast<std::size_t>(chunk.content.back() - words_.data()) + 1;
            while (after < words_.size() && words_[after].kind == Kind::Function) ++after;
            closeNoun(preposition, false,
                      std::find(places_.begin(), places_.end(), after) != places_.end());
        }
        // What no verb took stays in its order; a place or a means before
        // the comma the sentence goes on after takes its article
        // (ダイアログで、: "In the dialog,").
        const bool beforeComma = !final && to < words_.size() && words_[to].english == ",";
        for (Argument& arg : pending) {
            if (!arg.preposition.empty()) out.push_back({arg.preposition, -1});
            Append(out, beforeComma && !arg.preposition.empty() ? Determined(arg) : arg.words);
        }
        Append(out, before);
        if (!quantifier.text.empty()) noun.insert(noun.begin(), std::move(quantifier));
        Append(out, noun);
        Append(out, after);
        Append(out, trailing);
        // A piece that ends in no step (場合は、) ends the chain too.
        if (!final && stepChain_ && !chunks.empty() && !ChainLink(chunks.back().ending))
            chainBroken_ = true;
        return out;
    }

    const SentenceEnglish::WordForms& verbForms_;
    bool fullStop_ = false;           // the sentence ends in a full stop
    mutable int earlierClauses_ = 0;  // commands composed before the last verb
    // What the sentence says after its main clause (…できるように、: "so that …").
    mutable Phrase deferred_;
    mutable bool lastStep_ = false;  // the last clause composed was a step (開き、)
    // Topics of a condition closing its piece, for the next piece's main clause.
    mutable std::vector<Argument> carried_;
    std::vector<std::size_t> places_;  // commas after a place kept in its clause (位置に、)
    // 選択したり削除したりできます: "you can" of the last action leads them
    // all, at `alternatives_` of the sentence's English.
    mutable std::size_t pieceStart_ = 0;  // where the piece being composed starts
    mutable std::optional<std::size_t> alternatives_;
    mutable Phrase hoisted_;
    mutable bool saveAs_ = false;       // 名前を付けて before the last verb
    mutable bool stepChain_ = false;    // `alternatives_` begin a chain of steps (開いて)
    mutable bool chainBroken_ = false;  // a clause of another kind came before the last verb
    std::vector<std::string> surfaces_;
    const std::vector<PathWord>& words_;
};

// 変更済み, 保存済みの: what was done to a thing, as its participle ("changed
// file", "saved").
bool DoneAfter(const std::vector<PathWord>& words, std::size_t i) {
    return i + 1 < words.size() &&
           ((!words[i].verbEnglish.empty() && words[i].kind == Kind::Noun) ||
            (words[i].kind == Kind::VerbalNoun &&
             !(words[i].verbEnglish.empty() ? words[i].english : words[i].verbEnglish).empty())) &&
           (words[i + 1].surface == "\xBA\xD1\xA4\xDF" || words[i + 1].surface == "\xBA\xD1");
}

// Whether `at` finds what it looks for at some place of the words.
template <typename At>
bool AnyPlace(const std::vector<PathWord>& words, At at) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (at(words, i)) return true;
    return false;
}

void JoinDone(std::vector<PathWord>& words, const SentenceEnglish::WordForms& forms) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!DoneAfter(words, i)) continue;
        // The first word of a phrasal verb takes the form ("turned off").
        const std::string verb =
            words[i].verbEnglish.empty() ? words[i].english : words[i].verbEnglish;
        const std::size_t space = std::min(verb.find(' '), verb.size());
        const std::vector<std::string> verbForms = forms(verb.substr(0, space), false);
        if (verbForms.size() < 3 || verbForms[2].empty()) continue;
        words[i].english = verbForms[2] + verb.substr(space);
        words[i].verbEnglish.clear();
        words[i].surface += words[i + 1].surface;
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

// XのかわりにY: one particle, "instead of X"; the number of words after の
// it takes (かわり and に, or かわりに), or 0.
std::size_t InsteadAt(const std::vector<PathWord>& words, std::size_t i) {
    if (i + 1 >= words.size() || words[i].kind != Kind::Function ||
        words[i].surface != "\xA4\xCE")  // の
        return 0;
    const std::string& next = words[i + 1].surface;
    const bool word = next == "\xA4\xAB\xA4\xEF\xA4\xEA" || next == "\xC2\xE5\xA4\xEF\xA4\xEA";
    if (word && i + 2 < words.size() && words[i + 2].kind == Kind::Function &&
        words[i + 2].surface == "\xA4\xCB")  // かわり, 代わり + に
        return 2;
    if (next == "\xA4\xAB\xA4\xEF\xA4\xEA\xA4\xCB" || next == "\xC2\xE5\xA4\xEF\xA4\xEA\xA4\xCB")
        return 1;  // かわりに, 代わりに
    return 0;
}

void JoinInstead(std::vector<PathWord>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t taken = InsteadAt(words, i);
        if (taken == 0) continue;
        // The particle is spelled as kCaseParticles has it.
        words[i].surface = taken == 2
                               ? words[i].surface + words[i + 1].surface + words[i + 2].surface
                               : words[i].surface + words[i + 1].surface;
        const auto at = words.begin() + static_cast<std::ptrdiff_t>(i + 1);
        words.erase(at, at + static_cast<std::ptrdiff_t>(taken));
    }
}

// 設定を行います, XのYを行う: the action noun is the verb itself ("sets",
// "Y X"), as with suru; the index of 行 after the action's を, or 0.
std::size_t ActionDone(const std::vector<PathWord>& words, std::size_t i) {
    if (i + 2 >= words.size() ||
        !((words[i].kind == Kind::Noun && !words[i].verbEnglish.empty()) ||
          (words[i].kind == Kind::VerbalNoun &&
           !(words[i].verbEnglish.empty() && words[i].english.empty()))) ||
        words[i + 1].surface != "\xA4\xF2")  // を
        return 0;
    // 設定を行う keeps its object, the settings made.
    if (words[i].surface == "\xC0\xDF\xC4\xEA") return 0;
    // Not after a clause or an adnominal phrase that the noun keeps (に関する設定).
    if (i > 0 && words[i - 1].kind != Kind::Mark && words[i - 1].kind != Kind::Function) return 0;
    if (i > 0 && words[i - 1].kind == Kind::Function) {
        const std::string& particle = words[i - 1].surface;
        if (particle != "\xA4\xCE" && particle != "\xA4\xCF" && particle != "\xA4\xC7" &&
            particle != "\xA4\xCB")  // の は で に
            return 0;
    }
    const std::string& verb = words[i + 2].surface;
    if (!verb.starts_with("\xB9\xD4")) return 0;  // 行
    const std::string_view rest = std::string_view(verb).substr(2);
    if (rest == "\xA4\xA4" || rest == "\xA4\xA6" || rest == "\xA4\xEF")  // い う わ
        return i + 2;
    // 行 + って, った
    if (rest.empty() && i + 3 < words.size() && words[i + 3].kind == Kind::Function &&
        words[i + 3].surface.starts_with("\xA4\xC3"))
        return i + 2;
    return 0;
}

void DoActions(std::vector<PathWord>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t verb = ActionDone(words, i);
        if (verb == 0) continue;
        std::string& surface = words[verb].surface;
        const std::string_view rest = std::string_view(surface).substr(2);
        // suru in the same form: し, する, さ.
        surface = rest == "\xA4\xA6"   ? "\xA4\xB9\xA4\xEB"
                  : rest == "\xA4\xEF" ? "\xA4\xB5"
                                       : "\xA4\xB7";
        if (rest.empty()) words[verb + 1].surface.erase(0, 2);  // って: て
        // The segmentation may read 行い as the noun "deed".
        words[verb].kind = Kind::Verb;
        words[verb].english.clear();
        // What the action is done to: the noun before its の.
        if (i >= 2 && words[i - 1].kind == Kind::Function && words[i - 1].surface == "\xA4\xCE" &&
            NounLike(words[i - 2].kind))
            words[i - 1].surface = "\xA4\xF2";  // を
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

// A quoted name (「なし」を選択, 「証明書の確認」ボタン) is composed on its own
// and stands in the sentence as one name in double quotes, so that its marks
// do not part the sentence. False when the words have none.
bool FoldQuotedNames(const std::vector<PathWord>& source, const SentenceEnglish::WordForms& forms,
                     std::vector<PathWord>& unquoted) {
    bool folded = false;
    const auto quote = [&](std::size_t at) {
        return source[at].kind == Kind::Mark && source[at].english == "\"";
    };
    // A bracket of the Japanese text that quotes no name here is left out, as
    // the composition reads no mark inside a clause.
    const auto bracket = [&](std::size_t at) {
        return quote(at) && static_cast<unsigned char>(source[at].surface[0]) >= 0x80;
    };
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::size_t close = i + 1;
        while (quote(i) && close < source.size() && source[close].kind != Kind::Mark) ++close;
        // Latin quotes pair up with Japanese between them only: a Latin
        // word has its quotes already.
        const bool latin =
            quote(i) && !bracket(i) && close < source.size() &&
            std::any_of(source.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        source.begin() + static_cast<std::ptrdiff_t>(close),
                        [](const PathWord& word) { return word.kind == Kind::Literal; });
        if (!quote(i) || latin || close == i + 1 || close >= source.size() || !quote(close)) {
            if (!folded && bracket(i)) {
                unquoted.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(i));
                folded = true;
            }
            if (folded && !bracket(i)) unquoted.push_back(source[i]);
            continue;
        }
        if (!folded)
            unquoted.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(i));
        folded = true;
        const std::vector<PathWord> inner(source.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                          source.begin() + static_cast<std::ptrdiff_t>(close));
        i = close;
        // The items of a menu path (「ツール」 → 「言語」) are named by the path.
        const auto arrow = [&](std::size_t at) {
            return at < source.size() && Has(source[at].surface, "\xA2\xAA");  // →
        };
        if (arrow(close - inner.size() - 2) || arrow(close + 1)) {
            unquoted.insert(unquoted.end(), inner.begin(), inner.end());
            continue;
        }
        std::vector<std::string> innerSurfaces;
        for (const PathWord& word : inner)
            innerSurfaces.push_back(word.kind == Kind::Literal ? word.surface
                                                               : EucToUtf8(word.surface));
        std::string name;
        // One word names itself; なし alone names the choice of none.
        if (inner.size() == 1 && inner[0].surface == "\xA4\xCA\xA4\xB7")
            name = "none";
        else if (inner.size() == 1 && inner[0].kind != Kind::Function && !inner[0].english.empty())
            name = inner[0].english;
        else
            for (const EnglishWord& word :
                 Composer(forms, std::move(innerSurfaces), inner).Compose()) {
                if (word.text == "." || word.text.empty()) continue;
                if (!name.empty()) name += ' ';
                name += word.text;
            }
        if (name.empty()) continue;
        if (inner.front().kind != Kind::Literal && name[0] >= 'a' && name[0] <= 'z')
            name[0] = static_cast<char>(name[0] - 'a' + 'A');
        PathWord named = inner.front();
        named.kind = Kind::Literal;
        named.surface = named.english = '"' + name + '"';
        named.conj.clear();
        named.verbEnglish.clear();
        unquoted.push_back(std::move(named));
    }
    return folded;
}

}  // namespace

std::vector<EnglishWord> SentenceEnglish::Compose(const std::vector<PathWord>& source) const {
    std::vector<PathWord> unquoted;
    bool folded = FoldQuotedNames(source, wordForms_, unquoted);
    if (!folded && AnyPlace(source, DoneAfter)) {
        unquoted = source;
        folded = true;
    }
    if (!folded && AnyPlace(source, InsteadAt)) {
        unquoted = source;
        folded = true;
    }
    if (!folded && AnyPlace(source, ActionDone)) {
        unquoted = source;
        folded = true;
    }
    if (folded) {
        JoinDone(unquoted, wordForms_);
        DoActions(unquoted);
        JoinInstead(unquoted);
    }
    const std::vector<PathWord>& given = folded ? unquoted : source;
    std::vector<std::string> surfaces;
    surfaces.reserve(given.size());
    bool dateOrTime = false;
    for (const PathWord& word : given) {
        // A word no dictionary knows is a literal in its EUC-JP spelling.
        const bool plain = word.kind == Kind::Mark ||
                           (word.kind == Kind::Literal &&
                            std::all_of(word.surface.begin(), word.surface.end(), [](char c) {
                                return static_cast<unsigned char>(c) < 0x80;
                            }));
        surfaces.push_back(plain ? word.surface : EucToUtf8(word.surface));
        dateOrTime = dateOrTime || Has(surfaces.back(), "年") || Has(surfaces.back(), "午") ||
                     Has(surfaces.back(), "月");
    }
    // Grammatical words the dictionary lists as nouns of their own (ため "the
    // same", ごと, への, したり): the endings they are.
    static constexpr std::string_view kEndings[] = {"ため", "ごと",   "への", "したり",
                                                    "たり", "および", "なし"};
    // 開いたり read as 開 + いた + り, the り a word no dictionary knows.
    const auto tari = [&](const std::vector<PathWord>& words, std::size_t i) {
        return surfaces[i] == "り" && i > 0 && words[i - 1].kind != Kind::Literal &&
               words[i - 1].kind != Kind::Mark &&
               (surfaces[i - 1].ends_with("た") || surfaces[i - 1].ends_with("だ"));
    };
    const auto ending = [&](std::size_t i) {
        return tari(given, i) ||
               (given[i].kind != Kind::Function && given[i].kind != Kind::Literal &&
                given[i].kind != Kind::Mark &&
                (std::find(std::begin(kEndings), std::end(kEndings), surfaces[i]) !=
                     std::end(kEndings) ||
                 (surfaces[i] == "お" && i + 1 < given.size() && surfaces[i + 1] == "よび")));
    };
    bool endings = false;
    for (std::size_t i = 0; i < given.size() && !endings; ++i) endings = ending(i);
    // The words are copied only to join a date, a time or a count.
    const bool fixed = NeedsFixedPhrases(surfaces);
    const bool number = std::any_of(given.begin(), given.end(), [](const PathWord& word) {
        return word.kind == Kind::Literal && !word.surface.empty() && word.surface[0] >= '0' &&
               word.surface[0] <= '9';
    });
    // A word's note in brackets inside the sentence (ステータスバー (下端) の表示):
    // composed on its own and put after the word's English, so the sentence
    // reads across it.
    const auto isMark = [&](std::size_t i, std::string_view mark) {
        return given[i].kind == Kind::Mark && given[i].english == mark;
    };
    bool notes = false;
    for (std::size_t i = 1; i + 2 < given.size() && !notes; ++i)
        notes = isMark(i, "(") && given[i - 1].kind != Kind::Mark;
    std::vector<PathWord> joined;
    const bool list = HasList(given, surfaces);
    const bool copied = dateOrTime || number || endings || fixed || notes || list;
    if (copied) {
        joined = given;
        if (fixed) ReadFixedPhrases(joined, surfaces);
        for (std::size_t i = 0; endings && i < joined.size(); ++i) {
            const bool split = tari(joined, i);
            if (!split && (joined[i].kind == Kind::Function || joined[i].kind == Kind::Literal ||
                           joined[i].kind == Kind::Mark))
                continue;
            const bool and_ =
                surfaces[i] == "お" && i + 1 < joined.size() && surfaces[i + 1] == "よび";
            if (!and_ && !split &&
                std::find(std::begin(kEndings), std::end(kEndings), surfaces[i]) ==
                    std::end(kEndings))
                continue;
            // なし alone is "none".
            if (surfaces[i] == "なし" && (i == 0 || joined[i - 1].kind == Kind::Mark)) {
                joined[i].english = "none";
                continue;
            }
            joined[i].kind = Kind::Function;
            joined[i].english.clear();
            if (and_) {
                surfaces[i] = "および";
                joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(i + 1));
                surfaces.erase(surfaces.begin() + static_cast<std::ptrdiff_t>(i + 1));
            }
        }
        if (list) JoinLists(joined, surfaces);
        if (dateOrTime) JoinDatesAndTimes(joined, surfaces);
        if (number) JoinCounters(joined, surfaces, wordForms_);
    }
    struct Note {
        int after;  // the source index of the word it explains
        std::vector<PathWord> words;
        std::vector<std::string> surfaces;
    };
    std::vector<Note> noted;
    for (std::size_t i = 1; notes && i + 2 < joined.size(); ++i) {
        if (joined[i].kind != Kind::Mark || joined[i].english != "(" ||
            joined[i - 1].kind == Kind::Mark)
            continue;
        std::size_t close = i + 1;
        while (close < joined.size() && joined[close].english != ")" &&
               joined[close].english != "(")
            ++close;
        // Only a note the sentence goes on after.
        if (close >= joined.size() || joined[close].english != ")" || close == i + 1 ||
            close + 1 >= joined.size() || joined[close + 1].kind == Kind::Mark)
            continue;
        const auto from = static_cast<std::ptrdiff_t>(i);
        const auto to = static_cast<std::ptrdiff_t>(close + 1);
        noted.push_back({joined[i - 1].sourceIndex,
                         {joined.begin() + from, joined.begin() + to},
                         {surfaces.begin() + from, surfaces.begin() + to}});
        joined.erase(joined.begin() + from, joined.begin() + to);
        surfaces.erase(surfaces.begin() + from, surfaces.begin() + to);
        --i;
    }
    Phrase out = Composer(wordForms_, std::move(surfaces), copied ? joined : given).Compose();
    for (Note& note : noted) {
        const std::vector<PathWord> inner(note.words.begin() + 1, note.words.end() - 1);
        Phrase english =
            Composer(wordForms_,
                     std::vector<std::string>(note.surfaces.begin() + 1, note.surfaces.end() - 1),
                     inner)
                .Compose();
        english.insert(english.begin(), {"(", note.words.front().sourceIndex});
        english.push_back({")", note.words.back().sourceIndex});
        // After the last English word of the word it explains; at the end
        // when that word gave none.
        auto at = std::find_if(out.rbegin(), out.rend(), [&](const EnglishWord& word) {
                      return word.sourceIndex == note.after;
                  }).base();
        if (at == out.begin()) {
            at = out.end();
            while (at != out.begin() &&
                   std::string_view(".:;?!").find((at - 1)->text) != std::string_view::npos &&
                   !(at - 1)->text.empty())
                --at;
        }
        out.insert(at, english.begin(), english.end());
    }
    // ここで, ここに: "here" takes no preposition.
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if ((out[i + 1].text == "here" || out[i + 1].text == "there") && out[i].sourceIndex < 0 &&
            (out[i].text == "in" || out[i].text == "to" || out[i].text == "at"))
            out[i].text.clear();
    // Xと同じ: "the same as X", "the same color as X".
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i].text != "same") continue;
        const std::size_t with = out[i + 1].text == "with"                         ? i + 1
                                 : i + 2 < out.size() && out[i + 2].text == "with" ? i + 2
                                                                                   : 0;
        if (with == 0) continue;
        out[with].text = "as";
        // Opening the text it needs no article ("Same as canvas bumps, but ...").
        if (i > 0 && out[i - 1].text != "the") out[i].text = "the same";
    }
    // A clause's "and" follows the comma after it (Select it, and drag ...).
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if ((out[i].text == "and" || out[i].text == "or" || out[i].text == "and then") &&
            out[i + 1].text == "," && out[i].sourceIndex < 0)
            std::swap(out[i], out[i + 1]);
    // A step's "and" gives way to the aim after it (Save it, so that you can ...).
    for (std::size_t i = 0; i + 2 < out.size(); ++i)
        if (out[i].text == "and" && out[i].sourceIndex < 0 && out[i + 1].text == "so" &&
            out[i + 2].text == "that")
            out[i].text.clear();
    // No comma of ours doubles one of the sentence, nor ends it.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i].text == "," && out[i].sourceIndex < 0 &&
            (i + 1 == out.size() ||
             std::string_view(",.:;?!").find(out[i + 1].text) != std::string_view::npos))
            out[i].text.clear();
    std::erase_if(out, [](const EnglishWord& word) { return word.text.empty(); });
    return out;
}

}  // namespace je
