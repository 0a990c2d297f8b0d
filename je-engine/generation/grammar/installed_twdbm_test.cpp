// The target-word database the build installs, read as the engine reads it,
// and the English forms its classes give.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "je-engine/auxdic/target_word_db.h"
#include "je-engine/dictionary/scramble.h"
#include "je-engine/generation/english_word_form.h"

namespace je {
namespace {

void AddKey(unsigned char* block, std::size_t length) {
    scramble_key_add(ScrambleKey::Default(), block, static_cast<std::int32_t>(length));
}

TEST(InstalledTargetWordDatabase, ItsClassesMendTheEndingRules) {
    std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/twdbm.dic", std::ios::binary);
    ASSERT_TRUE(in) << "twdbm.dic is built with the engine's data";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const TargetWordDatabase db(bytes.str(), AddKey);
    PropArea area;
    prop_area_reset(area);
    const IrregularForms table =
        IrregularForms::Load(ZT_SOURCE_DIR "/data/je/generation/irregular-forms.txt");
    const EnglishWordForms forms(area, table, {"space", {}});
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
        {"benefit", "(v,SIO)", "benefitted"}, {"xyzzy", "", ""},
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

}  // namespace
}  // namespace je
