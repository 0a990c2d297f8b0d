/*
 * Checks the token layer from the bottom up: numbering, kind names, the text store and its arena,
 * the sentence parts, the token classes, and two small producers. Most cases build tokens by hand
 * with MakeToken, so that serial numbers are known and the store can be filled directly. The edges
 * get the most attention: the last serial, missing or empty texts, and sizes at which the arena
 * changes its choice. The last test covers the weights of the analysis score.
 */
#include "engine-server/pipeline/token.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine-server/pipeline/analysis_score_components.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/digit_converter.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/pos_setting_kinds.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"
#include "framework/token_kind_registry.h"

namespace {

// kWord is 23, or 0x17, so serial 1 gives 1 * 256 + 0x17 = 0x117.
TEST(TokenIdCounter, SerialsStartAtOneAndKeepOnlyTheLowByteOfTheKind) {
    TokenIdCounter counter;
    EXPECT_EQ(counter.NewToken(kWord), 0x117u);
    EXPECT_EQ(counter.NewToken(kWord), 0x217u);
    // The kind here has a bit above the low byte. Were it not masked off, it would run into the
    // serial.
    EXPECT_EQ(counter.NewToken(0x117), 0x317u);
    EXPECT_EQ(KindOf(0x317u), 0x17u);
    EXPECT_EQ(SerialOf(0x317u), 3u);
}

TEST(TokenIdCounter, RefusesToWrapAroundInsteadOfReusingSerials) {
    // Starting one below the end leaves exactly one serial to give.
    TokenIdCounter counter(TokenIdCounter::kLastSerial - 1);
    EXPECT_EQ(SerialOf(counter.NewToken(kWord)), TokenIdCounter::kLastSerial);
    EXPECT_THROW(counter.NewToken(kWord), TokenSerialsExhausted);
    // A failed call leaves the counter at its end, so the next one throws too, whatever the kind.
    EXPECT_THROW(counter.NewToken(kEOF), TokenSerialsExhausted);
}

TEST(TokenIdCounter, ThreadsNeverGetTheSameSerial) {
    TokenIdCounter counter;
    std::vector<std::vector<Token>> got(4);
    std::vector<std::thread> threads;
    // Each thread appends to a vector of its own and the outer vector does not grow, so the
    // counter is all they share.
    for (auto& tokens : got)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) tokens.push_back(counter.NewToken(kWord));
        });
    for (auto& t : threads) t.join();
    std::vector<Token> all;
    for (auto& tokens : got) all.insert(all.end(), tokens.begin(), tokens.end());
    std::sort(all.begin(), all.end());
    // After sorting, equal tokens would be neighbours. With 4 * 2000 calls the last serial must be
    // 8000, which shows that none was skipped either.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(counter.LastSerial(), 8000u);
}

TEST(TokenKindNames, StandardNamesByNumber) {
    EXPECT_EQ(StandardTokenKindName(kEOF), "EOF");
    EXPECT_EQ(StandardTokenKindName(kIgnoredEndOfSentence), "IgnoredEndOfSentence");
    // 32 is an empty entry inside the table, while kStartTag is 69, the first number past its end;
    // both give an empty name.
    EXPECT_EQ(StandardTokenKindName(32), "");
    EXPECT_EQ(StandardTokenKindName(kMinus), "Minus");
    EXPECT_EQ(StandardTokenKindName(kEndPOSAdverbPhrase), "EndPOSAdverbPhrase");
    EXPECT_EQ(StandardTokenKindName(kStartTag), "");
    // The process-wide registry knows them by the same numbers.
    EXPECT_EQ(TokenKindRegistry::FindKind("EOF"), 1);
    // 31 and 33 lie on either side of the unregistered 32, so a table that had closed the gap
    // would fail here.
    EXPECT_EQ(TokenKindRegistry::FindKind("IgnoredEndOfSentence"), 31);
    EXPECT_EQ(TokenKindRegistry::FindKind("Minus"), 33);
    EXPECT_EQ(TokenKindRegistry::FindKind("EndPOSAdverbPhrase"), 68);
}

TEST(TokenTextStore, StoresReplacesAndFinds) {
    TokenTextStore store;
    const Token a = MakeToken(kWord, 1);
    store.Store(a, u"xyz", 0);
    const char16_t* text = nullptr;
    // A value that cannot be the answer, to show that the length is written even when it is 0.
    std::size_t length = 99;
    ASSERT_TRUE(store.FindWithLength(a, &text, &length));
    EXPECT_EQ(length, 0u);
    // A text of length 0 still gets its terminator, since the store makes room for length + 1
    // characters.
    EXPECT_EQ(text[0], 0);

    // The length, not the terminator, decides what is copied: this stores "first" without the
    // exclamation mark.
    store.Store(a, u"first!", 5);
    store.Store(WithKind(a, kPeriod), u"second", 6);  // same serial, other kind
    ASSERT_TRUE(store.Find(a, &text));
    EXPECT_EQ(std::u16string(text), u"second");
    bool equal = false;
    EXPECT_TRUE(store.TextEquals(a, u"second", &equal));
    EXPECT_TRUE(equal);
    // The return value says that a text was found; the comparison itself goes into equal.
    EXPECT_TRUE(store.TextEquals(a, u"secon", &equal));
    EXPECT_FALSE(equal);

    const Token missing = MakeToken(kWord, 2);
    // Set to true beforehand, to show that a missing text leaves it alone instead of reporting a
    // difference.
    equal = true;
    EXPECT_FALSE(store.TextEquals(missing, u"", &equal));
    EXPECT_TRUE(equal);
    EXPECT_FALSE(store.Find(missing, &text));
    // Unlike TextEquals, Find does write on a miss: the pointer left from the earlier lookup
    // becomes null.
    EXPECT_EQ(text, nullptr);

    store.EraseBySerial(1);
    EXPECT_FALSE(store.Find(a, &text));
    // Erasing again does nothing, nor does erasing serial 0x123456, whose page 0x1234 lies far
    // beyond the single page made so far.
    store.EraseBySerial(1);
    store.EraseBySerial(0x123456);

    // The highest serial goes to page 0xFFFF, slot 255. The page list grows to 65536 pointers, but
    // the pages between stay unmade.
    const Token last = MakeToken(kWord, TokenIdCounter::kLastSerial);
    store.Store(last, u"z");
    ASSERT_TRUE(store.Find(last, &text));
    EXPECT_EQ(std::u16string(text), u"z");
}

TEST(TokenTextStore, TextsStayValidWhileManyMoreAreStored) {
    TokenTextStore store;
    store.Store(MakeToken(kWord, 1), u"keep");
    const char16_t* kept = nullptr;
    ASSERT_TRUE(store.Find(MakeToken(kWord, 1), &kept));
    std::u16string big(20000, u'x');
    // Lengths run from 0 to 49. With terminators that is about 76000 characters, so the arena has
    // to add several blocks of 16384 while kept still points into the first.
    for (std::uint32_t s = 2; s < 3000; ++s) store.Store(MakeToken(kWord, s), big.data(), s % 50);
    // 20000 characters and a terminator exceed the block size, so this text gets a block to
    // itself.
    store.Store(MakeToken(kWord, 3000), big);
    EXPECT_EQ(std::u16string(kept), u"keep");
    std::u16string_view view;
    ASSERT_TRUE(store.FindView(MakeToken(kWord, 3000), &view));
    EXPECT_EQ(view.size(), big.size());
}

TEST(WideStringArena, BlockSizesAndFreeRanges) {
    {
        WideStringArena arena;
        // 0x3FFD + 2 does not exceed 0x3FFF, so a full block of 0x4000 is made and 3 characters
        // remain free.
        arena.Allocate(0x3FFD);
        ASSERT_EQ(arena.FreeRanges().size(), 1u);
        EXPECT_EQ(arena.FreeRanges().front().second, 3u);
    }
    {
        WideStringArena arena;
        // One character more and the block is made to measure, with nothing left to list.
        arena.Allocate(0x3FFE);
        EXPECT_TRUE(arena.FreeRanges().empty());
    }
    // The second request takes 10 characters from what the first left. Of 12 there remain 2, which
    // are dropped; of 13 there remain 3, the smallest rest that is kept.
    for (auto [left, remaining] : {std::pair{12u, 0u}, std::pair{13u, 1u}}) {
        WideStringArena arena;
        char16_t* block = arena.Allocate(0x4000 - left);
        char16_t* next = arena.Allocate(10);
        // The second range starts right behind the first, so it came from the same block.
        EXPECT_EQ(next, block + 0x4000 - left);
        ASSERT_EQ(arena.FreeRanges().size(), remaining) << left;
        if (remaining) {
            EXPECT_EQ(arena.FreeRanges().front().second, 3u);
        }
        EXPECT_EQ(arena.BlockCount(), 1u);
    }
    WideStringArena arena;
    arena.Allocate(100);
    arena.Allocate(0x4000);  // too big for the free range: a block of its own
    EXPECT_EQ(arena.BlockCount(), 2u);
    // The big request passed over this range without taking from it.
    EXPECT_EQ(arena.FreeRanges().front().second, 0x4000u - 100);
    arena.FreeAll();
    EXPECT_EQ(arena.BlockCount(), 0u);
    EXPECT_TRUE(arena.FreeRanges().empty());
}

TEST(CompoundTokenDatabase, SetPartsKeepsTheFirstEntry) {
    SentenceTokensDatabase db;
    const Token t = MakeToken(kNoTranslate, 7);
    // The 42 marks the vector, to show that a failed GetParts does not clear it.
    std::vector<Token> parts = {42};
    EXPECT_FALSE(db.GetParts(t, &parts));
    EXPECT_EQ(parts, std::vector<Token>{42});
    db.SetParts(t, {1, 2});
    // Ignored, because the token already has parts; AddSentenceToken does append to them, which
    // gives {1, 2, 4}.
    db.SetParts(t, {3});
    db.AddSentenceToken(t, 4);
    // Asking with another kind finds the same entry, so the serial is what counts.
    ASSERT_TRUE(db.GetParts(WithKind(t, kWord), &parts));
    EXPECT_EQ(parts, (std::vector<Token>{1, 2, 4}));
    db.Erase(t);
    EXPECT_FALSE(db.GetParts(t, &parts));
}

TEST(TokenClasses, TextKindsAndPunctuation) {
    // Goes past 73, the last kind in the enum, so that numbers without a kind are covered too.
    for (unsigned kind = 0; kind < 80; ++kind) {
        const bool text =
            (kind >= 3 && kind <= 25) || (kind >= 27 && kind <= 30) || (kind >= 32 && kind <= 34);
        EXPECT_EQ(IsTextTokenKind(kind), text) << kind;
    }
    TokenTextStore store;
    // Four words that differ in their text: a single comma, two commas, a full stop, and none at
    // all. Just the first is punctuation; a full stop counts by its kind kPeriod, not by the text
    // of a word.
    const Token comma = MakeToken(kWord, 1), commas = MakeToken(kWord, 2),
                stop = MakeToken(kWord, 3), bare = MakeToken(kWord, 4);
    store.Store(comma, u",");
    store.Store(commas, u",,");
    store.Store(stop, u".");
    EXPECT_TRUE(IsPunctuationToken(comma, &store));
    EXPECT_FALSE(IsPunctuationToken(comma, nullptr));
    EXPECT_FALSE(IsPunctuationToken(commas, &store));
    EXPECT_FALSE(IsPunctuationToken(stop, &store));
    EXPECT_FALSE(IsPunctuationToken(bare, &store));
    // Both ends of the range 5 to 18 and the single kinds outside it; the next list holds
    // neighbours such as 4, 19 and 31 that must stay out.
    for (unsigned kind : {5u, 6u, 17u, 18u, 20u, 24u, 25u, 30u})
        EXPECT_TRUE(IsPunctuationToken(MakeToken(kind, 9), &store)) << kind;
    for (unsigned kind : {4u, 19u, 21u, 22u, 26u, 29u, 31u, 33u, 34u})
        EXPECT_FALSE(IsPunctuationToken(MakeToken(kind, 9), &store)) << kind;
}

TEST(TokenClasses, DayMonthAndUpperCaseNames) {
    auto day = [](const char* s) { return IsDayOrMonthName(s, std::strlen(s)); };
    EXPECT_TRUE(day("May"));
    EXPECT_TRUE(day("Wednesday"));
    EXPECT_FALSE(day("Mon"));
    EXPECT_FALSE(day("monday"));
    EXPECT_FALSE(day("Marches"));
    auto upper = [](const char* s) { return IsAllUpperCaseAscii(s, std::strlen(s)); };
    // With no characters there is none that fails, so callers who need at least one letter must
    // test the length themselves.
    EXPECT_TRUE(upper(""));
    EXPECT_TRUE(upper("ABC"));
    EXPECT_FALSE(upper("AbC"));
    EXPECT_FALSE(upper("A1"));
    // A byte above ASCII is negative where char is signed and above 'Z' where it is not; both
    // fail.
    EXPECT_FALSE(upper("\xC4"));
}

TEST(TokenClasses, BlankTokens) {
    TokenTextStore store;
    const Token blanks = MakeToken(kWord, 1), letter = MakeToken(kWord, 2),
                empty = MakeToken(kWord, 3), ideographic = MakeToken(kWord, 4);
    store.Store(blanks, u" \t ");
    store.Store(letter, u" a ");
    store.Store(empty, u"");
    // U+3000 is the wide space of East Asian text, outside ASCII but in the white space list.
    store.Store(ideographic, u"\u3000");
    EXPECT_TRUE(IsBlankToken(blanks, &store));
    EXPECT_TRUE(IsBlankToken(empty, &store));
    EXPECT_TRUE(IsBlankToken(ideographic, &store));
    EXPECT_FALSE(IsBlankToken(letter, &store));
    // Without a store the text of a word cannot be seen, so it is not taken for blank; serial 5
    // below has no text and gets the same answer.
    EXPECT_FALSE(IsBlankToken(blanks, nullptr));
    EXPECT_FALSE(IsBlankToken(MakeToken(kWord, 5), &store));
    // The kind alone settles these, so a null store is allowed.
    EXPECT_TRUE(IsBlankToken(MakeToken(kNewline, 6), nullptr));
    EXPECT_TRUE(IsBlankToken(MakeToken(kTab, 6), nullptr));
    // Serial 1 has a blank text, but the text is looked at for words alone.
    EXPECT_FALSE(IsBlankToken(MakeToken(kSeparator, 1), &store));
}

TEST(POSSettingKinds, PairsShareTheirCode) {
    // 43 opens and 44 closes the same part of speech, hence one code for both.
    EXPECT_EQ(POSSettingKindToPOSCode(43), 1);
    EXPECT_EQ(POSSettingKindToPOSCode(44), 1);
    EXPECT_EQ(POSSettingKindToPOSCode(55), 0x81);
    EXPECT_EQ(POSSettingKindToPOSCode(64), 0x8000);
    EXPECT_EQ(POSSettingKindToPOSCode(67), 0x45);
    // 42 and 69 lie just outside the range 43 to 68. For such kinds the code is 0x82, so a caller
    // must ask IsPOSSettingKind to tell them apart.
    for (unsigned kind : {42u, 69u, 0u}) {
        EXPECT_FALSE(IsPOSSettingKind(kind));
        EXPECT_EQ(POSSettingKindToPOSCode(kind), 0x82);
    }
    EXPECT_TRUE(IsPOSSettingStartKind(67));
    EXPECT_FALSE(IsPOSSettingEndKind(67));
    EXPECT_TRUE(IsPOSSettingEndKind(68));
    EXPECT_FALSE(IsPOSSettingStartKind(68));
}

TEST(StringProducer, OneWordPerCharacterThenEndOfInput) {
    TokenIdCounter counter;
    TokenTextStore store;
    StringProducer empty(u"", &counter, &store);
    EXPECT_EQ(KindOf(empty.GetNextToken()), kEOF);
    // Asking again after the end must go on giving kEOF.
    EXPECT_EQ(KindOf(empty.GetNextToken()), kEOF);

    // Sharing the counter with the first producer keeps serials distinct, so texts in the common
    // store do not replace each other.
    StringProducer two(u"a\u3042", &counter, &store);
    std::u16string_view text;
    for (std::u16string_view expected : {u"a", u"\u3042"}) {
        const Token t = two.GetNextToken();
        EXPECT_EQ(KindOf(t), kWord);
        ASSERT_TRUE(store.FindView(t, &text));
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(KindOf(two.GetNextToken()), kEOF);
    EXPECT_EQ(KindOf(two.GetNextToken()), kEOF);
}

// Shows which kinds and characters each mode touches. Full width changes digits but leaves
// brackets and hyphens; half width changes letters too; a kPeriod token keeps its text even if
// that is a digit.
TEST(DigitConverter, ConvertsNumberLikeTokensInPlace) {
    struct Case {
        DigitConverter::Mode mode;
        unsigned kind;
        std::u16string in, out;
    };
    const Case cases[] = {
        {DigitConverter::kUnchanged, kNumber, u"\uFF11\uFF12", u"\uFF11\uFF12"},
        {DigitConverter::kHalfWidth, kNumber, u"\uFF11\uFF12.\uFF13", u"12.3"},
        {DigitConverter::kHalfWidth, kWord, u"\uFF21\uFF42c", u"Abc"},
        {DigitConverter::kFullWidth, kPhoneNumber, u"(5)1-2", u"(\uFF15)\uFF11-\uFF12"},
        {DigitConverter::kFullWidth, kPeriod, u"1", u"1"},
        {DigitConverter::kHalfWidth, kNumberSequence, u"\u3042\uFF10", u"\u30420"},
    };
    for (const Case& c : cases) {
        TokenTextStore store;
        const Token t = MakeToken(c.kind, 1);
        store.Store(t, c.in);
        ListProducer source({t});
        DigitConverter converter(c.mode, &source, nullptr, &store);
        // The very same token comes back; the change is seen in the store, under its serial.
        EXPECT_EQ(converter.GetNextToken(), t);
        std::u16string_view text;
        ASSERT_TRUE(store.FindView(t, &text));
        EXPECT_EQ(text, c.out);
        EXPECT_EQ(converter.GetNextToken(), Token(kEOF));
    }
}

TEST(AnalysisScoreComponents, TableAndCombination) {
    const auto& table = AnalysisScoreComponents();
    EXPECT_EQ(table[kRulep].name, "rulep");
    EXPECT_FLOAT_EQ(table[kSbal].weight, 0.0123f);
    EXPECT_EQ(table[kUsertot].name, "usertot");
    EXPECT_FLOAT_EQ(AnalysisBreadthScale(), table[kUsertot].weight);

    AnalysisScoreValues v;
    // With all values at 1 each term equals its weight, so the sum shows which terms were counted.
    v.value.fill(1.0);
    const double base = table[kRulep].weight + table[kSelres].weight + table[kDist].weight;
    EXPECT_NEAR(CombineAnalysisScore(v), base, 1e-6);
    // The extra terms come in on top of the three basic ones: 0.5 is the dynamic weight, the rest
    // are table weights.
    v.hasSecondPart = true;
    v.dictionaryFlag = true;
    v.dynamicWeight = 0.5;
    EXPECT_NEAR(CombineAnalysisScore(v),
                base + table[kSbal].weight + table[kDictp].weight + table[kCaps].weight + 0.5,
                1e-6);
    v.dynamicWeight = 0.00000001;
    EXPECT_NEAR(CombineAnalysisScore(v),
                base + table[kSbal].weight + table[kDictp].weight + table[kCaps].weight, 1e-6);
}

}  // namespace
