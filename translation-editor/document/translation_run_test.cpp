#include <gtest/gtest.h>

#include "framework/translator_assistant_prefs.h"
#include "translation-editor/document/document_command_ids.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using Translation = FinderEngine::Translation;

SentenceSelection Sentences(int first, int count, int side = 0) {
    SentenceSelection selection;
    selection.side = side;
    selection.firstSentence = first;
    selection.sentenceCount = count;
    return selection;
}

// A document over an engine that cuts at ". " and translates "x" into "JA[x]".
class TranslationRunTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(PeriodEnds());
        Engine().translate = [](const std::u16string& source) {
            return Translation{u"JA[" + source + u"]", {}, true, false};
        };
    }
    FinderEngine& Engine() { return *Doc().finder; }
    SentenceDatabase& Db() { return Doc().Sentences(); }
    // Sentences whose ends are settled and that need a translation.
    void Fill(int count) {
        std::vector<std::pair<std::u16string, std::u16string>> pairs;
        for (int i = 0; i < count; ++i) pairs.push_back({u"S" + Digits(i) + u". ", u""});
        FillDatabase(Db(), pairs);
        for (std::size_t i = 0; i < Db().GetSentenceCount(); ++i) {
            Db().GetSentence(i).SetStateBit0(false);
            Db().GetSentence(i).SetStateBit6(true);
        }
    }
    static std::u16string Digits(int i) {
        std::u16string text;
        for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
        return text;
    }
    // Runs idle passes, serving the workers' calls between them, until done holds.
    template <class Done>
    bool Drive(Done done) {
        for (int i = 0; i < 4000; ++i) {
            Doc().RunIdle();
            if (done()) return true;
            ui_.PumpMessages();
        }
        return false;
    }
    bool RunEnds() {
        return Drive([this] {
            return !Doc().GetTranslateRun().running && !Doc().HasBackgroundTranslator();
        });
    }
    bool Translating(int index) {
        return Drive([this, index] {
            return Doc().TranslatingSentence() == index && !Engine().Translated().empty();
        });
    }
};

class TranslateCommands : public TranslationRunTest {};

TEST_F(TranslateCommands, TranslateAllTranslatesEveryUnlockedMarkedSentence) {
    Fill(10);
    Db().GetSentence(3).SetLocked(true);
    Db().GetSentence(7).SetLocked(true);
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(RunEnds());
    for (std::size_t i = 0; i < 10; ++i) {
        const SentenceInfo& sentence = Db().GetSentence(i);
        const bool locked = i == 3 || i == 7;
        EXPECT_EQ(sentence.GetTranslationText().empty(), locked) << i;
        EXPECT_EQ(sentence.Has(SentenceInfo::NeedsMachineTranslation), locked) << i;
        if (!locked) {
            EXPECT_EQ(sentence.GetTranslationText(), u"JA[" + sentence.GetSourceText() + u"]");
            EXPECT_TRUE(sentence.Has(SentenceInfo::MachineTranslated));
        }
    }
    EXPECT_EQ(Engine().Translated().size(), 8u);
}

TEST_F(TranslateCommands, TranslateSelectionMarksWhatItTranslates) {
    Fill(5);
    for (std::size_t i = 0; i < 5; ++i) Db().GetSentence(i).SetStateBit6(false);
    Db().GetSentence(1).SetStateBit6(true);  // already marked: never asked
    Db().GetSentence(2).SetPostEdited(true);
    Db().GetSentence(4).SetPostEdited(true);
    ui_.askAnswers = {false, true};  // keep sentence 2, overwrite sentence 4
    ui_.selection = Sentences(1, 10);  // reaches past the end
    ASSERT_TRUE(Doc().CanTranslateSelection());
    Doc().OnTranslateSelection();
    EXPECT_EQ(ui_.questions, (std::vector<int>{107, 107}));
    EXPECT_EQ(Doc().GetTranslateRun().first, 1u);
    EXPECT_EQ(Doc().GetTranslateRun().last, 4u);
    EXPECT_FALSE(Doc().CanTranslateSelection()) << "a run is active";
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(TranslationTexts(Db()),
              (std::vector<std::u16string>{u"", u"JA[S1. ]", u"", u"JA[S3. ]", u"JA[S4. ]"}));
}

TEST_F(TranslateCommands, RefusalsLeaveNoRun) {
    Fill(2);
    ui_.selection = SentenceSelection{};
    EXPECT_FALSE(Doc().CanTranslateSelection());
    EXPECT_THROW(Doc().OnTranslateSelection(), NoAcceptableSelectionForThatOperation);
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    EXPECT_FALSE(Doc().EngineInError());

    Doc().SetEngineInError(true);
    ui_.selection = Sentences(0, 1);
    EXPECT_THROW(Doc().OnTranslateSelection(), TranslatorAssistantDoc::EngineInErrorStateException);
    EXPECT_THROW(Doc().OnTranslateAllRemaining(),
                 TranslatorAssistantDoc::EngineInErrorStateException);
    EXPECT_FALSE(Doc().GetTranslateRun().running);
}

TEST_F(TranslateCommands, EnablingFollowsTheRun) {
    Fill(3);
    EXPECT_FALSE(Doc().CanStopTranslation());
    EXPECT_TRUE(Doc().CanTranslateAllRemaining());
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    EXPECT_FALSE(Doc().CanTranslateAllRemaining()) << "a run to the end is active";
    EXPECT_TRUE(Doc().CanStopTranslation());
    EXPECT_EQ(Doc().IsDocumentCommandEnabled(document_command::kStopTranslation), true);
    EXPECT_EQ(Doc().IsDocumentCommandEnabled(12345), std::nullopt);
    Engine().OpenGate();
    ASSERT_TRUE(RunEnds());
    EXPECT_FALSE(Doc().CanTranslateAllRemaining()) << "nothing is marked any more";
}

TEST_F(TranslateCommands, StopMergesNothing) {
    Fill(3);
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Translating(0));
    Doc().OnStopTranslation();
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    Engine().OpenGate();
    for (int i = 0; i < 50; ++i) {
        Doc().RunIdle();
        ui_.PumpMessages();
    }
    EXPECT_EQ(TranslationTexts(Db()), (std::vector<std::u16string>{u"", u"", u""}));
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsMachineTranslation));
}

TEST_F(TranslateCommands, TranslationNeverOvertakesTheSentenceEndScan) {
    Fill(6);
    Doc().SetBackgroundScanning(false);
    Db().GetSentence(3).SetStateBit0(true);
    Doc().TranslateSentence(3);
    Doc().TranslateSentence(5);
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    Doc().TranslateSentence(2);
    EXPECT_EQ(Doc().TranslatingSentence(), 2);
}

TEST_F(TranslateCommands, CopySourceSentencesGetTheirSource) {
    Fill(1);
    Db().GetSentence(0).SetUseSourceAsTranslation(true);
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"S0. ");
    EXPECT_TRUE(Engine().Translated().empty());
}

class BackgroundMerge : public TranslationRunTest {};

TEST_F(BackgroundMerge, EditingTheTranslatedSentenceStopsItsTranslation) {
    Fill(3);
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Translating(0));
    // A user's edit of the sentence's source.
    Db().SourceStore().Replace(1, 1, u"x");
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    Engine().OpenGate();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"JA[Sx0. ]")
        << "the run translates the edited text again";
}

TEST_F(BackgroundMerge, SplitsAndJoinsBeforeTheTranslatedSentenceKeepItsTranslation) {
    struct Case {
        const char* name;
        bool split;
        int translatingAfter;
    };
    for (const Case& c : {Case{"split", true, 6}, Case{"join", false, 4}}) {
        SCOPED_TRACE(c.name);
        Doc().ClearToOneEmptySentence();
        Fill(8);
        for (std::size_t i = 0; i < 5; ++i) Db().GetSentence(i).SetStateBit6(false);
        Engine().CloseGate();
        Doc().OnTranslateAllRemaining();
        ASSERT_TRUE(Translating(5));
        if (c.split) {
            Db().InsertSentenceEndAtSource(Db().GetSentence(2).GetSourceStart() + 1);
        } else {
            Db().RemoveSentenceEnd(1);
        }
        ASSERT_EQ(Doc().TranslatingSentence(), c.translatingAfter);
        Engine().OpenGate();
        ASSERT_TRUE(Drive([this] { return !Doc().HasBackgroundTranslator(); }));
        Doc().OnStopTranslation();
        for (std::size_t i = 0; i < Db().GetSentenceCount(); ++i) {
            const SentenceInfo& sentence = Db().GetSentence(i);
            if (!sentence.GetTranslationText().empty()) {
                EXPECT_EQ(sentence.GetTranslationText(), u"JA[" + sentence.GetSourceText() + u"]");
            }
        }
        EXPECT_EQ(Db().GetSentence(c.translatingAfter).GetTranslationText(), u"JA[S5. ]");
        Engine().CloseGate();
        Engine().OpenGate();
    }
}

TEST_F(BackgroundMerge, SplittingTheTranslatedSentenceStopsIt) {
    Fill(3);
    Db().GetSentence(0).SetStateBit6(false);
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Translating(1));
    Db().InsertSentenceEndAtSource(Db().GetSentence(1).GetSourceStart() + 1);
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
}

TEST_F(BackgroundMerge, ABookmarkMarksASentenceOfOneRemarkableEntry) {
    struct Case {
        const char* name;
        std::int32_t sourcePOS, targetPOS;
        std::size_t entries;
        bool fuzzy, pre, post;  // the three preferences
        bool bookmarked;
    };
    const Case cases[] = {
        {"exact memory match", 65001, 0, 1, true, true, true, false},
        {"fuzzy match", 65002, 0, 1, true, true, true, true},
        {"fuzzy match, preference off", 65002, 0, 1, false, true, true, false},
        {"pre- and post-edited, pre on", 0, 65003, 1, false, true, false, true},
        {"pre- and post-edited, post on", 0, 65003, 1, false, false, true, true},
        {"post-edited, only pre on", 0, 65002, 1, false, true, false, false},
        {"two entries", 65002, 65003, 2, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatorAssistantPrefFile prefs;
        prefs.WriteDWORD("AutomaticlyBookmarkFuzzyTranslations", c.fuzzy);
        prefs.WriteDWORD("AutomaticlyBookmarkPreEditTranslations", c.pre);
        prefs.WriteDWORD("AutomaticlyBookmarkPostEditTranslations", c.post);
        Engine().translate = [c](const std::u16string& source) {
            SharedWordEntries entries;
            for (std::size_t k = 0; k < c.entries; ++k) {
                SharedWordEntry entry;
                entry.sourceRanges = {{static_cast<std::int32_t>(k), 1}};
                entry.targetRanges = {{static_cast<std::int32_t>(k), 1}};
                entry.SetSourcePOS(c.sourcePOS);
                entry.SetTargetPOS(c.targetPOS);
                entries.push_back(entry);
            }
            return Translation{u"T" + source, entries, true, false};
        };
        Doc().ClearToOneEmptySentence();
        Fill(1);
        Db().GetSentence(0).SetBookmarked(false);
        Doc().OnTranslateAllRemaining();
        ASSERT_TRUE(RunEnds());
        EXPECT_EQ(Db().GetSentence(0).GetSharedWordEntries().size(), c.entries);
        EXPECT_EQ(Db().GetSentence(0).Has(SentenceInfo::BookMarked), c.bookmarked);
    }
}

TEST_F(BackgroundMerge, EngineDictionaryIdsBecomeTheDocumentsOwn) {
    Doc().dictionaries = {u"Alpha", u"Beta"};
    Doc().DictionaryNames().Append("Beta", 0);
    Doc().DictionaryNames().Append("Old", 1);
    const auto entry = [](std::int32_t start, std::int32_t length, std::int32_t id) {
        SharedWordEntry e;
        e.sourceRanges = {{start, length}};
        e.targetRanges = {{0, 1}};
        e.SetDictID(id);
        return e;
    };
    const SharedWordEntries converted = Doc().ImportEngineWordEntries(
        {entry(0, 2, 0), entry(2, 2, 1), entry(1, 1, 0), entry(0, 1, 7), entry(0, 1, 99999),
         entry(4, 1, 0), entry(3, 1, 1)},
        4, 3);
    std::vector<std::int32_t> ids;
    for (const SharedWordEntry& e : converted) ids.push_back(e.GetDictID());
    // "Alpha" is new: the smallest free id not below the table's two entries.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 0, 2, 99999, 99999, 0}));
    EXPECT_EQ(ui_.errorLines, (std::vector<std::u16string>{
                                  u"Ignoring Bad Dictionary ID in Dictionary Source record.",
                                  u"Ignoring Bad Dictionary Source record."}))
        << "a range from the text's end is dropped; one ending there stays";
    std::uint32_t id = 0;
    ASSERT_TRUE(Doc().DictionaryNames().Lookup("Alpha", id));
    EXPECT_EQ(id, 2u);
}

TEST_F(BackgroundMerge, AFailedWorkerPutsTheDocumentInError) {
    Fill(3);
    Engine().translate = [](const std::u16string&) { return Translation{{}, {}, true, true}; };
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Drive([this] { return Doc().EngineInError(); }));
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    EXPECT_EQ(Engine().Translated().size(), 1u);
    EXPECT_THROW(Doc().CheckEngineNotInError(),
                 TranslatorAssistantDoc::EngineInErrorStateException);
    EXPECT_EQ(Doc().GetTranslationStatusText(), Doc().GetSuite().HasEngine() ? u"Error" : u"Not Started");
}

TEST_F(BackgroundMerge, APartialTranslationKeepsItsMarkAndTheRunGoesOn) {
    Fill(2);
    Engine().translate = [](const std::u16string& source) {
        return Translation{u"JA[" + source + u"]", {}, source != u"S0. ", false};
    };
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Engine().Translated().size(), 2u) << "the partial sentence is not asked for again";
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"JA[S0. ]");
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsMachineTranslation));
    EXPECT_FALSE(Db().GetSentence(1).Has(SentenceInfo::NeedsMachineTranslation));
    ASSERT_EQ(ui_.errorLines.size(), 1u);
}

}  // namespace
}  // namespace document_test
