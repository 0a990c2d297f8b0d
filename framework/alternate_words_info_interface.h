// The object GenerateAlternateWords returns: the other translations the dictionaries hold for one
// word of a translated sentence, and what a client does with a chosen one.
#pragma once

#include "framework/translation_engine_interfaces.h"

// Every method that takes idx answers E_INVALIDARG for an index outside the list (a negative one
// included) and then writes no out parameter.
struct IAlternateWordsInfo2 : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IAlternateWordsInfo2;
    virtual HRESULT get_count(UINT* count) = 0;
    virtual HRESULT GetSrcText(int idx, BSTR* text) = 0;
    virtual HRESULT GetTrgText(int idx, BSTR* text) = 0;
    virtual HRESULT GetSrcPOS(int idx, UINT* pos) = 0;
    virtual HRESULT GetTrgPOS(int idx, UINT* pos) = 0;
    virtual HRESULT GetDictID(int idx, UINT* dictID) = 0;
    virtual HRESULT GetDictWordLen(int idx, UINT* dictWordLen) = 0;
    virtual HRESULT GetEnabled(int idx, LONG* enabled) = 0;
    // Alternative idx in the form of the current target word trgWord.
    virtual HRESULT SimpleGenerateChosenInflection(BSTR srcWord, UINT srcPOS, BSTR trgWord,
                                                   UINT trgPOS, UINT dictWordLen, int idx,
                                                   BSTR* resultTrgText, UINT* resultSrcPOS,
                                                   UINT* resultTrgPOS, UINT* resultDictWordLen,
                                                   UINT* resultDictID) = 0;
    // Alternative idx put into a whole translated sentence with its word alignment (the arrays of
    // the fancy sink), which is rewritten in place.
    virtual HRESULT FancyGenerateChosenInflection(
        BSTR srcSentence, int srcWordStart, int srcWordEnd, VARIANT* sharedWordEntryArray_DictID,
        VARIANT* sharedWordEntryArray_DictWordLen, VARIANT* srcWordsArray_Start,
        VARIANT* srcWordsArray_Length, VARIANT* srcWordsArray_PartOfSpeech,
        VARIANT* srcWordsArray_WhichSharedWordEntry, int idx, BSTR* translationSentence,
        VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
        VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) = 0;
    virtual HRESULT CheckWordMatches(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT trgPOS,
                                     UINT dictWordLen, LONG matchAnyTranslation,
                                     LONG matchCaseExactly, LONG* result) = 0;
    virtual HRESULT LearnChoice(int idx) = 0;
    virtual HRESULT EnableAlternate(int idx, LONG enabled) = 0;

  protected:
    ~IAlternateWordsInfo2() = default;
};
#define ZT_IAlternateWordsInfo2_MEMBERS(M)                                                         \
    M(get_count, 101, retval(VT_UI4))                                                              \
    M(GetSrcText, 111, in(VT_INT), retval(VT_BSTR))                                                \
    M(GetTrgText, 112, in(VT_INT), retval(VT_BSTR))                                                \
    M(GetSrcPOS, 113, in(VT_INT), retval(VT_UI4))                                                  \
    M(GetTrgPOS, 114, in(VT_INT), retval(VT_UI4))                                                  \
    M(GetDictID, 115, in(VT_INT), retval(VT_UI4))                                                  \
    M(GetDictWordLen, 116, in(VT_INT), retval(VT_UI4))                                             \
    M(GetEnabled, 117, in(VT_INT), retval(VT_I4))                                                  \
    M(SimpleGenerateChosenInflection, 121, in(VT_BSTR), in(VT_UI4), in(VT_BSTR), in(VT_UI4),       \
      in(VT_UI4), in(VT_INT), out(VT_BSTR), out(VT_UI4), out(VT_UI4), out(VT_UI4), out(VT_UI4))    \
    M(FancyGenerateChosenInflection, 122, in(VT_BSTR), in(VT_INT), in(VT_INT), in_out(VT_VARIANT), \
      in_out(VT_VARIANT), in_out(VT_VARIANT), in_out(VT_VARIANT), in_out(VT_VARIANT),              \
      in_out(VT_VARIANT), in(VT_INT), in_out(VT_BSTR), in_out(VT_VARIANT), in_out(VT_VARIANT),     \
      in_out(VT_VARIANT), in_out(VT_VARIANT))                                                      \
    M(CheckWordMatches, 123, in(VT_BSTR), in(VT_UI4), in(VT_BSTR), in(VT_UI4), in(VT_UI4),         \
      in(VT_I4), in(VT_I4), retval(VT_I4))                                                         \
    M(LearnChoice, 131, in(VT_INT))                                                                \
    M(EnableAlternate, 132, in(VT_INT), in(VT_I4))
ZT_DESCRIBE_INTERFACE(IAlternateWordsInfo2, ZT_IAlternateWordsInfo2_MEMBERS);
