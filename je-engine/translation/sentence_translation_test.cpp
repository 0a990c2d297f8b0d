// The sentence driver over lattices the morphology builds from the
// dictionaries made at build time, with stages the tests stand in for.
#include "je-engine/translation/sentence_translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

class SentenceDriver : public ::testing::Test {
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
    void Analyse(std::string_view utf8) {
        ASSERT_TRUE(analyzer_->SetSentence(Euc(utf8)) && analyzer_->morph_analyze(0, 0x1F7F) == 0)
            << utf8;
    }
    // A stage that notes each sequence and translates those `accept` takes.
    void Stage(std::function<bool(const std::vector<int>&)> accept) {
        translator_.SetStages(
            {{},
             {},
             [this, accept](const std::vector<int>& sequence, bool forced, BlamedRange& blamed,
                            std::vector<EnglishWord>& english) {
                 (forced ? forcedSequences_ : sequences_).push_back(sequence);
                 if (!forced && accept(sequence)) {
                     english = {{"translated", sequence.front()}};
                     return 1;
                 }
                 blamed = {kSequenceDepth, 0};
                 return 0;
             }});
    }

    static BunsetsuTables* tables_;
    static TranslationDictionaries* dictionaries_;
    std::unique_ptr<MorphAnalyzer> analyzer_ =
        std::make_unique<MorphAnalyzer>(*tables_, *dictionaries_);
    WordByWordOutput output_;
    IrregularForms irregular_;
    SentenceTranslator translator_{*analyzer_, output_, irregular_};
    std::vector<std::vector<int>> sequences_, forcedSequences_;
};

BunsetsuTables* SentenceDriver::tables_ = nullptr;
TranslationDictionaries* SentenceDriver::dictionaries_ = nullptr;

// No stage translates: the forced translation of the first sequence, the
// morphology's best segmentation, in the English of its target words.
TEST_F(SentenceDriver, WithoutATranslatingStageTheFirstSequenceIsForced) {
    Stage([](const std::vector<int>&) { return false; });
    Analyse("ファイルを開く");
    EXPECT_EQ(translator_.translate_sentence(0, 0), 0);
    const SentenceResult& result = translator_.Result();
    EXPECT_TRUE(result.forced);
    EXPECT_EQ(result.path, analyzer_->BestSegmentation());
    ASSERT_EQ(sequences_.size(), 1u);
    // Sequences run to the end record; the forced one is the first's words.
    EXPECT_EQ(sequences_[0].back(), analyzer_->Lattice().end());
    ASSERT_EQ(forcedSequences_.size(), 1u);
    EXPECT_EQ(forcedSequences_[0], result.path);
    std::string english;
    for (const EnglishWord& word : result.words) english += word.text + " ";
    EXPECT_NE(english.find("file"), std::string::npos) << english;
    EXPECT_EQ(translator_.Roads().forced, 1);
    // No further alternative.
    EXPECT_EQ(translator_.translate_sentence(1, 0), 0);
}

// A stage that translates: the sequence's own English; each retry the
// next sequence the search accepts, until none is left.
TEST_F(SentenceDriver, ATranslatedSequenceAndItsAlternatives) {
    Stage([](const std::vector<int>&) { return true; });
    Analyse("削除しますか");
    ASSERT_EQ(translator_.translate_sentence(0, 0), 1);
    EXPECT_FALSE(translator_.Result().forced);
    EXPECT_EQ(translator_.Result().path, analyzer_->BestSegmentation());
    ASSERT_EQ(translator_.Result().words.size(), 1u);
    EXPECT_EQ(translator_.Result().words[0].text, "translated");
    std::set<std::vector<int>> paths = {translator_.Result().path};
    int alternatives = 0;
    constexpr int kEnough = 10000;
    while (alternatives < kEnough && translator_.translate_sentence(1, 0) == 1) {
        ++alternatives;
        EXPECT_TRUE(paths.insert(translator_.Result().path).second) << "a path came twice";
    }
    EXPECT_GT(alternatives, 0);
    EXPECT_LT(alternatives, kEnough);
    EXPECT_EQ(translator_.Roads().full, 1 + alternatives);
    EXPECT_TRUE(forcedSequences_.empty());
}

// A stored translation comes first; a retry after it is the sentence's
// first translation, without the memory.
TEST_F(SentenceDriver, MemoryFirstThenTheSequences) {
    int asked = 0;
    translator_.SetMemory([&asked](std::string_view) -> std::optional<std::string> {
        ++asked;
        return std::string("Open the file.");
    });
    Stage([](const std::vector<int>&) { return false; });
    Analyse("ファイルを開く");
    ASSERT_EQ(translator_.translate_sentence(0, 0), 1);
    EXPECT_TRUE(translator_.Result().fromMemory);
    EXPECT_EQ(translator_.Result().memoryText, "Open the file.");
    EXPECT_TRUE(sequences_.empty());
    EXPECT_EQ(translator_.translate_sentence(1, 0), 0);
    EXPECT_FALSE(translator_.Result().fromMemory);
    EXPECT_TRUE(translator_.Result().forced);
    EXPECT_EQ(asked, 1);
}

// Word by word the lattice is prepared and no sequence is searched.
TEST_F(SentenceDriver, WordByWordSearchesNoSequence) {
    Stage([](const std::vector<int>&) { return true; });
    translator_.SetWordByWord(true);
    Analyse("ファイルを開く");
    EXPECT_EQ(translator_.translate_sentence(0, 0), 1);
    EXPECT_EQ(translator_.Result().path, analyzer_->BestSegmentation());
    EXPECT_TRUE(sequences_.empty());
}

// A sentence of as many words as the morphology keeps (100) is deeper than
// the search goes (99 words and the end): no sequence is accepted, and the
// best segmentation still gives the words' English.
TEST_F(SentenceDriver, ASentenceDeeperThanTheSearchKeepsItsWords) {
    Stage([](const std::vector<int>&) { return true; });
    std::string sentence;
    for (int i = 0; i < 50; ++i) sentence += "猫、";
    Analyse(sentence);
    ASSERT_EQ(analyzer_->BestSegmentation().size(), static_cast<std::size_t>(kSequenceDepth));
    EXPECT_EQ(translator_.translate_sentence(0, 0), 0);
    EXPECT_TRUE(sequences_.empty());
    EXPECT_EQ(translator_.Result().path, analyzer_->BestSegmentation());
    std::string english;
    for (const EnglishWord& word : translator_.Result().words) english += word.text;
    EXPECT_NE(english.find("cat"), std::string::npos) << english;
    EXPECT_EQ(translator_.Roads().none, 1);
    // One word fewer is searched.
    sentence.resize(sentence.size() - std::string("、").size());
    Analyse(sentence);
    ASSERT_EQ(analyzer_->BestSegmentation().size(), static_cast<std::size_t>(kSequenceDepth) - 1);
    EXPECT_EQ(translator_.translate_sentence(0, 0), 1);
    ASSERT_EQ(sequences_.size(), 1u);
    EXPECT_EQ(sequences_[0].size(), static_cast<std::size_t>(kSequenceDepth));
}

// Phrase mode takes the first accepted sequence, forced.
TEST_F(SentenceDriver, PhraseModeForcesTheFirstSequence) {
    Stage([](const std::vector<int>&) { return true; });
    translator_.SetPhraseMode(true);
    Analyse("削除しますか");
    EXPECT_EQ(translator_.translate_sentence(0, 0), 0);
    EXPECT_TRUE(translator_.Result().forced);
    EXPECT_TRUE(sequences_.empty());
    EXPECT_EQ(translator_.Result().path, analyzer_->BestSegmentation());
}

// Stands in for the translation patterns: every sentence matches, and the
// try runs the prepared search as a pattern would.
class FakePatterns : public SentencePatternStage {
  public:
    bool Match(bool phraseMode) override {
        calls += phraseMode ? "M" : "m";
        return !phraseMode;
    }
    int Try(PosSequenceSearch& search) override {
        calls += "t";
        int blamedStart = 0;
        search.ClearChoices(0);
        return search.try_pos_sequences(0, 0, blamedStart) == kSequenceTranslated ? 1 : 0;
    }
    void Drop() override { calls += "d"; }
    std::string calls;
};

TEST_F(SentenceDriver, PatternsAreTriedBeforeTheSequenceLevels) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        FakePatterns patterns;
        translator_.SetPatterns(&patterns);
        sequences_.clear();
        Stage([accept](const std::vector<int>&) { return accept; });
        Analyse("ファイルを開く");
        const std::int16_t translated = translator_.translate_sentence(0, 0);
        const SentenceResult& result = translator_.Result();
        if (accept) {
            EXPECT_EQ(translated, 1);
            EXPECT_TRUE(result.byPattern);
            EXPECT_EQ(patterns.calls, "mt");
        } else {
            // The words the patterns added go, and the levels run as before.
            EXPECT_EQ(translated, 0);
            EXPECT_FALSE(result.byPattern);
            EXPECT_TRUE(result.forced);
            EXPECT_EQ(result.path, analyzer_->BestSegmentation());
            EXPECT_EQ(patterns.calls, "mtd");
        }
    }
    FakePatterns patterns;
    translator_.SetPatterns(&patterns);
    translator_.SetPhraseMode(true);
    Analyse("ファイルを開く");
    translator_.translate_sentence(0, 0);
    EXPECT_EQ(patterns.calls, "M");
    translator_.SetPatterns(nullptr);
}

}  // namespace
}  // namespace je
