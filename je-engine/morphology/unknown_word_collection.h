// The words of a text that no dictionary knows, found sentence by sentence
// by the analysis, so that a user can register them: the text made ready
// for the analysis, the runs of characters no known word covers, and the
// walk over the sentences under the user-dictionary lock.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/morphology/source_word_lattice.h"

namespace je {

struct UnknownWordSpan {
    std::int32_t start = 0;
    std::int32_t length = 0;
};

inline constexpr std::size_t kMaxUnknownWords = 100;
// Characters of a sentence the coverage map holds.
inline constexpr int kCoverageChars = 349;

// The text as the analysis reads it: two-byte characters only. For the
// character at prepared bytes 2k and 2k + 1, offsets[2k] is where it starts
// in the input and offsets[2k + 1] where its input ends; the last entry is
// the end of the input read.
struct PreparedUnknownText {
    std::string text;
    std::vector<std::int32_t> offsets;
    std::int32_t skipped = 0;  // the leading blanks passed over
};

// Leading blanks are skipped; line feeds join lines, two in a row make a
// paragraph break; any other single byte stands as a full-width zero.
PreparedUnknownText unknown_text_prepare(std::string_view euc, bool altParagraphBreak = false);

// Runs {first character, count} of the sentence's characters that no known
// word of the lattice covers, ended by separators (spaces, paragraph breaks,
// fill codes).
std::vector<UnknownWordSpan> unknown_runs(std::span<const std::uint16_t> chars,
                                          const SourceWordLattice& lattice);
// Whether the analysis knows the word: a dictionary word, or one of
// symbols, digits, letters or spaces only.
bool unknown_word_known(const SourceWord& word);

// The sentences of the prepared text, cut and analysed one at a time.
class UnknownWordSentences {
  public:
    virtual ~UnknownWordSentences() = default;
    // 0 the next sentence is analysed; 1 the text is used up; -1 a failure.
    virtual int Next() = 0;
    virtual std::span<const std::uint16_t> Chars() const = 0;
    // The prepared-text offset of character n; n = Chars().size() gives the
    // sentence's end.
    virtual std::int32_t CharOffset(int n) const = 0;
    virtual const SourceWordLattice& Lattice() const = 0;
    // Whether the sentence handed out is a piece whose sentence goes on in
    // the next one.
    virtual bool SentenceContinues() const { return false; }
};

struct UnknownWordLock {
    std::function<bool()> take;  // one attempt
    std::function<void()> release;
};

// Sentences until one has unknown words (or the text ends), every piece of
// a sentence the cutter split counting as that sentence: their spans in
// prepared-text offsets, at most `capacity` (100 at most); resume: where the
// next call goes on. 0; -1 when the lock could not be had in five attempts;
// -2 when the analysis failed (the lock is then released).
int collect_unknown_words(UnknownWordSentences& sentences, const UnknownWordLock& lock,
                          std::size_t capacity, std::vector<UnknownWordSpan>& spans,
                          std::int32_t& resume, std::int32_t textEnd);

}  // namespace je
