/*
 * Checks rule_compile by compiling rule texts into a block, decoding the block with
 * rule_program_to_text and comparing the outcome with the text that went in. Small name tables
 * serve both directions: Numbers turns a name into its position and Tables turns a position back
 * into the name, so the two must read the same vectors. Decoded joins the steps and hands out the
 * compiler's result code for the fault cases. One test looks at the stored word list through
 * ReadRuleProgram, and the last one feeds in 300 random rules.
 */
#include "je-engine/transfer-rules/rule_compile.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "je-engine/transfer-rules/rule_program.h"
#include "je-engine/transfer-rules/rule_program_text.h"

namespace je {
namespace {

const std::vector<std::string> kArcs = {"root", "subj", "obj", "adv", "npp", "det", "tto"};
// Names the tests use but this table lacks, such as "mystery" and "other", get -1 from Find and so
// exercise the written-out form.
const std::vector<std::string> kProperties = {"pos", "voi", "TW", "tns", "sem"};
// Entries 0-15 kind 0, 16-31 kind 1.
const std::vector<std::string> kActions = {"tw", "pos", "sw", "", "", "", "",   "",    "",       "",
                                           "",   "",    "",   "", "", "", "sv", "svo", "passive"};

// Empty slots are gaps in the numbering and are skipped, so an empty name gives -1 and not the
// first gap, 3 in kActions. "sv" gives 16 there, which is kind 1, number 0.
int Find(const std::vector<std::string>& table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].empty() && table[i] == name) return static_cast<int>(i);
    return -1;
}

RuleNameNumbers Numbers() {
    RuleNameNumbers names;
    names.arc = [](std::string_view n) { return Find(kArcs, n); };
    names.property = [](std::string_view n) { return Find(kProperties, n); };
    names.action = [](std::string_view n) { return Find(kActions, n); };
    return names;
}

RuleNameTables Tables() {
    RuleNameTables names;
    auto lookup = [](const std::vector<std::string>& table) {
        // The lambda keeps a reference to the table and returns pointers into its strings, so the
        // table must outlive the lookups; the constant vectors above do. A gap gives an empty
        // string, a number past the end gives null.
        return [&table](std::size_t n) { return n < table.size() ? table[n].c_str() : nullptr; };
    };
    names.arc = lookup(kArcs);
    names.property = lookup(kProperties);
    names.action = lookup(kActions);
    return names;
}

// The text a block decodes to; brackets stand for the part marks.
std::string Decoded(std::string_view text, int* result = nullptr) {
    std::string block;
    const int r = rule_compile(text, Numbers(), block);
    if (result != nullptr) *result = r;
    // A failed compile gives an empty text, which equals none of the rule texts, so the round-trip
    // tests fail on it without looking at the result code.
    if (r != 0) return "";
    std::string out = rule_program_to_text(block, Tables());
    for (char& c : out) c = c == '\x81' ? '[' : c == '\x82' ? ']' : c;
    return out;
}

TEST(RuleCompile, TextsDecodeToThemselves) {
    const char* texts[] = {
        "1=#/[][]",
        "1(subj_2 obj_3)=1(subj_2 tto_3)/[2:2.pos=\"n\":][setf(1;(voi;\"pass\"));]",
        "2(?subj_<1(det_3))=#//[1:1.voi!=\"act\"&3.sem?:][mcpf(1;3);]",
        "1(!*adv_2 +npp*_$3)=#/&[$pos<\"v\"|$tns>(past):][call(check me);]",
        "1(obj_>2)%[]",
        "#%%[1:1.voi?:]",
        "1=#/#[][modf(1;(TW;(eat\ndine\n)));apnp($;(pos;\"x\"));modvpat(1;\"passive\");]",
        "1=#/[][setpar(2);delp(1;sw);modvpat(2;\"unlisted\");delf(1;(mystery;\"y\"));]",
        "1(subj_2(obj_3(adv_4)) det_5)=#/[][]{1=#/[][]}",
    };
    for (const char* text : texts) EXPECT_EQ(Decoded(text), text);
}

TEST(RuleCompile, SharedTargetWordsOneTableEntry) {
    std::string block;
    // "eat" stands in both commands, the second time after "dine". The list must hold it once,
    // with the words in order of first appearance.
    ASSERT_EQ(
        rule_compile("1=#/[][setf(1;(TW;(eat\n)));modf(2;(TW;(dine\neat\n)));]", Numbers(), block),
        0);
    EXPECT_EQ(ReadRuleProgram(block).words, (std::vector<std::string>{"eat", "dine"}));
}

TEST(RuleCompile, FaultsAndLimits) {
    for (const char* text : {
             "16=#/[][]",                       // node number above 15
             "1(subj_2)))))))))))))))=#/[][]",  // more closes than groups
             "1(verb_2)=#/[][]",                // unknown arc name
             "1=#/[][setf(1;(pos;\"x\"))]",     // a command without ";"
             "1=#/[2:2.pos=\"x\"",              // no "]"
             "1=#%[]",                          // "%" with a target
             "1=#/[][jump(1);]",
         }) {
        int result = 0;
        Decoded(text, &result);
        EXPECT_EQ(result, -1) << text;
    }
    // Fifteen ")" after one node.
    std::string deep = "1";
    // The brackets balance here, fifteen opened and fifteen closed, unlike the case above with too
    // many closes, so the -1 has to come from a limit.
    for (int i = 0; i < 15; ++i) deep += "(subj_2";
    deep += std::string(15, ')') + "=#/[][]";
    int result = 0;
    Decoded(deep, &result);
    EXPECT_EQ(result, -1);
    // A code past 4096 bytes.
    std::string many;
    // One such rule takes at least 9 bytes: a 4-byte head, 4 for the source pattern and 1 for "#".
    // 600 of them make 5400, well past 4096.
    for (int i = 0; i < 600; ++i) many += "1(subj_2)=#/[][]";
    Decoded(many, &result);
    EXPECT_EQ(result, 1);
}

// Rules made at random from the notation's pieces decode to the text they
// were written as.
TEST(RuleCompile, GeneratedRulesRoundTrip) {
    // The fixed seed lets a given build draw the same texts on every run, so a failure can be
    // repeated.
    std::mt19937 random(81);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    // The lambda receives itself as `self` in order to recurse, and needs the written return type
    // because it calls itself before its first return.
    auto tree = [&](auto& self, int depth, int& next) -> std::string {
        // Arcs stop at depth 2, so a tree has at most 1 + 2 + 4 = 7 nodes. Source and target share
        // the counter, which starts at 1, so node numbers reach 14 at most and a pattern stays at
        // 19 bytes or fewer.
        std::string out = std::to_string(next++ % 16);
        const int arcs = depth < 2 ? pick(3) : 0;
        for (int i = 0; i < arcs; ++i) {
            out += i == 0 ? "(" : " ";
            // The length 4 is needed because the literal begins with NUL. Drawing that NUL means
            // "no mark", and the next line takes it off again.
            out += std::string("\0!?+", 4).substr(pick(4), 1);
            if (out.back() == '\0') out.pop_back();
            if (pick(4) == 0) out += "*";
            out += kArcs[1 + pick(6)];
            if (pick(4) == 0) out += "*";
            out += "_";
            out += std::string("\0<>$", 4).substr(pick(4), 1);
            if (out.back() == '\0') out.pop_back();
            out += self(self, depth + 1, next);
        }
        if (arcs > 0) out += ")";
        return out;
    };
    auto value = [&] {
        const std::string words[] = {"a", "b c", "dd"};
        return pick(2) ? "\"" + words[pick(3)] + "\"" : "(" + words[pick(3)] + ")";
    };
    auto condition = [&] {
        std::string out;
        const int groups = pick(3);
        for (int g = 0; g < groups; ++g) {
            const bool current = pick(3) == 0;
            const int node = pick(16);
            if (!current) out += std::to_string(node) + ":";
            const int terms = 1 + pick(2);
            for (int t = 0; t < terms; ++t) {
                out += current ? "$" : std::to_string(node) + ".";
                out += pick(5) ? kProperties[pick(5) == 2 ? 0 : pick(2)] : "other";
                if (pick(3) == 0) out += "!";
                const char op = "=?<>"[pick(4)];
                out += op;
                if (op != '?') out += value();
                // "&" or "|" joins a term to the next one; ":" ends the group after its last term.
                out += t + 1 < terms ? (pick(2) ? "&" : "|") : ":";
            }
        }
        return out;
    };
    auto actions = [&] {
        std::string out;
        const int count = pick(3);
        for (int i = 0; i < count; ++i) {
            switch (pick(4)) {
                case 0:
                    out += std::string(pick(2) ? "setf(" : "modf(") + std::to_string(pick(15)) +
                           ";(pos;" + value() + "));";
                    break;
                case 1:
                    out += "modf(1;(TW;(w" + std::to_string(pick(5)) + "\n)));";
                    break;
                case 2:
                    out +=
                        "scpp(" + std::to_string(pick(16)) + ";" + std::to_string(pick(16)) + ");";
                    break;
                default:
                    out += "call(f" + std::to_string(pick(9)) + ");";
            }
        }
        return out;
    };
    const char* kinds[] = {"/", "//", "/&", "/#"};
    for (int n = 0; n < 300; ++n) {
        int next = 1;
        std::string text;
        text += tree(tree, 0, next);
        // About one rule in five is a "%" or "%%" rule, which has neither target nor action part;
        // the others draw one of the four "=" kinds.
        if (pick(5) == 0) {
            text += pick(2) ? "%" : "%%";
            text += "[" + condition() + "]";
        } else {
            text += "=";
            text += pick(4) == 0 ? "#" : tree(tree, 0, next);
            text += kinds[pick(4)];
            text += "[" + condition() + "][" + actions() + "]";
        }
        EXPECT_EQ(Decoded(text), text);
    }
}

}  // namespace
}  // namespace je
