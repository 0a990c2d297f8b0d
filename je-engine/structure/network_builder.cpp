/*
 * Replays a state path against the rule network: each state's condition is tested, then its
 * commands run on an action context that points at the tree, the registers and the words.
 * mknet_walk resets that shared state, Walk follows the path, and LaterStages takes an accepted
 * tree through the bank when build is 1. A push sets the registers aside and the matching pop
 * brings them back, which keeps each constituent's registers apart.
 */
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
    // "a|b" holds at the first alternative that evaluates to nonzero; "%a|b" holds when both give
    // 0.
    bool any = false;
    for (std::string_view alternative : SplitTopLevel(text, '|'))
        if (cond_text_eval(ctx_, alternative, ctx_.reuse_nodes ? kEvalReuse : kEvalReplay) != 0) {
            any = true;
            break;
        }
    return any != none;
}

bool NetBuilder::mknet_setpar(std::uint16_t state) {
    // Stops at the first command that does not return 1; what the earlier commands did is not
    // undone here.
    for (std::string_view command : net_.BuilderTexts(state).actions)
        if (action_execute(ctx_, command) != 1) return false;
    return true;
}

int NetBuilder::mknet_walk(std::span<const std::uint16_t> path, const WalkRequest& request,
                           std::string& result) {
    tree_.Clear(area_);
    registers_.Clear();
    stack_.clear();
    // Room for the full depth, so a push does not move the saved registers that ctx_.caller points
    // at.
    stack_.reserve(kBuilderPushDepth);
    path_names_.clear();
    root_ = -1;
    largest_path_count_ = 0;
    ctx_ = ActionContext{};
    ctx_.area = &area_;
    ctx_.tree = &tree_;
    ctx_.registers = &registers_;
    ctx_.words = words_;
    ctx_.result = &result;
    ctx_.path_names = &path_names_;
    int r = Walk(path, request);
    if (r == kWalkAccepted && request.build == 1) r = LaterStages();
    // A raised flag overrides any result, even that of later stages which have already run.
    return FlagWord() != 0 ? 0 : r;
}

int NetBuilder::Walk(std::span<const std::uint16_t> path, const WalkRequest& request) {
    const auto& states = net_.States();
    int consumed = 0;
    for (std::size_t i = 0; i < path.size() && path[i] != kPathEnd; ++i) {
        const std::uint16_t id = path[i];
        if (id >= states.size()) return 0;
        const NetState& s = states[id];
        const int at = int(i);
        // Raised further down just for a push state's second condition and actions; the next state
        // starts with it lowered.
        ctx_.reuse_nodes = false;
        switch (s.type) {
            case kNetSurfaceTest:
            case kNetPosTest:
            case kNetJump:
                if (!mknet_cond(id, 1, request.skip_conditions) || !mknet_setpar(id)) return at;
                if (s.type != kNetJump && s.consume == 't') {
                    ++ctx_.position;
                    if (!request.segment)
                        largest_path_count_ = std::max(largest_path_count_, ++consumed);
                }
                break;
            case kNetPush:
                if (!mknet_cond(id, 1, request.skip_conditions)) return at;
                // With 98 entries a push still goes through; with 99 it does not.
                if (int(stack_.size()) > kBuilderPushDepth - 2) return -1;
                // The push state's own actions wait for the matching pop; here just its first
                // condition is tested.
                stack_.push_back({id, std::move(registers_)});
                registers_.Clear();
                ctx_.caller = &stack_.back().registers;
                break;
            case kNetPop: {
                if (!mknet_cond(id, 1, request.skip_conditions) || !mknet_setpar(id)) return at;
                // Read before the caller's registers come back, because the head is marked in the
                // constituent's own set. It is -1 when no register is marked.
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
                // The words include the end record, so 5 records hold 4 words and the position
                // must have reached 4.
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

int NetBuilder::LaterStages() {
    if (!bank_) return -1;
    network_output_from_tree(area_, tree_, *bank_);
    mknet_build(area_, *bank_, stages_);
    if (stages_.dependency_parse && stages_.dependency_parse() < 0) return -1;
    if (stages_.keep_bank && !stages_.keep_bank()) return -1;
    const int pretransfer = stages_.pretransfer ? stages_.pretransfer() : 1;
    const int transfer = pretransfer > 0 ? (stages_.transfer ? stages_.transfer() : 1) : 0;
    // Runs whether or not the two transfer stages held, but not when an earlier stage has already
    // returned.
    if (stages_.restore_bank) stages_.restore_bank();
    return pretransfer > 0 && transfer > 0 ? kWalkAccepted : -1;
}

int NetBuilder::mknet_loop_cut(int node) {
    std::vector<bool> visited(std::size_t(kTreeNodes), false);
    auto children = [&](int n) { return int(tree_.Node(n).children.size()); };
    auto child = [&](int n, int c) { return int(tree_.Node(n).children[std::size_t(c)].node); };
    auto cut = [&](int n, int c) {
        auto& children = tree_.Node(n).children;
        auto& parents = tree_.Node(children[std::size_t(c)].node).parents;
        // The child's side goes first: once the arc is erased from children, index c names the
        // next child or none.
        parents.erase(std::remove_if(parents.begin(), parents.end(),
                                     [&](const TreeArc& a) { return a.node == n; }),
                      parents.end());
        children.erase(children.begin() + std::ptrdiff_t(c));
    };
    return cut_loops_below(node, visited, children, child, cut);
}

}  // namespace je
