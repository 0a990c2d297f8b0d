// Test helpers: a property area, hand-built target trees and rules written
// in a small text notation.
//
// Pattern notation, tokens separated by blanks: "(" and ")" open and close a
// child group; an element is [node mode][arc mode ':']label'='name['#'cond],
// with '_' as the label of the pattern root, e.g. "_=1 ( obj=2#1 ?det=3 )".
#pragma once

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/transfer_state.h"

namespace je::transfer_test {

inline Pattern ParsePattern(const std::string& text) {
    Pattern p;
    std::istringstream in(text);
    std::string token;
    int i = 0;
    while (in >> token && i < kPatternElements - 1) {
        PatternElement& e = p[std::size_t(i++)];
        if (token == "(" || token == ")") {
            e.label = token;
            continue;
        }
        if (token[0] == '?' || token[0] == '!' || token[0] == '&' || token[0] == '+') {
            e.nodeMode = token[0];
            token.erase(0, 1);
        }
        if (token.size() > 2 && token[1] == ':') {
            e.arcMode = token[0];
            token.erase(0, 2);
        }
        const std::size_t hash = token.find('#');
        if (hash != std::string::npos) {
            e.condition = std::int16_t(std::atoi(token.c_str() + hash + 1) % kPatternElements);
            token.resize(hash);
        }
        const std::size_t eq = token.find('=');
        e.label = token.substr(0, eq);
        if (e.label == "_") e.label = " ";
        e.name = token.substr(eq + 1);
    }
    return p;
}

inline int Position(const Pattern& p, const std::string& name) {
    for (int i = 0; i < kPatternElements && !p[std::size_t(i)].Empty(); ++i)
        if (!p[std::size_t(i)].Opens() && !p[std::size_t(i)].Closes() &&
            p[std::size_t(i)].name == name)
            return i;
    return -1;
}

// The variable of the element whose group holds element i ("" for the root).
inline std::string ParentName(const Pattern& p, int i) {
    int depth = 0;
    for (int j = i - 1; j >= 0; --j) {
        if (p[std::size_t(j)].Closes()) ++depth;
        if (p[std::size_t(j)].Opens() && depth-- == 0)
            return j > 0 ? p[std::size_t(j - 1)].name : "";
    }
    return "";
}

// A rule with the target positions of both patterns filled in, as the rule
// compiler gives them: a variable under another parent in the target counts
// as new there (it is connected again) and as gone in the source (its arc is cut).
inline TransferRule MakeRule(const std::string& source, const std::string& target = "",
                             const std::vector<std::string>& conditions = {},
                             const std::string& action = "") {
    TransferRule r;
    r.name = "test";
    r.source = ParsePattern(source);
    r.target = ParsePattern(target.empty() ? source : target);
    auto moved = [&](const std::string& name) {
        const int s = Position(r.source, name), t = Position(r.target, name);
        return s >= 0 && t >= 0 && ParentName(r.source, s) != ParentName(r.target, t);
    };
    for (auto& e : r.source)
        if (!e.Empty() && !e.Opens() && !e.Closes())
            e.target = std::int16_t(moved(e.name) ? -1 : Position(r.target, e.name));
    for (auto& e : r.target)
        if (!e.Empty() && !e.Opens() && !e.Closes())
            e.target = std::int16_t(moved(e.name) ? -1 : Position(r.source, e.name));
    for (std::size_t i = 0; i < conditions.size() && i < r.conditions.size(); ++i) {
        const std::string& c = conditions[i];
        if (c.starts_with("$:")) {
            r.conditions[i] = {"$", c.substr(2)};
        } else {
            r.conditions[i] = {"c", c};
        }
    }
    r.action = action;
    return r;
}

// A state over a fresh property area, with tree-building helpers on the
// working tree; Snap() copies it into the snapshot.
class TreeFixture {
  public:
    TreeFixture() : area_(std::make_unique<PropArea>()), state_(*area_) { prop_area_reset(*area_); }
    TransferState& State() { return state_; }
    PropArea& Area() { return *area_; }
    TargetTree& Tree() { return state_.tree; }

    int Node(const std::string& sw, const std::string& pos = "n", int swnum = 0) {
        const int n = tndgene(state_.tree);
        NodeFeatures& f = state_.Work(n);
        f.sw = sw;
        f.pos = pos;
        f.swnum = std::uint8_t(swnum);
        f.swcnt = 1;
        return n;
    }
    int Top(const std::string& sw, const std::string& pos = "v", int swnum = 0) {
        const int n = Node(sw, pos, swnum);
        state_.tree.work.tnode[std::size_t(n)].top = 1;
        return n;
    }
    int Child(int parent, const std::string& label, const std::string& sw,
              const std::string& pos = "n", int swnum = 0) {
        const int n = Node(sw, pos, swnum);
        Connect(parent, n, label);
        return n;
    }
    void Connect(int parent, int child, const std::string& label) {
        tconnode(state_.tree, parent, child, arc_label_index(state_.tree.work, label));
    }
    void Prop(int node, const char* name, const char* value) {
        prop_update(*area_, &state_.Work(node).props, name, value, kPropReplace);
    }
    std::string PropOf(int node, const char* name) {
        std::string v;
        return prop_get(*area_, state_.Work(node).props, name, v) == 0 ? v : "none";
    }
    void Snap() { tree_snapshot_take(state_.tree, *area_); }
    // The label names of a working-tree node's arcs, "-" for a deleted arc.
    std::string Arcs(int node) {
        const Xnode& x = state_.tree.work.tnode[std::size_t(node)];
        std::string out;
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (!out.empty()) out += ' ';
            if (x.arcf[std::size_t(k)] == kDeletedArc)
                out += '-';
            else
                out += std::string(state_.tree.work.LabelName(x.arcf[std::size_t(k)])) + ":" +
                       std::to_string(x.nodep[std::size_t(k)]);
        }
        return out;
    }
    void Use(const TransferRule& rule, CompiledConditions* compiled = nullptr) {
        rule_ = rule;
        transfer_rule_setup(state_, rule_, compiled);
    }
    int Var(const std::string& name) { return var_node(state_.tree, name); }

  private:
    std::unique_ptr<PropArea> area_;
    TransferState state_;
    TransferRule rule_;
};

}  // namespace je::transfer_test
