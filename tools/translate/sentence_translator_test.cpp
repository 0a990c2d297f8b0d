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

// English through the default dictionary, the test grammar or the English
// grammar, and the Japanese transfer rules built beside the dictionary.
class JapaneseTransferGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path data = DefaultDictionaryPathInBuild().parent_path();
        driver_ = new LexicalChartDriver(DefaultDictionaryPathInBuild());
        grammar_ = new ej::GrammarTables(ej::GrammarTables::Load(
            std::filesystem::path(ZT_BINARY_DIR) / "data/test-grammar.zgr"));
        english_ = new ej::GrammarTables(ej::GrammarTables::Load(data / "english.zgr"));
        transfer_ = new ej::TransferTables(
            ej::TransferTables::Load(data / "Zentrovia E to J Transfer.ztr"));
    }
    static void TearDownTestSuite() {
        delete transfer_;
        delete english_;
        delete grammar_;
        delete driver_;
    }

    static std::string Translate(const char* english, const ej::GrammarTables& grammar,
                                 const ej::TransferOptions& options) {
        std::string japanese;
        for (LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(english))) {
            if (result.session->chart.TokenCount() == 0) continue;
            japanese += ej::TranslateSentence(*result.session, grammar, *transfer_, options,
                                              ej::JapaneseOutputSettings())
                            .japanese;
        }
        return ej::TreeTextToUtf8(japanese);
    }

    static void Check(const std::vector<GoldenCase>& cases,
                      const ej::TransferOptions& options = ej::TransferOptions()) {
        for (const GoldenCase& c : cases) {
            EXPECT_EQ(Translate(c.english, *grammar_, options), c.japanese);
        }
    }
    // Whole sentences parsed with the English grammar.
    static void CheckSentences(const std::vector<GoldenCase>& cases,
                               const ej::TransferOptions& options = ej::TransferOptions()) {
        for (const GoldenCase& c : cases) {
            EXPECT_EQ(Translate(c.english, *english_, options), c.japanese) << c.english;
        }
    }
    static ej::TransferOptions Plain() {
        ej::TransferOptions plain;
        plain.politeness = ej::kPolitenessDa;
        return plain;
    }

    static LexicalChartDriver* driver_;
    static ej::GrammarTables* grammar_;
    static ej::GrammarTables* english_;
    static ej::TransferTables* transfer_;
};
LexicalChartDriver* JapaneseTransferGolden::driver_ = nullptr;
ej::GrammarTables* JapaneseTransferGolden::grammar_ = nullptr;
ej::GrammarTables* JapaneseTransferGolden::english_ = nullptr;
ej::TransferTables* JapaneseTransferGolden::transfer_ = nullptr;

// A verb's stem gets the plain ending of its class (godan by its last
// consonant, ichidan, sahen) and of its English form.
TEST_F(JapaneseTransferGolden, VerbStemsTakeTheEndingOfTheirEnglishForm) {
    Check(
        {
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
        },
        Plain());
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

// Japanese order: objects with を before the verb, prepositions after their
// noun as postpositions, modifiers and relative clauses before the noun.
TEST_F(JapaneseTransferGolden, SentencesComeOutInJapaneseOrder) {
    CheckSentences({
        {"Click the button.", "ボタンをクリックしてください。"},
        {"Send the file to the server.", "サーバーへのファイルを送ってください。"},
        {"Copy the file from the folder.", "フォルダーのファイルをコピーしてください。"},
        {"The name of the file", "ファイルの名前"},
        {"The files in the folder were deleted.", "フォルダーのファイルが削除されました。"},
        {"Open the file that contains the program.", "プログラムを含むファイルを開いてください。"},
    });
}

// Sentence ends as the polite style writes them: requests (also not to), the
// polite present, past, passive, continuing, negative and past negative forms
// (also without a subject), "can" and "could not" as the potential form,
// questions with か; a title keeps a sahen verb's stem. A verb with an object
// is active, never passive.
TEST_F(JapaneseTransferGolden, SentenceEndsFollowThePoliteStyle) {
    CheckSentences({
        {"Please wait.", "待ってください。"},
        {"Delete the file.", "ファイルを削除してください。"},
        {"An error occurred.", "エラーが起こりました。"},
        {"The file was deleted.", "ファイルが削除されました。"},
        {"You deleted the file.", "あなたはファイルを削除しました。"},
        {"He opened the window.", "彼はウィンドウを開きました。"},
        {"Do not delete the file.", "ファイルを削除しないでください。"},
        {"Do not open the file.", "ファイルを開かないでください。"},
        {"You did not delete the file.", "あなたはファイルを削除しませんでした。"},
        {"He did not open the window.", "彼はウィンドウを開きませんでした。"},
        {"Does not show the file.", "ファイルを表示しません。"},
        {"Did not open the file.", "ファイルを開きませんでした。"},
        {"The program is running.", "プログラムが走っています。"},
        {"The program does not run.", "プログラムが走りません。"},
        {"Could not open the file.", "ファイルを開けませんでした。"},
        {"Cannot open the file.", "ファイルを開けません。"},
        {"Can you open the file?", "あなたはファイルを開けますか？"},
        {"Remove the package", "パッケージを削除"},
        {"Installing the package", "パッケージをインストールしています"},
    });
}

// Subordinate clauses before the main clause, with the conjunction after them.
TEST_F(JapaneseTransferGolden, SubordinateClausesEndInTheirConjunction) {
    CheckSentences({
        {"If the program stops, open the file.",
         "プログラムが止まるなら、ファイルを開いてください。"},
        {"When the program stops, open the file.",
         "プログラムが止まるとき、ファイルを開いてください。"},
        {"Open the file because the program stopped.",
         "プログラムが止まったのでファイルを開いてください。"},
    });
}

// i-adjectives take い, others な before a noun; "be" after them is です.
TEST_F(JapaneseTransferGolden, AdjectivesTakeTheirEndings) {
    CheckSentences({
        {"a new file", "新しいファイル"},
        {"an old file", "古いファイル"},
        {"a valid file", "有効なファイル"},
        {"The file is valid.", "ファイルが有効です。"},
        {"Show icons in menus:", "メニューのアイコンを表示:"},
    });
}

TEST_F(JapaneseTransferGolden, PlainStyleKeepsThePlainForms) {
    CheckSentences(
        {
            {"An error occurred.", "エラーが起こった。"},
            {"The program does not run.", "プログラムが走らない。"},
            {"You deleted the file.", "あなたはファイルを削除した。"},
            {"You did not delete the file.", "あなたはファイルを削除しなかった。"},
            {"The program did not run.", "プログラムが走らなかった。"},
            {"Do not delete the file.", "ファイルを削除しないでください。"},
        },
        Plain());
}

}  // namespace
