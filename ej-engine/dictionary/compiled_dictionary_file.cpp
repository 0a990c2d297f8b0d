#include "ej-engine/dictionary/compiled_dictionary_file.h"

#include <algorithm>
#include <cstring>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/sjis_text.h"
#include "platform/win32/byte_order.h"

using namespace compiled_format;

namespace {

using byte_order::LoadLittle16;
using byte_order::LoadLittle32;

// Headword order over whole texts, and over their first n bytes at most.
int Compare(std::string_view a, std::string_view b) {
    return CompareSJISNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}
int CompareFirst(std::string_view a, std::string_view b, std::size_t n) {
    return Compare(a.substr(0, n), b.substr(0, n));
}

}  // namespace

CompiledDictionaryFile::CompiledDictionaryFile(const std::filesystem::path& path,
                                               CompiledDictVersion version)
    : CompiledDictionaryFile(win32::MappedFile(path), path.string(), version) {}

CompiledDictionaryFile::CompiledDictionaryFile(int fd, const std::string& name,
                                               CompiledDictVersion version)
    : CompiledDictionaryFile(win32::MappedFile(fd, name), name, version) {}

CompiledDictionaryFile::CompiledDictionaryFile(win32::MappedFile view, std::string fileName,
                                               CompiledDictVersion version)
    : view_(std::move(view)),
      base_(reinterpret_cast<const unsigned char*>(view_.data())),
      fileName_(std::move(fileName)),
      version_(version) {
    const std::size_t headerSize = HeaderSizeOf(version);
    if (view_.size() < headerSize) ThrowCorrupt();
    const std::string_view magic = MagicOf(version);
    std::array<char, kMagicSize> expected{};
    std::copy(magic.begin(), magic.end(), expected.begin());
    if (std::memcmp(base_, expected.data(), kMagicSize) != 0) ThrowCorrupt();
    // Masked offsets reach 32 MiB only; a bigger file cannot be ours.
    if (view_.size() > kMaxFileSize) ThrowCorrupt();

    number_ = LoadLittle16(base_ + kNumberAt);
    entryList_ = Word(kEntryListAt) & kOffsetMask;
    entryCount_ = Word(kEntryCountAt);
    sortedEntries_ = Word(kSortedEntriesAt) & kOffsetMask;
    sortedCount_ = Word(kSortedCountAt);
    idiomTable_ = Word(kIdiomTableAt) & kOffsetMask;
    sortedHeadwords_ = Word(kSortedHeadwordsAt) & kOffsetMask;
    grammaticalFormWords_ = Word(kGrammaticalFormWordsAt) & kOffsetMask;
    grammaticalFormWordCount_ = Word(kGrammaticalFormWordCountAt);
    domains_ = ReadDomainSet(kDomainSetAt);
    if (version == CompiledDictVersion::V50) trailer_ = Word(kTrailerAt);

    if (entryList_ == 0 || Word(kStampAt) != StampOf(version) || sortedHeadwords_ == 0 ||
        sortedEntries_ == 0) {
        ThrowCorrupt();
    }
    // The arrays that lookups search without further checks.
    CheckRange(entryList_, 4);
    CheckRange(sortedHeadwords_, std::uint64_t{4} * sortedCount_);
    CheckRange(sortedEntries_, std::uint64_t{4} * sortedCount_);
    if (grammaticalFormWordCount_ != 0) {
        CheckRange(grammaticalFormWords_, std::uint64_t{4} * grammaticalFormWordCount_);
    }
    if (idiomTable_ != 0) CheckRange(idiomTable_, 8 * kIdiomListCount);
}

void CompiledDictionaryFile::ThrowCorrupt() const { throw CorruptDictionary(fileName_); }

void CompiledDictionaryFile::CheckRange(std::uint64_t offset, std::uint64_t length) const {
    if (offset > view_.size() || length > view_.size() - offset) ThrowCorrupt();
}

std::uint32_t CompiledDictionaryFile::Word(std::uint64_t offset) const {
    CheckRange(offset, 4);
    return LoadLittle32(base_ + offset);
}

std::uint8_t CompiledDictionaryFile::Byte(std::uint64_t offset) const {
    CheckRange(offset, 1);
    return base_[offset];
}

std::string_view CompiledDictionaryFile::Text(std::uint64_t offset) const {
    CheckRange(offset, 1);
    const auto* start = reinterpret_cast<const char*>(base_ + offset);
    const void* end = std::memchr(start, 0, view_.size() - offset);
    if (!end) ThrowCorrupt();
    return {start, static_cast<std::size_t>(static_cast<const char*>(end) - start)};
}

DomainSet CompiledDictionaryFile::ReadDomainSet(std::uint64_t offset) const {
    DomainSet set;
    const std::size_t bits = version_ == CompiledDictVersion::V40 ? kDomainBits40 : 80;
    CheckRange(offset, DomainSetSizeOf(version_));
    for (std::size_t i = 0; i < bits; ++i) {
        if ((LoadLittle32(base_ + offset + 4 * (i / 32)) >> (i % 32)) & 1) set.set(i);
    }
    return set;
}

std::string_view CompiledDictionaryFile::SortedHeadword(std::uint32_t index) const {
    return Text(Word(sortedHeadwords_ + std::uint64_t{4} * index));
}

std::uint32_t CompiledDictionaryFile::SortedEntry(std::uint32_t index) const {
    return Word(sortedEntries_ + std::uint64_t{4} * index);
}

bool CompiledDictionaryFile::HeadwordBeginsWith(std::uint32_t index,
                                                std::string_view prefix) const {
    return CompareFirst(SortedHeadword(index), prefix, prefix.size()) == 0;
}

std::optional<std::uint32_t> CompiledDictionaryFile::Position(std::string_view word) {
    const std::size_t n = word.size();
    std::lock_guard lock(lookupLock_);
    std::uint32_t position;
    if (lastWord_.size() > 3 && Compare(lastWord_, word) <= 0 &&
        CompareFirst(word, lastWord_, lastWord_.size()) == 0) {
        position = lastPosition_;
        while (position < sortedCount_ && CompareFirst(word, SortedHeadword(position), n) > 0) {
            ++position;
        }
        if (position == sortedCount_) return std::nullopt;
    } else {
        std::uint32_t low = 0, high = sortedCount_;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (CompareFirst(SortedHeadword(middle), word, n) < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        position = low;
    }
    lastWord_.assign(word);
    lastPosition_ = position;
    return position;
}

std::vector<std::uint32_t> CompiledDictionaryFile::Lookup(std::string_view word, bool* anyLonger) {
    std::vector<std::uint32_t> entries;
    if (anyLonger) *anyLonger = false;
    if (word.size() > kMaxWordLength) return entries;
    const std::optional<std::uint32_t> position = Position(word);
    if (!position || *position >= sortedCount_) return entries;
    for (std::uint32_t i = *position; i < sortedCount_ && Compare(SortedHeadword(i), word) == 0;
         ++i) {
        entries.push_back(SortedEntry(i));
    }
    if (anyLonger) *anyLonger = !entries.empty() || HeadwordBeginsWith(*position, word);
    return entries;
}

std::uint32_t CompiledDictionaryFile::EntryListEnd() const {
    std::uint32_t position = entryList_;
    while (Word(position) != 0) position += 4;
    return position;
}

CompiledEntryRecord CompiledDictionaryFile::Entry(std::uint32_t offset) const {
    CheckRange(offset, kEntryRecordSize);
    const std::uint32_t w0 = LoadLittle32(base_ + offset);
    const std::uint32_t w1 = LoadLittle32(base_ + offset + 4);
    CompiledEntryRecord entry;
    entry.headword = w0 & kOffsetMask;
    entry.finePOSArray = w1 & kOffsetMask;
    entry.finePOSCount = w1 >> 25;
    if (version_ == CompiledDictVersion::V40) {
        if ((w0 >> 25) & 1) entry.finePOSCount += 127;
    } else {
        entry.finePOSCount += ((w0 >> 25) & 7) * 128;
    }
    return entry;
}

std::string_view CompiledDictionaryFile::Headword(std::uint32_t entryOffset) const {
    return Text(Entry(entryOffset).headword);
}

std::uint32_t CompiledDictionaryFile::FinePOSAt(const CompiledEntryRecord& entry,
                                                std::uint32_t index) const {
    if (index >= entry.finePOSCount) ThrowCorrupt();
    return Word(entry.finePOSArray + std::uint64_t{4} * index);
}

CompiledFinePOSRecord CompiledDictionaryFile::FinePOS(std::uint32_t offset) const {
    CheckRange(offset, kFinePOSRecordSize);
    CompiledFinePOSRecord record;
    record.offset = offset;
    for (int i = 0; i < 7; ++i) record.w[i] = LoadLittle32(base_ + offset + 4 * i);
    record.bits = FlagBitsOf(version_);
    return record;
}

CompiledFinePOSRecord CompiledDictionaryFile::Resolved(std::uint32_t finePOSOffset) const {
    CompiledFinePOSRecord record = FinePOS(finePOSOffset);
    return record.IsReference() ? FinePOS(record.Referenced()) : record;
}

std::uint32_t CompiledDictionaryFile::ParaphraseAt(const CompiledFinePOSRecord& resolved,
                                                   std::uint32_t index) const {
    if (index >= resolved.ParaphraseCount()) ThrowCorrupt();
    return Word(resolved.ParaphraseArray() + std::uint64_t{4} * index);
}

CompiledParaphraseRecord CompiledDictionaryFile::Paraphrase(std::uint32_t offset) const {
    CheckRange(offset, kParaphraseRecordSize);
    CompiledParaphraseRecord record;
    record.offset = offset;
    for (int i = 0; i < 7; ++i) record.w[i] = LoadLittle32(base_ + offset + 4 * i);
    return record;
}

AttributeStrings CompiledDictionaryFile::Attributes(const CompiledFinePOSRecord& finePOS,
                                                    bool checkLargeFields) const {
    const std::uint64_t block = finePOS.AttributeBlock();
    AttributeStrings strings;
    auto readFields = [&](std::size_t field) {
        for (std::size_t i = 0; i < 3; ++i) {
            strings[i] = std::string(Text(block + i * field).substr(0, kMaxAttributeLength));
        }
    };
    if (version_ == CompiledDictVersion::V50 && Byte(block) == kPackedAttributesMark) {
        std::uint64_t at = block + 1;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string_view text = Text(at);
            strings[i] = std::string(text.substr(0, kMaxAttributeLength));
            at += text.size() + 1;
        }
        return strings;
    }
    readFields(kAttributeFieldSmall);
    if (version_ == CompiledDictVersion::V40 && checkLargeFields &&
        strings[2].compare(0, 4, "____") != 0) {
        readFields(kAttributeFieldLarge);
    }
    return strings;
}

std::vector<DomainWeight> CompiledDictionaryFile::DomainWeights(std::uint32_t finePOSOffset) const {
    const CompiledFinePOSRecord record = Resolved(finePOSOffset);
    std::vector<DomainWeight> weights;
    if (!record.HasDomainWeights()) return weights;
    const std::uint64_t list = record.DomainWeightList();
    const std::uint8_t count = Byte(list);
    CheckRange(list + 1, std::uint64_t{kDomainWeightSize} * count);
    for (std::uint8_t i = 0; i < count; ++i) {
        const unsigned char* element = base_ + list + 1 + kDomainWeightSize * i;
        weights.push_back({LoadLittle32(element), LoadLittle16(element + 4)});
    }
    return weights;
}

std::string CompiledDictionaryFile::ParaphraseText(
    const CompiledParaphraseRecord& paraphrase) const {
    return std::string(Text(paraphrase.TextOffset()));
}

std::string CompiledDictionaryFile::Note(const CompiledParaphraseRecord& paraphrase) const {
    const std::uint32_t field = paraphrase.NoteField();
    return field ? std::string(Text(field)) : std::string();
}

DomainSet CompiledDictionaryFile::ParaphraseDomains(
    const CompiledParaphraseRecord& paraphrase) const {
    const std::uint32_t field = paraphrase.DomainSetField();
    return field ? ReadDomainSet(field) : DomainSet();
}

CompiledSemanticSlots CompiledDictionaryFile::SemanticSlots(
    const CompiledParaphraseRecord& paraphrase) const {
    CompiledSemanticSlots slots;
    const std::uint32_t field = paraphrase.SemanticSlotsField();
    if (!field) return slots;
    CheckRange(field, 3 * kSemanticSlotSize);
    for (std::size_t i = 0; i < 3; ++i) {
        const unsigned char* record = base_ + field + i * kSemanticSlotSize;
        CompiledSemanticSlot& slot = slots[i];
        slot.kind = record[0] & 7;
        for (std::size_t c = 0; c < 10; ++c) {
            slot.codes[c] = LoadLittle16(record + 2 + 2 * c);
            if (slot.codes[c] == 0) break;
        }
        auto name = [](const unsigned char* field) {
            const auto* text = reinterpret_cast<const char*>(field);
            return std::string(text, strnlen(text, kSemanticSlotNameSize));
        };
        slot.firstName = name(record + 22);
        if (!slot.firstName.empty()) slot.secondName = name(record + 34);
    }
    return slots;
}

IdiomList CompiledDictionaryFile::Idioms(std::size_t list) const {
    IdiomList items;
    if (idiomTable_ == 0 || list >= kIdiomListCount) return items;
    const std::uint32_t offset = Word(idiomTable_ + 8 * list);
    const std::uint32_t count = Word(idiomTable_ + 8 * list + 4);
    CheckRange(offset, std::uint64_t{8} * count);
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t item = offset + std::uint64_t{8} * i;
        items.emplace_back(std::string(Text(Word(item))), Word(item + 4));
    }
    return items;
}

bool CompiledDictionaryFile::IsGrammaticalFormWord(std::string_view word) const {
    const std::string lowered = ej::LowerAscii(word);
    std::uint32_t low = 0, high = grammaticalFormWordCount_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view text = Text(Word(grammaticalFormWords_ + std::uint64_t{4} * middle));
        if (Compare(text, lowered) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < grammaticalFormWordCount_ &&
           Compare(Text(Word(grammaticalFormWords_ + std::uint64_t{4} * low)), lowered) == 0;
}
