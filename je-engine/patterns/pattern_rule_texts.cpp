/*
 * Turns a saved pattern into the four texts and the tables that the pattern transfer applies.
 * ptn_rule_texts writes the source and target trees and the actions, with constraints on the
 * target side passing through ptn_parse_constraint and TargetConstraintAction. ptn_rule_conditions
 * then takes the two trees and the match constraints, makes condition rows of the "sw" constraints
 * and builds the tables. Lists are split at \x01 and texts are handled as EUC bytes. A text or
 * table that overflows is reported by a result of 1, and the pattern must then not be applied.
 */
#include "je-engine/patterns/pattern_rule_texts.h"

#include <algorithm>
#include <array>

namespace je {

namespace {

// One property a constraint may name, the name it takes in an action, and the values allowed with
// their action spelling. The views point at string literals, so they stay valid.
struct TargetConstraintRow {
    std::string_view property;
    std::string_view becomes;
    std::vector<std::pair<std::string_view, std::string_view>> values;
};

// Built once, on the first call. Two properties may map to one action name with different values:
// sgcnd and vpgcnd both set defsuf, but "CLS" is accepted for the first and "FIN" for the second.
const std::vector<TargetConstraintRow>& TargetConstraintTable() {
    static const std::vector<TargetConstraintRow> table = {
        {"number", "number", {{"sg", "s"}, {"pl", "p"}}},
        {"det", "det", {{"nodet", "null"}, {"a", "a"}, {"the", "the"}}},
        {"pos",
         "Tpos",
         {{"pron", "np"},
          {"proobj", "np"},
          {"poss2", "np"},
          {"poss1", "detp"},
          {"prorefl", "npr"},
          {"v", "v"}}},
        {"sgcnd", "defsuf", {{"TOINF", "to"}, {"ING", "ing"}, {"CLS", "that"}}},
        {"vpgcnd", "defsuf", {{"TOINF", "to"}, {"INF", "inf"}, {"ING", "ing"}, {"FIN", "xxx"}}},
        {"prngcnd", "case", {{"SUBJ", "sub"}, {"OBJ", "obj"}, {"GEN1", "pos"}, {"GEN2", "posn"}}},
        {"numgcnd", "style", {{"ORDINAL", "ord"}}},
        {"katsuyo",
         "katsuyo",
         {{"si", "si"},
          {"shite", "shite"},
          {"teiru", "teiru"},
          {"mi_u", "mi_u"},
          {"mi_nai", "mi_nai"},
          {"mi_zu", "mi_zu"},
          {"mi_se", "mi_se"},
          {"yo", "yo"},
          {"ta", "ta"},
          {"ka", "ka"}}},
        {"gtns", "gtns", {{"normal", "normal"}, {"pst", "pst"}, {"prs", "prs"}}},
    };
    return table;
}

// Empty items are dropped, so a doubled or trailing \x01 does no harm. The views point into text,
// which must outlive them.
std::vector<std::string_view> Items(std::string_view text) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\x01', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// Compares ASCII ranges, so the locale has no influence and a byte of a Japanese character is not
// a letter.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Puts a backslash before each special character. Working byte by byte is enough in EUC, where the
// bytes of a two-byte character are all 0x80 or above and can't equal an ASCII special.
std::string Escaped(std::string_view text, std::string_view special, bool quoteToAt) {
    std::string out;
    for (char c : text) {
        if (quoteToAt && c == '"') {
            out += '@';
            continue;
        }
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// The first 40 bytes of text, not cutting a two-byte character.
std::string_view SurfacePart(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t step = static_cast<std::uint8_t>(text[end]) >= 0x80 ? 2 : 1;
        // A two-byte character that would start at byte 39 is left out whole, which gives 39
        // bytes.
        if (end + step > 40) break;
        end += step;
    }
    return text.substr(0, end);
}

// Gives the action for one parsed constraint, or an empty string and a message on err when it
// can't be expressed, so the caller can append the result either way.
std::string TargetConstraintAction(const ConstraintItem& item, std::ostream& err) {
    if (!item.function.empty()) {
        if (item.function == "s_v")
            return "modf(" + item.first + ";(ptn_sv;\"subj\"));modf(" + item.second +
                   ";(ptn_sv;\"verb\"));";
        // The second variable takes the number of the first: "s_c(2,3)" gives
        // "modf(3;(number;2.number));".
        if (item.function == "s_c")
            return "modf(" + item.second + ";(number;" + item.first + ".number));";
        if (item.function == "num")
            return "modf(" + item.second + ";(Tpos;\"n\")(number;" + item.first +
                   ".number)(det;\"null\"));";
        err << "\"" << item.function << "\"はtpcnstとして「まだ」処理できません\n";
        return "";
    }
    const auto& table = TargetConstraintTable();
    const auto row = std::find_if(table.begin(), table.end(), [&](const TargetConstraintRow& r) {
        return r.property == item.property;
    });
    if (row == table.end()) {
        err << "\"" << item.property << "\"はtpcnstとして処理できません\n";
        return "";
    }
    std::string text = "modf(" + item.first + ";(" + std::string(row->becomes) + ";";
    if (!item.second.empty()) {
        // A value may be copied from another variable just under the same property:
        // "3.number=2.number" becomes "modf(3;(number;2.number));", while "3.number=2.det" is
        // refused.
        if (item.value != item.property) {
            err << item.first << "." << item.property << "に対して" << item.second << "."
                << item.value << "は不適切です\n";
            return "";
        }
        text += item.second + "." + std::string(row->becomes);
    } else {
        // A literal value must be in this property's own list: "2.number=sg" finds "s" and gives
        // "modf(2;(number;\"s\"));", while "many" is refused.
        const auto value = std::find_if(row->values.begin(), row->values.end(),
                                        [&](const auto& v) { return v.first == item.value; });
        if (value == row->values.end()) {
            err << item.first << "." << item.property << "に対して\"" << item.value
                << "\"は不適切です\n";
            return "";
        }
        text += "\"" + std::string(value->second) + "\"";
    }
    return text + "));";
}

}  // namespace

// The first byte decides the form: a letter means the function form, anything else the property
// form. out is reset at the start and may be partly filled when the result is false, so callers
// must check the result.
bool ptn_parse_constraint(std::string_view item, ConstraintItem& out) {
    out = ConstraintItem{};
    if (item.empty() || item.size() > kPtnConstraintItem) return false;
    if (IsLetter(item[0])) {
        const std::size_t open = item.find('(');
        // Each search starts at the previous hit, so the three marks must come in this order. In
        // "num(2,3)" they are at 3, 5 and 7, which gives "num", "2" and "3". A search after a miss
        // starts at 0, but the check below refuses the item anyway.
        const std::size_t comma = item.find(',', open == std::string_view::npos ? 0 : open);
        const std::size_t close = item.find(')', comma == std::string_view::npos ? 0 : comma);
        if (open == std::string_view::npos || comma == std::string_view::npos ||
            close == std::string_view::npos)
            return false;
        out.function = std::string(item.substr(0, open));
        out.first = std::string(item.substr(open + 1, comma - open - 1));
        out.second = std::string(item.substr(comma + 1, close - comma - 1));
        return out.function.size() <= 9 && out.first.size() <= 2 && out.second.size() <= 2;
    }
    const std::size_t point = item.find('.');
    const std::size_t equals = item.find('=', point == std::string_view::npos ? 0 : point);
    if (point == std::string_view::npos || equals == std::string_view::npos) return false;
    out.first = std::string(item.substr(0, point));
    out.property = std::string(item.substr(point + 1, equals - point - 1));
    const std::string_view rest = item.substr(equals + 1);
    const std::size_t second = rest.find('.');
    // A point on the right side means another variable: "3.number=2.number" gives second "2" and
    // value "number". A quoted value may contain points and is kept whole, with its quotes.
    if (second != std::string_view::npos && (rest.empty() || rest[0] != '"')) {
        out.second = std::string(rest.substr(0, second));
        out.value = std::string(rest.substr(second + 1));
    } else {
        out.value = std::string(rest);
    }
    return out.first.size() <= 2 && out.second.size() <= 2;
}

// All texts are built in local strings and moved to texts at the end, so a refused pattern leaves
// texts unchanged.
int ptn_rule_texts(const SavedPattern& pattern, PatternRuleTexts& texts,
                   const PatternTextDiagnostics& diagnostics) {
    int m = 0;
    for (const MatchElement& e : pattern.elements)
        if (e.kind == 'V') m = std::max(m, e.number);
    for (const TargetElement& e : pattern.targets) m = std::max(m, e.number);
    // New source nodes are numbered after the highest variable or target number. For "は", "について",
    // 3 with targets 2 and 3, next starts at 4.
    int next = m + 1;
    auto blank = [](std::string& text) {
        if (!text.empty() && text.back() != '(') text += ' ';
    };

    std::string source = "0(";
    // A variable is written in brackets after the node before it. The elements are walked from
    // last to first, so a final variable would have no node to hang on; pas0 supplies one.
    if (!pattern.elements.empty() && pattern.elements.back().kind == 'V')
        source += "pas0_" + std::to_string(next++);
    int u = 1;
    for (std::size_t i = pattern.elements.size(); i-- > 0;) {
        const MatchElement& e = pattern.elements[i];
        if (e.kind == 'V') {
            // The message is a diagnostic alone; the text is built all the same.
            if (e.number < 2 && diagnostics.verbose && diagnostics.out)
                *diagnostics.out << "*** ptnrule->mp[" << i << "].var_no が " << e.number
                                 << " (2未満はエラー)\n";
            source += "(psc1_" + std::to_string(e.number) + ")";
            continue;
        }
        blank(source);
        // The head has the fixed number 1, other literals take the next free one. With next at 4,
        // "は", "について", 3 gives "0(pas0_4(psc1_3) pas1_1 pas2_5)".
        source += e.head ? "pas" + std::to_string(u) + "_1"
                         : "pas" + std::to_string(u) + "_" + std::to_string(next++);
        ++u;
    }
    source += ")";

    std::string target = "0(", pending, modifications;
    u = 1;
    for (std::size_t i = 0; i < pattern.targets.size(); ++i) {
        const TargetElement& e = pattern.targets[i];
        // Runs before the folding below, so a folded element still gets its words. The surface is
        // cut to 40 bytes first and escaped afterwards, so it can come out longer. Its double
        // quotes become "@" because the surface itself stands in quotes.
        if (e.kind != 'V' && !e.text.empty())
            modifications += "modf(" + std::to_string(e.number) + ";(sw;\"" +
                             Escaped(SurfacePart(e.text), "();[]", true) + "\")(TW;(" +
                             Escaped(e.text, "()[];", false) + "\tptn\n)));";
        // In a run of 'C' elements all but the last are folded into it. Numbers 2, 3, 4 give
        // pending "(pseq_2)", then "(pseq_3(pseq_2))", and finally "pat1_4(pseq_3(pseq_2))".
        if (e.kind == 'C' && i + 1 < pattern.targets.size() && pattern.targets[i + 1].kind == 'C') {
            pending = "(pseq_" + std::to_string(e.number) + pending + ")";
            continue;
        }
        blank(target);
        target += "pat" + std::to_string(u++) + "_" + std::to_string(e.number) + pending;
        pending.clear();
    }
    target += ")";

    std::string actions = "setf(0;(ptn;\"dmyrt\")(TW;(PtnRoot\t" + pattern.cat + "\n)));";
    actions += modifications;
    for (std::string_view text : Items(pattern.tpcnst)) {
        ConstraintItem item;
        // An item that can't be parsed is skipped without a message; one that parses but has no
        // action is reported. A null err falls back to std::cerr.
        if (!ptn_parse_constraint(text, item)) continue;
        actions += TargetConstraintAction(item, diagnostics.err ? *diagnostics.err : std::cerr);
    }

    // The sizes include the NUL, so a source of 199 bytes fits and one of 200 does not.
    if (source.size() >= kPtnSourceTextSize || target.size() >= kPtnTargetTextSize ||
        actions.size() >= kPtnActionTextSize)
        return 1;
    texts = {std::move(source), std::move(target), pattern.mpcnst, std::move(actions)};
    return 0;
}

// Headword and ID must both agree. out receives a copy, and is left as it was when nothing is
// found.
int ptn_saved_find(const PatternMatchTables& tables, std::string_view headword, std::int32_t id,
                   SavedPattern& out) {
    for (const SavedPattern& saved : tables.saved)
        if (saved.headword == headword && saved.id == id) {
            out = saved;
            return 0;
        }
    return 1;
}

// Rows appear in the order in which their variables first occur. Function items and properties
// other than "sw" give no row.
std::vector<PatternConditionRow> ptn_mpcnst_to_conditions(std::string_view mpcnst) {
    std::vector<PatternConditionRow> rows;
    for (std::string_view text : Items(mpcnst)) {
        ConstraintItem item;
        if (!ptn_parse_constraint(text, item) || !item.function.empty() || item.property != "sw")
            continue;
        std::string condition = item.first + "." + item.property;
        if (!item.second.empty()) {
            condition += "=" + item.second + "." + item.value;
        } else {
            // The quotes at both ends are cut off, which needs at least two bytes.
            if (item.value.size() < 2) continue;
            std::vector<std::string> alternatives;
            std::string_view list = std::string_view(item.value).substr(1, item.value.size() - 2);
            std::size_t start = 0;
            // The <= lets an empty list give one empty alternative, and a trailing "|" an empty
            // last one.
            while (start <= list.size()) {
                std::size_t end = list.find('|', start);
                if (end == std::string_view::npos) end = list.size();
                std::string_view alternative = list.substr(start, end - start);
                const std::size_t open = alternative.find('(');
                if (open != std::string_view::npos && open + 1 < alternative.size()) {
                    const char kind = alternative[open + 1];
                    std::size_t cut = open;
                    // The bracketed mark after a word tells how much of its ending to drop, at two
                    // bytes a character: "書く(5)" loses one and gives "書", "勉強する(s)" loses two and
                    // gives "勉強". With another mark just the bracket goes.
                    if (kind == '1' || kind == '5' || kind == 'k' || kind == 'y')
                        cut = open >= 2 ? open - 2 : 0;
                    else if (kind == 's')
                        cut = open >= 4 ? open - 4 : 0;
                    alternative = alternative.substr(0, cut);
                }
                alternatives.emplace_back(alternative);
                start = end + 1;
            }
            // A single alternative is an equality, several form a list: "2.sw<(書;読)".
            if (alternatives.size() == 1) {
                condition += "=\"" + alternatives[0] + "\"";
            } else {
                condition += "<(";
                for (std::size_t i = 0; i < alternatives.size(); ++i)
                    condition += (i ? ";" : "") + alternatives[i];
                condition += ")";
            }
        }
        // Constraints on one variable share a row, joined by "&", so all of them must hold.
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const PatternConditionRow& r) { return r.key == item.first; });
        if (row == rows.end())
            rows.push_back({item.first, condition});
        else
            row->text += "&" + condition;
    }
    return rows;
}

int ptn_rule_conditions(PatternRuleTables& tables, std::string_view source, std::string_view target,
                        std::string_view mpcnst) {
    ConditionTable& conditions = tables.conditions;
    // The tables may still hold the rows of another rule.
    conditions = {};
    for (PatternConditionRow& row : ptn_mpcnst_to_conditions(mpcnst)) {
        // The table's last row is its end row.
        if (conditions.rows.size() >= kConditionTableRows - 1) {
            conditions.full = conditions.damaged = true;
            break;
        }
        // A row that is too long is left out and the rest are still added, but the damaged flag
        // makes the result 1.
        if (row.text.size() > kConditionValueLimit) {
            conditions.damaged = true;
            continue;
        }
        conditions.rows.push_back({std::move(row.key), std::move(row.text)});
    }
    // The tables are built even when a condition was lost. Linking comes after the build because
    // it works on the rows the build made.
    const int built = build_pattern_tables(tables, source, target);
    link_unchanged_rows(tables);
    // Fewer conditions than the pattern states would let it fire too often.
    return built != 0 || conditions.full || conditions.damaged ? 1 : 0;
}

// The first field is the word itself and is not read as a feature, so "mrg=n\tx" gives 0. Reading
// ends at \x02.
int tw_merge_mark(std::string_view line, bool hashFieldsApply) {
    std::size_t start = 0;
    bool first = true;
    while (start < line.size()) {
        std::size_t end = line.find_first_of(std::string_view("\t\x01\x02", 3), start);
        const bool last = end == std::string_view::npos || line[end] == '\x02';
        if (end == std::string_view::npos) end = line.size();
        std::string_view field = line.substr(start, end - start);
        if (!first) {
            // Without hashFieldsApply the "#" stays on, so "#mrg=n" does not compare equal below.
            if (!field.empty() && field[0] == '#' && hashFieldsApply) field.remove_prefix(1);
            if (field.substr(0, 4) == "mrg=") {
                const std::string_view value = field.substr(4);
                if (!value.empty() && value[0] == 'n') return 1;
                // "r" alone and "r1" count as merging, "r0" does not. The first mrg field decides:
                // any other value gives 0 without reading on.
                if (!value.empty() && value[0] == 'r') return value.size() < 2 || value[1] != '0';
                return 0;
            }
        }
        first = false;
        if (last) break;
        start = end + 1;
    }
    return 0;
}

}  // namespace je
