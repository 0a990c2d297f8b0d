/*
 * Checks the tree builder on short sentences whose words, word classes and translations are given
 * by hand. Several tests change a word, a session setting or a chart cell, let the sentence helper
 * build the tree, and then look at word nodes by their position; whole trees are compared as
 * bracketed text. Settings and cells are changed before the build, which reads them. The last two
 * tests call the builder directly, with a score table of several readings and with an empty
 * forest.
 */
#include "ej-engine/transfer/tree_builder.h"

#include <gtest/gtest.h>

#include "ej-engine/parse/kbest_test_sentence.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/tree_test_sentence.h"

namespace ej {
namespace {

using testing::TreeTestSentence;
using testing::TreeTestWord;

// The fields are the English word, its word class, its first slot text, the translation and its
// Japanese class; a noun given without a class comes out as N, as dog does in the first test.
const TreeTestWord kThe{"the", "ART", "C", "sono", "ADJ"};
const TreeTestWord kDog{"dog", "N", "S", "inu"};
const TreeTestWord kBarks{"barks", "VI01", "S", "hoeru", "VCr"};

TEST(JapaneseTreeBuilder, TheBestParseBecomesOneNodePerParseNode) {
    TreeTestSentence sentence({kThe, kDog, kBarks});
    const JapaneseTreeNode& root = sentence.Build();
    // Texts stay in the internal code until the output.
    EXPECT_EQ(FormatJapaneseTree(root),
              "(S (NP (ART \"sono\" :ADJ) (N \"inu\" :N)) (VP (VI01 \"hoeru\" :VCr)))");
    // Words carry their reading and the byte range of their English words;
    // every node points back at its parse node and its rule.
    const JapaneseTreeNode* barks = sentence.WordNode(2);
    ASSERT_NE(barks, nullptr);
    EXPECT_EQ(Headword(*barks), "barks");
    EXPECT_EQ(*barks->jtext, "hoeru");
    // In "the dog barks" the first word takes bytes 0 to 2, dog 4 to 6 and barks 8 to 12, so the
    // range starts at 8 and its end, 13, is one past the last byte.
    EXPECT_EQ(barks->sourceStart, 8);
    EXPECT_EQ(barks->sourceEnd, 13);
    EXPECT_EQ(barks->slotText[0], "S");
    EXPECT_EQ(barks->jcategory, barks->entryJcategory);
    EXPECT_EQ(barks->targetStart, kNoOffset);
    for (const JapaneseTreeNode* n = &root; n; n = NextInPreOrder(n, &root)) {
        ASSERT_NE(n->parseNode, nullptr);
        EXPECT_EQ(n->parseNode->category, n->category);
        // Both sides must agree, so a word node with a rule fails as well as a phrase node without
        // one.
        EXPECT_EQ(n->rule == kNoRule, n->HasFlag(node_flags::kWord));
    }
    EXPECT_FALSE(root.HasFlag(node_flags::kWord));
    EXPECT_EQ(root.sourceStart, kNoOffset);
}

TEST(JapaneseTreeBuilder, AWordWithoutTranslationIsWrittenInEnglishWithItsClassEnding) {
    struct Case {
        TreeTestWord word;
        const char* text;
        const char* japaneseClass;
    };
    const Case cases[] = {
        {{"dog", "N", "S", ""}, "{ dog }", "N"},
        {{"barks", "VI01", "S", ""}, "{ barks }su-", "Vsu"},
    };
    for (const Case& c : cases) {
        // The case's word replaces the one of its own class, so both sentences stay noun plus
        // intransitive verb; the noun is then word 0 and the verb word 1.
        TreeTestSentence sentence(
            {c.word.category == "N" ? c.word : kDog, c.word.category == "N" ? kBarks : c.word});
        sentence.Build();
        const JapaneseTreeNode* word = sentence.WordNode(c.word.category == "N" ? 0 : 1);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(*word->jtext, c.text);
        EXPECT_EQ(JapaneseClassName(word->jcategory), c.japaneseClass);
    }
}

TEST(JapaneseTreeBuilder, SurfaceFormMarkerKeepsTheEnglishWord) {
    EXPECT_EQ(SurfaceFormText("zxqUSE_SURFACE_FORM", "Windows"), "{Windows}");
    // The rest keeps its own leading blank, and another goes inside the braces because print is
    // ASCII; with no rest, as in {Windows}, none is added.
    EXPECT_EQ(SurfaceFormText("zxqUSE_SURFACE_FORM su-", "print"), "{print } su-");
    // One byte of 0x80 or more, here 0x83, is enough to leave the blank out, although the second
    // byte, 0x65, is in the ASCII range.
    EXPECT_EQ(SurfaceFormText("zxqUSE_SURFACE_FORMsu-", "\x83\x65"), "{\x83\x65}su-");

    TreeTestSentence sentence({{"Linux", "N", "S", "zxqUSE_SURFACE_FORM"}, kBarks});
    sentence.Build();
    EXPECT_EQ(*sentence.WordNode(0)->jtext, "{Linux}");
}

TEST(JapaneseTreeBuilder, AWordTakesItsTranslationsPhrasePattern) {
    TreeTestWord barks = kBarks;
    barks.phrasePattern = "(??at:#<ni>)";
    TreeTestSentence sentence({kDog, barks});
    sentence.Build();
    EXPECT_EQ(sentence.WordNode(1)->phrasePattern, std::optional<std::string>("(??at:#<ni>)"));
    EXPECT_EQ(sentence.WordNode(0)->phrasePattern, std::nullopt);
}

TEST(JapaneseTreeBuilder, OnlyWordsWithShortenableLetterRunsGetTheMarker) {
    TreeTestSentence sentence({{"dooog", "N", "S", "inu"}, {"barks", "VI01", "S", "hoeru", "VCr"}});
    sentence.Build();
    EXPECT_EQ(*sentence.WordNode(0)->jtext, "@$@$inu");
    EXPECT_EQ(*sentence.WordNode(1)->jtext, "hoeru");
}

TEST(JapaneseTreeBuilder, PreferredReadingWithMarkFiveWinsOnlyWhenHonoured) {
    for (const bool honoured : {true, false}) {
        TreeTestSentence sentence({kDog, kBarks});
        sentence.session.honorPriority2 = honoured;
        // A reading of the same span from another dictionary, marked 5.
        const Entry_EX entry = GetOrAddEntry(sentence.session.TemporaryDictionaryFor(7), "dog");
        const FinePOS_EX preferred = entry.AddFinePOS();
        preferred.rep().SetPOSCode(preferred.key(), testing::CategoryNamed("N"));
        preferred.rep().SetFinePOSSmallCode(preferred.key(), 5);
        const Paraphrase_EX own = preferred.AddParaphrase();
        own.rep().SetParaphraseText(own.key(), "ken");
        sentence.session.chart.Cell(0, 0).preferredItem = HeldItem(&preferred);

        sentence.Build();
        const JapaneseTreeNode* dog = sentence.WordNode(0);
        // Unhonoured, the mark counts for nothing, but the cell's reading is
        // still of the node's word class and wins as the preferred one.
        EXPECT_EQ(dog->HasFlag(node_flags::kPriorityMark5), honoured);
        EXPECT_EQ(dog->HasFlag(node_flags::kPreferredReading), !honoured);
        // The node keeps the translation the parse chose.
        EXPECT_EQ(*dog->jtext, "inu");
        // In both runs the reading comes from dictionary 7 while the text stays inu: reading and
        // translation are chosen separately.
        EXPECT_EQ(dog->finePOS->GetEntry().GetDictionary().GetNumber(), 7);
    }
}

TEST(JapaneseTreeBuilder, AUserSetVerbSpanComesOutAsItsEnglishWordsAndSu) {
    TreeTestSentence sentence({kDog, kBarks});
    // The setting took effect on the verb's cell; only the word fits it.
    LexicalChartCell& cell = sentence.session.chart.Cell(0, 1);
    cell.flags |= kCellBindsOutput;
    cell.setPOSCode = 0x8000 | 200;  // no phrase category fits it
    sentence.Build();
    const JapaneseTreeNode* barks = sentence.WordNode(1);
    ASSERT_NE(barks, nullptr);
    EXPECT_TRUE(barks->HasFlag(node_flags::kUserSetSpan));
    // There are no blanks inside the braces, unlike the { barks }su- of a verb without a
    // translation, and the given hoeru is dropped.
    EXPECT_EQ(*barks->jtext, "{barks}su-");
    EXPECT_EQ(JapaneseClassName(barks->jcategory), "Vsu");
    EXPECT_EQ(barks->rule, kNoRule);
}

// Outside single-best mode the forest's first derivations are no reading in
// particular: the tree is the score table's chosen one.
TEST(JapaneseTreeBuilder, WithAScoreTableTheTreeIsTheChosenReading) {
    // The three readings differ in the verb and in where the "of" phrase hangs: dog is the subject
    // noun in the first and the verb in the other two, where the phrase belongs to barks in the
    // second and to the verb phrase in the third.
    testing::Scored scored(testing::kAmbiguous, 20);
    const std::vector<std::string> expected = {
        "(S (NP (N \"dog-ja\")) (VP (VP (VI01 \"barks-ja\")) (PP (PREP \"of-ja\") "
        "(NP (ART \"the-ja\") (N \"cat-ja\")))))",
        "(S (VP (VT01 \"dog-ja\") (NP (NP (N \"barks-ja\")) (PP (PREP \"of-ja\") "
        "(NP (ART \"the-ja\") (N \"cat-ja\"))))))",
        "(S (VP (VP (VT01 \"dog-ja\") (NP (N \"barks-ja\"))) (PP (PREP \"of-ja\") "
        "(NP (ART \"the-ja\") (N \"cat-ja\")))))",
    };
    ASSERT_EQ(scored.table->sentence.size(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) {
        scored.table->chosen = j;
        const JapaneseNodePtr tree =
            JapaneseTreeBuilder(scored.session, testing::TestGrammar())
                .BuildJapaneseTree(scored.state.forest, scored.table.get());
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(FormatJapaneseTree(*tree), expected[j]) << j;
    }
}

TEST(JapaneseTreeBuilder, NoHeadsNoTree) {
    EJAnalysisSession session{EJTranslationSettings()};
    // A default-made forest has no heads, and the builder answers with null, not with an empty
    // root node.
    const ParseForest forest;
    EXPECT_EQ(JapaneseTreeBuilder(session, testing::TestGrammar()).BuildJapaneseTree(forest),
              nullptr);
}

}  // namespace
}  // namespace ej
