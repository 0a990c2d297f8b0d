/*
 * Pins the routines that cut a rule's text into head words and context conditions, through tables
 * of inputs with their expected outputs. The first two tests take the pieces one at a time, heads
 * and then conditions; the third runs kyoki_rule_split over whole rules, where those results must
 * land in the right slots. Inputs are written in UTF-8, converted to EUC-JP for the call and
 * converted back for the comparison, so a failure prints readable text.
 */
#include "je-engine/libs/cooccurrence/pair_conditions.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

std::string Slot(const std::optional<std::string>& slot) { return slot ? Utf8(*slot) : "-"; }

// する and くる alone keep the whole word and have classes of their own (ss, kk), while 勉強する gives up
// する and leaves the stem 勉強 with class s.
TEST(PairConditions, HeadWordsGiveStemAndClass) {
    const struct {
        const char* head;
        const char* conditions;
    } cases[] = {
        {"書く(5)|読む(5)", "書\t5k|読\t5m"},
        {"読む(5)|書く(5)", "書\t5k|読\t5m"},
        {"する(s)", "する\tss"},
        {"勉強する(s)", "勉強\ts"},
        {"勉強させる(s)", "勉強\ts"},
        {"くる(k)", "くる\tkk"},
        {"やってくる(k)", "やって\tk"},
        {"やって来る(k)", "やって来\tk"},
        {"食べる(1)", "食べ\t1"},
        {"食べさせる(1)", "食べ\t1"},
        {"話す(5)", "話\t5s"},
        {"待つ(5)", "待\t5t"},
        {"死ぬ(5)", "死\t5n"},
        {"遊ぶ(5)", "遊\t5b"},
        {"泳ぐ(5)", "泳\t5g"},
        {"取る(5)", "取\t5r"},
        {"買う(5)", "買\t5w"},
        {"書かせる(5)", "書\t5k"},
        {"高い(y)", "高\ty"},
        {"静か(d)", "静か\td"},
        {"書く (5) = write", "書\t5k"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(kyoki_head_cond_build(Euc(c.head))), c.conditions) << c.head;
    // One word without its letter refuses the entire head, even after a good alternative such as
    // 書く(5).
    for (const char* refused : {"書く", "書く()", "書く(x)", "書く(5)|読む"})
        EXPECT_THROW(kyoki_head_cond_build(Euc(refused)), PairConditionError) << refused;
}

TEST(PairConditions, ConditionPiecesLoseBlanksNotesAndStars) {
    const struct {
        const char* piece;
        const char* out;  // null: nothing
    } cases[] = {
        {" 雨 | 雪 ", "雨|雪"}, {"雪|*|雨", "雨|雪"}, {"*|雨", "雨"},     {"雨|*", "雨"},
        {"*", nullptr},         {"  \t", nullptr},    {"雨(note)", "雨"}, {"c|a|b", "a|b|c"},
    };
    for (const auto& c : cases) {
        std::string out;
        std::string note;
        EXPECT_EQ(kyoki_cond_normalize(Euc(c.piece), out, note), c.out != nullptr) << c.piece;
        if (c.out) {
            EXPECT_EQ(Utf8(out), c.out) << c.piece;
        }
    }
    std::string out;
    std::string note;
    kyoki_cond_normalize("x (obj) ", out, note);
    EXPECT_EQ(note, "obj");
}

TEST(PairConditions, RulesSplitIntoTheSlotsOfAPairRecord) {
    // A braced first part naming TOINF, its conditions last piece first.
    PairConditions split = kyoki_rule_split(
        "bun_setsuzoku", Euc("in order to; {する(s)=(TOINF);彼|私;本;*} ; 行く(5)"));
    EXPECT_EQ(split.form, 3);
    EXPECT_EQ(Slot(split.slots[0]), "する\tss");
    // The last piece, "*", normalizes to nothing and takes no slot, so 本 fills slot 1 and 彼|私 slot
    // 2.
    EXPECT_EQ(Slot(split.slots[1]), "本");
    EXPECT_EQ(Slot(split.slots[2]), "私|彼");  // in EUC-JP byte order
    EXPECT_EQ(Slot(split.slots[3]), "-");
    EXPECT_EQ(Slot(split.slots[6]), "行\t5k");
    EXPECT_EQ(Slot(split.slots[7]), "-");

    // Seven pieces keep the last five; "[" ends the conditions.
    split = kyoki_rule_split("bun_setsuzoku", Euc("while; 書く(5); {読む(5);a;b;c;d;e;f;g[h;i}"));
    EXPECT_EQ(split.form, 0);
    EXPECT_EQ(Slot(split.slots[0]), "書\t5k");
    EXPECT_EQ(Slot(split.slots[1]), "-");
    EXPECT_EQ(Slot(split.slots[6]), "読\t5m");
    const char* kept[] = {"g", "f", "e", "d", "c"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Slot(split.slots[7 + i]), kept[i]);

    // A function-word expression: its first part up to "=" is the before
    // condition; an unbraced second part ends at its ";".
    split = kyoki_rule_split("meishi_kinou_yogen", Euc("about(P); 話|本=; 言う(5); 雨; 雪"));
    EXPECT_EQ(Slot(split.slots[0]), "-");
    EXPECT_EQ(Slot(split.slots[1]), "本|話");
    EXPECT_EQ(Slot(split.slots[6]), "言\t5w");
    EXPECT_EQ(Slot(split.slots[7]), "-");

    // The rule needs an expression and two head parts, and each head word its conjugation letter;
    // braces around the only part do not make up for the missing one.
    for (const char* refused : {"no parts", "e; {書く(5)}", "e; 書く(5)", "e; 書く(5); 読む"})
        EXPECT_THROW(kyoki_rule_split("bun_setsuzoku", Euc(refused)), PairConditionError)
            << refused;
}

}  // namespace
}  // namespace je
