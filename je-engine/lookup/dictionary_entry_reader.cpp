/*
 * Reads dictionary entries by address and joins several entries for one word into a single
 * translation record. ReadEntryInto turns an address into a slot and a byte range, checks the
 * bounds and copies the parts out; the functions for one entry and the merge are built on it.
 * trbuf_merge_entries reads the main and merged entries, orders them by level and picks the
 * record's parts in that order. Condition texts are runs of parenthesised groups kept below 200
 * bytes. Numbers in entry records are big-endian, those in the code tables little-endian.
 */
#include "je-engine/lookup/dictionary_entry_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/fullwidth_ascii.h"
#include "je-engine/rules/reading_code.h"
#include "je-engine/transfer-rules/entry_categories.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;

// The table gives for each number a 16-bit offset relative to kNamesAt. The view points into the
// table and is valid as long as the table is. strnlen stops at the table's end when no terminator
// comes before it. A short table or an offset outside it gives an empty name.
std::string_view LabelName(const std::vector<std::uint8_t>& table, std::uint8_t number) {
    if (table.size() < kCodeTableSize) return {};
    const std::size_t at =
        kNamesAt + byte_order::LoadLittle16(table, kTargetPosNamesAt + 2u * number);
    if (at >= table.size()) return {};
    const auto* start = reinterpret_cast<const char*>(table.data() + at);
    return {start, strnlen(start, table.size() - at)};
}

constexpr std::size_t kConditionLimit = 200;
constexpr std::size_t kPropertyGroupsEnd = 1718;  // value-name offsets follow

// The name of a parenthesised group: its text from "(" to the first blank.
std::string_view GroupName(std::string_view group) {
    // The search starts at 1 to pass the parenthesis. The group must not be empty, as substr(1)
    // would throw. "(frd (fr c))" gives "frd" and "(x)" gives "x".
    const std::size_t end = group.find_first_of(" )", 1);
    return group.substr(1, (end == std::string_view::npos ? group.size() : end) - 1);
}

// Visits "(name value)" for each property group of the code table whose
// mask meets the property bits; the text is built in `group`, reused.
template <typename Visit>
void ForEachPropertyGroup(const std::vector<std::uint8_t>& table, std::uint32_t properties,
                          std::string& group, Visit visit) {
    if (properties == 0 || table.size() < kCodeTableSize) return;
    auto name = [&](std::size_t offsetAt) -> std::string_view {
        const std::size_t at = kNamesAt + byte_order::LoadLittle16(table, offsetAt);
        if (at >= table.size()) return {};
        const auto* start = reinterpret_cast<const char*>(table.data() + at);
        return {start, strnlen(start, table.size() - at)};
    };
    for (std::size_t at = kPropertyGroupsAt; at + kPropertyGroupSize <= kPropertyGroupsEnd;
         at += kPropertyGroupSize) {
        // An offset below 1 ends the list; read as signed, 0x8000 and above count as negative.
        const auto nameOffset = static_cast<std::int16_t>(byte_order::LoadLittle16(table, at));
        if (nameOffset < 1) break;
        const std::uint32_t mask = byte_order::LoadLittle32(table, at + 4);
        if (!(mask & properties)) continue;
        // The masked bits, shifted down, are added to the group's first value index. With mask
        // 0x30, shift 4, first index 10 and properties 0x20 the index is 10 + 2 = 12, and its name
        // offset lies at 1718 + 24. A group whose bits are all zero was skipped above, so the
        // value 0 gives no text.
        const std::size_t value =
            byte_order::LoadLittle16(table, at + 2) + ((properties & mask) >> (table[at + 8] & 31));
        const std::size_t valueAt = kPropertyGroupsEnd + 2 * value;
        // An index past the value table would take bytes of the names for an offset.
        if (valueAt + 2 > kNamesAt) continue;
        group.assign(1, '(');
        group += name(at);
        group += ' ';
        group += name(valueAt);
        group += ')';
        // The view is valid during this call, since the next group reuses the string.
        visit(std::string_view(group));
    }
}

// The text between the two 0x02 marks that open a coded word, if any.
std::string_view MarkedPrefix(std::string_view coded) {
    // "\x02(a 1)\x02word" gives "(a 1)"; without a second mark there is no prefix.
    if (coded.empty() || coded[0] != '\x02') return {};
    const std::size_t end = coded.find('\x02', 1);
    return end == std::string_view::npos ? std::string_view{} : coded.substr(1, end - 1);
}

}  // namespace

// Adds one group unless its name is taken. Without `replace` the group already there wins; with it
// the old one is erased and the new one goes to the end: "(a 1)(b 2)" with "(a 3)" becomes "(b
// 2)(a 3)". Text that does not begin with a parenthesis is ignored.
void cond_text_put(std::string& conditionText, std::string_view group, bool replace) {
    if (group.size() < 2 || group.front() != '(') return;
    const std::string_view name = GroupName(group);
    // Find a group of the same name.
    std::size_t at = 0;
    while (at < conditionText.size()) {
        const std::size_t close = conditionText.find(')', at);
        std::size_t end = close == std::string::npos ? conditionText.size() : close + 1;
        // Nested groups close later: count the parentheses.
        int depth = 0;
        // Stops at the parenthesis that closes the group opened at `at`: "(frd (fr c))" is passed
        // as one group, and the inner "fr" is not compared.
        for (end = at; end < conditionText.size(); ++end) {
            if (conditionText[end] == '(') ++depth;
            if (conditionText[end] == ')' && --depth == 0) break;
        }
        end = std::min(end + 1, conditionText.size());
        if (GroupName(std::string_view(conditionText).substr(at, end - at)) == name) {
            if (!replace) return;
            conditionText.erase(at, end - at);
            break;
        }
        at = end;
    }
    // A group that would bring the text to 200 bytes or more is left out; a shorter one may still
    // be added later.
    if (conditionText.size() + group.size() >= kConditionLimit) return;
    conditionText.append(group);
}

// Splits the text into its outermost groups and puts them one by one, in order. Whatever lies
// between the groups is skipped.
void cond_text_merge(std::string& conditionText, std::string_view text, bool replace) {
    std::size_t at = text.find('(');
    while (at != std::string_view::npos) {
        int depth = 0;
        std::size_t end = at;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')' && --depth == 0) break;
        }
        // The last group is not closed and is left out. A group that closes on the last byte
        // leaves `end` one below the size and is still taken.
        if (end == text.size()) return;
        cond_text_put(conditionText, text.substr(at, end - at + 1), replace);
        at = text.find('(', end + 1);
    }
}

// Gives the source word as a target word, with full-width characters turned to ASCII and the rest
// unchanged: "Ａ社" becomes "A社". A word that is a single byte from 1 to 6 gives an empty text.
std::string sw_to_tw(std::string_view sourceWord) {
    if (sourceWord.size() == 1 && sourceWord[0] >= 0x01 && sourceWord[0] <= 0x06) return {};
    // Only the letters, digits and symbols of rows 1 and 3 become ASCII: a
    // word of none (most are kana or kanji) is its own text.
    const auto converts = [&](std::size_t i) {
        const auto first = static_cast<std::uint8_t>(sourceWord[i]);
        return first >= 0x80 && i + 1 < sourceWord.size() && (first == 0xA1 || first == 0xA3);
    };
    std::size_t same = 0;
    // Steps by whole characters, so that a second byte of 0xA1 or 0xA3 is not taken for a first
    // one. A lone high byte at the end carries `same` past the size, hence the >= below.
    while (same < sourceWord.size() && !converts(same))
        same += static_cast<std::uint8_t>(sourceWord[same]) < 0x80 ? 1 : 2;
    if (same >= sourceWord.size()) return std::string(sourceWord);
    std::string out(sourceWord.substr(0, same));
    for (std::size_t i = same; i < sourceWord.size();) {
        const auto first = static_cast<std::uint8_t>(sourceWord[i]);
        // A first byte without a second one is copied as it is.
        if (first < 0x80 || i + 1 >= sourceWord.size()) {
            out += sourceWord[i++];
            continue;
        }
        const auto second = static_cast<std::uint8_t>(sourceWord[i + 1]);
        // Zero stands for no ASCII form, and then both bytes are kept.
        if (const char ascii = FullWidthToAscii(static_cast<std::uint16_t>(first << 8 | second))) {
            out += ascii;
        } else {
            out.append(sourceWord.substr(i, 2));
        }
        i += 2;
    }
    return out;
}

// The kind is the index of the letter, so the letters must stand in the order of the kind codes.
// Number 0 is not written: kind 1 gives "c" for number 0 and "c2" for number 2.
std::string DictionaryLabel(std::uint32_t address) {
    static constexpr char kLetters[] = {'f', 'c', 't', 'u'};
    std::string label(1, kLetters[AddressKind(address)]);
    if (AddressNumber(address) != 0) label += static_cast<char>('0' + AddressNumber(address));
    return label;
}

namespace {

// ReadDictionaryEntry into `entry` (fresh or read into before): false when
// the entry cannot be read. In place, so that a merge of several entries
// moves none of them.
bool ReadEntryInto(const TranslationDictionaries& dictionaries, std::uint32_t address,
                   DictionaryEntry& entry) {
    const DictionarySlotData& slot = dictionaries.Slot(AddressSlot(address));
    if (!slot.Open()) return false;
    // The address counts in units of 1 << AddressShift bytes. It is widened before the shift so
    // that high bits are not lost where size_t has 64 bits.
    const std::size_t offset = std::size_t{AddressEntry(address)} << dictionaries.AddressShift();
    std::span<const std::uint8_t> record;
    if (AddressKind(address) == kFunctionWordDictionary) {
        const auto& data = dictionaries.FunctionWords().data;
        if (offset >= data.size()) return false;
        record = std::span<const std::uint8_t>(data).subspan(offset);
    } else {
        const Area area = GetArea(slot.header, kDataAreaAt);
        const std::size_t pageSize = std::size_t{1} << dictionaries.PageShift();
        // Whole pages are requested. With pages of 2048 bytes, offset 5000 gives the page start
        // 4096, and the entry begins 904 bytes into it.
        const std::size_t pageStart = offset / pageSize * pageSize;
        if (pageStart >= area.Size()) return false;
        // AddressPages counts the pages after the first, hence the + 1. The range is cut at the
        // end of the area.
        const std::size_t size =
            std::min((AddressPages(address) + 1) * pageSize, area.Size() - pageStart);
        const auto pages = dictionaries.EntryPages(AddressSlot(address), pageStart, size);
        // A damaged address can point past the last page the area holds.
        if (pages.size() <= offset - pageStart) return false;
        record = pages.subspan(offset - pageStart);
    }
    // Covers the fixed bytes read below. From here on a failure can leave the entry partly
    // overwritten, so the callers drop it.
    if (record.size() < kEntryOffsetsAt) return false;
    entry.address = address;
    entry.dictionaryLabel = DictionaryLabel(address);
    entry.label = LabelName(slot.codeTable, record[kEntryLabelAt]);
    // One byte holds three values: the level in the upper four bits, the mark in bits 2-3 and the
    // number mark in bits 0-1. 0x90 is level 9 with both codes 0.
    const std::uint8_t marks = record[kEntryMarksAt];
    entry.level = marks >> 4;
    entry.mark = (marks >> 2 & 3) == kEntryMarkStar        ? '*'
                 : (marks >> 2 & 3) == kEntryMarkAmpersand ? '&'
                                                           : 0;
    entry.numberMark = (marks & 3) == kEntryMarkS ? 's' : (marks & 3) == kEntryMarkP ? 'p' : 0;
    entry.properties =
        static_cast<std::uint32_t>(record[2]) << 24 | record[3] << 16 | record[4] << 8 | record[5];
    // Bit n tells that field n is present, and the present fields have their offsets one after the
    // other in that order. Map 0x41 means fields 0 and 6: their offsets lie at kEntryOffsetsAt and
    // 2 bytes on, and the coded word starts 4 bytes on. With detail pages field 7 is not read and
    // its bit takes up no offset.
    const std::uint8_t map = record[kEntryFieldMapAt];
    const int fieldCount = dictionaries.PageShift() == kDetailPageShift ? 7 : 8;
    std::size_t position = kEntryOffsetsAt;
    for (int field = 0; field < static_cast<int>(entry.fields.size()); ++field) {
        std::optional<std::string>& text = entry.fields[field];
        if (field >= fieldCount || !(map & (1 << field))) {
            // The entry may still hold this field from an earlier read.
            text.reset();
            continue;
        }
        if (position + 2 > record.size()) return false;
        const std::size_t fieldAt = byte_order::LoadBig16(record, position);
        position += 2;
        if (fieldAt + 2 > record.size()) return false;
        // The size counts its own two bytes, so a value below 2 is malformed. The copied text
        // keeps these bytes in front, and the merge skips them where it wants the bare text.
        const std::size_t size = byte_order::LoadBig16(record, fieldAt);
        if (size < 2 || fieldAt + size > record.size()) return false;
        // An entry read into again keeps the buffers of its fields.
        const auto* bytes = reinterpret_cast<const char*>(record.data() + fieldAt);
        if (text)
            text->assign(bytes, size);
        else
            text.emplace(bytes, size);
    }
    // The coded word follows the last offset directly and ends at a zero byte or at the end of the
    // record.
    const auto* coded = reinterpret_cast<const char*>(record.data() + position);
    if (position >= record.size()) return false;
    entry.codedWord.assign(coded, strnlen(coded, record.size() - position));
    return true;
}

}  // namespace

std::optional<DictionaryEntry> ReadDictionaryEntry(const TranslationDictionaries& dictionaries,
                                                   std::uint32_t address) {
    std::optional<DictionaryEntry> entry(std::in_place);
    if (!ReadEntryInto(dictionaries, address, *entry)) return std::nullopt;
    return entry;
}

// Decodes the coded word of an entry into text. An unreadable entry, an empty coded word and a
// failed decoding all give nullopt, so the caller cannot tell them apart.
std::optional<std::string> stored_reading(const TranslationDictionaries& dictionaries,
                                          std::uint32_t address) {
    const std::optional<DictionaryEntry> entry = ReadDictionaryEntry(dictionaries, address);
    if (!entry || entry->codedWord.empty()) return std::nullopt;
    std::string text;
    if (tw_decode_text(text, reinterpret_cast<const std::uint8_t*>(entry->codedWord.data()),
                       entry->codedWord.size()) != 0)
        return std::nullopt;
    return text;
}

// On false `label` keeps what it held.
bool tdic_entry_label(const TranslationDictionaries& dictionaries, std::uint32_t address,
                      std::string& label) {
    const auto entry = ReadDictionaryEntry(dictionaries, address);
    if (!entry) return false;
    label = entry->label;
    return true;
}

int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer, bool userFirst,
                        std::string_view sourceWord) {
    // These may go away after the call, because the record and the buffer receive copies of the
    // texts.
    std::vector<DictionaryEntry> entries;
    return trbuf_merge_entries(dictionaries, address, merged, flags, record, buffer, userFirst,
                               sourceWord, entries);
}

// Returns the request flags that were served, -1 when an entry cannot be read, and 0 with a
// cleared record for address 0. `entries` is working space: passing the same vector again reuses
// its buffers, and its contents mean nothing to the caller's result.
int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer, bool userFirst,
                        std::string_view sourceWord, std::vector<DictionaryEntry>& entries) {
    record.Clear();
    if (address == 0) return 0;
    // Runs of the same kind are reversed; the first of each run is its kind's
    // selected dictionary.
    constexpr std::size_t kMostEntries = 1 + 16;  // the main entry and the merged ones
    std::array<std::uint32_t, kMostEntries> order;
    std::size_t count = 0;
    order[count++] = address;
    for (auto a : merged) {
        if (a != 0) order[count++] = a;
    }
    for (std::size_t i = 0; i < count;) {
        std::size_t j = i;
        while (j < count && AddressKind(order[j]) == AddressKind(order[i])) ++j;
        // With labels for addresses, main c and merged c2, c3, t, t2 become c3, c2, c, t2, t. The
        // main entry below is order[0], here c3, which need not be `address`.
        std::reverse(order.begin() + i, order.begin() + j);
        i = j;
    }
    std::array<int, 4> selected{-1, -1, -1, -1};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t a = order[i];
        // In that example the selected numbers are 3 for the kind of c and 2 for the kind of t.
        if (selected[AddressKind(a)] < 0)
            selected[AddressKind(a)] = static_cast<int>(AddressNumber(a));
    }
    // Each entry read once, into the caller's entries; the read order refers
    // to them.
    struct Read {
        const DictionaryEntry* entry;
        std::uint32_t address;
        bool supplies;
    };
    const bool detailMode = dictionaries.PageShift() == kDetailPageShift;
    const std::string sourceTarget = sw_to_tw(sourceWord);
    // Grown before the first read, as growing later would invalidate the pointers in the read
    // order. Entries beyond `count` are left from earlier calls and are not looked at.
    if (entries.size() < count) entries.resize(count);
    auto readDecoded = [&](std::size_t i, bool isMain) -> DictionaryEntry* {
        DictionaryEntry& entry = entries[i];
        if (!ReadEntryInto(dictionaries, order[i], entry)) return nullptr;
        // Malformed categories count as an unreadable entry: the merge returns -1 and this
        // exception does not reach the caller.
        try {
            DecodeEntryCategories(entry.fields, detailMode, isMain, sourceTarget,
                                  entry.dictionaryLabel);
        } catch (const EntryCategoryError&) {
            return nullptr;
        }
        return &entry;
    };
    DictionaryEntry* main = readDecoded(0, true);
    if (!main) return -1;
    // Comes after the read, which sets the label. With an empty label the entry is not named in
    // the origin group at the end.
    if (userFirst && AddressKind(order[0]) == kUserDictionary) main->dictionaryLabel.clear();
    // Starts as the low 14 bits of the request. Categories 0 to 4, the trailing text, the target
    // words and the conditions lose their bits below when nothing is found for them.
    int served = flags & 0x3FFF;
    // Built where it is returned.
    std::string& conditions = record.condition;
    std::string group;
    auto addConditions = [&](const DictionaryEntry& entry, bool replace) {
        cond_text_merge(conditions, MarkedPrefix(entry.codedWord), replace);
        ForEachPropertyGroup(
            dictionaries.Slot(AddressSlot(entry.address)).codeTable, entry.properties, group,
            [&](std::string_view text) { cond_text_put(conditions, text, replace); });
    };
    // The main entry goes first, so that groups added later without `replace` cannot displace its
    // own.
    if (flags & kRequestConditions) addConditions(*main, false);

    // Built from the middle: a read that goes in front takes the slot before
    // the first.
    std::array<Read, 2 * kMostEntries> readSlots;
    // Index 17 of 34 slots: the main entry takes it, and the up to 16 others fit on either side.
    std::size_t firstRead = kMostEntries;
    std::size_t endRead = firstRead;
    readSlots[endRead++] = {main, order[0], true};
    const int K = main->level;
    int level = K;
    for (std::size_t i = 1; i < count; ++i) {
        const DictionaryEntry* entry = readDecoded(i, false);
        if (!entry) {
            // A failed merge returns no conditions.
            conditions.clear();
            return -1;
        }
        const int L = entry->level;
        // Outside search mode 0, just the selected dictionary of a kind may supply texts or go in
        // front. Entries of the others stay in the list for marks, conditions and the origin
        // group.
        const bool own =
            dictionaries.SearchMode() == 0 ||
            static_cast<int>(AddressNumber(order[i])) == selected[AddressKind(order[i])];
        // K is the main entry's level and L this one's. For an entry that is `own`, K 3 with L 5
        // goes in front and the level becomes 5; K 5 with L 3 goes behind and the level stays; K 0
        // with L 9 goes in front with level 9. An entry put in front also passes those put there
        // before it.
        const bool front = own && ((K == 0 && L == 0) || (K == 0 && L >= 8) || (0 < K && K <= L) ||
                                   (L == 0 && K <= 8));
        if ((K == 0 && L >= 8) || (0 < K && K < L)) level = L;
        if (L == 0 && K < 8) level = 0;
        const Read read{entry, order[i], own};
        if (front) {
            readSlots[--firstRead] = read;
        } else {
            readSlots[endRead++] = read;
        }
    }
    const std::span<const Read> reads(readSlots.data() + firstRead, endRead - firstRead);
    // The label comes from whichever entry is now in front, but the marks start from the main
    // entry, and the others may fill them in later.
    const DictionaryEntry& first = *reads.front().entry;
    if (flags & kRequestLabel) record.label = first.label;
    if (flags & kRequestLevel) record.level = static_cast<std::uint8_t>(level);
    if (flags & kRequestMark) record.mark = main->mark;
    if (flags & kRequestNumberMark) record.numberMark = main->numberMark;

    // Slots 0..4 are categories 0..4, slot 5 the main entry's category 5,
    // slot 6 category bit 7's data, slot 7 the text after the offsets.
    for (int slot = 0; slot < 8; ++slot) {
        // Slot 5 is handled without a flag, so it has no bit to clear in `served`.
        const bool requested = slot == 5 || (slot < 5 && (flags & (1 << slot))) ||
                               (slot == 6 && (flags & 0x80)) ||
                               (slot == 7 && (flags & kRequestTrailingText));
        if (!requested) continue;
        // Tells that the part was wanted but not found, until an offset replaces it below.
        record.offsets[slot] = -2;
        // The text appended where it lies: none when the slot has none.
        const std::string* text = nullptr;
        std::string trailing;
        if (slot == 5) {
            if (main->fields[5]) text = &*main->fields[5];
        } else if (slot == 7) {
            const std::string_view coded = main->codedWord;
            if (!coded.empty()) {
                // The coded word is stored without a size, so it gets one in the form of the
                // stored fields, its own two bytes included: 5 bytes of text are preceded by 00
                // 07. `trailing` is declared outside this branch because `text` points to it until
                // the append.
                trailing = std::string{static_cast<char>((coded.size() + 2) >> 8),
                                       static_cast<char>(coded.size() + 2)};
                trailing.append(coded);
                text = &trailing;
            }
        } else {
            const int field = slot == 6 ? 7 : slot;
            // The first supplying entry that has the field wins, so the order built above decides
            // whose text is used.
            for (const auto& read : reads) {
                if (read.supplies && read.entry->fields[field]) {
                    text = &*read.entry->fields[field];
                    break;
                }
            }
        }
        if (!text) {
            if (slot < 5) served &= ~(1 << slot);
            if (slot == 7) served &= ~kRequestTrailingText;
            continue;
        }
        // An offset, not a pointer, since the buffer may move as it grows. The buffer is not
        // cleared here, so offsets from earlier calls with the same buffer stay valid.
        record.offsets[slot] = static_cast<std::int32_t>(buffer.size());
        buffer += *text;
    }
    if (flags & kRequestTargetWords) {
        for (const auto& read : reads) {
            if (read.supplies && read.entry->fields[kTargetWordField]) {
                // Copies from position 2 to leave out the size bytes.
                record.category6.assign(*read.entry->fields[kTargetWordField], 2);
                break;
            }
        }
        if (record.category6.empty()) served &= ~kRequestTargetWords;
    }
    for (const auto& read : reads) {
        // The main entry's marks and conditions are already in the record.
        if (read.address == order[0]) continue;
        if ((flags & kRequestMark) && !record.mark) record.mark = read.entry->mark;
        if ((flags & kRequestNumberMark) && !record.numberMark)
            record.numberMark = read.entry->numberMark;
        // An entry above the record's level replaces groups of the same name; otherwise the groups
        // already there stay.
        if (flags & kRequestConditions)
            addConditions(*read.entry, read.entry->level > record.level);
    }
    if (flags & kRequestConditions) {
        // Tested before the origin group is added, so that the origin alone does not count as
        // served conditions.
        if (conditions.empty()) served &= ~kRequestConditions;
        // Which dictionaries the translation came from: "(frd (fr c t)(or ct)(mn c))",
        // measured first and then written where it goes, when it fits.
        std::size_t labels = 0;
        std::size_t named = 0;
        for (const auto& read : reads) {
            labels += read.entry->dictionaryLabel.size();
            named += read.entry->dictionaryLabel.empty() ? 0 : 1;
        }
        constexpr std::string_view kFrom = "(frd (fr ", kOrigin = ")(or ", kMain = ")(mn ";
        // For c and t with c in front the sum is 9 + 2 + 1 + 5 + 2 + 5 + 1 + 2 = 27 bytes, so the
        // group is written when the conditions have at most 172 bytes. This sum must match the
        // appends below.
        const std::size_t originSize = kFrom.size() + labels + (named > 0 ? named - 1 : 0) +
                                       kOrigin.size() + labels + kMain.size() +
                                       first.dictionaryLabel.size() + 2;
        if (conditions.size() + originSize < kConditionLimit) {
            conditions += kFrom;
            bool spaced = false;
            // Unnamed entries are passed over so that no double blank appears, in line with
            // `named` in the size.
            for (const auto& read : reads) {
                if (read.entry->dictionaryLabel.empty()) continue;
                if (spaced) conditions += ' ';
                conditions += read.entry->dictionaryLabel;
                spaced = true;
            }
            conditions += kOrigin;
            for (const auto& read : reads) conditions += read.entry->dictionaryLabel;
            conditions += kMain;
            conditions += first.dictionaryLabel;
            conditions += "))";
        }
    }
    return served;
}

}  // namespace je
