/*
 * Runs the options editor's wait against a scripted editor and a style whose change count the
 * tests move by hand. The fake editor calls `shown` from inside the show call, so a test decides
 * there whether to give notice at once or to keep the notifier. When it is kept, the ui's onPump
 * hook, run from the waiting loop, later releases it or posts a quit. The tests then check the
 * answer, the number of pumps and the main window's state.
 */
#include "translation-editor/document/engine_options_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/engine_suite.h"
#include "platform/com/bstr.h"
#include "platform/win32/message_queue.h"
#include "translation-editor/document/document_test_support.h"

namespace document_test {
namespace {

// A style that counts its changes.
class CountedStyle final : public NoDispatchObject<ITranslationPreferences2> {
  public:
    // Moved by the tests in place of a real edit. The other members answer E_NOTIMPL, so the wait
    // can rely on nothing of the style but this count.
    UINT changes = 0;
    HRESULT get_ChangeCount(UINT* count) override {
        *count = changes;
        return S_OK;
    }
    HRESULT get_Preference(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT put_Preference(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_PreferenceTags(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    HRESULT Clone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT MergeInPreferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT Validate(IDispatch*) override { return E_NOTIMPL; }
    HRESULT ValidateDictionary(BSTR, IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IsSystemDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTechnicalDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsUserDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTMADictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsSEFDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPreEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPostEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
};

// An options editor reached by its members' names; what its window does once shown is the
// test's (`shown` gets the notifier).
class FakeOptionsEditor final : public DispatchObject<FakeOptionsEditor, IDispatch> {
  public:
    static const DispatchTable<FakeOptionsEditor>& DispatchTableOf(REFIID) {
        // The ids 4 and 6 are this fake's own: the caller asks for them by name, so other numbers
        // would serve as well. The argument types stand in declaration order, as do the args the
        // handlers read.
        static const DispatchTable<FakeOptionsEditor> table{
            {u"Preferences", 4, DISPATCH_PROPERTYPUT, {{VT_DISPATCH}}, &PutPreferences},
            {u"ShowPrefsDialogWithDictBrowser",
             6,
             DISPATCH_METHOD,
             {{VT_I4}, {VT_BSTR}, {VT_DISPATCH}, {VT_DISPATCH}},
             &Show}};
        return table;
    }
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // The caller asks for the preferences-editor interface but then uses only IDispatch, so
        // the dispatch pointer is enough of an answer.
        return DispatchObject::QueryInterface(
            IsEqualIID(riid, IID_IPreferencesEditor5) ? IID_IDispatch : riid, ppv);
    }

    ComPtr<IDispatch> preferences;
    std::u16string title;
    std::function<void(ComPtr<IPreferencesEditorNotifier>)> shown;

  private:
    static HRESULT PutPreferences(FakeOptionsEditor& self, DispatchCall& call) {
        self.preferences = call.args[0].pdispVal;
        return S_OK;
    }
    static HRESULT Show(FakeOptionsEditor& self, DispatchCall& call) {
        self.title = bstr_view(call.args[1].bstrVal);
        // Runs before the show call returns, so a notice given here sets the event before the loop
        // starts, and the loop is then never entered. Left empty, the notifier is simply not kept.
        if (self.shown)
            self.shown(ComPtr<IDispatch>(call.args[2].pdispVal).As<IPreferencesEditorNotifier>());
        return S_OK;
    }
};

class OptionsEditor : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        style_ = make_com<CountedStyle>();
        editor_ = make_com<FakeOptionsEditor>();
    }
    // Passes no dictionary browser; the title is plain ASCII, so it reads the same in any ANSI
    // code page.
    bool Run() {
        return ShowEngineOptionsEditor(ui_, editor_.As<IUnknown>().get(),
                                       style_.As<IDispatch>().get(), "My Style", nullptr);
    }
    ComPtr<CountedStyle> style_;
    ComPtr<FakeOptionsEditor> editor_;
};

TEST_F(OptionsEditor, TheAnswerIsWhetherTheStyleChanged) {
    // The count is 0 before and after the first run, giving false; the second run moves it from 0
    // to 1, giving true. The style is shared by both runs, which shows that the difference counts
    // and not the value.
    for (const bool change : {false, true}) {
        editor_->shown = [this, change](ComPtr<IPreferencesEditorNotifier> notifier) {
            if (change) ++style_->changes;
            notifier->NoteShowPreferencesDialogFinished(nullptr);
        };
        EXPECT_EQ(Run(), change);
        EXPECT_EQ(editor_->title, u"My Style");
        EXPECT_EQ(editor_->preferences.get(), style_.As<IDispatch>().get());
    }
    // Each run disables the window once and enables it once, in that order.
    EXPECT_EQ(ui_.enables, (std::vector<bool>{false, true, false, true}));
}

TEST_F(OptionsEditor, AnEditorThatLetsGoWithoutAWordEndsTheWait) {
    // Its window stays open for a while, then the editor goes (its process left the bus): the
    // reference it held is released.
    ComPtr<IPreferencesEditorNotifier> held;
    editor_->shown = [&held](ComPtr<IPreferencesEditorNotifier> notifier) {
        held = std::move(notifier);
    };
    int pumps = 0;
    ui_.onPump = [&] {
        // Each turn of the loop pumps once. The third pump drops the last reference, the
        // notifier's destructor sets the event, and the loop's next check ends the wait, hence
        // exactly three pumps. The style's count has not moved, so the answer is false.
        if (++pumps == 3) held.reset();
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(ui_.mainWindowEnabled);
}

TEST_F(OptionsEditor, TheProgramsQuitEndsTheWaitAndStaysForTheMainLoop) {
    // The editor's window stays open and keeps its notifier.
    ComPtr<IPreferencesEditorNotifier> held;
    editor_->shown = [&held](ComPtr<IPreferencesEditorNotifier> notifier) {
        held = std::move(notifier);
    };
    int pumps = 0;
    ui_.onPump = [&] {
        // Posted during the second pump and seen by the loop's next check, so there is no third.
        // The 3 is an exit code chosen to be recognized in the message's wParam below.
        if (++pumps == 2) PostQuitMessage(3);
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(pumps, 2);
    EXPECT_TRUE(ui_.mainWindowEnabled);
    EXPECT_TRUE(held) << "the editor is not told anything";
    MSG message{};
    // Taking the message out also keeps the quit from reaching a later test on this thread.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT) << "the quit request is still queued";
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(OptionsEditor, WithoutAnEditorOnlyTheDefaultsExist) {
    // With a null editor the call returns before it looks at the preferences or disables the
    // window.
    EXPECT_FALSE(ShowEngineOptionsEditor(ui_, nullptr, style_.As<IDispatch>().get(), "x", nullptr));
    EXPECT_EQ(ui_.alerts, (std::vector<std::u16string>{
                              u"The selected translation engine has no associated options "
                              u"editor. You can only use the default settings."}));
    // Something that is no options editor, or preferences that are none.
    const auto plain = make_com<NoDispatchObject<IDispatch>>();
    // The first call fails on the editor's interface, the second gets past a good editor and fails
    // on the preferences.
    EXPECT_THROW(
        ShowEngineOptionsEditor(ui_, plain.get(), style_.As<IDispatch>().get(), "x", nullptr),
        HResultError);
    EXPECT_THROW(
        ShowEngineOptionsEditor(ui_, editor_.As<IUnknown>().get(), plain.get(), "x", nullptr),
        HResultError);
    EXPECT_TRUE(ui_.enables.empty() || ui_.mainWindowEnabled);
}

}  // namespace
}  // namespace document_test
