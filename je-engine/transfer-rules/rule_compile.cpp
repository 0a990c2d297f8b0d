/*
 * Compiles the text of transfer rules into a binary rule block by recursive descent, in one pass
 * from left to right. Run reads block marks and statements; a statement consists of a source tree,
 * an optional target tree, a bracketed condition and, for transfers, a bracketed action. Each part
 * is encoded to bytes as it is read, with names turned into numbers through the caller's tables
 * and target words collected in one word table for the program. Errors travel as exceptions up to
 * rule_compile, which turns them into return codes.
 */
#include "je-engine/transfer-rules/rule_compile.h"

#include <cstdint>
#include <vector>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

using namespace rule_program;

// Thrown from any depth of the parser; rule_compile maps the first to -1 and the second to 1.
struct SyntaxError {};
struct CodeLimitReached {};

constexpr std::size_t kTreeLimit = 128;
// A node number has to fit in four bits, since it shares its byte with other data.
constexpr int kMaxNode = 15;
// The closing count fills the low four bits of a node byte, where 15 is kept for a node that
// closes nothing and either opens a level or ends the tree.
constexpr int kMaxCloses = 14;
// An arc number has nine bits: the top one sits in the flag byte, the other eight in the byte
// behind it.
constexpr std::size_t kMaxArcNames = 512;
// The longest length that the marker value and one extra byte can express together.
constexpr std::size_t kMaxValueLength = kValueLengthExtended + 0xFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class RuleCompiler {
  public:
    RuleCompiler(std::string_view text, const RuleNameNumbers& names)
        : text_(text), names_(names) {}

    // Usable once per compiler, because the finished program is moved out.
    RuleProgram Run() {
        for (SkipSpace(); at_ < text_.size(); SkipSpace()) {
            RuleProgramItem item;
            if (text_[at_] == kBlockOpen || text_[at_] == kBlockClose) {
                item.kind = text_[at_] == kBlockOpen ? RuleProgramItem::Kind::BlockOpen
                                                     : RuleProgramItem::Kind::BlockClose;
                ++at_;
            } else {
                item.statement = Statement();
                // The running size counts the head and the four encoded parts of a statement, and
                // one byte for a block mark. The word table is not counted.
                code_ += kHeadSize + item.statement.source.size() + item.statement.target.size() +
                         item.statement.condition.size() + item.statement.action.size();
            }
            if (item.kind != RuleProgramItem::Kind::Statement) ++code_;
            // Checked after each item, so text that passes the limit gives 1 even when a syntax
            // error would follow later.
            if (code_ > kRuleCodeLimit) throw CodeLimitReached();
            program_.body.push_back(std::move(item));
        }
        return std::move(program_);
    }

  private:
    // Runs between items only. Inside a tree a space is a separator that starts another arc, so
    // none may stand before the "/" or "%".
    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void Expect(char c) {
        if (Peek() != c) throw SyntaxError();
        ++at_;
    }
    int Number(int limit) { return NumberIn(text_, at_, limit); }
    // The limit is tested after each digit, which keeps `value` from overflowing. With a limit of
    // 15, "16" is an error, not a 1 followed by a 6.
    static int NumberIn(std::string_view text, std::size_t& at, int limit) {
        if (at >= text.size() || !IsDigit(text[at])) throw SyntaxError();
        int value = 0;
        while (at < text.size() && IsDigit(text[at])) {
            value = value * 10 + (text[at++] - '0');
            if (value > limit) throw SyntaxError();
        }
        return value;
    }
    // A node number, or "$" for node 15.
    static int NodeIn(std::string_view text, std::size_t& at) {
        if (at < text.size() && text[at] == '$') {
            ++at;
            return kMaxNode;
        }
        return NumberIn(text, at, kMaxNode);
    }
    // The text up to the "]" that closes the "[" at the position.
    std::string_view Bracketed() {
        Expect('[');
        const std::size_t start = at_;
        bool quoted = false;
        for (; at_ < text_.size(); ++at_) {
            // A "]" within quotes belongs to the text, so a quoted value may contain one.
            if (text_[at_] == '"') quoted = !quoted;
            if (!quoted && text_[at_] == ']') return text_.substr(start, at_++ - start);
        }
        throw SyntaxError();
    }

    RuleStatement Statement() {
        RuleStatement s;
        s.source = Tree(true);
        bool target = false;
        if (Peek() == '=') {
            ++at_;
            s.target = Tree(false);
            target = true;
        }
        if (Peek() == '%') {
            ++at_;
            // A skip rule produces nothing, so a target tree in front of "%" is refused.
            if (target) throw SyntaxError();
            s.kind = kKindSkip;
            if (Peek() == '%') ++at_, s.kind = kKindSkipDouble;
            s.hasAction = false;
        } else {
            Expect('/');
            s.kind = kKindTransfer;
            if (Peek() == '/')
                ++at_, s.kind = kKindTransferSlash;
            else if (Peek() == '&')
                ++at_, s.kind = kKindTransferAnd;
            else if (Peek() == '#')
                ++at_, s.kind = kKindTransferHash;
            // A transfer without "=" gets the same single byte as a target written "#".
            if (!target) s.target = std::string(1, '\0');
        }
        // The condition bracket comes first in the text and must be read first; both calls advance
        // `at_`.
        s.condition = Conditions(Bracketed());
        if (s.hasAction) s.action = Actions(Bracketed());
        return s;
    }

    // Node bytes and arc pairs in text order.
    std::string Tree(bool source) {
        if (Peek() == '#') {
            ++at_;
            return std::string(1, '\0');
        }
        // With arc x numbered 300, "1(x_2)" becomes 1F 01 2C 21: node 1 opening a level, the arc
        // pair 0x012C, and node 2 closing one level. A low half of 0 means that a sibling arc
        // follows, as for node 2 in "1(x_2 y_3)".
        std::string code;
        int depth = 0;
        std::size_t arcFlag = std::string::npos;
        for (;;) {
            const char mark = Peek();
            // The mark stands between an arc name and its node and is added to the flag byte
            // already written for that arc. The first node has no arc, so a mark there is an
            // error. A "$" here is such a mark and not node 15.
            if (mark == '<' || mark == '>' || mark == '$') {
                if (arcFlag == std::string::npos) throw SyntaxError();
                ++at_;
                code[arcFlag] = static_cast<char>(code[arcFlag] | (mark == '<'   ? 6
                                                                   : mark == '>' ? 4
                                                                                 : 2));
            }
            // A missing number is node 0.
            const int node = IsDigit(Peek()) ? Number(kMaxNode) : 0;
            code += static_cast<char>(node << 4);
            const std::size_t nodeAt = code.size() - 1;
            int closes = 0;
            while (Peek() == ')') {
                ++at_;
                // Refuses both a count that would run into the reserved 15 and a ")" without its
                // "(".
                if (++closes > kMaxCloses || --depth < 0) throw SyntaxError();
            }
            code[nodeAt] = static_cast<char>(code[nodeAt] | closes);
            const char next = Peek();
            // A "[" or the end of the text stops the tree at any depth, and the check after the
            // loop then reports open levels. The other marks end it only at depth 0, and "=" only
            // in a source tree.
            if (next == '\0' || next == '[' ||
                (depth == 0 && (next == '/' || next == '%' || (source && next == '=')))) {
                if (closes == 0) code[nodeAt] = static_cast<char>(code[nodeAt] | 0x0F);
                break;
            }
            ++at_;  // the separator
            if (next == '(') {
                // The low four bits cannot say both that levels close and that a new one opens.
                if (closes > 0) throw SyntaxError();
                code[nodeAt] = static_cast<char>(code[nodeAt] | 0x0F);
                ++depth;
            } else if (next != ' ') {
                throw SyntaxError();
            }
            // The flag byte is shared without overlap: 0xE0 for the leading sign, 0x10 and 0x08
            // for a star before and after the name, 0x06 for the mark in front of the node, 0x01
            // for bit 8 of the arc number.
            std::uint8_t flag = 0;
            if (Peek() == '!')
                flag = 0xE0, ++at_;
            else if (Peek() == '?')
                flag = 0xC0, ++at_;
            else if (Peek() == '+')
                flag = 0xA0, ++at_;
            // In "*_" the star is the arc name itself, so it is not taken as a flag. The length
            // test for the trailing star keeps the same name intact.
            if (Peek() == '*' && at_ + 1 < text_.size() && text_[at_ + 1] != '_')
                flag |= 0x10, ++at_;
            const std::size_t nameEnd = text_.find('_', at_);
            if (nameEnd == std::string_view::npos) throw SyntaxError();
            std::string_view name = text_.substr(at_, nameEnd - at_);
            at_ = nameEnd + 1;
            if (name.size() >= 2 && name.back() == '*') {
                flag |= 0x08;
                name.remove_suffix(1);
            }
            const int number = names_.arc ? names_.arc(name) : -1;
            // Unlike the names in conditions and actions, an arc name cannot be written out, so an
            // unknown one fails the compile.
            if (number < 0 || static_cast<std::size_t>(number) >= kMaxArcNames) throw SyntaxError();
            arcFlag = code.size();
            code += static_cast<char>(flag | ((number >> 8) & 1));
            code += static_cast<char>(number & 0xFF);
        }
        if (depth != 0 || code.size() >= kTreeLimit) throw SyntaxError();
        return code;
    }

    // A name byte (with `flags`): its number in the table, or 127 and the name.
    static void PutName(std::string& out, std::uint8_t flags, std::string_view name,
                        const RuleNameNumbers::Lookup& table, int limit) {
        // "TW" is always written out, so that the merge of dictionary hits finds
        // the target-word lists of a block without the name tables.
        const int number = table && name != kTargetWordFeature ? table(name) : -1;
        // The number shares its byte with the flags. A number at or above `limit` is treated like
        // an unknown name, so it cannot be mistaken for the marker.
        if (number >= 0 && number < limit) {
            out += static_cast<char>(flags | number);
            return;
        }
        if (name.empty() || name.size() > 0xFF) throw SyntaxError();
        out += static_cast<char>(flags | kWrittenOutName);
        out += static_cast<char>(name.size());
        out += name;
    }

    // A quoted or parenthesised text; "TW" texts become word numbers.
    void Value(std::string_view part, std::size_t& at, bool targetWords, std::string& out) {
        if (at >= part.size()) throw SyntaxError();
        const char open = part[at];
        std::size_t end = 0;
        if (open == '"') {
            // A quoted text has no escapes and ends at the next quote. A parenthesised one may
            // hold nested pairs and ends where its own pair closes.
            end = part.find('"', at + 1);
        } else if (open == '(') {
            int depth = 0;
            for (end = at; end < part.size(); ++end) {
                if (part[end] == '(') ++depth;
                if (part[end] == ')' && --depth == 0) break;
            }
        } else {
            throw SyntaxError();
        }
        // Catches both kinds of unclosed text: the quote search yields npos, the parenthesis loop
        // stops at the end.
        if (end == std::string_view::npos || end >= part.size()) throw SyntaxError();
        std::string text(part.substr(at + 1, end - at - 1));
        at = end + 1;
        // Done before the length check, so for target words the length is the number of words, one
        // byte each.
        if (targetWords) text = WordNumbers(text);
        if (text.size() > kMaxValueLength) throw SyntaxError();
        const std::uint8_t parenthesised = open == '(' ? kValueParenthesised : 0;
        if (text.size() < kValueLengthExtended) {
            out += static_cast<char>(parenthesised | text.size());
        } else {
            // The extra byte holds what exceeds the marker value, so a text of exactly
            // kValueLengthExtended bytes gets an extra byte of 0.
            out += static_cast<char>(parenthesised | kValueLengthExtended);
            out += static_cast<char>(text.size() - kValueLengthExtended);
        }
        out += text;
    }

    // Lines ended by LF, each entered once into the word table.
    std::string WordNumbers(std::string_view lines) {
        // With an empty table, "eat", "meal", "eat" on three lines give the bytes 0, 1, 0. The
        // table is shared by all statements, so numbers follow the first use in the whole program.
        std::string numbers;
        for (std::size_t at = 0; at < lines.size();) {
            // The last line may lack its LF. An empty line in between is an error.
            const std::size_t end = std::min(lines.find('\n', at), lines.size());
            const std::string word(lines.substr(at, end - at));
            at = end + 1;
            if (word.empty() || word.size() > kRuleWordLength) throw SyntaxError();
            std::size_t index = 0;
            while (index < program_.words.size() && program_.words[index] != word) ++index;
            if (index == program_.words.size()) {
                // The limits apply to new words; a word already in the table can still be used
                // when it is full.
                if (index > kMaxItemWord || index >= kRuleWordLimit) throw SyntaxError();
                program_.words.push_back(word);
            }
            numbers += static_cast<char>(index);
        }
        return numbers;
    }

    std::string Conditions(std::string_view part) {
        std::string out;
        if (part.empty() || part == "$") return out;
        for (std::size_t at = 0; at < part.size();) {
            // A group either starts with "N:" and has terms of the form "M.name", or consists of
            // terms that each start with "$".
            const bool current = part[at] == '$';
            if (current) {
                // This byte cannot be confused with the head of a term: the operator uses the low
                // two bits, and the connector bits are 0, 8 or 12, never 4 alone.
                out += static_cast<char>(0x04);
            } else {
                // "N:" names the node of the terms that follow.
                const std::size_t colon = part.find(':', at);
                if (colon == std::string_view::npos || colon == at || colon - at > 2)
                    throw SyntaxError();
                // The digits before the colon are checked but not stored; each term carries its
                // own node number.
                for (std::size_t i = at; i < colon; ++i)
                    if (!IsDigit(part[i])) throw SyntaxError();
                at = colon + 1;
            }
            for (;;) {
                int node = 0;
                if (current) {
                    if (at >= part.size() || part[at] != '$') throw SyntaxError();
                    ++at;
                } else {
                    const std::size_t dot = part.find('.', at);
                    if (dot == std::string_view::npos || dot == at || dot - at > 2)
                        throw SyntaxError();
                    for (std::size_t i = at; i < dot; ++i)
                        if (!IsDigit(part[i])) throw SyntaxError();
                    // One or two digits were checked above, so stoi can neither fail nor overflow.
                    node = std::stoi(std::string(part.substr(at, dot - at)));
                    if (node > kMaxNode) throw SyntaxError();
                    at = dot + 1;
                }
                const std::size_t nameEnd = part.find_first_of("!=<>?", at);
                if (nameEnd == std::string_view::npos || nameEnd == at) throw SyntaxError();
                const std::string_view name = part.substr(at, nameEnd - at);
                at = nameEnd;
                std::uint8_t negation = 0;
                // Negation precedes an operator, as in "!=" or "!?", and is kept in the top bit of
                // the name byte, not in the head.
                if (part[at] == '!') negation = 0x80, ++at;
                if (at >= part.size()) throw SyntaxError();
                const char op = part[at++];
                const int code = op == '=' ? 0 : op == '?' ? 1 : op == '>' ? 2 : op == '<' ? 3 : -1;
                if (code < 0) throw SyntaxError();
                const std::size_t head = out.size();
                out += static_cast<char>(node << 4 | code);
                PutName(out, negation, name, names_.property, kWrittenOutName);
                // The "?" operator takes no value, so the connector follows directly.
                if (code != 1) Value(part, at, name == kTargetWordFeature, out);
                // The end of the condition counts as ":". A dangling "&" or "|" instead goes round
                // again and fails for lack of a term.
                const char connector = at < part.size() ? part[at++] : ':';
                const int bits = connector == '&'   ? 8
                                 : connector == '|' ? 12
                                 : connector == ':' ? 0
                                                    : -1;
                if (bits < 0) throw SyntaxError();
                // The connector is known only after name and value are written, so the head is
                // completed afterwards. For node 2 with ">" and "&" it goes from 0x22 to 0x2A.
                out[head] = static_cast<char>(out[head] | bits);
                if (bits == 0) break;
            }
        }
        return out;
    }

    // "(" name ";" value ")" items up to the ")" that ends the command.
    void FeatureList(std::string_view part, std::size_t& at, const RuleNameNumbers::Lookup& table,
                     std::string& out) {
        bool any = false;
        std::size_t lastName = 0;
        while (at < part.size() && part[at] == '(') {
            const std::size_t semicolon = part.find(';', at);
            if (semicolon == std::string_view::npos) throw SyntaxError();
            const std::string_view name = part.substr(at + 1, semicolon - at - 1);
            at = semicolon + 1;
            lastName = out.size();
            PutName(out, 0, name, table, kWrittenOutName);
            Value(part, at, name == kTargetWordFeature, out);
            if (at >= part.size() || part[at] != ')') throw SyntaxError();
            ++at;
            any = true;
        }
        if (!any) throw SyntaxError();
        // The list has no count; its end is marked on the name byte of the last item, whose place
        // was kept because the loop learns too late that no other item follows.
        out[lastName] = static_cast<char>(out[lastName] | kLastItem);
    }

    std::string Actions(std::string_view part) {
        std::string out;
        static constexpr std::string_view kVerbs[] = {"set", "mod", "apn", "del"};
        for (std::size_t at = 0; at < part.size();) {
            const std::size_t open = part.find('(', at);
            if (open == std::string_view::npos) throw SyntaxError();
            const std::string_view keyword = part.substr(at, open - at);
            at = open + 1;
            // Both helpers work on the shared position `at`, so their calls must follow the order
            // of the text.
            auto node = [&] { return NodeIn(part, at); };
            auto expect = [&](char c) {
                if (at >= part.size() || part[at] != c) throw SyntaxError();
                ++at;
            };
            int verb = -1;
            for (int v = 0; v < 4; ++v)
                if (keyword.size() == 4 && keyword.substr(0, 3) == kVerbs[v] &&
                    (keyword[3] == 'f' || keyword[3] == 'p'))
                    verb = v;
            // "delp" has two forms. When the first ";" is followed by "(", it takes a feature list
            // like the other verbs; otherwise it names one action and is handled further down.
            if (verb >= 0 && !(keyword == "delp" && part.find(";(", at) != part.find(';', at))) {
                const bool actionNames = keyword[3] == 'p';
                // For "modp(3;" this is 0x40 for action names, 0x10 for the verb and 3 for the
                // node: 0x53.
                out += static_cast<char>((actionNames ? 0x40 : 0) | verb << 4 | node());
                expect(';');
                FeatureList(part, at, actionNames ? names_.action : names_.property, out);
            } else if (keyword == "mcpp" || keyword == "scpp" || keyword == "mcpf" ||
                       keyword == "scpf") {
                // The keyword's first letter sets bit 0 and its last letter bit 1 of the command
                // byte.
                out += static_cast<char>(kCommandCopyFirst | (keyword[0] == 's' ? 1 : 0) |
                                         (keyword[3] == 'f' ? 2 : 0));
                const int a = node();
                expect(';');
                // Two nodes share one byte: "mcpp(1;2);" gives 0x12.
                out += static_cast<char>(a << 4 | node());
            } else if (keyword == "delp") {
                out += static_cast<char>(kCommandDelp);
                const int a = node();
                expect(';');
                const std::size_t end = part.find(')', at);
                if (end == std::string_view::npos) throw SyntaxError();
                const int number = names_.action ? names_.action(part.substr(at, end - at)) : -1;
                // The number has to fit beside the node, and this form has no written-out variant,
                // so an unknown name is an error.
                if (number < 0 || number > 14) throw SyntaxError();
                at = end;
                out += static_cast<char>(a << 4 | number);
            } else if (keyword == "setpar") {
                out += static_cast<char>(kCommandSetpar);
                // The node goes into the high half and the low half stays 0: "setpar($);" gives
                // 0xF0.
                out += static_cast<char>(node() << 4);
            } else if (keyword == "call") {
                // The argument is copied unparsed up to the first ");". It may contain a ")" but
                // not that pair, and its length must fit one byte.
                const std::size_t end = part.find(");", at);
                if (end == std::string_view::npos || end - at > 0xFF) throw SyntaxError();
                out += static_cast<char>(kCommandCallFirst);
                out += static_cast<char>(end - at);
                out += part.substr(at, end - at);
                // Stops on the ")" so that the common ending below can consume it.
                at = end;
            } else if (keyword == "modvpat") {
                out += static_cast<char>(kCommandModvpat);
                const int a = node();
                expect(';');
                expect('"');
                const std::size_t end = part.find('"', at);
                if (end == std::string_view::npos) throw SyntaxError();
                const std::string_view name = part.substr(at, end - at);
                at = end + 1;
                const int number = names_.action ? names_.action(name) : -1;
                // Action numbers 16 to 30 are stored as 0 to 14, so node 2 with number 20 gives
                // 0x24. Any other name is written out behind the value 15.
                if (number >= 16 && number < 31) {
                    out += static_cast<char>(a << 4 | (number - 16));
                } else {
                    if (name.empty() || name.size() > 0xFF) throw SyntaxError();
                    out += static_cast<char>(a << 4 | 15);
                    out += static_cast<char>(name.size());
                    out += name;
                }
            } else {
                throw SyntaxError();
            }
            expect(')');
            expect(';');
        }
        if (out.size() > kMaxActionLength) throw SyntaxError();
        return out;
    }

    std::string_view text_;
    // Held by reference, so the tables must outlive the compiler.
    const RuleNameNumbers& names_;
    std::size_t at_ = 0;
    std::size_t code_ = 0;
    RuleProgram program_;
};

}  // namespace

// Returns 0 on success, -1 for text that cannot be compiled and 1 when the code limit is passed.
// `block` is assigned after everything has succeeded, so these failures leave its old content.
// Exceptions not caught here, such as std::bad_alloc, reach the caller.
int rule_compile(std::string_view text, const RuleNameNumbers& names, std::string& block) {
    try {
        const RuleProgram program = RuleCompiler(text, names).Run();
        block = WriteRuleProgram(program);
        return 0;
    } catch (const SyntaxError&) {
        return -1;
    } catch (const CodeLimitReached&) {
        return 1;
    } catch (const RuleProgramFormatError&) {
        // WriteRuleProgram can still refuse a program that parsed well; callers see this as a
        // syntax error.
        return -1;
    } catch (const std::out_of_range&) {
        return -1;
    }
}

}  // namespace je
