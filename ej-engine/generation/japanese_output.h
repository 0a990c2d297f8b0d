// The Japanese text of a translated sentence: the tree is written in order,
// each word converted from the internal code to Shift-JIS, with the blanks
// its neighbours need, names in Japanese, English or both as the settings
// say, and every node stamped with the byte range of its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/lexical/word_lookup_result.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// Values of the proper-noun setting: names in English, in Japanese, or
// (any other value) in Japanese with the English in parentheses.
inline constexpr std::uint16_t kProperNounsEnglish = 11;
inline constexpr std::uint16_t kProperNounsJapanese = 12;
inline constexpr std::uint16_t kProperNounsBoth = 13;

// The translation-style settings that steer the output.
struct JapaneseOutputSettings {
    std::uint16_t properNouns = kProperNounsBoth;
    bool showArts = false;
    int digitTranslation = 0;  // 0 as written, 1 half width, 2 full width
};

// The text (Shift-JIS) of the tree; sets targetStart and targetEnd on every
// node, and may add children carrying English words.
std::string WriteJapaneseSentence(JapaneseTreeNode& root, const WordLookupResults& tokens,
                                  const JapaneseOutputSettings& settings);

// The English word itself, braced, that the output writes for a word whose
// translation only spells it in full-width letters and digits (ＨＴＭＬ for
// HTML, ｌ for l: in the English word's own case), and for an acronym (a noun
// in capitals in a text that is not all capitals), which program texts keep
// as it is rather than spell out (ICC, not 国際刑事裁判所); none for other
// words.
class SourceSpellings {
  public:
    explicit SourceSpellings(const WordLookupResults& tokens);
    std::optional<std::string> Of(const JapaneseTreeNode& node) const;

  private:
    const WordLookupResults& tokens_;
    const bool hasLowerCase_;
};

// A translation (internal code) with its Latin letters and digits as the
// output writes them: full-width ones in half width, as program texts write
// them (１０進数 as 10進数), unless the style (digitTranslation) writes numbers
// in full width.
std::string WithWrittenLatinWidth(std::string_view word, int digitTranslation);

// The Japanese words of the node's subtree equal the English words of its
// span, white space aside.
bool SourceEqualsTranslation(const JapaneseTreeNode& node, const WordLookupResults& tokens);
// A word node whose entry's headword is exactly "(capseq)".
bool IsCapseqEntry(const JapaneseTreeNode& node);
// The session's own dictionaries and the number for no dictionary.
bool IsTemporaryDictionary(const Dictionary_EX& dictionary);
// Non-empty, and only ASCII and full-width digits and Latin letters.
bool IsLatinOnlyText(std::string_view text);

}  // namespace ej
