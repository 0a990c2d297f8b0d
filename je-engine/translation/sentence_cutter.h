// The sentence cutter: hands the caller's text to the translation one
// sentence at a time. The reader reads and analyses the next sentence; when
// the analysis fails or its lattice grows too large, the sentence is split
// (sentence_split.h), the first piece analysed and the rest kept for the
// following calls.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "je-engine/translation/bcon_text.h"
#include "je-engine/translation/sentence_reader.h"
#include "je-engine/translation/surface_changes.h"

namespace je {

// Bit of the cutter's flags: hand a piece out and cut the rest on the next
// call (the sentence loop always sets it).
constexpr std::uint8_t kCutContinuation = 0x80;

// Where the cutter's settings come from.
struct CutterSettings {
    // A setting of the current custom (BCON_DELIM, DOCU_KIND); none when not
    // registered. By default custom_env_get.
    std::function<std::optional<std::string>(const char*)> custom;
    // An installation setting (BCON_CHOUON_CHANGE, BCON_BUNRITANGO_CHANGE);
    // null when absent. By default engine_getenv.
    JapaneseSurfaceChanges::SettingReader engine;
    std::ostream* messages = &std::cout;

    static CutterSettings Engine();
};

class SentenceCutter {
  public:
    SentenceCutter(MorphAnalyzer& analyzer, const TranslationDictionaries& dictionaries,
                   LogicalSurfaceBuffer& surface, InputByteReader input,
                   CutterSettings settings = CutterSettings::Engine());

    // 0 a sentence (whole or a piece) is analysed and ready; 1 the input is
    // used up; -1 an error. Bits of `flags` other than kCutContinuation go
    // to the reader (kReadNewInput, kReadCommaEnds); `argument` is the
    // reader's analysis flags for a new input.
    std::int16_t bcon_next_sentence(std::uint8_t flags, std::uint8_t argument);

    // Reads BCON_DELIM: 0 absent, empty or a known name; 1 another value
    // (ignored); -1 a value of 10 characters or more (the delimiter is kept).
    int read_bcon_delim();
    void bcon_state_reset();
    void bcon_clear_buffer();

    // The sentence handed out: its characters, attributes and offsets.
    std::span<const std::uint16_t> Sentence() const {
        return {state_.text.chars.data(), static_cast<std::size_t>(state_.sentenceLength)};
    }
    const BconState& State() const { return state_; }
    // 1 a piece was handed out and the rest is kept; -1 the rest is used up; 0 none.
    int PendingState() const { return pending_; }
    // 1 while the sentence handed out is a piece of a split sentence.
    int PieceFlag() const { return piece_; }
    SentenceReader& Reader() { return reader_; }

  private:
    // Splits the buffer and analyses the first piece; sets its length.
    // -1 when the analysis reported the end of the input.
    int SplitAndAnalyse();
    int WordCount() const;

    MorphAnalyzer& analyzer_;
    LogicalSurfaceBuffer& surface_;
    CutterSettings settings_;
    JapaneseSurfaceChanges surfaceChanges_;
    BconState state_;
    SentenceReader reader_;
    int pending_ = 0;
    int piece_ = 0;
};

}  // namespace je
