/*
 * Compiles short rule texts and compares the result with an expected tree or error number. A
 * recursive reader turns the code bytes back into nested text, starting from the node at offset 0,
 * so a case states its structure in one line. Failing rules are checked through the number inside
 * the message text. Several limits are tested from both sides, with the largest accepted size and
 * the first refused one.
 */
#include "je-engine/rules/pyacc.h"

#include <gtest/gtest.h>

#include <string>

#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/packed_text.h"

namespace {

// The compiled code written back as a tree, e.g. if(or(and(a,b),c),x;,-).
class CodeReader {
  public:
    explicit CodeReader(const std::vector<std::uint8_t>& code) : code_(code) {}

    // Offsets count from behind the two length bytes, hence the + 2. Children are read by
    // recursion, so a wrong offset shows up as a wrong tree or a "?".
    std::string at(std::size_t offset) const {
        const std::uint8_t* node = code_.data() + 2 + offset;
        auto off = [&](int i) { return get_be16(node + 1 + 2 * i); };
        switch (node[0]) {
            case 1:
                // An if node is a tag and three 2-byte offsets, 7 bytes in all, and its condition
                // must follow directly: for the node at 0 the first offset has to be 7. An else
                // offset of 0 can stand for "no else" because offset 0 is the root, which is no
                // node's child.
                EXPECT_EQ(off(0), offset + 7);
                return "if(" + at(off(0)) + "," + at(off(1)) + "," + (off(2) ? at(off(2)) : "-") +
                       ")";
            case 7:
                EXPECT_EQ(off(0), offset + 5);
                return "seq(" + at(off(0)) + "," + at(off(1)) + ")";
            case 3:
                return "and(" + at(off(0)) + "," + at(off(1)) + ")";
            case 4:
                return "or(" + at(off(0)) + "," + at(off(1)) + ")";
            case 5:
            case 6: {
                std::size_t length = node[1];
                const std::uint8_t* text = node + 2;
                // A length byte of 0xFF announces a 2-byte length behind it, so the text starts
                // two bytes later. A 499-byte text has the length bytes FF 01 F3.
                if (length == 0xFF) {
                    length = get_be16(node + 2);
                    text += 2;
                }
                // The closing ';' is not in the stored text; adding it here tells actions from
                // operands in the tree.
                return std::string(reinterpret_cast<const char*>(text), length) +
                       (node[0] == 6 ? ";" : "");
            }
            default:
                return "?";
        }
    }

  private:
    const std::vector<std::uint8_t>& code_;
};

// Returns the error message in place of the tree, so an unexpected failure shows its reason in the
// failed comparison.
std::string Compile(const std::string& rule) {
    std::vector<std::uint8_t> code;
    std::string message;
    const int length = pyacc_compile(rule.c_str(), code, message);
    if (length < 0) return message;
    EXPECT_EQ(static_cast<std::size_t>(length), code.size());
    EXPECT_EQ(get_be16(code.data()), code.size());
    return CodeReader(code).at(0);
}

// The number of the error a rule text gives, or 0.
int ErrorOf(const std::string& rule) {
    std::vector<std::uint8_t> code;
    std::string message;
    if (pyacc_compile(rule.c_str(), code, message) >= 0) return 0;
    // std::stoi stops at the first non-digit, so "No.106] Syntax" gives 106.
    return std::stoi(message.substr(message.find("No.") + 3));
}

// A balanced condition of `operands` operands.
std::string Balanced(int operands) {
    // Halving keeps the nesting low: 76 operands need 7 levels of parentheses, so the operand
    // count is tested without running into the depth error 600.
    if (operands == 1) return "a";
    return "(" + Balanced(operands / 2) + "&" + Balanced(operands - operands / 2) + ")";
}

}  // namespace

TEST(Pyacc, CompilesConditionsAndStatements) {
    struct Case {
        std::string rule, tree;
    } cases[] = {
        {"if (a&b|c) then x;", "if(or(and(a,b),c),x;,-)"},
        {"if (a|b&c) then x;", "if(or(a,and(b,c)),x;,-)"},
        {"if (a&b&c) then x;", "if(and(a,and(b,c)),x;,-)"},
        {"if ((a|b)&c) then x;", "if(and(or(a,b),c),x;,-)"},
        {"if ( *.fk<(ha;mo*) ) then x;", "if(*.fk<(ha;mo*),x;,-)"},
        {"a; b;c;", "seq(a;,seq(b;,c;))"},
        {"if (p) then {a; b;} else c;", "if(p,seq(a;,b;),c;)"},
        {"if (p) then a; else_if (q) then b; else_if (r) then c; else d;",
         "if(p,a;,if(q,b;,if(r,c;,d;)))"},
        {"if (w1) then { act1; } else { if (w2) then act2; }", "if(w1,act1;,if(w2,act2;,-))"},
        {"if (p) then a; z;", "seq(if(p,a;,-),z;)"},
        {"f(x; y) ;", "f(x; y);"},
        {"say \"a;b\";", "say \"a;b\";"},
        {"\"q;", "\"q;"},
    };
    // The trees fix that & binds tighter than |, that chains nest to the right, and that a ';'
    // inside parentheses or closed quotes does not end an action.
    for (const auto& c : cases) EXPECT_EQ(Compile(c.rule), c.tree) << c.rule;
    EXPECT_EQ(Compile("if (" + std::string(499, 'o') + ") then x;"),
              "if(" + std::string(499, 'o') + ",x;,-)");
}

TEST(Pyacc, ErrorNumbers) {
    struct Case {
        std::string rule;
        int error;
    } cases[] = {
        {"if (a) if (b) then x;", 101},
        {"then x;", 102},
        {"else x;", 103},
        {"x; else_if (a) then y;", 103},
        {"if (a) x;", 104},
        {"x; ", 105},
        {"if (a) then ", 105},
        {"if (a) then {}", 105},
        {"if () then x;", 106},
        {"if (a&) then x;", 107},
        {"if (a|&b) then x;", 107},
        {"if (a)b) then x;", 104},
        {"f(" + std::string(97, 'x') + ");", 108},
        {std::string(280, 'x') + ";", 108},
        {"x; ;", 109},
        {"if (a)", 110},
        {"if a then x;", 201},
        {"if (a then x;", 202},
        {"if (a) then { x;", 202},
        {"x", 301},
        {"f(a) b;", 301},
        {"x \"abc;", 501},
        {"if (" + std::string(500, 'o') + ") then x;", 601},
        {"if (" + std::string(12000, 'o') + ") then x;", 603},
        {"if (" + Balanced(76) + ") then x;", 602},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.rule), c.error) << c.rule.substr(0, 60);
    std::string deep = "a";
    // Thirty levels but only 31 operands, so depth and not the operand count causes the error.
    for (int i = 0; i < 30; ++i) deep = "a&(" + deep + ")";
    EXPECT_EQ(ErrorOf("if (" + deep + ") then x;"), 600);
    // With "f(" and ")" this action is 99 characters long; one more x gives error 108 above.
    EXPECT_EQ(ErrorOf("f(" + std::string(96, 'x') + ");"), 0);
    EXPECT_EQ(ErrorOf("if (" + Balanced(75) + ") then x;"), 0);
}

TEST(Pyacc, MessagesNameTheError) {
    std::vector<std::uint8_t> code;
    std::string message;
    EXPECT_EQ(pyacc_compile("if () then x;", code, message), -1);
    EXPECT_EQ(message, EucText("*** pyacc [Error No.106] Syntax Error [()を検出した。]"));
    // A failed compile leaves no partial code behind.
    EXPECT_TRUE(code.empty());
    EXPECT_THROW(pyacc_syntax_error(2, 202), PyaccSyntaxError);
}
