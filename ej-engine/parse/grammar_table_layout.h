// Byte layouts of the compiled English grammar: the rule table, its index and
// pair list, feature constraints and templates, operation programs, feature
// sets and definitions, the category part sets, the rule statistics with
// their mode-specific scores, and the thesaurus with its default slot. The
// grammar compiler writes these bytes and the parser's loaders read them, both
// through this one header. All values are little-endian
// (platform/win32/byte_order.h reads and writes them).
//
// The compiled grammar is one file: a 16-byte header (magic, version, section
// count), a directory of sections (id, offset, length: three u32 each) and the
// sections, each an array of the records below.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ej::grammar_layout {

inline constexpr std::array<char, 8> kMagic = {'Z', 'T', 'E', 'J', 'G', 'R', 'A', 'M'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;  // magic, version, section count
inline constexpr std::size_t kDirectoryEntrySize = 12;

enum class Section : std::uint32_t {
    kRules = 1,
    kRuleIndex = 2,
    kRulePairs = 3,
    kConstraints = 4,
    kOperations = 5,
    kFeatureSets = 6,
    kFeatureDefs = 7,
    kCategoryPartSets = 8,
    kRuleStatistics = 9,
    // The score sections; a grammar without them reads as one with empty tables.
    kModeScores = 10,
    kThesaurusClasses = 11,
    kThesaurusLevels = 12,
    kThesaurusAncestors = 13,
    kDefaultSlot = 14,
};
inline constexpr std::uint32_t kSectionCount = 14;

// Numbers the parser and the scores hard-wire; the compiler keeps them.
inline constexpr std::uint16_t kSentenceCategory = 42;
inline constexpr std::uint16_t kGlomCategory = 19;
inline constexpr std::uint16_t kJoinCategory = 20;
inline constexpr std::uint16_t kInnerJoinCategory = 15000;
inline constexpr std::uint16_t kNounCategory = 22;
inline constexpr std::uint16_t kPrepositionCategory = 31;
inline constexpr std::uint16_t kRawCapitalSequenceCategory = 37;
// Categories from here up are phrase-internal.
inline constexpr std::uint16_t kFirstInternalCategory = 15000;
inline constexpr std::uint16_t kMaxCategory = 31880;

// GrammarRule: 42 bytes; record 0 is all zero and never used.
namespace rule {
inline constexpr std::size_t kSize = 42;
inline constexpr std::size_t kFlags = 0;           // u8
inline constexpr std::size_t kMinimumStart = 1;    // u8
inline constexpr std::size_t kMother = 2;          // u16
inline constexpr std::size_t kMotherBundle = 4;    // u16, always 0
inline constexpr std::size_t kLeft = 6;            // u16
inline constexpr std::size_t kRight = 10;          // u16, 0 for a unary rule
inline constexpr std::size_t kTemplates = 14;      // 3 x u16
inline constexpr std::size_t kLeftChecks = 20;     // 3 x u16
inline constexpr std::size_t kRightChecks = 26;    // 3 x u16
inline constexpr std::size_t kStatistics = 32;     // u16
inline constexpr std::size_t kProgramLength = 34;  // u16, in words
inline constexpr std::size_t kProgramStart = 36;   // u16, in 8-byte units
inline constexpr std::size_t kWeight = 38;         // f32
// Flag bits.
inline constexpr std::uint8_t kMotherKeyBit = 0x01;
inline constexpr std::uint8_t kLeftKeyBit = 0x02;
inline constexpr std::uint8_t kRightKeyBit = 0x04;
inline constexpr std::uint8_t kRestricted = 0x20;
// The forest checks the rule's conjunctions against clause boundaries.
inline constexpr std::uint8_t kClauseBoundaryCheck = 0x40;
inline constexpr std::uint8_t kModeScore = 0x80;
}  // namespace rule

// RuleIndexEntry: 14 bytes, one per left-daughter category 0..kMaxCategory.
namespace rule_index {
inline constexpr std::size_t kSize = 14;
inline constexpr std::size_t kEntries = kMaxCategory + 1;
// u16 fields in order: first, unary0, binary0, unary1, binary1, pairs0, pairs1.
inline constexpr std::size_t kFields = 7;
}  // namespace rule_index

// RulePair: 4 bytes (right key, rule count); a list ends with key 0xFFFF;
// entry 0 is a zero pair.
namespace rule_pair {
inline constexpr std::size_t kSize = 4;
inline constexpr std::uint16_t kEndKey = 0xFFFF;
}  // namespace rule_pair

// FeatureConstraint and operation tables are arrays of 8-byte units.
inline constexpr std::size_t kUnitSize = 8;
namespace constraint {
inline constexpr std::uint16_t kSetCodeMask = 0x00FF;
inline constexpr std::uint16_t kHasRequired = 0x0100;
inline constexpr std::uint16_t kHasForbidden = 0x0200;
}  // namespace constraint

// Operation opcode word.
namespace op {
inline constexpr unsigned kKindShift = 12;
inline constexpr std::uint16_t kKindMask = 0x7;
inline constexpr unsigned kModeShift = 7;
inline constexpr std::uint16_t kModeMask = 0x1F;
inline constexpr unsigned kDestinationShift = 5;
inline constexpr std::uint16_t kPartMask = 0x3;
inline constexpr std::uint16_t kFixedBits = 0x000C;  // bits 2-3, always 3
inline constexpr std::uint16_t kFirstSlotMode = 4;
inline constexpr std::uint16_t kOperandMode = 1;     // two operand words
inline constexpr std::uint16_t kCaseFrameMode = 12;  // one operand word (slot operations)
// Case-slot operations: kinds and the modes of kinds 1 and 5.
inline constexpr unsigned kSlotTest = 1;
inline constexpr unsigned kSlotCopyLeft = 2;
inline constexpr unsigned kSlotCopyRight = 3;
inline constexpr unsigned kSlotFromScratch = 4;
inline constexpr unsigned kSlotNodeWide = 5;
inline constexpr std::uint16_t kMatchMode = 4;
inline constexpr std::uint16_t kMatchSecondNameMode = 5;
inline constexpr std::uint16_t kMatchIntoScratchMode = 6;
inline constexpr std::uint16_t kFillScoredMode = 7;
inline constexpr std::uint16_t kFillMode = 8;
inline constexpr std::uint16_t kFillClearedMode = 9;
inline constexpr std::uint16_t kIdenticalMode = 10;
inline constexpr std::uint16_t kPlaceTestMode = 11;
inline constexpr std::uint16_t kKeepSlotsMode = 13;
inline constexpr std::uint16_t Opcode(unsigned kind, unsigned mode, unsigned destination,
                                      unsigned source) {
    return static_cast<std::uint16_t>(
        (kind & kKindMask) << kKindShift | (mode & kModeMask) << kModeShift |
        (destination & kPartMask) << kDestinationShift | kFixedBits | (source & kPartMask));
}
}  // namespace op

// FeatureSet: 24 bytes, 16 records by set code.
namespace feature_set {
inline constexpr std::size_t kSize = 24;
inline constexpr std::size_t kCount = 16;
inline constexpr std::size_t kWords = 0;         // u16
inline constexpr std::size_t kFeatureCount = 4;  // u16
inline constexpr std::size_t kFirstFeature = 6;  // u16
inline constexpr std::size_t kName = 8;          // 8 bytes, NUL-padded
inline constexpr std::size_t kNameSize = 8;
inline constexpr std::uint16_t kFreeFeatureSet = 15;
// The set names by code; code 0 and 13-15 have no named set.
inline constexpr std::array<std::string_view, kCount> kNames = {
    "",     "XADJ", "XADV",  "XART", "XAUX", "XVP", "XNP1", "XNP2",
    "XNP3", "XPP2", "XPLUS", "XS0",  "XS",   "",    "",     ""};
// Widest part of any set, in words.
inline constexpr std::uint16_t kMaxWords = 8;
}  // namespace feature_set

// FeatureDef: 116 bytes.
namespace feature_def {
inline constexpr std::size_t kSize = 116;
inline constexpr std::size_t kWidth = 0;       // u16, 1-6
inline constexpr std::size_t kPosition = 2;    // u16
inline constexpr std::size_t kKind = 4;        // u16
inline constexpr std::size_t kValueCount = 6;  // u16
inline constexpr std::size_t kValues = 8;      // (letter, code) byte pairs
inline constexpr std::size_t kMaxValues = 50;
inline constexpr std::size_t kDefault = 108;  // u8 letter, 0 = none
inline constexpr std::uint16_t kMaxWidth = 6;
}  // namespace feature_def

// categoryPartSets: three u16 set codes per category 0..2131.
namespace part_sets {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t kEntries = 2132;
}  // namespace part_sets

// Rule statistics: 11 s16 values a record; value 1 an id for mode-specific
// scores, value 2 the rule's score in units of 2^-11.
namespace rule_statistics {
inline constexpr std::size_t kSize = 22;
inline constexpr std::size_t kValues = 11;
inline constexpr std::size_t kModeId = 1;
inline constexpr std::size_t kScore = 2;
inline constexpr float kUnit = 1.0f / 2048.0f;
}  // namespace rule_statistics

// Mode-specific rule scores: 24 bytes a record, the first record with the
// id and the mode wins.
namespace mode_score {
inline constexpr std::size_t kSize = 24;
inline constexpr std::size_t kId = 0;     // u16, a rule's statistics value 1
inline constexpr std::size_t kScore = 2;  // s16, units of 2^-11
inline constexpr std::size_t kMode = 4;   // up to 20 characters, NUL-padded
inline constexpr std::size_t kModeSize = 20;
inline constexpr std::string_view kDialog = "dialog";
inline constexpr std::string_view kParenAtEnd = "paren_at_end";
}  // namespace mode_score

// Thesaurus class: 8 bytes, one record per semantic class code 0..606 (the
// names are the semantic feature list's). Record 0 holds no class.
namespace thesaurus_class {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kLevel = 0;   // u16, index into the level table
inline constexpr std::size_t kStart = 2;   // u16, first ancestor entry
inline constexpr std::size_t kLength = 4;  // u16, ancestor entries
inline constexpr std::size_t kFlags = 6;   // u16
inline constexpr std::uint16_t kOpen = 0x0001;
inline constexpr std::uint16_t kCount = 607;
}  // namespace thesaurus_class

// Thesaurus level weights: f32 each.
inline constexpr std::size_t kLevelSize = 4;

// Ancestor entry: 8 bytes; each class's list is sorted by class code and
// holds the class itself.
namespace thesaurus_ancestor {
inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kCode = 0;    // u16
inline constexpr std::size_t kFlag = 2;    // u16
inline constexpr std::size_t kWeight = 4;  // f32
}  // namespace thesaurus_ancestor

// Case slot as stored: 46 bytes (flags, pad, ten u16 codes, two 12-byte names).
namespace case_slot {
inline constexpr std::size_t kSize = 46;
inline constexpr std::size_t kFlags = 0;
inline constexpr std::size_t kCodes = 2;
inline constexpr std::size_t kNames = 22;
inline constexpr std::size_t kNameSize = 12;
}  // namespace case_slot

}  // namespace ej::grammar_layout
