/*
 * Runs PreferredTargets against real files: the tests write small tables into a scratch folder,
 * load them and compare lookups, sizes or error texts. The rows are written as UTF-8 but stored as
 * EUC-JP, so lookups pass the headword through ToEuc first.
 */
#include "tools/je_dictionary_builder/preferred_targets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

class PreferredTargetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("preferred-targets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load opens the file.
    void Write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }

    std::filesystem::path folder_;
};

TEST_F(PreferredTargetsTest, AuthoredRowsOverrideDerivedOnes) {
    Write("derived.txt", "# derived\n設定\tn\tsetting\n下端\tn\tbottom edge\n保存\tv\tsave\n");
    Write("authored.txt", "# authored\n設定\tn\tsettings\n");
    const PreferredTargets table = PreferredTargets::Load(folder_);
    // Four rows make three entries, because both files hold the same headword in class n.
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.For(ToEuc("設定"), "n"), "settings");
    EXPECT_EQ(table.For(ToEuc("下端"), "n"), "bottom edge");
    EXPECT_EQ(table.For(ToEuc("保存"), "v"), "save");
    EXPECT_EQ(table.For(ToEuc("保存"), "n"), std::nullopt);
}

TEST_F(PreferredTargetsTest, AConjunctionRowIsFoundUnderTheDictionarysConjunctionLabel) {
    Write("authored.txt", "# authored\nまた\tconj\talso\n");
    const PreferredTargets table = PreferredTargets::Load(folder_);
    EXPECT_EQ(table.For(ToEuc("また"), "cjs"), "also");
    EXPECT_EQ(table.For(ToEuc("また"), "conj"), std::nullopt);
}

TEST_F(PreferredTargetsTest, AMissingFolderGivesAnEmptyTable) {
    EXPECT_EQ(PreferredTargets::Load(folder_ / "none").size(), 0u);
}

TEST_F(PreferredTargetsTest, BadRowsNameTheirLine) {
    // Each row breaks a different check: too few fields, an unknown class, English that is not
    // ASCII.
    const char* bad[] = {"設定\tn\n", "設定\tverb\tset\n", "設定\tn\tセット\n"};
    for (const char* row : bad) {
        Write("authored.txt", (std::string("# authored\n") + row).c_str());
        try {
            PreferredTargets::Load(folder_);
            ADD_FAILURE() << row;
        } catch (const DictionaryBuildError& error) {
            EXPECT_NE(std::string(error.what()).find("authored.txt:2"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace je
