/*
 * Packs and stores the shared nodes of the parse forest. `NodeHash` picks a bucket and `SameNode`
 * decides whether two nodes are equal, so a field or text tail that `SameNode` ignores must not
 * reach the hash. `ParseForest` hands out nodes, derivations and node lists from deques, whose
 * growth at the end leaves earlier pointers valid until `Release` drops them together. Nodes and
 * derivations draw their ids from one counter.
 */
#include "ej-engine/parse/parse_forest.h"

#include <algorithm>
#include <cmath>

namespace ej {

namespace {

// Two nodes without a translation match, one with and one without do not; keys are compared when
// both have an entry.
bool SameTranslation(const Paraphrase_EX& a, const Paraphrase_EX& b) {
    const bool aNone = a.GetEntry().IsNull();
    const bool bNone = b.GetEntry().IsNull();
    if (aNone || bNone) return aNone == bNone;
    return a.key() == b.key() && IsSameEntryOf(a.GetEntry(), b.GetEntry());
}

// The two texts up to their ends (a NUL or the full size), read in place:
// this runs for every node the forest packs.
bool SameText(const std::array<char, CaseSlot::kTextSize>& a,
              const std::array<char, CaseSlot::kTextSize>& b) {
    for (std::size_t k = 0; k < CaseSlot::kTextSize; ++k) {
        if (a[k] != b[k]) return false;
        // Bytes after the NUL are not compared, so leftovers there cannot keep equal texts apart.
        if (a[k] == '\0') return true;
    }
    return true;
}

bool SameSlot(const CaseSlot& a, const CaseSlot& b) {
    // The cheap fields go first to reject most unequal pairs early; flag bits outside `kFlagMask`
    // do not count.
    if (((a.flags ^ b.flags) & CaseSlot::kFlagMask) != 0 || a.codes[0] != b.codes[0] ||
        a.texts[0][0] != b.texts[0][0]) {
        return false;
    }
    // Most slots are empty: no code and no text.
    if (a.codes[0] == 0 && a.texts[0][0] == '\0') return true;
    for (int i = 0; i < CaseSlot::kMaxCodes; ++i) {
        if (a.codes[i] != b.codes[i]) return false;
        if (a.codes[i] == 0) break;
    }
    for (std::size_t i = 0; i < a.texts.size(); ++i) {
        if (!SameText(a.texts[i], b.texts[i])) return false;
        if (a.texts[i][0] == '\0') break;
    }
    return true;
}

}  // namespace

// Category, features and span are not compared, so the caller must only offer nodes of the same
// chart item.
bool SameNode(const ParseNode& a, const ParseNode& b) {
    if (a.flags != b.flags || a.distanceMark != b.distanceMark ||
        a.distanceValue != b.distanceValue || a.tokens != b.tokens ||
        !SameTranslation(a.translation, b.translation)) {
        return false;
    }
    for (std::size_t i = 0; i < a.caseSlots.size(); ++i) {
        if (!SameSlot(a.caseSlots[i], b.caseSlots[i])) return false;
    }
    return true;
}

// The translation is left out, so nodes that differ in it alone share a bucket. Mark 2, flags 1,
// value 1.5 and 3 tokens give trunc(8 + 7.5) + 21 = 36; a first slot code of 5 then adds 5 x 1.
std::uint16_t NodeHash(const ParseNode& node) {
    auto h = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(
        static_cast<float>(node.distanceMark * 3 + node.flags * 2) + node.distanceValue * 5.0f)));
    h += node.tokens * 7u;
    std::uint32_t weight = 1;
    auto add = [&](std::int32_t value) {
        h += static_cast<std::uint32_t>(value) * weight;
        // Weights run 1 to 9 and start over, carrying on across slots, so the order of codes and
        // characters affects the hash.
        weight = weight == 9 ? 1 : weight + 1;
    };
    for (const CaseSlot& slot : node.caseSlots) {
        for (int i = 0; i < CaseSlot::kMaxCodes && slot.codes[i] != 0; ++i) add(slot.codes[i]);
        for (const auto& text : slot.texts) {
            for (std::size_t k = 0; k < text.size() && text[k] != '\0'; ++k) {
                add(static_cast<signed char>(text[k]));
            }
            if (text[0] == '\0') break;
        }
    }
    return static_cast<std::uint16_t>(h % ParseForest::kBuckets);
}

ParseNode* ParseForest::NewNode(const ParseNode& from) {
    ParseNode& node = nodes_.emplace_back(from);
    node.derivations = nullptr;
    node.treeCount = 0.0f;
    node.id = NextId();
    return &node;
}

ParseDerivation* ParseForest::NewDerivation() {
    ParseDerivation* derivation;
    if (freeDerivations_.empty()) {
        derivation = &derivations_.emplace_back();
    } else {
        derivation = freeDerivations_.back();
        freeDerivations_.pop_back();
        *derivation = ParseDerivation();
    }
    // A reused derivation gets a fresh id too, so ids are not given twice before `Release`.
    derivation->id = NextId();
    return derivation;
}

// Nothing is unlinked here: no node may still point to the derivation, and freeing it twice would
// hand it out twice.
void ParseForest::FreeDerivation(ParseDerivation* derivation) {
    freeDerivations_.push_back(derivation);
}

std::vector<ParseNode*>& ParseForest::Cache(std::size_t cell, std::size_t item) {
    if (cell >= cachedAt_.size()) cachedAt_.resize(cell + 1);
    cellsCached_ = std::max(cellsCached_, cell + 1);
    std::vector<std::vector<ParseNode*>*>& lists = cachedAt_[cell];
    if (item >= lists.size()) lists.resize(item + 1, nullptr);
    if (!lists[item]) lists[item] = &cached_.emplace_back();
    return *lists[item];
}

void ParseForest::Release() {
    heads.clear();
    headScoreSum = 0.0f;
    fragmentResult = false;
    // The lists of places are kept for the next sentence, emptied.
    for (std::size_t cell = 0; cell < cellsCached_; ++cell) cachedAt_[cell].clear();
    cellsCached_ = 0;
    cached_.clear();
    freeDerivations_.clear();
    derivations_.clear();
    nodes_.clear();
    nextNodeId_ = 0;
}

}  // namespace ej
