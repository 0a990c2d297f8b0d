#include "ej-engine/generation/sentence_translator.h"

#include <gtest/gtest.h>

#include "ej-engine/transfer/japanese_tree_text.h"
#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

struct GoldenCase {
    const char* english;
    const char* japanese;
};

// English through the default dictionary, the test grammar and the Japanese
// transfer rules built beside the dictionary.
class JapaneseTransferGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path data = DefaultDictionaryPathInBuild().parent_path();
        driver_ = new LexicalChartDriver(DefaultDictionaryPathInBuild());
        grammar_ = new ej::GrammarTables(ej::GrammarTables::Load(
            std::filesystem::path(ZT_BINARY_DIR) / "data/test-grammar.zgr"));
        transfer_ = new ej::TransferTables(
            ej::TransferTables::Load(data / "Zentrovia E to J Transfer.ztr"));
    }
    static void TearDownTestSuite() {
        delete transfer_;
        delete grammar_;
        delete driver_;
    }

    static std::string Translate(const char* english, const ej::TransferOptions& options) {
        std::string japanese;
        for (LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(english))) {
            if (result.session->chart.TokenCount() == 0) continue;
            japanese += ej::TranslateSentence(*result.session, *grammar_, *transfer_, options,
                                              ej::JapaneseOutputSettings())
                            .japanese;
        }
        return ej::TreeTextToUtf8(japanese);
    }

    static void Check(const std::vector<GoldenCase>& cases,
                      const ej::TransferOptions& options = ej::TransferOptions()) {
        for (const GoldenCase& c : cases) EXPECT_EQ(Translate(c.english, options), c.japanese);
    }

    static LexicalChartDriver* driver_;
    static ej::GrammarTables* grammar_;
    static ej::TransferTables* transfer_;
};
LexicalChartDriver* JapaneseTransferGolden::driver_ = nullptr;
ej::GrammarTables* JapaneseTransferGolden::grammar_ = nullptr;
ej::TransferTables* JapaneseTransferGolden::transfer_ = nullptr;

// A verb's stem gets the ending of its class (godan by its last consonant,
// ichidan, sahen) and of its English form.
TEST_F(JapaneseTransferGolden, VerbStemsTakeTheEndingOfTheirEnglishForm) {
    Check({
        {"Open", "開く"},
        {"Write", "書く"},
        {"Install", "インストールする"},
        {"Delete", "削除する"},
        {"Opening", "開いている"},
        {"Writing", "書いている"},
        {"Installing", "インストールしている"},
        {"Opened", "開いた"},
        {"Occurred", "起こった"},
        {"Installed", "インストールされた"},
        {"Deleted", "削除された"},
        {"To install", "インストールする"},
    });
}

TEST_F(JapaneseTransferGolden, ArticlesAndPossessivesAreDropped) {
    Check({
        {"The version", "バージョン"},
        {"A version", "バージョン"},
        {"Your version", "バージョン"},
        {"Their versions", "バージョン"},
    });
}

TEST_F(JapaneseTransferGolden, ColonsAndBracketsAreWrittenAsProgramMessagesWriteThem) {
    Check({
        {"Version:", "バージョン:"},
        {"Version (2)", "バージョン(2)"},
    });
}

TEST_F(JapaneseTransferGolden, YouIsLeftOutOnlyWhenTheStyleSaysSo) {
    ej::TransferOptions remove;
    remove.you = 1;
    Check({{"You deleted the version.", "削除されたバージョン。"}}, remove);
    Check({{"You deleted the version.", "あなた削除されたバージョン。"}});
}

}  // namespace
