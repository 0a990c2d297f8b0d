// The parse forest of one sentence: the packed chart turned into shared tree
// nodes with translations attached. A node stands for every tree of one chart
// item that has the same translation choice, flags and case-slot contents; its
// derivations are the ways of building it from daughter nodes. The forest owns
// its nodes and derivations; they live until it is released.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/parse/parse_node.h"
#include "ej-engine/parse/parse_scorer.h"

namespace ej {

// The rule of a fragment derivation.
inline constexpr std::uint32_t kFragmentRule = 0xFFFF;

// Nodes equal in everything the forest packs by; `NodeHash` is the bucket.
bool SameNode(const ParseNode& a, const ParseNode& b);
std::uint16_t NodeHash(const ParseNode& node);

class ParseForest {
  public:
    static constexpr std::size_t kBuckets = 4001;

    ParseForest() = default;
    ParseForest(const ParseForest&) = delete;
    ParseForest& operator=(const ParseForest&) = delete;

    // A new node copied from the template, numbered, without derivations.
    ParseNode* NewNode(const ParseNode& from);
    // A new derivation, numbered, taken from the free list when it can be.
    ParseDerivation* NewDerivation();
    void FreeDerivation(ParseDerivation* derivation);
    std::uint32_t NextId() { return nextNodeId_++; }
    // Nodes and derivations numbered so far; every id is below it.
    std::uint32_t IdCount() const { return nextNodeId_; }

    // The node list of a chart item once built; null before.
    std::vector<ParseNode*>* Cached(std::size_t cell, std::size_t item) {
        if (cell >= cachedAt_.size() || item >= cachedAt_[cell].size()) return nullptr;
        return cachedAt_[cell][item];
    }
    std::vector<ParseNode*>& Cache(std::size_t cell, std::size_t item);

    // Frees every node, derivation and cache (the sentence's parse state).
    void Release();

    std::vector<ParseNode*> heads;
    float headScoreSum = 0.0f;
    bool fragmentResult = false;

  private:
    std::deque<ParseNode> nodes_;
    std::deque<ParseDerivation> derivations_;
    std::vector<ParseDerivation*> freeDerivations_;
    // Node lists of built items, by cell and item; null before the item is built. The deque
    // keeps the lists in place while more are added.
    std::vector<std::vector<std::vector<ParseNode*>*>> cachedAt_;
    std::size_t cellsCached_ = 0;  // the cells below it may have lists
    std::deque<std::vector<ParseNode*>> cached_;
    std::uint32_t nextNodeId_ = 0;
};

}  // namespace ej
