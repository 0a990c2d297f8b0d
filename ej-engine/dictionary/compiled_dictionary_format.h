// Layout of the compiled English-to-Japanese system and technical
// dictionaries (".SDEJ", ".TD"), versions 4.0 and 5.0. Shared by the reader
// and by the dictionary compiler.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ej {

enum class CompiledDictVersion { V40, V50 };

// Subject domains 1 to 80; bit d - 1 stands for domain d.
using DomainSet = std::bitset<80>;

struct DomainWeight {
    std::uint32_t domain = 0;
    std::uint16_t weight = 0;
    bool operator==(const DomainWeight&) const = default;
};

// One of the three semantic slot records of a paraphrase, as stored.
struct CompiledSemanticSlot {
    std::uint8_t kind = 0;                  // 3 bits
    std::array<std::uint16_t, 10> codes{};  // a 0 ends a shorter list
    std::string firstName;
    std::string secondName;
    bool operator==(const CompiledSemanticSlot&) const = default;
};
using CompiledSemanticSlots = std::array<CompiledSemanticSlot, 3>;

namespace compiled_format {

constexpr std::size_t kMagicSize = 64;
constexpr std::string_view kMagic40 = "Zentrovia E2J 4.0 CompiledDictFormat";
constexpr std::string_view kMagic50 = "Zentrovia E2J 5.0 CompiledDictFormat";
constexpr std::uint32_t kStamp40 = 0x009404F9;
constexpr std::uint32_t kStamp50 = 0x05D82A5D;
constexpr std::size_t kHeaderSize40 = 118;
constexpr std::size_t kHeaderSize50 = 126;

// Header field offsets.
constexpr std::size_t kStampAt = 64;
constexpr std::size_t kNumberAt = 68;
constexpr std::size_t kEntryListAt = 70;
constexpr std::size_t kEntryCountAt = 74;
constexpr std::size_t kSortedEntriesAt = 78;
constexpr std::size_t kSortedCountAt = 82;
constexpr std::size_t kIdiomTableAt = 86;
constexpr std::size_t kSortedHeadwordsAt = 90;
constexpr std::size_t kGrammaticalFormWordsAt = 102;
constexpr std::size_t kGrammaticalFormWordCountAt = 106;
constexpr std::size_t kDomainSetAt = 110;
constexpr std::size_t kTrailerAt = 122;

// A run of bits in a record word. Put keeps only the field's bits: writers
// check that a value fits before they store it.
struct BitField {
    unsigned shift;
    unsigned width;

    constexpr std::uint32_t Max() const {
        return static_cast<std::uint32_t>((std::uint64_t{1} << width) - 1);
    }
    constexpr std::uint32_t Mask() const { return Max() << shift; }
    constexpr std::uint32_t Get(std::uint32_t word) const { return (word >> shift) & Max(); }
    constexpr std::uint32_t Put(std::uint32_t value) const { return (value & Max()) << shift; }
};

// Offsets that share a word with flags use its low 25 bits, so masked offsets
// reach 32 MiB.
constexpr BitField kOffsetField{0, 25};
constexpr std::uint32_t kOffsetMask = kOffsetField.Mask();
constexpr std::uint32_t kMaxFileSize = kOffsetMask + 1;

constexpr std::size_t kWordSize = 4;
constexpr std::size_t kEntryRecordSize = 2 * kWordSize;
constexpr std::size_t kRecordWordCount = 7;
constexpr std::size_t kFinePOSRecordSize = kRecordWordCount * kWordSize;
constexpr std::size_t kParaphraseRecordSize = kRecordWordCount * kWordSize;

// Entry record: w0 the headword offset, w1 the offset of the fine-part-of-
// speech array. Their high bits split the number of fine parts of speech: a
// low part in w1 and a number of steps in w0.
constexpr BitField kFinePOSCountLow{25, 7};
struct FinePOSCountSplit {
    BitField steps;
    std::uint32_t step;
};
constexpr FinePOSCountSplit CountSplitOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? FinePOSCountSplit{{25, 1}, 127}
                                               : FinePOSCountSplit{{25, 3}, 128};
}
constexpr std::uint32_t MaxFinePOSCountOf(CompiledDictVersion version) {
    return kFinePOSCountLow.Max() + CountSplitOf(version).steps.Max() * CountSplitOf(version).step;
}

// Fine-part-of-speech record words. The flags are named after the entry
// operations that report them; the format only passes them through.
constexpr std::size_t kOwnerWord = 0;      // owning entry record, offset field
constexpr BitField kPriorityClass{25, 3};  // w0
constexpr BitField kFlag14{28, 1};         // w0
constexpr BitField kFlag16{29, 1};         // w0
constexpr BitField kFlag24{30, 1};         // w0
constexpr BitField kFlag21{31, 1};         // w0
constexpr std::size_t kScoreWord = 1;
constexpr BitField kScore{0, 16};
constexpr std::size_t kAttributesWord = 2;  // attribute-string block, offset field
constexpr BitField kFlag26{25, 1};          // w2
constexpr BitField kFlag28{26, 1};          // w2
constexpr std::size_t kCategoryWord = 3;
constexpr BitField kCategory{0, 15};
constexpr BitField kParaphraseCount{15, 6};
// The referenced record or the paraphrase array, then the domain-weight list
// and the case-frame chain link as the flags say.
constexpr std::size_t kTargetWord = 4;
constexpr std::size_t kFirstLinkWord = 5;
constexpr std::size_t kMaxParaphraseCount = kParaphraseCount.Max();

// Paraphrase record words.
constexpr std::size_t kKeyNumberWord = 0;
constexpr std::size_t kFinePOSWord = 1;  // offset field
constexpr std::size_t kTextWord = 2;     // offset field
constexpr BitField kHasSemanticSlots{25, 1};
constexpr BitField kHasNote{26, 1};
constexpr BitField kHasDomainSet{27, 1};
// The translation text is followed, after its NUL, by a phrase pattern. The
// three optional words may all be taken, so the pattern rides with the text;
// files written without it never set the bit and read as before.
constexpr BitField kHasPhrasePattern{28, 1};
constexpr std::size_t kValuesWord = 3;
constexpr BitField kValue16{0, 16};
constexpr BitField kJapaneseClass{16, 9};
constexpr BitField kValue2{25, 2};
constexpr BitField kFlag20{27, 1};
// The optional fields present, in the order slots, note, domain set.
constexpr std::size_t kFirstOptionalWord = 4;

// Flag bits of a fine-part-of-speech record's w2 that move between versions.
struct FinePOSFlagBits {
    BitField flag30;  // entry operation 30; width 0 in version 4.0
    BitField hasNextCaseFrame;
    BitField reference;
    BitField hasDomainWeights;
};

constexpr FinePOSFlagBits FlagBitsOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40
               ? FinePOSFlagBits{{27, 0}, {27, 1}, {28, 1}, {29, 1}}
               : FinePOSFlagBits{{27, 1}, {28, 1}, {29, 1}, {30, 1}};
}

// Semantic slot record, three per paraphrase that has them.
constexpr std::size_t kSemanticSlotSize = 46;
constexpr std::size_t kSemanticSlotCount = 3;
constexpr BitField kSlotKind{0, 3};  // first byte
constexpr std::size_t kSlotCodesAt = 2;
constexpr std::size_t kSlotCodeCount = 10;
constexpr std::size_t kSlotFirstNameAt = 22;
constexpr std::size_t kSlotSecondNameAt = 34;
constexpr std::size_t kSemanticSlotNameSize = 12;

// Domain-weight list: a count byte, then packed elements of a domain word and a
// 16-bit weight.
constexpr std::size_t kDomainWeightSize = 6;
constexpr std::size_t kDomainWeightValueAt = 4;
constexpr std::size_t kMaxDomainWeights = 255;

// Idiom table: a pair of words (list offset, item count) per list; an item is
// a pair of words (text offset, value).
constexpr std::size_t kIdiomListCount = 8;
constexpr std::size_t kIdiomPairSize = 2 * kWordSize;

// Attribute-string blocks.
constexpr std::size_t kAttributeCount = 3;
constexpr std::size_t kAttributeFieldSmall = 25;
constexpr std::size_t kAttributeFieldLarge = 49;
constexpr std::size_t kMaxAttributeLength = 100;
constexpr std::uint8_t kPackedAttributesMark = 0xFF;
// A 4.0 block whose third field begins so has 25-byte fields.
constexpr std::string_view kSmallFieldsMark = "____";
constexpr bool MarksSmallFields(std::string_view thirdField) {
    return thirdField.starts_with(kSmallFieldsMark);
}

// The headword prefix filter, stored so that readers need not make it at
// each start: its blocks at a 64-byte boundary after everything else, then a
// footer that ends the file. Readers that do not know it never reach it: no
// record points there. A footer that does not describe the file it ends is
// passed over, and the filter made from the headwords as before.
constexpr std::string_view kPrefixFilterTag = "HWPREFIX";
constexpr std::size_t kPrefixFilterAlignment = 64;
constexpr std::size_t kPrefixFilterBlockSize = 64;  // a power of two of them
constexpr std::size_t kPrefixFilterFooterSize = 28;
struct PrefixFilterFooter {
    // Of the hashing and probing the blocks were made with; a reader that
    // makes them otherwise does not use them.
    std::uint32_t scheme = 0;
    std::uint32_t blocksAt = 0;
    std::uint32_t blockCount = 0;
    // The header's fields of the sorted index the filter was made from.
    std::uint32_t sortedCount = 0;
    std::uint32_t sortedHeadwords = 0;
    bool operator==(const PrefixFilterFooter&) const = default;
};
std::string EncodePrefixFilterFooter(const PrefixFilterFooter& footer);
// None when the bytes (kPrefixFilterFooterSize of them) do not begin with the tag.
std::optional<PrefixFilterFooter> DecodePrefixFilterFooter(const unsigned char* bytes);

constexpr std::size_t kDomainBits40 = 58;
constexpr std::size_t kDomainBits50 = 80;

constexpr std::string_view MagicOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kMagic40 : kMagic50;
}
constexpr std::uint32_t StampOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kStamp40 : kStamp50;
}
constexpr std::size_t HeaderSizeOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kHeaderSize40 : kHeaderSize50;
}
constexpr std::size_t DomainBitsOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kDomainBits40 : kDomainBits50;
}
// Whole words holding the version's domain bits.
constexpr std::size_t DomainSetSizeOf(CompiledDictVersion version) {
    return (DomainBitsOf(version) + 31) / 32 * kWordSize;
}

// The two words of an entry record; the count must not exceed the version's
// maximum. The fewest steps that leave a low part that fits are stored (so
// 4.0 stores 127 as 127 and 0 steps).
struct EntryWords {
    std::uint32_t w0;
    std::uint32_t w1;
};
constexpr EntryWords EncodeEntry(std::uint32_t headword, std::uint32_t finePOSArray,
                                 std::uint32_t finePOSCount, CompiledDictVersion version) {
    const FinePOSCountSplit split = CountSplitOf(version);
    const std::uint32_t lowMax = kFinePOSCountLow.Max();
    const std::uint32_t steps =
        finePOSCount > lowMax ? (finePOSCount - lowMax + split.step - 1) / split.step : 0;
    return {
        kOffsetField.Put(headword) | split.steps.Put(steps),
        kOffsetField.Put(finePOSArray) | kFinePOSCountLow.Put(finePOSCount - steps * split.step)};
}
constexpr std::uint32_t FinePOSCountOf(const EntryWords& words, CompiledDictVersion version) {
    const FinePOSCountSplit split = CountSplitOf(version);
    return kFinePOSCountLow.Get(words.w1) + split.steps.Get(words.w0) * split.step;
}
static_assert(MaxFinePOSCountOf(CompiledDictVersion::V40) == 254);
static_assert(MaxFinePOSCountOf(CompiledDictVersion::V50) == 1023);

// Domain sets as stored: bit i is bit i mod 32 of the little-endian word at
// byte 4 * (i div 32); DomainSetSizeOf(version) bytes. Encoding drops the bits
// the version cannot hold.
DomainSet DecodeDomainSet(const unsigned char* bytes, CompiledDictVersion version);
std::string EncodeDomainSet(const DomainSet& set, CompiledDictVersion version);

// One domain-weight element, kDomainWeightSize bytes.
DomainWeight DecodeDomainWeight(const unsigned char* bytes);
std::string EncodeDomainWeight(const DomainWeight& weight);

// The three semantic slot records of a paraphrase, 3 * kSemanticSlotSize
// bytes. Encoding cuts names to their field; the writer refuses longer ones.
CompiledSemanticSlots DecodeSemanticSlots(const unsigned char* bytes);
std::string EncodeSemanticSlots(const CompiledSemanticSlots& slots);

}  // namespace compiled_format

// The fixed list of domain names, index = domain number (0 to 78).
std::string_view DomainName(std::size_t number);
// The number of a domain name, or -1.
int DomainNumber(std::string_view name);

}  // namespace ej
