// Layout of the compiled English-to-Japanese system and technical
// dictionaries (".SDEJ", ".TD"), versions 4.0 and 5.0. Shared by the reader
// and by the dictionary compiler.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

constexpr std::uint32_t kOffsetMask = 0x1FFFFFF;
constexpr std::uint32_t kMaxFileSize = kOffsetMask + 1;  // masked offsets reach 32 MiB

constexpr std::size_t kEntryRecordSize = 8;
constexpr std::size_t kFinePOSRecordSize = 28;
constexpr std::size_t kParaphraseRecordSize = 28;
constexpr std::size_t kSemanticSlotSize = 46;
constexpr std::size_t kSemanticSlotNameSize = 12;
constexpr std::size_t kDomainWeightSize = 6;
constexpr std::size_t kIdiomListCount = 8;
constexpr std::size_t kAttributeFieldSmall = 25;
constexpr std::size_t kAttributeFieldLarge = 49;
constexpr std::size_t kMaxAttributeLength = 100;
constexpr std::uint8_t kPackedAttributesMark = 0xFF;

constexpr std::size_t kMaxFinePOSCount40 = 254;
constexpr std::size_t kMaxFinePOSCount50 = 1023;
constexpr std::size_t kMaxParaphraseCount = 63;
constexpr std::size_t kDomainBits40 = 58;

// Flag bits of a fine-part-of-speech record's w2 that move between versions.
struct FinePOSFlagBits {
    std::uint32_t flag30;  // entry operation 30; 0 in version 4.0
    std::uint32_t hasNextCaseFrame;
    std::uint32_t reference;
    std::uint32_t hasDomainWeights;
};

constexpr FinePOSFlagBits FlagBitsOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40
               ? FinePOSFlagBits{0, 1u << 27, 1u << 28, 1u << 29}
               : FinePOSFlagBits{1u << 27, 1u << 28, 1u << 29, 1u << 30};
}

constexpr std::string_view MagicOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kMagic40 : kMagic50;
}
constexpr std::uint32_t StampOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kStamp40 : kStamp50;
}
constexpr std::size_t HeaderSizeOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? kHeaderSize40 : kHeaderSize50;
}
constexpr std::size_t DomainSetSizeOf(CompiledDictVersion version) {
    return version == CompiledDictVersion::V40 ? 8 : 12;
}

}  // namespace compiled_format

// The fixed list of domain names, index = domain number (0 to 78).
std::string_view DomainName(std::size_t number);
// The number of a domain name, or -1.
int DomainNumber(std::string_view name);
