/*
 * Turns a stored rule program into words, statements and block marks, and turns such a program
 * back into its stored bytes. Reading goes through ByteCursor, which refuses to run past the end,
 * and ReadStatement, which splits a head into kind and parts. Both directions pass each statement
 * through CheckStatement, so the limits on parts are the same for reading and writing.
 * ActionRewriter walks the action bytes for three uses: replacing target word texts, checking an
 * action part, and building a new one. Broken input ends in a RuleProgramFormatError, and no state
 * is kept between calls.
 */
#include "je-engine/transfer-rules/rule_program.h"

#include <algorithm>

namespace je {
namespace {

using namespace rule_program;

// Nested feature lists deeper than this are refused rather than followed.
constexpr int kMaxNesting = 16;

// Reads bytes of a part or record, refusing any read past its end.
class ByteCursor {
  public:
    // Holds only a view and a message pointer, so the bytes must outlive the cursor and the pieces
    // that Take returns.
    ByteCursor(std::string_view bytes, const char* what) : bytes_(bytes), what_(what) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::uint8_t Peek() const {
        Need(1);
        return static_cast<std::uint8_t>(bytes_[at_]);
    }
    std::uint8_t Byte() {
        const std::uint8_t value = Peek();
        ++at_;
        return value;
    }
    std::string_view Take(std::size_t count) {
        Need(count);
        const std::string_view piece = bytes_.substr(at_, count);
        at_ += count;
        return piece;
    }
    // A length byte and that many bytes.
    std::string_view Counted() { return Take(Byte()); }

  private:
    void Need(std::size_t count) const {
        // Compares with what is left instead of adding to at_, so a large count cannot wrap round;
        // at_ never passes the size, so the subtraction cannot either.
        if (count > bytes_.size() - at_)
            throw RuleProgramFormatError(std::string(what_) + " is cut short");
    }
    std::string_view bytes_;
    const char* what_;
    std::size_t at_ = 0;
};

// The length has to fit one byte, so 255 is the longest text; a longer one throws before anything
// is appended.
void PutCounted(std::string& out, std::string_view text) {
    if (text.size() > 0xFF) throw RuleProgramFormatError("rule name or text too long");
    out += static_cast<char>(text.size());
    out += text;
}

// Copies an action part command by command, rewriting the "TW" texts.
class ActionRewriter {
  public:
    // Keeps a reference to `visit`, which must therefore live until Run returns.
    ActionRewriter(std::string_view action,
                   const std::function<std::string(std::string_view)>& visit)
        : in_(action, "rule action part"), visit_(visit) {}

    // Good for one call: it uses up the input and moves the output out.
    std::string Run() {
        while (!in_.AtEnd()) Command();
        return std::move(out_);
    }

  private:
    // The code byte decides what follows: below 0xF0 a feature list, 0xF0 to 0xF5 one byte, 0xF8
    // to 0xFB a counted text, 0xFC a node byte. 0xF6, 0xF7 and 0xFD upwards are refused, since
    // their length is unknown and the walk could not find the next command.
    void Command() {
        const std::uint8_t code = in_.Byte();
        out_ += static_cast<char>(code);
        if (code < kCommandCopyFirst) {
            FeatureList(0);
        } else if (code <= kCommandSetpar) {
            out_ += static_cast<char>(in_.Byte());
        } else if (code >= kCommandCallFirst && code < kCommandModvpat) {
            PutCounted(out_, in_.Counted());
        } else if (code == kCommandModvpat) {
            const std::uint8_t node = in_.Byte();
            out_ += static_cast<char>(node);
            // Low nibble 15 says that a counted name follows; with any other value the node byte
            // ends the command.
            if ((node & kNodeMask) == kNodeMask) PutCounted(out_, in_.Counted());
        } else {
            throw RuleProgramFormatError("unknown rule action command");
        }
    }

    // The written-out name a name byte announces (copied); empty for a numbered name.
    std::string Name(std::uint8_t nameByte) {
        if ((nameByte & kNameNumberMask) != kWrittenOutName) return {};
        const std::string_view name = in_.Counted();
        PutCounted(out_, name);
        return std::string(name);
    }

    // A list has no count: bit 7 of an item's name byte marks the last one, and it is tested only
    // after that item's value has been read. The outermost list has depth 0, so 16 further levels
    // are accepted, which bounds the recursion on stored bytes.
    void FeatureList(int depth) {
        if (depth > kMaxNesting) throw RuleProgramFormatError("rule feature lists nested too deep");
        for (;;) {
            const std::uint8_t nameByte = in_.Byte();
            out_ += static_cast<char>(nameByte);
            // A numbered name comes back empty, so only a written-out "TW" marks target words.
            const bool targetWords = Name(nameByte) == kTargetWordFeature;
            Value(targetWords, depth);
            if (nameByte & kLastItem) return;
        }
    }

    void Value(bool targetWords, int depth) {
        // Not copied to the output yet: for a text, the replacement may have another length, and
        // PutText writes a new first byte.
        const std::uint8_t first = in_.Byte();
        if (first < kValueTextLimit) {
            std::size_t length = first & kValueLengthMask;
            // Lengths up to 62 fit the first byte. 63 adds the next byte, so 63 followed by 7
            // means 70 bytes.
            if (length == kValueLengthExtended) length += in_.Byte();
            const std::string_view text = in_.Take(length);
            PutText(first & kValueParenthesised, targetWords ? visit_(text) : std::string(text));
            return;
        }
        out_ += static_cast<char>(first);
        if ((first & kValueKindMask) == kValueNested) {
            if (first & kValueFunctionBits) {
                Name(Copy());
                PutCounted(out_, in_.Counted());
            } else {
                // The inner list judges its own names, so a "TW" value is found at any accepted
                // depth, and a list nested under "TW" does not inherit the mark.
                FeatureList(depth + 1);
            }
            return;
        }
        // A feature reference: optional texts around a name.
        if (first & kReferenceLeadingText) PutCounted(out_, in_.Counted());
        Name(Copy());
        if (first & kReferenceTrailingText) PutCounted(out_, in_.Counted());
    }

    std::uint8_t Copy() {
        const std::uint8_t value = in_.Byte();
        out_ += static_cast<char>(value);
        return value;
    }

    // Writes the length in the form Value reads, up to 63 + 255 = 318 bytes. A text of exactly 63
    // needs the extended form with a second byte of 0. Unchanged texts thus come out byte for byte
    // as they went in.
    void PutText(std::uint8_t parenthesised, std::string_view text) {
        if (text.size() < kValueLengthExtended) {
            out_ += static_cast<char>(parenthesised | text.size());
            out_ += text;
            return;
        }
        if (text.size() > kValueLengthExtended + 0xFF)
            throw RuleProgramFormatError("rule value text too long");
        out_ += static_cast<char>(parenthesised | kValueLengthExtended);
        out_ += static_cast<char>(text.size() - kValueLengthExtended);
        out_ += text;
    }

    ByteCursor in_;
    const std::function<std::string(std::string_view)>& visit_;
    std::string out_;
};

bool HasTarget(std::uint8_t kind) { return kind != kKindSkip && kind != kKindSkipDouble; }

// Pattern lengths are 1 or 1 + 3k, so a head never begins with "{" (123) or "}" (125).
void CheckPattern(std::string_view pattern, const char* what) {
    if (pattern.empty()) throw RuleProgramFormatError(std::string(what) + " is empty");
    const bool none = (static_cast<std::uint8_t>(pattern[0]) & kNodeFlagsMask) == 0;
    // A node byte and a 2-byte element repeat before the final node byte, so 7 bytes are three
    // nodes and two elements, and 7 % 3 = 1. The block marks 123 and 125 leave 0 and 2, so no
    // valid length can equal them.
    if (none ? pattern.size() != 1 : pattern.size() % (kElementSize + 1) != 1)
        throw RuleProgramFormatError(std::string(what) + " has a broken length");
}

void CheckStatement(const RuleStatement& statement) {
    const std::uint8_t kind = statement.kind;
    if (kind != kKindSkip && kind != kKindSkipDouble &&
        (kind < kKindTransfer || kind > kKindTransferHash))
        throw RuleProgramFormatError("unknown rule statement kind");
    const bool target = HasTarget(kind);
    const bool action = target && statement.hasAction;
    // The head has no room for this case: without an action, kinds 18 and 19 would set the flags
    // of bytes 0 and 1, which is how "%" and "%%" are marked.
    if (target && !statement.hasAction && kind >= kKindTransferAnd)
        throw RuleProgramFormatError("rule statement of this kind needs an action part");
    CheckPattern(statement.source, "rule source pattern");
    if (target) CheckPattern(statement.target, "rule target pattern");
    if ((!target && !statement.target.empty()) || (!action && !statement.action.empty()))
        throw RuleProgramFormatError("rule statement carries a part its kind has not");
    // These limits are the widths of the head's length fields, 7 bits for the patterns and the
    // condition and 8 for the action. A longer part would spill into the flag bits when written.
    if (statement.source.size() > kMaxPatternLength ||
        statement.target.size() > kMaxPatternLength ||
        statement.condition.size() > kMaxPatternLength ||
        statement.action.size() > kMaxActionLength)
        throw RuleProgramFormatError("rule statement part too long");
    // Run for its errors only: the texts are returned unchanged and the result is dropped. An
    // empty action part passes.
    if (action)
        RewriteTargetWordValues(statement.action,
                                [](std::string_view text) { return std::string(text); });
}

// The head 04 01 00 00 is kind 16 with a 4-byte source, a 1-byte target, and empty condition and
// action parts. 84 80 80 00 has the first two flags set, so it is a skip, and the third makes it
// kind 68.
RuleStatement ReadStatement(ByteCursor& in) {
    const std::string_view head = in.Take(kHeadSize);
    const auto b0 = static_cast<std::uint8_t>(head[0]);
    const auto b1 = static_cast<std::uint8_t>(head[1]);
    const auto b2 = static_cast<std::uint8_t>(head[2]);
    const auto b3 = static_cast<std::uint8_t>(head[3]);
    RuleStatement statement;
    const bool skip = (b0 & kHeadFlag) && (b1 & kHeadFlag);
    if (skip) {
        statement.kind = (b2 & kHeadFlag) ? kKindSkipDouble : kKindSkip;
        statement.hasAction = false;
    } else {
        statement.kind = static_cast<std::uint8_t>(kKindTransfer + ((b1 & kHeadFlag) ? 2 : 0) +
                                                   ((b2 & kHeadFlag) ? 1 : 0));
        statement.hasAction = !(b0 & kHeadFlag);
    }
    // A length for an absent part is refused here because those bytes would otherwise be taken as
    // the start of the next statement.
    if ((skip && (b1 & kPartLengthMask)) || (!statement.hasAction && b3))
        throw RuleProgramFormatError("rule statement gives a length to a part it has not");
    // The parts are taken in stored order and copied into the statement, which then no longer
    // depends on the record.
    statement.source = in.Take(b0 & kPartLengthMask);
    if (!skip) statement.target = in.Take(b1 & kPartLengthMask);
    statement.condition = in.Take(b2 & kPartLengthMask);
    if (statement.hasAction) statement.action = in.Take(b3);
    CheckStatement(statement);
    return statement;
}

}  // namespace

std::string RewriteTargetWordValues(std::string_view action,
                                    const std::function<std::string(std::string_view)>& visit) {
    return ActionRewriter(action, visit).Run();
}

std::string TargetWordsAction(std::uint8_t node, std::string_view items) {
    std::string action;
    action += static_cast<char>(node & kNodeMask);  // "setf"
    action += static_cast<char>(kLastItem | kWrittenOutName);
    PutCounted(action, kTargetWordFeature);
    // Through the rewriter, so the text's length takes the stored form.
    action += '\0';
    return RewriteTargetWordValues(action, [&](std::string_view) { return std::string(items); });
}

RuleProgram ReadRuleProgram(std::string_view record) {
    if (record.size() < kWordListAt) throw RuleProgramFormatError("rule program is cut short");
    const std::size_t total =
        static_cast<std::uint8_t>(record[0]) << 8 | static_cast<std::uint8_t>(record[1]);
    if (total > record.size()) throw RuleProgramFormatError("rule program runs past its record");
    const std::string_view program = record.substr(0, total);
    // A total below 2 also ends here, since a search that starts past the end finds nothing.
    const std::size_t listEnd = program.find('\0', kWordListAt);
    if (listEnd == std::string_view::npos)
        throw RuleProgramFormatError("rule word list is not ended");
    RuleProgram result;
    const std::string_view list = program.substr(kWordListAt, listEnd - kWordListAt);
    // An empty list gives no words, while an empty entry between separators keeps its place,
    // because items refer to words by position. After the last word `at` is size + 1, which ends
    // the loop.
    for (std::size_t at = 0; !list.empty() && at <= list.size();) {
        const std::size_t end = std::min(list.find(kWordSeparator, at), list.size());
        result.words.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    if (result.words.size() > kMaxWords) throw RuleProgramFormatError("rule word list too long");
    ByteCursor in(program.substr(listEnd + 1), "rule program");
    int depth = 0;
    while (!in.AtEnd()) {
        // Only looked at, because unless it is a block mark this byte is the first of a statement
        // head.
        const char mark = static_cast<char>(in.Peek());
        RuleProgramItem item;
        if (mark == kBlockOpen || mark == kBlockClose) {
            in.Byte();
            item.kind = mark == kBlockOpen ? RuleProgramItem::Kind::BlockOpen
                                           : RuleProgramItem::Kind::BlockClose;
            depth += mark == kBlockOpen ? 1 : -1;
            // Tested at each mark, so "}{" is refused although its depth ends at 0.
            if (depth < 0) throw RuleProgramFormatError("rule block closed that was not opened");
        } else {
            item.statement = ReadStatement(in);
        }
        result.body.push_back(std::move(item));
    }
    if (depth != 0) throw RuleProgramFormatError("rule block not closed");
    return result;
}

std::string WriteRuleProgram(const RuleProgram& program) {
    if (program.words.size() > kMaxWords) throw RuleProgramFormatError("rule word list too long");
    // Leaves two bytes for the total length, which is filled in once the size is known.
    std::string out(kWordListAt, '\0');
    for (std::size_t i = 0; i < program.words.size(); ++i) {
        const std::string& word = program.words[i];
        // A line feed would split the word on reading and a NUL would end the list early. A single
        // empty word would read back as no words at all.
        if (word.empty() || word.find(kWordSeparator) != std::string::npos ||
            word.find('\0') != std::string::npos)
            throw RuleProgramFormatError("rule word is empty or holds a line feed or NUL");
        if (i > 0) out += kWordSeparator;
        out += word;
    }
    out += '\0';
    int depth = 0;
    for (const auto& item : program.body) {
        if (item.kind != RuleProgramItem::Kind::Statement) {
            const bool open = item.kind == RuleProgramItem::Kind::BlockOpen;
            depth += open ? 1 : -1;
            if (depth < 0) throw RuleProgramFormatError("rule block closed that was not opened");
            out += open ? kBlockOpen : kBlockClose;
            continue;
        }
        const RuleStatement& s = item.statement;
        CheckStatement(s);
        const bool target = HasTarget(s.kind);
        const bool action = target && s.hasAction;
        // Flags 0 and 1 together mean a skip; flag 1 alone means kind 18 or 19. Flag 2 then picks
        // the second of each pair, so kind 19 writes 0, 1, 1 and kind 68 writes 1, 1, 1.
        const bool flag1 = !target || s.kind >= kKindTransferAnd;
        const bool flag2 = s.kind == kKindSkipDouble || s.kind == kKindTransferSlash ||
                           s.kind == kKindTransferHash;
        out += static_cast<char>((action ? 0 : kHeadFlag) | s.source.size());
        out += static_cast<char>((flag1 ? kHeadFlag : 0) | s.target.size());
        out += static_cast<char>((flag2 ? kHeadFlag : 0) | s.condition.size());
        out += static_cast<char>(s.action.size());
        out += s.source;
        out += s.target;
        out += s.condition;
        out += s.action;
    }
    if (depth != 0) throw RuleProgramFormatError("rule block not closed");
    if (out.size() > kMaxTotalLength) throw RuleProgramFormatError("rule program too long");
    // High byte first; the check above keeps the size within 16 bits. The total counts these two
    // bytes as well, as ReadRuleProgram expects.
    out[0] = static_cast<char>(out.size() >> 8);
    out[1] = static_cast<char>(out.size());
    return out;
}

}  // namespace je
