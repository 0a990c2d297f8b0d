#include "tools/je_dictionary_builder/bunsetsu_builder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/analysis/bunsetsu_tables.h"
#include "je-engine/analysis/dictionary_test_support.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"

namespace je {
namespace {

using testing::TemporaryFolder;

const std::filesystem::path kSources = std::filesystem::path(ZT_SOURCE_DIR) / "data/je/bunsetsu";
const std::filesystem::path kIpadic = "/usr/share/mecab/dic/ipadic";

TEST(BunsetsuBuilder, SourceErrorsNameTheirLine) {
    struct Case {
        const char* file;
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"registration-rules.txt", "  action 名 left=nothing", "unknown connection class nothing"},
        {"registration-rules.txt", "  stray", "expected rule or action"},
        {"connection-classes.txt", "class missing 存在しない品詞", "no ipadic id"},
        {"kanji-numerals.txt", "百 9 2 100", "class must be 0..3"},
        {"deletion-rules.txt", "rule somewhere", "expected \"rule anywhere|end|start\""},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        std::filesystem::copy(kSources, folder.path(), std::filesystem::copy_options::recursive);
        std::ofstream(folder / c.file, std::ios::app) << c.line << "\n";
        try {
            BuildBunsetsuTables(folder.path(), kIpadic);
            ADD_FAILURE() << c.line;
        } catch (const DictionaryBuildError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(BunsetsuBuilder, TooManyActionTextsOverflowTheirSection) {
    TemporaryFolder folder;
    std::filesystem::copy(kSources, folder.path(), std::filesystem::copy_options::recursive);
    {
        std::ofstream rules(folder / "fixed-expressions.txt", std::ios::app);
        for (int i = 0; i < 100; ++i) rules << "ＡＢＣＤＥＦＧＨＩＪ\n";
    }
    EXPECT_THROW(BuildBunsetsuTables(folder.path(), kIpadic), DictionaryBuildError);
}

}  // namespace
}  // namespace je
