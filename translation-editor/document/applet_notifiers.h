// The objects through which the alternate-sentence chooser and the fuzzy-match editor hand the
// sentence the user picked back to the document that started them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/com/dispatch_table.h"
#include "translation-editor/sentences/sentence_database.h"

inline constexpr IID IID_IAlternateSentenceChooserNotifier{
    0xF6CFD122, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};
inline constexpr IID IID_IFuzzyEditorNotifier{
    0xF6CFD151, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};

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

// Lets applets in other processes call the notifiers; once, before one is handed out.
void RegisterAppletNotifierRemoting();

// Which sentence an applet was handed, and its source text as handed out (LF form).
struct AppletSentenceRecord {
    std::size_t index = 0;
    std::u16string source;
};

// What the notifiers need of the document that owns them.
class AppletNotificationOwner {
  public:
    enum class Applet { AlternateSentenceChooser, FuzzyEditor };
    virtual ~AppletNotificationOwner() = default;
    virtual SentenceDatabase& Sentences() = 0;
    // None when the applet's recorded selection is no single sentence.
    virtual std::optional<AppletSentenceRecord> RecordedSentence(Applet applet) = 0;
    virtual void LockApp() = 0;
    virtual void UnlockApp() = 0;
};

// Stores a chosen sentence into the recorded one when it is still there with the same source.
// E_INVALIDARG for unreadable arrays; a refused store still answers S_OK.
HRESULT StoreChosenSentence(AppletNotificationOwner& owner, AppletNotificationOwner::Applet applet,
                            const VARIANT* arrays, BSTR outputText);

class AltSentChooserNotifier final
    : public DispatchObject<AltSentChooserNotifier, IAlternateSentenceChooserNotifier> {
  public:
    static const DispatchTable<AltSentChooserNotifier>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<AltSentChooserNotifier, IAlternateSentenceChooserNotifier>();
    }
    explicit AltSentChooserNotifier(AppletNotificationOwner& owner) : owner_(owner) {
        owner_.LockApp();
    }
    ~AltSentChooserNotifier() override { owner_.UnlockApp(); }
    HRESULT AlternateSentenceChosen(ZT_APPLET_CHOICE_PARAMS) override;

  private:
    AppletNotificationOwner& owner_;
};

class FuzzyEditorNotifier final : public DispatchObject<FuzzyEditorNotifier, IFuzzyEditorNotifier> {
  public:
    static const DispatchTable<FuzzyEditorNotifier>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<FuzzyEditorNotifier, IFuzzyEditorNotifier>();
    }
    explicit FuzzyEditorNotifier(AppletNotificationOwner& owner) : owner_(owner) {
        owner_.LockApp();
    }
    ~FuzzyEditorNotifier() override { owner_.UnlockApp(); }
    HRESULT SentenceChosen(ZT_APPLET_CHOICE_PARAMS) override;

  private:
    AppletNotificationOwner& owner_;
};
