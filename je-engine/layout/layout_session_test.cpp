// The conversion over the engine's own analyser and built dictionaries.
#include "je-engine/layout/layout_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "je-engine/layout/layout_test_support.h"

namespace je {
namespace {

using layout_testing::Euc;
using layout_testing::Utf8;

namespace fs = std::filesystem;

class LayoutSessionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        tables_ = new BunsetsuTables;
        ASSERT_EQ(tables_->load_bunsetsu_dic(folder), 0);
        DictionaryOptions options;
        dictionaries_ = new TranslationDictionaries(options);
        ASSERT_EQ(dictionaries_->open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                       std::nullopt, std::nullopt, nullptr),
                  0);
    }
    static void TearDownTestSuite() {
        delete dictionaries_;
        delete tables_;
    }
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "layout-session-XXXXXX").string();
        work_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(work_); }

    std::string Memory(std::string_view utf8, const char* lineLength) {
        std::string result;
        EXPECT_EQ(session_.Memory(Euc(utf8).c_str(), {false, lineLength}, work_, result), 0);
        return Utf8(result);
    }

    static BunsetsuTables* tables_;
    static TranslationDictionaries* dictionaries_;
    LayoutSession session_{*tables_, *dictionaries_};
    std::string work_;
};

BunsetsuTables* LayoutSessionTest::tables_ = nullptr;
TranslationDictionaries* LayoutSessionTest::dictionaries_ = nullptr;

// Short lines join only where the dictionary sees a word across the break.
TEST_F(LayoutSessionTest, TheDictionaryDecidesShortLines) {
    EXPECT_EQ(Memory("私は明日学\n校へ行きます。\n", "20"), "私は明日学校へ行きます。\n\n");
    EXPECT_EQ(Memory("お知らせ\n「本日は休みです」\n", "20"), "お知らせ\n\n「本日は休みです」\n\n");
}

// After a short line ending in a noun, a next line that opens with a verb in
// its conditional, attributive or final form starts anew; one that opens
// with a continuative stem (書い|た) goes on the sentence.
TEST_F(LayoutSessionTest, TheFormTheNextLineOpensInDecidesAfterANoun) {
    EXPECT_EQ(Memory("東京\n行けば分かる\n", "20"), "東京\n\n行けば分かる\n\n");
    EXPECT_EQ(Memory("駅前\n書く人\n", "20"), "駅前\n\n書く人\n\n");
    EXPECT_EQ(Memory("私の本\n書いた人\n", "20"), "私の本書いた人\n\n");
}

// The analyser's words carry the readings their entries store.
TEST_F(LayoutSessionTest, TheDictionaryConfirmsReadings) {
    EXPECT_EQ(Memory("漢字（かんじ）を書く。\n", "40"), "漢字を書く。\n\n");
    EXPECT_EQ(Memory("学校（がっこう）へ行く。\n", "40"), "学校へ行く。\n\n");
    EXPECT_EQ(Memory("漢字（かな）を書く。\n", "40"), "漢字（かな）を書く。\n\n");
}

// The forms the layout rules read, through the analyser: the word that
// ends a text carries the form of its last piece, the one that begins it
// the form of its stem.
TEST_F(LayoutSessionTest, ConjugationFormsOfSentenceEnds) {
    MorphAnalyzer analyzer(*tables_, *dictionaries_);
    MorphLayoutAnalysis analysis(analyzer);
    struct Case {
        const char* text;
        const char* last;  // the form of the word ending at the text's end
        const char* lead;  // the form of the longest word at its start
    };
    const Case cases[] = {
        {"書く", "si", "si"},
        {"書いた", "si", "yot"},
        {"書かない", "si", "mi"},
        {"書きます", "si", "yo"},
        {"書けば", "nil", "ka"},
        {"書いて", "nil", "yot"},
        {"静かな", "ta", "ta"},
        {"高い", "si", "si"},
        {"本", "nil", "nil"},
        // Function words: auxiliaries end a sentence, particles do not.
        {"価値です", "si", "nil"},
        {"使用する", "si", "nil"},
        {"書いたのです", "si", "yot"},
        {"本を", "nil", "nil"},
        {"ですか", "nil", "nil"},
    };
    std::vector<LatticeWord> words;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string euc = Euc(c.text);
        ASSERT_TRUE(analysis.Analyze(euc, words));
        const LatticeWord* last = nullptr;
        const LatticeWord* lead = nullptr;
        const int chars = static_cast<int>(Utf8ToUtf16(c.text).size());
        for (const LatticeWord& word : words) {
            if (word.End() == chars && (!last || word.length > last->length)) last = &word;
            if (word.start == 1 && (!lead || word.length > lead->length)) lead = &word;
        }
        ASSERT_TRUE(last && lead);
        EXPECT_EQ(last->subcategory, c.last) << Utf8(last->surface);
        EXPECT_EQ(lead->leadForm, c.lead) << Utf8(lead->surface);
    }
}

// In period style a period after a sentence-final form ends the sentence.
TEST_F(LayoutSessionTest, PeriodsAfterSentenceFinalFormsBecomeFullStops) {
    EXPECT_EQ(Memory("手紙を書いた．本を読みます．図．１を見る\n", "40"),
              "手紙を書いた。本を読みます。図．１を見る\n\n");
    EXPECT_EQ(Memory("将来価値です．機能を使用する．ですか．\n", "40"),
              "将来価値です。機能を使用する。ですか．\n\n");
}

TEST_F(LayoutSessionTest, OneFileConversionAtATime) {
    const std::string in = work_ + "/in.txt";
    std::ofstream(in) << Euc("本を読む。\n");
    ASSERT_EQ(session_.FileInit(in.c_str(), (work_ + "/out.txt").c_str(), {}), 0);
    EXPECT_EQ(session_.FileInit(in.c_str(), (work_ + "/other.txt").c_str(), {}), kLayoutBusy);
    std::string result;
    EXPECT_EQ(session_.Memory("x", {}, work_, result), kLayoutBusy);
    int state[2] = {0, 0};
    while (state[0] == 0) ASSERT_EQ(session_.FileOneLine(state), 0);
    EXPECT_EQ(session_.FileClose(), 0);
    EXPECT_EQ(session_.FileInit(nullptr, nullptr, {}), kLayoutSourceOpen);
    EXPECT_EQ(layout_engine_error(kLayoutSourceOpen), 1400);
    EXPECT_EQ(layout_engine_error(kLayoutOutputOpen), 1401);
    EXPECT_EQ(layout_engine_error(kLayoutWriteFailed), 1403);
    EXPECT_EQ(layout_engine_error(kLayoutTempWrite), 102);
}

}  // namespace
}  // namespace je
