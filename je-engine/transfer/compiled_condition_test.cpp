/*
 * Exercises the evaluator of compiled conditions with records built by hand, then the stored byte
 * form, the compiler's refusals, and finally agreement with the text evaluator on random input.
 * The fixtures own the tree while the state holds only a pointer to the condition table, so a test
 * changes the table in place and evaluates it again. A group is named by the index of its first
 * record, and its result is 1 when it holds, 0 when it fails and -1 when it is undetermined or
 * cannot be evaluated.
 */
#include "je-engine/transfer/compiled_condition.h"

#include <gtest/gtest.h>

#include <random>

#include "je-engine/transfer/condition_compiler.h"
#include "je-engine/transfer/condition_text.h"
#include "je-engine/transfer/transfer_test_support.h"

namespace je {
namespace {

using transfer_test::TreeFixture;

// Variable 1 is bound to a top node with pos "v" and variable 2 to its child with pos "n", so
// PosIs(1, "v", ...) and PosIs(2, "n", ...) are true terms and the swapped values are false ones.
class CompiledConditionTest : public ::testing::Test, public TreeFixture {
  protected:
    void SetUp() override {
        const int top = Top("kau", "v", 4);
        const int obj = Child(top, "obj", "hon", "n", 2);
        // Snap() follows every change to node features and comes before the next evaluation; the
        // memo test and RandomTree keep the same order.
        Snap();
        var_bind(Tree(), 0, "1", 'n', top, -1, -1, 0);
        var_bind(Tree(), 1, "2", 'n', obj, top, 0, 0);
        State().compiled = &table_;
    }
    // Appends without looking for an equal entry, so each call yields a new offset: on an empty
    // table "v" lands at 0, a second "v" at 2 and "n" at 4. Tests may replace the records freely
    // because the operand table is not cleared and older offsets stay valid.
    std::uint16_t Text2(const std::string& s) {
        const auto at = std::uint16_t(table_.feat2_name_tbl.size());
        table_.feat2_name_tbl.insert(table_.feat2_name_tbl.end(), s.begin(), s.end());
        table_.feat2_name_tbl.push_back('\0');
        return at;
    }
    // A term "owner.pos = literal".
    ConditionRecord PosIs(int owner, const std::string& value, int depth, int connector,
                          int negation = 0) {
        ConditionRecord r;
        r.depth = std::uint8_t(depth);
        r.negation = std::uint8_t(negation);
        r.owner = std::uint8_t(owner);
        // The 0x8000 bit marks the low bits as a built-in feature number, so these records need no
        // entry in feat1_name_tbl.
        r.leftFeature = kBuiltInFeature | 2;
        r.op = {'=', 0, 0};
        r.rightKind = kRightLiteral;
        r.right = Text2(value);
        r.connector = std::uint8_t(connector);
        return r;
    }
    int Group(int g = 0) { return tstr_cndchk_main(State(), g); }
    CompiledConditions table_;
};

TEST_F(CompiledConditionTest, DepthsConnectorsAndNegation) {
    // a & (b | c) with a true, b false, c true.
    table_.cndtbl2 = {PosIs(1, "v", 0, 1), PosIs(2, "v", 1, 2), PosIs(2, "n", 1, 0)};
    // Traced: 1 & (0 | 1) = 1. The depth column alone makes records 1 and 2 a parenthesised group.
    EXPECT_EQ(Group(), 1);
    // Only the record that opens the group carries the bit, yet it has to negate the whole of b |
    // c: 1 & !(0 | 1) = 0.
    table_.cndtbl2[1].negation = 1;  // a & !(b | c)
    EXPECT_EQ(Group(), 0);
    // (b) & a: a parenthesised term and a plain one must both hold.
    table_.cndtbl2 = {PosIs(2, "n", 1, 1), PosIs(1, "v", 0, 0)};
    EXPECT_EQ(Group(), 1);
    table_.cndtbl2[1] = PosIs(1, "n", 0, 0);
    EXPECT_EQ(Group(), 0);
    // An unknown connector makes the group false.
    table_.cndtbl2 = {PosIs(1, "v", 0, 7), PosIs(1, "v", 0, 0)};
    EXPECT_EQ(Group(), 0);
}

TEST_F(CompiledConditionTest, MemoIsConsultedForTheAnchorOnly) {
    table_.cndtbl2 = {PosIs(1, "n", 0, 0)};
    // Hand-built records have memo -1, meaning no slot; the test must assign one and size
    // logic_val_tbl to match.
    table_.cndtbl2[0].memo = 0;
    table_.logic_val_tbl = {kMemoUnset};
    EXPECT_EQ(Group(), 0);
    EXPECT_EQ(table_.logic_val_tbl[0], kMemoFalse);
    // Remembered: even a value that now holds is not looked at again.
    State().Work(0).pos = "n";
    // The term is now true, so a result of 0 can come only from the remembered kMemoFalse.
    Snap();
    EXPECT_EQ(Group(), 0);
    table_.ResetMemo();
    EXPECT_EQ(Group(), 1);
    EXPECT_EQ(table_.logic_val_tbl[0], kMemoTrue);
    // Terms on other variables are written but never read back.
    table_.cndtbl2 = {PosIs(2, "v", 0, 0)};
    table_.cndtbl2[0].memo = 0;
    // The slot is preloaded with the opposite of the real answer: pos of variable 2 is "n", so a
    // result of 1 would show that the memo had been read.
    table_.logic_val_tbl = {kMemoTrue};
    EXPECT_EQ(Group(), 0);
}

TEST_F(CompiledConditionTest, GroupsAndRecordsOutOfRange) {
    // Record 2000 exists and ends its own group, so the -1 for group 2000 comes from the limit
    // kCompiledRecordsMax and not from the vector's size. Group 1999 is the last usable start and
    // consists of one true term.
    table_.cndtbl2.assign(2001, PosIs(1, "v", 0, 1));
    table_.cndtbl2[1999].connector = 0;
    table_.cndtbl2[2000].connector = 0;
    EXPECT_EQ(Group(1999), 1);
    EXPECT_EQ(Group(2000), -1);
    EXPECT_EQ(Group(-1), -1);
    EXPECT_EQ(Group(5000), -1);
    // The connector promises a further record, so evaluation would run past the end of the table;
    // that must give -1, not the value of the terms read so far.
    table_.cndtbl2 = {PosIs(1, "v", 0, 1)};  // no last record
    EXPECT_EQ(Group(), -1);
    // Nine nested groups are more than the evaluator keeps.
    table_.cndtbl2 = {PosIs(1, "v", 9, 0)};
    EXPECT_EQ(Group(), -1);
}

// Variable 7 is never bound. Existence tests still give a definite answer for it, 1 for "!?" and 0
// for "?", which is the behaviour the compiler's separator records build on.
TEST_F(CompiledConditionTest, ExistenceOnAnUnboundVariableHolds) {
    ConditionRecord r;
    r.owner = 7;
    r.leftFeature = kBuiltInFeature | 2;
    r.op = {'!', '?', 0};
    table_.cndtbl2 = {r};
    EXPECT_EQ(Group(), 1);
    table_.cndtbl2[0].op = {'?', 0, 0};
    EXPECT_EQ(Group(), 0);
    table_.cndtbl2[0].rightKind = kRightLiteral;  // an existence test takes no operand
    EXPECT_EQ(Group(), 0);
    // A comparison without its operand makes the whole group undetermined.
    table_.cndtbl2[0] = PosIs(1, "v", 0, 0);
    // The variable is bound and its feature is present, so the missing operand alone turns the
    // result from 1 into -1.
    table_.cndtbl2[0].rightKind = kRightNone;
    EXPECT_EQ(Group(), -1);
}

TEST_F(CompiledConditionTest, StoredRecordsAreCheckedAgainstTheirTables) {
    table_.cndtbl2 = {PosIs(1, "v", 0, 1), PosIs(2, "n", 1, 0)};
    table_.cndtbl2[0].memo = 0;
    table_.logic_val_tbl = {kMemoUnset};
    std::vector<std::uint8_t> bytes;
    cndtbl2_write(table_.cndtbl2, bytes);
    ASSERT_EQ(bytes.size(), 32u);
    CompiledConditions read;
    // The name table and memo must be in place before reading, because the records are checked
    // against them while they are read.
    read.feat2_name_tbl = table_.feat2_name_tbl;
    read.logic_val_tbl = table_.logic_val_tbl;
    std::string error;
    ASSERT_TRUE(cndtbl2_read(bytes.data(), bytes.size(), read, error)) << error;
    EXPECT_EQ(read.cndtbl2[1].right, table_.cndtbl2[1].right);
    EXPECT_EQ(read.cndtbl2[0].memo, 0);

    // Each entry overwrites one byte within the first 16-byte record of a fresh copy, so just one
    // field is wrong at a time. The reason labels a failing case in the test output and is not
    // compared with the error text.
    const struct {
        std::size_t at;
        std::uint8_t value;
        const char* reason;
    } damage[] = {
        {13, 5, "memo"},        // memo index 5 of a one-entry memo
        {10, 0x7F, "operand"},  // operand offset past the table
        {4, 0x80 | 0x7F, "built-in"},
        {6, '~', "operator"},
    };
    for (const auto& d : damage) {
        auto bad = bytes;
        bad[d.at] = d.value;
        EXPECT_FALSE(cndtbl2_read(bad.data(), bad.size(), read, error)) << d.reason;
        // The earlier successful read left two records here, so this also shows that a refused
        // read discards what the table held.
        EXPECT_TRUE(read.cndtbl2.empty());
    }
    // 17 bytes is one whole record and one byte over; the buffer holds 32, so the size alone
    // causes the refusal.
    EXPECT_FALSE(cndtbl2_read(bytes.data(), 17, read, error));
}

TEST_F(CompiledConditionTest, CompilerRefusesWhatRecordsCannotSay) {
    // Each text meets a different refusal: a variable that is not a number, two features without a
    // compiled form, ten nested groups where 8 are allowed, and an existence test of a set
    // expression.
    for (const char* text : {"a.pos=\"v\"", "1.kyokigo>(x)", "1.sw.WNsyn=\"x\"",
                             "((((((((((1.pos=\"v\"))))))))))", "1.sem^2.sem?"}) {
        CompiledConditions before = table_;
        EXPECT_THROW(condition_compile(text, table_), ConditionCompileError) << text;
        EXPECT_EQ(table_.cndtbl2.size(), before.cndtbl2.size());
    }
    // The refused texts added no records, so this condition starts at 0. It takes three records,
    // the last two at depth 1, and evaluates as 1 & (0 | 1).
    const int g = condition_compile("1.pos=\"v\"&(2.pos=\"x\"|2.pos=\"n\")", table_);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(Group(g), 1);
    const int h = condition_compile("1.swnum>\"3\"", table_);
    // A literal compared with a numeric feature is stored as a number operand, not as text.
    EXPECT_EQ(table_.cndtbl2[std::size_t(h)].rightKind, kRightNumber);
    EXPECT_EQ(Group(h), 1);
    std::string error;
    EXPECT_TRUE(cndtbl2_check(table_, error)) << error;
}

// Random trees and conditions: the compiled form answers as the text does.
class CompiledMatchesText : public ::testing::Test, public TreeFixture {
  protected:
    // The fixed seed makes a failure repeatable with the same build. The distributions and the
    // order of the two recursive calls in Formula are left to the implementation, so another
    // toolchain may draw other cases.
    std::mt19937 random_{79};
    // The vector must not be empty, as size() - 1 would wrap. The result refers into the argument,
    // so with a braced list it has to be copied within the same full expression, as the callers
    // do.
    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(random_)];
    }
    bool Coin() { return std::uniform_int_distribution<int>(0, 1)(random_) == 1; }

    // Builds a chain of three nodes, top, obj and det, bound to variables 1, 2 and 3. Variable 4
    // stays unbound, so atoms on it cover missing variables.
    void RandomTree() {
        tree_clear(Tree(), Area());
        const int top = Top("kau");
        const int obj = Child(top, "obj", "hon");
        const int det = Child(obj, Pick<std::string>({"det", "adj", "sent"}), "sono");
        for (int n : {top, obj, det}) {
            NodeFeatures& f = State().Work(n);
            f.pos = Pick<std::string>({"v", "n", "nx", "d"});
            f.sw = Pick<std::string>({"hon", "kau", "xon", ""});
            f.swnum = std::uint8_t(std::uniform_int_distribution<int>(0, 6)(random_));
            f.swcnt = std::uint8_t(std::uniform_int_distribution<int>(0, 3)(random_));
            f.number = Pick<std::string>({"s", "p", "d", ""});
            f.gender = Pick<std::string>({"m", "f", "d", ""});
            f.fuzoku = Pick<std::string>({"", "wa", "ga"});
            f.tw = Pick<std::string>({"", "book\tn\n", "buy\tvt,x\n"});
            std::string sem;
            for (const char* s : {"hum", "anim", "a", "b", "c"})
                if (Coin()) sem += sem.empty() ? s : std::string(" ") + s;
            // Each value is drawn with probability one half, so about one node in 32 has no sem
            // property at all, which the existence atoms need.
            if (!sem.empty()) Prop(n, "sem", sem.c_str());
            if (Coin()) Prop(n, "nu", Coin() ? "d" : "a");
            if (Coin()) Prop(n, "pmlvl", Coin() ? "1" : "3");
        }
        Snap();
        var_bind(Tree(), 0, "1", 'n', top, -1, -1, 0);
        var_bind(Tree(), 1, "2", 'n', obj, top, 0, 0);
        var_bind(Tree(), 2, "3", 'n', det, obj, 0, 0);
    }

    // Operands of '&' and '|' are joined without parentheses, so the text may group differently
    // from the recursion that made it. This does no harm, as both evaluators start from the same
    // text.
    std::string Formula(int depth) {
        // The atoms avoid forms the compiler refuses, since an exception would end the test.
        // Incomplete ones such as "1.pos=" and the empty term are kept on purpose to cover
        // undetermined results.
        static const std::vector<std::string> atoms = {"1.pos=\"v\"",
                                                       "2.pos=\"n*\"",
                                                       "1.sem>(hum)",
                                                       "2.sem<(a;b;c)",
                                                       "1.sem=(hum;anim)",
                                                       "3.sem!=(c)",
                                                       "1.swnum<\"5\"",
                                                       "2.swnum>1.swnum",
                                                       "1.swcnt=\"2\"",
                                                       "2.CHOKUGO!<\"4\"",
                                                       "1.number=\"s\"",
                                                       "2.gender!=\"f\"",
                                                       "1.sem?",
                                                       "2.sem!?",
                                                       "4.pos=\"v\"",
                                                       "4.sem!?",
                                                       "3.psn=\"3\"",
                                                       "1.flag=\"0\"",
                                                       "2.sw.head=\"on\"",
                                                       "1.sw.head!=(u;au)",
                                                       "1.sem^2.sem=(a)",
                                                       "1.sem+2.sem>(b)",
                                                       "2.fuzoku!>\"wa\"",
                                                       "1.pos=2.pos",
                                                       "1.sem=2.sem",
                                                       "3.nu=\"d\"",
                                                       "1.pmlvl>\"1\"",
                                                       "2.pmlvl!<1.swcnt",
                                                       "1.TW=\"book\"",
                                                       "2.Tpos=\"vt\"",
                                                       "2.TWinf=\"x\"",
                                                       "1.pos=",
                                                       "",
                                                       "1.foo=\"\"",
                                                       "1.sw=3.sw",
                                                       "3.sw!=\"\"",
                                                       "$DICT_X=\"on\"",
                                                       "$bb?",
                                                       "Func(a)",
                                                       "1.number!<\"d\"",
                                                       "1.sem!>3.sem",
                                                       "2.swnum=\"3\"",
                                                       "1.nu!"};
        // Beyond depth 3 only atoms are drawn, so a formula has at most 16 atoms and 4 nested
        // groups, within the limit of 8.
        const int choice = depth > 3 ? 0 : std::uniform_int_distribution<int>(0, 5)(random_);
        switch (choice) {
            case 1:
                return Formula(depth + 1) + "&" + Formula(depth + 1);
            case 2:
                return Formula(depth + 1) + "|" + Formula(depth + 1);
            case 3:
                return "(" + Formula(depth + 1) + ")";
            case 4:
                return "!(" + Formula(depth + 1) + ")";
            default:
                return Pick(atoms);
        }
    }
};

TEST_F(CompiledMatchesText, OnRandomTreesAndConditions) {
    CompiledConditions table;
    State().compiled = &table;
    std::vector<std::pair<std::string, int>> corpus;
    // A formula averages 7/3 atoms, so 400 of them take roughly 930 records plus separators, which
    // fits the 2000 the shared table allows.
    for (int i = 0; i < 400; ++i) {
        const std::string text = Formula(0);
        corpus.emplace_back(text, condition_compile(text, table));
    }
    std::string error;
    ASSERT_TRUE(cndtbl2_check(table, error)) << error;
    int seen[3] = {0, 0, 0};
    for (int tree = 0; tree < 40; ++tree) {
        RandomTree();
        for (const auto& [text, group] : corpus) {
            // Slots filled on the previous tree would otherwise answer for the new one.
            table.ResetMemo();
            const int expected = tcond_or(State(), text);
            ASSERT_EQ(tstr_cndchk_main(State(), group), expected) << text;
            // Shifts the results -1, 0 and 1 to the indexes 0, 1 and 2.
            ++seen[expected + 1];
        }
    }
    // The corpus reaches every result.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

}  // namespace
}  // namespace je
