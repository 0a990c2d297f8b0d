/*
 * Tests a document's translation runs, sentence-end scans, sentence and POS commands, alternative
 * words and undefined words against a fake engine and a fake view. A test fills the sentence
 * database, sets state bits and a selection, issues a command and, where background work is
 * involved, calls Drive, which alternates idle passes with message pumping until a condition
 * holds. Results are read from the database and from what Engine() and ui_ have recorded, such as
 * requested texts, questions, log and error lines. Tests that must catch a worker in the middle of
 * a translation close the engine's gate before the run and open it afterwards.
 */
#include <gtest/gtest.h>

#include "framework/alternate_words_info_interface.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/alternate_word_test_support.h"
#include "translation-editor/document/document_command_ids.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/document/undefined_words_export.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

using Translation = FinderEngine::Translation;

// Selects whole sentences: the character range keeps its default. Side 0 is the source and side 1
// the translation.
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
    // UseFinder has to come before Engine(), which dereferences the document's finder. The
    // callback belongs to that one engine object, so a test that installs another finder loses it.
    // In Translation, the third member says that the text is complete and the fourth that the
    // engine failed, as the partial and failing cases further down use them.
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
        // Fill(3) gives "S0. ", "S1. " and "S2. " without translations. Each text ends with the
        // engine's sentence end and contains its own index, so a result that lands in the wrong
        // sentence shows.
        std::vector<std::pair<std::u16string, std::u16string>> pairs;
        for (int i = 0; i < count; ++i) pairs.push_back({u"S" + Digits(i) + u". ", u""});
        FillDatabase(Db(), pairs);
        for (std::size_t i = 0; i < Db().GetSentenceCount(); ++i) {
            // FillDatabase leaves bit 0 set, which flags a sentence for the end scan. Left set
            // here, it would hold translation back and let the scan change the sentences. Bit 6 is
            // the mark that a machine translation is needed.
            Db().GetSentence(i).SetStateBit0(false);
            Db().GetSentence(i).SetStateBit6(true);
        }
    }
    // std::to_string yields ASCII characters for an int, so widening each char gives the right
    // UTF-16 text.
    static std::u16string Digits(int i) {
        std::u16string text;
        for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
        return text;
    }
    // Runs idle passes, serving the workers' calls between them, until done holds.
    template <class Done>
    bool Drive(Done done) {
        // The limit turns a condition that never comes true into a failed test instead of a hang.
        // The condition is checked after the idle pass and before the pump, so it sees what the
        // document has just done. Without the pump, a worker waiting for a call to this thread
        // would make no progress.
        for (int i = 0; i < 4000; ++i) {
            Doc().RunIdle();
            if (done()) return true;
            ui_.PumpMessages();
        }
        return false;
    }
    // Both conditions are needed: after an edit has stopped the worker, for example, the run is
    // still active and will start another one.
    bool RunEnds() {
        return Drive([this] {
            return !Doc().GetTranslateRun().running && !Doc().HasBackgroundTranslator();
        });
    }
    // Waits until the document works on this sentence and the engine has been handed a text. The
    // second part matters because the document names the sentence as soon as it starts on it, and
    // a test wants to act while the engine is busy. It tells that the engine was asked, not for
    // which sentence.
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
        // Serves as the expected value twice: a locked sentence stays without a translation and
        // keeps its mark, while the others get a text and lose the mark.
        const bool locked = i == 3 || i == 7;
        EXPECT_EQ(sentence.GetTranslationText().empty(), locked) << i;
        EXPECT_EQ(sentence.Has(SentenceInfo::NeedsMachineTranslation), locked) << i;
        if (!locked) {
            EXPECT_EQ(sentence.GetTranslationText(), u"JA[" + sentence.GetSourceText() + u"]");
            EXPECT_TRUE(sentence.Has(SentenceInfo::MachineTranslated));
        }
    }
    // Ten sentences less the two locked ones; a higher number would mean that a sentence was sent
    // twice.
    EXPECT_EQ(Engine().Translated().size(), 8u);
}

TEST_F(TranslateCommands, TranslateSelectionMarksWhatItTranslates) {
    Fill(5);
    // Clears the marks that Fill has set, so that the command itself has to mark the sentences it
    // takes.
    for (std::size_t i = 0; i < 5; ++i) Db().GetSentence(i).SetStateBit6(false);
    Db().GetSentence(1).SetStateBit6(true);  // already marked: never asked
    Db().GetSentence(2).SetPostEdited(true);
    Db().GetSentence(4).SetPostEdited(true);
    ui_.askAnswers = {false, true};    // keep sentence 2, overwrite sentence 4
    ui_.selection = Sentences(1, 10);  // reaches past the end
    ASSERT_TRUE(Doc().CanTranslateSelection());
    Doc().OnTranslateSelection();
    // Two questions, for the post-edited sentences 2 and 4. Sentence 3 is unmarked as well, but
    // nobody has edited its translation, so it is taken without asking.
    EXPECT_EQ(ui_.questions, (std::vector<int>{107, 107}));
    // The selection asks for ten sentences from index 1, but the database ends at index 4, so the
    // run is clipped to 1 through 4.
    EXPECT_EQ(Doc().GetTranslateRun().first, 1u);
    EXPECT_EQ(Doc().GetTranslateRun().last, 4u);
    EXPECT_FALSE(Doc().CanTranslateSelection()) << "a run is active";
    ASSERT_TRUE(RunEnds());
    // Sentence 0 is empty because it lies outside the selection, sentence 2 because the answer was
    // no.
    EXPECT_EQ(TranslationTexts(Db()),
              (std::vector<std::u16string>{u"", u"JA[S1. ]", u"", u"JA[S3. ]", u"JA[S4. ]"}));
}

TEST_F(TranslateCommands, RefusalsLeaveNoRun) {
    Fill(2);
    ui_.selection = SentenceSelection{};
    EXPECT_FALSE(Doc().CanTranslateSelection());
    // A missing selection is a refusal to the user and not an engine failure, so neither the run
    // nor the error state may change.
    EXPECT_THROW(Doc().OnTranslateSelection(), NoAcceptableSelectionForThatOperation);
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    EXPECT_FALSE(Doc().EngineInError());

    Doc().SetEngineInError(true);
    // With a valid selection and marked sentences, the error state is what is left to refuse both
    // commands.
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
    // The closed gate holds the engine's answer back, so the run is still active during the checks
    // up to OpenGate.
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    EXPECT_EQ(Doc().GetTranslationStatusText(), u"Translating");
    EXPECT_FALSE(Doc().CanTranslateAllRemaining()) << "a run to the end is active";
    EXPECT_TRUE(Doc().CanStopTranslation());
    EXPECT_EQ(Doc().IsDocumentCommandEnabled(document_command::kStopTranslation), true);
    // An id the document does not handle gives no value at all, which differs from false for a
    // known command that is disabled.
    EXPECT_EQ(Doc().IsDocumentCommandEnabled(12345), std::nullopt);
    Engine().OpenGate();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Doc().GetTranslationStatusText(), u"Idle");
    EXPECT_FALSE(Doc().CanTranslateAllRemaining()) << "nothing is marked any more";
}

TEST_F(TranslateCommands, StopMergesNothing) {
    Fill(3);
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    // Makes sure that the stop hits a worker whose request has already reached the engine.
    ASSERT_TRUE(Translating(0));
    Doc().OnStopTranslation();
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    // Opening the gate after the stop lets the abandoned translation finish late. There is no
    // condition to wait for, so fifty rounds of idling and pumping give a late result its chance
    // to show up in the database.
    Engine().OpenGate();
    for (int i = 0; i < 50; ++i) {
        Doc().RunIdle();
        ui_.PumpMessages();
    }
    EXPECT_EQ(TranslationTexts(Db()), (std::vector<std::u16string>{u"", u"", u""}));
    // The mark survives the stop, so a later run can still pick the sentence up.
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsMachineTranslation));
}

TEST_F(TranslateCommands, TranslationNeverOvertakesTheSentenceEndScan) {
    Fill(6);
    // With scanning on, an idle pass could settle sentence 3 and remove the obstacle under test.
    Doc().SetBackgroundScanning(false);
    // The first sentence still waiting for its end is the limit. With sentence 3 flagged, requests
    // for 3 itself and for 5 behind it start no worker, while one for 2 does. From sentence 3 on
    // the scan may still move the ends, and a translation would belong to a text that changes.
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
    // The text lacks the "JA[...]" the engine would add, and the engine's record stays empty: the
    // source was copied without a request.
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
    // The worker is gone as soon as the edit returns, before any idle pass. The sentence is still
    // to be translated, so the active run takes it up again with its new text.
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    Engine().OpenGate();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"JA[Sx0. ]")
        << "the run translates the edited text again";
}

TEST_F(BackgroundMerge, SplitsAndJoinsBeforeTheTranslatedSentenceKeepItsTranslation) {
    // translatingAfter is the index the translated sentence has once a boundary in front of it was
    // added or removed. It starts at 5: a split moves it to 6, a join to 4.
    struct Case {
        const char* name;
        bool split;
        int translatingAfter;
    };
    for (const Case& c : {Case{"split", true, 6}, Case{"join", false, 4}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same document, so the sentences of the first are cleared away before
        // the second.
        Doc().ClearToOneEmptySentence();
        Fill(8);
        // With 0 to 4 unmarked the run begins at sentence 5, which leaves room in front of it for
        // the edit.
        for (std::size_t i = 0; i < 5; ++i) Db().GetSentence(i).SetStateBit6(false);
        Engine().CloseGate();
        Doc().OnTranslateAllRemaining();
        ASSERT_TRUE(Translating(5));
        if (c.split) {
            // Cuts "S2. " after its first character, into "S" and "2. ".
            Db().InsertSentenceEndAtSource(Db().GetSentence(2).GetSourceStart() + 1);
        } else {
            // Joins sentences 1 and 2 into "S1. S2. ".
            Db().RemoveSentenceEnd(1);
        }
        ASSERT_EQ(Doc().TranslatingSentence(), c.translatingAfter);
        Engine().OpenGate();
        ASSERT_TRUE(Drive([this] { return !Doc().HasBackgroundTranslator(); }));
        // The rest of the run does not matter here. It is stopped, and the loop compares just the
        // sentences that have a translation by now.
        Doc().OnStopTranslation();
        for (std::size_t i = 0; i < Db().GetSentenceCount(); ++i) {
            const SentenceInfo& sentence = Db().GetSentence(i);
            if (!sentence.GetTranslationText().empty()) {
                // Compares each translation with the source now at the same index. A result stored
                // under the index from before the edit would sit beside a different text and fail
                // here.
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
    // Makes the run start at sentence 1, so the sentence being translated is not the first one.
    Db().GetSentence(0).SetStateBit6(false);
    Engine().CloseGate();
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Translating(1));
    // The cut falls inside the text the engine is working on. Unlike a cut further up, it leaves
    // no sentence that the answer would fit, so the worker is dropped at once.
    Db().InsertSentenceEndAtSource(Db().GetSentence(1).GetSourceStart() + 1);
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
}

TEST_F(BackgroundMerge, ABookmarkMarksASentenceOfOneRemarkableEntry) {
    // Each row gives the codes and the number of the entries the engine returns, the three
    // preferences and the expected bookmark. The meaning of a code depends on its side: 65002 as a
    // source code is governed by the fuzzy preference, as a target code by the post-edit one.
    // Either edit preference suffices for target code 65003. The last row has all preferences on
    // and still gets no bookmark, because there are two entries.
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
        // The row is captured by value: the engine keeps the callback after the loop and its table
        // are gone.
        Engine().translate = [c](const std::u16string& source) {
            SharedWordEntries entries;
            for (std::size_t k = 0; k < c.entries; ++k) {
                SharedWordEntry entry;
                // Entry k covers the single character k on both sides, so two entries do not
                // overlap.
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
        // Starts without a bookmark, so one found after the run was set by the merge.
        Db().GetSentence(0).SetBookmarked(false);
        Doc().OnTranslateAllRemaining();
        ASSERT_TRUE(RunEnds());
        EXPECT_EQ(Db().GetSentence(0).GetSharedWordEntries().size(), c.entries);
        EXPECT_EQ(Db().GetSentence(0).Has(SentenceInfo::BookMarked), c.bookmarked);
    }
}

TEST_F(BackgroundMerge, EngineDictionaryIdsBecomeTheDocumentsOwn) {
    // The engine numbers its dictionaries by their place in this list, Alpha 0 and Beta 1. The
    // document has its own table of names and ids, in which Beta is 0 and Old is 1.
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
    // The last two arguments are the lengths of the source and target texts. With a source of 4
    // characters, the entry starting at 4 lies outside and is dropped, while the one at 3 with
    // length 1 ends exactly at 4 and is kept.
    const SharedWordEntries converted = Doc().ImportEngineWordEntries(
        {entry(0, 2, 0), entry(2, 2, 1), entry(1, 1, 0), entry(0, 1, 7), entry(0, 1, 99999),
         entry(4, 1, 0), entry(3, 1, 1)},
        4, 3);
    // Engine id 0 is Alpha and becomes 2, and engine id 1 is Beta and becomes 0. Id 7 names no
    // engine dictionary and becomes 99999, and 99999 stays as it is. Seven entries go in and six
    // come out.
    std::vector<std::int32_t> ids;
    for (const SharedWordEntry& e : converted) ids.push_back(e.GetDictID());
    // "Alpha" is new: the smallest free id not below the table's two entries.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 0, 2, 99999, 99999, 0}));
    // One line is for the unknown id 7, whose entry is kept, and one for the entry that was
    // dropped. The incoming 99999 stands for no dictionary and is not reported.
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
    // The last member reports the failure; the empty text must not be taken for a translation.
    Engine().translate = [](const std::u16string&) { return Translation{{}, {}, true, true}; };
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(Drive([this] { return Doc().EngineInError(); }));
    EXPECT_FALSE(Doc().GetTranslateRun().running);
    EXPECT_FALSE(Doc().HasBackgroundTranslator());
    // One request for three marked sentences: the run ends at the first failure and does not try
    // the others.
    EXPECT_EQ(Engine().Translated().size(), 1u);
    EXPECT_THROW(Doc().CheckEngineNotInError(),
                 TranslatorAssistantDoc::EngineInErrorStateException);
    EXPECT_EQ(Doc().GetTranslationStatusText(), u"Error");
}

TEST_F(BackgroundMerge, APartialTranslationKeepsItsMarkAndTheRunGoesOn) {
    Fill(2);
    Engine().translate = [](const std::u16string& source) {
        // For "S0. " the third member is false, so its text arrives but counts as incomplete.
        return Translation{u"JA[" + source + u"]", {}, source != u"S0. ", false};
    };
    Doc().OnTranslateAllRemaining();
    ASSERT_TRUE(RunEnds());
    // Sentence 0 keeps its mark after the merge. If the run simply looked for the next mark it
    // would return to this sentence for ever, so it has to move past it.
    EXPECT_EQ(Engine().Translated().size(), 2u) << "the partial sentence is not asked for again";
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"JA[S0. ]");
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsMachineTranslation));
    EXPECT_FALSE(Db().GetSentence(1).Has(SentenceInfo::NeedsMachineTranslation));
    ASSERT_EQ(ui_.errorLines.size(), 1u);
}

class ScanSteps : public TranslationRunTest {
  protected:
    // Runs idle passes until no sentence waits for its end.
    bool ScansEnd() {
        // FindFirstUnlockedFlaggedSentence gives the sentence count when no sentence is left to
        // scan. The scanner is checked too, because the last one may still be at work.
        return Drive([this] {
            return !Doc().HasSentenceEndScanner() &&
                   Db().FindFirstUnlockedFlaggedSentence() == Db().GetSentenceCount();
        });
    }
};

TEST_F(ScanSteps, FlaggedSentencesAreCutOneAtATime) {
    FillDatabase(Db(), {{u"A. B. ", u""}, {u"C", u""}, {u"D. ", u""}, {u"E. ", u""}});
    // "E. " is settled beforehand, so the joining of the open "C" ends with "D. ".
    Db().GetSentence(3).SetStateBit0(false);
    ASSERT_TRUE(ScansEnd());
    // "A. B. " is cut after its first end. "C" contains no ". ", so "D. " is joined to it and the
    // end is found behind "CD. ".
    EXPECT_EQ(SourceTexts(Db()), (std::vector<std::u16string>{u"A. ", u"B. ", u"CD. ", u"E. "}));
    // "C" has no end of its own: the next sentence's text is appended to the scan.
    EXPECT_NE(std::find(Engine().reads.begin(), Engine().reads.end(), u"CD. "),
              Engine().reads.end());
    EXPECT_TRUE(Db().GetSentence(1).Has(SentenceInfo::NeedsMachineTranslation))
        << "the piece behind a split needs a translation";
}

TEST_F(ScanSteps, FinalEndsStopTheScan) {
    FillDatabase(Db(),
                 {{u"manual", u""}, {u"open", u""}, {u"locked", u""}, {u" ", u""}, {u"last", u""}});
    Db().GetSentence(0).SetManualEndOfSentence(true);
    // A locked sentence may not change, so the text of "open" cannot be continued into it and
    // "open" keeps its end where it is.
    Db().GetSentence(2).SetLocked(true);
    Db().GetSentence(2).SetStateBit0(false);
    ASSERT_TRUE(ScansEnd());
    // The manual end is never handed to the engine; the open sentence stops at the locked one;
    // the blank sentence joins the next.
    EXPECT_EQ(SourceTexts(Db()),
              (std::vector<std::u16string>{u"manual", u"open", u"locked", u" last"}));
    for (const std::u16string& read : Engine().reads) EXPECT_EQ(read.find(u"manual"), read.npos);
    // An entry of exactly "open" shows that the engine was given this text by itself, without
    // "locked" appended.
    EXPECT_NE(std::find(Engine().reads.begin(), Engine().reads.end(), u"open"),
              Engine().reads.end());
}

TEST_F(ScanSteps, TypingHoldsTheScanBack) {
    FillDatabase(Db(), {{u"A. B. ", u""}});
    ui_.lastTyping = GetTickCount();
    Doc().RunIdle();
    EXPECT_FALSE(Doc().HasSentenceEndScanner());
    // GetTickCount counts milliseconds, so the last key now appears to be 600 ms old without the
    // test having to wait. The pause the scan requires is no longer than that.
    ui_.lastTyping = GetTickCount() - 600;
    Doc().RunIdle();
    EXPECT_TRUE(Doc().HasSentenceEndScanner());
}

TEST_F(ScanSteps, AnEditDuringTheScanDropsItsResults) {
    FillDatabase(Db(), {{u"A. B. ", u""}, {u"C. ", u""}});
    Db().GetSentence(1).SetStateBit0(false);
    Doc().RunIdle();
    ASSERT_TRUE(Doc().HasSentenceEndScanner());
    // Inserts "Z" at the very start while the scanner is working on "A. B. ". Its first end, at 3,
    // would now cut "ZA. B. " in front of the space. The expected cut at 4 shows that the old
    // result was dropped and the new text scanned.
    Db().SourceStore().Replace(0, 0, u"Z");
    ASSERT_TRUE(ScansEnd());
    EXPECT_EQ(SourceTexts(Db()), (std::vector<std::u16string>{u"ZA. ", u"B. ", u"C. "}));
}

TEST_F(ScanSteps, AFailedScanPutsTheDocumentInError) {
    FillDatabase(Db(), {{u"A. B. ", u""}});
    Engine().failing = true;
    ASSERT_TRUE(Drive([this] { return Doc().EngineInError(); }));
    EXPECT_FALSE(Doc().HasSentenceEndScanner());
    EXPECT_EQ(ui_.errorLines.back(), u"Unknown Scanning Error");
}

TEST_F(ScanSteps, LongSentencesAreScannedWhileTheUserWaits) {
    // The two lengths lie on either side of the limit: 16000 characters are still scanned in the
    // background, one more brings up the progress display.
    struct Case {
        std::size_t length;
        bool progress;
    };
    for (const Case& c : {Case{16001, true}, Case{16000, false}}) {
        SCOPED_TRACE(c.length);
        Doc().ClearToOneEmptySentence();
        ui_.log.clear();
        // Ends every 4000 characters.
        std::u16string text;
        while (text.size() < c.length) text += std::u16string(3998, u'a') + u". ";
        // Whole pieces of 4000 characters overshoot the wanted length. For 16001 the loop stops at
        // 20000, and the cut leaves four complete sentences and a single "a".
        text.resize(c.length);
        FillDatabase(Db(), {{text, u""}});
        ASSERT_TRUE(ScansEnd());
        // 16001 gives 4 and a remainder, so 5 sentences; 16000 gives exactly 4.
        EXPECT_EQ(Db().GetSentenceCount(), c.length / 4000 + (c.length % 4000 ? 1 : 0));
        // The bool counts as a number here: the progress display appears once for the long text
        // and not at all for the other.
        EXPECT_EQ(std::count(ui_.log.begin(), ui_.log.end(), "progress shown"), c.progress);
        EXPECT_TRUE(ui_.mainWindowEnabled);
    }
}

TEST_F(ScanSteps, ALongSentenceWhoseEndFallsOutsideIsGivenUpAlone) {
    // This engine reports an end at 100000 for whatever text it is given, far beyond the 16001
    // characters of the sentence.
    Doc().finder = make_com<FinderEngine>(
        [](std::u16string_view) { return std::vector<std::uint32_t>{100000}; });
    FillDatabase(Db(), {{std::u16string(16001, u'a'), u""}, {u"b", u""}});
    Db().GetSentence(1).SetStateBit0(false);
    // Called directly instead of through idle passes. It returns true although the end is
    // unusable, and the sentence loses its scan flag, since otherwise the same bad answer would be
    // asked for again and again. The text is not joined with "b" either, so two sentences remain.
    EXPECT_TRUE(Doc().ScanLongSentence(0));
    EXPECT_EQ(Db().GetSentenceCount(), 2u);
    EXPECT_FALSE(Db().GetSentence(0).Has(SentenceInfo::NeedsScanning));
    EXPECT_EQ(ui_.errorLines,
              (std::vector<std::u16string>{u"Ignoring a sentence end outside the sentence."}));
}

class SentenceStates : public TranslationRunTest {
  protected:
    void SetUp() override {
        TranslationRunTest::SetUp();
        // The sentence commands are checked on a database that no background scan changes in the
        // meantime.
        Doc().SetBackgroundScanning(false);
    }
    std::vector<int> Bookmarked() {
        std::vector<int> found;
        for (std::size_t i = 0; i < Db().GetSentenceCount(); ++i)
            if (Db().GetSentence(i).Has(SentenceInfo::BookMarked)) found.push_back(int(i));
        return found;
    }
};

TEST_F(SentenceStates, LockOverAMixedSelection) {
    Fill(4);
    Db().GetSentence(1).SetLocked(true);
    ui_.selection = Sentences(0, 3);
    // In a mixed selection each command is enabled as soon as one sentence would change: 0 and 2
    // can be locked, 1 can be unlocked. After the lock there is nothing left to lock.
    EXPECT_TRUE(Doc().CanLock());
    EXPECT_TRUE(Doc().CanUnlock());
    Doc().OnLock();
    EXPECT_FALSE(Doc().CanLock());
    EXPECT_TRUE(Doc().CanUnlock());
    EXPECT_FALSE(Db().GetSentence(3).Has(SentenceInfo::Locked));
    EXPECT_TRUE(Doc().IsModified());
    // The views are repainted once for the command, not once per sentence.
    EXPECT_EQ(ui_.repaints, 1);
    ui_.selection = SentenceSelection{};
    EXPECT_FALSE(Doc().CanLock());
    EXPECT_FALSE(Doc().CanUnlock());
}

TEST_F(SentenceStates, BookmarkNavigationWraps) {
    Fill(6);
    // The search starts beside the selected sentence and wraps at both ends: with marks on 1 and
    // 4, next from 4 shows 1 and previous from 1 shows 4. It stops before it returns to the
    // selected sentence, so a single mark on that one leads nowhere.
    struct Case {
        std::vector<int> marks;
        int cursor;
        bool next;
        const char* shown;  // empty: nothing
        bool enabled;
    };
    const Case cases[] = {
        {{1, 4}, 4, true, "show 1", true},
        {{1, 4}, 1, false, "show 4", true},
        {{3, 5}, 0, false, "show 5", true},
        {{2}, 2, true, "", false},  // the one bookmark is in the selection
        {{2}, 0, true, "show 2", true},
        {{}, 0, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor);
        // The rows share six sentences, so the marks of the row before are removed first.
        for (std::size_t i = 0; i < 6; ++i) Db().GetSentence(i).SetBookmarked(false);
        for (int m : c.marks) Db().GetSentence(std::size_t(m)).SetBookmarked(true);
        ui_.selection = Sentences(c.cursor, 1);
        ui_.log.clear();
        EXPECT_EQ(Doc().IsDocumentCommandEnabled(c.next ? document_command::kNextBookmark
                                                        : document_command::kPreviousBookmark),
                  c.enabled);
        // The handler is called even where the command is disabled; it then has to leave the log
        // empty.
        if (c.next)
            Doc().OnNextBookmark();
        else
            Doc().OnPreviousBookmark();
        EXPECT_EQ(ui_.log, std::string(c.shown).empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{c.shown});
    }
    Doc().OnDocumentCommand(document_command::kRemoveAllBookmarks);
    EXPECT_TRUE(Bookmarked().empty());
}

TEST_F(SentenceStates, SetEndOfSentenceJoinsThenCuts) {
    FillDatabase(Db(), {{u"One two. ", u""}, {u"Three. ", u""}, {u"Four five. ", u""}});
    for (std::size_t i = 0; i < 3; ++i) Db().GetSentence(i).SetStateBit0(false);
    // A cursor inside the first sentence cuts it there.
    ui_.selection = {0, 0, 4, 4, 1};
    // The braces give side, first sentence, start, end and number of sentences. Start and end are
    // both 4, so the cut falls behind "One ".
    ASSERT_TRUE(Doc().CanSetEndOfSentence());
    Doc().OnSetEndOfSentence();
    EXPECT_EQ(SourceTexts(Db()),
              (std::vector<std::u16string>{u"One ", u"two. ", u"Three. ", u"Four five. "}));
    // The piece in front of the cut carries the manual mark, which keeps a later scan from moving
    // this end.
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::ManualEndOfSentence));
    EXPECT_TRUE(Db().GetSentence(0).Has(SentenceInfo::NeedsMachineTranslation));
    // Over three sentences: joined, then cut at the selection's end ("Four " of the third),
    // which the views report relative to the joined sentence.
    ui_.selection = {0, 1, 0, 17, 3};
    // The joined text is "two. Three. Four five. ", and 17 is 5 for "two. ", 7 for "Three. " and 5
    // for "Four ". The join has to come first, or the offset would point past the end of "two. ".
    ASSERT_TRUE(Doc().CanSetEndOfSentence());
    Doc().OnSetEndOfSentence();
    EXPECT_EQ(SourceTexts(Db()),
              (std::vector<std::u16string>{u"One ", u"two. Three. Four ", u"five. "}));
}

TEST_F(SentenceStates, RemoveEndOfSentenceAsksToUnlockEachSentence) {
    FillDatabase(Db(), {{u"A. ", u""}, {u"B. ", u""}, {u"C. ", u""}});
    for (std::size_t i = 0; i < 3; ++i) Db().GetSentence(i).SetStateBit0(false);
    Db().GetSentence(0).SetLocked(true);
    Db().GetSentence(1).SetLocked(true);
    // The caret stands at 3, the end of "A. ", so the boundary in question is the one between
    // sentences 0 and 1, and both locks matter.
    ui_.selection = {0, 0, 3, 3, 1};
    ASSERT_TRUE(Doc().CanRemoveEndOfSentence());
    // Yes for the first, no for the second: the boundary stays.
    ui_.askAnswers = {true, false};
    Doc().OnRemoveEndOfSentence();
    EXPECT_EQ(ui_.questions, (std::vector<int>{121, 121}));
    // The first yes takes effect at once: sentence 0 stays unlocked although the no for sentence 1
    // then ends the command.
    EXPECT_FALSE(Db().GetSentence(0).Has(SentenceInfo::Locked));
    EXPECT_EQ(Db().GetSentenceCount(), 3u);
    // Sentence 0 is already unlocked, so just sentence 1 still stands in the way, and this time
    // the two are joined.
    Doc().OnRemoveEndOfSentence();
    EXPECT_EQ(SourceTexts(Db()), (std::vector<std::u16string>{u"A. B. ", u"C. "}));
    // At the end of the last sentence there is no end to remove.
    ui_.selection = {0, 1, 3, 3, 1};
    EXPECT_FALSE(Doc().CanRemoveEndOfSentence());
}

TEST_F(SentenceStates, ShowPOSSettingsCanAlwaysBeSwitchedOff) {
    Fill(2);
    ASSERT_TRUE(Doc().EngineSupportsPOSSetting());
    ui_.selection = Sentences(0, 1);
    Doc().OnDocumentCommand(document_command::kShowPOSSettings);
    // Takes the selection away while the settings are shown. The command is a toggle, and its two
    // directions have different conditions.
    ui_.selection = SentenceSelection{};
    ASSERT_EQ(Doc().IsDocumentCommandChecked(document_command::kShowPOSSettings), true);
    EXPECT_TRUE(Doc().CanShowPOSSettings()) << "switching off needs no selection";
    Doc().OnShowPOSSettings();
    EXPECT_FALSE(Doc().CanShowPOSSettings()) << "showing needs one sentence";
    ui_.selection = Sentences(0, 2);
    EXPECT_FALSE(Doc().CanShowPOSSettings());
    ui_.selection = Sentences(1, 1);
    EXPECT_TRUE(Doc().CanShowPOSSettings());
}

TEST_F(SentenceStates, RevertNeedsASavedWorkspace) {
    Fill(1);
    Doc().MarkModified();
    EXPECT_FALSE(Doc().CanRevert());
    // Were a question asked, the answer would be yes and the alert would be on record, so the
    // empty list shows that none was asked.
    ui_.okCancelAnswer = true;
    Doc().OnRevert();
    EXPECT_TRUE(ui_.alerts.empty()) << "no question without a file";
}

class POSSettingCommand : public TranslationRunTest {
  protected:
    void SetUp() override {
        TranslationRunTest::SetUp();
        // The POS offsets below refer to these exact texts, so neither a scan nor a flag for one
        // may change the sentences.
        Doc().SetBackgroundScanning(false);
        FillDatabase(Db(), {{u"Time flies fast. ", u""}, {u"Second one. ", u""}});
        for (std::size_t i = 0; i < 2; ++i) Db().GetSentence(i).SetStateBit0(false);
    }
    std::vector<POSSettingEntry> Settings(std::size_t i) {
        return Db().GetSentence(i).GetPOSSettings();
    }
    // The first id removes settings. The ids behind it stand for the engine's POS names in their
    // order, here "Noun" and "Verb".
    static constexpr int kAutomatic = document_command::kPOSSettingAutomatic;
    static constexpr int kNoun = kAutomatic + 1, kVerb = kAutomatic + 2;
};

TEST_F(POSSettingCommand, ANameSetsAndTogglesOffItsStretch) {
    ui_.selection = {0, 0, 5, 10, 1};  // "flies"
    Doc().ApplyPOSSetting(kVerb);
    // A selection has a start and an end, a setting a start and a length: 5 to 10 is stored as 5
    // and 5.
    EXPECT_EQ(Settings(0), (std::vector<POSSettingEntry>{{5, 5, u"Verb"}}));
    EXPECT_EQ(Engine().adjustCalls, 1);
    EXPECT_TRUE(Doc().GetShowPOSSettings());
    // The same name on the same stretch removes the setting again instead of storing it twice.
    Doc().ApplyPOSSetting(kVerb);
    EXPECT_TRUE(Settings(0).empty());
    EXPECT_EQ(Engine().adjustCalls, 1) << "the toggle does not ask the engine";
}

TEST_F(POSSettingCommand, NothingHappensWithoutAStretchOrAName) {
    const SentenceSelection selections[] = {
        {0, 0, 5, 5, 1},  // a caret
        {0, 0, 5, 3, 2},  // two sentences
        {1, 0, 0, 4, 1},  // the translation side
    };
    for (const SentenceSelection& selection : selections) {
        ui_.selection = selection;
        Doc().ApplyPOSSetting(kNoun);
    }
    // This time the stretch is usable, "Time" on the source side, so the id is the reason that
    // nothing happens.
    ui_.selection = {0, 0, 0, 4, 1};
    Doc().ApplyPOSSetting(kAutomatic + 3);  // beyond the engine's two names
    EXPECT_TRUE(Settings(0).empty());
    EXPECT_EQ(Engine().adjustCalls, 0);
}

TEST_F(POSSettingCommand, AutomaticClearsWhatTouchesTheRangeOrEverySelectedSentence) {
    // The settings lie on "Time" from 0 to 4, "flies" from 5 to 10 and "fast" from 11 to 15. The
    // selection from 4 to 5 shares just its ends with the first two, which is enough to clear
    // them; the third stays.
    Db().SetSentencePOSSettings(0, {{0, 4, u"Noun"}, {5, 5, u"Verb"}, {11, 4, u"Noun"}});
    Db().SetSentencePOSSettings(1, {{0, 6, u"Noun"}});
    ui_.selection = {0, 0, 4, 5, 1};  // touches "Time" at its end and "flies" at its start
    Doc().ApplyPOSSetting(kAutomatic);
    EXPECT_EQ(Settings(0), (std::vector<POSSettingEntry>{{11, 4, u"Noun"}}));
    struct Watcher : SentenceDatabaseWatcher {
        void SentenceChanged(std::size_t i) override { changed.push_back(i); }
        std::vector<std::size_t> changed;
    } watcher;
    // The database gets the address of a local object, so it has to be taken out before the scope
    // ends. pop_back removes it because it was added last.
    Db().Watchers().push_back(&watcher);
    // A range of -1 stands for no characters, so the command applies to both sentences as a whole.
    ui_.selection = {0, 0, -1, -1, 2};
    Doc().ApplyPOSSetting(kAutomatic);
    Db().Watchers().pop_back();
    EXPECT_TRUE(Settings(0).empty());
    EXPECT_TRUE(Settings(1).empty());
    EXPECT_EQ(watcher.changed, (std::vector<std::size_t>{0, 1})) << "watchers hear of it";
}

TEST_F(POSSettingCommand, TheEnginesAnswerIsStoredWithoutEmptySettings) {
    // The engine may rewrite the settings it is shown. It answers with "Noun" on 0 to 4 and a
    // "Verb" of length 0, and the document stores its answer, not the requested stretch of 0 to
    // 10, leaving out the empty one.
    Engine().adjust = [](auto& starts, auto& lengths, auto& names) {
        starts = {0, 5};
        lengths = {4, 0};
        names = {u"Noun", u"Verb"};
    };
    ui_.selection = {0, 0, 0, 10, 1};
    Doc().ApplyPOSSetting(kNoun);
    EXPECT_EQ(Settings(0), (std::vector<POSSettingEntry>{{0, 4, u"Noun"}}));
    EXPECT_EQ(
        ui_.errorLines,
        (std::vector<std::u16string>{
            u"Invalid empty POS specification returned from the engine. It will be ignored."}));
    // Arrays of different lengths change nothing.
    Engine().adjust = [](auto& starts, auto& lengths, auto& names) {
        // One start and one name against two lengths cannot be paired up. The call throws before
        // anything is stored, so the earlier setting is still there.
        starts = {0};
        lengths = {4, 2};
        names = {u"Noun"};
    };
    ui_.selection = {0, 0, 11, 15, 1};
    EXPECT_THROW(Doc().ApplyPOSSetting(kVerb), HResultError);
    EXPECT_EQ(Settings(0), (std::vector<POSSettingEntry>{{0, 4, u"Noun"}}));
}

TEST(UndefinedWordScanText, EngineOffsetsMapBackToTheSentence) {
    // The length is given because the text contains a zero character, at which a constructor
    // without it would stop.
    UndefinedWordScanText text(std::u16string(u"ab\ncd\0ef\n", 9));
    // The engine reads "ab\r\ncdef\r\n": zero characters are never handed out.
    EXPECT_EQ(text.NextPiece(), u"ab\r\ncdef\r\n");
    EXPECT_EQ(text.NextPiece(), u"");
    // Each line feed is two characters for the engine and one in the sentence, and both halves map
    // to the same place: 2 and 3 give 2. The zero character counts in the sentence alone, so the
    // engine's "e" at 6 is also at 6 there, one gained and one lost. Offsets beyond the end, such
    // as 99, give the length 9.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0}, {2, 2}, {3, 2},  {4, 3},
                                                             {6, 6}, {8, 8}, {10, 9}, {99, 9}};
    for (const auto& [engine, lf] : cases) EXPECT_EQ(text.MapEngineOffset(engine), lf) << engine;
}

class ExportUndefinedWords : public TranslationRunTest {
  protected:
    std::string Read(const std::string& path) {
        // Binary mode keeps the line ends as they are in the file, so that the "\r\n" can be
        // compared.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ExportUndefinedWords, EachWordOnceWithItsCase) {
    FillDatabase(Db(), {{u"a qux b quux", u""}, {u"qux\nQux", u""}, {u"none", u""}});
    ui_.textSavePath = WriteFile("words.txt", "old");
    ASSERT_TRUE(Doc().CanExportAllUndefinedWords());
    Doc().OnDocumentCommand(document_command::kExportAllUndefinedWords);
    // The fake engine does not know the words starting with "q". "qux" occurs twice and is written
    // once, "Qux" counts as another word, and the order is that of first appearance. The old
    // content of the file is gone.
    EXPECT_EQ(Read(*ui_.textSavePath), "qux\r\nquux\r\nQux\r\n");
    EXPECT_TRUE(ui_.alerts.empty());
    EXPECT_TRUE(ui_.mainWindowEnabled);
}

TEST_F(ExportUndefinedWords, TheNextWordStartsAtOrAfterTheOffset) {
    FillDatabase(Db(), {{u"a qux b", u""}, {u"quux c", u""}});
    using Range = std::optional<std::pair<std::size_t, std::size_t>>;
    // Offsets run through the whole source. "a qux b" takes up 0 to 6, and the second sentence
    // starts at 8. A search from 2 still finds the word starting there, one from 3 is already
    // inside "qux" and goes on to "quux", and one from 9 finds nothing, since this search does not
    // wrap.
    const std::pair<std::size_t, Range> cases[] = {
        {0, Range({2, 5})}, {2, Range({2, 5})}, {3, Range({8, 12})}, {9, std::nullopt}};
    for (const auto& [start, found] : cases)
        EXPECT_EQ(Doc().FindNextUndefinedWordFrom(start), found) << start;
    EXPECT_EQ(ui_.waits, 0) << "the wait cursor is back";
}

TEST_F(ExportUndefinedWords, FindNextSelectsTheWordAndWrapsOnce) {
    FillDatabase(Db(), {{u"a qux b", u""}, {u"quux c", u""}});
    // The logged numbers are the sentence and the start and end within it. With the caret at 3,
    // inside "qux", the search moves on to "quux". From the last sentence it returns to the top or
    // gives up, depending on the preference.
    struct Case {
        SentenceSelection selection;
        bool wrap;
        const char* seen;
    };
    const Case cases[] = {
        {{0, 0, 1, 1, 1}, true, "select source 0 2 5"},
        {{0, 0, 3, 3, 1}, true, "select source 1 0 4"},
        {{0, 1, 2, 2, 1}, true, "select source 0 2 5"},  // wrapped
        {{0, 1, 2, 2, 1}, false, "no more undefined words"},
    };
    for (const Case& c : cases) {
        TranslatorAssistantPrefFile().WriteDWORD("UndefinedWordsWrapAtEnd", c.wrap);
        ui_.selection = c.selection;
        ui_.log.clear();
        Doc().OnDocumentCommand(document_command::kFindNextUndefinedWord);
        EXPECT_EQ(ui_.log, std::vector<std::string>{c.seen});
    }
    // While the view shows all undefined words, the command for finding the next one is disabled.
    ui_.allUndefinedWordsShown = true;
    EXPECT_EQ(Doc().IsDocumentCommandEnabled(document_command::kFindNextUndefinedWord), false);
}

TEST_F(ExportUndefinedWords, AnAnswerOutsideTheTextFailsAfterTheWordsFound) {
    FillDatabase(Db(), {{u"qux", u""}, {u"two", u""}});
    // For "two" the answer is a word from 2 to 7 in a text of three characters, which has to be
    // refused before it is used to read the text.
    Engine().undefinedAnswer = [](const std::u16string& text, UINT* offset, UINT* length) {
        *offset = text == u"qux" ? 0 : 2;
        *length = text == u"qux" ? 3 : 5;
        return S_OK;
    };
    ui_.textSavePath = WriteFile("words.txt", "");
    EXPECT_THROW(Doc().OnExportAllUndefinedWords(), HResultError);
    // The word of the first sentence is already in the file when the second one fails, and it
    // stays there.
    EXPECT_EQ(Read(*ui_.textSavePath), "qux\r\n");
}

TEST_F(ExportUndefinedWords, AFileThatCannotBeWrittenIsReported) {
    FillDatabase(Db(), {{u"qux", u""}});
    // The folder "missing" does not exist, so the file cannot be opened. The user is told in an
    // alert, and no exception leaves the command.
    ui_.textSavePath = (folder_ / "missing" / "words.txt").string();
    Doc().OnExportAllUndefinedWords();
    ASSERT_EQ(ui_.alerts.size(), 1u);
    EXPECT_NE(ui_.alerts.front().find(u"cannot be written"), std::u16string::npos);
    // No path is the save dialog's answer when the user cancels; that must not look like a failed
    // write.
    ui_.textSavePath.reset();
    ui_.alerts.clear();
    Doc().OnExportAllUndefinedWords();  // cancelled: nothing
    EXPECT_TRUE(ui_.alerts.empty());
}

// One alternative list: choosing k writes "alt<k>" in place of the word's translation and
// names engine dictionary 1 for the chosen word.
class TestAlternatives final : public NoDispatchObject<IAlternateWordsInfo2, IAgileObject> {
  public:
    HRESULT get_count(UINT* count) override {
        *count = 2;
        return S_OK;
    }
    // Choosing an alternative, as tested here, has to work without the methods that answer
    // E_NOTIMPL.
    HRESULT GetSrcText(int, BSTR*) override { return E_NOTIMPL; }
    HRESULT GetTrgText(int, BSTR*) override { return E_NOTIMPL; }
    HRESULT GetSrcPOS(int, UINT*) override { return E_NOTIMPL; }
    HRESULT GetTrgPOS(int, UINT*) override { return E_NOTIMPL; }
    HRESULT GetDictID(int, UINT*) override { return E_NOTIMPL; }
    HRESULT GetDictWordLen(int, UINT*) override { return E_NOTIMPL; }
    HRESULT GetEnabled(int, LONG*) override { return E_NOTIMPL; }
    HRESULT SimpleGenerateChosenInflection(BSTR, UINT, BSTR, UINT, UINT, int, BSTR*, UINT*, UINT*,
                                           UINT*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT FancyGenerateChosenInflection(BSTR, int start, int, VARIANT* ids, VARIANT* lens,
                                          VARIANT* sourceStarts, VARIANT* sourceLengths,
                                          VARIANT* sourcePOS, VARIANT* sourceEntries, int index,
                                          BSTR* translation, VARIANT* targetStarts,
                                          VARIANT* targetLengths, VARIANT* targetPOS,
                                          VARIANT* targetEntries) override {
        // The shared helper does the replacement. The 1 is the engine's number of the dictionary
        // the new word comes from, "user" in the fixture below.
        return FancyChooseAltWord(start, index, 1, ids, lens, sourceStarts, sourceLengths,
                                  sourcePOS, sourceEntries, translation, targetStarts,
                                  targetLengths, targetPOS, targetEntries);
    }
    HRESULT CheckWordMatches(BSTR, UINT, BSTR, UINT, UINT, LONG, LONG, LONG*) override {
        return E_NOTIMPL;
    }
    HRESULT LearnChoice(int index) override {
        learnt = index;
        return S_OK;
    }
    HRESULT EnableAlternate(int, LONG) override { return E_NOTIMPL; }
    // The index last passed to LearnChoice; -1 means that no choice was learnt.
    int learnt = -1;
};

class AlternativeCommands : public TranslationRunTest {
  protected:
    void SetUp() override {
        TranslationRunTest::SetUp();
        Doc().SetBackgroundScanning(false);
        // "red car" -> "akai kuruma", word by word; the document calls the engine's first
        // dictionary 7.
        FillDatabase(Db(), {{u"red car", u"akai kuruma"}});
        Db().GetSentence(0).SetStateBit0(false);
        // Word takes source start and length, target start and length, and the id: "red" is 0 to 3
        // and "akai" 0 to 4, "car" is 4 to 7 and "kuruma" 5 to 11.
        Db().GetSentence(0).SetSharedWordEntries({Word(0, 3, 0, 4, 7), Word(4, 3, 5, 6, 7)});
        // For the engine "main" is 0 and "user" is 1. The document knows "main" as 7 and has no id
        // for "user" yet, so a choice from "user" has to add one.
        Doc().dictionaries = {u"main", u"user"};
        Doc().DictionaryNames().Append("main", 7);
        // Kept as its own type beside the engine's IDispatch pointer, so that a test can read
        // learnt.
        list_ = make_com<TestAlternatives>();
        Engine().alternatives = list_.As<IDispatch>();
    }
    static SharedWordEntry Word(int s, int sl, int t, int tl, int id) {
        SharedWordEntry entry;
        entry.sourceRanges = {{s, sl}};
        entry.targetRanges = {{t, tl}};
        entry.SetDictID(id);
        return entry;
    }
    ComPtr<TestAlternatives> list_;
};

TEST_F(AlternativeCommands, TheWordUnderTheSelectionGetsItsAlternative) {
    struct Case {
        const char* name;
        SentenceSelection selection;
        bool enabled;
    };
    const Case cases[] = {
        {"caret just after the word", {0, 0, 3, 3, 1}, true},
        {"on the translation", {1, 0, 6, 6, 1}, true},
        {"between words", {0, 0, 3, 3, 2}, false},
        {"no range", {0, 0, -1, -1, 1}, false},
    };
    for (const Case& c : cases) {
        ui_.selection = c.selection;
        EXPECT_EQ(Doc().CanShowAlternateWords(), c.enabled) << c.name;
    }
    ui_.selection = {1, 0, 7, 7, 1};  // in "kuruma"
    // Choosing relies on the selection recorded beforehand: if the two differ by then, the choice
    // is ignored, as the next test shows.
    Doc().RecordAlternateWordsSelection(ui_.selection);
    Doc().ChooseAlternateWord(1);
    // The caret at 7 of the translation lies in "kuruma", whose entry leads back to the source
    // word "car" at 4.
    EXPECT_EQ(Engine().askedWord.start, 4u);
    EXPECT_EQ(Engine().askedWord.target, u"kuruma");
    EXPECT_EQ(list_->learnt, 1);
    const SentenceInfo& sentence = Db().GetSentence(0);
    // "alt1" replaces 5 to 11, so the new word covers 5 to 9, which is then selected.
    EXPECT_EQ(sentence.GetTranslationText(), u"akai alt1");
    const SharedWordEntries entries = sentence.GetSharedWordEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].GetDictID(), 7) << "the other word keeps the document's id";
    std::uint32_t user = 0;
    // The id is looked up because the document assigned it while taking in the engine's answer.
    ASSERT_TRUE(Doc().DictionaryNames().Lookup("user", user));
    EXPECT_EQ(entries[1].GetDictID(), static_cast<std::int32_t>(user));
    EXPECT_EQ(ui_.log.back(), "select translation 0 5 9");
}

TEST_F(AlternativeCommands, AChoiceAfterTheSelectionMovedDoesNothing) {
    ui_.selection = {0, 0, 0, 3, 1};
    Doc().RecordAlternateWordsSelection(ui_.selection);
    // The alternatives were recorded for "red", but "car" is selected now. Applying the choice
    // would change a word the user was not offered.
    ui_.selection = {0, 0, 4, 7, 1};
    Doc().ChooseAlternateWord(0);
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"akai kuruma");
    // A sentence of one whole-sentence entry has no alternate words.
    SharedWordEntry whole = Word(0, 7, 0, 11, 7);
    // A single entry over all 7 source and 11 target characters with this code stands for the
    // sentence, not for a word that could be exchanged.
    whole.SetSourcePOS(65002);
    Db().GetSentence(0).SetSharedWordEntries({whole});
    EXPECT_FALSE(Doc().CanShowAlternateWords());
}

TEST_F(AlternativeCommands, DocumentIdsBecomeTheEnginesByName) {
    Doc().DictionaryNames().Append("builtin://other", 8);
    Doc().DictionaryNames().Append("gone", 9);
    Doc().dictionaries = {u"user", u"builtin://system", u"main"};
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {7, 2}, {8, 1}, {9, 99999}, {42, 99999}, {99999, 99999}};
    for (const auto& [document, engine] : cases) EXPECT_EQ(Doc().MapToEngineID(document), engine);
}

// The word at the selection, from "red car" / "akai kuruma": "red" is a noun, "car" a word
// the engine does not know, both from the dictionary "main".
class SelectionWord : public AlternativeCommands {
  protected:
    void SetUp() override {
        AlternativeCommands::SetUp();
        SharedWordEntries entries = Db().GetSentence(0).GetSharedWordEntries();
        // The engine names code 1 "Noun" and code 2 "Unknown". The entries are changed in a local
        // copy, so they have to be stored again afterwards.
        entries[0].SetSourcePOS(1);
        entries[1].SetSourcePOS(2);
        Db().GetSentence(0).SetSharedWordEntries(entries);
    }
    // Inside this fixture the type hides the inherited function Word, so its tests fill in their
    // entries by hand. In result, 1 is a word with an entry and 3 one without. A source selection
    // that gives no single word is 2; no selection, or a translation selection without a word, is
    // 0.
    struct Word {
        int result;
        std::u16string source, translation, dictionary, pos;
        friend bool operator==(const Word&, const Word&) = default;
    };
    // Calls one of the two lookups: the first follows the side of the selection, the second takes
    // its offsets as source offsets. The "-" tells an argument that was not touched from one that
    // was set to an empty text.
    Word Info(bool bySide) {
        Word word{0, u"-", u"-", u"-", u"-"};  // "-": left as it was
        word.result = bySide ? Doc().GetSelectedWordInfo(&word.source, &word.translation,
                                                         &word.dictionary, &word.pos)
                             : Doc().GetSelectedSourceWord(&word.source, &word.translation,
                                                           &word.dictionary, &word.pos);
        return word;
    }
};

TEST_F(SelectionWord, TheWordRecordFollowsTheSelection) {
    struct Case {
        const char* name;
        SentenceSelection selection;
        Word word;
    };
    const Case cases[] = {
        {"caret at the end of a word", {0, 0, 3, 3, 1}, {1, u"red", u"akai", u"main", u"Noun"}},
        {"the word's text", {0, 0, 4, 7, 1}, {1, u"car", u"kuruma", u"main", u"Unknown"}},
        {"part of the word", {0, 0, 4, 6, 1}, {1, u"ca", u"-", u"main", u"Unknown"}},
        {"caret in the translation", {1, 0, 7, 7, 1}, {1, u"car", u"kuruma", u"main", u"Unknown"}},
        {"two sentences", {0, 0, 3, 3, 2}, {2, u"-", u"-", u"-", u"-"}},
        {"no range", {0, 0, -1, -1, 1}, {2, u"-", u"-", u"-", u"-"}},
        {"no selection", {}, {0, u"-", u"-", u"-", u"-"}},
    };
    // With just "ca" selected, the selected part is returned as the source. There is no
    // translation then, since the entry's "kuruma" belongs to all of "car", but dictionary and POS
    // still apply.
    for (const Case& c : cases) {
        ui_.selection = c.selection;
        EXPECT_EQ(Info(true), c.word) << c.name;
    }
    // By the source side only, a translation caret takes the source word at that offset.
    ui_.selection = {1, 0, 2, 2, 1};
    EXPECT_EQ(Info(false), (Word{1, u"red", u"akai", u"main", u"Noun"}));
    // Translation side, several sentences or no range: nothing.
    ui_.selection = {1, 0, 2, 2, 2};
    EXPECT_EQ(Info(true), (Word{0, u"-", u"-", u"-", u"-"}));
}

TEST_F(SelectionWord, AWordWithoutAnEntryOrInPiecesGivesWhatItCan) {
    // A word in two pieces: its POS and dictionary, no text.
    SharedWordEntry pieces;
    pieces.sourceRanges = {{0, 3}, {4, 3}};
    pieces.targetRanges = {{0, 11}};
    pieces.SetSourcePOS(1);
    pieces.SetDictID(7);
    Db().GetSentence(0).SetSharedWordEntries({pieces});
    ui_.selection = {0, 0, 1, 1, 1};
    EXPECT_EQ(Info(true), (Word{1, u"-", u"-", u"main", u"Noun"}));
    // An id the document does not know names no dictionary; a POS the engine cannot name is
    // empty.
    pieces.SetDictID(SharedWordEntry::kNoDictID);
    pieces.SetSourcePOS(9);
    Db().GetSentence(0).SetSharedWordEntries({pieces});
    // Both names come back empty and not as "-": the entry was found and the arguments were
    // written, whereas the text of a word in pieces is left alone.
    EXPECT_EQ(Info(true), (Word{1, u"-", u"-", u"", u""}));
    // Without entries the selected text, or the view's word at the caret, is the source word.
    Db().GetSentence(0).SetSharedWordEntries({});
    ui_.selection = {0, 0, 0, 3, 1};
    EXPECT_EQ(Info(true), (Word{3, u"red", u"-", u"-", u"-"}));
    // Stands for the word the view finds at a caret, where the selection itself holds no
    // characters.
    ui_.selectedText = u"kuruma";
    ui_.selection = {1, 0, 7, 7, 1};
    EXPECT_EQ(Info(true), (Word{3, u"kuruma", u"-", u"-", u"-"}));
    std::u16string text;
    EXPECT_EQ(Doc().ClassifySelectionWord(&text), TranslatorAssistantDoc::kWordWithoutEntry);
    EXPECT_EQ(text, u"kuruma");
    ui_.selectedText.clear();
    EXPECT_EQ(Doc().ClassifySelectionWord(&text), TranslatorAssistantDoc::kNoWord);
}

TEST_F(SelectionWord, AFailedAddWordLeavesTheAppletStartFlagClear) {
    // The fake engine gives no default style.
    EXPECT_THROW(Doc().AddWordToUD(u"car", u"kuruma", u"main", u"user", u"Noun"), HResultError);
    // The flag has to be reset on the way out through the exception as well, or it would outlast
    // the failed call.
    EXPECT_FALSE(AppletStartScope::Starting());
}

class UndefinedWordScan : public TranslationRunTest {
  protected:
    void SetUp() override {
        TranslationRunTest::SetUp();
        FillDatabase(Db(), {{u"a qux and quux", u""}, {u"none", u""}, {u"Qa", u""}});
        for (std::size_t i = 0; i < 3; ++i) {
            Db().GetSentence(i).SetStateBit0(false);
            // Extra bit 1 marks a sentence for the undefined-word scan; sentence 1 goes without
            // it.
            Db().GetSentence(i).SetExtraStateBit1(i != 1);
        }
        // The scan depends on this window being shown: hiding it ends the scan, as the last test
        // checks.
        ui_.allUndefinedWordsShown = true;
    }
    bool ScanEnds() {
        return Drive([this] { return Doc().TakeUndefinedWordsChanged(); });
    }
    std::vector<WordRange> Words(std::size_t i) { return Db().GetSentence(i).GetUndefinedWords(); }
};

TEST_F(UndefinedWordScan, MarkedSentencesGetTheirWords) {
    ASSERT_TRUE(ScanEnds());
    // A word is given by start and length within its sentence: "qux" is 2 and 3, "quux" is 10 and
    // 4.
    EXPECT_EQ(Words(0), (std::vector<WordRange>{{2, 3}, {10, 4}}));
    EXPECT_TRUE(Words(1).empty()) << "not marked, not scanned";
    EXPECT_EQ(Words(2), (std::vector<WordRange>{{0, 2}}));
    EXPECT_EQ(Db().CountNeedingUndefWordScan(), 0u);
    EXPECT_FALSE(Doc().HasUndefinedWordScanner());
    EXPECT_EQ(ui_.log, (std::vector<std::string>{"scan progress 2", "scanning 2"}));
}

TEST_F(UndefinedWordScan, AnEngineFailureKeepsTheWordsFoundBefore) {
    int calls = 0;
    Engine().undefinedAnswer = [&calls](const std::u16string&, UINT* offset, UINT* length) {
        // Odd calls report one word and even calls fail, so a sentence gets one word before its
        // scan breaks off. Unlike a failed translation, this does not put the document in error.
        if (++calls % 2 == 0) return E_FAIL;
        *offset = 0;
        *length = 1;
        return S_OK;
    };
    ASSERT_TRUE(ScanEnds());
    EXPECT_EQ(Words(0), (std::vector<WordRange>{{0, 1}}));
    EXPECT_FALSE(Doc().EngineInError()) << "the sentence counts as scanned";
}

TEST_F(UndefinedWordScan, HidingTheWindowStopsTheScanAndDropsTheMarks) {
    Doc().RunIdle();
    ASSERT_TRUE(Doc().HasUndefinedWordScanner());
    ui_.allUndefinedWordsShown = false;
    // The window's state is checked in the idle pass, so the scanner goes here and not at the
    // moment the window is hidden.
    Doc().RunIdle();
    EXPECT_FALSE(Doc().HasUndefinedWordScanner());
    // The marks are removed without a scan, so nothing is left to be counted as waiting.
    EXPECT_EQ(Db().CountNeedingUndefWordScan(), 0u);
    EXPECT_TRUE(Doc().TakeUndefinedWordsChanged());
}

}  // namespace
}  // namespace document_test
