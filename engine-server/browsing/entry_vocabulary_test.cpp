/*
 * Checks the text rules and name tables of the browsing service without opening a dictionary:
 * atoms, part-of-speech codes, lookup matching, XML names, learning counts and editor menus. Most
 * tests run a table of cases through one function, and many rows sit just beside a rule's limit to
 * show what must not match. The expected strings are spelled out here instead of being taken from
 * the tables, so a changed spelling fails a test.
 */
#include "engine-server/browsing/entry_vocabulary.h"

#include <gtest/gtest.h>

#include "engine-server/browsing/dictionary_entries_exporter.h"
#include "engine-server/browsing/dictionary_entries_importer.h"
#include "engine-server/browsing/entry_helpers.h"
#include "engine-server/browsing/entry_model_access.h"
#include "engine-server/browsing/lookup_job.h"
#include "framework/xml_text_writer.h"
#include "platform/com/hresult_error.h"

namespace {

TEST(EntryVocabularyTest, SemanticAtomsSplitAndJoin) {
    struct Case {
        std::u16string text;
        NameList atoms;
    };
    // The second row has white space before, between and after the words, and none of it may
    // produce an empty atom. In the last row U+3000 stays inside the single atom.
    const Case cases[] = {
        {u"", {}},
        {u"  human\tanimal \n", {u"human", u"animal"}},
        {u"human automatic animal", {}},  // the word means: no atoms
        {u"automatically", {u"automatically"}},
        {u"\u4EBA\u3000\u7269", {u"\u4EBA\u3000\u7269"}},  // only ASCII space separates
    };
    for (const Case& c : cases) EXPECT_EQ(SplitSemanticAtoms(c.text), c.atoms);
    EXPECT_EQ(JoinSemanticAtoms({}), u"automatic");
    EXPECT_EQ(JoinSemanticAtoms({u"a", u"b"}), u"a b");
}

TEST(EntryVocabularyTest, NameTablesByPartOfSpeech) {
    EXPECT_EQ(SourceInflectionNamesForPOS(u"Verb"),
              (NameList{u"Infinitive", u"Past", u"Past Participle", u"3rd Person",
                        u"Present Participle"}));
    // The lookup is case-sensitive: a lower-case name is unknown and gives an empty list.
    EXPECT_TRUE(SourceInflectionNamesForPOS(u"verb").empty());
    EXPECT_EQ(TranslationInflectionNamesForPOS(u"Prepositional Phrase"),
              (NameList{u"Prepositional Phrase Base Form", u"Prepositional Phrase Past"}));
    EXPECT_EQ(SemanticSlotNamesForPOS(u"Adjective"), (NameList{u"1", u"2"}));
    EXPECT_TRUE(SemanticSlotNamesForPOS(u"Adverb").empty());
    EXPECT_EQ(GeneratorFormOf(u"Verb TE Form"), u"Cont");
    // Empty means that the stored translation text is read as it is.
    EXPECT_EQ(GeneratorFormOf(u"Verb Base Form"), u"");
    EXPECT_EQ(PatternOrAutomatic(u""), u"Automatic");
}

TEST(EntryVocabularyTest, PartOfSpeechNamesFromCodes) {
    struct Case {
        std::string code;
        std::string second;
        std::u16string partOfSpeech;
        std::u16string sub;
    };
    // Several rows show that a matching start is not enough: "VTX" is no verb and "ADJUNCT" no
    // adjective. "VT02" is a verb, but its sub part is "Special". The two "PREP1" rows differ only
    // in the place of the "1" in the second attribute string, fourth or fifth, and that alone
    // decides the sub part.
    const Case cases[] = {
        {"N", "", u"Noun", u"Unknown"},
        {"NX", "", u"Noun", u"Unknown"},
        {"NEG-PRN1", "", u"Noun", u"Unknown"},
        {"VT07e", "", u"Verb", u"Transitive/Particle/Preposition"},
        {"VI04", "", u"Verb", u"Intransitive/Particle/Preposition"},
        {"VT02", "", u"Verb", u"Special"},
        {"VTX", "", u"Special", u"Unknown"},
        {"ADJ04", "", u"Adjective", u"Preposition"},
        {"ADJ", "", u"Adjective", u"Plain"},
        {"ADJUNCT", "", u"Special", u"Unknown"},
        {"QUADJ1", "", u"Adjective", u"Special"},
        {"PREP1", "0001", u"Preposition", u"Adjectivish"},
        {"PREP1", "00001", u"Preposition", u"Adverbish"},
        {"LOC3", "", u"Prepositional Phrase", u"Unknown"},
        {"SCONJ", "", u"Conjunction", u"Unknown"},
        {"NEG-ADV", "", u"Adverb", u"Unknown"},
    };
    for (const Case& c : cases) {
        // The first attribute string stays empty, so the preposition rows depend on the second one
        // alone.
        const POSNames names = POSNamesFromCode(c.code, "", c.second);
        EXPECT_EQ(names.partOfSpeech, c.partOfSpeech) << c.code;
        EXPECT_EQ(names.subPartOfSpeech, c.sub) << c.code;
    }
}

TEST(EntryVocabularyTest, LookupTextMatchingIgnoresOnlyAsciiCase) {
    struct Case {
        std::u16string candidate, text, mode;
        bool matches;
    };
    // A candidate shorter than the text fails in both directions, as with "take" against "take
    // care" and "ng" against "ing". The accented row differs only in the case of its first letter,
    // outside ASCII, and must not match. The last row shows that mode names are compared with
    // their case.
    const Case cases[] = {
        {u"Take care of", u"take CARE", u"StartsWith", true},
        {u"take", u"take care", u"StartsWith", false},
        {u"running", u"ING", u"EndsWith", true},
        {u"ng", u"ing", u"EndsWith", false},
        {u"take care of", u"Take Care Of", u"ExactMatch", true},
        {u"take", u"Take", u"RoughMatch", true},
        {u"\u00C9t\u00E9", u"\u00E9t\u00E9", u"ExactMatch", false},
        {u"take", u"take", u"startswith", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookupTextMatches(c.candidate, c.text, c.mode), c.matches)
            << std::string(c.candidate.begin(), c.candidate.end());
    EXPECT_EQ(DropLastWord(u"take care of"), u"take care");
    // A single word leaves nothing, which is what ends the rounds of a lookup.
    EXPECT_EQ(DropLastWord(u"take"), u"");
}

TEST(EntryVocabularyTest, ElementNamesAndEscapes) {
    using namespace exchange_xml;
    struct Case {
        std::u16string name, element;
    };
    // An XML name cannot start with a digit, so the "3" becomes "X". Spaces, underscores, dots and
    // colons turn into hyphens, while a leading slash and Japanese characters are kept.
    const Case cases[] = {
        {u"Past Participle", u"Past-Participle"},
        {u"3rd Person", u"Xrd-Person"},
        {u"/Entry", u"/Entry"},
        {u"a_b.c:d", u"a-b-c-d"},
        {u"\u52D5\u8A5E\u5F62", u"\u52D5\u8A5E\u5F62"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeElementName(c.name), c.element);
    // The five XML special characters are escaped and the line break passes through unchanged.
    EXPECT_EQ(EscapeText(u"a\"&'<>\nb"), u"a&quot;&amp;&apos;&lt;&gt;\nb");
}

TEST(EntryVocabularyTest, LearningCountsAreWrittenAndScannedWithoutTheLocale) {
    EXPECT_EQ(FormatLearningCount(0.25f), u"0.250000");
    EXPECT_EQ(FormatLearningCount(-1.0f), u"-1.000000");
    struct Case {
        std::u16string text;
        bool scanned;
        float value;
    };
    // Leading spaces, a sign and an exponent are accepted, and text after the number is ignored: "
    // -0.5xyz" scans as -0.5. Text without a number at its start reports failure.
    const Case cases[] = {
        {u"0.500000", true, 0.5f}, {u"  -0.5xyz", true, -0.5f}, {u"+1e-1", true, 0.1f},
        {u"abc", false, 0.0f},     {u"", false, 0.0f},
    };
    for (const Case& c : cases) {
        float value = 0;
        EXPECT_EQ(ScanLearningCount(c.text, value), c.scanned);
        if (c.scanned) {
            EXPECT_FLOAT_EQ(value, c.value);
        }
    }
}

TEST(EntryVocabularyTest, PostpositionMenusByEditorKey) {
    struct Case {
        std::u16string pos, verb, preposition, adjective;
        std::size_t items;
        int expected;
    };
    // "VT" and "VT_prep" share the menu of 11 items but expect 1 and 2 postpositions. The unknown
    // verb key in the "Noun" row is accepted because the last argument of DecodeEditorMenuKey is
    // false; the same key throws below, where it is true.
    const Case cases[] = {
        {u"Noun", u"bogus", u"", u"", 0, 0},
        {u"Verb", u"VT", u"", u"", 11, 1},
        {u"Verb", u"VT_prep", u"", u"", 11, 2},
        {u"Verb", u"VReporting", u"", u"", 4, 1},
        {u"Verb", u"VI", u"", u"", 0, 0},
        {u"Adjective", u"", u"", u"Adj_prep", 11, 1},
        {u"Adjective", u"", u"", u"Adj_plain", 0, 0},
    };
    for (const Case& c : cases) {
        const EditorMenuKey key =
            DecodeEditorMenuKey(c.pos, c.verb, c.preposition, c.adjective, false);
        const NameList menu = KanaPostpositionMenu(key);
        EXPECT_EQ(menu.size(), c.items);
        EXPECT_EQ(ExpectedPostpositionCount(key), c.expected);
        if (c.items == 11) {
            EXPECT_EQ(menu.front(), u"ga");
        }
        // Every menu that has items ends with an empty choice.
        if (c.items > 0) {
            EXPECT_EQ(menu.back(), u"");
        }
    }
    EXPECT_THROW(DecodeEditorMenuKey(u"Noun", u"bogus", u"", u"", true), HResultError);
    EXPECT_THROW(DecodeEditorMenuKey(u"Special", u"", u"", u"", false), HResultError);
    EXPECT_EQ(InflectionCodeOf(u"Verb Base Form"), 2);
    EXPECT_EQ(InflectionCodeOf(u"Adjective Superlative"), 24);
}

}  // namespace
