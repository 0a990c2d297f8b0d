#include "ej-engine/dictionary/inflected_forms.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/dictionary_test_support.h"

namespace ej {

namespace {

constexpr std::uint16_t kVerb = 54;  // VT01

class InflectedForms : public ::testing::Test {
  protected:
    Dictionary_EX dictionary = MakeTemporary();
};

// English spelling, where the regular rules can know it.
TEST_F(InflectedForms, RuleMadeForms) {
    struct Case {
        const char* text;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        // Plurals and third persons.
        {"cat", kPlural, "cats"},
        {"bus", kPlural, "buses"},
        {"box", kPlural, "boxes"},
        {"church", kPlural, "churches"},
        {"wish", kThirdPerson, "wishes"},
        {"quiz", kPlural, "quizzes"},
        {"buzz", kThirdPerson, "buzzes"},
        {"fly", kPlural, "flies"},
        {"story", kThirdPerson, "stories"},
        {"soliloquy", kPlural, "soliloquies"},
        {"day", kPlural, "days"},
        {"play", kThirdPerson, "plays"},
        {"potato", kPlural, "potatoes"},
        {"sweet potato", kPlural, "sweet potatoes"},
        {"hero", kPlural, "heroes"},
        {"go", kThirdPerson, "goes"},
        {"echo", kThirdPerson, "echoes"},
        {"photo", kPlural, "photos"},
        {"piano", kPlural, "pianos"},
        {"radio", kPlural, "radios"},
        {"zoo", kPlural, "zoos"},
        {"bus stop", kPlural, "bus stops"},  // the whole text: its last word
        {"look after", kThirdPerson, "looks after"},
        {"BUS", kPlural, "BUSes"},           // endings in lower case: OSes, CPUs
        {"x", kPlural, "xs"},                // one letter takes the plain ending
        {"\x83\x73", kPlural, "\x83\x73s"},  // a trail byte is no "s"
        // Past forms.
        {"walk", kPast, "walked"},
        {"bake", kPastParticiple, "baked"},
        {"move", kPastParticiple, "moved"},
        {"die", kPast, "died"},
        {"try", kPast, "tried"},
        {"carry out", kPast, "carried out"},
        {"play", kPast, "played"},
        {"stop", kPast, "stopped"},
        {"quit", kPastParticiple, "quitted"},
        {"snow", kPast, "snowed"},
        {"fix", kPast, "fixed"},
        {"rain", kPast, "rained"},
        {"visit", kPast, "visited"},
        {"look up", kPast, "looked up"},
        // -ing forms.
        {"make", kPresentParticiple, "making"},
        {"see", kPresentParticiple, "seeing"},
        {"be", kPresentParticiple, "being"},
        {"die", kPresentParticiple, "dying"},
        {"tie up", kPresentParticiple, "tying up"},
        {"hoe", kPresentParticiple, "hoeing"},
        {"dye", kPresentParticiple, "dyeing"},
        {"run", kPresentParticiple, "running"},
        {"squat", kPresentParticiple, "squatting"},
        {"open", kPresentParticiple, "opening"},
        {"play", kPresentParticiple, "playing"},
        // Comparisons, and kinds that change nothing.
        {"beautiful", 23, "more beautiful"},
        {"big deal", 24, "most big deal"},
        {"look up", kInfinitive, "look up"},
        {"anything ", kInfinitive, "anything "},
        {"go  ", 1, "go"},
        {"bus ", kPlural, "buses"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuleInflect(c.text, c.kind), c.expected) << c.text << " " << c.kind;
    EXPECT_EQ(CreateInflectedForm("walk", kInfinitive, dictionary), "walk");
}

TEST_F(InflectedForms, ProposalsFromCFGroups) {
    // One entry holds the base and its forms as a CF group, as compiled
    // dictionaries store inflections; the headword of a member is its entry's.
    Entry_EX go = dictionary.rep()->AddEntry("go");
    FinePOS_EX base = go.AddFinePOS();
    base.rep().SetPOSCode(base.key(), kVerb);
    base.rep().SetFeatureStrings(base.key(), {"P1I0", "", ""});
    FinePOS_EX past = go.AddFinePOS();
    past.rep().SetFeatureStrings(past.key(), {"C2__", "", ""});
    base.rep().MakeCF(past.key(), base);
    // Every member's headword is the entry's: "go" is no longer than itself.
    EXPECT_EQ(InflectedFormOfFinePOS(base, "go", kPast), "go");
    EXPECT_EQ(ProposeInflectedForm("Go", kPast, dictionary), "Go");
    EXPECT_EQ(ProposeInflectedForm("go", kPlural, dictionary), "");
    EXPECT_EQ(ProposeInflectedForm("go", kInfinitive, dictionary), "");
    // A proposal of one word for a base of two is replaced by the rule.
    EXPECT_EQ(CreateInflectedForm("go", kPast, dictionary), "go");
    EXPECT_EQ(CreateInflectedForm("walk on", kPast, dictionary), "walked on");
    EXPECT_TRUE(HasPrefix("abc", ""));
    EXPECT_FALSE(HasPrefix("ab", "abc"));
}

}  // namespace

}  // namespace ej
