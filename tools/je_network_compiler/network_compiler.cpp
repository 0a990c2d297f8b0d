#include "tools/je_network_compiler/network_compiler.h"

#include <cstring>
#include <map>
#include <sstream>

#include "je-engine/structure/action_context.h"
#include "je-engine/structure/state_conditions.h"
#include "platform/win32/codepage.h"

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
// TERM: next.pos=V, next.sw=V, prev.pos=V, prev.sw=V (some following or
// preceding word has it; "!=" none has); [+N: | -N: | last:]FEATURE=V,...
// or "!=" (one value: equal / differs; more: any of / none of); FEATURE? is
// present, !FEATURE? absent. V is a bare category name or a "pattern".
struct Term {
    bool neighbour = false;
    int kind = 0;
    bool expected = true;
    int selector = 0, distance = 0;
    int feature = 0;
    std::vector<std::string> values;
    std::string command;  // the text of a variable command (kinds 11, 12)
};

bool IsPattern(const std::string& v) {
    return v.size() >= 2 && v.front() == '"' && v.back() == '"';
}

const char* const kNeighbours[] = {"next.pos", "next.sw", "prev.pos", "prev.sw"};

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
        t.feature = -2;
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
    bool absent = false;
    if (word[0] == '!' && word.back() == '?') absent = true, word = word.substr(1);
    if (word.rfind("last:", 0) == 0) {
        t.selector = 3;
        word = word.substr(5);
    } else if ((word[0] == '+' || word[0] == '-') && word.size() > 2 && word[1] >= '1' &&
               word[1] <= '9' && word[2] == ':') {
        t.selector = word[0] == '+' ? 1 : 2;
        t.distance = word[1] - '0';
        word = word.substr(3);
    }
    std::string name;
    if (word.back() == '?') {
        name = word.substr(0, word.size() - 1);
        t.kind = absent ? 0 : 7;
    } else {
        if (absent) Fail(s.where, "bad term " + word);
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) Fail(s.where, "bad term " + word);
        const bool differs = word[eq - 1] == '!';
        name = word.substr(0, differs ? eq - 1 : eq);
        std::string rest = word.substr(eq + 1);
        for (std::size_t start = 0; start <= rest.size();) {
            std::size_t comma = rest.find(',', start);
            if (comma == std::string::npos) comma = rest.size();
            if (comma == start) Fail(s.where, "empty value in " + word);
            t.values.push_back(rest.substr(start, comma - start));
            start = comma + 1;
        }
        if (t.values.size() > 63) Fail(s.where, "too many values in " + word);
        t.kind = t.values.size() == 1 ? (differs ? 2 : 1) : (differs ? 6 : 4);
    }
    t.feature = je::NetFeatureIndex(name);
    if (t.feature < 0) Fail(s.where, "unknown feature " + name);
    return t;
}

// Bare values that become category codes.
std::vector<std::string> CategoryWords(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words) {
        if (w == "and" || w == "or" || w == "not") continue;
        try {
            SourceState dummy;
            const Term t = ParseTerm(dummy, w);
            if (t.neighbour || t.feature <= 1)
                for (const std::string& v : t.values)
                    if (!IsPattern(v)) out.push_back(v);
        } catch (const CompileError&) {
        }
    }
    return out;
}

std::vector<std::uint8_t> CompileCondition(const SourceState& s,
                                           const std::map<std::string, std::int16_t>& codes,
                                           Bytes& pool) {
    std::vector<std::string> words = s.condition;
    bool negate = false;
    if (words[0] == "not") negate = true, words.erase(words.begin());
    if (words.empty() || words.size() % 2 == 0)
        Fail(s.where, "a condition is terms joined by and/or");
    std::vector<std::vector<std::uint8_t>> terms;
    std::vector<bool> ors;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i % 2) {
            if (words[i] != "and" && words[i] != "or")
                Fail(s.where, "expected and/or: " + words[i]);
            ors.push_back(words[i] == "or");
            continue;
        }
        const Term t = ParseTerm(s, words[i]);
        std::vector<std::uint8_t> node;
        auto code_of = [&](const std::string& v) { return std::uint16_t(codes.at(v)); };
        if (!t.command.empty()) {
            node.push_back(std::uint8_t(0x90 | t.kind));
            node.insert(node.end(), t.command.begin(), t.command.end());
            node.push_back(0);
        } else if (t.neighbour) {
            node.push_back(std::uint8_t(0x80 | (t.expected ? 0x10 : 0) | t.kind));
            const std::string& v = t.values[0];
            if (IsPattern(v)) {
                const std::string p = v.substr(1, v.size() - 2);
                node.push_back(1);
                node.push_back(std::uint8_t(std::min<std::size_t>(p.size(), 255)));
                node.insert(node.end(), p.begin(), p.end());
                node.push_back(0);
            } else {
                node.push_back(0);
                node.push_back(std::uint8_t(code_of(v) >> 8));
                node.push_back(std::uint8_t(code_of(v)));
            }
        } else {
            const std::size_t record = pool.data.size();
            if (record > 0xFFFF) Fail(s.where, "condition pool full");
            pool.U8(std::uint32_t(t.kind));
            pool.U8(t.values.empty() ? 0 : 4);
            pool.U8(std::uint32_t(t.selector << 4 | t.distance));
            pool.U8(std::uint32_t(t.feature >> 8));
            pool.U8(std::uint32_t(t.feature & 0xFF));
            if (!t.values.empty()) {
                pool.U8(std::uint32_t(0x40 | t.values.size()));
                for (const std::string& v : t.values) {
                    if (!IsPattern(v) && t.feature <= 1) {
                        pool.U8(0);
                        pool.U8(code_of(v) >> 8);
                        pool.U8(code_of(v) & 0xFF);
                    } else {
                        const std::string p = IsPattern(v) ? v.substr(1, v.size() - 2) : v;
                        if (p.size() > 255) Fail(s.where, "value too long");
                        pool.U8(1);
                        pool.U8(std::uint32_t(p.size()));
                        pool.Text(p);
                    }
                }
            }
            node = {0xC0, std::uint8_t(record >> 8), std::uint8_t(record)};
        }
        terms.push_back(std::move(node));
    }
    // Left-joined: the root joins everything before the last term with it.
    std::vector<std::uint8_t> tree;
    auto emit = [&](auto&& self, std::size_t last) -> void {
        if (last == 0) {
            tree.insert(tree.end(), terms[0].begin(), terms[0].end());
            return;
        }
        const std::size_t at = tree.size();
        tree.insert(tree.end(), {std::uint8_t(ors[last - 1] ? 0x50 : 0x40), 0, 0, 0, 0});
        const std::size_t left = tree.size() - 0;
        self(self, last - 1);
        const std::size_t right = tree.size();
        tree.insert(tree.end(), terms[last].begin(), terms[last].end());
        tree[at + 1] = std::uint8_t(left >> 8), tree[at + 2] = std::uint8_t(left);
        tree[at + 3] = std::uint8_t(right >> 8), tree[at + 4] = std::uint8_t(right);
    };
    emit(emit, terms.size() - 1);
    if (negate) tree[0] |= 0x20;
    return tree;
}

// Sources are UTF-8; the engine compares EUC-JP texts.
std::string Euc(const std::string& utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict));
}

}  // namespace

CompiledFiles Compile(const std::vector<std::pair<std::string, std::string>>& named_sources) {
    std::vector<SourceNetwork> nets;
    for (const auto& [name, text] : named_sources)
        for (SourceNetwork& n : Parse(name, Euc(text))) nets.push_back(std::move(n));

    // State numbers, network starts, categories.
    std::map<std::string, std::uint16_t> starts;
    std::vector<std::string> categories;
    std::map<std::string, std::int16_t> codes;
    std::size_t total = 0;
    for (const SourceNetwork& n : nets) {
        if (n.states.empty()) throw CompileError("network " + n.name + " has no states");
        if (!starts.emplace(n.name, std::uint16_t(total)).second)
            throw CompileError("network " + n.name + " defined twice");
        for (const SourceState& s : n.states) {
            for (const std::string& a : s.arcs)
                if (a[0] != '"' && codes.emplace(a, std::int16_t(categories.size())).second)
                    categories.push_back(a);
            for (const std::string& a : CategoryWords(s.condition))
                if (codes.emplace(a, std::int16_t(categories.size())).second)
                    categories.push_back(a);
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

    Bytes kkr;
    Header(kkr, 2, je::kKkrHeaderSize);
    kkr.Put32(24, je::kKkrHeaderSize);
    kkr.Put32(28, 0);
    kkr.Put32(32, je::kKkrHeaderSize);
    return {std::move(out.data), std::move(kkr.data)};
}

namespace {

std::string ListValue(const je::ConnectionNetwork& net, bool is_text, std::string_view text,
                      int code) {
    if (is_text) return "\"" + std::string(text) + "\"";
    return std::string(net.CategoryName(std::int16_t(code)));
}

std::string ListFeature(const je::ConnectionNetwork& net, std::string_view pool, std::size_t r) {
    auto byte = [&](std::size_t at) {
        return at < pool.size() ? static_cast<unsigned char>(pool[at]) : 0;
    };
    const int kind = byte(r) & 7;
    const int item = byte(r + 2);
    const int feature = byte(r + 3) << 8 | byte(r + 4);
    const auto names = je::NetFeatureNames();
    std::string out;
    if (kind == 0) out += "!";
    const int selector = (item >> 4) & 3;
    if (selector == 3) out += "last:";
    if (selector == 1 || selector == 2)
        out += (selector == 1 ? "+" : "-") + std::to_string(item & 0x0F) + ":";
    out += std::size_t(feature) < names.size() ? names[std::size_t(feature)] : "?";
    if (kind == 0 || kind == 7) return out + "?";
    out += (kind == 2 || kind == 6) ? "!=" : "=";
    const int count = byte(r + 5) & 0x3F;
    std::size_t p = r + 6;
    for (int i = 0; i < count && p < pool.size(); ++i) {
        if (i) out += ",";
        if (byte(p) & 1) {
            const std::size_t length = byte(p + 1);
            const std::string text(pool.substr(std::min(p + 2, pool.size()), length));
            out += feature <= 1 ? "\"" + text + "\"" : text;
            p += 3 + length;
        } else {
            out += ListValue(net, false, {}, byte(p + 1) << 8 | byte(p + 2));
            p += 3;
        }
    }
    return out;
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
