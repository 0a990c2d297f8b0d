#include "je-engine/structure/action_context.h"

namespace je {

NodeReference ParseReference(std::string_view text) {
    NodeReference ref;
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        ref.has_feature = true;
        ref.feature = std::string(text.substr(dot + 1));
        text = text.substr(0, dot);
    }
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        ref.bind = std::string(text.substr(colon + 1));
        text = text.substr(0, colon);
    }
    const std::size_t underscore = text.find('_');
    ref.name = RegisterName(text.substr(0, underscore));
    if (underscore == std::string_view::npos) return ref;
    std::string_view path = text.substr(underscore + 1);
    if (!path.empty() && path[0] == '>') {
        ref.repeat = true;
        path.remove_prefix(1);
        if (!path.empty() && path[0] == '_') path.remove_prefix(1);
    }
    for (std::string_view segment : SplitTopLevel(path, '_')) ref.path.emplace_back(segment);
    return ref;
}

Resolution ResolvePath(const ActionContext& ctx, const NodeReference& ref, int start) {
    int node = start;
    if (node < 0 || node >= ctx.tree->Count()) return {Resolved::kUnresolved, -1};
    auto walk = [&](int from) {
        for (const std::string& segment : ref.path) {
            from = ctx.tree->Child(from, segment);
            if (from < 0) return -1;
        }
        return from;
    };
    if (!ref.repeat) {
        node = walk(node);
        return node < 0 ? Resolution{Resolved::kUnresolved, -1} : Resolution{Resolved::kNode, node};
    }
    if (ref.path.empty()) return {Resolved::kNode, node};
    // Bounded by the node count: a damaged tree with a cycle stops too.
    for (int steps = 0; steps < kTreeNodes; ++steps) {
        const int next = walk(node);
        if (next < 0) break;
        node = next;
    }
    return {Resolved::kNode, node};
}

Resolution Resolve(const ActionContext& ctx, const NodeReference& ref, const Registers* registers) {
    const NodeRegister* r = (registers ? registers : ctx.registers)->FindNode(ref.name);
    if (!r) return {Resolved::kNoRegister, -1};
    return ResolvePath(ctx, ref, r->node);
}

std::vector<int> FollowLabel(const ActionContext& ctx, int node, std::string_view label) {
    std::vector<int> nodes{node};
    if (label.empty()) return nodes;
    for (int steps = 0; steps < kTreeNodes; ++steps) {
        node = ctx.tree->Child(node, label);
        if (node < 0) break;
        nodes.push_back(node);
    }
    return nodes;
}

bool QuotedLiteral(std::string_view text, std::string& out) {
    if (text.empty() || text[0] != '"') return false;
    const std::size_t close = text.find('"', 1);
    out = std::string(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
    return true;
}

std::vector<std::string_view> SplitTopLevel(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == separator && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace je
