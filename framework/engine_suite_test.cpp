/*
 * These tests cover how an engine is found for a pair or a name, and how a suite starts that
 * engine and opens its helper applets. Lookups try numbered configuration entries first and then
 * the locator, with three outcomes: a specification, an empty one, or an HResultError. Suites are
 * checked for sharing, releasing and adopting their objects. The applet tests serve fake editors
 * from this process and log the calls they receive, so that the order of calls can be compared,
 * and they register running editors to check that an open file is not opened twice.
 */
#include "framework/engine_suite.h"

#include <gmock/gmock.h>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator.h"
#include "framework/engine_locator_test_support.h"
#include "framework/running_objects.h"
#include "platform/com/hresult_error.h"
#include "platform/com/hresult_test_support.h"

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestPreferences;

namespace {

// An empty specification gets its own text, which keeps "nothing found" apart from a lookup that
// throws.
std::string FullNameOf(const TranslationEngineSpecRef& spec) {
    return spec.IsEmpty() ? "(none)" : spec.GetFullName();
}

// The engine's name, or "(fails)" when it cannot be found.
std::string FoundEngine(std::string_view pair) {
    try {
        // Only HResultError is turned into text. Another kind of exception would still fail the
        // test.
        return FullNameOf(FindEngineForLanguagePair(pair));
    } catch (const HResultError&) {
        return "(fails)";
    }
}

}  // namespace

TEST(EngineConfigEntries, SplitIntoPairEngineAndVersion) {
    // The arrow ends the pair and the double colon ends the engine name, which leaves "**LATEST**"
    // as the version.
    const auto entry = SplitEngineConfigEntry("English to Japanese->Engine A::**LATEST**");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->pair, "English to Japanese");
    EXPECT_EQ(entry->engineName, "Engine A");
    EXPECT_EQ(entry->version, "**LATEST**");
    // The first lacks the double colon, the second lacks the arrow, and the third has both in the
    // wrong order.
    for (const char* broken :
         {"English to Japanese->Engine A", "English to Japanese Engine::1", "Pair::1->Engine"})
        EXPECT_FALSE(SplitEngineConfigEntry(broken)) << broken;
}

TEST_F(PublishedTestEngine, LocatesByConfigurationEntryElseByTheLocator) {
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Japanese")), "Test E to J Engine 1.0");
    // No engine for a pair is an empty result here, not an exception.
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to French")), "(none)");

    // Entries name another engine for the pair; a malformed one is skipped, the lower index wins.
    Configure(0, u"English to Japanese Test E to S Engine 2.0::**LATEST**");
    Configure(1, u"English to Japanese->Test E to S Engine 2.0::**LATEST**");
    Configure(2, u"English to Japanese->Test E to J Engine 1.0::**LATEST**");
    // Entry 0 has no arrow and is passed over without ending the search, so entry 1 decides before
    // entry 2 is reached. An entry is taken at its word: this Japanese pair now gives the Spanish
    // engine.
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Japanese")), "Test E to S Engine 2.0");

    // A configured version selects that version; one not installed gives no engine.
    Configure(0, u"English to Spanish->Test E to S Engine 2.0::2.0");
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Spanish")), "Test E to S Engine 2.0");
    Configure(0, u"English to Spanish->Test E to S Engine 2.0::9.9");
    // A matching entry is final. The locator could have supplied version 2.0 for this pair, but it
    // is not asked once the entry's version turns out to be missing.
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("English to Spanish")), "(none)");

    // Entries after a missing index are never read.
    Configure(5, u"English to Korean->Test E to J Engine 1.0::**LATEST**");
    // Entries 0 to 2 exist and 3 does not, so the search stops there and entry 5 has no effect.
    // The pair then goes to the locator, which throws; had entry 5 been read, the Japanese engine
    // would have been returned.
    EXPECT_THROW(LocateTranslationEngine("English to Korean"), HResultError);
}

TEST_F(PublishedTestEngine, FindEngineForLanguagePairFallsBackToTheFirstPair) {
    EXPECT_EQ(FoundEngine("English to Spanish"), "Test E to S Engine 2.0");
    // Asked of the locator instead of written out, so the test does not depend on the order in
    // which pairs are listed.
    const std::string firstPair = TranslationEngineLocator().GetLanguagePairs().front();
    EXPECT_EQ(FoundEngine("German to Klingon"), FoundEngine(firstPair));
}

TEST_F(PublishedTestEngine, SuiteStartsTheEngineWithItsPreferences) {
    TranslationEngineObjectSuite suite(LocateTranslationEngine("English to Japanese"));
    // Making a suite from a specification starts nothing yet.
    EXPECT_FALSE(suite.HasEngine());
    const ComPtr<ITranslationPreferences2> preferences = suite.GetPreferences();
    ASSERT_TRUE(preferences);
    const ComPtr<ITranslationEngine3> engine = suite.CreateEngineObjects();
    ASSERT_TRUE(engine);
    ComPtr<IDispatch> given;
    engine->get_Preferences(given.put());
    // The engine was given the very object fetched before it started, so changes made through
    // either one are seen by both. Both sides are compared as IDispatch pointers.
    EXPECT_EQ(given.get(), static_cast<IDispatch*>(preferences.get()));
    EXPECT_FALSE(suite.HasFuzzyMatchEditor());
    EXPECT_THROW(suite.GetPreferencesEditor(), TranslationPreferencesCreationError_NotSupported);

    // A copy shares the objects; releasing keeps the specification.
    TranslationEngineObjectSuite copy = suite;
    EXPECT_EQ(copy.CreateEngineObjects().get(), engine.get());
    // Releasing affects the copy's own references; the engine pointer held by this test stays
    // valid.
    copy.ReleaseObjects();
    EXPECT_FALSE(copy.HasEngine());
    EXPECT_EQ(copy.GetSpec().GetFullName(), "Test E to J Engine 1.0");

    // Without a specification nothing starts, and nothing is left half made.
    TranslationEngineObjectSuite empty;
    EXPECT_THROW(empty.CreateEngineObjects(), HResultError);
    // Checked after the throw, because a failed start must not leave the suite claiming an engine.
    EXPECT_FALSE(empty.HasEngine());
}

TEST_F(PublishedTestEngine, SuiteFromAnEngineAsksItForItsSpecification) {
    const auto engine = make_com<engine_locator_testing::TestEngine>();
    const auto preferences = make_com<TestPreferences>();
    TranslationEngineObjectSuite suite(engine.get(), preferences.get(), nullptr);
    // No specification was passed in, so this name can only have come from the engine object.
    EXPECT_EQ(suite.GetSpec().GetFullName(), "Test E to J Engine 1.0");
    EXPECT_EQ(suite.GetPreferences().get(), preferences.get());
}

TEST_F(PublishedTestEngine, AppletsThatCannotBeFoundCarryTheirName) {
    try {
        CreateDictionaryBrowserApplet("ZTTest.NoSuchApplet");
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        FAIL();
    } catch (const AppletCreationError_CannotBeFound& error) {
        // The exception carries a readable applet name, not the ProgID that was asked for.
        EXPECT_EQ(error.shortName, "Dictionary Browser");
    }
}

namespace {

// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F5}
constexpr CLSID kTestUDEditorClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xE9, 0xF5}};
// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F6}
constexpr CLSID kTestTMAEditorClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xE9, 0xF6}};

// What the fake applets were told, in order.
std::vector<std::u16string> appletCalls;

class FakeUDEditor final : public NoDispatchObject<IUserDictionaryEditor> {
  public:
    // Not served, so opening a file must not depend on reading the path back.
    HRESULT get_DictionaryPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DictionaryPath(BSTR path) override {
        // Copies the text, since the BSTR belongs to the caller and may be freed after the call.
        appletCalls.push_back(u"path " + std::u16string(bstr_view(path)));
        return S_OK;
    }
    HRESULT show(LONG showIt) override {
        appletCalls.push_back(showIt ? u"show" : u"hide");
        return S_OK;
    }
};

class FakeTMAEditor final : public NoDispatchObject<ITMAEditor> {
  public:
    HRESULT get_DictionaryPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DictionaryPath(BSTR url) override {
        // Logged with another prefix than the dictionary editor's path, so the expected lists also
        // show which editor was called.
        appletCalls.push_back(u"url " + std::u16string(bstr_view(url)));
        return S_OK;
    }
    HRESULT get_WindowVisible(LONG*) override { return E_NOTIMPL; }
    HRESULT put_WindowVisible(LONG visible) override {
        appletCalls.push_back(visible ? u"visible" : u"hidden");
        return S_OK;
    }
};

// Serves the two fake applets from this thread under their ProgIDs.
class Applets : public PublishedTestEngine {
  protected:
    void SetUp() override {
        PublishedTestEngine::SetUp();
        // The log is shared by all tests in this file, so calls left from an earlier test have to
        // go.
        appletCalls.clear();
        // The text form must name the same class as the constant: the ProgID leads to the text in
        // the registry, and the text leads to the factory registered under the constant.
        Serve(kTestUDEditorClass, u"ZTTest.UDEditor.1", u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F5}",
              make_com<ClassFactory<FakeUDEditor>>(), cookies_[0]);
        Serve(kTestTMAEditorClass, u"ZTTest.TMAEditor.1", u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F6}",
              make_com<ClassFactory<FakeTMAEditor>>(), cookies_[1]);
    }
    void TearDown() override {
        // Withdraws the factories before the base cleans up, in the reverse order of SetUp.
        for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
        PublishedTestEngine::TearDown();
    }

    // Registers an object as having the file open for the test's duration.
    void Running(IUnknown* object, REFCLSID clsid, const char16_t* file) {
        ASSERT_EQ(GetRunningObjectTable(0, table_.put()), S_OK);
        // With flags of 0 the table holds the object weakly, so the calling test must keep its own
        // pointer until StopRunning. The cookie is kept because revoking needs it.
        ASSERT_EQ(table_->Register(0, object, CreateClassFileMoniker(clsid, file).get(), &running_),
                  S_OK);
    }
    void StopRunning() { table_->Revoke(running_); }

  private:
    static void Serve(REFCLSID clsid, const std::u16string& progID, const std::u16string& text,
                      ComPtr<IClassFactory> factory, DWORD& cookie) {
        engine_locator_testing::TestEngineRegistration::SetText(HKEY_CLASSES_ROOT,
                                                                progID + u"\\CLSID", u"", text);
        // Multiple use lets one registration create any number of editors, which the tests need as
        // they open several in a row.
        ASSERT_EQ(CoRegisterClassObject(clsid, factory.get(), CLSCTX_LOCAL_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
    }

    DWORD cookies_[2] = {0, 0};
    ComPtr<IRunningObjectTable> table_;
    DWORD running_ = 0;
};

}  // namespace

TEST_F(Applets, TheUserDictionaryEditorIsFoundRunningElseStartedOnTheFile) {
    const ComPtr<IDispatch> started = OpenUserDictionaryEditor("ZTTest.UDEditor.1", u"/d/a.ZPUEJ");
    ASSERT_TRUE(started);
    // The path is set before the window is shown, so the editor appears with its file already
    // open.
    EXPECT_EQ(appletCalls, (std::vector<std::u16string>{u"path /d/a.ZPUEJ", u"show"}));

    // One that has the file open is handed back untouched; another file starts another.
    appletCalls.clear();
    const auto running = make_com<FakeUDEditor>();
    Running(static_cast<IDispatch*>(running.get()), kTestUDEditorClass, u"/d/a.ZPUEJ");
    EXPECT_EQ(OpenUserDictionaryEditor("ZTTest.UDEditor.1", u"/d/a.ZPUEJ").get(),
              static_cast<IDispatch*>(running.get()));
    EXPECT_TRUE(appletCalls.empty());
    // Same editor class but another file, so the running object does not match and a new editor is
    // started.
    EXPECT_NE(OpenUserDictionaryEditor("ZTTest.UDEditor.1", u"/d/b.ZPUEJ").get(),
              static_cast<IDispatch*>(running.get()));
    StopRunning();

    // The example-sentence editor is no user-dictionary editor.
    EXPECT_EQ(ThrownHr([] { OpenUserDictionaryEditor("ZTTest.TMAEditor.1", u"/d/a.ZPUEJ"); }),
              E_NOINTERFACE);
    // An unknown ProgID gives the exception with the applet's name, while the registered editor of
    // the wrong kind above gave a plain E_NOINTERFACE.
    try {
        OpenUserDictionaryEditor("ZTTest.NoSuchEditor", u"/d/a.ZPUEJ");
        FAIL();
    } catch (const AppletCreationError_CannotBeFound& error) {
        EXPECT_EQ(error.shortName, "User Dictionary Editor");
    }
}

TEST_F(Applets, TheExampleEditorOpensTheFileAsAURL) {
    // No ProgID is passed to OpenTMAEditor; which editor to start depends on the suite's engine.
    TranslationEngineObjectSuite suite(LocateTranslationEngine("English to Japanese"));
    // The prefix goes before the path as it is (FileURLToPath takes it off again).
    ASSERT_TRUE(suite.OpenTMAEditor(u"/d/x.tma"));
    ASSERT_TRUE(suite.OpenTMAEditor(u"file:///d/y.tma"));
    EXPECT_EQ(appletCalls, (std::vector<std::u16string>{u"url file:////d/x.tma", u"visible",
                                                        u"url file:///d/y.tma", u"visible"}));

    appletCalls.clear();
    const auto running = make_com<FakeTMAEditor>();
    // Registered under the URL with four slashes, because the search uses the converted name and
    // not the path given to OpenTMAEditor.
    Running(static_cast<IDispatch*>(running.get()), kTestTMAEditorClass, u"file:////d/x.tma");
    EXPECT_EQ(suite.OpenTMAEditor(u"/d/x.tma").get(), static_cast<IDispatch*>(running.get()));
    EXPECT_TRUE(appletCalls.empty());
    StopRunning();

    // An engine without an example-sentence editor.
    TranslationEngineObjectSuite spanish(LocateTranslationEngine("English to Spanish"));
    try {
        spanish.OpenTMAEditor(u"/d/x.tma");
        FAIL();
    } catch (const AppletCreationError_CannotBeFound& error) {
        EXPECT_EQ(error.shortName, "TMA Browser");
    }
}

TEST_F(PublishedTestEngine, AnEngineIsAlsoLocatedByItsOwnName) {
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("Test E to S Engine 2.0")),
              "Test E to S Engine 2.0");
    // An unknown name gives an empty specification, just like a pair without an engine.
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("No Such Engine")), "(none)");
    // A configuration entry under an engine's name wins over the engine itself.
    Configure(0, u"Test E to S Engine 2.0->Test E to J Engine 1.0::**LATEST**");
    // The left side of an entry is compared with the whole text asked for, so an engine name can
    // stand where a pair normally does. Here asking for the Spanish engine by name gives the
    // Japanese one.
    EXPECT_EQ(FullNameOf(LocateTranslationEngine("Test E to S Engine 2.0")),
              "Test E to J Engine 1.0");
}
