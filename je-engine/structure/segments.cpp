/*
 * Splits a sentence into nested stretches and hands them out one at a time. structure_pre_check
 * marks comma pairs on the word list, seg_build_items copies the words into items_ with structure
 * codes inserted, and seg_scan_levels records in rows_ where each level opens and closes.
 * seg_extract then gathers the unfinished words of one stretch back into pilist_, with word_map_
 * leading from each to its source index. These steps share cursor_, rows_ and pilist_, so their
 * order matters. The free functions at the end turn a failure into a range of the sequence.
 */
#include "je-engine/structure/segments.h"

#include <algorithm>

namespace je {

// Each row holds an opening code, a closing code and a type. Rows may share a type, and the first
// one supplies the canonical codes, so the order counts: '(' has type 0 and is rewritten as 0x01.
const std::array<BracketPair, kBracketPairs> kBracketPairTable = {{
    {0x01, 0x02, 0},
    {0x03, 0x04, 1},
    {0x0F, 0x10, 2},
    {0x05, 0x06, 3},
    {0x07, 0x08, 4},
    {0x09, 0x0A, 5},
    {0x0B, 0x0C, 6},
    {0x0D, 0x0E, 7},
    {0x13, 0x14, 8},
    {0x15, 0x16, 9},
    {'(', ')', 0},
    {0x22, 0x22, 2},
}};

namespace {

// This character both opens and closes its pair, so seg_build_items and Scan do not treat it as a
// bracket.
constexpr char kQuote = 0x22;
// Codes of this type are dropped while items are built; the plain words between them get
// kItemSkipped instead.
constexpr int kSkippedRegion = 6;
constexpr int kNoTranslateGroup = 3;

int CodeIndex(std::string_view text, bool opening) {
    if (text.size() != 1) return -1;
    for (int i = 0; i < kBracketPairs; ++i) {
        const BracketPair& p = kBracketPairTable[std::size_t(i)];
        if ((opening ? p.open : p.close) == text[0]) return i;
    }
    return -1;
}

// The canonical code of a type is the code of its first pair.
const BracketPair& CanonicalPair(int type) {
    for (const BracketPair& p : kBracketPairTable)
        if (p.type == type) return p;
    return kBracketPairTable[0];
}

// The cast matters where char is signed: EUC-JP bytes from 0x80 up would be negative and count as
// control codes.
bool ControlStart(const std::string& text) {
    return text.empty() || static_cast<unsigned char>(text[0]) < 0x20;
}

WordItem CodeItem(char code) {
    WordItem item = FreshWordItem();
    item.node.sw.assign(1, code);
    item.node.position = kTerminalPosition;
    return item;
}

}  // namespace

int seg_open_code_index(std::string_view text) { return CodeIndex(text, true); }
int seg_close_code_index(std::string_view text) { return CodeIndex(text, false); }

// Only the fields written here are cleared. A row's source and type keep old values until
// seg_build_items sets them, and an item's flags stay, so a loader has to replace items whole.
void SegmentTable::seg_reset() {
    for (int i = 0; i < kStructureItems - 10; ++i) {
        SegmentRow& row = rows_[std::size_t(i)];
        row.open_level = row.close_level = -1;
        row.done = 0;
        row.comma_a = row.comma_b = 0;
    }
    for (int i = 0; i < kSequenceWords; ++i) {
        pilist_[std::size_t(i)].node.sw.clear();
        pilist_[std::size_t(i)].node.pos.clear();
    }
}

// Links each top-level "cmm" word with the one before it: the earlier gets comma_a, the later
// comma_b, and a middle one of three gets both. The result tells that a pair was seen, even if the
// last loop removes its marks.
int SegmentTable::structure_pre_check(bool check) {
    bool pair = false;
    if (!check) return 0;
    // The walk keeps a stack of the groups it is inside.
    std::vector<int> groups;
    int last_coordination = -1;
    int previous_comma = -1;
    for (int i = 0; i < kWordItems && !pilist_[std::size_t(i)].Text().empty(); ++i) {
        const WordItem& item = pilist_[std::size_t(i)];
        if (!groups.empty()) {
            // Closing is tested before opening because a quote is both; inside a quotation the
            // second quote has to end the group, not start another.
            const int close = seg_close_code_index(item.Text());
            if (close >= 0 && kBracketPairTable[std::size_t(close)].type == groups.back()) {
                groups.pop_back();
                continue;
            }
            // Everything up to the matching closing code is passed over, so brackets inside such a
            // group do not nest.
            if (groups.back() == kNoTranslateGroup) continue;
        }
        const int open = seg_open_code_index(item.Text());
        if (open >= 0) {
            if (i + 1 >= kWordItems || pilist_[std::size_t(i + 1)].Text().empty()) break;
            groups.push_back(kBracketPairTable[std::size_t(open)].type);
            // A coordination counts only if no bracket opens after it.
            last_coordination = -1;
            continue;
        }
        if (!groups.empty()) continue;
        if (item.Category() == "cja" || item.Category() == "etc") last_coordination = i;
        if (item.Category() == "cmm") {
            if (previous_comma >= 0) {
                rows_[std::size_t(previous_comma)].comma_a = 1;
                rows_[std::size_t(i)].comma_b = 1;
                pair = true;
            }
            previous_comma = i;
        }
    }
    // A coordination after the first comma makes the pair a list, not an
    // insertion.
    for (int i = 0; i < last_coordination; ++i) {
        if (!rows_[std::size_t(i)].comma_a) continue;
        rows_[std::size_t(i)].comma_a = 0;
        // Pairs were marked from left to right, so the first comma_b still set belongs to the
        // comma_a just cleared. With commas at 1 and 4 and a "cja" at 6, rows 1 and 4 both lose
        // their marks.
        for (int j = 0; j < kWordItems; ++j)
            if (rows_[std::size_t(j)].comma_b) {
                rows_[std::size_t(j)].comma_b = 0;
                break;
            }
    }
    return pair ? 1 : 0;
}

// Stops one short of the maximum, which keeps a place for the sentence's closing code. The source
// of -1 marks a code that stands for no input word.
bool SegmentTable::Emit(char code) {
    if (count_ >= kStructureItemMax - 1) return false;
    items_[std::size_t(count_)] = CodeItem(code);
    SegmentRow& row = rows_[std::size_t(count_)];
    row.source = row.before = row.after = row.type = -1;
    ++count_;
    return true;
}

// Two indexes are in use on rows_: the comma marks stand at the word's index i, the other fields
// at the item's index count_. Writing an item row leaves the comma fields alone, so marks of later
// words survive.
void SegmentTable::seg_build_items() {
    count_ = 0;
    Emit(0x01);
    bool no_translate = false, skip = false;
    bool run_open = false, title_open = false;
    for (int i = 0; i < kWordItems && count_ < kStructureItemMax - 1; ++i) {
        WordItem record = pilist_[std::size_t(i)];
        if (record.Text().empty()) break;
        const std::string& text = record.Text();
        bool plain = false;
        if (text == "\x05" || text == "\x06") {
            // Words between these two codes take the empty branch below: they are copied without
            // bracket rewriting or inserted codes.
            no_translate = text == "\x05";
        } else if (no_translate) {
        } else if (const int open = seg_open_code_index(text); open >= 0 && text[0] != kQuote) {
            const int type = kBracketPairTable[std::size_t(open)].type;
            if (type == kSkippedRegion) {
                skip = true;
                continue;
            }
            // Every bracket is rewritten to the canonical code of its type, so later steps see one
            // pair per type.
            record.node.sw.assign(1, CanonicalPair(type).open);
            record.flags &= std::uint16_t(~kItemNoTranslate);
        } else if (const int close = seg_close_code_index(text); close >= 0 && text[0] != kQuote) {
            const int type = kBracketPairTable[std::size_t(close)].type;
            if (type == kSkippedRegion) {
                skip = false;
                continue;
            }
            record.node.sw.assign(1, CanonicalPair(type).close);
            record.flags &= std::uint16_t(~kItemNoTranslate);
        } else if (text == "\x11") {
            record.node.sw = "\x03";
        } else if (text == "\x12") {
            record.node.sw = "\x04";
        } else {
            plain = true;
        }
        if (plain) {
            // A fixed word neither opens a no-translate run nor ends one. No-translate, fixed,
            // no-translate, ordinary becomes 0x05, three words, 0x06, then the ordinary word.
            const bool keep = record.flags & kItemNoTranslate || record.flags & kItemFixed;
            if (run_open && !keep) {
                Emit(0x06);
                run_open = false;
            } else if (!run_open && record.flags & kItemNoTranslate &&
                       !(record.flags & kItemFixed)) {
                Emit(0x05);
                run_open = true;
            }
            if (title_open && !(record.flags & kItemTitle)) {
                Emit(0x16);
                title_open = false;
            } else if (!title_open && record.flags & kItemTitle) {
                Emit(0x15);
                title_open = true;
            }
            if (skip) record.flags |= kItemSkipped;
            // 0x0E goes before the second comma and 0x0D, further down, after the first, so the
            // codes enclose the insertion but not its commas: w , x , y becomes w , 0x0D x 0x0E ,
            // y.
            if (rows_[std::size_t(i)].comma_b) Emit(0x0E);
        }
        // The codes emitted above may have used the last free place, so the limit is tested again
        // before the word is stored.
        if (count_ >= kStructureItemMax - 1) break;
        // The codes 0x15 and 0x16 now carry the title; a flag left on the word would make
        // SpecialRun open a further level.
        record.flags &= std::uint16_t(~kItemTitle);
        items_[std::size_t(count_)] = record;
        SegmentRow& row = rows_[std::size_t(count_)];
        row.source = std::int16_t(i);
        row.before = row.after = row.type = -1;
        ++count_;
        if (rows_[std::size_t(i)].comma_a) Emit(0x0D);
    }
    if (title_open) Emit(0x16);
    // The sentence's closing code always has its place, the last one when
    // the table is full.
    const int last = count_ < kStructureItemMax ? count_ : kStructureItemMax - 1;
    items_[std::size_t(last)] = CodeItem(0x02);
    SegmentRow& row = rows_[std::size_t(last)];
    row.source = row.before = row.after = row.type = -1;
    count_ = last + 1;
    items_[std::size_t(count_)].node.sw.clear();
    items_[std::size_t(count_)].node.pos.clear();
}

bool SegmentTable::LetterStart(int item) const {
    const std::string& t = items_[std::size_t(item)].Text();
    if (t.empty()) return false;
    const char c = t[0];
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Gives a run of flagged words, or a word with its affix, a level of its own one deeper than the
// current one. level_ itself does not change, since the run opens and closes here. On true,
// cursor_ stands on the run's last item and Scan steps past it.
bool SegmentTable::SpecialRun() {
    const int k = cursor_;
    const WordItem& first = items_[std::size_t(k)];
    const int run_level = level_ + 1;
    auto open = [&](int type) {
        rows_[std::size_t(k)].open_level = std::int16_t(run_level);
        if (run_level > highest_) highest_ = run_level;
        rows_[std::size_t(k)].type = std::int16_t(type);
    };
    auto close = [&](int at) {
        rows_[std::size_t(at)].close_level = std::int16_t(run_level);
        cursor_ = at;
    };
    int type = -1;
    std::uint16_t carry = 0;
    // The order sets the priority: a fixed word that is also hyphenated forms a fixed run.
    if (first.flags & kItemFixed) {
        type = kSegmentFix, carry = kItemFixed;
    } else if (first.flags & kItemTitle) {
        type = 9, carry = kItemTitle;
    } else if (first.flags & (kItemHyphen | kItemHyphenLow)) {
        type = kSegmentHyphen, carry = kItemHyphen | kItemHyphenLow;
    }
    if (type >= 0) {
        open(type);
        int last = k;
        while (last < count_ && !ControlStart(items_[std::size_t(last)].Text()) &&
               items_[std::size_t(last)].flags & carry) {
            rows_[std::size_t(last)].type = std::int16_t(type);
            ++last;
        }
        if (last >= count_) {  // a run to the end stays open
            cursor_ = count_ - 1;
            return true;
        }
        if (last == k) {  // nothing carried the flag (a control text)
            rows_[std::size_t(k)].open_level = -1;
            return false;
        }
        // A hyphen run also takes in the word after its last flagged one, unless that is a control
        // code: with flags on items 3 and 4 the run is 3 to 5. The other runs end at the last
        // flagged item.
        if (type != kSegmentHyphen || ControlStart(items_[std::size_t(last)].Text())) {
            close(last - 1);
        } else {
            rows_[std::size_t(last)].type = std::int16_t(type);
            close(last);
        }
        return true;
    }
    auto affix = [&](int at) {
        return at < count_ && items_[std::size_t(at)].flags & kItemAffixable;
    };
    if (first.Category() == "pf" && affix(k + 1) && LetterStart(k + 1)) {
        open(kSegmentPrefix);
        int last = k + 1;
        // A suffix directly after the word joins the same run, so prefix, word and suffix stay
        // together.
        if (affix(k + 2) && items_[std::size_t(k + 2)].Category() == "sf") last = k + 2;
        for (int i = k; i <= last; ++i) rows_[std::size_t(i)].type = kSegmentPrefix;
        close(last);
        return true;
    }
    // Takes exactly two items: a word starting with a letter and its "sf" neighbour, or a word
    // whose own "spos" property matches "sf" and whatever follows it.
    if (k + 1 < count_ &&
        ((items_[std::size_t(k + 1)].Category() == "sf" && affix(k + 1) && LetterStart(k)) ||
         prop_match(area_, first.node.props, "spos", "sf") == 0)) {
        open(kSegmentSuffix);
        rows_[std::size_t(k + 1)].type = kSegmentSuffix;
        close(k + 1);
        return true;
    }
    return false;
}

// Walks one bracket group and calls itself for each group inside. On finding its closing code it
// returns with cursor_ on that code and level_ lowered by one; the caller's own increment then
// moves past it.
void SegmentTable::Scan(std::string_view closing, int type) {
    // In a no-translate group neither special runs nor opening codes are recognized, just the
    // closing code.
    const bool inside = type == kNoTranslateGroup || closing == "\x06";
    while (cursor_ < count_) {
        SegmentRow& row = rows_[std::size_t(cursor_)];
        row.type = std::int16_t(type);
        if (inside || !SpecialRun()) {
            const std::string& text = items_[std::size_t(cursor_)].Text();
            if (text == closing) {
                row.done = 1;
                // A closing code at level 0 ends the sentence only as the last item. An earlier
                // one is marked done and the walk goes on.
                if (level_ != 0 || cursor_ == count_ - 1) {
                    row.close_level = std::int16_t(level_);
                    --level_;
                    return;
                }
            } else if (const int open = seg_open_code_index(text);
                       !inside && open >= 0 && text[0] != kQuote) {
                const BracketPair& pair = kBracketPairTable[std::size_t(open)];
                ++level_;
                // Marking the bracket done keeps it out of the words that seg_extract gathers.
                row.done = 1;
                row.open_level = std::int16_t(level_);
                if (level_ > highest_) highest_ = level_;
                row.type = std::int16_t(pair.type);
                ++cursor_;
                Scan(std::string_view(&pair.close, 1), pair.type);
            }
        }
        ++cursor_;
    }
}

int SegmentTable::seg_scan_levels() {
    cursor_ = 0;
    level_ = -1;
    highest_ = 0;
    Scan("", -1);
    const int stopped = cursor_ < count_ - 1 ? 1 : 0;
    cursor_ = 0;
    if (stopped) return 1;
    for (int i = 1; i <= count_ - 2; ++i) {
        // Level 0 is the whole sentence and may close on the last row alone. Any other row closing
        // it loses that mark and can be gathered again.
        if (rows_[std::size_t(i)].close_level != 0) continue;
        rows_[std::size_t(i)].close_level = -1;
        rows_[std::size_t(i)].done = 0;
    }
    rows_[0].open_level = 0;
    rows_[std::size_t(count_ - 1)].close_level = 0;
    return 0;
}

// If every row is done there would be nothing to gather, so the rows between the sentence's two
// outer codes are freed. With any row still open nothing changes.
void SegmentTable::seg_release_all_done() {
    for (int i = 0; i < count_; ++i)
        if (!rows_[std::size_t(i)].done) return;
    for (int i = 1; i <= count_ - 2; ++i) rows_[std::size_t(i)].done = 0;
}

void SegmentTable::seg_mark_code_items() {
    for (int i = 0; i < count_; ++i)
        if (ControlStart(items_[std::size_t(i)].Text())) rows_[std::size_t(i)].done = 1;
}

// Gathers the next stretch of the given level, continuing from cursor_. It takes every row not yet
// done, inner levels included, so deeper levels have to be extracted first: for a ( b c ) d, level
// 1 yields b c and level 0 then a d.
int SegmentTable::seg_extract(int level) {
    gathered_ = 0;
    // Stands for a stretch that runs to the end without a closing row.
    closing_item_ = count_ - 1;
    bool started = false;
    for (; cursor_ < count_; ++cursor_) {
        SegmentRow& row = rows_[std::size_t(cursor_)];
        if (!started && row.open_level == level) {
            started = true;
            current_type_ = row.type;
            current_flag_ = row.flag;
            first_item_ = cursor_;
        }
        if (!started) continue;
        // The last place is held back for the empty item that ends the list.
        if (!row.done && gathered_ < kWordItems - 1) {
            const WordItem& item = items_[std::size_t(cursor_)];
            // This overwrites the list the items were built from, so from here on the original
            // words exist in items_ only.
            pilist_[std::size_t(gathered_)] = item;
            word_map_[std::size_t(gathered_)] = row.source;
            positions_[std::size_t(gathered_)] = item.node.position;
            ++gathered_;
            row.done = 1;
        }
        if (row.close_level == level) {
            closing_item_ = cursor_++;
            break;
        }
    }
    if (gathered_ == 0) {
        // Rewinding lets the next call search another level from the first item.
        cursor_ = 0;
        return 0;
    }
    pilist_[std::size_t(gathered_)].node.sw.clear();
    pilist_[std::size_t(gathered_)].node.pos.clear();
    return 1;
}

// Realigns word_map_ after words were removed from the gathered list, matching by position.
// Searching from i on is enough because remaining words only move forward, and it never reads an
// entry already rewritten. With positions 3, 5, 8 and sources 2, 4, 7, a list left with 3 and 8
// gets sources 2 and 7.
void SegmentTable::seg_refresh_word_map(std::span<const WordItem> words) {
    for (std::size_t i = 0; i < words.size() && i < kSequenceWords && !words[i].Text().empty();
         ++i) {
        for (std::size_t j = i; j < kSequenceWords && j < std::size_t(gathered_); ++j) {
            if (positions_[j] != words[i].node.position) continue;
            word_map_[i] = word_map_[j];
            break;
        }
    }
}

// Makes the words of the last extraction available again, provided word_map_ still describes them.
void SegmentTable::seg_release_extracted() {
    for (int w = 0; w < gathered_; ++w)
        if (const int row = SourceRow(word_map_[std::size_t(w)]); row >= 0)
            rows_[std::size_t(row)].done = 0;
}

void SegmentTable::seg_retype_extracted(int from, int to) {
    for (int w = 0; w < gathered_; ++w)
        if (const int row = SourceRow(word_map_[std::size_t(w)]);
            row >= 0 && rows_[std::size_t(row)].type == from)
            rows_[std::size_t(row)].type = std::int16_t(to);
}

// Inserted codes have no source: they never stand for a gathered word.
int SegmentTable::SourceRow(int source) const {
    if (source < 0) return -1;
    for (int i = 0; i < count_; ++i)
        if (rows_[std::size_t(i)].source == source) return i;
    return -1;
}

// Gives count_ when no item has the position. Inserted codes share kTerminalPosition, so searching
// for that finds the first of them.
int SegmentTable::item_at_position(int position) const {
    for (int i = 0; i < count_; ++i)
        if (items_[std::size_t(i)].node.position == position) return i;
    return count_;
}

// Turns an index among the n gathered words into a source index. An index just past the end maps
// to one after the last word's source: with sources 2, 4, 7, index 3 gives 8.
int SegmentTable::blame_map_position(int p, int n) const {
    if (p >= 0 && p < n && p < kWordItems) return word_map_[std::size_t(p)];
    if (p > 0 && p - 1 < kWordItems) return word_map_[std::size_t(p - 1)] + 1;
    return n;
}

namespace {

// The bounds test lets callers ask about neighbours before the first or after the last word.
bool HasText(std::span<const WordItem> words, int i) {
    return i >= 0 && std::size_t(i) < words.size() && !words[std::size_t(i)].Text().empty();
}

int Span(std::span<const WordItem> words, int i) {
    return i >= 0 && std::size_t(i) < words.size() ? words[std::size_t(i)].node.span : 0;
}

// Finds the first index from `from` on whose entry equals the position, or with at_or_after is not
// below it; -1 if there is none.
int FirstIndexAt(std::span<const int> sequence, int from, int position, bool at_or_after) {
    for (int i = std::max(from, 0); i < int(sequence.size()) && i < kSequenceWords; ++i)
        if (at_or_after ? sequence[std::size_t(i)] >= position
                        : sequence[std::size_t(i)] == position)
            return i;
    return -1;
}

}  // namespace

// On entry end is the index of the failing word; on return start and end bound the range in
// sequence, end being one past it.
void blame_range_from_failure(std::span<const WordItem> words, std::span<const int> sequence,
                              int& end, int& start, int& first_translation) {
    if (words.empty()) return;
    int f = std::clamp(end, 0, int(words.size()) - 1);
    if (!HasText(words, f) && f != 0) --f;
    // The range reaches one word beyond the failure when there is one. With positions 10 to 13,
    // spans of 1 and a failure at index 1, f becomes 2 and covered is 12 + 1 + 1 + 1 = 15.
    if (HasText(words, f + 1)) ++f;
    const int position = words[std::size_t(f)].node.position;
    int covered = position + Span(words, f);
    if (f > 0 && HasText(words, f - 1)) covered += Span(words, f - 1);
    if (f > 1) covered += Span(words, f - 2);
    start = FirstIndexAt(sequence, 0, position, false);
    if (start < 0) start = 0;
    end = FirstIndexAt(sequence, start, covered, true);
    if (end < 0) end = int(std::min<std::size_t>(sequence.size(), kSequenceWords));
    // first_translation keeps the lowest start so far, and a later start is pulled back to it: a
    // start of 5 with 3 stored gives 3.
    if (start < first_translation)
        first_translation = start;
    else
        start = first_translation;
}

void blame_range_from_stop(std::span<const WordItem> words, std::span<const int> sequence,
                           int stop_position, int& end, int& start) {
    int w = 0;
    while (HasText(words, w) && words[std::size_t(w)].node.position != stop_position) ++w;
    // If the words run out before the position is found, end and start keep the caller's values.
    if (std::size_t(w) >= words.size()) return;
    const int q = words[std::size_t(w)].node.position;
    // The next word's span tells how far before the stop the range begins: a stop at 12 followed
    // by a span of 2 starts it at position 10.
    const int q_start = HasText(words, w + 1) ? q - Span(words, w + 1) : q;
    start = FirstIndexAt(sequence, 0, q_start, false);
    if (start < 0) start = 0;
    end = FirstIndexAt(sequence, start, q, false);
    if (end < 0) end = int(std::min<std::size_t>(sequence.size(), kSequenceWords));
}

}  // namespace je
