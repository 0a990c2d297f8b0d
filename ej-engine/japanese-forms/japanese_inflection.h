// Analysis and synthesis of inflected Japanese words in the internal code: which
// form of its conjugation class a word of a translated sentence is in and what
// its dictionary form is, and a dictionary translation put into such a form
// (when the user picks another translation for a word of the sentence).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/japanese-forms/conjugation_table.h"
#include "ej-engine/japanese-forms/copula_spelling.h"

namespace ej {

constexpr std::uint16_t kUnknownStemLength = 0xFFFF;
constexpr std::uint16_t kNoDictionaryEntry = 30001;
constexpr std::uint16_t kClassCodeBits = 0x00FF;

// What generation records of a target word: the fields that inflection reads
// and writes.
struct TargetWordRecord {
    std::uint16_t dictionaryId = kNoDictionaryEntry;
    // Bits 0-7 the conjugation class code, bits 10-15 the form features.
    std::uint16_t targetPOS = 0;
    // Code bytes of the stem with its stem end: where the ending begins.
    std::uint16_t dictionaryWordLength = kUnknownStemLength;
    std::uint32_t sourcePOS = 0;
};

// A word of the current translation as analysis found it.
struct CurrentWordForm {
    std::string text;      // as it stands in the translation (Shift-JIS)
    std::string trailing;  // code that followed the matched ending
    std::int16_t formIndex = -1;
    std::uint16_t posWord = 0;
    std::uint16_t stemLength = kUnknownStemLength;
};

// The best entry so far while analysing.
struct ConjugationMatch {
    int endingLength = -1;
    int stemEndLength = -1;
    bool hasFeatures = false;
    bool preferred = false;
};

// Whether the text ends with tail, compared as whole characters.
bool EndsWithCharacters(std::string_view text, std::string_view tail);

// Tests one entry against a word split at its stem length (the code before and
// the code from there on); when it beats the best so far, updates it.
bool MatchConjugationEntry(const ConjugationEntry& entry, std::uint16_t posWord,
                           std::string_view stemCode, std::string_view endingText,
                           ConjugationMatch& best);

// The form number of an inflected word (Shift-JIS), or -1; base receives its
// dictionary form (the word itself when -1), trailing the code after the
// ending. tableKind is the class kind: 2 the verb table, 3 the adjectival.
int AnalyzeInflectedWord(std::string& base, std::string& trailing, std::string_view word,
                         const TargetWordRecord& record, int tableKind, CopulaMemory& copula);

// Where in a code word its base stem end begins, and how many leading
// characters of a new stem end to leave out there.
struct StemEndPlacement {
    std::size_t position = 0;
    std::size_t skip = 0;
    // When the word does not end with the base stem end: the full and short
    // texts of the diagnostic that reports it.
    std::string mismatch;
    std::string briefMismatch;
};
StemEndPlacement SynthesisStemEndPosition(std::string_view word, std::string_view baseStemEnd);

struct SynthesizedWord {
    std::string text;  // Shift-JIS
    std::string mismatch, briefMismatch;
};
// A dictionary translation (code: stem and the base stem end) in a form of its
// row, followed by the trailing code.
SynthesizedWord SynthesizeInflectedWord(std::string_view translation, const ConjugationTable& table,
                                        int row, int form, std::string_view trailing, int classCode,
                                        const CopulaMemory& copula);

// Letters and digits of a text in half or full width.
enum AlphanumericWidthMode : int { kWidthUnchanged = 0, kHalfWidth = 1, kFullWidth = 2 };
std::string ApplyAlphanumericWidth(std::string_view text, int mode);
// The ASCII letter or digit a full-width one (a Shift-JIS character) stands
// for; none for any other character.
std::optional<char> HalfWidthLatin(std::string_view character);

// The chosen translation of a word, as the dictionary model gives it.
struct AlternativeTranslation {
    std::string code;                    // the translation in code
    std::uint32_t conjugationClass = 0;  // a code above 255 counts as none
    std::uint32_t sourcePOS = 0;         // POS tag code of its fine part of speech
    std::uint16_t dictionaryNumber = 0;
};

// What the list of alternatives keeps for inflecting a choice.
struct AlternativeWordForms {
    std::vector<CurrentWordForm> currentWordForms;
    int alphanumericWidthMode = kWidthUnchanged;
};

const CurrentWordForm* FindCurrentWordForm(const AlternativeWordForms& forms,
                                           std::string_view currentWordText,
                                           const TargetWordRecord& current);

struct InflectedAlternative {
    std::optional<std::string> text;  // none without an alternative
    TargetWordRecord record;
    std::string mismatch, briefMismatch;
};
// The chosen alternative (none: the word is cleared) in the form of the
// current word.
InflectedAlternative InflectAlternative(std::string_view currentWordText,
                                        const TargetWordRecord& current,
                                        const AlternativeWordForms& forms,
                                        const AlternativeTranslation* alternative,
                                        const CopulaMemory& copula);

}  // namespace ej
