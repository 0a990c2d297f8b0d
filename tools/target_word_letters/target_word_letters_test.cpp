#include "tools/target_word_letters/target_word_letters.h"

#include <gtest/gtest.h>

#include <fstream>

namespace je {
namespace {

// The letters follow what the text uses where it beats the ending rule, and
// nothing is written where the rule already gives the used form.
TEST(TargetWordLetters, TheFormsTheTextUsesOverruleTheEndingRules) {
    FormEvidence evidence;
    evidence.AddText(
        "Roofs and chiefs; pianos, photos. Heroes ate potatoes with knives. "
        "She visited and is visiting; he showed, was showing. agreeing agreeing. "
        "roofs photos pianos chiefs visited visiting showed showing heroes potatoes knives");
    evidence.AddText("hope hope hope hope hoped hoped hoping hoping");
    evidence.AddText("fixed fixed fixing fixing fixes fixes fixe");
    evidence.AddForm("stomachs", 3);
    evidence.AddForm("rooves", 1);  // a listed exception that the text does not use
    evidence.AddText("typoes");     // seen once: not enough
    struct Case {
        const char* word;
        const char* noun;
        const char* verb;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"roof", "S", ""},
             {"chief", "S", ""},
             {"piano", "S", "SIE"},  // a verb's entry holds every kind
             {"photo", "S", "SIE"},
             {"stomach", "S", "SIE"},
             {"hero", "", ""},    // the rule gives "heroes"
             {"potato", "", ""},  // "potatoes"
             {"knife", "", ""},   // "knives"
             {"typo", "", ""},
             {"visit", "", "SIE"},
             {"show", "", "SIE"},
             {"agree", "", "SID"},
             {"stop", "", ""},  // no evidence: the rule stands
             {"hop", "", ""},   // "hoped" belongs to "hope"
             {"fix", "", "HIE"},
         }) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(noun_letters(c.word, evidence), c.noun);
        EXPECT_EQ(verb_letters(c.word, evidence), c.verb);
    }
    const auto entries = derive_target_word_letters({"roof", "hero", "show"}, {"show"}, evidence);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "roof");
    EXPECT_EQ(entries[0].info, "(n,S)\n");
    EXPECT_EQ(entries[1].word, "show");
    EXPECT_EQ(entries[1].info, "(v,SIE)\n");
}

// The committed table still says what the text of this machine's sources
// says for the words the ending rules are known to get wrong.
TEST(TargetWordLetters, TheSourcesOfThisMachineGiveTheKnownWords) {
    FormEvidence evidence;
    add_edict_glosses(evidence, "/usr/share/edict/edict");
    add_wordnet_texts(evidence, "/usr/share/wordnet");
    add_word_lists(evidence, "/usr/share/link-grammar/en/words", 3);
    if (evidence.Count("the") == 0) GTEST_SKIP() << "no English sources installed";
    EXPECT_FALSE(wordnet_lemmas("/usr/share/wordnet", "noun").empty());
    for (const char* noun : {"roof", "piano", "photo", "chief"})
        EXPECT_EQ(noun_letters(noun, evidence), "S") << noun;
    for (const char* noun : {"hero", "potato", "knife", "city", "box"})
        EXPECT_EQ(noun_letters(noun, evidence), "") << noun;
    EXPECT_EQ(verb_letters("visit", evidence), "SIE");
}

}  // namespace
}  // namespace je
