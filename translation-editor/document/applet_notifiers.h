// The objects through which the alternate-sentence chooser and the fuzzy-match editor hand the
// sentence the user picked back to the document that started them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "framework/applet_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "translation-editor/document/background_work_host.h"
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
};

// The notifiers' way to their document. An applet may hold a notifier after the document has
// closed: the document cuts the link first, and later calls then store nothing. The application
// lock (held by every notifier while it lives) is the host's, which outlives the document.
class AppletNotificationLink {
  public:
    // The host may be null: no lock is taken then.
    AppletNotificationLink(AppletNotificationOwner& owner,
                           std::shared_ptr<BackgroundWorkHost> application)
        : owner_(&owner), application_(std::move(application)) {}
    AppletNotificationLink(const AppletNotificationLink&) = delete;
    AppletNotificationLink& operator=(const AppletNotificationLink&) = delete;

    // Null once the document has closed.
    AppletNotificationOwner* Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }
    void LockApp() const {
        if (application_) application_->LockApp();
    }
    void UnlockApp() const {
        if (application_) application_->UnlockApp();
    }

  private:
    AppletNotificationOwner* owner_;
    std::shared_ptr<BackgroundWorkHost> application_;
};

// Stores a chosen sentence into the recorded one when it is still there with the same source.
// E_INVALIDARG for unreadable arrays; a refused store, or a closed document, still answers S_OK.
HRESULT StoreChosenSentence(const AppletNotificationLink& link,
                            AppletNotificationOwner::Applet applet, const VARIANT* arrays,
                            BSTR outputText);

class AltSentChooserNotifier final
    : public DispatchObject<AltSentChooserNotifier, IAlternateSentenceChooserNotifier> {
  public:
    static const DispatchTable<AltSentChooserNotifier>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<AltSentChooserNotifier, IAlternateSentenceChooserNotifier>();
    }
    explicit AltSentChooserNotifier(std::shared_ptr<const AppletNotificationLink> link)
        : link_(std::move(link)) {
        link_->LockApp();
    }
    ~AltSentChooserNotifier() override { link_->UnlockApp(); }
    HRESULT AlternateSentenceChosen(ZT_APPLET_CHOICE_PARAMS) override;

  private:
    std::shared_ptr<const AppletNotificationLink> link_;
};

class FuzzyEditorNotifier final : public DispatchObject<FuzzyEditorNotifier, IFuzzyEditorNotifier> {
  public:
    static const DispatchTable<FuzzyEditorNotifier>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<FuzzyEditorNotifier, IFuzzyEditorNotifier>();
    }
    explicit FuzzyEditorNotifier(std::shared_ptr<const AppletNotificationLink> link)
        : link_(std::move(link)) {
        link_->LockApp();
    }
    ~FuzzyEditorNotifier() override { link_->UnlockApp(); }
    HRESULT SentenceChosen(ZT_APPLET_CHOICE_PARAMS) override;

  private:
    std::shared_ptr<const AppletNotificationLink> link_;
};
