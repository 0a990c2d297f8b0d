// Layout of "bunsetsu.dic", the morphology tables: 23 sections of fixed size,
// one after another, no header; little-endian numbers, NUL-terminated EUC-JP
// or ASCII texts in the text sections. Shared by the engine's reader and the
// builder in tools/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace je::bunsetsu_format {

struct Section {
    std::string_view name;
    std::size_t size;
};

enum SectionId {
    kKtyptr,
    kKtydic,
    kKtybuf,
    kCondic,
    kRgddic,
    kDeldic,
    kDelbuf,
    kDelprop,
    kKandic,
    kKanbuf,
    kNumdic,
    kNumbuf,
    kNumtwo,
    kFixdic,
    kFixbuf,
    kConmoddic,
    kConmodbuf,
    kConmoddicr,
    kConmodbufr,
    kUnkatadic,
    kUnkatabuf,
    kUnkatadic2,
    kUnkatabuf2,
    kSectionCount
};

constexpr std::array<Section, kSectionCount> kSections = {{
    {"ktyptr", 880},     {"ktydic", 9600},    {"ktybuf", 10000},   {"condic", 8960},
    {"rgddic", 20},      {"deldic", 8160},    {"delbuf", 2000},    {"delprop", 184},
    {"kandic", 240},     {"kanbuf", 100},     {"numdic", 140},     {"numbuf", 250},
    {"numtwo", 1},       {"fixdic", 400},     {"fixbuf", 500},     {"conmoddic", 600},
    {"conmodbuf", 600},  {"conmoddicr", 800}, {"conmodbufr", 600}, {"unkatadic", 900},
    {"unkatabuf", 1200}, {"unkatadic2", 300}, {"unkatabuf2", 500},
}};

// Where each section begins, and the file size last.
inline constexpr auto kSectionOffsets = [] {
    std::array<std::size_t, kSectionCount + 1> offsets{};
    for (int i = 0; i < kSectionCount; ++i) offsets[i + 1] = offsets[i] + kSections[i].size;
    return offsets;
}();

constexpr std::size_t SectionOffset(int id) { return kSectionOffsets[id]; }
constexpr std::size_t kFileSize = SectionOffset(kSectionCount);
static_assert(kFileSize == 46935);

// Registration rules (ktyptr): {int16 pattern offset in ktybuf; int16 first
// action; uint8 control; uint8 action count; 2 bytes unused}.
constexpr std::size_t kRuleSize = 8;
constexpr std::size_t kRuleCount = 110;
constexpr std::uint8_t kRuleEnd = 0x00;
constexpr std::uint8_t kRuleOrdinary = 0x01;
constexpr std::uint8_t kRuleLast = 0x11;
// Registration actions (ktydic): {int16 text base in ktybuf (the POS code);
// uint8 control; uint8 surface pattern, uint8 following text, uint8 property
// pattern (offsets from the base, 0 none); int16 left code; int16 right code;
// uint8 conjugation code offset; uint8 property text offset}.
constexpr std::size_t kActionSize = 12;
constexpr std::size_t kActionCount = 800;
constexpr std::uint8_t kActionOrdinary = 0x01;
constexpr std::uint8_t kActionStopBefore = 0x10;
constexpr std::uint8_t kActionStopAfter = 0x11;

// Connection matrix (condic): 320 rows for right codes 1..320, each 12 16-bit
// words of 192 bits (left codes 1..192, most significant bit first), an int16
// replacement right code, a flags byte and a filler byte.
constexpr int kRightCodes = 320;
constexpr int kLeftCodes = 192;
constexpr std::size_t kConnectionRowSize = 28;

// Deletion rules (deldic): 40 records of 204 bytes {uint8 head (bits 0-3
// item count, bits 6-7 place); 1 byte unused; int16 text base in delbuf; 10
// items of 20 bytes}. An item is the condition on one word: 10 little-endian
// rule terms {bits 0-7 text offset from the base (0 ends), 8-12 kind, 13
// negated, 14 joined by or, 15 new group}. Kinds 0-22 name the property in
// that 8-byte slot of delprop; the others test a field of the word.
constexpr std::size_t kDeletionRuleSize = 204;
constexpr std::size_t kDeletionRuleCount = 40;
constexpr std::size_t kDeletionItemSize = 20;
constexpr std::size_t kDeletionItems = 10;
constexpr int kItemTerms = 10;
constexpr std::size_t kRuleNameSlot = 8;
constexpr std::size_t kRuleNameSlots = 23;
constexpr std::uint16_t kTermNegated = 0x2000;
constexpr std::uint16_t kTermOr = 0x4000;
constexpr std::uint16_t kTermNewGroup = 0x8000;
// Field kinds; the category of a lattice word is tested as its form.
constexpr int kTermSurface = 23;
constexpr int kTermPos = 24;
constexpr int kTermConjugation = 25;
constexpr int kTermCategory = 26;
constexpr int kTermGender = 28;
constexpr int kTermWordFlag = 31;

// Kanji numerals (kandic): 30 records {int32 group word; char[2] numeral;
// uint16 text offset in kanbuf (bits 0-13) and class (bits 14-15)}.
constexpr std::size_t kKanjiNumeralSize = 8;
// Number words (numdic): records {char[2] word, or 0xFF 0xFF for a power of
// ten; int16 count; int16 text offset in numbuf}.
constexpr std::size_t kNumberWordSize = 6;
// Fixed expressions (fixdic): 100 records {int16 first text; int16 second, -1 none}.
constexpr std::size_t kFixedExpressionSize = 4;
// Connection modifiers: left {int16 expected code; int16 condition text;
// int16 new code}, right {the same and an int16 unused}; a code of -1 ends.
constexpr std::size_t kLeftModifierSize = 6;
constexpr std::size_t kRightModifierSize = 8;
// Katakana romanisation: records {int16 katakana offset; int16 its length;
// int16 letters offset}; an offset of -1 ends.
constexpr std::size_t kRomanisationSize = 6;

}  // namespace je::bunsetsu_format
