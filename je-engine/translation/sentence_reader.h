// The sentence reader: takes the caller's text byte by byte, decodes it into
// two-byte EUC-JP characters, turns the caller's tag markers into control
// characters, decides where the sentence ends, marks a leading label, and
// runs the morphological analysis on the cutter's buffer. In cut mode it
// analyses only a prefix of the buffer: up to the requested cut, or to the
// first sentence end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/morphology/logical_surface_buffer.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/translation/bcon_text.h"
#include "je-engine/translation/surface_changes.h"

namespace je {

// Bits of the reader's flags.
constexpr std::uint8_t kReadNewInput = 0x07;  // any of them: a new caller text starts
constexpr std::uint8_t kReadCutMode = 0x08;
constexpr std::uint8_t kReadCommaEnds = 0x10;  // "、" ends a sentence too

// The next byte of the caller's text (0 to 255), kInputEnd (or any larger
// value) at its end, negative on an error of the input.
using InputByteReader = std::function<int()>;
constexpr int kInputEnd = 0x100;

class SentenceReader {
  public:
    SentenceReader(MorphAnalyzer& analyzer, const TranslationDictionaries& dictionaries,
                   LogicalSurfaceBuffer& surface, BconState& state, InputByteReader input,
                   const JapaneseSurfaceChanges& surfaceChanges);

    // 1 the input is used up; 0 a sentence was read (or cut) and analysed;
    // -1 the analysis failed, or the sentence reached the reader's limit; -2
    // an error of the input.
    std::int16_t morph_driver(std::uint8_t flags, std::uint8_t argument);

    // The next character: 0, -1 at the end of a line or of the input
    // (AtInputEnd tells which), -2 on an error of the input.
    int read_input_char(std::uint16_t& ch, int& kind);
    // Stores a character at the end of the buffer: 0 the sentence goes on,
    // 1 it ended (the character stored or dropped), -1 the reader's limit
    // ended it.
    int store_input_char(std::uint16_t ch, std::int32_t offset);
    // The analysis of the first `length` characters of the buffer, with a
    // temporary end after them when `temporaryEnd` is set: 0, -1 failed, -2
    // a broken lattice.
    std::int16_t analyze_sentence(int length, bool temporaryEnd = false);
    // Marks the label that opens the sentence, or the whole of a heading of
    // full-width letters, digits and symbols.
    void mark_leading_label();

    bool AtInputEnd() const { return inputEnded_; }
    // Where the last character read starts in the caller's text.
    std::int32_t LastOffset() const { return offset_; }
    // Whether the lattice is of the buffer's sentence: false after a
    // sentence the reader's limit ended, which is not analysed.
    bool Analysed() const { return analysed_; }
    // What the analysis last suggested as a cut position (its nonzero result).
    int SuggestedCut() const { return suggestedCut_; }
    // For each analysed character: its position + 1 and the character with
    // the tag markers in the caller's form; ended by 0xFF.
    const std::string& NumberedText() const { return numbered_; }

  private:
    int NextByte();
    bool IsLineMarker(std::uint16_t ch) const;
    // The control character of a caller's tag marker, 0 for another character.
    std::uint16_t ControlOf(std::uint16_t ch) const;
    std::uint16_t CallerFormOf(std::uint16_t control) const;
    bool IsSentenceEnd(std::uint16_t ch) const;
    void ApplySurfaceChanges(int length);
    int LabelLength(int length) const;
    bool TextAfterIsWord(int from, int length);
    void BuildNumberedText(int length);

    MorphAnalyzer& analyzer_;
    const TranslationDictionaries& dictionaries_;
    DictionaryLookup lookup_;
    LogicalSurfaceBuffer& surface_;
    BconState& state_;
    InputByteReader input_;
    const JapaneseSurfaceChanges& surfaceChanges_;
    std::vector<LookupResult> results_;

    // Reader state, reset by a new input.
    std::uint8_t analysisFlags_ = 0;
    bool commaEnds_ = false;
    bool twoByte_ = false;
    int bracketDepth_ = 0;
    int spanDepth_ = 0;
    bool lineStart_ = true;
    bool inputEnded_ = false;
    int pushedBack_ = -1;
    std::int32_t bytesRead_ = 0;    // bytes of the caller's text taken, pushed-back ones not
    std::int32_t offset_ = 0;       // where the last character read starts
    std::int32_t surfaceBase_ = 0;  // bytesRead_ when the sentence began
    int stored_ = 0;                // characters stored of the sentence being read
    int suggestedCut_ = 0;
    bool analysed_ = false;
    std::string numbered_;
};

}  // namespace je
