#include "ej-engine/generation/sentence_translator.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/generation/word_alignment.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/transfer_table_layout.h"
#include "platform/win32/codepage.h"
#include "platform/win32/unique_fd.h"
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

    // The Japanese of every sentence, with the words each alignment record
    // ties together (Japanese, English), after checking that every record's
    // ranges fall on whole characters and whole tokens.
    struct Translation {
        std::string japanese;
        std::vector<std::pair<std::string, std::string>> aligned;
    };
    static Translation TranslateAligned(const char* english, const ej::GrammarTables& grammar,
                                        const ej::TransferOptions& options) {
        Translation out;
        for (LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(english))) {
            ej::EJAnalysisSession& session = *result.session;
            if (session.chart.TokenCount() == 0) continue;
            const ej::TranslatedSentence sentence = ej::TranslateSentence(
                session, grammar, *transfer_, options, ej::JapaneseOutputSettings());
            out.japanese += ej::TreeTextToUtf8(sentence.japanese);
            if (!sentence.tree) continue;
            for (const ej::WordAlignmentRecord& r :
                 ej::BuildWordAlignment(*sentence.tree, session, {})) {
                const std::size_t end = r.targetStart + r.targetLength;
                EXPECT_TRUE(OnCharacter(sentence.japanese, r.targetStart) &&
                            OnCharacter(sentence.japanese, end))
                    << english << " " << r.targetStart << "+" << r.targetLength;
                const std::string words = SourceWords(session, r.sourceStart, r.sourceLength);
                EXPECT_FALSE(words.empty()) << english << " source " << r.sourceStart;
                out.aligned.emplace_back(
                    ej::TreeTextToUtf8(sentence.japanese.substr(r.targetStart, r.targetLength)),
                    words);
            }
        }
        return out;
    }
    static std::string Translate(const char* english, const ej::GrammarTables& grammar,
                                 const ej::TransferOptions& options) {
        return TranslateAligned(english, grammar, options).japanese;
    }
    // The offset starts a Shift-JIS character or ends the text.
    static bool OnCharacter(const std::string& sjis, std::size_t offset) {
        std::size_t at = 0;
        while (at < offset && at < sjis.size()) {
            at += ej::IsSJISLeadByte(static_cast<unsigned char>(sjis[at])) ? 2 : 1;
        }
        return at == offset && offset <= sjis.size();
    }
    // The tokens' texts the range covers exactly, joined by blanks; empty when
    // the range splits a token.
    static std::string SourceWords(const ej::EJAnalysisSession& session, std::size_t start,
                                   std::size_t length) {
        std::string words;
        bool started = false;
        for (const ej::WordLookupResult& token : session.tokenRecords) {
            if (token.start == start) started = true;
            if (!started) continue;
            if (!words.empty()) words += ' ';
            words += token.text;
            if (token.end == start + length) return words;
            if (token.end > start + length) break;
        }
        return {};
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
    // A style that leaves the pronoun "you" out.
    static ej::TransferOptions RemovingYou() {
        ej::TransferOptions removing;
        removing.you = 1;
        return removing;
    }
    // The default options with auxiliary-verb choices: option position (3 to
    // 30) and the 1-based place of the chosen rendering in its list.
    static ej::TransferOptions Choosing(
        std::initializer_list<std::pair<int, std::uint32_t>> choices) {
        ej::TransferOptions options;
        for (const auto& [position, choice] : choices) {
            options.auxiliary[position - ej::transfer_layout::kFirstAuxiliaryOption] = choice;
        }
        return options;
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

// Each Japanese word is tied to the English words it translates.
TEST_F(JapaneseTransferGolden, AlignmentTiesEachJapaneseWordToItsEnglishWords) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* english;
        Pairs aligned;
    } cases[] = {
        {"Send the file to the server.",
         {{"ファイル", "file"}, {"サーバー", "server"}, {"送信します", "Send"}, {"。", "."}}},
        {"The files in the folder were deleted.",
         {{"フォルダー", "folder"},
          {"ファイル", "files"},
          {"削除されました", "deleted"},
          {"。", "."}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateAligned(c.english, *english_, {}).aligned, c.aligned) << c.english;
    }
}

// A verb's stem gets the plain ending of its class (godan by its last
// consonant, ichidan, sahen) and of its English form.
TEST_F(JapaneseTransferGolden, VerbStemsTakeTheEndingOfTheirEnglishForm) {
    Check(
        {
            {"Open", "開く"},
            {"Write", "書き込む"},
            {"Install", "インストールする"},
            {"Delete", "削除する"},
            {"Opening", "開いている"},
            {"Writing", "書き込んでいる"},
            {"Installing", "インストールしている"},
            {"Opened", "開いた"},
            {"Occurred", "発生した"},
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
    // A noun phrase before a colon is a label, a verb phrase a command.
    CheckSentences({
        {"Mask radius:", "マスク半径:"},
        {"Stroke width:", "ストローク幅:"},
        {"Show icons in menus:", "メニューにアイコンを表示:"},
    });
}

// The default style says あなた where the English says "you"; a style that
// removes it leaves it out with its particle. Idioms whose Japanese never
// names the reader (requests, thanks, what a program allows, questions
// before an action) leave it out under either style, and so does a generic
// "you" in a relative or subordinate clause.
TEST_F(JapaneseTransferGolden, YouFollowsTheStyleButIdiomsLeaveItOut) {
    Check({{"You deleted the version.", "あなた削除されたバージョン。"}});
    Check({{"You deleted the version.", "削除されたバージョン。"}}, RemovingYou());
    CheckSentences({
        {"You deleted the file.", "あなたはファイルを削除しました。"},
        {"You can open the file.", "あなたはファイルを開けます。"},
        {"Where did you go?", "あなたはどこに行きましたか？"},
        {"If you save the file, the program stops.",
         "ファイルを保存すると、プログラムは止まります。"},
        {"If you save the file, you can open it.", "ファイルを保存すると、あなたは開けます。"},
    });
    CheckSentences(
        {
            {"You deleted the file.", "ファイルを削除しました。"},
            {"You can open the file.", "ファイルを開けます。"},
            {"Where did you go?", "どこに行きましたか？"},
            {"The file you entered is not valid.", "入力したファイルは有効ではありません。"},
            {"The file you selected is empty.", "選択したファイルは空です。"},
        },
        RemovingYou());
    for (const ej::TransferOptions& options : {ej::TransferOptions(), RemovingYou()}) {
        CheckSentences(
            {
                {"You must select a file.", "ファイルを選択してください。"},
                {"You must select a file", "ファイルを選択してください"},
                {"Do you want to overwrite the file?", "ファイルを上書きしますか？"},
                {"Would you like to save the document?", "ドキュメントを保存しますか？"},
                {"Are you sure you want to quit?", "終了してもよろしいですか？"},
                {"Allows you to set the options.", "オプションを設定できます。"},
                {"Thank you.", "ありがとうございます。"},
                {"Thank you", "ありがとうございます"},
                {"The file you entered is not valid.", "入力したファイルは有効ではありません。"},
                {"If you save the file, the program stops.",
                 "ファイルを保存すると、プログラムは止まります。"},
            },
            options);
    }
}

// Japanese order: objects with を before the verb, prepositions after their
// noun as postpositions, modifiers and relative clauses before the noun.
TEST_F(JapaneseTransferGolden, SentencesComeOutInJapaneseOrder) {
    CheckSentences({
        {"Click the button.", "ボタンをクリックします。"},
        {"Send the file to the server.", "ファイルをサーバーに送信します。"},
        {"Copy the file from the folder.", "フォルダーからファイルをコピーします。"},
        {"Enter a name for the new layer.", "新しいレイヤーの名前を入力します。"},
        {"Wait for the file.", "ファイルを待ちます。"},
        {"The name of the file", "ファイルの名前"},
        {"Delete this layer", "このレイヤーを削除"},
        {"This is the default setting.", "これはデフォルトの設定です。"},
        {"The file's name", "ファイルの名前"},
        {"The files in the folder were deleted.", "フォルダーのファイルは削除されました。"},
        {"Open the file that contains the program.", "プログラムを含むファイルを開きます。"},
    });
}

// Sentence ends as the polite style writes them: a command with a full stop
// as the step it describes (ファイルを削除します), requests with "please", with
// "!" and not to (a label without a stop says in the plain form what is not
// done), the polite present, past,
// perfect, passive, continuing, negative and past negative forms (also
// without a subject, also contracted), "have" with an object as 持っている,
// "can" and "could not" as the potential form, questions with か; a title
// keeps a sahen verb's stem. A verb with an object is active, never passive.
// The subject of the main clause is its topic (は) unless "a" makes it new.
TEST_F(JapaneseTransferGolden, SentenceEndsFollowThePoliteStyle) {
    CheckSentences({
        {"Please wait.", "お待ちください。"},
        {"Delete the file.", "ファイルを削除します。"},
        {"Please delete the file.", "ファイルを削除してください。"},
        {"Delete the file!", "ファイルを削除してください!"},
        {"An error occurred.", "エラーが発生しました。"},
        {"A file was deleted.", "ファイルが削除されました。"},
        {"The file was deleted.", "ファイルは削除されました。"},
        {"The file was saved.", "ファイルは保存されました。"},
        {"The specified file was not found.", "指定されたファイルが見つかりませんでした。"},
        {"The changes were applied.", "変更は適用されました。"},
        {"You deleted the file.", "あなたはファイルを削除しました。"},
        {"He opened the window.", "彼はウィンドウを開きました。"},
        {"Do not delete the file.", "ファイルを削除しないでください。"},
        {"Do not open the file.", "ファイルを開かないでください。"},
        {"Do not delete the file", "ファイルを削除しない"},
        {"You did not delete the file.", "あなたはファイルを削除しませんでした。"},
        {"He did not open the window.", "彼はウィンドウを開きませんでした。"},
        {"Does not show the file.", "ファイルを表示しません。"},
        {"Did not open the file.", "ファイルを開きませんでした。"},
        {"Don't delete the file.", "ファイルを削除しないでください。"},
        {"The program doesn't run.", "プログラムは走りません。"},
        {"He didn't open the window.", "彼はウィンドウを開きませんでした。"},
        {"The program won't run.", "プログラムは走りません。"},
        {"The program is running.", "プログラムは走っています。"},
        {"The file has been deleted.", "ファイルは削除されました。"},
        {"The program has three files.", "プログラムは3つのファイルを持っています。"},
        {"The program does not run.", "プログラムは走りません。"},
        {"Could not open the file.", "ファイルを開けませんでした。"},
        {"The image could not be saved.", "画像は保存できませんでした。"},
        {"Enter a larger value.", "大きい値を入力します。"},
        {"Cannot open the file.", "ファイルを開けません。"},
        {"Can you open the file?", "あなたはファイルを開けますか？"},
        {"Remove the package", "パッケージを削除"},
        {"Apply", "適用"},
        {"Edit", "編集"},
        {"Installing the package", "パッケージをインストールしています"},
        {"It's a file.", "ファイルです。"},
        {"What's this?", "これは何ですか？"},
        {"He's a user.", "彼はユーザーです。"},
        {"It's been saved.", "保存されました。"},
        {"You're right.", "あなたは正しいです。"},
        {"We've saved the file.", "ファイルを保存しました。"},
        {"The archive was encrypted.", "アーカイブは暗号化されました。"},
        {"Encrypt the file.", "ファイルを暗号化します。"},
    });
}

// Modals take the renderings the style's modal-verb options choose, polite
// at the end of a polite sentence; automatic choice gives ～なければならない,
// ～べき, ～かもしれない, and ～てもよい for "you may".
TEST_F(JapaneseTransferGolden, ModalsFollowTheStylesChoices) {
    CheckSentences({
        {"He must save the file.", "彼はファイルを保存しなければなりません。"},
        {"He must close the window.", "彼はウィンドウを閉じなければなりません。"},
        {"He must open the file", "彼はファイルを開かなければなりません"},
        {"The file must be saved.", "ファイルを保存する必要があります。"},
        {"The value must be positive.", "値は正でなければなりません。"},
        {"You should save the file.", "あなたはファイルを保存するべきです。"},
        {"The file should be saved.", "ファイルは保存されるべきです。"},
        {"The program might stop.", "プログラムは止まるかもしれません。"},
        {"The program may stop.", "プログラムは止まるかもしれません。"},
        {"You may close the window.", "あなたはウィンドウを閉じてもよいです。"},
        {"You must not delete the file.", "あなたはファイルを削除してはなりません。"},
        {"You mustn't open the file.", "あなたはファイルを開いてはなりません。"},
        {"The file must not be deleted.", "ファイルは削除されてはなりません。"},
        {"You should not delete the file.", "あなたはファイルを削除するべきではありません。"},
        {"The file will be deleted.", "ファイルは削除されます。"},
    });
    CheckSentences({{"He must save the file.", "彼はファイルを保存しなければならない。"}}, Plain());
    // AuxVerbMust "ikenai", AuxVerbMay "temoyoi", AuxVerbShould "hazu",
    // AuxVerbMustnot "ikenai".
    CheckSentences(
        {
            {"He must save the file.", "彼はファイルを保存しなければいけません。"},
            {"You may close the window.", "あなたはウィンドウを閉じてもよいです。"},
            {"You may open the file.", "あなたはファイルを開いてもよいです。"},
            {"The program should stop.", "プログラムは止まるはずです。"},
            {"You must not open the file.", "あなたはファイルを開いてはいけません。"},
            {"You mustn't open the file.", "あなたはファイルを開いてはいけません。"},
        },
        Choosing({{19, 2}, {11, 2}, {27, 2}, {21, 2}}));
    // AuxVerbCan "kamo", AuxVerbCanbe "dekiru".
    CheckSentences(
        {
            {"The file can be opened.", "ファイルは開くことができます。"},
            {"The value can be empty.", "値は空であることができます。"},
            {"You can open the file.", "あなたはファイルを開くかもしれません。"},
        },
        Choosing({{3, 2}, {4, 2}}));
    CheckSentences({{"The file can be opened.", "ファイルは開けます。"}});
}

// "make" and "let" with a clause give the causative: the causee takes を,
// or に when its verb has an object.
TEST_F(JapaneseTransferGolden, MakeAndLetGiveTheCausative) {
    CheckSentences({
        {"Make the user wait.", "ユーザーを待たせてください。"},
        {"The program makes the user wait.", "プログラムはユーザーを待たせます。"},
        {"The program made the user wait.", "プログラムはユーザーを待たせました。"},
        {"The program made the user save the file.",
         "プログラムはユーザーにファイルを保存させました。"},
    });
}

// The passive survives a prepositional phrase or an adverb before the verb,
// an irregular participle and negation; "was" and "were" give its past,
// "is" and "are" its present.
TEST_F(JapaneseTransferGolden, PassiveKeepsItsForm) {
    CheckSentences({
        {"The file was saved on the disk.", "ファイルはディスクに保存されました。"},
        {"The file was automatically saved.", "ファイルは自動的に保存されました。"},
        {"The file was written.", "ファイルは書き込まれました。"},
        {"The file was written to the disk.", "ファイルはディスクに書き込まれました。"},
        {"The file will be written.", "ファイルは書き込まれます。"},
        {"The package is not installed.", "パッケージはインストールされていません。"},
        {"Files are not deleted automatically.", "ファイルは自動的に削除されません。"},
        {"The file can be written.", "ファイルは書き込めます。"},
        {"The file was not saved.", "ファイルは保存されませんでした。"},
        {"The files were not deleted.", "ファイルは削除されませんでした。"},
        {"The file was not written.", "ファイルは書き込まれませんでした。"},
        {"a file that was not saved", "保存されなかったファイル"},
        {"a file that was written", "書き込まれたファイル"},
        {"files that were written to the disk", "ディスクに書き込まれたファイル"},
        {"The file is saved.", "ファイルは保存されます。"},
        {"Files are deleted.", "ファイルは削除されます。"},
        {"The file has been deleted.", "ファイルは削除されました。"},
    });
}

// Ichidan verbs, whose stem may be all kanji (寝, 見, 出), keep their
// endings in every form: present, negative, request, continuing and
// before a noun. A title made with にする keeps it.
TEST_F(JapaneseTransferGolden, IchidanVerbsKeepTheirEndings) {
    CheckSentences({
        {"The cat sleeps.", "猫は寝ます。"},
        {"The cat does not sleep.", "猫は寝ません。"},
        {"The cat is sleeping.", "猫は寝ています。"},
        {"The cat did not sleep.", "猫は寝ませんでした。"},
        {"Sleep.", "寝ます。"},
        {"He watches TV.", "彼は TV を見ます。"},
        {"Watch TV.", "TV を見ます。"},
        {"Do not watch TV.", "TV を見ないでください。"},
        {"He eats bread.", "彼は食パンを食べます。"},
        {"He does not eat bread.", "彼は食パンを食べません。"},
        {"Eat the bread.", "食パンを食べます。"},
        {"He leaves.", "彼は出ます。"},
        {"He does not see the file.", "彼はファイルを見ません。"},
        {"See the file.", "ファイルを見ます。"},
        {"You can see the file.", "あなたはファイルを見られます。"},
        {"The cat that sleeps", "寝る猫"},
        {"Enable the option", "オプションを有効にする"},
    });
}

// A past form marks its clause's tense whether or not it ends in -ed: the
// polite past at the end, the plain past in a subordinate clause and in the
// plain style; "is" stays present.
TEST_F(JapaneseTransferGolden, PastFormsGiveThePast) {
    CheckSentences({
        {"He left.", "彼は出ました。"},
        {"The cat slept.", "猫は寝ました。"},
        {"He ate the bread.", "彼は食パンを食べました。"},
        {"He watched TV.", "彼は TV を見ました。"},
        {"The program ran.", "プログラムは走りました。"},
        {"When the cat slept, the dog ran.", "猫が寝たとき、犬が走りました。"},
        {"The file is valid.", "ファイルは有効です。"},
    });
    CheckSentences({{"The cat slept.", "猫は寝た。"}, {"He left.", "彼は出た。"}}, Plain());
}

// "will" states what will happen in the present form; after "will be" an
// -ed form is the passive.
TEST_F(JapaneseTransferGolden, WillStatesWhatWillHappen) {
    CheckSentences({
        {"The program will run.", "プログラムは走ります。"},
        {"The file will be deleted.", "ファイルは削除されます。"},
        {"The file will be opened.", "ファイルは開かれます。"},
        {"Packages that will be removed", "削除されるパッケージ"},
    });
    CheckSentences({{"The file will be deleted.", "ファイルは削除される。"}}, Plain());
}

// Comparatives put what is compared against first, with より.
TEST_F(JapaneseTransferGolden, ComparativesPutTheStandardFirst) {
    CheckSentences({
        {"The value is larger than the limit.", "値は制限より大きいです。"},
        {"Enter a value larger than zero.", "ゼロより大きい値を入力します。"},
        {"a file smaller than the image", "画像より小さいファイル"},
    });
}

// Number words: the counter つ for a few things, none for nouns of time or
// for numbers of several words; 万, 百万, 千万 and 億 as Japanese counts
// them.
TEST_F(JapaneseTransferGolden, NumberWordsCountAsJapaneseDoes) {
    CheckSentences({
        {"two scripts", "2つのスクリプト"},
        {"four hours", "4時間"},
        {"three thousand files", "三千ファイル"},
        {"ten thousand files", "一万ファイル"},
        {"one million files", "百万ファイル"},
        {"twenty thousand files", "二万ファイル"},
        {"one hundred thousand files", "十万ファイル"},
        {"ten million files", "千万ファイル"},
        {"one hundred million files", "一億ファイル"},
        {"two hundred million files", "二億ファイル"},
        {"one billion files", "十億ファイル"},
        {"ten billion files", "百億ファイル"},
    });
}

// Ordinals are 最初 and 番目.
TEST_F(JapaneseTransferGolden, OrdinalsCountTheirPlace) {
    CheckSentences({
        {"Click the first button.", "最初のボタンをクリックします。"},
        {"Open the second file.", "2番目のファイルを開きます。"},
        {"Select the third layer.", "3番目のレイヤーを選択します。"},
    });
}

// Dates and times in Japanese order: year, month, day; 午前 or 午後 before
// the hour, に after a time.
TEST_F(JapaneseTransferGolden, DatesAndTimesComeInJapaneseOrder) {
    CheckSentences({
        {"December 17, 2026", "2026年12月17日"},
        {"Send the file on May 3.", "5月3日にファイルを送信します。"},
        {"He left on December 17, 2026.", "彼は2026年12月17日に出ました。"},
        {"It starts in March.", "3月に開始します。"},
        {"Restart the program at 5 pm.", "午後5時にプログラムを再起動します。"},
        {"Restart the program at 5 p.m.", "午後5時にプログラムを再起動します。"},
        {"Restart the program at 9 a.m.", "午前9時にプログラムを再起動します。"},
        {"Restart the program at 9 am.", "午前9時にプログラムを再起動します。"},
        {"Version 3", "バージョン3"},
        {"It starts in June.", "6月に開始します。"},
    });
}

// Negated "be" follows its complement; an i-adjective takes the negative
// itself; what is not available or possible cannot be done.
TEST_F(JapaneseTransferGolden, NegatedBeFollowsItsComplement) {
    CheckSentences({
        {"The file is not valid.", "ファイルは有効ではありません。"},
        {"The file is not available.", "ファイルは利用できません。"},
        {"This is not possible.", "これはできません。"},
        {"The object is not a directory.", "オブジェクトはディレクトリではありません。"},
        {"The file is not small.", "ファイルは小さくありません。"},
        {"Your input was not correct.", "入力は正しくありませんでした。"},
        {"The file was not a directory.", "ファイルはディレクトリではありませんでした。"},
    });
    CheckSentences({{"The file is not valid.", "ファイルは有効ではない。"},
                    {"The file is not available.", "ファイルは利用できない。"},
                    {"The file is not small.", "ファイルは小さくない。"}},
                   Plain());
}

// A subject, "not" and an adjective without "be", as messages write them,
// say the same as "is not": what is not available or possible cannot be
// done, a participle has not been done, and what follows the adjective goes
// before it. "Not" and an adjective alone stay a title.
TEST_F(JapaneseTransferGolden, NotAndAnAdjectiveAfterASubjectLeaveOutBe) {
    CheckSentences({
        {"Device not available.", "デバイスは利用できません。"},
        {"Grouping not possible", "グループ化はできません"},
        {"Variable not defined.", "変数は定義されていません。"},
        {"Search not available for this document", "検索はこのドキュメントに利用できません"},
        {"Image not big enough", "画像は十分に大きくありません"},
        {"Connection not valid.", "接続は有効ではありません。"},
        // The adjective after "not" is negated, not one later in the sentence.
        {"Value not small enough for a valid range.",
         "値は有効な範囲のために小さくありません十分に。"},
        {"Not available", "利用できない"},
        {"Not installable", "インストール可能ではない"},
    });
    CheckSentences({{"Device not available.", "デバイスは利用できない。"},
                    {"Connection not valid.", "接続は有効ではない。"},
                    {"Image not big enough", "画像は十分に大きくない"}},
                   Plain());
}

// A question word follows the subject, which is the topic, with "be" and
// with "do" (whose past is kept); an "of" phrase goes before its noun.
TEST_F(JapaneseTransferGolden, QuestionWordsFollowTheSubject) {
    CheckSentences({
        {"Where is the file?", "ファイルはどこですか？"},
        {"Who is he?", "彼は誰ですか？"},
        {"What is this?", "これは何ですか？"},
        {"What is the name of the file?", "ファイルの名前は何ですか？"},
        {"Who is the owner of the file?", "ファイルの所有者は誰ですか？"},
        {"Where is the folder of the file?", "ファイルのフォルダーはどこですか？"},
        {"Why is the file empty?", "ファイルはなぜ空ですか？"},
        {"Did you save the file?", "あなたはファイルを保存しましたか？"},
        {"Where did you save the file?", "あなたはどこにファイルを保存しましたか？"},
        {"Why did the program stop?", "プログラムはなぜ止まりましたか？"},
        {"When does the program run?", "プログラムはいつ走りますか？"},
    });
}

// What a question asks about takes its particle: the object を (with "do"
// itself as する), the subject が; "which" before a noun is どの, and the
// subject of a yes/no question is its topic.
TEST_F(JapaneseTransferGolden, QuestionsGiveWhatTheyAskAboutItsParticle) {
    CheckSentences({
        {"What does the program do?", "プログラムは何をしますか？"},
        {"What did the program save?", "プログラムは何を保存しましたか？"},
        {"What did you save?", "あなたは何を保存しましたか？"},
        {"What happened?", "何が起こりましたか？"},
        {"Who deleted the file?", "誰がファイルを削除しましたか？"},
        {"Which file do you want to open?", "どのファイルを開きますか？"},
        {"Which file was deleted?", "どのファイルが削除されましたか？"},
        {"How do you want to save the file?", "どのようにファイルを保存しますか？"},
        {"Will the program start?", "プログラムは開始しますか？"},
        {"Can the program open the file?", "プログラムはファイルを開けますか？"},
        {"Does the file exist?", "ファイルは存在しますか？"},
        {"Did an error occur?", "エラーが発生しましたか？"},
    });
}

// "left" the side is 左, also in a compound; the verb keeps its own reading.
TEST_F(JapaneseTransferGolden, LeftTheSideIsHidari) {
    CheckSentences({
        {"Click the left button.", "左ボタンをクリックします。"},
        {"the left edge", "左端"},
        {"the left column", "左列"},
        {"He left.", "彼は出ました。"},
    });
}

// The idioms of program messages: "no" as なし after its noun, what failed
// before に失敗 (a sahen verb as its noun), what could not be done in the
// potential negative, placeholders kept as they are, the error that came up
// while doing something, menu items as menus name them, descriptions that
// begin with a third-person verb as statements, questions before an action
// without "you" and "want" (asking leave after "Are you sure"), and no
// sentence period after an ellipsis, dashes and hyphens kept.
TEST_F(JapaneseTransferGolden, ProgramMessagesUseTheirIdioms) {
    CheckSentences({
        {"No items", "アイテムなし"},
        {"Failed to save the document.", "ドキュメントの保存に失敗しました。"},
        {"Failed to create the layer", "レイヤーの作成に失敗しました"},
        {"Failed to open the file.", "ファイルを開けませんでした。"},
        {"Failed to connect to the server", "サーバーへの接続に失敗しました"},
        {"Could not open the file.", "ファイルを開けませんでした。"},
        {"Couldn't save the file.", "ファイルを保存できませんでした。"},
        {"Unable to open the file.", "ファイルを開けません。"},
        {"Unable to save the file", "ファイルを保存できません"},
        {"Cannot save the file.", "ファイルを保存できません。"},
        {"Could not open %s", "%s を開けませんでした"},
        {"Saved %d files.", "%d ファイルを保存しました。"},
        {"Cannot open {0}.", "{0} を開けません。"},
        {"File not found", "ファイルが見つかりません"},
        {"Unknown error", "不明なエラー"},
        {"Unsupported maximum value.", "未サポートの最大値です。"},
        {"makepackageview: bad argument!", "makepackageview :悪い引数です!"},
        {"You do not have permission to open the file.",
         "あなたはファイルを開く権限がありません。"},
        {"Object does not have this property.", "オブジェクトはこのプロパティがありません。"},
        {"Do you want to continue?", "続行しますか？"},
        {"Error creating object", "オブジェクトの作成時のエラー"},
        {"Error loading the file.", "ファイルを読み込む時のエラー。"},
        {"An error occurred while saving the file.", "ファイルの保存中にエラーが発生しました。"},
        {"Returns the value.", "値を返します。"},
        {"Specifies the width of the line.", "行の幅を指定します。"},
        {"Press the button.", "ボタンを押します。"},
        {"Do you want to save the changes?", "変更を保存しますか？"},
        {"Would you like to save the document?", "ドキュメントを保存しますか？"},
        {"Are you sure?", "よろしいですか？"},
        {"Please wait...", "お待ちください..."},
        {"Are you sure you want to quit?", "終了してもよろしいですか？"},
        {"Are you sure you want to delete the file?", "ファイルを削除してもよろしいですか？"},
        {"Are you sure you want to open all folders?",
         "すべてのフォルダーを開いてもよろしいですか？"},
        {"Delete the file?", "ファイルを削除しますか？"},
        {"Rotate the image?", "画像を回転しますか？"},
        {"Save the file...", "ファイルを保存..."},
        {"Save As...", "名前を付けて保存..."},
        {"Save As", "名前を付けて保存"},
        {"Select All", "すべて選択"},
        {"Delete All", "すべて削除"},
        {"Select all layers", "すべてのレイヤーを選択"},
        {"Save as HTML", "HTML として保存"},
        {"Libraries - Text", "ライブラリ - テキスト"},
        {"+- Sign", "+ - 符号"},
    });
}

// Subordinate clauses before the main clause, with the conjunction after them.
TEST_F(JapaneseTransferGolden, SubordinateClausesEndInTheirConjunction) {
    CheckSentences({
        {"In order to save the file, click the button.",
         "ファイルを保存するために、ボタンをクリックします。"},
        {"If the program stops, open the file.", "プログラムが止まったら、ファイルを開きます。"},
        {"Open the file if the program stops.", "プログラムが止まる場合、ファイルを開きます。"},
        {"Disable the effect if the output is large", "出力が大きい場合エフェクトを無効にする"},
        {"When the program stops, open the file.", "プログラムが止まるとき、ファイルを開きます。"},
        {"Save the file when closing the window.",
         "ウィンドウを閉じるときにファイルを保存します。"},
        {"Watch TV when eating bread.", "食パンを食べるときに TV を見ます。"},
        {"When the program is running, do not close the window.",
         "プログラムが走っているとき、ウィンドウを閉じないでください。"},
        {"Stop when the value is small", "値が小さいとき止まります"},
        {"An error occurred while saving the file.", "ファイルの保存中にエラーが発生しました。"},
        {"While the program runs, do not close the window.",
         "プログラムが走る間は、ウィンドウを閉じないでください。"},
        {"If the program stops, do not delete the file.",
         "プログラムが止まったら、ファイルを削除しないでください。"},
        {"Because the file is large, close the window.",
         "ファイルが大きいので、ウィンドウを閉じます。"},
        {"Although the file is small, close the window.",
         "ファイルが小さいけれども、ウィンドウを閉じます。"},
        {"Open the file because the program stopped.",
         "プログラムが止まったのでファイルを開きます。"},
        {"If set, this will replace the value.", "設定すると、これが値を置き換えます。"},
        {"Fill the shadow if set", "設定すると影を塗りつぶします"},
        {"Jump if longer", "長ければジャンプ"},
        {"If the file is large, close the window.", "ファイルが大きければ、ウィンドウを閉じます。"},
    });
}

// After a condition or a reason the main clause's subject is its topic with
// は; after とき what happens is new and keeps が, as does what is (not)
// found.
TEST_F(JapaneseTransferGolden, MainClauseSubjectAfterASubordinateClause) {
    CheckSentences({
        {"If the file is large, the program stops.",
         "ファイルが大きければ、プログラムは止まります。"},
        {"Because the file is large, the program stops.",
         "ファイルが大きいので、プログラムは止まります。"},
        {"The program stops if the file is not found.",
         "プログラムはファイルが見つからない場合、止まります。"},
        {"When the file is saved, the program stops.",
         "ファイルが保存されたとき、プログラムが止まります。"},
    });
}

// i-adjectives take い, no-adjectives and nouns の and others な before a
// noun; "be" after them is です.
TEST_F(JapaneseTransferGolden, AdjectivesTakeTheirEndings) {
    CheckSentences({
        {"a new file", "新しいファイル"},
        {"an old file", "古いファイル"},
        {"a small file", "小さいファイル"},
        {"The file is small.", "ファイルは小さいです。"},
        {"The file was small.", "ファイルは小さかったです。"},
        {"The file was empty.", "ファイルは空でした。"},
        {"a file that was small", "小さかったファイル"},
        {"The text is long!", "テキストは長いです!"},
        {"a valid file", "有効なファイル"},
        {"the current file", "現在のファイル"},
        {"a single path", "単一パス"},
        {"Default settings", "デフォルトの設定"},
        {"The file is valid.", "ファイルは有効です。"},
        {"The value is current.", "値は現在です。"},
        {"Show icons in menus:", "メニューにアイコンを表示:"},
        {"a constant value", "一定の値"},
        {"The value was constant.", "値は一定でした。"},
        {"Use a lossless format.", "損失のない形式を使用します。"},
        {"The night was moonless.", "夜間は月のなかったです。"},
        {"an unassigned value", "割り当てられていない値"},
        {"Undocumented options", "記録されていないオプション"},
    });
}

TEST_F(JapaneseTransferGolden, PlainStyleKeepsThePlainForms) {
    CheckSentences(
        {
            {"An error occurred.", "エラーが発生した。"},
            {"The program does not run.", "プログラムは走らない。"},
            {"You deleted the file.", "あなたはファイルを削除した。"},
            {"You did not delete the file.", "あなたはファイルを削除しなかった。"},
            {"The program did not run.", "プログラムは走らなかった。"},
            {"Do not delete the file.", "ファイルを削除しないでください。"},
            {"What does the program do?", "プログラムは何をするか？"},
            {"You do not have permission.", "あなたは権限がない。"},
        },
        Plain());
}

// The style's choice for "they" (41 "Any" to 44 "Combined") picks the
// pronoun's translation; "Any" keeps the person, as before the choice existed.
TEST_F(JapaneseTransferGolden, TheyFollowsTheStylesChoice) {
    struct TheyCase {
        std::uint32_t code;
        const char* english;
        const char* japanese;
    };
    for (const TheyCase& c : std::initializer_list<TheyCase>{
             {41, "They opened the file.", "彼らはファイルを開きました。"},
             {42, "They opened the file.", "彼らはファイルを開きました。"},
             {43, "They opened the file.", "それらはファイルを開きました。"},
             {44, "They opened the file.", "彼ら（それら）はファイルを開きました。"},
             {43, "They are large.", "それらは大きいです。"},
             {41, "The program deletes them.", "プログラムは彼らを削除します。"},
             {43, "The program deletes them.", "プログラムはそれらを削除します。"},
             {44, "The program deletes them.", "プログラムは彼ら（それら）を削除します。"},
         }) {
        std::string japanese;
        for (LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(c.english))) {
            ej::EJAnalysisSession& session = *result.session;
            if (session.chart.TokenCount() == 0) continue;
            session.settings.theyTranslation = ej::TheyTranslation::FromCode(c.code);
            japanese += ej::TreeTextToUtf8(ej::TranslateSentence(session, *english_, *transfer_,
                                                                 ej::TransferOptions(),
                                                                 ej::JapaneseOutputSettings())
                                               .japanese);
        }
        EXPECT_EQ(japanese, c.japanese) << c.code << " " << c.english;
    }
}

// A verb's form comes from the word the parse read, not from its spelling:
// "proceed" and "embed" end in -ed without being past forms, and "sent" is a
// past form without the ending. "singing" is sing's, "singeing" singe's.
TEST_F(JapaneseTransferGolden, VerbFormsComeFromTheParsedWord) {
    CheckSentences({
        {"He is singing a song.", "彼は歌を唄っています。"},
        {"The candle is singeing the paper.", "ろうそくは紙を焦がしています。"},
        {"How do you want to proceed?", "どのように続行しますか？"},
        {"Proceed.", "続行します。"},
        {"Embed the fonts.", "フォントを埋め込みます。"},
        {"He sent the files.", "彼はファイルを送信しました。"},
        {"The file was deleted.", "ファイルは削除されました。"},
    });
}

// A condition before a statement is ～と, before a request ～たら.
TEST_F(JapaneseTransferGolden, ConditionsBeforeAStatementTakeTo) {
    CheckSentences({
        {"If the user presses the button, the file is saved.",
         "ユーザーがボタンを押すと、ファイルは保存されます。"},
        {"If you delete the file, the program stops.",
         "ファイルを削除すると、プログラムは止まります。"},
        {"If the user closes the window, open the file.",
         "ユーザーがウィンドウを閉じたら、ファイルを開きます。"},
    });
}

// "can be" with an adjective or a noun says what may be so under automatic
// choice, "cannot be" what is not allowed; the style's renderings for them
// hold for adjectives too.
TEST_F(JapaneseTransferGolden, CanBeWithAnAdjectiveOrANoun) {
    CheckSentences({
        {"The file can be large.", "ファイルは大きい場合があります。"},
        {"It can be a folder.", "フォルダーである場合があります。"},
        {"The value can be empty.", "値は空である場合があります。"},
    });
    CheckSentences({
        {"The value cannot be empty.", "値は空ではいけません。"},
        {"The file cannot be large.", "ファイルは大きくてはいけません。"},
    });
    // AuxVerbCannotbe "hazunai", then "dekinai".
    CheckSentences({{"The file cannot be large.", "ファイルは大きいはずがありません。"}},
                   Choosing({{6, 1}}));
    CheckSentences({{"The value cannot be empty.", "値は空であることはできません。"}},
                   Choosing({{6, 2}}));
    // AuxVerbCanbe "kamo".
    CheckSentences(
        {
            {"The file can be large.", "ファイルは大きいかもしれません。"},
            {"It can be a folder.", "フォルダーであるかもしれません。"},
        },
        Choosing({{3, 2}, {4, 3}}));
}

// "have to" is an obligation as "must" is, in its own tense. "You must X" is
// a request only under automatic choice; a rendering the style names for
// "must" is kept, and is not one "have to" takes.
TEST_F(JapaneseTransferGolden, HaveToAndMustFollowTheStyle) {
    CheckSentences({
        {"The user has to restart the program.",
         "ユーザーはプログラムを再起動しなければなりません。"},
        {"You have to enter a name.", "名前を入力してください。"},
        {"You must save the file.", "ファイルを保存してください。"},
        {"The user had to restart the program.",
         "ユーザーはプログラムを再起動しなければなりませんでした。"},
    });
    // AuxVerbMust "naranai", then "ikenai".
    CheckSentences({{"You must save the file.", "あなたはファイルを保存しなければなりません。"}},
                   Choosing({{19, 1}}));
    CheckSentences(
        {
            {"You must save the file.", "あなたはファイルを保存しなければいけません。"},
            {"The user has to restart the program.",
             "ユーザーはプログラムを再起動しなければなりません。"},
        },
        Choosing({{19, 2}}));
}

// A person who does what a passive says is によって; a tool or a means
// keeps で.
TEST_F(JapaneseTransferGolden, PassiveAgentsTakeNiyotte) {
    CheckSentences({
        {"The file was deleted by the user.", "ファイルはユーザーによって削除されました。"},
        {"The file was deleted by an administrator.", "ファイルは管理人によって削除されました。"},
        {"The file was created by the program.", "ファイルはプログラムで作成されました。"},
    });
}

// "his" and "her" keep the person who owns the thing; "your", "its" and
// "their" are left out as the owner is plain from the message.
TEST_F(JapaneseTransferGolden, PossessivesKeepThePersonWhoOwns) {
    CheckSentences({
        {"His name is long.", "彼の名前は長いです。"},
        {"Her file was deleted.", "彼女のファイルは削除されました。"},
        {"Save your changes.", "変更を保存します。"},
        {"Their names are long.", "名前は長いです。"},
        {"Open its window.", "ウィンドウを開きます。"},
    });
}

// A verb of giving or telling with two objects: whom it goes to takes に,
// what goes keeps を; two nouns after another verb stay as they were.
TEST_F(JapaneseTransferGolden, DoubleObjectsGiveTheFirstNi) {
    CheckSentences({
        {"I gave them the file.", "彼らにファイルを与えました。"},
        {"I gave the user the file.", "ユーザーにファイルを与えました。"},
        {"Send the user a message.", "ユーザーにメッセージを送信します。"},
        {"Ask us a question.", "私たちに問題を尋ねます。"},
        {"Open the file.", "ファイルを開きます。"},
    });
}

// What failed, or what was being done when an error came up, is named by the
// verb's own dictionary form, whatever its class, or by a sahen verb's noun.
TEST_F(JapaneseTransferGolden, FailuresAndErrorsNameWhatWasBeingDone) {
    CheckSentences({
        {"Failed to send the file.", "ファイルの送信に失敗しました。"},
        {"Failed to read the file.", "ファイルを読むのに失敗しました。"},
        {"Failed to save the document.", "ドキュメントの保存に失敗しました。"},
        {"Failed to rename the file.", "ファイルの名前の変更に失敗しました。"},
        {"Error opening the file", "ファイルを開く時のエラー"},
        {"Error reading the file.", "ファイルを読む時のエラー。"},
        {"Error writing the output file.", "出力ファイルを書き込む時のエラー。"},
        {"Error calling the function", "関数を呼び出す時のエラー"},
        {"Error saving the document", "ドキュメントの保存時のエラー"},
        {"Error saving configuration file", "設定ファイルの保存時のエラー"},
        {"Error sending mail", "メールの送信時のエラー"},
    });
}

// Numbers, counters, ordinals and dates the tables above leave out: 兆,
// nouns that count themselves, ordinals past the third, a date written day
// first and a month with its year.
TEST_F(JapaneseTransferGolden, NumbersAndDatesBeyondTheCommonOnes) {
    CheckSentences({
        {"one trillion files", "一兆ファイル"},
        {"ten trillion files", "十兆ファイル"},
        {"three minutes", "3分"},
        {"three months", "3か月"},
        {"four years", "4年"},
        {"two people", "2人"},
        {"Click the fourth button.", "4番目のボタンをクリックします。"},
        {"Open the tenth file.", "10番目のファイルを開きます。"},
        {"17 December 2026", "2026年12月17日"},
        {"He left on 7 May 2026.", "彼は2026年5月7日に出ました。"},
        {"December 2026", "2026年12月"},
        {"the 3rd item", "3番目のアイテム"},
    });
}

// A noun followed by "that you ...", "where you can ..." or "you want to ..."
// has a relative clause: it comes before the noun in its plain form, with
// neither あなた nor ということ or どこ.
TEST_F(JapaneseTransferGolden, RelativeClausesAboutTheReaderComeBeforeTheirNoun) {
    CheckSentences({
        {"Select the style that you want to use.", "使用するスタイルを選択します。"},
        {"Enter the text that you want to add.", "追加するテキストを入力します。"},
        {"Select the files that you can delete.", "削除できるファイルを選択します。"},
        {"Opens a window where you can change the settings.",
         "設定を変更できるウィンドウを開きます。"},
        {"Select the folder where you can save files.",
         "ファイルを保存できるフォルダーを選択します。"},
        {"Choose the file you want to open.", "開くファイルを選択します。"},
        {"The folder you selected is empty.", "選択したフォルダーは空です。"},
    });
}

// A typographic apostrophe reads as a straight one: contracted verbs, "n't"
// and the possessive.
// Headings in title case capitalise common words: no English is repeated
// for them, while a capitalised phrase in running text keeps it.
TEST_F(JapaneseTransferGolden, TitleCaseHeadingsRepeatNoEnglish) {
    CheckSentences({
        {"Open in New Window", "新しいウィンドウで開く"},
        {"Select a Slide Design", "スライドデザインの選択"},
        {"Choose a custom File Manager", "カスタムファイルマネージャー(File Manager) を選択します"},
    });
}

// Dictionaries spell some English words in full-width letters: the
// English is written as it is, and other full-width letters and digits in
// half width.
TEST_F(JapaneseTransferGolden, FullWidthLettersAndDigitsAreWrittenInHalfWidth) {
    CheckSentences({
        {"HTTP proxy:", "HTTP プロキシ:"},
        {"Java Programming Language", "Java プログラミング言語"},
        {"Hexadecimal color", "16進数の色"},
    });
}

// "with" before the verb's object names what the action is done with (で),
// but is と for verbs of doing something together.
TEST_F(JapaneseTransferGolden, WithBeforeTheObjectIsDe) {
    CheckSentences({
        {"Fill the shape with a color", "色でシェイプを塗りつぶします"},
        {"Rotate the canvas with scroll wheel", "スクロールホイールでキャンバスを回転します"},
        // Verbs of doing something together keep と.
        {"Share this spreadsheet with other users", "他のユーザーとこの表計算を共有します"},
        {"Intersect path with selection", "選択範囲とパスを交差させます"},
    });
}

// Adjectives of direction, extent and kind make a compound with the noun
// right after them; before another adjective they keep の.
TEST_F(JapaneseTransferGolden, KanjiAdjectivesMakeCompounds) {
    CheckSentences({
        {"Vertical radius of rounded corners", "丸い角の垂直半径"},
        {"Linear gradient", "線形グラデーション"},
        {"Maximum value", "最大値"},
        {"Align Visible Layers", "可視レイヤーを揃える"},
        {"Irregular vertical dark stripes", "変則的な垂直の暗いストライプ"},
    });
}

// "Go" and "Switch" read as nouns before "to" are commands.
TEST_F(JapaneseTransferGolden, GoToAndSwitchToAreCommands) {
    CheckSentences({
        {"Go to directory", "ディレクトリへ移動"},
        {"Go to the index page", "索引ページへ移動"},
        {"Switch to binary", "二進に切り替え"},
        // A noun of action after a phrase with "to" as a title is a command;
        // another noun there is what is converted, and running text keeps への.
        {"Reset to Default", "デフォルトにリセット"},
        {"Export to JPEG", "JPEG にエクスポート"},
        {"Path to mesh", "パスをメッシュに"},
        {"The link to the file is broken.", "ファイルへのリンクは壊されます。"},
    });
}

// "in" read as an adjective is never ナウな: it goes.
TEST_F(JapaneseTransferGolden, InReadAsAnAdjectiveGoes) {
    CheckSentences({
        {"hidden in definitions", "非表示の定義"},
        {"New in repository", "新しいリポジトリ"},
    });
}

// "one or more" before a noun is one determiner.
TEST_F(JapaneseTransferGolden, OneOrMoreIsOneDeterminer) {
    CheckSentences({
        {"Create one or more paths from a bitmap", "ビットマップから1つ以上のパスを作成します"},
    });
}

// "empty" is 空, a noun: の before its noun, です after "be".
TEST_F(JapaneseTransferGolden, EmptyTakesNo) {
    CheckSentences({
        {"Remove empty borders from the image", "画像から空の境界線を削除します"},
        {"The list is empty.", "リストは空です。"},
    });
}

// A corner is one word, the side first.
TEST_F(JapaneseTransferGolden, CornersAreOneWordSideFirst) {
    CheckSentences({
        {"Lower left", "左下"},
        {"Top left corner", "左上角"},
        {"Bottom right", "右下"},
    });
}

// "right" before a noun of place is 右; elsewhere it stays 正しい.
TEST_F(JapaneseTransferGolden, RightBeforeANounOfPlaceIsTheSide) {
    CheckSentences({
        {"Display Right Margin", "右マージンを表示"},
        {"Right Arrow", "右矢印"},
        {"Enter the right password.", "正しいパスワードを入力します。"},
    });
}

// "Clear" at the start of a title is the command; as a predicate it stays
// an adjective.
TEST_F(JapaneseTransferGolden, ClearAtTheStartOfATitleIsTheCommand) {
    CheckSentences({
        {"Clear history", "履歴をクリア"},
        {"Clear Undo History", "アンドゥ履歴のクリア"},
        {"The water is clear.", "水はクリアです。"},
    });
}

// Where "to" sends an object, what "as" makes it and a particle of direction
// stay between the object and the verb, the last with the phrase it ends
// ("out of the object"); "in", "on", "from" and a stranded
// preposition go before the object ("in" as で where one looks up or
// searches), and phrasal verbs and "as well" keep their readings.
TEST_F(JapaneseTransferGolden, ToAndAsFollowTheObject) {
    CheckSentences({
        {"Convert the image to grayscale", "画像をグレースケールに変換します"},
        {"Copy result to clipboard", "結果をクリップボードにコピーします"},
        {"Open Brush as Image", "ブラシを画像として開く"},
        {"Show icons in menu", "メニューにアイコンを表示します"},
        {"Move path down", "パスを下へ移動"},
        {"move cursor out of object", "カーソルをオブジェクトの外へ移動します"},
        {"The format to display numbers in", "数を表示する形式"},
        {"Look up the word in the dictionary.", "辞書で単語を調べます。"},
        {"Search text in the tree", "ツリーでテキストを検索します"},
        {"Remove the file as well.", "またファイルを削除します。"},
    });
}

// "Out of" a range or gamut is 外 after the noun, not "out" as a noun (死);
// a verb moving its object out of a place keeps の外へ after the object, and
// "out" and "in" on their own are アウト and イン.
TEST_F(JapaneseTransferGolden, OutOfIsOutsideAPlace) {
    CheckSentences({
        {"The value is out of range.", "値は範囲外です。"},
        {"Red (Out of Gamut)", "赤(色域外)"},
        {"move cursor out of object", "カーソルをオブジェクトの外へ移動します"},
        {"Fade out", "フェードアウト"},
        {"Zoom in or out", "ズームインまたはアウト"},
    });
}

// "Click", "drag" and "use" before a to-infinitive come first in the te-form,
// or as a noun as a label before a colon; an infinitive in the object, or
// after other verbs, stays before its verb.
TEST_F(JapaneseTransferGolden, ClickToAndUseToComeFirstInTheTeForm) {
    CheckSentences({
        {"Click to add a control point", "クリックしてコントロールポイントを追加します"},
        {"Drag to move the rectangle", "ドラッグして矩形を移動します"},
        {"Click here.", "ここをクリックします。"},
        {"Click-Drag to rotate", "クリック - ドラッグ:回転"},
        {"Double-click to add an Image", "ダブルクリック:画像を追加"},
        {"Use this option to enable the feature.", "このオプションを使用して機能を有効にします。"},
        {"Click the outline style that you want to use.",
         "使用するアウトラインスタイルをクリックします。"},
        {"Failed to save the document", "ドキュメントの保存に失敗しました"},
        {"Select file to open", "開くファイルを選択します"},
    });
}

// A heading in title case names its action: a sahen verb's object takes の;
// the same words in sentence case, and other verbs, keep the command. A noun
// naming what an activity gives or works with makes a compound with it, but
// not after a verb that makes or removes its object (Add Tool); a participle
// describes its noun in either case.
TEST_F(JapaneseTransferGolden, TitleCaseHeadingsNameTheAction) {
    CheckSentences({
        {"Search Results", "検索結果"},
        {"Installed Files", "インストール済みファイル"},
        {"Selected Package", "選択されたパッケージ"},
        {"Installed packages", "インストール済みパッケージ"},
        {"Import Options", "インポートオプション"},
        {"Move Tool", "移動ツール"},
        {"Search results", "結果を検索"},
        {"Add Tool", "ツールの追加"},
        {"Delete Options", "オプションの削除"},
        {"Delete Area", "領域の削除"},
        {"Delete area", "領域を削除"},
        {"Delete selected objects", "選択したオブジェクトを削除"},
        {"Enable Snapping", "スナップを有効にする"},
        {"Open Image", "画像を開く"},
    });
}

// "About" at the start of a title says what the title tells about.
TEST_F(JapaneseTransferGolden, AboutTitlesTellWhatTheyAreAbout) {
    CheckSentences({
        {"About Calculator", "電卓について"},
        {"About Document Viewer", "ドキュメントビューアーについて"},
        {"About this application", "このアプリケーションについて"},
    });
}

// "only" before a noun phrase without a determiner is のみ after it; "the
// only" keeps 唯一の.
TEST_F(JapaneseTransferGolden, OnlyBeforeABareNounIsNomiAfterIt) {
    CheckSentences({
        {"Text Only", "テキストのみ"},
        {"Only foreground", "前景のみ"},
        {"Use only perimeter", "周囲長のみを使用"},
        {"the only way", "唯一の方法"},
    });
}

// "only" before a verb phrase is のみ after the phrase's object or
// prepositional phrase.
TEST_F(JapaneseTransferGolden, OnlyBeforeAVerbPhraseFollowsItsFirstPhrase) {
    CheckSentences({
        {"Download package files only", "パッケージファイルのみをダウンロードします"},
        {"Can only save drawables!", "描画対象のみを保存できます!"},
        {"Flame works only on RGB drawables.", "RGB 描画対象にのみ作業を叩きます。"},
    });
}

// "selected" before a noun is the active past; a selected thing after "be"
// keeps the passive, of the state it is in.
TEST_F(JapaneseTransferGolden, SelectedBeforeANounIsTheActivePast) {
    CheckSentences({
        {"Delete the selected layers", "選択したレイヤーを削除します"},
        {"The layer is selected.", "レイヤーは選択されています。"},
    });
}

// "using" after a verb's object says how the action is done: the te-form;
// the progressive stays.
TEST_F(JapaneseTransferGolden, UsingAfterAnObjectIsTheTeForm) {
    CheckSentences({
        {"Enhance contrast using the Retinex method",
         "レティネックス方式を使用してコントラストを強調します"},
        {"Colorize image using a sample image as a guide",
         "サンプル画像をガイドとして使用して画像を着色します"},
        {"The program is using memory.", "プログラムはメモリを使用しています。"},
    });
}

// An -ing form of a sahen verb right before its noun makes a compound.
TEST_F(JapaneseTransferGolden, SahenIngFormsBeforeANounMakeCompounds) {
    CheckSentences({
        {"Show or hide the snapping controls", "スナップコントロールの表示/非表示を切り替えます"},
        {"Simple posterizing effect", "シンプルなポスタライズエフェクト"},
        {"Loading the file", "ファイルを読み込んでいます"},
    });
}

// Words whose first reading was a sense program texts do not mean: the noun
// using, the noun make (a brand), bounding as a verb, gimp, complex numbers,
// a hanging, a screen's verb, the noun notes before a noun (the verb keeps
// its command), major as the chief one of its kind.
TEST_F(JapaneseTransferGolden, WordsOfProgramTextsReadInTheSenseTheyMeanThere) {
    CheckSentences({
        {"Bend the image using two control curves",
         "2つのコントロールカーブを使用して画像を曲げます"},
        {"Using Paths", "パスを使用しています"},
        {"Make star", "星を作る"},
        {"Bounding box corner", "境界枠角"},
        {"Use Gimp Guides", "Gimp ガイドを使用"},
        {"Expression Too Complex.", "あまりにも複雑な式。"},
        {"Remember password", "パスワードを記憶"},
        {"Hanging Indent", "ぶら下げインデント"},
        {"Move to Screen", "画面に移動"},
        {"Notes View", "ノート表示"},
        {"Notes background", "ノート背景"},
        {"Note the following:", "以下を記す:"},
        {"Major interval", "主な間隔"},
    });
}

// A plural ending in parentheses after a noun goes.
TEST_F(JapaneseTransferGolden, ParenthesisedPluralEndingsGo) {
    CheckSentences({
        {"Delete selected object(s)", "選択したオブジェクトを削除します"},
        {"Add random noise to selected bitmap(s)",
         "ランダムなノイズを選択したビットマップに追加します"},
    });
}

// "it" as an object is left out, as a subject too.
TEST_F(JapaneseTransferGolden, ItAsAnObjectIsLeftOut) {
    CheckSentences({
        {"Run it after", "後に実行"},
        {"Force dithering or disables it", "ディザリングを強制または無効にする"},
        {"It is saved.", "保存されます。"},
    });
}

// A sahen verb before "or" is written as its noun.
TEST_F(JapaneseTransferGolden, SahenVerbBeforeOrIsItsNoun) {
    CheckSentences({
        {"Show or hide guides", "ガイドの表示/非表示を切り替えます"},
        {"Hides or shows the data source browser.",
         "データソースブラウザーの表示/非表示を切り替えます。"},
        {"Reduce or remove antialiasing around shapes",
         "シェイプの周囲にアンチエイリアスを減らしまたは削除します"},
    });
}

// A comma before the last conjunction of a list: the list parses, and と
// joins the last two items alone; または keeps its comma.
TEST_F(JapaneseTransferGolden, CommaBeforeTheLastConjunctionOfAList) {
    CheckSentences({
        {"Count the number of lines, words, and characters", "行、単語と文字の数を数えます"},
        {"Delete selected items, nodes, or text.",
         "選択したアイテム、ノード、またはテキストを削除します。"},
        {"Search commands by keyword, and run them",
         "キーワードでコマンドを検索して彼らを実行します"},
    });
}

// Acronyms in running text stay as they are; a capitalised word that is no
// noun is still translated.
TEST_F(JapaneseTransferGolden, AcronymsAreKeptInRunningText) {
    CheckSentences({
        {"Error in GIMP brush pipe file.", "GIMP ブラシパイプファイルのエラー。"},
        {"Assign ICC Color Profile", "ICC カラープロファイルを割り当てる"},
        {"Do NOT remove the file", "ファイルを削除しない"},
        // A name whose words are all written in English is not repeated.
        {"Use the CPU IDLE mode", "CPU IDLE モードを使用します"},
    });
}

TEST_F(JapaneseTransferGolden, TypographicApostrophesReadAsStraightOnes) {
    CheckSentences({
        {"It’s the user’s file.", "ユーザーのファイルです。"},
        {"Don’t move the file.", "ファイルを移動しないでください。"},
        {"We’re sure.", "確かです。"},
    });
}

// An adjective of having a thing (rimmed, tongued) is its noun with がある,
// before a noun and as the predicate alike.
TEST_F(JapaneseTransferGolden, HavingAdjectivesTakeTheirNounWithAru) {
    CheckSentences({
        {"A tongued shoe.", "舌がある靴。"},
        {"The cups were rimmed.", "カップは縁がありました。"},
        {"A rimmed glass.", "縁があるガラス。"},
    });
}

// An un- -able adjective of a verb without a suru noun takes the verb's
// negative potential, which inflects as an adjective in ない.
TEST_F(JapaneseTransferGolden, UnAbleAdjectivesTakeTheNegativePotential) {
    CheckSentences({
        {"The water is undrinkable.", "水は飲めないです。"},
        {"The water was undrinkable.", "水は飲めなかったです。"},
    });
}

// "there is" says that its noun phrase exists: ある with が, negative after
// "no", "nothing" or "not", in the sentence's tense and style.
TEST_F(JapaneseTransferGolden, ThereIsSaysSomethingExists) {
    CheckSentences({
        {"There is a problem.", "問題があります。"},
        {"There are no files.", "ファイルがありません。"},
        {"There was an error.", "エラーがありました。"},
        {"There were no errors.", "エラーがありませんでした。"},
        {"There's a selection.", "選択範囲があります。"},
        {"If there is a problem, stop.", "問題がある場合、止まります。"},
        {"There is no layer to move.", "移動するレイヤーがありません。"},
        {"There is not enough space.", "十分なスペースがありません。"},
        {"If there is not enough space, stop.", "十分なスペースがない場合、止まります。"},
    });
    CheckSentences(
        {
            {"There is a problem.", "問題がある。"},
            {"There are no files.", "ファイルがない。"},
            {"There was an error.", "エラーがあった。"},
        },
        Plain());
}

// The causative's clause subject takes を or に whatever particle the tree
// gave it; "have" makes a causative only in a command.
TEST_F(JapaneseTransferGolden, CausativesWithHaveAndObjectivePronouns) {
    CheckSentences({
        {"Have the user wait.", "ユーザーを待たせてください。"},
        {"Have the user save the file.", "ユーザーにファイルを保存させてください。"},
        {"Make them wait.", "彼らを待たせてください。"},
        {"Objects have the same fill.", "オブジェクトは同じフィルを持っています。"},
    });
}

// The golden sentences with a user's adjectives whose translations are verbs
// (舌のある, 雇える) before the default dictionary: no default reading has one.
class VerbAdjectiveGolden : public JapaneseTransferGolden {
  protected:
    static void SetUpTestSuite() {
        JapaneseTransferGolden::SetUpTestSuite();
        ej::Dictionary_EX words;
        words.CreateTemporary();
        words.rep()->SetNumber(100);
        AddAdjective(words, "tonguey", ej::TreeTextFromUtf8("舌") + "noar", "VCr");
        AddAdjective(words, "hireable", ej::TreeTextFromUtf8("雇") + "e", "VV");
        win32::UniqueFd fd(::open(DefaultDictionaryPathInBuild().c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(fd);
        delete driver_;
        driver_ = new LexicalChartDriver(std::vector<ej::Dictionary_EX>{
            words, ej::CreateCompiled50(std::move(fd), DefaultDictionaryPathInBuild().string())});
    }
    // The translation is the verb's stem in the internal code.
    static void AddAdjective(const ej::Dictionary_EX& words, const std::string& headword,
                             const std::string& stem, std::string_view verbClass) {
        const ej::FinePOS_EX reading = GetOrAddEntry(words, headword).AddFinePOS();
        reading.rep().SetPOSCode(reading.key(),
                                 static_cast<std::uint16_t>(ej::RequiredCategory("ADJ")));
        reading.rep().SetFeatureStrings(reading.key(), {"00000000000_____________", "", ""});
        const ej::Paraphrase_EX translation = reading.AddParaphrase();
        translation.rep().SetParaphraseText(translation.key(), stem);
        translation.rep().SetJapaneseConjugationClass(translation.key(),
                                                      ej::FindJapaneseSymbol(verbClass));
    }
};

// Such an adjective is written as its verb: the dictionary form before a
// noun, the verb as the predicate in place of "be".
TEST_F(VerbAdjectiveGolden, AdjectivesTranslatedAsVerbsConjugateAsTheVerb) {
    CheckSentences({
        {"A tonguey shoe.", "舌のある靴。"},
        {"The shoe is tonguey.", "靴は舌のあります。"},
        {"A hireable user.", "雇えるユーザー。"},
        {"The user is hireable.", "ユーザーは雇えます。"},
        {"The user was hireable.", "ユーザーは雇えました。"},
        {"The shoe was tonguey.", "靴は舌のありました。"},
        {"The user is not hireable.", "ユーザーは雇えません。"},
        {"Is the user hireable?", "ユーザーは雇えますか？"},
        {"A user that is hireable.", "雇えるユーザー。"},
    });
    CheckSentences(
        {
            {"The shoe is tonguey.", "靴は舌のある。"},
            {"The user is hireable.", "ユーザーは雇える。"},
            {"The user was hireable.", "ユーザーは雇えた。"},
        },
        Plain());
}

// The compounds of program texts are words of their own, not their parts
// joined (ファイル名, not ファイル名前), in the singular and the plural.
TEST_F(JapaneseTransferGolden, CompoundNounsOfProgramTextsTranslateAsOneWord) {
    CheckSentences({
        {"Enter a file name.", "ファイル名を入力します。"},
        {"The file names are too long.", "ファイル名が長すぎます。"},
        {"Show the status bar", "ステータスバーを表示します"},
        {"Invalid regular expression", "無効な正規表現"},
        {"Insert a page break before the table.", "テーブルの前に改ページを挿入します。"},
        {"Enter your user name and password.", "ユーザー名とパスワードを入力します。"},
        {"Could not connect to the mail server.", "メールサーバーに接続できませんでした。"},
    });
}

// Phrasal verbs take the translation of the whole phrase ("log out" is
// ログアウト, not 落ちる), and common words the one program texts use.
TEST_F(JapaneseTransferGolden, PhrasalVerbsAndCommonWordsTakeTheSoftwareTranslation) {
    CheckSentences({
        {"Are you sure you want to log out?", "ログアウトしてもよろしいですか？"},
        {"Log out", "ログアウト"},
        {"Set up the printer.", "プリンターを設定します。"},
        {"Use the default settings.", "デフォルトの設定を使用します。"},
        {"Delete the table?", "テーブルを削除しますか？"},
        {"Place the image in the center.", "中央に画像を置きます。"},
        {"The image is too light.", "画像が明るすぎます。"},
        {"This format is not supported.", "この形式はサポートされていません。"},
        {"Supports multiple files.", "複数のファイルをサポートします。"},
    });
}

// "Is there …?" asks whether something exists, with ある in the style's
// question form; "any" goes. An adverb after "there is" goes before ある.
TEST_F(JapaneseTransferGolden, IsThereAsksWhetherSomethingExists) {
    CheckSentences({
        {"Is there a problem?", "問題がありますか？"},
        {"Are there any files?", "ファイルがありますか？"},
        {"Was there an error?", "エラーがありましたか？"},
        {"There is already a target with this name.", "この名前のターゲットがすでにあります。"},
    });
    CheckSentences(
        {
            {"Is there a problem?", "問題があるか？"},
            {"Was there an error?", "エラーがあったか？"},
        },
        Plain());
}

// A past or participle spelled as its base: a passive after "be", a past
// after a subject, and a command before its object.
TEST_F(JapaneseTransferGolden, PastsSpelledAsTheirBase) {
    CheckSentences({
        {"The value was set.", "値は設定されました。"},
        {"The file was read.", "ファイルは読まれました。"},
        {"He put the file in the folder.", "彼はフォルダーにファイルを置きました。"},
        {"Set export area", "エクスポート領域を設定"},
        {"Symbol set", "記号セット"},
    });
}

// An -able adjective of a verb without a suru noun is the verb's potential
// (employable: 雇える); one of a suru verb is its noun with 可能, WordNet's
// adjective or not (editable, uneditable).
TEST_F(JapaneseTransferGolden, AbleAdjectivesTakeThePotentialOrKanou) {
    CheckSentences({
        {"The user is employable.", "ユーザーは雇えます。"},
        {"An employable user.", "雇えるユーザー。"},
        {"The file is editable.", "ファイルは編集可能です。"},
        {"The layer is not editable.", "レイヤーは編集可能ではありません。"},
        {"The file is uneditable.", "ファイルは編集不可能です。"},
    });
}

// Words of program texts that WordNet lacks take the translations that EDICT
// glosses them with.
TEST_F(JapaneseTransferGolden, WordsOnlyEdictGlossesAreTranslated) {
    CheckSentences({
        {"Show the toolbar.", "ツールバーを表示します。"},
        {"Install the plugin.", "プラグインをインストールします。"},
        {"Enter a keyword.", "キーワードを入力します。"},
    });
}

}  // namespace

// An -ing verb phrase used as a noun is named by the verb's noun (a sahen
// verb) or by its plain form, never as something going on (ている).
TEST_F(JapaneseTransferGolden, GerundsAreNamedByANoun) {
    CheckSentences({
        {"Stop checking the disk.", "ディスクの確認を止めます。"},
        {"Close the window before opening the file.", "ファイルを開く前にウィンドウを閉じます。"},
        {"Opens a dialog for selecting a file.", "ファイルの選択のダイアログを開きます。"},
        {"Applying changes...", "変更を適用しています..."},
        {"Creating new connector", "新しいコネクターを作成しています"},
        {"Saving the file failed.", "ファイルの保存に失敗しました。"},
    });
}

// A clause whose subject has "no" is negated, its subject without なし; a
// title with "no" keeps it, and one with a full stop says there is none.
TEST_F(JapaneseTransferGolden, NoBeforeTheSubjectNegatesTheClause) {
    CheckSentences({
        {"No file was specified.", "ファイルが指定されていません。"},
        {"No matches were found.", "一致が見つかりませんでした。"},
        {"No document selected", "ドキュメントが選択されていません"},
        {"No solution exists!", "解決方法が存在しません!"},
        {"No items", "アイテムなし"},
        {"No current layer.", "現在のレイヤーはありません。"},
    });
}

// A particle after a verb phrase says where it moves, before the verb; a
// sentence with a full stop is likelier a command than a noun phrase.
TEST_F(JapaneseTransferGolden, ParticlesAndCommandsWithAFullStop) {
    CheckSentences({
        {"Move the file up.", "ファイルを上へ移動します。"},
        {"Type your name.", "名前を入力します。"},
    });
}

// An adjective with a complement modifies no noun before it ("Unable to
// open" is no modifier of "help file", "number of" no comparative of
// "numb").
TEST_F(JapaneseTransferGolden, AdjectivesWithAComplementModifyNoNounBeforeThem) {
    CheckSentences({
        {"Unable to open help file", "ヘルプファイルを開けません"},
        {"The number of failures in the trial range.", "試行範囲の落第数。"},
    });
}

// A verb phrase in the third person's present without a final stop says
// what a command or a function does: a statement with its subject left out,
// ending in です/ます and a full stop. A command of four words or more in a
// sentence's case describes what it does too, ending in ます without the
// stop; a shorter one, one in title case and the plain style keep a title's
// form.
TEST_F(JapaneseTransferGolden, DescriptionsInTheThirdPersonAreStatements) {
    CheckSentences({
        {"Returns the sum of the values", "値の和を返します。"},
        {"Opens a file", "ファイルを開きます。"},
        {"Open a file", "ファイルを開く"},
        {"Add a grid to the image", "グリッドを画像に追加します"},
        {"Open the selected file", "選択したファイルを開きます"},
        {"Show grid", "グリッドを表示"},
        {"Open Image File", "画像ファイルを開く"},
    });
    CheckSentences({{"Add a grid to the image", "グリッドを画像に追加"}}, Plain());
}

// The first word's capital is the sentence's: a word the dictionary writes
// in lower case is no name there ("Align" is a verb, "AutoCorrect" a noun),
// while a word with a capital inside that no dictionary reads stays a name.
TEST_F(JapaneseTransferGolden, TheFirstWordsCapitalMakesNoName) {
    CheckSentences({
        {"Align to top edge", "上端に揃えます"},
        {"Remove from address", "アドレスから削除"},
        {"PhotoRec completed.", "PhotoRec は完了しました。"},
        {"AutoCorrect completed.", "オートコレクトは完了しました。"},
    });
}

// A noun phrase and a colon before a sentence label it: the label keeps its
// noun reading and the sentence after it is translated as it stands alone.
TEST_F(JapaneseTransferGolden, LabelsBeforeASentence) {
    CheckSentences({
        {"Display Mode: Outline", "表示モード:アウトライン"},
        {"Star: Change spoke ratio", "星:スポーク比を変更します"},
    });
}

// A participle with an adverb before it modifies the noun after it, the
// adverb first (自動的に挿入された).
TEST_F(JapaneseTransferGolden, ParticiplesWithAnAdverbBeforeANoun) {
    CheckSentences({
        {"Export automatically inserted blank pages",
         "自動的に挿入された空白ページをエクスポートします"},
    });
}

// "be" before a participle is the passive of a verb that has one, not the
// participle of an intransitive reading; "found" after "be" is what turns up
// (見つかる); a passive infinitive says what is to be done, in the present.
TEST_F(JapaneseTransferGolden, PassivesOfTransitiveVerbs) {
    CheckSentences({
        {"The file was converted.", "ファイルは変換されました。"},
        {"The specified file was not found.", "指定されたファイルが見つかりませんでした。"},
        {"The value to be converted.", "変換する値。"},
        {"The specified template could not be found.",
         "指定されたテンプレートは見つかりませんでした。"},
        {"Could not find the certificate.", "証明書が見つかりませんでした。"},
    });
}

// Two verb phrases joined by "and": the first verb takes its te-form, as と
// after a verb would read as a condition; nouns keep と.
TEST_F(JapaneseTransferGolden, VerbPhrasesJoinedByAnd) {
    CheckSentences({
        {"Add handles and transform the image", "ハンドルを追加して画像を変形します"},
        {"Closes dialog and discards all changes.", "ダイアログを閉じてすべての変更を破棄します。"},
        {"Select files and folders", "ファイルとフォルダーを選択します"},
    });
}

// "not" and an adjective without "be" stand as a title: the adjective's
// plain negative; a participle says the action has not been done.
TEST_F(JapaneseTransferGolden, NotBeforeAnAdjectiveTitle) {
    CheckSentences({
        {"Not Opaque", "不透明ではない"},
        {"Not equal", "等しくない"},
        {"Not installed", "インストールされていない"},
        {"Not selected", "選択されていない"},
    });
}

// "whether" before a to-infinitive: the infinitive's verb phrase with かどうか
// before the verb it completes.
TEST_F(JapaneseTransferGolden, WhetherBeforeAnInfinitive) {
    CheckSentences({
        {"Specifies whether to display the grid.", "グリッドを表示するかどうかを指定します。"},
    });
}

// An ordinal in digits before a noun counts its place, with の.
TEST_F(JapaneseTransferGolden, OrdinalsInDigitsBeforeANoun) {
    CheckSentences({
        {"Select the 3rd item", "3番目のアイテムを選択します"},
    });
}

// A command and a semicolon before a sentence: both are translated, the
// semicolon between them.
TEST_F(JapaneseTransferGolden, ACommandAndASemicolonBeforeASentence) {
    CheckSentences({
        {"Restart the program as root; your settings will be preserved",
         "プログラムをルートとして再起動する;設定は維持されます"},
    });
}

// "for" after a verb of looking for something names what is looked for, the
// verb's object; left at the end of a relative clause it goes.
TEST_F(JapaneseTransferGolden, ForWithAVerbOfLookingIsItsObject) {
    CheckSentences({
        {"Search for packages.", "パッケージを検索します。"},
        {"Check for updates", "更新を確認"},
        {"Check for Updates", "更新の確認"},
        {"Do not wait for a window manager", "ウィンドウマネージャーを待たない"},
        {"String you want to search for", "検索する文字列"},
    });
}

// "for" what a thing is used for is に.
TEST_F(JapaneseTransferGolden, ForWhatAThingIsUsedForIsNi) {
    CheckSentences({
        {"Specifies the language to use for the user interface.",
         "ユーザーインタフェースに使用する言語を指定します。"},
        {"The value to be used for comparison.", "比較に使用する値。"},
    });
}

// "recent" and "recently" are 最近, not 新しい or 先に.
TEST_F(JapaneseTransferGolden, RecentIsSaiKin) {
    CheckSentences({
        {"Recent Files", "最近のファイル"},
        {"Open a recently used file", "最近使用されたファイルを開きます"},
    });
}

// "disabled" as an adjective is 無効, not the 体の不自由 of a person.
TEST_F(JapaneseTransferGolden, DisabledAsAnAdjectiveIsMukou) {
    CheckSentences({
        {"Selected output not disabled", "選択した出力は無効にされていません"},
    });
}

// "n't" of "be" and "have" negates the verb they help, as "not" does: the
// passive, the perfect and the copula.
TEST_F(JapaneseTransferGolden, ContractedNotOfBeAndHaveNegatesTheirVerb) {
    CheckSentences({
        {"The file isn't saved.", "ファイルは保存されません。"},
        {"It wasn't found.", "見つかりませんでした。"},
        {"The file hasn't been saved.", "ファイルは保存されていません。"},
        {"I haven't started.", "開始していません。"},
        {"This isn't a file.", "これはファイルではありません。"},
    });
}

// "own" after a possessive is the adjective 独自の, not the verb 有する, which
// it stays with a subject before it.
TEST_F(JapaneseTransferGolden, OwnAfterAPossessiveIsAnAdjective) {
    CheckSentences({
        {"Create your own theme.", "独自のテーマを作成します。"},
        {"Each window has its own menu.", "各ウィンドウは独自のメニューを持っています。"},
        {"This tool's own style", "このツールの独自のスタイル"},
        {"They own the files.", "彼らはファイルを有します。"},
    });
}

// Common words of program texts in the sense software uses, where the
// lexicon's first reading is another one.
TEST_F(JapaneseTransferGolden, CommonWordsOfProgramTextsInTheirSoftwareSense) {
    CheckSentences({
        {"An error occurred", "エラーが発生しました"},
        {"Calculating file size...", "ファイルサイズを計算しています..."},
        {"Enter filename:", "ファイル名を入力:"},
        {"Ignore PNG offset", "PNG オフセットを無視"},
        {"Auto Indent", "自動インデント"},
        {"Configure date/time plugin", "日付 / 時間プラグインを設定します"},
        {"Show numbering", "番号付けを表示"},
        {"Max depth:", "最大深度:"},
        {"Chart type:", "グラフ種類:"},
        {"Saturation", "彩度"},
        {"Refresh the Preview window", "プレビューウィンドウを更新します"},
        {"Failed to mount the cdrom.", "CD-ROM のマウントに失敗しました。"},
        {"Convert to Dashes", "破線に変換"},
        {"Import from PostScript", "PostScript からインポート"},
        {"Reload Package Information", "パッケージ情報の再読み込み"},
        {"Rotate canvas clockwise", "時計回りにキャンバスを回転"},
        {"Export LaTeX", "LaTeX をエクスポート"},
        {"Unlock object", "オブジェクトをロック解除"},
        {"Adjust the flare intensity", "フレア強度を調整します"},
        {"Collapse All", "すべて折りたたむ"},
        {"85mm x 55mm (Europe)", "85 mm x 55 mm (ヨーロッパ)"},
        {"Font size (pt)", "フォントサイズ(pt)"},
        {"Invert the brightness of each pixel", "各ピクセルの明るさを反転します"},
        {"Deactivate path effect", "パスエフェクトを無効にする"},
        {"Color paint tweak", "色描画微調整"},
        {"Create an embossing effect using a bump map",
         "バンプマップを使用してエンボスエフェクトを作成します"},
        {"Export aborted.", "エクスポートは中止しました。"},
        {"Clear the file list", "ファイルリストをクリアします"},
        {"Link to the official website", "公式のウェブサイトにリンク"},
        {"Area artifacts", "領域アーティファクト"},
        {"Add gradient stop", "グラデーションストップを追加"},
        {"Install the following packages:", "以下のパッケージをインストール:"},
        {"Unable to correct missing packages", "見つからないパッケージを修正できません"},
        {"Failed to launch operation", "操作の起動に失敗しました"},
        {"Remove trailing spaces", "末尾の空白を削除"},
        {"Scanning disc...", "ディスクをスキャンしています..."},
        {"Toggle the visibility of the sidebar", "サイドバーの表示を切り替えます"},
        {"Resetting a property will permanently remove the settings.",
         "プロパティのリセットは設定を完全に削除します。"},
    });
}

// A noun phrase with "no" as a whole sentence says there is none, in the
// style's form.
TEST_F(JapaneseTransferGolden, NoBeforeANounAsASentenceFollowsTheStyle) {
    CheckSentences({{"No current layer.", "現在のレイヤーはない。"}}, Plain());
}

// "name" after the noun whose name it is makes a compound with 名; alone it
// stays 名前.
TEST_F(JapaneseTransferGolden, NameAfterANounIsMei) {
    CheckSentences({
        {"Package name", "パッケージ名"},
        {"Enter Template Name:", "テンプレート名を入力:"},
        {"Please enter another name.", "別の名前を入力してください。"},
    });
}

// "the number of" things is a compound with 数 after their noun.
TEST_F(JapaneseTransferGolden, NumberOfThingsIsACompound) {
    CheckSentences({
        {"Number of pages:", "ページ数:"},
        {"Number of rows in new mesh", "新しいメッシュの行数"},
        {"Count the number of lines, words, and characters", "行、単語と文字の数を数えます"},
    });
}

// "in" the place where a program is opened or run, or where something is
// found, is で; what is shown "in" a window keeps に.
TEST_F(JapaneseTransferGolden, InThePlaceOfAnActivityIsDe) {
    CheckSentences({
        {"Open link in browser", "ブラウザーでリンクを開きます"},
        {"Find objects in document", "ドキュメントでオブジェクトを見つけます"},
        {"Show package properties in the main window",
         "メインウィンドウにパッケージプロパティを表示します"},
    });
}

// A line that is drawn is 線: before what a drawn line has and after what
// draws or holds one; lines of text keep 行.
TEST_F(JapaneseTransferGolden, DrawnLinesAreSen) {
    CheckSentences({
        {"Custom Line Width:", "カスタム線幅:"},
        {"Use grid line", "グリッド線を使用"},
        {"Align selected nodes to a common horizontal line",
         "選択したノードを共通の水平線に揃えます"},
        {"Line numbering", "行番号付け"},
    });
}

// A subject "nothing" is 何も without a particle and negates its verb.
TEST_F(JapaneseTransferGolden, NothingAsTheSubjectNegatesItsVerb) {
    CheckSentences({
        {"Nothing selected", "何も選択されていません"},
        {"Nothing found", "何も見つかりませんでした"},
        {"Nothing was copied.", "何もコピーされていません。"},
    });
}

// Lines the English grammar reads whole, not as fragments: each case's
// sentences must parse and give the Japanese. A case without Japanese checks
// only that its line parses whole: its translation is not yet right.
class WholeSentenceGolden : public JapaneseTransferGolden {
  protected:
    // The line's translation; every sentence of it must have parsed.
    static std::string Whole(const char* english) {
        std::string japanese;
        for (LexicalChartResult& result : driver_->BuildCharts(Utf8ToUtf16(english))) {
            ej::EJAnalysisSession& session = *result.session;
            if (session.chart.TokenCount() == 0) continue;
            const ej::TranslatedSentence sentence =
                ej::TranslateSentence(session, *english_, *transfer_, ej::TransferOptions(),
                                      ej::JapaneseOutputSettings());
            EXPECT_EQ(sentence.analysis, ej::kAnalysisParsed) << english;
            japanese += ej::TreeTextToUtf8(sentence.japanese);
        }
        return japanese;
    }

    static void CheckWhole(const std::vector<GoldenCase>& cases) {
        for (const GoldenCase& c : cases) {
            const std::string japanese = Whole(c.english);
            if (*c.japanese != '\0') {
                EXPECT_EQ(japanese, c.japanese) << c.english;
            }
        }
    }
};

// A parenthesis after a verb, adjective or prepositional phrase or a
// clause stays after it; a line that is all one parenthesis is read as the
// sentence inside, a label with what it labels too.
TEST_F(WholeSentenceGolden, ParenthesesAfterAnyPhraseOrStandingAlone) {
    CheckWhole({
        {"Zoom in (alternative)", "ズームインする(代替)"},
        {"Upgradable (upstream)", ""},
        {"Parallel (LPT) connections are not supported.",
         "平行(LPT)接続はサポートされていません。"},
        {"(blunt caps, default)", "(鈍いキャップ、デフォルト)"},
        {"(no version found)", "(バージョンが見つかりませんでした)"},
        {"(Height Mismatch!)", "(高さ不一致!)"},
        {"Rotation (default: 0°)", "回転(デフォルト:0°)"},
    });
}

// A quotation before a noun modifies it, one after a noun names it.
TEST_F(WholeSentenceGolden, QuotationsBeforeAndAfterANoun) {
    CheckWhole({
        {"Show the 'Panel Preferences' dialog", "'パネル設定' ダイアログを表示します"},
        {"Creates an \"http://\" hyperlink.", "\"http://\" ハイパーリンクを作成します。"},
        {"The name \"#\" already exists.", "名前 \"#\" はすでに存在します。"},
        {"Height of letter 'x'", "文字 'x' の高さ"},
    });
}

// A subordinate clause after a comma and a command stays after it; a
// prepositional phrase goes before it, the comma after the phrase.
TEST_F(WholeSentenceGolden, ACommaAndAPhraseAfterACommand) {
    CheckWhole({
        {"Create directory, if it does not exists", "ディレクトリを作成する、存在しない場合"},
        {"Configure extended input devices, such as a graphics tablet",
         "グラフィックタブレットのような、拡張された入力デバイスを設定する"},
    });
}

// "with" and a modifier key before a command says the key is held down.
TEST_F(WholeSentenceGolden, AModifierKeyHeldDown) {
    CheckWhole({
        {"Duplicate objects, with Shift delete",
         "オブジェクトを複製し、 Shiftを押しながら削除します"},
        {"Move objects towards cursor; with Shift from cursor",
         "カーソルの方へオブジェクトを移動する; Shiftを押しながらカーソルから"},
    });
}

// A parenthesis inside a compound stays with the noun before it, or goes
// with the noun after it when it follows a determiner.
TEST_F(WholeSentenceGolden, ParenthesesInsideACompound) {
    CheckWhole({
        {"Tool (Knife) offset correction (mm):", "ツール(ナイフ)オフセット訂正(mm):"},
        {"Display the total length of a (curved) path", "(曲がった)パスの合計長さを表示します"},
    });
}

// "on/off" after a noun names a switch; "and/or" joins as either word does.
TEST_F(WholeSentenceGolden, OnOffAndAndOr) {
    CheckWhole({
        {"List Box On/Off", "リストボックスオン/オフ"},
        {"Text and/or cell ranges for the concatenation.", ""},
    });
}

// A relative clause after a preposition or with "whose" goes before its
// noun without them, an infinitive after the relative word too.
TEST_F(WholeSentenceGolden, RelativeClausesAfterAPrepositionOrWhose) {
    CheckWhole({
        {"Path along which to bend the original path", "元のパスを曲げるパス"},
        {"Select a category in which to save the new template.",
         "新しいテンプレートを保存するカテゴリーを選択します。"},
        {"The number whose absolute value is to be returned.", "絶対値を返す数。"},
    });
}

// A verb phrase and a colon before a sentence: what failed, then why; a
// title's noun phrase before a colon stays a label.
TEST_F(WholeSentenceGolden, AVerbPhraseAndAColonBeforeASentence) {
    CheckWhole({
        {"Cannot convert image: palette is empty.", "画像を変換できません:パレットは空です。"},
        {"Could not create view: no command object.",
         "表示を作成できませんでした:コマンドオブジェクトはありません。"},
        {"Display Mode: Outline", "表示モード:アウトライン"},
    });
}

// "not" and a noun phrase as a title or a message: the noun phrase and
// ではない, its adjectives untouched; "not" and an adjective keep their own
// reading.
TEST_F(WholeSentenceGolden, NotAndANounPhraseAsATitle) {
    CheckWhole({
        {"Not a GIMP brush file.", "GIMP ブラシファイルではありません。"},
        {"Error: Not a valid reference", "エラー:有効な参照ではありません"},
        {"Not Installed", "インストールされていない"},
    });
}

// A line between dashes is read as the line inside them.
TEST_F(WholeSentenceGolden, ALineBetweenDashes) {
    CheckWhole({
        {"- next item -", "- 次のアイテム - "},
        {"- Sign", "- 符号"},
    });
}

// Comparisons with "or equal" are one word each.
TEST_F(WholeSentenceGolden, GreaterOrLessThanOrEqual) {
    CheckWhole({
        {"Greater Than or Equal", "以上"},
        {"less than or equal to", "次の値以下"},
    });
}

// A title or a label that ends in its preposition reads whole, the
// preposition after its phrase.
TEST_F(WholeSentenceGolden, ATitleThatEndsInItsPreposition) {
    CheckWhole({
        {"Settings for", ""},
        {"Valid from:", ""},
        {"Is Greater Than", ""},
    });
}

// A verb the dictionary knows only as intransitive takes the object a
// command gives it, with を.
TEST_F(WholeSentenceGolden, AnObjectAfterAnIntransitiveVerb) {
    CheckWhole({
        {"Cumulate the shifts for each column", ""},
        {"Deform an object using a 4x4 grid", ""},
    });
}

// An adjective stands for the noun it names where nothing else reads the
// line.
TEST_F(WholeSentenceGolden, AnAdjectiveStandingForItsNoun) {
    CheckWhole({
        {"Switch to octal", "8進数に切り替え"},
        {"Untitled 1", "無題の1"},
        {"Type of dimensioning", "寸法記入の種類"},
    });
}

// A quoted mark names the character.
TEST_F(WholeSentenceGolden, AQuotedMarkNamesTheCharacter) {
    CheckWhole({
        {"Property names must start with a '/' character", ""},
        {"')' expected", ""},
    });
}

// An adverb after or before a noun phrase standing as a title.
TEST_F(WholeSentenceGolden, AnAdverbWithANounPhraseTitle) {
    CheckWhole({
        {"Sobel horizontally", "ソーベル水平に"},
        {"Almost noon", "ほぼ昼"},
        {"Exports only the Notes page views.", ""},
    });
}

// A list left open with a comma and an ellipsis.
TEST_F(WholeSentenceGolden, AListLeftOpenWithAnEllipsis) {
    CheckWhole({
        {"Α, Β, Γ, ... (Greek)", "Α、Β、Γ、...(ギリシャ語)"},
        {"Do not load brushes, gradients, patterns, ...",
         "ブラシ、グラデーション、パターン、...を読み込まないでください。"},
    });
}

// "yes" and a comma before a command or a clause.
TEST_F(WholeSentenceGolden, YesAndACommaBeforeACommand) {
    CheckWhole({
        {"Yes, register the database for me", "はい、私のデータベースを登録します"},
    });
}

// A phrase between commas after a noun stays with the noun.
TEST_F(WholeSentenceGolden, APhraseBetweenCommasAfterANoun) {
    CheckWhole({
        {"The time, in milliseconds, to get to maximum speed", ""},
    });
}

// A parenthesis that holds a mark.
TEST_F(WholeSentenceGolden, AParenthesisThatHoldsAMark) {
    CheckWhole({
        {"Negative (-)", "負(-)"},
    });
}

// A parenthesis whose phrase ends in a full stop or an ellipsis, at the end
// of a line too.
TEST_F(WholeSentenceGolden, AParenthesisThatEndsInAStopOrAnEllipsis) {
    CheckWhole({
        {"Remove unused definitions (gradients, etc.)",
         "未使用の定義を削除する(グラデーション、など)"},
        {"Size of the node number labels (20px, 12pt...)",
         "ノード数ラベルのサイズ(20px 、 12pt ...)"},
    });
}

// A parenthesis that goes on a choice after a noun: または, not a noun こと.
TEST_F(WholeSentenceGolden, AParenthesisThatGoesOnAChoice) {
    CheckWhole({
        {"Indent the current line (or marked lines)",
         "現在の行(またはマークされた行)をインデントします"},
        {"Write the current buffer (or the marked region) to disk",
         "現在のバッファー(またはマークされた領域)をディスクに書き込みます"},
    });
}

// "how" and a clause after a verb: the clause goes before the verb.
TEST_F(WholeSentenceGolden, HowAndAClauseAfterAVerb) {
    CheckWhole({
        {"Determines how the number strings are imported.", ""},
    });
}

// "whether or not" is one conjunction, as "whether" is.
TEST_F(WholeSentenceGolden, WhetherOrNot) {
    CheckWhole({
        {"Specify whether or not the text cursor blinks",
         "テキストカーソルが点滅するかどうかを指定します"},
    });
}

// A subordinate clause stands as a title with or without its final stop.
TEST_F(WholeSentenceGolden, ASubordinateClauseAsATitle) {
    CheckWhole({
        {"Whether the swap queue is full", "スワップキューがフルかどうか"},
        {"Whether the package is automatically installed.",
         "パッケージが自動的にインストールされているかどうか。"},
    });
}

// A noun the dictionary knows only as a noun is a command's verb before an
// object with its determiner; a verb reading of the dictionary goes first.
TEST_F(WholeSentenceGolden, ANounUsedAsACommandsVerb) {
    CheckWhole({
        {"Kern the selected letters", "選択した文字をカーニングします"},
        {"Kern the text to the left", "テキストを左にカーニングします"},
        {"Clone the floating layer", "フローティングレイヤーをクローンします"},
        {"Clone the image to an object", "画像をオブジェクトにクローンします"},
        {"Anchor the floating layer", "フローティングレイヤーを固定します"},
        {"Browse the file system", ""},
    });
}

// A subordinate clause after a noun phrase standing as a title goes before it.
TEST_F(WholeSentenceGolden, ASubordinateClauseAfterATitlesNounPhrase) {
    CheckWhole({
        {"Intensity of original color when lit by a light source",
         "光源で点されたとき元の色の強度"},
        {"The result of the function if test is TRUE.", ""},
    });
}

// A noun goes before a noun with its own adjective or participle.
TEST_F(WholeSentenceGolden, ANounBeforeANounWithItsAdjective) {
    CheckWhole({
        {"GNU R statistical system", "GNU R 統計的なシステム"},
        {"User-defined dictionaries", ""},
    });
}

// "if not" before a comma stands for the opposite case of what was said.
TEST_F(WholeSentenceGolden, IfNotBeforeAComma) {
    CheckWhole({
        {"If not, all this data will be lost.", "そうでない場合、すべてのこのデータが失われます。"},
    });
}

// A quotation may hold a prepositional phrase or a title with its own
// ellipsis.
TEST_F(WholeSentenceGolden, AQuotedPrepositionalPhraseOrTitle) {
    CheckWhole({
        {"Click the \"From File\" button", "\"ファイルから\" ボタンをクリックします"},
        {"Repeating \"dash gap ...\" pattern", ""},
    });
}

// "how many" asks a number as a determiner does, "how much" a degree as
// "how" asks a manner.
TEST_F(WholeSentenceGolden, HowManyAndHowMuch) {
    CheckWhole({
        {"How many columns in the tiling", "タイル方式の列数"},
        {"Adjust how much the hue should be changed randomly", ""},
    });
}

// A participle with its phrase after a noun, without a relative word, goes
// before the noun; one alone, or after "no", says what was or was not done.
TEST_F(WholeSentenceGolden, AParticiplePhraseAfterANoun) {
    CheckWhole({
        {"Style of new paths created by Pencil", "鉛筆で作成された新しいパスのスタイル"},
        {"Row deleted", "行が削除されました"},
        {"No paths found in the buffer", "パスがバッファーで見つかりませんでした"},
    });
}

// A past with its object and no final stop is a clause only where nothing
// else reads the words: a participle before a noun or a command goes first.
TEST_F(WholeSentenceGolden, APastWithItsObjectWithoutAStop) {
    CheckWhole({
        {"Reading extended state information", "拡張された状態情報を読んでいます"},
        {"Blur selected objects", "選択したオブジェクトをぼかす"},
        {"The user cancelled the operation", "ユーザーは操作をキャンセルしました"},
        {"The program deleted the file.", "プログラムはファイルを削除しました。"},
    });
}

// A label's value may be only its final mark, and an exclamation mark may
// be doubled.
TEST_F(WholeSentenceGolden, OnlyAFinalMarkOrADoubledOne) {
    CheckWhole({
        {"Cannot delete!!", "削除できません!!"},
        {"Download rate: ...", ""},
    });
}

// After "no" inside a clause a participle phrase goes before its noun, as
// after any other determiner.
TEST_F(WholeSentenceGolden, AParticiplePhraseAfterNoInAClause) {
    CheckWhole({
        {"There is no application associated with this file.",
         "このファイルとひも付けられたアプリケーションがありません。"},
        {"There is no file created by the program.",
         "プログラムで作成されたファイルがありません。"},
    });
}

// A line split from a message after a comma keeps the comma before what it
// says.
TEST_F(WholeSentenceGolden, ALineThatBeginsWithAComma) {
    CheckWhole({
        {", click the button to close the window", "、ボタンをクリックしてウィンドウを閉じます"},
        {", then save the file.", "、それからファイルを保存します。"},
    });
}

// A preposition and a relative word after a noun begin its relative clause,
// which goes before the noun without them.
TEST_F(WholeSentenceGolden, APrepositionAndARelativeWordAfterANoun) {
    CheckWhole({
        {"Opens a dialog in which you can define a label range.",
         "ラベル範囲を定義できるダイアログを開きます。"},
        {"The rate at which data is read from the swap", "データがスワップから読まれる率"},
    });
}

// A relative adverb's clause goes before its noun without the adverb, as a
// relative pronoun's does.
TEST_F(WholeSentenceGolden, ARelativeAdverbsClauseBeforeItsNoun) {
    CheckWhole({
        {"The folder where files are saved", "ファイルが保存されるフォルダー"},
        {"The position in the text where the search is started.",
         "検索が開始されるテキストの位置。"},
    });
}

// Two transitive verbs joined by "or" or "and" share the object after them;
// participles do not join so, where a title's words would offer it.
TEST_F(WholeSentenceGolden, TwoVerbsThatShareTheirObject) {
    CheckWhole({
        {"Show or hide the color palette", "カラーパレットの表示/非表示を切り替えます"},
        {"Lock or unlock current layer", "現在のレイヤーをロックまたはロック解除します"},
        {"Installing and removing software", "ソフトウェアをインストールして削除しています"},
        {"Forward and Left Arrow", "前方と左矢印"},
    });
}

// A title without a final stop whose past has an object and no subject is a
// participle before its noun; a past with no object still reports what was
// done.
TEST_F(WholeSentenceGolden, PastBeforeANounInATitleIsAParticiple) {
    CheckWhole({
        {"Replaced packages", "置き換えられたパッケージ"},
        {"Truncated Cube", "切り捨てられた立方体"},
        {"Row deleted", "行が削除されました"},
    });
}

// A title without a final stop whose clause has a transitive verb's past and
// no object says what was done to its subject; with "not" it stays a state.
TEST_F(WholeSentenceGolden, BarePastOfATransitiveVerbInATitleIsPassive) {
    CheckWhole({
        {"Left centered", "左が中央に配置されました"},
        {"Contents protected", "内容が保護されました"},
        {"Variable not defined.", "変数は定義されていません。"},
        {"No objects found", "オブジェクトが見つかりませんでした"},
    });
}

// Two transitive verbs joined by a slash share the object after them, as with
// "or"; -ing forms so joined stay nouns.
TEST_F(WholeSentenceGolden, TwoVerbsJoinedByASlashShareTheirObject) {
    CheckWhole({
        {"Show/Hide Current Layer", "現在のレイヤーの表示 / 非表示"},
        {"Start/stop recording a macro", "マクロの記録を開始する / 止めます"},
        {"Filtering / Sorting", "フィルタリング / 並べ替え"},
    });
}

// A subordinate clause after a clause with its subject goes before the whole
// clause, not between the subject and its verb.
TEST_F(WholeSentenceGolden, ASubordinateClauseGoesBeforeTheClause) {
    CheckWhole({
        {"An error occurred while creating a new file",
         "新しいファイルの作成中にエラーが発生しました"},
        {"An error occurred while scanning.", "スキャン中にエラーが発生しました。"},
    });
}

// A quotation that holds a label and what it labels modifies the noun after it.
TEST_F(WholeSentenceGolden, AQuotedLabelBeforeANoun) {
    CheckWhole({
        {"Delete the \"name: value\" entry", "\"名前:値\" 項目を削除します"},
        {"Use the \"Note: text\" style", "\"ノート:テキスト\" スタイルを使用します"},
    });
}

// An adverb in parentheses is an adverb of its own; an adjective the same word
// reads in them stays the adjective.
TEST_F(WholeSentenceGolden, AnAdverbInParentheses) {
    CheckWhole({
        {"The partial string to be (repeatedly) replaced.", "(しきりに)置き換える部分的な文字列。"},
        {"Standard (short)", "標準(短い)"},
    });
}

// "be" and a passive participle take no object after it: what follows is where
// or how the action is done.
TEST_F(WholeSentenceGolden, APassiveTakesNoObject) {
    CheckWhole({
        {"The gridlines will be shown in major grid line color",
         "グリッド線は主なグリッド線色で表示されます"},
        {"The document is automatically reloaded on file change.",
         "ドキュメントはファイル変更に自動的に再読み込みされます。"},
    });
}

// Two nouns joined by a slash before a singular noun, or alone as a title,
// are the nouns; a capitalized word the dictionary lacks keeps the verbs'
// reading, as does a pair a second noun follows.
TEST_F(WholeSentenceGolden, TwoNounsJoinedByASlash) {
    CheckWhole({
        {"import/export filter", "インポート / エクスポートフィルター"},
        {"Add / Import", "追加 / インポート"},
        {"Lock/Unlock Current Layer", "現在のレイヤーのロック / ロック解除"},
        {"Open/Close Split View", "分割表示を開く / 閉じる"},
    });
}

// "once a day" and its like are one adverb of frequency, which a passive
// takes after it.
TEST_F(WholeSentenceGolden, OnceADayIsAnAdverbOfFrequency) {
    CheckWhole({
        {"A check will be performed once a day.", "チェックが毎日 1 回行われます。"},
    });
}

// Two nouns joined by "and", alone or before a noun, are the nouns; verbs
// with their object keep the verbs.
TEST_F(WholeSentenceGolden, TwoNounsJoinedByAnd) {
    CheckWhole({
        {"Fill and Stroke", "フィルとストローク"},
        {"Corner and Cap Styles", "角とキャップスタイル"},
        {"Invert fill and stroke colors", "フィルとストローク色を反転します"},
        {"Show and hide layers", "レイヤーを表示して非表示"},
    });
}

// "but" after a comma joins two clauses as "but" alone does, never the
// adverb たった.
TEST_F(WholeSentenceGolden, ACommaBeforeButJoinsTwoClauses) {
    const std::pair<const char*, const char*> pairs[] = {
        {"The signature was valid, but the document has been modified",
         "The signature was valid but the document has been modified"},
        {"I want to resolve dependencies, but no dependency resolver was created.",
         "I want to resolve dependencies but no dependency resolver was created."},
    };
    for (const auto& [comma, plain] : pairs) {
        const std::string withComma = Whole(comma);
        EXPECT_EQ(withComma, Whole(plain)) << comma;
        EXPECT_EQ(withComma.find("たった"), std::string::npos) << comma;
    }
}

// "which" before a noun is its determiner どの in a statement as in a
// question, never the pronoun どれ.
TEST_F(WholeSentenceGolden, WhichBeforeANounIsDono) {
    CheckWhole({
        {"Which area will be filled", "どの領域が塗りつぶされます"},
        {"Which occurrence of the old text is to be replaced.",
         "古いテキストのどの出現が置き換えられます。"},
        {"Which file was deleted?", "どのファイルが削除されましたか？"},
    });
}

// An -ing participle with its object after a noun is the participle, not a
// noun of a compound with the nouns around it.
TEST_F(WholeSentenceGolden, AnIngParticipleAfterANounTakesItsObject) {
    CheckWhole({
        {"Bend the image using two control curves",
         "2つのコントロールカーブを使用して画像を曲げます"},
        {"Produce a lense flare effect using gradients",
         "グラデーションを使用してレンズフレアエフェクトを生じます"},
        {"Apply clippath/mask to group containing all objects",
         "クリップパス / マスクをすべてのオブジェクトを含むグループに適用します"},
    });
}

// A number with a sign before it reads where the number alone does, before
// a noun or as a noun phrase, and the line parses whole. The sign stays with
// it: its placeholder writes nothing, so "-1" had come out as 1.
TEST_F(WholeSentenceGolden, ASignedNumberReadsAsTheNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"Blue -45 Degrees", "-45度"},
        {"Set the value to -1.", "-1に設定します"},
        {"Add +5 to the value", "+5を値に追加します"},
    };
    for (const auto& [english, part] : cases) {
        EXPECT_NE(Whole(english).find(part), std::string::npos) << english;
    }
}

// "not" and a phrase after a comma at the end of a line says what the thing
// or the action is not: before the command, or after a failure as its reason.
TEST_F(WholeSentenceGolden, NotAfterACommaAtTheLineEnd) {
    CheckWhole({
        {"Save the file, not the folder", "フォルダーではなくファイルを保存する"},
        {"Could not open the file, not a valid image!",
         "ファイルを開けませんでした。有効な画像ではありません!"},
        {"Embed the image in the document (not editable in this document)", ""},
    });
}

// A hyphen at either edge of a line is a dash there, and a comma and an
// adverb stay after the clause they follow.
TEST_F(WholeSentenceGolden, AHyphenAtTheLineEdgeIsADash) {
    CheckWhole({
        {"- none -", "- なし - "},
        {"-+ Sign", "- + 符号"},
        {"This feature is not implemented, yet.", ""},
    });
}

// "based on" and its noun phrase: に基づいて after a verb, に基づく before
// the noun it follows and standing as a title.
TEST_F(WholeSentenceGolden, BasedOnReadsAsAParticiple) {
    CheckWhole({
        {"Based on Position", "位置に基づく"},
        {"A filter based on the selection", "選択範囲に基づくフィルター"},
        {"Automatically adjusts the column width based on the current font.",
         "自動的に現在のフォントに基づいて列幅を調整します。"},
    });
}

// "which" after a preposition before a clause whose subject is a bare noun
// is the relative word, not the determiner of that noun; "which" before a
// noun after a preposition stays どの where nothing else reads the line.
TEST_F(WholeSentenceGolden, WhichAfterAPrepositionBeforeABareNoun) {
    CheckWhole({
        {"The folder in which data is stored", "データが格納されるフォルダー"},
        {"The number of digits to which value is rounded", "値が丸められる桁数"},
        {"The character position from which text is to be replaced.",
         "テキストを置き換える文字位置。"},
        {"From which print:", "どの印刷から:"},
    });
}

// A to-infinitive without its object after a noun says what is to be done to
// the noun, not "to" and the verb's noun reading; a verb's "to" and its noun
// stay where they are.
TEST_F(WholeSentenceGolden, AnInfinitiveWithoutItsObjectAfterANoun) {
    CheckWhole({
        {"Pages to load", "読み込むページ"},
        {"There is no palette to import.", "インポートするパレットがありません。"},
        {"Area to export is page", "エクスポートする領域はページです"},
    });
}

// One singular noun before an intransitive verb's to-infinitive is a
// command's verb read as a noun, not the noun the infinitive modifies; a
// transitive verb's infinitive still modifies the noun it lacks as object.
TEST_F(WholeSentenceGolden, ACommandsVerbBeforeAnIntransitiveInfinitive) {
    CheckWhole({
        {"Go to Slide", "スライドへ移動"},
        {"Go to beginning of current line", "現在の行の先頭へ移動"},
        {"Area to export in SVG user units", "SVG ユーザー単位でエクスポートする領域"},
        {"Rows to Repeat", "繰り返す行"},
        {"The text to go into each cell.", "各セルに行くテキスト。"},
    });
}

// A preposition and "which" with its noun before a to-infinitive after a
// verb ask a question and stay before the infinitive's verb phrase (か after
// it is not yet written).
TEST_F(WholeSentenceGolden, WhichAndItsPrepositionBeforeAnInfinitiveAfterAVerb) {
    const std::pair<const char*, const char*> cases[] = {
        {"Specifies at which position to display the values.", "どの位置に値を表示する"},
        {"Choose in which folder to save the file.", "どのフォルダーにファイルを保存する"},
    };
    for (const auto& [english, question] : cases) {
        const std::string japanese = Whole(english);
        EXPECT_NE(japanese.find(question), std::string::npos) << english << " -> " << japanese;
    }
}

// A past participle with its phrase after a noun with its determiner
// modifies the noun; after a bare noun a message's clause stays.
TEST_F(WholeSentenceGolden, AParticipleAfterADeterminedNounModifiesIt) {
    CheckWhole({
        {"Do you want to save the changes made to the current index?",
         "現在の索引に作られた変更を保存しますか？"},
        {"Tests the XSLT stylesheets used by the selected XML filter.",
         "選択した XML フィルターで使用される XSLT スタイルシートを試します。"},
        {"Connection interrupted by user.", "接続はユーザーで中断されました。"},
    });
}

// Two prepositional phrases joined by "or" stay in their order with または,
// where "or" read as a noun between them.
TEST_F(WholeSentenceGolden, TwoPrepositionalPhrasesJoinedByOr) {
    CheckWhole({
        {"Updates the view in the window or in the selected object.",
         "ウィンドウにまたは選択したオブジェクトに表示を更新します。"},
        {"The number of columns that are to be moved to the left or to the right.",
         "左にまたは右に移動された列数。"},
    });
}

// A determined noun with a participle phrase before a full stop describes
// the item, where an intransitive past made a clause of it.
TEST_F(WholeSentenceGolden, ADeterminedNounWithAParticipleBeforeAFullStop) {
    CheckWhole({
        {"The number of periods used in the calculation.", "計算に使用される期間数。"},
        {"The maximum number of actions saved in history.", "履歴に保存されたアクションの最大数。"},
        {"Connection interrupted by user.", "接続はユーザーで中断されました。"},
    });
}

// Before a menu item's ellipsis a title's words read as a noun phrase, where a
// noun's verb reading made an odd command; commands and progressives stay.
TEST_F(WholeSentenceGolden, AMenuItemsEllipsisEndsATitle) {
    CheckWhole({
        {"Color Balance...", "カラーバランス..."},
        {"Document Properties...", "ドキュメントプロパティ..."},
        {"Save Image...", "画像を保存..."},
        {"Open File...", "ファイルを開く..."},
        {"Loading ...", "読み込んでいます..."},
    });
}

// "only" after a noun at the end of a title or a parenthesis limits the noun,
// where the noun's verb reading took it as its adverb (だけ始まる).
TEST_F(WholeSentenceGolden, OnlyAfterANounEndsATitle) {
    CheckWhole({
        {"Date Only", "日付のみ"},
        {"Comments only", "コメントのみ"},
        {"None (document only)", "なし(ドキュメントのみ)"},
        {"(Anchor only)", "(アンカーのみ)"},
        {"Read only", "読み取り専用"},
        {"Export ID Only", "ID のみをエクスポート"},
        {"Snap to visible grid lines only", "可視グリッド線にのみスナップします"},
    });
}

// A prepositional phrase between commas after a noun is inserted there, and
// what follows the second comma still modifies the noun.
TEST_F(WholeSentenceGolden, ACommaPhraseInsertedAfterANoun) {
    CheckWhole({
        {"The amount of time, in milliseconds, required between keystrokes",
         "キーストロークの間に必要とされる時間の量(ミリ秒)"},
        {"The delay, in milliseconds, between successive blinks of the cursor",
         "カーソルの連続の点滅間のディレイ(ミリ秒)"},
    });
}

// "to" before one bare noun and a phrase of "of" names where the action goes,
// where the noun's verb reading made a to-infinitive of purpose (終わる).
TEST_F(WholeSentenceGolden, ToBeforeANounOfAPlace) {
    CheckWhole({
        {"Go to end of current line", "現在の行の末尾へ移動"},
        {"Jump to start of file", "ファイルの先頭にジャンプ"},
        {"Toggle snapping to midpoints of lines", "行の中間点へのスナップを切り替えます"},
        {"Go to the end of the document", "ドキュメントの末尾へ移動"},
        {"Add an alpha channel to all layers of imported images.",
         "インポート済みの画像のアルファチャンネルをすべてのレイヤーに追加します。"},
        {"Due to lack of any fonts, text functionality is not available.",
         "フォントの欠如が原因で、テキスト機能性が利用できません。"},
    });
}

// A prepositional phrase after a gesture's to-infinitive goes with the
// infinitive's verb, so the gesture stays first in its te-form.
TEST_F(WholeSentenceGolden, APhraseAfterAGesturesInfinitiveGoesWithItsVerb) {
    CheckWhole({
        {"Click to add a point on this segment", "クリックしてこのセグメントに点を追加します"},
        {"Click to copy the version number to the clipboard",
         "クリックしてバージョン番号をクリップボードにコピーします"},
        {"Click in any image to add the color to the palette",
         "任意の画像にクリックして色をパレットに追加します"},
        {"Specifies the value you want to achieve as a new result.",
         "新しい結果として遂げる値を指定します。"},
    });
}

// Two verb phrases in the present joined by "and" agree, so a noun after a
// command's object is not read as a third person's verb.
TEST_F(WholeSentenceGolden, JoinedVerbPhrasesInThePresentAgree) {
    CheckWhole({
        {"Debug critical errors and crashes", "重大なエラーとクラッシュをデバッグします"},
        {"Draw dimension lines and labels on the other side of the path",
         "パスの他の辺に寸法線とラベルを描きます"},
        {"Applies the border and shadow of the object to the caption frame.",
         "キャプションフレームにオブジェクトの境界線と影を適用します。"},
        {"Print Inkscape version and exit", "Inkscape バージョンを印刷して終了します"},
        {"Opens a dialog and shows the settings.", "ダイアログを開いて設定を表示します。"},
        {"Whirling and pinching", "渦巻いてつまんでいます"},
    });
}

// A line of a verb's base without its object and a phrase of how or where it
// acts is a command, not the verb's noun as a title; a title of nouns stays
// one.
TEST_F(WholeSentenceGolden, ABareVerbAndAPhraseOfHowItActsIsACommand) {
    CheckWhole({
        {"Export as PDF", "PDF としてエクスポート"},
        {"Load from file", "ファイルから読み込む"},
        {"Display as icon", "アイコンとして表示"},
        {"Treat as zero", "ゼロとして扱う"},
        {"Click in any image to add the color to the palette",
         "任意の画像にクリックして色をパレットに追加します"},
        {"Print Preview", "印刷プレビュー"},
        {"Open File", "ファイルを開く"},
        {"Size in bytes", "バイトのサイズ"},
        {"Filter by Application", "アプリケーションによるフィルター"},
    });
}

// An adjective with no noun after it stands for the noun it names after a
// preposition, where a misreading of the words around it gave the line
// another head.
TEST_F(WholeSentenceGolden, AnAdjectiveStandsForTheNounItNames) {
    CheckWhole({
        {"Save as opaque", "不透明として保存"},
        {"Saving as opaque.", "不透明として保存しています。"},
        {"Convert Image to Indexed", "画像をインデックスに変換"},
        {"Switch to octal", "8進数に切り替え"},
    });
}

// A line that is a preposition and its object stands as a title, above a
// command whose verb the object's first noun would give.
TEST_F(WholeSentenceGolden, APrepositionalPhraseStandsAsATitle) {
    CheckWhole({
        {"Before record change", "レコード変更の前"},
        {"Below Paragraph Spacing", "段落間隔の下に"},
        {"By Type", "種類で"},
        {"Above left", "上左"},
    });
}

// A preposition before an -ing verb with its object takes the verb phrase,
// above a noun compound that the -ing form's noun starts.
TEST_F(WholeSentenceGolden, APrepositionTakesAnIngVerbWithItsObject) {
    CheckWhole({
        {"Optimize paths by joining adjacent segments",
         "隣のセグメントを結合してパスを最適化します"},
        {"Save the image before closing the window", "ウィンドウを閉じる前に画像を保存します"},
    });
}

// A verb phrase and a colon before a sentence say what failed or what is
// done, and the sentence after them the reason, where the words before the
// colon would otherwise be bent into a noun phrase's label.
TEST_F(WholeSentenceGolden, AVerbPhraseBeforeAColonLabelsTheSentenceAfterIt) {
    CheckWhole({
        {"Failed to download changelogs: unexpected exception",
         "変更履歴のダウンロードに失敗した:想定外の例外"},
        {"Could not create table: invalid object descriptor.",
         "テーブルを作成できませんでした:無効なオブジェクト記述子です。"},
        {"Display Mode: Outline", "表示モード:アウトライン"},
    });
}

// "how much" before a to-infinitive asks to what degree the action is done,
// where "how" and "much" with its infinitive would read as a question of how
// much something is.
TEST_F(WholeSentenceGolden, HowMuchBeforeAnInfinitiveAsksTheDegree) {
    CheckWhole({
        {"How much to blur the drop shadow", "ドロップシャドウをどの程度ぼかすか"},
        {"How much to dim everything outside selection",
         "選択範囲の外側にすべてをどの程度暗くするか"},
    });
}

// "but" joins two noun, verb or adjective phrases as it joins two clauses,
// never the adverb "but" (たった, "only"), which program texts do not write.
TEST_F(WholeSentenceGolden, ButJoinsPhrasesAsItJoinsClauses) {
    CheckWhole({
        {"Better quality, but slower display", "ましな品質ですが、遅い表示"},
        {"Does not filter but adds a filter region",
         "フィルタリングしないが、フィルター領域を追加します"},
        {"Simple but slow method", "シンプルだが遅い方式"},
        {"I want to resolve dependencies, but no dependency resolver was created.",
         "依存関係を解決したいが、依存関係再ソルバーが作成されていません。"},
    });
}

// A number after a noun is the noun's number, as a label writes it ("Master
// 2"), above a reading of the noun as a verb or an adjective that takes the
// number as its object or its noun.
TEST_F(WholeSentenceGolden, ANumberAfterANounIsItsNumber) {
    CheckWhole({
        {"Master 2", "マスター2"},
        {"Numbering 5 End", "番号付け5終点"},
        {"(Minimum 1 character)", "(最小1文字)"},
        {"Set surroundings to index 0", "周囲を索引0に設定します"},
    });
}

// A clause after a noun with no word to join them is a contact clause only
// where a clause or a compound does not read the words better.
TEST_F(WholeSentenceGolden, AContactClauseComesBelowACompoundOrAClause) {
    CheckWhole({
        {"No GhostScript executable was found", "実行可能な GhostScript が見つかりませんでした"},
        {"Script-Fu evaluation mode only allows non-interactive invocation",
         "スクリプト - Fu 評価モードは非対話型の発動のみを許可します"},
        {"The settings you changed were saved.", "変更した設定は保存されました。"},
        {"Select the file you want to open", "開くファイルを選択します"},
    });
}

// A verb that takes a that-clause takes a bare clause after it only where
// its object and a participle or a noun compound do not read the words.
TEST_F(WholeSentenceGolden, ABareClauseAfterAVerbComesBelowItsObject) {
    CheckWhole({
        {"Sets the dynamics search path.", "動的特性検索パスを設定します。"},
        {"Specified DLL function not found.", "指定された DLL 関数が見つかりません。"},
        {"Requested clipboard format is not available.",
         "要求されたクリップボード形式は利用できません。"},
    });
}

// A subject and "not" with a participle say the action has not been done to
// the subject, a little above "not" with the participle read as an adjective.
TEST_F(WholeSentenceGolden, NotAndAParticipleAfterASubjectSayItWasNotDone) {
    CheckWhole({
        {"Default file formats not registered", "デフォルトのファイル形式は登録されていません"},
        {"Device not available.", "デバイスは利用できません。"},
    });
}

// "when", "while" or "if" with a prepositional phrase, the subject and "be"
// left out, is a subordinate clause of the state the phrase names.
TEST_F(WholeSentenceGolden, WhenOrIfWithAPrepositionalPhraseNamesAState) {
    CheckWhole({
        {"Show the grid when in edit mode", "編集モードのときグリッドを表示します"},
        {"Hide the toolbar while in full screen mode", "全画面モードの間ツールバーを非表示"},
        {"Use the default value if in doubt", "疑義の場合既定値を使用します"},
        {"Show the grid when the layer is in edit mode",
         "レイヤーが編集モードにあるときグリッドを表示します"},
    });
}

// A conjunction and a clause before a colon that ends the line label when
// what follows applies; a conjunction and a verb keep their own reading.
TEST_F(WholeSentenceGolden, AClauseAndItsConjunctionBeforeAColonAreALabel) {
    CheckWhole({
        {"While space bar is pressed:", "スペースバーが押される間:"},
        {"If the file exists:", "ファイルが存在する場合:"},
        {"When rotating:", "回転時:"},
    });
}

// "between" takes both nouns joined by "and"; one plural noun stays alone.
// Any preposition takes the nouns joined by "and" or "or" after it; a
// capitalised plural alone keeps its dictionary reading ("Updates").
TEST_F(WholeSentenceGolden, PrepositionsTakeBothNounsJoinedByAndOrOr) {
    CheckWhole({
        {"Offset between chart and labels:", "グラフとラベル間のオフセット:"},
        {"Distance between columns and rows", "列と行間の距離"},
        {"The distance between the lines", "行間の距離"},
        {"Go to page or object", "ページまたはオブジェクトへ移動"},
        {"Hint for docks and toolbox:", "ドックとツールボックスのヒント:"},
        {"The reference to a cell or a range.", "セルまたは範囲への参照。"},
        {"Check for Updates", "更新の確認"},
    });
}

// A subject and "not" with an adjective is a message of its own, never a
// clause after a preposition: the action before the preposition is the
// subject ("Deleting in merged ranges not possible").
TEST_F(WholeSentenceGolden, NotAndAnAdjectiveWithoutBeIsNoClauseAfterAPreposition) {
    CheckWhole({
        {"Insert into multiple selection not possible", "複数の選択の挿入はできません"},
        {"Deleting in merged ranges not possible", "結合された範囲の削除はできません"},
        {"Saving to a network drive not possible", "ネットワークドライブへの保存はできません"},
    });
}

// "there is" and a long noun phrase with its infinitive still says the thing
// exists, above "there" as a place.
TEST_F(WholeSentenceGolden, ThereIsAndALongNounPhraseSaysItExists) {
    CheckWhole({
        {"There is no active layer or channel to stroke to",
         "アクティブなレイヤーまたはストロークするチャンネルがありません"},
        {"There are no files to delete.", "削除するファイルがありません。"},
    });
}

// A clause keeps its verb phrase whole before a comma and a prepositional
// phrase or a subordinate clause that adds to the whole clause; the phrase
// goes before the clause.
TEST_F(WholeSentenceGolden, AClauseBeforeACommaAndAPhraseKeepsItsVerb) {
    CheckWhole({
        {"Values could not be modified, due to a missing condition statement.",
         "見つからない条件ステートメントが原因で、値が変更できませんでした。"},
    });
}

// A noun before a noun that has its own adjective or participle is part of
// the compound, above a verb reading of the last noun.
TEST_F(WholeSentenceGolden, ANounBeforeANounWithItsOwnAdjectiveJoinsTheCompound) {
    CheckWhole({
        {"browser based update", "ブラウザーベースの更新"},
        {"HSV clockwise hue", "HSV 時計回りの色相"},
    });
}

// "or" or "and" and a noun phrase after a verb phrase join two nouns inside
// the phrase, a verb phrase and a noun phrase only where nothing else reads
// the words.
TEST_F(WholeSentenceGolden, AConjunctionJoinsTwoNounsBeforeAVerbPhraseAndANoun) {
    CheckWhole({
        {"Width of drawing or object (if specified by --query-id)",
         "描画またはオブジェクトの幅(で指定された - クエリー- id 場合)"},
        {"Click or Click-Drag to add a point",
         "クリックまたはクリック - ドラッグ:点を追加 (Click - Drag) "},
    });
}

// An -ing participle with its object after a command's object says how the
// command is done, above a compound of the -ing word's noun.
TEST_F(WholeSentenceGolden, AnIngParticipleWithItsObjectSaysHowTheCommandIsDone) {
    CheckWhole({
        {"Open new document using template", "テンプレートを使用して新しいドキュメントを開きます"},
        {"Exports the document to PDF using Scribus",
         "ドキュメントを Scribus を使用して PDF にエクスポートします。"},
        {"Try Bounding Box", "境界枠を試みる"},
    });
}

// An adjective takes a prepositional phrase as its complement a little below
// a noun's reading of the word or a range from one place to another.
TEST_F(WholeSentenceGolden, AnAdjectiveTakesAPrepositionalPhraseBelowANoun) {
    CheckWhole({
        {"Vertical (top to bottom)", "垂直(上から下へ)"},
        {"Delete (opposite of create)", "削除(作成の反対)"},
    });
}

// A participle without its object after a noun is below the clause the same
// words make, where the participle is the clause's verb; an -ing form after a
// noun still makes a compound with it.
TEST_F(WholeSentenceGolden, AParticipleAfterANounIsBelowTheClause) {
    CheckWhole({
        {"Search key not found", "検索キーが見つかりません"},
        {"Modifying the panel is not allowed", "パネルの変更は許可されません"},
        {"Removing shortcut failed.", "ショートカットの削除に失敗しました。"},
        {"Allow tile splitting", "タイル分割を許可"},
    });
}

// A past participle before a noun modifies it, above a clause whose verb the
// participle would be, also after "only" or a preposition.
TEST_F(WholeSentenceGolden, APastParticipleBeforeANounModifiesIt) {
    CheckWhole({
        {"Print only selected sheets", "選択したシートのみを印刷します"},
        {"Click the Callout style that you want to apply to the selected callout.",
         "選択した吹き出しに適用する吹き出しスタイルをクリックします。"},
    });
}

// "make" and an adjective, with or without its object, makes the thing so:
// the adjective and する, with に after a na- or no-adjective (the last of two
// joined ones) and an i-adjective in く (each); a noun after "make" stays
// what is made, and another verb that takes an object and a bare infinitive
// keeps its noun ("Allow tile splitting").
TEST_F(WholeSentenceGolden, MakeAndAnAdjectiveMakesTheThingSo) {
    CheckWhole({
        {"Make bold", "太字にする"},
        {"Make transparent.", "透明にします。"},
        {"Make elliptical", "楕円にする"},
        {"Make bigger", "大きくする"},
        {"Make polygon", "角形を作る"},
        {"Make selected nodes smooth", "選択したノードをスムーズにする"},
        {"Make background brighter or darker", "背景を明るくまたは暗くする"},
        {"Make the text bold and italic.", "テキストを太字と斜体にします。"},
        {"Allow tile splitting", "タイル分割を許可"},
        {"The text was made bold.", "テキストは太字にされました。"},
        {"The text was made bold and italic.", "テキストは太字と斜体にされました。"},
        {"The text is made bold.", "テキストは太字にされます。"},
        {"The text is made bold and italic.", "テキストは太字と斜体にされます。"},
    });
}

// One noun and a phrase of "of" as a title take the whole of the phrase,
// nouns joined in it too; a clause's verb after the phrase stays its verb.
// The noun stays a noun where it is also an intransitive verb.
TEST_F(WholeSentenceGolden, ANounAndItsOfPhraseAsATitleTakeTheWholePhrase) {
    CheckWhole({
        {"Orientation of the line and labels", "行とラベルの方向"},
        {"Unit of fixed width, height or size", "固定幅、高さまたはサイズの単位"},
        {"Download of update completed", "更新のダウンロードが完了しました"},
        {"Start of line", "行の先頭"},
        {"End of file", "ファイルの末尾"},
        {"End of selection", "選択範囲の末尾"},
        {"End of file:", "ファイルの末尾:"},
        {"Download of update completed:", "更新のダウンロードは完了しました:"},
        {"Type of object to map to", "マップするオブジェクトの種類"},
    });
}

// A title of a noun, a participle and a hyphenated code names a variant of
// the noun's thing, the participle's noun in the compound; a code inside a
// longer phrase is left to the hyphen's other readings.
TEST_F(WholeSentenceGolden, ATitleOfANounAndAParticipleWithACodeNamesAVariant) {
    CheckWhole({
        {"Latin Extended-B", "ラテン拡張 B "},
        {"Cyrillic Extended-C", "キリル拡張 C "},
        {"Latin Extended-A", "ラテン拡張 A "},
        {"Use 1 byte Run-Length-Encoding", "使用1バイトランレングス - エンコーディング"},
    });
}

// "make" with its object and a determined noun phrase, or a plural object and
// a bare noun, makes the object that; a noun phrase alone after it stays what
// is made.
TEST_F(WholeSentenceGolden, MakeWithAnObjectAndANounPhraseMakesTheObjectThat) {
    CheckWhole({
        {"Make this the default", "これをデフォルトにします"},
        {"Make the layer the active layer.", "レイヤーをアクティブなレイヤーにします。"},
        {"Make the shape a whole ellipse", "シェイプを全体の楕円にします"},
        {"Make a new folder", "新しいフォルダーを作ります"},
        {"Make selected segments curves", "選択したセグメントをカーブにします"},
        {"Make selected nodes corner", "選択したノードを角にします"},
        {"Make selected nodes auto-smooth", "選択したノードを自動 - 平滑にします"},
        {"Make auto-backup", "自動 - バックアップを作ります"},
        {"Make backup copies", "バックアップコピーを作る"},
        {"Go back one page", "前のページへ戻ります"},
    });
}

// An intransitive verb and an adjective in a clause say what the subject
// becomes, stays or looks like; without a subject the words keep a title's
// reading.
TEST_F(WholeSentenceGolden, AVerbAndAnAdjectiveSayWhatTheSubjectBecomes) {
    CheckWhole({
        {"The image becomes visible.", "画像は可視になります。"},
        {"The window gets smaller.", "ウィンドウは小さくなります。"},
        {"Text remains visible after the effect is applied.",
         "テキストはエフェクトが適用された後に可視のまま残ります。"},
        {"The item seems broken.", "アイテムは壊れたように見えます。"},
        {"Open both", "両方のオープン"},
    });
}

// A verb with two objects has its object: in the past without a final stop
// the words are likelier a title's participle before its noun than a report
// of what was done.
TEST_F(WholeSentenceGolden, AVerbWithTwoObjectsHasItsObject) {
    CheckWhole({
        {"CJK Unified Ideographs Extension B", "CJK 統合表意文字拡張 B "},
        {"GIMP compressed XJT image", "GIMP 圧縮の XJT 画像"},
        {"The program sent the user a message.",
         "プログラムはユーザーにメッセージを送信しました。"},
    });
}

// A clause before a parenthesis keeps its marks: a past with its object
// stays below a title's reading.
TEST_F(WholeSentenceGolden, AClauseBeforeAParenthesisKeepsItsMarks) {
    CheckWhole({
        {"JessyInk zipped pdf or png output (*.zip)",
         "JessyInk 圧縮の pdf または png 出力(* .zip)"},
        {"Threshold selected bitmap(s)", "しきい値を選択したビットマップ"},
    });
}

// A clause after a noun without a relative word lacks its object: a clause
// in the past with its object is no such clause.
TEST_F(WholeSentenceGolden, AContactClauseLacksItsObject) {
    CheckWhole({
        {"Corel DRAW Compressed Exchange files input", "Corel DRAW 圧縮の交換ファイル入力"},
        {"The file you saved", "保存したファイル"},
    });
}

// A modal governs two verb phrases joined by "and" after it; a past or a
// modal joined loosely by a comma keeps its own clause.
TEST_F(WholeSentenceGolden, AModalGovernsVerbPhrasesJoinedByAnd) {
    CheckWhole({
        {"You can choose another encoding and open the file.",
         "あなたは別のエンコーディングを選択してファイルを開けます。"},
        {"You should save the document and close the window.",
         "あなたはドキュメントを保存してウィンドウを閉じるべきです。"},
        {"You may copy the file and share it.", "あなたはファイルをコピーして共有してもよいです。"},
        {"The file will be deleted and can not be restored.",
         "ファイルは削除され、復元できません。"},
        {"Other valid encodings were found, please choose below.",
         "他の有効なエンコーディングは下に見つけられた、選択してください。"},
    });
}

// The possessive "'s" makes the noun just before it, with that noun's own
// determiner, the owner of the noun after it (Xの Y), one owner after another;
// a phrase after a noun is never part of its owner. A plural's lone
// apostrophe, straight or typographic, is its possessive as well.
TEST_F(WholeSentenceGolden, PossessiveSNamesTheNounBeforeItAsTheOwner) {
    CheckWhole({
        {"Reset size to brush's native size", "サイズをブラシの本来のサイズにリセットします"},
        {"Determines the shape of the path's end", "パスの終点のシェイプを決定します。"},
        {"The angle from the horizontal to the arc's end point", "弧の終点への水平からの角度"},
        {"URI to this document's license's namespace definition",
         "このドキュメントのライセンスの名前空間定義への URI "},
        {"The layer's name is too long.", "レイヤーの名前が長すぎます。"},
        {"Delete the users' files.", "ユーザーのファイルを削除します。"},
        {"Restore the layers’ names", "レイヤーの名前を復元します"},
        // Before "been" it is "has", after a noun as after a pronoun.
        {"The file's been saved.", "ファイルは保存されました。"},
    });
}

// "during" and its noun phrase after a noun say when the thing happens: the
// action's 中 and の before the noun, a stretch of time's の間の; with a verb
// the phrase keeps its 中に.
TEST_F(WholeSentenceGolden, DuringAfterANounSaysWhenItHappens) {
    CheckWhole({
        {"Error during creation", "作成中のエラー"},
        {"Problems during PDF export", "PDF エクスポート中の問題"},
        {"Errors during startup are logged.", "起動中のエラーは記録されます。"},
        {"Errors during this session", "このセッションの間のエラー"},
        {"An error occurred during initialization.", "初期化中にエラーが発生しました。"},
        {"User pressed ESCAPE during DDE operation.",
         "ユーザーは DDE 操作中に ESCAPE を押しました。"},
    });
}

// An intransitive verb in the third person's present or the past and a
// participle after it: "get" and "become" are a passive in their own tense,
// "appear" says what the thing looks like, "remain" what it stays; an
// adjective after them keeps its linking reading, and a title that is a past
// and a participle takes no such verb.
TEST_F(WholeSentenceGolden, GetAndAParticipleIsAPassive) {
    CheckWhole({
        {"The image gets shifted.", "画像はシフトされます。"},
        {"The image gets shifted downwards.", "画像は下にシフトされます。"},
        {"The file got deleted.", "ファイルは削除されました。"},
        {"The files became hidden.", "ファイルは非表示にされました。"},
        {"The file appears corrupted.", "ファイルは乱されたように見えます。"},
        {"The text remained hidden.", "テキストは非表示にされたままでした。"},
        {"The window gets smaller.", "ウィンドウは小さくなります。"},
        {"Left centered", "左が中央に配置されました"},
    });
}

// A letter's fixed salutations and closings are one word each.
TEST_F(WholeSentenceGolden, LetterSalutationsAndClosings) {
    CheckWhole({
        {"To Whom it May Concern", "関係各位"},
        {"Dear Sir or Madam", "拝啓"},
    });
}

// A line that ends in a comma, as a salutation does.
TEST_F(WholeSentenceGolden, ALineThatEndsInAComma) {
    CheckWhole({
        {"Dear Sir or Madam,", "拝啓、"},
    });
}

// Empty parentheses stay after the noun they follow.
TEST_F(WholeSentenceGolden, EmptyParentheses) {
    CheckWhole({
        {"Could not detect Scribus version ()", "Scribus バージョン()を検出できませんでした"},
    });
}

// Compounds of program texts read as one word, not as a verb and its object,
// and words read in the sense program texts mean; the noun "as" reads only
// where the preposition makes no parse. A bullet that ends its line stays with
// the sentence before it (alone it parsed only as a fragment).
TEST_F(WholeSentenceGolden, WordsOfProgramTextsInTheirSense) {
    CheckWhole({
        {"Lost and Found", "遺失物取扱所"},
        {"Print range", "印刷範囲"},
        {"parse error", "解析エラー"},
        {"This property is read-only.", "このプロパティは読み取り専用です。"},
        {"The number to be divided.", "被除数。"},
        {"Display the GIMP user manual", "GIMP ユーザーマニュアルを表示します"},
        {"Extract Image", "画像の抽出"},
        {"Preserve luminosity", "輝度を維持"},
        {"Very Thick", "とても太い"},
        {"As Character", "文字として"},
        {"Assamese (as)", "アッサム語(as)"},
        {"Bullet \u2022", ""},
    });
}

// A command named in a title after the thing it acts on reads as its act;
// where it opens the line it stays the command.
TEST_F(WholeSentenceGolden, CommandsNamedAfterWhatTheyActOn) {
    CheckWhole({
        {"Ellipse Select", "楕円選択"},
        {"Value Invert", "値反転"},
        {"Confirm Delete", "削除の確認"},
        {"Download of update completed", "更新のダウンロードが完了しました"},
        {"Delete the selected files", "選択したファイルを削除します"},
    });
}

// Commands, names of patterns and languages that had no noun kept their
// English in a title; a command's verb still takes its object.
TEST_F(WholeSentenceGolden, MoreCommandsNamedAfterWhatTheyActOn) {
    CheckWhole({
        {"Auto Grow", "自動拡大"},
        {"Grow Selection", "選択範囲の拡大"},
        {"Skew nodes horizontally", "ノードを水平に傾ける"},
        {"Carve white areas", "白い領域を彫刻"},
        {"Image to carve", "彫刻する画像"},
        {"Alpha Turbulent", "アルファ乱流"},
        {"Sardinian", "サルデーニャ語"},
        {"the Sardinian coast", "サルデーニャの海岸"},
        {"Tok Pisin", "トク・ピシン語"},
        {"the Macedonian army", "マケドニアの軍"},
    });
}

// Names of languages kept in English, compounds with readings of their own and
// nouns that weigh less than the adverb and adjective of a title.
TEST_F(WholeSentenceGolden, NamesAndCompoundsOfProgramTexts) {
    CheckWhole({
        {"Python Console", "Python コンソール"},
        {"Very Large", "とても大きい"},
        {"Odia (or)", "オリヤー語(or)"},
        {"Mail Merge Wizard", "差し込み印刷ウィザード"},
        {"Release Notes", "リリースノート"},
        {"Diffuse Light", "拡散光"},
        {"Hard light", "ハードライト"},
        {"Spot Light", "スポットライト"},
        {"Square Centimeters", "平方センチメートル"},
        {"10 square kilometers", "10平方キロメートル"},
        {"End point", "終点"},
        {"Start point", "開始点"},
        {"Starting point to define start angle", "開始角度を定義する開始点"},
        {"Add non breaking space", "ノーブレークスペースを追加します"},
        {"Decimal places", "小数点以下の桁"},
        {"Type your last name.", "姓を入力します。"},
        {"Evince Document Viewer", "Evince ドキュメントビューアー"},
        {"Save as an Excel file", "Excel ファイルとして保存します"},
        {"Change the intensity of the red channel", "赤チャンネルの強度を変更します"},
        {"Pick the Red component of the color", "色の赤成分を選択します"},
    });
}

// A program's or maker's name spelled with a capital keeps its English where
// it opens the line or stands inside a sentence in small letters; the common
// word it spells keeps its reading in small letters and inside a title, but
// for a maker whose common word programs rarely mean (apple, adobe).
TEST_F(WholeSentenceGolden, NamesBesideTheCommonWordsTheySpell) {
    CheckWhole({
        {"Windows Metafile", "Windows メタファイル"},
        {"Microsoft Windows icon", "Microsoft Windows アイコン"},
        {"How to export SVG from Illustrator", "Illustrator から SVG をエクスポートする方法"},
        {"Image Windows", "画像ウィンドウ"},
        {"Close all windows", "すべてのウィンドウを閉じる"},
        {"Opera Browser", "Opera ブラウザー"},
        {"Adobe PDF-Document", "Adobe PDF - ドキュメント"},
        {"Aptitude Package Manager", "Aptitude パッケージマネージャー"},
        {"Path to the Writer document", "Writer ドキュメントへのパス"},
        {"Impress Templates", "Impress テンプレート"},
        {"Mac OS X address book", "Mac OS X アドレス帳"},
        {"Twitter header", "Twitter ヘッダー"},
        {"Apple Macintosh file", "Apple Macintosh ファイル"},
        {"Eat an apple.", "りんごを食べます。"},
        {"Greek (Apple Macintosh)", "ギリシャ語(Apple Macintosh)"},
        {"Use Apple Keyboard", "Apple キーボードを使用"},
        {"Western Europe (Adobe)", "西欧(Adobe)"},
        {"Prim's algorithm", "Prim のアルゴリズム"},
        {"She was very prim.", "彼女はとても四角四面でした。"},
    });
}

// Common words that begin with Mac keep their reading with a capital, where
// the name rule of MacDonald took them and kept the English; the plural of ID
// is written as ID, a CD-ROM with its hyphen.
TEST_F(WholeSentenceGolden, WordsBeginningWithMacAreNoNames) {
    CheckWhole({
        {"Remove unused IDs", "未使用の ID を削除"},
        {"Do you want to add another CD-ROM?", "別の CD-ROM を追加しますか？"},
        {"Macro is empty", "マクロは空です"},
        {"Run Macro", "マクロの実行"},
        {"Existing Macros", "既存のマクロ"},
        {"Machine name", "マシン名"},
        {"MacDonald is here", "マクドナルド (MacDonald) はここです"},
    });
}

// Features named by "auto" and a word, and Fontwork, read as a word with their
// capitals, not as a name that repeats or keeps its English.
TEST_F(WholeSentenceGolden, AutoFeaturesWithCapitalsAreNoNames) {
    CheckWhole({
        {"Wrong AutoText document version.", "正しくない定型文ドキュメントバージョン。"},
        {"Add to AutoCorrect", "オートコレクトに追加"},
        {"The following AutoFormat entry will be deleted:",
         "以下のオートフォーマット項目が削除されます:"},
        {"Enable autocomplete", "オートコンプリートを有効にする"},
        {"Select a Fontwork style:", "フォントワークスタイルを選択:"},
    });
}

// Words and compounds read in the sense program texts mean, not in a rarer
// one the converted lexicon put first.
TEST_F(WholeSentenceGolden, WordsReadInTheSenseTheyHaveThere) {
    CheckWhole({
        {"GIMP Online", "GIMP オンライン"},
        {"CJK Miscellaneous", "CJK その他"},
        {"Macedonian (mk)", "マケドニア語(mk)"},
        {"Guarani (Paraguay)", "グアラニー語(パラグアイ)"},
        {"Options for Voronoi diagram", "ボロノイ図のオプション"},
        {"Alternate the sign of blur change for each row",
         "行ごとにぼかし変更の符号を交互に切り替えます"},
        {"Alternate tiles", "代替のタイル"},
        {"Predict the next value", "次の値を予測します"},
        {"The data array from which you want to forecast.", "予測するデータ配列。"},
        {"Returns the Pearson product moment correlation coefficient.",
         "ピアソン積率相関係数を返します。"},
        {"Tai Tham", "ラーンナー文字"},
        {"Inscriptional Parthian", "碑文のパルティア文字"},
        {"Papiamentu (Netherlands Antilles)", "パピアメント語(オランダ領アンティル)"},
        {"Tetun (Timor-Leste)", "テトゥン語(東ティモール)"},
        {"Sami, Skolt (Finland)", "サーミ語、スコルト(フィンランド)"},
        {"Syloti Nagri", "シロティ・ナグリ文字"},
        {"Hunspell SpellChecker", "Hunspell スペルチェッカー"},
        {"the Nile delta", "ナイルデルタ"},
        {"Create Spiro path", "スピロパスを作成"},
        {"Hanja above", "ハンチャ上"},
        {"Yaka (Congo)", "ヤカ語(コンゴ)"},
        {"Not Superset", "上位集合ではない"},
        {"Select Soft-Proof Profile", "ソフトプルーフプロファイルの選択"},
        {"Optimize soft-proofing for:", "ソフトプルーフを最適化:"},
        {"Norwegian Nynorsk (nn)", "ノルウェー語ニーノシュク(nn)"},
        {"Norwegian, Bokmål", "ノルウェー語、ブークモール"},
        {"Force arc", "弧を強制"},
        {"Force quit", "強制終了"},
        {"The force of gravity.", "重力の力。"},
        {"Lock layer", "レイヤーをロック"},
        {"Lock Screen", "画面をロック"},
        {"Could not create lock file", "ロックファイルを作成できませんでした"},
        {"Browse export directory", "エクスポートディレクトリを閲覧"},
        {"Filter Criteria", "フィルター条件"},
        {"Error setting the sort criteria", "並べ替え条件の設定時のエラー"},
        {"Number of times to apply filter", "フィルターを適用する回数"},
        {"The level of the confidence interval.", "信頼区間のレベル。"},
        {"Time Stamp Authority:", "時刻認証局:"},
        {"Pink Gradient", "ピンクグラデーション"},
        {"Random Pick", "ランダムな選択"},
        {"Fades hue progressively to white", "徐々に色相を白に引きます。"},
        {"Browse the filesystem with the file manager",
         "ファイルマネージャーでファイルシステムを閲覧します"},
        {"Mouse handler", "マウスハンドラー"},
        {"Choose directory:", "ディレクトリを選択:"},
        {"Please choose a printer and try again.", "プリンターを選択して再試行してください。"},
        {"Support non-uniform scaling", "不均一な拡大縮小をサポートします"},
        {"Split selected paths into non-overlapping sections",
         "選択したパスを重ならないセクションに分割します"},
        {"Non-Encrypted Streams", "暗号化されていないストリーム"},
        {"Factorial is only defined for non-negative real numbers",
         "階乗は非負の実数のみ定義されています"},
        {"Insert a non-breaking space", "ノーブレークスペースを挿入します"},
        {"Fuse paths", "パスを融合"},
        {"The certificate is OK.", "証明書は OK です。"},
        {"Close Sidebar Deck", "サイドバーデッキを閉じる"},
        {"Unsatisfied dependencies", "満たされない依存関係"},
        {"Switch to hexadecimal", "16進数に切り替え"},
        {"Center of Mass", "重心"},
        {"CPU usage", "CPU使用率"},
        {"Next Reminder", "次のリマインダー"},
        {"Edit Externally...", "外部で編集..."},
        {"Use secure connection", "安全な接続を使用"},
        {"Dense dots", "密なドット"},
        {"Camera Make", "カメラメーカー"},
        {"Mail Reader", "メーラー"},
        {"Case Sensitive Search", "大文字と小文字を区別する検索"},
        {"High Surrogates", "高い代用"},
        {"Round cap", "丸型線端"},
        {"CC Attribution-NonCommercial-ShareAlike", "CC 帰属 - 非営利 - 継承"},
        {"Not enough stack memory.", "スタックメモリが足りません。"},
        {"Sami, Northern (Sweden)", "サーミ語、北部(スウェーデン)"},
        {"Armenian, Western (Armenia)", "アルメニア語、西部(アルメニア)"},
        {"No connection could be established.", "接続が確立できませんでした。"},
        {"Establish network connection", "ネットワーク接続を確立"},
        {"Zip code", "郵便番号"},
        {"Low Quality", "低品質"},
        {"Color management", "カラーマネジメント"},
        {"Leopard Fur", "ヒョウ毛皮"},
        {"Superscripts and Subscripts", "上添字と下添字"},
        {"Number of revolutions", "回転数"},
        {"Expiration date", "有効期限"},
        {"Fax number", "FAX番号"},
        {"Forget Association", "関連付けを忘れる"},
        {"Thousands separator", "桁区切り"},
        {"Rendering intent:", "レンダリングインテント:"},
        {"Chapter number", "章番号"},
        {"Finding edges", "エッジを見つけています"},
        {"Media Player", "メディアプレーヤー"},
        {"Implementation Class", "実装クラス"},
        {"Go to next linter msg", "次のリンターメッセージへ移動"},
        {"Braces Top (Scalable)", "中括弧上(スケーラブル)"},
        {"First derivative:", "一次導関数:"},
        {"Laplace transform", "ラプラス変換"},
        {"Don't unload the plugin from memory", "メモリからプラグインをアンロードしない"},
        {"Return Type", "戻り値の型"},
        {"Filter Editor", "フィルターエディター"},
        {"New Color Profile", "新しいカラープロファイル"},
        {"Color Balance", "カラーバランス"},
        {"Port number:", "ポート番号:"},
        {"Serial Number", "シリアル番号"},
        {"Enter your phone number.", "電話番号を入力します。"},
        {"White Balance", "ホワイトバランス"},
        {"Dash Dot Dot", "二点鎖線"},
        {"Text Frame", "テキスト枠"},
        {"Object rotation center", "オブジェクト回転中心"},
        {"Help line distance", "補助線距離"},
        {"Left-to-right (LTR)", "左から右(LTR)"},
        {"Bottom-to-top, left-to-right (vertical)", "下から上、左から右(垂直)"},
        {"Move from left to right", "左から右に移動します"},
        {"Reference value (off)", "参照値(オフ)"},
        {"Hyphenate: Off", "ハイフネーション:オフ"},
        {"Bold Italic", "太字斜体"},
        {"Check Spelling...", "スペルチェック..."},
        {"Select a color from the drop-down box.", "ドロップダウンボックスから色を選択します。"},
        {"Language of complex scripts", "複合文字の言語"},
        {"Remove the filter from the package list", "パッケージ一覧からフィルターを削除します"},
        {"Steiner ellipse", "シュタイナー楕円"},
        {"Returns the values of the Weibull distribution.", "ワイブル分布の値を返します。"},
        {"Detect edges with the Sobel method.", "ソーベル方式でエッジを検出します。"},
        {"Prepare path for plasma", "プラズマのパスを準備します"},
        {"Failed to get file information", "ファイル情報の取得に失敗しました"},
        {"Paste Height Separately", "高さを個別に貼り付ける"},
        {"GIF specific options", "GIF 固有オプション"},
        {"Move to Trash", "ゴミ箱に移動"},
        {"Cast Shadow", "投影"},
        {"Determine page orientation from text direction",
         "テキスト方向からページ方向を決定します"},
        {"Displays stacked series for Line charts.", "行グラフの積み上げの系列を表示します。"},
        {"Break Apart", "分解"},
        {"Declares the item as read-only.", "アイテムを読み取り専用として宣言します。"},
        {"Capitalize first letter of every sentence", "すべての文の最初の文字を大文字にする"},
        {"Suppress hidden elements of documents", "ドキュメントの非表示の要素を抑制します"},
        {"The value at which the function is to be evaluated", "関数を評価する値"},
        {"Drawing cancelled", "描画がキャンセルされました"},
        {"Compose Channels", "チャンネルの合成"},
        {"Cannot find the requested file.", "要求されたファイルが見つかりません。"},
        {"The device is busy.", "デバイスはビジーです。"},
        {"Compare Documents", "ドキュメントの比較"},
        {"Paint mode:", "描画モード:"},
        {"Open Paint Servers", "ペイントサーバーを開く"},
        {"Delete swatch", "スウォッチを削除"},
        {"Bounding box midpoint", "境界枠中間点"},
        {"Latin Extended-D", "ラテン拡張 D "},
        {"Transformation matrix element D", "変形行列要素 D "},
        {"Create Tiled Clones", "タイル状のクローンを作成"},
        {"Move backward", "後方に移動"},
        {"Extrapolate Backward", "後方に外挿"},
        {"a backward step", "後方のステップ"},
        {"Relative colorimetric rendering intent", "相対的な測色のレンダリングインテント"},
        {"Maintain the aspect ratio", "縦横比を維持します"},
        {"Recall the last command", "最後のコマンドを呼び出します"},
        {"Displace the layer by ten pixels", "10ピクセルでレイヤーをずらします"},
        {"Transferring files...", "ファイルを転送しています..."},
        {"Position the window at the center", "中央にウィンドウを配置します"},
        {"Set the position of the window", "ウィンドウの位置を設定します"},
        {"Recolor the selection", "選択範囲を再着色"},
        {"Give up", "あきらめる"},
        {"Cumulate the values for each column", "列ごとに値を累積します"},
        {"The range to be totalled.", "合計する範囲。"},
        {"Switches the two layers.", "2つのレイヤーを切り替えます。"},
        {"Switch to the next page", "次のページに切り替え"},
        {"Show labels next to icons", "アイコンの横にラベルを表示します"},
        {"The button next to the field", "フィールドの横のボタン"},
        {"Separate the words with spaces", "空白で単語を区切ります"},
        {"Solve the traveling salesman problem", "巡回セールスマン問題を解きます"},
        {"Number of steps to perform", "実行するステップ数"},
        {"Skip this file", "このファイルをスキップ"},
        {"Rearrange the colormap", "カラーマップを並べ替える"},
        {"Melted Jelly", "溶けたゼリー"},
        {"Trim spaces", "空白を切り詰める"},
        {"Empty the trash", "ゴミ箱を空にする"},
        {"Empty layer", "空のレイヤー"},
        {"Create flowed text", "流し込みテキストを作成"},
        {"The download has finished.", "ダウンロードは完了しました。"},
        {"Finish the drawing", "描画を終了"},
        {"Distribute with even spacing", "等間隔で配置します"},
        {"Uppercase Roman number", "大文字ローマ数字"},
        {"Bring Forward", "前面へ移動"},
        {"Send Backward", "背面へ移動"},
        {"Bring to Front", "最前面へ移動"},
        {"Send to Back", "最背面へ移動"},
        {"Forward the message", "メッセージを転送"},
        {"Sick leave", "病気休暇"},
        {"Set the date and time", "日付と時刻を設定します"},
        {"Hide the dialog next time.", "次回ダイアログを非表示にします。"},
        {"Arrange the windows side by side", "並べてウィンドウを配置します"},
        {"Averages the arguments that meet the conditions.", "条件を満たす引数を平均します。"},
        {"Show side panel", "サイドパネルを表示"},
        {"The package depends on libc.", "パッケージは libc に依存します。"},
        {"This conflicts with the current version.", "これは現在のバージョンと競合します。"},
        {"Resolve the conflict", "競合を解決"},
        {"Adaptive Supersampling", "適応スーパーサンプリング"},
        {"Refresh rate:", "リフレッシュレート:"},
        {"The degrees of freedom of the distribution.", "分布の自由度。"},
        {"undefined filter", "未定義のフィルター"},
        {"Join the paths", "パスを結合"},
        {"Join type", "結合種類"},
        {"Fetching package lists...", "パッケージ一覧を取得しています..."},
        {"Flush the cache", "キャッシュをフラッシュ"},
        {"Navigate to the folder", "フォルダーに移動します"},
        {"Playback paused", "再生が一時停止しました"},
        {"Upload the file", "ファイルをアップロード"},
        {"Validate the document", "ドキュメントを検証"},
        {"Dismiss the notification", "通知を閉じる"},
        {"Stack trace", "スタックトレース"},
        {"Commit the changes", "変更をコミット"},
        {"Compiling the source", "ソースをコンパイルしています"},
        {"Eject the disc", "ディスクを取り出す"},
        {"The certificate has expired.", "証明書は期限切れになりました。"},
        {"Strip trailing spaces", "末尾の空白を取り除く"},
        {"Tag the photo", "写真をタグ付け"},
        {"Tag name", "タグ名"},
        {"Unzip the archive", "アーカイブを解凍"},
        {"Quote the text", "テキストを引用"},
        {"Maximize the window", "ウィンドウを最大化"},
        {"Destroy the window", "ウィンドウを破棄"},
        {"Pin the tab", "タブをピン留め"},
        {"Post a message", "メッセージを投稿"},
        {"Post office", "郵便局"},
        {"Freeze the first row", "最初の行を固定します"},
        {"Block the sender", "差出人をブロック"},
        {"Block size", "ブロックサイズ"},
        {"Click here to start", "ここをクリックして開始します"},
        {"Start at column:", "列で開始:"},
        {"Start from edges", "エッジから開始"},
        {"Not enough space on the disk.", "ディスクのスペースが足りません。"},
        {"RGB colour space", "RGB 色空間"},
        {"Remove white space", "空白を削除"},
        {"Go to the beginning of the document", "ドキュメントの先頭へ移動"},
        {"beginning of field", "フィールドの先頭"},
        {"Error: Circular reference", "エラー:循環参照"},
        {"Render a circular area in outline mode", "アウトラインモードで円形の領域を描画します"},
        {"Edit embedded script", "埋め込みのスクリプトを編集"},
        {"The image is embedded in the document.", "画像はドキュメントに埋め込まれます。"},
        {"Draw a square", "正方形を描く"},
        {"Calculates the square root.", "平方根を計算します。"},
        {"Returns the sum of squares of differences of two arrays.",
         "2つの配列の差の平方和を返します。"},
        {"Restore from backup", "バックアップから復元"},
        {"Restoring files...", "ファイルを復元しています..."},
        {"Send email", "メールを送信"},
        {"Emails could not be sent", "メールは送信できませんでした"},
        {"Send to Desktop", "デスクトップに送る"},
        {"Create guides around the page", "ページの周囲にガイドを作成します"},
        {"Show bleed marks", "裁ち落としマークを表示"},
        {"Bleed Margin", "裁ち落としマージン"},
        {"Ink Bleed", "インクのにじみ"},
        {"Amount of smoothing to apply to the end taper", "終点グラデーションに適用する平滑化の量"},
        {"Smoothing X gradient", "X グラデーションを滑らかにしています"},
        {"Coons: no smoothing.", "Coons :平滑化はありません。"},
        {"He is a music enthusiast.", "彼は音楽愛好家です。"},
        {"Deformed shape", "変形したシェイプ"},
        {"Change opacity", "不透明度を変更"},
        {"Color and opacity:", "色と不透明度:"},
        {"Couldn't write state file", "状態ファイルを書き込めませんでした"},
        {"Do not write color space information", "色空間情報を書き込まない"},
        {"Length variation:", "長さ変動:"},
        {"Hue Variations", "色相バリエーション"},
        {"Restart Later", "後で再起動"},
        {"This behavior can be changed in the preferences later.",
         "この振る舞いは後で設定に変更できます。"},
        {"Install a later version.", "後のバージョンをインストールします。"},
        {"This may take a while.", "これは時間がかかるかもしれません。"},
        {"Does not contain", "含まない"},
        {"The folder contains 3 files.", "フォルダーには3ファイルが含まれています。"},
        {"Open in full screen mode", "全画面モードで開きます"},
        {"Use Z-order", "Z 順を使用します"},
        {"Reverse Z-Order", "Z 順の反転"},
        {"Random shuffle", "ランダムなシャッフル"},
        {"Enhanced Metafiles (*.emf)", "拡張メタファイル(* .emf)"},
        {"Inset the selection by 2 pixels", "2ピクセルで選択範囲をインセットします"},
        {"Outset the selected paths", "選択したパスをアウトセットします"},
        {"Inset/Outset by:", "インセット / アウトセットで:"},
        {"At the outset, choose a file.", "最初に、ファイルを選択します。"},
        {"Insert quotation marks", "引用符を挿入"},
        {"Missing closing parenthesis", "閉じ括弧がありません"},
        {"Returns the real part of a complex number.", "複素数の実部を返します。"},
        {"Enter an imaginary number", "虚数を入力します"},
        {"Device I/O error.", "デバイス I/O エラー。"},
        {"Advance to the next slide", "次のスライドに進みます"},
        {"Set the horizontal advance", "水平アドバンスを設定します"},
        {"Do not share sensitive data.", "機密データを共有しないでください。"},
        {"Apply noise reduction", "ノイズ低減を適用"},
        {"Tag: Clear", "タグ:クリア"},
        {"Spanish (Uruguay)", "スペイン語(ウルグアイ)"},
        {"English (Philippines)", "英語(フィリピン)"},
        {"French (Mauritius)", "フランス語(モーリシャス)"},
        {"Omani Rial", "オマーンのリアル"},
        {"Polish Zloty", "ポーランドのズロチ"},
        {"Polish the surface", "表面を磨く"},
        {"Upgradable (upstream)", "アップグレード可能(上流)"},
        {"Remember the answer", "回答を記憶"},
        {"The value is unspecified.", "値は未指定です。"},
        {"Communication Link", "通信リンク"},
        {"No sensible file extension", "適切なファイル拡張子なし"},
        {"Fuse nearby ends:", "近くの終点を融合:"},
        {"The packages are up-to-date.", "パッケージは最新です。"},
        {"Animate the selected shape", "選択したシェイプをアニメーション化します"},
        {"Limit Inferior", "下極限"},
        {"Restart the pseudo-random number generator", "疑似乱数生成器を再起動します"},
        {"The effective interest rate", "実効金利"},
        {"Requires version 3.2 and later.", "バージョン3.2以降が必要です。"},
        {"Windows 7 and later", "Windows 7以降"},
        {"Please try again later.", "後で再試行してください。"},
        {"Select another file and try again.", "別のファイルを選択して再試行します。"},
        {"Save in the native format", "ネイティブ形式に保存します"},
        {"Show the image at its native size", "本来のサイズに画像を表示します"},
        {"Use partial matches", "部分一致を使用"},
        {"The exact value", "正確な値"},
        {"Remove the XML declaration", "XML 宣言を削除します"},
        {"Open Prototype", "プロトタイプを開く"},
        {"Enter your name (optional).", "名前を入力します(オプション)。"},
        {"Optionally give the file a name", "オプションでファイルに名前を与えます"},
        {"Insert an optional hyphen", "任意ハイフンを挿入します"},
        {"Restore the native angle of the brush", "ブラシの本来の角度を復元します"},
        {"Use the native hardness", "本来の硬度を使用します"},
        {"Thick (3pt)", "太線(3pt)"},
        {"Extra thick", "極太"},
        {"The change will take effect immediately.", "変更はすぐに有効になります。"},
        {"Compensate for lens distortion", "レンズ歪みを補正します"},
        {"The parser encountered an error.", "パーサはエラーを検出しました。"},
        {"Errors encountered", "エラーが発生しました"},
        {"Set the random seed", "乱数シードを設定します"},
        {"Change the randomization seed", "乱数シードを変更します"},
        {"Enter a variable name", "変数名を入力します"},
        {"Show all MIME types", "すべての MIME タイプを表示します"},
        {"The number of decimals to show", "表示する小数点以下の桁数"},
    });
}

// Adjectives that end or fill a title with a capital read as the adjective,
// not as a name kept in English.
TEST_F(WholeSentenceGolden, CapitalisedAdjectivesOfTitles) {
    CheckWhole({
        {"Black Opaque", "不透明な黒"},
        {"Zoom Previous", "前のズーム"},
        {"Tile Seamless", "シームレスのタイル"},
        {"Area Hyperbolic Sine", "領域双曲線正弦"},
        {"Wheelchair Accessible", "アクセス可能な車いす"},
        {"Light Downward Diagonal", "明るい下向きの斜め"},
        {"Opaque fill", "不透明なフィル"},
        {"Select page:", "選択のページ:"},
        {"FG to Transparent", "FG を透明に"},
    });
}

// Codes of languages in small letters keep their letters, not the element or
// the acronym the lexicon reads the letters as.
TEST_F(WholeSentenceGolden, LanguageCodesKeepTheirLetters) {
    CheckWhole({
        {"French (fr)", "フランス語(fr)"},
        {"Czech (cs)", "チェコ語(cs)"},
        {"Norwegian Bokmal (nb)", "ノルウェー語ブークモール(nb)"},
        {"Catalan (ca)", "カタルーニャ語(ca)"},
        {"Arabic (ar)", "アラビア語(ar)"},
        {"Danish (da)", "デンマーク語(da)"},
        {"Croatian (hr)", "クロアチア語(hr)"},
        {"Marathi (mr)", "マラーティー語(mr)"},
        {"Ukrainian (uk)", "ウクライナ語(uk)"},
        {"Tagalog (tl)", "タガログ語(tl)"},
    });
}

// The logical values and the null pointer in capitals are names a formula
// or a program uses and keep their letters; in small letters true is 真.
TEST_F(WholeSentenceGolden, LogicalValuesInCapitalsKeepTheirLetters) {
    CheckWhole({
        {"Returns TRUE if all arguments are TRUE.",
         "すべての引数が TRUE の場合、 TRUE を返します。"},
        {"Defines the logical value as FALSE.", "論理値を FALSE として定義します。"},
        {"The object cannot be NULL.", "オブジェクトは NULL ではいけません。"},
        {"The statement is true.", "ステートメントは真です。"},
        {"24 bit true color", "24ビットトゥルーカラー"},
    });
}

// A compound that opens with an ordinal or "last" reads as one noun alone on
// its line too, not as the function word and a noun.
TEST_F(WholeSentenceGolden, CompoundsOpeningWithAFunctionWord) {
    CheckWhole({
        {"Last Name", "姓"},
        {"First Aid", "応急処置"},
        {"Go to last page", "最後のページへ移動"},
    });
}

// Phrasal verbs of menus read as moving somewhere, not in their rare senses.
TEST_F(WholeSentenceGolden, PhrasalVerbsOfMenus) {
    CheckWhole({
        {"Move Up", "上へ移動"},
        {"Go To Line", "行へ移動"},
        {"I go to school.", "学校に行きます。"},
    });
}

// A comma, an adverb and a noun phrase after a command stay after it.
TEST_F(WholeSentenceGolden, ACommaAndAnExampleAfterACommand) {
    CheckWhole({
        {"Enter scaling factor, e.g. 1.5", "拡大縮小係数を入力する、例:1.5"},
    });
}

// What is enabled or disabled is in that state (有効です); what was or has
// been came to be in it (無効になりました).
TEST_F(JapaneseTransferGolden, EnabledAndDisabledSayTheState) {
    CheckSentences({
        {"Preview is disabled", "プレビューは無効です"},
        {"Bounce keys were enabled.", "バウンスキーは有効になりました。"},
    });
}

// A label before a colon whose verb says where a value starts or ends, or
// what scales or rotates it, is a compound noun; other labels keep the
// command (ファイル名を入力:).
TEST_F(JapaneseTransferGolden, StartAndEndLabelsAreCompounds) {
    CheckSentences({
        {"Start angle:", "開始角度:"},
        {"End Value:", "終了値:"},
        {"Enter filename:", "ファイル名を入力:"},
    });
}

// The object of renaming or resizing is whose name or size changes.
TEST_F(JapaneseTransferGolden, RenamingAndResizingTakeNo) {
    CheckSentences({
        {"Rename layer", "レイヤーの名前を変更"},
        {"Resize page", "ページのサイズを変更"},
    });
}

// A selection on its own is the selected region, 選択範囲; in a compound it
// stays 選択.
TEST_F(JapaneseTransferGolden, ASelectionOnItsOwnIsTheRegion) {
    CheckSentences({
        {"Remove holes from the selection", "選択範囲から穴を削除します"},
        {"Color selection", "色選択"},
    });
}

// Title-case headings that show, export, import, move, copy, remove, keep,
// set, create, save, install, use, convert or lock something keep the
// command's を; other sahen verbs name the action.
TEST_F(JapaneseTransferGolden, SomeTitleCaseCommandsKeepWo) {
    CheckSentences({
        {"Export Document", "ドキュメントをエクスポート"},
        {"Show Details", "詳細を表示"},
        {"Save File", "ファイルを保存"},
        {"Import Image", "画像をインポート"},
        {"Delete Area", "領域の削除"},
    });
}

// A clause after "that" as a verb's object is a こと clause with を, one
// after "whether" かどうかを, one after "where" 場所を, "how to" 方法を.
TEST_F(JapaneseTransferGolden, ThatClauseObjectsTakeKotoWo) {
    CheckSentences({
        {"Specifies that the server uses IMAP.", "サーバーが IMAP を使用することを指定します。"},
        {"Declares that the item is calculated.", "アイテムが計算されることを宣言します。"},
        {"Specifies whether the file is shown.", "ファイルが表示されるかどうかを指定します。"},
        {"Click where you want to place the pivot point.",
         "ピボット点を置く場所をクリックします。"},
        {"Specify how to arrange slides on the printed page.",
         "印刷されたページにスライドを配置する方法を指定します。"},
    });
}

// "be to" and a verb: the verb alone says what is to be done.
TEST_F(JapaneseTransferGolden, BeToLeavesTheVerbAlone) {
    CheckSentences({
        {"The file is to be deleted.", "ファイルは削除されます。"},
        {"The text which is to replace the text string.", "テキスト文字列を置き換えるテキスト。"},
    });
}

// "can not" written apart is "cannot".
TEST_F(JapaneseTransferGolden, CanNotWrittenApartIsCannot) {
    CheckSentences({
        {"The data range can not be deleted.", "データ範囲は削除できません。"},
        {"The file can not be opened.", "ファイルは開けません。"},
    });
}

// A verb and the particle the parse left as its object make one verb; "add
// to" a thing puts something in it.
TEST_F(JapaneseTransferGolden, TimeOutIsOneVerb) {
    CheckSentences({
        {"The connection timed out.", "接続はタイムアウトしました。"},
        {"The request has timed out.", "依頼はタイムアウトしました。"},
        {"Add to Dictionary", "辞書に追加"},
    });
}

// "have no X" says there is no X where the owner is, in the verb's tense.
TEST_F(JapaneseTransferGolden, HaveNoSaysThereIsNone) {
    CheckSentences({
        {"This tool has no options", "このツールにはオプションがありません"},
        {"The image had no layers.", "画像にはレイヤーがありませんでした。"},
        {"Cannot crop because the image has no content.", "画像には内容がないので切り抜けません。"},
    });
}

// "This is where you X" says X is done here.
TEST_F(JapaneseTransferGolden, ThisIsWhereYouSaysHere) {
    CheckSentences({
        {"This is where you sort slides.", "ここでスライドを並べ替えします。"},
        {"This is where you can edit the contour.", "ここで輪郭を編集できます。"},
    });
}

// "Not enough X" says X is short, in a sentence or a title.
TEST_F(JapaneseTransferGolden, NotEnoughSaysShort) {
    CheckSentences({
        {"Not enough memory.", "メモリが足りません。"},
        {"Not enough paper", "紙不足"},
    });
}

// "for each X" is X ごと, ごとの before the object it is for.
TEST_F(JapaneseTransferGolden, ForEachIsGoto) {
    CheckSentences({
        {"Alternate the sign of shifts for each row", "行ごとにシフトの符号を交互に切り替えます"},
        {"Selects a random size for each stroke.",
         "ストロークごとにランダムなサイズを選択します。"},
    });
}

// A passive that says what state a thing is in is the state; "will be"
// and the past keep the event.
TEST_F(JapaneseTransferGolden, PassivesOfStateSayTheState) {
    CheckSentences({
        {"The active path is locked.", "アクティブなパスはロックされています。"},
        {"The extension is not installed.", "拡張はインストールされていません。"},
        {"Current row is already deleted.", "現在の行はすでに削除されています。"},
        {"The file will be locked.", "ファイルはロックされます。"},
        {"The active path was locked.", "アクティブなパスはロックされました。"},
    });
}

// "Recent" as a noun in a menu is the list of recent files.
TEST_F(JapaneseTransferGolden, RecentAsANounIsTheRecentFiles) {
    CheckSentences({
        {"Open Recent", "最近使用したファイルを開く"},
        {"Remove from Recent", "最近使用したファイルから削除"},
    });
}

// "When" and a noun phrase or an -ing form alone names the time, with 時.
TEST_F(JapaneseTransferGolden, WhenAloneNamesTheTime) {
    CheckSentences({
        {"When creating PDF files", "PDF ファイルの作成時"},
        {"When rotating:", "回転時:"},
        {"When receiving focus", "フォーカスを受け取る時"},
        {"Hide thumbnail bar when fullscreen", "サムネイルバーを非表示にする全画面時"},
    });
}

// A relative adverb's clause goes before its noun: "when" says the time with
// 時の, "where" is dropped.
TEST_F(JapaneseTransferGolden, WhenBeforeANounIsARelativeAdverb) {
    CheckSentences({
        {"Ideal length for connectors when layout is applied",
         "レイアウトが適用される時のコネクターの理想的な長さ"},
        {"3D relief where white is replaced by black", "白が黒で置き換えられる 3D 浮き彫り"},
    });
}

// A clause left before "which" and a noun is the noun's relative clause.
TEST_F(JapaneseTransferGolden, ClausesBeforeWhichAreRelative) {
    CheckSentences({
        {"Select the object to which the selected clone is linked",
         "選択したクローンがリンクされているオブジェクトを選択します"},
        {"Opens a dialog in which you can define a label range.",
         "ラベル範囲を定義できるダイアログを開きます。"},
    });
}

// "none" that is no subject is なし.
TEST_F(JapaneseTransferGolden, NoneIsNashi) {
    CheckSentences({
        {"None (auto)", "なし(自動)"},
        {"Set fill color to none", "フィル色をなしに設定する"},
    });
}

// "X expected" reports what the input lacks.
TEST_F(JapaneseTransferGolden, ExpectedSaysWhatIsNeeded) {
    CheckSentences({
        {"Label expected.", "ラベルが必要です。"},
        {"The value is expected.", "値は見込まれます。"},
    });
}

// Straight quotes stay as the source wrote them and hug what they quote.
TEST_F(JapaneseTransferGolden, StraightQuotesStay) {
    CheckSentences({
        {"'RIGHT' expected", "'RIGHT' が必要です"},
        {"Click \"OK\" to continue.", "\"OK\" をクリックして続行します。"},
    });
}

// Semicolons and exclamation marks are written in ASCII, as colons are.
TEST_F(JapaneseTransferGolden, SemicolonsAndExclamationMarksInAscii) {
    CheckSentences({
        {"Enter a value!", "値を入力してください!"},
        {"Values are separated; use commas.", "区切られる値;コンマを使用します。"},
    });
}

// A sentence that ends with an exclamation mark takes the style's ending,
// as one with a full stop does.
TEST_F(JapaneseTransferGolden, ExclamationsTakeThePoliteEnding) {
    CheckSentences({
        {"The GIMP tips file is empty!", "GIMP ヒントファイルは空です!"},
        {"Version Copied!", "バージョンはコピーされました!"},
    });
}

// A na-adjective takes な for "be" before a noun, ので and 場合; a noun の
// before 場合.
TEST_F(JapaneseTransferGolden, NaAdjectivesBeforeNounsAndConjunctions) {
    CheckSentences({
        {"Use a file which is valid.", "有効なファイルを使用します。"},
        {"Cannot crop because the current selection is empty.",
         "現在の選択が空なので切り抜けません。"},
        {"If pattern is a group, pick group members",
         "パターンがグループの場合、グループ員を選択します"},
    });
}

// "with" right before its verb names what the action is done with, で;
// verbs of doing something together keep と.
TEST_F(JapaneseTransferGolden, WithBeforeTheVerbIsDe) {
    CheckSentences({
        {"Select with box", "ボックスで選択"},
        {"Fill with Pattern", "パターンで塗りつぶす"},
        {"Merge with the layer below", "下にレイヤーと結合します"},
    });
}

// A place "to" which a sahen gerund goes is への before its noun.
TEST_F(JapaneseTransferGolden, ToBeforeASahenGerundIsHeNo) {
    CheckSentences({
        {"Toggle snapping to paths", "パスへのスナップを切り替えます"},
    });
}

// A noun phrase with "invalid" that is a whole sentence says what it names
// is invalid; as a title it stays a noun phrase.
TEST_F(JapaneseTransferGolden, InvalidSentencesTakeDesu) {
    CheckSentences({
        {"Invalid column index.", "無効な列索引です。"},
        {"Invalid Name", "無効な名前"},
    });
}

// A clause before 後 or 前 takes no の.
TEST_F(JapaneseTransferGolden, ClausesBeforeAtoAndMaeTakeNoNo) {
    CheckSentences({
        {"Save the file before the program closes", "プログラムが閉じる前にファイルを保存します"},
    });
}

// A na-adjective before 場合 takes な; "when possible" is 可能な場合.
TEST_F(JapaneseTransferGolden, IfAvailableAndWhenPossible) {
    CheckSentences({
        {"Invoke the linter, if available", "リンターを呼び出す、利用可能な場合"},
        {"Display version columns (when available)", "バージョン列を表示する(利用可能な場合)"},
    });
}

// A question word or "whether" and a to-infinitive as a title names the way,
// the place, the time or the question after the action.
TEST_F(JapaneseTransferGolden, QuestionWordTitlesWithAnInfinitive) {
    CheckSentences({
        {"How to Use Dialogs", "ダイアログを使用する方法"},
        {"Where to save", "保存する場所"},
        {"When to transmit:", "伝えるタイミング:"},
        {"What to do", "何をするか"},
        {"Whether to use the system font", "システムフォントを使用するかどうか"},
    });
}

// "not" and a prepositional phrase as a title or a label: ではない after the
// whole phrase, without a place's で; "not with" is なし.
TEST_F(JapaneseTransferGolden, NotBeforeAPrepositionalPhrase) {
    CheckSentences({
        {"Not at end of line:", "行の末尾ではない:"},
        {"Not With Report Footer", "レポートフッターなし"},
        {"Not in the list", "リストにない"},
        {"(Not one of the Standard 14 Fonts)", "(標準14フォントの一つではない)"},
    });
}

// A title without a final stop that reports what was done to its subject,
// or what happened to it, takes が; with a stop, with an object or in the present the subject stays
// the topic.
TEST_F(JapaneseTransferGolden, ReportTitlesTakeGa) {
    CheckSentences({
        {"Column inserted", "列が挿入されました"},
        {"Policy broken", "ポリシーが壊れました"},
        {"The file was deleted.", "ファイルは削除されました。"},
        {"The user cancelled the operation", "ユーザーは操作をキャンセルしました"},
        {"Theme decides", "テーマは決めます"},
    });
}

// A title without a final stop that says what is required says what is
// needed, with です.
TEST_F(JapaneseTransferGolden, RequiredTitlesSayWhatIsNeeded) {
    CheckSentences({
        {"Password required", "パスワードが必要です"},
        {"Authentication Required", "認証が必要です"},
    });
}

// A title without a final stop whose subject is "extended" names the
// extended set.
TEST_F(JapaneseTransferGolden, ExtendedTitlesNameTheSet) {
    CheckSentences({
        {"Greek Extended", "ギリシャ語拡張"},
        {"Ethiopic Extended", "エチオピア文字拡張"},
    });
}

// A title without a final stop that says its subject changed reports that it
// was changed.
TEST_F(JapaneseTransferGolden, ChangedTitlesAreReportsOfAChange) {
    CheckSentences({
        {"Style changed", "スタイルが変更されました"},
        {"Repositories changed", "リポジトリが変更されました"},
    });
}

// A title without a final stop that says an action failed names it with に.
TEST_F(JapaneseTransferGolden, FailedTitlesNameTheActionWithNi) {
    CheckSentences({
        {"Save failed", "保存に失敗しました"},
        {"Signature generation failed", "署名生成に失敗しました"},
    });
}

// "not" before a participle says the action has not been done, and before a
// place things are in, that they are not there; other postpositions keep
// ではない.
TEST_F(JapaneseTransferGolden, NotBeforeAParticipleOrAPlaceInside) {
    CheckSentences({
        {"Not marked", "マークされていない"},
        {"Not Defined", "定義されていない"},
        {"Not in the list", "リストにない"},
        {"Not on the server", "サーバーにない"},
        {"Not to the server", "サーバーにではない"},
        {"Not from the cache", "キャッシュからではない"},
    });
}

// "but" between two clauses is the first clause's が.
TEST_F(JapaneseTransferGolden, ButBetweenClausesIsGa) {
    CheckSentences({
        {"The file exists but it is empty.", "ファイルが存在するが、空です。"},
        {"The file was saved but the window was closed.",
         "ファイルが保存されたが、ウィンドウが閉じられました。"},
    });
}

// A noun read as a command's verb conjugates as a sahen verb: with する in a
// sentence, bare in a title as the other verbs are.
TEST_F(JapaneseTransferGolden, NounsReadAsVerbsTakeSuru) {
    CheckSentences({
        {"Clone the layer.", "レイヤーをクローンします。"},
        {"Click to clone the layer", "クリックしてレイヤーをクローンします"},
        {"Clone the layer", "レイヤーをクローン"},
    });
}

// A passive before "when"'s とき is in the past; a passive of state keeps
// されている.
TEST_F(JapaneseTransferGolden, PassivesBeforeWhenAreInThePast) {
    CheckSentences({
        {"Insert spaces when the tab button is pressed",
         "タブボタンが押されたとき空白を挿入します"},
        {"When the file is opened, it is read.", "ファイルが開かれたとき、読まれます。"},
        {"Show input help when cell is selected", "セルが選択されているとき入力ヘルプを表示します"},
    });
}

// "what" and an infinitive put 何を right before the infinitive's verb, after
// a clause or a phrase that Japanese writes before it; "do" is する.
TEST_F(JapaneseTransferGolden, WhatToPutsNaniWoBeforeTheVerb) {
    CheckSentences({
        {"What to do when the file exists", "ファイルが存在するとき何をするか"},
        {"What to do with the file", "ファイルで何をするか"},
        {"What to show when the window opens", "ウィンドウが開くとき何を表示するか"},
        {"Ask what to do", "何をするか尋ねます"},
        {"What to select", "何を選択するか"},
    });
}

// "A to B" between two sides is A から B へ, with or without "from"; before a
// verb, A から B に; sides in quotes stay as they are.
TEST_F(JapaneseTransferGolden, RangesBetweenSides) {
    CheckSentences({
        {"From left to right", "左から右へ"},
        {"Top to bottom, then right", "上から下へ、引き続き右"},
        {"Scrolls text from left to right.", "左から右にテキストをスクロールします。"},
        {"Connection to the server", "サーバーへの接続"},
        {"Width from 'bottom' to 'top'", "'上' への '下' からの幅"},
    });
}

// "from A to B" before the noun it modifies is A から B への, whatever A and B
// are.
TEST_F(JapaneseTransferGolden, FromAToBBeforeANoun) {
    CheckSentences({
        {"Conversion from text to number:", "テキストから数への変換:"},
        {"DPI Switch from 90 to 96", "90から96への DPI 転向"},
    });
}

// A modal at the end of a line takes its polite form, as a verb there does.
TEST_F(JapaneseTransferGolden, ModalsAtTheLineEndArePolite) {
    CheckSentences({
        {"The value must be positive", "値は正でなければなりません"},
        {"A destination directory must be specified", "先ディレクトリを指定する必要があります"},
        {"The value must be positive.", "値は正でなければなりません。"},
    });
}

// "yet" as an adverb is まだ.
TEST_F(JapaneseTransferGolden, YetAsAnAdverbIsMada) {
    CheckSentences({
        {"not yet matched", "まだ一致されていない"},
        {"Calculate the next solution that has not yet been generated.",
         "まだ生成されていない次の解決方法を計算します。"},
    });
}

// Two verbs that share a command's object say what one does before a full
// stop, as one verb does.
TEST_F(JapaneseTransferGolden, CoordinatedCommandsSayWhatOneDoes) {
    CheckSentences({
        {"Create and manage pages.", "ページを作成して管理します。"},
        {"Enter or select a label type.", "ラベル種類を入力または選択します。"},
        {"Open the file.", "ファイルを開きます。"},
        {"Please open the file.", "ファイルを開いてください。"},
    });
}

// "what" as the subject of a clause after a preposition is the thing the
// clause says, もの.
TEST_F(JapaneseTransferGolden, WhatAfterAPrepositionIsMono) {
    CheckSentences({
        {"Create a new layer from what is visible in this image",
         "この画像に可視であるものから新しいレイヤーを作成します"},
    });
}

// An object "nothing" is 何も without を and negates its verb; "none" keeps
// its を.
TEST_F(JapaneseTransferGolden, NothingAsAnObjectNegatesTheVerb) {
    CheckSentences({
        {"Copied nothing", "何もコピーしなかった"},
        {"Select None", "なしを選択する"},
    });
}

// What "is required" at the end of a sentence is needed, 必要です; before a
// noun it stays 必要とされる.
TEST_F(JapaneseTransferGolden, RequiredAtTheEndIsNeeded) {
    CheckSentences({
        {"A value is required.", "値が必要です。"},
        {"gvfs metadata support is required", "gvfs メタデータサポートが必要です"},
        {"At least one image is needed to compose", "少なくとも一つの画像が合成するのに必要です"},
        {"The file that is required is missing.", "必要とされるファイルが見つかりません。"},
    });
}

// A passive of state keeps its されている under a negative subject.
TEST_F(JapaneseTransferGolden, PassivesOfStateUnderANegativeSubject) {
    CheckSentences({
        {"No formatter is defined for this type of file",
         "フォーマッタがファイルのこの種類に定義されていません"},
        {"Nothing is selected.", "何も選択されていません。"},
    });
}

// A negative subject negates a passive of state in a clause of its own.
TEST_F(JapaneseTransferGolden, NegativeSubjectsInAClauseOfState) {
    CheckSentences({
        {"Select all paths if nothing is selected",
         "何も選択されていない場合すべてのパスを選択します"},
    });
}

// More participles that name a state keep されている in the present.
TEST_F(JapaneseTransferGolden, MorePassivesOfState) {
    CheckSentences({
        {"Text is not rotated", "テキストは回転されていません"},
        {"Lock file is corrupted", "ロックファイルは乱されています"},
        {"Archive is encrypted", "アーカイブは暗号化されています"},
        {"PDF document will not be encrypted", "PDF ドキュメントは暗号化されません"},
        {"Preview is disabled", "プレビューは無効です"},
    });
}

// An adjective that is a negative of its own ends in くありません.
TEST_F(JapaneseTransferGolden, NegativeAdjectivesEndInKuArimasen) {
    CheckSentences({
        {"The password is incorrect.", "パスワードは正しくありません。"},
        {"The password is not correct.", "パスワードは正しくありません。"},
        {"The value is small.", "値は小さいです。"},
    });
}

// "Not" before a participle and a parenthesis negates the participle.
TEST_F(JapaneseTransferGolden, NotBeforeAParticipleAndAParenthesis) {
    CheckSentences({
        {"Not installed (locked)", "インストールされていない(ロックされた)"},
        {"Not installed", "インストールされていない"},
    });
}

// "either" and "both" before a pair of nouns follow it, のいずれか and の両方.
TEST_F(JapaneseTransferGolden, EitherAndBothFollowThePair) {
    CheckSentences({
        {"Change both width and height", "幅と高さの両方を変更します"},
        {"Confine to either x or y axis", "x または y 軸のいずれかに限ります"},
        {"All fonts are either standard or embedded.",
         "すべてのフォントは標準であるまたは埋め込まれました。"},
    });
}

// "will not be" keeps the event a passive of state would otherwise name.
TEST_F(JapaneseTransferGolden, WillNotBeKeepsTheEvent) {
    CheckSentences({
        {"The package will not be installed.", "パッケージはインストールされません。"},
        {"A range has not been selected.", "範囲が選択されていません。"},
        {"The file is not locked.", "ファイルはロックされていません。"},
    });
}

// A to-infinitive after "press" says what the key is pressed for, after the
// verb's te-form, as after "click".
TEST_F(JapaneseTransferGolden, PressBeforeItsPurpose) {
    CheckSentences({
        {"Press Enter to convert to a selection", "Enter を押して選択範囲に変換します"},
        {"Press 'q' to quit", "'q' を押して終了します"},
        {"Click to add a point", "クリックして点を追加します"},
    });
}

// A number written with hyphens keeps them: a range or a code page is not
// one long number.
TEST_F(JapaneseTransferGolden, HyphenatedNumbersKeepTheirHyphens) {
    CheckSentences({
        {"Threshold Color (1-255):", "しきい値色(1-255):"},
        {"Arabic (ISO-8859-6)", "アラビア語(ISO - 8859-6)"},
        {"Page 5", "ページ5"},
    });
}

// "any" under a negative or "without" says nothing of its own; elsewhere it
// is 任意の.
TEST_F(JapaneseTransferGolden, AnyUnderANegativeGoes) {
    CheckSentences({
        {"Do not load any fonts", "フォントを読み込まない"},
        {"Image doesn't contain any layers", "画像はレイヤーを含みません"},
        {"Cannot flatten an image without any visible layer.",
         "可視レイヤーなしで画像を平坦化できません。"},
        {"Select any file", "任意のファイルを選択"},
    });
}

// "one of" the things named and "one" for a thing of a kind named are 一つ,
// "ones" もの; a numeral before a noun stays 一.
TEST_F(JapaneseTransferGolden, OneForAThingIsHitotsu) {
    CheckSentences({
        {"Select one of the buttons", "ボタンの一つを選択します"},
        {"All selected ones transmit to the last one",
         "すべての選択したものは最後の一つに伝えます"},
        {"One frame per layer (replace)", "レイヤー当たりの一フレーム(置き換える)"},
    });
}

// A preposition of place before the noun it modifies keeps its noun: 上の,
// 下の, 近くの; "in" is the particle alone.
TEST_F(JapaneseTransferGolden, PlacePrepositionsBeforeANounKeepTheirNoun) {
    CheckSentences({
        {"Layer above the image", "画像の上のレイヤー"},
        {"Items near the edge", "エッジの近くのアイテム"},
        {"The file in the folder", "フォルダーのファイル"},
    });
}

// "even" before "when" or "if" is も after the conjunction.
TEST_F(JapaneseTransferGolden, EvenBeforeWhenOrIfIsMo) {
    CheckSentences({
        {"Show outline even when a path is selected",
         "パスが選択されているときもアウトラインを表示します"},
        {"Ignore the bottom layer even if visible", "可視の場合でも下レイヤーを無視します"},
    });
}

// "be" after a place something is in says it is there, ある.
TEST_F(JapaneseTransferGolden, BeingInAPlaceIsAru) {
    CheckSentences({
        {"The file is in the folder.", "ファイルはフォルダーにあります。"},
        {"The file is not in the folder.", "ファイルはフォルダーにありません。"},
        {"The file was in the folder.", "ファイルはフォルダーにありました。"},
        {"Color of a guideline when it is under mouse", "マウスの下にある時のガイドラインの色"},
    });
}

// What failed to open could not be opened, 開けませんでした; a compound verb in
// 込む is named by its stem before に失敗, as a sahen verb by its noun.
TEST_F(JapaneseTransferGolden, FailedToOpenOrLoad) {
    CheckSentences({
        {"Failed to open the file.", "ファイルを開けませんでした。"},
        {"Failed to load the file.", "ファイルの読み込みに失敗しました。"},
        {"Failed to embed the font", "フォントの埋め込みに失敗しました"},
        {"The license file failed to load.", "ライセンスファイルは読み込みに失敗しました。"},
        {"Failed to write the file", "ファイルの書き込みに失敗しました"},
    });
}

// A passive infinitive after the noun it modifies says what one is to do to
// it, the active verb in the present.
TEST_F(JapaneseTransferGolden, PassiveInfinitivesAfterANounAreActive) {
    CheckSentences({
        {"The text to be repeated.", "繰り返すテキスト。"},
        {"There are no pages to be printed.", "印刷するページがありません。"},
        {"The name of the Style to be applied.", "適用するスタイルの名前。"},
    });
}

// "is to be" in a relative clause is the active verb too, its subject the
// verb's object.
TEST_F(JapaneseTransferGolden, IsToBeInARelativeClauseIsActive) {
    CheckSentences({
        {"The value for which the arctangent is to be returned.", "アークタンジェントを返す値。"},
        {"Select order in which pages are to be printed.", "ページを印刷する順序を選択します。"},
        {"The range from which the values are to be averaged.", "値を平均する範囲。"},
    });
}

// A number word from two to nine before a noun is written in its digit;
// "one" keeps 一.
TEST_F(JapaneseTransferGolden, NumberWordsFromTwoAreDigits) {
    CheckSentences({
        {"Select two objects", "2つのオブジェクトを選択"},
        {"three people", "3人"},
        {"one step", "一ステップ"},
    });
}

// "only" before the modifiers of a noun limits the noun phrase: のみ after
// its noun, not だけ before the participle.
TEST_F(JapaneseTransferGolden, OnlyBeforeAModifiedNounIsNomi) {
    CheckSentences({
        {"Change only selected nodes", "選択したノードのみを変更します"},
        {"Show only minimized windows", "最小化されたウィンドウのみを表示します"},
        {"Download package files only", "パッケージファイルのみをダウンロードします"},
    });
}

// A title that is a noun phrase and "to" a bare noun names a conversion or a
// move, A を B に; "to" an article keeps the place a thing leads to.
TEST_F(JapaneseTransferGolden, ANounToANounTitleIsAConversion) {
    CheckSentences({
        {"Objects to Guides", "オブジェクトをガイドに"},
        {"Layer to Top", "レイヤーを上に"},
        {"Path to the text files", "テキストファイルへのパス"},
        {"Switch to the next document", "次のドキュメントに切り替え"},
        {"Reset to Default", "デフォルトにリセット"},
    });
}

// A title of a noun and a past verb without an object is passive when the
// verb's Japanese takes an object; an intransitive one stays active.
TEST_F(JapaneseTransferGolden, PastParticipleTitlesArePassive) {
    CheckSentences({
        {"Key pressed", "キーが押されました"},
        {"File saved", "ファイルが保存されました"},
        {"Settings changed", "設定が変更されました"},
        {"Name already used", "名前はすでに使用されました"},
        {"Mouse moved", "マウスが移動しました"},
        {"Error occurred", "エラーが発生しました"},
        {"Drawing finished", "描画が完了しました"},
    });
}

// A braced number with a sign or hyphens sits against Japanese without a
// blank, as plain figures do.
TEST_F(JapaneseTransferGolden, SignedAndHyphenatedNumbersHugJapanese) {
    CheckSentences({
        {"Set the value to -1.", "値を-1に設定します。"},
        {"Pages 1-5", "ページ1-5"},
        {"Maximum angle for corner (0-180 deg):", "角(0-180度)の最大角度:"},
        {"Arabic (ISO-8859-6)", "アラビア語(ISO - 8859-6)"},
    });
}

// "X per Y" counts X for each Y: Y当たりのX, not the genitive alone.
TEST_F(JapaneseTransferGolden, PerBeforeTheNounCountedFor) {
    CheckSentences({
        {"Cost per unit", "単位当たりの価格"},
        {"Rows per sample:", "サンプル当たりの行数:"},
        {"Paragraphs per level", "レベル当たりの段落数"},
    });
}

// A participle after "is not" or "was not" says that it has not been done.
TEST_F(JapaneseTransferGolden, AParticipleAfterIsNotHasNotBeenDone) {
    CheckSentences({
        {"OpenCL is not used.", "OpenCL は使用されていません。"},
        {"The document was not signed.", "ドキュメントは署名されていませんでした。"},
        {"Keep element definitions that are not currently used in the SVG",
         "SVG に現在使用されていない要素定義を保持します"},
    });
}

// "be" after a na- or no-adjective in a clause before a noun, 間 or かどうか
// is な, の or nothing, not である.
TEST_F(JapaneseTransferGolden, BeAfterAnAdjectiveInsideAClause) {
    CheckSentences({
        {"Cannot select item while a floating selection is active.",
         "フローティング選択がアクティブな間はアイテムを選択できません。"},
        {"Lists the databases that are currently in use.",
         "現在使用中のデータベースを一覧表示します。"},
        {"Whether the CPU is active", "CPU がアクティブかどうか"},
    });
}

// A clause with its subject before a colon that ends the line ends politely,
// as before a full stop; a title before a colon keeps the plain form.
TEST_F(JapaneseTransferGolden, AClauseBeforeAFinalColonIsPolite) {
    CheckSentences({
        {"An error occurred:", "エラーが発生しました:"},
        {"File not found:", "ファイルが見つかりません:"},
        {"The following packages will be REMOVED:", "以下のパッケージが削除されます:"},
        {"The following commands are available:", "以下のコマンドが利用可能です:"},
        {"Automatically hide the panel:", "パネルを自動的に非表示:"},
    });
}

// A menu item in title case before an ellipsis is a heading as it is
// without one: the object of a sahen verb takes の. A prompt before a colon
// keeps its command.
TEST_F(JapaneseTransferGolden, ATitleCaseMenuItemBeforeAnEllipsis) {
    CheckSentences({
        {"Edit Palette...", "パレットの編集..."},
        {"Delete Frame", "フレームの削除"},
        {"Enter PIN:", "PIN を入力:"},
        {"Start Angle:", "開始角度:"},
    });
}

// A noun, "not" and a participle says that it has not been done to, never
// what the noun did not do.
TEST_F(JapaneseTransferGolden, ANounNotAndAParticipleHasNotBeenDone) {
    CheckSentences({
        {"Filename not specified!", "ファイル名は指定されていません!"},
        {"Command not configured", "コマンドは設定されていません"},
        {"Document not saved.", "ドキュメントは保存されていません。"},
        {"The document did not change.", "ドキュメントは変更されませんでした。"},
    });
}

// A title whose verb is 非表示にする names the action by the noun alone, as
// a sahen stem does; a na-adjective keeps にする.
TEST_F(JapaneseTransferGolden, HideInATitleIsTheNounAlone) {
    CheckSentences({
        {"Hide arrows", "矢印を非表示"},
        {"Hide all layers", "すべてのレイヤーを非表示"},
        {"Enable grid", "グリッドを有効にする"},
    });
}

// "make" with an object and a na-adjective after it makes the object so.
TEST_F(JapaneseTransferGolden, MakeAnObjectSo) {
    CheckSentences({
        {"Make fill opaque", "フィルを不透明にする"},
        {"Make surroundings transparent", "周囲を透明にする"},
        {"Make a transparent layer", "透明なレイヤーを作ります"},
    });
}

// "whether" a thing "should" be done asks whether it is done.
TEST_F(JapaneseTransferGolden, WhetherSomethingShouldBeDone) {
    CheckSentences({
        {"Whether gedit should highlight the current line.",
         "gedit が現在の行を強調するかどうか。"},
        {"You should save the file.", "あなたはファイルを保存するべきです。"},
    });
}

// A parenthesis that ends the English line ends the Japanese one, before the
// final stop; one written against its word, one of names or codes alone and
// one before に stay with their noun.
TEST_F(JapaneseTransferGolden, AFinalParenthesisEndsTheLine) {
    CheckSentences({
        {"Do not render filters (for speed)", "フィルターを描画しない(速度のために)"},
        {"Enter a comment (optional).", "コメントを入力します(オプション)。"},
        {"Open Text File (UTF-8)", "テキストファイル(UTF - 8)を開く"},
        {"Returns the Bessel function Jn(x)", "ベッセル関数 Jn (x)を返します。"},
        {"Switch to arc (unclosed shape)", "弧(閉じていないシェイプ)に切り替え"},
    });
}

// "again" with the negative that ends the sentence says from now on.
TEST_F(JapaneseTransferGolden, AgainWithANegativeIsFromNowOn) {
    CheckSentences({
        {"Do not show this message again", "次回からこのメッセージを表示しない"},
        {"Don't ask again", "次回から尋ねない"},
        {"Try again if it does not work.", "働かない場合、再試行します。"},
    });
}

// "never" and "no longer" negate the verb phrase they go with; "never" says
// no more than the negative.
TEST_F(JapaneseTransferGolden, NeverAndNoLongerNegateTheirVerb) {
    CheckSentences({
        {"Never recalculate", "再計算しない"},
        {"With this option transparency is never printed.",
         "このオプションと透明度が印刷されません。"},
        {"Never show this message again", "次回からこのメッセージを表示しない"},
        {"Delete package files which can no longer be downloaded",
         "もはやダウンロードできないパッケージファイルを削除します"},
    });
}

// A potential that ends a clause before its noun is in the plain form.
TEST_F(JapaneseTransferGolden, APotentialBeforeItsNounIsPlain) {
    CheckSentences({
        {"Lists the events that can trigger a macro.",
         "マクロを起こせるイベントを一覧表示します。"},
        {"Defines the fonts that can be applied to formula elements.",
         "式要素に適用できるフォントを定義します。"},
        {"Allows you to set the filtering options.", "フィルタリングオプションを設定できます。"},
    });
}

// A label of a sahen verb and a stranded "to" or "by" before a colon names
// where the action puts a thing, 先, or how far it moves it, 量; any other
// stranded preposition there goes.
TEST_F(JapaneseTransferGolden, ALabelEndingInToOrByNamesTheValue) {
    CheckSentences({
        {"Apply to:", "適用先:"},
        {"Scroll by:", "スクロール量:"},
        {"Save to:", "保存先:"},
        {"Replace all fonts with:", "すべてのフォントを置き換える:"},
        {"Mouse wheel scrolls by:", "マウスホイールはスクロールします:"},
    });
}

// "if" after a verb that tells, checks or sets something is "whether".
TEST_F(JapaneseTransferGolden, IfAfterCheckIsWhether) {
    CheckSentences({
        {"Check if the file exists.", "ファイルが存在するかどうかを確認します。"},
        {"Select if your SMTP server requires a user name and password.",
         "SMTP サーバーがユーザー名とパスワードを必要とする場合、選択します。"},
    });
}

// "for" before a noun phrase that ends in the verb's object says whose the
// object is, の, however many nouns the object has.
TEST_F(JapaneseTransferGolden, ForBeforeAnObjectOfSeveralNounsIsNo) {
    CheckSentences({
        {"Type the name of the proxy server for FTP.",
         "FTP のプロキシサーバーの名前を入力します。"},
        {"Enter the size of the rectangle for the background fill.",
         "背景フィルの矩形のサイズを入力します。"},
        {"Enter a name for the new layer.", "新しいレイヤーの名前を入力します。"},
    });
}

// "for" after "browse" names what is looked for, the verb's object.
TEST_F(JapaneseTransferGolden, BrowseForNamesItsObject) {
    CheckSentences({
        {"Browse for other files...", "他のファイルを閲覧..."},
        {"Add the current file name or browse for a file",
         "現在のファイル名を追加またはファイルを閲覧します"},
    });
}

// "for" what a thing is marked for is に, as with "use".
TEST_F(JapaneseTransferGolden, MarkedForIsNi) {
    CheckSentences({
        {"Marked for removal", "削除にマーク"},
        {"Marked for installation:", "インストールにマークした:"},
    });
}

// "for" right before a predicate adjective names what the quality holds for, に.
TEST_F(JapaneseTransferGolden, ForBeforeAPredicateAdjectiveIsNi) {
    CheckSentences({
        {"This is useful for images.", "これは画像に有用です。"},
        {"Defines formula settings that will be valid for all documents.",
         "すべてのドキュメントに有効な式設定を定義します。"},
        {"Display list of possible values for the encoding option",
         "エンコーディングオプションの可能な値のリストを表示します"},
    });
}

// A sahen verb that is intransitive in Japanese too keeps its active after
// "has been" or "was"; a transitive one takes the passive.
TEST_F(JapaneseTransferGolden, CompletedAfterBeStaysActive) {
    CheckSentences({
        {"The spellcheck of this sheet has been completed.",
         "このシートのスペルチェックは完了しました。"},
        {"The file has been saved.", "ファイルは保存されました。"},
    });
}

// "only for" is のみ after its noun, and にのみ before the verb's object.
TEST_F(JapaneseTransferGolden, OnlyForIsNomi) {
    CheckSentences({
        {"Only for local files", "ローカルファイルのみ"},
        {"Modulus division is only defined for integers", "整数線は整数のみ定義されています"},
        {"Use this value only for a frame which size is not specified.",
         "サイズが指定されないフレームにのみこの値を使用します。"},
    });
}

// "for" and its noun as the whole line name what the line is about.
TEST_F(JapaneseTransferGolden, ForAloneAsATitleGoes) {
    CheckSentences({
        {"For all users", "すべてのユーザー"},
        {"For installation or upgrade", "インストールまたはアップグレード"},
    });
}

// "for" left at the end of a line after its noun goes.
TEST_F(JapaneseTransferGolden, ForStrandedAtTheLineEndGoes) {
    CheckSentences({
        {"Settings for", "設定"},
        {"Conditional Formatting for", "条件付きの書式設定"},
    });
}

// "for" before a predicate noun goes with the noun, のための.
TEST_F(JapaneseTransferGolden, ForBeforeAPredicateNounIsNoTameNo) {
    CheckSentences({
        {"This is a high compression example for demonstration.",
         "これは実演のための高い圧縮例です。"},
    });
}

// "has already been" and a participle is the state the action left, polite
// where the sentence is and plain inside a clause.
TEST_F(JapaneseTransferGolden, HasAlreadyBeenIsTheState) {
    CheckSentences({
        {"This range has already been inserted.", "この範囲はすでに挿入されています。"},
        {"Extension has already been added:", "拡張はすでに追加されています:"},
        {"If the file has already been saved, close it.",
         "ファイルがすでに保存されている場合、閉じます。"},
    });
}

// A title-case header of "Date" and a sahen participle is the action's date;
// in sentence case it stays a clause.
TEST_F(JapaneseTransferGolden, DateAndAParticipleAsAHeader) {
    CheckSentences({
        {"Date Created", "作成日"},
        {"Date Modified", "変更日"},
        {"Time Created", "作成時刻"},
        {"Date modified", "日付が変更されました"},
    });
}

// "from" after a noun keeps its から before the noun's の.
TEST_F(JapaneseTransferGolden, FromAfterANounIsKaraNo) {
    CheckSentences({
        {"Message from server:", "サーバーからのメッセージ:"},
        {"The output from the extension could not be parsed.",
         "拡張からの出力は解析できませんでした。"},
    });
}

// "between" after a noun keeps its 間 in a compound with the noun after it.
TEST_F(JapaneseTransferGolden, BetweenAfterANounIsKan) {
    CheckSentences({
        {"Space between copies:", "コピー間のスペース:"},
        {"Difference between the files", "ファイル間の差"},
    });
}

// "by" after a noun is による without the noun's の; "by default" is not.
TEST_F(JapaneseTransferGolden, ByAfterANounIsNiYoru) {
    CheckSentences({
        {"Group by dependency", "依存関係によるグループ"},
        {"Circle by 3 points", "3点による円"},
        {"Lock canvas rotation by default", "デフォルトでキャンバス回転をロックします"},
    });
}

// "without" after a noun is なし before the noun's の.
TEST_F(JapaneseTransferGolden, WithoutAfterANounIsNashi) {
    CheckSentences({
        {"File name without extension", "拡張なしのファイル名"},
        {"Chapter number without separator", "区切り記号なしの章番号"},
    });
}

// "within" after a noun keeps its 内 before the noun's の.
TEST_F(JapaneseTransferGolden, WithinAfterANounIsNai) {
    CheckSentences({
        {"An unambiguous reference to the resource within a given context",
         "与えられたコンテキスト内のリソースへの一義的な参照"},
    });
}

// "Last" and a sahen participle as a title-case header is the date of the
// action; in sentence case the clause stays.
TEST_F(JapaneseTransferGolden, LastAndAParticipleAsAHeader) {
    CheckSentences({
        {"Last Modified", "最終変更日"},
        {"Last Saved", "最終保存日"},
        {"Last printed", "最後の印刷されました"},
    });
}

// A unit "by" the same unit is XからX; "by" between other nouns is による.
TEST_F(JapaneseTransferGolden, UnitByUnitIsKara) {
    CheckSentences({
        {"Page by page", "ページからページ"},
        {"Path by path", "パスからパス"},
        {"Group by dependency", "依存関係によるグループ"},
    });
}

// Any noun "by" the same noun is XからX, the same-word test in place of a
// list of units.
TEST_F(JapaneseTransferGolden, TheSameNounByTheSameNounIsKara) {
    CheckSentences({
        {"Piece by piece", "ピースからピース"},
        {"Step By Step", "ステップからステップ"},
    });
}

// Two prepositions joined by "or" before one noun: the noun first, then
// both prepositions' nouns joined by または, the particle once.
TEST_F(JapaneseTransferGolden, TwoPrepositionsJoinedByOrBeforeOneNoun) {
    CheckSentences({
        {"Inserts a page break before or after the table.",
         "テーブルの前または後に改ページを挿入します。"},
        {"Insert a line above or below the row.", "行の上または下に行を挿入します。"},
    });
}

// A title-case command that keeps its を puts the object first and the
// place "to" or "as" names after it, as a sentence does.
TEST_F(JapaneseTransferGolden, ATitleCommandPutsItsObjectBeforeThePlace) {
    CheckSentences({
        {"Export Text to Path", "テキストをパスにエクスポート"},
        {"Convert Image to Grayscale", "画像をグレースケールに変換"},
        {"Save Document as Template", "ドキュメントをテンプレートとして保存"},
    });
}

// A unit of text that counts itself "by" the same unit goes one at a time,
// 1Xずつ, as "one by one" does.
TEST_F(JapaneseTransferGolden, AUnitOfTextByTheSameUnitIsZutsu) {
    CheckSentences({
        {"Letter by letter", "1文字ずつ"},
        {"Line by line", "1行ずつ"},
        {"One by one", "1つずつ"},
        {"Page by page", "ページからページ"},
    });
}

// "for" and its noun alone in a parenthesis are 用 after the noun.
TEST_F(JapaneseTransferGolden, ForAloneInAParenthesisIsYou) {
    CheckSentences({
        {"Optimize (for GIF)", "最適化(GIF 用)"},
        {"Default X-coordinate of the origin of a glyph (for horizontal text)",
         "グリフの原点のデフォルトの X - 座標(横書きテキスト用)"},
    });
}

// "it" as a subject goes with its particle, as it does as an object.
TEST_F(JapaneseTransferGolden, ItAsASubjectGoes) {
    CheckSentences({
        {"This position can not be set. It is invalid.", "この位置は設定できません。無効です。"},
        {"The row could not be deleted. It is already deleted.",
         "行は削除できませんでした。すでに削除されています。"},
    });
}

// The ellipsis character that ends a menu item ends the Japanese; alone in
// its phrase it takes the particle after it along.
TEST_F(JapaneseTransferGolden, AFinalEllipsisEndsTheLine) {
    CheckSentences({
        {"Go to Line…", "行へ移動…"},
        {"Annotation Properties…", "注釈プロパティ…"},
        {"Save Image As…", "画像を保存…"},
        {"Send To…", "送る…"},
        {"Arabic (1, 2, 3…)", "アラビア語(1、2、3…)"},
    });
}

// A sentence of a noun with "no" and a phrase before or after it says there
// is none; without the full stop it stays a title.
TEST_F(JapaneseTransferGolden, NoAndANounWithAPhraseAsASentence) {
    CheckSentences({
        {"No warp to erase.", "消す歪みはありません。"},
        {"No effect on the clipboard.", "クリップボードのエフェクトはありません。"},
        {"No patterns available for this operation.", "この操作の利用可能なパターンはありません。"},
        {"No Layers", "レイヤーなし"},
    });
}

// "Nothing to" and a verb as the whole line says there is nothing to do it to.
TEST_F(JapaneseTransferGolden, NothingToAndAVerbIsMonoGaArimasen) {
    CheckSentences({
        {"Nothing to crop.", "切り抜くものがありません。"},
        {"Nothing to undo", "元に戻すものがありません"},
    });
}

// A preposition stranded at the end of an infinitive after its noun goes.
TEST_F(JapaneseTransferGolden, AStrandedPrepositionOfAnInfinitiveGoes) {
    CheckSentences({
        {"The format to display numbers in", "数を表示する形式"},
        {"There is no active layer or channel to copy from.",
         "コピーするアクティブなレイヤーまたはチャンネルがありません。"},
        {"There is no visible layer to merge down to.", "下へ結合する可視レイヤーがありません。"},
    });
}

// "by" left at the end of a title without a colon: a sahen participle names
// the one who did it, before a command "by" goes, as "to" and "from" do;
// "with" keeps its particle and "down" is the place.
TEST_F(JapaneseTransferGolden, ByAtTheEndOfATitle) {
    CheckSentences({
        {"Created by", "作成者"},
        {"Printed by", "印刷者"},
        {"Sort By", "並べ替え"},
        {"Grow selection by", "選択範囲を拡大"},
        {"Scroll by:", "スクロール量:"},
        {"Copy To", "コピー先"},
        {"Issued to", "発行先"},
        {"Printed on", "印刷日"},
        {"Create Names From", "名前を作成"},
        {"Open with", "で開く"},
        {"Move Down", "下へ移動"},
        {"Copy to...", "コピー先..."},
        {"Insert Image from...", "画像の挿入..."},
    });
}

// A determiner that ends in の and a possessive の take no second の.
TEST_F(JapaneseTransferGolden, NoDoubledNo) {
    CheckSentences({
        {"Rename All", "すべての名前を変更"},
        {"Move After Next", "次の後に移動"},
        {"Resize area's?", "領域のサイズを変更しますか？"},
        {"(format like this: apples:3,bananas:5)", "(これの形式:りんご:3、バナナ:5)"},
    });
}

// "when" and a participle alone before a comma is the active past and ときは.
TEST_F(JapaneseTransferGolden, WhenAndAParticipleAloneIsShitaTokiWa) {
    CheckSentences({
        {"When enabled, the image tabs bar is shown.",
         "有効にしたときは、画像タブバーが表示されます。"},
        {"When locked, change both width and height by the same proportion",
         "ロックしたときは、同じ比率で幅と高さの両方を変更します"},
    });
}

// A title "A to B" between two sides or ends names a direction, AからB;
// other nouns keep the conversion AをBに.
TEST_F(JapaneseTransferGolden, ATitleFromSideToSideIsKara) {
    CheckSentences({
        {"Right to left text", "右から左テキスト"},
        {"Left to Right (0)", "左から右(0)"},
        {"Layer to Top", "レイヤーを上に"},
    });
}

// A written-out negative before a full stop takes the polite form; a title
// keeps the plain one.
TEST_F(JapaneseTransferGolden, AWrittenOutNegativeBeforeAStopIsPolite) {
    CheckSentences({
        {"Not implemented.", "実装されていません。"},
        {"Not a GIMP brush file.", "GIMP ブラシファイルではありません。"},
        {"Not implemented", "実装されていない"},
    });
}

// "the same X as Y" is Yと同じX.
TEST_F(JapaneseTransferGolden, TheSameAsIsToOnaji) {
    CheckSentences({
        {"Select all objects with the same fill as the selected objects",
         "選択したオブジェクトと同じフィルですべてのオブジェクトを選択します"},
        {"The list of values must have the same size as the attributes list.",
         "値のリストは属性リストとサイズが同じでなければなりません。"},
    });
}

// "in" and its noun alone in a parenthesis are the noun alone.
TEST_F(JapaneseTransferGolden, InAloneInAParenthesisIsTheNoun) {
    CheckSentences({
        {"Delay (in seconds):", "ディレイ(秒):"},
        {"Interval (in minutes):", "間隔(分):"},
    });
}

// A superlative adjective says 最も, once.
TEST_F(JapaneseTransferGolden, ASuperlativeIsMottomo) {
    CheckSentences({
        {"The brightest color to use", "使用する最も明るい色"},
        // A superlative of size that program texts write as a word of its own.
        {"The smallest brush to create", "作成する最小のブラシ"},
        {"Lowest quality (fastest)", "最低の品質(最も高速)"},
        {"Undo the latest operation", "最新の操作を元に戻します"},
    });
}

// A preposition stranded at the end of a relative clause goes too.
TEST_F(JapaneseTransferGolden, AStrandedPrepositionOfARelativeClauseGoes) {
    CheckSentences({
        {"Select the item that you want to apply the column layout to.",
         "列レイアウトを適用するアイテムを選択します。"},
    });
}

// A label of a sahen -ing form and a noun before a colon is their compound.
TEST_F(JapaneseTransferGolden, AnIngLabelBeforeAColonIsACompound) {
    CheckSentences({
        {"Snapping distance:", "スナップ距離:"},
        {"Generating path:", "生成パス:"},
        {"Reloading outdated package information:", "古臭いパッケージ情報を再読み込みしています:"},
    });
}

// "e.g." before an example is the label 例:.
TEST_F(JapaneseTransferGolden, EgIsTheLabelRei) {
    CheckSentences({
        {"Mode, e.g. fillet or chamfer", "モード、例:フィレットまたは面取り"},
        {"e.g.: 1, 3-5, 7, 9", "例:1、3-5、7、9"},
    });
}

// "Not a X" says what the thing is not as a message does; a bare noun is a label.
TEST_F(JapaneseTransferGolden, NotANounIsDeWaArimasen) {
    CheckSentences({
        {"Not a bracket", "括弧ではありません"},
        {"not a real package", "実際のパッケージではありません"},
        {"Not Subset", "部分集合ではない"},
    });
}

// A measure after a verb's object says how far the verb goes, before the verb.
TEST_F(JapaneseTransferGolden, AMeasureAfterTheObjectComesBeforeTheVerb) {
    CheckSentences({
        {"Rotate the image 90 degrees to the left", "画像を左に90度回転します"},
        {"Rotate the page 90 degrees clockwise", "時計回りにページを90度回転します"},
        {"Move the selection 10 pixels", "選択範囲を10ピクセル移動します"},
    });
}

// "next" and "other" as a whole noun phrase stand for the noun itself.
TEST_F(JapaneseTransferGolden, NextAndOtherAloneAreNouns) {
    CheckSentences({
        {"Find Next", "次を見つける"},
        {"Other (partial):", "その他(部分的):"},
        {"Close All", "すべて閉じる"},
    });
}

// "When" and a clause the parse reads as a noun phrase, or two joined noun
// phrases, says when, not a question.
TEST_F(JapaneseTransferGolden, WhenAndANounPhraseClauseIsToki) {
    CheckSentences({
        {"When new displays are connected:", "新しい表示が接続されるとき:"},
        {"When an error occurs", "エラーが発生するとき"},
        {"When saving or sending", "保存または送信時"},
        {"When saving and loading:", "保存と読み込み時:"},
    });
}

// The program speaking of itself as "I", "we", "me" or "us" is not said.
TEST_F(JapaneseTransferGolden, IAndMeGo) {
    CheckSentences({
        {"Don't ask me again", "次回から尋ねない"},
        {"We hit top.", "上を打ちます。"},
        {"Only for me", "私のみ"},
    });
}

// "want to" and a sahen verb in a statement is the verb's たい form.
TEST_F(JapaneseTransferGolden, WantToIsTai) {
    CheckSentences({
        {"Yes, I want to save it in the following database field:",
         "はい、以下のデータベースフィールドに保存したいです:"},
        {"Do you want to save the file?", "ファイルを保存しますか？"},
    });
}

// A progressive before a full stop takes the polite form as a verb there does.
TEST_F(JapaneseTransferGolden, AProgressiveBeforeAStopIsPolite) {
    CheckSentences({
        {"Updating external links.", "外部リンクを更新しています。"},
        {"Applying marked changes.", "マークされた変更を適用しています。"},
    });
}

// A written-out できない before a full stop takes the polite form.
TEST_F(JapaneseTransferGolden, DekinaiBeforeAStopIsPolite) {
    CheckSentences({
        {"Not available.", "利用できません。"},
        {"Not available", "利用できない"},
    });
}

// "Missing" and a noun as the whole title says the thing is not there.
TEST_F(JapaneseTransferGolden, MissingAndANounIsGaArimasen) {
    CheckSentences({
        {"Missing option", "オプションがありません"},
        {"Missing color name", "色名がありません"},
        {"Unable to correct missing packages", "見つからないパッケージを修正できません"},
    });
}

// "Invalid", "unknown" and a noun as a sentence with its stop or its
// exclamation mark take です; a title does not.
TEST_F(JapaneseTransferGolden, InvalidOrUnknownAsASentenceIsDesu) {
    CheckSentences({
        {"Invalid disc name!", "無効なディスク名です!"},
        {"Unknown error.", "不明なエラーです。"},
        {"Unknown error", "不明なエラー"},
        {"Unsupported maximum value.", "未サポートの最大値です。"},
        {"makepackageview: bad argument!", "makepackageview :悪い引数です!"},
    });
}

// A noun and a sahen -ing form alone after it are a compound of the two.
TEST_F(JapaneseTransferGolden, ANounAndASahenIngFormAreACompound) {
    CheckSentences({
        {"Allow tile splitting", "タイル分割を許可"},
        {"Toggle alignment snapping", "配置スナップを切り替える"},
        {"While adjusting", "調整時"},
        {"Exponent value controlling the focus", "フォーカスを制御する指数値"},
    });
}

// "Not enough" read as the adverb of an adjective before the noun still
// says the thing is short.
TEST_F(JapaneseTransferGolden, NotEnoughBeforeAnAdjectiveSaysShort) {
    CheckSentences({
        {"Not enough visible paths for a merge.", "統合の可視パスが足りません。"},
        {"Not enough memory.", "メモリが足りません。"},
    });
}

// A verb after "want to" read as a noun, the place of "to", is the verb of
// the clause that describes the noun.
TEST_F(JapaneseTransferGolden, WantToAndAVerbReadAsANounIsSuru) {
    CheckSentences({
        {"Specify the Type of Files You Want to Access", "ファイルの種類を指定するアクセスする"},
        {"Enter the number of columns that you want in the table.",
         "テーブルに求める列数を入力します。"},
    });
}

// A subject with "no" before "be" and an adjective takes が and the negative.
TEST_F(JapaneseTransferGolden, NoSubjectAndBeAndAnAdjectiveIsNegative) {
    CheckSentences({
        {"No upgrades are available.", "アップグレードが利用可能ではありません。"},
        {"No new updates are available.", "新しい更新が利用可能ではありません。"},
    });
}

// A na-adjective after a noun with "no" takes its な before the noun.
TEST_F(JapaneseTransferGolden, ANaAdjectiveAfterANoNounTakesNa) {
    CheckSentences({
        {"No dictionary available", "利用可能な辞書なし"},
        {"No user data available.", "利用可能なユーザーデータはありません。"},
    });
}

// A subject with "no" before "could be found" says it was not found.
TEST_F(JapaneseTransferGolden, NoSubjectCouldBeFoundIsMitsukarimasendeshita) {
    CheckSentences({
        {"No table format could be found.", "テーブル形式が見つかりませんでした。"},
        {"No fonts could be found on the system.", "フォントがシステムで見つかりませんでした。"},
    });
}

// "Too" and an adjective are the adjective's stem and すぎる; a title of
// "too many X" puts X first with が.
TEST_F(JapaneseTransferGolden, TooAndAnAdjectiveIsSugiru) {
    CheckSentences({
        {"Query is too complex", "クエリーが複雑すぎます"},
        {"Text contrast is too low.", "テキストコントラストが低すぎます。"},
        {"The image was too big.", "画像が大きすぎました。"},
        {"There are too many columns.", "列が多すぎます。"},
        {"Too many files.", "ファイルが多すぎます。"},
        {"Too much ink!", "インクが多すぎます!"},
        {"HN too long", "HN が長すぎます"},
    });
}

// "Contain no X" says there is no X in it, as "have no X" does, in its tense.
TEST_F(JapaneseTransferGolden, ContainNoIsThereIsNone) {
    CheckSentences({
        {"The document contains no pages", "ドキュメントにはページがありません"},
        {"The selected source contains no colors.", "選択したソースには色がありません。"},
        {"The archive contained no files.", "アーカイブにはファイルがありませんでした。"},
        {"The image had no layers.", "画像にはレイヤーがありませんでした。"},
    });
}

// Two adjectives joined by "and" before a noun share the last one's の.
TEST_F(JapaneseTransferGolden, AdjectivesJoinedByAndShareTheirNo) {
    CheckSentences({
        {"Shows positive and negative error bars.", "正と負のエラーバーを表示します。"},
        {"Ignore first and last points", "最初と最後の点を無視します"},
        {"First and Last Characters", "最初と最後の文字"},
    });
}

// A subject with "no" before "could be" or "can be" could not be so, and
// "not all" before them says that some could not.
TEST_F(JapaneseTransferGolden, NoOrNotAllSubjectsBeforeCouldBeAreNegated) {
    CheckSentences({
        {"No file could be opened.", "ファイルが開けませんでした。"},
        {"No items can be selected.", "アイテムが選択できません。"},
        {"Not all attributes could be recorded.", "一部の属性が記録できませんでした。"},
        {"Not all files can be opened.", "一部のファイルが開けません。"},
    });
}

// "In" a mode, a format, a way or a unit before a verb says how it is done,
// で; "be in" a mode keeps に.
TEST_F(JapaneseTransferGolden, InAModeOrAFormatIsDe) {
    CheckSentences({
        {"Start in fullscreen mode", "全画面モードで開始します"},
        {"Enter numbers in scientific format", "科学的な形式で数を入力します"},
        {"Convert text in different ways", "別の方法でテキストを変換します"},
        {"Defines the spacing between the columns in percent.",
         "パーセントで列の間に間隔を定義します。"},
        {"When enabled, GIMP is in a single-window mode.",
         "有効にしたときは、 GIMP が単一 - ウィンドウモードにあります。"},
    });
}

// "On" and an event at the start of a title say when: the event and 時; "on"
// before a place or after the noun stays as it was.
TEST_F(JapaneseTransferGolden, OnAndAnEventIsJi) {
    CheckSentences({
        {"On startup", "起動時"},
        {"on click", "クリック時"},
        {"On selection change", "選択変更時"},
        {"On canvas", "上のキャンバス"},
        {"Footer on", "上のフッター"},
    });
}

// "Show or hide X" switches between the two states of X; "Show/Hide X" names
// the pair; a clause inside a sentence keeps its verbs.
TEST_F(JapaneseTransferGolden, ShowOrHideSwitchesTheDisplay) {
    CheckSentences({
        {"Show or hide the canvas rulers", "キャンバスルーラーの表示/非表示を切り替えます"},
        {"Shows or hides the Navigator list.", "ナビゲーターリストの表示/非表示を切り替えます。"},
        {"Show/Hide Dialogs", "ダイアログの表示 / 非表示"},
        {"Specifies whether to show or hide the axis labels.",
         "軸ラベルを表示または非表示にするかどうかを指定します。"},
    });
}

// Two sahen verbs joined by a slash in a title name the pair by their nouns;
// a verb of another class keeps the pair as verbs.
TEST_F(JapaneseTransferGolden, SahenVerbsJoinedByASlashInATitleAreNouns) {
    CheckSentences({
        {"Lock/Unlock Current Layer", "現在のレイヤーのロック / ロック解除"},
        {"Enable/disable high quality preview", "高品質プレビューの有効 / 無効"},
        {"Add/Remove fonts", "フォントの追加 / 削除"},
        {"Start/stop recording a macro", "マクロの記録を開始する / 止めます"},
    });
}

// What is clicked "on" is the click's object, を.
TEST_F(JapaneseTransferGolden, ClickOnTakesWo) {
    CheckSentences({
        {"Click on the image", "画像をクリックします"},
        {"Advances to the next slide when you click on the background of a slide.",
         "スライドの背景をクリックするとき次のスライドに進みます。"},
    });
}

// A bare noun after "click to" in a title is the click's purpose, a label
// after a colon; a noun with its article is a place.
TEST_F(JapaneseTransferGolden, ClickToABareNounIsALabel) {
    CheckSentences({
        {"Click to paint", "クリック:描画"},
        {"Click to blur", "クリック:ぼかし"},
        {"Click to the left", "左にクリックします"},
    });
}

// "Without" and a sahen -ing form before a verb are せずに, the object with を.
TEST_F(JapaneseTransferGolden, WithoutAndASahenIngFormIsSezuni) {
    CheckSentences({
        {"Close without saving", "保存せずに閉じる"},
        {"Closes the dialog without saving.", "保存せずにダイアログを閉じます。"},
        {"Previews the converted image without applying the changes.",
         "変更を適用せずに変換された画像をプレビューします。"},
    });
}

// A noun that is a verb's stem form takes no する after "without": the verb's
// own negative says it, godan from an -i stem, ichidan keeping an -e stem.
TEST_F(JapaneseTransferGolden, WithoutAndAVerbStemIngFormIsTheVerbsZuni) {
    CheckSentences({
        {"Continue without waiting", "待たずに続行"},
        {"Close without writing", "書き込まずに閉じる"},
        {"Continue without buying", "買わずに続行"},
        {"Continue without teaching", "教えずに続行"},
    });
}

// A title of "no" and a noun with an infinitive says there is nothing to do;
// "no" and a noun alone stay a title.
TEST_F(JapaneseTransferGolden, NoNounToDoIsThereIsNone) {
    CheckSentences({
        {"No selection to convert", "変換する選択範囲がありません"},
        {"No items to show", "表示するアイテムがありません"},
        {"No items", "アイテムなし"},
    });
}

// An adjective translated as a past verb before "be" says the state the
// action left, ている.
TEST_F(JapaneseTransferGolden, APastVerbAdjectiveBeforeBeIsTeiru) {
    CheckSentences({
        {"The file is corrupt!", "ファイルは破損しています!"},
        {"This document is open in read-only mode.",
         "このドキュメントは読み取り専用のモードで開いています。"},
        {"The image is small.", "画像は小さいです。"},
    });
}

// "Be missing" without an object says the thing cannot be found.
TEST_F(JapaneseTransferGolden, BeMissingIsMitsukarimasen) {
    CheckSentences({
        {"Help browser is missing", "ヘルプブラウザーが見つかりません"},
        {"The file is missing.", "ファイルが見つかりません。"},
        {"I missed the train.", "汽車を見逃しました。"},
    });
}

// "Too X to Y" says what it is too much so for first, with には.
TEST_F(JapaneseTransferGolden, TooAdjectiveToVerbIsNiwaSugiru) {
    CheckSentences({
        {"Output is too long to write into the sheet.", "出力がシートに書き込むには長すぎます。"},
        {"The image is too small to print.", "画像が印刷するには小さすぎます。"},
        {"Selected table cells are too complex to merge.",
         "選択したテーブルセルが結合するには複雑すぎます。"},
    });
}

// "Sorry" and its comma before a message are left out; "sorry" as a
// predicate keeps its word.
TEST_F(JapaneseTransferGolden, SorryBeforeAMessageIsLeftOut) {
    CheckSentences({
        {"Sorry, channels and masks can not be rotated.", "チャンネルとマスクは回転できません。"},
        {"I am sorry.", "済まないです。"},
    });
}

// "Too large", one word of the dictionary, is "too" and "large"; "too" left
// over before an adjective is still すぎる.
TEST_F(JapaneseTransferGolden, TooLargeIsOokisugiru) {
    CheckSentences({
        {"The file is too large.", "ファイルが大きすぎます。"},
        {"Program too large.", "プログラムが大きすぎます。"},
        {"The table cannot be inserted because it is too large",
         "テーブルが大きすぎるので挿入できません"},
        {"Disable effect if the output is too complex",
         "出力が複雑すぎる場合エフェクトを無効にする"},
        {"Too long", "長すぎる"},
    });
}

// The verb of what is compared against, before より, is plain.
TEST_F(JapaneseTransferGolden, AVerbBeforeYoriIsPlain) {
    CheckSentences({
        {"Image width is larger than GIMP can handle.",
         "画像幅は GIMP が取り扱えるより大きいです。"},
        {"It is larger than you can see.", "見られるより大きいです。"},
        {"The file is larger than the limit.", "ファイルは制限より大きいです。"},
    });
}

// "Without" and the -ing form of a verb of any other class is its negative
// stem and ずに.
TEST_F(JapaneseTransferGolden, WithoutAndAnIngFormIsZuni) {
    CheckSentences({
        {"Show the legend without overlapping the chart", "グラフを被らずに凡例を表示します"},
        {"Open the file without reading it", "読まずにファイルを開きます"},
        {"Quit without closing the window", "ウィンドウを閉じずに終了します"},
        {"Close without saving", "保存せずに閉じる"},
    });
}

// "Without" and a noun that modify no verb name what is left out, なし.
TEST_F(JapaneseTransferGolden, WithoutANounAloneIsNashi) {
    CheckSentences({
        {"Without frame", "フレームなし"},
        {"Next (without effects):", "次(エフェクトなし):"},
        {"the selected filenames (without paths)", "選択したファイル名(パスなし)"},
        {"Run without a user interface", "ユーザーインタフェースなしで走ります"},
    });
}

// What a thing is too much so "for" takes には.
TEST_F(JapaneseTransferGolden, TooAdjectiveForANounIsNiwaSugiru) {
    CheckSentences({
        {"Too large for preview", "プレビューには大きすぎる"},
        {"The image is too big for the screen.", "画像が画面には大きすぎます。"},
        {"The file name is too long for the target file system.",
         "ファイル名がターゲットファイルシステムには長すぎます。"},
    });
}

// "Several" before a noun is 複数の.
TEST_F(JapaneseTransferGolden, SeveralBeforeANounIsFukusuuNo) {
    CheckSentences({
        {"Combine several paths into one", "複数のパスを一に結合します"},
        {"GIMP encountered several critical errors!", "GIMP は複数の重大なエラーを検出しました!"},
    });
}

// "Some" before the noun of a subject is 一部の; elsewhere it keeps いくつかの.
TEST_F(JapaneseTransferGolden, SomeBeforeASubjectIsIchibuNo) {
    CheckSentences({
        {"Some packages were broken.", "一部のパッケージは壊されました。"},
        {"Show some states on the title bar", "タイトルバーにいくつかの状態を表示します"},
    });
}

// "The same" before a noun is 同じ.
TEST_F(JapaneseTransferGolden, TheSameBeforeANounIsOnaji) {
    CheckSentences({
        {"Repeat the last extension with the same settings", "同じ設定で最後の拡張を繰り返します"},
        {"Object with the same name already exists.", "同じ名前のオブジェクトはすでに存在します。"},
    });
}

// Adverbials of quantity, time and frequency, and verbs with particles.

// "At least" before a number is 少なくとも, its noun phrase the object.
TEST_F(JapaneseTransferGolden, AtLeastBeforeANumberIsSukunakutomo) {
    CheckSentences({
        {"Select at least one object.", "少なくとも一つのオブジェクトを選択します。"},
        {"You must select at least two elements.", "少なくとも2つの要素を選択してください。"},
        {"Length (at least)", "長さ(最低)"},
    });
}

// "Every" or "each" before a unit of time says how often, and the verb's を
// stays with its object.
TEST_F(JapaneseTransferGolden, EveryBeforeAUnitOfTimeIsMai) {
    CheckSentences({
        {"Every day", "毎日"},
        {"Ask every time", "毎回尋ねる"},
        {"Show this every time", "これを毎回表示します"},
        {"Save the file every week.", "ファイルを毎週保存します。"},
        {"Check for updates every day", "更新を毎日確認します"},
        {"Every time you open a file, the program asks.",
         "ファイルを開くたびに、プログラムは尋ねます。"},
        {"Check every object", "すべてのオブジェクトを確認"},
    });
}

// "Round up" and "round down" are one verb each, 切り上げる and 切り捨てる.
TEST_F(JapaneseTransferGolden, RoundUpAndDownAreKiriageruAndKirisuteru) {
    CheckSentences({
        {"Rounds a number down to the nearest integer.", "数を最も近い整数に切り捨てます。"},
        {"The number to be rounded up.", "切り上げる数。"},
        {"The value is rounded down.", "値は切り捨てられます。"},
        {"Round Up", "切り上げる"},
        {"Move the item up and round the value", "アイテムを上へ移動して値を丸めます"},
    });
}

// "At a time" is 一度に, and "only once" 一度だけ.
TEST_F(JapaneseTransferGolden, AtATimeIsIchidoNi) {
    CheckSentences({
        {"Show one page at a time.", "一度に一つのページを表示します。"},
        {"At that time, the file was saved.", "その時間で、ファイルが保存されました。"},
        {"Ignore this word only once", "一度だけこの単語を無視します"},
    });
}

// "On" or "off" by default is whether a setting starts enabled.
TEST_F(JapaneseTransferGolden, OnOrOffByDefaultIsYukouOrMukou) {
    CheckSentences({
        {"On by default.", "デフォルトで有効。"},
        {"Off by default.", "デフォルトで無効。"},
        {"Export Exif metadata by default.", "デフォルトで Exif メタデータをエクスポートします。"},
    });
}

// "Take" a picture of the screen is 撮る.
TEST_F(JapaneseTransferGolden, TakeAScreenshotIsToru) {
    CheckSentences({
        {"Take a screenshot of the entire screen", "全体の画面のスクリーンショットを撮ります"},
        {"Take and annotate a screenshot", "スクリーンショットを撮って注します"},
        {"Take the file", "ファイルを取る"},
    });
}

// "On" or "at" the program's start or end is 時に after the event.
TEST_F(JapaneseTransferGolden, OnStartupIsKidoujiNi) {
    CheckSentences({
        {"Show tips on startup", "起動時にヒントを表示します"},
        {"Show this dialog at startup", "起動時にこのダイアログを表示します"},
        {"Save tool options on exit", "終了時にツールオプションを保存します"},
        {"Wait for the startup of the program", "プログラムの起動を待ちます"},
    });
}

// "Per" a thing before a verb or alone is ごと after it; a unit per second
// or hour is a rate of speed, and per a unit of measure 当たり.
TEST_F(JapaneseTransferGolden, PerIsGotoOrARate) {
    CheckSentences({
        {"Feet per second", "フィート毎秒"},
        {"Miles per hour", "マイル毎時"},
        {"Sentences per paragraph:", "段落当たりの文数:"},
        {"Print multiple pages per sheet of paper.", "用紙ごとに複数のページを印刷します。"},
        {"Per Page", "ページごと"},
        {"The number of interest payments per year.", "年当たりの利息支払数。"},
    });
}

// "For each" thing, a phrase of the verb, is ごとに before the object too.
TEST_F(JapaneseTransferGolden, ForEachOfTheVerbIsGotoNi) {
    CheckSentences({
        {"Cumulate the rotation for each column", "列ごとに回転を累積します"},
        {"Show the size of each file", "各ファイルのサイズを表示します"},
    });
}

// "Zoom in" and "zoom out" are one verb each, whatever the form of the verb.
TEST_F(JapaneseTransferGolden, ZoomInAndOutAreOneVerb) {
    CheckSentences({
        {"Line color when zooming out", "ズームアウトするときに色を打ちます"},
        {"Make symbols bigger by zooming in.", "ズームインして記号を大きくします。"},
        {"Zoom in on the image", "画像にズームインします"},
    });
}

// "Now" after a command is 今すぐ; in a sentence it stays 今.
TEST_F(JapaneseTransferGolden, NowAfterACommandIsImasugu) {
    CheckSentences({
        {"Edit now", "今すぐ編集"},
        {"Restart Now", "今すぐ再起動"},
        {"Save Tool Options Now", "今すぐツールオプションを保存"},
        {"The file is now saved.", "ファイルは今保存されます。"},
    });
}

// "Go back" or "go forward" one unit moves to the one before or after.
TEST_F(JapaneseTransferGolden, GoBackOrForwardOneUnitIsMaeOrTsugi) {
    CheckSentences({
        {"Go back one word", "前の単語へ戻ります"},
        {"Go forward one character", "次の文字へ進みます"},
        {"Go back to shorten list", "リストを縮める戻ります"},
    });
}

// "Turn off" a thing read as spinning away from it sets it off.
TEST_F(JapaneseTransferGolden, TurnOffReadAsSpinningIsOffNiSuru) {
    CheckSentences({
        {"Turns off color transparency.", "色透明度をオフにします。"},
        {"The wheel turns on its axis.", "ホイールは軸に回ります。"},
    });
}

// "non-" on a word is the prefix 非; a hyphen not after "non" stays.
TEST_F(JapaneseTransferGolden, NonBeforeAWordIsHi) {
    CheckSentences({
        {"Delete segment between two non-endpoint nodes",
         "2つの非端点ノードの間にセグメントを削除します"},
        {"Remove non-local links", "非ローカルリンクを削除します"},
        {"Show non-printing characters", "非印刷文字を表示します"},
    });
}

// An -ing form that describes a noun, after it or before it, is the plain
// present of a relative clause; as a clause's verb or before 時 it is not.
TEST_F(JapaneseTransferGolden, IngFormsOfNounsAreThePlainPresent) {
    CheckSentences({
        {"String containing a valid XPath expression", "有効な XPath 式を含む文字列"},
        {"Glowing Metal", "光る金属"},
        {"Select all objects matching the selection criteria",
         "選択条件に一致するすべてのオブジェクトを選択します"},
        {"No records corresponding to your data found.",
         "データに対するレコードが見つかりませんでした。"},
        {"Error while adding:", "追加中のエラー:"},
        {"The program is running.", "プログラムは走っています。"},
    });
}

// What is matched, accessed, affected or reached takes に before the verb.
TEST_F(JapaneseTransferGolden, MatchAccessAffectAndReachTakeNi) {
    CheckSentences({
        {"Access the image menu", "画像メニューにアクセスします"},
        {"This constant affects the Phong lighting model.",
         "この定数は Phong 照明モデルに影響します。"},
        {"Select all files that match a certain pattern",
         "特定のパターンに一致するすべてのファイルを選択します"},
        {"The value reaches the maximum.", "値は最大に達します。"},
    });
}

// "Try to" and a verb name what is attempted before を試みる: a sahen verb by
// its noun, any other verb by its plain form and こと.
TEST_F(JapaneseTransferGolden, TryToNamesTheAttempt) {
    CheckSentences({
        {"Try to use the system monitor profile", "システムモニタープロファイルの使用を試みます"},
        {"The program tries to open the file.", "プログラムはファイルを開くことを試みます。"},
        {"An error occurred while trying to print:", "印刷を試みるときにエラーが発生しました:"},
        {"Try a different search term.", "別の検索語を試みます。"},
    });
}

// "Must have" Y says Y has to be there (Xには Yがなければ); "must have the
// same Y" says the Ys have to agree (Yが同じでなければ).
TEST_F(JapaneseTransferGolden, MustHaveSaysWhatHasToBeThere) {
    CheckSentences({
        {"The submission must have a name.", "サブミッションには名前がなければなりません。"},
        {"Objects in selection must have the same grandparents.",
         "選択範囲のオブジェクトは祖父母が同じでなければなりません。"},
        {"Images have different size", "画像のサイズが異なっています"},
    });
}

// Two verb phrases joined by a comma: the first verb takes its continuative
// form before the comma, of whatever class.
TEST_F(JapaneseTransferGolden, VerbPhrasesJoinedByACommaTakeTheContinuative) {
    CheckSentences({
        {"Hide all bars, use whole terminal",
         "すべてのバーを非表示にし、全体のターミナルを使用します"},
        {"Only keep mirrored part of the path, remove the original.",
         "パスのみ反転された部分を保持し、オリジナルを削除します。"},
        {"Close the active window, does not check for data loss",
         "アクティブなウィンドウを閉じ、データ損失を確認しない"},
        {"Orient along the path, reversing at the start",
         "パスに沿って方向づけ、開始で反転しています"},
    });
}

// "Every" and a number of units of time says how often, ごとに after them,
// and a verb's object before them keeps its を.
TEST_F(JapaneseTransferGolden, EveryNumberUnitsIsGotoNi) {
    CheckSentences({
        {"Update every 5 seconds", "5秒ごとに更新"},
        {"Update every 5 minutes", "5分ごとに更新"},
        {"Refresh the view every 10 minutes.", "表示を10分ごとに更新します。"},
    });
}

// What follows "click on" is what is clicked, a button's name too, not the
// purpose of a click after "click to".
TEST_F(JapaneseTransferGolden, ClickOnANameClicksIt) {
    CheckSentences({
        {"Click on OK", "OK のクリック"},
        {"Click on Apply to save the changes.", "Apply をクリックして変更を保存してください。"},
        {"Click to paint", "クリック:描画"},
    });
}

// An adverb of manner goes right before the verb, after its object; an
// adverb of the whole sentence keeps its place first.
TEST_F(JapaneseTransferGolden, AdverbsOfMannerComeRightBeforeTheVerb) {
    CheckSentences({
        {"Distribute selected nodes horizontally.", "選択したノードを水平に配置します。"},
        {"Draw a path recursively", "パスを再帰的に描きます"},
        {"Automatically close open quotes.", "開いた引用符を自動的に閉じます。"},
        {"Do you really want to delete this object?", "本当にこのオブジェクトを削除しますか？"},
    });
}

// "How" or "which" and a clause as a verb's object ask how or which:
// どのように after the subject or どの before it, かを after the clause;
// "how many" things are their number.
TEST_F(JapaneseTransferGolden, HowAndWhichClausesAskWithKa) {
    CheckSentences({
        {"Defines how data is to be converted to numbers.",
         "データがどのように数に変換されるかを定義します。"},
        {"Select which parts of the document should be printed.",
         "ドキュメントのどの部分を印刷するかを選択します。"},
        {"Forget which packages are new", "どのパッケージが新しいかを忘れます"},
        {"Select how many slides to print per page.",
         "ページごとに印刷するスライドの数を選択します。"},
        {"Specify how to arrange slides on the printed page.",
         "印刷されたページにスライドを配置する方法を指定します。"},
    });
}

// What "into" turns or splits a verb's object into follows the object.
TEST_F(JapaneseTransferGolden, IntoFollowsTheObject) {
    CheckSentences({
        {"Converts a decimal number into an octal number", "10進数を8進数に変換します。"},
        {"Break selected paths into subpaths", "選択したパスをサブパスに壊します"},
        {"Moving files into the trash...", "ファイルをゴミ箱に移動しています..."},
    });
}

// "For" what a thing is defined, specified, found or available for is に,
// not the のために of a purpose.
TEST_F(JapaneseTransferGolden, ForWhatAThingHoldsForIsNi) {
    CheckSentences({
        {"No string specified for barcode.", "文字列がバーコードに指定されていません。"},
        {"No ellipse found for specified points", "楕円が指定された点に見つかりませんでした"},
        {"The WHERE condition could not be created for the primary key.",
         "WHERE 条件はプライマリキーに作成できませんでした。"},
    });
}

// "The following" things are new to the reader and take が.
TEST_F(JapaneseTransferGolden, TheFollowingTakesGa) {
    CheckSentences({
        {"The following error occurred:", "以下のエラーが発生しました:"},
        {"The following files will be recovered:", "以下のファイルが復元されます:"},
    });
}

// Adjectives of kind whose translation is a kanji word make a compound with
// the noun after them.
TEST_F(JapaneseTransferGolden, KanjiAdjectivesOfKindMakeCompounds) {
    CheckSentences({
        {"Total editing time", "合計編集時間"},
        {"Initial value:", "初期値:"},
        {"Temporary folder:", "一時フォルダー:"},
        {"Manual proxy configuration", "手動プロキシ設定"},
        {"Quick Setup", "クイック設定"},
        {"Gray Mode", "グレーモード"},
        {"Soft light", "ソフトライト"},
        {"Recommended Packages", "推奨パッケージ"},
        {"Values of the inverse normal distribution.", "逆正規分布の値。"},
        {"Composite mode:", "合成モード:"},
        {"Adaptive Threshold", "適応しきい値"},
        {"Minimal connector radius:", "最小コネクター半径:"},
        {"Compact view", "コンパクト表示"},
        {"Serial stop bits:", "シリアルストップビット:"},
        {"Use symbolic icons", "シンボリックアイコンを使用"},
        {"a valid file", "有効なファイル"},
    });
}

// "More" before an adjective is より, after a number and "or" 以上, and
// before a verb that cannot be done これ以上.
TEST_F(JapaneseTransferGolden, MoreIsYoriIjouOrKoreIjou) {
    CheckSentences({
        {"More transparent", "より透明"},
        {"Select two or more objects", "二以上のオブジェクトを選択します"},
        {"Layer cannot be lowered more.", "レイヤーはこれ以上下げられません。"},
    });
}

// A to-infinitive before "select" or "enable" with no object but "this"
// says when to choose the option, 場合に; before another object it is a
// relative clause of that object.
TEST_F(JapaneseTransferGolden, SelectToSaysWhenToChoose) {
    CheckSentences({
        {"Select to print the document in brochure format.",
         "パンフレット形式でドキュメントを印刷する場合に選択します。"},
        {"Enable this option to print hidden text.",
         "非表示のテキストを印刷する場合にこのオプションを有効にします。"},
        {"Select file to open", "開くファイルを選択します"},
    });
}

// "Must be" a place or an i-adjective takes no で before なければ.
TEST_F(JapaneseTransferGolden, MustBeAPlaceOrAnIAdjectiveTakesNoDe) {
    CheckSentences({
        {"The value must be in the range 2 - 36.", "値は範囲2 - 36になければなりません。"},
        {"The value must be smaller than 10.", "値は10より小さくなければなりません。"},
        {"The file must be valid.", "ファイルは有効でなければなりません。"},
    });
}

// "During" an action before its verb is 中に; a stretch of time keeps の間.
TEST_F(JapaneseTransferGolden, DuringAnActionIsChuuNi) {
    CheckSentences({
        {"An error occurred during initialization.", "初期化中にエラーが発生しました。"},
        {"Shows the mouse pointer during a slide show.",
         "スライドショー中にマウスポインターを表示します。"},
        {"Keep asking during this session", "このセッションの間聴取を保持します"},
    });
}

// "Right" before a noun of place or layout is the side, 右; after "lower",
// "upper", "up" or "down" it names a corner with them.
TEST_F(JapaneseTransferGolden, RightBeforeAPlaceIsMigi) {
    CheckSentences({
        {"Right Endpoint", "右端点"},
        {"Right guide:", "右ガイド:"},
        {"Right margin", "右マージン"},
        {"Down Left", "左下"},
        {"Lower right corner", "右下角"},
    });
}

// A title that aligns, rotates or shifts to a side names the side first, as
// one word with the action.
TEST_F(JapaneseTransferGolden, SideTitlesAreOneWord) {
    CheckSentences({
        {"Align left", "左揃え"},
        {"Rotate Left", "左回転"},
        {"Shift Right", "右シフト"},
        {"Align left edges", "左端を揃える"},
    });
}

// Whole sentences of more than one clause.

// A clause that "how" or "which" opens as a verb's object is an embedded
// question: the question word stands inside it and the clause ends in かを;
// "which" after a noun stays a relative clause.
TEST_F(JapaneseTransferGolden, HowOrWhichClauseObjectIsAnEmbeddedQuestion) {
    CheckSentences({
        {"Choose how the text should be aligned.", "テキストをどのように揃えるかを選択します。"},
        {"Select which files should be deleted.", "どのファイルを削除するかを選択します。"},
        {"Shows which options are enabled.", "どのオプションが有効にされるかを表示します。"},
        {"Delete the files which are no longer needed.",
         "もはや必要とされないファイルを削除します。"},
    });
}

// An adverb that opens a command goes to its verb, after the clause of time
// or condition that follows it.
TEST_F(JapaneseTransferGolden, OpeningAdverbGoesAfterTheClauseOfTime) {
    CheckSentences({
        {"Automatically save the file when the window is closed.",
         "ウィンドウが閉じられたとき自動的にファイルを保存します。"},
        {"Always ask before the file is deleted.", "ファイルが削除される前に常に尋ねます。"},
    });
}

// A relative clause of "you" giving the program input is in the past; what
// "you want to" do keeps the present.
TEST_F(JapaneseTransferGolden, RelativeClauseOfYouGivingInputIsPast) {
    CheckSentences({
        {"Deletes the rows that you select in the table.", "テーブルに選択した行を削除します。"},
        {"Uses the name that you specify in the dialog.", "ダイアログに指定した名前を使用します。"},
        {"Shows the files that you want to create.", "作成するファイルを表示します。"},
    });
}

// The clause before 後 is in the past, whatever the English tense.
TEST_F(JapaneseTransferGolden, ClauseBeforeAtoIsPast) {
    CheckSentences({
        {"Close the window after the file is saved.",
         "ファイルが保存された後にウィンドウを閉じます。"},
        {"Restart the program after the update is installed.",
         "更新がインストールされた後にプログラムを再起動します。"},
        {"Check the list after you enter the name.", "名前を入力した後にリストを確認します。"},
    });
}

// "If" after a verb of deciding or finding out is whether: かどうかを, or
// AかBかを for two choices; after another verb it stays a condition.
TEST_F(JapaneseTransferGolden, IfAfterAVerbOfDecidingIsWhether) {
    CheckSentences({
        {"Tests if the value is a number.", "値が数かどうかを試します。"},
        {"Determines if the file is saved or deleted.",
         "ファイルが保存されるか削除されるかを決定します。"},
        {"Warn if the file is changed.", "ファイルが変更される場合、警告します。"},
    });
}

// "But" after a clause and its comma, or between two adjectives before a
// noun, is が, not the adverb たった.
TEST_F(JapaneseTransferGolden, ButJoiningClausesOrAdjectivesIsGa) {
    CheckSentences({
        {"The file was saved, but the window was not closed.",
         "ファイルが保存されたが、ウィンドウが閉じられませんでした。"},
        {"Use a fast but rough preview", "高速だがラフなプレビューを使用します"},
        {"Use a small but useful window", "小さいが有用なウィンドウを使用します"},
        {"The files will be downloaded, but not installed",
         "ファイルはダウンロードされますが、インストールされません"},
    });
}

// "So that" ends its clause in ように, before the action it is for, however
// the parse reads "so".
TEST_F(JapaneseTransferGolden, SoThatClauseIsYouni) {
    CheckSentences({
        {"Resize the window so that the whole image is visible",
         "全体の画像が可視であるようにウィンドウのサイズを変更します"},
        {"Move the dialog so that it does not cover the text",
         "それがテキストを埋めないようにダイアログを移動します"},
    });
}

// "Should X be done?" asks whether to do it: XをVしますか; a question of
// which thing keeps its passive.
TEST_F(JapaneseTransferGolden, ShouldItBeDoneQuestionAsksWhetherToDoIt) {
    CheckSentences({
        {"Should the changes be saved as defaults?", "変更をデフォルトとして保存しますか？"},
        {"Should it be canceled?", "キャンセルしますか？"},
        {"Which file should be saved?", "どのファイルが保存されるべきですか？"},
    });
}

// "Try again" ending a message is 再試行, its "again" taken in wherever the
// parse hung it; "can" makes it 再試行できる.
TEST_F(JapaneseTransferGolden, TryAgainEndingAMessageIsSaishikou) {
    CheckSentences({
        {"Please close the file and try again.", "ファイルを閉じて再試行してください。"},
        {"Check the name and try again.", "名前を確認して再試行します。"},
        {"You can try again.", "あなたは再試行できます。"},
        {"You can also choose another character encoding and try again.",
         "あなたはまた別の文字エンコーディングを選択して再試行できます。"},
    });
}

// "More" before a noun: 詳細 for details and information, その他の in a
// title of "More" and its noun, さらに elsewhere; より before an adverb; after
// a number and "or" 以上の, an adjective after them too.
TEST_F(JapaneseTransferGolden, MoreBeforeANoun) {
    CheckSentences({
        {"More details", "詳細"},
        {"More info", "詳細情報"},
        {"More Templates...", "その他のテンプレート..."},
        {"Show more results", "さらに結果を表示"},
        {"Measure the distance more accurately", "よりきちんと距離を測定します"},
        {"Select three or more consecutive cells", "三以上の連続的なセルを選択します"},
    });
}

// "In", "inside", "within" or "on" a place before an object of "all", or
// "in" before a count, says which things are meant and goes with the object,
// 内の or 上の; a verb of showing or using keeps its に, as does another
// object.
TEST_F(JapaneseTransferGolden, PlaceBeforeAnObjectOfAll) {
    CheckSentences({
        {"Delete all rows in the table", "テーブル内のすべての行を削除します"},
        {"Close all windows on this screen", "この画面上のすべてのウィンドウを閉じます"},
        {"Copy every file inside the folder", "フォルダー内のすべてのファイルをコピーします"},
        {"Count all words within the selection", "選択範囲内のすべての単語を数えます"},
        {"Show all layers in the list", "リストにすべてのレイヤーを表示します"},
        {"Count the number of words in the document", "ドキュメント内の単語数を数えます"},
        {"Set the size of text in the box", "ボックスにテキストのサイズを設定します"},
    });
}

// "Error while" an action is the action's noun and 中の before エラー.
TEST_F(JapaneseTransferGolden, ErrorWhileAnAction) {
    CheckSentences({
        {"Error while removing:", "削除中のエラー:"},
        {"Error while deleting the file", "ファイルの削除中のエラー"},
    });
}

// A passive infinitive before the object of a verb says what one is to do to
// the object, the active verb; "is to be" keeps the passive.
TEST_F(JapaneseTransferGolden, PassiveInfinitiveBeforeAnObject) {
    CheckSentences({
        {"Choose the files to be deleted.", "削除するファイルを選択します。"},
        {"Enter the text to be shown in the title bar.",
         "タイトルバーに表示するテキストを入力します。"},
        {"The file is to be deleted.", "ファイルは削除されます。"},
    });
}

// "At" a place where a verb puts or shows something is に; a size keeps で,
// as does a place where anything else happens.
TEST_F(JapaneseTransferGolden, AtAPlaceOfPutting) {
    CheckSentences({
        {"Insert a picture at the cursor position.", "カーソル位置に画像を挿入します。"},
        {"Show the toolbar at the top of the window", "ウィンドウの上にツールバーを表示します"},
        {"Display the image at a larger size", "大きいサイズで画像を表示します"},
        {"Stop at the end of the file", "ファイルの末尾で止めます"},
    });
}

// "The last" before a participle is 最後に before the verb in its active past.
TEST_F(JapaneseTransferGolden, TheLastBeforeAParticiple) {
    CheckSentences({
        {"Open the last saved file", "最後に保存したファイルを開きます"},
        {"Show the last selected layer", "最後に選択したレイヤーを表示します"},
        {"Last used style", "最後に使用したスタイル"},
        {"The last page", "最後のページ"},
    });
}

// "At the moment" is 現在.
TEST_F(JapaneseTransferGolden, AtTheMomentIsNow) {
    CheckSentences({
        {"Only tables are supported at the moment.", "テーブルのみは現在サポートされています。"},
    });
}

// "Has not" and a participle says it has not happened yet: the ている form,
// negated, active or passive, also in a relative clause; "has been" keeps the
// past.
TEST_F(JapaneseTransferGolden, HasNotAndAParticiple) {
    CheckSentences({
        {"The password has not been set.", "パスワードは設定されていません。"},
        {"A range has not been selected.", "範囲が選択されていません。"},
        {"You have not selected a file.", "あなたはファイルを選択していません。"},
        {"The process has not started", "処理は開始していません"},
        {"Files that have not been saved", "保存されていないファイル"},
        {"The document has been saved.", "ドキュメントは保存されました。"},
    });
}

// "Can have" and "cannot have" are 持つことができる, in the style's ending at
// the sentence's end and plain before a noun.
TEST_F(JapaneseTransferGolden, CanHaveIsToHold) {
    CheckSentences({
        {"A name cannot have spaces", "名前が空白を持つことができません"},
        {"Items can have a color", "アイテムは色を持つことができます"},
        {"Files that can have tags", "タグを持つことができるファイル"},
    });
}

// A noun before a passive participle before a noun says how it was done: a
// sahen verb's compound with の, another verb's passive after で; never を.
TEST_F(JapaneseTransferGolden, NounBeforeAParticipleIsTheMeans) {
    CheckSentences({
        {"Gzip compressed archive", "Gzip 圧縮のアーカイブ"},
        {"Open a Gzip compressed file", "Gzip 圧縮のファイルを開きます"},
        {"Comma delimited file", "コンマで区切られたファイル"},
        {"Change color managed state", "色管理の状態を変更します"},
    });
}

// "Have different" things says they differ: XのYが異なっています at the end,
// 異なる before a noun.
TEST_F(JapaneseTransferGolden, HaveDifferentThingsDiffer) {
    CheckSentences({
        {"The pages have different margins.", "ページのマージンが異なっています。"},
        {"The two layers have different names", "2つのレイヤーの名前が異なっています"},
        {"Select files that have different names", "名前が異なるファイルを選択します"},
    });
}

// "X contains Y" is XにはYが含まれています, negated and in the past too, with
// に in a clause before its conjunction; a relative clause keeps 含む.
TEST_F(JapaneseTransferGolden, ContainsSaysWhatIsInIt) {
    CheckSentences({
        {"The form contains invalid data.", "フォームには無効なデータが含まれています。"},
        {"Clipboard does not contain a path.", "クリップボードにはパスが含まれていません。"},
        {"Because the file contains errors, it cannot be opened.",
         "ファイルにエラーが含まれているので、開けません。"},
        {"Select a folder that contains images", "画像を含むフォルダーを選択します"},
    });
}

// "Include X" as a command, a description without its subject or an
// infinitive is 含める; a subject that includes something, and "including",
// keep 含む.
TEST_F(JapaneseTransferGolden, IncludeAsACommandPutsIn) {
    CheckSentences({
        {"Include backtraces in log", "ログにバックトレースを含めます"},
        {"Never include the country/region", "国 / 領域を含めない"},
        {"Enter the number of rows to include in the heading.", "見出しに含める行数を入力します。"},
        {"This bounding box includes only the bare path",
         "この境界枠はむき出しなパスのみを含みます"},
        {"Characters including spaces", "空白を含む文字"},
    });
}

// A participle of use after its noun, with what it is used for, by or in,
// says what the thing is for: the present passive される.
TEST_F(JapaneseTransferGolden, UsedForIsWhatAThingIsFor) {
    CheckSentences({
        {"Color used for normal grid lines", "通常のグリッド線に使用される色"},
        {"Sets the browser used by the help system.",
         "ヘルプシステムで使用されるブラウザーを設定します。"},
        {"Files created by the program", "プログラムで作成されたファイル"},
    });
}

// "X requires Y" is XにはYが必要です, without a subject Yが必要です; "X
// required" is Xが必要です; "X need to be" and a participle is Xを…する必要が
// あります; a clause before its conjunction keeps 必要とする.
TEST_F(JapaneseTransferGolden, RequiresSaysWhatIsNeeded) {
    CheckSentences({
        {"This extension requires the numpy library.", "この拡張には numpy ライブラリが必要です。"},
        {"Requires restart", "再起動が必要です。"},
        {"Object required.", "オブジェクトが必要です。"},
        {"At least two paths need to be selected", "少なくとも2つのパスを選択する必要があります"},
        {"No changes need to be saved.", "変更を保存する必要はありません。"},
        {"Select if your SMTP server requires a user name and password.",
         "SMTP サーバーがユーザー名とパスワードを必要とする場合、選択します。"},
    });
}

// "Is being" and a participle is under way: されている, in a clause before
// its conjunction too; "is" and a participle keeps the plain passive.
TEST_F(JapaneseTransferGolden, BeingDoneIsUnderWay) {
    CheckSentences({
        {"The package is being removed.", "パッケージは削除されています。"},
        {"while a link is being updated", "リンクが更新されている間"},
        {"The file is removed.", "ファイルは削除されます。"},
    });
}

// An adverb of manner goes right before the verb after its object and the
// place the verb puts it.
TEST_F(JapaneseTransferGolden, MannerAdverbAfterObjectAndPlace) {
    CheckSentences({
        {"Align selection vertically to top edge.", "選択範囲を上端に垂直に揃えます。"},
        {"Move the nodes horizontally to the grid", "ノードをグリッドに水平に移動します"},
        {"Distribute selected nodes horizontally.", "選択したノードを水平に配置します。"},
    });
}

// "There must be X" is Xがなければなりません, "there should be X" Xがあるべき
// です; "it must be X" keeps でなければ.
TEST_F(JapaneseTransferGolden, ThereMustBeSaysItHasToBeThere) {
    CheckSentences({
        {"There must be a name.", "名前がなければなりません。"},
        {"There must be at least one layer.", "最低の一つのレイヤーがなければなりません。"},
        {"There should be a file.", "ファイルがあるべきです。"},
        {"It must be a name.", "名前でなければなりません。"},
    });
}

// Two adjectives joined by "and" before a noun: an i-adjective first takes
// くて, without と.
TEST_F(JapaneseTransferGolden, AdjectivesJoinedBeforeANoun) {
    CheckSentences({
        {"Deep and dark metal shading", "濃くて暗い金属シェーディング"},
        {"Add a long and thin line", "長くて細い線を追加します"},
    });
}

// "Installed" before a noun or as a title is インストール済み; after an
// adverb it keeps インストールされた.
TEST_F(JapaneseTransferGolden, InstalledIsTheState) {
    CheckSentences({
        {"Automatically upgrade installed packages",
         "インストール済みパッケージを自動的にアップグレードします"},
        {"Installed (manual)", "インストール済み(手動)"},
        {"Use a locally installed copy", "ローカルにインストールされたコピーを使用します"},
    });
}

// "Currently" before a participle before its noun is the state now,
// されている.
TEST_F(JapaneseTransferGolden, CurrentlyDoneIsTheStateNow) {
    CheckSentences({
        {"Delete the currently selected item", "現在選択されているアイテムを削除します"},
        {"Remove the currently connected display profile.",
         "現在接続されている表示プロファイルを削除します。"},
    });
}

// "Downloaded" before a noun is what the user downloaded, the active past, as
// "selected" is; as a title it keeps the passive.
TEST_F(JapaneseTransferGolden, DownloadedIsWhatTheUserDownloaded) {
    CheckSentences({
        {"Deleting downloaded files", "ダウンロードしたファイルを削除しています"},
        {"Downloaded Files", "ダウンロードされたファイル"},
    });
}

// "Change" without an object, right after its subject, is the passive 変更さ
// れる; one with an object, and a command to change to something, keep the
// act.
TEST_F(JapaneseTransferGolden, ChangedItselfIsThePassive) {
    CheckSentences({
        {"Image size has changed.", "画像サイズは変更されました。"},
        {"The file has not changed.", "ファイルは変更されていません。"},
        {"Change to default weight", "デフォルトの重みに変更します"},
        {"He changed his name.", "彼は彼の名前を変更しました。"},
    });
}

// A past verb of trying with an infinitive and no subject is the active past,
// as it is with one.
TEST_F(JapaneseTransferGolden, TriedToWithoutASubject) {
    CheckSentences({
        {"Tried to display an invalid layer.", "無効なレイヤーの表示を試みました。"},
        {"Tried to open the file.", "ファイルを開くことを試みました。"},
        {"He tried to open the file.", "彼はファイルを開くことを試みました。"},
    });
}

// "available for use with" a thing is the thing and で before 利用可能.
TEST_F(JapaneseTransferGolden, AvailableForUseWith) {
    CheckSentences({
        {"No brushes available for use with this tool.",
         "このツールで利用可能なブラシはありません。"},
        {"Fonts available for use with the printer", "プリンターで利用可能なフォント"},
    });
}

// "within" a place is 内 (で where only there, から after "from", bare as a
// heading); a time keeps 以内.
TEST_F(JapaneseTransferGolden, WithinAPlace) {
    CheckSentences({
        {"Create an empty folder within the current folder",
         "現在のフォルダー内に空のフォルダーを作成します"},
        {"Select only within current layer", "現在のレイヤー内でのみ選択します"},
        {"Select the format of submitting forms from within the PDF file.",
         "PDF ファイル内からフォームの送信の形式を選択します。"},
        {"Within Groups", "グループ内"},
        {"Finish within an hour.", "時間以内に完了します。"},
    });
}

// Things that "have" a different, wrong or invalid quality say how the
// quality is; with another object the verb of having stays.
TEST_F(JapaneseTransferGolden, HaveAQualityOfSomeKind) {
    CheckSentences({
        {"Drawables have different size", "描画対象のサイズが異なっています"},
        {"The layers have different names.", "レイヤーの名前が異なっています。"},
        {"The file has an incorrect format.", "ファイルの形式が正しくありません。"},
        {"This document has an invalid signature.", "このドキュメントの署名は無効です。"},
        {"The file has an invalid name and a wrong size.",
         "ファイルは無効な名前と正しくないサイズを持っています。"},
        {"Images have different sizes and the same mode",
         "画像は別のサイズと同じモードを持っています"},
    });
}

TEST_F(JapaneseTransferGolden, GoingToTakesTheVerbsEnding) {
    CheckSentences({
        {"The file is going to be deleted.", "ファイルは削除されます。"},
        {"but it is not going to be installed", "たったインストールされません"},
        {"I am going to buy a new computer.", "新しいコンピューターを買います。"},
        {"I am going to be reading the book.", "本を読んでいます。"},
    });
}

TEST_F(JapaneseTransferGolden, AllowSomethingToDoIt) {
    CheckSentences({
        {"Allow links to change the zoom level.",
         "リンクがズームレベルを変更することを許可します。"},
        {"The firewall does not allow programs to connect to the internet.",
         "ファイアウォールはプログラムがインターネットに接続することを許可しません。"},
        {"Allow completely transparent regions to be filled",
         "完全に透明な領域を塗りつぶすことを許可します"},
        {"Allow the file to be deleted.", "ファイルの削除を許可します。"},
    });
}

TEST_F(JapaneseTransferGolden, NoObjectIsTheNegative) {
    CheckSentences({
        {"Log no operations", "操作を記録しない"},
        {"The program found no errors.", "プログラムはエラーを見つけませんでした。"},
        {"The server sends no data.", "サーバーはデータを送信しません。"},
        {"Interpolate none", "なしを補間する"},
    });
}

TEST_F(JapaneseTransferGolden, ByAnAmountComesBeforeTheVerb) {
    CheckSentences({
        {"Rotate the image by 180 degrees.", "画像を180度回転します。"},
        {"Move the selection up by 10 pixels.", "選択範囲を上へ10ピクセル移動します。"},
        {"Increase the size by 5 rows.", "サイズを5行増やします。"},
        {"Multiply the values by 100.", "100で値を乗算します。"},
        {"Move the window by its title bar.", "タイトルバーでウィンドウを移動します。"},
    });
}

TEST_F(JapaneseTransferGolden, AGerundNounIsTheActsNoun) {
    CheckSentences({
        {"The adding of columns is not supported.", "列の追加はサポートされていません。"},
        {"Enable the adding of columns.", "列の追加を有効にします。"},
        {"Hyphenate: On", "ハイフネーション:上"},
        {"Lighten only", "明るくするのみ"},
        {"Preformatted Text", "前もってフォーマットするテキスト"},
    });
}

TEST_F(JapaneseTransferGolden, RequiresInParenthesesIsWhatIsNeeded) {
    CheckSentences({
        {"Check for updates (requires internet)", "更新を確認します(インターネットが必要)"},
        {"Select a file (needs a password)", "ファイルを選択します(パスワードが必要)"},
    });
}

TEST_F(JapaneseTransferGolden, AfterTitlesPutTheTimeAfterTheAct) {
    CheckSentences({
        {"After record change", "レコード変更後"},
        {"After updating", "更新後"},
        {"After resetting", "リセット後"},
        {"After animation:", "アニメーション後:"},
        {"Show the after image", "後の画像を表示します"},
        {"After the delay, the screenshot is taken.",
         "ディレイの後に、スクリーンショットが取られます。"},
    });
}

TEST_F(JapaneseTransferGolden, NothingToAnActIsNothingToWorkOn) {
    CheckSentences({
        {"Nothing to redo.", "やり直しするものがありません。"},
        {"Nothing to redo", "やり直しするものがありません"},
        {"Nothing to print.", "印刷するものがありません。"},
        {"Nothing to undo", "元に戻すものがありません"},
        {"Nothing to the north", "北への何も"},
    });
}

TEST_F(JapaneseTransferGolden, BeforeTitlesNameWhatComesBefore) {
    CheckSentences({
        {"Before section", "セクションの前"},
        {"Before updating", "更新の前"},
        {"Before applying the filter", "フィルターの適用の前"},
        {"Save the file before closing.", "閉鎖の前にファイルを保存します。"},
        {"Before you begin, save the file.", "始まる前に、ファイルを保存します。"},
    });
}

TEST_F(JapaneseTransferGolden, SameAsComparesWithIt) {
    CheckSentences({
        {"Same as the previous page", "前のページと同じ"},
        {"Same as above", "上と同じ"},
        {"Same as the default, but with a border", "デフォルトと同じですが、境界線で"},
        {"Use the same version of the program.", "プログラムの同じバージョンを使用します。"},
    });
}

TEST_F(JapaneseTransferGolden, SaveSomethingAsAsksForAName) {
    CheckSentences({
        {"Save Images As", "名前を付けて画像を保存"},
        {"Export As...", "名前を付けてエクスポート..."},
        {"Save the file as a PDF", "ファイルを PDF として保存します"},
        {"Export the drawing as PNG", "描画を PNG としてエクスポートします"},
    });
}

TEST_F(JapaneseTransferGolden, ThanAtTheEndComesBeforeTheAdjective) {
    CheckSentences({
        {"greater than", "次の値より大きい"},
        {"is less than", "次の値より小さい"},
        {"is smaller than", "次の値より小さい"},
        {"The file is larger than 10 MB", "ファイルは10 MB より大きいです"},
    });
}

TEST_F(JapaneseTransferGolden, AlongWithIsTogether) {
    CheckSentences({
        {"Orphaned clones are deleted along with their original",
         "親なしのクローンはオリジナルと一緒に削除されます"},
        {"The file is sent along with the message.", "ファイルはメッセージと一緒に送信されます。"},
        {"Draw a line along the edge with the pen tool.",
         "ペンツールでエッジに沿って線を引きます。"},
    });
}

TEST_F(JapaneseTransferGolden, APrepositionLeftAtTheEndOfARelativeClauseGoes) {
    CheckSentences({
        {"Line you want to move the cursor to", "カーソルを移動する行"},
        {"Enter the text that you want to replace the Term with.",
         "用語を置き換えるテキストを入力します。"},
        {"Choose the field that you want to view the details for.",
         "詳細を表示するフィールドを選択します。"},
        {"Select the level that you want to define the options for.",
         "オプションを定義するレベルを選択します。"},
        {"Open with", "で開く"},
    });
}

TEST_F(JapaneseTransferGolden, ViewAsALayoutShowsInIt) {
    CheckSentences({
        {"View as list", "リストで表示"},
        {"View as a list", "リストで表示します"},
        {"View the image as a thumbnail", "画像をサムネイルとして表示します"},
    });
}

TEST_F(JapaneseTransferGolden, ToFitSaysWhatTheActMatches) {
    CheckSentences({
        {"Shrink to fit cell size", "セルサイズに合わせて縮小します"},
        {"Resize page to fit", "合わせてページのサイズを変更します"},
        {"Zoom to fit page in window", "ウィンドウにページを合わせるようにズームします"},
        {"Cut the board to fit the frame.", "フレームに合わせてボードを切ります。"},
        {"Shrink to fit cell: On", "セルに合わせる縮小:上"},
        {"Scale selection to match the size of the copied object",
         "コピーされたオブジェクトのサイズに一致するように選択範囲を拡大縮小します"},
    });
}

TEST_F(JapaneseTransferGolden, ALabelOfThingsPerAUnitCountsThem) {
    CheckSentences({
        {"Lines per page:", "ページ当たりの行数:"},
        {"Cost per item", "アイテム当たりの価格"},
        {"Miles per hour", "マイル毎時"},
    });
}

TEST_F(JapaneseTransferGolden, HowManyAsATitleIsTheNumber) {
    CheckSentences({
        {"How many columns in the tiling", "タイル方式の列数"},
        {"How many copies:", "コピー数:"},
        {"How many copies", "コピー数"},
    });
}

TEST_F(JapaneseTransferGolden, WillBeDoneButNotSharesTheFuture) {
    CheckSentences({
        {"The file will be saved, but not printed.", "ファイルは保存されますが、印刷されません。"},
        {"The file was saved, but not printed.", "ファイルは保存されたが、印刷されませんでした。"},
    });
}

TEST_F(JapaneseTransferGolden, AvailableForUseIsUsable) {
    CheckSentences({
        {"OpenCL is available for use.", "OpenCL は使用可能です。"},
        {"The printer is available for use", "プリンターは使用可能です"},
        {"No gradient available for use with this tool.",
         "このツールで利用可能なグラデーションはありません。"},
    });
}

TEST_F(JapaneseTransferGolden, ThereBeforeAVerbOfBeingOnlyOpensTheClause) {
    CheckSentences({
        {"There does not exist", "存在しません"},
        {"There exists a file with this name.", "この名前でファイルが存在します。"},
        {"There remain two files.", "2つのファイルが残ります。"},
    });
}

TEST_F(JapaneseTransferGolden, ForRightBeforeAThingNamesWhatItIsFor) {
    CheckSentences({
        {"Failed to create pipe for dpkg selections.", "dpkg 選択用のパイプの作成に失敗しました。"},
        {"Failed to prepare the temporary file for encoding tests",
         "エンコーディングテスト用の一時ファイルの準備に失敗しました"},
        {"Do not render filters (for speed)", "フィルターを描画しない(速度のために)"},
    });
}

TEST_F(JapaneseTransferGolden, IsAndAnAdjectiveAsATitleNamesTheState) {
    CheckSentences({
        {"Is Parallel To", "平行"},
        {"is unique", "一意"},
        {"File is read-only", "ファイルは読み取り専用です"},
    });
}

TEST_F(JapaneseTransferGolden, IsNoThingSaysItIsNotOne) {
    CheckSentences({
        {"The given object is no table object.",
         "与えられたオブジェクトはテーブルオブジェクトではありません。"},
        {"This is no valid file.", "これは有効なファイルではありません。"},
        {"There is no file.", "ファイルがありません。"},
        {"No file", "ファイルなし"},
    });
}

TEST_F(JapaneseTransferGolden, LessThanANumberIsSmaller) {
    CheckSentences({
        {"Positive integer less than 2^48.", "2 ^ 48より小さい正の整数。"},
        {"The value must be less than 100.", "値は100より小さくなければなりません。"},
    });
}

TEST_F(JapaneseTransferGolden, WhenDoingWithAGodanVerbIsThePlainPresent) {
    CheckSentences({
        {"Update links when opening", "開くときにリンクを更新します"},
        {"Update Links when Loading", "読み込むときにリンクを更新します"},
        {"When the program is running, do not close it.",
         "プログラムが走っているとき、閉じないでください。"},
    });
}

TEST_F(JapaneseTransferGolden, DoingBeforeIsThePlainPresent) {
    CheckSentences({
        {"Save the file before closing the window.",
         "ウィンドウを閉じる前にファイルを保存します。"},
        {"Before opening the file, check it.", "ファイルを開く前に、確認します。"},
        {"Enter the amount of time to wait before repeating the effect.",
         "エフェクトを繰り返す前に待つ時間の量を入力します。"},
    });
}

TEST_F(JapaneseTransferGolden, DoingAfterIsThePast) {
    CheckSentences({
        {"Save the file after closing the window.", "ウィンドウを閉じた後にファイルを保存します。"},
        {"Close the window after reading the file.", "ファイルを読んだ後にウィンドウを閉じます。"},
        {"Close the dialog after printing the page.", "ページの印刷の後にダイアログを閉じます。"},
    });
}

TEST_F(JapaneseTransferGolden, SwitchToIsTheActOfSwitching) {
    CheckSentences({
        {"Switched to next layer.", "次のレイヤーに切り替えました。"},
        {"Switch to the next page.", "次のページに切り替えます。"},
        {"It does not switch to the next page.", "次のページに切り替えません。"},
        {"Switch to fullscreen", "全画面に切り替え"},
    });
}

TEST_F(JapaneseTransferGolden, FitToAsACommandMakesItFit) {
    CheckSentences({
        {"Fit to page", "ページに合わせる"},
        {"Fit to printable page", "印刷可能なページに合わせます"},
        {"The image does not fit.", "画像は合いません。"},
        {"Fit in window", "ウィンドウに合わせる"},
        {"Fit in the window.", "ウィンドウに合わせます。"},
    });
}

TEST_F(JapaneseTransferGolden, TwoClausesJoinedByAndTakeTheContinuative) {
    CheckSentences({
        {"Document contains tracked changes and recording is enabled.",
         "ドキュメントが追跡された変更を含み、記録が有効です。"},
        {"The server stopped and the connection was closed.",
         "サーバーが止まり、接続が閉じられました。"},
        {"This document is digitally signed and the signature is valid.",
         "このドキュメントがデジタルに署名されており、署名が有効です。"},
        {"The file does not exist and the folder is locked.",
         "ファイルが存在せず、フォルダーがロックされています。"},
        {"The disk is full and the file cannot be saved.",
         "ディスクがフルであり、ファイルが保存できません。"},
        {"The file is large and the disk is full.", "ファイルが大きく、ディスクがフルです。"},
        {"The window closes and the program exits.", "ウィンドウが閉じ、プログラムが終了します。"},
        {"Select a layer and click Apply.", "レイヤーを選択して Apply をクリックします。"},
        {"Open the file and the folder.", "ファイルとフォルダーを開きます。"},
        {"The file will be deleted and cannot be recovered.",
         "ファイルは削除され、復元できません。"},
        {"The image is resized and saved.", "画像はサイズを変更され、保存されます。"},
        {"This is a built-in type and cannot be removed.",
         "これは内蔵の種類であり、削除できません。"},
    });
}

TEST_F(JapaneseTransferGolden, BecomeAndANounSaysWhatTheSubjectTurnsInto) {
    CheckSentences({
        {"The value became zero.", "値はゼロになりました。"},
        {"When the counter becomes zero, the timer stops.",
         "カウンターがゼロになるとき、タイマーが止まります。"},
        {"The window does not become the active window.",
         "ウィンドウはアクティブなウィンドウになりません。"},
        {"Become root", "ルートになる"},
        {"Files become available.", "ファイルは利用可能になります。"},
    });
}

TEST_F(JapaneseTransferGolden, AVerbBeforeOrTakesItsContinuative) {
    CheckSentences({
        {"Accept or reject individual changes.", "個々の変更を受け入れまたは拒否します。"},
        {"Open or create a file", "ファイルを開きまたは作成します"},
        {"Increase or decrease the contrast", "コントラストを増やしまたは減らします"},
        {"Save or discard the changes?", "変更を保存または破棄しますか？"},
        {"Files that were added or removed", "追加または削除されたファイル"},
    });
}

TEST_F(JapaneseTransferGolden, AppearsToSaysHowAThingLooks) {
    CheckSentences({
        {"GIMP brush file appears to be corrupted.", "GIMP ブラシファイルは乱されるようです。"},
        {"The file appears to be empty.", "ファイルは空であるようです。"},
        {"The program seems to work.", "プログラムは働くようです。"},
        {"The server appeared to be down.", "サーバーは下であるようでした。"},
        {"A dialog appears.", "ダイアログが現れます。"},
        {"Sets the text to appear in image window titles.",
         "画像ウィンドウタイトルに現れるテキストを設定します。"},
    });
}

TEST_F(JapaneseTransferGolden, IsBeingDoneWithAPhraseIsUnderWay) {
    CheckSentences({
        {"The file is being saved to the disk.", "ファイルはディスクに保存されています。"},
        {"while the file is being saved to the disk", "ファイルがディスクに保存されている間"},
        {"Files that are being copied to the folder", "フォルダーにコピーされているファイル"},
        {"The file is saved to the disk.", "ファイルはディスクに保存されます。"},
        {"The file will be saved to the disk.", "ファイルはディスクに保存されます。"},
    });
}

TEST_F(JapaneseTransferGolden, TwoNounPhrasesJoinedByButSetOneAgainstTheOther) {
    CheckSentences({
        {"Lower quality (some artifacts), but display is faster",
         "低い品質(いくつかのアーティファクト)ですが、表示は高速です"},
        {"Fast, but inaccurate", "高速だが不明確"},
    });
}

TEST_F(JapaneseTransferGolden, HereTakesThePlacesParticleOfItsVerb) {
    CheckSentences({
        {"Enter search phrase here", "ここに検索句を入力します"},
        {"Move here", "ここに移動"},
        {"A terminal running dpkg will appear here.",
         "ターミナルの実行中の dpkg がここに現れます。"},
        {"Open terminal here", "ここでターミナルを開く"},
        {"Use the previously saved default metadata here",
         "ここでかねて保存されたデフォルトのメタデータを使用します"},
        {"Click here", "ここをクリック"},
    });
}

TEST_F(JapaneseTransferGolden, NeedAndAnInfinitiveSaysWhatMustBe) {
    CheckSentences({
        {"The selection needs to be rectangular.", "選択範囲は矩形である必要があります。"},
        {"The program needs to restart.", "プログラムは再起動する必要があります。"},
        {"The program does not need to restart.", "プログラムは再起動する必要はありません。"},
        {"Show the region that needs to be redrawn", "再び描かれる必要がある領域を表示します"},
        {"At least two paths need to be selected", "少なくとも2つのパスを選択する必要があります"},
        {"This extension needs the numpy library.", "この拡張には numpy ライブラリが必要です。"},
        {"An attribute requires a subsequent comma", "属性には次のコンマが必要です"},
        {"When a file requires a password, enter it.",
         "ファイルがパスワードを必要とするとき、入力します。"},
    });
}

TEST_F(JapaneseTransferGolden, ReplaceWithPutsTheObjectFirst) {
    CheckSentences({
        {"Replace the old text with the new text.", "古いテキストを新しいテキストに置き換えます。"},
        {"Replace all colors with shades of a specified color",
         "すべての色を指定された色の陰に置き換えます"},
        {"The tool replaces the old text with the new text.",
         "ツールは古いテキストを新しいテキストに置き換えます。"},
        {"Fill the selection with a color.", "色で選択範囲を塗りつぶします。"},
    });
}

TEST_F(JapaneseTransferGolden, MoreThanACountGoesBeyondIt) {
    CheckSentences({
        {"Cannot convert to a palette with more than 256 colors.",
         "256より多くの色でパレットに変換できません。"},
        {"Select more than two elements", "2つより多くの要素を選択します"},
        {"Cannot select more than one item.", "複数のアイテムを選択できません。"},
        {"more than 10%", "10 % 超"},
        {"more than 10 seconds", "10秒超"},
        {"more than 5 MB", "5 MB 超"},
        {"no more than 8 characters", "8文字以下"},
    });
}

TEST_F(JapaneseTransferGolden, ErrorsWhileDoingHappenAtAPoint) {
    CheckSentences({
        {"An error occurred while loading a directory",
         "ディレクトリを読み込むときにエラーが発生しました"},
        {"A problem occurred while writing the file.",
         "ファイルを書き込むときに問題が発生しました。"},
        {"Do not close the window while reading the file.",
         "ファイルを読んでいる間はウィンドウを閉じないでください。"},
    });
}

TEST_F(JapaneseTransferGolden, HowMuchToAsksTheAmount) {
    CheckSentences({
        {"How much to move the layer", "レイヤーをどの程度移動するか"},
        {"How much to wait", "どの程度待つか"},
        {"How to blur the drop shadow", "ドロップシャドウをぼかす方法"},
    });
}

TEST_F(JapaneseTransferGolden, WhileSaysWhenWithinTheTimeOrAllThroughIt) {
    CheckSentences({
        {"The program stops while writing the data.",
         "データを書き込んでいる間にプログラムが止まります。"},
        {"The window cannot be closed while BASIC is running.",
         "ウィンドウは BASIC が走っている間は閉じられません。"},
        {"The rate at which keystrokes are generated while a key is pressed",
         "キーストロークがキーが押される間生成される率"},
    });
}

TEST_F(JapaneseTransferGolden, RequiresInsideAWhenClauseKeepsTheAct) {
    CheckSentences({
        {"The dialog appears when the document requires a password.",
         "ダイアログはドキュメントがパスワードを必要とするとき現れます。"},
        {"This extension requires the numpy library.", "この拡張には numpy ライブラリが必要です。"},
    });
}

TEST_F(JapaneseTransferGolden, NoMoreThanACountBeforeAVerbIsAtMostIt) {
    CheckSentences({
        {"Select no more than two items.", "2つ以下のアイテムを選択します。"},
        {"Enter no more than 8 characters.", "8文字以下を入力します。"},
        {"The user selected no more than two items.",
         "ユーザーは2つ以下のアイテムを選択しました。"},
        {"Do not select more than two items.", "2つより多くのアイテムを選択しないでください。"},
    });
}

TEST_F(JapaneseTransferGolden, RequiredBeforeAPlaceOrPurposeIsNeededThere) {
    CheckSentences({
        {"Input required in field '#'.", "入力がフィールド '#' に必要です。"},
        {"A restart required to apply the changes.", "再起動が変更を適用するのに必要です。"},
        {"With graphical user interface (required by some actions)",
         "GUI と(いくつかのアクションで必要)"},
        {"The program needed more memory.", "プログラムはさらにメモリを必要としました。"},
        {"The file that the program needed was deleted.",
         "プログラムが必要なファイルは削除されました。"},
    });
}

TEST_F(JapaneseTransferGolden, RequiredAloneInParenthesesMarksAFieldAsHissu) {
    CheckSentences({
        {"Name (required)", "名前(必須)"},
        {"Address: (required)", "アドレス:(必須)"},
        {"(Required)", "(必須)"},
        {"Email address (required for login)", "メールアドレス(ログインに必要)"},
    });
}

TEST_F(JapaneseTransferGolden, CouldBeforeAVerbIsThePotentialsPolitePast) {
    CheckSentences({
        {"You could open the file and edit it.", "あなたはファイルを開いて編集できました。"},
        {"You could read it and write it.", "あなたは読んで書き込めました。"},
        {"You could see the result.", "あなたは結果を見られました。"},
        {"You could wait.", "あなたは待てました。"},
    });
}

TEST_F(JapaneseTransferGolden, CouldBeSaysWhatMayBeSo) {
    CheckSentences({
        {"Your changes could be lost.", "変更は失われるかもしれません。"},
        {"The file could be deleted by another program.",
         "ファイルは別のプログラムで削除されるかもしれません。"},
        {"The file that was deleted could be restored.",
         "削除されたファイルは復元されるかもしれません。"},
        {"This could be slow.", "これは遅いかもしれません。"},
        {"The list could be empty.", "リストは空かもしれません。"},
        {"This could be a problem.", "これは問題かもしれません。"},
        {"The image could not be saved.", "画像は保存できませんでした。"},
    });
}

TEST_F(JapaneseTransferGolden, EndOrStartOfAThingAsATitleIsItsPlace) {
    CheckSentences({
        {"End of page", "ページの末尾"},
        {"End of file", "ファイルの末尾"},
        {"Start of line", "行の先頭"},
        {"The end of the line", "行の末尾"},
        {"End of selection:", "選択範囲の末尾:"},
        // Inside a phrase the noun keeps its own word.
        {"Defines the maximum value for the end of the axis.", "軸の終点の最大値を定義します。"},
        {"Determines the start value for the series.", "系列の開始値を決定します。"},
    });
}

TEST_F(JapaneseTransferGolden, NotAfterACommaGoesBeforeTheAct) {
    CheckSentences({
        {"Use spaces, not tabs", "タブではなく空白を使用する"},
        {"Scroll by lines, not by pages", "ページではなく行でスクロールする"},
        {"This is a file, not a folder.", "これはフォルダーではなくファイルです。"},
        {"Use the mouse, not the keyboard.", "キーボードではなくマウスを使用します。"},
        {"Whole words, not parts", "部分ではなく全体の単語"},
        {"Cannot open the file, not a directory",
         "ファイルを開けません。ディレクトリではありません"},
        {"Save the file, then close it", "ファイルを保存し、それから閉じます"},
    });
}

TEST_F(JapaneseTransferGolden, APhraseAfterACommaGoesBeforeTheAct) {
    CheckSentences({
        {"Prints the formulas, instead of the results.", "結果の代わりに、式を印刷します。"},
        {"Configure input devices, such as a graphics tablet",
         "グラフィックタブレットのような、入力デバイスを設定する"},
        {"Keep the last measure, for reference", "参照のために、最後の測定を保持する"},
        {"All changes are permitted, except extracting pages.",
         "ページの抽出を除いて、すべての変更が許可されています。"},
        {"Save the file, then close it.", "ファイルを保存し、それから閉じます。"},
    });
}

TEST_F(JapaneseTransferGolden, NotAndAParticipleAfterANounSaysItIsNotDone) {
    CheckSentences({
        {"Argument not defined for zero", "引数はゼロに定義されていません"},
        {"Document not reverted.", "ドキュメントは戻されていません。"},
        {"This document is not checked on the server.",
         "このドキュメントはサーバーに確認されていません。"},
        {"The user did not save the file.", "ユーザーはファイルを保存しませんでした。"},
    });
}

TEST_F(JapaneseTransferGolden, LeaveEndsAProgramUndoesAModeOrKeepsAState) {
    CheckSentences({
        {"Leave the editor.", "エディターを終了します。"},
        {"Leave fullscreen mode", "全画面モードを解除する"},
        {"Leave the following dependencies unresolved:", "以下の依存関係を未解決のままにする:"},
        {"Leave the old files", "古いファイルを残します"},
    });
}

TEST_F(JapaneseTransferGolden, VerbsJoinedBeforeOneObjectAllActOnIt) {
    CheckSentences({
        {"Select, create, or edit a file.", "ファイルを選択し、作成する、または編集します。"},
        {"Invert, hide or flatten a clip", "クリップを反転し、非表示または平坦化します"},
        {"Show or hide the statusbar (at the bottom of the window)",
         "ステータスバーを表示または非表示(ウィンドウの下で)"},
        {"Select file to open", "開くファイルを選択します"},
    });
}

TEST_F(JapaneseTransferGolden, PerhapsSaysWhatMayBeSo) {
    CheckSentences({
        {"Perhaps the disk is full.", "ディスクがフルかもしれません。"},
        {"Perhaps it has recently been deleted.", "最近削除されたかもしれません。"},
        {"Maybe the server is busy.", "サーバーがビジーかもしれません。"},
    });
}

TEST_F(JapaneseTransferGolden, CouldAfterAThingSaysWhatMayHappen) {
    CheckSentences({
        {"The operation could fail.", "操作は失敗するかもしれません。"},
        {"The user could open the file.", "ユーザーはファイルを開くかもしれません。"},
        {"You could wait.", "あなたは待てました。"},
        {"The file could not be saved.", "ファイルは保存できませんでした。"},
    });
}

TEST_F(JapaneseTransferGolden, CanBeWithoutASubjectIsAStatement) {
    CheckSentences({
        {"Can be a number or a name.", "数または名前である場合があります。"},
        {"Can be empty", "空である場合がある"},
    });
}

TEST_F(JapaneseTransferGolden, YetAfterACommaGoesBeforeTheNegatedPredicate) {
    CheckSentences({
        {"This feature is not implemented, yet.", "この機能がまだ実装されていません。"},
        {"The file is not saved, yet.", "ファイルがまだ保存されていません。"},
        {"The file is not saved yet.", "ファイルはまだ保存されません。"},
        {"No results yet.", "結果はまだありません。"},
    });
}

TEST_F(JapaneseTransferGolden, OrLeftAsAWordIsStillOr) {
    CheckSentences({
        {"Yes or no", "はいまたはいいえ"},
        {"Draw calligraphic or brush strokes", "カリグラフィまたはブラシストロークを描きます"},
        {"Odia (or)", "オリヤー語(or)"},
        {"Logical Or", "論理 Or "},
    });
}

TEST_F(JapaneseTransferGolden, RaiseAndLowerToTheTopOrBottomMoveInTheStack) {
    CheckSentences({
        {"Raise the layer to the top.", "レイヤーを最前面に移動します。"},
        {"Lower the selected object to the bottom.", "選択したオブジェクトを最背面に移動します。"},
        {"Bring the window to the front.", "ウィンドウを最前面に移動します。"},
        {"Raise Layer to Top", "レイヤーを最前面に移動"},
        {"Lower this layer one step.", "このレイヤーを1段下に移動します。"},
        {"Raise the volume.", "音量を上げます。"},
        {"The layer was raised to the top.", "レイヤーは上に上げられました。"},
    });
}

TEST_F(JapaneseTransferGolden, AComparisonWithNothingAfterItNamesTheNextValue) {
    CheckSentences({
        {"less than or equal to", "次の値以下"},
        {"is greater than or equal to", "次の値以上"},
        {"is not equal to", "次の値に等しくない"},
        {"equal to", "次の値に等しい"},
        {"begins with", "次で始まる"},
        {"Does not end with", "次で終わらない"},
        {"More opaque", "より不透明"},
        {"The value is less than 10.", "値は10より小さいです。"},
        {"The file ends with a newline.", "ファイルは改行で終わります。"},
    });
}

TEST_F(JapaneseTransferGolden, LetSaysWhoDoesTheAct) {
    CheckSentences({
        {"Lets you move the points.", "点を移動できます。"},
        {"Lets you open the file.", "ファイルを開くことができます。"},
        {"Let the user choose a file.", "ユーザーがファイルを選択します。"},
        {"Let the program open the file.", "プログラムがファイルを開きます。"},
        {"Let the user choose a file", "ユーザーがファイルを選択する"},
    });
}

TEST_F(JapaneseTransferGolden, CheckThisToDoSaysWhatCheckingItDoes) {
    CheckSentences({
        {"Uncheck this to remove the mask.", "これをチェック解除すると、マスクを削除します。"},
        {"Enable this to show the grid.", "これを有効にすると、グリッドを表示します。"},
        {"Increase this to smooth corners more", "これを増やすと、さらに角を滑らかにします"},
        {"Set this to 10.", "これを10に設定します。"},
        {"Click this to open the file.", "これをクリックしてファイルを開きます。"},
    });
}

TEST_F(JapaneseTransferGolden, AUnitSetOffByCommasGoesInParentheses) {
    CheckSentences({
        {"The time, in milliseconds, between repeated motion events",
         "繰り返されたモーションイベント間の時間(ミリ秒)"},
        {"The left margin, in millimeters.", "左マージン(ミリメートル)。"},
        {"Enter the width, in pixels.", "幅(ピクセル)を入力します。"},
        {"Open the file, in a few seconds.", "ファイル、多少の秒を開きます。"},
        {"Wait for the file, in the folder.", "フォルダーに、ファイルを待ちます。"},
    });
}

TEST_F(JapaneseTransferGolden, TheEndsOfATextAreWhereItStopsAndStarts) {
    CheckSentences({
        {"Move to the end of the current line", "現在の行の末尾に移動します"},
        {"Move to the beginning of the document", "ドキュメントの先頭に移動します"},
        {"The start of the file", "ファイルの先頭"},
        {"Start of line", "行の先頭"},
        {"Go to the end of the document", "ドキュメントの末尾へ移動"},
        {"Drag the end of the curve.", "カーブの終点をドラッグします。"},
        {"Specifies the left end of the bisector", "二等分線の左終点を指定します。"},
    });
}

TEST_F(JapaneseTransferGolden, AClauseBeforeACommaPhraseEndsPolitelyWhenMoved) {
    CheckSentences({
        {"The server is busy, due to the update.", "更新が原因で、サーバーがビジーです。"},
        {"The server was busy, due to the update.", "更新が原因で、サーバーがビジーでした。"},
        {"The file is not valid, because of the damaged header.",
         "害されたヘッダーのために、ファイルが有効ではありません。"},
        {"The server is not available, due to the update.",
         "更新が原因で、サーバーが利用できません。"},
        {"The server is busy, due to the update", "更新が原因で、サーバーがビジーである"},
    });
}

TEST_F(JapaneseTransferGolden, AllWithoutANounIsANoun) {
    CheckSentences({
        {"Apply to All", "すべてに適用"},
        {"Measure all.", "すべてを測定します。"},
        {"All of the external changes will be lost.", "外部変更のすべては失われます。"},
        {"Select all files", "すべてのファイルを選択"},
        {"Rename All", "すべての名前を変更"},
        {"Find Previous", "前を見つける"},
        {"Move After Next", "次の後に移動"},
    });
}

TEST_F(JapaneseTransferGolden, AVerbSpeltWithIngIsNoProgressiveInItsBaseForm) {
    CheckSentences({
        {"Bring the book.", "本をもたらします。"},
        {"Sing a song.", "歌を唄います。"},
        {"Ring the bell.", "鈴を鳴らします。"},
        {"Please bring the file.", "ファイルをもたらしてください。"},
        {"Bringing the book.", "本をもたらしています。"},
        {"The string is empty.", "文字列は空です。"},
    });
}

TEST_F(JapaneseTransferGolden, TakingAWhileNeedsTimeAndTakingIntoAccountWeighs) {
    CheckSentences({
        {"Scanning takes a while.", "走査は時間がかかります。"},
        {"It took some time.", "しばらく時間がかかりました。"},
        {"This can take a while.", "これは時間がかかることがあります。"},
        {"Take your time.", "時間を取ります。"},
        {"Take the weights into account.", "重みを考慮します。"},
        {"The weights were taken into account.", "重みは考慮されました。"},
        {"Do not take it into account.", "考慮しないでください。"},
    });
}

TEST_F(JapaneseTransferGolden, SwitchingBetweenThingsSwitchesThem) {
    CheckSentences({
        {"Switch between panel presets", "パネルプリセットを切り替え"},
        {"Switch between the two views.", "2つの表示を切り替えます。"},
        {"You can switch between tabs.", "あなたはタブを切り替えられます。"},
        {"Choose between the two options.", "2つのオプションの中から選択します。"},
        {"Toggle selected sides between Beziers and lines.",
         "ベジエと行の間に選択した辺を切り替えます。"},
        {"Distance between grid lines", "グリッド線間の距離"},
    });
}

TEST_F(JapaneseTransferGolden, WhatIsDoneByDoingFollowsTheActInItsTeForm) {
    CheckSentences({
        {"Set the password by entering the same password in both boxes.",
         "両方のボックスに同じパスワードを入力してパスワードを設定します。"},
        {"Reduce the size by removing unused layers.",
         "未使用のレイヤーを削除してサイズを減らします。"},
        {"Make symbols smaller by zooming out.", "ズームアウトして記号を小さくします。"},
        {"Change slides by clicking on background", "背景へのクリックでスライドを変更します"},
        {"Fills the color gaps caused by applying a point reduction.",
         "点削減の適用で引き起こされた色隙間を塗りつぶします。"},
        {"Sort the list by name.", "名前でリストを並べ替えします。"},
    });
}

TEST_F(JapaneseTransferGolden, WhatIsDoneAccordingToAThingFollowsIt) {
    CheckSentences({
        {"Scale the image according to the page size", "ページサイズに従って画像を拡大縮小します"},
        {"The items are arranged according to their size.",
         "アイテムはサイズに従って配置されます。"},
        {"According to layout", "レイアウトに従う"},
        {"According to the log, the file is missing.", "ログによれば、ファイルが見つかりません。"},
    });
}

TEST_F(JapaneseTransferGolden, KeepingAThingFromBeingDoneSeesThatItIsNot) {
    CheckSentences({
        {"Prevent the file from being deleted.", "ファイルが削除されないようにします。"},
        {"Keeps the selected cells from being printed.",
         "選択したセルが印刷されないようにします。"},
        {"Protect this tab from being dragged with the mouse pointer",
         "このタブがマウスポインターでドラッグされないように保護します"},
    });
}

TEST_F(JapaneseTransferGolden, WhatCannotBeRaisedHigherHasReachedItsLimit) {
    CheckSentences({
        {"Path cannot be raised higher.", "パスはこれ以上上げられません。"},
        {"Layer cannot be raised any higher.", "レイヤーはこれ以上上げられません。"},
        {"Layer cannot be lowered more.", "レイヤーはこれ以上下げられません。"},
    });
}

TEST_F(JapaneseTransferGolden, KeepingSomeoneFromDoingSeesThatTheyDoNot) {
    CheckSentences({
        {"Prevent users from changing the settings.", "ユーザーが設定を変更しないようにします。"},
        {"Prevents you from resizing the object.",
         "あなたがオブジェクトのサイズを変更しないようにします。"},
        {"Change the size of the object by resizing the window.",
         "ウィンドウのサイズを変更してオブジェクトのサイズを変更します。"},
    });
}

TEST_F(JapaneseTransferGolden, WhatStartsWithAThingHasItFirst) {
    CheckSentences({
        {"The line starts with a space.", "行はスペースで始まります。"},
        {"Files starting with a dot are hidden.", "ドットで始まるファイルは非表示にされます。"},
        {"Names cannot begin with a digit.", "名前は桁で始めることはできません。"},
        {"Start the program with the default settings.",
         "デフォルトの設定でプログラムを開始します。"},
    });
}

TEST_F(JapaneseTransferGolden, TogglingSnappingToAThingSwitchesTheSnappingToIt) {
    CheckSentences({
        {"Toggle snapping to bounding-box edges", "境界枠エッジへのスナップを切り替えます"},
        {"Toggle snapping to grids", "グリッドへのスナップを切り替えます"},
        {"Toggle snapping on/off", "オン/オフのスナップを切り替えます"},
    });
}

TEST_F(JapaneseTransferGolden, AThingAvailableForAnotherTakesItsNa) {
    CheckSentences({
        {"There is no filter available for this file type.",
         "このファイル種類に利用可能なフィルターがありません。"},
        {"Shows the fonts available for this document.",
         "このドキュメントに利用可能なフォントを表示します。"},
        {"Shows the available fonts of this document.",
         "このドキュメントの利用可能なフォントを表示します。"},
    });
}

TEST_F(JapaneseTransferGolden, AConditionBeforeWhatItGovernsIsSetOff) {
    CheckSentences({
        {"Delete the file if the disk is full.", "ディスクがフルの場合、ファイルを削除します。"},
        {"Returns TRUE if value is text.", "値がテキストの場合、 TRUE を返します。"},
        {"Disable effect if the output is too complex",
         "出力が複雑すぎる場合エフェクトを無効にする"},
        {"The result of the function if test is TRUE.", "テストが TRUE の場合の関数の結果。"},
    });
}

TEST_F(JapaneseTransferGolden, ATitleSearchForAThingNamesTheActOnIt) {
    CheckSentences({
        {"Search for packages", "パッケージを検索"},
        {"Search for Files...", "ファイルを検索..."},
        {"Search backward for a string", "後方に文字列を検索"},
        {"Cancel search for files", "ファイルの検索をキャンセルします"},
    });
}

// "must not", "should not" and "could not" before an adjective, a noun or a
// place negate what must, should or could be so: the copula's て-form before
// はなりません, である before べきではありません, であることはできません.
TEST_F(JapaneseTransferGolden, ANegatedModalBeforeBeNegatesTheState) {
    CheckSentences({
        {"The name must not be empty.", "名前は空であってはなりません。"},
        {"The name mustn't be empty.", "名前は空であってはなりません。"},
        {"The list must not be a file.", "リストはファイルであってはなりません。"},
        {"The value must not be greater than 10.", "値は10より大きくてはなりません。"},
        {"The value must not be in the list.", "値はリストにあってはなりません。"},
        {"If the name must not be empty, enter a name.",
         "名前が空であってはならない場合、名前を入力します。"},
        {"The value should not be negative.", "値は負であるべきではありません。"},
        {"The path could not be a directory.", "パスはディレクトリであることはできませんでした。"},
        {"The name must be empty.", "名前は空でなければなりません。"},
    });
    // AuxVerbMustnotbe "ikenai", then "hazunai"; AuxVerbMustnot "ikenai" is for verbs.
    CheckSentences({{"The name must not be empty.", "名前は空であってはいけません。"},
                    {"The value must not be greater than 10.", "値は10より大きくてはいけません。"}},
                   Choosing({{22, 2}}));
    CheckSentences(
        {{"The name must not be empty.", "名前は空であるはずがありません。"},
         {"The value must not be greater than 10.", "値は10より大きいはずがありません。"}},
        Choosing({{22, 3}}));
    CheckSentences({{"The name must not be empty.", "名前は空であってはなりません。"}},
                   Choosing({{21, 2}}));
    // AuxVerbCouldnotbe "hazunakaQta", then "dekinai".
    CheckSentences({{"The name could not be empty.", "名前は空であるはずがありませんでした。"}},
                   Choosing({{10, 1}}));
    CheckSentences({{"The name could not be empty.", "名前は空であることはできません。"}},
                   Choosing({{10, 5}}));
}

// A comparative after "cannot be" and a participle, and "further" before a
// negated verb, say that nothing more can be done: これ以上 and the verb's
// negative potential.
TEST_F(JapaneseTransferGolden, NoFurtherIsKoreIjou) {
    CheckSentences({
        {"Layer cannot be raised higher.", "レイヤーはこれ以上上げられません。"},
        {"Layer cannot be lowered more.", "レイヤーはこれ以上下げられません。"},
        {"The item cannot be moved higher.", "アイテムはこれ以上移動できません。"},
        {"The window cannot be pushed higher.", "ウィンドウはこれ以上押せません。"},
        {"If the layer cannot be raised higher, close it.",
         "レイヤーがこれ以上上げられない場合、閉じます。"},
        {"Cells cannot be further split.", "セルはこれ以上分割できません。"},
        {"The file cannot be processed further.", "ファイルはこれ以上処理できません。"},
    });
}

// "X must be done" tells the reader what to do with X: X is the active
// verb's object before 必要があります, the agent its subject; a godan verb in
// す keeps its passive, and a style's own rendering of "must" stays.
TEST_F(JapaneseTransferGolden, WhatMustBeDoneIsNeeded) {
    CheckSentences({
        {"At least one file must be selected.",
         "少なくとも一つのファイルを選択する必要があります。"},
        {"The option must be specified before the file name.",
         "オプションをファイル名の前に指定する必要があります。"},
        {"The files must be closed first.", "ファイルをまず閉じる必要があります。"},
        {"The file must be opened by the user.", "ファイルをユーザーが開く必要があります。"},
        {"If a file must be selected, select it.",
         "ファイルを選択する必要がある場合、選択します。"},
        {"The button must be pushed.", "ボタンは押される必要があります。"},
        {"A name is required and must be specified.",
         "名前が必要とされ、指定されなければなりません。"},
        {"The file must not be deleted.", "ファイルは削除されてはなりません。"},
    });
    // AuxVerbMust "ikenai", and "naranai" chosen rather than left to the style.
    CheckSentences({{"The file must be saved.", "ファイルは保存されなければいけません。"}},
                   Choosing({{19, 2}}));
    CheckSentences({{"The file must be saved.", "ファイルは保存されなければなりません。"}},
                   Choosing({{19, 1}}));
}

// A question of what should be done asks what is done: X is the active
// verb's object; "how much" is どの程度 after it, with か to close it.
TEST_F(JapaneseTransferGolden, AQuestionOfWhatShouldBeDoneAsksWhatIsDone) {
    CheckSentences({
        {"Adjust how much the hue should be changed randomly",
         "色相をどの程度ランダムに変更するか調整します"},
        {"Choose how much the image should be rotated.", "画像をどの程度回転するか選択します。"},
        {"Set how much the button should be pushed.", "ボタンがどの程度押されるか設定します。"},
        {"Choose how the file should be saved.", "ファイルをどのように保存するかを選択します。"},
        {"Select which files should be closed first.", "どのファイルをまず閉じるかを選択します。"},
    });
}

TEST_F(JapaneseTransferGolden, WhatAnActWhileItGoesOnTakesIsItsNoun) {
    CheckSentences({
        {"An error occurred while creating the report.",
         "レポートの作成中にエラーが発生しました。"},
        {"Do not close the window while saving the file.",
         "ファイルの保存中にウィンドウを閉じないでください。"},
        {"An error occurred while scanning.", "スキャン中にエラーが発生しました。"},
        {"An error occurred while loading a directory",
         "ディレクトリを読み込むときにエラーが発生しました"},
    });
}

TEST_F(JapaneseTransferGolden, WhatIsNotToBeDoneIsNotDone) {
    CheckSentences({
        {"Files that are not to be deleted", "削除されないファイル"},
        {"This value is not to be changed.", "この値は変更されません。"},
        {"Settings that are not to be saved to the disk", "ディスクに保存されない設定"},
        {"The file is to be deleted.", "ファイルは削除されます。"},
    });
}

TEST_F(JapaneseTransferGolden, ThereWasAnErrorDoingAThingCameUpWhileItWasDone) {
    CheckSentences({
        {"There was an error displaying the help.", "ヘルプの表示中にエラーが発生しました。"},
        {"There was an error opening the file.", "ファイルを開くときにエラーが発生しました。"},
        {"There was an error.", "エラーがありました。"},
        {"Error opening the file", "ファイルを開く時のエラー"},
    });
}

TEST_F(JapaneseTransferGolden, WhatOneSelectsAboveAThingIsTheOneThere) {
    CheckSentences({
        {"Select the layer above the current layer", "現在のレイヤーの上のレイヤーを選択します"},
        {"Delete the line below the cursor", "カーソルの下の行を削除します"},
        {"Copy the text above the line.", "行の上のテキストをコピーします。"},
        {"Inserts a new row below the current row.", "現在の行の下に新しい行を挿入します。"},
    });
}

TEST_F(JapaneseTransferGolden, ASentenceOpeningForDetailsTellsWhereToFindThem) {
    CheckSentences({
        {"For details, see the manual.", "詳細については、マニュアルを見ます。"},
        {"For basic help, type Ctrl+G.", "基本的なヘルプについては、 Ctrl + G を入力します。"},
        {"For speed, disable the preview.", "速度のために、プレビューを無効にします。"},
    });
}

TEST_F(JapaneseTransferGolden, AnErrorDuringAnActIsToldFromTheAct) {
    CheckSentences({
        {"An error occurred during the export.", "エクスポート中にエラーが発生しました。"},
        {"A problem occurred during the update.", "更新中に問題が発生しました。"},
    });
}

TEST_F(JapaneseTransferGolden, AboveStandingAfterANounIsTheOneThere) {
    CheckSentences({
        {"Switch to Layer Above", "上のレイヤーに切り替え"},
        {"Move Selection to Layer Below", "選択範囲を下のレイヤーに移動"},
        {"Clear the file list below", "下のファイルリストをクリアします"},
        {"Insert a row below", "下に行を挿入します"},
    });
}
