/*
 * Compiles word-order rules from text into the bytes of a dictionary. ichiji_compile_file splits
 * the source into sections and rules, passes each rule to ichiji_compile_rule and collects the
 * code in a RuleFile. A rule takes three steps: ConvertRegisters swaps bracket conditions for
 * register names plus filler, pyacc_compile builds a tree from that text, and Relayout rewrites
 * the tree with the real condition records in place of the filler. CompileTerms and TermsText use
 * the same term encoding on its own, in both directions. The output file is opened only after the
 * last rule has compiled.
 */
#include "tools/ichiji_compiler/ichiji_compiler.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>

#include "je-engine/rules/pyacc.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"

namespace ichiji_compiler {
namespace {

using je::ichiji::NodeType;

// Limits both the source text of one rule and its converted text, which can be longer because of
// the filler.
constexpr std::size_t kPendingBytes = 18000;
constexpr std::size_t kPieceBytes = 2559;
// 26 times 26, the number of two-letter register names from "aa" to "zz".
constexpr int kMaxRegisters = 676;
constexpr int kMaxWords = 10;
constexpr std::size_t kValueArea = 2560;
constexpr int kPropertyNameChars = 7;

// Flags of a term word. Bits 8 to 12 hold the property number and the low byte holds the value's
// place, counted from 1. Group headers use some of the same bits for their prefix, so a word can
// be read only by knowing which kind it is.
constexpr std::uint16_t kNegated = 0x2000;
constexpr std::uint16_t kOr = 0x4000;
constexpr std::uint16_t kOwnGroup = 0x8000;

// The position here plus 23 is the property number stored in compiled rules, so the order is
// fixed. The last one, "wdflag", gets 31, the highest number that five bits can hold.
const char* const kBuiltIn[] = {"sw",     "pos",   "katsuyo", "keitai", "number",
                                "gender", "swcnt", "merge",   "wdflag"};
constexpr int kFirstBuiltIn = 23;

// High byte first, as in all the 16-bit numbers of a rule's code; the dictionary's header numbers
// are low byte first.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Bracket groups that follow each other directly, as in "[...][...]", form one run with a common
// value area.
struct Run {
    std::vector<std::uint16_t> words;  // per group: header, terms
    std::string values;
    int groups = 0;
};

// The record is the group count, the words of each group, then the NUL-terminated values.
std::vector<std::uint8_t> RecordOf(const Run& run) {
    std::vector<std::uint8_t> record;
    Put16(record, static_cast<std::uint16_t>(run.groups));
    for (const std::uint16_t word : run.words) Put16(record, word);
    record.insert(record.end(), run.values.begin(), run.values.end());
    return record;
}

// The condition words of one bracket group, from `text` at `at` (after the
// prefix) up to its "]".
class GroupReader {
  public:
    // Only references and a view are kept, so the text, the names and the run must outlive the
    // reader. Groups read by several readers into one run share its value area.
    GroupReader(std::string_view text, const PropertyNames& names, Run& run)
        : text_(text), names_(names), run_(run) {}

    // false with the message in `error`.
    bool Read(std::size_t& at, std::uint16_t prefix, std::string& error) {
        std::vector<std::uint16_t> words;
        // Parentheses go one level deep, so a flag is enough. `firstInParens` marks the next term
        // as the one that starts the parenthesised group.
        bool open = false;
        bool firstInParens = false;
        bool noCandidate = false;
        while (at < text_.size() && text_[at] != ']') {
            char ch = text_[at];
            // A slash is accepted only ahead of the first term.
            if (ch == '/') {
                if (!words.empty()) return Fail(error, "*** no candidate error\n");
                noCandidate = true;
                ++at;
                continue;
            }
            // An operator is stored in the term after it: in "a=1|b=2" the second word carries the
            // "or" flag. "And" has no flag.
            std::uint16_t joined = 0;
            if (!words.empty()) {
                if (ch == '&' || ch == '|') {
                    if (ch == '|') joined = kOr;
                    ++at;
                } else if (ch != ')' && !(at > 0 && text_[at - 1] == '(')) {
                    return Fail(error, "*** and/or error\n");
                }
            }
            while (at < text_.size() && text_[at] == '(') {
                if (open) return Fail(error, "*** too deep nest\n");
                open = true;
                firstInParens = true;
                ++at;
            }
            if (at < text_.size() && text_[at] == ')') {
                if (!open) return Fail(error, "*** not nested\n");
                open = false;
                ++at;
                continue;
            }
            if (static_cast<int>(words.size()) >= kMaxWords)
                return Fail(error, "*** word number overflow\n");
            std::uint16_t word = 0;
            if (!Word(at, word, error)) return false;
            word |= joined;
            // A term outside parentheses is a group of its own, and inside them only the first
            // term gets the flag. In "a=1&(b=2|c=3)" the first two terms have it and the third
            // does not.
            if (!open || firstInParens) word |= kOwnGroup;
            firstInParens = false;
            if (at < text_.size() && text_[at] == ')') {
                if (!open) return Fail(error, "*** not nested\n");
                open = false;
                ++at;
            }
            words.push_back(word);
        }
        if (at >= text_.size()) return Fail(error, "*** not closed\n");
        ++at;  // the "]"
        // A slash alone is stored as one negated word with value place 0, which TermsText turns
        // back into "/".
        if (noCandidate && words.empty()) words.push_back(kOwnGroup | kNegated);
        // An end mark when fewer than ten words were read.
        if (static_cast<int>(words.size()) < kMaxWords &&
            !(noCandidate && words.size() == 1 && (words[0] & 0xFF) == 0))
            words.push_back(kOwnGroup);
        // The count in the header includes the header itself. Two terms and the end mark give 4;
        // ten terms have no end mark and give 11.
        run_.words.push_back(static_cast<std::uint16_t>(prefix | (words.size() + 1)));
        run_.words.insert(run_.words.end(), words.begin(), words.end());
        ++run_.groups;
        return true;
    }

  private:
    static bool Fail(std::string& error, const char* message) {
        error = message;
        return false;
    }
    static bool IsNameChar(char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '.';
    }
    bool Word(std::size_t& at, std::uint16_t& word, std::string& error) {
        const std::size_t from = at;
        while (at < text_.size() && IsNameChar(text_[at])) ++at;
        // A term is a name, an optional "!", "=", and a value that runs up to one of ; , & | ) [ ]
        // or /. Dots in the name may stand only between other characters and not doubled.
        const std::string_view name = text_.substr(from, at - from);
        bool negated = false;
        if (at < text_.size() && text_[at] == '!') {
            negated = true;
            ++at;
        }
        if (at >= text_.size() || text_[at] != '=') return Fail(error, "*** condition error\n");
        ++at;
        const std::size_t valueFrom = at;
        while (at < text_.size() &&
               std::string_view(";,&|)[]/").find(text_[at]) == std::string_view::npos)
            ++at;
        const std::string_view value = text_.substr(valueFrom, at - valueFrom);
        if (value.empty()) return Fail(error, "*** property value error\n");
        if (name.size() > kPropertyNameChars) return Fail(error, "*** property name too long\n");
        if (name.empty() || name.front() == '.' || name.back() == '.' ||
            name.find("..") != std::string_view::npos)
            return Fail(error, "*** property name error\n");
        const int number = names_.Number(name);
        // A signal more than a message: both callers compare the error with this exact word and
        // put in a text of their own.
        if (number < 0) return Fail(error, "undefined");
        if (run_.values.size() + value.size() + 1 > kValueArea)
            return Fail(error, "*** value buffer overflow\n");
        // Counting from 1 keeps a low byte of 0 free for end marks. After the value "n" with its
        // NUL, the next value gets place 3. The place must fit in 8 bits, and the groups of one
        // run share that range.
        const std::size_t offset = run_.values.size() + 1;
        if (offset > 255) return Fail(error, "*** pointer overflow\n");
        run_.values.append(value);
        run_.values.push_back('\0');
        // For example, "pos" is number 24, so its value at place 1 gives 0x1801, and 0x3801 when
        // negated.
        word = static_cast<std::uint16_t>(number << 8 | offset);
        if (negated) word |= kNegated;
        return true;
    }

    std::string_view text_;
    const PropertyNames& names_;
    Run& run_;
};

// Register n in the text stands for element n of `records`.
struct Converted {
    std::string text;
    std::vector<std::vector<std::uint8_t>> records;
};

std::string RegisterName(int n) {
    // Register 0 is ",aa" and register 27 is ",bb". Relayout works the number out again from the
    // two letters.
    return std::string{',', static_cast<char>('a' + n / 26), static_cast<char>('a' + n % 26)};
}

// irchng: bracket runs into register names with room for their records.
bool ConvertRegisters(std::string_view text, const PropertyNames& names, Converted& out,
                      std::string& error) {
    bool failed = false;
    Run run;
    bool pending = false;
    // Ends the current run: its record gets the next register number, and the run is emptied so
    // that value places start at 1 again. Does nothing when no group is waiting.
    const auto close = [&]() -> bool {
        if (!pending) return true;
        pending = false;
        if (static_cast<int>(out.records.size()) >= kMaxRegisters) {
            error = "*** [irchng] IREG over *****  PLEASE STOP !!";
            return false;
        }
        const auto record = RecordOf(run);
        out.text += RegisterName(static_cast<int>(out.records.size()));
        // The filler is as long as the record. Relayout later puts three bytes in place of the
        // three-byte name and the record in place of the filler, so the condition keeps its
        // length.
        out.text.append(record.size(), 'D');
        out.records.push_back(record);
        run = Run{};
        return true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            if (!close()) return false;
            out.text += text[i++];
        } else {
            // Kept so that an error message can quote the text from the opening bracket on.
            const std::size_t groupAt = i++;
            std::uint16_t prefix = 0;
            if (i < text.size()) {
                // The prefix goes into the high bits of the group's header. "_" sets the bits of
                // "-" and "^" together, and a group without a prefix has none.
                switch (text[i]) {
                    case '+':
                        prefix = 0x4000;
                        break;
                    case '-':
                        prefix = 0x2000;
                        break;
                    case '^':
                        prefix = 0x1000;
                        break;
                    case '_':
                        prefix = 0x3000;
                        break;
                    default:
                        break;
                }
                if (prefix != 0) ++i;
            }
            std::string wordError;
            GroupReader reader(text, names, run);
            if (!reader.Read(i, prefix, wordError)) {
                error = wordError == "undefined"
                            ? " *** [irchng] undefined property name <" +
                                  std::string(text.substr(groupAt)) + ">"
                            : " *** [irchng] rsetword error <" + std::string(text.substr(groupAt)) +
                                  "> " + wordError;
                return false;
            }
            pending = true;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            // After a group only "&", "|", "[", ")" or the end of the text may follow. A "[" adds
            // another group to the same run.
            if (i < text.size() &&
                std::string_view("&|[)").find(text[i]) == std::string_view::npos) {
                error = " *** Syntax error in ichiji <" + std::string(text.substr(i)) + ">";
                failed = true;
                break;
            }
        }
        // Filler counts here, so a rule within the source limit can still be too long once its
        // conditions are converted.
        if (out.text.size() > kPendingBytes) {
            error =
                "*** [irchng] obuf overflow. \"maxsize\" (current size = 18000\n"
                "*** Please use '#' to divide rules into smaller groups.\n";
            return false;
        }
    }
    // A run that reaches the end of the text has not been closed inside the loop.
    if (!close()) return false;
    return !failed;
}

// irback: the condition compiler's tree in its final layout.
class Relayout {
  public:
    // `body` starts after the two leading bytes of the compiled code, and the child offsets inside
    // it are read as positions in that body.
    Relayout(std::span<const std::uint8_t> body, const Converted& converted, std::ostream& notes)
        : body_(body), converted_(converted), notes_(notes) {}

    // `out` and `removed` are set only on success.
    bool Run(std::vector<std::uint8_t>& out, bool& removed) {
        out_.clear();
        if (!Node(0, 0)) return false;
        out = out_;
        removed = removed_;
        return true;
    }

  private:
    // Child offsets are 16 bits, high byte first, directly after the node's code byte. Gives -1
    // when the slot runs past the end of the body.
    int Child(std::size_t at, int k) const {
        const std::size_t from = at + 1 + 2 * static_cast<std::size_t>(k);
        if (from + 2 > body_.size()) return -1;
        return body_[from] << 8 | body_[from + 1];
    }
    void Patch(std::size_t at, std::size_t value) {
        out_[at] = static_cast<std::uint8_t>(value >> 8);
        out_[at + 1] = static_cast<std::uint8_t>(value);
    }
    bool Node(int position, int depth) {
        const auto at = static_cast<std::size_t>(position);
        // The depth limit stops the recursion if an offset leads back to a node above it.
        if (position < 0 || at >= body_.size() || depth > 200) return false;
        const std::uint8_t code = body_[at];
        switch (code) {
            case 1:
            case 2:
            case 3:
            case 4:
            case 7: {
                int children = code == 1 ? 3 : 2;
                std::uint8_t type = code;
                // A node of code 1 whose third offset is 0 has no third branch, as 0 is the root
                // and can't be a child. It is written as the two-branch type without the empty
                // slot.
                if (code == 1 && Child(at, 2) == 0) {
                    type = NodeType::kIf;
                    children = 2;
                }
                out_.push_back(type);
                const std::size_t slots = out_.size();
                // Room for the child offsets is made first, because a child's position is known
                // only once those before it are written. With two children the slots fill bytes 1
                // to 4 and the first child starts at 5. They are addressed by index, since writing
                // a child can move the buffer.
                out_.resize(out_.size() + 2 * static_cast<std::size_t>(children), 0);
                for (int k = 0; k < children; ++k) {
                    const int child = Child(at, k);
                    if (child < 0) return false;
                    Patch(slots + 2 * static_cast<std::size_t>(k), out_.size());
                    if (!Node(child, depth + 1)) return false;
                }
                return true;
            }
            case 5:
            case 6: {
                if (at + 1 >= body_.size()) return false;
                std::size_t length = body_[at + 1];
                std::size_t from = at + 2;
                // A length byte of 255 means that the real length follows in two bytes; Leaf
                // writes lengths the same way.
                if (length == 255) {
                    if (at + 4 > body_.size()) return false;
                    length = static_cast<std::size_t>(body_[at + 2]) << 8 | body_[at + 3];
                    from = at + 4;
                }
                if (from + length > body_.size()) return false;
                std::string text(reinterpret_cast<const char*>(body_.data() + from), length);
                return code == 6 ? Leaf(NodeType::kAction, text) : Condition(text);
            }
            default:
                notes_ << "*** System error: Unknown code\n";
                return false;
        }
    }
    void Leaf(std::uint8_t type, const std::string& text, bool terminated = false) {
        out_.push_back(type);
        const std::size_t length = text.size() + (terminated ? 1 : 0);
        // 255 itself needs the long form, as that byte is the mark: a text of 255 bytes starts
        // with FF 00 FF.
        if (length < 255) {
            out_.push_back(static_cast<std::uint8_t>(length));
        } else {
            out_.push_back(255);
            Put16(out_, static_cast<std::uint16_t>(length));
        }
        out_.insert(out_.end(), text.begin(), text.end());
        if (terminated) out_.push_back(0);
    }
    bool Leaf(NodeType type, const std::string& text) {
        Leaf(static_cast<std::uint8_t>(type), text, false);
        return true;
    }
    bool Condition(std::string text) {
        // Outer parentheses are dropped only when there is no operator between them. This has to
        // be done while the text still holds filler, because the bytes of a real record could
        // happen to equal "|" or "&".
        if (text.size() >= 2 && text.front() == '(' && text.back() == ')' &&
            text.find_first_of("|&") == std::string::npos) {
            text = text.substr(1, text.size() - 2);
            notes_ << "\t\xBE\xF2\xB7\xEF\xB5\xAD\xBD\xD2\xA4\xCE\xC9\xD4\xCD\xD7\xA4\xCA\xB3\xE7"
                      "\xB8\xCC"
                      "\xA4\xF2\xBA\xEF\xBD\xFC: cond = ("
                   << text << ")\n";
            // Makes ichiji_compile_file print the line number and the rule's source after the
            // note.
            removed_ = true;
        }
        if (text.find(',') == std::string::npos) {
            Leaf(NodeType::kCondition, text);
            return true;
        }
        // Looks at the text after any removal, and decides below which of two leaf forms is
        // written.
        const bool parenthesised = !text.empty() && text[0] == '(';
        std::string placed;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] != ',' || i + 2 >= text.size()) {
                placed += text[i++];
                continue;
            }
            // ",ab" gives 0 * 26 + 1, so record 1.
            const int n = (text[i + 1] - 'a') * 26 + (text[i + 2] - 'a');
            if (n < 0 || n >= static_cast<int>(converted_.records.size())) {
                notes_ << "*** System error: Not registered in itable\n";
                return false;
            }
            const auto& record = converted_.records[static_cast<std::size_t>(n)];
            // "%" and the record's size, high byte first, take the place of the name: a record of
            // 300 bytes has the size bytes 01 2C.
            placed += '%';
            placed += static_cast<char>(record.size() >> 8);
            placed += static_cast<char>(record.size() & 0xFF);
            placed.append(record.begin(), record.end());
            // Skips the name and its filler, which is exactly as long as the record.
            i += 3 + record.size();
        }
        if (parenthesised) {
            Leaf(NodeType::kCondition, placed);
        } else {
            // This form stores no length, only a zero byte before and after the text. Records can
            // contain zero bytes of their own, so the end can't be found by looking for the first
            // zero.
            out_.push_back(NodeType::kConditionInPlace);
            out_.push_back(0);
            out_.insert(out_.end(), placed.begin(), placed.end());
            out_.push_back(0);
        }
        return true;
    }

    std::span<const std::uint8_t> body_;
    const Converted& converted_;
    std::ostream& notes_;
    std::vector<std::uint8_t> out_;
    bool removed_ = false;
};

}  // namespace

PropertyNames::PropertyNames(std::vector<std::string> table) : table_(std::move(table)) {}

int PropertyNames::Number(std::string_view name) const {
    // Built-in names come first, so a table name spelled the same is never chosen. Only the first
    // 23 table names count, which keeps their numbers 0 to 22 clear of the built-in ones.
    for (int i = 0; i < static_cast<int>(std::size(kBuiltIn)); ++i)
        if (name == kBuiltIn[i]) return kFirstBuiltIn + i;
    for (std::size_t i = 0; i < table_.size() && i < kFirstBuiltIn; ++i)
        if (name == table_[i]) return static_cast<int>(i);
    return -1;
}

bool CompileTerms(std::string_view text, const PropertyNames& names,
                  std::vector<std::uint16_t>& words, std::string& values, std::string& error) {
    Run run;
    // The reader expects a closing bracket, so one is added. It only views this string, which
    // therefore must stay alive during the read.
    const std::string group = std::string(text) + "]";
    std::size_t at = 0;
    GroupReader reader(group, names, run);
    if (!reader.Read(at, 0, error)) {
        if (error == "undefined") error = "undefined property name <" + std::string(text) + ">";
        return false;
    }
    // A bracket inside the text itself ends the read early and leaves a remainder.
    if (at != group.size()) {
        error = "*** Syntax error <" + std::string(text) + ">";
        return false;
    }
    // Drops the group header; the terms and any end mark stay. `words` and `values` are written
    // only on success.
    words.assign(run.words.begin() + 1, run.words.end());
    values = run.values;
    return true;
}

std::string KindName(int kind, const std::vector<std::string>& table) {
    // The reverse of PropertyNames::Number. A number with no name comes out as, for example,
    // "?40".
    if (kind >= kFirstBuiltIn && kind < kFirstBuiltIn + static_cast<int>(std::size(kBuiltIn)))
        return kBuiltIn[kind - kFirstBuiltIn];
    if (kind >= 0 && static_cast<std::size_t>(kind) < table.size())
        return table[static_cast<std::size_t>(kind)];
    return "?" + std::to_string(kind);
}

std::string TermsText(const std::vector<std::uint16_t>& words, std::string_view values,
                      const std::vector<std::string>& kindNames) {
    std::vector<std::uint16_t> terms;
    for (const std::uint16_t word : words) {
        // A low byte of 0 is an end mark. A full group of ten terms has none, so the count stops
        // the loop there.
        if ((word & 0xFF) == 0 || terms.size() >= kMaxWords) break;
        terms.push_back(word);
    }
    // With no terms, a negated first word is the stored form of a lone slash; anything else is an
    // empty condition.
    if (terms.empty()) return words.empty() || (words[0] & kNegated) == 0 ? "" : "/";
    std::string out;
    // A place past the last term counts as a new group, so that parentheses still open there are
    // closed.
    const auto own = [&](std::size_t i) {
        return i >= terms.size() || (terms[i] & kOwnGroup) != 0;
    };
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::uint16_t term = terms[i];
        if (i > 0) out += (term & kOr) != 0 ? "|" : "&";
        // A parenthesis opens before a group's first term when the next term continues it, and
        // closes after the last continuing term. Flags set, set, clear give "a=1&(b=2|c=3)".
        if ((term & kOwnGroup) != 0 && !own(i + 1)) out += '(';
        out += KindName((term >> 8) & 0x1F, kindNames);
        if ((term & kNegated) != 0) out += '!';
        out += '=';
        // Turns the place back into an index from 0. One outside `values` leaves the text after
        // "=" empty.
        const std::size_t offset = (term & 0xFF) - 1u;
        if (offset < values.size()) {
            const std::size_t end = values.find('\0', offset);
            out +=
                values.substr(offset, end == std::string_view::npos ? values.npos : end - offset);
        }
        if ((term & kOwnGroup) == 0 && own(i + 1)) out += ')';
    }
    return out;
}

bool ichiji_compile_rule(std::string_view text, const PropertyNames& names, RuleResult& result,
                         std::ostream& notes) {
    result = RuleResult{};
    // An empty rule succeeds with empty code, which the caller doesn't store. This covers the text
    // before the first section label or between two separators.
    if (text.empty()) return true;
    Converted converted;
    if (!ConvertRegisters(text, names, converted, result.error)) {
        notes << "*** [iyaccm] irchng error (" << result.error << ") ***\n";
        return false;
    }
    std::vector<std::uint8_t> code;
    std::string message;
    if (pyacc_compile(converted.text.c_str(), code, message) < 0) {
        notes << "*** [iyaccm] pyaccm error (" << message << ") ***\n";
        result.error = message;
        return false;
    }
    // Two bytes or fewer leave no tree, so this too succeeds with empty code.
    if (code.size() <= 2) return true;
    std::vector<std::uint8_t> body;
    Relayout relayout(std::span<const std::uint8_t>(code).subspan(2), converted, notes);
    // The two leading bytes are skipped and replaced by a new length, which must fit in 16 bits.
    if (!relayout.Run(body, result.parenthesesRemoved) || body.size() + 2 > 0xFFFF) {
        notes << "*** [iyaccm] irback error ***\n";
        result.error.clear();
        return false;
    }
    // The length counts its own two bytes: a body of 10 bytes is stored with 12.
    Put16(result.code, static_cast<std::uint16_t>(body.size() + 2));
    result.code.insert(result.code.end(), body.begin(), body.end());
    return true;
}

bool RuleFile::Store(int section, const std::vector<std::uint8_t>& rule) {
    std::size_t total = 0;
    // The limit is on the rules of all sections together. A rule that doesn't fit is refused and
    // nothing changes. `section` isn't checked and must be a valid index.
    for (const auto& rules : rules_) total += rules.size();
    if (total >= je::ichiji::kMaxRules) return false;
    rules_[static_cast<std::size_t>(section)].push_back(rule);
    return true;
}

std::vector<std::uint8_t> RuleFile::Bytes() const {
    // The image is the header, one 32-bit offset per rule, then the rule data. The data therefore
    // starts 4 bytes per rule after the header, and the offsets count from there.
    std::vector<std::uint8_t> out(je::ichiji::kHeaderBytes, 0);
    std::copy(std::begin(je::ichiji::kVersion), std::end(je::ichiji::kVersion), out.begin());
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int b = 0; b < 4; ++b)
            out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
    };
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> data;
    for (std::size_t s = 0; s < rules_.size(); ++s) {
        std::uint32_t bytes = 0;
        const auto first = static_cast<std::uint32_t>(offsets.size());
        for (const auto& rule : rules_[s]) {
            offsets.push_back(static_cast<std::uint32_t>(data.size()));
            data.insert(data.end(), rule.begin(), rule.end());
            // Each rule is followed by a zero byte that the sizes include. Two rules of 10 and 20
            // bytes have offsets 0 and 11 and a section size of 32.
            data.push_back(0);
            bytes += static_cast<std::uint32_t>(rule.size() + 1);
        }
        // A section's entry holds its first rule's number, counted over all sections, then its
        // rule count and its size in bytes. An empty section has 0 as its first rule.
        const std::size_t entry = je::ichiji::kSectionTable + 12 * s;
        put32(entry, rules_[s].empty() ? 0 : first);
        put32(entry + 4, static_cast<std::uint32_t>(rules_[s].size()));
        put32(entry + 8, bytes);
    }
    put32(je::ichiji::kRuleCount, static_cast<std::uint32_t>(offsets.size()));
    put32(je::ichiji::kDataSize, static_cast<std::uint32_t>(data.size()));
    for (const std::uint32_t offset : offsets) {
        out.resize(out.size() + 4);
        put32(out.size() - 4, offset);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

void RuleFile::PrintStatistics(std::ostream& out, int causeSection) const {
    // Listed by section number, the same numbers that ichiji_compile_file gives the labels.
    static const char* const kLabels[] = {"@O1", "@O2", "@F", "@OV"};
    // A section outside the labelled range prints the table alone, without the notice of an
    // overflow.
    if (causeSection >= 0 && causeSection < je::ichiji::kLabelledSections) {
        const std::u16string label(kLabels[causeSection],
                                   kLabels[causeSection] + std::strlen(kLabels[causeSection]));
        out << WideToMultiByte(20932, u"\n " + label +
                                          u" を処理中にバッファがオーバーしました。\n\t(" + label +
                                          u"のサイズは、オーバー前の値です。)\n");
    }
    out << "\n===== Statistics ======\n" << WideToMultiByte(20932, u" 種類  ルール数  サイズ\n");
    for (int s = 0; s < je::ichiji::kLabelledSections; ++s) {
        std::size_t bytes = 0;
        // The added byte is the zero that Bytes puts after each rule, so both report the same
        // size.
        for (const auto& rule : rules_[static_cast<std::size_t>(s)]) bytes += rule.size() + 1;
        char line[64];
        std::snprintf(line, sizeof line, "%5s %8zu %8zu\n", kLabels[s],
                      rules_[static_cast<std::size_t>(s)].size(), bytes);
        out << line;
    }
    out << "=======================\n\n";
}

int ichiji_compile_file(const std::filesystem::path& source, const std::filesystem::path& output,
                        const PropertyNames& names, std::ostream& messages, bool utf8Source) {
    // Returns 0 or -1. The first error ends the run before the output is touched, so there is
    // never a dictionary with only some of the rules.
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        messages << "*** [isetcmb] Cannot open source file (" << source.string() << ")\n";
        return -1;
    }
    // The rules are EUC-JP, as the texts they are compared with; a source
    // may be written in UTF-8.
    std::stringstream raw;
    raw << file.rdbuf();
    std::istringstream in(utf8Source ? WideToMultiByte(20932, Utf8ToUtf16(raw.str())) : raw.str());
    RuleFile rules;
    // Holds the text of the current rule, which can run over several lines.
    std::string pending;
    int section = 0;
    int line = 0;
    // Compiles the waiting text into the current section and empties it. It runs at each section
    // label, at each "#" and at the end of the source, so the line number in an error is where the
    // rule ended.
    const auto store = [&]() -> bool {
        RuleResult result;
        if (!ichiji_compile_rule(pending, names, result, messages)) {
            messages << "*** [isetcmb] yacc error (" << result.error << ") line = " << line << '\n';
            return false;
        }
        if (result.parenthesesRemoved) messages << "line=" << line << '\n' << pending << '\n';
        pending.clear();
        if (result.code.empty()) return true;
        if (!rules.Store(section, result.code)) {
            messages << "*** [isetcmb] rlhead overflow. Increase RLHEADSIZE in isetcmb\n";
            rules.PrintStatistics(messages, section);
            return false;
        }
        return true;
    };
    static const std::pair<std::string_view, int> kLabels[] = {
        {"@O1", 0}, {"@O2", 1}, {"@OV", 3}, {"@F", 2}};
    std::string physical;
    while (std::getline(in, physical)) {
        // A long line is read in pieces, each counted as a line.
        for (std::size_t from = 0; from < physical.size() || from == 0; from += kPieceBytes) {
            // A line of 3000 bytes becomes pieces of 2559 and 441 bytes and counts as two lines.
            // An empty line still passes through once, so that it is counted.
            std::string piece = physical.substr(from, kPieceBytes);
            for (char& ch : piece) {
                if (ch == '\t') ch = ' ';
                // A carriage return becomes a line feed and the piece is cut there, which handles
                // CRLF endings.
                if (ch == '\r') ch = '\n';
            }
            if (const auto lf = piece.find('\n'); lf != std::string::npos) piece.resize(lf);
            while (!piece.empty() && piece.back() == ' ') piece.pop_back();
            ++line;
            std::string_view text = piece;
            while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
            // A comment ends with its line or piece; no closing mark is looked for.
            if (text.empty() || text.starts_with("/*")) {
                if (physical.size() <= kPieceBytes) break;
                continue;
            }
            for (const auto& [label, number] : kLabels) {
                if (text.starts_with(label)) {
                    // The waiting rule belongs to the section before the label, so it must be
                    // stored before `section` changes.
                    if (!store()) return -1;
                    section = number;
                    text.remove_prefix(label.size());
                    break;
                }
            }
            while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
            // A "#" separates rules only at the start of a line or right after a label; elsewhere
            // it stays part of the rule. The rest of the line begins the next rule.
            if (!text.empty() && text[0] == '#') {
                if (!store()) return -1;
                text.remove_prefix(1);
            }
            // Lines are joined without a blank between them, and their outer blanks are already
            // gone.
            pending.append(text);
            if (pending.size() > kPendingBytes) {
                messages
                    << "*** [isetcmb] Source Size over, buffer limit = 18000 bytes\n     line = "
                    << line << "\n*** Please increase maxsize in isetcmb\n";
                return -1;
            }
            if (physical.size() <= kPieceBytes) break;
        }
    }
    // The last rule needs no closing "#".
    if (!store()) return -1;
    const std::vector<std::uint8_t> bytes = rules.Bytes();
    try {
        win32::AtomicFileWriter out(output);
        out.Write(std::as_bytes(std::span(bytes)));
        // Commit comes after the whole image is written. An exception from any of these steps,
        // writing included, is reported with the same message.
        out.Commit();
    } catch (const std::exception&) {
        messages << "*** [isetcmb] Cannot open output file (" << output.string() << ")\n";
        return -1;
    }
    rules.PrintStatistics(messages);
    return 0;
}

}  // namespace ichiji_compiler
