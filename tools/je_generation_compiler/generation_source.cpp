/*
 * Translates a generation grammar between its readable source and the Grammar tables, in both
 * directions. GrammarCompiler takes the source line by line, appends steps and rules, and turns
 * block names into step numbers once the whole text has been read. Conditions pass through
 * ConditionParser, which rewrites infix "&", "|" and "!" as postfix operators marked with "@";
 * list_generation_condition rebuilds the infix form with a stack. The listing follows table order
 * so that it compiles to the same tables again. A new keyword, operator or quoting rule therefore
 * has to be added on both sides.
 */
#include "tools/je_generation_compiler/generation_source.h"

#include <map>
#include <set>
#include <vector>

#include "je-engine/generation/grammar/word_placement.h"

namespace je {

namespace {

// The position of `keyword` outside quotes, braces and parentheses.
std::size_t FindTop(std::string_view text, std::string_view keyword, std::size_t from = 0) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        // At an opening quote `quoted` is already true, so a keyword that begins with a quote is
        // not found there. Step looks for a blank and a quote instead, which matches at the blank.
        if (quoted) continue;
        if (c == '(' || c == '{') ++depth;
        if ((c == ')' || c == '}') && depth > 0) --depth;
        // Tested after the depth is updated, so an opening bracket is inside its group and a
        // closing one is outside again. In a{x=1}=b the "=" at 3 is passed over and the one at 6
        // is found.
        if (depth == 0 && text.substr(i).starts_with(keyword)) return i;
    }
    return std::string_view::npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The carriage return is cut as well, so lines ending in CR LF read like others.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Takes the word off the front only when it stands alone or a blank follows: "then emit" becomes
// "emit", while "thenx" is refused and left unchanged.
bool TakeWord(std::string_view& text, std::string_view word) {
    if (text == word) {
        text = {};
        return true;
    }
    if (text.starts_with(word) && text.size() > word.size() && text[word.size()] == ' ') {
        text = Trim(text.substr(word.size()));
        return true;
    }
    return false;
}

// Replaces the text of each brace group by its compiled condition (or by
// its listing).
std::string MapBraces(std::string_view text, bool compile) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted || c != '{') {
            out += c;
            continue;
        }
        int depth = 0;
        std::size_t close = i;
        for (; close < text.size(); ++close) {
            if (text[close] == '{') ++depth;
            if (text[close] == '}' && --depth == 0) break;
        }
        if (close >= text.size()) throw GenerationSourceError("unclosed '{'");
        // A nested group stays inside `inner`; translating that condition comes back to MapBraces
        // for it. x{a=1&b=2} becomes x{a:="1"@'b:="2"@&}.
        const std::string_view inner = text.substr(i + 1, close - i - 1);
        out += '{';
        out += compile ? compile_generation_condition(inner) : list_generation_condition(inner);
        out += '}';
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

// Condition source: or := and ('|' and)*; and := unary ('&' unary)*;
// unary := '!' unary | '(' or ')' | term.
class ConditionParser {
  public:
    explicit ConditionParser(std::string_view text) : text_(text) {}
    // Writes operands before their operator: a=1&b=2 gives a:="1"@'b:="2"@&. Whatever Or leaves
    // unread, such as a ")" too many, is an error. The parser only views the text, which must
    // outlive it, and appends to out_ as it goes, so it serves for one condition.
    std::string Compile() {
        Or();
        Skip();
        if (pos_ < text_.size())
            throw GenerationSourceError("unexpected '" + std::string(text_.substr(pos_)) + "'");
        return out_;
    }

  private:
    void Skip() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }
    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void Or() {
        And();
        // The operator is written after both of its sides, so chains group from the left: a|b|c
        // gives a@'b@|@'c@|.
        while (Take('|')) {
            And();
            out_ += "@|";
        }
    }
    void And() {
        Unary();
        while (Take('&')) {
            Unary();
            out_ += "@&";
        }
    }
    void Unary() {
        // Negation covers just the next unary, so !a&b gives a@!@'b@&, the negation of a alone.
        // The "!" of a!=b is not met here, since it stands inside a term.
        if (Take('!')) {
            Unary();
            out_ += "@!";
            return;
        }
        Skip();
        const std::string_view rest = text_.substr(pos_);
        // "(~)" and "(-)" open a term, not a group. Both are ruled out before Take, because Take
        // would already use up the parenthesis.
        if (!rest.starts_with("(~)") && !rest.starts_with("(-)") && Take('(')) {
            Or();
            if (!Take(')')) throw GenerationSourceError("missing ')'");
            return;
        }
        Skip();
        const std::size_t start = pos_;
        int depth = 0;
        bool quoted = false;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '(' || c == '{') ++depth;
            // A bracket closing one opened within the term belongs to the term. A ")" at depth 0
            // falls through to the next test, ends the term and is left for the group that is
            // waiting for it.
            if ((c == ')' || c == '}') && depth > 0) {
                --depth;
                continue;
            }
            if (depth == 0 && (c == ' ' || c == '\t' || c == '&' || c == '|' || c == ')')) break;
        }
        if (quoted || depth != 0) throw GenerationSourceError("unbalanced term");
        if (pos_ == start) throw GenerationSourceError("missing term");
        // Each term but the first is preceded by the separator @', whatever operators lie between.
        // Without it, two neighbouring terms would read as one in the postfix form.
        if (terms_++ > 0) out_ += "@'";
        out_ += Term(text_.substr(start, pos_ - start));
    }
    static std::string Term(std::string_view term) {
        // "@" marks operators in the compiled form, so a term containing one is refused unless it
        // starts with a quote.
        if (term.find('@') != std::string_view::npos && !term.starts_with("\""))
            throw GenerationSourceError("'@' in the term " + std::string(term));
        // The argument of a "#" term is a condition of its own, compiled by a new parser with its
        // own term count: #f(a=1&b=2) becomes #f(a:="1"@'b:="2"@&). Without closing parentheses at
        // the end the term is treated like any other.
        if (term.starts_with("#") && term.size() > 2) {
            const std::size_t open = term.find('(');
            if (open != std::string_view::npos && term.back() == ')')
                return std::string(term.substr(0, open + 1)) +
                       compile_generation_condition(term.substr(open + 1, term.size() - open - 2)) +
                       ")";
        }
        // Pairs a source operator with its one-letter code. The codes mislead easily: ">" means
        // "!=" and "!" means ">=". kNames in ListTerm has to hold the same pairs.
        static constexpr std::pair<std::string_view, char> kOperators[] = {
            {"!=", '>'}, {">=", '!'}, {":=", '`'}, {"?=", '-'}, {"=", '='}, {"<", '<'}};
        std::size_t best = std::string_view::npos;
        std::size_t length = 0;
        char op = 0;
        for (const auto& [text, code] : kOperators) {
            const std::size_t at = FindTop(term, text);
            // The leftmost operator wins. That settles a!=b, where "!=" is found at 1 and "=" at
            // 2; no two operators share a first character, so the order of the table does not
            // matter.
            if (at != std::string_view::npos && (best == std::string_view::npos || at < best)) {
                best = at, length = text.size(), op = code;
            }
        }
        if (best == std::string_view::npos) return MapBraces(term, true);
        const std::string left = MapBraces(term.substr(0, best), true);
        std::string_view right = term.substr(best + length);
        if (left.empty()) throw GenerationSourceError("missing left side in " + std::string(term));
        std::string r;
        // A right side with one of these beginnings is kept as an expression, and any other is put
        // in quotes: a=b gives a:="b", but a=$b gives a:=$b. ListTerm repeats this list to decide
        // when quotes may go, so the two must stay equal.
        const bool raw = right.starts_with("\"") || right.starts_with("(") ||
                         right.starts_with("$") || right.starts_with("_") ||
                         right.starts_with("~") || right.starts_with("*.") ||
                         right.starts_with("*_") || right.starts_with("*~");
        r = raw ? MapBraces(right, true) : "\"" + std::string(right) + "\"";
        return left + ':' + op + r;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string out_;
    int terms_ = 0;
};

// Tells whether "!" needs parentheses added. Results of "&" and "|" already carry their own on the
// stack, so this concerns a term with a blank in it, such as one with a quoted text.
bool Compound(const std::string& text) {
    return text.find_first_of(" ") != std::string::npos && !text.starts_with("(");
}

// Undoes ConditionParser::Term for one term: a:>"b" is listed as a!=b. A term without a colon
// outside quotes and brackets has no operator, and only its brace groups are translated.
std::string ListTerm(std::string_view term) {
    if (term.starts_with("#") || term.starts_with("!#")) {
        const std::size_t open = term.find('(');
        if (open != std::string_view::npos && term.back() == ')')
            return std::string(term.substr(0, open + 1)) +
                   list_generation_condition(term.substr(open + 1, term.size() - open - 2)) + ")";
        return std::string(term);
    }
    const std::size_t colon = FindTop(term, ":");
    if (colon == std::string_view::npos || colon + 1 >= term.size()) return MapBraces(term, false);
    static const std::map<char, std::string> kNames = {{'>', "!="}, {'!', ">="}, {'`', ":="},
                                                       {'-', "?="}, {'=', "="},  {'<', "<"}};
    const auto it = kNames.find(term[colon + 1]);
    // An unknown operator code leaves the term exactly as it was compiled.
    if (it == kNames.end()) return std::string(term);
    std::string_view right = term.substr(colon + 2);
    std::string r = MapBraces(right, false);
    // A quoted text the compiler would quote again is listed bare.
    if (right.size() >= 2 && right.front() == '"' && right.back() == '"') {
        // The quotes go only if compiling the bare text would put them back. "$x" keeps them,
        // since a bare $x would become an expression; so do an empty text and one with a blank or
        // another character that would end or split the term.
        const std::string bare(right.substr(1, right.size() - 2));
        const bool raw = bare.starts_with("(") || bare.starts_with("$") || bare.starts_with("_") ||
                         bare.starts_with("~") || bare.starts_with("*.") ||
                         bare.starts_with("*_") || bare.starts_with("*~");
        if (!bare.empty() && !raw && bare.find_first_of(" \t\"&|(){}@") == std::string::npos)
            r = bare;
    }
    return MapBraces(term.substr(0, colon), false) + it->second + r;
}

}  // namespace

// A blank source gives an empty result instead of the "missing term" error the parser would raise.
std::string compile_generation_condition(std::string_view source) {
    source = Trim(source);
    if (source.empty()) return "";
    return ConditionParser(source).Compile();
}

// Runs the postfix form over a stack of listed texts. For a:="1"@'b:="2"@& it pushes a=1, passes
// over the separator, pushes b=2, joins them to (a=1 & b=2) and finally drops the outer
// parentheses.
std::string list_generation_condition(std::string_view compiled) {
    std::vector<std::string> stack;
    for (std::size_t pos = 0; pos < compiled.size();) {
        if (compiled[pos] != '@') {
            const std::size_t end = [&] {
                int depth = 0;
                bool quoted = false;
                for (std::size_t i = pos; i < compiled.size(); ++i) {
                    const char c = compiled[i];
                    if (c == '"') quoted = !quoted;
                    if (quoted) continue;
                    if (c == '(' || c == '{') ++depth;
                    if ((c == ')' || c == '}') && depth > 0) --depth;
                    // An "@" inside quotes or brackets belongs to a nested condition or a text, so
                    // only one at depth 0 ends the term.
                    if (depth == 0 && c == '@') return i;
                }
                return compiled.size();
            }();
            stack.push_back(ListTerm(compiled.substr(pos, end - pos)));
            pos = end;
            continue;
        }
        // The separator @' matches neither branch below and is simply passed over. So is an
        // operator with too few operands, and a lone "@" at the end, which reads as a zero
        // character.
        const char op = pos + 1 < compiled.size() ? compiled[pos + 1] : '\0';
        pos += 2;
        if (op == '!' && !stack.empty()) {
            stack.back() = Compound(stack.back()) ? "!(" + stack.back() + ")" : "!" + stack.back();
        } else if ((op == '&' || op == '|') && stack.size() >= 2) {
            // The right operand was pushed last, so it is on top; taking them the other way round
            // would reverse the condition.
            const std::string right = stack.back();
            stack.pop_back();
            stack.back() = "(" + stack.back() + " " + op + " " + right + ")";
        }
    }
    std::string out = stack.empty() ? "" : stack.back();
    if (out.size() > 2 && out.front() == '(' && out.back() == ')') {
        // The outermost parentheses are redundant when they enclose the whole.
        int depth = 0;
        bool whole = true;
        // The last character is left out on purpose: if the depth falls to 0 before it, the first
        // parenthesis closes early, as in (a)(b), and the outer pair must stay.
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            if (out[i] == '(') ++depth;
            if (out[i] == ')' && --depth == 0) whole = false;
        }
        if (whole) out = out.substr(1, out.size() - 2);
    }
    return out;
}

namespace {

// Writes a text so that GrammarCompiler::Quoted reads the same bytes back. Control bytes become
// two hex digits, so byte 0x1F is written \x1f.
std::string Escaped(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and be
        // taken for control characters, which would break up UTF-8 letters.
        const auto b = std::uint8_t(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == '"') {
            out += '\\', out += c;
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x", out += kHex[b >> 4], out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A "-> B" met while B may still be undefined. The step is kept by its index, which stays valid as
// g_.steps grows, and the line serves the error message if B never appears.
struct PendingLink {
    std::size_t step;
    std::string block;
    int line;
};

// Holds the state of one compilation: the section being read, the open block and the links still
// to be filled in. An object is good for a single Compile call, and the source name it views must
// live as long.
class GrammarCompiler {
  public:
    explicit GrammarCompiler(std::string_view source) : source_(source) {}

    Grammar Compile(std::string_view text) {
        int line = 0;
        // The "<=" lets a last line without a line break be read; `from` then becomes size + 1 and
        // ends the loop. An empty text is one empty line, and ends in the "no block" error.
        for (std::size_t from = 0; from <= text.size(); ++line) {
            std::size_t end = text.find('\n', from);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view raw = Trim(text.substr(from, end - from));
            from = end + 1;
            line_ = line + 1;
            // Only a "#" at the start of a line makes a comment, since "#" also begins terms of
            // conditions.
            if (raw.empty() || raw.front() == '#') continue;
            try {
                Statement(raw);
            } catch (const GenerationSourceError& e) {
                // The statement code throws bare messages; this is where source name and line
                // number are put in front.
                Fail(e.what());
            }
        }
        if (g_.steps.empty()) Fail("no block");
        // Only now are all blocks known, so steps may refer to blocks defined further down. The
        // value -1 stands for a block that was named but got no alternative, and counts as
        // unknown.
        for (const PendingLink& link : links_) {
            const auto it = blocks_.find(link.block);
            if (it == blocks_.end() || it->second < 0) {
                // Sets the line back to the referring step, so that the message does not name the
                // end of the source.
                line_ = link.line;
                Fail("unknown block " + link.block);
            }
            g_.steps[link.step].link = it->second;
        }
        // Both tables end in a closing record, and list_generation_grammar stops at it. They are
        // added last, after the links are set.
        GenerationStep end;
        end.kind = kBlockEnds;
        g_.steps.push_back(end);
        SequenceElement last;
        last.flags = kSeqEnd;
        g_.rules.push_back(last);
        g_.perWordBlock = find_per_word_block(g_);
        return g_;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw GenerationSourceError(std::string(source_) + ":" + std::to_string(line_) + ": " +
                                    what);
    }

    std::int32_t Text(std::string_view value) { return g_.AddText(value); }
    // A missing condition is stored as kNoText, not as an empty text, because the listing prints
    // "if" for anything other than kNoText.
    std::int32_t Condition(std::string_view source) {
        source = Trim(source);
        return source.empty() ? kNoText : Text(compile_generation_condition(source));
    }

    // Section headings are recognised first, in whatever section the reader is; all other lines
    // are read according to mode_. "alt" is accepted only while a block is open.
    void Statement(std::string_view s) {
        if (TakeWord(s, "block")) {
            std::string_view name = s;
            keep_ = false;
            const std::size_t blank = s.find(' ');
            if (blank != std::string_view::npos) {
                name = s.substr(0, blank);
                if (Trim(s.substr(blank)) != "keep") throw GenerationSourceError("expected keep");
                keep_ = true;
            }
            // "$?" is the name under which the each-word section stores its header, so a block may
            // not use it.
            if (name.empty() || name == "$?") throw GenerationSourceError("block without a name");
            if (blocks_.count(std::string(name)))
                throw GenerationSourceError("block defined twice");
            block_ = std::string(name);
            // The start stays -1 until the first alternative is added. Clearing lastAlt_ with it
            // keeps that alternative from being chained to the block before.
            blocks_[block_] = -1;
            lastAlt_ = -1;
            mode_ = kBlocks;
            return;
        }
        if (s == "each-word") {
            if (perWord_) throw GenerationSourceError("each-word given twice");
            perWord_ = true;
            Header("$?", false, kNoText);
            mode_ = kEachWord;
            return;
        }
        if (s == "sequence") {
            mode_ = kSequence;
            return;
        }
        if (s == "ordering") {
            mode_ = kOrdering;
            return;
        }
        if (s == "alt" || s.starts_with("alt ")) {
            if (mode_ != kBlocks || block_.empty())
                throw GenerationSourceError("alt outside a block");
            std::string_view rest = s.substr(3);
            rest = Trim(rest);
            std::int32_t cond = kNoText;
            if (TakeWord(rest, "if"))
                cond = Condition(rest);
            else if (!rest.empty())
                throw GenerationSourceError("expected if");
            Alternative(cond);
            return;
        }
        if (mode_ == kSequence) return Rule(s);
        if (mode_ == kOrdering) return Ordering(s);
        if (mode_ == kEachWord) return PerWordLine(s);
        if (mode_ != kBlocks) throw GenerationSourceError("step before the first block");
        // Steps directly below "block" open an alternative without a condition, just as if a bare
        // "alt" stood there.
        if (lastAlt_ < 0) Alternative(kNoText);
        Step(s);
    }

    void Header(std::string_view name, bool keep, std::int32_t cond) {
        GenerationStep h;
        // "keep" is the lowest bit of the kind; the listing reads it back from there.
        h.kind = std::uint8_t(kBlockFirst | (keep ? 1 : 0));
        h.operand = Text(name);
        h.condition = cond;
        g_.steps.push_back(h);
    }

    // Chains the alternatives of a block through their headers. With headers at steps 4 and 9,
    // blocks_ holds 4 and the link of step 4 is 9; the last header keeps its initial link. Every
    // header repeats the block's name and keep mark.
    void Alternative(std::int32_t cond) {
        // Taken before Header appends, so it is the index the new header will get.
        const auto index = std::int32_t(g_.steps.size());
        Header(block_, keep_, cond);
        if (lastAlt_ >= 0)
            g_.steps[std::size_t(lastAlt_)].link = index;
        else
            blocks_[block_] = index;
        lastAlt_ = index;
    }

    // Cuts "ARGS [-> B] [if C] [with P]" into its parts.
    struct Tail {
        std::string_view args, block, cond, props;
    };
    // The marked parts may come in any order, each running up to the next one. From y -> b if c=1
    // with (d,e) come args y, block b, cond c=1 and props (d,e). A missing part is an empty view.
    static Tail Split(std::string_view s) {
        Tail t;
        const std::size_t arrow = FindTop(s, "-> ");
        const std::size_t when = FindTop(s, "if ");
        const std::size_t with = FindTop(s, "with ");
        // A keyword counts only at the start or after a blank, so the end of a longer word is not
        // mistaken for one.
        auto word = [&](std::size_t at) {
            return at != std::string_view::npos && (at == 0 || s[at - 1] == ' ');
        };
        std::size_t cut = s.size();
        std::size_t a = word(arrow) ? arrow : s.npos, i = word(when) ? when : s.npos,
                    w = word(with) ? with : s.npos;
        // A missing part has npos, the largest value, and so never moves the cut.
        for (std::size_t p : {a, i, w})
            if (p < cut) cut = p;
        t.args = Trim(s.substr(0, cut));
        auto part = [&](std::size_t at, std::size_t skip) {
            if (at == s.npos) return std::string_view();
            std::size_t end = s.size();
            for (std::size_t p : {a, i, w})
                if (p > at && p < end) end = p;
            return Trim(s.substr(at + skip, end - at - skip));
        };
        // The numbers skip the keyword with its blank: 3 for "-> " and "if ", 5 for "with ".
        t.block = part(a, 3);
        t.cond = part(i, 3);
        t.props = part(w, 5);
        return t;
    }

    // A quoted text with the escapes \t, \n, \\, \" and \xHH.
    static std::string Quoted(std::string_view& args) {
        if (!args.starts_with("\"")) throw GenerationSourceError("expected a quoted text");
        std::string text;
        // On success args is moved behind the closing quote, so the caller goes on with what
        // follows. A text that ends first, even right after a backslash, is reported as an
        // unclosed quote.
        std::size_t i = 1;
        for (; i < args.size() && args[i] != '"'; ++i) {
            if (args[i] != '\\') {
                text += args[i];
                continue;
            }
            if (++i >= args.size()) break;
            const char c = args[i];
            if (c == 't') {
                text += '\t';
            } else if (c == 'n') {
                text += '\n';
            } else if (c == 'x' && i + 2 < args.size()) {
                const std::string hex(args.substr(i + 1, 2));
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    throw GenerationSourceError("bad \\x escape");
                const char value = char(std::stoi(hex, nullptr, 16));
                if (value == '\0') throw GenerationSourceError("\\x00 in a text");
                text += value;
                // Passes over the two hex digits; the loop's increment then moves past the second.
                // In \x4a, i goes from the x to the a.
                i += 2;
            } else {
                // Any other escaped character stands for itself, which covers the backslash and
                // the quote.
                text += c;
            }
        }
        if (i >= args.size()) throw GenerationSourceError("unclosed quote");
        args = Trim(args.substr(i + 1));
        return text;
    }

    // A step keeps the position of its word in 16 bits, and kNoLiteral means that there is none.
    // Positions from that value on are refused rather than cut short.
    std::uint16_t Literal(const std::string& text) {
        const std::int32_t at = Text(text);
        if (at >= std::int32_t(kNoLiteral))
            throw GenerationSourceError("text area too large for a word");
        return std::uint16_t(at);
    }

    void Step(std::string_view s) {
        GenerationStep step;
        // Repeats until a round takes nothing, so the prefixes may come in any order; StepLine
        // writes them as then, else, found.
        for (bool more = true; more;) {
            more = false;
            if (TakeWord(s, "then")) step.flags |= kThenStep, more = true;
            if (TakeWord(s, "else")) step.flags |= kElseStep, more = true;
            if (TakeWord(s, "found")) step.flags |= kSetsThen, more = true;
        }
        const std::size_t blank = s.find(' ');
        const std::string kind(s.substr(0, blank));
        Tail t = Split(blank == std::string_view::npos ? std::string_view() : s.substr(blank + 1));
        std::string_view args = t.args;
        bool needsBlock = false, allowsBlock = false;
        if (kind == "emit") {
            step.kind = kEmitNode;
        } else if (kind == "word") {
            step.kind = kInsertWord;
            step.literal = Literal(Quoted(args));
            // Quoted has already moved args past the word, so only an "at" with its expression may
            // be left.
            if (TakeWord(args, "at")) step.operand = Text(MapBraces(args, true)), args = {};
        } else if (kind == "value" || kind == "subst") {
            step.kind = kind == "value" ? kInsertValue : kInsertValueSubst;
            std::string_view expr = args;
            if (kind == "subst") {
                // The word begins at the first quote that follows a blank outside brackets.
                // Everything before it is the expression, which may therefore hold quoted texts
                // inside its brace groups.
                const std::size_t quote = FindTop(args, " \"");
                if (quote == std::string_view::npos) throw GenerationSourceError("expected a word");
                expr = Trim(args.substr(0, quote));
                std::string_view rest = Trim(args.substr(quote));
                step.literal = Literal(Quoted(rest));
            }
            step.operand = Text(MapBraces(expr, true));
            args = {};
        } else if (kind == "match") {
            step.kind = kMatchPos;
            step.operand = Text(args);
            args = {};
            allowsBlock = true;
        } else if (kind == "path") {
            step.kind = kEmitPath;
            step.operand = Text(MapBraces(args, true));
            args = {};
        } else if (kind == "set") {
            step.kind = kDescend;
            // "set" is a descend to "z" without a block, and StepLine lists it as "set" again.
            // args is not cleared here, so anything written after "set" is reported below.
            step.operand = Text("z");
        } else if (kind == "descend" || kind == "order") {
            step.kind = kDescend;
            if (kind == "order" && args != "x" && args != "y" && args != "w")
                throw GenerationSourceError("order takes x, y or w");
            step.operand = Text(MapBraces(args, true));
            // "order" shares the step kind of "descend" but goes without a block; a plain descend
            // needs one unless it goes to "z".
            needsBlock = kind == "descend" && args != "z";
            args = {};
        } else if (kind == "call") {
            step.kind = kCall;
            needsBlock = true;
        } else if (kind == "drop") {
            step.kind = kConsumeChild;
            step.operand = Text(MapBraces(args, true));
            args = {};
        } else {
            throw GenerationSourceError("unknown step " + kind);
        }
        // Each kind clears what it has used of args, so a remainder here is text that the step
        // does not understand. A new kind has to do the same.
        if (!args.empty()) throw GenerationSourceError("unexpected " + std::string(args));
        if (needsBlock && t.block.empty()) throw GenerationSourceError(kind + " needs -> BLOCK");
        if (!t.block.empty() && !needsBlock && !allowsBlock)
            throw GenerationSourceError(kind + " takes no block");
        // The step is not in the table yet, so its index is the present size. This must stay
        // before the push_back below.
        if (!t.block.empty()) links_.push_back({g_.steps.size(), std::string(t.block), line_});
        step.condition = Condition(t.cond);
        if (!t.props.empty()) step.properties = Text(t.props);
        g_.steps.push_back(step);
    }

    // These lines have no step word: they consist of an optional "then", an optional condition and
    // the properties, which are required. The kind stays at its initial value.
    void PerWordLine(std::string_view s) {
        GenerationStep step;
        if (TakeWord(s, "then")) step.flags |= kThenStep;
        const Tail t = Split(s);
        if (!t.args.empty() || !t.block.empty() || t.props.empty())
            throw GenerationSourceError("each-word lines are: [then] [if COND] with PROPS");
        step.condition = Condition(t.cond);
        step.properties = Text(t.props);
        g_.steps.push_back(step);
    }

    void Rule(std::string_view s) {
        if (!TakeWord(s, "rule")) throw GenerationSourceError("expected rule");
        const std::size_t arrow = FindTop(s, "=>");
        std::string_view pattern = Trim(s.substr(0, arrow));
        std::vector<SequenceElement> elements;
        while (!pattern.empty()) {
            SequenceElement e;
            // B and E are marks only as single letters; words to be matched are always quoted, so
            // the two cannot be confused.
            if (pattern.starts_with("B") || pattern.starts_with("E")) {
                if (pattern.size() > 1 && pattern[1] != ' ')
                    throw GenerationSourceError("bad mark");
                e.mark = Text(pattern.substr(0, 1));
                pattern = Trim(pattern.substr(1));
            } else {
                e.pattern = Text(Quoted(pattern));
                if (pattern.starts_with("{")) {
                    // Looks for a blank outside the braces, so a condition may contain blanks of
                    // its own.
                    const std::size_t close = FindTop(pattern, " ");
                    const std::string_view braces = pattern.substr(0, close);
                    if (!braces.ends_with("}")) throw GenerationSourceError("unclosed '{'");
                    e.condition = Condition(braces.substr(1, braces.size() - 2));
                    pattern = close == std::string_view::npos ? std::string_view()
                                                              : Trim(pattern.substr(close));
                }
            }
            elements.push_back(e);
        }
        if (elements.empty()) throw GenerationSourceError("rule without elements");
        const std::string_view first = g_.Text(elements.front().mark);
        const std::string_view last = g_.Text(elements.back().mark);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const std::string_view mark = g_.Text(elements[i].mark);
            if ((mark == "B" && i != 0) || (mark == "E" && i + 1 != elements.size()))
                throw GenerationSourceError("B must come first and E last");
        }
        // Actions count words without the marks: B "a" "b" E has four elements but two words, so 0
        // and 1 are valid numbers.
        const std::size_t words =
            elements.size() - (first == "B") - (last == "E" && elements.size() > 1);
        // Marks where the pattern ends. In the flat rule table the actions follow it directly, and
        // the listing takes the next pattern element after it as a new rule.
        elements.back().flags = kSeqPatternLast;
        for (const SequenceElement& e : elements) g_.rules.push_back(e);
        if (arrow == std::string_view::npos) return;
        std::string_view actions = Trim(s.substr(arrow + 2));
        while (!actions.empty()) {
            const std::size_t comma = FindTop(actions, ",");
            std::string_view a = Trim(actions.substr(0, comma));
            actions = comma == std::string_view::npos ? std::string_view()
                                                      : Trim(actions.substr(comma + 1));
            SequenceElement e;
            e.flags = kSeqAction;
            // An action starts with "new" or a word number counted from 0, followed by an optional
            // quoted text and then optional properties, which take the rest of the action.
            if (TakeWord(a, "new")) {
                e.source = kSeqNewWord;
            } else {
                std::size_t digits = 0;
                while (digits < a.size() && a[digits] >= '0' && a[digits] <= '9') ++digits;
                if (digits == 0) throw GenerationSourceError("action needs a word number or new");
                e.source = std::stoi(std::string(a.substr(0, digits)));
                if (std::size_t(e.source) >= words)
                    throw GenerationSourceError("action names word " + std::to_string(e.source) +
                                                " of " + std::to_string(words));
                a = Trim(a.substr(digits));
            }
            if (a.starts_with("\"")) e.pattern = Text(Quoted(a));
            if (a.starts_with("(")) e.properties = Text(a), a = {};
            if (!a.empty()) throw GenerationSourceError("unexpected " + std::string(a));
            g_.rules.push_back(e);
        }
    }

    void Ordering(std::string_view s) {
        if (!TakeWord(s, "arc")) throw GenerationSourceError("expected arc LABEL before|after");
        const std::size_t blank = s.find(' ');
        const std::string_view label = s.substr(0, blank);
        const std::string_view side = blank == std::string_view::npos ? "" : Trim(s.substr(blank));
        if (label.empty() || (side != "before" && side != "after"))
            throw GenerationSourceError("expected arc LABEL before|after");
        // The set is kept for the whole grammar, so a label repeated in a second "ordering"
        // section is refused too.
        if (!ordered_.insert(std::string(label)).second)
            throw GenerationSourceError("arc " + std::string(label) + " ordered twice");
        SequenceElement e;
        e.flags = side == "before" ? kOrderBefore : kOrderAfter;
        e.pattern = Text(label);
        g_.rules.push_back(e);
    }

    enum Mode { kNone, kBlocks, kEachWord, kSequence, kOrdering };
    std::set<std::string> ordered_;
    std::string_view source_;
    int line_ = 0;
    Grammar g_;
    Mode mode_ = kNone;
    std::string block_;
    bool keep_ = false;
    bool perWord_ = false;
    // Index of the header of the newest alternative in the open block, or -1 while the block has
    // none.
    std::int32_t lastAlt_ = -1;
    std::map<std::string, std::int32_t> blocks_;
    std::vector<PendingLink> links_;
};

// Writes one step in the form that GrammarCompiler::Step reads, with the parts in the fixed order
// block, condition, properties. A keyword changed here must be changed there as well.
std::string StepLine(const Grammar& g, const GenerationStep& s) {
    std::string line;
    if (s.flags & kThenStep) line += "then ";
    if (s.flags & kElseStep) line += "else ";
    if (s.flags & kSetsThen) line += "found ";
    const std::string operand = MapBraces(g.Text(s.operand), false);
    // Made for each step, though only "word" and "subst" print it. kNoLiteral is not a position in
    // the text area and has to become kNoText before the lookup.
    const std::string literal = Escaped(g.Text(s.literal == kNoLiteral ? kNoText : s.literal));
    switch (s.Kind()) {
        case kEmitNode:
            line += "emit";
            break;
        case kInsertWord:
            line += "word " + literal + (s.operand == kNoText ? "" : " at " + operand);
            break;
        case kInsertValue:
            line += "value " + operand;
            break;
        case kInsertValueSubst:
            line += "subst " + operand + " " + literal;
            break;
        case kMatchPos:
            line += "match " + std::string(g.Text(s.operand));
            break;
        case kEmitPath:
            line += "path " + operand;
            break;
        case kDescend:
            // The link tells the two forms of "z" apart: without a block it came from "set", with
            // one from "descend".
            if (operand == "z" && s.link < 0)
                line += "set";
            else
                line +=
                    (operand == "x" || operand == "y" || operand == "w" ? "order " : "descend ") +
                    operand;
            break;
        case kCall:
            line += "call";
            break;
        case kConsumeChild:
            line += "drop " + operand;
            break;
        default:
            line += "emit";
            break;
    }
    // A link leads to the first header of a block, and a header's operand is the block's name.
    if (s.link >= 0) line += " -> " + std::string(g.Text(g.steps[std::size_t(s.link)].operand));
    if (s.condition != kNoText) line += " if " + list_generation_condition(g.Text(s.condition));
    if (s.properties != kNoText) line += " with " + std::string(g.Text(s.properties));
    return line;
}

}  // namespace

Grammar compile_generation_grammar(std::string_view text, std::string_view source) {
    return GrammarCompiler(source).Compile(text);
}

std::string list_generation_grammar(const Grammar& g) {
    std::string out;
    std::string block;
    bool perWord = false;
    for (const GenerationStep& s : g.steps) {
        if (s.End()) break;
        if (s.Header()) {
            const std::string name(g.Text(s.operand));
            if (name == "$?") {
                out += "each-word\n";
                perWord = true;
                continue;
            }
            perWord = false;
            // Each alternative has its own header with the same name, so the block line is printed
            // only when the name changes. "alt" is always written out, which compiles to the same
            // header as leaving it out.
            if (name != block) out += "block " + name + ((s.Kind() & 1) ? " keep" : "") + "\n";
            block = name;
            out += "alt";
            if (s.condition != kNoText)
                out += " if " + list_generation_condition(g.Text(s.condition));
            out += "\n";
            continue;
        }
        if (perWord) {
            out += "  ";
            if (s.flags & kThenStep) out += "then ";
            if (s.condition != kNoText)
                out += "if " + list_generation_condition(g.Text(s.condition)) + " ";
            out += "with " + std::string(g.Text(s.properties)) + "\n";
            continue;
        }
        out += "  " + StepLine(g, s) + "\n";
    }
    // In table order, so that the listing compiles to the same table.
    enum Section { kNoSection, kRules, kOrders } section = kNoSection;
    // True once the last pattern element of the collected rule has been seen. Actions still join
    // that rule, but another pattern element begins the next.
    bool closed = false;
    std::string rule;
    auto flush = [&] {
        if (!rule.empty()) out += rule + "\n";
        rule.clear();
        closed = false;
    };
    for (const SequenceElement& e : g.rules) {
        if (e.flags == kSeqEnd) break;
        if (IsOrderingRule(e.flags)) {
            // The collected rule has to go out before the new heading, or it would be listed in
            // the wrong section.
            flush();
            if (section != kOrders) out += "ordering\n", section = kOrders;
            out += "  arc " + std::string(g.Text(e.pattern)) +
                   (e.flags == kOrderBefore ? " before\n" : " after\n");
            continue;
        }
        if (section != kRules) flush(), out += "sequence\n", section = kRules;
        if (!e.Action()) {
            if (closed) flush();
            if (rule.empty()) rule = "  rule";
            closed = e.flags == kSeqPatternLast;
            if (e.mark != kNoText) {
                rule += " " + std::string(g.Text(e.mark));
            } else {
                rule += " " + Escaped(g.Text(e.pattern));
                if (e.condition != kNoText)
                    rule += "{" + list_generation_condition(g.Text(e.condition)) + "}";
            }
            continue;
        }
        rule += rule.find("=>") == std::string::npos ? " => " : ", ";
        rule += e.source == kSeqNewWord ? "new" : std::to_string(e.source);
        if (e.pattern != kNoText) rule += " " + Escaped(g.Text(e.pattern));
        if (e.properties != kNoText) rule += " " + std::string(g.Text(e.properties));
    }
    // The last rule has no successor to push it out, so it is written here.
    flush();
    return out;
}

}  // namespace je
