// What the Alternate Word dialog shows and does, over a document: the word at the selection, the
// engine's alternatives of it as lines, and the acts of its buttons. The dialog's window is the
// editor's; tests put a scripted model in its place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/alternate_words.h"
#include "translation-editor/document/alternate_word_find_replace.h"

// One line of the list: the alternative's translation (and its source when that differs from
// the word's), and the display name of its dictionary (empty for none or a system dictionary).
struct AlternateWordLineParts {
    std::u16string text;
    std::u16string dictionary;
};

class AltWordDialogModel {
  public:
    virtual ~AltWordDialogModel() = default;
    virtual std::u16string SourceWord() = 0;
    virtual std::u16string Translation() = 0;
    virtual std::u16string PartOfSpeech() = 0;
    // The font language of the list.
    virtual std::u16string TranslationLanguage() = 0;
    // Prepared again each time (every alternative, duplicates too). A dictionary id the style
    // does not list throws.
    virtual std::vector<AlternateWordLineParts> Lines() = 0;
    virtual bool HasDictionaryBrowser() = 0;
    virtual bool CanInflectOtherWords() = 0;
    // The engine index of line i put into the sentence.
    virtual void Apply(int line) = 0;
    virtual void LookUp(std::optional<int> line) = 0;
    // The find and replace of line i's alternative, on the current word.
    virtual std::unique_ptr<AltWordFindReplace> MakeFindReplace(int line) = 0;
};

class TranslatorAssistantDoc;

// What the model needs of the window layer: part-of-speech names and the browser lookup.
struct AltWordDialogHooks {
    // The interface's name of a fine part of speech (control 1003).
    std::function<std::u16string(std::uint32_t pos)> posDisplayName;
    // The engine's own name of it, for the dictionary browser.
    std::function<std::u16string(std::uint32_t pos)> highLevelPOSName;
    std::function<void(const std::u16string& source, const std::u16string& translation,
                       const std::u16string& dictionary, const std::u16string& pos)>
        lookUp;
};

// Command 33101's model: none when the selection is not in one sentence or stands on no word.
// The word is selected in the view; a failing engine call is thrown.
std::unique_ptr<AltWordDialogModel> MakeAltWordDialogModel(TranslatorAssistantDoc& document,
                                                           AltWordDialogHooks hooks);

// The display name of a document dictionary id's dictionary for the list: empty for no
// dictionary and for a system dictionary of the style.
std::u16string AlternateWordDictionaryName(TranslatorAssistantDoc& document,
                                           std::uint32_t engineID);
