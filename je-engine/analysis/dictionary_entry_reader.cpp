/*
 * Turns dictionary addresses into entries and folds the entries of one word into a single record.
 * ReadDictionaryEntry takes the bytes from memory for function words and from the file for other
 * kinds, then splits them into label, marks, category fields and coded word. trbuf_merge_entries
 * reads through it, ranks the entries by level and copies the chosen texts into the caller's
 * buffer, keeping their offsets in the record. It appends nothing until every entry has been read,
 * so a result of -1 leaves the buffer unchanged.
 */
#include "je-engine/analysis/dictionary_entry_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "je-engine/analysis/dictionary_lookup.h"
#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {
namespace {

using namespace tdic_format;

// The view points into `table` and is valid only as long as the table's bytes are; a name without
// a terminator ends with the table.
std::string_view LabelName(const std::vector<std::uint8_t>& table, std::uint8_t number) {
    if (table.size() < kCodeTableSize) return {};
    const std::size_t at = kNamesAt + GetLe16(table, kTargetPosNamesAt + 2u * number);
    if (at >= table.size()) return {};
    const auto* start = reinterpret_cast<const char*>(table.data() + at);
    return {start, strnlen(start, table.size() - at)};
}

}  // namespace

// The kind picks the letter and number 0 adds no digit: kind 1 gives "c" with number 0 and "c3"
// with number 3.
std::string DictionaryLabel(std::uint32_t address) {
    static constexpr char kLetters[] = {'f', 'c', 't', 'u'};
    std::string label(1, kLetters[AddressKind(address)]);
    if (AddressNumber(address) != 0) label += static_cast<char>('0' + AddressNumber(address));
    return label;
}

std::optional<DictionaryEntry> ReadDictionaryEntry(const TranslationDictionaries& dictionaries,
                                                   std::uint32_t address) {
    const DictionarySlotData& slot = dictionaries.Slot(AddressSlot(address));
    if (!slot.Open()) return std::nullopt;
    const std::size_t offset = std::size_t{AddressEntry(address)} << dictionaries.AddressShift();
    std::vector<std::uint8_t> pages;
    std::size_t at = 0;
    if (AddressKind(address) == kFunctionWordDictionary) {
        const auto& data = dictionaries.FunctionWords().data;
        if (offset >= data.size()) return std::nullopt;
        pages.assign(data.begin() + offset, data.end());
    } else {
        const Area area = GetArea(slot.header, kDataAreaAt);
        const std::size_t pageSize = std::size_t{1} << dictionaries.PageShift();
        // Reading starts on a page boundary: with 256-byte pages, offset 700 reads from 512 and
        // `at` becomes 188.
        const std::size_t pageStart = offset / pageSize * pageSize;
        if (pageStart >= area.Size()) return std::nullopt;
        const std::size_t size =
            std::min((AddressPages(address) + 1) * pageSize, area.Size() - pageStart);
        pages.resize(size);
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so it is repeated; an error or the end of the
        // file gives no entry.
        while (done < size) {
            const ssize_t n = ::pread(slot.file.get(), pages.data() + done, size - done,
                                      static_cast<off_t>(area.Offset() + pageStart + done));
            if (n <= 0) return std::nullopt;
            done += static_cast<std::size_t>(n);
        }
        if (dictionaries.Scrambled()) {
            scramble_table_add(dictionaries.Options().scramble, pages.data(),
                               static_cast<std::int32_t>(pages.size()));
        }
        at = offset - pageStart;
    }
    const std::span<const std::uint8_t> record(pages.data() + at, pages.size() - at);
    if (record.size() < kEntryOffsetsAt) return std::nullopt;
    DictionaryEntry entry;
    entry.dictionaryLabel = DictionaryLabel(address);
    entry.label = LabelName(slot.codeTable, record[kEntryLabelAt]);
    // One byte holds three values: 0x95 gives level 9 from the high four bits, 1 from bits 2 and 3
    // for the mark, and 1 from the low two for the number mark.
    const std::uint8_t marks = record[kEntryMarksAt];
    entry.level = marks >> 4;
    entry.mark = (marks >> 2 & 3) == kEntryMarkStar        ? '*'
                 : (marks >> 2 & 3) == kEntryMarkAmpersand ? '&'
                                                           : 0;
    entry.numberMark = (marks & 3) == kEntryMarkS ? 's' : (marks & 3) == kEntryMarkP ? 'p' : 0;
    entry.properties =
        static_cast<std::uint32_t>(record[2]) << 24 | record[3] << 16 | record[4] << 8 | record[5];
    const std::uint8_t map = record[kEntryFieldMapAt];
    const int fieldCount = dictionaries.PageShift() == kDetailPageShift ? 7 : 8;
    std::size_t position = kEntryOffsetsAt;
    for (int field = 0; field < fieldCount; ++field) {
        // Only fields whose bit is set have an offset, and the offsets are packed: map 0x05 stores
        // two, for fields 0 and 2, and the coded word then starts four bytes after
        // kEntryOffsetsAt.
        if (!(map & (1 << field))) continue;
        if (position + 2 > record.size()) return std::nullopt;
        const std::size_t fieldAt = GetBe16(record, position);
        position += 2;
        if (fieldAt + 2 > record.size()) return std::nullopt;
        // The size counts its own two bytes, so a value below 2 is malformed; the prefix stays in
        // the stored field.
        const std::size_t size = GetBe16(record, fieldAt);
        if (size < 2 || fieldAt + size > record.size()) return std::nullopt;
        entry.fields[field] =
            std::string(reinterpret_cast<const char*>(record.data() + fieldAt), size);
    }
    const auto* coded = reinterpret_cast<const char*>(record.data() + position);
    if (position >= record.size()) return std::nullopt;
    entry.codedWord.assign(coded, strnlen(coded, record.size() - position));
    return entry;
}

bool tdic_entry_label(const TranslationDictionaries& dictionaries, std::uint32_t address,
                      std::string& label) {
    const auto entry = ReadDictionaryEntry(dictionaries, address);
    if (!entry) return false;
    label = entry->label;
    return true;
}

int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer) {
    record = TranslationRecord{};
    if (address == 0) return 0;
    // Runs of the same kind are reversed; the first of each run is its kind's
    // selected dictionary.
    std::vector<std::uint32_t> order{address};
    for (auto a : merged) {
        if (a != 0) order.push_back(a);
    }
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && AddressKind(order[j]) == AddressKind(order[i])) ++j;
        // Address c with merged c1, c2 and u1 becomes c2, c1, c, u1, so order[0], the main entry
        // below, need not be `address`.
        std::reverse(order.begin() + i, order.begin() + j);
        i = j;
    }
    std::array<int, 4> selected{-1, -1, -1, -1};
    for (auto a : order) {
        if (selected[AddressKind(a)] < 0)
            selected[AddressKind(a)] = static_cast<int>(AddressNumber(a));
    }
    auto main = ReadDictionaryEntry(dictionaries, order[0]);
    if (!main) return -1;
    std::vector<DictionaryEntry> readOrder{*main};
    // Runs parallel to readOrder, so both must be changed together. An entry marked false still
    // gives its marks, but no category text.
    std::vector<bool> supplies{true};
    const int K = main->level;
    int level = K;
    for (std::size_t i = 1; i < order.size(); ++i) {
        auto entry = ReadDictionaryEntry(dictionaries, order[i]);
        if (!entry) return -1;
        const int L = entry->level;
        const bool own =
            dictionaries.SearchMode() == 0 ||
            static_cast<int>(AddressNumber(order[i])) == selected[AddressKind(order[i])];
        // Levels are compared with the main entry's K, not with the running `level`. With K = 3,
        // level 5 goes in front and level 2 behind; with K = 0, levels 1 to 7 go behind. A new
        // front entry also precedes the earlier front ones.
        const bool front = own && ((K == 0 && L == 0) || (K == 0 && L >= 8) || (0 < K && K <= L) ||
                                   (L == 0 && K <= 8));
        if ((K == 0 && L >= 8) || (0 < K && K < L)) level = L;
        if (L == 0 && K < 8) level = 0;
        if (front) {
            readOrder.insert(readOrder.begin(), *entry);
            supplies.insert(supplies.begin(), own);
        } else {
            readOrder.push_back(*entry);
            supplies.push_back(own);
        }
    }
    int served = flags & 0x3FFF;
    const DictionaryEntry& first = readOrder.front();
    if (flags & kRequestLabel) record.label = first.label;
    if (flags & kRequestLevel) record.level = static_cast<std::uint8_t>(level);
    for (const auto& entry : readOrder) {
        if ((flags & kRequestMark) && !record.mark) record.mark = entry.mark;
        if ((flags & kRequestNumberMark) && !record.numberMark)
            record.numberMark = entry.numberMark;
    }
    // Slots 0..5 are categories 0..5, slot 6 category 7's data.
    for (int slot = 0; slot < 7; ++slot) {
        const int field = slot == 6 ? 7 : slot;
        const bool requested = slot == 5 || (slot == 6 ? (flags & 0x80) : (flags & (1 << slot)));
        if (!requested) continue;
        // -1 stays for a category not requested, -2 marks one that no supplying entry has, and 0
        // or more is where its length prefix starts in `buffer`.
        record.offsets[slot] = -2;
        for (std::size_t i = 0; i < readOrder.size(); ++i) {
            if (!supplies[i] || !readOrder[i].fields[field]) continue;
            record.offsets[slot] = static_cast<std::int32_t>(buffer.size());
            buffer += *readOrder[i].fields[field];
            break;
        }
        // Only bits 0 to 4 are cleared here; a missing slot 5 or 6 shows only as -2 in the
        // offsets.
        if (record.offsets[slot] == -2 && slot < 5) served &= ~(1 << slot);
    }
    if (flags & 0x40) {
        for (std::size_t i = 0; i < readOrder.size(); ++i) {
            if (supplies[i] && readOrder[i].fields[kTargetWordField]) {
                // The text is kept without its two length bytes; the reader's size check makes
                // substr(2) valid. An empty text still ends the search, and its bit is then
                // cleared.
                record.category6 = readOrder[i].fields[kTargetWordField]->substr(2);
                break;
            }
        }
        if (record.category6.empty()) served &= ~0x40;
    }
    return served;
}

}  // namespace je
