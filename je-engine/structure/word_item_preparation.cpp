/*
 * Rewrites a sequence's word items in place before the structure analysis: flag bits and Japanese
 * parts of speech become properties in area_, a leading number or letter is marked as a heading,
 * and bracket pairs get narrow brackets. The passes share the items and find their end afresh
 * through End(). mark_heading_item has to run before title_check and set_sentence_features, which
 * look for the mark it sets. Texts are compared as EUC-JP bytes, two for each full-width
 * character.
 */
#include "je-engine/structure/word_item_preparation.h"

#include <vector>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/lookup/fullwidth_ascii.h"

namespace je {

namespace {

const std::string kSpace = "\xA1\xA1";                // 　
const std::string kEllipsis = "\xA1\xC4";             // …
const std::string kOpenParen = "\xA1\xCA";            // （
const std::string kCloseParen = "\xA1\xCB";           // ）
const std::string kIdeographicComma = "\xA1\xA2";     // 、
const std::string kFullComma = "\xA1\xA4";            // ，
const std::string kFullStop = "\xA1\xA3";             // 。
const std::string kFullPeriod = "\xA1\xA5";           // ．
const std::string kConjunction = "\xB6\xA6\xC0\xDC";  // 共接
const std::string kSuffix = "\xC8\xF8";               // 尾
const char* const kPersonNamePos[] = {"\xC0\xAB\xB8\xC7", "\xCC\xBE\xB8\xC7",
                                      "\xBF\xCD\xC8\xF8"};  // 姓固 名固 人尾

// One bit of flag_a, or of flag_b when in_b is set, and the "wdflag" value it stands for. The
// table order is the order in which the values are added: flag_a 0x48 gives "notran title".
struct FlagValue {
    bool in_b;
    std::uint8_t bit;
    const char* value;
};
constexpr FlagValue kFlagValues[] = {
    {false, 0x08, "notran"}, {false, 0x80, "hyphen"}, {false, 0x40, "title"},
    {false, 0x20, "hdecap"}, {false, 0x10, "fix"},    {false, 0x04, "emphas"},
    {false, 0x02, "concat"}, {false, 0x01, "phrase"}, {true, 0x80, "adecap"},
    {true, 0x40, "hankaku"}, {true, 0x20, "hyinwd"},  {true, 0x10, "bunkiri"},
    {true, 0x08, "trnshlp"},
};

// Indexed by bits 8 to 11 of word_id; index 0 is empty and sets no property.
const char* const kComplementPatterns[] = {"", "IMP", "INF", "TOINF", "ING", "CLS", "THAT"};

// The text in ASCII, full-width characters by their look-alikes; false when
// a character has none.
bool AsciiForm(const std::string& text, std::string& out) {
    // `out` is filled as the scan goes, so after a false return it may hold the first part of the
    // text and must not be used.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += char(lead), ++i;
            continue;
        }
        // A lead byte with no second byte after it cannot be converted.
        if (i + 1 >= text.size()) return false;
        const char c =
            FullWidthToAscii(std::uint16_t(lead << 8 | static_cast<unsigned char>(text[i + 1])));
        if (c == 0) return false;
        out += c, i += 2;
    }
    return true;
}

bool HeadingCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True for texts that start with a control code, such as "\x05" and "\x06"; the heading and title
// checks look past these items.
bool CodeText(const std::string& text) {
    return text.empty() || static_cast<unsigned char>(text[0]) < 0x20;
}

}  // namespace

bool is_roman_numeral_text(const std::string& text) {
    // Goes through the text in two-byte steps, so an odd length is refused at once. The characters
    // are checked one by one, not whether they form a proper numeral.
    if (text.empty() || text.size() % 2 != 0) return false;
    // ｉ ｖ ｘ Ｉ Ｖ Ｘ
    static const char* const kNumerals[] = {"\xA3\xE9", "\xA3\xF6", "\xA3\xF8",
                                            "\xA3\xC9", "\xA3\xD6", "\xA3\xD8"};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string c = text.substr(i, 2);
        bool found = false;
        for (const char* n : kNumerals) found = found || c == n;
        if (!found) return false;
    }
    return true;
}

// The number of items in use: the first empty text, the end of the span or kPreparedItems ends the
// count, whichever comes first. A pass that emptied a text would cut off the items behind it for
// later passes.
int WordItemPreparation::End() const {
    int n = 0;
    while (n < int(items_.size()) && n < kPreparedItems && !items_[std::size_t(n)].Text().empty())
        ++n;
    return n;
}

void WordItemPreparation::set_wdflags(WordItem& item, bool title_sentence) {
    for (const FlagValue& f : kFlagValues) {
        const std::uint8_t byte = f.in_b ? item.flag_b : item.flag_a;
        // In a title sentence an item gets "title" even with its own bit clear. The in_b test is
        // needed because 0x40 in flag_b means "hankaku".
        const bool title = !f.in_b && f.bit == 0x40 && title_sentence;
        if (byte & f.bit || title) prop_update(area_, &item.node.props, "wdflag", f.value, 0);
    }
}

void WordItemPreparation::mark_cooccurrence_items() {
    const int end = End();
    auto in_span = [&](int i) {
        const WordItem& w = items_[std::size_t(i)];
        return (w.flags & kItemNoTranslate) && w.Text() != "\x05" && w.Text() != "\x06";
    };
    for (int i = 0; i < end; ++i) {
        WordItem& item = items_[std::size_t(i)];
        // Both neighbours are marked, so a run of three gets all three marked through its two
        // pairs, while an item standing alone gets nothing.
        if (i + 1 < end && in_span(i) && in_span(i + 1)) {
            prop_update(area_, &item.node.props, "bc", "rn", 1);
            prop_update(area_, &items_[std::size_t(i + 1)].node.props, "bc", "rn", 1);
        }
        if (item.japanese_pos == kConjunction) {
            const unsigned pattern = (item.word_id >> 8) & 0x0F;
            // Four bits can give up to 15 but the table has 7 entries, hence the range test. A
            // word_id of 3 << 8 gives "TOINF".
            if (pattern < std::size(kComplementPatterns) && *kComplementPatterns[pattern])
                prop_update(area_, &item.node.props, "kyvaptn", kComplementPatterns[pattern], 1);
        }
        if (!item.japanese_pos.empty() && !WildcardMatches(item.Category(), "jo*") &&
            !WildcardMatches(item.Category(), "no*") &&
            !WildcardMatches(item.japanese_pos, "*\xC5\xC0"))  // *点
            prop_update(area_, &item.node.props, "ktpos", item.japanese_pos.c_str(), 1);
    }
}

// The first item that is not a code decides alone, and the function returns after it whatever the
// answer. A comma right behind it rules a heading out.
void WordItemPreparation::mark_heading_item() {
    const int end = End();
    for (int i = 0; i < end; ++i) {
        WordItem& item = items_[std::size_t(i)];
        if (CodeText(item.Text())) continue;
        if (item.node.flag & kHeadingMark) return;
        const std::string& next = i + 1 < end ? items_[std::size_t(i + 1)].Text() : item.node.sw;
        if (i + 1 < end && (next == kIdeographicComma || next == kFullComma)) return;
        std::string ascii;
        // One or two characters qualify and the first must be a digit or letter: "１２" is marked,
        // "１２３" is too long, and "概要" has no ASCII form.
        if (AsciiForm(item.Text(), ascii) && !ascii.empty() && ascii.size() < 3 &&
            HeadingCharacter(ascii[0]))
            item.node.flag |= kHeadingMark;
        return;
    }
}

int WordItemPreparation::title_check(const std::optional<std::string>& header_fix) const {
    const int end = End();
    const WordItem* heading = nullptr;
    for (int i = 0; i < end && !heading; ++i)
        if (items_[std::size_t(i)].node.flag & kHeadingMark) heading = &items_[std::size_t(i)];
    if (!heading) return 0;
    // Looks for the last item that is not a code; a sentence ending in a full stop is no title,
    // whatever the setting says.
    for (int i = end - 1; i >= 0; --i) {
        const std::string& t = items_[std::size_t(i)].Text();
        if (CodeText(t)) continue;
        if (t == kFullStop || t == kFullPeriod) return 0;
        break;
    }
    if (!header_fix) return 1;
    if (*header_fix == "no") return 0;
    if (*header_fix == "all") return 1;
    // A setting written in ASCII names a full-width heading too.
    std::string ascii;
    const bool as_ascii = AsciiForm(heading->Text(), ascii) && WildcardMatches(ascii, *header_fix);
    return WildcardMatches(heading->Text(), *header_fix) || as_ascii ? 1 : 0;
}

int WordItemPreparation::title_check() const {
    std::string value;
    // An unset or empty setting goes on as nullopt, which lets a heading count as a title; it is
    // not used as a pattern.
    if (custom_env_get("META_HEADER_FIX", value) == 0 || value.empty())
        return title_check(std::nullopt);
    return title_check(value);
}

void WordItemPreparation::set_sentence_features() {
    // Settled once before the loop, since the answer holds for the whole sentence and is passed to
    // the flags of each item.
    const bool title = title_check() == 1;
    // The sentence's features live on the blackboard cell.
    if (title) prop_update_current(area_, "skind", "title", 1);
    const int end = End();
    for (int i = 0; i < end; ++i) set_wdflags(items_[std::size_t(i)], title);
}

void WordItemPreparation::set_assignment_marks() {
    const int end = End();
    for (int i = 0; i < end; ++i)
        prop_update(area_, &items_[std::size_t(i)].node.props, "asg", "y", 1);
}

void WordItemPreparation::mark_pattern_elements() {
    const int end = End();
    for (int i = 0; i < end; ++i) {
        WordItem& item = items_[std::size_t(i)];
        if (item.japanese_pos == "PEL" && item.Text() == kSpace) item.node.sw = kEllipsis;
    }
}

// `index` must be a valid item; prepare_brackets asks for i - 1 only when i is not 0. A plain
// suffix counts as a person name when its "sem" property matches "oh".
bool WordItemPreparation::IsPersonNameItem(int index) const {
    const WordItem& item = items_[std::size_t(index)];
    for (const char* pos : kPersonNamePos)
        if (item.japanese_pos == pos) return true;
    return item.japanese_pos == kSuffix && prop_match(area_, item.node.props, "sem", "oh") == 0;
}

// Works from left to right, so an outer opening bracket is paired before the ones inside it.
// Paired brackets are rewritten as "(" and ")", which takes them out of later searches for the
// full-width forms; whatever stays full-width was not accepted as a pair.
void WordItemPreparation::prepare_brackets() {
    const int end = End();
    std::vector<bool> paired(std::size_t(end), false);
    int pairs = 0;
    for (int i = 0; i < end; ++i) {
        WordItem& item = items_[std::size_t(i)];
        if (item.japanese_pos == "PEL" || item.Text() != kOpenParen || paired[std::size_t(i)])
            continue;
        // （ⅳ） after a common noun is a numbering, not an insertion.
        if (i + 2 < end && items_[std::size_t(i + 1)].Text().size() < 5 &&
            is_roman_numeral_text(items_[std::size_t(i + 1)].Text()) &&
            items_[std::size_t(i + 2)].Text() == kCloseParen &&
            (i + 3 >= end || items_[std::size_t(i + 3)].Category() != "no") &&
            (i == 0 || !IsPersonNameItem(i - 1))) {
            // With the loop's own step this moves past the closing bracket. It keeps its
            // full-width text, so the last loop makes it "ZKK".
            i += 2;
            continue;
        }
        int depth = 0, close = -1;
        for (int j = i + 1; j < end && close < 0; ++j) {
            const std::string& t = items_[std::size_t(j)].Text();
            if (t == kOpenParen) ++depth;
            // The decrement happens for each closing bracket met. In "（ａ（ｂ）" the first opener sees
            // depth go to 1 and back to 0 without a match and stays unpaired; the second one finds
            // the closer at depth 0.
            if (t == kCloseParen && depth-- == 0) close = j;
        }
        // An empty pair holds nothing to analyse.
        if (close < 0 || close == i + 1 || pairs >= kBracketPairsRecorded) continue;
        ++pairs;
        paired[std::size_t(i)] = paired[std::size_t(close)] = true;
        item.node.sw = "(";
        items_[std::size_t(close)].node.sw = ")";
    }
    // A closing bracket left over is an ordinary closing-bracket word.
    for (int i = 0; i < end; ++i)
        if (items_[std::size_t(i)].Text() == kCloseParen) items_[std::size_t(i)].node.pos = "ZKK";
}

}  // namespace je
