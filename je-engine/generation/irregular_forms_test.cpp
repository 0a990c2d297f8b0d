/*
 * Tests parsing, lookup and the shipped table of irregular forms. Two tests parse small texts held
 * in the source, so an accepted or refused shape stands beside its expected result. The other two
 * read the table from the source tree; the last compares it with WordNet's exception files and
 * skips itself where verb.exc is not installed.
 */
#include "je-engine/generation/irregular_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::string kTablePath = ZT_SOURCE_DIR "/data/je/generation/irregular-forms.txt";

// The rows stand out of byte order, one line ends in CR LF and the last has no line feed, so the
// lookups also show that Parse sorts, drops the CR and takes an unended line.
TEST(IrregularForms, FindsRowsByKeyWhateverTheirOrder) {
    const IrregularForms table = IrregularForms::Parse(
        "# comment\n\ngo\twent\tgone\nI%\tmine\nchild&\tchildren\r\ndo!2\tdon't\tdoesn't", "t");
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.First("go"), "went");
    EXPECT_EQ(table.Second("go"), "gone");
    EXPECT_EQ(table.First("child&"), "children");
    EXPECT_EQ(table.Second("child&"), "");
    EXPECT_EQ(table.Second("do!2"), "doesn't");
    EXPECT_EQ(table.First("I%"), "mine");
    // "gone" is a form and not a key; forms are not searched.
    EXPECT_EQ(table.Find("gone"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);
}

TEST(IrregularForms, RefusesBadLinesNamingThem) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"go\twent\tgone\nrun\n", "t:2: expected key"},
        {"go\twent\tgone\textra\n", "t:1: expected key"},
        {"\twent\n", "t:1: empty key"},
        {"go\t\tgone\n", "t:1: empty first form"},
        {"go\twent\t\n", "t:1: empty second form"},
        {"go\twe\x01nt\n", "t:1: first form with a control character"},
        {"go\twent\n# x\ngo\tgoed\n", "t:3: key \"go\" already on line 1"},
    };
    for (const auto& c : cases) {
        try {
            IrregularForms::Parse(c.text, "t");
            ADD_FAILURE() << c.text;
        } catch (const IrregularFormsError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
        }
    }
    // The limit from both sides: 100 bytes leave no room for the terminator in a slot of 100, 99
    // just fit.
    EXPECT_THROW(IrregularForms::Parse("k\t" + std::string(100, 'x') + "\n", "t"),
                 IrregularFormsError);
    EXPECT_NO_THROW(IrregularForms::Parse("k\t" + std::string(99, 'x') + "\n", "t"));
    EXPECT_THROW(IrregularForms::Load("/nonexistent/irregular-forms.txt"), IrregularFormsError);
}

TEST(IrregularForms, ShippedTableHoldsEveryKeyOnce) {
    const IrregularForms table = IrregularForms::Load(kTablePath);
    EXPECT_EQ(table.size(), 708u);  // 709 keys, "cleave" listed twice
    for (const char* key : {"go", "bear2", "child&", "index&2", "do!", "do!2", "do>", "do>2",
                            "have9", "little3", "I$", "I%", "cleave", "youngman&"})
        EXPECT_NE(table.Find(key), nullptr) << key;
}

// The rows agree with WordNet's exception lists where those know the base,
// except for forms WordNet lacks or misspells ("substrasta").
TEST(IrregularForms, ShippedRowsAgreeWithWordNet) {
    const std::string wordnet = "/usr/share/wordnet/";
    if (!std::filesystem::exists(wordnet + "verb.exc")) GTEST_SKIP() << "no WordNet";
    std::map<std::string, std::set<std::string>> verbs, nouns;
    // A line lists an inflected form and then its bases, so the map is turned round: "went go"
    // adds "went" to the set under "go".
    const auto read = [&](const char* name, std::map<std::string, std::set<std::string>>& into) {
        std::ifstream file(wordnet + name);
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream words(line);
            std::string form, base;
            words >> form;
            while (words >> base) into[base].insert(form);
        }
    };
    read("verb.exc", verbs);
    read("noun.exc", nouns);
    std::ifstream file(kTablePath);
    std::string line;
    const std::set<std::string> beyondWordNet = {"drink2",  "outbid2",     "plowman&",
                                                 "strike2", "substratum&", "underbid2"};
    int checked = 0;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, first, second;
        std::getline(fields, key, '\t');
        std::getline(fields, first, '\t');
        // A row with one form leaves `second` empty, and among the verbs below that fails, as an
        // empty form matches none of the accepted ones.
        std::getline(fields, second, '\t');
        if (beyondWordNet.count(key)) continue;
        if (key.ends_with("&")) {
            const auto known = nouns.find(key.substr(0, key.size() - 1));
            if (known == nouns.end()) continue;
            EXPECT_TRUE(known->second.count(first)) << key << " " << first;
            ++checked;
        } else if (key.find_first_of("&!>$%93") == std::string::npos) {
            // "bear2" is looked up as "bear". The condition names '&' again because a key such as
            // "index&2" does not end in it.
            const auto known = verbs.find(key.ends_with("2") ? key.substr(0, key.size() - 1) : key);
            if (known == verbs.end()) continue;
            const std::string base = known->first;
            for (const std::string& form : {first, second})
                EXPECT_TRUE(form == base || known->second.count(form) || form == base + "ed" ||
                            form == base + "d")
                    << key << " " << form;
            ++checked;
        }
    }
    // Without a minimum the test would pass when hardly a row found its base.
    EXPECT_GT(checked, 350);
}

}  // namespace
