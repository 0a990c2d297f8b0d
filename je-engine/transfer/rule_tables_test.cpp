/*
 * Exercises the rule tables with GoogleTest, from cutting condition and pattern texts into rows to
 * working out which variable takes over a deleted one. The fixture gives every test its own
 * tables, joined to verbose diagnostics that print into a temporary file, so a test can check both
 * the rows and the messages. Most tests run small literal texts through one function and compare
 * the outcome with rows written out by hand. Order matters where one table feeds another: an
 * element row refers to the condition table, so conditions have to be cut first.
 */
#include "je-engine/transfer/rule_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace je {
namespace {

// Captures what the tables print in verbose mode.
class TablesFixture : public ::testing::Test {
  protected:
    // The tables keep a bare pointer to diagnostics_, and diagnostics_ one to out_, so both are
    // set before the allocation, which may already print.
    void SetUp() override {
        out_ = std::tmpfile();
        diagnostics_.verbose = 1;
        diagnostics_.out = out_;
        tables_.diagnostics = &diagnostics_;
        ASSERT_EQ(ptn_tables_alloc(tables_), 0);
    }
    void TearDown() override { std::fclose(out_); }
    // Returns everything printed since the file was last emptied, not just the text since the
    // previous call. The flush and rewind are required by C stdio between writing and reading one
    // stream; reading on to EOF leaves the position at the end, so later messages are appended.
    std::string Printed() {
        std::fflush(out_);
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    std::vector<std::string> Names(const PatternTable& table) {
        std::vector<std::string> names;
        for (const auto& row : table.rows) names.push_back(row.label);
        return names;
    }
    std::FILE* out_ = nullptr;
    RuleDiagnostics diagnostics_;
    PatternRuleTables tables_;
};

TEST_F(TablesFixture, ConditionTextsCutIntoRows) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> rows;
        const char* message;  // printed, or "" for nothing
    };
    // An escaped colon stays in the value without its backslash. Text that cannot be a name is
    // joined to the value before it with a message, as "xyz" is, and so is WK once a numbered row
    // has begun. Leading text without a name becomes INFO, and the last colon may be left out.
    const std::vector<Case> cases = {
        {"3:abc\\:def:5:x:", {{"3", "abc:def"}, {"5", "x"}}, ""},
        {"5:abc:xyz:", {{"5", "abc:xyz"}}, "Illegal ':'"},
        {"WK:foo:3:bar:", {{"WK", "foo"}, {"3", "bar"}}, ""},
        {"3:bar:WK:foo:", {{"3", "bar:WK:foo"}}, "Illegal ':'"},
        {"$x:WK:foo:", {{"$", "$x"}, {"WK", "foo"}}, "WK ("},
        {"pos=n:1:adj", {{"INFO", "pos=n"}, {"1", "adj"}}, ""},
        {"1::", {}, "format error"},
        {"1:x:", {{"1", "x"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reopening with "w+" empties the file, so the check for no output sees only this case's
        // messages.
        std::freopen(nullptr, "w+", out_);
        // The result is 0 even for texts that break the notation; those show up only in the rows
        // and the message.
        EXPECT_EQ(tmkcndtbl(tables_, c.text), 0);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const auto& row : tables_.conditions.rows) rows.emplace_back(row.name, row.value);
        EXPECT_EQ(rows, c.rows);
        const std::string printed = Printed();
        if (*c.message == '\0')
            EXPECT_EQ(printed, "");
        else
            EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    }
}

TEST_F(TablesFixture, ConditionLimits) {
    // A value over 2000 bytes is dropped, the rest kept.
    tmkcndtbl(tables_, "1:" + std::string(2001, 'a') + ":2:b:");
    ASSERT_EQ(tables_.conditions.rows.size(), 1u);
    EXPECT_EQ(tables_.conditions.rows[0].name, "2");
    EXPECT_TRUE(tables_.conditions.damaged);
    EXPECT_NE(Printed().find("2001 > uloglen=2000"), std::string::npos);
    // More items than the table holds make the rule unusable.
    std::string many;
    // Repeated names are not merged: the 60 items count separately against 50 rows.
    for (int i = 0; i < 60; ++i) many += "1:x:";
    EXPECT_EQ(prepare_pattern_rule(tables_, "v_1", "#", many), 1);
    EXPECT_TRUE(tables_.conditions.full);
    // A short condition on the same tables succeeds again, so the full state must not outlive its
    // rule.
    EXPECT_EQ(prepare_pattern_rule(tables_, "v_1", "#", "1:x:"), 0);
}

TEST_F(TablesFixture, ElementRows) {
    struct Case {
        const char* element;
        const char* name;
        char kind;
        const char* variable;
        char mark;
    };
    const Case cases[] = {
        {"*12_4", "*12", 'w', "4", ' '},  {"*ab_4", "*ab", 'v', "4", ' '},
        {"ab*_4", "ab*", 'v', "4", ' '},  {"ab_4", "ab", 'c', "4", ' '},
        {"!obj_2", "obj", 'c', "2", '!'}, {"?subj_3", "subj", 'c', "3", '?'},
        {"1", " ", ' ', "1", ' '},
    };
    // Makes variable 4 the name of condition row 0. The cases with _4 must therefore get condition
    // 0, and the others -1, for no condition.
    tmkcndtbl(tables_, "4:x:");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        PatternElement row;
        EXPECT_EQ(ptntbl_element(tables_, c.element, row), 0);
        EXPECT_EQ(row.label, c.name);
        EXPECT_EQ(row.arcMode, c.kind);
        EXPECT_EQ(row.name, c.variable);
        EXPECT_EQ(row.nodeMode, c.mark);
        EXPECT_EQ(row.condition, std::string(c.variable) == "4" ? 0 : -1);
    }
    PatternElement row;
    // The variable field holds three bytes with its NUL, so "12" fits and "123" does not. Likewise
    // the 20-letter name below would need 21 bytes where 20 exist.
    EXPECT_EQ(ptntbl_element(tables_, "obj_123", row), 1);
    EXPECT_NE(Printed().find("ptntbl varname error"), std::string::npos);
    EXPECT_EQ(ptntbl_element(tables_, std::string(20, 'n') + "_2", row), 1);
}

TEST_F(TablesFixture, PatternTableSizes) {
    // Parentheses count as rows.
    std::string pattern = "v_1";
    for (int i = 0; i < 16; ++i) pattern += "(n_2)";  // 1 + 48 = 49 rows
    PatternTable table;
    EXPECT_EQ(ptntbl(tables_, pattern, table), 0);
    EXPECT_EQ(table.rows.size(), 49u);
    // Reaching the limit already counts as overflow, so 49 rows are the most a pattern can use.
    EXPECT_EQ(ptntbl(tables_, pattern + " a_3", table), 1);  // exactly 50
    EXPECT_NE(Printed().find("Pattern Table Overflow! ( 50 > pttblen=50 )"), std::string::npos);
}

TEST_F(TablesFixture, HashTargetDropsDeletedRows) {
    // With "#" the target is derived from the source minus its '!' elements. Parentheses left with
    // nothing between them go too, so only "v" remains here, while adj_3 keeps its pair below.
    ASSERT_EQ(build_pattern_tables(tables_, "v_1(!n_2)", "#"), 0);
    EXPECT_EQ(Names(tables_.target), std::vector<std::string>{"v"});
    ASSERT_EQ(build_pattern_tables(tables_, "v_1(!n_2 adj_3)", "#"), 0);
    EXPECT_EQ(Names(tables_.target), (std::vector<std::string>{"v", "(", "adj", ")"}));
}

TEST_F(TablesFixture, OptionalMarksAndLinks) {
    ASSERT_EQ(prepare_pattern_rule(tables_, "v_1(?obj_2(det_3 !adj_4) subj_5)",
                                   "v_1(obj_2(det_3) ?subj_5)", ""),
              0);
    // Parentheses take up indexes: det is row 4 in both tables, but subj is row 7 in the source
    // and row 6 in the target.
    const auto& src = tables_.source.rows;
    // v ( obj ( det adj ) subj )
    EXPECT_EQ(src[2].nodeMode, '?');
    EXPECT_EQ(src[4].nodeMode, '&');  // det inside the optional obj's group
    EXPECT_EQ(src[5].nodeMode, '!');  // a deleted member stays deleted
    const auto& tgt = tables_.target.rows;
    EXPECT_EQ(tgt[2].nodeMode, '?');  // copied from the source
    EXPECT_EQ(tgt[4].nodeMode, '&');
    // det keeps its name and parent obj: unchanged; adj is deleted; subj's
    // parent is the same but the first two rows are never examined.
    EXPECT_EQ(src[4].target, 0);
    EXPECT_EQ(tgt[4].target, 0);
    // A deleted row also carries 0, so 0 alone does not show that the target has the row.
    EXPECT_EQ(src[5].target, 0);
    EXPECT_EQ(src[0].target, -1);
    EXPECT_EQ(src[7].target, 0);
    // A row moved to another parent is changed.
    ASSERT_EQ(prepare_pattern_rule(tables_, "v_1(obj_2(det_3))", "v_1(obj_2 det_3)", ""), 0);
    EXPECT_EQ(tables_.source.rows[4].target, -1);
}

TEST_F(TablesFixture, RowsPackToTheirStoredForm) {
    PatternElement row;
    ASSERT_EQ(ptntbl_element(tables_, "?subj*_12", row), 0);
    row.target = -1;
    const std::string bytes = pattern_element_pack(row);
    ASSERT_EQ(bytes.size(), kPatternElementBytes);
    // The explicit lengths keep the embedded NULs in the expected strings; without them the
    // comparison would stop at the first one.
    EXPECT_EQ(bytes.substr(0, 6), std::string("subj*\0", 6));
    EXPECT_EQ(bytes[20], 'v');
    EXPECT_EQ(bytes.substr(21, 3), std::string("12\0", 3));
    EXPECT_EQ(bytes[24], '?');
    // The last four bytes are the target value -1 set above, all ones in two's complement.
    EXPECT_EQ(bytes.substr(26, 8), std::string("\x01\0\0\0\xff\xff\xff\xff", 8));
    const PatternElement back = pattern_element_unpack(bytes);
    EXPECT_EQ(pattern_element_pack(back), bytes);
}

TEST_F(TablesFixture, DeleteListEntryiables) {
    struct Case {
        const char* source;
        const char* target;
        std::vector<std::string> records;  // variable direction value
    };
    // Two sources of the same shape can differ by element names alone: obj_2 over det_3 passes to
    // its parent, "2<1", but npp_2 over n_3 to its child, "2>3". When 2 and 3 both go, 3 is
    // recorded with 1, the nearest ancestor that survives. A '$' mark gives a record without a
    // replacement, and a replaced root takes the target's root variable, "1*3".
    const std::vector<Case> cases = {
        {"v_1(obj_2)", "#", {}},
        {"v_1(obj_2(det_3))", "v_1(det_3)", {"2<1"}},
        {"v_1(obj_$2)", "v_1", {"2$"}},
        {"v_1(npp_2(n_3))", "v_1(n_3)", {"2>3"}},
        {"v_1(npp_2(!n_3))", "v_1", {"2<1", "3<1"}},
        {"v_1(advp_2(n_3))", "v_1(n_3)", {"2>3"}},
        {"1(x_2)", "v_3(x_2)", {"1*3"}},
        {"v_1(obj_<2(n_<3))", "v_1", {"2<1", "3<1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " = " + c.target);
        // The list is rebuilt on each call; records left from the previous case would break the
        // comparison.
        map_deleted_vars(tables_, "w", c.source, c.target);
        std::vector<std::string> records;
        for (const auto& r : tables_.deleted)
            records.push_back(r.deleted + r.takePlace + r.replacement);
        EXPECT_EQ(records, c.records);
    }
    // A marked variable the target keeps is reported, not recorded.
    map_deleted_vars(tables_, "w", "v_1(obj_<2)", "v_1(obj_2)");
    EXPECT_TRUE(tables_.deleted.empty());
    EXPECT_NE(Printed().find("[w] Strange patterns (2 is NOT deleted) : v_1(obj_<2)=v_1(obj_2)"),
              std::string::npos);
}

TEST(PatternVars, FoundOnlyAfterTheirMarks) {
    std::vector<std::string> found;
    PatternVar var;
    // Digits count as a variable at the start of the text or after '_' and an optional mark, so
    // the 2 in "n2_3" is skipped. Resuming at var.end moves the search past the variable just
    // found.
    for (std::size_t at = 0; next_pattern_var("12(n2_3 a_<4 b_$5 c_>6)", at, var); at = var.end)
        found.push_back(var.name + (var.mark ? std::string(1, var.mark) : ""));
    EXPECT_EQ(found, (std::vector<std::string>{"12", "3", "4<", "5$", "6>"}));
    std::string source = "v_1(a_<4 b_$5 c_>6)";
    strip_var_markers(source);
    EXPECT_EQ(source, "v_1(a_4 b_5 c_6)");
}

}  // namespace
}  // namespace je
