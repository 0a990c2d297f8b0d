/*
 * Runs the action text of a transfer rule against the working tree. tlistact_program splits the
 * text into statements and dispatches on their keyword; the setf family goes through trexsetf to
 * trsetf, which evaluates one (name;value) pair after another. trsetftr then writes a fixed field
 * of the node or hands the value to tproperty_set for the property area. The state carries two
 * things between statements: latestKind, which a statement without a known keyword reuses, and
 * reuseSwitch, which decides whether a new target word is registered for reuse.
 */
#include "je-engine/transfer/action_program.h"

#include <array>
#include <cstdlib>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/rules/target_word_line.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"
#include "je-engine/transfer/value_expressions.h"

namespace je {

namespace {

constexpr std::array<std::string_view, 16> kKeywords = {
    "setf", "modf", "delf", "apnf",    "setp",   "modp",   "delp",   "mcpp",
    "scpp", "mcpf", "scpf", "modvpat", "setpar", "mklink", "mknode", "call"};

bool StartsWithKeyword(std::string_view text) {
    // Only the beginning is compared, so "setpar" also passes as "setp". That does no harm for a
    // yes-or-no answer, but the dispatcher has to order its tests.
    for (auto k : kKeywords)
        if (text.starts_with(k)) return true;
    return false;
}

bool Matches(std::string_view text, std::string_view pattern) {
    // wildcard_match answers 0 for a match and takes C strings; the copies supply the terminator
    // that a string_view does not promise.
    return wildcard_match(std::string(text).c_str(), std::string(pattern).c_str()) == 0;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// setp and modp change texts and properties as setf and modf do.
std::string_view TextKind(std::string_view kind) {
    // Quoted and computed values given with setp or modp thus follow the setf and modf rules
    // wherever a kind is tested through this function.
    if (kind == "setp") return "setf";
    if (kind == "modp") return "modf";
    return kind;
}

// Where the pair that starts at `from` ("(" name ";" value ")") ends: the
// position after its closing parenthesis; quotes and "\" escapes kept whole.
std::size_t PairEnd(std::string_view text, std::size_t from) {
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        // Outside quotes a backslash hides the next character from the count. Inside quotes it has
        // no such effect, and the next quote ends the text.
        if (c == '\\' && !quoted) {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        // The <= 0 lets a caller start inside a pair as well: from just after a closing quote,
        // depth is 0 and the first ")" ends the pair. From the "(" of "(a;(b;c))" the inner ")"
        // brings depth from 2 to 1 and the outer one to 0.
        if (c == ')' && --depth <= 0) return i + 1;
    }
    return text.size();
}

bool HasProperty(TransferState& state, std::int16_t props, const char* name) {
    std::string probe;
    // -1 stands for a node without properties and must not reach prop_get, whose 0 means found.
    return props != -1 && prop_get(*state.area, props, name, probe) == 0;
}

}  // namespace

void action_statements(std::string_view text, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only a backslash takes a parenthesis out of the count here; quotes do not. A parenthesis
        // inside a quoted text therefore has to be escaped, or the depth is off for the rest of
        // the statement.
        const bool escaped = i > 0 && text[i - 1] == '\\';
        if (c == '(' && !escaped) ++depth;
        if (c == ')' && !escaped && depth > 0) --depth;
        if (c != ';') continue;
        const bool last = i + 1 == text.size();
        // In "setf(1;(a;b));delf(2)" the first two ";" stand at depth 1 and 2 and split nothing;
        // the third is at depth 0 with a keyword behind it and ends the statement. A ";" closing
        // the whole text ends one at any depth and is dropped.
        if (last || (depth == 0 && StartsWithKeyword(text.substr(i + 1)))) {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
            depth = 0;
        }
    }
    // The last statement need not have a ";" behind it.
    if (start < text.size()) out.emplace_back(text.substr(start));
}

int tlistact_program(TransferState& state, std::string_view text) {
    std::vector<std::string> statements;
    action_statements(text, statements);
    for (const std::string& s : statements) {
        // An over-long statement is refused whole rather than cut.
        if (s.size() > kStatementMax) continue;
        const std::string_view st = s;
        // Has to come before the "setp" test below, which "setpar" would also pass.
        if (st.starts_with("setpar")) {
            tsetpar(state, st);
        } else if (st.starts_with("setf") || st.starts_with("modf") || st.starts_with("delf") ||
                   st.starts_with("apnf") || st.starts_with("setp") || st.starts_with("modp")) {
            // Remembered in the state, not in a local, so the fallback branch can still use it in
            // a later call.
            state.latestKind = std::string(st.substr(0, 4));
            trexsetf(state, st, state.latestKind);
        } else if (st.starts_with("mcpp") || st.starts_with("scpp")) {
            int a = 0, b = 0;
            // Here and below, "m" copies with mode 1, which replaces what the destination has, and
            // "s" with mode 2, which fills only what is absent. The first node named is the
            // destination.
            if (tgetnode(state, st, a, b) == 1) tprop_copy(state, a, b, st[0] == 'm' ? 1 : 2);
        } else if (st.starts_with("mcpf") || st.starts_with("scpf")) {
            int a = 0, b = 0;
            if (tgetnode(state, st, a, b) == 1) {
                // The same choice in terms of kinds: modf overwrites the fixed fields and the
                // target word, setf only fills empty ones.
                const std::string_view kind = st[0] == 'm' ? "modf" : "setf";
                tfeature_copy(state, a, b, kind);
                ttext_set(state.Work(a).tw, kind, state.Work(b).tw, kTwMax);
                tprop_copy(state, a, b, st[0] == 'm' ? 1 : 2);
            }
        } else if (st.starts_with("modvpat")) {
            // The 7 is the length of "modvpat"; the service gets the rest, starting at the
            // parenthesis.
            if (state.services.modvpat) state.services.modvpat(st.substr(7));
        } else if (st.starts_with("delp")) {
            const std::size_t open = st.find('(');
            if (open != std::string_view::npos && state.services.ruleFieldClear)
                state.services.ruleFieldClear(st.substr(open));
        } else if (st.starts_with("call")) {
            if (state.services.callStatement) state.services.callStatement(st);
        } else {
            // No known prefix: the statement is run with the kind of the last setf-family
            // statement.
            trexsetf(state, st, state.latestKind);
        }
    }
    return 0;
}

int trexsetf(TransferState& state, std::string_view statement, std::string_view kind) {
    const std::size_t open = statement.find('(');
    if (open == std::string_view::npos) return 0;
    const std::size_t semi = statement.find(';', open);
    if (semi == std::string_view::npos) {
        // A node without pairs: trsetf still checks the node but has nothing to set.
        std::string_view node = statement.substr(open + 1);
        if (!node.empty() && node.back() == ')') node.remove_suffix(1);
        return trsetf(state, node, {}, kind);
    }
    // For setf(2;(pos;"n")) the node is 2 and this starts as (pos;"n")). Taking off the
    // statement's own parenthesis leaves (pos;"n"), a sequence of whole pairs.
    std::string_view pairs = statement.substr(semi + 1);
    if (!pairs.empty() && pairs.back() == ')') pairs.remove_suffix(1);
    return trsetf(state, statement.substr(open + 1, semi - open - 1), pairs, kind);
}

namespace {

// The value of a "(" item ";" value ")" ... sequence as a structured text.
bool SubPairs(TransferState& state, std::string_view text, std::string& out) {
    out.clear();
    std::size_t pos = 0;
    // Stops at the first character that does not open a pair. A pair without ";" or with an empty
    // or failed value is left out, and the others still count: (a;"x")(b;"") gives "(a x)".
    while (pos < text.size() && text[pos] == '(') {
        const std::size_t end = PairEnd(text, pos);
        std::string_view pair = text.substr(pos + 1, end - pos - 1);
        if (!pair.empty() && pair.back() == ')') pair.remove_suffix(1);
        pos = end;
        const std::size_t semi = pair.find(';');
        if (semi == std::string_view::npos) continue;
        const std::string_view item = pair.substr(0, semi);
        const std::string_view v = pair.substr(semi + 1);
        std::string value;
        if (!v.empty() && v[0] == '"') {
            std::size_t close = v.find('"', 1);
            if (close == std::string_view::npos) close = v.size();
            value = v.substr(1, close - 1);
        } else if (set_expr_eval(state, v, value, state.tree.work) < 0) {
            value.clear();
        }
        // Number values are written out as plain decimal digits before they go into the text.
        if (IsNumberValue(value)) value = std::to_string(NumberOf(value));
        if (value.empty()) continue;
        out += "(" + std::string(item) + " " + value + ")";
    }
    return true;
}

bool MergeAttribute(const TransferState& state, int node) {
    return state.tree.work.nodeftr[state.tree.work.tnode[node].feature].tw.find("mrg=") !=
           std::string::npos;
}

}  // namespace

int trsetf(TransferState& state, std::string_view nodeName, std::string_view pairs,
           std::string_view kind) {
    // "$" addresses the document and the settings instead of a node. `node` then stays -1, so code
    // below must test `global` before using it.
    const bool global = nodeName == "$";
    int node = -1;
    if (!global) {
        node = var_node(state.tree, nodeName);
        if (node < 0 || node >= state.tree.work.count) return 0;
        // A node whose target word carries "mrg=" keeps its features here; the answer is 1, as for
        // a statement that was carried out.
        if (state.passKind == 5 && kind == "modf" && nodeName != "1" && MergeAttribute(state, node))
            return 1;
    }
    // Each round moves `pos` past its pair before the value is applied, so a skipped or failed
    // pair does not hold up the ones after it.
    std::size_t pos = 0;
    std::string lastTw;
    bool setTw = false;
    while (pos < pairs.size()) {
        std::size_t start = pos;
        if (pairs[start] == '(') ++start;
        const std::size_t semi = pairs.find(';', start);
        if (semi == std::string_view::npos) break;
        const std::string name(pairs.substr(start, semi - start));
        const std::size_t valueAt = semi + 1;
        std::string value;
        bool skip = false, ended = false;
        std::string reference, dicnum;
        bool twFlag = false;
        std::string_view valueText;
        // A quoted value is taken literally up to the next quote and is not evaluated. If that
        // quote is missing, the rest of the text is the value and this is the last pair.
        if (valueAt < pairs.size() && pairs[valueAt] == '"') {
            std::size_t close = pairs.find('"', valueAt + 1);
            if (close == std::string_view::npos) {
                close = pairs.size();
                ended = true;
            }
            value = pairs.substr(valueAt + 1, close - valueAt - 1);
            // A literal past its limit is refused rather than cut.
            skip = value.size() > kPairLiteralMax;
            pos = close < pairs.size() ? PairEnd(pairs, close + 1) : pairs.size();
        } else {
            // The value runs to the ")" that closes the pair.
            int depth = 0;
            std::size_t end = valueAt;
            bool quoted = false;
            for (; end < pairs.size(); ++end) {
                const char c = pairs[end];
                if (c == '\\' && !quoted) {
                    ++end;
                    continue;
                }
                if (c == '"') quoted = !quoted;
                if (quoted) continue;
                if (c == '(') ++depth;
                // Compared before the decrement: in "(a;f(2))" the "(" after f raises depth to 1,
                // its ")" lowers it to 0, and only the next ")" meets 0 and ends the value.
                if (c == ')' && depth-- == 0) break;
            }
            // A backslash as the last character pushes `end` beyond the text, hence the min.
            valueText = pairs.substr(valueAt, std::min(end, pairs.size()) - valueAt);
            pos = end < pairs.size() ? end + 1 : pairs.size();
            if (name == "TW" || name == "sw") {
                // The scan left out the parenthesis that closes the pair; it is put back for the
                // expression reader.
                std::string withClose(valueText);
                withClose += ')';
                std::size_t p = 0;
                if (tw_value_expr(state, withClose, p, name, value, reference, dicnum, twFlag,
                                  node) < 0)
                    skip = true;
            } else if (name == "sem") {
                // A parenthesized sem value is taken as written, only without its outer
                // parentheses: (a;b) becomes a;b. Other forms are evaluated, and a list that comes
                // out is flattened.
                if (!valueText.empty() && valueText[0] == '(') {
                    std::string_view inside = valueText.substr(1);
                    if (!inside.empty() && inside.back() == ')') inside.remove_suffix(1);
                    value = inside;
                    skip = value.size() > kPairLiteralMax;
                } else if (set_expr_eval(state, valueText, value, state.tree.work) < 0) {
                    skip = true;
                } else if (value.starts_with("(") && value.find(';') != std::string::npos) {
                    tflatfmt(value);
                }
            } else if (!valueText.empty() && valueText[0] == '(') {
                SubPairs(state, valueText, value);
            } else if ((kind == "setp" || kind == "modp") && !global) {
                // An unquoted plain value of setp or modp on a node goes to the rule-field service
                // by name and unevaluated. The continue keeps it from being applied again as a
                // feature.
                if (state.services.ruleFieldCopy)
                    state.services.ruleFieldCopy(nodeName, name, valueText, kind == "modp" ? 1 : 0);
                continue;
            } else {
                reference = valueText;
                if (set_expr_eval(state, valueText, value, state.tree.work) < 0) skip = true;
                if (!skip && name == "NUMtr" && Matches(valueText, "*.swnum") &&
                    IsNumberValue(value) && NumberOf(value) == 0) {
                    // A zero count falls back to the other node's NUMtr: "2.swnum" loses its last
                    // five characters and becomes "2.NUMtr". If that cannot be evaluated, the pair
                    // is skipped.
                    std::string again(valueText.substr(0, valueText.size() - 5));
                    again += "NUMtr";
                    if (set_expr_eval(state, again, value, state.tree.work) < 0) skip = true;
                }
                if (!skip && !value.empty() && value[0] == '(' &&
                    value.find(';') != std::string::npos)
                    tflatfmt(value);
            }
        }
        if (!skip) {
            if (global) {
                // The document field names are tested first because "fld" starts with a small
                // letter and would otherwise be taken for a feature. Remaining small-letter names
                // are features in the property area, others are settings.
                if (name == "fld" || name == "DOCU_FIELD") {
                    document_field_set(state, TextKind(kind), value);
                } else if (!name.empty() && IsLower(name[0])) {
                    prop_feature_action(*state.area, name.c_str(), value.c_str(),
                                        std::string(TextKind(kind)).c_str());
                } else {
                    cset_env(name.c_str(), value.c_str());
                }
            } else if (name == "TW") {
                // The switch is only turned off here: by a target word on a node other than 1, by
                // one whose first line is missing or empty, or by a line with reuse "n".
                if (std::string(nodeName) != "1") state.reuseSwitch = false;
                std::string line0;
                tw_value_decode(value);
                if (tw_get_by_index(value, 0, line0) < 0 || line0.empty()) {
                    state.reuseSwitch = false;
                } else {
                    std::string reuse;
                    tw_feature(line0, "reuse", reuse);
                    if (reuse == "n") state.reuseSwitch = false;
                }
                tw_set_marked(state, nodeName, node, value, dicnum, TextKind(kind));
                // Read back after the call, so the text registered for reuse is the one the node
                // really holds.
                lastTw = state.Work(node).tw;
                setTw = true;
            } else {
                // When a surface word is copied from another node, as with "3.sw", that node's
                // swnum goes along as "surfswnum". It is read from the snapshot tables, not the
                // working ones, so the index is checked against the snapshot's own count.
                if (name == "sw" && Matches(reference, "*.sw")) {
                    const std::string var = reference.substr(0, reference.find('.'));
                    const int source = var_node(state.tree, var);
                    if (source >= 0 && var_node_deleted(state, var) == 0 &&
                        source < state.tree.snap.count) {
                        const NodeFeatures& f =
                            state.tree.snap.nodeftr[state.tree.snap.tnode[source].feature];
                        trsetftr(state, node, "surfswnum", std::to_string(f.swnum), kind);
                    }
                }
                // A changed part of speech also rules out reuse of the target word.
                if (name == "pos" && kind == "modf") state.reuseSwitch = false;
                trsetftr(state, node, name, value, kind);
            }
        }
        if (ended) break;
    }
    // Done after the loop so that pos and dicnum include what later pairs changed, and so that a
    // later pair can still turn the switch off.
    if (setTw && state.reuseSwitch && !global) {
        const NodeFeatures& f = state.Work(node);
        tw_reuse_add(state, f.pos, f.dicnum, lastTw);
    }
    return 1;
}

void ttext_set(std::string& field, std::string_view kind, std::string_view value, std::size_t max) {
    kind = TextKind(kind);
    // With "noun" in the field, setf "verb" changes nothing and modf "verb" replaces it. An empty
    // modf value is stored too, while delf clears on an empty value or a wildcard match. apnf fits
    // no branch, so fixed text fields ignore it.
    if (kind == "setf") {
        if (field.empty()) tree_text_set(field, value, max);
    } else if (kind == "modf") {
        tree_text_set(field, value, max);
    } else if (kind == "delf") {
        if (value.empty() || Matches(field, value)) field.clear();
    }
}

namespace {

void TposSet(TransferState& state, NodeFeatures& f, std::string_view code, std::string_view kind) {
    if (f.tw.empty()) return;
    const std::size_t lf = f.tw.find('\n');
    // The first line is taken apart as word, TAB, code, ",", info and, after a 02 byte, a segment.
    // With code "n" and no database entry, "eat", TAB, "v,abc" becomes "eat", TAB, "n,abc".
    const std::string first = f.tw.substr(0, lf == std::string::npos ? f.tw.size() : lf);
    const std::size_t tab = first.find('\t');
    // A first line without TAB has nowhere to take a new code.
    if (tab == std::string::npos) return;
    const std::string word = first.substr(0, tab);
    std::string info;
    if (state.services.twdb) tw_db_info_get(state.services.twdb, word, std::string(code), info);
    std::size_t i = tab + 1;
    while (i < first.size() && (IsLower(first[i]) || (first[i] >= '0' && first[i] <= '9'))) ++i;
    // Without an entry for the new code the old info is kept: `i` already stands behind the old
    // code's letters and digits, and the comma is stepped over.
    if (info.empty()) {
        if (i < first.size() && first[i] == ',') ++i;
        const std::size_t stop = first.find_first_of("\x02\n", i);
        info = first.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
    }
    // Info is held to 12 bytes and the segment to 15, whatever their source.
    if (info.size() > 12) info.resize(12);
    std::string segment;
    const std::size_t stx = first.find('\x02');
    if (stx != std::string::npos) segment = first.substr(stx + 1, 15);
    std::string tail = "\t" + std::string(code) + "," + info;
    if (!segment.empty()) tail += "\x02" + segment;
    tail += "\n";
    // The kind rules apply to what follows the word. `rest` starts with the TAB and so is not
    // empty: setf leaves it alone, and modf puts the new tail in its place.
    std::string rest = f.tw.substr(tab);
    ttext_set(rest, kind, tail, kTwMax);
    std::string whole = word + rest;
    tree_text_set(f.tw, whole, kTwMax);
}

}  // namespace

void trsetftr(TransferState& state, int node, std::string_view name, std::string value,
              std::string_view kind) {
    // Also turns away the -1 of an unresolved node before the node's features are touched.
    if (node < 0 || node >= state.tree.work.count) return;
    NodeFeatures& f = state.Work(node);
    if (name == "sw") return ttext_set(f.sw, kind, value, kSwMax);
    if (name == "pos") {
        if (value.size() > kPosMax) value.resize(kPosMax);
        // The old value has to be saved before it is overwritten. Because it is saved with setf, a
        // second change leaves "ppos" at the first value.
        if (TextKind(kind) == "modf" && !f.pos.empty())
            tproperty_set(state, f.pos, f, "ppos", "setf");
        return ttext_set(f.pos, kind, value, kPosMax);
    }
    if (name == "gender") return ttext_set(f.gender, kind, value, kGenderMax);
    if (name == "number") return ttext_set(f.number, kind, value, kNumberMax);
    if (name == "flag") {
        // Only modf and modp write the flag; other kinds are ignored. The value is narrowed to one
        // byte, so 256 would be stored as 0.
        if (TextKind(kind) == "modf")
            f.flag =
                std::uint8_t(IsNumberValue(value) ? NumberOf(value) : std::atoi(value.c_str()));
        return;
    }
    if (name == "Tpos") return TposSet(state, f, value, kind);
    if (name == "fuzoku") {
        if (value.size() > kFuzokuMax) value.resize(kFuzokuMax);
        return ttext_set(f.fuzoku, kind, value, kFuzokuMax);
    }
    if (name == "subpos") return ttext_set(f.subpos, kind, value, kPosMax);
    if (name == "swnum") {
        // 0 counts as not set: kinds other than modf write only then.
        if (TextKind(kind) != "modf" && f.swnum != 0) return;
        f.swnum = std::uint8_t(IsNumberValue(value) ? NumberOf(value) : std::atoi(value.c_str()));
        return;
    }
    // Case values are stored with the high bit set in each byte, 'a' (61 hex) becoming E1. A delf
    // value goes on unchanged.
    if ((name == "tcase" || name == "scase" || name == "ccase" || name == "gcase") &&
        kind != "delf")
        for (auto& c : value) c = char(static_cast<unsigned char>(c) | 0x80);
    // Names without a fixed field end up as properties.
    tproperty_set(state, value, f, name, kind);
}

void tproperty_set(TransferState& state, std::string value, NodeFeatures& node,
                   std::string_view name, std::string_view kind) {
    kind = TextKind(kind);
    PropArea& area = *state.area;
    const std::string n(name);
    const bool listName =
        name == "sem" || name == "nu" || name == "ssem" || name.starts_with("NUM");
    // A list "(a;b)" is stored blank-separated; a structured text "(a x)(b y)" as it is.
    const bool list =
        !value.empty() && value[0] == '(' && value.find_first_of("()", 1) == value.size() - 1;
    if (!listName && list) tflatfmt(value);
    if (name.starts_with("NUM") && IsNumberValue(value)) value = std::to_string(NumberOf(value));
    // A surface word the service rejects leaves the node unchanged. Without the service any word
    // is accepted, and delf is not checked.
    if (name == "suw" && !value.empty() && (kind == "setf" || kind == "apnf" || kind == "modf") &&
        state.services.surfaceWordCheck && !state.services.surfaceWordCheck(value))
        return;
    if (kind == "setf") {
        if (!value.empty())
            prop_update(area, &node.props, n.c_str(), value.c_str(), kPropSetWhenAbsent);
        return;
    }
    if (kind == "apnf") {
        if (value.empty()) return;
        if (name == "mod") {
            // Modifiers are not merged but placed in the next slot: the first in "mod", the second
            // in "mod2", later ones in "mod3", where each replaces the one before.
            std::string target = "mod";
            if (HasProperty(state, node.props, "mod"))
                target = HasProperty(state, node.props, "mod2") ? "mod3" : "mod2";
            prop_update(area, &node.props, target.c_str(), value.c_str(), kPropReplace);
            return;
        }
        if (name == "mdl" && HasProperty(state, node.props, "mdl.mdl")) {
            // With "mdl.mdl" present, the value is cut around its nested part: "(a x)(mdl may)(c
            // z)" adds "(a x)" to mdl, "may" to mdl.mdl and "(c z)" to mdl. The inner text ends at
            // the first ")".
            const std::size_t at = value.find("(mdl ");
            if (at != std::string::npos) {
                const std::string before = value.substr(0, at);
                if (!before.empty() && before.back() == ')')
                    prop_update(area, &node.props, "mdl", before.c_str(), kPropAddMissing);
                const std::size_t close = value.find(')', at + 5);
                const std::string inner = value.substr(
                    at + 5, close == std::string::npos ? std::string::npos : close - at - 5);
                prop_update(area, &node.props, "mdl.mdl", inner.c_str(), kPropAddMissing);
                if (close != std::string::npos && close + 1 < value.size())
                    prop_update(area, &node.props, "mdl", value.substr(close + 1).c_str(),
                                kPropAddMissing);
                return;
            }
        }
        prop_update(area, &node.props, n.c_str(), value.c_str(), kPropAddMissing);
        return;
    }
    if (kind == "modf" || kind == "delf") {
        if (name == "mod" && HasProperty(state, node.props, "mod2"))
            prop_delete(area, &node.props, "mod2", "");
        // modf with an empty value does not store an empty property but goes on to the deletion
        // below, which takes no value filter; delf passes its value on.
        if (kind == "modf" && !value.empty()) {
            prop_update(area, &node.props, n.c_str(), value.c_str(), kPropReplace);
            return;
        }
        if (HasProperty(state, node.props, n.c_str()))
            prop_delete(area, &node.props, n.c_str(), kind == "delf" ? value.c_str() : "");
    }
}

int tgetnode(const TransferState& state, std::string_view statement, int& a, int& b) {
    const std::size_t open = statement.find('(');
    if (open == std::string_view::npos) return -1;
    const std::size_t semi = statement.find(';', open);
    if (semi == std::string_view::npos) return -1;
    // The name of the second node ends at the first ")" after the ";". For "mcpp(1;2)" `a` is node
    // 1 and `b` node 2. The outputs may be set even when -1 is returned, so callers must test for
    // 1.
    const std::size_t close = statement.find(')', semi);
    if (close == std::string_view::npos) return -1;
    a = var_node(state.tree, statement.substr(open + 1, semi - open - 1));
    b = var_node(state.tree, statement.substr(semi + 1, close - semi - 1));
    if (a < 0 || b < 0 || a >= state.tree.work.count || b >= state.tree.work.count) return -1;
    return 1;
}

void tprop_copy(TransferState& state, int destination, int source, int mode) {
    NodeFeatures& to = state.Work(destination);
    const NodeFeatures& from = state.Work(source);
    std::string all;
    // An empty name asks for the whole property text. It is copied into `all` first, so the
    // updates below cannot disturb the walk, even when both nodes are the same.
    if (from.props == -1 || prop_get(*state.area, from.props, "", all) != 0) return;
    for (std::size_t pos = 0; pos < all.size();) {
        if (all[pos] != '(') {
            const std::size_t next = all.find('(', pos);
            if (next == std::string::npos) break;
            pos = next;
            continue;
        }
        // PairEnd keeps nested values whole: "(mdl (a x))" yields the name "mdl" and the value "(a
        // x)", split at the first blank.
        const std::size_t end = PairEnd(all, pos);
        std::string_view item = std::string_view(all).substr(pos + 1, end - pos - 1);
        if (!item.empty() && item.back() == ')') item.remove_suffix(1);
        pos = end;
        const std::size_t blank = item.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string name(item.substr(0, blank));
        const std::string value(item.substr(blank + 1));
        // "ktpos" is the exception to the mode: a value the destination already has is kept even
        // when copying with replacement.
        const int m =
            name == "ktpos" ? kPropSetWhenAbsent : (mode == 1 ? kPropReplace : kPropSetWhenAbsent);
        prop_update(*state.area, &to.props, name.c_str(), value.c_str(), m);
    }
}

void tfeature_copy(TransferState& state, int destination, int source, std::string_view kind) {
    NodeFeatures& a = state.Work(destination);
    NodeFeatures& b = state.Work(source);
    ttext_set(a.sw, kind, b.sw, kSwMax);
    ttext_set(a.pos, kind, b.pos, kPosMax);
    ttext_set(a.subpos, kind, b.subpos, kPosMax);
    ttext_set(a.fuzoku, kind, b.fuzoku, kFuzokuMax);
    // Under modf an empty source would wipe the destination, so gender and number are copied only
    // when the source has them. The four fields above take over an empty value too.
    if (!b.gender.empty()) ttext_set(a.gender, kind, b.gender, kGenderMax);
    if (!b.number.empty()) ttext_set(a.number, kind, b.number, kNumberMax);
    std::string ktpos;
    if (a.props != -1 && prop_get(*state.area, a.props, "ktpos", ktpos) == 0 && !ktpos.empty())
        prop_update(*state.area, &b.props, "ktpos", ktpos.c_str(),
                    TextKind(kind) == "setf" ? kPropSetWhenAbsent : kPropReplace);
}

void tsetpar(TransferState& state, std::string_view statement) {
    const std::size_t open = statement.find('(');
    if (open == std::string_view::npos) return;
    std::size_t close = statement.find(')', open);
    if (close == std::string_view::npos) close = statement.size();
    // At most three characters of the name are used. An unclosed parenthesis makes the name run to
    // the end of the statement, within the same limit.
    const std::string_view name =
        statement.substr(open + 1, std::min<std::size_t>(close - open - 1, 3));
    const int node = var_node(state.tree, name);
    TreeTables& t = state.tree.work;
    // Checked before the marks are cleared, so an unknown node leaves the present top in place.
    if (node < 0 || node >= t.count) return;
    // A top of kNoNode ends the scan, and entries from there on are not touched. The chosen node
    // gets its mark only after this loop, which would otherwise clear it again.
    for (int n = 0; n < nodeno && t.tnode[n].top != kNoNode; ++n) t.tnode[n].top = 0;
    t.tnode[node].top = 1;
    t.tnode[node].rarcf[0] = t.tnode[node].rnodep[0] = kNoNode;
}

}  // namespace je
