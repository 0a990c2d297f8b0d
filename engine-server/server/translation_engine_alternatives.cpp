// The engine's other translations of what a client already has translated: the alternative
// readings of a selected stretch of a sentence, and the dictionaries' other translations of one
// word.
#include <algorithm>
#include <climits>

#include "engine-server/frame/analysis_lock.h"
#include "engine-server/frame/engine_failure.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/pipeline/alt_translation_chain.h"
#include "engine-server/server/alternate_words_info.h"
#include "engine-server/server/engine_request.h"
#include "engine-server/server/translation_engine.h"

namespace {

// Clients pass "no selection" as -1 through the unsigned parameters.
std::ptrdiff_t SelectionOffset(UINT offset) { return static_cast<std::int32_t>(offset); }

}  // namespace

// ---- IAlternateWord3

HRESULT TranslationEngine::GenerateAlternateWords(BSTR origSrcSentence, UINT srcWordStart,
                                                  UINT srcWordEnd, UINT srcPOS, BSTR trgWord,
                                                  UINT trgPOS, UINT dictWordLen,
                                                  IDispatch** alternateWordsInfo) {
    if (!alternateWordsInfo) return E_POINTER;
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        // An end past the sentence takes the word to its end.
        std::u16string_view word = bstr_view(origSrcSentence);
        if (srcWordEnd < word.size()) word = word.substr(0, srcWordEnd);
        if (srcWordStart >= word.size()) return E_INVALIDARG;
        word = word.substr(srcWordStart);
        auto object = make_com<AlternateWordsInfoObject>(prefs.get(), word, srcPOS,
                                                         bstr_view(trgWord), trgPOS, dictWordLen);
        if (const std::size_t lost = object->LostCharacters()) {
            Variant count(static_cast<std::int32_t>(std::min<std::size_t>(lost, INT32_MAX)));
            ReportEngineWarning(errorInterface_.get(), EngineErrorCode::CharactersNotInCodePage,
                                &count);
        }
        *alternateWordsInfo = static_cast<IAlternateWordsInfo2*>(object.detach());
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

// ---- IAlternateTranslation2

HRESULT TranslationEngine::GenerateAlternates(IDispatch* translationSrc, IDispatch* translationSink,
                                              IDispatch* translationContext, UINT /*maxAlternates*/,
                                              UINT selStart, UINT selEnd,
                                              IDispatch* ErrorInterface) {
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        const CachedTarnicPrefsGetter getter(prefs.get(), ErrorInterface, false);
        const TranslationSettings settings = EngineRequestSettings(getter);
        const TranslationGateHolder gate(settings);
        std::lock_guard lock(AnalysisLock());
        if (!translationSrc || !translationSink) return E_INVALIDARG;
        const ChainPreferences preferences = EngineChainPreferences(getter);
        if (preferences.IsHTMLInput() || preferences.IsSGMLInput()) {
            SGMLZTEJAltTranslator chain(
                preferences, getter.Preferences(), EngineMarkupRequest(getter, translationContext),
                translationSrc, translationSink, nullptr, ErrorInterface, settings,
                SelectionOffset(selStart), SelectionOffset(selEnd));
            chain.Run();
        } else {
            ZTEJAltTranslationChain chain(preferences, translationSrc, translationSink, nullptr,
                                          settings, SelectionOffset(selStart),
                                          SelectionOffset(selEnd));
            chain.Run();
        }
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorInterface);
        return ReportEngineFailure(helper);
    }
}
