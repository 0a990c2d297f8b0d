/*
 * Translates filter rules between their text form and the binary file. CompileFilterRules reads
 * the source line by line and hands each line to the Compiler method of the current section, which
 * appends bytes to that section's buffers. Key values and condition texts go into shared areas,
 * and records refer to them by position. Once all lines are read, it checks the links between
 * nodes, closes the tables and writes the header, section table and sections. ListFilterRules goes
 * the other way, from a loaded file back to text under the same headings.
 */
#include "tools/filter_rule_compiler/filter_rule_source.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "je-engine/ordering/filter_rule_format.h"
#include "je-engine/ordering/filter_rules.h"

namespace filter_rule_compiler {
namespace {

namespace f = je::filter;

// A node number is stored in one byte, so nodes run from 0 to 255.
constexpr std::size_t kMaxNodes = 256;

// Writes the low byte first: 0x1234 becomes 34 12 00 00. The four bytes at the position must
// already exist, as nothing is resized here.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b)
        out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
}

// CR is dropped at the end only, which makes CRLF and LF sources read alike.
std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

std::vector<std::string> Split(std::string_view text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The loop runs one step past the last character so that the final part is stored too. Empty
    // parts are kept: "5 | | a |" gives "5", "", "a" and "", which is the count of four that Key
    // asks for.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == by) {
            parts.push_back(Trim(text.substr(from, i - from)));
            from = i + 1;
        }
    }
    return parts;
}

// Words and quoted texts of a program line.
class Tokens {
  public:
    Tokens(std::string_view text, int line) : text_(text), line_(line) {}
    // Blanks are skipped first, so trailing ones do not count as more input.
    bool AtEnd() {
        Skip();
        return at_ >= text_.size();
    }
    std::string Word() {
        Skip();
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t') ++at_;
        if (from == at_) throw SourceError(line_, "a word is missing");
        return std::string(text_.substr(from, at_ - from));
    }
    // Reads an unsigned decimal from 0 up to and including the limit. Capping the word at five
    // digits before std::stoi rules out an overflow, and a sign is refused as a non-digit.
    int Number(int limit) {
        const std::string word = Word();
        if (word.empty() || word.size() > 5 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw SourceError(line_, "not a number: " + word);
        const int value = std::stoi(word);
        if (value > limit) throw SourceError(line_, "number out of range: " + word);
        return value;
    }
    void Expect(const char* word) {
        if (Word() != word) throw SourceError(line_, std::string("\"") + word + "\" expected");
    }
    // A quoted template: "$1".."$10" become the slot bytes.
    std::string Template() {
        Skip();
        if (at_ >= text_.size() || text_[at_] != '"')
            throw SourceError(line_, "a quoted text is missing");
        std::string out;
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            const char ch = text_[at_];
            if (ch == '$' && at_ + 1 < text_.size() && text_[at_ + 1] >= '0' &&
                text_[at_ + 1] <= '9') {
                int slot = text_[++at_] - '0';
                // The longer slot number wins: "$10" is slot 10, while "$12" is slot 1 followed by
                // the character 2. A "$" with no digit after it stays an ordinary character.
                if (slot == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '0') {
                    slot = 10;
                    ++at_;
                }
                if (slot < 1) throw SourceError(line_, "slots are $1 to $10");
                out += static_cast<char>(slot);
            } else if (static_cast<std::uint8_t>(ch) <= 10) {
                // Bytes 0 to 10 have a meaning in a stored text: 0 ends it and 1 to 10 are slots.
                // A raw TAB, byte 9, would read back as "$9".
                throw SourceError(line_, "a control character in a text");
            } else {
                out += ch;
            }
        }
        if (at_ >= text_.size()) throw SourceError(line_, "a text is not closed");
        ++at_;
        return out;
    }

  private:
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    std::string_view text_;
    std::size_t at_ = 0;
    int line_;
};

// Gathers the contents of the sections while the source is read. It holds the kind names by
// reference, so the caller's vector must outlive it.
struct Compiler {
    const std::vector<std::string>& kindNames;
    std::vector<std::uint8_t> keys;
    // One area for the values of all key rules; each record holds the position where its own
    // values start.
    std::string keyValues;
    // Kept by number until the end, because a branch may name a node that comes later in the
    // source. The order also puts the highest number last, which sets the size of the program
    // table.
    std::map<int, std::array<std::uint8_t, 4>> nodes;
    std::string texts;
    std::vector<std::uint8_t> rows;

    // Compiles one key rule into a fixed-size record, with its values added to the shared area.
    // Byte 0 holds the choice, bytes 2 and 3 the start of the values, and the key words follow at
    // the places given by kKeyAt.
    void Key(const std::string& line, int number) {
        const auto parts = Split(line, '|');
        if (parts.size() != 4)
            throw SourceError(number, "a key rule is CHOICE | KEY1 | KEY2 | KEY3");
        if (parts[0].empty() || parts[0].size() > 3 ||
            !std::all_of(parts[0].begin(), parts[0].end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            throw SourceError(number, "the choice is a number from 1 to 255");
        const int choice = std::stoi(parts[0]);
        // Refusing 0 also keeps a real rule distinct from the all-zero record that closes the
        // section.
        if (choice < 1 || choice > 255)
            throw SourceError(number, "the choice is a number from 1 to 255");
        std::vector<std::uint8_t> record(f::kKeyRecordBytes, 0);
        record[0] = static_cast<std::uint8_t>(choice);
        const std::size_t parameter = keyValues.size();
        if (parameter > 0x7FFF) throw SourceError(number, "too many key values");
        // Low byte first: a start of 300 is stored as 44, 1.
        record[2] = static_cast<std::uint8_t>(parameter);
        record[3] = static_cast<std::uint8_t>(parameter >> 8);
        std::string values;
        for (int k = 0; k < 3; ++k) {
            const std::string& text = parts[static_cast<std::size_t>(k + 1)];
            // An empty key leaves its words at zero, and the keys after it keep their own places.
            if (text.empty()) continue;
            std::vector<std::uint16_t> words;
            std::string own;
            std::string error;
            if (!ichiji_compiler::CompileTerms(text, ichiji_compiler::PropertyNames(kindNames),
                                               words, own, error))
                throw SourceError(number, Trim(error));
            // The term offsets count from the rule's values.
            for (std::uint16_t& word : words)
                if ((word & 0xFF) != 0) word = static_cast<std::uint16_t>(word + values.size());
            // The low byte of a word can count no further than 255, which limits the three keys'
            // values together. With 10 bytes already taken by KEY1, a KEY2 word whose low byte is
            // 3 has become 13 by now.
            if (values.size() + own.size() > 255)
                throw SourceError(number, "the key values are too long");
            values += own;
            for (std::size_t t = 0; t < words.size() && t < f::kKeyTerms; ++t) {
                const std::size_t at = f::kKeyAt[k] + 2 * t;
                record[at] = static_cast<std::uint8_t>(words[t]);
                record[at + 1] = static_cast<std::uint8_t>(words[t] >> 8);
            }
        }
        keyValues += values;
        keys.insert(keys.end(), record.begin(), record.end());
    }

    // Compiles one "N: ..." line into four bytes, a type and three operands. "5: if 1 then 2 else
    // 3" stores kIfElse, 1, 2, 3 as node 5.
    void Node(const std::string& line, int number) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) throw SourceError(number, "a node is N: ...");
        Tokens head(std::string_view(line).substr(0, colon), number);
        const int n = head.Number(kMaxNodes - 1);
        if (nodes.count(n)) throw SourceError(number, "node " + std::to_string(n) + " given twice");
        Tokens t(std::string_view(line).substr(colon + 1), number);
        std::array<std::uint8_t, 4> node{};
        const std::string kind = t.Word();
        // Reads the node numbers of a branching node. Whether those nodes exist is checked only
        // after the whole source is read. Without an else, byte 3 stays 0.
        const auto branch = [&](f::NodeType type, bool withElse) {
            node[0] = type;
            node[1] = static_cast<std::uint8_t>(t.Number(kMaxNodes - 1));
            t.Expect("then");
            node[2] = static_cast<std::uint8_t>(t.Number(kMaxNodes - 1));
            if (withElse) {
                t.Expect("else");
                node[3] = static_cast<std::uint8_t>(t.Number(kMaxNodes - 1));
            }
        };
        if (kind == "ok") {
            node[0] = f::kSuccess;
        } else if (kind == "if") {
            branch(f::kIfElse, true);
        } else if (kind == "try") {
            branch(f::kTry, false);
        } else if (kind == "need") {
            branch(f::kNeed, false);
        } else if (kind == "forbid") {
            branch(f::kForbid, false);
        } else if (kind == "do") {
            branch(f::kDo, false);
        } else if (kind == "test") {
            // Only the type is set here; Condition fills the other three bytes.
            node[0] = f::kCondition;
            Condition(t, node, number);
        } else {
            throw SourceError(number, "unknown node: " + kind);
        }
        if (!t.AtEnd()) throw SourceError(number, "more after the node");
        nodes[n] = node;
    }

    // Compiles a test: optional "not", then optional "case", in that order, then the operation and
    // its operands. The operands go to the text area and the node keeps their position. For has
    // "a" "b" the area grows by four bytes: a, 0, b, 0.
    void Condition(Tokens& t, std::array<std::uint8_t, 4>& node, int number) {
        std::uint8_t opcode = 0;
        std::string word = t.Word();
        if (word == "not") {
            opcode |= f::kNegate;
            word = t.Word();
        }
        if (word == "case") {
            opcode |= f::kOnCaseItem;
            word = t.Word();
        }
        // The position must be taken before any operand is appended, as it marks where this
        // condition's operands begin. It has to fit the two bytes left in the node.
        const std::size_t at = texts.size();
        if (at > 0xFFFF) throw SourceError(number, "the text area is full");
        // A slot operand is one raw byte, and 0 is accepted here, unlike in "append".
        const auto slot = [&] { texts += static_cast<char>(t.Number(10)); };
        const auto text = [&] {
            texts += t.Template();
            texts += '\0';
        };
        std::uint8_t operation;
        if (word == "slot") {
            operation = f::kSlotSet;
            slot();
        } else if (word == "read") {
            operation = f::kReadProperty;
            slot();
            text();
        } else if (word == "set") {
            operation = f::kSetProperty;
            // The number before the two texts of "set" may use the whole byte, up to 255, and is
            // not held to the slot range.
            texts += static_cast<char>(t.Number(255));
            text();
            text();
        } else if (word == "delete" || word == "has" || word == "count") {
            operation = word == "delete" ? f::kDeleteValue
                        : word == "has"  ? f::kHasValue
                                         : f::kCountElements;
            text();
            text();
        } else if (word == "append") {
            operation = f::kAppendSlot;
            const int s = t.Number(10);
            if (s < 1) throw SourceError(number, "slots are 1 to 10");
            texts += static_cast<char>(s);
            text();
        } else if (word == "clear") {
            operation = f::kClearSlot;
            slot();
        } else {
            throw SourceError(number, "unknown operation: " + word);
        }
        node[1] = static_cast<std::uint8_t>(opcode | operation);
        // High byte first, unlike the key records: position 300 is stored as 1, 44.
        // ListFilterRules joins the two bytes in the same order.
        node[2] = static_cast<std::uint8_t>(at >> 8);
        node[3] = static_cast<std::uint8_t>(at);
    }

    // Compiles one row: two length bytes, two zero bytes, then three 32-bit numbers, low byte
    // first. "1 5 100 200 300" puts 1, 5 in front, 100 at byte 4, 200 at byte 8, and 300 at byte
    // 12 as 44, 1, 0, 0.
    void Row(const std::string& line, int number) {
        Tokens t(line, number);
        std::vector<std::uint8_t> row(f::kTryRowBytes, 0);
        row[0] = static_cast<std::uint8_t>(t.Number(255));
        row[1] = static_cast<std::uint8_t>(t.Number(255));
        // A FROM of at least 1 also keeps a row from looking like the zero row that closes the
        // section.
        if (row[0] == 0 || row[1] < row[0])
            throw SourceError(number, "a row's lengths are FROM TO, 1 <= FROM <= TO");
        for (int k = 0; k < 3; ++k) {
            const std::int32_t value = t.Number(99999);
            for (int b = 0; b < 4; ++b)
                row[4 + 4 * static_cast<std::size_t>(k) + static_cast<std::size_t>(b)] =
                    static_cast<std::uint8_t>(value >> (8 * b));
        }
        if (!t.AtEnd()) throw SourceError(number, "more after the row");
        rows.insert(rows.end(), row.begin(), row.end());
    }
};

}  // namespace

// The sections may come in any order and may be reopened; later lines are added to what is there.
// The first error ends the compilation by an exception, so no partial file is returned.
std::vector<std::uint8_t> CompileFilterRules(std::string_view source,
                                             const std::vector<std::string>& kindNames) {
    Compiler compiler{kindNames, {}, {}, {}, {}, {}};
    enum class Section { kNone, kKeys, kProgram, kTryLimit } section = Section::kNone;
    std::istringstream in{std::string(source)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = Trim(raw);
        // A "#" starts a comment only at the beginning of a line; further along it belongs to the
        // rule.
        if (line.empty() || line[0] == '#') continue;
        if (line == "@keys") {
            section = Section::kKeys;
        } else if (line == "@program") {
            section = Section::kProgram;
        } else if (line == "@trylimit") {
            section = Section::kTryLimit;
        } else if (section == Section::kKeys) {
            compiler.Key(line, number);
        } else if (section == Section::kProgram) {
            compiler.Node(line, number);
        } else if (section == Section::kTryLimit) {
            compiler.Row(line, number);
        } else {
            throw SourceError(number, "a rule before @keys, @program or @trylimit");
        }
    }
    // Every branch must name a node of the program.
    for (const auto& [n, node] : compiler.nodes) {
        // The operand bytes of a condition are an opcode and a text position, so they must not be
        // checked as node numbers. "ok" has no operands.
        if (node[0] == f::kCondition || node[0] == f::kSuccess) continue;
        const int branches = node[0] == f::kIfElse ? 3 : 2;
        for (int b = 1; b <= branches; ++b)
            if (!compiler.nodes.count(node[static_cast<std::size_t>(b)]))
                throw SourceError(0, "node " + std::to_string(n) + " names node " +
                                         std::to_string(node[static_cast<std::size_t>(b)]) +
                                         ", which the program lacks");
    }
    std::vector<std::uint8_t> program;
    if (!compiler.nodes.empty()) {
        // The table is indexed by node number, so gaps need filling. With only nodes 0 and 3 it
        // has four entries, and 1 and 2 stay 0xFF, which the listing passes over.
        program.assign((compiler.nodes.rbegin()->first + 1) * f::kNodeBytes, 0xFF);
        for (const auto& [n, node] : compiler.nodes)
            std::copy(node.begin(), node.end(), program.begin() + n * 4);
    }
    // A zero record marks the end of the keys, and a zero row that of the try limits below. An
    // empty section gets neither and keeps size 0.
    if (!compiler.keys.empty()) compiler.keys.resize(compiler.keys.size() + f::kKeyRecordBytes, 0);
    if (!compiler.rows.empty()) compiler.rows.resize(compiler.rows.size() + f::kTryRowBytes, 0);
    std::vector<std::uint8_t> names(8 * f::kPropertyKinds, 0);
    // At most seven bytes go into an eight-byte slot, which leaves a closing NUL: "abcdefghi" is
    // stored as "abcdefg".
    for (std::size_t k = 0; k < kindNames.size() && k < f::kPropertyKinds; ++k)
        std::memcpy(names.data() + 8 * k, kindNames[k].data(),
                    std::min<std::size_t>(kindNames[k].size(), 7));
    const std::vector<std::uint8_t> values(compiler.keyValues.begin(), compiler.keyValues.end());
    const std::vector<std::uint8_t> texts(compiler.texts.begin(), compiler.texts.end());
    // This order fixes each section's index in the section table, so changing it changes the file
    // format.
    const std::vector<const std::vector<std::uint8_t>*> sections = {
        &compiler.keys, &values, &names, &program, &texts, &compiler.rows};
    std::vector<std::uint8_t> out(f::kHeaderBytes, 0);
    std::memcpy(out.data(), f::kVersion, sizeof f::kVersion);
    Put32(out, 16, f::kEndian);
    Put32(out, 20, f::kSections);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // The offset is the size of the output before the section is appended, so it must be
        // written ahead of the insert. An empty section shares its offset with the next one and
        // has size 0.
        Put32(out, f::kSectionTable + 8 * s, static_cast<std::uint32_t>(out.size()));
        Put32(out, f::kSectionTable + 8 * s + 4, static_cast<std::uint32_t>(sections[s]->size()));
        out.insert(out.end(), sections[s]->begin(), sections[s]->end());
    }
    return out;
}

// Throws when the bytes do not load as a filter-rule file; otherwise returns the whole listing in
// the encoding of the stored texts.
std::string ListFilterRules(const std::vector<std::uint8_t>& file) {
    je::FilterRules rules;
    if (rules.LoadBytes(file) != 0)
        throw std::runtime_error("not a filter-rule file of this version");
    std::vector<std::string> kindNames;
    for (int k = 0; k < f::kPropertyKinds; ++k)
        kindNames.emplace_back(rules.PropertyNames()[k], strnlen(rules.PropertyNames()[k], 8));
    std::ostringstream out;
    out << "@keys\n";
    const std::string& values = rules.KeyValues();
    for (const je::KeyRule& rule : rules.Keys()) {
        out << int(rule.choice);
        // The start is clamped to the size of the area because substr throws for a position past
        // the end. Such a rule gets an empty view.
        const std::string_view own =
            std::string_view(values).substr(std::min<std::size_t>(rule.parameter, values.size()));
        for (const auto& key : rule.keys) {
            const std::vector<std::uint16_t> words(key.begin(), key.end() - 1);
            const std::string text = ichiji_compiler::TermsText(words, own, kindNames);
            out << " |" << (text.empty() ? "" : " " + text);
        }
        out << '\n';
    }
    out << "@program\n";
    const auto program = rules.Program();
    const auto texts = rules.Texts();
    // Reverses Template: the bytes a, 2, 0 become "a$2" in quotes. It leaves the position after
    // the NUL, so that a second call reads the next text, and it stops at the end of the area if
    // no NUL comes.
    const auto quoted = [&](std::size_t& at) {
        std::string text = "\"";
        for (; at < texts.size() && texts[at] != 0; ++at) {
            const std::uint8_t byte = texts[at];
            if (byte <= 10)
                text += "$" + std::to_string(byte);
            else
                text += static_cast<char>(byte);
        }
        ++at;
        return text + "\"";
    };
    for (std::size_t n = 0; n * 4 + 4 <= program.size(); ++n) {
        const std::uint8_t* node = program.data() + n * 4;
        // Skips the 0xFF filling of unused numbers. Each printed node carries its own number, so
        // the branches still match.
        if (node[0] >= 8) continue;
        out << n << ": ";
        switch (node[0]) {
            case f::kSuccess:
                out << "ok";
                break;
            case f::kIfElse:
                // The casts make the bytes print as numbers and not as characters.
                out << "if " << int(node[1]) << " then " << int(node[2]) << " else "
                    << int(node[3]);
                break;
            case f::kTry:
                out << "try " << int(node[1]) << " then " << int(node[2]);
                break;
            case f::kNeed:
                out << "need " << int(node[1]) << " then " << int(node[2]);
                break;
            case f::kForbid:
                out << "forbid " << int(node[1]) << " then " << int(node[2]);
                break;
            case f::kDo:
                out << "do " << int(node[1]) << " then " << int(node[2]);
                break;
            default: {
                const std::uint8_t opcode = node[1];
                std::size_t at = static_cast<std::size_t>(node[2]) << 8 | node[3];
                out << "test ";
                if (opcode & f::kNegate) out << "not ";
                if (opcode & f::kOnCaseItem) out << "case ";
                // Past the end of the text area it yields 0 and does not advance.
                const auto byte = [&] { return at < texts.size() ? int(texts[at++]) : 0; };
                // The mask clears the lowest and highest bits of the opcode before the operation
                // is compared.
                switch (opcode & 0x7E) {
                    case f::kSlotSet:
                        out << "slot " << byte();
                        break;
                    case f::kReadProperty: {
                        // The leading byte has to be consumed before quoted starts, since both
                        // move the same position.
                        const int s = byte();
                        out << "read " << s << ' ' << quoted(at);
                        break;
                    }
                    case f::kSetProperty: {
                        const int m = byte();
                        out << "set " << m << ' ' << quoted(at);
                        out << ' ' << quoted(at);
                        break;
                    }
                    case f::kDeleteValue:
                        out << "delete " << quoted(at);
                        out << ' ' << quoted(at);
                        break;
                    case f::kHasValue:
                        out << "has " << quoted(at);
                        out << ' ' << quoted(at);
                        break;
                    case f::kCountElements:
                        out << "count " << quoted(at);
                        out << ' ' << quoted(at);
                        break;
                    case f::kAppendSlot: {
                        const int s = byte();
                        out << "append " << s << ' ' << quoted(at);
                        break;
                    }
                    case f::kClearSlot:
                        out << "clear " << byte();
                        break;
                    default:
                        // An operation without a word of its own is shown by its number, and its
                        // operands are left out.
                        out << "op " << int(opcode & 0x7E);
                        break;
                }
            }
        }
        out << '\n';
    }
    out << "@trylimit\n";
    for (const je::TryLimitRow& row : rules.TryLimits())
        out << int(row.from) << ' ' << int(row.to) << ' ' << row.first << ' ' << row.retry << ' '
            << row.final << '\n';
    return out.str();
}

}  // namespace filter_rule_compiler
