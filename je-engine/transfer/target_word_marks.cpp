/*
 * Records on each node which stage and rule set its target word, and uses these marks later to
 * decide between words. tw_set_marked writes the "settw" property, rule_record_add writes the rule
 * numbers, and settw_choose compares both when two nodes stand for the same source word. tcopynew
 * finds such pairs and calls settw_choose if asked to. The reuse list in the state is filled by
 * tw_reuse_add and applied by tw_reuse_apply to nodes whose word no specific rule has set. Setting
 * the document field and checking a rule's object are separate tasks.
 */
#include "je-engine/transfer/target_word_marks.h"

#include <cstdlib>

#include "je-engine/base/custom_settings.h"
#include "je-engine/transfer/action_program.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

// A missing property and an empty one both come back as an empty string; callers that must tell
// them apart use HasProperty.
std::string Property(TransferState& state, const NodeFeatures& f, const char* name) {
    std::string value;
    if (f.props == -1 || prop_get(*state.area, f.props, name, value) != 0) value.clear();
    return value;
}

bool HasProperty(TransferState& state, const NodeFeatures& f, const char* name) {
    std::string value;
    return f.props != -1 && prop_get(*state.area, f.props, name, value) == 0;
}

// Rule records are paths joined with "_", so "12_3" gives 12, the first number only. An empty
// record gives 0, which settw_choose takes as no record.
int LeadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

// The feature code of a node's chosen target-word line.
std::string ChosenCode(const TransferState& state, const NodeFeatures& f) {
    std::string line;
    if (state.services.chosenLine)
        line = state.services.chosenLine(f);
    else
        tw_get_by_index(f.tw, 0, line);
    // The code is the run of lower-case letters and digits after the first tab: "run\tv1 x" gives
    // "v1". A line without a tab has no code.
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return {};
    std::size_t end = tab + 1;
    while (end < line.size() &&
           ((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= '0' && line[end] <= '9')))
        ++end;
    return line.substr(tab + 1, end - tab - 1);
}

}  // namespace

// settw_choose compares these names as text ("lex", "pre1", "col"), so a name changed here must be
// changed there too.
std::string_view settw_stage_name(const TransferState& state) {
    switch (state.passKind) {
        case 0:
            return state.firstVariant == 1 ? "loc0" : "loc1";
        case 1:
            return state.firstVariant == 1 ? "pre0" : "pre1";
        case 2:
            return "lex";
        case 3:
            return "str";
        case 4:
            return "pge";
        case 5:
            return "col";
        default:
            return "unknown";
    }
}

void tw_value_decode(std::string& value) {
    // Only values with this two-byte prefix are encoded; others stay as they are. The encoding
    // lets a value carry the tabs and line ends that separate the parts of a target-word field.
    if (!value.starts_with("\xA1\xFE")) return;
    std::string out;
    for (std::size_t i = 2; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        // Two-byte characters are taken whole, so their second byte is never read as a character
        // of its own. A high byte at the very end has no partner and is copied alone.
        if (c >= 0x80 && i + 1 < value.size()) {
            const std::string_view ch(value.data() + i, 2);
            if (ch == "\xA2\xE7")
                out += '\t';
            else if (ch == "\xA2\xE8")
                out += '\n';
            else if (ch == "\xA1\xD2" || ch == "\xA1\xE3" || ch == "\xA1\xCA")
                out += '<';
            else if (ch == "\xA1\xD3" || ch == "\xA1\xE4" || ch == "\xA1\xCB")
                out += '>';
            else
                out += ch;
            i += 2;
            continue;
        }
        out += c == '_' ? ' ' : char(c);
        ++i;
    }
    value = out;
}

void tw_set_marked(TransferState& state, std::string_view variable, int node, std::string value,
                   std::string_view dicnum, std::string_view kind) {
    if (node < 0 || node >= state.tree.work.count) return;
    // Decoding comes before the length test because it can shorten the value.
    tw_value_decode(value);
    if (value.size() > kTwMax) {
        // The search starts at index 598, so the kept text, line end included, is at most 599
        // bytes. With the last line end at 520, 521 bytes remain.
        const std::size_t lf = value.rfind('\n', kTwMax - 1);
        // Without a line end to cut at, the value is refused rather than split mid-line.
        if (lf == std::string::npos) return;
        value.resize(lf + 1);
    }
    NodeFeatures& f = state.Work(node);
    // Tested before the text is written, since "setf" counts as setting the word only while the
    // field is still empty. Otherwise the earlier setter's mark stays.
    if (kind == "modf" || (kind == "setf" && f.tw.empty())) {
        std::string mark = "(ph " + std::string(settw_stage_name(state)) + ")(rl " +
                           (state.rule ? state.rule->name : std::string()) + ")";
        // In the lexical pass, rule "r" acting on variable "3" gives "(ph lex)(rl r)(nd 3)".
        // Variable "1" leaves out the nd part, and settw_choose relies on whether it is present.
        if (variable != "1") mark += "(nd " + std::string(variable) + ")";
        prop_update(*state.area, &f.props, "settw", mark.c_str(), kPropReplace);
        if (dicnum.size() >= 5) {
            std::uint32_t n = 0;
            // Byte 0 is skipped and bytes 1 to 4 are read high byte first: 0, 0, 1, 2 gives 258.
            // The cast keeps bytes above 127 from turning negative.
            for (int i = 1; i <= 4; ++i) n = n << 8 | static_cast<unsigned char>(dicnum[i]);
            f.dicnum = n;
        }
    }
    ttext_set(f.tw, kind, value, kTwMax);
}

void rule_record_add(TransferState& state, int node) {
    if (node < 0 || node >= state.tree.work.count || state.rulePath.empty()) return;
    const char* name = "rule.unknown";
    switch (state.passKind) {
        case 0:
            name = "rule.loc";
            break;
        case 1:
            name = "rule.pre";
            break;
        case 2: {
            static constexpr const char* kLexical[] = {"rule.lex", "rule.lex_rsv", "rule.lex_kyk",
                                                       "rule.lex_ptn"};
            name = state.lexicalKind >= 0 && state.lexicalKind < 4 ? kLexical[state.lexicalKind]
                                                                   : "rule.unknown";
            break;
        }
        case 5:
            name = "rule.col";
            break;
        default:
            break;
    }
    // A rule path of 12 and 3 is stored as "12_3".
    std::string path = std::to_string(state.rulePath[0]);
    for (std::size_t i = 1; i < state.rulePath.size(); ++i)
        path += "_" + std::to_string(state.rulePath[i]);
    prop_update(*state.area, &state.Work(node).props, name, path.c_str(), kPropAddMissing);
}

// The tests run in order and the first that applies decides. The word may be copied either way, so
// the source node can change as well; only the text moves, not its mark.
void settw_choose(TransferState& state, int destination, int source) {
    TreeTables& t = state.tree.work;
    if (destination < 0 || destination >= t.count || source < 0 || source >= t.count) return;
    NodeFeatures& d = state.Work(destination);
    NodeFeatures& s = state.Work(source);
    const std::string dPhase = Property(state, d, "settw.ph");
    const std::string sPhase = Property(state, s, "settw.ph");
    const std::string dRule = Property(state, d, "settw.rl");
    // Both numbers come from the record that fits the destination's stage. For other stages they
    // stay 0, which the cS == 0 test below then accepts.
    int cD = 0, cS = 0;
    if (dPhase == "lex" || dPhase == "pre1") {
        const char* record = dPhase == "lex" ? "rule.lex" : "rule.pre";
        cD = LeadingNumber(Property(state, d, record));
        cS = LeadingNumber(Property(state, s, record));
    }
    auto copy = [](NodeFeatures& to, const NodeFeatures& from) { to.tw = from.tw; };
    if (sPhase == "col" && dPhase != "col") return copy(d, s);
    if (HasProperty(state, s, "settw.nd")) return copy(d, s);
    if (HasProperty(state, d, "settw.nd")) return;
    // A "dpnd" word holds against a source with a higher rule number or none: 12 against 30 keeps
    // the destination's word and gives it to the source, while 30 against 12 falls through to the
    // last line.
    if (dRule == "dpnd" && !d.tw.empty() && d.sw != "xdt" &&
        ((cD > 0 && cS > 0 && cD < cS) || cS == 0))
        return copy(s, d);
    if (!s.tw.empty()) copy(d, s);
}

void tcopynew(TransferState& state, bool choose) {
    TreeTables& t = state.tree.work;
    for (int i = 0; i < t.count; ++i) {
        NodeFeatures& f = state.Work(i);
        std::string numtr = Property(state, f, "NUMtr");
        if (numtr.empty() || numtr.find_first_not_of("0123456789") != std::string::npos) continue;
        // A node that is neither the top nor attached to a parent is not part of the tree.
        if (t.tnode[i].top != 1 && t.tnode[i].rnodep[0] == kNoNode) continue;
        const int n = std::atoi(numtr.c_str());
        int j = -1;
        // The first node that carries this source number and a real word is taken.
        for (int k = 0; k < t.count && j < 0; ++k) {
            const NodeFeatures& g = state.Work(k);
            if (g.swnum == n && !g.sw.empty() && g.sw != "xdt" && g.sw != "dzrdmy" && g.swcnt != 0)
                j = k;
        }
        if (j < 0 || j == i) continue;
        const NodeFeatures& g = state.Work(j);
        const std::string code = ChosenCode(state, g);
        // Worked out before any copying, because settw_choose may overwrite the word of node j. An
        // excepted pair shares no features or properties but still goes through the word choice.
        const bool excepted = (g.pos.starts_with("D") || g.pos.starts_with("K")) &&
                              (code.starts_with("v") || code.starts_with("adj"));
        if (!excepted) tfeature_copy(state, i, j, "modf");
        // Runs before tprop_copy because it reads the marks held in both nodes' properties.
        if (choose) settw_choose(state, i, j);
        if (!excepted) tprop_copy(state, i, j, 1);
    }
}

void tw_reuse_add(TransferState& state, std::string_view pos, std::uint32_t dicnum,
                  std::string_view text) {
    // Once 100 entries are held, further ones are dropped. Number 0 is refused, so a node without
    // a dictionary number never matches in tw_reuse_apply.
    if (int(state.reuse.size()) >= kReuseEntries || dicnum == 0) return;
    state.reuse.push_back({dicnum, std::string(pos.substr(0, 7)), std::string(text)});
}

void tw_reuse_clear(TransferState& state) { state.reuse.clear(); }

void tw_reuse_apply(TransferState& state) {
    TreeTables& t = state.tree.work;
    for (int i = 0; i < t.count; ++i) {
        NodeFeatures& f = state.Work(i);
        const std::string rule = Property(state, f, "settw.rl");
        if (!rule.empty() && rule != "dflt") continue;
        if (f.pos.starts_with("v") && Property(state, f, "twcopy") != "y") continue;
        if (f.pos.starts_with("n") && (f.sw == "what" || f.sw == "one")) continue;
        // Searched from the end, so the entry added last wins when several match.
        for (auto e = state.reuse.rbegin(); e != state.reuse.rend(); ++e) {
            if (e->dicnum != f.dicnum || e->pos != f.pos.substr(0, 7)) continue;
            tree_text_set(f.tw, e->text, kTwMax);
            // The new rule name "copy" is neither empty nor "dflt", so a second call leaves this
            // node alone.
            prop_update(*state.area, &f.props, "settw.rl", "copy", kPropReplace);
            break;
        }
    }
}

void document_field_set(TransferState& state, std::string_view kind, std::string_view value) {
    const std::string v(value);
    prop_feature_action(*state.area, "fld", v.c_str(), std::string(kind).c_str());
    std::string current;
    custom_env_get("DOCU_FIELD", current);
    // "Unknown" is replaced whatever the kind; any other field is replaced only by "modf" and
    // extended only by "apnf".
    if (current == "Unknown" || kind == "modf") {
        cset_env("DOCU_FIELD", v.c_str());
        return;
    }
    if (kind != "apnf") return;
    std::size_t start = 0;
    // Whole parts between slashes are compared: "med" is found in "bio/med" and nothing changes,
    // but "me" is not and gives "bio/med/me".
    while (start <= current.size()) {
        std::size_t slash = current.find('/', start);
        if (slash == std::string::npos) slash = current.size();
        if (std::string_view(current).substr(start, slash - start) == value) return;
        start = slash + 1;
    }
    cset_env("DOCU_FIELD", (current + "/" + v).c_str());
}

int rule_object_check(TransferState& state, std::string_view pos, std::string_view source,
                      std::string_view target) {
    if (pos == "n") return target == "#" ? 1 : 0;
    if (!pos.starts_with("v") || !source.starts_with("1(")) return 0;
    const Pattern& p = state.source;
    if (!p[1].Opens()) return 0;
    // Depth 0 means directly inside the bracket opened at element 1. Deeper groups are skipped,
    // and the bracket that closes depth 0 ends the search without an object.
    int depth = 0;
    for (int i = 2; i < kPatternElements && !p[i].Empty(); ++i) {
        if (p[i].Opens()) {
            ++depth;
            continue;
        }
        if (p[i].Closes()) {
            if (depth-- == 0) return 0;
            continue;
        }
        // The first direct "obj" element with a condition settles the result; later ones are not
        // looked at.
        if (depth != 0 || p[i].label != "obj" || p[i].condition < 0) continue;
        if (p[i].nodeMode != ' ') return 0;
        var_find(state.tree, p[i].name);
        for (const auto& e : state.dltbl)
            if (e.node != 0) return 0;
        return 1;
    }
    return 0;
}

}  // namespace je
