/*
 * Turns rule records, rule code and the tables of analysis and transfer into readable listings.
 * list_source_words walks the lattice and hands each word's rule record to list_rule_record, which
 * slices the record into eight items and sends each to the printer for its kind: ConditionPrinter
 * for condition trees, ListCasePattern for patterns, ListProgram for transfer programs. Damaged
 * items yield a message or a shortened branch, so the rest of the listing still appears. The table
 * listings write column titles to a separate header stream and rows to out. listing_format and
 * listing_property_text serve the analysis dumps too.
 */
#include "je-engine/listings/transfer_listings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "je-engine/rules/packed_text.h"
#include "je-engine/rules/reading_code.h"
#include "je-engine/rules/rule_condition.h"
#include "je-engine/transfer-rules/rule_program_text.h"

namespace je {

namespace {

constexpr std::size_t kCaseTextLimit = 32 * 1024;
// Counts the statement's characters alone; the indent and the five columns of the number come on
// top.
constexpr std::size_t kProgramLineLimit = 74;
// Typed as char so that comparison with a text byte also holds where char is signed; the plain
// integer 0x81 would not equal such a byte.
constexpr char kBlockOpen = '\x81';
constexpr char kBlockClose = '\x82';

// Reads past the end give 0 instead of failing. Callers rely on it: in condition code a 0 else
// offset means there is no else branch.
std::uint16_t Be16(std::string_view bytes, std::size_t at) {
    if (at + 2 > bytes.size()) return 0;
    return get_be16(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

std::string PropertyText(PropArea& area, std::int16_t handle, std::ostream& out) {
    return listing_property_text(out, area, handle);
}

// The item at a record's offset without its size field; empty when absent or
// when it runs past the data.
std::string_view RuleItem(std::string_view data, std::int32_t offset) {
    // The stored size counts its own two bytes. With offset 10 and size 5 the item is the three
    // bytes from 12 on; size 2 gives an empty item, which the caller treats as absent.
    if (offset < 0 || static_cast<std::size_t>(offset) + 2 > data.size()) return {};
    const std::uint16_t size = Be16(data, static_cast<std::size_t>(offset));
    if (size < 2 || static_cast<std::size_t>(offset) + size > data.size()) return {};
    return data.substr(static_cast<std::size_t>(offset) + 2, size - 2u);
}

// Only bits 4 to 6 of the head byte choose the mark: 0x25 gives 2 and so "-". Values without a
// mark of their own print nothing.
const char* GroupMark(std::uint8_t head) {
    switch ((head >> 4) & 0x07) {
        case 1:
            return "^";
        case 2:
            return "-";
        case 3:
            return "_";
        case 4:
            return "+";
        default:
            return "";
    }
}

// Kinds from kRuleKindSurface up are fixed fields, with one of them named by the katsuyo switch;
// lower kinds index the caller's property names. Without such a table the number itself is shown,
// as in "#12".
std::string KindName(int kind, const ConditionTermNames& names) {
    static constexpr const char* kFields[] = {"sw",     "pos",   "katsuyo", "keitai", "number",
                                              "gender", "swcnt", "merge",   "wdflag"};
    if (kind >= kRuleKindSurface) {
        if (kind == kRuleKindSubpos && !names.katsuyo) return "subpos";
        return kFields[kind - kRuleKindSurface];
    }
    if (names.properties == nullptr) return listing_format("#%d", kind);
    const RuleNameSlot& slot = names.properties[kind];
    // A name may fill its slot with no closing NUL, so the length is bounded by the slot size.
    return std::string(slot, strnlen(slot, sizeof slot));
}

// One "%" block: the group count, then per group a head byte, a term count
// and the term words; a term's value is the NUL-ended text its offset
// points at, counted from the group count. False when the block is cut short.
bool TermGroups(std::string& out, std::string_view block, const ConditionTermNames& names) {
    // Each group's bounds are checked before its "[" is written, so a false return leaves the
    // complete groups already appended to out and no half-written one.
    if (block.empty()) return false;
    const std::size_t groups = static_cast<std::uint8_t>(block[0]);
    std::size_t at = 1;
    for (std::size_t g = 0; g < groups; ++g) {
        if (at + 2 > block.size()) return false;
        const std::uint8_t head = static_cast<std::uint8_t>(block[at]);
        const std::size_t count = static_cast<std::uint8_t>(block[at + 1]);
        at += 2;
        if (at + 2 * count > block.size()) return false;
        std::vector<std::uint16_t> terms(count);
        for (std::size_t t = 0; t < count; ++t) terms[t] = Be16(block, at + 2 * t);
        at += 2 * count;
        out += '[';
        out += GroupMark(head);
        bool open = false;
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint16_t term = terms[t];
            if (t > 0) out += (term & kRuleTermOr) ? '|' : '&';
            // A run is a term marked NewGroup plus the unmarked terms after it, and only runs of
            // two or more get parentheses. For A (new), B (or), C (new): A opens since B is not
            // new, B closes since C is new, and C stands alone, giving "(A|B)&C".
            const bool runEnds = t + 1 == count || (terms[t + 1] & kRuleTermNewGroup) != 0;
            if ((term & kRuleTermNewGroup) && !runEnds) out += '(', open = true;
            out += KindName(rule_term_kind(term), names);
            if (term & kRuleTermNegated) out += '!';
            out += '=';
            const std::size_t value = term & kRuleTermOffset;
            // An offset beyond the block leaves the value empty after the "="; a text without its
            // NUL runs to the block's end.
            if (value < block.size()) {
                const std::string_view rest = block.substr(value);
                out += rest.substr(0, rest.find('\0'));
            }
            if (open && runEnds) out += ')', open = false;
        }
        out += ']';
    }
    return true;
}

// A surface rule's condition text with its "%" blocks written out; a block
// that runs past the text ends it.
std::string ConditionText(std::string_view text, const ConditionTermNames& names) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = text.find('%', at);
        // Text ahead of a mark is copied before the block is checked, so it survives a broken
        // block. A mark at 4 with length 10 covers bytes 7 to 16, and copying resumes at 17.
        out += text.substr(at, mark == std::string_view::npos ? mark : mark - at);
        if (mark == std::string_view::npos || mark + 3 > text.size()) break;
        const std::size_t length = Be16(text, mark + 1);
        if (mark + 3 + length > text.size() ||
            !TermGroups(out, text.substr(mark + 3, length), names))
            break;
        at = mark + 3 + length;
    }
    return out;
}

// Walks a condition tree stored as nodes that refer to each other by 16-bit offsets from the start
// of the code, printing as it goes. Statement handles types 1, 2, 6 and 7, Expression types 3, 4
// and 5; both count against the same depth and visit limits. The visit count is not reset, so each
// listing needs a fresh printer. The code and the names are only referred to and must outlive it.
class ConditionPrinter {
  public:
    ConditionPrinter(std::ostream& out, std::string_view code,
                     const ConditionTermNames* termNames = nullptr)
        : out_(out), code_(code), termNames_(termNames) {}

    void Statement(std::size_t at, int level) {
        if (!Enter()) return;
        int type = Type(at);
        // Branches stand after their node: a node cut short or pointing
        // back ends the branch.
        if ((type == 1 && !Forward(at, 3)) || ((type == 2 || type == 7) && !Forward(at, 2)))
            type = 0;
        // Each case leaves by break so that the depth taken in Enter is given back below; a return
        // from inside the switch would use it up for good.
        switch (type) {
            case 1:
            case 2: {
                Indent(level);
                out_ << "if( ";
                Expression(Be16(code_, at + 1), false);
                out_ << " )\n";
                Indent(level);
                out_ << "then\n";
                Block(Be16(code_, at + 3), level);
                const std::uint16_t otherwise = type == 1 ? Be16(code_, at + 5) : 0;
                // The same test for a missing else stands in Forward; the two must agree, or an
                // offset accepted there as absent would be followed here.
                if (otherwise > 0 && otherwise < 0x8000) {
                    Indent(level);
                    out_ << "else\n";
                    Block(otherwise, level);
                }
                break;
            }
            case 6:
                Indent(level);
                out_ << Text(at) << ";\n";
                break;
            case 7:
                // Both parts print at the same level. A sequence chained through its second offset
                // nests one call per link, so kMaxDepth also bounds its length.
                Statement(Be16(code_, at + 1), level);
                Statement(Be16(code_, at + 3), level);
                break;
            default:
                break;  // ends this branch
        }
        --depth_;
    }

  private:
    // Offsets that loop (or share branches endlessly) would never end: the
    // walk gives up after a bounded number of nodes.
    bool Enter() {
        // A refusal changes neither counter, so the caller returns without decrementing. Depth
        // alone would not be enough: type 7 nodes whose two offsets both lead to the next node
        // double the visits at each step, and the 13th such level would pass 4096.
        if (visits_ >= kMaxVisits || depth_ >= kMaxDepth) return false;
        ++visits_;
        ++depth_;
        return true;
    }
    // Whether the node's first `count` offsets are within the code and past
    // the node (an else offset of 0 or from 0x8000 on means none).
    bool Forward(std::size_t at, int count) const {
        // One type byte plus two bytes per offset: an if with an else part needs 7 bytes, one
        // without needs 5. Requiring offsets greater than the node's own position rules out cycles
        // among the nodes checked here.
        if (at + 1 + 2 * static_cast<std::size_t>(count) > code_.size()) return false;
        for (int i = 0; i < count; ++i) {
            const std::uint16_t offset = Be16(code_, at + 1 + 2 * static_cast<std::size_t>(i));
            const bool optional = i == 2 && (offset == 0 || offset >= 0x8000);
            if (!optional && (offset <= at || offset >= code_.size())) return false;
        }
        return true;
    }
    int Type(std::size_t at) const {
        // A position outside the code reads as type 0, which both walkers treat as the end of the
        // branch.
        return at < code_.size() ? static_cast<std::uint8_t>(code_[at]) : 0;
    }
    void Indent(int level) const {
        for (int i = 0; i < level; ++i) out_ << "  ";
    }
    void Block(std::size_t at, int level) {
        Indent(level);
        out_ << "{\n";
        Statement(at, level + 1);
        Indent(level);
        out_ << "}\n";
    }
    void Expression(std::size_t at, bool nested) {
        if (!Enter()) return;
        int type = Type(at);
        if ((type == 3 || type == 4) && !Forward(at, 2)) type = 0;
        if (type == 3 || type == 4) {
            // Inner operators are bracketed whatever their type and the outermost is left bare, so
            // the tree's grouping can be read without precedence rules: "(a | b) & c".
            if (nested) out_ << '(';
            Expression(Be16(code_, at + 1), true);
            out_ << (type == 3 ? " & " : " | ");
            Expression(Be16(code_, at + 3), true);
            if (nested) out_ << ')';
        } else if (type == 5) {
            if (termNames_)
                out_ << ConditionText(Text(at), *termNames_);
            else
                out_ << Text(at);
        }
        --depth_;
    }
    // The text of a type 5 or 6 node: a length byte, or 0xFF and a 16-bit one.
    std::string_view Text(std::size_t at) const {
        if (at + 1 >= code_.size()) return {};
        // The bytes 05 03 followed by "abc" give "abc". After 0xFF the length is read from at + 2
        // and the text starts at at + 4.
        std::size_t length = static_cast<std::uint8_t>(code_[at + 1]);
        std::size_t from = at + 2;
        if (length == 0xFF) {
            length = Be16(code_, at + 2);
            from = at + 4;
        }
        // The long form can place the start beyond the code, where substr would throw. A length
        // that is too large is clipped to what remains.
        if (from > code_.size()) return {};
        return code_.substr(from, std::min(length, code_.size() - from));
    }

    std::ostream& out_;
    std::string_view code_;
    const ConditionTermNames* termNames_;
    static constexpr int kMaxVisits = 4096;
    static constexpr int kMaxDepth = 200;
    int depth_ = 0;
    int visits_ = 0;
};

void ListCasePattern(std::ostream& out, std::string_view item) {
    std::vector<char> text(kCaseTextLimit);
    if (sem_pattern_match(text.data(), text.size(),
                          reinterpret_cast<const std::uint8_t*>(item.data()), item.size()) != 0) {
        out << "*** case pattern error\n";
        return;
    }
    const std::string_view all(text.data());
    std::size_t start = 0;
    // Each piece gets a numbered line and keeps its slash: "a/b" prints "  1: a/" and "  2: b".
    // Since start may equal the size, a trailing slash is followed by one more, empty line.
    for (int n = 1; start <= all.size(); ++n) {
        std::size_t end = all.find('/', start);
        const bool last = end == std::string_view::npos;
        if (last) end = all.size();
        out << listing_format("%3d: ", n) << all.substr(start, end - start)
            << (last ? "\n" : "/\n");
        if (last) break;
        start = end + 1;
    }
}

void ListProgram(std::ostream& out, std::string_view item) {
    std::string text;
    // A program that cannot be converted is reported in place, so the remaining items of the
    // record are still listed.
    try {
        text = rule_program_to_text(item);
    } catch (const std::exception& failure) {
        out << "*** transfer rule error: " << failure.what() << "\n";
        return;
    }
    list_program_text(out, text);
}

// A statement's line, broken where it runs past the width.
void ProgramLine(std::ostream& out, int level, int number, std::string_view statement) {
    std::string shown;
    // Block marks reach this point inside a statement when they stood within parentheses or had no
    // open block to close; they are shown as brackets.
    for (char c : statement) shown += c == kBlockOpen ? '[' : c == kBlockClose ? ']' : c;
    const std::string indent(static_cast<std::size_t>(2 * level), ' ');
    std::string_view rest = shown;
    out << indent << listing_format("%3d: ", number);
    while (rest.size() > kProgramLineLimit) {
        std::size_t cut = std::string_view::npos;
        // Takes the last bracket that fits. The search starts at 1 because the remainder after a
        // cut begins with a bracket, and cutting at 0 again would never advance. If none fits, the
        // first bracket beyond the width is used, and without one the rest stays on a single line.
        for (std::size_t i = 1; i < kProgramLineLimit; ++i)
            if (rest[i] == '[' || rest[i] == ']') cut = i;
        if (cut == std::string_view::npos) cut = rest.find_first_of("[]", kProgramLineLimit);
        if (cut == std::string_view::npos) break;
        out << rest.substr(0, cut) << "\n" << indent << "     ";
        rest.remove_prefix(cut);
    }
    out << rest << "\n";
}

}  // namespace

std::string listing_format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first pass only measures and uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    // The extra byte lets vsnprintf write its closing NUL over the string's own terminator.
    if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string listing_property_text(std::ostream& out, PropArea& area, std::int16_t handle) {
    std::string text;
    if (handle < 0) return text;
    // The error line goes out at once, so callers fetch the text before writing what it belongs
    // to. The text is cleared so that nothing left by a failed read is shown.
    if (const int code = prop_get(area, handle, "", text); code != 0) {
        out << listing_format("*** property string error %d\n", code);
        text.clear();
    }
    return text;
}

int ListingNames::listing_name_register(std::uint32_t value, std::string_view name) {
    // The first name registered for a value stays, and a repeat counts as success. This test comes
    // before the size limit, so a known value still returns 0 when the table is full.
    if (names_.contains(value)) return 0;
    if (names_.size() >= kListingNamesMax) return 1;
    names_.emplace(value, std::string(name));
    return 0;
}

const std::string* ListingNames::Find(std::uint32_t value) const {
    const auto found = names_.find(value);
    return found == names_.end() ? nullptr : &found->second;
}

// Control bytes become visible structure while literal parentheses get a backslash, which keeps
// the two apart. Tab, "a", byte 1, "b" and newline show as "(a/b)"; without the final newline the
// closing parenthesis is added at the end, so the result is the same.
std::string target_text_display(std::string_view text) {
    std::string shown;
    for (char c : text) {
        switch (c) {
            case '\x01':
                shown += '/';
                break;
            case '\x02':
                shown += '`';
                break;
            case '\t':
                shown += '(';
                break;
            case '\n':
                shown += ')';
                break;
            case '(':
            case ')':
                shown += '\\';
                shown += c;
                break;
            default:
                shown += c;
        }
    }
    if (shown.empty() || shown.back() != ')') shown += ')';
    return shown;
}

void list_condition_code(std::ostream& out, std::string_view code) {
    // The root node stands at offset 0, and level 1 indents the output by two spaces.
    ConditionPrinter(out, code).Statement(0, 1);
}

void list_surface_rule(std::ostream& out, std::string_view code, const ConditionTermNames& names) {
    ConditionPrinter(out, code, &names).Statement(0, 1);
}

void list_program_text(std::ostream& out, std::string_view text) {
    // Statements end with ';' outside brackets and quotes; a block of
    // statements stands between the marks 0x81 and 0x82.
    std::vector<int> numbers{0};
    // The stack numbers holds a statement counter for each open block, and its size less one is
    // the nesting level. For "a;", open, "b;c;", close, "d;" the numbers are a 1, b 1, c 2, d 2:
    // the outer count resumes after the block.
    std::string statement;
    int parentheses = 0;
    bool quoted = false;
    auto flush = [&] {
        // A statement of blanks and newlines alone is dropped without using up a number.
        if (statement.find_first_not_of(" \n") == std::string::npos) {
            statement.clear();
            return;
        }
        ProgramLine(out, static_cast<int>(numbers.size()) - 1, ++numbers.back(), statement);
        statement.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            statement += c;
            // Taking the escaped character along keeps a \" from ending the quoted text.
            if (c == '\\' && i + 1 < text.size()) statement += text[++i];
            if (c == '"') quoted = false;
            continue;
        }
        if (c == kBlockOpen && parentheses == 0) {
            // Text before the block that has no semicolon, such as a condition, becomes a numbered
            // statement of the outer level before the new counter is pushed.
            flush();
            out << std::string(2 * (numbers.size() - 1), ' ') << "      {\n";
            numbers.push_back(0);
            continue;
        }
        // The outermost counter must stay on the stack, since flush reads numbers.back(); a close
        // mark with no open block is kept as statement text.
        if (c == kBlockClose && parentheses == 0 && numbers.size() > 1) {
            flush();
            numbers.pop_back();
            out << std::string(2 * (numbers.size() - 1), ' ') << "      }\n";
            continue;
        }
        statement += c;
        if (c == '"') quoted = true;
        if (c == '(') ++parentheses;
        if (c == ')' && parentheses > 0) --parentheses;
        if (c == ';' && parentheses == 0) flush();
    }
    // Lists a last statement that has no closing semicolon.
    flush();
}

void list_rule_record(std::ostream& out, const RuleRecord& record, std::string_view data,
                      bool targetRecord, const ConditionTermNames& names) {
    static constexpr const char* kNames[] = {"srrule", "cp",     "kkrpr", "ltrpr",
                                             "trpr",   "transp", "ruigo", "yomi"};
    static constexpr const char* kTargetNames[] = {"srrule", "cp",     "kkrpr",   "ltrpr",
                                                   "trpr",   "transp", "kkrprsp", "trans2p"};
    static constexpr const char* kTitles[] = {"----- surface rule -----",
                                              "----- case pattern -----",
                                              "----- kakari rule -----",
                                              "----- local transfer rule -----",
                                              "----- pre-transfer rule -----",
                                              "----- transfer rule -----",
                                              "----- ruigo -----",
                                              "----- yomi -----"};
    // Sliced in a first pass so that the line naming the absent items comes before the titled
    // sections. The views point into data, and an item's position here decides both its title and
    // its printer.
    std::array<std::string_view, 8> items;
    std::string absent;
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        items[slot] = RuleItem(data, record[slot]);
        if (!items[slot].empty()) continue;
        if (!absent.empty()) absent += ", ";
        absent += targetRecord ? kTargetNames[slot] : kNames[slot];
    }
    if (!absent.empty()) out << absent << ": not specified\n";
    for (std::size_t slot = 0; slot < items.size(); ++slot) {
        const std::string_view item = items[slot];
        if (item.empty()) continue;
        // Slots 6 and 7 hold other content in a target record, a condition and a program, so they
        // are handled before the shared titles and switch.
        if (targetRecord && slot == 6) {
            out << "----- sub kakari rule -----\n";
            list_condition_code(out, item);
            continue;
        }
        if (targetRecord && slot == 7) {
            out << "----- sub transfer rule -----\n";
            ListProgram(out, item);
            continue;
        }
        out << kTitles[slot] << "\n";
        switch (slot) {
            case 0:
                list_surface_rule(out, item, names);
                break;
            case 2:
                list_condition_code(out, item);
                break;
            case 1:
                ListCasePattern(out, item);
                break;
            case 3:
            case 4:
            case 5:
                ListProgram(out, item);
                break;
            case 7: {
                std::string reading;
                // A failed decode is marked, and whatever was decoded up to then is still shown.
                if (tw_decode_text(reading, reinterpret_cast<const std::uint8_t*>(item.data()),
                                   item.size()) != 0)
                    reading += " (broken)";
                out << reading << "\n";
                break;
            }
            default:
                break;  // the title alone
        }
    }
}

void list_blackboard(std::ostream& out, PropArea& area) {
    out << "\n***** blkboard *****\n\t";
    std::string text;
    // A read error is reported in place of the properties, and the closing newline is written
    // either way.
    if (const int code = prop_get_current(area, "", text); code != 0) {
        out << listing_format("*** property string error %d\n", code);
        text.clear();
    }
    if (!text.empty()) out << text;
    out << "\n";
}

void list_source_words(std::ostream& out, std::ostream& header, const SourceWordLattice& lattice,
                       PropArea& area, const ListingNames& names, const WordRules& rules) {
    out << "***** list of source word list *****\n";
    header << listing_format("%20s%5s%5s%5s%2s%2s%20s %s\n", "source word", "pos", "kei", "sub",
                             "n", "g", "property", "target word");
    // Index 0 and the lattice's end entry are not listed, nor are words that are not live. The
    // number printed is the lattice index, so it may skip.
    for (int w = 1; w < lattice.count(); ++w) {
        if (w == lattice.end()) continue;
        const SourceWord& word = lattice[w];
        if (!word.Live()) continue;
        // One column is available: 0 shows as a blank and other values as their last digit, so 12
        // prints 2.
        const std::string gender(1, word.gender ? static_cast<char>('0' + word.gender % 10) : ' ');
        const std::string properties = PropertyText(area, word.props, out);
        // The widths match the titles: "no." plus 2 plus 15 makes the 20 of "source word", and a
        // dot plus 4 makes each 5.
        out << listing_format("no.%2d%15s.%4s.%4s.%4s.%1.1s.%1.1s.%19s.", w, word.surface, word.pos,
                              word.conj, word.category, "", gender.c_str(), properties.c_str());
        out << target_text_display(word.tw_text);
        if (const std::string* name = names.Find(static_cast<std::uint32_t>(word.entry_ref)))
            out << " <" << *name << ">";
        out << "\n";
        RuleRecord record;
        std::string_view data;
        // The callback must fill both record and data when it returns true; they are not read
        // otherwise.
        if (rules && rules(w, record, data)) list_rule_record(out, record, data);
    }
    list_blackboard(out, area);
}

void list_ilist(std::ostream& out, std::ostream& header, std::span<const WordItem> items,
                PropArea& area) {
    out << "***** list of ilist *****\n";
    header << listing_format("%15s%5s%5s%5s%2s%2s%5s%8s%4s%3s%11s %s\n", "source word", "pos",
                             "sub", "fzk", "n", "g", "wdfg", "dicnum", "wn", "wc", "property",
                             "target word");
    // An item without text ends the list, even if later items have some. The titles line up with
    // the rows as in list_source_words, here with a 10-wide word.
    for (std::size_t i = 0; i < items.size() && !items[i].Text().empty(); ++i) {
        const NetNode& node = items[i].node;
        const std::string properties = PropertyText(area, node.props, out);
        out << listing_format("no.%2d%10s.%4s.%4s.%4s.%1.1s.%1.1s.", static_cast<int>(i),
                              node.sw.c_str(), node.pos.c_str(), node.subpos.c_str(),
                              node.fuzoku.c_str(), node.number.c_str(), node.gender.c_str())
            << listing_format("%04X.%08lX.%2d.%2d.%10s.", static_cast<unsigned>(items[i].flags),
                              static_cast<unsigned long>(items[i].word_id), node.swnum, node.span,
                              properties.c_str())
            << target_text_display(node.tw) << "\n";
    }
}

void list_snodeftr(std::ostream& out, std::ostream& header, const TreeTables& tree,
                   PropArea& area) {
    list_blackboard(out, area);
    out << "***** list of snodeftr *****\n";
    header << listing_format("%8s%5s%8s%4s%3s%3s%24s %s\n", "link", "wdfg", "dicnum", "tr", "wn",
                             "wc", "property", "target word");
    // Features and links are read at the same index, so tnode must reach as far as nodeftr does
    // within count. The "tr" column shows the node's spare field.
    for (int n = 0; n < tree.count && n < static_cast<int>(tree.nodeftr.size()); ++n) {
        const NodeFeatures& node = tree.nodeftr[static_cast<std::size_t>(n)];
        const Xnode& links = tree.tnode[static_cast<std::size_t>(n)];
        const std::string properties = PropertyText(area, node.props, out);
        out << listing_format("no.%2d%3d.%04X.%08X.%2d.%2d.%2d.%23s.", n, links.top, node.flag,
                              static_cast<unsigned>(node.dicnum), node.spare, node.swnum,
                              node.swcnt, properties.c_str());
        out << target_text_display(node.tw) << "\n";
    }
}

}  // namespace je
