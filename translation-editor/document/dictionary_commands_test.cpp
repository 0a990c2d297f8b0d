/*
 * Runs the dictionary commands of a document against COM fakes of the engine specification, the
 * browser program and the TMA editor, so that no outside program has to start. The fixture plugs
 * the fakes in through the callbacks the commands expose and through the shared browser holder; a
 * command runs, and the test then reads what the fakes recorded. Selections, alerts and the
 * language come from a scripted window layer whose pump also serves Qt's event queue. The holder
 * is shared beyond one test, so teardown has to release it. The last two tests use no fixture and
 * check the lookup entry and the back-translation pane's helpers.
 */
#include "translation-editor/document/dictionary_commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "framework/variant_lists.h"
#include "platform/win32/codepage.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/document/lookup_result_entry.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

// An engine specification that names a dictionary browser and a user-dictionary editor.
class BrowserSpecification final : public NoDispatchObject<ITranslationEngineSpecification> {
  public:
    // Tests change this while the commands are alive: an empty string stands for an engine without
    // a browser, another ProgID for an engine with a different one.
    std::u16string browser = u"ZTTest.Browser";
    HRESULT get_FullName(BSTR* t) override { return BStr(u"Test E to J Engine 1.0").copy_to(t); }
    HRESULT get_VersionIndependentFullName(BSTR* t) override {
        return BStr(u"Test E to J Engine").copy_to(t);
    }
    HRESULT get_FamilyName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_MajorVersionName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_DetailedVersionInfo(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_LanguagePair(BSTR* t) override { return BStr(u"English to Japanese").copy_to(t); }
    HRESULT get_SourceLanguage(BSTR* t) override { return BStr(u"English").copy_to(t); }
    HRESULT get_TargetLanguage(BSTR* t) override { return BStr(u"Japanese").copy_to(t); }
    HRESULT get_TranslationEngineProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_PreferencesEditorProgID(BSTR* t) override { return BStr(u"").copy_to(t); }
    HRESULT get_DictionaryBrowserProgID(BSTR* t) override { return BStr(browser).copy_to(t); }
    HRESULT get_UserDictionaryEditorProgID(BSTR* t) override {
        return BStr(u"ZTTest.UDEditor").copy_to(t);
    }
    HRESULT get_TMAEditorProgID(BSTR* t) override { return BStr(u"").copy_to(t); }
    HRESULT get_FuzzyMatchEditorProgID(BSTR* t) override { return BStr(u"").copy_to(t); }
    HRESULT GetRemoteTranslationEngine(IDispatch**) override { return E_NOTIMPL; }
};

// The browser program: what it was asked, and a window that shows when the test says so. A
// dead browser fails every call.
class FakeBrowser final : public NoDispatchObject<IDictionaryBrowserApplication2> {
  public:
    std::vector<std::string> calls;
    // Written by LookupMatchingObject alone, so after a string lookup they still hold the values
    // of the match before it.
    std::u16string lookedUpSource, lookedUpDictionary;
    bool visible = false;
    bool dead = false;
    int visibilityQuestions = 0;
    // Sampled inside Select because the flag is down again once the command has returned; a check
    // after the command could not tell whether it was ever up.
    bool flagWhileSelected = false;

    HRESULT LookupString(BSTR text) override {
        calls.push_back("string " + Utf16ToUtf8(bstr_view(text)));
        return S_OK;
    }
    // Reads the word back out of the entry as a browser would, through the entry's own interface.
    // The call is logged before the interface check, so an entry that is refused still shows up in
    // calls.
    HRESULT LookupMatchingObject(IDispatch* entry) override {
        calls.push_back("match");
        ComPtr<IDictionaryLookupResultEntry> found =
            ComPtr<IDispatch>(entry).As<IDictionaryLookupResultEntry>();
        if (!found) return E_NOINTERFACE;
        Variant forms;
        BStr name;
        found->get_SourceInflection(BStr(u"MatchAllInflectionNames").get(), &forms);
        found->get_dictionaryName(name.put());
        const std::vector<std::u16string> texts = ReadStringList(forms);
        lookedUpSource = texts.empty() ? u"<none>" : texts.front();
        lookedUpDictionary = name.Str();
        return S_OK;
    }
    HRESULT EditOrAddEntry(IDispatch*, BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT Select() override {
        calls.push_back("select");
        flagWhileSelected = IsActivatingDictionaryBrowser();
        return S_OK;
    }
    HRESULT get_WindowVisible(LONG* shown) override {
        // Counted ahead of the dead check, so a question that fails counts as well.
        ++visibilityQuestions;
        if (dead) return RPC_E_DISCONNECTED;
        *shown = visible;
        return S_OK;
    }
    HRESULT put_TranslationPreferences(IDispatch*) override {
        calls.push_back("style");
        return S_OK;
    }
    // The title is logged whether or not the call succeeds, so calls shows the attempt even with a
    // dead browser.
    HRESULT put_ApplicationTitleSuffix(BSTR suffix) override {
        calls.push_back("title " + Utf16ToUtf8(bstr_view(suffix)));
        return dead ? RPC_E_DISCONNECTED : S_OK;
    }
};

// A window layer whose pump serves the posted events, as the editor's does.
class PumpingInterface : public ScriptedUserInterface {
  public:
    // Handling the queue here lets a call posted before a command run while that command waits.
    // Counting alone would leave the posted call pending until the command was over.
    void PumpMessages() override {
        ++pumps;
        QCoreApplication::processEvents();
    }
    int pumps = 0;
};

// Records what the add-sentences command sends. Each AddSentences call replaces the lists of the
// one before, so the fields describe the latest call.
class TMAEditorFake final : public NoDispatchObject<ITMAEditor> {
  public:
    HRESULT get_DictionaryPath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DictionaryPath(BSTR) override { return E_NOTIMPL; }
    HRESULT get_WindowVisible(LONG*) override { return E_NOTIMPL; }
    HRESULT put_WindowVisible(LONG shown) override {
        // The comparison adds 1 for a nonzero value and 0 for zero, so hiding the window is not
        // counted as showing it.
        shownCount += shown != 0;
        return S_OK;
    }
    HRESULT AddSentences(VARIANT sources, VARIANT translations, IDispatch* style) override {
        // The parameters hide the fields of the same names; without this-> the result would be
        // assigned to the VARIANT parameter.
        this->sources = ReadStringList(sources);
        this->translations = ReadStringList(translations);
        withStyle = style != nullptr;
        return S_OK;
    }
    int shownCount = 0;
    bool withStyle = false;
    std::vector<std::u16string> sources, translations;
};

class DictionaryCommands : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The document gets the pumping window layer, which is what lets a command's wait serve
        // posted events in these tests.
        document.emplace(pumping, &idle_);
        document->finder = make_com<FinderEngine>(PeriodEnds());
        document->SetBackgroundScanning(false);
        browser = make_com<FakeBrowser>();
        specification = make_com<BrowserSpecification>();
        commands.emplace(*document);
        // Evaluated at each call and built from the current fake, so a change to
        // specification->browser reaches the next command without a new setup.
        commands->engineSpecification = [this] {
            return TranslationEngineSpecRef(
                static_cast<ITranslationEngineSpecification*>(specification.get()));
        };
        commands->waitStep = std::chrono::milliseconds(20);
        // Takes the place of creating a program from its ProgID. The same fake comes back whatever
        // ProgID is asked for, so tests tell one browser from a new one by the entries in made,
        // not by the pointer.
        GetDictionaryBrowserHolder().createApplet = [this](std::string_view progID) {
            made.push_back(std::string(progID));
            return ComPtr<IUnknown>(static_cast<IDictionaryBrowserApplication2*>(browser.get()));
        };
    }
    // The holder goes first, since it was given the browser fake and a callback that captures this
    // fixture. The commands were built on the document and are destroyed before it.
    void TearDown() override {
        ReleaseDictionaryBrowserHolder();
        commands.reset();
        document.reset();
        DocumentTest::TearDown();
    }
    PumpingInterface pumping;
    std::optional<TestDocument> document;
    // The leading :: names the class under test. Without it the name would mean this fixture,
    // which is called the same.
    std::optional<::DictionaryCommands> commands;
    ComPtr<FakeBrowser> browser;
    ComPtr<BrowserSpecification> specification;
    std::vector<std::string> made;
};

TEST_F(DictionaryCommands, LookupHandsTheBrowserTheWordsEntry) {
    struct Case {
        const char16_t* pos;
        const char16_t* dictionary;
    };
    // Shown from the start, so the lookups find a visible window and need no posted event to go
    // on.
    browser->visible = true;
    // Both cases select the word with the dictionary "main". With the part of speech "Unknown" the
    // entry has to reach the browser with an empty dictionary name instead.
    for (const Case& c : {Case{u"Noun", u"main"}, Case{u"Unknown", u""}}) {
        // A copy: the command after the loop asks for the word again.
        commands->selectedWord = [c] {
            return SelectedWordInfo{true, u"car", u"kuruma", u"main", c.pos};
        };
        commands->OnCommand(dictionary_command::kDictionaryLookup);
        EXPECT_EQ(browser->lookedUpSource, u"car");
        EXPECT_EQ(browser->lookedUpDictionary, c.dictionary);
    }
    EXPECT_EQ(made, std::vector<std::string>{"ZTTest.Browser"}) << "one browser for both";
    EXPECT_TRUE(browser->flagWhileSelected);
    EXPECT_FALSE(IsActivatingDictionaryBrowser());
    // A failing command clears the flag too.
    document->SetEngineInError(true);
    EXPECT_THROW(commands->OnDictionaryLookup(),
                 TranslatorAssistantDoc::EngineInErrorStateException);
    EXPECT_FALSE(IsActivatingDictionaryBrowser());
    // Browse is an empty string lookup.
    document->SetEngineInError(false);
    commands->OnCommand(dictionary_command::kBrowseDictionaries);
    // The fake logs "string " followed by the text, so nothing after the space means the text was
    // empty.
    EXPECT_EQ(browser->calls.back(), "string ");
    // No browser program: both commands are off.
    specification->browser.clear();
    EXPECT_EQ(commands->IsCommandEnabled(dictionary_command::kDictionaryLookup), false);
    EXPECT_EQ(commands->IsCommandEnabled(dictionary_command::kBrowseDictionaries), false);
}

TEST_F(DictionaryCommands, TheWaitForTheBrowserWindowServesEventsAndEndsWhenTheBrowserDies) {
    // The window shows once an event posted now has been handled: only a wait that serves the
    // events sees it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { browser->visible = true; }, Qt::QueuedConnection);
    // The window is still hidden here. A queued call runs when events are processed, not when it
    // is posted, so visible can turn true only if the command pumps.
    commands->OnBrowseDictionaries();
    EXPECT_TRUE(browser->visible);
    EXPECT_GE(pumping.pumps, 1);
    // The bound is taken from waitTries, so it moves with the limit on tries and does not fix an
    // exact number of questions.
    EXPECT_LT(browser->visibilityQuestions, 2 * commands->waitTries);

    // A browser that died answers nothing: the wait ends at once.
    browser->visible = false;
    browser->dead = true;
    // Reset so that the zero below speaks for the second command alone: the failed visibility call
    // must end the wait before the first pump.
    pumping.pumps = 0;
    commands->OnBrowseDictionaries();
    EXPECT_EQ(pumping.pumps, 0);
}

// Of the four pairs, the second has no translation and the third no source, so the first and the
// fourth are sent, still in order and with both lists the same length.
TEST_F(DictionaryCommands, AddSentencesSendsOnlyPairsWithBothTexts) {
    FillDatabase(document->Sentences(),
                 {{u"One. ", u"Ichi."}, {u"Two. ", u""}, {u"", u"San."}, {u"Four. ", u"Yon."}});
    // Side 0, from sentence 0, with no character offsets, four sentences long.
    pumping.selection = {0, 0, -1, -1, 4};
    auto editor = make_com<TMAEditorFake>();
    std::vector<std::u16string> opened;
    commands->tmaFiles = [] { return std::vector<std::u16string>{u"/data/a.tma", u"/data/b.tma"}; };
    commands->openTMAEditor = [&](const std::u16string& path) {
        opened.push_back(path);
        return ComPtr<IDispatch>(static_cast<ITMAEditor*>(editor.get()));
    };
    // The distance from the base id is the index into the file list: base + 1 opens "/data/b.tma",
    // the second file.
    commands->OnAddSentencesToTMA(dictionary_command::kAddSentencesToTMA + 1);
    EXPECT_EQ(opened, std::vector<std::u16string>{u"/data/b.tma"});
    EXPECT_EQ(editor->shownCount, 1);
    EXPECT_EQ(editor->sources, (std::vector<std::u16string>{u"One. ", u"Four. "}));
    EXPECT_EQ(editor->translations, (std::vector<std::u16string>{u"Ichi.", u"Yon."}));
    EXPECT_TRUE(editor->withStyle);

    // Without files the dictionaries panel opens instead; without a selection, the alert.
    std::vector<std::string> panels;
    commands->editTranslationOptions = [&](const char* panel) {
        // The plain options command passes a null panel. A std::string cannot be built from null,
        // so a marker is stored in its place.
        panels.push_back(panel ? panel : "<first page>");
    };
    commands->tmaFiles = [] { return std::vector<std::u16string>{}; };
    commands->OnAddSentencesToTMA(dictionary_command::kAddSentencesToTMA);
    commands->OnTranslationOptionsPanel(dictionary_command::kTranslationOptions);
    EXPECT_EQ(panels, (std::vector<std::string>{"DictionariesPanel", "<first page>"}));
    // A file is listed again so that the empty selection is what stops the command; with no files
    // it would open the panel, as above.
    commands->tmaFiles = [] { return std::vector<std::u16string>{u"/data/a.tma"}; };
    pumping.selection = {};
    commands->OnAddSentencesToTMA(dictionary_command::kAddSentencesToTMA);
    EXPECT_EQ(pumping.alerts.back(), u"Failed to add sentences to TMA.");
}

TEST_F(DictionaryCommands, AddWordGoesToTheChosenDictionaryOrTheFirst) {
    commands->userDictionaries = [] {
        return std::vector<std::u16string>{u"/u/first.ZPUEJ", u"/u/second.ZPUEJ"};
    };
    std::vector<std::u16string> added;
    commands->addWordToUD = [&](const std::u16string& path, const SelectedWordInfo& word) {
        added.push_back(path + u" " + word.source);
    };
    commands->selectedWord = [] { return SelectedWordInfo{true, u"car", u"kuruma", u"", u""}; };
    // Base + 1 is the second dictionary. Base + 50 lies beyond the two listed and falls back to
    // the first, so an id that outlived a longer list still finds a dictionary.
    commands->OnAddWordToUD(dictionary_command::kAddWordToUD + 1);
    commands->OnAddWordToUD(dictionary_command::kAddWordToUD + 50);
    EXPECT_EQ(added, (std::vector<std::u16string>{u"/u/second.ZPUEJ car", u"/u/first.ZPUEJ car"}));
    // A default SelectedWordInfo is not a word, so the command answers with the alert.
    commands->selectedWord = [] { return SelectedWordInfo{}; };
    commands->OnAddWordToUD(dictionary_command::kAddWordToUD);
    EXPECT_EQ(pumping.alerts.back(), u"The selection is not appropriate for adding to a UD.");
    EXPECT_EQ(OptionsPanelName(5011), std::string("DictionariesPanel"));
    EXPECT_EQ(OptionsPanelName(5017), std::string("MarkupPanel"));
    // An id just below the panels gives a null pointer, not an empty string, so callers have to
    // test for it before they build a string.
    EXPECT_EQ(OptionsPanelName(5010), nullptr);
}

TEST_F(DictionaryCommands, TheSelectedWordComesFromItsEntryOrTheSelectedText) {
    FillDatabase(document->Sentences(), {{u"red car. ", u"akai kuruma"}});
    SharedWordEntry car;
    // Ranges are start and length. In "red car. " the word "car" starts at 4 and is 3 long; in
    // "akai kuruma" the word "kuruma" starts at 5 and is 6 long.
    car.sourceRanges = {{4, 3}};
    car.targetRanges = {{5, 6}};
    // The id links the entry to its dictionary: 7 is registered below as "main", which is where
    // the expected dictionary name comes from.
    car.SetDictID(7);
    document->Sentences().GetSentence(0).SetSharedWordEntries({car});
    document->DictionaryNames().Append("main", 7);
    // Side 1 is the translation. Start and end are both 6, a bare caret inside 5 to 11, so a caret
    // within a word is enough to find its entry, and the source word comes back too.
    pumping.selection = {1, 0, 6, 6, 1};  // in "kuruma"
    const SelectedWordInfo word =
        GetSelectedWordInfo(*document, [](std::uint32_t) { return std::u16string(u"Noun"); });
    EXPECT_TRUE(word.isWord);
    EXPECT_EQ(word.source, u"car");
    EXPECT_EQ(word.translation, u"kuruma");
    EXPECT_EQ(word.dictionary, u"main");
    EXPECT_EQ(word.partOfSpeech, u"Noun");
    // Characters 0 to 2 of the source lie outside the entry at 4, so the selected text itself
    // becomes the word. No part-of-speech function is supplied for this path.
    pumping.selection = {0, 0, 0, 2, 1};  // "re", no entry
    EXPECT_EQ(GetSelectedWordInfo(*document, nullptr).source, u"re");
    pumping.selection = {};
    EXPECT_FALSE(GetSelectedWordInfo(*document, nullptr).isWord);
}

TEST_F(DictionaryCommands, TheBrowserHolderFollowsTheEnginesBrowser) {
    DictionaryBrowserHolder& holder = GetDictionaryBrowserHolder();
    const TranslationEngineSpecRef spec(
        static_cast<ITranslationEngineSpecification*>(specification.get()));
    // The first engine makes the browser, here without a style to pass on.
    holder.SetEngine(spec, nullptr);
    ASSERT_TRUE(holder.HasBrowser());
    browser->visible = true;
    // The same ProgID keeps the browser and only gives it the style.
    holder.SetEngine(spec, static_cast<IDispatch*>(browser.get()));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(browser->calls.back(), "style");
    // Another browser program replaces it.
    specification->browser = u"ZTTest.OtherBrowser";
    holder.SetEngine(spec, nullptr);
    // The new browser is the same fake object, so the replacement shows in the ProgID asked for.
    EXPECT_EQ(made.back(), "ZTTest.OtherBrowser");
}

TEST_F(DictionaryCommands, TheActiveDocumentNamesTheProgramInTheBrowsersTitle) {
    // Without a browser nothing is made for the title.
    commands->RetargetBrowser();
    EXPECT_TRUE(made.empty());
    GetDictionaryBrowserHolder().SetEngine(
        TranslationEngineSpecRef(
            static_cast<ITranslationEngineSpecification*>(specification.get())),
        nullptr);
    struct Case {
        int language;
        const char* title;
    };
    // The title follows the interface language: 0 gives the English suffix, 1 the Japanese. The
    // escapes must compile to UTF-8 to equal what the fake logs.
    for (const Case& c : {Case{0, "title Zentrovia Rivezurorud Idoredoza"},
                          Case{1, "title Zentrovia \u5BFE\u8A33\u7FFB\u8A33"}}) {
        pumping.language = c.language;
        // Cleared so that a title left from the round before cannot satisfy the check.
        browser->calls.clear();
        commands->RetargetBrowser();
        EXPECT_EQ(browser->calls.back(), c.title) << c.language;
    }
    // A browser that fails the call keeps its title and the editor goes on.
    browser->dead = true;
    EXPECT_NO_THROW(commands->RetargetBrowser());
    EXPECT_EQ(made.size(), 1u);
}

// Fuzzy Translate brings the browser up first: a forced update makes one where none is.
TEST_F(DictionaryCommands, AForcedUpdateMakesTheBrowser) {
    // The holder is empty at this point. The same call without the argument makes nothing, as the
    // test above shows; true is what creates the browser.
    commands->RetargetBrowser(true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(GetDictionaryBrowserHolder().HasBrowser());
    EXPECT_EQ(browser->calls.back(), "title Zentrovia Rivezurorud Idoredoza");
    // Made once: the next update re-targets the same browser.
    commands->RetargetBrowser(true);
    EXPECT_EQ(made.size(), 1u);
}

TEST(LookupResultEntry, LearningCountsStayWithinOneAndMinusOne) {
    const auto entry = MakeLookupEntry(u"car", u"kuruma", u"main", u"Noun");
    BStr name(u"MatchAllInflectionNames");
    struct Case {
        float count;
        HRESULT result;
    };
    // Both ends of the range are accepted and 1.5 is refused. The order matters: -1 is the last
    // value accepted, so it must be the one still stored afterwards.
    for (const Case& c : {Case{1.0f, S_OK}, Case{-1.0f, S_OK}, Case{1.5f, E_INVALIDARG}}) {
        EXPECT_EQ(entry->put_LearningCount(name.get(), c.count), c.result) << c.count;
    }
    // 7 is outside the accepted range, so a getter that reported success without writing would be
    // noticed.
    float count = 7;
    ASSERT_EQ(entry->get_LearningCount(name.get(), &count), S_OK);
    EXPECT_EQ(count, -1.0f) << "the refused count changed nothing";
    entry->ResetLearningCount(name.get());
    entry->get_LearningCount(name.get(), &count);
    EXPECT_EQ(count, 0.0f);

    Variant forms;
    ASSERT_EQ(entry->get_SourceInflection(BStr(u"Plural").get(), &forms), S_OK);
    EXPECT_TRUE(ReadStringList(forms).empty()) << "an inflection not stored is an empty array";
    Variant translation;
    entry->get_TranslationInflection(name.get(), &translation);
    EXPECT_EQ(ReadStringList(translation), std::vector<std::u16string>{u"kuruma"});
    BStr text;
    EXPECT_EQ(entry->get_MiscelaneousAttribute(name.get(), text.put()), E_INVALIDARG);
    // The part of speech "Unknown" drops the dictionary name at construction, although "main" was
    // passed.
    EXPECT_EQ(MakeLookupEntry(u"x", u"y", u"main", u"Unknown")->dictionaryName, u"");
}

TEST(BackTranslationPane, TheTextIsCutOnACharacterBoundaryAndTheWindowPlacedUnderTheMain) {
    const std::u16string longText(70000, u'a');
    EXPECT_EQ(CutOnCharacterBoundary(longText, 64000).size(), 64000u);
    // 63999 letters and a two-unit character make 64001 units. A cut at 64000 would leave half of
    // the pair, so the cut moves back to 63999.
    std::u16string pair(63999, u'a');
    pair += u"\U0001F600";  // a surrogate pair across the limit
    EXPECT_EQ(CutOnCharacterBoundary(pair, 64000).size(), 63999u);
    EXPECT_EQ(CutOnCharacterBoundary(u"café", 64000), u"café");
    // Read as left, top, right, bottom: the main window runs from 100 to 1100, centre 600. The
    // pane runs from 350 to 850 around that centre, starts 60 below the main window's top and is
    // 80 high.
    const WindowFrame frame = DefaultVadoVidedFrame({100, 50, 1100, 750});
    EXPECT_EQ(frame, (WindowFrame{350, 110, 850, 190}));
}

}  // namespace
}  // namespace document_test
