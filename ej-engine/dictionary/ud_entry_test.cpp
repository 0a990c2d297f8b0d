/*
 * Checks user-dictionary entries from two sides: their byte records, written and read back, and
 * the rules for validating, tidying and ordering them. Most cases start from a small entry that
 * passes validation and change one thing, so that the expected report can be traced to that
 * change. Validation results are compared as whole sets of reports, which also catches reports
 * nobody expected.
 */
#include "ej-engine/dictionary/ud_entry.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

namespace {

using Entry = UDEntryInOSS_EX;

// Collects reports in a set, so neither their order nor a repeated identical report affects a
// comparison.
struct Reports : Entry::ErrorCallback {
    void ReportError(int field, int error, int which, const std::string& misc) override {
        seen.insert({field, error, which, misc});
    }
    std::set<std::tuple<int, int, int, std::string>> seen;
};

// Builds a verb with the postpositions its subtype requires already filled in, so that a test
// meets only the failures it sets up. At most five forms fit; the index is not checked.
Entry Verb(int subtype, std::initializer_list<const char16_t*> forms) {
    Entry e;
    e.SourcePOS = Entry::Verb;
    e.VerbSubType = subtype;
    int i = 0;
    for (const char16_t* form : forms) e.SourceInflection[i++] = form;
    e.TranslationBaseForm = u"\u8D70\u308B";  // 走る: one way to conjugate, no pattern
    // The count depends on SourcePOS and VerbSubType, so both must be set before this.
    if (e.GetRequiredPostpositionCount() > 0) e.Postposition[0] = u"\u3092";
    if (e.GetRequiredPostpositionCount() > 1) e.Postposition[1] = u"\u306B";
    return e;
}

TEST(UDEntryRecord, BytesOfARecord) {
    Entry empty;
    empty.SourcePOS = Entry::Adverb;
    // 46 fixed bytes plus one for each of the twelve empty strings: five forms, three slots, two
    // translation texts and two postpositions.
    EXPECT_EQ(empty.RecordBytes().size(), 58u);

    Entry verb = Verb(2, {u"look at"});
    verb.PrepositionType = 1;
    verb.PreferredPOS = 1;
    verb.LearningCount[0] = 2048;
    verb.SourceInflection[1] = u"caf\u00E9 \u65E5 \U0001F600";
    const auto record = verb.RecordBytes();
    // Byte 44 holds the part of speech and byte 45 the subtype, here that of the verb. The
    // PrepositionType set above does not survive the round trip.
    EXPECT_EQ(record[44], 4);
    EXPECT_EQ(record[45], 2);
    // 2048 is 0x0800, stored low byte first, so the second byte of the first learning count is 8.
    EXPECT_EQ(record[1], 8);
    const Entry back = Entry::ReadRecord(record);
    EXPECT_EQ(back.PrepositionType, 0);
    EXPECT_EQ(back.VerbSubType, 2);
    EXPECT_EQ(back.PreferredPOS, 1);
    EXPECT_EQ(back.LearningCount[0], 2048);
    // The emoji is a surrogate pair in UTF-16 and comes back as a single U+FFFD, while the two-
    // and three-byte characters survive.
    EXPECT_EQ(back.SourceInflection[1], u"caf\u00E9 \u65E5 \uFFFD");
    EXPECT_EQ(UTF16ToUTF8(u"\u00E9\u65E5\U0001F600"), "\xC3\xA9\xE6\x97\xA5\xEF\xBF\xBD");
    EXPECT_EQ(UTF8ToUTF16("\xF0\x9F\x98\x80"), u"\uFFFD");
    EXPECT_EQ(UTF8ToUTF16("a\xE6\x97"), u"a");  // a sequence cut short ends the text

    Entry adverb = Entry::ReadRecord([] {
        Entry e;
        e.SourcePOS = Entry::Adverb;
        auto r = e.RecordBytes();
        // An adverb has no subtype, so even an impossible value in that byte must not make the
        // record unreadable.
        r[45] = 200;
        return r;
    }());
    EXPECT_EQ(adverb.SourcePOS, Entry::Adverb);

    Entry longText;
    longText.SourcePOS = Entry::Noun;
    longText.SemanticSlot[0] = std::u16string(6000, u'x');
    EXPECT_EQ(Entry::ReadRecord(longText.RecordBytes()).SemanticSlot[0].size(), 6000u);
}

TEST(UDEntryRecord, BadRecordsAreRefused) {
    const auto good = Verb(1, {u"take"}).RecordBytes();
    auto shortRecord = good;
    // One byte less than the fixed part.
    shortRecord.resize(45);
    EXPECT_THROW(Entry::ReadRecord(shortRecord), UDEntryBadFormatException);
    auto unterminated = good;
    // Removes the end of the last string.
    unterminated.pop_back();
    EXPECT_THROW(Entry::ReadRecord(unterminated), UDEntryBadFormatException);
    // Well-formed records with values out of range raise a different exception from malformed
    // ones. Parts of speech run from 1 to 7 and verb subtypes from 1 to 9, so 0, 8 and 10 lie just
    // outside.
    for (const auto& [offset, value] :
         std::vector<std::pair<int, int>>{{44, 0}, {44, 8}, {45, 10}, {40, 3}}) {
        auto bad = good;
        bad[offset] = static_cast<std::uint8_t>(value);
        EXPECT_THROW(Entry::ReadRecord(bad), CorruptUDFile) << offset;
    }
}

// Each case pairs an entry with the exact reports as field, error, index and extra text. An empty
// set means that the entry must be valid.
TEST(UDEntryRules, ValidationReports) {
    using R = std::set<std::tuple<int, int, int, std::string>>;
    struct Case {
        const char* name;
        Entry entry;
        R expected;
    };
    Entry adverb;
    adverb.SourcePOS = Entry::Adverb;
    adverb.SourceInflection[0] = u"quickly";
    adverb.TranslationBaseForm = u"\u901F\u304F";
    Entry twoForms = adverb;
    // An adverb uses one form, so the text at index 1 is surplus.
    twoForms.SourceInflection[1] = u"quicklier";
    Entry noPostposition = Verb(1, {u"take"});
    noPostposition.Postposition[0].clear();
    Entry intransitive = Verb(5, {u"sleep"});
    intransitive.Postposition[0] = u"\u3092";
    Entry fullWidth = adverb;
    fullWidth.SourceInflection[0] = u"\uFF41bc";
    Entry manyWords = adverb;
    manyWords.SourceInflection[0].clear();
    // 256 words of one letter and a space make 512 bytes, which stays below the 1023-byte limit,
    // so only the word count is reported.
    for (int i = 0; i < 256; ++i) manyWords.SourceInflection[0] += u"a ";
    Entry longWord = adverb;
    // One byte over the limit of 80 for a word.
    longWord.SourceInflection[0] = std::u16string(81, u'a');
    Entry noTranslation = adverb;
    noTranslation.TranslationBaseForm.clear();
    Entry slotUnused = adverb;
    slotUnused.SemanticSlot[0] = u"x";
    Entry patternOnNoun;
    patternOnNoun.SourcePOS = Entry::Noun;
    patternOnNoun.SourceInflection[0] = u"cat";
    patternOnNoun.TranslationBaseForm = u"\u732B";
    patternOnNoun.TranslationInflectionPattern = u"p";
    Entry labelledNoun = patternOnNoun;
    labelledNoun.TranslationInflectionPattern.clear();
    labelledNoun.SemanticSlot[0] = u"vehicle  human";
    Entry unknownLabel = labelledNoun;
    unknownLabel.SemanticSlot[0] = u"human martian";
    Entry nineLabels = labelledNoun;
    nineLabels.SemanticSlot[0].clear();
    // One label more than a slot takes; the report carries the limit, "8", as its text.
    for (int n = 0; n < 9; ++n) nineLabels.SemanticSlot[0] += SemanticLabelName(n) + u" ";
    Entry prepositionNoType;
    prepositionNoType.SourcePOS = Entry::Preposition;
    prepositionNoType.SourceInflection[0] = u"by";
    prepositionNoType.TranslationBaseForm = u"\u3067";
    // A subtype that only adjectives may have, which adds a second report to the one for the
    // missing preposition type.
    prepositionNoType.AdjSubtype = 1;
    // あげる conjugates two ways: its pattern names the past form meant.
    Entry ambiguous = Verb(1, {u"give"});
    ambiguous.TranslationBaseForm = u"\u3042\u3052\u308B";
    Entry chosen = ambiguous;
    chosen.TranslationInflectionPattern = u"\u3042\u3052\u305F";  // あげた
    Entry wrongPattern = ambiguous;
    wrongPattern.TranslationInflectionPattern = u"\u3042\u304C\u3063\u305F";  // あがった

    Case cases[] = {
        {"valid adverb", adverb, {}},
        {"second form unused", twoForms, {{8, 18, 1, ""}}},
        {"required postposition missing", noPostposition, {{12, 12, 0, ""}}},
        {"postposition not allowed", intransitive, {{12, 14, 0, ""}}},
        {"full-width headword", fullWidth, {{8, 4, 0, ""}}},
        {"256 words", manyWords, {{8, 6, 0, ""}}},
        {"81-byte word", longWord, {{8, 5, 0, ""}}},
        {"no translation", noTranslation, {{10, 8, 0, ""}}},
        {"semantic slot unused", slotUnused, {{9, 19, 0, ""}}},
        {"semantic labels", labelledNoun, {}},
        {"unknown semantic label", unknownLabel, {{9, 20, 0, "martian"}}},
        {"nine semantic labels", nineLabels, {{9, 21, 0, "8"}}},
        // A noun offers no pattern at all.
        {"pattern on a noun", patternOnNoun, {{11, 22, 0, ""}, {11, 23, 0, ""}}},
        // Without a type the preposition has no category to conjugate as.
        {"preposition", prepositionNoType, {{3, 11, 0, ""}, {4, 17, 0, ""}, {10, 10, 0, ""}}},
        {"translation conjugating two ways", ambiguous, {{11, 23, 0, ""}}},
        {"pattern chosen", chosen, {}},
        {"pattern of another word", wrongPattern, {{11, 23, 0, ""}}},
        {"particle verb", Verb(3, {u"give up", u"gave up", u"given up", u"gives up"}), {}},
        {"particle differs", Verb(3, {u"give up", u"gave out"}), {{8, 2, 1, ""}}},
        {"particle missing", Verb(3, {u"give"}), {{8, 3, 0, ""}}},
    };
    // By reference and not const, because Validate stores its result in the entry and the second
    // call below relies on it.
    for (auto& c : cases) {
        Reports reports;
        EXPECT_EQ(c.entry.Validate(&reports), c.expected.empty()) << c.name;
        EXPECT_EQ(reports.seen, c.expected) << c.name;
        // A valid entry is not checked again; an invalid one reports every time.
        Reports again;
        c.entry.Validate(&again);
        EXPECT_EQ(again.seen, c.expected) << c.name;
    }
}

TEST(UDEntryRules, NormalizeTidiesWhatThePartOfSpeechUses) {
    Entry verb = Verb(2, {u"  look \t  at  "});
    verb.PrepositionType = 2;
    verb.SemanticSlot[2] = u"x";
    // Mixes ideographic and ASCII spaces at both ends, so trimming must handle them in turn.
    verb.TranslationBaseForm = u"\u3000 \u898B\u308B \u3000";
    verb.Normalize();
    EXPECT_EQ(verb.SourceInflection[0], u"look at");
    EXPECT_EQ(verb.PrepositionType, 0);
    EXPECT_EQ(verb.SemanticSlot[2], u"x");  // a type-2 verb uses three slots
    EXPECT_EQ(verb.TranslationBaseForm, u"\u898B\u308B");
    EXPECT_EQ(verb.GetFormKeyText(0), u"look");

    Entry noun;
    noun.SourcePOS = Entry::Noun;
    // Fills all five forms although a noun uses two, to show that the surplus goes together with
    // its learning counts.
    for (int i = 0; i < 5; ++i) {
        noun.SourceInflection[i] = u"x";
        noun.LearningCount[i] = 5;
    }
    noun.Postposition[0] = u"\u3092";
    noun.SemanticSlot[1] = u"y";
    noun.Normalize();
    EXPECT_EQ(noun.SourceInflection[1], u"x");
    EXPECT_TRUE(noun.SourceInflection[2].empty());
    EXPECT_EQ(noun.LearningCount[4], 0);
    EXPECT_TRUE(noun.Postposition[0].empty());
    EXPECT_TRUE(noun.SemanticSlot[1].empty());
}

TEST(UDEntryRules, ListingOrder) {
    const auto make = [](int pos, const char16_t* form) {
        Entry e;
        e.SourcePOS = pos;
        e.SourceInflection[0] = form;
        return e;
    };
    // The first pair differs only in case, the second only in part of speech. "apples" comes last
    // although it is a noun, because the leader form is compared before the part of speech.
    const Entry ordered[] = {make(3, u"Apple"), make(3, u"apple"), make(4, u"apple"),
                             make(3, u"apples")};
    // Checks each neighbouring pair in both directions, so a comparison that is not symmetric
    // fails too.
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(CompareUDEntries(ordered[i], ordered[i + 1]), 0) << i;
        EXPECT_GT(CompareUDEntries(ordered[i + 1], ordered[i]), 0) << i;
    }
    Entry a = ordered[0];
    // The preferred part of speech counts neither for the order nor for the content.
    a.PreferredPOS = 1;
    EXPECT_EQ(CompareUDEntries(a, ordered[0]), 0);
    EXPECT_TRUE(a.IsSameContent(ordered[0]));
}

}  // namespace

}  // namespace ej
