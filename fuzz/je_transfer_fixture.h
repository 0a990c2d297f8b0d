// A small target tree with bound variables 1 to 3 for the transfer fuzz
// targets.
#pragma once

#include <memory>

#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/transfer_state.h"

// Builds one fixed chain of three target nodes at construction and hands out the state that owns
// it, so a caller can evaluate conditions without any set-up. Nodes are generated and joined
// first, then node 0 is marked top, the snapshot is taken and the three variables are bound to
// nodes 0 to 2. Changes made through State() stay for later calls on the same object.
class TransferFuzzTree {
  public:
    TransferFuzzTree()
        : area_(std::make_unique<PropArea>()), state_(std::make_unique<je::TransferState>(*area_)) {
        prop_area_reset(*area_);
        je::TargetTree& t = state_->tree;
        const char* words[] = {"kau", "hon", "sono"};
        const char* pos[] = {"v", "n", "d"};
        for (int i = 0; i < 3; ++i) {
            const int n = je::tndgene(t);
            je::NodeFeatures& f = state_->Work(n);
            f.sw = words[i];
            f.pos = pos[i];
            f.swnum = std::uint8_t(i + 1);
            f.swcnt = 1;
            f.number = i == 0 ? "d" : "s";
            f.tw =
                "word\tn,x\x01+g\x02"
                "c\n";
            prop_update(*area_, &f.props, "sem", i == 1 ? "hum anim" : "abs", kPropReplace);
            if (i > 0)
                je::tconnode(t, i - 1, n, je::arc_label_index(t.work, i == 1 ? "obj" : "det"));
        }
        t.work.tnode[0].top = 1;
        je::tree_snapshot_take(t, *area_);
        je::var_bind(t, 0, "1", 'n', 0, -1, -1, 0);
        je::var_bind(t, 1, "2", 'n', 1, 0, 0, 0);
        je::var_bind(t, 2, "3", 'n', 2, 1, 0, 0);
        state_->services.sentenceWords = {"kyou", "hon"};
    }
    je::TransferState& State() { return *state_; }

  private:
    // Must stay declared before state_, which is built from *area_; it is also destroyed after it.
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<je::TransferState> state_;
};
