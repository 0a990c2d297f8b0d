/*
 * Both clients run the same cycle: a target is stored, creation hands it to the held applet or
 * starts a new one, and detaching notes whether the window was visible for the next target.
 * Setting a target creates an applet only if one is visible or was visible when detached;
 * otherwise the target waits for a creation call. On detaching, the chooser is dropped, while the
 * fuzzy editor normally stays open with empty engine objects. A new applet becomes the held one
 * only after all its setup calls have succeeded.
 */
#include "translation-editor/document/applet_clients.h"

#include <utility>

#include "framework/engine_suite.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/require_interface.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

// Visible unless the applet says otherwise; an applet that cannot be asked counts as visible.
template <class Interface>
bool AskVisible(const ComPtr<IUnknown>& object) {
    if (!object) return false;
    const ComPtr<Interface> itf = object.As<Interface>();
    LONG visible = 0;
    if (!itf || FAILED(itf->get_WindowVisible(&visible))) return true;
    return visible != 0;
}

template <class Interface>
void ShowIgnoringErrors(const ComPtr<IUnknown>& object) {
    // A missing object or interface means nothing is done, and the result of the call is dropped
    // on purpose of the name.
    if (const ComPtr<Interface> itf = object ? object.As<Interface>() : nullptr)
        itf->put_WindowVisible(TRUE);
}

}  // namespace

bool AltSentenceChooserClient::AltSentenceChooserIsVisible() const {
    return AskVisible<IAlternateSentenceChooser3>(chooser_);
}

void AltSentenceChooserClient::CreateAltSentenceChooser() {
    // A held chooser is only given the new objects. The parent window is not part of this call, so
    // a changed parentWindow counts only when a chooser is created anew.
    if (chooser_) {
        check_hr(RequireInterface<IAlternateSentenceChooser3>(chooser_.get())
                     ->SetEngineEtc(target_.engine.get(), target_.preferences.get(),
                                    target_.notifier.get()));
        return;
    }
    // Kept in a local variable until the last check passes; an exception on the way releases it
    // and leaves chooser_ empty.
    ComPtr<IUnknown> object = CreateApplet(kProgID, "");
    const ComPtr<IAlternateSentenceChooser3> chooser =
        RequireInterface<IAlternateSentenceChooser3>(object.get());
    check_hr(chooser->Create(target_.parentWindow, target_.engine.get(), target_.preferences.get(),
                             target_.notifier.get()));
    check_hr(chooser->put_EvaluationDelay(kEvaluationDelay));
    chooser_ = std::move(object);
}

void AltSentenceChooserClient::SelectAltSentenceChooser() {
    CreateAltSentenceChooser();
    const ComPtr<IAlternateSentenceChooser3> chooser =
        RequireInterface<IAlternateSentenceChooser3>(chooser_.get());
    // If the chooser cannot select itself, making its window visible is the fallback, and a
    // failure of that is ignored.
    if (FAILED(chooser->Select())) chooser->put_WindowVisible(TRUE);
}

void AltSentenceChooserClient::SetAltSentenceChooserTarget(AppletTarget target) {
    const bool show = AltSentenceChooserIsVisible() || wasVisible_;
    target_ = std::move(target);
    if (!show) return;
    CreateAltSentenceChooser();
    // A window that is visible now needs no call; only one remembered from a detach has to be
    // brought back.
    if (wasVisible_) ShowIgnoringErrors<IAlternateSentenceChooser3>(chooser_);
}

void AltSentenceChooserClient::DetachAltSentenceChooser() {
    // Must come before the reset, since without an object the visibility query answers false.
    wasVisible_ = AltSentenceChooserIsVisible();
    target_ = AppletTarget{};
    chooser_.reset();
}

void AltSentenceChooserClient::ReleaseAltSentenceChooser() {
    wasVisible_ = false;
    if (!chooser_) return;
    target_ = AppletTarget{};
    chooser_.reset();
}

ComPtr<IFuzzyEditor2> FuzzyEditorClient::EditorInterface() const {
    return editor_ ? editor_.As<IFuzzyEditor2>() : nullptr;
}

bool FuzzyEditorClient::FuzzyEditorIsVisible() const { return AskVisible<IFuzzyEditor2>(editor_); }

// The browser may be missing, either because no function was given or because it returned null;
// the editor is then handed null.
void FuzzyEditorClient::HandDictionaryBrowser(IFuzzyEditor2& editor) const {
    const ComPtr<IDispatch> browser = dictionaryBrowser_ ? dictionaryBrowser_() : nullptr;
    check_hr(editor.put_DictionaryBrowser(browser.get()));
}

void FuzzyEditorClient::CreateFuzzyEditor() {
    if (editor_) {
        const ComPtr<IFuzzyEditor2> editor = RequireInterface<IFuzzyEditor2>(editor_.get());
        check_hr(editor->SetEngineEtc(target_.engine.get(), target_.preferences.get(),
                                      target_.notifier.get()));
        HandDictionaryBrowser(*editor);
        return;
    }
    // Checked only when a new editor is needed. An editor already held is re-targeted above
    // without looking at the ProgID.
    if (progID_.empty()) throw FeatureNotSupportedBySelectedEngine();
    ComPtr<IUnknown> object = CreateApplet(progID_, kDisplayName);
    const ComPtr<IFuzzyEditor2> editor = RequireInterface<IFuzzyEditor2>(object.get());
    check_hr(editor->Create(target_.parentWindow, target_.engine.get(), target_.preferences.get(),
                            target_.notifier.get()));
    HandDictionaryBrowser(*editor);
    editor_ = std::move(object);
}

void FuzzyEditorClient::SetFuzzyEditorTarget(AppletTarget target, std::string progID) {
    // Worked out before the reset below, because an editor that was let go would count as hidden
    // and no successor would be created.
    const bool show = FuzzyEditorIsVisible() || wasVisible_;
    if (progID != progID_) editor_.reset();
    target_ = std::move(target);
    progID_ = std::move(progID);
    if (!show) return;
    CreateFuzzyEditor();
    if (wasVisible_) ShowIgnoringErrors<IFuzzyEditor2>(editor_);
}

void FuzzyEditorClient::DetachFuzzyEditor() {
    wasVisible_ = FuzzyEditorIsVisible();
    target_ = AppletTarget{};
    if (!editor_) return;
    // The editor stays open with no engine; one that is not the editor we know is let go.
    if (!EditorInterface()) {
        editor_.reset();
        return;
    }
    // With target_ just emptied, this takes the branch for a held editor and hands it null
    // objects. The window stays open by itself, so the remembered visibility is then cleared.
    CreateFuzzyEditor();
    wasVisible_ = false;
}

void FuzzyEditorClient::ReleaseFuzzyEditor() {
    if (!editor_) return;
    target_ = AppletTarget{};
    editor_.reset();
}
