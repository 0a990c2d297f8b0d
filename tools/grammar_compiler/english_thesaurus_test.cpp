// The thesaurus of the engine's English grammar, derived from WordNet: every
// semantic class is in it, and the classes the default dictionary gives nouns
// and verbs' slots lie where the selectional scores expect them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/grammar_tables.h"

namespace ej {
namespace {

class EnglishThesaurus : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        grammar_ = new GrammarTables(
            GrammarTables::Load(std::string(ZT_BINARY_DIR) + "/share/ztpro/ej/english.zgr"));
    }
    static void TearDownTestSuite() { delete grammar_; }

    static const Thesaurus& Classes() { return grammar_->SemanticThesaurus(); }
    static int Code(const char* name) { return FindSemanticFeature(name); }

    static GrammarTables* grammar_;
};

GrammarTables* EnglishThesaurus::grammar_ = nullptr;

TEST_F(EnglishThesaurus, EveryClassHasItselfAndTheRootAmongItsAncestors) {
    const int any = Code("any");
    for (int code = 1; code <= kSemanticFeatureCount; ++code) {
        SCOPED_TRACE(Thesaurus::NameOf(code));
        ASSERT_FALSE(Classes().AncestorsOf(code).empty());
        EXPECT_TRUE(Classes().IsUnder(code, code));
        EXPECT_TRUE(Classes().IsUnder(code, any));
    }
}

TEST_F(EnglishThesaurus, ClassesLieUnderTheirWordNetHypernyms) {
    struct Case {
        const char* name;
        const char* ancestor;
        bool under;
    };
    const Case cases[] = {
        {"human", "animate", true},    {"human", "entity", true},
        {"dog", "animal", true},       {"utensil", "artifact", true},
        {"fruit", "plant_part", true}, {"software", "communication", true},
        {"idea", "abstract", true},    {"place", "entity", true},
        {"entity", "all", true},       {"abstract", "all", true},
        {"artifact", "human", false},  {"human", "artifact", false},
        {"food", "abstract", false},   {"communication", "entity", false},
        {"vsf_agent", "all", false},   {"idiom1", "entity", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Classes().IsUnder(Code(c.name), Code(c.ancestor)), c.under)
            << c.name << " under " << c.ancestor;
    }
    // Deeper classes weigh more, so a near common ancestor costs less.
    EXPECT_LT(Classes().LevelWeight(Code("entity")), Classes().LevelWeight(Code("artifact")));
    EXPECT_LT(Classes().LevelWeight(Code("artifact")), Classes().LevelWeight(Code("utensil")));
    EXPECT_EQ(grammar_->DefaultSlot().codes[0], Code("all"));
}

// The dictionary's noun classes and slot restrictions are semantic classes
// under "all", so they meet in the thesaurus and the scores fire.
TEST_F(EnglishThesaurus, TheDefaultDictionarysSlotClassesAreClassesUnderAll) {
    std::ifstream source(std::string(ZT_BINARY_DIR) + "/data/default-dictionary.txt");
    ASSERT_TRUE(source);
    const std::regex slots("slots=([^\t]*)");
    std::set<std::string> names;
    for (std::string line; std::getline(source, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, slots)) continue;
        // Slots "flags/class,class/name" separated by ';'.
        static const std::regex classes("(?:^|;)[0-9]+/([^/;]*)/");
        const std::string text = match[1];
        for (auto slot = std::sregex_iterator(text.begin(), text.end(), classes);
             slot != std::sregex_iterator(); ++slot) {
            std::string list = (*slot)[1];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) names.insert(list.substr(at, comma - at));
                at = comma + 1;
            }
        }
    }
    ASSERT_FALSE(names.empty());
    const int all = Code("all");
    for (const std::string& name : names) {
        const int code = FindSemanticFeature(name);
        ASSERT_NE(code, 0) << name;
        EXPECT_TRUE(Classes().IsUnder(code, all)) << name;
    }
}

}  // namespace
}  // namespace ej
