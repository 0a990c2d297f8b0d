/*
 * Builds candidate text in memory, splits it with tw_lines_split and checks which line
 * tw_choose_by_field picks under different settings; the two text helpers are checked directly.
 * Settings live in a map that a test may alter between calls, so the order of statements within
 * such a test matters.
 */
#include "je-engine/generation/grammar/target_word_choice.h"

#include <gtest/gtest.h>

#include <map>

namespace je {
namespace {

// A line: word TAB code, its fields after 0x01, then 0x02 and the rest.
std::string Line(const std::string& word, const std::string& field, const std::string& rest) {
    // Line("b", "IT", "t1") gives "b", TAB, "n", 0x01, "#tfld=IT", 0x02, "t1". An empty field
    // leaves out the 0x01 part altogether, so the candidate has no field instead of an empty one.
    std::string line = word + "\tn";
    if (!field.empty()) line += "\x01#tfld=" + field;
    return line + "\x02" + rest;
}

class FieldChoice : public ::testing::Test {
  protected:
    int Choose(const std::vector<std::string>& candidates, int learned = -1) {
        std::string text;
        for (const std::string& c : candidates) text += c + "\n";
        std::vector<CandidateLine> lines;
        const int n = tw_lines_split(text, lines);
        // No candidate has this number, so a call that reports success without writing its choice
        // shows up as -9.
        int choice = -9;
        const SettingReader reader = [&](const char* name, std::string& value) {
            const auto it = settings_.find(name);
            if (it == settings_.end()) return false;
            value = it->second;
            return true;
        };
        const int r = tw_choose_by_field(
            table_, lines, n, reader, [&] { return learned; }, choice);
        // Result 1 is folded into -1, so an expected -1 means that neither the field nor the
        // learned choice decided.
        return r == 0 ? choice : -1;
    }
    LexicalTable table_;  // unloaded: field names stand for their codes
    std::map<std::string, std::string> settings_{{"TECH_FIELD", "IT/MD"}};
};

TEST_F(FieldChoice, TheWantedFieldsRankTheCandidates) {
    EXPECT_EQ(Choose({Line("a", "BU", "t1"), Line("b", "MDsurg", "t1"), Line("c", "ITnet", "t1")}),
              2);
    // Two lines carry the better field IT; the earlier one wins, so 1 and not 2.
    EXPECT_EQ(Choose({Line("a", "MD", "t1"), Line("b", "IT", "t1"), Line("c", "IT", "t1")}), 1);
    EXPECT_EQ(Choose({Line("a", "BU+ITx", "t1"), Line("b", "MD", "t1")}), 0);
    // Without a field a candidate scores 1 and wins over candidates of other fields.
    EXPECT_EQ(Choose({Line("a", "BU", "t1"), Line("b", "", "t1")}), 1);
    EXPECT_EQ(Choose({Line("a", "BU", "t1"), Line("b", "Xany", "t1")}), 1);
}

TEST_F(FieldChoice, OtherGroupsAndSettingsDecideTheRest) {
    // The only IT line has another rest, "t2", than the first line's "t1", so it is chosen only
    // once the priority is "Strict".
    const std::vector<std::string> groups = {Line("a", "BU", "t1"), Line("b", "LF", "t1"),
                                             Line("c", "IT", "t2")};
    EXPECT_EQ(Choose(groups), -1);  // no priority setting
    settings_["TECH_FIELD_PRIORITY"] = "Preferential";
    EXPECT_EQ(Choose(groups), -1);
    settings_["TECH_FIELD_PRIORITY"] = "Strict";
    EXPECT_EQ(Choose(groups), 2);
    // Unknown or missing fields, or a first rest without a group: the learned choice.
    EXPECT_EQ(Choose({Line("a", "IT", "u t1"), Line("b", "IT", "t1")}, 1), 1);
    settings_["TECH_FIELD"] = "Unknown";
    EXPECT_EQ(Choose({Line("a", "BU", "t1"), Line("b", "IT", "t1")}, 0), 0);
    settings_.erase("TECH_FIELD");
    EXPECT_EQ(Choose({Line("a", "BU", "t1"), Line("b", "IT", "t1")}), -1);
}

TEST(TextHelpers, InnerHyphensAndEndings) {
    EXPECT_EQ(is_inner_hyphen("e-mail", 1), 1);
    EXPECT_EQ(is_inner_hyphen("-a", 0), 0);
    EXPECT_EQ(is_inner_hyphen("a-", 1), 0);
    EXPECT_EQ(is_inner_hyphen("a -b", 2), 0);
    EXPECT_EQ(is_inner_hyphen("a--b", 1), 0);
    // A position beyond the text is answered with 0, so callers need not check it first.
    EXPECT_EQ(is_inner_hyphen("ab", 9), 0);
    EXPECT_EQ(ends_with("boxes", "es", 2), 0);
    // Only the first two characters of the suffix count, so the "x" of "esx" is not compared.
    EXPECT_EQ(ends_with("boxes", "esx", 2), 0);
    EXPECT_EQ(ends_with("box", "es", 2), 1);
    EXPECT_EQ(ends_with("x", "es", 2), 1);
}

}  // namespace
}  // namespace je
