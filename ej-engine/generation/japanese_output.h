// The Japanese text of a translated sentence: the tree is written in order,
// each word converted from the internal code to Shift-JIS, with the blanks
// its neighbours need, names in Japanese, English or both as the settings
// say, and every node stamped with the byte range of its text.
#pragma once

#include <cstdint>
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
