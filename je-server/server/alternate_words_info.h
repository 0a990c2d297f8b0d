// The Japanese-to-English engine's answer to GenerateAlternateWords: the
// English words the engine could have used for one Japanese word, kept for
// putting a choice into the sentence and for learning it.
#pragma once

#include <string>
#include <vector>

#include "engine-server/frame/engine_module.h"
#include "framework/alternate_words_info_interface.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"

namespace je {

class AlternateWordsInfoObject final
    : public DispatchObject<AlternateWordsInfoObject, IAlternateWordsInfo2> {
  public:
    // Asks the engine for the candidates of the word at wordStart of translation
    // translationIndex; element 0 is the word used now.
    AlternateWordsInfoObject(IDispatch* preferences, std::u16string sentence, int wordStart,
                             int translationIndex);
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
    // The engine inflects nothing: the choice is used as it is.
    HRESULT SimpleGenerateChosenInflection(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT trgPOS,
                                           UINT dictWordLen, int idx, BSTR* resultTrgText,
                                           UINT* resultSrcPOS, UINT* resultTrgPOS,
                                           UINT* resultDictWordLen, UINT* resultDictID) override;
    // Everything given is checked before any of it is replaced; a refused call leaves it.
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
    // Learnt against the translation the candidates came from.
    HRESULT LearnChoice(int idx) override;
    HRESULT EnableAlternate(int idx, LONG enabled) override;

  private:
    bool InRange(int idx) const {
        return idx >= 0 && static_cast<std::size_t>(idx) < candidates_.size();
    }

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    ComPtr<IDispatch> preferences_;
    std::vector<WordCandidate> candidates_;
    std::u16string sentence_;
    int wordStart_;
    int translationIndex_;
};

}  // namespace je
