/*
 * Runs action strings on a small word list and checks the fields, properties and return codes they
 * leave. Each string gets a fresh StructureActions, but the items and the property area last for
 * the whole test, so a later string sees what an earlier one did.
 */
#include "je-engine/structure/structure_actions.h"

#include <gtest/gtest.h>

#include <memory>

namespace je {
namespace {

class Actions : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        items_.resize(4);
        items_[0].sw = "old";
        items_[1].sw = "b";
        items_[2].sw = "c";
        prop_update(*area_, &items_[2].props, "tns", "pst", kPropReplace);
        prop_update(*area_, &items_[2].props, "neg", "not", kPropReplace);
    }
    int Apply(const char* text, int current = 0) {
        StructureActions actions(area_.get(), items_, 3);
        return actions.pmact_apply(text, current);
    }
    // "-" stands for a property that prop_get does not find.
    std::string Property(int item, const char* name) {
        std::string value;
        return prop_get(*area_, items_[static_cast<std::size_t>(item)].props, name, value) == 0
                   ? value
                   : "-";
    }
    std::unique_ptr<PropArea> area_;
    std::vector<FilterItem> items_;
};

TEST_F(Actions, TextFields) {
    struct Case {
        const char* action;
        const char* sw;
    };
    const Case cases[] = {
        {"setf(*,(sw,\"new\"))", "old"},
        {"modf(*,(sw,\"new\"))", "new"},
        {"delf(*,(sw,\"x*\"))", "old"},
        {"delf(*,(sw,\"o*\"))", ""},
        {"modf(*,(sw,new))", "old"},  // an unquoted value ends the action
        {"modf(*,(sw,*+1.sw))", "b"},
        {"modf(*-1,(sw,\"new\"))", "old"},  // before the first item: dropped
    };
    for (const Case& c : cases) {
        // Undoes the previous case, so an expected "old" means this action left the field alone.
        items_[0].sw = "old";
        Apply(c.action);
        EXPECT_EQ(items_[0].sw, c.sw) << c.action;
    }
}

TEST_F(Actions, Nodes) {
    StructureActions actions(area_.get(), items_, 3);
    EXPECT_EQ(actions.pmact_element_index("*", 5), 5);
    // 5 + 95 = 100 is the last index accepted, 101 gives -1; the count of 3 plays no part here.
    EXPECT_EQ(actions.pmact_element_index("*+95", 5), 100);
    EXPECT_EQ(actions.pmact_element_index("*+96", 5), -1);
    EXPECT_EQ(actions.pmact_element_index("*-6", 5), -1);
    EXPECT_EQ(actions.pmact_element_index("*+", 5), -1);
    EXPECT_EQ(actions.pmact_element_index("+1", 5), -1);
}

TEST_F(Actions, PropertiesAndLists) {
    EXPECT_EQ(
        Apply("apnf(*,(mod,\"a\"));apnf(*,(mod,\"b\"));apnf(*,(mod,\"c\"));apnf(*,(mod,\"d\"))"),
        0);
    // The first free name of mod, mod2 and mod3 takes the value; with all three taken, "d"
    // replaces "c" in mod3.
    EXPECT_EQ(Property(0, "mod"), "a");
    EXPECT_EQ(Property(0, "mod2"), "b");
    EXPECT_EQ(Property(0, "mod3"), "d");
    EXPECT_EQ(Apply("setf(*,(sem,(x;y)+(z)))"), 0);
    // Parenthesised parts are joined without a separator and keep their ";"; the quoted form below
    // loses its parentheses and gets a space for the ";".
    EXPECT_EQ(Property(0, "sem"), "x;yz");
    EXPECT_EQ(Apply("setf(*+1,(sem,\"(x;y)\"))"), 0);
    EXPECT_EQ(Property(1, "sem"), "x y");
    EXPECT_EQ(Apply("modf(*,(tns,\"\"))", 2), 0);
    EXPECT_EQ(Property(2, "tns"), "-");
    // From item 1, the target *-1 is item 0 and the source *+1 is item 2, which SetUp gave neg.
    EXPECT_EQ(Apply("mcpp(*-1,*+1)", 1), 0);
    EXPECT_EQ(Property(0, "neg"), "not");
    EXPECT_EQ(Apply("frob(*,(sw,\"x\"));modf(*,(sw,\"y\"))"), 1);
    EXPECT_EQ(items_[0].sw, "old");
    EXPECT_EQ(Apply("modf(*,(sw,\"y\"));frob(*,(sw,\"x\"))"),
              0);  // a ";" without keyword stays in the action
}

TEST_F(Actions, LongMeaningsAreCutAtTheirLastNewline) {
    const std::string part(100, 'a');
    // The joined value has 100 + 1 + 100 = 201 characters; the short one below lets the pos group
    // through.
    const std::string action = "modf(*,(sem,(" + part + "\n)+(" + part + "))(pos,\"n\"))";
    EXPECT_EQ(Apply(action.c_str()), 0);
    EXPECT_EQ(items_[0].pos, "");  // the groups after it are not applied
    EXPECT_EQ(Apply("modf(*,(sem,(a)+(b))(pos,\"n\"))"), 0);
    EXPECT_EQ(items_[0].pos, "n");
}

}  // namespace
}  // namespace je
