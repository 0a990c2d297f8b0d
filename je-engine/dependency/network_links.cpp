#include "je-engine/dependency/network_links.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/action_operands.h"
#include "je-engine/structure/modification_command.h"

namespace {

constexpr int kCaseRule = 3;  // the `cp` rule field

}  // namespace

NetworkLinks::NetworkLinks(::PropArea& area, je::NetworkOutput& output)
    : area_(area), output_(output) {
    while (count_ < je::kMetaLinks && count_ < output.count &&
           output.links[std::size_t(count_)].kind != je::kNoLink)
        ++count_;
}

je::NetNode& NetworkLinks::Node(int link) {
    return output_.records[std::min<std::size_t>(Link(link).node, je::kMetaLinks - 1)].node;
}

const je::NetNode& NetworkLinks::Node(int link) const {
    return output_.records[std::min<std::size_t>(Link(link).node, je::kMetaLinks - 1)].node;
}

std::string NetworkLinks::LabelName(std::uint8_t label) const {
    if (label >= je::kMetaLabels) return {};
    return output_.labels[label];
}

std::vector<std::pair<std::string, int>> NetworkLinks::Parents(int link) const {
    std::vector<std::pair<std::string, int>> parents;
    if (!Valid(link)) return parents;
    const je::Xnode& x = Link(link);
    for (std::size_t s = 0; s < x.parents.size() && x.parents[s] != je::kNoLink; ++s)
        if (x.parents[s] < count_) parents.emplace_back(LabelName(x.up[s]), x.parents[s]);
    return parents;
}

std::vector<std::pair<std::string, int>> NetworkLinks::Children(int link) const {
    std::vector<std::pair<std::string, int>> children;
    if (!Valid(link)) return children;
    const je::Xnode& x = Link(link);
    for (int s = 0; s < je::kLinkChildren && x.nodep[std::size_t(s)] != je::kNoLink; ++s)
        if (x.nodep[std::size_t(s)] < count_)
            children.emplace_back(LabelName(x.arcs[std::size_t(s)]), x.nodep[std::size_t(s)]);
    return children;
}

std::vector<int> NetworkLinks::follow_labelled_arcs(const std::vector<int>& from,
                                                    std::string_view pattern, int direction) const {
    std::vector<int> reached;
    for (int link : from) {
        const auto arcs = direction == 0 ? Children(link) : Parents(link);
        for (const auto& [label, next] : arcs)
            if (je::WildcardMatches(label, pattern) && int(reached.size()) < kSetLimit)
                reached.push_back(next);
    }
    return reached;
}

bool NetworkLinks::ResolveLink(std::string_view path, int link, int& out) const {
    // Hops "_label" (down) or "~label" (up); the last link reached counts.
    std::vector<int> set{link};
    while (!path.empty()) {
        const int direction = path[0] == '_' ? 0 : path[0] == '~' ? 1 : -1;
        if (direction < 0) return false;
        path.remove_prefix(1);
        const std::size_t end = path.find_first_of("_~");
        set = follow_labelled_arcs(set, path.substr(0, end), direction);
        if (set.empty()) return false;
        path.remove_prefix(end == std::string_view::npos ? path.size() : end);
    }
    out = set.back();
    return true;
}

bool NetworkLinks::Feature(int link, std::string_view name, std::string& value) const {
    if (!Valid(link)) return false;
    if (je::node_feature_get(area_, Node(link), name, value) == 1) return true;
    // Properties the analysis itself reads and writes need no registration.
    return je::feature_index_of(name) == -1 && name != "sw" && name != "pos" &&
           je::pgetprop(area_, Node(link), name, value) == 1;
}

int NetworkLinks::SetProperty(int link, std::string_view name, std::string_view value, int mode) {
    if (!Valid(link)) return 0;
    return je::psetprop(area_, Node(link), name, value, mode);
}

int NetworkLinks::ModifyFeatures(std::string_view command, int mode, int lower, int upper) {
    if (!Valid(lower) || !Valid(upper)) return 0;
    // The interpreter works on a parse tree: the links as one, a node a link.
    je::ParseTree tree;
    for (int l = 0; l < count_; ++l)
        if (tree.NewNode(Node(l)) != l) return 0;
    for (int l = 0; l < count_; ++l)
        for (const auto& [label, child] : Children(l)) {
            const int index = tree.Label(label);
            if (index < 0 || !tree.Connect(child, l, index)) return 0;
        }
    je::Registers registers;
    je::ActionContext context;
    context.area = &area_;
    context.tree = &tree;
    context.registers = &registers;
    context.caller = &registers;
    const int result = je::mod_command(context, command, je::kEvalArc, mode, lower, upper);
    // The nodes' cells are the records' (a written one may have moved).
    for (int l = 0; l < count_; ++l) Node(l) = tree.Node(l).data;
    return result;
}

std::string NetworkLinks::Particle(int link) const {
    if (!Valid(link)) return {};
    if (!Node(link).fuzoku.empty()) return Node(link).fuzoku;
    // The networks hang a phrase's particle under it.
    for (const auto& [label, child] : Children(link))
        if (label == "case" || label == "topic") return Node(child).sw;
    return {};
}

std::string NetworkLinks::PartOfSpeech(int link) const {
    if (!Valid(link)) return {};
    const std::string& pos = Node(link).pos;
    // The networks' word categories as the classes case frames are chosen
    // by: verbs D*, adjectives K*, verbal nouns MSA.
    static const std::string kVerbs[] = {EucLiteral("上一"), EucLiteral("下一"), EucLiteral("ささ"),
                                         EucLiteral("カ変"), EucLiteral("サ変")};
    if (pos.starts_with(EucLiteral("五")) ||
        std::find(std::begin(kVerbs), std::end(kVerbs), pos) != std::end(kVerbs))
        return "DV";
    if (pos == EucLiteral("形")) return "KY";
    if (pos == EucLiteral("容")) return "KD";
    if (pos == EucLiteral("両名")) return "MSA";
    if (pos == EucLiteral("名"))
        for (const auto& [label, child] : Children(link))
            if (label == "aux")
                for (const char* light : {"し", "す", "さ", "でき"})
                    if (Node(child).sw.starts_with(EucLiteral(light))) return "MSA";
    return pos;
}

std::string NetworkLinks::Surface(int link) const {
    return Valid(link) ? Node(link).sw : std::string();
}

int NetworkLinks::WordPosition(int link) const {
    if (!Valid(link)) return 0;
    const je::NetNode& node = Node(link);
    if (node.swnum != 0) return node.swnum;
    // Nodes made from words carry the word's position from 0.
    return node.position == je::kTerminalPosition ? 0 : node.position + 1;
}

std::string NetworkLinks::UpLabel(int link) const {
    const auto parents = Parents(link);
    return parents.empty() ? std::string() : parents.front().first;
}

int NetworkLinks::Parent(int link) const {
    const auto parents = Parents(link);
    return parents.empty() ? -1 : parents.front().second;
}

std::int32_t NetworkLinks::CaseFrameReference(int link) const {
    if (!Valid(link)) return -1;
    const std::int32_t cp = Node(link).rules[kCaseRule];
    if (je::RuleFieldSet(cp)) return cp;
    // 0: no pattern of its own, the default sets by word class.
    return CasePattern(link).empty() ? 0 : 1;
}

std::string NetworkLinks::CasePattern(int link) const {
    std::string pattern;
    if (Valid(link)) je::pgetprop(area_, Node(link), "cp", pattern);
    return pattern;
}

bool NetworkLinks::MoveUnder(int modifier, int head, std::string_view label) {
    if (!Valid(modifier) || !Valid(head) || modifier == head) return false;
    je::Xnode& to = output_.links[std::size_t(head)];
    int slot = 0;
    while (slot < je::kLinkChildren && to.nodep[std::size_t(slot)] != je::kNoLink) ++slot;
    if (slot >= je::kLinkChildren) return false;
    auto found = std::find(output_.labels.begin(), output_.labels.begin() + je::kMetaLabels,
                           std::string(label));
    if (found == output_.labels.begin() + je::kMetaLabels) {
        found = std::find(output_.labels.begin(), output_.labels.begin() + je::kMetaLabels,
                          std::string());
        if (found == output_.labels.begin() + je::kMetaLabels) return false;
        *found = std::string(label.substr(0, je::kMetaLabelMax));
    }
    const auto labelByte = std::uint8_t(found - output_.labels.begin());
    je::Xnode& moved = output_.links[std::size_t(modifier)];
    if (moved.parents[0] != je::kNoLink && moved.parents[0] < count_) {
        je::Xnode& from = output_.links[moved.parents[0]];
        for (int s = 0; s < je::kLinkChildren && from.nodep[std::size_t(s)] != je::kNoLink; ++s)
            if (from.nodep[std::size_t(s)] == modifier) {
                std::copy(from.nodep.begin() + s + 1, from.nodep.end(), from.nodep.begin() + s);
                std::copy(from.arcs.begin() + s + 1, from.arcs.end(), from.arcs.begin() + s);
                from.nodep.back() = je::kNoLink, from.arcs.back() = je::kNoLink;
                if (&from == &to) --slot;
                break;
            }
    }
    to.nodep[std::size_t(slot)] = std::uint8_t(modifier);
    to.arcs[std::size_t(slot)] = labelByte;
    moved.parents[0] = std::uint8_t(head);
    moved.up[0] = labelByte;
    return true;
}
