// The engine's answer to GenerateAlternateWords: the alternatives the dictionaries of a style
// hold for one word, collected once by the analysis core's alternative-word list, which the
// object keeps for inflecting, matching, learning and switching off choices afterwards.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ej-engine/generation/alternative_words.h"
#include "engine-server/frame/chain_dictionaries.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/server/code_page_stand_ins.h"
#include "framework/alternate_words_info_interface.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"

// One collected alternative.
struct AlternateWord {
    std::u16string sourceText;
    std::u16string targetText;
    std::uint32_t sourcePOS = 0;  // the five reported values packed
    std::uint32_t targetPOS = 0;
    std::uint32_t dictionaryWordLength = 0;
    std::uint16_t dictionaryNumber = 0;
    bool enabled = false;
    std::optional<ej::AlternativeHandlePair> entry;
};

// The fine source part of speech from the five values the list reports: the fifth in bits 0-1,
// the fourth in bits 2-3, the third in bits 4-7, the second in bits 8-10, the first from bit 11.
std::uint32_t PackSourcePOS(const ej::SourceFormDescriptor& form);

// Compares two grammar symbol names from their first ASCII letter on, as signed bytes: -1, 0 or
// 1; 0 when either has no letter.
int CompareGrammarSymbolNames(std::uint32_t a, std::uint32_t b);

class AlternateWordsInfoObject final
    : public DispatchObject<AlternateWordsInfoObject, IAlternateWordsInfo2> {
  public:
    // Looks the word up in the style's dictionaries (narrow texts are code page 932).
    AlternateWordsInfoObject(IDispatch* preferences, std::u16string_view word, UINT srcPOS,
                             std::u16string_view trgWord, UINT trgPOS, UINT dictWordLen);
    static const DispatchTable<AlternateWordsInfoObject>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<AlternateWordsInfoObject, IAlternateWordsInfo2>();
    }

    HRESULT get_count(UINT* count) override;
    HRESULT GetSrcText(int idx, BSTR* text) override;
    HRESULT GetTrgText(int idx, BSTR* text) override;
    HRESULT GetSrcPOS(int idx, UINT* pos) override;
    HRESULT GetTrgPOS(int idx, UINT* pos) override;
    HRESULT GetDictID(int idx, UINT* dictID) override;
    HRESULT GetDictWordLen(int idx, UINT* dictWordLen) override;
    HRESULT GetEnabled(int idx, LONG* enabled) override;
    HRESULT SimpleGenerateChosenInflection(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT trgPOS,
                                           UINT dictWordLen, int idx, BSTR* resultTrgText,
                                           UINT* resultSrcPOS, UINT* resultTrgPOS,
                                           UINT* resultDictWordLen, UINT* resultDictID) override;
    HRESULT FancyGenerateChosenInflection(
        BSTR srcSentence, int srcWordStart, int srcWordEnd, VARIANT* sharedWordEntryArray_DictID,
        VARIANT* sharedWordEntryArray_DictWordLen, VARIANT* srcWordsArray_Start,
        VARIANT* srcWordsArray_Length, VARIANT* srcWordsArray_PartOfSpeech,
        VARIANT* srcWordsArray_WhichSharedWordEntry, int idx, BSTR* translationSentence,
        VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
        VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) override;
    HRESULT CheckWordMatches(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen,
                             LONG matchAnyTranslation, LONG matchCaseExactly,
                             LONG* result) override;
    HRESULT LearnChoice(int idx) override;
    HRESULT EnableAlternate(int idx, LONG enabled) override;

    // Characters that code page 932 lacks and that found no stand-in, so became "?".
    std::size_t LostCharacters();

  private:
    struct Inflection {
        std::u16string text;
        std::uint32_t targetPOS = 0;
        std::uint32_t dictionaryWordLength = 0;
        std::uint32_t dictionaryID = 0;
    };

    bool InRange(int idx) const {
        return static_cast<unsigned>(idx) < static_cast<unsigned>(alternatives_.size());
    }
    std::uint32_t DictionaryID(std::uint16_t number) const;
    // The earlier-sorting alternative of the same fine part of speech that stands in for idx.
    std::size_t FindRepresentativeAlternate(std::size_t idx) const;
    Inflection GenerateChosenInflection(std::u16string_view trgWord, UINT srcPOS, UINT trgPOS,
                                        UINT dictWordLen, std::size_t idx);
    std::u16string PreferenceText(std::u16string_view name) const;
    // Narrow texts of the list are code page 932; a character it lacks goes as a stand-in and
    // comes back as itself. Under sessionLock_ once the list is made.
    std::string Narrow(std::u16string_view text);
    std::u16string Wide(std::string_view text) const;

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    ComPtr<IDispatch> preferences_;
    std::vector<AlternateWord> alternatives_;
    // The list remembers the forms it has matched, and enabled flags change: one caller at a
    // time.
    std::mutex sessionLock_;
    CodePageStandIns standIns_;
    std::optional<ej::AlternativeWordList> session_;
};
