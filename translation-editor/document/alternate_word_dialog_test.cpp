/*
 * Tests the preparation of alternatives and the find and replace of a word across a document. The
 * fixture fills a small database with the word "car" in three sentences, and a fake engine list
 * supplies the alternatives and counts how often it regenerates a sentence. Each test builds its
 * own AltWordFindReplace, then checks the positions found, the resulting translations or the
 * selections logged by the user interface.
 */
#include <gtest/gtest.h>

#include "translation-editor/document/alternate_word_find_replace.h"
#include "translation-editor/document/alternate_word_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace document_test {
namespace {

// Takes start and length of the source range, then of the target range. The dictionary id 7
// matches the one the fixture registers under "main".
SharedWordEntry Word(int s, int sl, int t, int tl) {
    SharedWordEntry entry;
    entry.sourceRanges = {{s, sl}};
    entry.targetRanges = {{t, tl}};
    entry.SetDictID(7);
    return entry;
}

class AlternateWordDialog : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(PeriodEnds());
        Doc().SetBackgroundScanning(false);
        // Three occurrences of "car", the last already translated otherwise.
        FillDatabase(Db(), {{u"red car. ", u"akai kuruma"},
                            {u"car car. ", u"kuruma kuruma"},
                            {u"a car. ", u"kuruma da"}});
        // Ranges count characters: "car" starts at 4 in "red car. ", and "kuruma" starts at 5 in
        // "akai kuruma".
        Db().GetSentence(0).SetSharedWordEntries({Word(0, 3, 0, 4), Word(4, 3, 5, 6)});
        // The right-hand word is stored first on purpose of the order test below: a search that
        // followed the stored order would find offset 4 before offset 0.
        Db().GetSentence(1).SetSharedWordEntries({Word(4, 3, 7, 6), Word(0, 3, 0, 6)});
        Db().GetSentence(2).SetSharedWordEntries({Word(2, 3, 0, 6)});
        Doc().dictionaries = {u"main"};
        Doc().DictionaryNames().Append("main", 7);
        list_ = make_com<CarAlternatives>();
    }
    SentenceDatabase& Db() { return Doc().Sentences(); }
    AltWordFindReplace MakeFindReplace(int alternative) {
        AlternateWordEntry word;
        word.sourceText = u"car";
        word.targetText = u"kuruma";
        return AltWordFindReplace(
            Doc(), AlternateWordsInfoHelper(static_cast<IAlternateWordsInfo2*>(list_.get())), word,
            alternative);
    }
    ComPtr<CarAlternatives> list_;
};

TEST_F(AlternateWordDialog, TheListKeepsInflectionsThatAreNotEmptyWithTheirSources) {
    AlternateWordEntry query;
    query.sourceText = u"car";
    query.targetText = u"kuruma";
    const AlternateWordsInfoHelper info(static_cast<IAlternateWordsInfo2*>(list_.get()));
    struct Case {
        bool unique;
        std::vector<int> indexes;
    };
    // Index 0 appears in neither case because its inflection gives no usable text. Index 3 drops
    // out only with unique, as its text repeats an earlier one.
    for (const Case& c : {Case{false, {1, 2, 3}}, Case{true, {1, 2}}}) {
        const PreparedAlternateWords prepared = PrepareAlternateWords(&info, query, c.unique);
        EXPECT_EQ(prepared.indexes, c.indexes) << "unique " << c.unique;
    }
    const PreparedAlternateWords all = PrepareAlternateWords(&info, query, false);
    // No source in brackets here, since this alternative has the query's own source; the next one
    // comes from "cars" and shows it.
    EXPECT_EQ(AlternateWordLine(all.alternatives[0], query, {}), u"jidousha");
    EXPECT_EQ(AlternateWordLine(all.alternatives[1], query, u"My Words"),
              u"kuruma-tachi (cars) {My Words}");
    EXPECT_TRUE(PrepareAlternateWords(nullptr, query, true).alternatives.empty());
}

TEST_F(AlternateWordDialog, ReplaceAllAsksTheEngineOncePerOccurrence) {
    AltWordFindReplace findReplace = MakeFindReplace(1);
    EXPECT_EQ(findReplace.AlternativeTranslation(), u"jidousha");
    // Any translation: every "car" of the document, each once, though the replaced ones match
    // again when the search comes round.
    EXPECT_EQ(findReplace.ReplaceAll(false), 4);
    EXPECT_EQ(list_->regenerations, 4);
    EXPECT_EQ(TranslationTexts(Db()),
              (std::vector<std::u16string>{u"akai alt1", u"alt1 alt1", u"alt1 da"}));
    EXPECT_EQ(findReplace.FoundPosition(), AltWordFindReplace::kNotFound);
}

TEST_F(AlternateWordDialog, FindNextFollowsSourceOrderAndStopsAtTheEndWhenAsked) {
    AltWordFindReplace findReplace = MakeFindReplace(1);
    // Source side, second sentence, offset 0, so the first search starts there and leaves out the
    // "car" of the first sentence.
    ui_.selection = {0, 1, 0, 0, 1};
    std::vector<std::int64_t> found;
    while (findReplace.FindNext(true, false)) found.push_back(findReplace.FoundPosition());
    // "car car" is found left to right although its entries are stored the other way round.
    const std::int64_t second = std::int64_t(Db().GetSentence(1).GetSourceStart());
    const std::int64_t third = std::int64_t(Db().GetSentence(2).GetSourceStart());
    EXPECT_EQ(found, (std::vector<std::int64_t>{second, second + 4, third + 2}));
    EXPECT_EQ(findReplace.FoundPosition(), third + 2) << "a failed search keeps the last word";
    // Without the stop the search wraps once to the first sentence.
    EXPECT_TRUE(findReplace.FindNext(false, false));
    EXPECT_EQ(findReplace.FoundPosition(), 4);
    // The source range is logged last because FindFrom selects the translation before the source.
    EXPECT_EQ(ui_.log.back(), "select source 0 4 7");
}

TEST_F(AlternateWordDialog, MatchingTheTranslationSkipsWordsTranslatedOtherwise) {
    Db().GetSentence(2).SetTranslation(u"jidousha da", {Word(2, 3, 0, 8)});
    AltWordFindReplace findReplace = MakeFindReplace(2);
    // The replaced words no longer read "kuruma", so after wrapping the search finds no match and
    // ends that way.
    EXPECT_EQ(findReplace.ReplaceAll(true), 3);
    EXPECT_EQ(Db().GetSentence(2).GetTranslationText(), u"jidousha da");
    // Replace on the opened word changes that word alone.
    AltWordFindReplace single = MakeFindReplace(3);
    // Offset 6 on the translation side lies inside "kuruma" at 5 to 11, whose source word starts
    // at 4.
    single.SetFoundPositionToSelection({1, 0, 6, 6, 1});
    EXPECT_EQ(single.FoundPosition(), 4);
    EXPECT_TRUE(single.Replace());
    EXPECT_FALSE(single.Replace()) << "nothing found any more";
    EXPECT_EQ(Db().GetSentence(0).GetTranslationText(), u"akai alt3");
}

}  // namespace
}  // namespace document_test
