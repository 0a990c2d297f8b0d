/*
 * Joins number words that the lattice holds in pieces and gives number words their English text.
 * join_year_numbers and join_number_ranges search linked live words for a pattern and hand the
 * parts to JoinNumber, which merges them into a new record. join_number_expressions adds no record
 * but puts a further reading in front of the left number's text. NumberWordTexts serves number
 * words that have neither a dictionary entry nor a text. A failed merge is passed up as -1 and
 * ends the rule, with the joins made before it left in the lattice.
 */
#include "je-engine/morphology/number_join_rules.h"

#include <cstring>
#include <optional>
#include <set>

#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/morphology/english_number_text.h"

namespace je {

namespace {

constexpr std::string_view kCounter = "\xCA\xCC\xC8\xF8";  // 別尾
constexpr std::string_view kNumeral = "\xBF\xF4\xBB\xFA";  // 数字
constexpr std::string_view kYear = "\xC7\xAF";             // 年
constexpr std::string_view kMiddleDot = "\xA1\xA6";        // ・
constexpr std::string_view kDecimalPoint = "\xA1\xA5";     // ．
constexpr std::string_view kDash = "\xA1\xDD";             // −
constexpr std::string_view kWave = "\xA1\xC1";             // 〜
constexpr std::string_view kZero = "\xA3\xB0";             // ０
constexpr std::uint16_t kFullWidthComma = 0xA1A4;          // ，
constexpr std::uint16_t kIdeographicComma = 0xA1A2;        // 、
constexpr std::size_t kMaxTargetText = 600;

// 百 千 阡, then 万 萬 億 兆: a multiplier of the first kind may stand before
// one of the second.
constexpr std::uint16_t kSmallMultipliers[] = {0xC9B4, 0xC0E9, 0xEFF4};
constexpr std::uint16_t kLargeMultipliers[] = {0xCBFC, 0xE8DF, 0xB2AF, 0xC3FB};

// N is deduced from the array, so a table can grow without a change here.
template <std::size_t N>
bool OneOf(std::uint16_t ch, const std::uint16_t (&set)[N]) {
    for (const std::uint16_t m : set) {
        if (m == ch) return true;
    }
    return false;
}

bool IsNumberChar(std::uint16_t ch) {
    return euc_is_fullwidth_digit(ch >> 8, ch & 0xFF) || ch == kFullWidthComma ||
           ch == kIdeographicComma;
}

// Bytes of the leading run of digits and commas.
std::size_t NumberPart(std::string_view text) {
    // Counts bytes, two to a character, so the result is even and can cut the text between
    // characters: ５万円 gives 2, and 万円 gives 0.
    std::size_t at = 0;
    while (at + 1 < text.size() && IsNumberChar(EucCode(text, at))) at += 2;
    return at;
}

// The decimal value of digits with "，" left out; "、" ends the number.
long long DecimalValue(std::string_view text) {
    // Expects text that NumberPart has accepted, since any other character would be subtracted as
    // if it were a digit. １，２００ gives 1200, and １２、３ gives 12.
    long long value = 0;
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        const std::uint16_t ch = EucCode(text, at);
        if (ch == kIdeographicComma) break;
        if (ch == kFullWidthComma) continue;
        // Once the value reaches 10^15 further digits are dropped, which keeps it below 10^16 and
        // so within long long.
        if (value < 1'000'000'000'000'000LL) value = value * 10 + (ch - 0xA3B0);
    }
    return value;
}

// The number a word's translation begins with, else that of its digits; -1 none.
long long WordNumber(const SourceWord& word) {
    // Reads the ASCII digits at the start of the translation, so "12\tdig\n" gives 12 and "30,000"
    // gives 30. The -1 stays when the text starts with anything else or is empty, and the surface
    // is tried then.
    long long value = -1;
    for (const char c : word.tw_text) {
        if (c < '0' || c > '9') break;
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        // Leaving just above 10^9 keeps a long run of digits from overflowing the value.
        if (value > 1'000'000'000) return value;
    }
    if (value < 0 && !euc_number_value(word.surface, value)) return -1;
    return value;
}

}  // namespace

// Live is false for the top record 0 and for the end record, so callers may pass any index taken
// from a link list.
bool NumberJoinRules::IsNumber(int w) const {
    return Live(w) && FieldIs(lattice_[w].category, kNumeral);
}

bool NumberJoinRules::IsDot(int w) const {
    return Live(w) && FieldIs(lattice_[w].surface, kMiddleDot);
}

int NumberJoinRules::JoinNumber(const std::vector<int>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The first and last parts keep their own characters, and a middle part is replaced if it
        // is a "・". With "−" the parts ０３ ・ １２３４ ・ ５６７８ read ０３−１２３４−５６７８, while an empty
        // separator leaves ’９８ as it is written.
        const bool middleDot =
            !separator.empty() && i > 0 && i + 1 < parts.size() && IsDot(parts[i]);
        text += middleDot ? separator : std::string_view(lattice_[parts[i]].surface);
    }
    const int word = lattice_.swlist_merge(
        parts, [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); });
    if (word < 0) return -1;
    SourceWord& number = lattice_[word];
    lattice_.SetTargetText(number, EnglishNumberText(tables_)(text));
    number.tw_count = -1;
    number.tw_refs.fill(-1);
    // The merged word stands for no dictionary entry, so the count and references of translations
    // are cleared along with this.
    number.entry_ref = 0;
    // The size plus one takes in the NUL that ends the literal, so the field is terminated
    // whatever category it held before.
    std::memcpy(number.category, kNumeral.data(), kNumeral.size() + 1);
    properties_.CopyCell(word, parts.front());
    return word;
}

void NumberJoinRules::NumberWordTexts() {
    for (int w = 1; w < lattice_.count(); ++w) {
        SourceWord& word = lattice_[w];
        // Asked of every word, most of another category: that is read first.
        if (!FieldIs(word.category, kNumeral) || !IsNumber(w) || word.entry_ref != 0 ||
            !word.tw_text.empty())
            continue;
        // A reader built while the tables are not loaded is used for this word but not kept:
        // englishRead_ stays false and the next number word builds it again. Once built from
        // loaded tables it serves later calls too.
        if (!englishRead_) {
            english_.emplace(tables_);
            englishRead_ = tables_.Loaded();
        }
        const std::string text = (*english_)(word.surface);
        if (!text.empty()) lattice_.SetTargetText(word, text);
    }
}

int NumberJoinRules::join_year_numbers() {
    // The count is fixed before the loop, so words that JoinNumber appends are not looked at as
    // marks.
    const int count = lattice_.count();
    for (int mark = 1; mark < count; ++mark) {
        // The marks (’ ‘ and the like) are symbols: their first byte first.
        if (!Live(mark) || lattice_[mark].length != 1 ||
            static_cast<std::uint8_t>(lattice_[mark].surface[0]) != 0xA1 ||
            !euc_short_year(lattice_[mark].surface, "\xA3\xB0\xA3\xB0", kYear))
            continue;
        // A copy of the list, because JoinNumber changes the lattice while this loop is still
        // walking it. The reference `after` below is read to its end before the join.
        const LinkList digitsWords = lattice_[mark].succ;
        for (int k = 0; k < digitsWords.size(); ++k) {
            const int digits = digitsWords[k];
            if (!Live(digits)) continue;
            const LinkList& after = lattice_[digits].succ;
            bool year = false;
            for (int j = 0; j < after.size() && !year; ++j) {
                const SourceWord& next = lattice_[after[j]];
                year =
                    Live(after[j]) && FieldIs(next.category, kCounter) &&
                    euc_short_year(lattice_[mark].surface, lattice_[digits].surface, next.surface);
            }
            // The scan stops at the first counter that fits, so digits with several readings of 年
            // behind them are joined once.
            if (!year) continue;
            const int word = JoinNumber({mark, digits}, {});
            if (word < 0) return -1;
            // Set after the join, because JoinNumber copies the cell of the first part, the mark,
            // over the new word's properties.
            properties_.Set(word, "digstr", "year");
        }
    }
    return 0;
}

int NumberJoinRules::join_number_ranges() {
    // Every join takes in a "・": most sentences have none.
    bool anyDot = false;
    for (int w = 1; w < lattice_.count() && !anyDot; ++w)
        anyDot = FieldIs(lattice_[w].surface, kMiddleDot) && Live(w);
    if (!anyDot) return 0;
    // Holds the part lists joined so far. The same ３ ・ ５ is reached once for each counter that
    // follows ５, and without the set each would add an equal word.
    std::set<std::vector<int>> joined;
    // A list of parts that was joined before counts as success and adds nothing.
    const auto join = [&](const std::vector<int>& parts, std::string_view separator) {
        if (!joined.insert(parts).second) return 0;
        return JoinNumber(parts, separator) < 0 ? -1 : 0;
    };
    const auto chars = [&](int w) { return static_cast<int>(lattice_[w].length); };
    const auto startsWithZero = [&](int w) {
        return std::string_view(lattice_[w].surface).starts_with(kZero);
    };
    // The start index is read once and the loop runs downwards, so words appended by a join are
    // never visited as w.
    for (int w = lattice_.count() - 1; w >= 1; --w) {
        if (!Live(w)) continue;
        const SourceWord& word = lattice_[w];
        // A number, "・" and another number before a counter.
        if (FieldIs(word.category, kCounter)) {
            for (int b = 0; b < word.pred.size(); ++b) {
                const int right = word.pred[b];
                if (!IsNumber(right)) continue;
                for (int d = 0; d < lattice_[right].pred.size(); ++d) {
                    const int dot = lattice_[right].pred[d];
                    if (!IsDot(dot)) continue;
                    for (int a = 0; a < lattice_[dot].pred.size(); ++a) {
                        const int left = lattice_[dot].pred[a];
                        // No decimal point without a number before it (単項・二項).
                        if (!IsNumber(left)) continue;
                        // A counter with this part of speech takes a decimal in any case, so １・２
                        // before it becomes 1.2.
                        bool decimal = FieldIs(word.pos, "NSFU");
                        if (!decimal) {
                            // １・２ is an enumeration of two numbers.
                            const long long l = WordNumber(lattice_[left]);
                            const long long r = WordNumber(lattice_[right]);
                            // Before other counters, a right number one above the left is an
                            // enumeration, provided the left is above 0 and the right below 9. So
                            // ７・８ stays apart, while ３・５, ０・１ and ８・９ are joined. The test on l
                            // also covers a left number without a value, which is -1.
                            decimal = !(r == l + 1 && l > 0 && r < 9);
                        }
                        if (decimal && join({left, dot, right}, kDecimalPoint) < 0) return -1;
                    }
                }
            }
        }
        if (!IsNumber(w)) continue;
        // Numbers joined by "・" on to a further "・".
        for (int d = 0; d < word.succ.size(); ++d) {
            const int dot = word.succ[d];
            if (!IsDot(dot)) continue;
            for (int b = 0; b < lattice_[dot].succ.size(); ++b) {
                const int middle = lattice_[dot].succ[b];
                if (!IsNumber(middle)) continue;
                // Kept per middle number: once a three-part number was joined through it, the
                // shorter two-part join is no longer made.
                bool telephone = false;
                for (int e = 0; e < lattice_[middle].succ.size(); ++e) {
                    const int dot2 = lattice_[middle].succ[e];
                    if (!IsDot(dot2)) continue;
                    for (int c = 0; c < lattice_[dot2].succ.size(); ++c) {
                        const int last = lattice_[dot2].succ[c];
                        // Lengths are in characters. ０３・１２３４・５６７８ counts 2 + 4 + 4 = 10, within 9
                        // to 11, and its first part starts with ０ and has 2 to 4 characters.
                        const int total =
                            chars(w) + chars(middle) + (IsNumber(last) ? chars(last) : 0);
                        if (!IsNumber(last) || !startsWithZero(w) || chars(w) < 2 || chars(w) > 4 ||
                            total < 9 || total > 11)
                            continue;
                        telephone = true;
                        if (join({w, dot, middle, dot2, last}, kDash) < 0) return -1;
                    }
                    // Two parts are joined only with a further "・" behind them, whatever follows
                    // that. １２・３４５６・ passes with a middle part of four, and ０４５・１２３４５６７・ with 3 +
                    // 7 = 10 characters and a leading ０.
                    const bool pair = (chars(middle) == 4 && chars(w) <= 4 && !startsWithZero(w)) ||
                                      (chars(w) + chars(middle) == 10 && startsWithZero(w));
                    if (!telephone && pair && join({w, dot, middle}, kDash) < 0) return -1;
                }
            }
        }
    }
    return 0;
}

void NumberJoinRules::join_number_expressions() {
    for (int w = 1; w <= lattice_.count() - 2; ++w) {
        // A number's first character turns most words away unmeasured.
        if (!Live(w) || !IsNumberChar(EucCode(lattice_[w].surface, 0))) continue;
        SourceWord& left = lattice_[w];
        const std::string_view number = left.surface;
        // The left word must be digits and commas throughout and at most ten bytes, that is five
        // characters. Five are accepted if the second is "，", as in １，２００.
        if (number.empty() || number.size() > 10 || NumberPart(number) != number.size() ||
            (number.size() == 10 && EucCode(number, 2) != kFullWidthComma))
            continue;
        for (int k = 0; k < left.succ.size(); ++k) {
            const int wave = left.succ[k];
            if (!Live(wave) || !FieldIs(lattice_[wave].surface, kWave)) continue;
            const LinkList& rights = lattice_[wave].succ;
            for (int j = 0; j < rights.size(); ++j) {
                if (!Live(rights[j])) continue;
                const std::string_view right = lattice_[rights[j]].surface;
                const std::size_t digits = NumberPart(right);
                const std::string_view units = right.substr(digits);
                // The whole rest after the digits must be one multiplier, or a small one before a
                // large one: ５万 and ５千万 pass, ５万円 does not.
                const bool oneUnit =
                    units.size() == 2 && (OneOf(EucCode(units, 0), kSmallMultipliers) ||
                                          OneOf(EucCode(units, 0), kLargeMultipliers));
                const bool twoUnits = units.size() == 4 &&
                                      OneOf(EucCode(units, 0), kSmallMultipliers) &&
                                      OneOf(EucCode(units, 2), kLargeMultipliers);
                // The right number needs at least as many digits as the left, because the unit is
                // carried over unchanged. The comma in １，２００ takes a place of its own, so ten
                // bytes on the left may meet eight on the right, as in １，２００〜１５００万.
                if (digits == 0 || !(oneUnit || twoUnits) ||
                    !(digits >= number.size() || (number.size() == 10 && digits == 8)))
                    continue;
                // ５〜３万 is no range of ten-thousands.
                if (DecimalValue(right.substr(0, digits)) < DecimalValue(number)) break;
                const std::string text =
                    EnglishNumberText(tables_)(std::string(number) + std::string(units));
                // The same unit can come from several right words. A reading that already leads
                // the text is not added again, and one that would make the text too long is left
                // out.
                if (text.empty() || left.tw_text.starts_with(text) ||
                    text.size() + left.tw_text.size() > kMaxTargetText)
                    continue;
                // The new reading goes first and the old ones stay behind it, so ３ before 〜５万
                // reads as 30,000 and still keeps 3.
                lattice_.SetTargetText(left, text + std::string(left.tw_text));
            }
        }
    }
}

}  // namespace je
