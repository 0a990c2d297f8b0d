// Byte layouts of the compiled transfer tables: the tree rules with their
// slots and items, the symbol tries of the vocabulary prefilter, the
// conversion codes and the grammar rules' conversion lists, and the scale
// words of numbers. The transfer compiler writes these bytes and the
// transfer's reader reads them, both through this one header. All values are
// little-endian.
//
// The file: a 16-byte header (magic, version, section count), a directory of
// sections (id, offset, length: three u32 each) and the sections, each an
// array of the records below. Where the rule records of the design hold
// addresses, these hold indexes into the next section's array or offsets into
// the string pool.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ej-engine/parse/grammar_table_layout.h"
#include "platform/win32/byte_order.h"

namespace ej::transfer_layout {

inline constexpr std::array<char, 8> kMagic = {'Z', 'T', 'E', 'J', 'T', 'R', 'N', 'S'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kDirectoryEntrySize = 12;

enum class Section : std::uint32_t {
    kCounts = 1,              // u32 rule count, u32 general-rule count
    kRules = 2,               // rule records
    kSlots = 3,               // slot records
    kItems = 4,               // item records
    kStrings = 5,             // NUL-terminated texts; offset 0 is the empty text
    kSymbolDictionaries = 6,  // six dictionary records
    kTrieNodes = 7,           // trie node records
    kConversionCodes = 8,     // conversion code records
    kConversionLists = 9,     // (code, target category) u16 pairs
    kRuleAnnotations = 10,    // by grammar rule index
    kNumberScales = 11,       // scale words of numbers
    kGrammarItems = 12,       // grammar rule items, for the transfer templates
    kTemplates = 13,          // transfer templates of the items
};
inline constexpr std::uint32_t kSectionCount = 13;

inline constexpr std::uint32_t kNoText = 0xFFFFFFFF;

// Rule: 52 bytes.
namespace rule {
inline constexpr std::size_t kSize = 52;
inline constexpr std::size_t kFirstSlot = 0;    // u32 index into the slots
inline constexpr std::size_t kNumber = 4;       // u16, not read while translating
inline constexpr std::size_t kSlotCount = 6;    // u8, 1-17
inline constexpr std::size_t kFlags = 7;        // u8
inline constexpr std::size_t kGates = 8;        // 10 x u16
inline constexpr std::size_t kTechnical = 28;   // u32
inline constexpr std::size_t kVocabulary = 32;  // 10 x u16, ended by 0
inline constexpr std::size_t kGateWords = 10;
inline constexpr std::size_t kVocabularyCodes = 10;
inline constexpr std::uint8_t kMaxSlots = 17;
// Flag bits.
inline constexpr std::uint8_t kPoliteDesu = 0x01;   // politeness code 22
inline constexpr std::uint8_t kPoliteDa = 0x02;     // 21
inline constexpr std::uint8_t kPoliteDearu = 0x04;  // 23
inline constexpr std::uint8_t kYouIncluded = 0x08;  // option 2 = 0
inline constexpr std::uint8_t kYouRemoved = 0x10;   // option 2 = 1
inline constexpr std::uint8_t kBottomUp = 0x40;
inline constexpr std::uint8_t kKnownFlags = 0x1F;
}  // namespace rule

// Slot: 6 bytes.
namespace slot {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t kFirstItem = 0;  // u32 index into the items
inline constexpr std::size_t kItemCount = 4;  // u8
inline constexpr std::size_t kFlags = 5;      // u8: bits 0-1 skip mode, 2-3 anchoring mode
inline constexpr std::uint8_t kSkipMask = 0x03;
inline constexpr unsigned kAnchorShift = 2;
inline constexpr std::uint8_t kAnchorMask = 0x03;
// Skip modes.
inline constexpr std::uint8_t kAdjacent = 0;
inline constexpr std::uint8_t kLater = 1;
inline constexpr std::uint8_t kSameClause = 2;
inline constexpr std::uint8_t kOptional = 3;
}  // namespace slot

// Item: 12 bytes.
namespace item {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kText = 0;     // u32 string offset, kNoText for none
inline constexpr std::size_t kOperand = 4;  // u32: string offset or number, by kind
inline constexpr std::size_t kFlags = 8;    // u32
inline constexpr std::uint32_t kAction = 0x01;
inline constexpr std::uint32_t kInsertAfter = 0x02;
inline constexpr std::uint32_t kInsertBefore = 0x04;
inline constexpr unsigned kKindShift = 8;
inline constexpr unsigned kNavigationShift = 16;
inline constexpr std::uint32_t kNavigationMask = 0x7;
inline constexpr std::uint32_t kSpanNavigation = 4;
// Items whose operand is a second text.
constexpr bool OperandIsText(bool action, std::uint8_t kind) {
    return action && (kind == 12 || kind == 19 || kind == 27);
}
}  // namespace item

// Symbol dictionary: 40 bytes; the design's field order, indexes for addresses.
namespace dictionary {
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kForwardNodes = 0;   // u32 index of the node array
inline constexpr std::size_t kForwardRoot = 4;    // 10-byte node
inline constexpr std::size_t kForwardSize = 14;   // u16 node count
inline constexpr std::size_t kForwardBase = 16;   // u16 base word
inline constexpr std::size_t kForwardCodes = 18;  // u16 code count
inline constexpr std::size_t kBackwardNodes = 20;
inline constexpr std::size_t kBackwardRoot = 24;
inline constexpr std::size_t kBackwardSize = 34;
inline constexpr std::size_t kBackwardBase = 36;
inline constexpr std::size_t kBackwardCodes = 38;
inline constexpr std::size_t kCount = 6;
}  // namespace dictionary

// The six symbol dictionaries, in file order, with the base words the design gives.
enum class SymbolDictionary : std::uint8_t {
    kCategories = 0,
    kFeatures = 1,
    kHeadwords = 2,
    kRelatedHeadwords = 3,
    kJapaneseClasses = 4,
    kJapaneseTexts = 5,
};
inline constexpr std::array<std::uint16_t, dictionary::kCount> kForwardBaseWords = {1,  76, 65,
                                                                                    38, 82, 90};
inline constexpr std::array<std::uint16_t, dictionary::kCount> kBackwardBaseWords = {123, 127, 127,
                                                                                     125, 127, 128};
// Dictionaries whose backward trie is empty.
inline constexpr std::array<bool, dictionary::kCount> kHasBackwardTrie = {true, false, false,
                                                                          true, false, true};
inline constexpr std::size_t kVocabularyWords = 512;  // 16384 bits

// Trie node: 10 bytes; children in descending order of their character.
namespace trie {
inline constexpr std::size_t kSize = 10;
inline constexpr std::size_t kCharacter = 0;   // u8, then a zero byte
inline constexpr std::size_t kWholeCode = 2;   // u16
inline constexpr std::size_t kPrefixCode = 4;  // u16
inline constexpr std::size_t kChildCount = 6;  // u16
inline constexpr std::size_t kFirstChild = 8;  // u16 index in the dictionary's node array
}  // namespace trie

// Conversion code: 78 bytes.
namespace conversion {
inline constexpr std::size_t kSize = 78;
inline constexpr std::size_t kCode = 0;          // u16
inline constexpr std::size_t kTermCount = 2;     // u16; 99 the source-text conversion
inline constexpr std::size_t kExtraAllowed = 4;  // u8
inline constexpr std::size_t kWrap = 5;          // u8
inline constexpr std::size_t kInside = 6;        // s16
inline constexpr std::size_t kFirstLevel = 8;    // u16, first-level terms minus one
inline constexpr std::size_t kName = 10;         // 26 bytes, NUL-padded
inline constexpr std::size_t kNameSize = 26;
inline constexpr std::size_t kReferences = 36;  // 21 x u16, ended by 0
inline constexpr std::size_t kMaxReferences = 21;
inline constexpr std::uint16_t kSourceText = 99;
inline constexpr std::uint16_t kNewNode = 0xFFFF;
inline constexpr std::uint16_t kSeparator = 0xFFFF;  // in a conversion list
}  // namespace conversion

// Rule annotation: 22 bytes, one per grammar rule index; the transfer reads
// the grammar line, the items with their templates and the conversion list.
namespace annotation {
inline constexpr std::size_t kSize = 22;
inline constexpr std::size_t kGrammarLine = 2;       // u16
inline constexpr std::size_t kItemCount = 12;        // u16, the end item included
inline constexpr std::size_t kFirstItem = 14;        // u32
inline constexpr std::size_t kConversionCount = 18;  // u16 pairs
inline constexpr std::size_t kConversionFirst = 20;  // u16 first pair
}  // namespace annotation

// Grammar rule item: 6 bytes. Kinds: 21 a constituent, 22 a marked one, 24 to
// 29 an empty node to insert ("<e>", "<t>", "<t2>", "<t3>", "<t4>", "<de>"),
// 0 the end item.
namespace grammar_item {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t kCategory = 0;       // u16
inline constexpr std::size_t kKind = 2;           // u8
inline constexpr std::size_t kTemplateCount = 3;  // u8
inline constexpr std::size_t kFirstTemplate = 4;  // u16
inline constexpr std::uint8_t kEnd = 0;
inline constexpr std::uint8_t kConstituent = 21;
inline constexpr std::uint8_t kMarkedConstituent = 22;
inline constexpr std::uint8_t kFirstEmpty = 24;
inline constexpr std::uint8_t kLastEmpty = 29;
}  // namespace grammar_item

// Transfer template: 6 bytes: a wrapper node put before an item's constituent,
// taking the next child-count elements of the stream as its children.
namespace grammar_template {
inline constexpr std::size_t kSize = 6;
inline constexpr std::size_t kCategory = 0;    // u16, then two zero bytes
inline constexpr std::size_t kKind = 4;        // u8: 22 marks the node with flag 0x01
inline constexpr std::size_t kChildCount = 5;  // u8
inline constexpr std::uint8_t kPlain = 21;
inline constexpr std::uint8_t kMarked = 22;
}  // namespace grammar_template

// Number scale: 24 bytes: the scale word's category name, the shift of the
// decimal point (kNoShift: the number's text is kept) and up to four units in
// the order they are inserted.
namespace scale {
inline constexpr std::size_t kSize = 24;
inline constexpr std::size_t kCategory = 0;   // u32 string offset
inline constexpr std::size_t kShift = 4;      // u16
inline constexpr std::size_t kUnitCount = 6;  // u16
inline constexpr std::size_t kUnits = 8;      // 4 x (u16 position, 2-byte Shift-JIS unit)
inline constexpr std::size_t kMaxUnits = 4;
inline constexpr std::uint16_t kNoShift = 0xFFFF;
}  // namespace scale

// Option positions (1-based, as the translation options are numbered).
inline constexpr int kPolitenessOption = 1;
inline constexpr int kYouOption = 2;
inline constexpr int kFirstAuxiliaryOption = 3;
inline constexpr int kAuxiliaryOptionCount = 28;
inline constexpr int kTechnicalFieldCount = 20;
// The preference names of options 3 to 30.
inline constexpr std::array<std::string_view, kAuxiliaryOptionCount> kAuxiliaryOptionNames = {
    "AuxVerbCan",    "AuxVerbCanbe",    "AuxVerbCannot",    "AuxVerbCannotbe",
    "AuxVerbCould",  "AuxVerbCouldbe",  "AuxVerbCouldnot",  "AuxVerbCouldnotbe",
    "AuxVerbMay",    "AuxVerbMaybe",    "AuxVerbMaynot",    "AuxVerbMaynotbe",
    "AuxVerbMight",  "AuxVerbMightbe",  "AuxVerbMightnot",  "AuxVerbMightnotbe",
    "AuxVerbMust",   "AuxVerbMustbe",   "AuxVerbMustnot",   "AuxVerbMustnotbe",
    "AuxVerbWill",   "AuxVerbWould",    "AuxVerbShall",     "AuxVerbShallnot",
    "AuxVerbShould", "AuxVerbShouldbe", "AuxVerbShouldnot", "AuxVerbShouldnotbe"};

// One option gate bit: gate word (0-9), bit mask, and the option value it requires.
struct OptionGate {
    std::uint8_t word;
    std::uint16_t bit;
    std::uint8_t option;
    std::uint8_t value;
};
// clang-format off
inline constexpr OptionGate kOptionGates[] = {
    {0, 0x1, 3, 1}, {0, 0x2, 3, 2}, {0, 0x4, 3, 3}, {0, 0x8, 4, 1}, {0, 0x10, 4, 2},
    {0, 0x20, 4, 3}, {0, 0x40, 5, 1}, {0, 0x80, 5, 2}, {0, 0x100, 6, 1}, {0, 0x200, 6, 2},
    {0, 0x400, 6, 3},
    {1, 0x1, 7, 1}, {1, 0x2, 7, 2}, {1, 0x4, 7, 3}, {1, 0x8, 7, 4}, {1, 0x10, 7, 5},
    {1, 0x20, 7, 6}, {1, 0x40, 8, 1}, {1, 0x80, 8, 2}, {1, 0x100, 8, 3}, {1, 0x200, 8, 4},
    {1, 0x400, 8, 5}, {1, 0x800, 8, 6}, {1, 0x1000, 8, 7},
    {2, 0x1, 9, 1}, {2, 0x2, 9, 2}, {2, 0x4, 9, 3}, {2, 0x8, 9, 4}, {2, 0x10, 10, 1},
    {2, 0x20, 10, 2}, {2, 0x40, 10, 3}, {2, 0x80, 10, 4}, {2, 0x100, 10, 5}, {2, 0x200, 10, 6},
    {2, 0x4000, 12, 2}, {2, 0x8000, 14, 2},
    {3, 0x4000, 11, 1}, {3, 0x1, 11, 2}, {3, 0x2, 11, 3}, {3, 0x4, 11, 4}, {3, 0x8, 12, 1},
    {3, 0x10, 12, 3}, {3, 0x8000, 13, 1}, {3, 0x40, 13, 2}, {3, 0x80, 13, 3}, {3, 0x100, 13, 4},
    {3, 0x200, 13, 5}, {3, 0x400, 14, 1}, {3, 0x800, 14, 3}, {3, 0x1000, 14, 4},
    {3, 0x2000, 14, 5},
    {4, 0x40, 11, 5}, {4, 0x80, 11, 6}, {4, 0x4, 12, 4}, {4, 0x8, 12, 5}, {4, 0x10, 13, 6},
    {4, 0x20, 13, 7}, {4, 0x1, 14, 6}, {4, 0x2, 14, 7},
    {5, 0x1, 15, 1}, {5, 0x2, 15, 2}, {5, 0x4, 15, 3}, {5, 0x8, 15, 4}, {5, 0x10, 16, 1},
    {5, 0x20, 16, 2}, {5, 0x40, 16, 3}, {5, 0x80, 16, 4}, {5, 0x100, 17, 1}, {5, 0x200, 17, 2},
    {5, 0x400, 17, 3}, {5, 0x800, 17, 4}, {5, 0x1000, 18, 1}, {5, 0x2000, 18, 2},
    {5, 0x4000, 18, 3}, {5, 0x8000, 18, 4},
    {6, 0x40, 15, 5}, {6, 0x80, 15, 6}, {6, 0x4, 16, 5}, {6, 0x8, 16, 6}, {6, 0x10, 17, 5},
    {6, 0x20, 17, 6}, {6, 0x1, 18, 5}, {6, 0x2, 18, 6},
    {7, 0x1, 19, 1}, {7, 0x2, 19, 2}, {7, 0x4, 19, 3}, {7, 0x2000, 19, 4}, {7, 0x8, 20, 1},
    {7, 0x10, 20, 2}, {7, 0x20, 20, 3}, {7, 0x4000, 20, 4}, {7, 0x40, 21, 1}, {7, 0x80, 21, 2},
    {7, 0x1000, 21, 3}, {7, 0x100, 22, 1}, {7, 0x200, 22, 2}, {7, 0x400, 22, 3},
    {7, 0x800, 22, 4},
    {8, 0x1, 23, 1}, {8, 0x2, 23, 2}, {8, 0x1000, 23, 3}, {8, 0x4, 24, 1}, {8, 0x8, 24, 2},
    {8, 0x10, 25, 1}, {8, 0x20, 25, 2}, {8, 0x40, 25, 3}, {8, 0x80, 26, 1}, {8, 0x100, 26, 2},
    {8, 0x200, 26, 3}, {8, 0x400, 26, 4}, {8, 0x800, 26, 5},
    {9, 0x1, 27, 1}, {9, 0x2, 27, 2}, {9, 0x2000, 27, 3}, {9, 0x4, 28, 1}, {9, 0x8, 28, 2},
    {9, 0x1000, 28, 3}, {9, 0x10, 29, 1}, {9, 0x20, 29, 2}, {9, 0x40, 29, 3}, {9, 0x800, 29, 4},
    {9, 0x80, 30, 1}, {9, 0x100, 30, 2}, {9, 0x200, 30, 3}, {9, 0x400, 30, 4},
};
// clang-format on

// The tables' short names for little-endian access.
inline std::uint16_t LoadU16(const unsigned char* p) { return byte_order::LoadLittle16(p); }
inline std::uint32_t LoadU32(const unsigned char* p) { return byte_order::LoadLittle32(p); }
inline void StoreU16(unsigned char* p, std::uint16_t v) { byte_order::StoreLittle16(p, v); }
inline void StoreU32(unsigned char* p, std::uint32_t v) { byte_order::StoreLittle32(p, v); }

}  // namespace ej::transfer_layout
