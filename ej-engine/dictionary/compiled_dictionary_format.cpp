/*
 * Translates between the packed bytes of a compiled dictionary and plain values, and looks domains
 * up in a fixed list of names. The decoders take a bare pointer and no length, so the caller must
 * have checked that the bytes the format calls for are there. The encoders start from a
 * zero-filled string of the exact stored size and write each field at its offset, which leaves
 * padding and unused bytes 0. Both directions use the same offsets and bit fields, so a change of
 * layout reaches them together. No state is kept between calls.
 */
#include "ej-engine/dictionary/compiled_dictionary_format.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/byte_order.h"

namespace ej {

namespace {

// The position is the domain number, so a name may be replaced but not moved: an insertion would
// renumber all that follow. Entries such as "26" hold the place between "finance" (25) and
// "general_science" (27). The size is written out because a list with too few names would still
// compile and end in empty ones, which an empty name would then match.
constexpr std::array<std::string_view, 79> kDomainNames = {"0",
                                                           "technical",
                                                           "manual",
                                                           "media",
                                                           "ecology",
                                                           "terrorism",
                                                           "religion",
                                                           "7",
                                                           "8",
                                                           "9",
                                                           "abstract",
                                                           "aerospace_eng",
                                                           "agriculture",
                                                           "applied_chemistry",
                                                           "applied_physics",
                                                           "architecture",
                                                           "biology",
                                                           "biotech",
                                                           "chemistry",
                                                           "civil_eng",
                                                           "computers",
                                                           "earth_science",
                                                           "electrical_eng",
                                                           "energy",
                                                           "environment",
                                                           "finance",
                                                           "26",
                                                           "general_science",
                                                           "legal",
                                                           "materials_science",
                                                           "math",
                                                           "mechanical_eng",
                                                           "medical",
                                                           "military",
                                                           "naval_architecture",
                                                           "nontech",
                                                           "physics",
                                                           "politics",
                                                           "psychiatry",
                                                           "psychology",
                                                           "science",
                                                           "41",
                                                           "zoology",
                                                           "grammar",
                                                           "government",
                                                           "money",
                                                           "patent",
                                                           "entertain",
                                                           "music",
                                                           "co_occurrence",
                                                           "sports",
                                                           "tennis",
                                                           "golf",
                                                           "baseball",
                                                           "football",
                                                           "soccer",
                                                           "basketball",
                                                           "hockey",
                                                           "figure_skate",
                                                           "skiing",
                                                           "swimming",
                                                           "statistics",
                                                           "food",
                                                           "polite",
                                                           "vosotros",
                                                           "insurance",
                                                           "real_estate",
                                                           "co_occurrence2",
                                                           "plant",
                                                           "co_occurrence3",
                                                           "co_occurrence4",
                                                           "vehicles",
                                                           "co_occurrence5",
                                                           "racing",
                                                           "co_occurrence6",
                                                           "art",
                                                           "co_occurrence7",
                                                           "clothing",
                                                           "email"};

}  // namespace

// A number past the list gives an empty view, not an error. The -1 of DomainNumber, converted to
// an unsigned size, is such a number. The views point at literals and stay good for the whole run.
std::string_view DomainName(std::size_t number) {
    return number < kDomainNames.size() ? kDomainNames[number] : std::string_view();
}

// A linear search for the exact spelling, case included. "finance" gives 25 and "26" gives 26, but
// "3" gives -1 because place 3 is spelled "media".
int DomainNumber(std::string_view name) {
    auto found = std::find(kDomainNames.begin(), kDomainNames.end(), name);
    return found == kDomainNames.end() ? -1 : static_cast<int>(found - kDomainNames.begin());
}

namespace compiled_format {

namespace {
// Must agree with kWordSize (4 bytes of 8 bits) and with the 32 that DomainSetSizeOf rounds by.
constexpr std::size_t kBitsPerWord = 32;
}  // namespace

// Reads whole words: 8 bytes for the 58 bits of 4.0, 12 bytes for the 80 bits of 5.0.
DomainSet DecodeDomainSet(const unsigned char* bytes, CompiledDictVersion version) {
    DomainSet set;
    // The bound leaves out the spare bits of the last word. In 5.0 that word reaches to bit 95,
    // and bitset::set throws from 80 on.
    for (std::size_t i = 0; i < DomainBitsOf(version); ++i) {
        // Domain 33 is bit 32: 32 / 32 = 1 picks the word at byte 4, and 32 % 32 = 0 picks its
        // lowest bit.
        const std::uint32_t word = byte_order::LoadLittle32(bytes + kWordSize * (i / kBitsPerWord));
        if ((word >> (i % kBitsPerWord)) & 1) set.set(i);
    }
    return set;
}

// The inverse of DecodeDomainSet, built a word at a time.
std::string EncodeDomainSet(const DomainSet& set, CompiledDictVersion version) {
    std::string bytes(DomainSetSizeOf(version), '\0');
    for (std::size_t at = 0; at < bytes.size(); at += kWordSize) {
        std::uint32_t word = 0;
        for (std::size_t bit = 0; bit < kBitsPerWord; ++bit) {
            // With at = 8 and bit = 3 this is 8 / 4 * 32 + 3 = 67, the bit of domain 68.
            const std::size_t i = at / kWordSize * kBitsPerWord + bit;
            // The range test must come first, since bitset::test throws from 80 on. In 4.0 it also
            // drops domains 59 to 80 without notice.
            if (i < DomainBitsOf(version) && set.test(i)) word |= std::uint32_t{1} << bit;
        }
        byte_order::StoreLittle32(bytes.data() + at, word);
    }
    return bytes;
}

// Read field by field, not through a cast: an element takes 6 bytes in the file, while the struct
// is padded to a multiple of 4.
DomainWeight DecodeDomainWeight(const unsigned char* bytes) {
    return {byte_order::LoadLittle32(bytes),
            byte_order::LoadLittle16(bytes + kDomainWeightValueAt)};
}

// Domain 3 with weight 500 becomes 03 00 00 00 F4 01.
std::string EncodeDomainWeight(const DomainWeight& weight) {
    std::string bytes(kDomainWeightSize, '\0');
    byte_order::StoreLittle32(bytes.data(), weight.domain);
    byte_order::StoreLittle16(bytes.data() + kDomainWeightValueAt, weight.weight);
    return bytes;
}

namespace {
// Footer field offsets, after the tag.
constexpr std::size_t kFooterSchemeAt = kPrefixFilterTag.size();
// Each offset builds on the one before. The tag is 8 bytes, so the scheme is at 8 and the
// following fields are at 12, 16, 20 and 24.
constexpr std::size_t kFooterBlocksAt = kFooterSchemeAt + kWordSize;
constexpr std::size_t kFooterBlockCountAt = kFooterBlocksAt + kWordSize;
constexpr std::size_t kFooterSortedCountAt = kFooterBlockCountAt + kWordSize;
constexpr std::size_t kFooterSortedHeadwordsAt = kFooterSortedCountAt + kWordSize;
// 24 + 4 must make the 28 bytes of the footer. A field added to the chain without a new size stops
// the build here.
static_assert(kFooterSortedHeadwordsAt + kWordSize == kPrefixFilterFooterSize);
}  // namespace

// The tag is copied without a NUL, as the scheme follows it directly.
std::string EncodePrefixFilterFooter(const PrefixFilterFooter& footer) {
    std::string bytes(kPrefixFilterFooterSize, '\0');
    std::copy(kPrefixFilterTag.begin(), kPrefixFilterTag.end(), bytes.begin());
    byte_order::StoreLittle32(bytes.data() + kFooterSchemeAt, footer.scheme);
    byte_order::StoreLittle32(bytes.data() + kFooterBlocksAt, footer.blocksAt);
    byte_order::StoreLittle32(bytes.data() + kFooterBlockCountAt, footer.blockCount);
    byte_order::StoreLittle32(bytes.data() + kFooterSortedCountAt, footer.sortedCount);
    byte_order::StoreLittle32(bytes.data() + kFooterSortedHeadwordsAt, footer.sortedHeadwords);
    return bytes;
}

// Only the tag is checked. The field values are handed back as read, and the caller has to compare
// them with the file before using them as offsets or counts.
std::optional<PrefixFilterFooter> DecodePrefixFilterFooter(const unsigned char* bytes) {
    if (std::memcmp(bytes, kPrefixFilterTag.data(), kPrefixFilterTag.size()) != 0)
        return std::nullopt;
    // The values fill the members in the order of their declaration. All have the same type, so a
    // changed order in the struct would swap them without an error.
    return PrefixFilterFooter{byte_order::LoadLittle32(bytes + kFooterSchemeAt),
                              byte_order::LoadLittle32(bytes + kFooterBlocksAt),
                              byte_order::LoadLittle32(bytes + kFooterBlockCountAt),
                              byte_order::LoadLittle32(bytes + kFooterSortedCountAt),
                              byte_order::LoadLittle32(bytes + kFooterSortedHeadwordsAt)};
}

// Reads 3 * 46 = 138 bytes. The last record starts at 92, with its codes at 94 and its names at
// 114 and 126.
CompiledSemanticSlots DecodeSemanticSlots(const unsigned char* bytes) {
    auto name = [](const unsigned char* field) {
        const auto* text = reinterpret_cast<const char*>(field);
        // A name of 12 bytes fills its field and has no NUL. The bound keeps the scan from running
        // on into the next field or record.
        return std::string(text, strnlen(text, kSemanticSlotNameSize));
    };
    CompiledSemanticSlots slots;
    for (std::size_t i = 0; i < kSemanticSlotCount; ++i) {
        const unsigned char* record = bytes + i * kSemanticSlotSize;
        CompiledSemanticSlot& slot = slots[i];
        // The kind is the low three bits of the byte; the others are ignored.
        slot.kind = static_cast<std::uint8_t>(kSlotKind.Get(record[0]));
        for (std::size_t c = 0; c < kSlotCodeCount; ++c) {
            slot.codes[c] =
                byte_order::LoadLittle16(record + kSlotCodesAt + sizeof(std::uint16_t) * c);
            // The list ends at the first 0. Codes behind it keep the 0 they were initialized with,
            // whatever the record holds there.
            if (slot.codes[c] == 0) break;
        }
        slot.firstName = name(record + kSlotFirstNameAt);
        // A second name counts only beside a first one. A slot encoded with a second name alone
        // therefore comes back with both names empty.
        if (!slot.firstName.empty()) slot.secondName = name(record + kSlotSecondNameAt);
    }
    return slots;
}

// Writes all ten codes, including those behind a 0, which DecodeSemanticSlots will not return.
std::string EncodeSemanticSlots(const CompiledSemanticSlots& slots) {
    std::string bytes(kSemanticSlotCount * kSemanticSlotSize, '\0');
    for (std::size_t i = 0; i < kSemanticSlotCount; ++i) {
        const CompiledSemanticSlot& slot = slots[i];
        char* record = bytes.data() + i * kSemanticSlotSize;
        // Put keeps three bits, so a kind of 9 would be stored as 1.
        record[0] = static_cast<char>(kSlotKind.Put(slot.kind));
        for (std::size_t c = 0; c < kSlotCodeCount; ++c)
            byte_order::StoreLittle16(record + kSlotCodesAt + sizeof(std::uint16_t) * c,
                                      slot.codes[c]);
        // The cut counts bytes. Without it a long first name would run into the second, and a long
        // second name into the next record or past the string.
        const std::string_view first =
            std::string_view(slot.firstName).substr(0, kSemanticSlotNameSize);
        const std::string_view second =
            std::string_view(slot.secondName).substr(0, kSemanticSlotNameSize);
        // No terminator is written: a shorter name is ended by the zeros already there.
        std::memcpy(record + kSlotFirstNameAt, first.data(), first.size());
        std::memcpy(record + kSlotSecondNameAt, second.data(), second.size());
    }
    return bytes;
}

}  // namespace compiled_format

}  // namespace ej
