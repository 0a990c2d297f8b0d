// Stored form of the transfer rule files (local, pre-transfer, transfer and
// pre-generation rules) and of the default lexical rules by part of speech:
// one layout for the compiler that writes them and the loader that reads them.
//
// A rule file, little-endian, no header, sections in order:
//   int16 N, then N + 1 rule records of 36 bytes (the last has kind 0)
//   int32 S, then S bytes of action texts (addressed by offset and length)
//   int32 P, then P pattern elements of 34 bytes (a pattern is a run of
//            elements ended by one whose first byte is 0)
//   int32 Q, then Q records of 7 bytes (deleted-variable runs, each ended by
//            a record with an empty variable)
//   int32 C, then C compiled condition records of 16 bytes
//   int16 L1, then L1 bytes; int16 L2, then L2 bytes (the feature-name tables)
#pragma once

#include <cstddef>
#include <cstdint>

namespace je::rule_files {

inline constexpr std::size_t kRuleRecordSize = 36;
inline constexpr std::size_t kPatternElementSize = 34;
inline constexpr std::size_t kShortRecordSize = 7;
inline constexpr std::size_t kConditionRecordSize = 16;

// Rule record fields.
inline constexpr std::size_t kRuleKindAt = 0;           // 0 end, 0x80 pattern rule, else control
inline constexpr std::size_t kRuleMarksAt = 1;          // bit 7 "#" source, bits 0-6 last of group
inline constexpr std::size_t kRuleKindCodeAt = 2;       // the statement kind code
inline constexpr std::size_t kRuleArcMaskAt = 3;        // 4 bytes, big-endian
inline constexpr std::size_t kRuleSourceAt = 8;         // int32
inline constexpr std::size_t kRuleTargetAt = 12;        // int32, -1 none
inline constexpr std::size_t kRuleShortAt = 16;         // int32, -1 the default record
inline constexpr std::size_t kRuleConditionAt = 20;     // int32, -1 none
inline constexpr std::size_t kRuleActionAt = 24;        // int32, -1 no action
inline constexpr std::size_t kRuleActionLengthAt = 28;  // uint16
inline constexpr std::size_t kRuleSubRuleAt = 30;       // int16, -1 none
inline constexpr std::size_t kRuleNextAt = 32;          // int16, -1 end of chain

inline constexpr std::uint8_t kRuleEnd = 0;
inline constexpr std::uint8_t kRulePattern = 0x80;
inline constexpr std::uint8_t kRuleHashSource = 0x80;
inline constexpr std::uint8_t kRuleLastOfGroup = 0x7F;

// The default lexical rules ("jersv.dic"): 20 entries of 8 bytes, each a
// part-of-speech pattern (6 bytes, NUL-terminated, wildcards allowed) and an
// int16 offset of its rule text; an entry whose first byte is 0 ends the list
// early. Then the text area of NUL-terminated rule texts.
inline constexpr std::size_t kDefaultRuleEntries = 20;
inline constexpr std::size_t kDefaultRuleEntrySize = 8;
inline constexpr std::size_t kDefaultRulePatternSize = 6;
inline constexpr std::size_t kDefaultRuleTableSize = kDefaultRuleEntries * kDefaultRuleEntrySize;
inline constexpr std::size_t kDefaultRuleTextSize = 8300;
inline constexpr std::size_t kDefaultRuleFileSize = kDefaultRuleTableSize + kDefaultRuleTextSize;

}  // namespace je::rule_files
