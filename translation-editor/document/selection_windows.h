// What the windows that follow the selection show of it: the state counts of the selected
// sentences (Sentence Properties) and where the selected word's translation came from (Word
// Properties), the settings the Sentence Properties window applies, and the text the
// back-translation window translates back.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "translation-editor/document/sentence_properties.h"
#include "translation-editor/sentences/sentence_database.h"

class AltSentenceChooserClient;
class FuzzyEditorClient;
class TranslatorAssistantDoc;

// The counters over the selected sentences; all zero without a selection.
SentenceFlagCounts CountSentenceProperties(const SentenceDatabase& database,
                                           const SentenceSelection& selection);
// Each settable box of the window: a count of 0 clears the bit on every selected sentence, a
// count equal to the total sets it, any other count leaves each sentence as it is. True when
// Locked or BookMarked changed on a sentence (the view repaints then).
bool ApplySentenceProperties(SentenceDatabase& database, const SentenceSelection& selection,
                             const SentenceFlagCounts& counts);

// Source POS values of whole-sentence matches from an example file: the match kinds, and 65002
// plus the percentage of a fuzzy match.
inline constexpr std::int32_t kFuzzyMatchBase = 65002;

// What the Word Properties record needs beyond the document; each has a default over the
// document's engine and style.
struct WordPropertiesSources {
    std::function<std::string(std::uint32_t pos)> posDisplayName;
    std::function<std::vector<std::string>()> styleDictionaries;
    std::function<bool(const std::string& name)> isTMAFile;
    std::function<std::u16string(const std::string& name)> displayName;
};

// The record of the word under the selection; empty but for the languages when the selection
// is not one word with one source and one target range. Failures give the empty record.
WordPropertiesRecord GetWordProperties(TranslatorAssistantDoc& document,
                                       const WordPropertiesSources& sources = {});

// The translations of the selected sentences joined, trimmed, for the back-translation window;
// empty while one of them waits for its sentence-end scan; none without a selection.
std::optional<std::u16string> BackTranslationText(const SentenceDatabase& database,
                                                  const SentenceSelection& selection);

// While the All Undefined Words window shows (and the user is not in it), a caret in a sentence's
// source has that sentence scanned for undefined words again.
void MarkCurrentSentenceForUndefinedWordScan(SentenceDatabase& database,
                                             const SentenceSelection& selection, bool listVisible,
                                             bool listHasFocus);

// The windows the document's idle step keeps in step with the selection; a missing one is not
// there. Each update swallows its failures: a window that fails keeps what it showed.
struct SelectionDependentWindows {
    std::function<void(const SentenceFlagCounts&)> sentenceProperties;
    std::function<void(const WordPropertiesRecord&)> wordProperties;
    std::function<void()> bindUndefinedWordsDialog;
    std::function<bool()> listVisible, listHasFocus;
    std::function<void()> rebuildList;
    // Only while the back-translation window shows.
    std::function<bool()> backTranslationVisible;
    std::function<void(const std::u16string&)> backTranslation;
    // The process's companion applets; none when the program has none.
    AltSentenceChooserClient* chooser = nullptr;
    FuzzyEditorClient* fuzzyEditor = nullptr;
    WordPropertiesSources sources;
    // Set when the chooser waited for the sentence's translation context: the next step serves
    // it again.
    bool chooserRetry = false;
};

// The chooser, while its window shows, gets the sentence of a selection in one settled sentence
// (its text, context and part-of-speech settings with CR LF line ends, the selected range moved
// along), else an empty request. False when the sentence's context is not built yet.
bool UpdateAltSentenceChooserSelection(TranslatorAssistantDoc& document,
                                       AltSentenceChooserClient& chooser);
// The fuzzy-match editor, while its window shows, gets the source of a selection in one settled
// sentence, else an empty text.
void UpdateFuzzyEditorSelection(TranslatorAssistantDoc& document, FuzzyEditorClient& editor);

// The idle step: after a selection change (the document's idle-update flag) the properties
// windows, the undefined-word dialog's binding and, while no background work runs, the
// back-translation text; after the undefined-word scan, the list of all undefined words.
// sentenceEdited: the selection's sentence was edited since the last step.
void UpdateSelectionDependentWindows(TranslatorAssistantDoc& document,
                                     SelectionDependentWindows& windows,
                                     bool sentenceEdited = false);
