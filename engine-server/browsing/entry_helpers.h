// The entry editor's helpers: English inflected forms, and the postposition
// menus that belong to a Japanese translation's part of speech and sub-type.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/browsing/entry_vocabulary.h"
#include "framework/dictionary_browsing_interfaces.h"

// The editor's vocabulary of one request, decoded to the codes of a menu key.
struct EditorMenuKey {
    int partOfSpeech = 0;  // 1 Adjective ... 7 Prepositional Phrase
    int verbSubType = 0;   // 0 to 9
    int prepositionType = 0;
    int adjectiveSubType = 0;
};

// Decodes the four editor values; readAll decodes every one whatever the part
// of speech, else only the one the part of speech uses. A value outside the
// vocabulary throws HResultError(E_INVALIDARG).
EditorMenuKey DecodeEditorMenuKey(std::u16string_view pos, std::u16string_view verbSubType,
                                  std::u16string_view prepositionType,
                                  std::u16string_view adjSubtype, bool readAll);

// The kana postpositions that may follow a translation of that key: list A,
// list B or nothing.
NameList KanaPostpositionMenu(const EditorMenuKey& key);

// How many postpositions an entry of that part of speech and sub-type needs.
int ExpectedPostpositionCount(const EditorMenuKey& key);

// The morphology's form number of an inflection name (2 for names it lacks).
int InflectionCodeOf(std::u16string_view inflection);

// The English form of a word for an inflection name, by the morphology over
// the built-in system dictionary (or rules alone when it cannot be opened).
// A word the engine cannot read (EngineCanReadText) throws
// HResultError(E_INVALIDARG), as the guess below does.
std::u16string InflectEnglishWord(std::u16string_view word, std::u16string_view inflection);

struct PartOfSpeechGuess {
    std::u16string partOfSpeech;  // "Adjective", "Adverb", "Noun" or "Verb"
    std::u16string baseForm;      // empty when the morphology gives none
};
PartOfSpeechGuess GuessPartOfSpeech(std::u16string_view word);

// The Japanese parts of speech a translation may take for an editor key.
struct JapanesePOSChoices {
    LONG choice = 0;  // a JPOSChoices value
    NameList texts;   // only for eJPOSChoices_OK
};
JapanesePOSChoices JapanesePOSChoicesFor(const EditorMenuKey& key, std::u16string_view japanese);
