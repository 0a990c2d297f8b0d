/*
 * Exercises SentenceDatabase and its sentence records: texts are loaded with FillDatabase, edited,
 * and read back as texts, state bits, attachments and notifications. Edits take two paths. The
 * database's own structural calls must leave both stores paired and tiled as soon as they return,
 * while edits made straight on a store may break the separators until RepairDirtySentences runs,
 * so the tests check the invariants after that repair. CheckSentenceDatabaseInvariants is the
 * common yardstick: an empty string means whole, other text says what is wrong.
 */
#include "translation-editor/sentences/sentence_database.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

using Texts = std::vector<std::u16string>;
using S = SentenceInfo;

// Turns each notification into a line such as "inserted 1", so that a test can compare kind, index
// and order in one vector. With changes false the pair about a changing sentence is left out, and
// a split or join can be compared by its structural events alone.
class RecordingWatcher : public SentenceDatabaseWatcher {
  public:
    explicit RecordingWatcher(bool changes = true) : changes_(changes) {}
    void AboutToRemoveSentenceEnd(std::size_t i) override { Log("about to remove", i); }
    void SentenceEndRemoved(std::size_t i) override { Log("removed", i); }
    void AboutToInsertSentence(std::size_t i) override { Log("about to insert", i); }
    void SentenceInserted(std::size_t i) override { Log("inserted", i); }
    void AboutToChangeSentence(std::size_t i) override {
        if (changes_) Log("about to change", i);
    }
    void SentenceChanged(std::size_t i) override {
        if (changes_) Log("changed", i);
    }
    std::vector<std::string> events;

  private:
    bool changes_;
    // The parentheses matter: they build a std::string first, since a char pointer and a literal
    // cannot be added.
    void Log(const char* what, std::size_t i) {
        events.push_back(what + (" " + std::to_string(i)));
    }
};

// A macro instead of a function, so that a failure is reported at the line of the calling test;
// comparing with "" also prints the broken rule.
#define EXPECT_WHOLE(db) EXPECT_EQ(CheckSentenceDatabaseInvariants(db), "")

TEST(SentenceDatabase, StartsWithOneEmptySentence) {
    SentenceDatabase db;
    EXPECT_EQ(db.GetSentenceCount(), 1u);
    EXPECT_TRUE(db.GetSentence(0).IsEmpty());
    EXPECT_EQ(db.GetSentence(0).state, S::NeedsScanning);
    EXPECT_EQ(db.FindSentenceBySourceOffset(0), 0u);
    // The last sentence has no separator, yet its marker is one long on an empty store: it reaches
    // one position past the text, so offset 0 lies inside a sentence even here.
    EXPECT_EQ(db.GetSentence(0).SourceMarker().GetLength(), 1u);
    EXPECT_WHOLE(db);
}

TEST(SentenceDatabase, AppendsSentencesAndFindsThemByOffset) {
    SentenceDatabase db;
    // Source offsets: "ab" 0-1, separator 2, the empty sentence's separator 3, "cde" 4-6, length
    // 7. Translation offsets: "AB" 0-1, separator 2, "X" 3, separator 4, length 5.
    FillDatabase(db, {{u"ab", u"AB"}, {u"", u"X"}, {u"cde", u""}});
    EXPECT_WHOLE(db);
    EXPECT_EQ(SourceTexts(db), (Texts{u"ab", u"", u"cde"}));
    EXPECT_EQ(TranslationTexts(db), (Texts{u"AB", u"X", u""}));
    // The length 7 is spelled out because a string built from the bare literal would end at the
    // first U+0000.
    EXPECT_EQ(db.SourceStore().GetText(), std::u16string(u"ab\0\0cde", 7));
    // Appended sentences take no state from the text they were given.
    EXPECT_EQ(db.GetSentence(2).state, S::NeedsScanning);
    // A separator belongs to the sentence it ends, so offset 2 gives sentence 0 and offset 3 gives
    // sentence 1. Offset 4 differs by side: "c" of sentence 2 in the source, the separator of
    // sentence 1 in the translation. 99 lies past both texts and gives the last sentence.
    const struct {
        std::size_t offset, source, translation;
    } cases[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 1}, {4, 2, 1}, {5, 2, 2}, {7, 2, 2}, {99, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(db.FindSentenceBySourceOffset(c.offset), c.source) << c.offset;
        EXPECT_EQ(db.FindSentenceByTranslationOffset(c.offset), c.translation) << c.offset;
    }
    EXPECT_EQ(db.IndexOfSourceMarker(&db.GetSentence(2).SourceMarker()), 2u);
    EXPECT_EQ(db.IndexOfTranslationMarker(&db.GetSentence(1).TranslationMarker()), 1u);
    // A translation marker is unknown on the source side, and the lookup then gives 0, the same as
    // for the first sentence; the result alone does not tell a caller that the marker was found.
    EXPECT_EQ(db.IndexOfSourceMarker(&db.GetSentence(1).TranslationMarker()), 0u);
    // The end leaves out the separator: 0 + 2 for the first sentence, 4 + 3 = 7 for the last,
    // which is the text length.
    EXPECT_EQ(db.GetSentence(0).GetSourceEnd(), 2u);
    EXPECT_EQ(db.GetSentence(2).GetSourceEnd(), 7u);
}

TEST(SentenceDatabase, ReadsSelectionsInSourceOffsets) {
    SentenceDatabase db;
    FillDatabase(db, {{u"ab", u"x"}, {u"cde", u"y"}, {u"f", u"z"}});
    // The sentences start at source offsets 0, 3 and 7, and the text is 8 long. Offsets in a
    // selection count from the start of its sentence, so 1 to 2 in sentence 1 gives 3 + 1 = 4 and
    // 3 + 2 = 5. They are used only for a single sentence with a side; with two sentences the
    // result runs from the start of the first to the end of the second, 0 to 6. A count of 9 is
    // cut at the last sentence, ending at 8.
    const struct {
        SentenceSelection selection;
        std::size_t start, end;
    } cases[] = {
        {{0, 1, 1, 2, 1}, 4, 5},    // within one sentence
        {{1, 1, 0, 1, 1}, 3, 4},    // on the translation side too
        {{3, 1, 1, 2, 1}, 3, 6},    // no side: the whole sentence
        {{0, 1, -1, -1, 1}, 3, 6},  // whole sentences
        {{0, 0, 1, 2, 2}, 0, 6},    // two sentences
        {{0, 1, -1, -1, 9}, 3, 8},  // counted past the last
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.GetSelectionSourceStart(c.selection), c.start);
        EXPECT_EQ(db.GetSelectionSourceEnd(c.selection), c.end);
    }
}

TEST(SentenceDatabase, SplitsAndJoinsWithTheirNotifications) {
    SentenceDatabase db;
    FillDatabase(db, {{u"one two", u"A B"}});
    RecordingWatcher watcher(false);
    db.Watchers().push_back(&watcher);

    // The result is the index of the new second half, the same index the watchers are told.
    EXPECT_EQ(db.InsertSentenceEnd(3, 1), 1u);
    EXPECT_EQ(SourceTexts(db), (Texts{u"one", u" two"}));
    EXPECT_EQ(TranslationTexts(db), (Texts{u"A", u" B"}));
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"about to insert 1", "inserted 1"}));
    EXPECT_WHOLE(db);

    // At the very end: a new empty last sentence.
    EXPECT_EQ(db.InsertSentenceEnd(db.SourceStore().GetLength(), db.TranslationStore().GetLength()),
              2u);
    EXPECT_EQ(SourceTexts(db), (Texts{u"one", u" two", u""}));
    EXPECT_WHOLE(db);

    // Removing the end of the last sentence merges it into the one before it, which keeps its
    // record; the old index is still told.
    S* second = &db.GetSentence(1);
    second->state = S::BookMarked;
    watcher.events.clear();
    db.RemoveSentenceEnd(2);
    EXPECT_EQ(db.GetSentenceCount(), 2u);
    EXPECT_EQ(&db.GetSentence(1), second);
    // An exact comparison: merging the empty last sentence adds no bit to the state of the one
    // before it.
    EXPECT_EQ(second->state, S::BookMarked);
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"about to remove 2", "removed 2"}));
    EXPECT_WHOLE(db);

    db.RemoveSentenceEnd(0);
    EXPECT_EQ(SourceTexts(db), (Texts{u"one two"}));
    EXPECT_EQ(TranslationTexts(db), (Texts{u"A B"}));
    EXPECT_TRUE(db.GetSentence(0).Has(S::NeedsScanning));
    EXPECT_WHOLE(db);

    // One sentence has no end to remove.
    watcher.events.clear();
    db.RemoveSentenceEnd(0);
    EXPECT_EQ(db.GetSentenceCount(), 1u);
    EXPECT_TRUE(watcher.events.empty());
    EXPECT_WHOLE(db);
}

TEST(SentenceDatabase, AWatcherMayDetachWhileBeingTold) {
    struct Leaving : SentenceDatabaseWatcher {
        std::vector<SentenceDatabaseWatcher*>* list = nullptr;
        int told = 0;
        void SentenceInserted(std::size_t) override {
            ++told;
            // Erases from the very list being notified. Were the notification to walk that list
            // directly, the second watcher would slide into the first one's place and be skipped;
            // the copy taken at the start lets both be told once.
            std::erase(*list, this);
        }
    };
    SentenceDatabase db;
    FillDatabase(db, {{u"ab", u"cd"}});
    Leaving first, second;
    first.list = second.list = &db.Watchers();
    db.Watchers() = {&first, &second};
    db.InsertSentenceEnd(1, 1);
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
    EXPECT_TRUE(db.Watchers().empty());
}

TEST(SentenceDatabase, InsertEmptySentenceBeforeMovesTheOldSentenceWhole) {
    SentenceDatabase db;
    FillDatabase(db, {{u"dog", u"inu"}, {u"cat", u"neko"}});
    S& old = db.GetSentence(0);
    // The lock does not stop the insertion, and it must travel with the old text to index 1
    // instead of staying on the empty sentence.
    old.state = S::Locked | S::MachineTranslated;
    // This setter of the record accepts a locked sentence; the rule that refuses one sits in
    // SetSentencePOSSettings of the database.
    old.SetPOSSettings({{0, 3, u"noun"}});
    db.InsertEmptySentenceBefore(0);
    EXPECT_EQ(SourceTexts(db), (Texts{u"", u"dog", u"cat"}));
    // The checks go by index from here, so they hold whichever of the two records ends up carrying
    // the old sentence.
    EXPECT_EQ(db.GetSentence(1).state, S::Locked | S::MachineTranslated);
    EXPECT_EQ(db.GetSentence(1).GetPOSSettings(), (std::vector<POSSettingEntry>{{0, 3, u"noun"}}));
    EXPECT_EQ(db.GetSentence(0).state, S::NeedsScanning);
    EXPECT_TRUE(db.GetSentence(0).GetPOSSettings().empty());
    EXPECT_WHOLE(db);
}

TEST(SentenceDatabase, RepairsSeparatorsAfterTyping) {
    SentenceDatabase db;
    FillDatabase(db, {{u"ab", u"x"}, {u"cd", u"y"}, {u"ef", u"z"}});
    // A typed deletion of a separator does not join two sentences.
    db.SourceStore().Replace(2, 3, u"");
    // The edit on the store alone leaves only one source separator for three sentences; it is the
    // repair that restores the count, putting the separator back at offset 2.
    EXPECT_NE(CheckSentenceDatabaseInvariants(db), "");
    EXPECT_TRUE(db.RepairDirtySentences());
    EXPECT_WHOLE(db);
    EXPECT_EQ(db.GetSentenceCount(), 3u);
    EXPECT_EQ(SourceTexts(db), (Texts{u"ab", u"cd", u"ef"}));

    // Pasted separators inside a sentence go at the next repair.
    db.SourceStore().Replace(4, 4, std::u16string_view(u"\0q\0", 3));
    EXPECT_TRUE(db.RepairDirtySentences());
    EXPECT_WHOLE(db);
    EXPECT_EQ(SourceTexts(db), (Texts{u"ab", u"cqd", u"ef"}));

    // A deletion across whole sentences leaves them empty, each with its separator.
    db.SourceStore().Replace(0, db.SourceStore().GetLength(), u"");
    db.TranslationStore().Replace(0, db.TranslationStore().GetLength(), u"");
    db.RepairDirtySentences();
    EXPECT_WHOLE(db);
    EXPECT_EQ(SourceTexts(db), (Texts{u"", u"", u""}));
    // The first repair has used up the dirty range, so a second call finds nothing to do and says
    // so.
    EXPECT_FALSE(db.RepairDirtySentences());
}

TEST(SentenceDatabase, AppliesSentenceEnds) {
    // "Ab." " Cd." "" "Ef.", or with the first two joined.
    const struct {
        const char* name;
        bool joinFirst;
        std::size_t index;
        // Each end counts from the start of its own sentence, and the next value goes to the next
        // sentence. With {7}, 3 + 4 characters reach the end of " Cd.", so the first two join.
        // With {3, 4}, "Ab. Cd." is cut at 3, and 4 is then the full length of " Cd.". A refused
        // end still uses up its sentence: after 99 the 4 is applied to " Cd.", not to "Ab.", which
        // it would have joined with the start of the next.
        std::vector<std::int64_t> ends;
        Texts sources;
    } cases[] = {
        {"an end beyond joins", false, 0, {7}, {u"Ab. Cd.", u"", u"Ef."}},
        {"an end inside splits", true, 0, {3, 4}, {u"Ab.", u" Cd.", u"", u"Ef."}},
        {"the end that is there", false, 0, {3}, {u"Ab.", u" Cd.", u"", u"Ef."}},
        {"an empty sentence joins", false, 2, {3}, {u"Ab.", u" Cd.", u"Ef."}},
        {"past the text: refused", false, 0, {99, 4}, {u"Ab.", u" Cd.", u"", u"Ef."}},
        {"zero: refused", true, 0, {0}, {u"Ab. Cd.", u"", u"Ef."}},
        {"negative: refused", true, 0, {-3}, {u"Ab. Cd.", u"", u"Ef."}},
    };
    for (const auto& c : cases) {
        SentenceDatabase db;
        FillDatabase(db, {{u"Ab.", u"A"}, {u" Cd.", u"C"}, {u"Ef.", u"E"}});
        // The empty sentence has to go in before the optional join: once the first two are joined,
        // only two sentences would be left and index 2 would be out of range.
        db.InsertEmptySentenceBefore(2);
        if (c.joinFirst) db.RemoveSentenceEnd(0);
        db.ApplySentenceEnds(c.index, c.ends);
        EXPECT_EQ(SourceTexts(db), c.sources) << c.name;
        EXPECT_WHOLE(db);
    }

    SentenceDatabase db;
    FillDatabase(db, {{u"Ab. Cd.", u"A C"}});
    db.GetSentence(0).state = S::NeedsScanning | S::PostEdited;
    // The translation is not divided: "A C" stays whole with the first part, and the second starts
    // empty and marked for machine translation. The first part loses NeedsScanning because its end
    // is now known, but keeps PostEdited.
    db.ApplySentenceEnd(0, 3);
    EXPECT_EQ(SourceTexts(db), (Texts{u"Ab.", u" Cd."}));
    EXPECT_EQ(TranslationTexts(db), (Texts{u"A C", u""}));
    EXPECT_EQ(db.GetSentence(0).state, S::PostEdited);
    EXPECT_EQ(db.GetSentence(1).state, S::NeedsScanning | S::NeedsMachineTranslation);
}

TEST(SentenceDatabase, JoiningKeepsTheStateOfBoth) {
    const struct {
        // The rows show that the bits are not simply combined. MachineTranslated and BookMarked
        // add up, TranslateAsSrc counts from the first sentence, SrcChangedSinceTrg from the
        // second. A first sentence with NeedsMachineTranslation yields SrcChangedSinceTrg, and
        // PostEdited in the second then removes NeedsMachineTranslation.
        std::uint8_t first, second, joined;
    } cases[] = {
        {S::MachineTranslated, S::BookMarked, S::MachineTranslated | S::BookMarked},
        {S::TranslateAsSrc, 0, S::TranslateAsSrc},
        {0, S::TranslateAsSrc, 0},
        {S::NeedsMachineTranslation, 0, S::NeedsMachineTranslation | S::SrcChangedSinceTrg},
        {S::NeedsMachineTranslation, S::PostEdited, S::PostEdited | S::SrcChangedSinceTrg},
        {S::SrcChangedSinceTrg, 0, 0},
        {0, S::SrcChangedSinceTrg, S::SrcChangedSinceTrg},
    };
    for (const auto& c : cases) {
        SentenceDatabase db;
        FillDatabase(db, {{u"a b", u"A"}, {u"c", u"C"}});
        db.GetSentence(0).state = c.first;
        db.GetSentence(1).state = c.second;
        db.GetSentence(0).SetPOSSettings({{2, 1, u"noun"}});
        db.GetSentence(1).SetPOSSettings({{0, 1, u"verb"}});
        db.JoinWithNextKeepingState(0);
        ASSERT_EQ(db.GetSentenceCount(), 1u);
        // The casts make the message show numbers; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(db.GetSentence(0).state, c.joined) << int(c.first) << " " << int(c.second);
        // The settings of the first sentence stay at their offsets, and those of the second are
        // dropped, not shifted behind them.
        EXPECT_EQ(db.GetSentence(0).GetPOSSettings(),
                  (std::vector<POSSettingEntry>{{2, 1, u"noun"}}));
        EXPECT_WHOLE(db);
    }
}

// Random edits through the stores and the database: after each step (and the views' repair)
// the two sides stay paired and tiled.
TEST(SentenceDatabase, KeepsItsInvariantsUnderRandomEditing) {
    // The fixed seed repeats the same run with the same standard library, so a failure reported as
    // round/step can be reproduced. Adding or reordering calls of pick changes all the steps that
    // follow.
    std::mt19937 random(20261228);
    auto pick = [&](std::size_t n) {
        // The distribution includes its upper bound, hence n - 1; the test for 0 keeps that from
        // wrapping to a huge number.
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Two of the pieces hold U+0000 and are given with their lengths, 3 and 1, since the bare
    // literals would be cut to "x" and to nothing. They put stray separators into one side for the
    // repair to remove.
    const std::u16string pieces[] = {
        u"a", u"bc ", u"\n", std::u16string(u"x\0y", 3), u"。", std::u16string(u"\0", 1)};
    // Twenty databases with 120 steps each, 2400 checked states in all.
    for (int round = 0; round < 20; ++round) {
        SentenceDatabase db;
        FillDatabase(db, {{u"One.", u"Ichi."}, {u"Two.", u"Ni."}, {u"Three.", u"San."}});
        for (int step = 0; step < 120; ++step) {
            const std::size_t count = db.GetSentenceCount();
            const std::size_t i = pick(count);
            // Edits on locked sentences are expected to throw, either as refusals or after a new
            // empty sentence has been made for the text. The step is still checked afterwards,
            // because an edit that throws must leave a whole database too.
            try {
                switch (pick(10)) {
                    case 0:
                    case 1: {  // typing or pasting
                        auto& store = pick(2) ? db.SourceStore() : db.TranslationStore();
                        // The + 1 lets the position be the very end of the text as well.
                        const std::size_t at = pick(store.GetLength() + 1);
                        store.Replace(at, at, pieces[pick(std::size(pieces))]);
                        break;
                    }
                    case 2: {  // deleting
                        auto& store = pick(2) ? db.SourceStore() : db.TranslationStore();
                        const std::size_t from = pick(store.GetLength() + 1);
                        // Removes up to five characters, cut at the end of the text. The range may
                        // cross separators or be empty.
                        const std::size_t to = std::min(store.GetLength(), from + pick(6));
                        store.Replace(from, to, u"");
                        break;
                    }
                    case 3:
                        db.InsertSentenceEndAtSource(pick(db.SourceStore().GetLength() + 1));
                        break;
                    case 4:
                        db.RemoveSentenceEnd(i);
                        break;
                    case 5:
                        db.JoinWithNextKeepingState(i);
                        break;
                    case 6:
                        // The first end runs from -1 to 10, so refused values are mixed with
                        // usable ones. The cast comes before the subtraction: in std::size_t, 0 -
                        // 1 would wrap to a huge value.
                        db.ApplySentenceEnds(i, {static_cast<std::int64_t>(pick(12)) - 1,
                                                 static_cast<std::int64_t>(pick(8))});
                        break;
                    case 7:
                        // Locks about one time in three and otherwise unlocks, so later steps meet
                        // both kinds. The two settings overlap, and in a short sentence they can
                        // lie outside the text.
                        db.GetSentence(i).SetLocked(pick(3) == 0);
                        db.GetSentence(i).SetPOSSettings({{0, 2, u"n"}, {1, 1, u"v"}});
                        break;
                    case 8:
                        db.SetMachineTranslation(i, u"訳\n" + std::u16string(pick(3), u'x'), {});
                        break;
                    case 9:
                        db.InsertEmptySentenceBefore(i);
                        break;
                }
            } catch (const SentencesChangedException&) {
            } catch (const InsertAtEndMovedToStartException&) {
            } catch (const SilentErrorException&) {
            }
            // Typing, pasting and deleting leave their damage until this call; without it the
            // check below would fail at the first pasted separator.
            db.RepairDirtySentences();
            // ASSERT ends the test at the first broken state, since every later step would build
            // on it.
            ASSERT_EQ(CheckSentenceDatabaseInvariants(db), "") << round << "/" << step;
        }
    }
}

TEST(SentenceRecords, GiveTheirTextsWithoutSeparators) {
    SentenceDatabase db;
    FillDatabase(db, {{u"  \tab", u"x"}, {u"cd", u" y"}});
    // One sentence with a separator after it and one without: neither text may show it.
    const S& first = db.GetSentence(0);
    const S& last = db.GetSentence(1);
    EXPECT_EQ(first.GetSourceText(), u"  \tab");
    EXPECT_EQ(last.GetSourceText(), u"cd");
    EXPECT_EQ(first.GetSourceTextRange(3, 5), u"ab");  // cut at the separator
    EXPECT_EQ(first.CountLeadingSourceWhitespace(), 3u);
    EXPECT_EQ(first.GetSourceTextWithoutLeadingWhitespace(), u"ab");
    EXPECT_EQ(last.GetTranslationTextWithoutLeadingWhitespace(), u"y");
    EXPECT_FALSE(first.IsBlank());
    SentenceDatabase blank;
    // Blank takes whitespace on both sides; line breaks and tabs count as whitespace.
    FillDatabase(blank, {{u" \n", u"\t"}});
    EXPECT_TRUE(blank.GetSentence(0).IsBlank());
}

TEST(SentenceRecords, SettingTheSameTextChangesNothing) {
    SentenceDatabase db;
    FillDatabase(db, {{u"ab", u"x"}});
    // Change events are recorded here; with them switched off, the empty list below would prove
    // nothing.
    RecordingWatcher watcher;
    db.Watchers().push_back(&watcher);
    db.GetSentence(0).SetSourceText(u"ab");
    EXPECT_TRUE(watcher.events.empty());
    db.GetSentence(0).SetSourceText(std::u16string(u"a\0c", 3));  // separators never enter
    EXPECT_EQ(db.GetSentence(0).GetSourceText(), u"ac");
    EXPECT_WHOLE(db);
}

TEST(SentenceRecords, AttachmentsMoveWithTheText) {
    SentenceDatabase db;
    FillDatabase(db, {{u"the big dog", u"ookii inu"}});
    S& s = db.GetSentence(0);
    s.SetPOSSettings({{4, 3, u"adj"}, {8, 3, u"noun"}});
    s.SetUndefinedWords({{8, 3}});
    // The entries pair "big" with "ookii" and "dog" with "inu"; the third has just a source word,
    // "the", at the very start, where the insertion below will touch it.
    SharedWordEntries entries(3);
    entries[0].sourceRanges = {{4, 3}};
    entries[0].targetRanges = {{0, 5}};
    entries[0].SetDictID(7);
    entries[1].sourceRanges = {{8, 3}};
    entries[1].targetRanges = {{6, 3}};
    entries[2].sourceRanges = {{0, 3}};
    s.SetSharedWordEntries(entries);

    db.SourceStore().Replace(0, 0, u"oh ");  // everything moves by three
    EXPECT_EQ(s.GetPOSSettings(), (std::vector<POSSettingEntry>{{7, 3, u"adj"}, {11, 3, u"noun"}}));
    // The entry whose word the insertion touched goes, on both sides; the others keep order.
    SharedWordEntries now = s.GetSharedWordEntries();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].sourceRanges, (std::vector<WordRange>{{7, 3}}));
    EXPECT_EQ(now[0].GetDictID(), 7);
    EXPECT_EQ(now[1].targetRanges, (std::vector<WordRange>{{6, 3}}));

    // The text is now "oh the big dog", with "big" at 7. Removing offset 8 leaves "bg", so the
    // setting becomes {7, 2}.
    db.SourceStore().Replace(8, 9, u"");  // shortens "big"
    EXPECT_EQ(s.GetPOSSettings()[0], (POSSettingEntry{7, 2, u"adj"}));
    // Removes "bg" at 7-8. A setting whose word is gone goes with it, and "dog" has moved from 11
    // to 11 - 1 - 2 = 8.
    db.SourceStore().Replace(7, 9, u"");  // and removes it
    EXPECT_EQ(s.GetPOSSettings(), (std::vector<POSSettingEntry>{{8, 3, u"noun"}}));
    EXPECT_EQ(s.GetUndefinedWords(), (std::vector<WordRange>{{8, 3}}));
    db.SourceStore().Replace(8, 11, u"");  // "dog" goes with its setting, word and entry
    EXPECT_TRUE(s.GetUndefinedWords().empty());
    EXPECT_TRUE(s.GetPOSSettings().empty());
    EXPECT_TRUE(s.GetSharedWordEntries().empty());
    // One marker a side is the sentence's own. The translation text was not edited, so this shows
    // that dropping an entry also takes its markers out of the other store.
    EXPECT_EQ(db.SourceStore().MarkerCount(), 1u);
    EXPECT_EQ(db.TranslationStore().MarkerCount(), 1u);
}

TEST(SentenceRecords, RangesOutsideTheSentenceAreDropped) {
    SentenceDatabase db;
    FillDatabase(db, {{u"abc", u"xy"}, {u"def", u"z"}});
    S& s = db.GetSentence(0);
    // {0, 3} just fits. {2, 2} would end at 4 and take in the separator at offset 3. Bad ranges
    // are left out without an error, and the good one beside them is kept.
    s.SetPOSSettings({{0, 3, u"ok"}, {2, 2, u"past"}, {-1, 1, u"before"}, {0, -1, u"negative"}});
    EXPECT_EQ(s.GetPOSSettings(), (std::vector<POSSettingEntry>{{0, 3, u"ok"}}));
    SharedWordEntries entries(2);
    entries[0].sourceRanges = {{0, 1}};
    entries[0].targetRanges = {{1, 1}};
    entries[1].sourceRanges = {{0, 1}};
    // Ends at 1 + 2 = 3 in a text of two characters. One bad range drops the whole entry, although
    // its source range fits.
    entries[1].targetRanges = {{1, 2}};  // past "xy"
    s.SetSharedWordEntries(entries);
    EXPECT_EQ(s.GetSharedWordEntries().size(), 1u);
    EXPECT_WHOLE(db);
}

TEST(SentenceRecords, RestructuringKeepsWordEntries) {
    SentenceDatabase db;
    FillDatabase(db, {{u"ab cd", u"AB CD"}});
    SharedWordEntries entries(2);
    // This word ends at offset 2, exactly where the split puts its separator. Typed text that
    // touches a word drops its entry, so the split has to treat its own insertion differently.
    entries[0].sourceRanges = {{0, 2}};
    entries[0].targetRanges = {{0, 2}};
    entries[1].sourceRanges = {{3, 2}};
    entries[1].targetRanges = {{3, 2}};
    db.GetSentence(0).SetSharedWordEntries(entries);
    // The split cuts the entries to those before it, and its own separator drops none.
    db.InsertSentenceEnd(2, 2);
    ASSERT_EQ(db.GetSentence(0).GetSharedWordEntries().size(), 1u);
    EXPECT_EQ(db.GetSentence(0).GetSharedWordEntries()[0].sourceRanges,
              (std::vector<WordRange>{{0, 2}}));
}

}  // namespace
