/*
 * Compiles the rule sources with BuildBunsetsuTables against an installed ipadic and checks both
 * its errors and its result. The error tests spoil a scratch copy of the sources by appending
 * lines. The fixture's tests swap in their own deletion rules, write the image to "bunsetsu.dic",
 * load it back through the engine's reader and run the rules on small hand-built word chains. A
 * chain is judged by the path that is left from its top node to its end node.
 */
#include "tools/je_dictionary_builder/bunsetsu_builder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/deletion_rules.h"
#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::TemporaryFolder;

const std::filesystem::path kSources = std::filesystem::path(ZT_SOURCE_DIR) / "data/je/bunsetsu";
// An absolute path: the tests that build tables need ipadic installed here.
const std::filesystem::path kIpadic = "/usr/share/mecab/dic/ipadic";

TEST(BunsetsuBuilder, SourceErrorsNameTheirLine) {
    struct Case {
        const char* file;
        const char* line;
        const char* message;
    };
    // Each line is added after the last line of a valid file, so the indented ones are read in the
    // state that file ends in. The "reduce" line fails for its place alone, since rules already
    // stand before it.
    const Case cases[] = {
        {"registration-rules.txt", "  action 名 left=nothing", "unknown connection class nothing"},
        {"registration-rules.txt", "  stray", "expected rule or action"},
        {"connection-classes.txt", "class missing 存在しない品詞", "no ipadic id"},
        {"kanji-numerals.txt", "百 9 2 100", "class must be 0..3"},
        {"deletion-rules.txt", "rule somewhere", "expected \"rule anywhere|end|start\""},
        {"deletion-rules.txt", "  item colour:red", "unknown term field colour"},
        {"deletion-rules.txt", "reduce pos:MUD", "the reduction condition comes before the rules"},
    };
    for (const auto& c : cases) {
        TemporaryFolder folder;
        // A fresh copy for each case, so that one case's bad line is not met by the next.
        std::filesystem::copy(kSources, folder.Path(), std::filesystem::copy_options::recursive);
        // The unnamed stream is closed at the end of this statement, before the builder reads the
        // file.
        std::ofstream(folder / c.file, std::ios::app) << c.line << "\n";
        try {
            BuildBunsetsuTables(folder.Path(), kIpadic);
            ADD_FAILURE() << c.line;
        } catch (const DictionaryBuildError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(BunsetsuBuilder, TooManyActionTextsOverflowTheirSection) {
    TemporaryFolder folder;
    std::filesystem::copy(kSources, folder.Path(), std::filesystem::copy_options::recursive);
    {
        // The braces close the stream, so that all lines are on disk when the build starts.
        std::ofstream rules(folder / "fixed-expressions.txt", std::ios::app);
        for (int i = 0; i < 100; ++i) rules << "ＡＢＣＤＥＦＧＨＩＪ\n";
    }
    EXPECT_THROW(BuildBunsetsuTables(folder.Path(), kIpadic), DictionaryBuildError);
}

// Rules written in the source format, compiled and applied to hand-built lattices.
class DeletionRulesFixture : public testing::LatticeRuleTest {
  protected:
    // Compiles `rules` in place of the source tree's deletion rules and loads the result into
    // tables_. A test may call it repeatedly, which is why the copy overwrites. The ASSERT at its
    // end leaves only this function, not the test that called it.
    void Load(const std::string& rules) {
        std::filesystem::copy(kSources, folder_.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ofstream(folder_ / "deletion-rules.txt") << rules;
        const auto image = BuildBunsetsuTables(folder_.Path(), kIpadic);
        std::ofstream(folder_ / "bunsetsu.dic", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        ASSERT_EQ(tables_.load_bunsetsu_dic(folder_.Path()), 0);
    }
    // The surfaces and categories of the words from the top node to the end node.
    std::string Path() const {
        std::string path;
        // Follows the first successor of each word; the top node, index 0, is not printed itself.
        for (int w = lattice_[0].succ[0]; w != lattice_.end(); w = lattice_[w].succ[0])
            path += testing::Utf8(lattice_[w].surface) + "/" + testing::Utf8(lattice_[w].category) +
                    " ";
        return path;
    }

    TemporaryFolder folder_;
    // Both are constructed before Load fills tables_, so rules_ may be applied only after a Load.
    UndefinedWordRegistration undefined_{registration_, lattice_, sentence_, [](int) {}};
    DeletionRules rules_{tables_, undefined_, lattice_, sentence_, properties_};
};

TEST_F(DeletionRulesFixture, MatchedWordsGiveWayToOneUndefinedWord) {
    Load(
        "rule start\n  item category:記未\n"
        "rule end\n  item surface:ー category:*未\n"
        "rule anywhere\n  item surface:ア\n  item pos:MUD or surface:イ\n");
    struct Case {
        std::initializer_list<testing::TestWord> words;
        const char* path;
    };
    // The end rule asks for both terms: a last ー of 両未 matches and is replaced by a word that
    // prints the same. ア then イ meets both items of the third rule and becomes アイ, while ア then ウ
    // fails the second item.
    const Case cases[] = {
        {{{"〓", "記未"}, {"は", "助"}}, "〓/両未 は/助 "},
        {{{"は", "助"}, {"〓", "記未"}}, "は/助 〓/記未 "},  // not at the start
        {{{"は", "助"}, {"ー", "両未"}}, "は/助 ー/両未 "},  // replaced by its like
        {{{"ー", "両未"}, {"は", "助"}}, "ー/両未 は/助 "},
        {{{"は", "助"}, {"ア", "名"}, {"イ", "名"}, {"は", "助"}}, "は/助 アイ/両未 は/助 "},
        {{{"は", "助"}, {"ア", "名"}, {"ウ", "名"}}, "は/助 ア/名 ウ/名 "},
    };
    for (const auto& c : cases) {
        // Applying the rules changes the lattice, so each case builds its chain anew.
        build_.Chain(c.words);
        ASSERT_EQ(rules_.apply_deletion_rules(), 0);
        EXPECT_EQ(Path(), c.path);
    }
}

TEST_F(DeletionRulesFixture, ReductionConditionDecidesWhichChainWordsGiveWay) {
    struct Case {
        const char* source;
        bool unknown;  // whether an unknown word gives way
        bool noun;
    };
    // With no reduce line neither word gives way. With it the unknown word passes by its category,
    // and the noun fails until it has the property.
    const Case cases[] = {
        {"rule end\n  item surface:ー\n", false, false},
        {"reduce category:*未 or prop.subcats:fm1\nrule end\n  item surface:ー\n", true, false},
    };
    for (const auto& c : cases) {
        Load(c.source);
        const auto words = build_.Chain({{"ヴョヌ", "両未"}, {"本", "名"}});
        RuleTermMatcher matcher(tables_, *area_);
        EXPECT_EQ(matcher.GivesWay(lattice_[words[0]]), c.unknown) << c.source;
        EXPECT_EQ(matcher.GivesWay(lattice_[words[1]]), c.noun) << c.source;
        properties_.Set(words[1], "subcats", "fm1");
        // The noun now meets the second alternative, so it is expected to answer as the unknown
        // word does: false without a condition, true with one.
        EXPECT_EQ(matcher.GivesWay(lattice_[words[1]]), c.unknown) << c.source;
    }
}

TEST_F(DeletionRulesFixture, OneKanjiBeforeTheCounterDoesNotStartAMatch) {
    Load("rule anywhere\n  item category:名\n  item category:名\n");
    for (const bool kanji : {true, false}) {
        const auto words = build_.Chain({{"は", "助"}, {"一", "名"}, {"部", "名"}, {"。", "記号"}});
        // The property is the sole difference between the two runs. With it 一 may not start the
        // match, and a start at 部 fails because 。 is no 名.
        if (kanji) properties_.Set(words[1], "swfrm", "kanji");
        ASSERT_EQ(rules_.apply_deletion_rules(), 0);
        EXPECT_EQ(Path(), kanji ? "は/助 一/名 部/名 。/記号 " : "は/助 一部/両未 。/記号 ");
    }
}

}  // namespace
}  // namespace je
