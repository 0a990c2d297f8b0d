/*
 * Walks an input sentence and a stored example word by word and turns differing numbers, times,
 * months and weekdays into replacement pairs for the example's translation. Each word pair is
 * offered to a row of matchers, which add their pairs to a temporary list; a word that no matcher
 * takes must be identical on both sides. Only when both sentences end together are the pairs moved
 * to the caller's VariablePairList, which keeps its own capacity count. The name tables give the
 * upper-case spelling to search for, the spelling to write and the number that links both
 * languages.
 */
#include "ej-engine/dictionary/example_variables.h"

#include <array>
#include <initializer_list>
#include <optional>

#include "ej-engine/base/sjis_text.h"

namespace ej {

namespace {

// Shift-JIS texts of the Japanese side.
const std::string kMonthSuffix = "\x8C\x8E";       // 月
const std::string kHourSuffix = "\x8E\x9E";        // 時
const std::string kMinuteSuffix = "\x95\xAA";      // 分
const std::string kFullWidthColon = "\x81\x46";    // ：
const std::string kFullWidthPercent = "\x81\x93";  // ％
// Indexed by the number of a kWeekdays row, so the order must stay Monday 0 to Sunday 6.
const std::array<std::string, 7> kJapaneseWeekdays = {
    "\x8C\x8E\x97\x6A\x93\xFA",  // 月曜日
    "\x89\xCE\x97\x6A\x93\xFA",  // 火曜日
    "\x90\x85\x97\x6A\x93\xFA",  // 水曜日
    "\x96\xD8\x97\x6A\x93\xFA",  // 木曜日
    "\x8B\xE0\x97\x6A\x93\xFA",  // 金曜日
    "\x93\x79\x97\x6A\x93\xFA",  // 土曜日
    "\x93\xFA\x97\x6A\x93\xFA",  // 日曜日
};

// The largest offset that the 16-bit fields of EqualRange can hold.
constexpr std::size_t kMaxRangeOffset = 0xFFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberPunct(char c) {
    return c == '$' || c == '%' || c == '\'' || c == ',' || c == '-' || c == '.' || c == '/';
}
bool IsTimeChar(char c) { return IsDigit(c) || c == ':'; }

// Full-width digits are 0x82 followed by 0x4F to 0x58: '0' is 48, and 48 + 31 = 79 = 0x4F.
std::string FullWidthDigit(char digit) { return {'\x82', static_cast<char>(digit + 31)}; }

std::string FullWidthDigits(std::string_view digits) {
    std::string out;
    for (char c : digits) out += IsDigit(c) ? FullWidthDigit(c) : std::string(1, c);
    return out;
}

// True for an empty text, so callers that need content must test for it themselves.
template <class Predicate>
bool AllOf(std::string_view text, Predicate predicate) {
    for (char c : text) {
        if (!predicate(c)) return false;
    }
    return true;
}

// A pair is kept only when both texts are there and fit their fields.
bool AddPair(std::vector<VariablePair>& out, std::string replaced, std::string replacement) {
    // An empty side is no failure: the pair is skipped and the result is still true. False means
    // only that a text is too long.
    if (replaced.empty() || replacement.empty()) return true;
    if (replaced.size() > VariablePair::kMaxTextLength ||
        replacement.size() > VariablePair::kMaxTextLength) {
        return false;
    }
    out.push_back({std::move(replaced), std::move(replacement)});
    return true;
}

// Digits and '%' full-width or as they are; '$' dropped; a final ',' or '.'
// dropped; other punctuation copied.
std::string RenderNumber(std::string_view token, bool fullWidth) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c == '$') continue;
        // Just one final mark goes, and only at the very end: "1,200." keeps its comma and loses
        // the period.
        if ((c == ',' || c == '.') && i + 1 == token.size()) continue;
        if (fullWidth && IsDigit(c)) {
            out += FullWidthDigit(c);
        } else if (fullWidth && c == '%') {
            out += kFullWidthPercent;
        } else {
            out += c;
        }
    }
    return out;
}

// The replacement is written full-width, while the example's value is looked for in both widths.
// Input 300 against example 120 gives １２０ to ３００ and 120 to ３００.
bool MatchNumberToken(std::string_view token, std::string_view example,
                      std::vector<VariablePair>& out) {
    auto isNumberChar = [](char c) { return IsDigit(c) || IsNumberPunct(c); };
    if (!AllOf(token, isNumberChar) || !AllOf(example, isNumberChar)) return false;
    const std::string input = RenderNumber(token, true);
    // A token such as "$" passes the character test but renders to nothing, so it is no value.
    if (input.empty()) return false;
    // Pairs are collected here first, so that a text that is too long leaves out as it was.
    std::vector<VariablePair> pairs;
    if (!AddPair(pairs, RenderNumber(example, true), input) ||
        !AddPair(pairs, RenderNumber(example, false), input)) {
        return false;
    }
    out.insert(out.end(), pairs.begin(), pairs.end());
    return true;
}

// Anything but a colon is treated as a digit, so the text must have passed IsTimeChar before.
std::string RenderTime(std::string_view time, bool fullWidthDigits, const std::string& colon) {
    std::string out;
    for (char c : time) {
        if (c == ':') {
            out += colon;
        } else {
            out += fullWidthDigits ? FullWidthDigit(c) : std::string(1, c);
        }
    }
    return out;
}

// Runs after the number matcher, so it gets words with a colon on at least one side, such as 3:45
// against 10:00 or against a bare 10.
bool MatchTimeToken(std::string_view token, std::string_view example,
                    std::vector<VariablePair>& out) {
    if (token.empty() || example.empty() || !AllOf(token, IsTimeChar) ||
        !AllOf(example, IsTimeChar)) {
        return false;
    }
    // Each side picks its own suffix: a time with a colon ends in minutes, a bare number in hours.
    // Input 3:45 against example 10 maps １０時 to ３：４５分.
    auto suffix = [](std::string_view time) {
        return time.find(':') != std::string_view::npos ? kMinuteSuffix : kHourSuffix;
    };
    const std::string input = RenderTime(token, true, kFullWidthColon);
    const std::string exampleFull = RenderTime(example, true, kFullWidthColon);
    std::vector<VariablePair> pairs;
    // The example's time is looked for in four spellings: full-width with suffix, ASCII digits
    // with a full-width colon and suffix, full-width without suffix, and plain ASCII. The
    // replacement is full-width each time.
    if (!AddPair(pairs, exampleFull + suffix(example), input + suffix(token)) ||
        !AddPair(pairs, RenderTime(example, false, kFullWidthColon) + suffix(example),
                 input + suffix(token)) ||
        !AddPair(pairs, exampleFull, input) ||
        !AddPair(pairs, RenderTime(example, false, ":"), input)) {
        return false;
    }
    out.insert(out.end(), pairs.begin(), pairs.end());
    return true;
}

struct NameRow {
    std::string_view upper;
    std::string_view name;
    int number;  // month 1 to 12, weekday 0 to 6
};

// Abbreviations include their period. No upper-case name here begins another, so at most one row
// can match a text.
constexpr std::array<NameRow, 24> kMonths = {{
    {"JANUARY", "January", 1},
    {"FEBRUARY", "February", 2},
    {"MARCH", "March", 3},
    {"APRIL", "April", 4},
    {"MAY", "May", 5},
    {"JUNE", "June", 6},
    {"JULY", "July", 7},
    {"AUGUST", "August", 8},
    {"SEPTEMBER", "September", 9},
    {"OCTOBER", "October", 10},
    {"NOVEMBER", "November", 11},
    {"DECEMBER", "December", 12},
    {"JAN.", "Jan.", 1},
    {"FEB.", "Feb.", 2},
    {"MAR.", "Mar.", 3},
    {"APR.", "Apr.", 4},
    {"JUN.", "Jun.", 6},
    {"JUL.", "Jul.", 7},
    {"AUG.", "Aug.", 8},
    {"SEP.", "Sep.", 9},
    {"SEPT.", "Sept.", 9},
    {"OCT.", "Oct.", 10},
    {"NOV.", "Nov.", 11},
    {"DEC.", "Dec.", 12},
}};

constexpr std::array<NameRow, 14> kWeekdays = {{
    {"MONDAY", "Monday", 0},
    {"TUESDAY", "Tuesday", 1},
    {"WEDNESDAY", "Wednesday", 2},
    {"THURSDAY", "Thursday", 3},
    {"FRIDAY", "Friday", 4},
    {"SATURDAY", "Saturday", 5},
    {"SUNDAY", "Sunday", 6},
    {"MON.", "Mon.", 0},
    {"TUES.", "Tues.", 1},
    {"WED.", "Wed.", 2},
    {"THUR.", "Thur.", 3},
    {"FRI.", "Fri.", 4},
    {"SAT.", "Sat.", 5},
    {"SUN.", "Sun.", 6},
}};

// The first row whose upper-case name begins the text.
template <std::size_t N>
const NameRow* FindRow(const std::array<NameRow, N>& rows, std::string_view text) {
    // Characters after the name are ignored, so "FRIDAY," still finds the Friday row. The result
    // points into the table passed in.
    for (const NameRow& row : rows) {
        if (text.starts_with(row.upper)) return &row;
    }
    return nullptr;
}

// Input MAY against example SEPT. gives ９月 to ５月, 9月 to ５月 and Sept. to May.
bool MatchMonthToken(std::string_view token, std::string_view example,
                     std::vector<VariablePair>& out) {
    const NameRow* input = FindRow(kMonths, token);
    const NameRow* stored = FindRow(kMonths, example);
    if (!input || !stored) return false;
    const std::string inputNumber = std::to_string(input->number);
    const std::string storedNumber = std::to_string(stored->number);
    const std::string inputJapanese = FullWidthDigits(inputNumber) + kMonthSuffix;
    // The results of AddPair can be ignored here: the table texts are never empty and stay far
    // below the length limit.
    AddPair(out, FullWidthDigits(storedNumber) + kMonthSuffix, inputJapanese);
    AddPair(out, storedNumber + kMonthSuffix, inputJapanese);
    AddPair(out, std::string(stored->name), std::string(input->name));
    return true;
}

bool MatchWeekdayToken(std::string_view token, std::string_view example,
                       std::vector<VariablePair>& out) {
    const NameRow* input = FindRow(kWeekdays, token);
    const NameRow* stored = FindRow(kWeekdays, example);
    if (!input || !stored) return false;
    // Both numbers come from kWeekdays and are therefore valid indexes of the seven Japanese
    // names.
    AddPair(out, kJapaneseWeekdays[stored->number], kJapaneseWeekdays[input->number]);
    AddPair(out, std::string(stored->name), std::string(input->name));
    return true;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

// Returns the text size when no further space follows, so the last word needs no special case.
std::size_t WordEnd(std::string_view text, std::size_t at) {
    const std::size_t space = text.find(' ', at);
    return space == std::string_view::npos ? text.size() : space;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (text.starts_with(name)) return true;
    }
    return false;
}

}  // namespace

// Growth is exact up to 160 pairs and a tenth more above that, rounded down: 161 gives 1771 / 10 =
// 177.
void VariablePairList::EnsureRoom(std::size_t needed) {
    if (needed <= capacity_) return;
    Reserve(needed <= 160 ? needed : needed * 11 / 10);
}

void VariablePairList::Reserve(std::size_t capacity) {
    // Surplus pairs are cut before the new capacity is recorded, so the count never exceeds it.
    // capacity_ is kept apart from the vector's own capacity, which may be larger.
    if (pairs_.size() > capacity) pairs_.resize(capacity);
    pairs_.reserve(capacity);
    capacity_ = capacity;
}

void VariablePairList::Append(const VariablePair& pair) {
    EnsureRoom(pairs_.size() + 1);
    pairs_.push_back(pair);
}

// A smaller n drops pairs from the end but leaves the capacity unchanged.
void VariablePairList::Resize(std::size_t n, const VariablePair& fill) {
    EnsureRoom(n);
    pairs_.resize(n, fill);
}

bool MatchExampleWithVariables(std::string_view input, std::string_view example,
                               VariablePairList& pairs, std::vector<EqualRange>* equalRanges) {
    using Matcher = bool (*)(std::string_view, std::string_view, std::vector<VariablePair>&);
    // The first matcher that accepts a word wins. Plain digits on both sides are therefore taken
    // as numbers and get no hour or minute suffix.
    static constexpr Matcher kMatchers[] = {MatchNumberToken, MatchTimeToken, MatchMonthToken,
                                            MatchWeekdayToken};
    // Results stay in these locals until the whole sentence has matched; this is what keeps the
    // caller's data unchanged on failure.
    std::vector<VariablePair> found;
    std::vector<EqualRange> ranges;
    std::size_t position = SkipSpaces(example, 0);
    // Both sentences advance one word per round, and runs of spaces are skipped on each side
    // separately, so differing spacing does not matter.
    for (std::size_t start = SkipSpaces(input, 0); start < input.size();
         start = SkipSpaces(input, WordEnd(input, start))) {
        const std::size_t end = WordEnd(input, start);
        // Stops when the input has more words than the example, or when an offset would no longer
        // fit the 16-bit casts below.
        if (position >= example.size() || end > kMaxRangeOffset) return false;
        const std::string_view token = input.substr(start, end - start);
        const std::size_t exampleEnd = WordEnd(example, position);
        const std::string_view word = example.substr(position, exampleEnd - position);
        bool variable = false;
        for (Matcher matcher : kMatchers) {
            if (matcher(token, word, found)) {
                variable = true;
                break;
            }
        }
        // Any other word must be the example's word, whole.
        if (!variable && token != word) return false;
        // A variable word equal on both sides counts twice: 2001 against 2001 gives its pairs and
        // a range as well.
        if (token == word) {
            ranges.push_back({static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end)});
        }
        position = SkipSpaces(example, exampleEnd);
    }
    // Refuses sentences without a variable word and examples with words left over.
    if (found.empty() || position < example.size()) return false;
    for (const VariablePair& pair : found) pairs.Append(pair);
    // The ranges replace what the vector held, whereas the pairs were added to the list. A null
    // pointer means the caller does not want them.
    if (equalRanges) *equalRanges = std::move(ranges);
    return true;
}

// The names are compared in mixed case, unlike the upper-case tables above: "Monday" matches and
// "MONDAY" does not.
bool StartsWithWeekdayName(std::string_view text) {
    for (const std::string& japanese : kJapaneseWeekdays) {
        if (text.starts_with(japanese)) return true;
    }
    return StartsWithAny(
        text, {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Mon.",
               "Tues.", "Wed.", "Thur.", "Fri.", "Sat.", "Sun."});
}

bool StartsWithMonthName(std::string_view text) {
    return StartsWithAny(
        text, {"January",   "February", "March",    "April",    "May",   "June", "July", "August",
               "September", "October",  "November", "December", "Jan.",  "Feb.", "Mar.", "Apr.",
               "Jun.",      "Jul.",     "Aug.",     "Sep.",     "Sept.", "Oct.", "Nov.", "Dec."});
}

std::size_t ShiftJisLength(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        // A lead byte counts as two only if a trail byte follows before the end or the NUL;
        // otherwise it counts as one.
        if (ej::IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
            text[i + 1] != '\0') {
            ++i;
            length += 2;
        } else {
            ++length;
        }
    }
    return length;
}

}  // namespace ej
