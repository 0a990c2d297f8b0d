/*
 * Checks what happens when an edit meets a locked sentence or a precious one, meaning a
 * post-edited translation that still matches its source. Edits come in through the two stores or
 * the database's setters; the rule then lets the edit pass, asks through ScriptedQuestions, alerts
 * through RecordingAlerts, or throws. SilentErrorException means that nothing was changed.
 * SentencesChangedException and InsertAtEndMovedToStartException mean that an empty sentence was
 * made for the text and the caller has to repeat the insertion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "platform/com/comobject.h"
#include "translation-editor/sentences/sentence_database.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

using Texts = std::vector<std::u16string>;
using Calls = std::vector<std::string>;
using S = SentenceInfo;

constexpr const char16_t* kLocked = u"Cannot update this sentence because it is locked.";

// The database holds pointers to the two recorders, so it is declared last: it is built after them
// and destroyed before them. Each test gets its own fixture and starts with the same three
// unlocked sentences.
struct SentenceEditRules : ::testing::Test {
    SentenceEditRules() : db(&questions, &alerts) {
        FillDatabase(db, {{u"One.", u"Ichi."}, {u" Two.", u"Ni."}, {u" Three.", u"San."}});
    }
    ScriptedQuestions questions;
    RecordingAlerts alerts;
    SentenceDatabase db;
};

TEST_F(SentenceEditRules, TypingAtTheEdgesOfALockedSentenceGoesIntoANewOne) {
    db.GetSentence(1).SetLocked(true);
    // Offset 5, after "One." and its separator. The new empty sentence takes over this offset and
    // pushes the locked one back, so repeating the same call puts the text into the new sentence.
    const std::size_t start = db.GetSentence(1).GetSourceStart();
    EXPECT_THROW(db.SourceStore().Replace(start, start, u"X"), SentencesChangedException);
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u"", u" Two.", u" Three."}));
    db.SourceStore().Replace(start, start, u"X");  // the caller repeats the edit
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u"X", u" Two.", u" Three."}));
    EXPECT_TRUE(db.GetSentence(2).Has(S::Locked));

    // The locked sentence now runs from 7 to 12, and 12 is its separator. An insertion there still
    // counts as part of it, so the new sentence begins at 13, and the repeated edit has to use end
    // + 1.
    const std::size_t end = db.GetSentence(2).GetSourceEnd();
    EXPECT_THROW(db.SourceStore().Replace(end, end, u"Y"), InsertAtEndMovedToStartException);
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u"X", u" Two.", u"", u" Three."}));
    db.SourceStore().Replace(end + 1, end + 1, u"Y");  // past the new separator
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u"X", u" Two.", u"Y", u" Three."}));
    // Moving the text into a new sentence is not a refusal, so the user is told nothing.
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_EQ(CheckSentenceDatabaseInvariants(db), "");
}

TEST_F(SentenceEditRules, OtherChangesOfALockedSentenceAreRefused) {
    db.GetSentence(1).SetLocked(true);
    const std::size_t start = db.GetSentence(1).GetSourceStart();
    const std::size_t tStart = db.GetSentence(1).GetTranslationStart();
    EXPECT_THROW(db.SourceStore().Replace(start + 1, start + 2, u""), SilentErrorException);
    // One character inside the sentence there is no neighbouring place to move the text to, so the
    // edit is refused.
    EXPECT_THROW(db.SourceStore().Replace(start + 1, start + 1, u"Z"), SilentErrorException);
    // This is the very start of the sentence, yet it is refused: making a new sentence at the edge
    // is shown for the source, not for the translation.
    EXPECT_THROW(db.TranslationStore().Replace(tStart, tStart, u"Z"), SilentErrorException);
    EXPECT_THROW(db.SetSentencePOSSettings(1, {{0, 1, u"n"}}), CannotChangeCuzSentenceLocked);
    EXPECT_THROW(db.SetFuzzyEditorTranslation(1, u"Nii.", {}), SilentErrorException);
    // Five calls threw but four alerted: the POS settings call reports the lock through its own
    // exception type and shows no alert.
    EXPECT_EQ(alerts.texts, (std::vector<std::u16string>(4, kLocked)));
    // Returns without throwing, so an arriving machine translation can meet a locked sentence
    // without the caller handling an error.
    db.SetMachineTranslation(1, u"Nii.", {});  // nothing for a locked sentence
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u" Two.", u" Three."}));
    EXPECT_EQ(TranslationTexts(db), (Texts{u"Ichi.", u"Ni.", u"San."}));
    EXPECT_EQ(db.GetSentence(1).state, S::NeedsScanning | S::Locked);

    // Language 1 selects the Japanese wording. The setting is made after the database was built
    // and has used the alerts, so the language is read at each alert.
    alerts.language = 1;
    EXPECT_THROW(db.SourceStore().Replace(start + 1, start + 2, u""), SilentErrorException);
    EXPECT_EQ(alerts.texts.back(), u"この文は更新できません。ロックされています。");
}

TEST_F(SentenceEditRules, APreciousSourceChangeIsAskedAbout) {
    S& s = db.GetSentence(1);
    s.state = S::PostEdited | S::MachineTranslated;
    // Past the leading space, so that the three characters replaced are "Two" and the edit is
    // clear of both edges.
    const std::size_t at = s.GetSourceStart() + 1;

    questions.answer = false;
    // Typing is held before the question opens. On a no the held keys are dropped, text and state
    // stay as they were, and no alert follows, since the user made the choice.
    EXPECT_THROW(db.SourceStore().Replace(at, at + 3, u"2"), SilentErrorException);
    EXPECT_EQ(questions.calls,
              (Calls{"hold", "ask 116 AskBeforeChangeSrcWhenTrgPrecious", "drop"}));
    EXPECT_EQ(s.GetSourceText(), u" Two.");
    EXPECT_EQ(s.state, S::PostEdited | S::MachineTranslated);
    EXPECT_TRUE(alerts.texts.empty());

    questions.calls.clear();
    questions.answer = true;
    db.SourceStore().Replace(at, at + 3, u"2");
    // On a yes the held keys are replayed before the drop that closes both paths; the other order
    // would lose them.
    EXPECT_EQ(questions.calls,
              (Calls{"hold", "ask 116 AskBeforeChangeSrcWhenTrgPrecious", "replay", "drop"}));
    EXPECT_EQ(s.GetSourceText(), u" 2.");
    EXPECT_EQ(s.state, S::PostEdited | S::MachineTranslated | S::NeedsScanning |
                           S::SrcChangedSinceTrg | S::NeedsMachineTranslation);
    // No longer precious: the next change is not asked about.
    questions.calls.clear();
    // The accepted change set SrcChangedSinceTrg and NeedsMachineTranslation. PostEdited is still
    // there but no longer protects the sentence, so a run of typing is asked about once.
    db.SourceStore().Replace(at, at, u"x");
    EXPECT_TRUE(questions.calls.empty());
}

TEST_F(SentenceEditRules, POSSettingsOfAPreciousSentenceAreAskedAbout) {
    db.GetSentence(1).state = S::PostEdited;
    questions.answer = false;
    // POS settings count as a change of the source, so they raise the same question and, once
    // accepted, set the same state bits as typing does.
    EXPECT_THROW(db.SetSentencePOSSettings(1, {{1, 3, u"noun"}}), SilentErrorException);
    EXPECT_TRUE(db.GetSentence(1).GetPOSSettings().empty());
    questions.answer = true;
    db.SetSentencePOSSettings(1, {{1, 3, u"noun"}});
    EXPECT_EQ(db.GetSentence(1).GetPOSSettings(), (std::vector<POSSettingEntry>{{1, 3, u"noun"}}));
    EXPECT_EQ(db.GetSentence(1).state, S::PostEdited | S::NeedsScanning | S::SrcChangedSinceTrg |
                                           S::NeedsMachineTranslation);
    const std::string ask = "ask 116 AskBeforeChangeSrcWhenTrgPrecious";
    // The calls of both attempts are collected in one list: the refused one without a replay, then
    // the accepted one with it.
    EXPECT_EQ(questions.calls, (Calls{"hold", ask, "drop", "hold", ask, "replay", "drop"}));
}

TEST_F(SentenceEditRules, WhileAQuestionIsOpenOtherChangesWait) {
    db.GetSentence(1).state = S::PostEdited;
    bool refused = false;
    // Runs while the question is open and aims at sentence 0, not the one asked about: the whole
    // database is closed to changes, not just one sentence. The exception is caught inside the
    // callback so that it does not end the question and the outer edit.
    questions.duringQuestion = [&] {
        try {
            db.SetMachineTranslation(0, u"merged", {});
        } catch (const SentenceDatabaseBusy&) {
            refused = true;
        }
    };
    const std::size_t at = db.GetSentence(1).GetSourceStart() + 1;
    db.SourceStore().Replace(at, at + 1, u"t");
    EXPECT_TRUE(refused);
    // The flag has to be cleared once the answer is in, or all later changes would be refused as
    // well.
    EXPECT_FALSE(db.IsAsking());
    EXPECT_EQ(TranslationTexts(db), (Texts{u"Ichi.", u"Ni.", u"San."}));
    db.SetMachineTranslation(0, u"merged", {});  // and go through once it is answered
    EXPECT_EQ(db.GetSentence(0).GetTranslationText(), u"merged");
}

TEST_F(SentenceEditRules, AnInsertionAfterAPreciousSentenceEndStartsANewSentence) {
    auto engine = make_com<FakeSentenceEndEngine>();
    db.SetTranslationEngine(static_cast<ISentenceEndFinder3*>(engine.get()));
    S& s = db.GetSentence(0);
    s.state = S::PostEdited;
    const std::size_t end = s.GetSourceEnd();

    // The engine says the old text ends where it ended: the text moves without a question.
    engine->endAt = [](std::u16string_view) { return std::size_t{4}; };
    EXPECT_THROW(db.SourceStore().Replace(end, end, u" New.\n"), InsertAtEndMovedToStartException);
    // The finder gets the old text and the insertion as one string, with the line break as CR LF,
    // although the edit carried a bare \n.
    EXPECT_EQ(engine->texts, (Texts{u"One. New.\r\n"}));
    EXPECT_TRUE(questions.calls.empty());
    // Offset 5, the start of the new empty sentence behind the separator. The precious sentence
    // keeps its exact state, and the new one is marked for machine translation.
    db.SourceStore().Replace(end + 1, end + 1, u" New.");
    EXPECT_EQ(SourceTexts(db), (Texts{u"One.", u" New.", u" Two.", u" Three."}));
    EXPECT_EQ(db.GetSentence(0).state, S::PostEdited);
    EXPECT_TRUE(db.GetSentence(1).Has(S::NeedsMachineTranslation));

    // Words that continue the sentence are asked about; so are they when the finder fails or
    // there is no engine.
    for (int finder = 0; finder < 3; ++finder) {
        questions.calls.clear();
        questions.answer = false;
        engine->endAt = nullptr;
        if (finder == 0) engine->endAt = [](std::u16string_view text) { return text.size(); };
        if (finder == 2) db.SetTranslationEngine(nullptr);
        EXPECT_THROW(db.SourceStore().Replace(end, end, u" more"), SilentErrorException);
        EXPECT_EQ(questions.calls,
                  (Calls{"hold", "ask 116 AskBeforeChangeSrcWhenTrgPrecious", "drop"}));
    }
    EXPECT_EQ(CheckSentenceDatabaseInvariants(db), "");
}

TEST_F(SentenceEditRules, StateBitsFollowTheEdits) {
    using Bits = std::uint8_t;
    // Starting from all five bits shows which ones an edit clears, while the rows that start with
    // few show which ones it sets.
    const Bits all = S::NeedsScanning | S::MachineTranslated | S::PostEdited |
                     S::NeedsMachineTranslation | S::SrcChangedSinceTrg;
    const struct {
        const char* event;
        Bits before;         // of sentence 1 and of sentence 0
        Bits after;          // of sentence 1
        // A source edit also sets NeedsScanning on the sentence before, as the first row shows;
        // the post-edited one in the second row keeps its bits. Changes of the translation leave
        // the neighbour alone.
        Bits previousAfter;  // of sentence 0
        // A source edit clears the waiting scan for undefined words; the translation events keep
        // it.
        bool undefScanAfter;
    } cases[] = {
        {"source", 0, S::NeedsScanning | S::NeedsMachineTranslation | S::SrcChangedSinceTrg,
         S::NeedsScanning, false},
        {"source", S::PostEdited | S::SrcChangedSinceTrg,
         S::PostEdited | S::SrcChangedSinceTrg | S::NeedsScanning | S::NeedsMachineTranslation,
         S::PostEdited | S::SrcChangedSinceTrg, false},
        {"translation", all, S::NeedsScanning | S::MachineTranslated | S::PostEdited, all, true},
        {"machine", all, S::NeedsScanning | S::MachineTranslated, all, true},
        {"fuzzy", S::NeedsMachineTranslation | S::SrcChangedSinceTrg,
         S::MachineTranslated | S::PostEdited, S::NeedsMachineTranslation | S::SrcChangedSinceTrg,
         true},
        {"alternate", S::PostEdited | S::NeedsMachineTranslation,
         S::MachineTranslated | S::PostEdited, S::PostEdited | S::NeedsMachineTranslation, true},
    };
    for (const auto& c : cases) {
        ScriptedQuestions questions;
        // Hides the fixture's database with one of two sentences, fresh for each row, so no state
        // carries over from the row before.
        SentenceDatabase db(&questions);
        FillDatabase(db, {{u"One.", u"Ichi."}, {u" Two.", u"Ni."}});
        for (std::size_t i : {0u, 1u}) {
            db.GetSentence(i).state = c.before;
            db.GetSentence(i).state2 = S::NeedsUndefWordScan;
        }
        const std::string event = c.event;
        // The two typing events insert one letter at start + 1, inside the sentence, so the rules
        // for its edges play no part.
        S& s = db.GetSentence(1);
        if (event == "source")
            db.SourceStore().Replace(s.GetSourceStart() + 1, s.GetSourceStart() + 1, u"x");
        else if (event == "translation")
            db.TranslationStore().Replace(s.GetTranslationStart() + 1, s.GetTranslationStart() + 1,
                                          u"x");
        else if (event == "machine")
            db.SetMachineTranslation(1, u"Nii.", {});
        else if (event == "fuzzy")
            db.SetFuzzyEditorTranslation(1, u"Nii.", {});
        else
            db.SetAlternateTranslation(1, u"Nii.", {});
        EXPECT_EQ(int(s.state), int(c.after)) << c.event << " " << int(c.before);
        EXPECT_EQ(int(db.GetSentence(0).state), int(c.previousAfter)) << c.event;
        EXPECT_EQ(s.Has(S::NeedsUndefWordScan), c.undefScanAfter) << c.event;
        // PostEdited together with SrcChangedSinceTrg or NeedsMachineTranslation is not precious,
        // so even the rows that overwrite a post-edited translation pass without a question.
        EXPECT_TRUE(questions.calls.empty()) << c.event;
    }
}

TEST_F(SentenceEditRules, OverwritingAPreciousTranslationIsAskedAbout) {
    const struct {
        bool alternate, answer;
        const char* question;
    } cases[] = {
        {false, false, "ask 117 AskBeforeAllowTranslateToOverwritePreciousFuzzyEd"},
        {false, true, "ask 117 AskBeforeAllowTranslateToOverwritePreciousFuzzyEd"},
        {true, true, "ask 118 AskBeforeAllowTranslateToOverwritePreciousAltTrans"},
    };
    for (const auto& c : cases) {
        ScriptedQuestions questions;
        questions.answer = c.answer;
        SentenceDatabase db(&questions);
        FillDatabase(db, {{u"One.", u"Ichi."}});
        // PostEdited alone makes the translation precious; FillDatabase leaves NeedsScanning,
        // which this assignment replaces.
        db.GetSentence(0).state = S::PostEdited;
        // Wrapped in a lambda so that the same call can run plainly for a yes and inside
        // EXPECT_THROW for a no.
        auto set = [&] {
            if (c.alternate)
                db.SetAlternateTranslation(0, u"Hitotsu.", {});
            else
                db.SetFuzzyEditorTranslation(0, u"Hitotsu.", {});
        };
        if (c.answer)
            set();
        else
            EXPECT_THROW(set(), SilentErrorException);
        // The question stands alone here: unlike a source change, an arriving translation does not
        // hold, replay or drop typing.
        EXPECT_EQ(questions.calls, (Calls{c.question}));
        EXPECT_EQ(db.GetSentence(0).GetTranslationText(), c.answer ? u"Hitotsu." : u"Ichi.");
    }
}

}  // namespace
