#include "ej-engine/lexical/lexical_classifier.h"

#include <gtest/gtest.h>

#include <utility>

#include "ej-engine/lexical/lexical_test_support.h"

namespace ej {
namespace {

struct Classified {
    WordLookupResults records;
    CompoundCandidates candidates;
    PhraseLookups phrases;

    // The record texts joined by "|".
    std::string Texts() const {
        std::string joined;
        for (const WordLookupResult& record : records)
            joined += (joined.empty() ? "" : "|") + record.text;
        return joined;
    }
    // "start-end" of every record, joined by " ".
    std::string Offsets() const {
        std::string joined;
        for (const WordLookupResult& record : records)
            joined += (joined.empty() ? "" : " ") + std::to_string(record.start) + "-" +
                      std::to_string(record.end);
        return joined;
    }
};

using TokenSpec = std::pair<unsigned, std::u16string>;

// The tokens of one sentence, ended as the pipeline ends it.
Classified Classify(const std::vector<TokenSpec>& specs) {
    FakeTokens services;
    std::vector<std::uint32_t> tokens;
    for (const TokenSpec& spec : specs) tokens.push_back(services.Add(spec.first, spec.second));
    tokens.push_back(services.Add(kEndOfSentenceKind, u""));
    Classified out;
    LexicalClassifier classifier(&services);
    classifier.Classify(out.records, out.candidates, out.phrases, tokens);
    return out;
}

constexpr unsigned W = kWordKind;
constexpr unsigned P = kPeriodKind;
constexpr unsigned S = kSpaceKind;
constexpr unsigned N = kNumberKind;
constexpr unsigned OQ = kOpenQuoteKind;
constexpr unsigned CQ = kCloseQuoteKind;

TEST(LexicalClassifier, RecordsOffsetsAndClassNames) {
    struct Case {
        const char* name;
        std::vector<TokenSpec> tokens;
        const char* texts;
        const char* offsets;
    };
    const Case cases[] = {
        {"three periods: one dot-dot record over all, a word after",
         {{W, u"Wait"}, {P, u"."}, {P, u"."}, {P, u"."}, {S, u" "}, {W, u"what"}},
         "Wait|zxjDOTDOT.|what|zxjCR",
         "0-4 4-7 8-12 12-12"},
        {"two final periods: a dot-dot record and a period of its own",
         {{W, u"Stop"}, {P, u"."}, {P, u"."}},
         "Stop|zxjDOTDOT|.",
         "0-4 4-5 5-6"},
        {"periods apart: the spaces between belong to the run",
         {{W, u"a"}, {S, u" "}, {P, u"."}, {S, u" "}, {P, u"."}, {S, u" "}, {P, u"."}, {W, u"b"}},
         "a|zxjDOTDOT.|b|zxjCR",
         "0-1 2-7 7-8 8-8"},
        {"abbreviation period joins its word",
         {{W, u"Mr"}, {P, u"."}, {S, u" "}, {W, u"Smith"}},
         "Mr.|Smith|zxjCR",
         "0-3 4-9 9-9"},
        {"a space before the period keeps it apart",
         {{W, u"Mr"}, {S, u" "}, {P, u"."}, {S, u" "}, {W, u"Smith"}},
         "Mr|.|Smith|zxjCR",
         "0-2 3-4 5-10 10-10"},
        {"full-width question mark keeps its two bytes",
         {{W, u"Why"}, {kQuestionMarkKind, u"\uFF1F"}},
         "Why|?",
         "0-3 3-5"},
        {"trailing tabs are dropped, the line break stays",
         {{W, u"a"}, {kTabKind, u"\t"}, {kTabKind, u"\t"}},
         "a|zxjCR",
         "0-1 3-3"},
        {"a tab between words is a record",
         {{W, u"a"}, {kTabKind, u"\t"}, {W, u"b"}},
         "a|zxjTAB|b|zxjCR",
         "0-1 1-2 2-3 3-3"},
        {"only white space: nothing", {{S, u" "}, {kNewlineKind, u"\n"}}, "", ""},
        {"a text kind without text makes nothing and takes no room",
         {{W, u"a"}, {W, std::u16string(kNoText)}, {P, u"."}},
         "a|.",
         "0-1 1-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Classified out = Classify(c.tokens);
        EXPECT_EQ(out.Texts(), c.texts);
        EXPECT_EQ(out.Offsets(), c.offsets);
    }
    const Classified dots = Classify(cases[0].tokens);
    EXPECT_EQ(dots.records[1].Kind(), kDotDotKind);
}

TEST(LexicalClassifier, FinalPunctuationPairAroundClosingQuote) {
    struct Case {
        unsigned markKind;
        const char16_t* mark;
        const char* texts;
    };
    const Case cases[] = {
        {P, u".", "said|zxjOPENQ|Stop|zxjPRDor0|zxjCLOSEQ|."},
        {kQuestionMarkKind, u"?", "said|zxjOPENQ|Stop|zxjQMARKor0|zxjCLOSEQ|zxjQMARKorPRD"},
        {kExclamationMarkKind, u"!", "said|zxjOPENQ|Stop|zxjEXMRKor0|zxjCLOSEQ|zxjEXMRKorPRD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        const Classified out = Classify({{W, u"said"},
                                         {S, u" "},
                                         {OQ, u"\""},
                                         {W, u"Stop"},
                                         {c.markKind, c.mark},
                                         {CQ, u"\""}});
        ASSERT_EQ(out.Texts(), c.texts);  // no line break: the sentence ends with its mark
        const WordLookupResult& mark = out.records[3];
        const WordLookupResult& after = out.records[5];
        EXPECT_EQ(mark.lexFlags, kFinalPunctuationPair);
        EXPECT_FALSE(mark.spaceAfter);
        EXPECT_EQ(after.lexFlags, kFinalPunctuationPair);
        EXPECT_EQ(after.token, 0xFFFFFF00u);
        EXPECT_EQ(after.start, out.records[4].end);
        EXPECT_EQ(after.end, after.start);
    }
}

TEST(LexicalClassifier, CommaMovesPastEveryClosingQuote) {
    const Classified out = Classify(
        {{W, u"x"}, {W, u","}, {CQ, u"\""}, {CQ, u"\""}, {S, u" "}, {W, u"then"}, {P, u"."}});
    EXPECT_EQ(out.Texts(), "x|zxjCLOSEQ|zxjCLOSEQ|,|then|.");
    // Positions stay in order; the space stays with the third position.
    EXPECT_EQ(out.Offsets(), "0-1 1-2 2-3 3-4 5-9 9-10");
    EXPECT_EQ(out.records[3].Kind(), kWordKind);
    EXPECT_TRUE(out.records[3].spaceAfter);
    EXPECT_FALSE(out.records[3 - 1].spaceAfter);
}

// A typographic apostrophe that the scanner left a word of its own joins the
// clitic after it, as a straight one comes joined; elsewhere it stays alone.
TEST(LexicalClassifier, TypographicApostrophesJoinTheirClitics) {
    struct Case {
        std::vector<TokenSpec> tokens;
        const char* texts;
        const char* offsets;
    };
    const Case cases[] = {
        {{{W, u"It"}, {W, u"\u2019"}, {W, u"s"}, {S, u" "}, {W, u"fine"}},
         "It|'s|fine|zxjCR",
         "0-2 2-5 6-10 10-10"},
        {{{W, u"don"}, {W, u"\u2019"}, {W, u"T"}, {P, u"."}}, "don|'T|.", "0-3 3-6 6-7"},
        {{{W, u"you"}, {W, u"'"}, {W, u"re"}}, "you|'re|zxjCR", "0-3 3-6 6-6"},
        // Not a clitic, or a space on either side of the apostrophe.
        {{{W, u"rock"}, {W, u"'"}, {W, u"n"}}, "rock|'|n|zxjCR", "0-4 4-5 5-6 6-6"},
        {{{W, u"it"}, {S, u" "}, {W, u"'"}, {W, u"s"}}, "it|'|s|zxjCR", "0-2 3-4 4-5 5-5"},
        {{{W, u"it"}, {W, u"'"}, {S, u" "}, {W, u"s"}}, "it|'|s|zxjCR", "0-2 2-3 4-5 5-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        const Classified out = Classify(c.tokens);
        EXPECT_EQ(out.Texts(), c.texts);
        EXPECT_EQ(out.Offsets(), c.offsets);
    }
    // The joined clitic is looked up as the verb it stands for.
    const Classified out = Classify({{W, u"It"}, {W, u"\u2019"}, {W, u"s"}, {W, u"fine"}});
    ASSERT_EQ(out.phrases.size(), 1u);
    EXPECT_EQ(out.phrases[0].text, "is");
    EXPECT_EQ(out.phrases[0].first, 1u);
}

// A path, a command option or a file name pattern, cut by the scanner at every mark, is one word
// as written, in brackets too; a dash before a capital, a final period, a lone slash between
// words and a bullet before a blank stay apart.
TEST(LexicalClassifier, PathsAndOptionsAreOneWord) {
    constexpr unsigned D = kDashKind;
    constexpr unsigned C = kColonKind;
    struct Case {
        std::vector<TokenSpec> tokens;
        const char* texts;
    };
    const Case cases[] = {
        {{{W, u"Use"}, {S, u" "}, {D, u"--"}, {W, u"verbose"}, {S, u" "}, {W, u"now"}},
         "Use|--verbose|now|zxjCR"},
        {{{W, u"~"}, {W, u"/"}, {P, u"."}, {W, u"config"}, {W, u"/"}, {W, u"app"}, {P, u"."}},
         "~/.config/app|."},
        {{{W, u"C"}, {C, u":"}, {W, u"\\"}, {W, u"Temp"}, {S, u" "}, {W, u"x"}},
         "C:\\Temp|x|zxjCR"},
        {{{W, u"/"}, {W, u"usr"}, {W, u"/"}, {W, u"bin"}}, "/usr/bin|zxjCR"},
        {{{D, u"-"}, {W, u"Click"}, {S, u" "}, {W, u"it"}}, "zxjDASH|Click|it|zxjCR"},
        {{{W, u"and"}, {W, u"/"}, {W, u"or"}}, "and|/|or|zxjCR"},
        {{{kBulletKind, u"*"}, {W, u".csv"}, {S, u" "}, {W, u"files"}}, "*.csv|files|zxjCR"},
        {{{kOpenParenKind, u"("}, {kBulletKind, u"*"}, {W, u".icc"}, {kCloseParenKind, u")"}},
         "(|*.icc|)|zxjCR"},
        {{{kOpenParenKind, u"("}, {W, u"/"}, {W, u"usr"}, {kCloseParenKind, u")"}},
         "(|/usr|)|zxjCR"},
        {{{kBulletKind, u"*"}, {S, u" "}, {W, u"Item"}}, "zxjBULLET|Item|zxjCR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        EXPECT_EQ(Classify(c.tokens).Texts(), c.texts);
    }
}

// Amounts, temperatures, clock times and units with a per-letter are one word as written; a
// percent sign, a blank, a longer run or a three-figure minute leave the pieces apart.
TEST(LexicalClassifier, AmountsTimesAndUnitsAreOneWord) {
    constexpr unsigned C = kColonKind;
    struct Case {
        std::vector<TokenSpec> tokens;
        const char* texts;
    };
    const Case cases[] = {
        {{{W, u"$"}, {N, u"19.99"}, {P, u"."}}, "$19.99|."},
        {{{W, u"\uE000"}, {N, u"20"}, {P, u"."}},
         "\xF0\x40"
         "20|."},                                             // the stand-in of €
        {{{W, u"\uE00A"}, {N, u"20"}}, "\xF0\x4A|20|zxjCR"},  // any other stand-in
        {{{N, u"25"}, {W, u"°"}, {W, u"C"}, {S, u" "}, {W, u"now"}},
         "25\x81\x8b"
         "C|now|zxjCR"},
        {{{N, u"7"}, {C, u":"}, {N, u"30"}, {P, u"."}}, "7:30|."},
        {{{N, u"10"}, {C, u":"}, {N, u"30"}, {C, u":"}, {N, u"15"}}, "10:30:15|zxjCR"},
        {{{N, u"10"}, {S, u" "}, {W, u"Mbit"}, {W, u"/"}, {W, u"s"}, {P, u"."}}, "10|Mbit/s|."},
        {{{kOpenParenKind, u"("}, {W, u"cm"}, {W, u"/"}, {W, u"s"}, {kCloseParenKind, u")"}},
         "(|cm/s|)|zxjCR"},
        {{{N, u"75"}, {W, u"%"}}, "75|%|zxjCR"},
        {{{W, u"$"}, {S, u" "}, {N, u"5"}}, "$|5|zxjCR"},
        {{{N, u"1"}, {C, u":"}, {N, u"100"}}, "1|:|100|zxjCR"},
        {{{W, u"and"}, {W, u"/"}, {W, u"or"}}, "and|/|or|zxjCR"},
        {{{W, u"km"}, {W, u"/"}, {W, u"h"}, {W, u"x"}}, "km|/|h|x|zxjCR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        EXPECT_EQ(Classify(c.tokens).Texts(), c.texts);
    }
}

// "'s" right after a word that can own something, before a word it owns, is
// its possessive; after a pronoun or "there" it is "is", and after "let"
// "us"; before "been" it is "has". A lone apostrophe after a plural in -s
// is the plural's possessive.
TEST(LexicalClassifier, PossessivesAreMarkedAfterOwnersOnly) {
    struct Case {
        std::vector<TokenSpec> tokens;
        bool possessive;
        const char* lookup;
    };
    const Case cases[] = {
        {{{W, u"brush"}, {W, u"'s"}, {S, u" "}, {W, u"size"}}, true, ""},
        {{{W, u"John"}, {W, u"\u2019"}, {W, u"s"}, {S, u" "}, {W, u"file"}}, true, ""},
        {{{W, u"it"}, {W, u"'s"}, {S, u" "}, {W, u"done"}}, false, "is"},
        {{{W, u"There"}, {W, u"'s"}, {S, u" "}, {W, u"nothing"}}, false, "is"},
        {{{W, u"Let"}, {W, u"'s"}, {S, u" "}, {W, u"go"}}, false, "us"},
        {{{W, u"let"}, {W, u"\u2019"}, {W, u"s"}, {S, u" "}, {W, u"start"}}, false, "us"},
        {{{W, u"file"}, {W, u"'s"}, {S, u" "}, {W, u"been"}}, false, "has"},
        {{{W, u"file"}, {S, u" "}, {W, u"'s"}, {S, u" "}, {W, u"name"}}, false, ""},
        // Nothing after it to own: a plural written with an apostrophe.
        {{{W, u"LPE"}, {W, u"'s"}}, false, ""},
        {{{W, u"area"}, {W, u"'s"}, {kQuestionMarkKind, u"?"}}, false, ""},
        {{{W, u"don"}, {W, u"'t"}}, false, ""},
        {{{W, u"objects"}, {W, u"'"}, {S, u" "}, {W, u"boxes"}}, true, ""},
        {{{W, u"Encodings"}, {W, u"\u2019"}, {S, u" "}, {W, u"preferences"}}, true, ""},
        {{{W, u"file"}, {W, u"'"}, {S, u" "}, {W, u"name"}}, false, ""},
        {{{W, u"objects"}, {W, u"'"}, {W, u"boxes"}}, false, ""},
        {{{W, u"objects"}, {W, u"'"}}, false, ""},
    };
    for (const Case& c : cases) {
        const Classified out = Classify(c.tokens);
        SCOPED_TRACE(out.Texts());
        ASSERT_GE(out.records.size(), 2u);
        EXPECT_EQ((out.records[1].lexFlags & kPossessive) != 0, c.possessive);
        EXPECT_EQ(out.phrases.empty() ? "" : out.phrases[0].text, c.lookup);
        // The verb or pronoun a contraction stands for reads as no noun
        // ("let's": not the country).
        if (!out.phrases.empty()) {
            EXPECT_TRUE(out.phrases[0].functionWord);
        }
    }
}

// "n't" written onto "be" or "have" is looked up as "not" after that verb,
// whose spelling gives way to the verb ("haven" is no harbour there); the
// auxiliaries' contractions ("don't", "can't") are words of their own.
TEST(LexicalClassifier, NotOfBeAndHaveIsLookedUpAfterTheVerb) {
    struct Case {
        std::vector<TokenSpec> tokens;
        const char* verb;  // empty: no lookup
    };
    const Case cases[] = {
        {{{W, u"It"}, {S, u" "}, {W, u"isn"}, {W, u"'t"}, {S, u" "}, {W, u"saved"}}, "is"},
        {{{W, u"It"}, {S, u" "}, {W, u"Wasn"}, {W, u"\u2019"}, {W, u"t"}}, "was"},
        {{{W, u"I"}, {S, u" "}, {W, u"haven"}, {W, u"'t"}, {S, u" "}, {W, u"started"}}, "have"},
        {{{W, u"I"}, {S, u" "}, {W, u"don"}, {W, u"'t"}, {S, u" "}, {W, u"know"}}, ""},
        {{{W, u"I"}, {S, u" "}, {W, u"can"}, {W, u"'t"}}, ""},
    };
    for (const Case& c : cases) {
        const Classified out = Classify(c.tokens);
        SCOPED_TRACE(out.Texts());
        if (*c.verb == '\0') {
            EXPECT_TRUE(out.phrases.empty());
            continue;
        }
        ASSERT_EQ(out.phrases.size(), 2u);
        EXPECT_EQ(out.phrases[0].text, c.verb);
        EXPECT_EQ(out.phrases[0].first, 1u);
        EXPECT_EQ(out.phrases[0].last, 1u);
        EXPECT_TRUE(out.phrases[0].replaces);
        EXPECT_TRUE(out.phrases[0].functionWord);
        EXPECT_EQ(out.phrases[1].text, "not");
        EXPECT_EQ(out.phrases[1].first, 2u);
        EXPECT_FALSE(out.phrases[1].replaces);
    }
}

TEST(LexicalClassifier, TimeSuffixesSplitOff) {
    struct Case {
        const char16_t* word;
        const char* texts;
        std::uint8_t flags;  // lexFlags of the number
    };
    const Case cases[] = {
        {u"5pm", "5|p.m|zxjCR", kTimeNumber | kHourNumber},
        {u"24AM", "24|a.m|zxjCR", kTimeNumber | kHourNumber},
        {u"30pm", "30|p.m|zxjCR", kTimeNumber},
        {u"7a.m", "7|a.m|zxjCR", kTimeNumber | kHourNumber},
        {u"11P.M", "11|p.m|zxjCR", kTimeNumber | kHourNumber},
        {u"pm", "pm|zxjCR", 0},
        {u"xpm", "xpm|zxjCR", 0},
        {u"99999999999999999999am", "99999999999999999999|a.m|zxjCR", kTimeNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        const Classified out = Classify({{W, c.word}});
        ASSERT_EQ(out.Texts(), c.texts);
        EXPECT_EQ(out.records[0].lexFlags, c.flags);
        if (c.flags) {
            // The suffix record is zero-width at the word's end.
            EXPECT_EQ(out.records[1].start, out.records[0].end);
            EXPECT_EQ(out.records[1].end, out.records[0].end);
            EXPECT_EQ(out.records[1].token, out.records[0].token);
        }
    }
    // Split by the unit splitter: the figures and the suffix right after them
    // are a time all the same; with a space between, or after a word, they are not.
    const Classified split = Classify({{N, u"5"}, {W, u"pm"}});
    EXPECT_EQ(split.Texts(), "5|p.m|zxjCR");
    EXPECT_EQ(split.records[0].lexFlags, kTimeNumber | kHourNumber);
    EXPECT_EQ(Classify({{N, u"30"}, {W, u"AM"}}).records[0].lexFlags, kTimeNumber);
    const Classified spaced = Classify({{N, u"5"}, {S, u" "}, {W, u"pm"}});
    EXPECT_EQ(spaced.Texts(), "5|pm|zxjCR");
    EXPECT_EQ(spaced.records[0].lexFlags, 0);
    EXPECT_EQ(Classify({{W, u"x"}, {W, u"pm"}}).Texts(), "x|pm|zxjCR");
}

TEST(LexicalClassifier, CapitalSequencesHyphensAndColons) {
    const Classified names = Classify({{W, u"John"},
                                       {S, u" "},
                                       {W, u"F"},
                                       {P, u"."},
                                       {S, u" "},
                                       {W, u"Kennedy"},
                                       {S, u" "},
                                       {W, u"came"},
                                       {S, u" "},
                                       {W, u"Monday"}});
    ASSERT_EQ(names.candidates.size(), 1u);
    EXPECT_EQ(names.candidates[0].kind, kCapitalSequence);
    EXPECT_EQ(names.candidates[0].first, 0u);
    EXPECT_EQ(names.candidates[0].last, 2u);

    const Classified bank = Classify(
        {{W, u"Bank"}, {S, u" "}, {W, u"of"}, {S, u" "}, {W, u"England"}, {S, u" "}, {W, u"to"}});
    ASSERT_EQ(bank.candidates.size(), 1u);  // the trailing connector is trimmed
    EXPECT_EQ(bank.candidates[0].last, 2u);

    const Classified art = Classify(
        {{W, u"state"}, {W, u"-"}, {W, u"of"}, {W, u"-"}, {W, u"the"}, {W, u"-"}, {W, u"art"}});
    EXPECT_EQ(art.records[0].hyphenStarts, 1);
    EXPECT_EQ(art.records[6].hyphenEnds, 1);
    const Classified spaced =
        Classify({{W, u"state"}, {S, u" "}, {W, u"-"}, {S, u" "}, {W, u"of"}});
    for (const WordLookupResult& record : spaced.records) {
        EXPECT_EQ(record.hyphenStarts, 0);
        EXPECT_EQ(record.hyphenEnds, 0);
    }

    const Classified colon = Classify({{W, u"key"}, {kColonKind, u":"}, {W, u"value"}});
    ASSERT_EQ(colon.phrases.size(), 1u);
    EXPECT_EQ(colon.phrases[0].text, "zxjCOLON_NOSPACE");
    EXPECT_EQ(colon.phrases[0].first, 1u);
    EXPECT_EQ(colon.phrases[0].last, 1u);
}

TEST(LexicalClassifier, LongSentencesKeepOffsetsAndCounts) {
    // Thousands of tokens, a run of periods and a word longer than 64 KB.
    std::vector<TokenSpec> specs;
    for (int i = 0; i < 3000; ++i) {
        specs.push_back({W, u"Word"});
        specs.push_back({S, u" "});
    }
    for (int i = 0; i < 500; ++i) specs.push_back({P, u"."});
    specs.push_back({W, std::u16string(70000, u'x')});
    const Classified out = Classify(specs);
    ASSERT_EQ(out.records.size(), 3000u + 1 + 1 + 1);
    EXPECT_EQ(out.records[3000].text, "zxjDOTDOT.");
    EXPECT_EQ(out.records[3000].end, 3000u * 5 + 500);
    EXPECT_EQ(out.records[3001].end, 3000u * 5 + 500 + 70000);
    ASSERT_EQ(out.candidates.size(), 1u);
    EXPECT_EQ(out.candidates[0].last, 2999u);
}

}  // namespace
}  // namespace ej
