/*
 * Drives the engine's options editor through calls by name and holds the caller until the editor
 * is done. The style is handed over first, then its change count is read, then the dialog is shown
 * with a notifier, and a loop waits on an event while pumping messages. The notifier's notice and
 * its destructor set the same event, so either ends the wait. The answer compares the change count
 * with the earlier one, however the wait ended.
 */
#include "translation-editor/document/engine_options_editor.h"

#include "framework/ansi_text.h"
#include "framework/engine_suite.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/apartment.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"

namespace {

// The editor's interface is reached by its members' names.
DISPID MemberId(IDispatch* editor, std::u16string name) {
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    check_hr(editor->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    return id;
}

// Arguments in declaration order (DISPPARAMS takes them last first).
void Invoke(IDispatch* editor, const char16_t* name, WORD kind, std::vector<Variant> arguments) {
    // These plain copies free nothing; the values stay owned by arguments, which outlives the
    // call. {a, b, c} goes out as c, b, a.
    std::vector<VARIANTARG> reversed(arguments.rbegin(), arguments.rend());
    // A property put must pass its new value as the named argument DISPID_PROPERTYPUT; a method
    // call names none.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), kind == DISPATCH_PROPERTYPUT ? &named : nullptr,
                          static_cast<UINT>(reversed.size()),
                          kind == DISPATCH_PROPERTYPUT ? 1u : 0u};
    Variant result;
    check_hr(editor->Invoke(MemberId(editor, name), IID_NULL, 0, kind, &parameters, &result,
                            nullptr, nullptr));
}

// The program was asked to quit: the request stays queued for the main loop.
bool QuitPending() {
    MSG message{};
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) &&
           message.message == WM_QUIT;
}

UINT ChangeCount(ITranslationPreferences2& preferences) {
    UINT count = 0;
    check_hr(preferences.get_ChangeCount(&count));
    return count;
}

// The main window is disabled while the editor runs, and enabled again on every way out.
class DisabledMainWindow {
  public:
    explicit DisabledMainWindow(DocumentUserInterface& ui) : ui_(ui) {
        ui_.EnableMainWindow(false);
    }
    ~DisabledMainWindow() { ui_.EnableMainWindow(true); }
    DisabledMainWindow(const DisabledMainWindow&) = delete;
    DisabledMainWindow& operator=(const DisabledMainWindow&) = delete;

  private:
    DocumentUserInterface& ui_;
};

}  // namespace

// Manual reset, because an auto-reset event would be consumed by the wait in the loop, and
// Finished would then still answer false.
OptionsEditorWait::OptionsEditorWait() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

void OptionsEditorWait::Finish() { SetEvent(event_.get()); }

bool OptionsEditorWait::Finished() const { return WaitForSingleObject(event_.get(), 0) == 0; }

HRESULT MyNotifier::NoteShowPreferencesDialogFinished(IDispatch*) {
    wait_->Finish();
    return S_OK;
}

bool ShowEngineOptionsEditor(DocumentUserInterface& ui, IUnknown* editor, IDispatch* preferences,
                             const std::string& title, IDispatch* dictionaryBrowser) {
    if (!editor) {
        ui.ShowMessage(ui.UILanguage() == 0
                           ? u"The selected translation engine has no associated options editor. "
                             u"You can only use the default settings."
                           : u"選択された翻訳エンジンには環境設定がありません。出荷時の設定になり"
                             u"ます。");
        return false;
    }
    ComPtr<IDispatch> options;
    if (FAILED(editor->QueryInterface(IID_IPreferencesEditor5, options.put_void())) || !options)
        throw HResultError(E_NOINTERFACE);
    const ComPtr<ITranslationPreferences2> style =
        ComPtr<IDispatch>(preferences).As<ITranslationPreferences2>();
    if (!style) throw HResultError(E_NOINTERFACE);
    const auto wait = std::make_shared<OptionsEditorWait>();
    // Made after the interface checks, so their throws leave the main window untouched.
    const DisabledMainWindow disabled(ui);
    Invoke(options.get(), u"Preferences", DISPATCH_PROPERTYPUT, {Variant(preferences)});
    const UINT before = ChangeCount(*style);
    std::u16string wideTitle;
    AnsiStringToWString(wideTitle, title);
    {
        // The editor holds the notifier while its window is open; once it lets go without a
        // word, nothing will come.
        auto notifier = make_com<MyNotifier>(wait);
        // The block's own reference must end before the loop: held any longer, it would keep the
        // destructor from running when the editor lets go.
        Invoke(options.get(), u"ShowPrefsDialogWithDictBrowser", DISPATCH_METHOD,
               {Variant(std::int32_t{0}), Variant(std::u16string_view(wideTitle)),
                Variant(static_cast<IDispatch*>(notifier.get())), Variant(dictionaryBrowser)});
    }
    while (!wait->Finished() && !QuitPending()) {
        // Waiting at most 50 ms a turn lets window messages and a quit request be noticed while
        // the event stays unset. The wait's result is not needed, since Finished asks the event
        // itself.
        HANDLE event = wait->Event();
        DWORD index = 0;
        // The editor's calls back into this apartment run meanwhile.
        CoWaitForMultipleHandles(0, 50, 1, &event, &index);
        ui.PumpMessages();
    }
    return ChangeCount(*style) != before;
}
