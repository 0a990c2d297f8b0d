#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "platform/win32/codepage.h"

namespace je::testing {
namespace {

class CooccurrenceRoad : public EngineLibrary {
  protected:
    // Starts the engine with the default co-occurrence rules or without any.
    int Start(bool rules) {
        je::JecustomContent settings;
        settings.settings = {
            {"DICT_USER", "user", 2, 0, false, {}},
            {"DICT_TECH", "mirodel", 2, 0, false, {}},
            {"DICT_COMM_OPTIONAL", "jecom2/jecom3/jecom4/jecom5/jename", 2, 0, false, {}},
            {"DICT_PTN", "jepattern", 2, 0, false, {}},
            {"DICT_KYOKI", rules ? "jekyoki" : "_Null_", 2, 0, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << je::write_jecustom(settings);
        return Initialize(0);
    }
    std::string Translate(const std::string& utf8) {
        const std::string euc = WideToMultiByte(51932, Utf8ToUtf16(utf8), InvalidText::Strict);
        if (call<int(const char*)>("jemt_trans", euc.c_str()) != 0) return "(no text)";
        trans_result_record record{};
        int count = -1;
        if (call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", 0, &record, 1,
                                                            &count) != 0)
            return "(failed)";
        return record.targetText;
    }
    // The golden sentences with their English.
    static std::vector<std::pair<std::string, std::string>> Goldens() {
        std::vector<std::pair<std::string, std::string>> goldens;
        std::ifstream in(std::string(ZT_SOURCE_DIR) + "/je-engine/api/goldens/cooccurrence.txt");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            goldens.emplace_back(line.substr(0, tab), line.substr(tab + 1));
        }
        return goldens;
    }
};

// Each golden sentence takes its verb's English from a co-occurrence rule:
// without the rules the same sentence reads otherwise.
TEST_F(CooccurrenceRoad, TheGoldensTakeTheRulesEnglish) {
    const auto goldens = Goldens();
    ASSERT_FALSE(goldens.empty());
    ASSERT_EQ(Start(true), 0);
    std::vector<std::string> with;
    for (const auto& [japanese, english] : goldens) {
        with.push_back(Translate(japanese));
        EXPECT_EQ(with.back(), english) << japanese;
    }
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(false), 0);
    for (std::size_t i = 0; i < goldens.size(); ++i)
        EXPECT_NE(Translate(goldens[i].first), with[i]) << goldens[i].first;
}

// A word with rules none of which fits its partners keeps the English its
// own rules give on the structured road (保存 is filed as 保存する, whose
// rules want an object; 開く's rules name files, folders, windows), and where
// a rule fits the English the road gave before, it stays.
TEST_F(CooccurrenceRoad, AWordWhoseRulesDoNotFitKeepsItsOwnEnglish) {
    const char* const sentences[] = {
        "保存失敗",           "指定した範囲",        "反転画像", "ドアを開く", "ボタンを押します",
        "サーバに接続します", "ファイルを保存します"};
    std::vector<std::string> without;
    ASSERT_EQ(Start(false), 0);
    for (const char* sentence : sentences) without.push_back(Translate(sentence));
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(true), 0);
    for (std::size_t i = 0; i < std::size(sentences); ++i)
        EXPECT_EQ(Translate(sentences[i]), without[i]) << sentences[i];
}

// The lattice path through a co-occurrence word wins (として after
// ふりがな, read "as"), and among the paths through it the one the
// morphology and the ordering rules preferred stays: 使う and 行わない are
// not cut into 使 "messenger" or 行 "row", nor いずれかによって into "where".
// A kanji expression of the function words ending in する composes as a verb.
TEST_F(CooccurrenceRoad, ThePathThroughACooccurrenceWordWins) {
    const struct {
        const char* japanese;
        const char* with;     // in the English with the rules
        const char* without;  // in the English without them
    } cases[] = {
        {"対象文字列のふりがなとして使用するテキストを入力します。", "as furigana", "swing"},
        {"選択フィールドを使うことによって、検索を実行できます。", "Using", "Using"},
        {"自動識別を行わないために、この機能をオフにします。", "perform", "perform"},
        {"次のいずれかによって作成される書式を指します。", "by next", "by next"},
        // The path through ために takes 可能にする whole: a verb, not a noun.
        {"継承可能にするために未定義にする", "To allow inheritance", "To enable inheritance"},
    };
    std::vector<std::string> without;
    ASSERT_EQ(Start(false), 0);
    for (const auto& c : cases) {
        without.push_back(Translate(c.japanese));
        EXPECT_NE(without.back().find(c.without), std::string::npos) << without.back();
    }
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(true), 0);
    for (const auto& c : cases) {
        const std::string english = Translate(c.japanese);
        EXPECT_NE(english.find(c.with), std::string::npos) << english;
        for (const char* cut : {"messenger", "row", "where"})
            EXPECT_EQ(english.find(cut), std::string::npos) << english;
    }
}

}  // namespace
}  // namespace je::testing
