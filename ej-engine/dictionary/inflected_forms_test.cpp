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

TEST_F(InflectedForms, RuleMadeForms) {
    EXPECT_EQ(RuleInflect("box", kPlural), "boxes");
    EXPECT_EQ(RuleInflect("story", kThirdPerson), "stories");
    EXPECT_EQ(RuleInflect("walk", kPast), "walked");
    EXPECT_EQ(RuleInflect("bake", kPastParticiple), "baked");
    EXPECT_EQ(RuleInflect("make", kPresentParticiple), "making");
    EXPECT_EQ(RuleInflect("look up", kPast), "looked up");
    EXPECT_EQ(RuleInflect("look up", kInfinitive), "look up");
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
