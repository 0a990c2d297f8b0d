/*
 * Builds the text lines that pair source words with their translations and the alternative words
 * behind them. For a target group, tw_select finds the node and its source record, GatherRows
 * collects candidate rows without repeating a display text, ScoreRows fills in marks, fields and
 * priorities, and WriteCandidate prints them. That order matters, because scoring replaces the
 * extra marks gathered earlier with the full marks that are printed. Row 0 stands for the current
 * translation and keeps its place throughout. Control bytes divide the result: 0x11 before a
 * field, 0x12 between rows or source lines, 0x13 after the source part and 0x14 after a target
 * line.
 */
#include "je-engine/output/candidate_lines.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "je-engine/base/wildcard.h"
#include "je-engine/entries/show_items.h"
#include "je-engine/rules/target_word_record.h"

namespace je {

namespace {

constexpr char kF = 0x11;
constexpr char kRowSeparator = 0x12;
constexpr char kLineEnd = 0x14;
constexpr char kMarkStart = 0x02;
constexpr std::uint32_t kEntryMask = 0x7FFFFFF;  // 27 bits
constexpr std::size_t kMaxTexts = 100;
constexpr std::size_t kMarksShown = 99;
constexpr std::size_t kMaxFieldNames = 5;
// Given to rows with no mark letter or with 'y' or 'g', so that sorting by descending priority can
// bring them forward.
constexpr int kTopPriority = 1000;

// One row pairs wildcard patterns for the Japanese code, in EUC-JP bytes, with the prefixes an
// English code may start with.
struct PosClass {
    std::initializer_list<const char*> patterns;
    std::initializer_list<std::string_view> english;
};

// First match wins.
const PosClass kPosClasses[] = {
    {{"\xCC\xBE", "\xC8\xF8\xCC\xBE"}, {"n", "adj", "adv"}},  // 名 尾名
    {{"\xC0\xAB\xB8\xC7", "\xCC\xBE\xB8\xC7", "\xC3\xCF\xB8\xC7", "\xB8\xC7\xB8\xC7",
      "\xC2\xBE\xB8\xC7"},
     {"nam"}},                                         // 姓固 名固 地固 固固 他固
    {{"\xCE\xBE\xCC\xBE"}, {"n", "adj", "v", "adv"}},  // 両名
    {{"\xB8\xDE*", "\xBE\xE5*", "\xB2\xBC*", "\xA4\xB5\xA4\xB5", "\xA4\xB5\xA4\xB6",
      "\xA4\xAB\xA4\xAB", "\xA4\xAB\xCD\xE8"},
     {"v", "n", "adj", "adv"}},      // 五* 上* 下* ささ さざ かか か来
    {{"\xB7\xC1"}, {"adj", "adv"}},  // 形
    {{"\xCD\xC6", "\xCD\xC6\xA5\xBF"}, {"adj", "adv"}},  // 容 容タ
    {{"\xC9\xFB"}, {"adv"}},                             // 副
    {{"\xCF\xA2"}, {"adj", "n"}},                        // 連
    {{"\xC8\xF8"}, {"n"}},                               // 尾
    {{"\xC6\xAC"}, {"n", "adj"}},                        // 頭
};

// Limits count bytes, not characters. The result is a view into the caller's text, so anything
// kept longer must be copied into a string.
std::string_view cut(std::string_view text, std::size_t limit) {
    return text.substr(0, std::min(text.size(), limit));
}

// The candidate's display text: its word, before the record's separators.
std::string display_of(std::string_view text) {
    // When no separator occurs, find_first_of gives npos and substr keeps the whole text.
    return std::string(cut(text.substr(0, text.find_first_of("\t\x01\x02\n")), kRowTextBytes));
}

// Moves the number two steps towards zero from either side: 3 prints as 1, and -3 prints as -1.
int printed_number(int wordNumber) { return wordNumber >= 0 ? wordNumber - 2 : wordNumber + 2; }

// Both results are cleared first, so an empty record gives two empty fields rather than values
// left from an earlier call.
void parse_record(const std::string& text, std::string& word, std::string& code) {
    word.clear();
    code.clear();
    if (!text.empty()) tw_parse_line(text, word, code);
}

// The entry's record text joined into the row's: the entry's marks follow
// the row's mark line.
void join_record(std::string& row, const std::string& entry) {
    // An entry without a mark part adds nothing, and the row stays as it was.
    const std::size_t entryMark = entry.find(kMarkStart);
    if (entryMark == std::string::npos) return;
    const std::size_t rowMark = row.find(kMarkStart);
    if (rowMark == std::string::npos) {
        // A row without marks has nothing to extend, so the marked entry replaces its whole text.
        row = std::string(cut(entry, kRowTextBytes));
        return;
    }
    // The row is kept up to the end of its mark line and what follows that newline is dropped. A
    // row "a", 0x02, "(u)" joined with an entry "b", 0x02, "(t)" becomes "a", 0x02, "(u)(t)"; the
    // entry's own word "b" is not carried over.
    std::size_t end = row.find('\n', rowMark);
    if (end == std::string::npos) end = row.size();
    row = std::string(cut(row.substr(0, end) + entry.substr(entryMark + 1), kRowTextBytes));
}

}  // namespace

// The first row with a matching pattern decides alone: if its prefixes fail, later rows are not
// tried. Prefixes are loose, so under 名 the "n" also accepts "nam", while the 固 rows insist on
// "nam". A code that no row knows fits nothing.
bool pos_pair_fits(std::string_view japanese, std::string_view english) {
    const std::string code(japanese);
    for (const PosClass& row : kPosClasses) {
        const bool matched = std::any_of(row.patterns.begin(), row.patterns.end(), [&](auto p) {
            // wildcard_match reports a match as 0, hence the comparison.
            return wildcard_match(code.c_str(), p) == 0;
        });
        if (!matched) continue;
        return std::any_of(row.english.begin(), row.english.end(),
                           [&](std::string_view prefix) { return english.starts_with(prefix); });
    }
    return false;
}

std::vector<int> tw_field_codes(std::string_view text, const TechnicalFields& fields,
                                bool* exclusive) {
    std::vector<int> codes;
    if (exclusive) *exclusive = false;
    const std::size_t start = text.find_first_of("\x01\t");
    if (start == std::string_view::npos) return codes;
    std::size_t end = text.find_first_of("\x02\n", start);
    if (end == std::string_view::npos) end = text.size();
    // The key is searched for only between the first 0x01 or tab and the next 0x02 or newline, so
    // the same characters in the word or in the marks are not taken for it.
    const std::string_view area = text.substr(start, end - start);
    const std::size_t key = area.find("#tfld=");
    if (key == std::string_view::npos) return codes;
    std::string_view names = area.substr(key + 6);
    // The list ends at the first control byte. The cast matters where char is signed: bytes of
    // 0x80 and above would be negative and would end the list too early.
    std::size_t stop = 0;
    while (stop < names.size() && static_cast<unsigned char>(names[stop]) >= 0x20) ++stop;
    names = names.substr(0, stop);
    bool first = true;
    // Unknown names are skipped and do not count towards the limit of five. With "Q+XA+B" and Q
    // unknown, the codes are those of XA and B, and XA, as the first known name, sets exclusive.
    while (!names.empty() && codes.size() < kMaxFieldNames) {
        const std::size_t plus = names.find('+');
        const std::string_view name = names.substr(0, plus);
        names = plus == std::string_view::npos ? std::string_view() : names.substr(plus + 1);
        const int code = fields.code ? fields.code(name) : -1;
        if (code < 0) continue;
        if (first && exclusive) *exclusive = name.starts_with("X");
        first = false;
        codes.push_back(code);
    }
    return codes;
}

void candidate_line_fields(int number, std::string& out, std::string_view word,
                           std::string_view headword, std::string_view code,
                           std::string_view reading) {
    out = std::to_string(number);
    for (std::string_view field : {word, headword, code}) {
        out += kF;
        out += field;
    }
    // The last field is added apart from the loop so that the line can close with 0x12;
    // candidate_text_assemble relies on that final byte.
    out += kF;
    out += reading;
    out += kRowSeparator;
}

// Uses the nine-field layout of tw_select: text1 is in the word's place, the fourth field, and
// text2 in the ninth. The run of separators holds the empty fields between them open.
void wbw_target_line(std::string& out, int number, std::string_view text1, std::string_view text2) {
    out = std::to_string(number) + kF + kF + kF + std::string(text1) + kF + kF + kF + kF + kF +
          std::string(text2) + kLineEnd;
}

// Appends to out rather than replacing it, in the shape tw_select gives a further row: 0x12, then
// four fields with 0x11 before each.
void wbw_candidate_group(std::string& out, std::string_view text1, std::string_view text2,
                         std::string_view text3, std::string_view text4) {
    out += kRowSeparator;
    for (std::string_view t : {text1, text2, text3}) {
        out += kF;
        out += t;
    }
    out += kF;
    out += text4;
}

int candidate_row_add(std::vector<CandidateRow>& rows, std::string_view display,
                      std::string_view record) {
    // Rows store the shortened display text, so the comparison must use the same shortened form;
    // otherwise a long text would never find its own row.
    const std::string_view shown = cut(display, kRowTextBytes);
    for (CandidateRow& row : rows) {
        if (row.display != shown) continue;
        // Kept in the marks' own form, so that they read like the row's.
        const std::string marks = tw_source_marks(record);
        // Marks are added whole or not at all, keeping the total under 100 bytes. This loop runs
        // before the row limit is checked, so a known word still gains marks when the rows are
        // full.
        if (row.marks.size() + marks.size() < kRowMarksBytes) row.marks += marks;
        return 0;
    }
    if (rows.size() >= kCandidateRows) return 0;
    CandidateRow row;
    row.display = std::string(shown);
    row.record = std::string(cut(record, kRowTextBytes));
    row.index = static_cast<int>(rows.size()) + 1;
    rows.push_back(std::move(row));
    return 1;
}

// Adds the extra marks behind the record's, keeping the result below limit bytes; limit must be at
// least 1, since limit - 1 is unsigned. For the record "(u)" and the extra "(u)(t)",
// other-candidates mode gives "(u)(t)", and the normal mode gives "(u)(u)(t)".
std::string marks_merge(bool otherCandidates, std::string_view extra, std::string_view record,
                        std::size_t limit) {
    std::string out(cut(record, limit - 1));
    if (!otherCandidates) {
        if (out.size() + extra.size() < limit) out += extra;
        return out;
    }
    std::size_t at = 0;
    while ((at = extra.find('(', at)) != std::string_view::npos) {
        const std::size_t close = extra.find(')', at);
        if (close == std::string_view::npos) break;
        const std::string_view mark = extra.substr(at, close - at + 1);
        // A mark that is present already or does not fit is passed over, and the loop goes on, so
        // a shorter one after it may still be added.
        if (out.find(mark) == std::string::npos && out.size() + mark.size() < limit) out += mark;
        at = close + 1;
    }
    return out;
}

const LineSourceRecord* CandidateLines::RecordOfNode(const TargetNode& node, bool byIndex,
                                                     bool sameDictionary) const {
    // A "swlidx" value settles the search: out of range it gives no record, with no fall back to
    // the entry number. This path can also reach record 0, which the search below leaves out.
    if (auto index = byIndex ? decimal_property(node, "swlidx") : std::nullopt) {
        if (*index >= 0 && *index < static_cast<int>(sentence_.records.size()))
            return &sentence_.records[*index];
        return nullptr;
    }
    for (std::size_t k = 1; k < sentence_.records.size(); ++k) {
        const LineSourceRecord& r = sentence_.records[k];
        if (!r.hasEntry || !r.hasKey) continue;
        // Only the low 27 bits are compared, so numbers that differ just in their upper bits count
        // as the same entry.
        if ((r.entryNumber & kEntryMask) != (node.entryNumber & kEntryMask)) continue;
        if (sameDictionary && r.dictionary != node.dictionary) continue;
        return &r;
    }
    return nullptr;
}

// Searches in node order, not in storage order, so the earliest node in the sentence's order table
// wins when several share a source word.
const TargetNode* CandidateLines::NodeOfSourceWord(int number) const {
    for (int n : sentence_.nodeOrder) {
        if (n < 0 || n >= static_cast<int>(sentence_.nodes.size())) continue;
        if (sentence_.nodes[n].sourceWord == number) return &sentence_.nodes[n];
    }
    return nullptr;
}

int CandidateLines::source_word_line(std::int16_t wordNumber, std::string_view word,
                                     std::string& out) const {
    const int node = wordNumber >= 0 ? wordNumber - 2 : wordNumber + 3;
    const LineSourceRecord* record = nullptr;
    if (node > 0) {
        if (const TargetNode* found = NodeOfSourceWord(node))
            record = RecordOfNode(*found, true, true);
    }
    // The line is written even when no record was found; headword and code are then empty, and the
    // field count stays the same.
    candidate_line_fields(printed_number(wordNumber), out, word,
                          record ? std::string_view(record->displayText) : std::string_view(),
                          record ? std::string_view(record->posCode) : std::string_view(), "");
    return 0;
}

// Takes the node straight from its place in the order table instead of searching by word number,
// and shows the stored key where source_word_line shows the display text. A position outside the
// table leaves the record's fields empty.
int CandidateLines::source_word_line_wbw(std::int16_t wordNumber, std::string_view word,
                                         std::string& out, int nodePosition) const {
    const LineSourceRecord* record = nullptr;
    if (nodePosition >= 0 && nodePosition < static_cast<int>(sentence_.nodeOrder.size())) {
        const int n = sentence_.nodeOrder[nodePosition];
        if (n >= 0 && n < static_cast<int>(sentence_.nodes.size()))
            record = RecordOfNode(sentence_.nodes[n], true, true);
    }
    std::string reading;
    if (record && record->reading) reading = *record->reading;
    candidate_line_fields(printed_number(wordNumber), out, word,
                          record ? std::string_view(record->storedKey) : std::string_view(),
                          record ? std::string_view(record->posCode) : std::string_view(), reading);
    return 0;
}

void CandidateLines::GatherRows(const TargetNode& node, const LineSourceRecord* record,
                                const std::string& pos, const std::string& a0,
                                const std::string& b0, std::vector<CandidateRow>& rows) const {
    const int count = static_cast<int>(std::min(node.candidates.size(), kMaxTexts));
    // The sign is a flag, not part of the position: a negative index names the same candidate but
    // also asks for the template lookup below.
    const int current = node.currentIndex < 0 ? -node.currentIndex : node.currentIndex;
    for (int k = 0; k < count; ++k) {
        // Puts the current candidate first and keeps the others in order. With current 2 and four
        // candidates, the entries are visited as 2, 0, 1, 3.
        const int entry = k == 0 ? current : (k <= current ? k - 1 : k);
        if (entry >= count) continue;
        const std::string& display = node.candidates[entry];
        std::string entryText;
        tw_get_by_index(node.recordText, entry, entryText);
        auto same = std::find_if(rows.begin(), rows.end(), [&](const CandidateRow& row) {
            return row.display == cut(display, kRowTextBytes);
        });
        if (same != rows.end()) {
            join_record(same->record, entryText);
            continue;
        }
        // Goes on instead of stopping, because a later candidate may repeat a row's display text
        // and still have its marks joined.
        if (rows.size() >= kCandidateRows) continue;
        // Applies just to the first row made. The template's answer replaces the record text when
        // found under the part of speech or, failing that, under the node's "ppos"; otherwise the
        // node's own text stays.
        if (rows.empty() && node.currentIndex < 0 && sources_.templateCurrent) {
            std::string answer;
            int found = sources_.templateCurrent(node.keyText, pos, a0, b0, answer);
            if (found != 1) {
                if (auto ppos = node.Property("ppos"))
                    found =
                        sources_.templateCurrent(node.keyText, std::string(*ppos), a0, b0, answer);
            }
            if (found == 1) entryText = answer;
        }
        CandidateRow row;
        row.display = std::string(cut(display, kRowTextBytes));
        row.record = std::string(cut(entryText, kRowTextBytes));
        row.index = static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    // Goes through candidate_row_add, so a text whose word has a row adds its marks there instead
    // of a second row.
    auto add_all = [&](const std::vector<std::string>& texts) {
        for (std::size_t k = 0; k < texts.size() && k < kMaxTexts; ++k)
            candidate_row_add(rows, display_of(texts[k]), texts[k]);
    };
    if (sources_.templateTexts) {
        for (char kind : {'g', 'y'}) add_all(sources_.templateTexts(node, pos, kind));
    }
    if (otherCandidates_ && record) {
        const std::size_t before = rows.size();
        add_all(record->dictionaryTexts);
        // Of the rows made before the dictionary texts, only the first is kept. With 4 earlier
        // rows and 2 added, rows 1 to 3 are erased and three remain. With a single earlier row
        // there is nothing to remove.
        if (before >= 2) {
            // The dictionaries' words take the places after the current one.
            rows.erase(rows.begin() + 1, rows.begin() + static_cast<std::ptrdiff_t>(before));
        }
    }
    // Erasing leaves gaps in the numbers, so they are given again from 1.
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].index = static_cast<int>(k) + 1;
}

// Meant to run once on gathered rows: row.marks goes in as the extra marks and comes out as the
// full ones, so in normal mode a second run would add them to the record's marks again.
void CandidateLines::ScoreRows(std::vector<CandidateRow>& rows) const {
    const TechnicalFields& fields = sources_.fields;
    for (CandidateRow& row : rows) {
        row.marks = marks_merge(otherCandidates_, row.marks, tw_source_marks(row.record));
        bool exclusive = false;
        row.fieldCodes = tw_field_codes(row.record, fields, &exclusive);
        // The letter after the first '(' decides how the row is ranked, whatever marks follow. No
        // '(' at all, or one at the very end, gives 0.
        const std::size_t open = row.marks.find('(');
        const char letter =
            open == std::string::npos || open + 1 >= row.marks.size() ? 0 : row.marks[open + 1];
        if (letter == 0 || letter == 'y' || letter == 'g') {
            row.priority = kTopPriority;
        } else if (letter == 'u' || letter == 't' || letter == 'c') {
            const int fieldPriority =
                fields.priority && !row.fieldCodes.empty() ? fields.priority(row.fieldCodes) : 0;
            row.priority = tw_show_priority(row.marks, fieldPriority, !row.fieldCodes.empty(),
                                            exclusive, fields.fieldOnly);
        } else {
            row.priority = 0;
        }
    }
    // Row 0 is the translation in use and must stay first, so at least three rows are needed
    // before there is anything to reorder. The stable sort leaves rows of equal priority in the
    // order they were gathered.
    if (fields.on && rows.size() >= 3) {
        std::stable_sort(
            rows.begin() + 1, rows.end(),
            [](const CandidateRow& a, const CandidateRow& b) { return a.priority > b.priority; });
    }
}

// Writes four fields without a separator in front; the caller must have written it.
void CandidateLines::WriteCandidate(std::string& out, const CandidateRow& row,
                                    std::string_view word) const {
    std::string target, code;
    parse_record(row.record, target, code);
    out += word;
    out += kF;
    out += target;
    out += kF;
    out += code;
    out += kF;
    out += cut(row.marks, kMarksShown);
    std::string names;
    for (int fieldCode : row.fieldCodes) {
        const std::string name =
            "[" + (sources_.fields.name ? sources_.fields.name(fieldCode) : "") + "]";
        // Stops at the first name that would bring the list to 100 bytes, so no name is cut in
        // half. Marks "(u)" with fields A and B print as "(u)|[A][B]".
        if (names.size() + name.size() >= kRowMarksBytes) break;
        names += name;
    }
    if (!names.empty()) out += "|" + names;
}

int CandidateLines::tw_select(std::int16_t wordNumber, std::int16_t nodePosition,
                              std::string_view word, std::string& out) const {
    out.clear();
    const std::string number = std::to_string(printed_number(wordNumber));
    // A group without a node has no candidates: its own text fills the word, target and eighth
    // fields, and both flags are left empty.
    if (nodePosition < 0) {
        out = number + kF + kF + kF + std::string(word) + kF + std::string(word) + kF + kF + kF +
              std::string(word) + kF + kLineEnd;
        return 0;
    }
    // On failure out is already empty, and candidate_text_assemble leaves the group out.
    if (nodePosition >= static_cast<int>(sentence_.nodeOrder.size())) return -1;
    const int n = sentence_.nodeOrder[nodePosition];
    if (n < 0 || n >= static_cast<int>(sentence_.nodes.size())) return -1;
    const TargetNode& node = sentence_.nodes[n];
    // Looks the record up by entry number alone: neither "swlidx" nor the dictionary is considered
    // here.
    const LineSourceRecord* record = RecordOfNode(node, false, false);
    std::string pos;
    if (otherCandidates_) {
        if (record) pos = record->posCode;
    } else if (auto ktpos = node.Property("ktpos")) {
        pos = std::string(*ktpos);
    }
    std::string a0, b0;
    parse_record(node.recordText, a0, b0);
    // The first flag needs a target word in the node's record and a nonzero entry number; the
    // second needs that word and a part of speech that suits the Japanese one.
    bool f1 = !a0.empty() && (node.entryNumber & kEntryMask) != 0;
    bool f2 = !a0.empty() && pos_pair_fits(pos, b0);
    // Both flags are withdrawn when the record's headword differs from the node's key. Texts under
    // two bytes are too short to count as a difference.
    if (record && record->displayText.size() >= 2 && node.keyText.size() >= 2 &&
        record->displayText != node.keyText)
        f1 = f2 = false;
    std::vector<CandidateRow> rows;
    GatherRows(node, record, pos, a0, b0, rows);
    ScoreRows(rows);
    out = number + kF + (f1 ? "1" : "0") + kF + (f2 ? "1" : "0") + kF;
    if (rows.empty()) {
        // A word no candidate stands behind still shows as translated.
        out += std::string(word) + std::string(3, kF);
    } else {
        // The first row is shown under the group's text as translated, while the further rows
        // below use their own display text.
        WriteCandidate(out, rows[0], word);
    }
    out += kF + a0 + kF + b0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        out += kRowSeparator;
        out += kF;
        WriteCandidate(out, rows[k], rows[k].display);
    }
    out += kLineEnd;
    return 0;
}

std::string candidate_text_assemble(const CandidateLines& lines,
                                    std::span<const SourceWordItem> sources,
                                    std::span<const TargetGroupItem> targets, bool wordByWord) {
    std::string text, line;
    for (const SourceWordItem& word : sources) {
        if (wordByWord)
            lines.source_word_line_wbw(word.number, word.text, line, word.nodePosition);
        else
            lines.source_word_line(word.number, word.text, line);
        text += line;
    }
    // Turns the 0x12 that closes the last source line into 0x13, the border to the target lines.
    // Without source words there is no byte to change, so the check for empty text is needed.
    if (!text.empty()) text.back() = 0x13;
    bool any = false;
    for (const TargetGroupItem& group : targets) {
        if (lines.tw_select(group.number, group.nodePosition, group.text, line) != 0) continue;
        text += line;
        any = true;
    }
    // Groups that tw_select refused do not count, so the -1 line also appears when there were
    // groups but none gave a line.
    if (!any) {
        wbw_target_line(line, -1, "", "");
        text += line;
    }
    return text;
}

}  // namespace je
