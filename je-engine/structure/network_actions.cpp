/*
 * Runs one action command against the parse tree and registers held in ActionContext.
 * action_execute checks the outer shape and the letter, splits the operands and passes them to a
 * helper or handles them in its switch; c, d and o go on to mod_command. The helpers turn operand
 * text into nodes with ParseReference and Resolve, so a command depends on what earlier commands
 * bound. A return of 0 means failure, but several commands return 1 and change nothing when a
 * reference does not resolve, and that difference must be kept.
 */
#include "je-engine/structure/network_actions.h"

#include <algorithm>
#include <array>

#include "je-engine/structure/action_operands.h"
#include "je-engine/structure/modification_command.h"

namespace je {
namespace {

// The size must equal the number of names: with fewer names the last entries would be null
// pointers, which AddressableFeature would compare as strings.
constexpr std::array<const char*, 60> kAddressable = {
    "flag", "sw",   "pos",    "subpos", "fuzoku", "number", "gender", "sp",     "neg",    "no",
    "tns",  "str",  "relsw",  "rtns",   "psn",    "spcl",   "type",   "rel",    "frm",    "voi",
    "it",   "end",  "asp",    "kkr",    "backs",  "backp",  "pnc",    "com",    "hj",     "hikyo",
    "bnto", "kuto", "and",    "hyp",    "mposi",  "rposi",  "vposi",  "rentyp", "cjtail", "idps",
    "hd",   "fk",   "subkat", "ssem",   "nu",     "mdl",    "kpos",   "sloc",   "stype",  "bc",
    "dlcs", "pstr", "TW",     "aux",    "ins",    "crsck",  "dkn1c",  "dkn2c",  "msa",    "kkscat"};

// A node's feature as the commands read it; false for a name outside the list.
bool ReadFeature(ActionContext& ctx, const NetNode& node, std::string_view feature,
                 std::string& out) {
    // Cleared first, so a refused name leaves an empty text and not the caller's old value.
    out.clear();
    if (!AddressableFeature(feature)) return false;
    if (feature == "flag") return out = std::to_string(node.flag), true;
    if (feature == "sw" || feature == "sp") return out = node.sw, true;
    if (feature == "pos") return out = node.pos, true;
    if (feature == "subpos") return out = node.subpos, true;
    if (feature == "fuzoku") return out = node.fuzoku, true;
    if (feature == "number") return out = node.number, true;
    if (feature == "gender") return out = node.gender, true;
    // The return value is not used: an absent property still counts as read, and only a name
    // outside kAddressable fails.
    pgetprop(*ctx.area, node, feature, out);
    return true;
}

// With no feature given, sw is read, so a(#T;X) stores the sw of X.
std::string_view FeatureOf(const NodeReference& ref) {
    return ref.has_feature ? std::string_view(ref.feature) : std::string_view("sw");
}

// The register is added before the source is read, so each failing exit has to go through drop. A
// register that existed before keeps its old value on those exits.
int AssignText(ActionContext& ctx, std::string_view name, std::string_view source) {
    Registers& regs = *ctx.registers;
    TextRegister* reg = regs.FindText(name);
    const bool added = !reg;
    // Only a new name needs a free place; a known one can be reassigned when the table is full.
    if (added) {
        if (int(regs.texts.size()) >= kTextRegisters) return 0;
        regs.texts.push_back({RegisterName(name), {}});
        reg = &regs.texts.back();
    }
    // pop_back removes the right entry because the new register was added at the end.
    auto drop = [&] {
        if (added) regs.texts.pop_back();
    };
    std::string value;
    if (!QuotedLiteral(source, value)) {
        const NodeReference ref = ParseReference(source);
        const Resolution at = Resolve(ctx, ref);
        // An unknown register in the source is no error: the command succeeds and binds nothing. A
        // path that leads nowhere, or a refused feature, fails.
        if (at.status == Resolved::kNoRegister) return drop(), 1;
        if (at.status != Resolved::kNode ||
            !ReadFeature(ctx, ctx.tree->Node(at.node).data, FeatureOf(ref), value))
            return drop(), 0;
    }
    // Longer text is cut without an error.
    reg->value = value.substr(0, kTextRegisterMax);
    return 1;
}

// Except when nodes are reused, each success makes a new tree node and points the register at it.
// Assigning the same name twice therefore uses two nodes, and the first one stays in the tree.
int AssignNode(ActionContext& ctx, std::string_view name, std::string_view source) {
    Registers& regs = *ctx.registers;
    NodeRegister* reg = regs.FindNode(name);
    const bool added = !reg;
    if (added) {
        if (int(regs.nodes.size()) >= kNodeRegisters) return 0;
        regs.nodes.push_back({RegisterName(name), -1, 0});
        reg = &regs.nodes.back();
    }
    auto drop = [&] {
        if (added) regs.nodes.pop_back();
    };
    NetNode data;
    if (source == "*") {
        // In reuse mode the register points at the node that exists already, and nothing is
        // copied.
        if (ctx.reuse_nodes) {
            reg->node = std::int16_t(ctx.current_node);
            return 1;
        }
        if (ctx.position < 0 || std::size_t(ctx.position) >= ctx.words.size()) return drop(), 0;
        data = ctx.words[std::size_t(ctx.position)];
        // The copy must not keep the word's property handle, or the word and the tree node would
        // both refer to one cell.
        data.props = -1;
    } else if (std::string text; QuotedLiteral(source, text)) {
        SetNodeText(data.sw, text);
    } else {
        const NodeReference ref = ParseReference(source);
        const Resolution at = Resolve(ctx, ref);
        if (at.status == Resolved::kNoRegister) return drop(), 1;
        if (at.status != Resolved::kNode) return drop(), 0;
        const NetNode& from = ctx.tree->Node(at.node).data;
        std::string value;
        if (!ReadFeature(ctx, from, FeatureOf(ref), value)) return drop(), 0;
        SetNodeText(data.sw, value);
        // sp stands for sw and pos together: ReadFeature gave the sw, and pos is added here.
        if (FeatureOf(ref) == "sp") data.pos = from.pos;
    }
    const int node = ctx.tree->NewNode(std::move(data));
    // The tree is full. A register added above is taken back, while an older one still points at
    // its former node.
    if (node < 0) return drop(), 0;
    reg->node = std::int16_t(node);
    return 1;
}

// Joins child to parent under a label. An unresolved child or parent returns 1 without an arc; an
// unusable label or an arc the tree refuses returns 0.
int Connect(ActionContext& ctx, std::string_view child_text, std::string_view parent_text,
            std::string_view label_text) {
    const NodeReference child_ref = ParseReference(child_text);
    const NodeReference parent_ref = ParseReference(parent_text);
    const Resolution parent = Resolve(ctx, parent_ref);
    const NodeRegister* child_reg = ctx.registers->FindNode(child_ref.name);
    if (!child_reg) {
        if (parent.status != Resolved::kNode) return 1;
        // With no child register the command works on the parent alone. A plain register is marked
        // as head; a path such as P_obj instead binds a new register, named after its last step,
        // to the node reached.
        if (parent_ref.path.empty()) {
            ctx.registers->FindNode(parent_ref.name)->head = 1;
        } else if (int(ctx.registers->nodes.size()) < kNodeRegisters) {
            // When the register table is full this is skipped, and the command still returns 1.
            ctx.registers->nodes.push_back(
                {RegisterName(parent_ref.path.back()), std::int16_t(parent.node), 0});
        }
        return 1;
    }
    if (parent.status != Resolved::kNode) return 1;
    const Resolution child = Resolve(ctx, child_ref);
    if (child.status != Resolved::kNode) return 1;
    std::string label;
    if (!QuotedLiteral(label_text, label)) {
        // A label that is not quoted names a node register, whose sw becomes the label text.
        const NodeRegister* r = ctx.registers->FindNode(label_text);
        if (!r || r->node < 0) return 0;
        label = ctx.tree->Node(r->node).data.sw;
    }
    const int index = ctx.tree->Label(label);
    if (index < 0) return 0;
    if (!ctx.tree->Connect(child.node, parent.node, index)) {
        // Besides the return of 0, a refused arc sets ctx.failed, which the other failures in this
        // function leave alone.
        ctx.failed = true;
        return 0;
    }
    return 1;
}

// REF or REF#LABEL: the nodes a clearing command applies to; empty when the
// reference does not resolve.
std::vector<int> Targets(ActionContext& ctx, std::string_view text) {
    // The label is cut off before parsing, so V#subj resolves V and then follows subj arcs from
    // there.
    std::string_view label;
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        label = text.substr(hash + 1);
        text = text.substr(0, hash);
    }
    const Resolution at = Resolve(ctx, ParseReference(text));
    if (at.status != Resolved::kNode) return {};
    return FollowLabel(ctx, at.node, label);
}

// Works through the targets in turn, so a failure at a later node leaves the earlier ones cleared.
int ClearFeature(ActionContext& ctx, std::string_view ref, std::string_view feature) {
    const std::vector<int> nodes = Targets(ctx, ref);
    if (nodes.empty()) return 0;
    for (int n : nodes) {
        NetNode& node = ctx.tree->Node(n).data;
        if (feature == "sw") {
            node.sw.clear();
        } else if (feature == "tw") {
            node.tw.clear();
        } else if (feature == "pos") {
            node.pos.clear();
        } else if (feature == "fuzoku") {
            node.fuzoku.clear();
        } else if (feature == "number") {
            node.number.clear();
        } else if (feature == "gender") {
            node.gender.clear();
        } else if (feature == "subpos") {
            // subpos is cleared to the word nil, not to an empty text as the other fields are.
            node.subpos = "nil";
        } else if (feature == "*") {
            // A star drops the node's properties, but fields such as sw and pos stay.
            prop_delete_current(*ctx.area, &node.props);
        } else if (prop_delete(*ctx.area, &node.props, std::string(feature).c_str(), "") != 0) {
            return 0;
        }
    }
    return 1;
}

int ClearField(ActionContext& ctx, std::string_view ref, std::string_view field) {
    const int index = RuleFieldIndex(field);
    if (field != "*" && index < 0) return 0;
    const std::vector<int> nodes = Targets(ctx, ref);
    if (nodes.empty()) return 0;
    for (int n : nodes) {
        auto& rules = ctx.tree->Node(n).data.rules;
        // After the check above, a negative index can only mean the star, which clears the whole
        // set.
        if (index < 0)
            rules.fill(0);
        else
            rules[std::size_t(index)] = 0;
    }
    return 1;
}

// An empty field name means all rule fields, while an unknown name fails. Unlike CopyAgreement, an
// unresolved node fails as well.
int CopyField(ActionContext& ctx, std::string_view dst, std::string_view src,
              std::string_view field, bool overwrite) {
    const int index = RuleFieldIndex(field);
    if (!field.empty() && index < 0) return 0;
    if (overwrite && field == "trans2p") return 0;
    const Resolution d = Resolve(ctx, ParseReference(dst));
    const Resolution s = Resolve(ctx, ParseReference(src));
    if (d.status != Resolved::kNode || s.status != Resolved::kNode) return 0;
    auto& to = ctx.tree->Node(d.node).data.rules;
    const auto& from = ctx.tree->Node(s.node).data.rules;
    for (int i = 0; i < kRuleFields; ++i) {
        if (index >= 0 && i != index) continue;
        const std::size_t k = std::size_t(i);
        // Without overwrite, a value moves only from a set field into an unset one. If the target
        // holds 9 and the source 2, l keeps 9 and m stores 2.
        if (overwrite || (!RuleFieldSet(to[k]) && RuleFieldSet(from[k]))) to[k] = from[k];
    }
    return 1;
}

// The source comes first here, the reverse of CopyField. gender and number are copied even when
// empty, which erases the target's own values.
int CopyAgreement(ActionContext& ctx, std::string_view src, std::string_view dst) {
    const Resolution s = Resolve(ctx, ParseReference(src));
    const Resolution d = Resolve(ctx, ParseReference(dst));
    if (s.status != Resolved::kNode || d.status != Resolved::kNode) return 1;
    const NetNode& from = ctx.tree->Node(s.node).data;
    NetNode& to = ctx.tree->Node(d.node).data;
    to.gender = from.gender;
    to.number = from.number;
    // These two are written only if the source has a value, so an absent one leaves the target's
    // property alone. Mode 1 is the one command d uses.
    for (const char* name : {"psn", "spcl"}) {
        std::string value;
        if (pgetprop(*ctx.area, from, name, value) == 1 && !value.empty())
            psetprop(*ctx.area, to, name, value, 1);
    }
    return 1;
}

// Tries a quoted literal, then a text register, then a node register. An unknown name writes
// nothing and still succeeds.
int WriteResult(ActionContext& ctx, std::string_view x) {
    std::string text;
    if (QuotedLiteral(x, text)) {
    } else if (const TextRegister* t =
                   x.empty() || x[0] != '#' ? nullptr : ctx.registers->FindText(x)) {
        text = t->value;
    } else if (const NodeRegister* r = ctx.registers->FindNode(x); r && r->node >= 0) {
        text = ctx.tree->Node(r->node).data.sw;
    } else {
        return 1;
    }
    if (ctx.result) *ctx.result += text;
    return 1;
}

}  // namespace

bool AddressableFeature(std::string_view name) {
    return std::find(kAddressable.begin(), kAddressable.end(), name) != kAddressable.end();
}

int action_execute(ActionContext& ctx, std::string_view command) {
    if (command.size() < 3 || command[1] != '(' || command.back() != ')') return 0;
    const char letter = command[0];
    if (letter < 'a' || letter > 'o') return 0;
    // For j(), the shortest command, 3 - 3 gives an empty body.
    const std::string_view body = command.substr(2, command.size() - 3);
    // The closing bracket is passed along because mod_command_split drops it itself.
    if (letter == 'c' || letter == 'd' || letter == 'o')
        return mod_command(ctx, command.substr(2), kEvalReplay,
                           letter == 'c'   ? 0
                           : letter == 'd' ? 1
                                           : 2);
    const std::vector<std::string_view> args = SplitTopLevel(body, ';');
    // A missing operand reads as empty, so the cases below can use arg(0) without checking the
    // count.
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : std::string_view(); };
    switch (letter) {
        case 'a':
            if (args.size() != 2 || arg(0).empty()) return 0;
            return arg(0)[0] == '#' ? AssignText(ctx, arg(0), arg(1))
                                    : AssignNode(ctx, arg(0), arg(1));
        case 'b':
            if (args.size() != 3) return 0;
            return Connect(ctx, arg(0), arg(1), arg(2));
        case 'e': {
            if (arg(0).size() > 8) return 0;
            NodeRegister* r = ctx.registers->FindNode(arg(0));
            if (!r) return 0;
            // The register was looked up first, so an unknown name leaves the old marks in place;
            // afterwards exactly one register is head.
            for (NodeRegister& each : ctx.registers->nodes) each.head = 0;
            r->head = 1;
            return 1;
        }
        case 'f':
            if (args.size() != 2 || arg(1).empty()) return 0;
            // Node registers are tried before text registers; a name found in neither is ignored.
            if (NodeRegister* r = ctx.registers->FindNode(arg(0)))
                r->name = RegisterName(arg(1));
            else if (TextRegister* t = ctx.registers->FindText(arg(0)))
                t->name = RegisterName(arg(1));
            return 1;
        case 'g':
            return args.size() == 2 ? CopyAgreement(ctx, arg(0), arg(1)) : 0;
        case 'h': {
            if (arg(0).empty() || arg(0)[0] != '#') return 0;
            auto& texts = ctx.registers->texts;
            // Shortened in the same way as when the register was made, so that long names still
            // match.
            const std::string name = RegisterName(arg(0));
            texts.erase(std::remove_if(texts.begin(), texts.end(),
                                       [&](const TextRegister& t) { return t.name == name; }),
                        texts.end());
            return 1;
        }
        case 'i':
            return WriteResult(ctx, arg(0));
        case 'j':
            ctx.result_stop = true;
            return 1;
        case 'k':
            return args.size() == 2 ? ClearFeature(ctx, arg(0), arg(1)) : 0;
        case 'n':
            return args.size() == 2 ? ClearField(ctx, arg(0), arg(1)) : 0;
        case 'l':
        case 'm':
            // The field is optional; without it CopyField gets an empty name and takes all fields.
            if (args.size() < 2 || args.size() > 3) return 0;
            return CopyField(ctx, arg(0), arg(1), arg(2), letter == 'm');
        default:
            return 0;
    }
}

}  // namespace je
