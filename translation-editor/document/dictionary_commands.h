// The document commands that reach the companion programs of the document's engine: the
// dictionary browser (look the selected word up, browse), the user-dictionary editor (add the
// selected word, edit a dictionary), the example-sentence editor (add the selected sentence
// pairs, edit a file) and the translation options on a named panel.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine_spec_ref.h"
#include "platform/com/comptr.h"
#include "translation-editor/sentences/sentence_database.h"

class TranslatorAssistantDoc;
struct DictionaryBrowserInterfaces;

namespace dictionary_command {
inline constexpr int kTranslationOptions = 5010;
inline constexpr int kDictionariesPanel = 5011;
inline constexpr int kLastOptionsPanel = 5017;
inline constexpr int kAddWordToUD = 30301;
inline constexpr int kAddSentencesToTMA = 30401;
inline constexpr int kEditUD = 30601;
inline constexpr int kEditTMA = 30701;
// Each list command's range holds 99 ids.
inline constexpr int kListRange = 99;
inline constexpr int kDictionaryLookup = 33001;
inline constexpr int kBrowseDictionaries = 33002;
}  // namespace dictionary_command

// The panel of an options command (5011 to 5017); null for 5010 and other ids.
const char* OptionsPanelName(int id);

// Set while a command activates the dictionary browser: the main window does not hide or close
// the browser when it loses the activation meanwhile.
bool IsActivatingDictionaryBrowser();

// The word at the selection, as the dictionary commands hand it on.
struct SelectedWordInfo {
    bool isWord = false;  // the selection designates a word
    std::u16string source, translation, dictionary, partOfSpeech;
};

// The word under the selection of one sentence, from its word entry (the translation's entry
// for a selection in the translation): its texts, its dictionary's name in the document and its
// part of speech by the given namer. Selected text without an entry is a word of its own.
SelectedWordInfo GetSelectedWordInfo(TranslatorAssistantDoc& document,
                                     const std::function<std::u16string(std::uint32_t)>& posName);

class DictionaryCommands {
  public:
    explicit DictionaryCommands(TranslatorAssistantDoc& document);

    void OnDictionaryLookup();
    void OnBrowseDictionaries();
    void LookUpInDictionaryBrowser(const std::u16string& source, const std::u16string& translation,
                                   const std::u16string& dictionaryName,
                                   const std::u16string& partOfSpeech);
    void OnAddWordToUD(int id);
    void OnAddSentencesToTMA(int id);
    void OnEditUD(int id);
    void OnEditTMA(int id);
    void OnTranslationOptionsPanel(int id);

    bool CanLookUp();
    // The browser there is, when this document becomes the active one, takes its engine and
    // style and names this program in its title; failures are ignored. With force, a browser
    // is made when there is none.
    void RetargetBrowser(bool force = false);
    // False for an id of no command here.
    bool OnCommand(int id);
    std::optional<bool> IsCommandEnabled(int id);

    // The user-dictionary and example-sentence files of the style, without "file:///".
    std::vector<std::u16string> UserDictionaryPaths();
    std::vector<std::u16string> TMAPaths();
    // The selected sentence pairs whose source and translation are both there.
    void SelectedSentencePairs(std::vector<std::u16string>& sources,
                               std::vector<std::u16string>& translations);

    // The shell's parts: the options editor on a panel (null for its first page); whether a
    // panel is offered; the word at the selection; the entry editor of a new user-dictionary
    // word (path, word); the example-sentence editor of a file.
    std::function<void(const char* panel)> editTranslationOptions;
    std::function<bool(const char* panel)> isPanelSupported;
    std::function<SelectedWordInfo()> selectedWord;
    std::function<void(const std::u16string& path, const SelectedWordInfo& word)> addWordToUD;
    std::function<ComPtr<IDispatch>(const std::u16string& path)> openTMAEditor;
    // The document's engine specification and the style's file lists, unless replaced.
    std::function<TranslationEngineSpecRef()> engineSpecification;
    std::function<std::vector<std::u16string>()> userDictionaries, tmaFiles;
    // The wait for the browser's window: up to tries checks, the window's events served for a
    // step between two.
    int waitTries = 30;
    std::chrono::milliseconds waitStep{500};

  private:
    // Serves the events while waiting until the browser shows its window or dies.
    void WaitForBrowserWindow();
    TranslationEngineSpecRef EngineSpecification();
    // The browser made or brought up to date for the document.
    DictionaryBrowserInterfaces PrepareBrowser();
    void ShowAlert(bool error, const char16_t* english, const char16_t* japanese);

    TranslatorAssistantDoc& document_;
};
