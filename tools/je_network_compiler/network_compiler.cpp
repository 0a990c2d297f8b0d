#include "tools/je_network_compiler/network_compiler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "je-engine/structure/action_context.h"
#include "je-engine/structure/state_conditions.h"
#include "platform/win32/codepage.h"
#include "tools/je_network_compiler/dependency_program_compiler.h"

namespace je_network_compiler {
namespace {

struct SourceState {
    std::string name;
    std::uint8_t type = 0;
    std::vector<std::string> arcs;  // bare names, or patterns in quotes
    std::string pushed;             // network of a push
    std::string successor;          // empty: the next choice
    std::uint8_t cut = 0;
    bool consume = false;
    bool alternative = false;            // continues the choice above
    std::vector<std::string> condition;  // the words after "if"
    std::string when, after;             // the builder's condition texts
    std::vector<std::string> actions;    // the builder's action commands
    std::string where;
};

struct SourceNetwork {
    std::string name;
    std::vector<SourceState> states;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw CompileError(where + ": " + what);
}

std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) Fail(where, "unterminated pattern");
            if (close == i + 1) Fail(where, "empty pattern");
            words.push_back(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            // A bare word runs to a blank or '#' outside quotes and brackets,
            // so that when[...] and {...} hold conditions and commands whole.
            std::size_t end = i;
            int depth = 0;
            bool quoted = false;
            for (; end < line.size(); ++end) {
                const char c = line[end];
                if (c == '"') quoted = !quoted;
                if (quoted) continue;
                if (c == '[' || c == '{') ++depth;
                if (c == ']' || c == '}') --depth;
                if (depth == 0 && (c == ' ' || c == '\t' || c == '#')) break;
            }
            if (quoted || depth != 0) Fail(where, "unclosed text or bracket");
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

bool Bracketed(const std::string& w, const char* open, char close) {
    return w.rfind(open, 0) == 0 && w.size() > std::strlen(open) && w.back() == close;
}

// Words that end a state's arcs or its "if" condition.
bool IsOption(const std::string& w) {
    return w == "t" || w == "->" || w == "stop" || w == "if" || w.rfind("cut=", 0) == 0 ||
           w.rfind("when[", 0) == 0 || w.rfind("after[", 0) == 0 || w.rfind("{", 0) == 0;
}

// An action command, checked against what the builder's tables hold.
void CheckCommand(const SourceState& s, const std::string& c) {
    if (c.size() < 3 || c[0] < 'a' || c[0] > 'o' || c[1] != '(' || c.back() != ')')
        Fail(s.where, "an action is a letter a-o and (operands): " + c);
    const auto args = je::SplitTopLevel(std::string_view(c).substr(2, c.size() - 3), ';');
    std::string literal;
    if (c[0] == 'b' && (args.size() != 3 ||
                        (je::QuotedLiteral(args[2], literal) && literal.size() > je::kArcLabelMax)))
        Fail(s.where, "b(CHILD;PARENT;LABEL) with a label of at most 9 characters: " + c);
    if (c[0] == 'a') {
        if (args.size() != 2) Fail(s.where, "a(REGISTER;SOURCE): " + c);
        const std::size_t limit =
            !args[0].empty() && args[0][0] == '#' ? je::kTextRegisterMax : je::kNodeTextMax;
        if (je::QuotedLiteral(args[1], literal) && literal.size() > limit)
            Fail(s.where, "literal wider than its register or node field: " + c);
    }
    if (c[0] == 'c' || c[0] == 'd' || c[0] == 'o') {
        // Each literal of the modification list must fit a node field.
        for (std::size_t q = c.find('"'); q != std::string::npos; q = c.find('"', q + 1)) {
            const std::size_t close = c.find('"', q + 1);
            if (close == std::string::npos) Fail(s.where, "unterminated literal: " + c);
            if (close - q - 1 > je::kNodeTextMax)
                Fail(s.where, "literal wider than a node field: " + c);
            q = close;
        }
    }
}

void ParseOption(SourceState& s, std::vector<std::string>::const_iterator& it,
                 std::vector<std::string>::const_iterator end) {
    const std::string& w = *it;
    if (w == "t") {
        s.consume = true;
    } else if (w == "stop") {
        s.cut = 3;
    } else if (w == "cut=all") {
        s.cut = 1;
    } else if (w.rfind("cut=", 0) == 0) {
        const std::string n = w.substr(4);
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(n) < 1 || std::stoi(n) > 15)
            Fail(s.where, "a cut takes 1 to 15 choice points: " + w);
        s.cut = std::uint8_t(2 | std::stoi(n) << 4);
    } else if (Bracketed(w, "when[", ']')) {
        s.when = w.substr(5, w.size() - 6);
    } else if (Bracketed(w, "after[", ']')) {
        s.after = w.substr(6, w.size() - 7);
    } else if (Bracketed(w, "{", '}')) {
        for (std::string_view c :
             je::SplitTopLevel(std::string_view(w).substr(1, w.size() - 2), ' ')) {
            if (c.empty()) continue;
            CheckCommand(s, std::string(c));
            s.actions.emplace_back(c);
        }
        if (s.actions.empty()) Fail(s.where, "empty action list");
    } else if (w == "if") {
        while (it + 1 != end && *(it + 1) != "->" && !IsOption(*(it + 1)))
            s.condition.push_back(*++it);
        if (s.condition.empty()) Fail(s.where, "'if' without a condition");
    } else if (w == "->") {
        if (++it == end) Fail(s.where, "'->' without a state");
        s.successor = *it;
    } else {
        Fail(s.where, "unknown word: " + w);
    }
}

std::vector<SourceNetwork> Parse(const std::string& file, const std::string& text) {
    std::vector<SourceNetwork> nets;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = file + ":" + std::to_string(number);
        std::vector<std::string> words = Words(line, where);
        if (words.empty()) continue;
        if (words[0] == "network") {
            if (words.size() != 2) Fail(where, "network takes one name");
            if (words[1].size() >= je::kNetNameSize) Fail(where, "network name too long");
            nets.push_back({words[1], {}});
            continue;
        }
        if (nets.empty()) Fail(where, "state outside a network");
        SourceState s;
        s.where = where;
        std::size_t at = 0;
        if (words[0] == "|") {
            if (nets.back().states.empty()) Fail(where, "alternative without a choice");
            s.alternative = true;
            at = 1;
        }
        if (words.size() < at + 2) Fail(where, "a state needs a name and a kind");
        s.name = words[at];
        const std::string& kind = words[at + 1];
        auto it = words.cbegin() + std::ptrdiff_t(at + 2);
        if (kind == "pos" || kind == "surf") {
            s.type = kind == "pos" ? je::kNetPosTest : je::kNetSurfaceTest;
            for (; it != words.cend() && !IsOption(*it); ++it) s.arcs.push_back(*it);
            if (s.arcs.empty()) Fail(where, "a word test needs arcs");
        } else if (kind == "push") {
            s.type = je::kNetPush;
            if (it == words.cend()) Fail(where, "push needs a network");
            s.pushed = *it++;
        } else if (kind == "jump") {
            s.type = je::kNetJump;
        } else if (kind == "pop") {
            s.type = je::kNetPop;
        } else {
            Fail(where, "unknown state kind: " + kind);
        }
        for (; it != words.cend(); ++it) ParseOption(s, it, words.cend());
        if (s.consume && s.type != je::kNetPosTest && s.type != je::kNetSurfaceTest)
            Fail(where, "only a word test consumes");
        nets.back().states.push_back(std::move(s));
    }
    return nets;
}

class Bytes {
  public:
    std::vector<std::uint8_t> data;
    void U8(std::uint32_t v) { data.push_back(std::uint8_t(v)); }
    void U16(std::uint32_t v) { U8(v), U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v), U16(v >> 16); }
    void Text(std::string_view t) {
        data.insert(data.end(), t.begin(), t.end());
        U8(0);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
};

void Header(Bytes& out, std::uint32_t sections, std::size_t size) {
    out.data.assign(size, 0);
    std::copy(std::begin(je::kCnetVersion), std::end(je::kCnetVersion), out.data.begin());
    out.Put32(16, 1);
    out.Put32(20, sections);
}

// A condition: ["not"] TERM {("and" | "or") TERM}, joined from the left.
// TERM:
//   next.pos=V, next.sw=V, prev.pos=V, prev.sw=V  some following or preceding
//       word has it ("!=" none has);
//   OPERAND=V,...  OPERAND!=V,...  equal / differs (more values: any of /
//       none of); OPERAND<V, OPERAND!<V  the value list contains V or not;
//   OPERAND=@OPERAND  compared with another operand's value;
//   OPERAND=bits:N, OPERAND!=bits:N  its first byte shares a bit with N
//       (1-255) or none;
//   OPERAND=[chars], OPERAND!=[chars]  its first byte is one of them or not;
//   OPERAND? is present, !OPERAND? absent;
//   [!]any>[CONDITION], [!]any<[CONDITION], [!]here[CONDITION]  the condition
//       holds at some following, some preceding, or the current word (its
//       features read through the properties; neighbour and variable terms
//       inside are false);
//   let:a:NAME, let:b:NAME, str:L:NAME="value", str:e:X~Y  local variables;
//   in:X;Y  X matches one of Y's alternatives ("a|b" or "a+b").
// OPERAND: [+N: | -N: | last:]FEATURE (a word near the tested one),
// var:NAME.FEATURE (the word a numeric variable holds), $NAME (a setting).
// V is a bare category name or a "pattern".
struct Operand {
    int cls = 0;  // 0 a word, 2 a numeric variable, 3 a setting
    int selector = 0, distance = 0;
    int feature = -1;
    std::string name;
};

struct Term {
    bool neighbour = false;
    int kind = 0;
    bool expected = true;
    Operand left;
    enum class Value { kNone, kList, kMask, kChars, kOperand } form = Value::kNone;
    std::vector<std::string> values;
    int mask = 0;
    std::string chars;
    Operand right;
    std::string command;           // the text of a variable command (kinds 11-13)
    std::vector<std::string> sub;  // the words of a quantified sub-condition
};

bool IsPattern(const std::string& v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

const char* const kNeighbours[] = {"next.pos", "next.sw", "prev.pos", "prev.sw"};
const char* const kQuantifiers[] = {"any>[", "any<[", "here["};

Operand ParseOperand(const SourceState& s, std::string word) {
    Operand op;
    auto feature = [&](const std::string& name) {
        op.feature = je::NetFeatureIndex(name);
        if (op.feature < 0) Fail(s.where, "unknown feature " + name);
    };
    if (word.rfind("var:", 0) == 0) {
        const std::size_t dot = word.find('.');
        if (dot == std::string::npos || dot == 4 || dot > 4 + 30)
            Fail(s.where, "var:NAME.FEATURE: " + word);
        op.cls = 2;
        op.name = word.substr(4, dot - 4);
        feature(word.substr(dot + 1));
        return op;
    }
    if (word.rfind("$", 0) == 0) {
        if (word.size() < 2) Fail(s.where, "a setting needs a name");
        op.cls = 3;
        op.name = word.substr(1);
        return op;
    }
    if (word.rfind("last:", 0) == 0) {
        op.selector = 3;
        word = word.substr(5);
    } else if ((word[0] == '+' || word[0] == '-') && word.size() > 2 && word[1] >= '1' &&
               word[1] <= '9' && word[2] == ':') {
        op.selector = word[0] == '+' ? 1 : 2;
        op.distance = word[1] - '0';
        word = word.substr(3);
    }
    feature(word);
    return op;
}

Term ParseTerm(const SourceState& s, std::string word) {
    Term t;
    // let:a:NAME, let:b:NAME bind the position; str:L:NAME="value" (L one of
    // a-d) sets a string; str:e:X~Y matches X against the pattern Y.
    if (word.rfind("let:", 0) == 0 || word.rfind("str:", 0) == 0) {
        const bool let = word[0] == 'l';
        if (word.size() < 7 || word[5] != ':') Fail(s.where, "bad variable command " + word);
        const char letter = word[4];
        std::string rest = word.substr(6);
        t.kind = let ? 11 : 12;
        if (let) {
            if ((letter != 'a' && letter != 'b') || rest.size() > 30)
                Fail(s.where, "bad binding " + word);
            t.command = std::string(1, letter) + rest + ";";
        } else if (letter == 'e') {
            const std::size_t tilde = rest.find('~');
            if (tilde == std::string::npos) Fail(s.where, "str:e needs X~Y: " + word);
            t.command = "e" + rest.substr(0, tilde) + ";" + rest.substr(tilde + 1);
        } else {
            const std::size_t eq = rest.find('=');
            if (letter < 'a' || letter > 'd' || eq == std::string::npos || eq == 0 || eq > 30)
                Fail(s.where, "bad string command " + word);
            const std::string value = rest.substr(eq + 1);
            if (!IsPattern(value) || value.size() < 3 || value.size() - 2 > je::kVariableValueMax)
                Fail(s.where, "a string value is 1 to 39 characters in quotes: " + word);
            t.command = std::string(1, letter) + rest.substr(0, eq) + ";" + value;
        }
        return t;
    }
    if (word.rfind("in:", 0) == 0) {
        const std::string rest = word.substr(3);
        const std::size_t semi = rest.find(';');
        if (semi == std::string::npos || semi == 0 || semi + 1 == rest.size())
            Fail(s.where, "in:X;Y: " + word);
        t.kind = 13;
        t.command = rest;
        return t;
    }
    {
        std::string w = word;
        const bool negated = !w.empty() && w[0] == '!';
        if (negated) w = w.substr(1);
        for (int k = 0; k < 3; ++k) {
            const std::string prefix = kQuantifiers[k];
            if (w.rfind(prefix, 0) != 0) continue;
            if (w.back() != ']' || w.size() == prefix.size() + 1)
                Fail(s.where, "a quantifier holds a condition in [...]: " + word);
            t.kind = 8 + k;
            t.expected = !negated;
            t.sub = Words(w.substr(prefix.size(), w.size() - prefix.size() - 1), s.where);
            if (t.sub.empty()) Fail(s.where, "empty quantified condition");
            return t;
        }
    }
    for (int k = 0; k < 4; ++k) {
        const std::string prefix = kNeighbours[k];
        if (word.rfind(prefix + "=", 0) == 0 || word.rfind(prefix + "!=", 0) == 0) {
            t.neighbour = true;
            t.kind = k;
            t.expected = word[prefix.size()] == '=';
            t.values.push_back(word.substr(prefix.size() + (t.expected ? 1 : 2)));
            if (t.values[0].empty()) Fail(s.where, "no value in " + word);
            return t;
        }
    }
    if (word.back() == '?') {
        const bool absent = word[0] == '!';
        t.left = ParseOperand(s, word.substr(absent ? 1 : 0, word.size() - (absent ? 2 : 1)));
        t.kind = absent ? 0 : 7;
        return t;
    }
    const std::size_t op = word.find_first_of("=<");
    if (op == std::string::npos || op == 0) Fail(s.where, "bad term " + word);
    const bool differs = word[op - 1] == '!';
    const bool contains = word[op] == '<';
    t.left = ParseOperand(s, word.substr(0, differs ? op - 1 : op));
    const std::string rest = word.substr(op + 1);
    if (rest.empty()) Fail(s.where, "no value in " + word);
    if (rest[0] == '@') {
        t.form = Term::Value::kOperand;
        t.right = ParseOperand(s, rest.substr(1));
        t.kind = contains ? (differs ? 5 : 3) : (differs ? 2 : 1);
        return t;
    }
    if (!contains && rest.rfind("bits:", 0) == 0) {
        const std::string n = rest.substr(5);
        if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(n) < 1 || std::stoi(n) > 255)
            Fail(s.where, "a bit mask is bits:1 to bits:255: " + word);
        t.form = Term::Value::kMask;
        t.mask = std::stoi(n);
        t.kind = differs ? 2 : 1;
        return t;
    }
    if (!contains && rest[0] == '[') {
        if (rest.back() != ']' || rest.size() < 4 || rest.size() - 2 > 63)
            Fail(s.where, "a character set holds 2 to 63 characters: " + word);
        t.form = Term::Value::kChars;
        t.chars = rest.substr(1, rest.size() - 2);
        t.kind = differs ? 6 : 4;
        return t;
    }
    t.form = Term::Value::kList;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t comma = rest.find(',', start);
        if (comma == std::string::npos) comma = rest.size();
        if (comma == start) Fail(s.where, "empty value in " + word);
        t.values.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    if (t.values.size() > 63) Fail(s.where, "too many values in " + word);
    if (contains) {
        if (t.values.size() != 1) Fail(s.where, "'<' takes one value: " + word);
        t.kind = differs ? 5 : 3;
    } else {
        t.kind = t.values.size() == 1 ? (differs ? 2 : 1) : (differs ? 6 : 4);
    }
    return t;
}

bool CodeValues(const Term& t) { return t.left.feature >= 0 && t.left.feature <= 1; }

// Bare values that become category codes.
std::vector<std::string> CategoryWords(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words) {
        if (w == "and" || w == "or" || w == "not") continue;
        try {
            SourceState dummy;
            const Term t = ParseTerm(dummy, w);
            if (!t.sub.empty())
                for (const std::string& v : CategoryWords(t.sub)) out.push_back(v);
            if (t.neighbour || (t.form == Term::Value::kList && CodeValues(t)))
                for (const std::string& v : t.values)
                    if (!IsPattern(v)) out.push_back(v);
        } catch (const CompileError&) {
        }
    }
    return out;
}

void EmitOperand(Bytes& pool, const Operand& op, bool value_part) {
    const std::uint32_t feature = op.feature < 0 ? 0xFFFF : std::uint32_t(op.feature);
    if (op.cls == 0) {
        pool.U8(std::uint32_t(op.selector << 4 | op.distance));
    } else if (op.cls == 2) {
        pool.U8(value_part ? 0xC0 : 0x80);
        pool.Text(op.name);
    } else {
        pool.U8(value_part ? 0xE0 : 0xC0);
        pool.U8(0);
        pool.Text(op.name);
    }
    pool.U8(feature >> 8);
    pool.U8(feature & 0xFF);
}

// A feature-test record in the condition pool; its offset.
std::size_t EmitFeatureTest(const SourceState& s, const Term& t,
                            const std::map<std::string, std::int16_t>& codes, Bytes& pool) {
    const std::size_t record = pool.data.size();
    if (record > 0xFFFF) Fail(s.where, "condition pool full");
    pool.U8(std::uint32_t(t.kind));
    pool.U8(0);
    EmitOperand(pool, t.left, false);
    if (t.form == Term::Value::kNone) return record;
    const std::size_t distance = pool.data.size() - record - 1;
    if (distance > 255) Fail(s.where, "operand too long");
    pool.data[record + 1] = std::uint8_t(distance);
    switch (t.form) {
        case Term::Value::kOperand:
            EmitOperand(pool, t.right, true);
            break;
        case Term::Value::kMask:
            pool.U8(0x81);
            pool.U8(std::uint32_t(t.mask));
            break;
        case Term::Value::kChars:
            pool.U8(std::uint32_t(0x80 | t.chars.size()));
            pool.data.insert(pool.data.end(), t.chars.begin(), t.chars.end());
            break;
        default:
            pool.U8(std::uint32_t(0x40 | t.values.size()));
            for (const std::string& v : t.values) {
                if (!IsPattern(v) && CodeValues(t)) {
                    const auto code = std::uint16_t(codes.at(v));
                    pool.U8(0);
                    pool.U8(code >> 8);
                    pool.U8(code & 0xFF);
                } else {
                    const std::string p = IsPattern(v) ? v.substr(1, v.size() - 2) : v;
                    if (p.size() > 255) Fail(s.where, "value too long");
                    pool.U8(1);
                    pool.U8(std::uint32_t(p.size()));
                    pool.Text(p);
                }
            }
    }
    return record;
}

void Patch16(std::vector<std::uint8_t>& tree, std::size_t at, std::size_t value,
             const SourceState& s) {
    if (value > 0xFFFF) Fail(s.where, "condition too large");
    tree[at] = std::uint8_t(value >> 8), tree[at + 1] = std::uint8_t(value);
}

// Appends a condition to the tree; offsets count from the tree's start (the
// root of the state's condition).
void EmitCondition(const SourceState& s, std::vector<std::string> words,
                   const std::map<std::string, std::int16_t>& codes, Bytes& pool,
                   std::vector<std::uint8_t>& tree, int depth) {
    if (depth > 8) Fail(s.where, "quantifiers nested too deep");
    if (words.empty() || words.size() % 2 == 0)
        Fail(s.where, "a condition is terms joined by and/or");
    std::vector<Term> terms;
    std::vector<bool> ors;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i % 2) {
            if (words[i] != "and" && words[i] != "or")
                Fail(s.where, "expected and/or: " + words[i]);
            ors.push_back(words[i] == "or");
        } else {
            terms.push_back(ParseTerm(s, words[i]));
        }
    }
    auto emit_term = [&](const Term& t) {
        if (!t.sub.empty()) {
            const std::size_t at = tree.size();
            tree.insert(tree.end(), {std::uint8_t(0x80 | (t.expected ? 0x10 : 0) | t.kind), 0, 0});
            Patch16(tree, at + 1, tree.size(), s);
            EmitCondition(s, t.sub, codes, pool, tree, depth + 1);
        } else if (!t.command.empty()) {
            tree.push_back(std::uint8_t(0x90 | t.kind));
            tree.insert(tree.end(), t.command.begin(), t.command.end());
            tree.push_back(0);
        } else if (t.neighbour) {
            tree.push_back(std::uint8_t(0x80 | (t.expected ? 0x10 : 0) | t.kind));
            const std::string& v = t.values[0];
            if (IsPattern(v)) {
                const std::string p = v.substr(1, v.size() - 2);
                tree.push_back(1);
                tree.push_back(std::uint8_t(std::min<std::size_t>(p.size(), 255)));
                tree.insert(tree.end(), p.begin(), p.end());
                tree.push_back(0);
            } else {
                const auto code = std::uint16_t(codes.at(v));
                tree.insert(tree.end(), {0, std::uint8_t(code >> 8), std::uint8_t(code)});
            }
        } else {
            const std::size_t record = EmitFeatureTest(s, t, codes, pool);
            tree.insert(tree.end(), {0xC0, std::uint8_t(record >> 8), std::uint8_t(record)});
        }
    };
    // Left-joined: the root joins everything before the last term with it.
    auto emit = [&](auto&& self, std::size_t last) -> void {
        if (last == 0) return emit_term(terms[0]);
        const std::size_t at = tree.size();
        tree.insert(tree.end(), {std::uint8_t(ors[last - 1] ? 0x50 : 0x40), 0, 0, 0, 0});
        Patch16(tree, at + 1, tree.size(), s);
        self(self, last - 1);
        Patch16(tree, at + 3, tree.size(), s);
        emit_term(terms[last]);
    };
    emit(emit, terms.size() - 1);
}

std::vector<std::uint8_t> CompileCondition(const SourceState& s,
                                           const std::map<std::string, std::int16_t>& codes,
                                           Bytes& pool) {
    std::vector<std::string> words = s.condition;
    bool negate = false;
    if (words[0] == "not") negate = true, words.erase(words.begin());
    std::vector<std::uint8_t> tree;
    EmitCondition(s, words, codes, pool, tree, 0);
    if (negate) tree[0] |= 0x20;
    return tree;
}

// Sources are UTF-8; the engine compares EUC-JP texts.
std::string Euc(const std::string& utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict));
}

}  // namespace

std::vector<std::string> PosNamesOfRegistrationRules(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string keyword, name;
        if (!(words >> keyword >> name) || keyword != "action") continue;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

CompiledFiles Compile(const std::vector<std::pair<std::string, std::string>>& named_sources,
                      const std::vector<std::string>& pos_names) {
    std::vector<SourceNetwork> nets;
    for (const auto& [name, text] : named_sources)
        for (SourceNetwork& n : Parse(name, Euc(text))) nets.push_back(std::move(n));

    // State numbers, network starts, categories.
    std::map<std::string, std::uint16_t> starts;
    std::vector<std::string> categories;
    std::map<std::string, std::int16_t> codes;
    for (const std::string& name : pos_names)
        if (codes.emplace(Euc(name), std::int16_t(categories.size())).second)
            categories.push_back(Euc(name));
    const bool fixed = !pos_names.empty();
    auto add_category = [&](const std::string& name, const SourceState& s) {
        if (codes.count(name)) return;
        if (fixed)
            Fail(s.where, "not a part of speech of the lattice: " +
                              Utf16ToUtf8(MultiByteToWide(20932, name)) +
                              " (quote it to test a surface)");
        codes.emplace(name, std::int16_t(categories.size()));
        categories.push_back(name);
    };
    std::size_t total = 0;
    for (const SourceNetwork& n : nets) {
        if (n.states.empty()) throw CompileError("network " + n.name + " has no states");
        if (!starts.emplace(n.name, std::uint16_t(total)).second)
            throw CompileError("network " + n.name + " defined twice");
        for (const SourceState& s : n.states) {
            for (const std::string& a : s.arcs)
                if (a[0] != '"') add_category(a, s);
            for (const std::string& a : CategoryWords(s.condition)) add_category(a, s);
        }
        total += n.states.size();
    }
    if (total + 1 > 0x7FFF) throw CompileError("too many states");
    if (categories.size() > 0x7FFF) throw CompileError("too many categories");

    Bytes pool, states, conditions, actions;
    conditions.U8(0);  // offset 0 stays unused
    actions.U8(0);
    pool.U8(0);  // offset 0 stays unused
    std::size_t base = 0;
    for (const SourceNetwork& n : nets) {
        std::map<std::string, std::uint16_t> local;
        for (std::size_t i = 0; i < n.states.size(); ++i)
            if (!local.emplace(n.states[i].name, std::uint16_t(base + i)).second)
                Fail(n.states[i].where, "state " + n.states[i].name + " defined twice");
        for (std::size_t i = 0; i < n.states.size(); ++i) {
            const SourceState& s = n.states[i];
            const bool next_alt = i + 1 < n.states.size() && n.states[i + 1].alternative;
            std::uint8_t mark = 0;
            if (s.alternative)
                mark = next_alt ? 2 : 3;
            else if (next_alt)
                mark = 1;
            std::int32_t successor = -1;
            if (!s.successor.empty()) {
                const auto found = local.find(s.successor);
                if (found == local.end())
                    Fail(s.where, "no state " + s.successor + " in network " + n.name);
                successor = found->second;
            } else if (s.type != je::kNetPop) {
                std::size_t after = i + 1;
                while (after < n.states.size() && n.states[after].alternative) ++after;
                if (after == n.states.size())
                    Fail(s.where, "state " + s.name + " has no successor");
                successor = std::int32_t(base + after);
            }
            const std::size_t name_at = pool.data.size();
            pool.Text(s.name);
            std::int32_t target = -1;
            if (s.type == je::kNetPush) {
                const auto found = starts.find(s.pushed);
                if (found == starts.end()) Fail(s.where, "no network " + s.pushed);
                target = found->second;
            } else if (!s.arcs.empty()) {
                target = std::int32_t(pool.data.size() - name_at);
                for (std::size_t a = 0; a < s.arcs.size(); ++a) {
                    const std::uint8_t last = a + 1 == s.arcs.size() ? 2 : 0;
                    const std::string& arc = s.arcs[a];
                    if (arc[0] == '"') {
                        const std::string pattern = arc.substr(1, arc.size() - 2);
                        pool.U8(1 | last);
                        pool.U8(std::uint8_t(std::min<std::size_t>(pattern.size(), 255)));
                        pool.Text(pattern);
                    } else {
                        const auto code = std::uint16_t(codes.at(arc));
                        pool.U8(last);
                        pool.U8(code >> 8);
                        pool.U8(code & 0xFF);
                    }
                }
                if (pool.data.size() - name_at > 0x7FFF) Fail(s.where, "arc list too long");
            }
            if (name_at > 0x7FFFFFFF) Fail(s.where, "text pool too large");
            states.U32(std::uint32_t(name_at));
            states.U16(std::uint32_t(target));
            std::int32_t condition = -1;
            if (!s.condition.empty()) {
                const std::size_t at = pool.data.size();
                const std::vector<std::uint8_t> tree = CompileCondition(s, codes, conditions);
                pool.data.insert(pool.data.end(), tree.begin(), tree.end());
                condition = std::int32_t(at - name_at);
                if (condition > 0x7FFF) Fail(s.where, "condition too far from its state");
            }
            states.U16(std::uint32_t(condition));
            auto relative_text = [&](const std::string& text) -> std::int32_t {
                if (text.empty()) return -1;
                const std::size_t at = pool.data.size() - name_at;
                if (at > 0x7FFF) Fail(s.where, "builder text too far from its state");
                pool.Text(text);
                return std::int32_t(at);
            };
            states.U16(std::uint32_t(relative_text(s.when)));
            states.U16(std::uint32_t(relative_text(s.after)));
            std::int32_t registers = -1;
            if (!s.actions.empty()) {
                registers = std::int32_t(pool.data.size() - name_at);
                if (registers > 0x7FFF) Fail(s.where, "action list too far from its state");
                for (std::size_t a = 0; a < s.actions.size(); ++a) {
                    const std::size_t text = actions.data.size();
                    if (text > 0xFFFFFF) Fail(s.where, "action text area full");
                    actions.Text(s.actions[a]);
                    pool.U8(std::uint32_t(text >> 16));
                    pool.U8(std::uint32_t(text >> 8));
                    pool.U8(std::uint32_t(text));
                    pool.U8(a + 1 == s.actions.size() ? 1 : 0);
                }
            }
            states.U16(std::uint32_t(registers));
            states.U16(std::uint32_t(successor));
            states.U8(s.cut);
            states.U8(mark);
            states.U8(s.type);
            states.U8(s.consume ? 't' : 0);
        }
        base += n.states.size();
    }
    // End-marker record.
    states.U32(0);
    for (int i = 0; i < 6; ++i) states.U16(0xFFFF);
    states.U8(0), states.U8(je::kEndStateMark), states.U8(0), states.U8(0);

    // Category hash: keys and names are the same texts.
    Bytes texts, entries;
    std::vector<std::int32_t> heads(je::kCategoryBuckets, -1);
    std::vector<std::int32_t> next(categories.size(), -1);
    for (std::size_t i = categories.size(); i-- > 0;) {
        const int b = je::CategoryBucket(categories[i]);
        next[i] = heads[std::size_t(b)];
        heads[std::size_t(b)] = std::int32_t(i);
    }
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::size_t at = texts.data.size();
        texts.Text(categories[i]);
        entries.U32(std::uint32_t(next[i]));
        entries.U16(0);
        entries.U16(std::uint32_t(categories[i].size()));
        entries.U16(std::uint32_t(i));
        entries.U16(0);
        entries.U32(std::uint32_t(at));
        entries.U32(std::uint32_t(at));
    }
    if (texts.data.empty()) texts.U8(0);
    Bytes buckets;
    for (std::int32_t h : heads) buckets.U32(std::uint32_t(h));
    Bytes networks;
    for (const SourceNetwork& n : nets) {
        const std::size_t at = networks.data.size();
        networks.data.resize(at + je::kNetEntrySize, 0);
        std::copy(n.name.begin(), n.name.end(), networks.data.begin() + std::ptrdiff_t(at));
        networks.data[at + 24] = std::uint8_t(starts[n.name]);
        networks.data[at + 25] = std::uint8_t(starts[n.name] >> 8);
    }

    Bytes out;
    Header(out, 8, je::kCnetHeaderSize);
    auto place = [&](const Bytes& section, std::size_t offset_field) {
        out.Put32(offset_field, std::uint32_t(out.data.size()));
        out.data.insert(out.data.end(), section.data.begin(), section.data.end());
    };
    place(states, 24);
    out.Put32(28, std::uint32_t(total + 1));
    place(pool, 32);
    place(texts, 40);
    place(buckets, 48);
    place(entries, 56);
    out.Put32(60, std::uint32_t(categories.size()));
    place(networks, 64);
    out.Put32(68, std::uint32_t(nets.size()));
    place(conditions, 72);
    place(actions, 80);

    return {std::move(out.data), WriteDependencyPrograms({})};
}

namespace {

std::string ListValue(const je::ConnectionNetwork& net, bool is_text, std::string_view text,
                      int code) {
    if (is_text) return "\"" + std::string(text) + "\"";
    return std::string(net.CategoryName(std::int16_t(code)));
}

// An operand item at `at`; `next` receives where it ends.
std::string ListOperand(std::string_view pool, std::size_t at, bool value_part, std::size_t& next,
                        int* feature = nullptr) {
    auto byte = [&](std::size_t a) {
        return a < pool.size() ? static_cast<unsigned char>(pool[a]) : 0;
    };
    const auto names = je::NetFeatureNames();
    auto feature_name = [&](std::size_t a) {
        const std::size_t f = std::size_t(byte(a) << 8 | byte(a + 1));
        if (feature) *feature = int(f);
        return f < names.size() ? std::string(names[f]) : std::string("?");
    };
    auto name_at = [&](std::size_t from) {
        const std::size_t end = std::min(pool.find('\0', from), pool.size());
        next = end + 3;
        return std::pair{std::string(pool.substr(std::min(from, pool.size()), end - from)),
                         end + 1};
    };
    const int first = byte(at);
    const int cls = first >> 6;
    if (cls == 0) {
        next = at + 3;
        std::string out;
        const int selector = (first >> 4) & 3;
        if (selector == 3) out += "last:";
        if (selector == 1 || selector == 2)
            out += (selector == 1 ? "+" : "-") + std::to_string(first & 0x0F) + ":";
        return out + feature_name(at + 1);
    }
    const bool numeric = value_part ? cls == 3 && !(first & 0x20) : cls == 2;
    if (numeric) {
        const auto [name, feature_at] = name_at(at + 1);
        return "var:" + name + "." + feature_name(feature_at);
    }
    return "$" + name_at(at + 2).first;
}

std::string ListFeature(const je::ConnectionNetwork& net, std::string_view pool, std::size_t r) {
    auto byte = [&](std::size_t at) {
        return at < pool.size() ? static_cast<unsigned char>(pool[at]) : 0;
    };
    const int kind = byte(r) & 7;
    const int distance = byte(r + 1);
    std::size_t next = 0;
    int feature = -1;
    const std::string left = ListOperand(pool, r + 2, false, next, &feature);
    if (distance == 0) return (kind == 0 ? "!" : "") + left + "?";
    const std::size_t v = r + 1 + std::size_t(distance);
    const char* op = kind == 2 || kind == 6 ? "!=" : kind == 3 ? "<" : kind == 5 ? "!<" : "=";
    std::string out = left + op;
    const int head = byte(v);
    switch (head >> 6) {
        case 1: {
            const bool codes = feature == 0 || feature == 1;
            const int count = head & 0x3F;
            std::size_t p = v + 1;
            for (int i = 0; i < count && p < pool.size(); ++i) {
                if (i) out += ",";
                if (byte(p) & 1) {
                    const std::size_t length = byte(p + 1);
                    const std::string text(pool.substr(std::min(p + 2, pool.size()), length));
                    out += codes ? "\"" + text + "\"" : text;
                    p += 3 + length;
                } else {
                    out += ListValue(net, false, {}, byte(p + 1) << 8 | byte(p + 2));
                    p += 3;
                }
            }
            return out;
        }
        case 2: {
            const std::size_t n = std::size_t(head & 0x3F);
            if (n == 1) return out + "bits:" + std::to_string(byte(v + 1));
            return out + "[" + std::string(pool.substr(std::min(v + 1, pool.size()), n)) + "]";
        }
        default:
            return out + "@" + ListOperand(pool, v, true, next);
    }
}

std::string ListCondition(const je::ConnectionNetwork& net, std::string_view tree, std::size_t at,
                          int depth) {
    auto byte = [&](std::size_t a) {
        return a < tree.size() ? static_cast<unsigned char>(tree[a]) : 0;
    };
    const int first = byte(at);
    if (depth > 64) return "?";
    switch (first >> 6) {
        case 1:
            return ListCondition(net, tree, std::size_t(byte(at + 1) << 8 | byte(at + 2)),
                                 depth + 1) +
                   ((first & 0x10) ? " or " : " and ") +
                   ListCondition(net, tree, std::size_t(byte(at + 3) << 8 | byte(at + 4)),
                                 depth + 1);
        case 2: {
            const int kind = first & 0x0F;
            if (kind >= 8 && kind <= 10) {
                return std::string((first & 0x10) ? "" : "!") + kQuantifiers[kind - 8] +
                       ListCondition(net, tree, std::size_t(byte(at + 1) << 8 | byte(at + 2)),
                                     depth + 1) +
                       "]";
            }
            if (kind == 13) {
                const std::size_t from = std::min(at + 1, tree.size());
                const std::size_t end = std::min(tree.find('\0', from), tree.size());
                return "in:" + std::string(tree.substr(from, end - from));
            }
            if (kind == 11 || kind == 12) {
                const std::size_t from = std::min(at + 1, tree.size());
                const std::size_t end = std::min(tree.find('\0', from), tree.size());
                const std::string text(tree.substr(from, end - from));
                const std::size_t semi = text.find(';');
                if (text.empty() || semi == std::string::npos) return "?";
                const std::string name = text.substr(1, semi - 1), rest = text.substr(semi + 1);
                if (kind == 11) return "let:" + text.substr(0, 1) + ":" + name;
                if (text[0] == 'e') return "str:e:" + name + "~" + rest;
                return "str:" + text.substr(0, 1) + ":" + name + "=" + rest;
            }
            if (kind > 3) return "?";
            std::string out = std::string(kNeighbours[kind]) + ((first & 0x10) ? "=" : "!=");
            if (byte(at + 1) & 1) {
                const std::size_t end = tree.find('\0', at + 3);
                return out + ListValue(net, true,
                                       tree.substr(std::min(at + 3, tree.size()), end - at - 3), 0);
            }
            return out + ListValue(net, false, {}, byte(at + 2) << 8 | byte(at + 3));
        }
        case 3:
            return ListFeature(net, net.ConditionPool(),
                               std::size_t(byte(at + 1) << 8 | byte(at + 2)));
        default:
            return "?";
    }
}

}  // namespace

std::string ListNetworks(const je::ConnectionNetwork& net) {
    std::ostringstream out;
    const auto& states = net.States();
    std::vector<const je::NetEntry*> by_start(states.size(), nullptr);
    for (const je::NetEntry& e : net.Networks()) by_start[e.first_state] = &e;
    auto name_of = [&](int state) { return std::string(net.StateName(std::uint16_t(state))); };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const je::NetState& s = states[i];
        if (by_start[i]) out << "network " << by_start[i]->name << "\n";
        out << (s.alternative >= 2 ? "| " : "  ") << name_of(int(i));
        switch (s.type) {
            case je::kNetPosTest:
            case je::kNetSurfaceTest:
                out << (s.type == je::kNetPosTest ? " pos" : " surf");
                for (const je::NetArcItem& a : net.Arcs(std::uint16_t(i))) {
                    if (a.is_text)
                        out << " \"" << a.pattern << "\"";
                    else
                        out << " " << net.CategoryName(a.code);
                }
                break;
            case je::kNetJump:
                out << " jump";
                break;
            case je::kNetPush: {
                out << " push ";
                const je::NetEntry* e = s.target >= 0 ? by_start[std::size_t(s.target)] : nullptr;
                out << (e ? e->name : name_of(s.target));
                break;
            }
            case je::kNetPop:
                out << " pop";
                break;
            default:
                out << " kind" << int(s.type);
        }
        if (s.consume == 't') out << " t";
        if ((s.cut & 0x0F) == 1) out << " cut=all";
        if ((s.cut & 0x0F) == 2) out << " cut=" << (s.cut >> 4);
        if ((s.cut & 0x0F) == 3) out << " stop";
        if (s.condition != -1) {
            const std::string_view texts = net.StateTexts(std::uint16_t(i));
            const std::string_view tree =
                texts.substr(std::min<std::size_t>(std::uint16_t(s.condition), texts.size()));
            out << " if " << ((!tree.empty() && (tree[0] & 0x20)) ? "not " : "")
                << ListCondition(net, tree, 0, 0);
        }
        const je::NetBuilderTexts& texts = net.BuilderTexts(std::uint16_t(i));
        if (!texts.condition1.empty()) out << " when[" << texts.condition1 << "]";
        if (!texts.condition2.empty()) out << " after[" << texts.condition2 << "]";
        if (!texts.actions.empty()) {
            out << " {";
            for (std::size_t a = 0; a < texts.actions.size(); ++a)
                out << (a ? " " : "") << texts.actions[a];
            out << "}";
        }
        if (s.successor >= 0) out << " -> " << name_of(s.successor);
        out << "\n";
    }
    return Utf16ToUtf8(MultiByteToWide(20932, out.str()));
}

}  // namespace je_network_compiler
