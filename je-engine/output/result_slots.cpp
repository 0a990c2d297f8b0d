/*
 * Turns a candidate text (source lines, 0x13, target lines) into word records, candidate lists and
 * two sentences held in a slot, and hands out pointers into that slot. A fill parses the target
 * part first, gives up a translation whose sentence an earlier slot already has, then parses the
 * source part, writes the caller's record and renumbers the words. The parsers pass one position
 * along, and reading a field leaves it on the byte that ended the field. used_ counts the finished
 * slots and is raised as the last step of a fill. Pointers into a slot last until it is filled
 * again or result_slots_free runs.
 */
#include "je-engine/output/result_slots.h"

#include <algorithm>
#include <new>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"

namespace je {

namespace {

// 0x12 has two uses: it opens a candidate group inside a target line and it divides lines. The
// 0x14 that closes a target line tells the two apart.
constexpr char kCandidateSeparator = 0x12;
constexpr char kPartSeparator = 0x13;
constexpr std::size_t kCandidateGrowth = 50;
constexpr int kLargestSourceNumber = 250;

// Bytes of the character at pos in the caller's code.
std::size_t char_width(std::string_view text, std::size_t pos) {
    const Byte b = static_cast<Byte>(text[pos]);
    std::size_t width = 1;
    // Mode 1 uses the Shift-JIS lead-byte ranges; the bytes between them, 0xA0 to 0xDF, count as
    // one-byte characters. Otherwise the widths are those of EUC-JP, where 0x8F leads three bytes
    // and another byte with the high bit leads two.
    if (engine_state().codeMode == 1) {
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) width = 2;
    } else if (b == 0x8F) {
        width = 3;
    } else if (b & 0x80) {
        width = 2;
    }
    // A character broken off by the end of the text counts only the bytes present, so the position
    // cannot run past the end.
    return std::min(width, text.size() - pos);
}

// Steps over one separator, but stays put on a 0, which ends the whole text and must still be seen
// by at_end, and on ordinary text, so a missing separator costs no byte of the next field.
std::size_t skip_field_end(std::string_view text, std::size_t pos) {
    return pos < text.size() && is_field_end(text[pos]) && text[pos] != 0 ? pos + 1 : pos;
}

bool at_end(std::string_view text, std::size_t pos) { return pos >= text.size() || text[pos] == 0; }

// The byte of a flag field ("0", "1", empty) as a number.
std::uint8_t flag_byte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

bool is_field_end(char c) { return c == 0 || (c >= 0x11 && c <= 0x14); }

std::size_t signed_number_read(std::size_t pos, std::string_view text, int& out) {
    out = 0;
    std::size_t at = pos;
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    const std::size_t digits = at;
    long value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Digits are taken in only while the value is below 100000000, so the largest result is
        // 999999999 and fits an int: 1234567890 gives 123456789. The position still passes the
        // dropped digits.
        if (value < 100000000) value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == digits) return pos;
    out = static_cast<int>(negative ? -value : value);
    return at;
}

ResultSlots::ResultSlots() = default;

// With used_ at 0 even index 0 takes the fallback, and slot 0 may then be empty, so the readers
// must cope with empty arrays.
ResultSlots::Slot& ResultSlots::SlotAt(int index) {
    return slots_[index >= 0 && index < used_ ? index : 0];
}
const ResultSlots::Slot& ResultSlots::SlotAt(int index) const {
    return slots_[index >= 0 && index < used_ ? index : 0];
}

// The field is cut out before it is converted, so separators are looked for in the incoming text
// only. The store is a deque because push_back leaves its earlier strings in place; a growing
// vector would move short strings, whose characters can lie inside the string object, and the
// record pointers would dangle. An empty field gives an empty string, which keeps null for a
// failed conversion and for the ends of arrays.
char* ResultSlots::field_text_take(std::deque<std::string>& store, std::string_view text,
                                   std::size_t& pos) const {
    std::size_t end = pos;
    while (end < text.size() && !is_field_end(text[end])) ++end;
    std::string field(text.substr(pos, end - pos));
    pos = end;
    if (convert_output_code(field) != 0) return nullptr;
    store.push_back(std::move(field));
    return store.back().data();
}

void ResultSlots::sentence_append(std::string& sentence, bool& cut, const char* word) const {
    if (cut || word == nullptr) return;
    std::string_view text(word);
    // One byte is kept for the closing null, which leaves 3999. With 3998 bytes held, a two-byte
    // character is refused and cut is set; from then on even a one-byte word that would fit is
    // turned away.
    const std::size_t room = kSentenceBytes - 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t width = char_width(text, at);
        if (sentence.size() + width > room) {
            // The field is full: later words would leave a gap in the middle.
            cut = true;
            return;
        }
        sentence.append(text, at, width);
        at += width;
    }
}

bool ResultSlots::candidate_groups_parse(std::deque<std::string>& store, std::string_view text,
                                         std::size_t& pos,
                                         std::vector<CandidateEntry>& entries) const {
    while (pos < text.size() && text[pos] == kCandidateSeparator) {
        // Passes the 0x12 and the separator after it. The limit matters when the text ends right
        // after the 0x12: substr throws for a position beyond the end.
        pos = std::min(pos + 2, text.size());
        CandidateEntry entry;
        char** fields[] = {&entry.word, &entry.target, &entry.pos, &entry.marks};
        for (int k = 0; k < 4; ++k) {
            if (k > 0) pos = skip_field_end(text, pos);
            *fields[k] = field_text_take(store, text, pos);
            if (*fields[k] == nullptr) return false;
        }
        entries.push_back(entry);
    }
    return true;
}

// Reads each line as a number, two flags, six texts and optional candidate groups: 3, 1, 0 and
// "mews" give linkId 3, flags 1 and 0, and that text. candidateIndex gains one pair per word, so
// one index serves it and targetWords; the closing null record has no pair. Lines after the 250th
// word are dropped.
int ResultSlots::target_lines_parse(Slot& slot, std::string_view text) {
    std::size_t pos = 0;
    std::vector<CandidateEntry> groups;
    while (!at_end(text, pos) && slot.targetWords.size() < kMaxWords) {
        const std::size_t lineStart = pos;
        TargetWordRecord word{};
        int number = 0, f1 = 0, f2 = 0;
        pos = skip_field_end(text, signed_number_read(pos, text, number));
        pos = skip_field_end(text, signed_number_read(pos, text, f1));
        pos = skip_field_end(text, signed_number_read(pos, text, f2));
        word.linkId = number;
        // A negative number leaves both flags 0, whatever the two flag fields hold.
        if (number >= 0) {
            word.flags[0] = flag_byte(f1);
            word.flags[1] = flag_byte(f2);
        }
        const char** fields[] = {&word.text,          &word.other1,        &word.other2,
                                 &word.dictionaryTag, &word.learningText1, &word.learningText2};
        for (int k = 0; k < 6; ++k) {
            // The separator is passed before a text and not after it, so after the sixth text the
            // position rests on the byte that ended it, which decides whether candidate groups
            // follow.
            if (k > 0) pos = skip_field_end(text, pos);
            *fields[k] = field_text_take(slot.texts, text, pos);
            if (*fields[k] == nullptr) return -1;
        }
        // Some separator must follow the sixth text. A text that stops here is refused as broken
        // off, although all six fields could be read.
        if (at_end(text, pos)) return -1;
        // The place is kept as an index and not a pointer, because candidates may move when a
        // later word makes it grow.
        std::int16_t first =
            static_cast<std::int16_t>(std::min<std::size_t>(slot.candidates.size(), 0x7FFF));
        std::int16_t count = 0;
        if (text[pos] == kCandidateSeparator) {
            groups.clear();
            if (!candidate_groups_parse(slot.texts, text, pos, groups)) return -1;
            try {
                // Room for the groups and their closing empty entry is made in one step, so
                // running out of memory leaves the array as it was and the earlier indexes still
                // hold.
                if (slot.candidates.size() + groups.size() + 1 > slot.candidates.capacity())
                    slot.candidates.reserve(slot.candidates.size() + groups.size() + 1 +
                                            kCandidateGrowth);
                slot.candidates.insert(slot.candidates.end(), groups.begin(), groups.end());
                slot.candidates.push_back(CandidateEntry{});
                count = static_cast<std::int16_t>(std::min<std::size_t>(groups.size(), 0x7FFF));
            } catch (const std::bad_alloc&) {
                // The word goes without candidates; the sentence is still shown.
                count = 0;
            }
        }
        pos = skip_field_end(text, pos);
        slot.candidateIndex.emplace_back(first, count);
        slot.targetWords.push_back(word);
        sentence_append(slot.target, slot.targetCut, word.text);
        // This 0x12 only divides two lines and may be absent.
        if (pos < text.size() && text[pos] == kCandidateSeparator) ++pos;
        if (pos == lineStart) break;
    }
    slot.targetWords.push_back(TargetWordRecord{});
    return 0;
}

// The last line has no closing byte here, since the 0x13 that ended it was left out at the split.
// A line that breaks off is therefore accepted with empty texts, and only a failed conversion
// gives -1.
int ResultSlots::source_lines_parse(Slot& slot, std::string_view text) {
    std::size_t pos = 0;
    while (!at_end(text, pos) && slot.sourceWords.size() < kMaxWords) {
        const std::size_t lineStart = pos;
        SourceWordRecord word{};
        int number = 0;
        pos = skip_field_end(text, signed_number_read(pos, text, number));
        word.linkId = number;
        const char** fields[] = {&word.text, &word.learningText, &word.posName, &word.other};
        for (int k = 0; k < 4; ++k) {
            if (k > 0) pos = skip_field_end(text, pos);
            *fields[k] = field_text_take(slot.texts, text, pos);
            if (*fields[k] == nullptr) return -1;
        }
        slot.sourceWords.push_back(word);
        sentence_append(slot.source, slot.sourceCut, word.text);
        if (pos < text.size() && text[pos] == kCandidateSeparator) ++pos;
        if (pos == lineStart) break;
    }
    slot.sourceWords.push_back(SourceWordRecord{});
    return 0;
}

// Counts on the closing record that both parsers append. A source number above 250 becomes -1 even
// when no renumbering follows. When source words carry 101 to 230, the first 127 become 1 to 127
// and the last three -1; a target word numbered 999 becomes 0, as no source word has that number.
void ResultSlots::result_numbers_compact(Slot& slot) {
    const std::size_t sources = slot.sourceWords.size() - 1;
    const std::size_t targets = slot.targetWords.size() - 1;
    int largest = 0;
    int smallest = 0;
    for (std::size_t k = 0; k < sources; ++k) {
        std::int32_t& number = slot.sourceWords[k].linkId;
        if (number > kLargestSourceNumber) number = -1;
        largest = std::max(largest, number);
    }
    for (std::size_t k = 0; k < targets; ++k)
        smallest = std::min(smallest, slot.targetWords[k].linkId);
    if (largest <= 127 && smallest >= -126) return;
    // The caller reads the numbers as signed bytes: renumber the words by
    // where they first occur, and give every other word its own negative.
    auto position_of = [&](std::int32_t number) -> std::int32_t {
        for (std::size_t k = 0; k < sources; ++k) {
            if (slot.sourceWords[k].linkId == number) {
                const auto place = static_cast<std::int32_t>(k + 1);
                return place <= 127 ? place : -1;
            }
        }
        return 0;
    };
    // The new numbers are gathered apart because position_of searches the old ones: writing 1 over
    // a source word's 101 at once would hide it from the target word that also carries 101.
    std::vector<std::int32_t> newSource(sources);
    std::vector<std::int32_t> newTarget(targets);
    std::int32_t negative = 0;
    // -81 ends a source-word list for the caller: no word may carry it.
    constexpr std::int32_t kListEndNumber = -81;
    // One counter serves the source words first and the target words after them: -1 down to -80,
    // then -82 down to -128, where it stays.
    auto next_negative = [&] {
        if (negative > -128) --negative;
        if (negative == kListEndNumber) --negative;
        return negative;
    };
    for (std::size_t k = 0; k < sources; ++k) {
        const std::int32_t number = slot.sourceWords[k].linkId;
        newSource[k] = number > 0 ? position_of(number) : next_negative();
    }
    for (std::size_t k = 0; k < targets; ++k) {
        const std::int32_t number = slot.targetWords[k].linkId;
        newTarget[k] = number > 0 ? position_of(number) : next_negative();
    }
    for (std::size_t k = 0; k < sources; ++k) slot.sourceWords[k].linkId = newSource[k];
    for (std::size_t k = 0; k < targets; ++k) slot.targetWords[k].linkId = newTarget[k];
}

int ResultSlots::result_slot_fill(bool continueCall, std::string_view candidateText,
                                  const TranslationFacts& facts, std::span<ResultFields> records,
                                  int& used) {
    if (!continueCall) used_ = 0;
    // Set before the checks, so a refused call still reports how many slots are filled.
    used = used_;
    if (used_ >= kSlots || static_cast<std::size_t>(used_) >= records.size()) return -1;
    Slot& slot = slots_[used_];
    // The search starts at the second byte, so the source part has at least one byte and a 0x13 at
    // the very start does not divide the text.
    const std::size_t split =
        candidateText.empty() ? std::string_view::npos : candidateText.find(kPartSeparator, 1);
    if (split == std::string_view::npos || split + 1 >= candidateText.size()) return -1;
    try {
        // The slot may hold an earlier call's result or a repeat that was given up, so everything
        // is emptied before parsing appends to it.
        slot.texts.clear();
        slot.source.clear();
        slot.target.clear();
        slot.sourceCut = slot.targetCut = false;
        slot.sourceWords.clear();
        slot.targetWords.clear();
        slot.candidateIndex.clear();
        slot.candidates.clear();
        slot.source.reserve(kSentenceBytes);
        slot.target.reserve(kSentenceBytes);
        if (int r = target_lines_parse(slot, candidateText.substr(split + 1)); r != 0) return r;
        // A repeated sentence counts as success but leaves used_ and the caller's record alone,
        // and the next continuing call parses into this same slot.
        for (int k = 0; k < used_; ++k) {
            if (slots_[k].target == slot.target) return 0;
        }
        if (int r = source_lines_parse(slot, candidateText.substr(0, split)); r != 0) return r;
    } catch (const std::bad_alloc&) {
        engine_error_set(kErrorOutOfMemory);
        return kErrorOutOfMemory;
    }
    ResultFields& record = records[used_];
    // These pointers stay good through the steps below, which change numbers and counts in place
    // and add no elements.
    record.source = slot.source.c_str();
    record.target = slot.target.c_str();
    record.sourceWords = slot.sourceWords.data();
    record.targetWords = slot.targetWords.data();
    if (facts.fromMemory)
        record.memoryFlag = 1;
    else if (facts.early)
        record.earlyFlag = 1;
    result_numbers_compact(slot);
    if (!facts.fromMemory && facts.phrases != nullptr &&
        phraseGroups_.phrase_groups_compute(*facts.phrases) > 0) {
        const auto& tree = phraseGroups_.phrase_tree_table();
        // Tree entries and target words are paired by position; the smaller length keeps the walk
        // inside both and off the closing record.
        const std::size_t words = std::min(tree.size(), slot.targetWords.size() - 1);
        for (std::size_t k = 0; k < words; ++k) {
            if (tree[k].openCount) slot.targetWords[k].groupsOpened = tree[k].openCount;
            if (tree[k].closeCount) slot.targetWords[k].groupsClosed = tree[k].closeCount;
        }
    }
    used = ++used_;
    return 0;
}

// The number is compared as result_numbers_compact left it. The first match decides: if that word
// has no candidates the answer is null, and later words with the same number are not tried.
const CandidateEntry* ResultSlots::twcand_of(int slotIndex, int wordNumber) const {
    const Slot& slot = SlotAt(slotIndex);
    for (std::size_t k = 0; k + 1 < slot.targetWords.size(); ++k) {
        if (slot.targetWords[k].linkId != wordNumber) continue;
        auto [first, count] = slot.candidateIndex[k];
        if (count <= 0) return nullptr;
        return &slot.candidates[first];
    }
    return nullptr;
}

// The old lists go first, so a text without a division leaves nothing to look up. The six texts of
// a line are passed over unconverted; only its number and candidate groups are kept.
int ResultSlots::other_twcand_store(int slotIndex, std::string_view candidateText) {
    Slot& slot = SlotAt(slotIndex);
    slot.others.clear();
    slot.otherTexts.clear();
    const std::size_t split =
        candidateText.empty() ? std::string_view::npos : candidateText.find(kPartSeparator, 1);
    if (split == std::string_view::npos) return -1;
    std::string_view text = candidateText.substr(split + 1);
    std::size_t pos = 0;
    std::deque<std::string> discarded;
    while (!at_end(text, pos) && slot.others.size() < kMaxWords) {
        const std::size_t lineStart = pos;
        OtherRecord record;
        int number = 0, flag = 0;
        pos = skip_field_end(text, signed_number_read(pos, text, number));
        pos = skip_field_end(text, signed_number_read(pos, text, flag));
        pos = skip_field_end(text, signed_number_read(pos, text, flag));
        record.number = number;
        for (int k = 0; k < 6; ++k) {
            if (k > 0) pos = skip_field_end(text, pos);
            while (pos < text.size() && !is_field_end(text[pos])) ++pos;
        }
        if (pos < text.size() && text[pos] == kCandidateSeparator &&
            !candidate_groups_parse(slot.otherTexts, text, pos, record.entries))
            return -1;
        // A line without groups still gets this closing entry, so a number that is found yields a
        // list, if an empty one, and not a null pointer.
        record.entries.push_back(CandidateEntry{});
        pos = skip_field_end(text, pos);
        if (pos < text.size() && text[pos] == kCandidateSeparator) ++pos;
        slot.others.push_back(std::move(record));
        if (pos == lineStart) break;
    }
    return 0;
}

const CandidateEntry* ResultSlots::other_twcand_lookup(int slotIndex, int number) const {
    const Slot& slot = SlotAt(slotIndex);
    for (const OtherRecord& record : slot.others) {
        if (record.number == number) return record.entries.data();
    }
    return nullptr;
}

// The rebuild runs only for a word that is in the slot and whose part of speech is known. Its text
// replaces the slot's other candidates, which ends pointers from an earlier query on that slot. A
// text that cannot be stored counts as nothing found.
int ResultSlots::other_twcand_of(int slotIndex, int sourceNumber,
                                 const OtherCandidateSource& source, const CandidateEntry*& out) {
    out = nullptr;
    const Slot& slot = SlotAt(slotIndex);
    const SourceWordRecord* word = nullptr;
    for (std::size_t k = 0; k + 1 < slot.sourceWords.size(); ++k) {
        if (slot.sourceWords[k].linkId == sourceNumber) {
            word = &slot.sourceWords[k];
            break;
        }
    }
    if (word == nullptr) return 0;
    if (!source.posKnown || !source.posKnown(word->posName ? word->posName : "")) return 0;
    std::string candidateText;
    if (!source.rebuild) return 0;
    if (int r = source.rebuild(word->learningText ? word->learningText : "", candidateText); r != 0)
        return 1;
    if (other_twcand_store(slotIndex, candidateText) != 0) return 0;
    out = other_twcand_lookup(slotIndex, sourceNumber);
    return 0;
}

// Records that the caller still holds point to released memory after this.
void ResultSlots::result_slots_free() {
    for (Slot& slot : slots_) slot = Slot{};
    used_ = 0;
}

// The closing record is left out. The test for empty keeps size() - 1 from wrapping on a slot that
// holds nothing.
std::span<const SourceWordRecord> ResultSlots::SourceWords(int slot) const {
    const auto& words = SlotAt(slot).sourceWords;
    return {words.data(), words.empty() ? 0 : words.size() - 1};
}
std::span<const TargetWordRecord> ResultSlots::TargetWords(int slot) const {
    const auto& words = SlotAt(slot).targetWords;
    return {words.data(), words.empty() ? 0 : words.size() - 1};
}

}  // namespace je
