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

// The classes of the default dictionary's slots: a noun's own (flag bits 0
// and 1) and a verb's restrictions (flag bit 2), by slot kind.
struct DictionarySlotClasses {
    std::set<std::string> nouns;
    std::set<std::string> restrictions;
};

DictionarySlotClasses ReadDictionarySlotClasses() {
    DictionarySlotClasses found;
    std::ifstream source(std::string(ZT_BINARY_DIR) + "/data/default-dictionary.txt");
    const std::regex slots("slots=([^\t]*)");
    // A slot is "flags/class,class/names", slots separated by ';'.
    const std::regex slot("(?:^|;)([0-9]+)/([^/;]*)/");
    for (std::string line; std::getline(source, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, slots)) continue;
        const std::string text = match[1];
        for (auto s = std::sregex_iterator(text.begin(), text.end(), slot);
             s != std::sregex_iterator(); ++s) {
            auto& names = (*s)[1] == "4" ? found.restrictions : found.nouns;
            const std::string list = (*s)[2];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at) names.insert(list.substr(at, comma - at));
                at = comma + 1;
            }
        }
    }
    return found;
}

// Nouns' classes and verbs' restrictions meet in the thesaurus, so the
// selectional scores find common ancestors; a frame's "something" takes any
// noun, abstract or concrete.
TEST_F(EnglishThesaurus, TheDefaultDictionarysSlotClassesMeetInTheThesaurus) {
    const DictionarySlotClasses found = ReadDictionarySlotClasses();
    ASSERT_FALSE(found.nouns.empty());
    ASSERT_FALSE(found.restrictions.empty());
    const int all = Code("all");
    for (const auto* names : {&found.nouns, &found.restrictions}) {
        for (const std::string& name : *names) {
            ASSERT_NE(Code(name.c_str()), 0) << name;
            EXPECT_TRUE(Classes().IsUnder(Code(name.c_str()), all)) << name;
        }
    }
    for (const std::string& restriction : found.restrictions) {
        if (restriction == "human") continue;
        for (const std::string& noun : found.nouns) {
            EXPECT_TRUE(Classes().IsUnder(Code(noun.c_str()), Code(restriction.c_str())))
                << noun << " under " << restriction;
        }
    }
}

}  // namespace
}  // namespace ej
