/*
 * Runs commands in sequence against one LocalVariables and one LvarScope, so the outcome of a row
 * depends on what earlier rows stored. A second test fills both tables to their limits and expects
 * the next bind to fail.
 */
#include "je-engine/structure/local_variables.h"

#include <gtest/gtest.h>

namespace je {
namespace {

TEST(LocalVariables, Commands) {
    LocalVariables vars;
    LvarScope scope;
    // "a" twice keeps one variable holding the later position.
    EXPECT_TRUE(vars.lvar_bind_position("ap;", 2, scope));
    EXPECT_TRUE(vars.lvar_bind_position("ap;", 5, scope));
    EXPECT_EQ(vars.NumericValue("p", scope), 5);
    // 39 characters is the longest value accepted, 40 the first one refused.
    const std::string v39(39, 'x'), v40(40, 'x');
    // The order of rows matters: s is created as "abc", survives "zzz", becomes "def" through 'c'
    // and then matches "d*". The row "et;s" fails because t holds "only".
    const struct {
        const char* text;
        bool result;
    } strings[] = {
        {"ap;\"x\"", false},                          // a numeric variable has the name
        {"as;\"abc\"", true},  {"as;\"zzz\"", true},  // exists: unchanged
        {"es;\"abc\"", true},  {"cs;\"def\"", true},  // overwritten
        {"es;\"d*\"", true},   {"bt;\"\"", false},   {"bt;\"only\"", true}, {"et;s", false},
        {"e\"only\";t", true}, {"xs;\"q\"", false},  {"as\"q\"", false},
    };
    for (const auto& c : strings)
        EXPECT_EQ(vars.lvar_string_command(c.text, scope), c.result) << c.text;
    EXPECT_TRUE(vars.lvar_string_command("bl;\"" + v39 + "\"", scope));
    EXPECT_FALSE(vars.lvar_string_command("bm;\"" + v40 + "\"", scope));
    // The scope's records go when its counts are restored.
    const LvarScope saved = scope;
    EXPECT_TRUE(vars.lvar_bind_position("bq;", 1, scope));
    EXPECT_EQ(vars.NumericValue("q", scope), 1);
    // The array slot still holds q, but the restored head and count no longer reach it.
    scope = saved;
    EXPECT_EQ(vars.NumericValue("q", scope), -1);
    EXPECT_FALSE(vars.lvar_bind_position("bt;", 1, scope));  // t is a scoped string
}

TEST(LocalVariables, TablesFill) {
    LocalVariables vars;
    LvarScope scope;
    // The names must differ, since 'b' refuses a name that the scope already has.
    for (int i = 0; i < kScopedVariables; ++i)
        ASSERT_TRUE(vars.lvar_bind_position("bv" + std::to_string(i) + ";", 0, scope));
    EXPECT_FALSE(vars.lvar_bind_position("bmore;", 0, scope));
    // The run-wide table has its own limit and still accepts entries when the scoped one is full.
    for (int i = 0; i < kRunVariables; ++i)
        ASSERT_TRUE(vars.lvar_bind_position("ar" + std::to_string(i) + ";", 0, scope));
    EXPECT_FALSE(vars.lvar_bind_position("amore;", 0, scope));
}

}  // namespace
}  // namespace je
