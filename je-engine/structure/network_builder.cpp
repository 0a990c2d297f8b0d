#include "je-engine/structure/network_builder.h"

#include <algorithm>

#include "je-engine/structure/action_operands.h"
#include "je-engine/structure/network_actions.h"
#include "je-engine/structure/network_interpreter.h"

namespace je {

int NetBuilder::HeadNode() const {
    for (const NodeRegister& r : registers_.nodes)
        if (r.head == 1 && r.node >= 0) return r.node;
    return -1;
}

bool NetBuilder::mknet_cond(std::uint16_t state, int which, bool skip) {
    const NetBuilderTexts& texts = net_.BuilderTexts(state);
    std::string_view text = which == 1 ? texts.condition1 : texts.condition2;
    if (skip || text.empty()) return true;
    const bool none = text[0] == '%';
    if (none) text.remove_prefix(1);
    bool any = false;
    for (std::string_view alternative : SplitTopLevel(text, '|'))
        if (cond_text_eval(ctx_, alternative, ctx_.reuse_nodes ? kEvalReuse : kEvalReplay) != 0) {
            any = true;
            break;
        }
    return any != none;
}

bool NetBuilder::mknet_setpar(std::uint16_t state) {
    for (std::string_view command : net_.BuilderTexts(state).actions)
        if (action_execute(ctx_, command) != 1) return false;
    return true;
}

int NetBuilder::mknet_walk(std::span<const std::uint16_t> path, const WalkRequest& request,
                           std::string& result) {
    tree_.Clear(area_);
    registers_.Clear();
    stack_.clear();
    stack_.reserve(kBuilderPushDepth);
    root_ = -1;
    ctx_ = ActionContext{};
    ctx_.area = &area_;
    ctx_.tree = &tree_;
    ctx_.registers = &registers_;
    ctx_.words = words_;
    ctx_.result = &result;
    const auto& states = net_.States();
    for (std::size_t i = 0; i < path.size() && path[i] != kPathEnd; ++i) {
        const std::uint16_t id = path[i];
        if (id >= states.size()) return 0;
        const NetState& s = states[id];
        const int at = int(i);
        ctx_.reuse_nodes = false;
        switch (s.type) {
            case kNetSurfaceTest:
            case kNetPosTest:
            case kNetJump:
                if (!mknet_cond(id, 1, request.skip_conditions) || !mknet_setpar(id)) return at;
                if (s.type != kNetJump && s.consume == 't') ++ctx_.position;
                break;
            case kNetPush:
                if (!mknet_cond(id, 1, request.skip_conditions)) return at;
                if (int(stack_.size()) > kBuilderPushDepth - 2) return -1;
                stack_.push_back({id, std::move(registers_)});
                registers_.Clear();
                ctx_.caller = &stack_.back().registers;
                break;
            case kNetPop: {
                if (!mknet_cond(id, 1, request.skip_conditions) || !mknet_setpar(id)) return at;
                const int head = HeadNode();
                if (!stack_.empty()) {
                    // Back in the caller: its push state's actions see the
                    // constituent's head as the current node.
                    const std::uint16_t push = stack_.back().state;
                    registers_ = std::move(stack_.back().registers);
                    stack_.pop_back();
                    ctx_.caller = stack_.empty() ? nullptr : &stack_.back().registers;
                    ctx_.current_node = head;
                    ctx_.reuse_nodes = true;
                    if (!mknet_cond(push, 2, request.skip_conditions) || !mknet_setpar(push))
                        return at;
                    break;
                }
                if (!request.segment && ctx_.position < int(words_.size()) - 1) return at;
                if (head >= 0) {
                    tree_.Node(head).root = true;
                    root_ = head;
                    mknet_loop_cut(head);
                }
                return kWalkAccepted;
            }
            default:
                return 0;
        }
    }
    return 0;
}

int NetBuilder::mknet_loop_cut(int node) {
    visited_.assign(std::size_t(kTreeNodes), false);
    return CutLoops(node);
}

int NetBuilder::CutLoops(int node) {
    if (visited_[std::size_t(node)]) return -1;
    visited_[std::size_t(node)] = true;
    auto& children = tree_.Node(node).children;
    for (std::size_t c = 0; c < children.size();) {
        const int child = children[c].node;
        if (CutLoops(child) == -1) {
            auto& parents = tree_.Node(child).parents;
            parents.erase(std::remove_if(parents.begin(), parents.end(),
                                         [&](const TreeArc& a) { return a.node == node; }),
                          parents.end());
            children.erase(children.begin() + std::ptrdiff_t(c));
        } else {
            ++c;
        }
    }
    return 1;
}

}  // namespace je
