/*
 * These tests drive the two applet clients against fake COM applets that write each call they get
 * to a shared log. A log entry begins with the number of the fake instance, so the expected lists
 * show both the order of calls and whether an applet was reused or created again. The fixture
 * registers the fakes before each test and revokes them afterwards. Within a test the steps build
 * on each other, and the log is cleared between them so that each list covers one step.
 */
#include "translation-editor/document/applet_clients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator_test_support.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/applet_test_support.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestEngineRegistration;

using namespace applet_test;

// Serves the fakes under their ProgIDs in a private registry.
class AppletClients : public PublishedTestEngine {
  protected:
    void SetUp() override {
        // The base class goes first, as the ProgIDs served below are meant for the registry it
        // sets up.
        PublishedTestEngine::SetUp();
        ResetApplets();
        Serve(kChooserClass, u"ZPAlternateSentenceChooser.Application",
              u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}", make_com<ClassFactory<FakeChooser>>(),
              cookies_[0]);
        Serve(kFuzzyClass, u"ZTTest.Fuzzy.1", u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA02}",
              make_com<ClassFactory<FakeFuzzyEditor>>(), cookies_[1]);
        // The same fake under a second ProgID and class id, which lets a test change the engine's
        // editor without needing another kind of fake.
        Serve(kOtherFuzzyClass, u"ZTTest.Fuzzy.2", u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA03}",
              make_com<ClassFactory<FakeFuzzyEditor>>(), cookies_[2]);
    }
    void TearDown() override {
        for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
        PublishedTestEngine::TearDown();
    }

    // The test engine also serves as the notifier and the preferences stay null; only the window
    // number tells one target from another.
    AppletTarget Target(LONG window) {
        return AppletTarget{window, engine_.As<IDispatch>(), nullptr, engine_.As<IDispatch>()};
    }

  private:
    static void Serve(REFCLSID clsid, const std::u16string& progID, const std::u16string& text,
                      ComPtr<IClassFactory> factory, DWORD& cookie) {
        ServeApplet(clsid, progID, text, std::move(factory), cookie);
    }

    ComPtr<engine_locator_testing::TestEngine> engine_ =
        make_com<engine_locator_testing::TestEngine>();
    DWORD cookies_[3] = {0, 0, 0};
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(AppletClients, TheChooserIsCreatedOnceTargetedAndSelected) {
    AltSentenceChooserClient client;
    EXPECT_FALSE(client.AltSentenceChooserIsVisible());
    // Hidden and never shown: a target is only kept.
    client.SetAltSentenceChooserTarget(Target(7));
    EXPECT_FALSE(client.HaveAltSentenceChooser());

    client.SelectAltSentenceChooser();
    client.SelectAltSentenceChooser();
    // The first selection creates the chooser, sets the delay and selects. The second finds it
    // held, so it only re-targets before selecting, and both carry the number 1.
    EXPECT_EQ(calls, (Calls{"#1 create 7 engine", "#1 delay 500", "#1 select", "#1 target engine+n",
                            "#1 select"}));
    EXPECT_TRUE(client.AltSentenceChooserIsVisible());

    // Visible: another document's target re-targets the same chooser.
    calls.clear();
    client.SetAltSentenceChooserTarget(Target(9));
    // Window 9 does not appear, because re-targeting passes the engine, preferences and notifier
    // but no parent window.
    EXPECT_EQ(calls, (Calls{"#1 target engine+n"}));

    // Detached while visible: the next target creates a new chooser and shows it.
    calls.clear();
    client.DetachAltSentenceChooser();
    EXPECT_FALSE(client.HaveAltSentenceChooser());
    client.SetAltSentenceChooserTarget(Target(3));
    // The number 2 proves a new instance, created with window 3. The final show comes from the
    // visibility noted when the first one was detached.
    EXPECT_EQ(calls, (Calls{"#2 create 3 engine", "#2 delay 500", "#2 show"}));

    // A chooser whose server has ended still counts as visible.
    serverGone = true;
    // The query now fails, and a failed query is taken as visible. Once the client has let go of
    // the chooser there is nothing to ask, so the answer becomes false.
    EXPECT_TRUE(client.AltSentenceChooserIsVisible());
    client.ReleaseAltSentenceChooser();
    EXPECT_FALSE(client.AltSentenceChooserIsVisible());
}

TEST_F(AppletClients, CreationFailuresNameTheAppletAndKeepTheState) {
    FuzzyEditorClient editor([] { return ComPtr<IDispatch>(); });
    // No ProgID has been set yet, so creation stops before it looks for any applet.
    EXPECT_THROW(editor.CreateFuzzyEditor(), FeatureNotSupportedBySelectedEngine);
    // Nothing is visible, so this call only stores the unknown ProgID; the lookup fails later, in
    // CreateFuzzyEditor.
    editor.SetFuzzyEditorTarget(Target(1), "ZTTest.NoSuchEditor");
    try {
        editor.CreateFuzzyEditor();
        FAIL();
    } catch (const AppletCreationError_CannotBeFound& error) {
        // The error carries the display name the client passes to CreateApplet, not the ProgID
        // that was searched for.
        EXPECT_EQ(error.shortName, "Rirod Uvoza Veduru");
    }
    EXPECT_FALSE(editor.HaveFuzzyEditor());

    // A ProgID whose class answers no chooser interface.
    TestEngineRegistration::SetText(HKEY_CLASSES_ROOT,
                                    u"ZPAlternateSentenceChooser.Application\\CLSID", u"",
                                    u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA02}");
    // The chooser's ProgID now leads to the fuzzy editor's class. An object is created, but it
    // lacks the chooser interface, so the failure comes before Create is called and no target is
    // needed.
    AltSentenceChooserClient chooser;
    try {
        chooser.CreateAltSentenceChooser();
        FAIL();
    } catch (const HResultError& error) {
        EXPECT_EQ(error.Hr(), E_NOINTERFACE);
    }
    EXPECT_FALSE(chooser.HaveAltSentenceChooser());
}

TEST_F(AppletClients, TheFuzzyEditorStaysOpenWhenDetachedAndIsReleasedForAnotherEngine) {
    // Counts how often the client asks for the dictionary browser.
    int browsers = 0;
    FuzzyEditorClient client([&] {
        ++browsers;
        return ComPtr<IDispatch>(make_com<engine_locator_testing::TestEngine>().As<IDispatch>());
    });
    client.SetFuzzyEditorTarget(Target(4), "ZTTest.Fuzzy.1");
    client.CreateFuzzyEditor();
    client.GetFuzzyEditor().As<IFuzzyEditor2>()->put_WindowVisible(TRUE);
    // Setting the target logged nothing, as no editor was visible. The show entry comes from the
    // test's own call on the applet, not from the client.
    EXPECT_EQ(calls, (Calls{"#1 create 4 engine", "#1 browser", "#1 show"}));

    // Detached: the editor keeps its window and gets empty engine objects.
    calls.clear();
    client.DetachFuzzyEditor();
    EXPECT_TRUE(client.HaveFuzzyEditor());
    EXPECT_EQ(calls, (Calls{"#1 target none", "#1 browser"}));
    // One request at creation and one when detaching, because re-targeting hands over the browser
    // again.
    EXPECT_EQ(browsers, 2);

    // Hidden, then another engine's editor: the held one goes and none is created.
    client.GetFuzzyEditor().As<IFuzzyEditor2>()->put_WindowVisible(FALSE);
    calls.clear();
    client.SetFuzzyEditorTarget(Target(5), "ZTTest.Fuzzy.2");
    EXPECT_FALSE(client.HaveFuzzyEditor());
    // The old editor is released without a further call to it, and window 5 is only stored for a
    // later creation.
    EXPECT_TRUE(calls.empty());
}
