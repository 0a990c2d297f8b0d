/*
 * Executes a command that writes features of tree nodes, given as a target followed by a list of
 * (feature;value) pairs. mod_command resolves the target to a set of nodes, then takes the pairs
 * in order: ComputeValue turns the value text into a string once, and Apply stores it in each
 * node. Parsing and writing alternate, so when a later pair fails, the changes of earlier pairs
 * remain.
 */
#include "je-engine/structure/modification_command.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "je-engine/structure/action_operands.h"

namespace je {
namespace {

// The array size must equal the number of names: a larger size would leave null pointers at the
// end, which the comparison in Modifiable would read. Names that Apply handles itself are listed
// too, because ModifiableFeatures hands out this same table.
constexpr std::array<const char*, 80> kModifiable = {
    "flag",  "sw",     "pos",     "subpos", "fuzoku", "gender", "number", "kkr",   "sp",
    "neg",   "no",     "tns",     "relsw",  "rtns",   "asp",    "psn",    "type",  "rel",
    "sem",   "voi",    "it",      "mod",    "end",    "str",    "backs",  "backp", "pnc",
    "com",   "frm",    "hj",      "mv",     "hikyo",  "bnto",   "kuto",   "and",   "hyp",
    "mposi", "rposi",  "vposi",   "rentyp", "cjtail", "uke",    "kflg",   "idps",  "hd",
    "fk",    "subkat", "ssem",    "nu",     "mdl",    "kpos",   "sloc",   "stype", "bc",
    "dlcs",  "pstr",   "TW",      "aux",    "ins",    "dig",    "crsck",  "delm",  "dkn1c",
    "dkn2c", "msa",    "kkscat",  "kfuzo",  "kkrinf", "kkrpre", "mtp",    "org",   "mtpkd",
    "dtype", "islpos", "kkrprep", "swfrm",  "swnum",  "const",  "ajcase", "suw"};

bool Modifiable(std::string_view name) {
    return std::find(kModifiable.begin(), kModifiable.end(), name) != kModifiable.end();
}

// The end of a parenthesised group opened at `open`, npos when unclosed.
std::size_t GroupEnd(std::string_view text, std::size_t open) {
    // text[open] must be '(', which both callers check first; otherwise depth would not return to
    // 0 at the matching bracket. Brackets inside quotes do not count. For "(mod;(a;b))" opened at
    // 0 the result is 10, the outer bracket.
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// A dot anywhere in the operand counts as a selector of its own, and nothing is added then.
std::string WithSelector(std::string_view operand, std::string_view selector) {
    std::string text(operand);
    if (text.find('.') == std::string::npos) text += selector;
    return text;
}

// The n-th character (1-based; a two-byte EUC character is one).
bool NthCharacter(const std::string& text, int n, std::string& out) {
    // n counts down once per character. With a two-byte character followed by "A", n = 2 skips two
    // bytes and returns "A". A high byte at the very end counts as one character, and n = 0 finds
    // nothing.
    for (std::size_t i = 0; i < text.size(); --n) {
        const std::size_t width =
            (static_cast<unsigned char>(text[i]) & 0x80) && i + 1 < text.size() ? 2 : 1;
        if (n == 1) return out = text.substr(i, width), true;
        i += width;
    }
    return false;
}

// ok turns false only for a malformed "mod" value. An operand that cannot be evaluated gives empty
// or substitute text instead, so it does not fail the command.
struct ItemValue {
    std::string text;
    std::string pos;  // for sp
    bool ok = true;
};

// A value that starts with a quote is treated as a literal whatever the feature; only then do
// "sem", "mod" and "sp" get their own syntax, and the rest is a single operand.
ItemValue ComputeValue(ActionContext& ctx, std::string_view feature, std::string_view value,
                       int mode, int arc1, int arc2) {
    ItemValue v;
    std::string scratch;
    if (!value.empty() && value[0] == '"') {
        QuotedLiteral(value, v.text);
        const std::size_t close = value.find('"', 1);
        if (close != std::string_view::npos && close + 1 < value.size() &&
            value[close + 1] == '+') {
            // Each pick after the literal adds one character of an evaluated operand: "*.2"
            // evaluates "*.sw" and adds its second character, and "*" adds the first. A pick that
            // fails, or whose text is too short, adds nothing.
            for (std::string_view pick : SplitTopLevel(value.substr(close + 2), '+')) {
                int n = 1;
                if (pick.size() >= 2 && pick[pick.size() - 2] == '.' && pick.back() >= '0' &&
                    pick.back() <= '9') {
                    n = pick.back() - '0';
                    // The digit suffix has to go before WithSelector is called, since its dot
                    // would keep ".sw" from being added.
                    pick.remove_suffix(2);
                }
                std::string ch;
                if (operand_eval(ctx, WithSelector(pick, ".sw"), scratch, mode, arc1, arc2) > 0 &&
                    NthCharacter(scratch, n, ch))
                    v.text += ch;
            }
        }
        return v;
    }
    if (feature == "sem") {
        for (std::string_view operand : SplitTopLevel(value, ';')) {
            // Only an operand shorter than 8 characters and without a dot gets ".sw"; a longer one
            // is passed as it stands.
            const std::string text =
                operand.find('.') == std::string_view::npos && operand.size() < 8
                    ? std::string(operand) + ".sw"
                    : std::string(operand);
            // An operand that does not evaluate stands for itself, cut at its first dot. If both
            // parts of "ab;cd" fail, the value is "ab cd".
            if (operand_eval(ctx, text, scratch, mode, arc1, arc2) <= 0)
                scratch = std::string(operand.substr(0, operand.find('.')));
            if (!v.text.empty()) v.text += ' ';
            v.text += scratch;
        }
        return v;
    }
    if (feature == "mod") {
        // Rewrites each (name;operand) pair as "(name value)" with no separator between pairs.
        // Anything other than '(' where a pair should start rejects the whole value.
        for (std::size_t at = 0; at < value.size();) {
            if (value[at] != '(') return v.ok = false, v;
            const std::size_t end = GroupEnd(value, at);
            if (end == std::string_view::npos) return v.ok = false, v;
            const std::string_view pair = value.substr(at + 1, end - at - 1);
            const std::size_t semi = pair.find(';');
            if (semi == std::string_view::npos) return v.ok = false, v;
            const std::string_view operand = pair.substr(semi + 1);
            v.text += "(" + std::string(pair.substr(0, semi)) + " ";
            if (QuotedLiteral(operand, scratch)) {
                v.text += scratch;
            } else if (operand_eval(ctx, WithSelector(operand, ".sw"), scratch, mode, arc1, arc2) >
                       0) {
                v.text += scratch;
            } else {
                // An operand that is neither quoted nor evaluable gets the fixed text "d", so no
                // pair is left without a value.
                v.text += "d";
            }
            // Every pair closes, so that the value stays one well-formed list.
            v.text += ")";
            at = end + 1;
        }
        return v;
    }
    if (feature == "sp") {
        // Any selector is cut off, because the same base is read twice, once for each of the two
        // texts that Apply stores.
        const std::string base(value.substr(0, value.find('.')));
        if (operand_eval(ctx, base + ".sw", v.text, mode, arc1, arc2) <= 0) v.text.clear();
        if (operand_eval(ctx, base + ".pos", v.pos, mode, arc1, arc2) <= 0) v.pos.clear();
        return v;
    }
    if (operand_eval(ctx, WithSelector(value, ".sw"), v.text, mode, arc1, arc2) <= 0)
        v.text.clear();
    return v;
}

// Text without a leading number gives 0, and larger numbers keep their low 8 bits: "300" becomes
// 44.
int DecimalByte(const std::string& text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n & 0xFF;
}

// False comes only from psetprop returning something other than 1. The branches before it write
// the node directly and, apart from "swnum", ignore update_mode.
bool Apply(ActionContext& ctx, NetNode& node, std::string_view feature, const ItemValue& v,
           int update_mode) {
    if (feature == "flag") {
        node.flag = std::uint8_t(DecimalByte(v.text));
    } else if (feature == "sw") {
        SetNodeText(node.sw, v.text);
    } else if (feature == "pos") {
        SetNodeText(node.pos, v.text);
    } else if (feature == "subpos") {
        SetNodeText(node.subpos, v.text);
    } else if (feature == "fuzoku") {
        SetNodeText(node.fuzoku, v.text);
    } else if (feature == "gender") {
        SetNodeText(node.gender, v.text);
    } else if (feature == "number") {
        SetNodeText(node.number, v.text);
    } else if (feature == "sp") {
        SetNodeText(node.sw, v.text);
        SetNodeText(node.pos, v.pos);
    } else if (feature == "TW") {
        SetNodeText(node.tw, v.text);
    } else if (feature == "swnum") {
        // Outside mode 1 a count that is already nonzero is kept.
        if (update_mode == 1 || node.swnum == 0) node.swnum = std::uint8_t(DecimalByte(v.text));
    } else if (Modifiable(feature)) {
        // This test comes after the direct branches because the table contains their names as
        // well. A feature missing from the table changes nothing and still counts as success.
        return psetprop(*ctx.area, node, feature, v.text, update_mode) == 1;
    }
    return true;
}

}  // namespace

std::span<const char* const> ModifiableFeatures() { return kModifiable; }

// The text must end with the command's own closing bracket, which is removed first. "*;(pos;x))"
// gives the target "*" and the list "(pos;x)"; without a ';' the list is empty.
bool mod_command_split(std::string_view text, std::string_view& target, std::string_view& list) {
    if (text.empty() || text.back() != ')') return false;
    text.remove_suffix(1);
    const std::size_t semi = text.find(';');
    target = text.substr(0, semi);
    list = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    return !target.empty();
}

// Returns 1 when the list was worked through to its end, which includes an empty list, and 0 on a
// malformed text, an unresolved target or a failed write.
int mod_command(ActionContext& ctx, std::string_view text, int eval_mode, int update_mode, int arc1,
                int arc2) {
    std::string_view target, list;
    if (!mod_command_split(text, target, list)) return 0;
    std::string_view label;
    // The label is cut off before the reference is parsed; without '#' it stays empty.
    if (const std::size_t hash = target.find('#'); hash != std::string_view::npos) {
        label = target.substr(hash + 1);
        target = target.substr(0, hash);
    }
    Resolution at;
    if (eval_mode == kEvalArc) {
        // In arc mode a target must begin with '*', resolved from arc1, or '@', resolved from
        // arc2. The test for empty is needed because "#label" leaves nothing before the '#'.
        if (target.empty() || (target[0] != '*' && target[0] != '@')) return 0;
        at = ResolvePath(ctx, ParseReference(target), target[0] == '*' ? arc1 : arc2);
    } else {
        at = Resolve(ctx, ParseReference(target));
    }
    if (at.status != Resolved::kNode) return 0;
    // The set of nodes is fixed before the first write, so a pair cannot change which nodes later
    // pairs reach.
    const std::vector<int> nodes = FollowLabel(ctx, at.node, label);

    for (std::size_t p = 0; p < list.size();) {
        if (list[p] != '(') return 0;
        const std::size_t end = GroupEnd(list, p);
        if (end == std::string_view::npos) return 0;
        const std::string_view item = list.substr(p + 1, end - p - 1);
        p = end + 1;
        const std::size_t semi = item.find(';');
        if (semi == std::string_view::npos) return 0;
        const std::string_view feature = item.substr(0, semi);
        // Evaluated once per pair and before its writes, so every node receives the same value
        // even if the operand refers to one of them.
        const ItemValue v =
            ComputeValue(ctx, feature, item.substr(semi + 1), eval_mode, arc1, arc2);
        if (!v.ok) return 0;
        // An empty result leaves the feature as it was and the command goes on. For "sp" one
        // nonempty half is enough, and Apply then passes on both.
        if (v.text.empty() && v.pos.empty()) continue;
        // The first node that refuses the value ends the command; nodes before it keep the new
        // value.
        for (int node : nodes)
            if (!Apply(ctx, ctx.tree->Node(node).data, feature, v, update_mode)) return 0;
    }
    return 1;
}

}  // namespace je
