// What the Undefined Words and All Undefined Words dialogs know of a document and do to it: the
// word shown, its replacement in the source text, the list of every undefined word the scan
// found, and the scan's progress in the caption. The dialogs are modeless, so the document may
// have changed since a word was found: a replacement is made only while the text there is still
// that word.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "translation-editor/sentences/sentence_database.h"

class TranslatorAssistantDoc;

// The document as the two dialogs reach it through the view they are bound to.
class UndefinedWordsOwner {
  public:
    virtual ~UndefinedWordsOwner() = default;
    virtual SentenceDatabase& Sentences() = 0;
    // Whether the engine scans for undefined words; throws when it cannot be asked.
    virtual bool CanScanForUndefinedWords() = 0;
    // The user dictionaries of the document's style and the name each is shown by.
    virtual std::vector<std::string> UserDictionaries() = 0;
    virtual std::u16string DictionaryDisplayName(const std::string& dictionary) = 0;
    virtual void FindNextUndefinedWord() = 0;
    // The user-dictionary editor of the dictionary shown with the word being added; failures
    // are thrown.
    virtual void AddWordToUserDictionary(const std::string& dictionary,
                                         const std::u16string& word) = 0;
    // Alert 304 that there is no user dictionary, then the dictionaries' options panel.
    virtual void NoUserDictionary() = 0;
    virtual void ShowSentence(std::size_t index) = 0;
    virtual void SelectSourceRange(std::size_t sentence, std::size_t start, std::size_t end) = 0;
};

// The owner over a document and its window layer; the shell opens the translation options on a
// panel.
std::unique_ptr<UndefinedWordsOwner> MakeUndefinedWordsOwner(
    TranslatorAssistantDoc& document, std::function<void(const char*)> editTranslationOptions);

// Replaces [start, end) of the source text with the replacement while that range still holds
// the word; the text stores' command handlers are told. False (nothing changed) otherwise.
bool ReplaceUndefinedWord(SentenceDatabase& database, std::size_t start, std::size_t end,
                          std::u16string_view word, std::u16string_view replacement);

struct UndefinedWordItem {
    std::u16string word;
    std::uint32_t sentenceIndex = 0;
    std::uint32_t start = 0;  // in the sentence's source text
};

// The All Undefined Words dialog's list and caption.
class AllUndefinedWordsList {
  public:
    const std::vector<UndefinedWordItem>& Items() const { return items_; }
    // Every undefined word of every sentence, in document order.
    void Rebuild(const SentenceDatabase& database);
    void Clear() { items_.clear(); }
    // The item's word in the source becomes the text; an empty text, a bad index or a source
    // that no longer holds the word there changes nothing (false).
    bool Rename(SentenceDatabase& database, std::size_t index, std::u16string_view text);
    // Marks the listed sentences for the undefined-word scan, but not those still waiting for
    // their sentence-end scan.
    void RescanListedSentences(SentenceDatabase& database) const;

    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }
    const std::u16string& Caption() const { return caption_; }
    void StartScanProgress(std::uint32_t total) {
        progressTotal_ = total;
        progressCount_ = 0;
    }
    // The caption while the scan moves to a sentence: "caption [k / n]" while a scan of more than
    // one sentence runs, the caption itself otherwise.
    std::u16string AdvanceScanProgress(std::int64_t sentenceIndex);

  private:
    std::vector<UndefinedWordItem> items_;
    std::u16string caption_;
    std::uint32_t progressCount_ = 0, progressTotal_ = 0;
};
