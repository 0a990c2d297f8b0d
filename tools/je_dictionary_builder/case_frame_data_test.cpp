/*
 * Checks how a word's case pattern and semantic atoms are worked out, first from glosses alone and
 * then from small hand-written lines of each source. The fixture loads a category table; each test
 * feeds JUMAN, co-occurrence, WordNet or authored rows into one data object and then queries it,
 * so a row must be added before the lookup that relies on it. Literals are UTF-8 and go through
 * EucText, because keys and patterns are kept in EUC-JP. The last test runs Apply on whole words.
 */
#include "tools/je_dictionary_builder/case_frame_data.h"

#include <gtest/gtest.h>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/rules/euc_text.h"
#include "tools/je_dictionary_builder/edict_converter.h"

namespace {

TEST(GlossCasePatternTest, TransitivityTagsAndAPhrasalGlossGiveTheSlots) {
    // With both tags set the を slot stays. Glosses after the first count too: "to consult" gives
    // no slot, so [と]=with comes from "to talk with".
    const struct {
        bool vt, vi;
        std::vector<std::string> glosses;
        const char* pattern;
    } cases[] = {
        {true, false, {"to open"}, "[が]/[を]"},
        {false, true, {"to open"}, "[が]"},
        {true, true, {"to open"}, "[が]/[を]"},
        {false, true, {"to depend on"}, "[が]/[に]=on"},
        {false, true, {"to consult", "to talk with"}, "[が]/[と]=with"},
        {true, false, {"to get out of", "to take from"}, "[が]/[を]/[から]=from"},
        // "to" alone is no phrasal gloss; without tags nothing is known.
        {false, true, {"to"}, "[が]"},
        {false, false, {"to depend on"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(je::GlossCasePattern(c.vt, c.vi, c.glosses), EucText(c.pattern)) << c.pattern;
}

class CaseFrameDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Loaded before any JUMAN line, the order Load follows as well.
        data_.ReadCategoryTable("# test\n人\toh\n人工物-その他\too\n場所-施設\tts\n時間\ttt\n",
                                "t");
    }
    // "-" stands for no value, which keeps an unknown word apart from one whose pattern is empty.
    std::string Pattern(const char* headword, const char* edict = "", const char* gloss = "") {
        return data_.CasePattern(EucText(headword), EucText(edict), gloss).value_or("-");
    }
    std::string Atoms(const char* headword) {
        return data_.Semantics(EucText(headword)).value_or("-");
    }
    // GoogleTest makes a new fixture for each test, so rows added in one are not seen by another.
    je::CaseFrameData data_;
};

TEST_F(CaseFrameDataTest, JumanGivesNounsTheirAtomsAndVerbsTheirTransitivity) {
    data_.AddJumanLine(
        "先生,1,1,1,名詞,普通名詞,*,*,先生,せんせい,代表表記:先生/せんせい カテゴリ:人\n");
    data_.AddJumanLine(
        "事務所,1,1,1,名詞,普通名詞,*,*,事務所,じむしょ,代表表記:事務所/じむしょ "
        "カテゴリ:人工物-その他;場所-施設;時間 ドメイン:ビジネス");
    // A kana spelling of a kanji word leaves its homophones alone.
    data_.AddJumanLine(
        "せんせい,1,1,1,名詞,普通名詞,*,*,せんせい,せんせい,代表表記:先生/せんせい カテゴリ:人");
    // The mark names the partner verb, not this one: 他:開ける says the transitive partner is 開ける, so
    // 開く itself is intransitive and gets が alone.
    data_.AddJumanLine(
        "開く,1,1,1,動詞,*,子音動詞カ行,基本形,開く,あく,代表表記:開く/あく "
        "自他動詞:他:開ける/あける");
    data_.AddJumanLine(
        "開ける,1,1,1,動詞,*,母音動詞,基本形,開ける,あける,代表表記:開ける/あける "
        "自他動詞:自:開く/あく");
    // Only the dictionary form counts.
    data_.AddJumanLine(
        "開け,1,1,1,動詞,*,母音動詞,未然形,開ける,あけ,代表表記:開け/あけ "
        "自他動詞:自:開く/あく");
    EXPECT_EQ(Atoms("先生"), "oh");
    EXPECT_EQ(Atoms("事務所"), "oo ts");  // two atoms at most
    EXPECT_EQ(Atoms("せんせい"), "-");
    EXPECT_EQ(Pattern("開く"), EucText("[が]"));
    EXPECT_EQ(Pattern("開ける"), EucText("[が]/[を]"));
    EXPECT_EQ(Pattern("開け"), "-");
    // EDICT's tags come first.
    EXPECT_EQ(Pattern("開く", "[が]/[を]"), EucText("[が]/[を]"));
}

TEST_F(CaseFrameDataTest, CooccurrencePartnersAndWordNetFillInWhatEdictLacks) {
    // The rule's verb is 保存する but the lookup below uses 保存, the form without する.
    data_.AddCooccurrenceLine(
        "保存する\tv\tverb\t保存する(s)=save;ファイル|データ(を)=(O);"
        "ディスク|フォルダ(に)=(to)");
    // Its を partner repeats a slot the EDICT pattern already has, and must not add a second one.
    data_.AddCooccurrenceLine("かける\tv\tverb\tかける(1)=make;電話(を)=call(O)");
    // "delete" has an object frame, "occur" none; "deletion" is made from "delete".
    data_.AddWordNetVerbLine("00000001 31 v 01 delete 0 000 01 + 08 00 | remove");
    data_.AddWordNetVerbLine("00000002 30 v 01 occur 0 000 02 + 01 00 + 02 00 | happen");
    // The pointer's 00000001 is the offset of the "delete" synset, which is why that verb line has
    // to come first.
    data_.AddWordNetNounLine("00000003 04 n 01 deletion 0 001 + 00000001 v 0101 | the act");
    EXPECT_EQ(Pattern("保存"), EucText("[が]/[を]/[に]=to"));
    EXPECT_EQ(Pattern("かける", "[が]/[を]"), EucText("[が]/[を]"));
    EXPECT_EQ(Pattern("削除", "", "deletion"), EucText("[が]/[を]"));
    EXPECT_EQ(Pattern("起こる", "", "to occur"), EucText("[が]"));
    // "happen" stands only in the definition after the bar, which is not a word of the synset.
    EXPECT_EQ(Pattern("起こる", "", "to happen"), "-");
}

TEST_F(CaseFrameDataTest, TheAuthoredTableWinsAndRefusesBadRows) {
    // JUMAN and the EDICT pattern both make 出る intransitive, so を and から can come only from the
    // authored row.
    data_.AddJumanLine(
        "出る,1,1,1,動詞,*,母音動詞,基本形,出る,でる,代表表記:出る/でる 自他動詞:他:出す/だす");
    data_.ReadOverrides("# rows\n出る\tcp\t[が]/[を]/[から]=from\nユーザー\tsem\toh\n", "t");
    EXPECT_EQ(Pattern("出る", "[が]"), EucText("[が]/[を]/[から]=from"));
    EXPECT_EQ(Atoms("ユーザー"), "oh");
    for (const char* bad :
         {"出る\tcp\t[より]\n", "出る\tcp\t[が]=nowhere\n", "出る\tvoice\tp\n", "出る\tcp\n"})
        EXPECT_THROW(data_.ReadOverrides(bad, "t"), je::DictionaryBuildError) << bad;
}

TEST_F(CaseFrameDataTest, ApplyGivesPredicatesPatternsAndNounsAtoms) {
    data_.ReadOverrides("削除\tcp\t[が]/[を]\n削除\tsem\tgx\n", "t");
    const auto word = [](const char* pos, const char* label, bool verbalNoun) {
        je::EdictWord w;
        w.headword = EucText("削除");
        w.word.key = w.headword;
        w.word.sourcePos = EucText(pos);
        w.word.label = label;
        w.word.targetWords = "deletion\tn\n";
        w.verbalNoun = verbalNoun;
        return w;
    };
    je::EdictWord noun = word("名", "n", true), plain = word("名", "n", false),
                  function = word("機能", "v", false);
    // Pointers, because a braced list of the words themselves would hold const copies.
    for (je::EdictWord* w : {&noun, &plain, &function}) data_.Apply(*w);
    using Properties = std::vector<std::pair<std::string, std::string>>;
    // The vectors compare in order, so "cp" has to be set before "sem".
    EXPECT_EQ(noun.word.properties, (Properties{{"cp", EucText("[が]/[を]")}, {"sem", "gx"}}));
    // The authored "cp" row exists for this headword too, but a noun that is not verbal does not
    // take it.
    EXPECT_EQ(plain.word.properties, (Properties{{"sem", "gx"}}));
    // Label "v" is not enough: the part of speech 機能 keeps both properties away.
    EXPECT_TRUE(function.word.properties.empty());
}

}  // namespace
