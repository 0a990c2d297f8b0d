// Client objects of a translation request: the source of the text, the sink of the translation
// and the progress callback. All are dual interfaces of the engines' type library.
#pragma once

#include "framework/translation_engine_interfaces.h"

inline constexpr IID IID_ITranslationSource = EngineFamilyIID(0x84);
inline constexpr IID IID_ITranslationSink = EngineFamilyIID(0x83);
inline constexpr IID IID_IFancyTranslationSink = EngineFamilyIID(0x4B);
inline constexpr IID IID_ISimpleTranslationProgress = EngineFamilyIID(0x70);
inline constexpr IID IID_IPOSSettingTranslationSource = EngineFamilyIID(0x60);

// Hands out the text in pieces from the start; an empty piece ends it.
struct ITranslationSource : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationSource;

    virtual HRESULT ReadCharacters(BSTR* data) = 0;

  protected:
    ~ITranslationSource() = default;
};

// A source whose every read is one sentence, with the parts of speech the user fixed on spans
// of it (three arrays of equal length: start, length, part-of-speech name).
struct IPOSSettingTranslationSource : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IPOSSettingTranslationSource;

    virtual HRESULT ReadSentence(BSTR* data, VARIANT* posSettingsArray_Start,
                                 VARIANT* posSettingsArray_Length,
                                 VARIANT* posSettingsArray_POS) = 0;

  protected:
    ~IPOSSettingTranslationSource() = default;
};

// Receives the translation as plain text.
struct ITranslationSink : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ITranslationSink;

    virtual HRESULT WriteCharacters(BSTR data) = 0;

  protected:
    ~ITranslationSink() = default;
};

// Receives one translated sentence with its word alignment; every array argument is a VARIANT
// holding a one-dimensional SAFEARRAY of 32-bit integers.
struct IFancyTranslationSink : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IFancyTranslationSink;

    virtual HRESULT WriteSentence(VARIANT sharedWordEntryArray_DictID,
                                  VARIANT sharedWordEntryArray_DictWordLen,
                                  VARIANT srcWordsArray_Start, VARIANT srcWordsArray_Length,
                                  VARIANT srcWordsArray_PartOfSpeech,
                                  VARIANT srcWordsArray_WhichSharedWordEntry,
                                  VARIANT trgWordsArray_Start, VARIANT trgWordsArray_Length,
                                  VARIANT trgWordsArray_PartOfSpeech,
                                  VARIANT trgWordsArray_WhichSharedWordEntry,
                                  LONG inputTextConsumed, BSTR outputText) = 0;

  protected:
    ~IFancyTranslationSink() = default;
};

// Hears how far a translation has come; NotificationFrequency is in seconds.
struct ISimpleTranslationProgress : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ISimpleTranslationProgress;

    virtual HRESULT get_NotificationFrequency(float* seconds) = 0;
    virtual HRESULT NoteBytesProcessed(LONG nCharacters) = 0;
    virtual HRESULT Done(LONG success) = 0;

  protected:
    ~ISimpleTranslationProgress() = default;
};
