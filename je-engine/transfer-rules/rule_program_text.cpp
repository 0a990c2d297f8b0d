/*
 * Turns the stored bytes of a rule program back into rule text. A byte cursor with bounds checks
 * feeds the decoder, whose methods append to one output string and call each other: statements use
 * patterns, conditions and actions, and the last two share the reading of values. Values and
 * feature lists call each other for nested lists. Numbers become names through the caller's
 * tables, or "#" and the number where a table has no name. Bytes that run out inside an item raise
 * RuleProgramFormatError.
 */
#include "je-engine/transfer-rules/rule_program_text.h"

#include <cstdint>
#include <vector>

namespace je {

using namespace rule_program;

namespace {
// These bytes go into the output, around a statement's condition and its action. Stored parts have
// no such marks and are bounded by their lengths.
constexpr char kPartOpen = '\x81';
constexpr char kPartClose = '\x82';
}  // namespace

// Reads one stored part byte by byte, every read checked against its end.
class RulePartReader {
  public:
    explicit RulePartReader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    // Does not move on, so a caller can choose a form by a byte and then read that same byte.
    std::uint8_t Peek() const {
        if (AtEnd()) throw RuleProgramFormatError("rule part ends inside an item");
        return static_cast<std::uint8_t>(bytes_[at_]);
    }
    std::uint8_t Next() {
        const std::uint8_t byte = Peek();
        ++at_;
        return byte;
    }
    std::string_view Take(std::size_t count) {
        // at_ never passes the size, because it moves only after a check, so this subtraction
        // cannot wrap.
        if (count > bytes_.size() - at_)
            throw RuleProgramFormatError("rule text runs past its part");
        const std::string_view taken = bytes_.substr(at_, count);
        at_ += count;
        return taken;
    }
    // A length byte and that many bytes.
    std::string_view Counted() { return Take(Next()); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

RulePartDecoder::RulePartDecoder(const std::vector<std::string>& words, const RuleNameTables& names,
                                 bool escapeWordParentheses)
    : words_(words), names_(names), escape_(escapeWordParentheses) {}

// Appends the source, the sign for the kind, the target of a transfer, then the condition and the
// action between part marks.
void RulePartDecoder::Statement(const RuleStatement& s, std::string& out) const {
    Pattern(s.source, out);
    switch (s.kind) {
        case kKindSkip:
            out += "%";
            break;
        case kKindSkipDouble:
            out += "%%";
            break;
        default:
            out += "=";
            Pattern(s.target, out);
            out += s.kind == kKindTransfer        ? "/"
                   : s.kind == kKindTransferSlash ? "//"
                   : s.kind == kKindTransferAnd   ? "/&"
                                                  : "/#";
    }
    out += kPartOpen;
    Conditions(s.condition, out);
    out += kPartClose;
    // An action that is present but empty still gets its pair of marks, so the text differs from
    // that of a statement without one.
    if (s.hasAction) {
        out += kPartOpen;
        Actions(s.action, out);
        out += kPartClose;
    }
}

void RulePartDecoder::Named(const RuleNameTables::Lookup& table, std::size_t number,
                            std::string& out) {
    // Both a missing table and a number unknown to it lead to the "#" form, for example "#7".
    const char* name = table ? table(number) : nullptr;
    if (name != nullptr)
        out += name;
    else
        out += "#" + std::to_string(number);
}
// A name byte's number, or the written-out name after it (127).
std::string RulePartDecoder::Name(RulePartReader& in, std::uint8_t byte,
                                  const RuleNameTables::Lookup& table) const {
    std::string name;
    // Bit 7 is dropped here because its meaning depends on the caller: "!" in a condition, the
    // last item in a feature list, "$" in a reference.
    const std::uint8_t number = byte & kNameNumberMask;
    if (number == kWrittenOutName)
        name = in.Counted();
    else
        Named(table, number, name);
    return name;
}

// Leaves out the prefix and suffix, which Pattern adds itself. Bit 0 of the first byte is the
// ninth bit of the arc number: 19 05 is arc 261 with a star on both sides, "*#261*" if it has no
// name.
std::string RulePartDecoder::ElementText(std::uint8_t first, std::uint8_t second) const {
    std::string out;
    if (first & 0x10) out += "*";
    Named(names_.arc, static_cast<std::size_t>((first & 1) << 8 | second), out);
    if (first & 0x08) out += "*";
    return out;
}

void RulePartDecoder::Pattern(std::string_view part, std::string& out) const {
    RulePartReader in(part);
    // One node byte without marks stands for no pattern. An empty part throws at the Peek.
    if ((in.Peek() & kNodeFlagsMask) == 0 && part.size() == 1) {
        out += "#";
        return;
    }
    for (;;) {
        const std::uint8_t node = in.Next();
        // Taken right after the node byte: a pattern may end only here, and the last node gets no
        // space or "(" after it.
        const bool last = in.AtEnd();
        out += std::to_string(node >> 4);
        const int marks = node & kNodeFlagsMask;
        // 15 opens a group, so a node can close at most 14 groups at once.
        if (marks == 15) {
            if (!last) out += "(";
        } else if (marks > 0) {
            out.append(static_cast<std::size_t>(marks), ')');
            if (!last) out += " ";
        } else if (!last) {
            out += " ";
        }
        if (last) return;
        const std::uint8_t first = in.Next();
        const std::uint8_t second = in.Next();
        switch (first & 0xE0) {
            case 0xA0:
                out += "+";
                break;
            case 0xC0:
                out += "?";
                break;
            case 0xE0:
                out += "!";
                break;
        }
        out += ElementText(first, second);
        static constexpr const char* kSuffixes[] = {"_", "_$", "_>", "_<"};
        // Bits 1 and 2 pick the suffix: A4 gives 2, which is "_>".
        out += kSuffixes[(first >> 1) & 3];
        if (in.AtEnd()) throw RuleProgramFormatError("rule pattern ends after an element");
    }
}

void RulePartDecoder::Conditions(std::string_view part, std::string& out) const {
    RulePartReader in(part);
    while (!in.AtEnd()) {
        bool current = false;
        // The connector bits of a group's first byte double as a marker. The value 4 means a
        // separate byte that puts the whole group on "$", and it is consumed. Otherwise the byte
        // is the head of the first condition and must stay unread.
        if ((in.Peek() & 0x0C) == 0x04) {
            in.Next();
            current = true;
        } else {
            // A node condition names its node first.
            out += std::to_string(in.Peek() >> 4) + ":";
        }
        for (;;) {
            // A head holds the node in its high four bits, then two connector bits and two
            // operator bits. Without names, 19 03 21 04 gives "1:1.#3?&2.#4?:", where 19 is node 1
            // with "&" and "?", and 21 is node 2 with "?" and no connector.
            const std::uint8_t head = in.Next();
            const std::uint8_t nameByte = in.Next();
            out += current ? std::string("$") : std::to_string(head >> 4) + ".";
            const std::string name = Name(in, nameByte, names_.property);
            out += name;
            if (nameByte & 0x80) out += "!";
            static constexpr const char* kOperators[] = {"=", "?", ">", "<"};
            const int op = head & 3;
            out += kOperators[op];
            // "?" has no value bytes; reading a value there would swallow the next head.
            if (op != 1) Value(in, name == kTargetWordFeature, names_.property, out);
            const int connector = head & 0x0C;
            out += connector == 8 ? "&" : connector == 12 ? "|" : ":";
            // A zero connector ends the group, and another group may follow in the same part.
            if (connector == 0 || in.AtEnd()) break;
        }
    }
}

// Bytes of a "TW" text: each the number of a word of the list.
void RulePartDecoder::Text(std::string_view text, bool targetWords, std::string& out) const {
    if (!targetWords) {
        out += text;
        return;
    }
    for (const char c : text) {
        const auto index = static_cast<std::uint8_t>(c);
        // The number comes straight from the stored bytes, so it is checked before the list is
        // indexed.
        if (index >= words_.size()) throw RuleProgramFormatError("rule word number past the list");
        for (const char c : words_[index]) {
            // Escaping sets a word's own parentheses apart from those that the rule text puts
            // around it.
            if (escape_ && (c == '(' || c == ')')) out += '\\';
            out += c;
        }
        out += '\n';
    }
}

// The first byte chooses the form: plain text, a nested list or function value, or a reference to
// a feature. targetWords makes the texts lists of word numbers.
void RulePartDecoder::Value(RulePartReader& in, bool targetWords,
                            const RuleNameTables::Lookup& table, std::string& out) const {
    const std::uint8_t d = in.Next();
    if (d < kValueTextLimit) {
        std::size_t length = d & kValueLengthMask;
        // A low part of 63 means that the next byte is added: 3F 05 is 68 bytes, and 3F 00 is
        // exactly 63.
        if (length == kValueLengthExtended) length += in.Next();
        const bool parenthesised = d & kValueParenthesised;
        out += parenthesised ? "(" : "\"";
        Text(in.Take(length), targetWords, out);
        out += parenthesised ? ")" : "\"";
    } else if ((d & kValueKindMask) == kValueNested) {
        // A function's argument is copied as it stands: after the first byte, 04 03 and "abc" give
        // "#4(abc)" when function 4 has no name.
        if (d & kValueFunctionBits) {
            out += Name(in, in.Next(), names_.function);
            out += "(";
            out += in.Counted();
            out += ")";
        } else {
            // Goes back into FeatureList with the same name table. Each level uses up at least two
            // bytes of the part, which bounds the depth.
            FeatureList(in, table, out);
        }
    } else {
        // The leading text is stored before the name byte and the trailing text after it, so the
        // reads must keep this order. B1 02 "ab" 83 01 "c" gives "(ab)+$#3+(c)" when name 3 is
        // unknown.
        if (d & kReferenceLeadingText) {
            out += "(";
            Text(in.Counted(), targetWords, out);
            out += ")+";
        }
        const std::uint8_t nameByte = in.Next();
        out += (nameByte & 0x80) ? std::string("$") : std::to_string(d & kNodeMask) + ".";
        out += Name(in, nameByte, table);
        if (d & kReferenceTrailingText) {
            out += "+(";
            Text(in.Counted(), targetWords, out);
            out += ")";
        }
    }
}

void RulePartDecoder::FeatureList(RulePartReader& in, const RuleNameTables::Lookup& table,
                                  std::string& out) const {
    for (;;) {
        const std::uint8_t nameByte = in.Next();
        const std::string name = Name(in, nameByte, table);
        out += "(" + name + ";";
        // The decoded name is compared, so a written-out "TW" and a table number with that name
        // are treated alike.
        Value(in, name == kTargetWordFeature, table, out);
        out += ")";
        // The end is marked on an item's own name byte, so a list has at least one item. The check
        // waits until that item's value has been read.
        if (nameByte & kLastItem) return;
    }
}

void RulePartDecoder::Actions(std::string_view part, std::string& out) const {
    RulePartReader in(part);
    static constexpr const char* kVerbs[] = {"set", "mod", "apn", "del"};
    while (!in.AtEnd()) {
        const std::uint8_t command = in.Next();
        // Here the command byte holds everything: bits 4 and 5 are the verb, 40 selects action
        // names over properties, and the low four bits are the node. 51 starts "modp(1;" and 0F
        // starts "setf($;".
        if (command < kCommandCopyFirst) {
            const bool actionNames = command & 0x40;
            out += kVerbs[(command >> 4) & 3];
            out += actionNames ? "p(" : "f(";
            const int node = command & kNodeMask;
            out += node == 15 ? std::string("$") : std::to_string(node);
            out += ";";
            FeatureList(in, actionNames ? names_.action : names_.property, out);
        } else if (command <= kCommandCopyFirst + 3) {
            out += (command & 1) ? "s" : "m";
            out += "cp";
            out += (command & 2) ? "f(" : "p(";
            // One byte carries both nodes: 12 gives "1;2".
            const std::uint8_t nodes = in.Next();
            out += std::to_string(nodes >> 4) + ";" + std::to_string(nodes & kNodeMask);
        } else if (command == kCommandDelp) {
            // The name number has only four bits, so this command reaches action names 0 to 15.
            const std::uint8_t byte = in.Next();
            out += "delp(" + std::to_string(byte >> 4) + ";";
            Named(names_.action, byte & kNodeMask, out);
        } else if (command == kCommandSetpar) {
            out += "setpar(" + std::to_string(in.Next() >> 4);
        } else if (command >= kCommandCallFirst && command <= kCommandCallFirst + 3) {
            out += "call(";
            out += in.Counted();
        } else if (command == kCommandModvpat) {
            // Low bits 0 to 14 mean action names 16 to 30, so 13 is name 19 on node 1; 15 means
            // that the name is written out.
            const std::uint8_t byte = in.Next();
            out += "modvpat(" + std::to_string(byte >> 4) + ";\"";
            if ((byte & kNodeMask) == 15)
                out += in.Counted();
            else
                Named(names_.action, 16 + (byte & kNodeMask), out);
            out += "\"";
        } else {
            // The length of an unknown command cannot be told, so decoding cannot go on behind it.
            throw RuleProgramFormatError("unknown rule action command");
        }
        // The branches above leave their parenthesis open, and it is closed here for all of them.
        out += ");";
    }
}

// ReadRuleProgram checks the record before any text is made. Statements and braces are joined
// without separators or line breaks.
std::string rule_program_to_text(std::string_view record, const RuleNameTables& names) {
    const RuleProgram program = ReadRuleProgram(record);
    const RulePartDecoder writer(program.words, names);
    std::string out;
    for (const RuleProgramItem& item : program.body) {
        switch (item.kind) {
            case RuleProgramItem::Kind::BlockOpen:
                out += kBlockOpen;
                break;
            case RuleProgramItem::Kind::BlockClose:
                out += kBlockClose;
                break;
            case RuleProgramItem::Kind::Statement:
                writer.Statement(item.statement, out);
                break;
        }
    }
    return out;
}

}  // namespace je
