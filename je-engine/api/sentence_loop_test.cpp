// The sentence loop in this process, where a test can post the message
// whose dispatch asks for an abort while a sentence is translated.
#include "je-engine/api/sentence_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "je-engine/api/sentence_output.h"
#include "je-engine/api/session.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "platform/win32/codepage.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"

namespace je {
namespace {

class AbortOnDispatch : public win32::ThreadTask {
  public:
    void Run() override { engine_state().abortRequested = 1; }
};

// The settings home of the library's tests, with the engine of this process.
class InProcessSentenceLoop : public testing::EngineLibrary {
  protected:
    void SetUp() override {
        testing::EngineLibrary::SetUp();
        const jemt_param_block block{0, "Software\\Test", nullptr, 0, 0, 0};
        ASSERT_EQ(engine_initialize(&block), 0) << engine_error_get();
    }
    void TearDown() override {
        engine_terminate();
        testing::EngineLibrary::TearDown();
    }
    static std::string Euc(const std::u16string& text) { return WideToMultiByte(51932, text); }
};

TEST_F(InProcessSentenceLoop, AnAbortedRunGivesOneHundredWithTheErrorSet) {
    ASSERT_EQ(
        session_set_source((Euc(u"ファイルを開く") + "\n" + Euc(u"設定を保存しました。")).c_str()),
        0);
    win32::EnsureMessageQueue();
    ASSERT_TRUE(win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<AbortOnDispatch>()));
    trans_result_record record{};
    int count = -1;
    engine_error_reset();
    EXPECT_EQ(exc_trans(0, &record, 1, &count), 100);
    EXPECT_EQ(engine_error_get(), 100);
    EXPECT_EQ(record.status, 100);
    EXPECT_STREQ(record.sourceText, "");
    EXPECT_STREQ(record.targetText, "");
    EXPECT_EQ(count, 0);
    // The run goes on with the next sentence; the end of the text is 0.
    engine_error_reset();
    record = {};
    ASSERT_EQ(exc_trans(0, &record, 1, &count), 0);
    EXPECT_EQ(engine_error_get(), 0);
    EXPECT_EQ(std::string(record.sourceText), Euc(u"設定を保存しました。"));
    EXPECT_LT(record.status, 100);
    record = {};
    EXPECT_EQ(exc_trans(0, &record, 1, &count), 0);
    EXPECT_EQ(record.status, 100);
    EXPECT_EQ(engine_error_get(), 0);
}

// A text of blanks alone has nothing to count progress by: the call
// succeeds with status 100 whether or not a sentence was cut.
TEST_F(InProcessSentenceLoop, ATextOfBlanksEndsAtOnce) {
    for (const std::string& text : {std::string("   "), Euc(u"\u3000\u3000")}) {
        ASSERT_EQ(session_set_source(text.c_str()), 0);
        trans_result_record record{};
        int count = -1;
        engine_error_reset();
        EXPECT_EQ(exc_trans(0, &record, 1, &count), 0);
        EXPECT_EQ(record.status, 100);
        EXPECT_EQ(engine_error_get(), 0);
    }
}

// An abort asked for before the call is only a flag: the call clears it.
TEST_F(InProcessSentenceLoop, AnAbortBeforeTheCallDoesNotStopIt) {
    ASSERT_EQ(session_set_source(Euc(u"ファイルを開く").c_str()), 0);
    engine_state().abortRequested = 1;
    trans_result_record record{};
    int count = -1;
    EXPECT_EQ(exc_trans(0, &record, 1, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_LT(record.status, 100);
}

// Alternatives of one sentence count its characters once: the progress
// after it is what one result gives.
TEST_F(InProcessSentenceLoop, AlternativesCountTheSentenceOnce) {
    const std::string text = Euc(u"ファイルを開く") + "\n" + Euc(u"ファイルを開く");
    std::int32_t single = 0;
    for (const int count : {1, 4}) {
        ASSERT_EQ(session_set_source(text.c_str()), 0);
        trans_result_record records[4]{};
        int kept = -1;
        ASSERT_EQ(exc_trans(0, records, count, &kept), 0);
        EXPECT_EQ(kept, 1);  // no stage gives a further alternative yet
        if (count == 1)
            single = records[0].status;
        else
            EXPECT_EQ(records[0].status, single);
    }
    EXPECT_GT(single, 0);
    EXPECT_LT(single, 100);
}

// Which road a sentence takes: the structured one for the shapes its rules
// cover, the composed translation where its English would lose something
// (a negation without its subject, a subject the context gives, a plural
// by suffix).
TEST_F(InProcessSentenceLoop, SentencesTheStructuredRoadDoesNotCoverFallBack) {
    const struct {
        std::u16string sentence;
        bool structured;
    } cases[] = {
        {u"ユーザーがファイルを開く。", true},
        {u"変更を適用しています", true},
        {u"ファイルを開けませんでした", false},
        {u"本を書いた。", false},
        {u"子供たちが走った。", false},
        {u"変更を保存しますか？", true},
        // A Latin word stands as written, a katakana word no dictionary
        // knows in letters.
        {u"ユーザーがＡＢＣを開く。", true},
        {u"ホゲホゲを開く", true},
        // Negation: with a subject, not of a potential nor of 見つかる.
        {u"拡張子が一致しません", true},
        {u"ヘルプを開けません", false},
        {u"色情報が読み込めません", false},
        {u"ファイルが見つかりません", false},
        {u"フォントを読み込まない", false},
        // The plain and the past negative under the same conditions.
        {u"ユーザーがファイルを開かない。", true},
        {u"ファイルが見つかりませんでした", false},
        {u"ファイルが読み込めませんでした", false},
        // ある says that something exists, which the composed translation
        // tells, unless ではありません makes it the copula.
        {u"ファイルがありません", false},
        {u"ファイルがある", false},
        {u"ファイルがリストではありません。", true},
        // Not without its subject, nor as a question.
        {u"リストではありません", false},
        {u"ファイルがリストではありませんか？", false},
        // A verbal noun's passive (保存されました) takes the road, but not with
        // a negation or an aspect the verb would not take over, nor as a
        // question.
        {u"ファイルが保存されました。", true},
        {u"ファイルが保存されませんでした。", false},
        {u"ファイルが保存されています。", false},
        {u"ファイルが保存されますか？", false},
        // The plain past negative of a verb (開かなかった) and of a verbal
        // noun (一致しなかった) with its subject; without one it is a
        // statement the context says who made.
        {u"ユーザーがファイルを開かなかった。", true},
        {u"ファイルを開かなかった。", false},
        {u"ファイルが一致しなかった。", true},
        {u"ファイルを保存しなかった", false},
        // A polite past reports what was done without saying who.
        {u"ファイルを削除しました。", true},
        {u"本を読んだ。", false},
        // A question without its subject asks what the user wants; not in the past.
        {u"ファイルを保存しましたか？", false},
        // With a subject a question may be in the past, but not negative.
        {u"ユーザーがファイルを保存しましたか？", true},
        {u"ユーザーがファイルを開きませんでしたか？", false},
        {u"ユーザーがファイルを開きませんか？", false},
        // に before a verb that puts a thing somewhere; not of a relation or a way.
        {u"シートに関数を挿入", true},
        {u"行を上に挿入", false},
        {u"水平方向に反転", false},
        // Headings without an end mark; not "when X" (時), "X from" (元), a
        // number of (数) or a date.
        {u"印刷範囲", true},
        {u"印刷時", false},
        {u"リンク元", false},
        {u"標本数", false},
        {u"12月17日", false},
        // Nor a negative adjective, nor 済 (done) in a compound.
        {u"正しくないファイル", false},
        {u"インストール済ファイル", false},
        {u"テキスト定数。", false},
        // A participle before its noun; a relative clause of a verb and its
        // subject, not one with more.
        {u"選択したファイルを削除します", true},
        {u"新しい画像を作成する", true},
        {u"ファイルから画像を削除する", true},
        {u"ユーザーが作成したファイルを開く", true},
        {u"ユーザーがファイルを保存したフォルダーを開く", false},
        // Modals and the causative with their subject; without one the
        // composed translation says "you" (You must save the file) or the
        // imperative (Let the user select the file).
        {u"ユーザーがファイルを保存しなければなりません。", true},
        {u"ファイルを保存しなければなりません。", false},
        {u"ユーザーがファイルを保存することができます。", true},
        {u"ファイルを開くことができます。", false},
        {u"ユーザーがファイルを削除してもよい。", true},
        {u"彼はユーザーにファイルを選択させた。", true},
        {u"ユーザーにファイルを選択させる", false},
        // An agent in により or によって.
        {u"ファイルがシステムにより削除されました。", true},
        {u"ファイルは彼によって保存されました。", true},
        // Numbers with counters stand as written in the composed
        // translation (deletes 3 images, deleted 5 files).
        {u"ユーザーが３個の画像を削除します。", false},
        {u"ユーザーが５件のファイルを削除しました。", false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(session_set_source(Euc(c.sentence).c_str()), 0);
        const SentenceRoadCounts before = sentence_road_counts();
        trans_result_record record{};
        int count = -1;
        ASSERT_EQ(exc_trans(0, &record, 1, &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_STRNE(record.targetText, "");
        const SentenceRoadCounts after = sentence_road_counts();
        EXPECT_EQ(after.full - before.full, c.structured ? 1 : 0) << record.targetText;
        EXPECT_EQ(after.forced - before.forced, c.structured ? 0 : 1) << record.targetText;
    }
}

// The target nodes of structured-road sentences, as the goldens list them:
// each target word, whether its node is a source word's or made by transfer
// or the grammar, the word its head link leads to and the target word its
// result record took, and the sentence's phrase groups.
std::string RoadNodeListing(const SentenceOutput& output, const TargetWordRecord* records) {
    const PhraseSentence sentence = phrase_sentence_of(output);
    PhraseGroups groups;
    groups.phrase_tree_link(sentence);
    const std::vector<PhraseTreeEntry>& tree = groups.phrase_tree_table();
    std::string listing;
    for (std::size_t i = 0; i < output.targets.size(); ++i) {
        const int node = i < sentence.outputNodes.size() ? sentence.outputNodes[i] : -1;
        const char* kind = node < 0 ? "none" : node < sentence.sourceNodes ? "source" : "made";
        const int parent = i < tree.size() ? tree[i].parent : -1;
        listing += "\t" + output.targets[i].text + "\t" + kind + "\t" +
                   (parent < 0 ? std::string("-")
                               : output.targets[static_cast<std::size_t>(parent)].text) +
                   "\t" + (records->text ? records->other1 : "(no record)") + "\n";
        if (records->text) ++records;
    }
    return listing;
}

TEST_F(InProcessSentenceLoop, TheStructuredRoadsTargetNodesGoldens) {
    std::ifstream in(std::string(ZT_SOURCE_DIR) +
                     "/je-engine/api/goldens/structured-road-nodes.txt");
    ASSERT_TRUE(in);
    std::vector<std::pair<std::string, std::string>> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '\t') {
            ASSERT_FALSE(cases.empty());
            cases.back().second += line + "\n";
        } else {
            cases.emplace_back(line, "");
        }
    }
    ASSERT_GE(cases.size(), 2u);
    for (const auto& [sentence, expected] : cases) {
        ASSERT_EQ(session_set_source(Euc(Utf8ToUtf16(sentence)).c_str()), 0);
        trans_result_record record{};
        int count = -1;
        // Phrase mode: the groups come from the same nodes.
        ASSERT_EQ(exc_trans(3, &record, 1, &count), 0);
        const SentenceOutput* output = sentence_output_of(0);
        ASSERT_NE(output, nullptr);
        ASSERT_GE(output->sourceNodes, 0) << sentence;
        int groups = 0;
        for (const TargetWordRecord* t = record.targetWords; t->text; ++t)
            groups += t->groupsOpened;
        const std::string listing =
            WideToMultiByte(65001,
                            MultiByteToWide(51932, RoadNodeListing(*output, record.targetWords))) +
            "\tgroups\t" + std::to_string(groups) + "\n";
        EXPECT_EQ(listing, expected) << sentence;
    }
}

}  // namespace
}  // namespace je
