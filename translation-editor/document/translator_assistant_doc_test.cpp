#include "translation-editor/document/translator_assistant_doc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/translation_preferences_ref.h"
#include "framework/translator_assistant_prefs.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/applet_test_support.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using TranslatorAssistantDoc = DocumentTest;

// The fixture's document is built before the test body runs, so it holds index 0 and the one made
// here index 1.
TEST_F(TranslatorAssistantDoc, DocumentsAreListedInConstructionOrder) {
    ScriptedUserInterface otherUI;
    auto second = std::make_unique<TestDocument>(otherUI, &idle_);
    // The leading :: is needed because the alias above gives the fixture the same name inside this
    // namespace. The list is held by reference and read again after each document goes, so it has
    // to be the live list and not a snapshot.
    const auto& list = ::TranslatorAssistantDoc::OpenDocuments();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &Doc());
    EXPECT_EQ(list[1], second.get());
    // The older document goes first, so the survivor has to move from index 1 to index 0. Removing
    // the newer one first would not test that.
    document_.reset();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], second.get());
    second.reset();
    EXPECT_TRUE(list.empty());
}

// Two changes are pending at once, and each RunIdlers call may handle one of them. The three calls
// therefore give true for the engine options, true for the fonts and false when nothing is left.
TEST_F(TranslatorAssistantDoc, EngineOptionsAreHandledBeforeFontsOnePerIdlePass) {
    // The overrides write down their names in place of the real re-reading, so seen shows both the
    // order and the number of calls.
    struct Recording : TestDocument {
        using TestDocument::TestDocument;
        void ReReadEngineOptions() override { seen.push_back("engine"); }
        void ReReadFonts() override { seen.push_back("fonts"); }
        std::vector<std::string> seen;
    };
    // The fixture's document is dropped so that the recording one is the test's sole document on
    // ui_ and idle_, and the results of RunIdlers speak for it alone.
    document_.reset();
    Recording doc(ui_, &idle_);
    // Both watchers have to be armed before the keys are written. A write that came earlier would
    // go unseen and the wait below would run to its end.
    ASSERT_TRUE(doc.EngineOptionsWatcher().IsWatching());
    ASSERT_TRUE(doc.FontWatcher().IsWatching());
    // Both keys change before the idle step runs.
    RegistryInterfaceOnKey(
        CreatePreferenceKeyPath({"Zentrovia", "ZTPro", "CommonPreferences", "Fonts"},
                                KEY_ALL_ACCESS))
        .WriteString("Source", "x");
    // This key is written second yet expected first, so the order must come from the document and
    // not from the order of the changes.
    RegistryInterfaceOnKey(
        CreatePreferenceKeyPath({"Zentrovia", "ZTPro", "CommonPreferences", "Translation Engine"},
                                KEY_ALL_ACCESS))
        .WriteString("Changed", "y");
    // The changes are noticed asynchronously. The loop waits for both, at most 500 times 10 ms or
    // about 5 seconds, because an idle pass that saw just the fonts change would handle it first
    // and fail the order check.
    for (int i = 0;
         i < 500 && !(doc.FontWatcher().IsChanged() && doc.EngineOptionsWatcher().IsChanged()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Read before the first idle pass, so the kicks must come from the changes themselves:
    // something has to wake the user interface for the idle step to run.
    EXPECT_GT(ui_.kicks.load(), 0);
    EXPECT_TRUE(idle_.RunIdlers());
    EXPECT_EQ(doc.seen, std::vector<std::string>{"engine"});
    EXPECT_TRUE(idle_.RunIdlers());
    EXPECT_EQ(doc.seen, (std::vector<std::string>{"engine", "fonts"}));
    EXPECT_FALSE(idle_.RunIdlers());
}

// Clearing has to remove locked sentences too, and what remains is a blank sentence that loses its
// lock and post-edited mark but keeps the bookmark of sentence 0.
TEST_F(TranslatorAssistantDoc, ClearingKeepsOneEmptyUnlockedSentence) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs(1000, {u"Source.", u"訳。"});
    FillDatabase(Doc().Sentences(), pairs);
    // The locks sit on the first sentence, one near the start and the last of 1000, so a clearing
    // that stops at or skips a locked sentence leaves more than one behind.
    for (std::size_t i : {0u, 10u, 999u}) Doc().Sentences().GetSentence(i).SetLocked(true);
    Doc().Sentences().GetSentence(0).SetBookmarked(true);
    Doc().Sentences().GetSentence(0).SetPostEdited(true);
    Doc().ClearToOneEmptySentence();
    ASSERT_EQ(Doc().Sentences().GetSentenceCount(), 1u);
    const SentenceInfo& only = Doc().Sentences().GetSentence(0);
    EXPECT_TRUE(only.IsEmpty());
    EXPECT_FALSE(only.Has(SentenceInfo::Locked));
    EXPECT_FALSE(only.Has(SentenceInfo::PostEdited));
    EXPECT_TRUE(only.Has(SentenceInfo::BookMarked));
}

// The numbers are compared with each other and not with a fixed value, because the test does not
// assume which number the first new document gets.
TEST_F(TranslatorAssistantDoc, NewDocumentsAreNumberedAndShowTheDefaultView) {
    ASSERT_TRUE(Doc().OnNewDocument());
    const std::string first = Doc().GetTitle();
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The
    // prefix has 8 characters, and substr(8) leaves the digits: "untitled3" gives 3, and the next
    // title must be "untitled4".
    ASSERT_EQ(first.rfind("untitled", 0), 0u);
    const int number = std::stoi(first.substr(8));
    ASSERT_TRUE(Doc().OnNewDocument());
    EXPECT_EQ(Doc().GetTitle(), "untitled" + std::to_string(number + 1));
    // Two new documents leave one entry, so the default view does not pile up with each
    // OnNewDocument.
    EXPECT_EQ(ui_.views, std::vector<std::string>{"SideBySide"});
    EXPECT_FALSE(Doc().IsModified());

    // The preference changes after the documents were made, so ApplyDefaultView has to read it at
    // the time of the call.
    TranslatorAssistantPrefFile().WriteString(kDefaultViewPreference, "Interlinear");
    // Two open views of different kinds are set up by hand. Both entries must turn into the
    // preferred view, while their number stays at two.
    ui_.views = {"RawSource", "SideBySide"};
    Doc().ApplyDefaultView();
    EXPECT_EQ(ui_.views, (std::vector<std::string>{"Interlinear", "Interlinear"}));
}

// The request to skip is kept per document and used up by one call. The other document's path is
// set in between to show that it neither obeys the request nor consumes it.
TEST_F(TranslatorAssistantDoc, SkippedPathNameBelongsToOneDocument) {
    ScriptedUserInterface otherUI;
    TestDocument other(otherUI, &idle_);
    Doc().SkipNextSetPathName();
    other.SetPathName("/tmp/other.tad", false);
    EXPECT_EQ(other.GetPathName(), "/tmp/other.tad");
    // This call uses up the request, so the path stays empty; the same call repeated below takes
    // effect.
    Doc().SetPathName("/tmp/mine.tad", false);
    EXPECT_EQ(Doc().GetPathName(), "");
    Doc().SetPathName("/tmp/mine.tad", false);
    EXPECT_EQ(Doc().GetPathName(), "/tmp/mine.tad");
}

// The kind is stored as two separate switches in the style, HTML for 1 and SGML for 2, and HTML
// wins when both are "1".
TEST_F(TranslatorAssistantDoc, MarkupKindReadsHTMLFirst) {
    const TranslationPreferencesRef preferences(Doc().GetPreferences().get());
    preferences.SetPreference(u"HTML", u"1");
    preferences.SetPreference(u"SGML", u"1");
    EXPECT_EQ(Doc().GetMarkupKind(), 1);
    // Setting kind 2 must also turn HTML off. With HTML left at "1", the getter would go on
    // answering 1, since it looks there first.
    Doc().SetMarkupKind(2);
    EXPECT_EQ(preferences.GetPreferenceOrEmpty(u"HTML"), u"0");
    EXPECT_EQ(Doc().GetMarkupKind(), 2);
    // A value outside the known kinds reads back as 0, no markup.
    Doc().SetMarkupKind(7);
    EXPECT_EQ(Doc().GetMarkupKind(), 0);
}

// Support for a panel is answered through the preferences editor. Without an editor object the
// answer is no.
TEST_F(TranslatorAssistantDoc, PanelsAreOfferedByTheEditorOnly) {
    struct WithEditor : TestDocument {
        using TestDocument::TestDocument;
        // Counts how often the document fetches the editor, which is how the test sees whether the
        // answers are kept.
        ComPtr<IUnknown> GetPreferencesEditor() override {
            ++asked;
            return editor;
        }
        ComPtr<IUnknown> editor;
        int asked = 0;
    };
    document_.reset();
    WithEditor none(ui_, &idle_);
    EXPECT_FALSE(none.IsPreferencesPanelSupported("InputPanel"));
    // An editor without the panel interface offers all seven; the answers are kept.
    WithEditor plain(ui_, &idle_);
    plain.editor = make_com<NoDispatchObject<IDispatch>>();
    for (const char* panel : {"DictionariesPanel", "InputPanel", "LearningPanel", "OutputPanel",
                              "SpeedPanel", "FuzzyPanel", "MarkupPanel"})
        EXPECT_TRUE(plain.IsPreferencesPanelSupported(panel)) << panel;
    // Seven panels were asked about, but the editor was fetched once: the first question settles
    // the answers for all of them.
    EXPECT_EQ(plain.asked, 1);
}

TEST_F(TranslatorAssistantDoc, EngineChangeSetsThePairsMarkersAndEditors) {
    // The count is taken first because building the fixture may already have refreshed the
    // choosers; the test wants exactly one more.
    const int refreshes = ui_.chooserRefreshes;
    Doc().EngineChanged();
    EXPECT_EQ(ui_.chooserRefreshes, refreshes + 1) << "the status bar shows the new engine";
    EXPECT_GT(ui_.companionUpdates, 0) << "the companion programs follow it";
    EXPECT_EQ(Doc().OpeningMarker(), u"\u30FB\u3010");
    EXPECT_EQ(Doc().ClosingMarker(), u"\u30FB\u3011");
    // The lists were made for the previous engine state, so the change has to mark them as out of
    // date.
    EXPECT_FALSE(Doc().ListsAreCurrent());
}

using EngineChange = DocumentTest;

// The engine's style, as the engine holds it.
std::u16string EnginePreference(TestDocument& document, std::u16string_view name) {
    // The engine hands its style out through an out parameter, and held releases that reference on
    // return; the text goes back by value and does not depend on it. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    ComPtr<IDispatch> held;
    EXPECT_EQ(document.GetSuite().CreateEngineObjects()->get_Preferences(held.put()), S_OK);
    return TranslationPreferencesRef(held.get()).GetPreferenceOrEmpty(name);
}

// Two styles are compared throughout: own is the document's, and EnginePreference reads the one
// the engine holds. The rule files are left to the document, so the engine's copy has both
// switches at "0" while the file names are collected in the document's lists.
TEST_F(EngineChange, TheEngineGetsACopyWithoutItsOwnRuleFiles) {
    const TranslationPreferencesRef own(Doc().GetPreferences().get());
    own.SetPreference(u"UsePreEdit", u"1");
    own.SetPreference(u"UsePostEdit", u"1");
    own.SetPreference(u"PreEditFile_0", u"rules.PREEJ");
    // An empty file name is not a rule file. The pre-edit list therefore ends up with one name,
    // and the post-edit list, whose sole entry is empty, with none.
    own.SetPreference(u"PreEditFile_1", u"");
    own.SetPreference(u"PostEditFile_0", u"");
    Doc().EngineChanged();
    EXPECT_EQ(EnginePreference(Doc(), u"UsePreEdit"), u"0");
    EXPECT_EQ(EnginePreference(Doc(), u"UsePostEdit"), u"0");
    // The document's own style, which the workspace saves, keeps the user's switches.
    EXPECT_EQ(own.GetPreferenceOrEmpty(u"UsePreEdit"), u"1");
    EXPECT_EQ(own.GetPreferenceOrEmpty(u"UsePostEdit"), u"1");
    EXPECT_EQ(Doc().PreEditFiles(), std::vector<std::u16string>{u"rules.PREEJ"});
    EXPECT_TRUE(Doc().PostEditFiles().empty());
    EXPECT_TRUE(Doc().SentenceEndFiles().empty()) << "no UserSEFFile_0 in the style";
    // A change of the document's style reaches the engine's copy, still without the switches.
    Doc().SetMarkupKind(1);
    // SetMarkupKind was called on the document and the result is read from the engine, so the
    // change was passed on without another EngineChanged.
    EXPECT_EQ(EnginePreference(Doc(), u"HTML"), u"1");
    EXPECT_EQ(EnginePreference(Doc(), u"UsePreEdit"), u"0");
}

// A Japanese-to-English engine, served by the English-to-Japanese test engine's class.
void PublishJapaneseToEnglishEngine() {
    const std::u16string path =
        u"Software\\Zentrovia\\ZTPro\\TranslationEngines\\Test J to E Engine 1.0";
    using Registration = engine_locator_testing::TestEngineRegistration;
    // The two languages identify the pair that the tests ask for as "Japanese to English", and the
    // class named last is what gets created for it.
    Registration::SetText(HKEY_LOCAL_MACHINE, path, u"SourceLanguage", u"Japanese");
    Registration::SetText(HKEY_LOCAL_MACHINE, path, u"TranslationLanguage", u"English");
    Registration::SetText(HKEY_LOCAL_MACHINE, path, u"TranslationEngine", u"ZTTest.Engine.1");
}

// After the views, the main window's choosers and the undefined-word windows follow the new
// engine.
TEST_F(EngineChange, TheChoosersAndTheUndefinedWordWindowsFollowTheNewEngine) {
    // Both counts are taken before the change, so a missing refresh and a doubled one would each
    // fail the test.
    const int choosers = ui_.chooserRefreshes;
    const int undefined = ui_.undefinedWordRefreshes;
    Doc().EngineChanged();
    EXPECT_EQ(ui_.undefinedWordRefreshes, undefined + 1);
    EXPECT_EQ(ui_.chooserRefreshes, choosers + 1);
}

// Pins down how far EngineChanged gets when the engine refuses its style: the rule file names are
// read and the pair's editors are set, and the exception still reaches the caller.
TEST_F(EngineChange, AnEngineThatRefusesItsStyleFailsTheChange) {
    // The finder takes no preferences: the engine would keep its own rule-file switches.
    const auto engine = make_com<FinderEngine>(PeriodEnds());
    const auto style = make_com<engine_locator_testing::TestPreferences>();
    style->values.emplace_back(u"PreEditFile_0", u"rules.PREEJ");
    const auto specification = make_com<engine_locator_testing::TestSpecification>(
        engine_locator_testing::kJapaneseEngine);
    // The document is given raw interface pointers, while the local references keep the three
    // objects alive to the end of the test.
    Doc().SetEngineObjects(engine.get(), style.get(), specification.get());
    EXPECT_THROW(Doc().EngineChanged(), std::exception);
    // What the style names was read before the engine refused it.
    EXPECT_EQ(Doc().PreEditFiles(), std::vector<std::u16string>{u"rules.PREEJ"});
    // The pair's editors and markers are set all the same.
    EXPECT_EQ(Doc().PreEditorProgID(), u"ZPEJPreEditor.Application.2");
    // Another engine is the way out of the error state.
    Doc().SetEngineInError(true);
    // The error flag was set by hand just before. Choosing another pair has to clear it by itself,
    // as EngineChanged is not called again.
    Doc().SetCurrentLanguagePair("English to Spanish");
    EXPECT_FALSE(Doc().EngineInError());
}

// Editors and markers depend on the pair, and a pair without an entry has empty strings for all
// five.
TEST_F(EngineChange, TheEditorsAndMarkersGoByTheLanguagePair) {
    struct Case {
        const char* pair;
        std::u16string sentenceEnd, preEdit, postEdit, open, close;
    };
    // The pair without editors comes last on purpose of the check: values left over from the
    // Japanese pairs would show up there instead of the empty strings.
    const Case cases[] = {
        {"English to Japanese", u"ZPEJUSEFEditor.Application.2", u"ZPEJPreEditor.Application.2",
         u"ZPEJPostEditor.Application.2", u"\u30FB\u3010", u"\u30FB\u3011"},
        {"Japanese to English", u"", u"ZPJEPreEditor.Application.2",
         u"ZPJEPostEditor.Application.2", u"\u2523", u"\u252B"},
        {"English to Spanish", u"", u"", u"", u"", u""},
    };
    // The second case needs a registered engine for its pair, so the registration comes before the
    // loop.
    PublishJapaneseToEnglishEngine();
    for (const Case& c : cases) {
        Doc().SetCurrentLanguagePair(c.pair);
        Doc().EngineChanged();
        EXPECT_EQ(Doc().SentenceEndEditorProgID(), c.sentenceEnd) << c.pair;
        EXPECT_EQ(Doc().PreEditorProgID(), c.preEdit) << c.pair;
        EXPECT_EQ(Doc().PostEditorProgID(), c.postEdit) << c.pair;
        EXPECT_EQ(Doc().OpeningMarker(), c.open) << c.pair;
        EXPECT_EQ(Doc().ClosingMarker(), c.close) << c.pair;
    }
}

// The first argument tells whether the document is active, the second whether the window may be
// created. With (true, false) an existing window is updated but a missing one stays missing.
TEST_F(EngineChange, TheBackTranslationWindowTranslatesWithTheReversePairsEngineAndStyle) {
    // The pane is reached through a global function and outlives the document. A destructor
    // releases it even when an ASSERT leaves the test early, so that the next test starts without
    // one.
    struct ReleasePane {
        ~ReleasePane() {
            if (IsVadoVidedPaneCreated()) ReleaseVadoVidedPane();
        }
    } releasePane;
    // Without the window nothing is made, on activation or deactivation.
    Doc().UpdateVadoVidedlationPane(true, false);
    Doc().UpdateVadoVidedlationPane(false, false);
    EXPECT_FALSE(IsVadoVidedPaneCreated());
    // No Japanese-to-English engine: the window has none.
    Doc().UpdateVadoVidedlationPane(true, true);
    // Creating the window succeeds although no engine serves the reverse pair; it simply holds a
    // null engine until a later update finds one.
    ASSERT_TRUE(IsVadoVidedPaneCreated());
    EXPECT_EQ(GetVadoVidedPane().Engine(), nullptr);
    PublishJapaneseToEnglishEngine();
    const TranslationEngineSpecRef reverse = LocateTranslationEngine("Japanese to English");
    ASSERT_FALSE(reverse.IsEmpty());
    const auto style = make_com<engine_locator_testing::TestPreferences>();
    style->values = {{u"Output", u"reverse"}};
    Doc().StoreStyle("Reverse", reverse, static_cast<ITranslationPreferences2*>(style.get()));
    // Storing the style and choosing it are separate steps. The name given here has to match the
    // one passed to StoreStyle for the reverse pair to use it.
    Doc().SetCurrentOptionName("Japanese to English", "Reverse");
    Doc().UpdateVadoVidedlationPane(true, false);
    VadoVidedPane& pane = GetVadoVidedPane();
    ASSERT_NE(pane.Engine(), nullptr);
    EXPECT_NE(pane.Specification(), nullptr);
    EXPECT_EQ(TranslationPreferencesRef(pane.Style()).GetPreferenceOrEmpty(u"Output"), u"reverse");
    // The document's own engine and style are not touched.
    EXPECT_NE(
        TranslationPreferencesRef(Doc().GetPreferences().get()).GetPreferenceOrEmpty(u"Output"),
        u"reverse");
    // A document that stops being active takes the engine away.
    Doc().UpdateVadoVidedlationPane(false, false);
    // The pane reference is still valid here: deactivation takes the engine out of the window but
    // does not destroy the window.
    EXPECT_EQ(pane.Engine(), nullptr);
}

// Sentences 0 to 2 are rescanned. "One. Two. " is cut after the first period and space, and the
// blank sentence is joined to the front of "Three.", which gives " Three." and again three
// sentences.
TEST_F(TranslatorAssistantDoc, RescanCutsFlaggedSentencesAndJoinsBlankOnes) {
    UseFinder(PeriodEnds());
    FillDatabase(Doc().Sentences(), {{u"One. Two. ", u""}, {u" ", u""}, {u"Three.", u""}});
    ASSERT_TRUE(Doc().RescanSentenceEnds(0, 2, false));
    EXPECT_EQ(SourceTexts(Doc().Sentences()),
              (std::vector<std::u16string>{u"One. ", u"Two. ", u" Three."}));
    // The search answers the sentence count when it finds nothing, so this says that no unlocked
    // sentence is still flagged for scanning.
    EXPECT_EQ(Doc().Sentences().FindFirstUnlockedFlaggedSentence(),
              Doc().Sentences().GetSentenceCount());
    EXPECT_FALSE(Doc().HasSentenceEndScanner());
}

TEST_F(TranslatorAssistantDoc, RescanReadsOnUntilALockedSentence) {
    // Ends only after ". "; the end of the text is no end of its own.
    UseFinder(PeriodEnds(false));
    // The border between sentences 0 and 1 falls inside "Two. ". Its end can be found only when
    // both texts are read as one, and the result must have "Tw" and "o. " put together.
    FillDatabase(Doc().Sentences(), {{u"One. Tw", u""}, {u"o. Three", u""}, {u"Locked.", u""}});
    // The locked sentence lies outside the range 0 to 1 but marks where reading on has to stop, so
    // "Three" must not be joined with "Locked.".
    Doc().Sentences().GetSentence(2).SetLocked(true);
    ASSERT_TRUE(Doc().RescanSentenceEnds(0, 1, false));
    EXPECT_EQ(SourceTexts(Doc().Sentences()),
              (std::vector<std::u16string>{u"One. ", u"Two. ", u"Three", u"Locked."}));
    // "Three" before the locked sentence ends the pass as complete text, without looping.
    EXPECT_LT(Doc().finder->reads.size(), 10u);
    EXPECT_FALSE(Doc().Sentences().GetSentence(2).Has(SentenceInfo::NeedsScanning));
    EXPECT_FALSE(Doc().HasSentenceEndScanner());
}

// A manual end protects its sentence: "One. Two." would otherwise be cut after "One. ". Having
// nothing to scan counts as success, hence true.
TEST_F(TranslatorAssistantDoc, RescanOfManualEndsOnlyChangesNothing) {
    UseFinder(PeriodEnds());
    FillDatabase(Doc().Sentences(), {{u"One. Two.", u""}});
    Doc().Sentences().GetSentence(0).SetManualEndOfSentence(true);
    EXPECT_TRUE(Doc().RescanSentenceEnds(0, 0, false));
    EXPECT_EQ(Doc().Sentences().GetSentenceCount(), 1u);
    EXPECT_TRUE(Doc().Sentences().GetSentence(0).Has(SentenceInfo::ManualEndOfSentence));
}

TEST_F(TranslatorAssistantDoc, FailedRescanIsReportedAndLeavesTheFlags) {
    UseFinder(PeriodEnds());
    // The switch belongs to the finder object, so it can be set only after UseFinder has supplied
    // one.
    Doc().finder->failing = true;
    FillDatabase(Doc().Sentences(), {{u"One. Two.", u""}, {u"Three. Four.", u""}});
    // The failure comes back as false with one error line, not as an exception. The flags stay
    // set, which keeps the sentences marked as still to be scanned, and the scanner is dropped as
    // it is after a success.
    EXPECT_FALSE(Doc().RescanSentenceEnds(0, 1, false));
    EXPECT_EQ(ui_.errorLines, std::vector<std::u16string>{u"Unknown Batch Scanning Error"});
    EXPECT_TRUE(Doc().Sentences().GetSentence(0).Has(SentenceInfo::NeedsScanning));
    EXPECT_TRUE(Doc().Sentences().GetSentence(1).Has(SentenceInfo::NeedsScanning));
    EXPECT_FALSE(Doc().HasSentenceEndScanner());
}

// The applets' choice of a sentence: the text, the ten alignment arrays of one word on both sides.
struct AppletChoice {
    // One word entry covers position 0 with length 1 on both sides, which fits the one-letter
    // texts the tests send.
    explicit AppletChoice(std::u16string_view chosen) : text(chosen) {
        SharedWordEntry entry;
        entry.sourceRanges = {{0, 1}};
        entry.targetRanges = {{0, 1}};
        SharedWordEntriesToSafeArrays({entry}, &arrays);
    }
    // The two overloads pass the same arguments in the same order; the type of the notifier
    // decides which applet the choice appears to come from.
    HRESULT SendTo(IFuzzyEditorNotifier* notifier) {
        AlignmentArrays& a = arrays;
        return notifier->SentenceChosen(nullptr, a.entryDictIDs, a.entryDictWordLens,
                                        a.sourceStarts, a.sourceLengths, a.sourcePartsOfSpeech,
                                        a.sourceEntries, a.targetStarts, a.targetLengths,
                                        a.targetPartsOfSpeech, a.targetEntries, text.get());
    }
    HRESULT SendTo(IAlternateSentenceChooserNotifier* notifier) {
        AlignmentArrays& a = arrays;
        return notifier->AlternateSentenceChosen(
            nullptr, a.entryDictIDs, a.entryDictWordLens, a.sourceStarts, a.sourceLengths,
            a.sourcePartsOfSpeech, a.sourceEntries, a.targetStarts, a.targetLengths,
            a.targetPartsOfSpeech, a.targetEntries, text.get());
    }
    // The arrays and the text are owned here and lent to the notifier. A temporary AppletChoice is
    // enough, since it lives until the full expression with the SendTo call ends.
    AlignmentArrays arrays;
    BStr text;
};

TEST_F(TranslatorAssistantDoc, AppletChoicesGoToTheRecordedSentence) {
    using Applet = AppletNotificationOwner::Applet;
    FillDatabase(Doc().Sentences(), {{u"a", u"A"}, {u"b", u"B"}});
    const auto chooser = Doc().GetAltSentChooserNotifier().As<IAlternateSentenceChooserNotifier>();
    const auto fuzzy = Doc().GetFuzzyEditorNotifier().As<IFuzzyEditorNotifier>();
    ASSERT_TRUE(chooser && fuzzy);

    // The values are the side, the first sentence, the start and end offsets and the number of
    // sentences. This record therefore means sentence 1 without a range, so "F" has to land on
    // "B".
    Doc().RecordAppletSelection(Applet::FuzzyEditor, SentenceSelection{3, 1, -1, -1, 1});
    EXPECT_EQ(AppletChoice(u"F").SendTo(fuzzy.get()), S_OK);
    // The chooser's record covers two sentences: nothing is stored.
    Doc().RecordAppletSelection(Applet::AlternateSentenceChooser, SentenceSelection{1, 0, 0, 1, 2});
    EXPECT_EQ(AppletChoice(u"X").SendTo(chooser.get()), S_OK);
    EXPECT_EQ(TranslationTexts(Doc().Sentences()), (std::vector<std::u16string>{u"A", u"F"}));
    // The same record with a count of 1 makes the choice valid. Each applet has a record of its
    // own, so "C" goes to sentence 0 and the "F" stored earlier stays.
    Doc().RecordAppletSelection(Applet::AlternateSentenceChooser, SentenceSelection{1, 0, 0, 1, 1});
    EXPECT_EQ(AppletChoice(u"C").SendTo(chooser.get()), S_OK);
    EXPECT_EQ(TranslationTexts(Doc().Sentences()), (std::vector<std::u16string>{u"C", u"F"}));
}

TEST_F(TranslatorAssistantDoc, NotifiersKeptPastTheDocumentStoreNothingAndKeepTheProgram) {
    using Applet = AppletNotificationOwner::Applet;
    // On the heap, so that a call reaching the closed document is a use after free.
    auto document = std::make_unique<TestDocument>(ui_, &idle_);
    FillDatabase(document->Sentences(), {{u"a", u"A"}});
    // Both applets get a valid one-sentence record, so a choice that stores nothing later cannot
    // be explained by a missing target.
    document->RecordAppletSelection(Applet::FuzzyEditor, SentenceSelection{0, 0, -1, -1, 1});
    document->RecordAppletSelection(Applet::AlternateSentenceChooser,
                                    SentenceSelection{0, 0, 0, 1, 1});
    // What the applets still hold when the document closes.
    auto chooser = document->GetAltSentChooserNotifier().As<IAlternateSentenceChooserNotifier>();
    auto fuzzy = document->GetFuzzyEditorNotifier().As<IFuzzyEditorNotifier>();
    // The fixture's document holds two locks of its own.
    EXPECT_EQ(ui_.host->Locks(), 4);
    document.reset();
    // Four is the fixture document's two plus one for each notifier held here. Closing the
    // document must not lower it, because the program has to stay up while an applet can still
    // call back; releasing both notifiers brings it down to two.
    EXPECT_EQ(ui_.host->Locks(), 4);
    // The applet is told S_OK although the document is gone, so a late choice is dropped quietly
    // instead of showing as an error in the applet.
    EXPECT_EQ(AppletChoice(u"Z").SendTo(fuzzy.get()), S_OK);
    EXPECT_EQ(AppletChoice(u"Z").SendTo(chooser.get()), S_OK);
    chooser.reset();
    fuzzy.reset();
    EXPECT_EQ(ui_.host->Locks(), 2);
}

// The number after # in the log tells applet instances apart, which is how the test distinguishes
// a chooser given a new target from one created afresh.
TEST_F(TranslatorAssistantDoc, ActivationPointsTheShownChooserAtTheDocument) {
    applet_test::ResetApplets();
    DWORD cookie = 0;
    applet_test::ServeApplet(applet_test::kChooserClass, u"ZPAlternateSentenceChooser.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}",
                             make_com<ClassFactory<applet_test::FakeChooser>>(), cookie);
    // An engine that offers other readings.
    UseFinder([](std::u16string_view) { return std::vector<std::uint32_t>{}; });
    {
        AltSentenceChooserClient chooser;
        FuzzyEditorClient fuzzy([] { return ComPtr<IDispatch>(); });
        // Never shown: activation only keeps the target.
        Doc().ActivateApplets(true, chooser, fuzzy, 7);
        EXPECT_FALSE(chooser.HaveAltSentenceChooser());
        chooser.SelectAltSentenceChooser();
        // The log is emptied so that the calls from starting the chooser do not mix with those of
        // the activation.
        applet_test::calls.clear();
        Doc().ActivateApplets(true, chooser, fuzzy, 7);
        // The running instance #1 is pointed at the document with a single call; it is neither
        // created nor shown again.
        EXPECT_EQ(applet_test::calls, std::vector<std::string>{"#1 target engine+n"});
        // No document active: the chooser goes, and comes back shown with the next one.
        Doc().ActivateApplets(false, chooser, fuzzy);
        EXPECT_FALSE(chooser.HaveAltSentenceChooser());
        applet_test::calls.clear();
        Doc().ActivateApplets(true, chooser, fuzzy, 7);
        // Deactivation closed instance #1, so a new one is created and gets the 7 passed to
        // ActivateApplets. The client remembered that the chooser had been shown, which is why it
        // comes back without another SelectAltSentenceChooser.
        EXPECT_EQ(applet_test::calls,
                  (std::vector<std::string>{"#2 create 7 engine", "#2 delay 500", "#2 show"}));
        EXPECT_FALSE(fuzzy.HaveFuzzyEditor());
        // A document whose engine offers none: the shown chooser goes.
        Doc().finder.reset();
        Doc().ActivateApplets(true, chooser, fuzzy, 7);
        EXPECT_FALSE(chooser.HaveAltSentenceChooser());
    }
    // The class is revoked after the inner block, so both clients are destroyed while the class is
    // still registered.
    CoRevokeClassObject(cookie);
}

using AlternativeSentenceCommands = DocumentTest;

TEST_F(AlternativeSentenceCommands, FeatureQuestionsAreAskedOnceOfEachEngine) {
    // Before the engine starts every feature is missing, and asking starts nothing.
    EXPECT_FALSE(Doc().FeatureSupported(u"UDs"));
    EXPECT_FALSE(Doc().CanShowAlternateSentences());
    EXPECT_FALSE(Doc().HasEngineObject());
    UseFinder(PeriodEnds());
    Doc().finder->features = {u"UDs"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Doc().FeatureSupported(u"UDs"));
        EXPECT_FALSE(Doc().FeatureSupportedA("AddWordToUDCommand"));
        EXPECT_TRUE(Doc().CanShowAlternateSentences()) << "told by the interface";
    }
    // Six feature questions were put to the document, three for each of two names, and two reached
    // the engine. A negative answer is therefore kept just like a positive one, and the question
    // answered by the interface does not count.
    EXPECT_EQ(Doc().finder->featureQuestions, 2);
    // Another engine object is asked again; an engine change empties the cache.
    const ComPtr<FinderEngine> first = Doc().finder;
    UseFinder(PeriodEnds());
    EXPECT_FALSE(Doc().FeatureSupported(u"UDs"));
    Doc().finder = first;
    EXPECT_TRUE(Doc().FeatureSupported(u"UDs"));
    // The same engine object now lacks the feature. The document could still answer from its
    // cache, so the false below shows that EngineChanged emptied it.
    first->features.clear();
    Doc().EngineChanged();
    EXPECT_FALSE(Doc().FeatureSupported(u"UDs"));
}

// The chooser takes one sentence with a range inside it. Two sentences or a missing range still
// show the chooser, but with empty text, so that it does not go on offering readings for an
// earlier sentence.
TEST_F(AlternativeSentenceCommands, TheAppletsGetTheSelectedSentenceOrNothing) {
    applet_test::ResetApplets();
    DWORD chooserCookie = 0;
    applet_test::ServeApplet(applet_test::kChooserClass, u"ZPAlternateSentenceChooser.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}",
                             make_com<ClassFactory<applet_test::FakeChooser>>(), chooserCookie);
    FillDatabase(Doc().Sentences(), {{u"Hi\nthere", u"yaa"}, {u" Bye", u""}});
    {
        AltSentenceChooserClient chooser;
        struct Case {
            const char* name;
            SentenceSelection selection;
            std::string told;
        };
        // Offsets are converted along with the line ends. In "Hi\nthere" a caret at 4 lies behind
        // the break and becomes 5 once the LF is CR LF, while the range 0 to 2 ends before it and
        // stays.
        const Case cases[] = {
            {"a caret after the line end",
             {0, 0, 4, 4, 1},
             "#1 alternates [Hi\\r\\nthere] 5-5 [yaa] 0"},
            {"a range before it", {0, 0, 0, 2, 1}, "#1 alternates [Hi\\r\\nthere] 0-2 [yaa] 0"},
            {"two sentences", {0, 0, 0, 2, 2}, "#1 alternates [] 0-0 [] 0"},
            {"no range", {0, 1, -1, -1, 1}, "#1 alternates [] 0-0 [] 0"},
        };
        for (const Case& c : cases) {
            ui_.selection = c.selection;
            applet_test::calls.clear();
            Doc().ShowAlternateSentences(chooser, 7);
            // An ASSERT, because the next line indexes the last call but one and would run out of
            // range on a shorter log. Counting from the end also passes over the extra calls of
            // the first case, which has to create the chooser.
            ASSERT_GE(applet_test::calls.size(), 2u) << c.name;
            EXPECT_EQ(applet_test::calls[applet_test::calls.size() - 2], c.told) << c.name;
            EXPECT_EQ(applet_test::calls.back(), "#1 show") << c.name;
        }
        // The choice goes to the sentence the chooser was given; none after an empty one.
        EXPECT_FALSE(
            Doc().RecordedSentence(AppletNotificationOwner::Applet::AlternateSentenceChooser));
    }
    CoRevokeClassObject(chooserCookie);
    // The test engine names no similar-example search program.
    EXPECT_FALSE(Doc().CanShowFuzzyTranslation());
    FuzzyEditorClient fuzzy([] { return ComPtr<IDispatch>(); });
    // The command checks for itself and throws when no search program is available, even if the
    // caller did not ask CanShowFuzzyTranslation first.
    EXPECT_THROW(Doc().ShowFuzzyTranslation(fuzzy), HResultError);
}

}  // namespace
}  // namespace document_test
