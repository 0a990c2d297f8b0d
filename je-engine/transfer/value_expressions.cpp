/*
 * Builds the text of a TW or sw value from a '+'-joined expression, and offers cheap filters that
 * judge a rule against a node before any matching. tw_value_expr works on the working tree, while
 * node_case_mask reads the snapshot. The byte it fills is what case_mask_match tests a case label
 * against. In both rule tests 0 means no objection and 1 a mismatch.
 */
#include "je-engine/transfer/value_expressions.h"

#include "je-engine/base/wildcard.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

namespace {

// Cuts an over-long value back to its last whole line.
void Limit(std::string& out, bool& full) {
    // Exactly 598 bytes already count as full, so a value that reaches the limit without holding a
    // line feed ends up empty, while 597 bytes stay whole.
    if (out.size() < kValueExpressionMax) return;
    full = true;
    if (out.size() > kValueExpressionMax) out.resize(kValueExpressionMax);
    if (out.back() == '\n') return;
    const std::size_t lf = out.rfind('\n');
    out.resize(lf == std::string::npos ? 0 : lf + 1);
}

}  // namespace

// Reads from pos up to and past the first ')' outside a literal, or to the end of the text. A
// failing reference returns -1 at once, with pos just past that reference. out and flag are reset
// on entry, but reference and dicnum keep the caller's values until a reference sets them.
int tw_value_expr(TransferState& state, std::string_view text, std::size_t& pos,
                  std::string_view feature, std::string& out, std::string& reference,
                  std::string& dicnum, bool& flag, int /*node*/) {
    out.clear();
    flag = false;
    bool full = false;
    const TreeTables& t = state.tree.work;
    while (pos < text.size()) {
        if (text[pos] == '(') {
            ++pos;
            for (; pos < text.size() && text[pos] != ')'; ++pos) {
                if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
                // A full value still has its literal scanned to the closing ')', so that pos stays
                // right for what follows.
                if (full) continue;
                out += text[pos];
                Limit(out, full);
            }
            if (pos < text.size()) ++pos;
        } else {
            const std::size_t end = text.find_first_of("+)", pos);
            const std::string_view ref =
                text.substr(pos, (end == std::string_view::npos ? text.size() : end) - pos);
            pos = end == std::string_view::npos ? text.size() : end;
            reference = ref;
            std::string value;
            if (feature_ref_get_action(state, ref, value, t) < 0) return -1;
            if (ref.find("TW") != std::string_view::npos) {
                flag = true;
                const std::size_t dot = ref.find('.');
                // For 2.TW this fetches 2.dicnum; a later TW reference fetches into the same
                // dicnum again.
                feature_ref_get_action(state, std::string(ref.substr(0, dot)) + ".dicnum", dicnum,
                                       t);
            }
            if (feature == "TW" && (ref.find("sw") != std::string_view::npos ||
                                    ref.find("suw") != std::string_view::npos))
                value = sw_to_tw(value);
            // A number value is held in a binary form, so it is spelled out in decimal before it
            // joins the text.
            if (IsNumberValue(value)) value = std::to_string(NumberOf(value));
            if (!full) {
                out += value;
                Limit(out, full);
            }
        }
        if (pos >= text.size()) break;
        if (text[pos] == '+') {
            ++pos;
            continue;
        }
        if (text[pos] == ')') {
            ++pos;
            break;
        }
    }
    return 0;
}

void node_case_mask(const TransferState& state, int node, std::uint8_t& mask) {
    mask = 0;
    const TreeTables& t = state.tree.snap;
    if (node < 0 || node >= t.count) return;
    const Xnode& x = t.tnode[node];
    const NodeFeatures& f = t.nodeftr[x.feature];
    // Set when the first arc slot is in use, even by a deleted arc; the label bits below skip
    // deleted arcs.
    if (x.arcf[0] != kNoNode) mask |= 0x10;
    auto labels = [&](auto&& each) {
        for (int k = 0; k < arcpno && x.arcf[k] != kNoNode; ++k)
            if (x.arcf[k] != kDeletedArc) each(t.LabelName(x.arcf[k]));
    };
    if (f.pos.starts_with("v")) {
        labels([&](std::string_view l) {
            if (l == "subj") mask |= 0x01;
            if (l == "obj") mask |= 0x02;
            if (l == "adv") mask |= 0x04;
            if (l == "advp") mask |= 0x08;
        });
        std::string voice;
        if (f.props != -1 && prop_get(*state.area, f.props, "voi", voice) == 0 && voice == "pass")
            mask |= 0x20;
    } else if (f.pos.starts_with("n")) {
        mask |= 0x40;
        labels([&](std::string_view l) {
            // adjn also starts with adj, so it has to be tested first: it gives 0x03, any other
            // adj label only 0x02.
            if (l.starts_with("adjn"))
                mask |= 0x03;
            else if (l.starts_with("adj"))
                mask |= 0x02;
            if (l == "npp") mask |= 0x04;
            if (l == "det") mask |= 0x08;
        });
    } else {
        mask |= 0xC0;
    }
}

int case_mask_match(const CaseLabelIndexes& indexes, std::uint8_t mask, int label, int sw) {
    if ((mask & 0x10) == 0) return 1;
    if (mask & 0x80) return 0;
    const int row = (mask >> 6) & 0x3;
    const int* row_indexes = row == 0 ? indexes.verb : indexes.noun;
    for (int i = 0; i < 4; ++i) {
        // The label's slot in its row is also its bit number in the mask. With mask 0x33 and sw 0,
        // verb slot 1 is present and gives 0, slot 2 is missing and gives 1.
        if (label != row_indexes[i]) continue;
        if (mask & (1 << i)) return 0;
        if (sw == 0) return 1;
        // With sw set, a missing label counts as a mismatch only in the first two noun slots.
        return row == 1 && i <= 1 ? 1 : 0;
    }
    return 0;
}

int rule_label_pattern_test(std::string_view pattern, std::string_view label) {
    // Has to come first, since pattern[0] below needs a character to read.
    if (pattern.empty()) return label.empty() ? 0 : 1;
    if (pattern[0] == '*') return 0;
    if (wildcard_match(std::string(label).c_str(), std::string(pattern).c_str()) == 0) return 0;
    if (pattern == "suba") return 0;
    // A label of '*' and digits alone, such as *12, passes any non-empty pattern; a bare '*' gets
    // no such exemption.
    if (label.size() > 1 && label[0] == '*' &&
        label.find_first_not_of("0123456789", 1) == std::string_view::npos)
        return 0;
    return 1;
}

}  // namespace je
