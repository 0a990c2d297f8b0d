// The word-order rules over lattices that the morphology builds from the
// dictionaries and tables made at build time.
#include "je-engine/ordering/lattice_order.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/ordering_interpreter.h"

namespace je {
namespace {

using testing::Euc;

// The tables and dictionaries are loaded once for the suite and shared, while each test gets its
// own analyzer built on them, so no sentence carries over from one test to the next.
class LatticeOrder : public ::testing::Test {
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
        // Runs after the last test, when the analyzers that refer to these objects are gone.
        delete dictionaries_;
        delete tables_;
    }
    bool Analyse(std::string_view utf8) {
        // Analysis is tried only if the sentence was accepted, and a zero result from it counts as
        // success.
        return analyzer_->SetSentence(Euc(utf8)) && analyzer_->morph_analyze(0, 0x1F7F) == 0;
    }
    // `words` must come from the latest Analyse call, because costs are looked up by index in the
    // analyzer's current lattice. Each step of preference is worth 3 here, so four steps outweigh
    // the 10 of a plain word.
    std::vector<int> Preferred(OrderLattice& words) {
        return PreferredPath(
            words, analyzer_->Lattice().end(),
            [&](int w) { return MorphologyWordCost(analyzer_->Lattice()[w]); }, 3);
    }
    static BunsetsuTables* tables_;
    static TranslationDictionaries* dictionaries_;
    std::unique_ptr<MorphAnalyzer> analyzer_ =
        std::make_unique<MorphAnalyzer>(*tables_, *dictionaries_);
};

BunsetsuTables* LatticeOrder::tables_ = nullptr;
TranslationDictionaries* LatticeOrder::dictionaries_ = nullptr;

// Without preferences the path is the morphology's own best segmentation.
TEST_F(LatticeOrder, NoScoresGiveTheBestSegmentation) {
    for (const char* sentence : {"東京都には勉強します。", "食べさせられなかった。", "削除しますか",
                                 "ほかのパッケージにも影響する", "保存されません。"}) {
        ASSERT_TRUE(Analyse(sentence)) << sentence;
        OrderLattice words = OrderLatticeFrom(analyzer_->Lattice(), &analyzer_->Properties());
        // Indexes are compared, not text, so two words with the same surface but different
        // readings of it would still count as a difference.
        EXPECT_EQ(Preferred(words), analyzer_->BestSegmentation()) << sentence;
    }
}

// The shipped rules read a run of function words as its words.
TEST_F(LatticeOrder, TheShippedRulesPreferFunctionWords) {
    IchijiDic dic;
    ASSERT_EQ(dic.ichiji_dic_load(std::string(ZT_BINARY_DIR) + "/share/ztpro/je/ichij.dic"), 0);
    ASSERT_TRUE(Analyse("削除しますか"));
    OrderLattice words = OrderLatticeFrom(analyzer_->Lattice(), &analyzer_->Properties());
    OrderingInterpreter ordering(words, nullptr, {});
    // The rules have to run between building the lattice and asking for the path, as the path sees
    // their effect only through the arc scores in `words`.
    ordering.ichiji_order_sentence(dic);
    std::string surfaces;
    // The bar after each surface makes the word boundaries part of the comparison: joining し and
    // ます into one word would give the same text but fail.
    for (const int w : Preferred(words))
        surfaces += analyzer_->Lattice()[w].surface + std::string("|");
    EXPECT_EQ(surfaces, Euc("削除|し|ます|か|"));
}

}  // namespace
}  // namespace je
