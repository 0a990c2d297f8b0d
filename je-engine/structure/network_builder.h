// The network builder: replays an accepted path of the rule-network
// interpreter, checks each state's builder conditions and runs its action
// commands, so that the path becomes a parse tree. Registers are local to a
// constituent: a push saves them, a pop restores them and the caller's
// actions at the push state then see the finished constituent's head as the
// builder's current node.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "je-engine/structure/action_context.h"
#include "je-engine/structure/connection_networks.h"
#include "je-engine/structure/network_build.h"

namespace je {

inline constexpr int kBuilderPushDepth = 100;
inline constexpr int kWalkAccepted = -2;
// Bit 0 of the walk's flag word: a command met a full child list.
inline constexpr unsigned kWalkChildListFull = 0x01;

struct WalkRequest {
    bool skip_conditions = false;  // every builder condition holds
    bool segment = false;          // the path need not cover the words
    int build = 0;                 // 1: the later analysis stages too
};

class NetBuilder {
  public:
    NetBuilder(const ConnectionNetwork& net, PropArea& area) : net_(net), area_(area) {}
    ~NetBuilder() { tree_.Clear(area_); }
    NetBuilder(const NetBuilder&) = delete;
    NetBuilder& operator=(const NetBuilder&) = delete;

    // The words of the run as node records, the end record included.
    void SetWords(std::span<const NetNode> words) { words_ = words; }
    // Where a walk with build 1 lays out its tree, and the stages it runs
    // on that bank.
    void SetStages(NetworkOutput* bank, NetBuildStages stages) {
        bank_ = bank;
        stages_ = std::move(stages);
    }

    // The path ends with kPathEnd. kWalkAccepted (-2) when the path was
    // built; the path index of the state that failed; -1 at the 100th push;
    // 0 at a state of an unknown kind, and whenever the walk ends with a
    // bit of its flag word set. With build 1 an accepted tree goes into the
    // stages' bank and through the parse and transfer stages: -2 when both
    // hold, -1 otherwise (and without a bank).
    int mknet_walk(std::span<const std::uint16_t> path, const WalkRequest& request,
                   std::string& result);
    // A state's builder condition (1 first, 2 second): alternatives joined by
    // '|', any of which holds; after a leading '%', none may hold.
    bool mknet_cond(std::uint16_t state, int which, bool skip);
    bool mknet_setpar(std::uint16_t state);
    // Cuts every arc that leads back to a node already visited from `node`.
    int mknet_loop_cut(int node);

    const ParseTree& Tree() const { return tree_; }
    // The root node of the last built tree, -1 when none.
    int Root() const { return root_; }
    // A j() command of the last walk asked for no further paths.
    bool ResultStop() const { return ctx_.result_stop; }
    // The words the last full-parse walk consumed before it ended.
    int LargestPathCount() const { return largest_path_count_; }
    unsigned FlagWord() const { return ctx_.failed ? kWalkChildListFull : 0u; }

  private:
    struct PushEntry {
        std::uint16_t state;
        Registers registers;
    };
    int HeadNode() const;
    int Walk(std::span<const std::uint16_t> path, const WalkRequest& request);
    int LaterStages();

    const ConnectionNetwork& net_;
    PropArea& area_;
    std::span<const NetNode> words_;
    ParseTree tree_;
    Registers registers_;
    std::vector<PushEntry> stack_;
    std::vector<PathName> path_names_;
    ActionContext ctx_;
    NetworkOutput* bank_ = nullptr;
    NetBuildStages stages_;
    int root_ = -1;
    int largest_path_count_ = 0;
};

}  // namespace je
