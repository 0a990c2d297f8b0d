// The target-word database the build installs, read as the engine reads it,
// and the English forms its classes give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "je-engine/auxdic/target_word_db.h"
#include "je-engine/dictionary/scramble.h"
#include "je-engine/generation/english_word_form.h"

namespace je {
namespace {

void AddKey(unsigned char* block, std::size_t length) {
    scramble_key_add(ScrambleKey::Default(), block, static_cast<std::int32_t>(length));
}

std::string InstalledDatabaseBytes() {
    std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/twdbm.dic", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The installed database and the word forms over a fresh property area.
class InstalledTargetWordDatabase : public ::testing::Test {
  protected:
    InstalledTargetWordDatabase() { prop_area_reset(area); }

    const std::string bytes = InstalledDatabaseBytes();
    const TargetWordDatabase db{bytes, AddKey};
    PropArea area;
    const IrregularForms table =
        IrregularForms::Load(ZT_BINARY_DIR "/share/ztpro/je/irregular-forms.txt");
    const EnglishWordForms forms{area, table, {"space", {}}};
};

TEST_F(InstalledTargetWordDatabase, ItsClassesMendTheEndingRules) {
    ASSERT_FALSE(bytes.empty()) << "twdbm.dic is built with the engine's data";
    std::int16_t past = -1;
    ASSERT_EQ(prop_update(area, &past, "tns", "pst", kPropReplace), 0);
    // Nouns the ending rules would give "-ves" or "-oes", verbs whose
    // doubling the letters settle.
    struct Case {
        const char* word;
        const char* info;
        const char* form;
    } const cases[] = {
        {"roof", "(n,S)", "roofs"},           {"chief", "(n,S)", "chiefs"},
        {"piano", "(n,S)", "pianos"},         {"belief", "(n,S)", "beliefs"},
        {"visit", "(v,SIE)", "visited"},      {"travel", "(v,SIE)", "traveled"},
        {"benefit", "(v,SPO)", "benefitted"}, {"xyzzy", "", ""},
    };
    for (const Case& c : cases) {
        const std::string info = db.Lookup(c.word, 1000);
        EXPECT_EQ(info.substr(0, info.find('\n')), c.info) << c.word;
        if (info.empty()) continue;
        const std::size_t comma = info.find(',');
        const std::string letters = info.substr(comma + 1, info.find(')') - comma - 1);
        const bool noun = info[1] == 'n';
        EXPECT_EQ(forms.english_word_form(noun ? -1 : past, noun ? "p" : "s", letters, c.word,
                                          noun ? "nc" : "v", {}),
                  c.form)
            << c.word;
    }
}

// Every pair of WordNet's exception lists against the paradigm made from its
// base with the database's classes and the installed table: a plural; a
// third person, past, participle or -ing form; a comparative or superlative.
// A base listed as its own form is only guarded from being read as a form
// ("customer", "bed", "gas"), and is not counted, but for a noun with no
// other form ("forceps").
// The rates are printed; they must not fall.
TEST_F(InstalledTargetWordDatabase, WordNetExceptionPairs) {
    const std::string wordnet = "/usr/share/wordnet/";
    if (!std::filesystem::exists(wordnet + "verb.exc")) GTEST_SKIP() << "no WordNet";
    ASSERT_FALSE(bytes.empty());
    // The class letters of the database's entry of that part of speech.
    auto letters = [&](const std::string& base, const std::string& pos) {
        const std::string info = db.Lookup(base, 1000);
        const std::string key = "(" + pos + ",";
        const std::size_t at = info.find(key);
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + key.size();
        return info.substr(from, info.find_first_of(")\n", from) - from);
    };
    struct List {
        const char* file;
        const char* pos;
        double floor;
        int pairs = 0, right = 0;
    } lists[] = {{"noun.exc", "n", 93.5}, {"verb.exc", "v", 94.5}, {"adj.exc", "adj", 99.0}};
    for (List& l : lists) {
        std::map<std::string, std::vector<std::string>> listed;  // base -> forms
        std::ifstream file(wordnet + l.file);
        for (std::string line; std::getline(file, line);) {
            std::istringstream words(line);
            std::string form, base;
            words >> form;
            if (form.find_first_of("_-'.") != std::string::npos) continue;
            while (words >> base) listed[base].push_back(form);
        }
        const bool noun = std::string_view(l.pos) == "n";
        for (const auto& [base, baseForms] : listed) {
            std::vector<std::string> paradigm;
            forms.english_paradigm(base, noun ? "nc" : l.pos, letters(base, l.pos), paradigm);
            for (const std::string& form : baseForms) {
                if (form == base && (!noun || baseForms.size() > 1)) continue;
                ++l.pairs;
                l.right += std::find(paradigm.begin(), paradigm.end(), form) != paradigm.end();
            }
        }
        std::printf("%s: %d/%d (%.1f%%)\n", l.file, l.right, l.pairs,
                    l.pairs ? 100.0 * l.right / l.pairs : 0.0);
        EXPECT_GE(100.0 * l.right, l.floor * l.pairs) << l.file;
    }
}

}  // namespace
}  // namespace je
