/*
 * Sets marker items, \x13 before and \x14 after, around stretches of the item list. psetpg walks
 * the list, calling itself for bracketed parts, and at the outermost level looks for the
 * punctuation, spaces and colons that end a stretch. The text tests look at an item and its
 * neighbours, while the balance and quote tests scan the list. A cut inserts two items and shifts
 * the rest, so Cut also moves the walk's position and the start of the next stretch.
 */
#include "je-engine/structure/punctuation_segments.h"

#include <algorithm>
#include <initializer_list>

#include "je-engine/base/wildcard.h"
#include "je-engine/lookup/euc_char_classes.h"

namespace je {

namespace {

const std::string kEmpty;
const std::string kSpace = "\xA1\xA1";  // 　
const std::string kColon = "\xA1\xA7";  // ：
const std::string kSemicolon = "\xA1\xA8";
const std::string kEllipsis = "\xA1\xC4";
const std::string kTwoDots = "\xA1\xC5";
const std::string kCornerOpen = "\xA1\xD6";
const std::string kCornerClose = "\xA1\xD7";
const std::string kClauseEnd = "\xC6\xC9\xC5\xC0";  // 読点
// 「（『【［｛〔 and their closing partners.
const char* const kOpenBrackets[] = {"\xA1\xD6", "\xA1\xCA", "\xA1\xD8", "\xA1\xDA",
                                     "\xA1\xCE", "\xA1\xD0", "\xA1\xCC"};
const char* const kCloseBrackets[] = {"\xA1\xD7", "\xA1\xCB", "\xA1\xD9", "\xA1\xDB",
                                      "\xA1\xCF", "\xA1\xD1", "\xA1\xCD"};

bool OneOf(const std::string& text, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* t) { return text == t; });
}
bool InList(const std::string& text, const char* const (&list)[7]) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* t) { return text == t; });
}

// One or more ideographic spaces: only the byte 0xA1.
bool Spaces(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) == 0xA1;
    });
}

bool ColonLike(const std::string& text) { return text == kColon || text == kSemicolon; }

// The item at index itself isn't counted. With all_kinds the seven kinds share one sum, so an
// opening bracket of one kind is offset by a closing one of another.
int BracketBalance(const std::array<WordItem, kWordItems>& items, int index, bool all_kinds) {
    int sum = 0;
    for (int i = 0; i < index && i < kWordItems; ++i) {
        const std::string& t = items[std::size_t(i)].Text();
        if (all_kinds ? InList(t, kOpenBrackets) : t == kCornerOpen) ++sum;
        if (all_kinds ? InList(t, kCloseBrackets) : t == kCornerClose) --sum;
    }
    return sum;
}

}  // namespace

const std::string& PunctuationSegments::Text(int index) const {
    return index >= 0 && index < kWordItems ? pilist_[std::size_t(index)].Text() : kEmpty;
}

bool PunctuationSegments::pilist_has_room() const {
    int used = 0;
    while (used < kWordItems && !pilist_[std::size_t(used)].Text().empty()) ++used;
    return used < kPunctuationCutRoom;
}

void PunctuationSegments::pilist_insert_item(int index) {
    for (int j = kWordItems - 1; j > index; --j) {
        WordItem& to = pilist_[std::size_t(j)];
        WordItem& from = pilist_[std::size_t(j - 1)];
        prop_handle_clear(&to.node.props);
        const std::int16_t cell = from.node.props;
        to = from;
        // The plain copy also copied the cell number, so it is reset and the cell is handed over
        // through prop_handle_assign instead.
        to.node.props = -1;
        from.node.props = cell;
        prop_handle_assign(area_, &to.node.props, &from.node.props);
    }
    WordItem& blank = pilist_[std::size_t(index)];
    blank = FreshWordItem();
    // A blank rather than an empty text, because an empty one would end the list for the scans
    // here.
    blank.node.sw = " ";
    blank.node.pos = " ";
}

void PunctuationSegments::pilist_wrap(int first, int last) {
    pilist_insert_item(first);
    pilist_[std::size_t(first)].node.sw = "\x13";
    // The first insertion has moved the stretch up by one. With first 2 and last 4, the opening
    // marker stands at 2, the items at 3 to 5 and the closing marker at 6.
    pilist_insert_item(last + 2);
    pilist_[std::size_t(last + 2)].node.sw = "\x14";
}

bool PunctuationSegments::unclosed_corner_bracket(int index) const {
    return BracketBalance(pilist_, index, false) > 0;
}

bool PunctuationSegments::unclosed_bracket(int index) const {
    return BracketBalance(pilist_, index, true) > 0;
}

bool PunctuationSegments::inside_quotes(int index) const {
    int single = 0, dual = 0, noted_single = 0, noted_double = 0;
    // A closing mark with nothing open lowers the counter to -1, and the next one brings it back
    // to 0, so two closing marks can act as a pair.
    auto closing = [](int& counter) { counter += counter < 0 ? 1 : -1; };
    for (int i = 0; i < kWordItems && !Text(i).empty(); ++i) {
        if (i == index) noted_single = single, noted_double = dual;
        const std::string& t = Text(i);
        if (OneOf(t, {"\xA1\xC7", "\xA1\xAD"})) closing(single);  // ’ ´
        if (OneOf(t, {"\xA1\xC6", "\xA1\xAE"})) ++single;         // ‘ ｀
        if (OneOf(t, {"\xA1\xC9", "\xA1\xED"})) closing(dual);    // ” ″
        if (t == "\xA1\xC8") ++dual;                              // “
    }
    // The counter must be off zero before index and back at zero at the end of the list, so a
    // quote that is never closed doesn't put the item inside it.
    return (noted_single != 0 && single == 0) || (noted_double != 0 && dual == 0);
}

bool date_time_number(const std::string& number, const std::string& before,
                      const std::string& after) {
    long long v = 0;
    // Whole two-byte characters only: a stray one-byte character is no digit.
    if (number.empty() || after.empty() || number.size() % 2 != 0 || !euc_number_value(number, v))
        return false;
    struct Pair {
        const char *before, *after;
        long long low, high;  // low < v < high
    };
    static const Pair kPairs[] = {
        {"\xC7\xAF", "\xB7\xEE", 0, 13},   // 年 月
        {"\xB7\xEE", "\xC6\xFC", 0, 32},   // 月 日
        {"\xC6\xFC", "\xBB\xFE", -1, 25},  // 日 時
        {"\xBB\xFE", "\xCA\xAC", -1, 60},  // 時 分
        {"\xCA\xAC", "\xC9\xC3", -1, 60},  // 分 秒
    };
    // Both bounds are exclusive, so a month passes from 1 to 12 and an hour from 0 to 24.
    for (const Pair& pair : kPairs)
        if (before == pair.before && after == pair.after) return pair.low < v && v < pair.high;
    return false;
}

bool space_break(const std::string& c, const std::string& p, const std::string& n,
                 std::uint16_t flags) {
    if (c.empty() || n.empty()) return false;
    if (ColonLike(c)) return Spaces(n);
    if (!Spaces(c)) return false;
    // More than three bytes means at least two of the two-byte spaces, which break whatever text
    // stands before them.
    if (c.size() > 3) return true;
    if (ColonLike(p) || p == kEllipsis || p == kTwoDots || p == "\x14" || p == "\x13") return true;
    if (ColonLike(n) || n == kEllipsis || n == kTwoDots || InList(n, kOpenBrackets)) return true;
    if (InList(p, kCloseBrackets)) return true;
    if (!(euc_alnum_text(p) || euc_symbol_text(p) || euc_signed_number(p))) return true;
    // Here the space follows alphanumeric, symbol or number text. With the flag it breaks only
    // between two numbers; without it, only when the next text is of none of these kinds.
    if (flags & kItemNumberSpace) return euc_signed_number(p) && euc_signed_number(n);
    return !(euc_alnum_text(n) || euc_signed_number(n) || euc_symbol_text(n));
}

bool space_then_colon(const std::string& c, const std::string& n, const std::string& nn) {
    return !c.empty() && !n.empty() && !nn.empty() && Spaces(n) && ColonLike(nn);
}

bool colon_then_space(const std::string& c, const std::string& n, const std::string& nn) {
    return !c.empty() && !n.empty() && !nn.empty() && ColonLike(n) && Spaces(nn);
}

bool colon_after_cut(const std::string& c, const std::string& p, const std::string& n) {
    return !c.empty() && !n.empty() && ColonLike(c) && (p == "\x13" || p == "\x14" || Spaces(n));
}

bool PunctuationSegments::Cut(int i, int& position, int& start) {
    if (!pilist_has_room()) return false;
    wrapped_ = true;
    // The first cut point only notes where the next stretch starts; the items up to it get no
    // markers.
    if (start < 0) {
        start = i + 1;
        return false;
    }
    pilist_wrap(start, i);
    // With start 2 and i 4 the closing marker lands at 6. position is left on it, and the step at
    // the end of psetpg's loop moves on to 7, the new start.
    position = i + 2;
    start = i + 3;
    return true;
}

// Returns 0 with position on the closing code of its own type, and 1 when the list runs out, which
// ends the outer levels too. position is shared with the nested calls, so the outer walk resumes
// where the inner one stopped.
int PunctuationSegments::psetpg(int& position, int type, int depth) {
    int start = -1;
    int previous = -1;
    while (position < kWordItems && !Text(position).empty()) {
        const int i = position;
        WordItem& c = pilist_[std::size_t(i)];
        const std::string& text = c.Text();
        const int close = seg_close_code_index(text);
        if (close >= 0 && kBracketPairTable[std::size_t(close)].type == type) return 0;
        // Inside type 3 only its own closing code matters: opening codes are passed over as plain
        // items.
        bool advance = type == 3;
        if (!advance) {
            if (const int open = seg_open_code_index(text); open >= 0) {
                ++position;
                if (Text(position).empty()) {
                    // The list ends with the opening code: the stretch up to it.
                    if (start >= 0 && start + 1 != position && pilist_has_room())
                        pilist_wrap(start, position - 1);
                    return 1;
                }
                const int inner = position;
                if (psetpg(position, kBracketPairTable[std::size_t(open)].type, depth + 1) == 1)
                    return 1;
                previous = inner;
                ++position;
                continue;
            }
        }
        advance = advance || depth != 0;
        int moved_to = i;  // where c is after a cut
        if (!advance) {
            const std::string& n = Text(i + 1);
            const std::string& nn = Text(i + 2);
            const std::string& p = previous >= 0 ? Text(previous) : kEmpty;
            const bool has_p = previous >= 0;
            const bool fixed = c.flags & kItemFixed;
            bool cut = false;
            bool go_c = true, go_d = true;
            if (WildcardMatches(c.Category(), "pnc*") && !unclosed_corner_bracket(i)) {
                if (!WildcardMatches(c.Category(), "pncf") || i + 1 >= kWordItems ||
                    pilist_[std::size_t(i + 1)].punctuation != kClauseEnd)
                    cut = true;
            }
            if (!cut && text == kSpace) {
                // For a space between a date or time unit and a number that fits it, the mark is
                // set and the space and colon tests are skipped, so they don't split the date.
                if (has_p && date_time_number(n, p, nn)) {
                    c.mark = '#';
                    go_c = go_d = false;
                } else if (!has_p) {
                    go_c = false;
                }
            }
            if (!cut && go_c && has_p && !fixed && space_break(text, p, n, c.flags) &&
                !unclosed_bracket(i) && !inside_quotes(i))
                cut = true;
            if (!cut && go_d && !fixed &&
                ((has_p && space_then_colon(text, n, nn)) || colon_then_space(text, n, nn) ||
                 (has_p && colon_after_cut(text, p, n))))
                cut = true;
            // Once a cut point has been met, the last item closes the remaining stretch, even if
            // it is fixed.
            if (!cut && go_d && wrapped_ && n.empty() && c.Category() != "pnc") cut = true;
            // c, text, n and nn refer to slots, whose items shift in a cut, so they mustn't be
            // read after this.
            if (cut && Cut(i, position, start)) moved_to = i + 1;
        }
        ++position;
        previous = moved_to;
    }
    return 1;
}

}  // namespace je
