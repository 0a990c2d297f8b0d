/*
 * Turns the text of transfer rules into the binary rule file that the transfer passes read.
 * ParseRuleSource joins continued lines, follows the braces and builds a tree of SourceRule
 * values; CompileRuleFile hands that tree to RuleFileBuilder, which flattens it into shared tables
 * linked by index and writes them out. ParseDefaultRules is a separate, simpler reader for
 * part-of-speech defaults, whose rule texts stay uncompiled. Faults found in a rule or a line are
 * thrown as RuleSourceError with file and line, so no partial output is returned.
 */
#include "tools/je_transfer_compiler/transfer_rule_source.h"

#include <algorithm>
#include <map>

#include "je-engine/rules/euc_text.h"
#include "je-engine/transfer/arc_label_bits.h"
#include "je-engine/transfer/rule_tables.h"

namespace je_transfer_compiler {
namespace {

using je::PatternElement;

// Returns a view into the same text, valid only as long as that text. A line of blanks gives an
// empty view; newlines are not trimmed, as callers split on them first.
std::string_view Trim(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

// Marked noreturn because Bracketed ends in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw RuleSourceError(file + ":" + std::to_string(line) + ": " + what);
}

// The text inside the bracket that opens at `at`, up to its matching "]"
// (quoted texts and backslash escapes taken as they stand); `at` moves past it.
std::string Bracketed(std::string_view text, std::size_t& at, const std::string& file, int line) {
    // For [a[1]"]"] the depth goes 1, 2, 1, the quoted bracket is passed over, and the last one
    // closes: the result is a[1]"]". Quotes and backslashes stay in the result for the later
    // compilers to read.
    if (at >= text.size() || text[at] != '[') Fail(file, line, "\"[\" expected");
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            // Skips the next character whatever it is, inside or outside quotes, so an escaped
            // quote does not switch the quoted state.
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '[') {
            ++depth;
        } else if (!quoted && c == ']' && --depth == 0) {
            const std::string inside(text.substr(at + 1, i - at - 1));
            at = i + 1;
            return inside;
        }
    }
    Fail(file, line, "\"[\" without its \"]\"");
}

// The kind is all the text between the patterns and the first bracket, so stray words there end up
// as an unknown kind. Codes from 64 up mark rules that may have neither a target nor an action,
// and ParseRule tests the same bound for the action.
std::uint8_t KindCode(std::string_view kind, bool& hasTarget, const std::string& file, int line) {
    static const std::map<std::string_view, std::uint8_t> kinds = {
        {"/", 16}, {"//", 17}, {"/&", 18}, {"/#", 19}, {"%", 64}, {"%%", 68}};
    const auto found = kinds.find(kind);
    if (found == kinds.end()) Fail(file, line, "unknown rule kind \"" + std::string(kind) + "\"");
    if (found->second >= 64 && hasTarget)
        Fail(file, line, "a rule of kind \"%\" has no target pattern");
    return found->second;
}

// Splits from the outside in: first the bracket, then the kind, then "=". For "1(a_2) = 1 / [c]
// [d]" that gives source "1(a_2)", target "1", kind code 16, condition "c" and action "d".
SourceRule ParseRule(std::string_view text, const std::string& file, int line) {
    SourceRule rule;
    rule.file = file;
    rule.line = line;
    // Cutting here first keeps any "/", "%" or "=" inside a condition or action from being taken
    // for the rule's own. Without a bracket the whole text is the head.
    const std::size_t bracket = std::min(text.find('['), text.size());
    std::string_view head = Trim(text.substr(0, bracket));
    // The first "/" or "%" ends the patterns, so neither character can be part of one.
    const std::size_t kindAt = head.find_first_of("/%");
    if (kindAt == std::string_view::npos)
        Fail(file, line, "a rule needs its kind (\"/\" or \"%\")");
    const std::string_view kind = Trim(head.substr(kindAt));
    head = Trim(head.substr(0, kindAt));
    const std::size_t equals = head.find('=');
    // Without "=" the position is npos and the whole head is the source.
    std::string_view source = Trim(head.substr(0, equals));
    if (equals != std::string_view::npos) {
        rule.hasTarget = true;
        rule.target = ::EucText(Trim(head.substr(equals + 1)));
        if (rule.target.empty()) Fail(file, line, "\"=\" without a target pattern");
    }
    // Must come after hasTarget is set, since the kind check depends on it.
    rule.kindCode = KindCode(kind, rule.hasTarget, file, line);
    // A leading "#" is a flag and not part of the pattern. The size test leaves a lone "#" in
    // place, and "##" is cut down to "#"; the next check refuses both.
    if (source.size() > 1 && source[0] == '#') {
        rule.hashSource = true;
        source.remove_prefix(1);
    }
    if (source.empty() || source == "#") Fail(file, line, "a rule needs its source pattern");
    rule.source = ::EucText(source);
    std::size_t at = bracket;
    auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    };
    // Both brackets are optional. The first is always the condition, so a rule with only an action
    // still writes "[]" before it.
    if (at < text.size()) {
        rule.condition = ::EucText(Bracketed(text, at, file, line));
        skipBlanks();
        if (at < text.size()) {
            if (rule.kindCode >= 64) Fail(file, line, "a rule of kind \"%\" has no action part");
            rule.action = ::EucText(Bracketed(text, at, file, line));
            skipBlanks();
        }
    }
    if (at < text.size()) Fail(file, line, "text after the action part");
    return rule;
}

// Expects a trimmed line. The blank after "#" matters: "# text" is a comment, while "#1(a_2)" is a
// rule with its hash flag.
bool IsComment(std::string_view line) {
    return line.empty() ||
           (line[0] == '#' && (line.size() == 1 || line[1] == ' ' || line[1] == '\t'));
}

// Lays the rules out in pre-order: a rule, then its sub-rules (each followed
// by its own), then the next rule of its level.
class RuleFileBuilder {
  public:
    // Keeps a reference, so the compiler passed in must live as long as the builder.
    explicit RuleFileBuilder(const ConditionCompiler& conditions) : compile_(conditions) {}

    // Links the rules of one level. For A { B C } D the indexes are A 0, B 1, C 2, D 3; A.next is
    // 3, B.next is 2, and C and D are marked last of their group. The link is set only after the
    // next rule is placed, because sub-rules may lie between. An empty list adds nothing.
    void Level(const std::vector<SourceRule>& rules) {
        std::int32_t previous = -1;
        for (const SourceRule& rule : rules) {
            const std::int32_t index = Rule(rule);
            if (previous >= 0) dic_.rules[previous].next = static_cast<std::int16_t>(index);
            previous = index;
        }
        if (previous >= 0) dic_.rules[previous].lastOfGroup = true;
    }

    std::string Finish() {
        // The compiled conditions gather outside dic_ while rules are added, so they are put in
        // just before writing.
        dic_.conditions = conditions_;
        try {
            return je::WriteTransferDic(dic_);
        } catch (const je::TransferDicFormatError& error) {
            throw RuleSourceError(error.what());
        }
    }

  private:
    // Adds one rule and, through Level, everything below it, and returns its index. The checks
    // come before any shared table grows for this rule.
    std::int32_t Rule(const SourceRule& rule) {
        auto fail = [&](const std::string& what) { Fail(rule.file, rule.line, what); };
        // Rule links are 16-bit signed numbers, so the highest index allowed is 0x7FFE.
        if (dic_.rules.size() >= 0x7FFF) fail("more rules than a rule file holds");
        if (rule.source.size() > je::kPatternTextLimit ||
            rule.target.size() > je::kPatternTextLimit)
            fail("a pattern text passes 199 bytes");
        // Works on a copy, because map_deleted_vars further down needs the source with its
        // markers.
        std::string source = rule.source;
        je::strip_var_markers(source);
        je::PatternRuleTables tables;
        je::ptn_tables_alloc(tables);
        const std::string target = rule.hasTarget ? rule.target : "";
        if (je::prepare_pattern_rule(tables, source, target, rule.condition) != 0)
            fail(
                "a pattern does not fit its table, an element name passes 19 bytes or a "
                "variable 2 characters, or the conditions pass 49 items");
        if (tables.conditions.damaged) fail("the condition text is malformed or an item too long");
        if (tables.source.rows.empty()) fail("the source pattern is empty");

        je::TransferRuleRecord record;
        record.kindCode = rule.kindCode;
        record.hashSource = rule.hashSource;
        // Lets a pass skip a node that lacks the source pattern's arcs without trying a match.
        record.arcMask = je::rule_arc_label_mask(tables.source.rows);

        // Compiled conditions: the "$" item for the rule, the others for the
        // elements that carry their variable.
        std::vector<std::int32_t> compiled(tables.conditions.rows.size(), -1);
        for (std::size_t i = 0; i < tables.conditions.rows.size(); ++i) {
            const je::ConditionRow& row = tables.conditions.rows[i];
            if (row.name == "WK" || row.name == "INFO")
                fail("rule files hold no \"" + row.name + "\" condition items");
            // An empty compiler is accepted as long as no rule has a condition.
            if (!compile_) fail("conditions need the condition compiler");
            // The global item is "$" and its condition.
            const std::string_view text =
                row.name == "$" ? std::string_view(row.value).substr(1) : row.value;
            // All rules add to the same conditions_, so the number returned holds for the whole
            // file. Any error is thrown again with the rule's place and the text of the condition.
            try {
                compiled[i] = compile_(text, conditions_);
            } catch (const std::exception& error) {
                fail(std::string("condition \"") + row.value + "\": " + error.what());
            }
            if (row.name == "$") record.condition = compiled[i];
        }
        // Takes the rows by value, since it replaces each row number in this rule's condition
        // table with the number of the compiled condition, and tables is used again below. Bracket
        // rows carry no condition and are left alone.
        auto place = [&](std::vector<PatternElement> rows) {
            for (PatternElement& row : rows)
                if (!row.Opens() && !row.Closes())
                    row.condition = static_cast<std::int16_t>(
                        row.condition >= 0 ? compiled[row.condition] : -1);
            const auto first = static_cast<std::int32_t>(dic_.elements.size());
            dic_.elements.insert(dic_.elements.end(), rows.begin(), rows.end());
            // A blank element ends each pattern in the shared list. A source of three rows placed
            // at 0 has its end at 3, and the target starts at 4.
            PatternElement end;
            end.label.clear();
            end.name.clear();
            end.arcMode = 0;
            end.nodeMode = 0;
            dic_.elements.push_back(end);
            return first;
        };
        record.source = place(tables.source.rows);
        if (rule.hasTarget) record.target = place(tables.target.rows);
        // A target of "#" alone drops no variables, so there is nothing to map. Otherwise the
        // deleted ones are stored as a run closed by an empty entry, and a rule without any gets
        // no run.
        if (rule.hasTarget && rule.target != "#") {
            je::map_deleted_vars(tables, "", rule.source, rule.target);
            if (!tables.deleted.empty()) {
                record.shortRecord = static_cast<std::int32_t>(dic_.shortRecords.size());
                dic_.shortRecords.insert(dic_.shortRecords.end(), tables.deleted.begin(),
                                         tables.deleted.end());
                dic_.shortRecords.push_back({"", 0, ""});
            }
        }
        if (!rule.action.empty()) {
            if (rule.action.find('\0') != std::string::npos) fail("the action text holds a NUL");
            if (rule.action.size() > 0xFFFF) fail("the action text passes 65535 bytes");
            // Actions lie end to end in one text, found by offset and length. The length field has
            // 16 bits, which is why longer texts are refused above.
            record.actionOffset = static_cast<std::int32_t>(dic_.text.size());
            record.actionLength = static_cast<std::uint16_t>(rule.action.size());
            dic_.text += rule.action;
        }
        const auto index = static_cast<std::int32_t>(dic_.rules.size());
        // Stored before its sub-rules, which gives the pre-order: the first sub-rule lands at
        // index + 1, the size read just below. Rules are reached by index because Level grows the
        // vector and would leave a reference dangling.
        dic_.rules.push_back(record);
        if (!rule.subRules.empty()) {
            dic_.rules[index].firstSubRule = static_cast<std::int16_t>(dic_.rules.size());
            Level(rule.subRules);
        }
        return index;
    }

    const ConditionCompiler& compile_;
    je::CompiledConditions conditions_;
    je::TransferDic dic_;
};

}  // namespace

std::vector<SourceRule> ParseRuleSource(std::string_view text, const std::string& file) {
    std::vector<SourceRule> top;
    // The open groups: each the rule list being filled.
    std::vector<std::vector<SourceRule>*> levels = {&top};
    // Line of each open "{", one fewer than levels has entries, so that an unclosed group can be
    // reported where it began.
    std::vector<int> openedAt;
    std::string pending;
    int pendingLine = 0;
    int number = 0;
    // The bound includes text.size(), so a text ending in a newline gets a last pass with an empty
    // line, which completes a rule still pending.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = Trim(line);
        // Comments and empty lines are skipped only between rules. Within a continued rule a "# "
        // line is rule text, and an empty line ends the rule.
        if (pending.empty() && IsComment(trimmed)) {
            if (end == text.size()) break;
            continue;
        }
        // Errors name the line where the rule starts, even when it runs over several.
        if (pending.empty()) pendingLine = number;
        if (!trimmed.empty() && trimmed.back() == '\\') {
            pending += trimmed.substr(0, trimmed.size() - 1);
            // The blank takes the place of the backslash and keeps the joined parts from running
            // together.
            pending += ' ';
            if (end == text.size()) Fail(file, pendingLine, "the file ends inside a rule");
            continue;
        }
        pending += trimmed;
        std::string logical;
        logical.swap(pending);
        // A brace counts only when it is alone on its line; elsewhere it is part of a rule's text.
        if (logical == "{") {
            auto& level = *levels.back();
            if (level.empty()) Fail(file, pendingLine, "\"{\" without a rule before it");
            if (!level.back().subRules.empty())
                Fail(file, pendingLine, "a rule has one group of sub-rules");
            // The pointer stays valid while the group is open, because the list that holds its
            // parent rule gets no new entries until "}" returns to it.
            levels.push_back(&level.back().subRules);
            openedAt.push_back(pendingLine);
        } else if (logical == "}") {
            if (levels.size() == 1) Fail(file, pendingLine, "\"}\" without its \"{\"");
            // Refusing empty groups also keeps the check for a second group sound, since that
            // check takes an empty subRules to mean that no group was given.
            if (levels.back()->empty()) Fail(file, pendingLine, "an empty group of sub-rules");
            levels.pop_back();
            openedAt.pop_back();
        } else if (!logical.empty()) {
            levels.back()->push_back(ParseRule(logical, file, pendingLine));
        }
        if (end == text.size()) break;
    }
    if (!openedAt.empty()) Fail(file, openedAt.back(), "\"{\" without its \"}\"");
    return top;
}

// Reads one entry per line, in file order, with no continuation lines or groups. The rule text is
// only converted, not parsed, so a mistake inside it is not noticed here.
std::vector<je::DefaultLexRule> ParseDefaultRules(std::string_view text, const std::string& file) {
    std::vector<je::DefaultLexRule> entries;
    int number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (IsComment(line)) continue;
        // Only the first tab separates; later ones stay in the rule text.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            Fail(file, number, "a default rule is a part of speech, a tab and a rule text");
        entries.push_back(
            {::EucText(Trim(line.substr(0, tab))), ::EucText(Trim(line.substr(tab + 1)))});
        if (entries.back().ruleText.empty()) Fail(file, number, "an empty default rule");
    }
    return entries;
}

// A new builder for each call makes all indexes and offsets start at zero for that file. An empty
// list of rules is accepted and gives a file without rules.
std::string CompileRuleFile(const std::vector<SourceRule>& rules,
                            const ConditionCompiler& conditions) {
    RuleFileBuilder builder(conditions);
    builder.Level(rules);
    return builder.Finish();
}

}  // namespace je_transfer_compiler
