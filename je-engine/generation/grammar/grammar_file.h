// The grammar file of English generation ("egrule.dic", and "jgrule.dic"
// loaded beside it): an 80-byte header, the counts of steps, sequence-rule
// elements and text bytes, the 24-byte step records, the 24-byte
// sequence-rule records and the text area of NUL-terminated texts. One
// header for the compiler that writes it and the engine that reads it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

inline constexpr std::size_t kGrammarHeaderSize = 80;
inline constexpr std::size_t kGrammarRecordSize = 24;
inline constexpr std::string_view kGrammarMagic = "ZT generation grammar 1";
// The loader refuses larger tables before allocating them.
inline constexpr std::int32_t kGrammarRecordsMax = 60000;
inline constexpr std::int32_t kGrammarTextMax = 4 * 1024 * 1024;
inline constexpr std::int32_t kNoText = -1;
inline constexpr std::uint16_t kNoLiteral = 0xFFFF;

// Byte 1 of a step.
inline constexpr std::uint8_t kStepKindMask = 0x0F;
inline constexpr std::uint8_t kBlockFirst = 0x40;
inline constexpr std::uint8_t kBlockEnds = 0x80;
// Byte 0 of a step.
inline constexpr std::uint8_t kThenStep = 0x10;
inline constexpr std::uint8_t kSetsThen = 0x20;
inline constexpr std::uint8_t kElseStep = 0x40;

enum StepKind : std::uint8_t {
    kEmitNode = 0,
    kInsertWord = 1,
    kInsertValue = 2,
    kInsertValueSubst = 3,
    kMatchPos = 4,
    kEmitPath = 5,
    kDescend = 6,
    kCall = 7,
    kConsumeChild = 8,
};

struct GenerationStep {
    std::uint8_t flags = 0;
    std::uint8_t kind = 0;
    std::int32_t operand = kNoText;
    std::uint16_t literal = kNoLiteral;
    std::int32_t link = -1;
    std::int32_t condition = kNoText;
    std::int32_t properties = kNoText;

    // The 16-bit word at offset 0 of the end record.
    bool End() const { return flags == 0 && kind == kBlockEnds; }
    bool Header() const { return (kind & (kBlockFirst | kBlockEnds)) != 0; }
    std::uint8_t Kind() const { return kind & kStepKindMask; }
};

// Flags of a sequence-rule element.
inline constexpr std::uint16_t kSeqPattern = 0x1000;
inline constexpr std::uint16_t kSeqPatternLast = 0x5000;
inline constexpr std::uint16_t kSeqAction = 0x4001;
inline constexpr std::uint16_t kSeqEnd = 0x8000;
inline constexpr std::int32_t kSeqNewWord = -1;

struct SequenceElement {
    std::uint16_t flags = kSeqPattern;
    std::int32_t mark = kNoText;     // "B" or "E" on a pattern element
    std::int32_t pattern = kNoText;  // pattern, or the action's target-word text
    std::int32_t source = kSeqNewWord;
    std::int32_t condition = kNoText;
    std::int32_t properties = kNoText;

    bool Action() const { return (flags & 0x4001) == 0x4001; }
};

class BadGrammarFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Grammar {
    std::vector<GenerationStep> steps;   // ends with the end record
    std::vector<SequenceElement> rules;  // ends with an element of flags 0x8000
    std::string text;                    // texts, each NUL-terminated
    std::int32_t perWordBlock = -1;      // the step after "$?", -1 when none

    // The text at an offset; empty for kNoText. Offsets are checked on load.
    std::string_view Text(std::int32_t offset) const;
    // Appends a text (once per distinct value) and returns its offset.
    std::int32_t AddText(std::string_view value);
    std::size_t Records() const { return steps.size() + rules.size(); }
};

// The index of the step after the first "$?" step, when that step is not
// the first of a block; -1 otherwise.
std::int32_t find_per_word_block(const Grammar& grammar);

std::string write_grammar(const Grammar& grammar);
// Checks every count, offset, link and source number against what was read;
// throws BadGrammarFile naming the fault.
Grammar read_grammar(std::string_view bytes);

}  // namespace je
