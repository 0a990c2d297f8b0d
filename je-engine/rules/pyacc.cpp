/*
 * Compiles a rule written with if, then, else_if, else and actions ending in semicolons into a
 * byte string whose parts are linked by 16-bit offsets. StatementParser splits the text into a
 * tree of statements and hands each condition to a ConditionParser, which builds a tree of
 * operands joined by & and |. Only when the whole rule has been parsed does CodeWriter lay the
 * tree out, parents before children. Errors at any stage end in an exception thrown by
 * pyacc_syntax_error, which pyacc_compile turns into a message and -1.
 */
#include "je-engine/rules/pyacc.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "je-engine/rules/euc_text.h"
#include "platform/win32/byte_order.h"

namespace {

// Limits of the compiler's work areas.
constexpr std::size_t kNodeTableLength = 150;     // ttbllen
// The bottom marker takes one of these entries.
constexpr std::size_t kStackLength = 50;          // pystklen
constexpr std::size_t kWorkBufferLength = 12000;  // repbuflen
// An operand must stay below this, so the longest has 499 bytes.
constexpr std::size_t kOperandLength = 500;       // pybinclen
// Counted from the start of the action, not from its '(': the closing parenthesis must come by
// byte 99.
constexpr std::size_t kActionGroupLength = 100;
constexpr std::size_t kActionLength = 280;
constexpr int kMaxNesting = 100;
// The total length and every offset are stored in 16 bits, so the code may not grow beyond what
// they can express.
constexpr std::size_t kMaxCode = 0xFFFF;

using Tag = PyaccTag;

enum ErrorKind { kSyntax = 1, kParenthesis = 2, kSemicolon = 3, kQuote = 5, kOverflow = 6 };

struct ErrorText {
    int number;
    int kind;
    const char* text;  // UTF-8 here, EUC-JP in the message
};
constexpr ErrorText kErrors[] = {
    {101, kSyntax, "if (...) ifという構造を検出した。"},
    {102, kSyntax, "thenの前に条件部がない。"},
    {103, kSyntax, "elseの前に then ... がない。"},
    {104, kSyntax, "条件部の直後に、thenなしでアクション。"},
    {105, kSyntax, "ルールの最後に達した。"},
    {106, kSyntax, "()を検出した。"},
    {107, kSyntax, "条件部にエラーがある。"},
    {108, kSyntax, "アクションが長すぎる。"},
    {109, kSyntax, "アクションがない。"},
    {110, kSyntax, "thenがない。"},
    {201, kParenthesis, "(がない。"},
    {202, kParenthesis, ")の数が足りない。"},
    {301, kSemicolon, "セミコロンがない。"},
    {501, kQuote, ""},
    {600, kOverflow, "条件部解析用スタックのあふれ。(対策: pystklenを増やす)"},
    {601, kOverflow, "１つの条件の長さが pybinclen より長い。"},
    {602, kOverflow, "条件部解析用テーブルのあふれ。(対策: ttbllenを増やす)"},
    {603, kOverflow, "work bufferのあふれ。(対策: repbuflenを増やす)"},
};

const char* KindText(int kind) {
    switch (kind) {
        case kSyntax:
            return "Syntax Error";
        case kParenthesis:
            return "括弧の対応が取れていません";
        case kSemicolon:
            return "セミコロンがありません";
        case kQuote:
            return "ダブルクオートError";
        case kOverflow:
            return "作業用バッファ（又はテーブル）が溢れました";
        default:
            return "";
    }
}

// Does not return: pyacc_syntax_error throws at the first entry that fits, and a number not in the
// table is reported as a syntax error. Callers can therefore leave out break and return after it.
[[noreturn]] void Error(int number) {
    for (const auto& error : kErrors)
        if (error.number == number) pyacc_syntax_error(error.kind, number);
    pyacc_syntax_error(kSyntax, number);
}

// ---- Conditions -----------------------------------------------------------

enum Token {
    kOrToken = 0,
    kAndToken = 1,
    kOpenToken = 2,
    kCloseToken = 3,
    kBottom = 4,
    kEndToken = 5,
    kOperandToken = 6
};

// left and right are indexes into the vector that holds the node, so the tree survives being moved
// along with that vector. An operand keeps both at -1.
struct ConditionNode {
    int kind;  // kOrToken, kAndToken or kOperandToken
    std::string text;
    int left = -1;
    int right = -1;
};

// A shift-reduce parser in which & binds tighter than |. Equal operators are shifted and reduced
// from the right, so a&b&c becomes a&(b&c). The stack and the nodes are not cleared between calls,
// so each condition needs a new parser.
class ConditionParser {
  public:
    // Returns the root; `nodes` holds the tree.
    int Parse(std::string work) {
        // Parentheses that belong to an operand, as in a call, must be hidden before the scan,
        // which would otherwise treat them as grouping.
        MarkOperandParentheses(work);
        stack_.push_back({kBottom, -1});
        std::size_t pos = 0;
        while (true) {
            while (pos < work.size() && work[pos] == ' ') ++pos;
            int token;
            if (pos == work.size()) {
                token = kEndToken;
            } else if (work[pos] == '|' || work[pos] == '&' || work[pos] == '(' ||
                       work[pos] == ')') {
                token = work[pos] == '|'   ? kOrToken
                        : work[pos] == '&' ? kAndToken
                        : work[pos] == '(' ? kOpenToken
                                           : kCloseToken;
                ++pos;
            } else {
                const std::size_t end = std::min(work.find_first_of("()|&", pos), work.size());
                std::string_view operand(work.data() + pos, end - pos);
                while (!operand.empty() && operand.back() == ' ') operand.remove_suffix(1);
                if (operand.size() >= kOperandLength) Error(601);
                // Operands are pushed without a look at their neighbours. A misplaced one, as in
                // ((a&b) c), is found when ')' finds no '(' directly below the top operand, which
                // gives error 107.
                Push({kOperandToken, AddNode({kOperandToken, std::string(operand)})});
                pos = end;
                continue;
            }
            // A reduction adds the parent after its children, so once the condition is accepted
            // the last node is the root.
            if (Consume(token)) return static_cast<int>(nodes.size()) - 1;
        }
    }

    std::vector<ConditionNode> nodes;

  private:
    struct Entry {
        int token;
        int node;
    };

    static void MarkOperandParentheses(std::string& work) {
        std::size_t lastOpen = std::string::npos;
        int depth = 0;
        for (std::size_t i = 0; i < work.size(); ++i) {
            if (work[i] == '(') {
                ++depth;
                lastOpen = i;
            } else if (work[i] == ')') {
                // The outermost pair, which brings depth to 0, remains as grouping. An inner pair
                // is marked when no operator follows its '(' before i; npos, meaning none at all,
                // also compares greater. So (f(x)&g) becomes (f{x}&g).
                if (--depth > 0 && lastOpen != std::string::npos &&
                    work.find_first_of("&|", lastOpen) > i) {
                    work[lastOpen] = '{';
                    work[i] = '}';
                }
            }
        }
    }

    int AddNode(ConditionNode node) {
        if (nodes.size() >= kNodeTableLength) Error(602);
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size()) - 1;
    }
    void Push(Entry entry) {
        if (stack_.size() >= kStackLength) Error(600);
        stack_.push_back(entry);
    }
    int NearestOperator() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (it->token != kOperandToken) return it->token;
        return kBottom;
    }

    // True when the condition is accepted.
    bool Consume(int token) {
        // One token can call for several reductions, so the choice is made again after each until
        // the token is shifted, matched, accepted or refused.
        while (true) {
            const int row = NearestOperator();
            enum { Shift, Reduce, Match, Accept, Fail } action;
            // With (a&b|c), the | finds & on the stack and reduces a&b first, then is shifted.
            // With (a|b&c), the & is shifted above | and so is reduced first. An opening
            // parenthesis is shifted whatever lies below it.
            if (token == kCloseToken)
                action = row == kOpenToken ? Match : row == kBottom ? Fail : Reduce;
            else if (token == kEndToken)
                action = row == kOpenToken ? Fail : row == kBottom ? Accept : Reduce;
            else
                action = row == kAndToken && token == kOrToken ? Reduce : Shift;
            switch (action) {
                case Shift:
                    Push({token, -1});
                    return false;
                case Fail:
                    Error(107);
                case Reduce:
                    ReduceTop();
                    continue;
                case Match: {
                    const std::size_t n = stack_.size();
                    if (stack_[n - 1].token == kOpenToken) Error(106);
                    if (n < 2 || stack_[n - 1].token != kOperandToken ||
                        stack_[n - 2].token != kOpenToken)
                        Error(107);
                    // Drops the '(' from under the operand, so the finished group counts as one
                    // operand for the operator outside.
                    stack_.erase(stack_.end() - 2);
                    return false;
                }
                case Accept:
                    // What remains must be the bottom marker and one operand; an empty condition
                    // or a leftover operand ends here.
                    if (stack_.size() != 2 || stack_[1].token != kOperandToken) Error(105);
                    return true;
            }
        }
    }

    void ReduceTop() {
        const std::size_t n = stack_.size();
        // Needs operand, operator, operand above the bottom marker. In (a&) the top is the
        // operator itself, so this is where it fails.
        if (n < 4 || stack_[n - 1].token != kOperandToken || stack_[n - 3].token != kOperandToken ||
            (stack_[n - 2].token != kOrToken && stack_[n - 2].token != kAndToken))
            Error(107);
        const int node = AddNode({stack_[n - 2].token, {}, stack_[n - 3].node, stack_[n - 1].node});
        // Three entries give way to one, so the stack shrinks and the limit check of Push is not
        // needed.
        stack_.resize(n - 3);
        stack_.push_back({kOperandToken, node});
    }

    std::vector<Entry> stack_;
};

// ---- Statements -----------------------------------------------------------

struct Statement;
using Block = std::vector<Statement>;

// Either an action, using text alone, or an if, using the other members; root is an index into
// condition. The blocks hold statements by value, so a tree owns all its parts.
struct Statement {
    bool isIf = false;
    std::string text;  // the action
    std::vector<ConditionNode> condition;
    int root = -1;
    Block thenBlock;
    Block elseBlock;  // empty: no else-branch
};

Statement Action(std::string text) {
    Statement statement;
    statement.text = std::move(text);
    return statement;
}

Statement If(std::string condition) {
    Statement statement;
    statement.isIf = true;
    ConditionParser parser;
    statement.root = parser.Parse(std::move(condition));
    statement.condition = std::move(parser.nodes);
    return statement;
}

enum class Keyword { If, Then, ElseIf, Else, Action, End };

// Works on a view of the text, which must outlive the parser. A braced block is parsed by a new
// instance on the inner text, one level deeper, so the constructor is where nesting is limited.
class StatementParser {
  public:
    StatementParser(std::string_view text, int depth) : text_(text), depth_(depth) {
        if (depth_ > kMaxNesting) Error(600);
    }

    // Needs at least one statement, so the block it returns is never empty. The text must also end
    // right after the last one: with spaces left over, the next round finds End and raises 105.
    Block ParseList() {
        Block block;
        while (true) {
            switch (NextKeyword()) {
                case Keyword::End:
                    Error(105);
                case Keyword::Then:
                    Error(102);
                case Keyword::Else:
                case Keyword::ElseIf:
                    Error(103);
                case Keyword::If:
                    block.push_back(IfStatement());
                    break;
                case Keyword::Action:
                    block.push_back(Action(ParseAction()));
                    break;
            }
            if (pos_ == text_.size()) return block;
        }
    }

  private:
    void SkipSpaces() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    Keyword NextKeyword() {
        SkipSpaces();
        const std::string_view rest = text_.substr(pos_);
        if (rest.empty()) return Keyword::End;
        if (rest.starts_with("if")) return Keyword::If;
        if (rest.starts_with("then")) return Keyword::Then;
        // Must be tested before else, which is a prefix of it. Keywords are recognised by their
        // first letters alone, so an action cannot begin with any of them.
        if (rest.starts_with("else_if")) return Keyword::ElseIf;
        if (rest.starts_with("else")) return Keyword::Else;
        return Keyword::Action;
    }

    Statement IfStatement() {
        pos_ += 2;
        Statement statement = If(ParseCondition());
        ExpectThen();
        statement.thenBlock = ParseBlock();
        Block* elseBranch = &statement.elseBlock;
        while (true) {
            const std::size_t before = pos_;
            const Keyword next = NextKeyword();
            if (next == Keyword::ElseIf) {
                pos_ += 7;
                Statement nested = If(ParseCondition());
                ExpectThen();
                nested.thenBlock = ParseBlock();
                elseBranch->push_back(std::move(nested));
                // A following else belongs to the innermost else_if, so "else_if (b) then y; else
                // z;" is stored as an else-block holding one if with its own else. The pointer
                // stays valid because the block it points into receives no further statement.
                elseBranch = &elseBranch->back().elseBlock;
            } else if (next == Keyword::Else) {
                pos_ += 4;
                *elseBranch = ParseBlock();
                return statement;
            } else {
                // NextKeyword has skipped spaces, so the position goes back to just behind the
                // block, where ParseList expects it.
                pos_ = before;
                return statement;
            }
        }
    }

    void ExpectThen() {
        switch (NextKeyword()) {
            case Keyword::Then:
                pos_ += 4;
                return;
            case Keyword::If:
                Error(101);
            case Keyword::Action:
                Error(104);
            case Keyword::Else:
            case Keyword::ElseIf:
                Error(103);
            case Keyword::End:
                Error(110);
        }
    }

    // The balanced parenthesis group of a condition, parentheses included.
    std::string ParseCondition() {
        // Returns a copy because ConditionParser rewrites parentheses in its text. The outer pair
        // is kept and becomes the outermost group there.
        SkipSpaces();
        if (pos_ >= text_.size() || text_[pos_] != '(') Error(201);
        const std::size_t start = pos_;
        int depth = 0;
        for (; pos_ < text_.size(); ++pos_) {
            if (pos_ - start >= kWorkBufferLength) Error(603);
            if (text_[pos_] == '(') ++depth;
            if (text_[pos_] == ')' && --depth == 0) {
                ++pos_;
                return std::string(text_.substr(start, pos_ - start));
            }
        }
        Error(202);
    }

    Block ParseBlock() {
        SkipSpaces();
        if (pos_ >= text_.size()) Error(105);
        if (text_[pos_] != '{') {
            Block single;
            // Without braces just one action is allowed; an if inside a branch has to stand in
            // braces.
            single.push_back(Action(ParseAction()));
            return single;
        }
        const std::size_t start = ++pos_;
        int depth = 1;
        for (; pos_ < text_.size(); ++pos_) {
            if (text_[pos_] == '{') ++depth;
            if (text_[pos_] == '}' && --depth == 0) break;
        }
        if (depth != 0) Error(202);
        std::string_view inside = text_.substr(start, pos_ - start);
        ++pos_;
        while (!inside.empty() && inside.front() == ' ') inside.remove_prefix(1);
        while (!inside.empty() && inside.back() == ' ') inside.remove_suffix(1);
        // The spaces were trimmed because ParseList refuses trailing ones. An empty pair of braces
        // raises 105 there, so an empty elseBlock can only mean that no else was written.
        return StatementParser(inside, depth_ + 1).ParseList();
    }

    std::string ParseAction() {
        const std::size_t start = pos_;
        bool afterGroup = false;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (c == ';') break;
            // Once a parenthesis group has closed, nothing but spaces may come before the
            // semicolon, so f(x) g(y); is reported as a missing semicolon.
            if (afterGroup) {
                if (c != ' ') Error(301);
            } else if (c == '"' && pos_ != start) {
                // Skips the string so that a semicolon or parenthesis in it has no effect; a
                // backslash protects the next character, such as a quote. The loop stops on the
                // closing quote, which the outer loop then passes.
                for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_)
                    if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) ++pos_;
                if (pos_ >= text_.size()) Error(501);
            } else if (c == '(') {
                int depth = 0;
                for (; pos_ < text_.size(); ++pos_) {
                    if (pos_ - start + 1 >= kActionGroupLength) Error(108);
                    if (text_[pos_] == '(') ++depth;
                    if (text_[pos_] == ')' && --depth == 0) break;
                }
                if (pos_ >= text_.size()) Error(301);
                afterGroup = true;
            }
        }
        if (pos_ >= text_.size()) Error(301);
        std::string_view body = text_.substr(start, pos_ - start);
        ++pos_;  // the ';'
        while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
        if (body.empty()) Error(109);
        if (body.size() >= kActionLength) Error(108);
        return std::string(body);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_;
};

// ---- Code -----------------------------------------------------------------

class CodeWriter {
  public:
    // The first two bytes are held back for the total length, which is known only in Finish.
    explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) { out_.assign(2, 0); }

    // Offsets stored in the code count from behind the length field, unlike the index that Offset
    // returns for Patch, which counts from the start of the buffer.
    std::size_t Position() const { return out_.size() - 2; }
    void Byte(std::uint8_t value) {
        if (out_.size() >= kMaxCode) Error(603);
        out_.push_back(value);
    }
    // Reserves an offset; returns where it is.
    std::size_t Offset(std::size_t value = 0) {
        const std::size_t at = out_.size();
        Byte(0);
        Byte(0);
        Patch(at, value);
        return at;
    }
    void Patch(std::size_t at, std::size_t value) {
        byte_order::StoreBig16(out_.data() + at, static_cast<std::uint16_t>(value));
    }
    void Text(Tag tag, std::string_view text) {
        Byte(tag);
        // Lengths up to 254 take one byte. FF announces a two-byte length, so 255 itself has to
        // use the long form: FF 00 FF.
        if (text.size() < 255) {
            Byte(static_cast<std::uint8_t>(text.size()));
        } else {
            Byte(0xFF);
            Offset(text.size());
        }
        for (const char c : text) Byte(static_cast<std::uint8_t>(c));
    }
    std::size_t Finish() {
        byte_order::StoreBig16(out_.data(), static_cast<std::uint16_t>(out_.size()));
        return out_.size();
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Writes the tag, the offsets of both sides, then the sides. For (a&b) at position 0 the two
// offsets end at 5, where a starts; its tag, length and letter take 3 bytes, so the right offset
// is patched to 8.
void EmitCondition(CodeWriter& out, const std::vector<ConditionNode>& nodes, int node) {
    const ConditionNode& n = nodes[node];
    if (n.kind == kOperandToken) {
        std::string text = n.text;
        // Turns the marks set by MarkOperandParentheses back, so f{x} is written as f(x).
        for (char& c : text) {
            if (c == '{') c = '(';
            if (c == '}') c = ')';
        }
        out.Text(kOperandTag, text);
        return;
    }
    out.Byte(n.kind == kAndToken ? kAndTag : kOrTag);
    out.Offset(out.Position() + 4);
    const std::size_t right = out.Offset();
    EmitCondition(out, nodes, n.left);
    out.Patch(right, out.Position());
    EmitCondition(out, nodes, n.right);
}

void EmitBlock(CodeWriter& out, const Block& block, std::size_t first = 0);

void EmitStatement(CodeWriter& out, const Statement& statement) {
    if (!statement.isIf) {
        out.Text(kActionTag, statement.text);
        return;
    }
    out.Byte(kIfTag);
    // The condition follows the three offsets of 2 bytes each. An else offset left at 0 means no
    // else-branch, since position 0 is the start of the code and cannot be one.
    out.Offset(out.Position() + 6);
    const std::size_t thenAt = out.Offset();
    const std::size_t elseAt = out.Offset();
    EmitCondition(out, statement.condition, statement.root);
    out.Patch(thenAt, out.Position());
    EmitBlock(out, statement.thenBlock);
    if (!statement.elseBlock.empty()) {
        out.Patch(elseAt, out.Position());
        EmitBlock(out, statement.elseBlock);
    }
}

// Statement `first` and the rest as a right-leaning chain of sequences.
void EmitBlock(CodeWriter& out, const Block& block, std::size_t first) {
    // The last statement stands without a sequence tag: x; y; z; becomes a sequence of x and a
    // second sequence of y and z. The block must not be empty, as block[first] is read unchecked.
    if (first + 1 == block.size()) {
        EmitStatement(out, block[first]);
        return;
    }
    out.Byte(kSequenceTag);
    out.Offset(out.Position() + 4);
    const std::size_t second = out.Offset();
    EmitStatement(out, block[first]);
    out.Patch(second, out.Position());
    EmitBlock(out, block, first + 1);
}

}  // namespace

void pyacc_syntax_error(int kind, int number) {
    std::string message =
        "*** pyacc [Error No." + std::to_string(number) + "] " + EucText(KindText(kind));
    bool known = false;
    for (const auto& error : kErrors) {
        if (error.number == number) {
            message += " [" + EucText(error.text) + "]";
            known = true;
        }
    }
    // A number missing from the table is noted on stderr as well; the exception is thrown in
    // either case.
    if (!known)
        std::fputs(EucText("*** pyacc エラーコードがエラーテーブルに登録されていない。\n").c_str(),
                   stderr);
    throw PyaccSyntaxError(number, message);
}

// Returns the code's length, including its two length bytes, or -1 with the reason in message and
// code emptied. Other exceptions, such as a failed allocation, pass through to the caller.
// ruleText must not be null.
int pyacc_compile(const char* ruleText, std::vector<std::uint8_t>& code, std::string& message) {
    message.clear();
    try {
        const Block rule = StatementParser(ruleText, 0).ParseList();
        CodeWriter out(code);
        EmitBlock(out, rule);
        return static_cast<int>(out.Finish());
    } catch (const PyaccSyntaxError& error) {
        message = error.what();
        code.clear();
        return -1;
    }
}
