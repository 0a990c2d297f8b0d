#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "platform/win32/codepage.h"

namespace je::testing {
namespace {

class PatternRoad : public EngineLibrary {
  protected:
    // Starts the engine on the system patterns, tried or not.
    int Start(bool patterns) {
        je::JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"DICT_PTN", "jepattern", 2, 0, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << je::write_jecustom(settings);
        if (!set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "PATTERN_TRANS",
                               patterns ? "1" : "0"))
            return -1;
        return Initialize(0);
    }
    // The sentence's English and whether a pattern gave it.
    std::pair<std::string, int> Translate(const std::string& utf8) {
        const std::string euc = WideToMultiByte(51932, Utf8ToUtf16(utf8), InvalidText::Strict);
        if (call<int(const char*)>("jemt_trans", euc.c_str()) != 0) return {"(no text)", -1};
        trans_result_record record{};
        int count = -1;
        if (call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", 0, &record, 1,
                                                            &count) != 0)
            return {"(failed)", -1};
        return {record.targetText, record.patternHit};
    }
};

// Each golden sentence takes its English from a system pattern.
TEST_F(PatternRoad, TheGoldensTakeThePatternsEnglish) {
    ASSERT_EQ(Start(true), 0);
    std::ifstream in(std::string(ZT_SOURCE_DIR) + "/je-engine/api/goldens/patterns.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const auto [english, byPattern] = Translate(line.substr(0, tab));
        EXPECT_EQ(english, line.substr(tab + 1)) << line;
        EXPECT_EQ(byPattern, 1) << line;
        ++cases;
    }
    EXPECT_GE(cases, 5);
}

// A sentence whose pattern the road cannot put into English keeps the
// translation it has without patterns: a request (no modal before its verb),
// an inability whose noun has no verb, a subject the verb forms do not agree
// with, a phrase without its clause, a passive the road does not cover.
TEST_F(PatternRoad, AnUnshapedPatternLeavesTheComposedTranslation) {
    const char* const sentences[] = {"確認をしてください。",         "会議ができません。",
                                     "私は設定について話す。",       "会議について",
                                     "彼は管理者によって選ばれた。", "彼らは計画について話す。"};
    std::vector<std::string> without;
    ASSERT_EQ(Start(false), 0);
    for (const char* sentence : sentences) without.push_back(Translate(sentence).first);
    ASSERT_EQ(call<int()>("jemt_terminate"), 0);
    ASSERT_EQ(Start(true), 0);
    for (std::size_t i = 0; i < std::size(sentences); ++i) {
        const auto [english, byPattern] = Translate(sentences[i]);
        EXPECT_EQ(english, without[i]) << sentences[i];
        EXPECT_EQ(byPattern, 0) << sentences[i];
    }
}

}  // namespace
}  // namespace je::testing
