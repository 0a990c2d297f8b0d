#include "translation-editor/document/selection_windows.h"

#include <gtest/gtest.h>

#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/applet_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

class SelectionWindows : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(PeriodEnds());
        Doc().SetBackgroundScanning(false);
    }
    SentenceDatabase& Db() { return Doc().Sentences(); }
    // A style listing "main" and the example file "memory.tma".
    WordPropertiesSources Sources() {
        WordPropertiesSources sources;
        sources.posDisplayName = [](std::uint32_t pos) { return "pos" + std::to_string(pos); };
        sources.styleDictionaries = [] { return std::vector<std::string>{"MAIN", "memory.tma"}; };
        sources.isTMAFile = [](const std::string& name) { return name == "memory.tma"; };
        sources.displayName = [](const std::string& name) {
            return u"[" + std::u16string(name.begin(), name.end()) + u"]";
        };
        return sources;
    }
    static SharedWordEntry Word(int s, int sl, int t, int tl, int id, int pos) {
        SharedWordEntry entry;
        entry.sourceRanges = {{s, sl}};
        entry.targetRanges = {{t, tl}};
        entry.SetDictID(id);
        entry.SetSourcePOS(pos);
        return entry;
    }
};

TEST_F(SelectionWindows, MixedLockedStaysMixedAndAppliesNothing) {
    FillDatabase(Db(), {{u"One. ", u"Ichi."}, {u"Two. ", u""}, {u"Three. ", u"San."}});
    Db().GetSentence(0).SetLocked(true);
    Db().GetSentence(2).SetLocked(true);
    Db().GetSentence(1).SetSrcChangedSinceTrg(true);  // without a translation: not counted
    const SentenceSelection three{0, 0, -1, -1, 3};
    SentenceFlagCounts counts = CountSentenceProperties(Db(), three);
    EXPECT_EQ(counts.total, 3);
    EXPECT_EQ(counts.locked, 2);
    EXPECT_EQ(FlagCountState(counts.locked, counts.total), 2) << "indeterminate";
    EXPECT_EQ(counts.srcChangedSinceTrg, 0);
    EXPECT_FALSE(ApplySentenceProperties(Db(), three, counts));
    EXPECT_FALSE(Db().GetSentence(1).Has(SentenceInfo::Locked));

    counts.locked = 3;
    EXPECT_TRUE(ApplySentenceProperties(Db(), three, counts)) << "locking repaints";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Db().GetSentence(i).Has(SentenceInfo::Locked));
    counts.needsMachineTranslation = 3;
    EXPECT_FALSE(ApplySentenceProperties(Db(), three, counts))
        << "only Locked and BookMarked repaint";
    EXPECT_TRUE(Db().GetSentence(1).Has(SentenceInfo::NeedsMachineTranslation));
    EXPECT_EQ(CountSentenceProperties(Db(), SentenceSelection{}).total, 0);
}

TEST_F(SelectionWindows, WordPropertiesNameTheMatchAndTheDictionary) {
    Doc().DictionaryNames().Append("memory.tma", 3);
    Doc().DictionaryNames().Append("main", 4);
    FillDatabase(Db(), {{u"A whole sentence. ", u"Zenbun."}, {u"red car. ", u"akai kuruma"}});
    Db().GetSentence(0).SetSharedWordEntries({Word(0, 17, 0, 7, 3, 65037)});
    Db().GetSentence(1).SetSharedWordEntries({Word(0, 3, 0, 4, 4, 65037), Word(4, 3, 5, 6, 42, 7)});

    ui_.selection = {0, 0, 2, 2, 1};
    WordPropertiesRecord record = GetWordProperties(Doc(), Sources());
    EXPECT_EQ(record.matchCode, 65002);
    EXPECT_EQ(record.matchPercentage, 35);
    EXPECT_EQ(record.dictionaryName, u"[memory.tma]");

    // The same POS from a dictionary that is no example file: no match data.
    ui_.selection = {0, 1, 1, 1, 1};
    record = GetWordProperties(Doc(), Sources());
    EXPECT_EQ(record.word, u"red");
    EXPECT_EQ(record.translation, u"akai");
    EXPECT_EQ(record.matchCode, 0);
    EXPECT_EQ(record.ownDictionary, 1) << "MAIN is main, ignoring case";
    EXPECT_EQ(record.partOfSpeech, "pos65037");

    // A dictionary id the document does not know.
    ui_.selection = {1, 1, 6, 6, 1};
    record = GetWordProperties(Doc(), Sources());
    EXPECT_EQ(record.word, u"car");
    EXPECT_EQ(record.dictionaryName, u"Unknown Dictionary");

    // A selection beyond the word: nothing but the languages.
    ui_.selection = {0, 1, 0, 6, 1};
    record = GetWordProperties(Doc(), Sources());
    EXPECT_TRUE(record.word.empty());
    EXPECT_EQ(record.engineText2, "Japanese");
}

TEST_F(SelectionWindows, BackTranslationWaitsForTheSentenceEndScan) {
    FillDatabase(Db(), {{u"One. ", u" Ichi. "}, {u"Two. ", u"Ni. "}});
    for (std::size_t i = 0; i < 2; ++i) Db().GetSentence(i).SetStateBit0(false);
    EXPECT_EQ(BackTranslationText(Db(), {0, 0, -1, -1, 2}), u"Ichi. Ni.");
    Db().GetSentence(1).SetStateBit0(true);
    EXPECT_EQ(BackTranslationText(Db(), {0, 0, -1, -1, 2}), u"");
    EXPECT_FALSE(BackTranslationText(Db(), SentenceSelection{}).has_value());

    Db().GetSentence(0).SetUndefinedWords({{0, 3}});
    MarkCurrentSentenceForUndefinedWordScan(Db(), {0, 0, 1, 1, 1}, true, true);
    EXPECT_EQ(Db().GetSentence(0).GetUndefinedWords().size(), 1u) << "the list has the focus";
    MarkCurrentSentenceForUndefinedWordScan(Db(), {0, 0, 1, 1, 1}, true, false);
    EXPECT_TRUE(Db().GetSentence(0).GetUndefinedWords().empty());
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsUndefWordScan));
}

TEST_F(SelectionWindows, TheIdleStepUpdatesOnlyAfterASelectionChange) {
    FillDatabase(Db(), {{u"One. ", u"Ichi."}});
    Db().GetSentence(0).SetStateBit0(false);
    Db().GetSentence(0).SetLocked(true);
    std::vector<std::string> shown;
    SelectionDependentWindows windows;
    windows.sentenceProperties = [&](const SentenceFlagCounts& counts) {
        shown.push_back("locked " + std::to_string(counts.locked));
    };
    windows.wordProperties = [&](const WordPropertiesRecord&) { throw std::runtime_error("gone"); };
    windows.backTranslationVisible = [] { return true; };
    windows.backTranslation = [&](const std::u16string& text) {
        shown.push_back("back " + std::string(text.begin(), text.end()));
    };
    windows.sources = Sources();
    ui_.selection = {0, 0, -1, -1, 1};
    Doc().TakeIdleUpdate();
    Doc().NoteSelectionChanged();
    UpdateSelectionDependentWindows(Doc(), windows);
    EXPECT_EQ(shown, (std::vector<std::string>{"locked 1", "back Ichi."}))
        << "a failing window does not stop the others";
    shown.clear();
    UpdateSelectionDependentWindows(Doc(), windows);
    EXPECT_TRUE(shown.empty()) << "nothing changed since";
}

TEST_F(SelectionWindows, CompanionAppletsGetTheSettledSentenceWithCRLFLineEnds) {
    using namespace applet_test;
    ResetApplets();
    DWORD cookies[2] = {0, 0};
    ServeApplet(kChooserClass, u"ZPAlternateSentenceChooser.Application",
                u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}", make_com<ClassFactory<FakeChooser>>(),
                cookies[0]);
    ServeApplet(kFuzzyClass, u"ZTTest.Fuzzy.1", u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA02}",
                make_com<ClassFactory<FakeFuzzyEditor>>(), cookies[1]);
    {
        AltSentenceChooserClient chooser;
        FuzzyEditorClient fuzzy([] { return ComPtr<IDispatch>(); });
        chooser.SelectAltSentenceChooser();
        fuzzy.SetFuzzyEditorTarget(AppletTarget{}, "ZTTest.Fuzzy.1");
        fuzzy.CreateFuzzyEditor();
        ASSERT_TRUE(fuzzy.HaveFuzzyEditor());
        fuzzy.GetFuzzyEditor().As<IFuzzyEditor2>()->put_WindowVisible(1);
        FillDatabase(Db(), {{u"a\nbc d. ", u"x"}});
        Db().GetSentence(0).SetStateBit0(false);
        ui_.selection = {0, 0, 3, 4, 1};  // "c" after the line end
        calls.clear();
        EXPECT_TRUE(UpdateAltSentenceChooserSelection(Doc(), chooser));
        UpdateFuzzyEditorSelection(Doc(), fuzzy);
        std::vector<std::string> shown;
        for (const std::string& call : calls)
            if (call.find("alternates") != std::string::npos) shown.push_back(call.substr(3));
        EXPECT_EQ(shown, (std::vector<std::string>{"alternates [a\\r\\nbc d. ] 4-5 [x] 0",
                                                   "alternates [a\\r\\nbc d. ]"}));
        // A sentence still waiting for its end: empty requests.
        Db().GetSentence(0).SetStateBit0(true);
        calls.clear();
        UpdateAltSentenceChooserSelection(Doc(), chooser);
        UpdateFuzzyEditorSelection(Doc(), fuzzy);
        shown.clear();
        for (const std::string& call : calls)
            if (call.find("alternates") != std::string::npos) shown.push_back(call.substr(3));
        EXPECT_EQ(shown, (std::vector<std::string>{"alternates [] 4294967295-4294967295 [] 0",
                                                   "alternates []"}));
    }
    for (DWORD cookie : cookies) CoRevokeClassObject(cookie);
}

}  // namespace
}  // namespace document_test
