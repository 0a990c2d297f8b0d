// Client side of an engine's alternative words: the other translations of one word of a
// sentence, read into plain values, and a chosen one inflected (and learnt) by the engine.
// Every failing HRESULT is thrown as HResultError with that value; a missing interface throws
// E_NOINTERFACE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/alternate_words_info_interface.h"
#include "framework/document-model/shared_word_entry.h"
#include "platform/com/comptr.h"

// One alternative, also the description of a word handed to the engine.
struct AlternateWordEntry {
    std::u16string sourceText;
    std::u16string targetText;
    std::int32_t sourcePos = 0;
    std::int32_t targetPos = 0;
    std::int32_t dictWordLen = 0;
    std::int32_t dictId = 0;
    bool enabled = false;

    friend bool operator==(const AlternateWordEntry&, const AlternateWordEntry&) = default;
};

// The list of alternatives the engine returned for one word.
class AlternateWordsInfoHelper {
  public:
    // Takes a reference to the list object and asks it for IAlternateWordsInfo2.
    explicit AlternateWordsInfoHelper(IUnknown* list);

    UINT GetCount() const;
    AlternateWordEntry GetEntry(int index) const;
    std::vector<AlternateWordEntry> GetAllEntries() const;

    // Alternative index in the form of word; learn also tells the engine it was chosen.
    AlternateWordEntry SimpleGenerateChosenInflection(const AlternateWordEntry& word, int index,
                                                      bool learn) const;
    AlternateWordEntry GenerateChosenInflection(const AlternateWordEntry& word, int index,
                                                bool learn) const {
        return SimpleGenerateChosenInflection(word, index, learn);
    }

    // Alternative index put into a translated sentence: the engine rewrites the translation and
    // the alignment record in place. Without IAlternateWordsInfo2 it throws E_INVALIDARG when no
    // source word of the record covers wordStart, else E_NOINTERFACE.
    void FancyGenerateChosenInflection(const std::u16string& sentence, int wordStart, int wordEnd,
                                       SharedWordEntries* alignment, std::u16string* translation,
                                       int index, bool learn) const;

    bool CheckWordMatches(const AlternateWordEntry& word, bool matchAnyTranslation,
                          bool matchCaseExactly) const;

  private:
    IAlternateWordsInfo2& Info() const;

    ComPtr<IUnknown> list_;
    ComPtr<IAlternateWordsInfo2> info_;
};

// An engine object asked for the alternatives of one word of a sentence.
class AlternateWordRef {
  public:
    // Takes a reference to the engine object and asks it for IAlternateWord3.
    explicit AlternateWordRef(IUnknown* engine);

    // The word is located by the first occurrence of its source text in the sentence; a word
    // that does not occur goes out with start -1.
    AlternateWordsInfoHelper GenerateAlternateWordsInSentence(const std::u16string& sentence,
                                                              const AlternateWordEntry& word) const;
    AlternateWordsInfoHelper GenerateAlternateWords(const std::u16string& sentence,
                                                    const AlternateWordEntry& word, int start,
                                                    int end) const;

  private:
    ComPtr<IUnknown> engine_;
    ComPtr<IAlternateWord3> alternateWord_;
};
