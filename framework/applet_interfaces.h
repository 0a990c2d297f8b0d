// The companion applets' interfaces: the alternate-sentence chooser and the fuzzy-match editor
// as the editor drives them, the notifiers through which they hand the chosen sentence back, and
// the preferences editor's notifier. Window handles cross as 32-bit values, 0 for none.
#pragma once

#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

inline constexpr IID IID_IAlternateSentenceChooser3 = EngineFamilyIID(0x21);
inline constexpr IID IID_IAlternateSentenceChooserNotifier = EngineFamilyIID(0x22);
inline constexpr IID IID_IFuzzyEditor2 = EngineFamilyIID(0x50);
inline constexpr IID IID_IFuzzyEditorNotifier = EngineFamilyIID(0x51);
inline constexpr IID IID_IPreferencesEditorNotifier = EngineFamilyIID(0x66);

// The window members both applets share (dispatch ids 0x6f, 0x83 to 0x86, 0x97 to 0x9b).
#define ZT_APPLET_WINDOW_METHODS                            \
    virtual HRESULT Select() = 0;                           \
    virtual HRESULT get_WindowVisible(LONG* visible) = 0;   \
    virtual HRESULT put_WindowVisible(LONG visible) = 0;    \
    virtual HRESULT get_WindowTitle(BSTR* title) = 0;       \
    virtual HRESULT put_WindowTitle(BSTR title) = 0;        \
    virtual HRESULT get_ParentWindow(LONG* parentHWnd) = 0; \
    virtual HRESULT put_ParentWindow(LONG parentHWnd) = 0;  \
    virtual HRESULT get_HelpFilePath(BSTR* path) = 0;       \
    virtual HRESULT put_HelpFilePath(BSTR path) = 0;        \
    virtual HRESULT get_WindowRectX(INT* pos) = 0;          \
    virtual HRESULT get_WindowRectY(INT* pos) = 0;          \
    virtual HRESULT get_WindowRectWidth(INT* pos) = 0;      \
    virtual HRESULT get_WindowRectHeight(INT* pos) = 0;     \
    virtual HRESULT SetWindowRect(INT x, INT y, INT width, INT height) = 0;
#define ZT_APPLET_WINDOW_MEMBERS(M)              \
    M(Select, 0x6f)                              \
    M(get_WindowVisible, 0x83, retval(VT_I4))    \
    M(put_WindowVisible, 0x83, in(VT_I4))        \
    M(get_WindowTitle, 0x84, retval(VT_BSTR))    \
    M(put_WindowTitle, 0x84, in(VT_BSTR))        \
    M(get_ParentWindow, 0x85, retval(VT_I4))     \
    M(put_ParentWindow, 0x85, in(VT_I4))         \
    M(get_HelpFilePath, 0x86, retval(VT_BSTR))   \
    M(put_HelpFilePath, 0x86, in(VT_BSTR))       \
    M(get_WindowRectX, 0x97, retval(VT_I4))      \
    M(get_WindowRectY, 0x98, retval(VT_I4))      \
    M(get_WindowRectWidth, 0x99, retval(VT_I4))  \
    M(get_WindowRectHeight, 0x9a, retval(VT_I4)) \
    M(SetWindowRect, 0x9b, in(VT_I4), in(VT_I4), in(VT_I4), in(VT_I4))

// Lists alternative translations of one sentence (or of a selected part) and reports the one
// the user picks through the notifier.
struct IAlternateSentenceChooser3 : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IAlternateSentenceChooser3;
    virtual HRESULT Create(LONG hwndParent, IDispatch* transEngine, IDispatch* prefs,
                           IDispatch* notifier) = 0;
    virtual HRESULT GetEngineEtc(IDispatch** engine, IDispatch** prefs, IDispatch** notifier) = 0;
    virtual HRESULT SetEngineEtc(IDispatch* engine, IDispatch* prefs, IDispatch* notifier) = 0;
    virtual HRESULT get_EvaluationDelay(UINT* delayInMilliSeconds) = 0;
    virtual HRESULT put_EvaluationDelay(UINT delayInMilliSeconds) = 0;
    virtual HRESULT ShowAlternates(BSTR srcText, IDispatch* transContext,
                                   VARIANT posSettingsArray_Start, VARIANT posSettingsArray_Length,
                                   VARIANT posSettingsArray_POS, UINT selStart, UINT selEnd,
                                   BSTR transText) = 0;
    ZT_APPLET_WINDOW_METHODS

  protected:
    ~IAlternateSentenceChooser3() = default;
};
#define ZT_IAlternateSentenceChooser3_MEMBERS(M)                                          \
    M(Create, 0x65, in(VT_I4), in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH))         \
    M(GetEngineEtc, 0x66, out(VT_DISPATCH), out(VT_DISPATCH), out(VT_DISPATCH))           \
    M(SetEngineEtc, 0x67, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH))              \
    M(get_EvaluationDelay, 0x68, retval(VT_UI4))                                          \
    M(put_EvaluationDelay, 0x68, in(VT_UI4))                                              \
    M(ShowAlternates, 0x69, in(VT_BSTR), in(VT_DISPATCH), in(VT_VARIANT), in(VT_VARIANT), \
      in(VT_VARIANT), in(VT_UI4), in(VT_UI4), in(VT_BSTR))                                \
    ZT_APPLET_WINDOW_MEMBERS(M)
ZT_DESCRIBE_INTERFACE(IAlternateSentenceChooser3, ZT_IAlternateSentenceChooser3_MEMBERS);

// The engine's similar-example search window.
struct IFuzzyEditor2 : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IFuzzyEditor2;
    virtual HRESULT Create(LONG hwndParent, IUnknown* transEngine, IUnknown* prefs,
                           IUnknown* notifier) = 0;
    virtual HRESULT GetEngineEtc(IDispatch** engine, IDispatch** prefs, IDispatch** notifier) = 0;
    virtual HRESULT SetEngineEtc(IDispatch* engine, IDispatch* prefs, IDispatch* notifier) = 0;
    virtual HRESULT ShowAlternates(BSTR srcText) = 0;
    virtual HRESULT get_DictionaryBrowser(IDispatch** browser) = 0;
    virtual HRESULT put_DictionaryBrowser(IDispatch* browser) = 0;
    ZT_APPLET_WINDOW_METHODS

  protected:
    ~IFuzzyEditor2() = default;
};
#define ZT_IFuzzyEditor2_MEMBERS(M)                                             \
    M(Create, 0x65, in(VT_I4), in(VT_UNKNOWN), in(VT_UNKNOWN), in(VT_UNKNOWN))  \
    M(GetEngineEtc, 0x66, out(VT_DISPATCH), out(VT_DISPATCH), out(VT_DISPATCH)) \
    M(SetEngineEtc, 0x67, in(VT_DISPATCH), in(VT_DISPATCH), in(VT_DISPATCH))    \
    M(ShowAlternates, 0x69, in(VT_BSTR))                                        \
    M(get_DictionaryBrowser, 0x6a, retval(VT_DISPATCH))                         \
    M(put_DictionaryBrowser, 0x6a, in(VT_DISPATCH))                             \
    ZT_APPLET_WINDOW_MEMBERS(M)
ZT_DESCRIBE_INTERFACE(IFuzzyEditor2, ZT_IFuzzyEditor2_MEMBERS);

#undef ZT_APPLET_WINDOW_METHODS

// A chosen sentence: the chooser, the ten word-alignment arrays in the order of
// IFancyTranslationSink::WriteSentence, the translation.
#define ZT_APPLET_CHOICE_PARAMS                                                  \
    IUnknown *fromChooser, VARIANT sharedWordEntryArray_DictID,                  \
        VARIANT sharedWordEntryArray_DictWordLen, VARIANT srcWordsArray_Start,   \
        VARIANT srcWordsArray_Length, VARIANT srcWordsArray_PartOfSpeech,        \
        VARIANT srcWordsArray_WhichSharedWordEntry, VARIANT trgWordsArray_Start, \
        VARIANT trgWordsArray_Length, VARIANT trgWordsArray_PartOfSpeech,        \
        VARIANT trgWordsArray_WhichSharedWordEntry, BSTR outputText
#define ZT_APPLET_CHOICE_TYPES                                                          \
    in(VT_UNKNOWN), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT),     \
        in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), in(VT_VARIANT), \
        in(VT_VARIANT), in(VT_BSTR)

struct IAlternateSentenceChooserNotifier : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IAlternateSentenceChooserNotifier;
    virtual HRESULT AlternateSentenceChosen(ZT_APPLET_CHOICE_PARAMS) = 0;

  protected:
    ~IAlternateSentenceChooserNotifier() = default;
};
#define ZT_IAlternateSentenceChooserNotifier_MEMBERS(M) \
    M(AlternateSentenceChosen, 0x385, ZT_APPLET_CHOICE_TYPES)
ZT_DESCRIBE_INTERFACE(IAlternateSentenceChooserNotifier,
                      ZT_IAlternateSentenceChooserNotifier_MEMBERS);

struct IFuzzyEditorNotifier : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IFuzzyEditorNotifier;
    virtual HRESULT SentenceChosen(ZT_APPLET_CHOICE_PARAMS) = 0;

  protected:
    ~IFuzzyEditorNotifier() = default;
};
#define ZT_IFuzzyEditorNotifier_MEMBERS(M) M(SentenceChosen, 0x385, ZT_APPLET_CHOICE_TYPES)
ZT_DESCRIBE_INTERFACE(IFuzzyEditorNotifier, ZT_IFuzzyEditorNotifier_MEMBERS);

// Told when the style editor's dialog, shown without waiting, has closed.
struct IPreferencesEditorNotifier : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IPreferencesEditorNotifier;
    virtual HRESULT NoteShowPreferencesDialogFinished(IDispatch* prefsEditor) = 0;

  protected:
    ~IPreferencesEditorNotifier() = default;
};
#define ZT_IPreferencesEditorNotifier_MEMBERS(M) \
    M(NoteShowPreferencesDialogFinished, 1, in(VT_DISPATCH))
ZT_DESCRIBE_INTERFACE(IPreferencesEditorNotifier, ZT_IPreferencesEditorNotifier_MEMBERS);

// Lets the applets and their notifiers be called across processes; once, before use.
void RegisterAppletInterfaceRemoting();
