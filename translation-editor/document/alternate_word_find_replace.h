// Alternate words of one word of a translated sentence, prepared for the Alternate Word dialog,
// and the chosen alternative put into other occurrences of the same word of the document: one
// at a time (Find Next, Replace) or all at once (Replace All).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/alternate_words.h"
#include "translation-editor/document/word_at_selection.h"
#include "translation-editor/sentences/sentence_database.h"

class TranslatorAssistantDoc;

// The word of a shared word entry: the texts of its first source and first target range, its
// POS values, word length and dictionary id (the document's). Empty texts and zero numbers
// without a source or target range. Always enabled.
AlternateWordEntry MakeAlternateWordRecord(const SharedWordEntry& entry,
                                           const SentenceInfo& sentence);

// The alternatives the dialog or the submenu shows, and beside each its index in the engine's
// answer (the number that puts it into the sentence).
struct PreparedAlternateWords {
    std::vector<AlternateWordEntry> alternatives;
    std::vector<int> indexes;
};
// Each alternative inflected to fit the query word; those whose inflection is empty are left
// out, and with unique those whose inflection an earlier one already had. An alternative that
// fails is left out; a list that cannot be read keeps what was read.
PreparedAlternateWords PrepareAlternateWords(const AlternateWordsInfoHelper* info,
                                             const AlternateWordEntry& query, bool unique);

// One line of the dialog's list: the translation, " (source)" when the alternative's source
// differs from the query's, " {dictionary}" when it names one.
std::u16string AlternateWordLine(const AlternateWordEntry& alternative,
                                 const AlternateWordEntry& query,
                                 const std::u16string& dictionaryName);

// Find and replace of one word's occurrences with alternative k of it.
class AltWordFindReplace {
  public:
    static constexpr std::int64_t kNotFound = -1;

    AltWordFindReplace(TranslatorAssistantDoc& document, AlternateWordsInfoHelper alternatives,
                       AlternateWordEntry word, int alternative);

    const AlternateWordEntry& Word() const { return word_; }
    int Alternative() const { return alternative_; }
    // Alternative k's translation; empty when the engine's list is shorter or unreadable.
    std::u16string AlternativeTranslation() const;
    // The document source offset of the word found last; kNotFound when none.
    std::int64_t FoundPosition() const { return found_; }
    void SetFoundPosition(std::int64_t position) { found_ = position; }
    // Puts the found position on the word of a selection (the dialog opens on it).
    void SetFoundPositionToSelection(const SentenceSelection& selection);

    // The next occurrence from a source offset: the word is selected on both sides and its
    // position kept. With wrap the search goes on once from the first sentence; wrapped tells
    // whether it did. An empty translation matches any translation.
    bool FindFrom(bool wrap, std::int64_t position, const std::u16string& translation,
                  bool* wrapped = nullptr);
    // Find Next: from the selection when nothing was found yet, else after the last found word.
    // False (and a beep for the caller) without a match; the found position stays.
    bool FindNext(bool stopAtEnd, bool matchTranslation);
    // The found word's sentence gets its translation regenerated with the alternative in place;
    // the found position is cleared. False when there is nothing found to replace.
    bool Replace();
    // Every occurrence from the start of the document, once each: the search stops when it comes
    // round to where it began. The number of replacements.
    int ReplaceAll(bool matchTranslation);

  private:
    TranslatorAssistantDoc& document_;
    AlternateWordsInfoHelper alternatives_;
    AlternateWordEntry word_;
    int alternative_;
    std::int64_t found_ = kNotFound;
};
