// The objects through which the alternate-sentence chooser and the fuzzy-match editor hand the
// sentence the user picked back to the document that started them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/applet_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "translation-editor/sentences/sentence_database.h"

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
