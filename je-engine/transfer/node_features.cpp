/*
 * Turns a feature name into the value it has on one tree node, for rule conditions and for rule
 * actions. A reference such as "$name" or "variable.feature" is first split and its variable
 * resolved to a node; then a fixed field, a piece of the target-word line, a case list or a stored
 * property supplies the value. Results travel through the `value` argument, which readers clear
 * first, while the return code gives the value type or tells that nothing was found. Conditions
 * and actions have separate readers because some names are encoded differently for each. Set
 * expressions build on the action reader and on the list helpers at the end.
 */
#include "je-engine/transfer/node_features.h"

#include <array>
#include <cctype>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/transfer/condition_text.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

// The position in this table is the feature number that tree_feature_by_number accepts: "sw" is 0
// and "TW" is 3. Moving or inserting an entry changes the meaning of every number after it, and
// the count must stay equal to kFeatureCount.
constexpr std::array<std::string_view, kFeatureCount> kBuiltIn = {
    "sw",   "sw.head", "pos",  "TW",     "TWinf",  "TWgrp", "TWdadv", "gender",  "number",
    "flag", "pflag",   "psn",  "fuzoku", "subpos", "Tpos",  "swnum",  "CHOKUGO", "pmlvl",
    "lscs", "lsac",    "ldcs", "iscs",   "isac",   "idcs",  "swcnt",  "suw_char"};

// Names whose stored property is turned into list form when the caller asks for it. Only "NUM"
// works as a prefix; the others must match exactly.
bool ListValued(std::string_view name) {
    return name == "sem" || name == "nu" || name == "ssem" || name.starts_with("NUM") ||
           name == "mdl.mdl" || name == "svfm";
}

// Gives null for a node outside the tables, and both the table's own count and the global limit
// nodeno must admit it. The pointer leads into `t`, so it is good only as long as those tables
// stay in place.
const NodeFeatures* FeaturesOf(const TreeTables& t, int node) {
    if (node < 0 || node >= t.count || node >= nodeno) return nullptr;
    return &t.nodeftr[t.tnode[node].feature];
}

// Picks the one target-word line that the TW features are cut from. Without the hook it is the
// first line of `tw`, kept with its newline, so the cutters below must stop at a newline
// themselves.
std::string ChosenLine(const TransferState& state, const NodeFeatures& f) {
    if (state.services.chosenLine) return state.services.chosenLine(f);
    const std::size_t lf = f.tw.find('\n');
    return lf == std::string::npos ? f.tw : f.tw.substr(0, lf + 1);
}

// The word part of a line. "run\tv1,x" gives "run"; a line without a TAB is cut at its newline, or
// taken whole when it has neither.
std::string BeforeTab(const std::string& line) {
    std::size_t end = line.find('\t');
    if (end == std::string::npos) end = line.find('\n');
    return line.substr(0, end == std::string::npos ? line.size() : end);
}

// Lower-case letters and digits after the TAB, and where they end.
std::string FeatureCode(const std::string& line, std::size_t& end) {
    // With no TAB, `end` is the line length, so a caller that looks at line[end] after testing the
    // bound finds nothing to read. For "run\tv1,x" the code is "v1" and `end` is the index of the
    // comma.
    const std::size_t tab = line.find('\t');
    end = line.size();
    if (tab == std::string::npos) return {};
    std::size_t i = tab + 1;
    while (i < line.size() && (std::islower(static_cast<unsigned char>(line[i])) ||
                               std::isdigit(static_cast<unsigned char>(line[i]))))
        ++i;
    end = i;
    return line.substr(tab + 1, i - tab - 1);
}

// Text from `from` up to, but without, the first stop character, or to the end of the text if no
// stop follows. A start at or past the end gives an empty string instead of letting substr throw.
std::string UpTo(const std::string& text, std::size_t from, std::string_view stops) {
    if (from >= text.size()) return {};
    const std::size_t end = text.find_first_of(stops, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Finds a segment opened by byte 1 and the mark, and returns what follows up to the next control
// byte. "run\tv1\x01+ab\x01*cd" gives "ab" for '+' and "cd" for '*'.
std::string Segment(const std::string& line, char mark) {
    const std::string opener = std::string("\x01") + mark;
    const std::size_t at = line.find(opener);
    if (at == std::string::npos) return {};
    // The length 4 is spelled out because the stop set contains a NUL, at which a plain C string
    // would end.
    return UpTo(line, at + 2, std::string_view("\x02\x01\n\0", 4));
}

int TextValue(std::string& value, std::string text) {
    value = std::move(text);
    return kValueText;
}

// The condition and compiled-condition meanings of one feature name; -2
// when the name is not a fixed feature.
int FixedFeature(TransferState& state, const TreeTables& t, int node, const NodeFeatures& f,
                 std::string_view name, std::string& value, bool compiled) {
    // From here on 0 means a fixed feature with no value, while -2 means the name is not one of
    // these. Callers must keep the two apart, since only -2 lets the name be looked up as a
    // property.
    value.clear();
    if (name == "sw") return TextValue(value, f.sw);
    if (name == "sw.head") return value = f.sw, kValueHead;
    if (name == "suw_char") {
        // The lookup result is not tested: without a "suw" property the type is still
        // kValueSuwChar and the value is empty.
        node_property_get(state, node, "suw", value, t, true);
        return kValueSuwChar;
    }
    if (name == "pos") return TextValue(value, f.pos);
    if (name == "subpos") return TextValue(value, f.subpos);
    if (name == "fuzoku") return TextValue(value, f.fuzoku);
    // Compiled conditions see just the first character of gender and number; conditions read by
    // name see the whole field.
    if (name == "gender") return TextValue(value, compiled ? f.gender.substr(0, 1) : f.gender);
    if (name == "number") return TextValue(value, compiled ? f.number.substr(0, 1) : f.number);
    if (name == "flag") return TextValue(value, std::to_string(f.flag));
    // This one comes from the tree node itself, not from its feature record.
    if (name == "pflag") return TextValue(value, std::to_string(t.tnode[node].top));
    if (name == "psn") {
        // A node without this property counts as having the value "3", so the read succeeds on any
        // valid node.
        if (node_property_get(state, node, "psn", value, t, false) <= 0) value = "3";
        return kValueText;
    }
    if (name == "TW" || name == "TWinf" || name == "TWgrp" || name == "TWdadv" || name == "Tpos") {
        // All five names work on the same chosen line, so they describe the same target word. "TW"
        // and "Tpos" return text even when it is empty, whereas the other three return 0 then.
        const std::string line = ChosenLine(state, f);
        if (name == "TW") return TextValue(value, BeforeTab(line));
        std::size_t end = 0;
        const std::string code = FeatureCode(line, end);
        if (name == "Tpos") return TextValue(value, code);
        if (name == "TWinf") {
            // The extra text exists only if a comma directly follows the code: "run\tv1,x" gives
            // "x", and "run\tv1" leaves the value empty.
            if (end < line.size() && line[end] == ',')
                value = UpTo(line, end + 1, std::string_view("\x01\x02\n", 3));
        } else {
            value = Segment(line, name == "TWgrp" ? '+' : '*');
        }
        return value.empty() ? 0 : kValueText;
    }
    if (name == "TWorig") {
        std::string first;
        // Uses the line with index 0 of `tw` rather than the chosen line, so the result does not
        // depend on the chosenLine hook.
        tw_get_by_index(f.tw, 0, first);
        tw_line_flags(first, value);
        return value.empty() ? 0 : kValueText;
    }
    if (name == "swnum") return value = NumberValue(f.swnum), kValueNumber;
    if (name == "swcnt") return value = NumberValue(f.swcnt), kValueNumber;
    // The sum is kept to one byte: swnum 3 and swcnt 2 give 5, and a sum of 256 gives 0.
    if (name == "CHOKUGO") return value = NumberValue((f.swnum + f.swcnt) & 0xFF), kValueNumber;
    if (name == "pmlvl") {
        std::string text;
        // A missing property ends the read with 0. Otherwise the stored text goes through atoi, so
        // text that does not start with a number becomes 0, and only the low byte is kept.
        if (node_property_get(state, node, "pmlvl", text, t, false) <= 0) return 0;
        return value = NumberValue(std::atoi(text.c_str()) & 0xFF), kValueNumber;
    }
    if (name == "lscs" || name == "iscs" || name == "lsac" || name == "isac" || name == "ldcs" ||
        name == "idcs")
        return case_feature_get(state, node, name, value, t);
    return -2;
}

}  // namespace

// Two bytes, a marker 255 and the low byte of the value, so 300 is stored as 44. The second byte
// may be NUL, so the value has to be handled by its length and not as a C string.
std::string NumberValue(int value) {
    std::string v(2, '\0');
    v[0] = char(255);
    v[1] = char(value & 0xFF);
    return v;
}

bool IsNumberValue(std::string_view value) {
    return value.size() == 2 && static_cast<unsigned char>(value[0]) == 255;
}

// Gives 0 both for a stored zero and for text that is no number; use IsNumberValue to tell them
// apart.
int NumberOf(std::string_view value) {
    return IsNumberValue(value) ? static_cast<unsigned char>(value[1]) : 0;
}

std::string_view builtin_feature_name(int number) {
    if (number < 0 || number >= kFeatureCount) return {};
    return kBuiltIn[std::size_t(number)];
}

int builtin_feature_number(std::string_view name) {
    for (int i = 0; i < kFeatureCount; ++i)
        if (kBuiltIn[std::size_t(i)] == name) return i;
    return -1;
}

// Reads a property from the node's cell. The result is 1 when found and 0 for a bad node, a node
// without a cell (`props` is -1), an empty name or a failed lookup, and on 0 the value is empty.
// Since 1 equals kValueText, callers can pass it on as a value type.
int node_property_get(TransferState& state, int node, std::string_view name, std::string& value,
                      const TreeTables& t, bool listForm) {
    value.clear();
    const NodeFeatures* f = FeaturesOf(t, node);
    if (f == nullptr || f->props == -1 || name.empty()) return 0;
    // prop_get takes a C string and a string_view need not end in NUL, hence the copy. Any result
    // but 0 counts as not found.
    if (prop_get(*state.area, f->props, std::string(name).c_str(), value) != 0) {
        value.clear();
        return 0;
    }
    if (listForm && ListValued(name)) tlistfmt(value);
    return 1;
}

// Case lists come wholly from two hooks. The names starting with 'l' are asked with the feature
// record, those starting with 'i' with the feature index. A hook reports success with 0, which is
// turned round here to the 1 for found used by the other readers.
int case_feature_get(TransferState& state, int node, std::string_view name, std::string& value,
                     const TreeTables& t) {
    value.clear();
    const NodeFeatures* f = FeaturesOf(t, node);
    if (f == nullptr) return 0;
    // Starting at -1 makes an unset hook or an unknown name end as not found.
    int code = -1;
    if (name == "lscs" || name == "lsac" || name == "ldcs") {
        if (state.services.caseOfWord) code = state.services.caseOfWord(*f, name, value);
    } else if (name == "iscs" || name == "isac" || name == "idcs") {
        if (state.services.caseOfClause)
            code = state.services.caseOfClause(t.tnode[node].feature, name, value);
    }
    // A hook may have written part of a value before it failed, so the value is cleared again.
    if (code != 0) {
        value.clear();
        return 0;
    }
    tlistfmt(value);
    return 1;
}

// The seventh character of the name picks the form: "sw.num2" gives the grouped one, "sw.num3" the
// words, "sw.num4" the converted one. Plain "sw.num" and any other character give the digits. The
// result is 0 if the hook is unset or returns a negative number for the surface.
int sw_number_form(TransferState& state, std::string_view name, std::string& value,
                   const std::string& surface) {
    value.clear();
    NumberForms forms;
    if (!state.services.numberForms || state.services.numberForms(surface, forms) < 0) return 0;
    const char pick = name.size() >= 7 ? name[6] : '1';
    switch (pick) {
        case '2':
            value = forms.grouped;
            break;
        case '3':
            value = forms.words;
            break;
        case '4':
            value = forms.converted;
            break;
        default:
            value = forms.digits;
            break;
    }
    // The result is kept to at most kValueBufferMax - 1 bytes, which is 599.
    if (value.size() >= kValueBufferMax) value.resize(kValueBufferMax - 1);
    return 1;
}

std::string wn_relation_value(std::string_view word, std::string_view relation) {
    if (relation == "hype" || relation == "hypo" || relation == "ants") return {};
    return std::string(word);
}

// Reads a feature by name for conditions. The order matters: a fixed name wins over a property of
// the same name, even when the fixed feature has no value on this node.
int tree_feature_get(TransferState& state, int node, std::string_view name, std::string& value,
                     const TreeTables& t) {
    value.clear();
    const NodeFeatures* f = FeaturesOf(t, node);
    if (f == nullptr) return -1;
    if (name.starts_with("sw.WN")) {
        // The relation is what follows "sw.WN". With the word "dog" and no hook, "sw.WNsyns" gives
        // "(dog)" and "sw.WNhype" gives "()", which is still returned as text.
        const std::string relation(name.substr(5));
        value = "(";
        value += state.services.wordNetValue ? state.services.wordNetValue(f->sw, relation)
                                             : wn_relation_value(f->sw, relation);
        value += ")";
        return kValueText;
    }
    // Only the type is reported here; the value stays empty and the caller has to act on the type.
    if (name == "kyokigo") return kValueKyokigo;
    const int fixed = FixedFeature(state, t, node, *f, name, value, false);
    if (fixed != -2) return fixed;
    return node_property_get(state, node, name, value, t, true);
}

// Reads a feature for compiled conditions. A number from 0 up selects a name from kBuiltIn and
// `name` is ignored; with a negative number the name decides.
int tree_feature_by_number(TransferState& state, int node, int number, std::string_view name,
                           std::string& value, const TreeTables& t) {
    value.clear();
    const NodeFeatures* f = FeaturesOf(t, node);
    if (f == nullptr) return -1;
    if (number >= 0) {
        const std::string_view builtin = builtin_feature_name(number);
        if (builtin.empty()) return -1;
        return FixedFeature(state, t, node, *f, builtin, value, true);
    }
    // "TWorig" has no number in kBuiltIn, so it arrives by name and must be caught before the
    // property lookup.
    if (name == "TWorig") return FixedFeature(state, t, node, *f, name, value, true);
    return node_property_get(state, node, name, value, t, true);
}

// Reads a feature for actions. Unlike the condition reader it returns flags as one raw character
// and "TW" as the whole target-word text with all its lines, and it leaves properties in their
// stored form.
int tree_feature_get_action(TransferState& state, int node, std::string_view name,
                            std::string& value, const TreeTables& t) {
    value.clear();
    const NodeFeatures* f = FeaturesOf(t, node);
    if (f == nullptr) return -1;
    if (name == "sw") return TextValue(value, f->sw);
    if (name == "pos") return TextValue(value, f->pos);
    if (name == "gender") return TextValue(value, f->gender);
    if (name == "number") return TextValue(value, f->number);
    if (name == "fuzoku") return TextValue(value, f->fuzoku);
    if (name == "subpos") return TextValue(value, f->subpos);
    if (name == "Tpos") return FixedFeature(state, t, node, *f, name, value, false);
    // Keeps the low seven bits as one byte: a flag of 65 gives "A", where the condition reader
    // would give the text "65".
    if (name == "flag") return TextValue(value, std::string(1, char(f->flag & 0x7F)));
    if (name == "pflag") return TextValue(value, std::string(1, char(t.tnode[node].top & 0x7F)));
    if (name == "TW") return TextValue(value, f->tw);
    if (name.starts_with("sw.num")) return sw_number_form(state, name, value, f->sw);
    if (name == "swnum") return value = NumberValue(f->swnum), kValueNumber;
    if (name == "swcnt") return value = NumberValue(f->swcnt), kValueNumber;
    if (name == "dicnum") {
        // A marker byte 254 and then the number, highest byte first: 0x01020304 becomes FE 01 02
        // 03 04. Any of the four may be NUL, so the length of the string counts.
        value.assign(1, char(254));
        for (int s = 24; s >= 0; s -= 8) value += char((f->dicnum >> s) & 0xFF);
        return kValueHead;
    }
    return node_property_get(state, node, name, value, t, false);
}

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The first letter chooses the store: an upper-case name is asked from the custom settings, any
// other from the properties in state.area.
int GlobalVariable(TransferState& state, std::string_view name, std::string& value) {
    value.clear();
    const std::string n(name);
    if (!name.empty() && IsUpper(name[0])) return custom_env_get(n.c_str(), value) == 1 ? 1 : 0;
    return prop_test_current(*state.area, n.c_str(), value) == 1 ? 1 : 0;
}

}  // namespace

// Resolves a reference in a condition. A leading '$' means a global variable, a leading upper-case
// letter a user function, and anything else must have the form variable.feature. A global that is
// not found gives 0, but a node feature that is not found gives -1.
int feature_ref_get(TransferState& state, std::string_view ref, std::string& value,
                    const TreeTables& t) {
    value.clear();
    if (ref.starts_with("$")) return GlobalVariable(state, ref.substr(1), value);
    if (!ref.empty() && IsUpper(ref[0])) {
        int result = 0;
        if (state.services.userFunction) result = state.services.userFunction(ref, value);
        if (value.size() >= kUserFunctionBuffer) value.resize(kUserFunctionBuffer - 1);
        if (result == 2) return kValueText;
        // Only result 2 keeps the text the function wrote. Any other result is itself the value,
        // as one character: 1 gives the single byte 1, and an unset hook gives a single NUL byte.
        value.assign(1, char(result));
        return kValueChar;
    }
    const std::size_t dot = ref.find('.');
    if (dot == std::string_view::npos) return -1;
    // The variable is looked up in state.tree but the features are read from `t`, so the two must
    // describe the same tree.
    const int node = var_node(state.tree, ref.substr(0, dot));
    if (node < 0) return -1;
    const int type = tree_feature_get(state, node, ref.substr(dot + 1), value, t);
    return type <= 0 ? -1 : type;
}

// The action form of a reference reports just 1 or -1 and hides the value type. "call" at the
// start selects the action user function, which succeeds only with result 2.
int feature_ref_get_action(TransferState& state, std::string_view ref, std::string& value,
                           const TreeTables& t) {
    value.clear();
    if (ref.starts_with("call")) {
        int result = 0;
        if (state.services.actionUserFunction)
            result = state.services.actionUserFunction(ref, value);
        if (result == 2) return 1;
        value.clear();
        return -1;
    }
    if (ref.starts_with("$")) return GlobalVariable(state, ref.substr(1), value) == 1 ? 1 : -1;
    const std::size_t dot = ref.find('.');
    if (dot == std::string_view::npos) return -1;
    const int node = var_node(state.tree, ref.substr(0, dot));
    if (node < 0) return -1;
    return tree_feature_get_action(state, node, ref.substr(dot + 1), value, t) > 0 ? 1 : -1;
}

namespace {

bool Unconstrained(std::string_view v) { return v == "d" || v == "(d)"; }

std::string AsList(std::string_view v) {
    std::vector<std::string> elements;
    tsetmem(v, elements, 30);
    std::string out;
    for (const auto& e : elements) tfapnd(out, e);
    return out;
}

}  // namespace

int set_expr_eval(TransferState& state, std::string_view expr, std::string& value,
                  const TreeTables& t) {
    value.clear();
    bool anyTerm = false;
    std::string united;
    std::size_t start = 0;
    // The test is <= so that an empty last piece is also evaluated. An empty expression or a
    // trailing '+' or '^' therefore becomes an empty reference, which fails.
    while (start <= expr.size()) {
        std::size_t plus = expr.find('+', start);
        if (plus == std::string_view::npos) plus = expr.size();
        const std::string_view term = expr.substr(start, plus - start);
        bool restricted = false, onlyD = false;
        std::string termValue;
        std::size_t s = 0;
        while (s <= term.size()) {
            std::size_t hat = term.find('^', s);
            if (hat == std::string_view::npos) hat = term.size();
            std::string read;
            if (feature_ref_get_action(state, term.substr(s, hat - s), read, t) < 0) {
                value.clear();
                return -1;
            }
            // Number values are turned into decimal text before they meet the list functions: the
            // bytes 255 and 7 become "7".
            if (IsNumberValue(read)) read = std::to_string(NumberOf(read));
            // Properties come in their stored, blank-separated form.
            if (!read.empty() && read[0] != '(' && read.find(' ') != std::string::npos)
                tlistfmt(read);
            // "d" places no limit on an intersection, so it is skipped once or as long as another
            // factor restricts the term. `onlyD` remembers it for a term that has nothing else.
            if (Unconstrained(read)) {
                if (!restricted) onlyD = true;
            } else if (!restricted) {
                termValue = read;
                restricted = true;
            } else {
                std::string cut;
                list_intersection_tr(termValue, read, cut);
                termValue = cut;
            }
            s = hat + 1;
        }
        if (!restricted && onlyD) termValue = "d";
        // One unconstrained term makes the whole union unconstrained. Later terms are then not
        // evaluated, so a bad reference in them goes unnoticed.
        if (termValue == "d") {
            value = "d";
            return kValueText;
        }
        if (!anyTerm) {
            united = termValue;
            anyTerm = true;
        } else {
            std::string joined;
            list_union_tr(united, termValue, joined);
            united = joined;
        }
        start = plus + 1;
    }
    value = united;
    return kValueText;
}

// Adds an element to a list text by replacing its last ')': an empty list and "a" give "(a)", and
// adding "b" gives "(a;b)". Duplicates are not checked here; callers that want none must test
// first.
void tfapnd(std::string& list, std::string_view element) {
    if (list.empty()) {
        list = "(" + std::string(element) + ")";
        return;
    }
    const std::size_t close = list.rfind(')');
    if (close == std::string::npos) {
        list += ";" + std::string(element) + ")";
        return;
    }
    list.replace(close, 1, ";" + std::string(element) + ")");
}

// Compares whole elements, so "ab" is not found in "(abc)". An empty element never matches.
int list_has_element(std::string_view list, std::string_view element) {
    std::vector<std::string> elements;
    tsetmem(list, elements, 30);
    for (const auto& e : elements)
        if (!e.empty() && e == element) return 1;
    return 0;
}

// Walks the second list and keeps what the first also has, so the result follows the order of the
// second. With nothing in common the result is an empty string, not "()".
void list_intersection_tr(std::string_view first, std::string_view second, std::string& out) {
    out.clear();
    std::vector<std::string> b;
    tsetmem(second, b, 30);
    for (const auto& e : b)
        if (list_has_element(first, e)) tfapnd(out, e);
}

// The first list keeps its order and new elements of the second follow. The test runs against the
// growing result, so an element repeated in the second list is added just once: "(a)" and "(b;b)"
// give "(a;b)".
void list_union_tr(std::string_view first, std::string_view second, std::string& out) {
    out = AsList(first);
    std::vector<std::string> b;
    tsetmem(second, b, 30);
    for (const auto& e : b)
        if (!list_has_element(out, e)) tfapnd(out, e);
}

}  // namespace je
