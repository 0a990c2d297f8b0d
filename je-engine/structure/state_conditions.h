// The compiled conditions of network states: a tree of connectives and terms
// in the network text pool whose feature tests lie in the condition pool,
// evaluated at a word position with the results of feature tests remembered
// per position for the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/structure/local_variables.h"

namespace je {

class ConnectionNetwork;
struct NetWord;

// Feature names by index; sw and pos are 0 and 1.
std::span<const char* const> NetFeatureNames();
// The index of a feature name, -1 when unknown.
int NetFeatureIndex(std::string_view name);

inline constexpr int kCondCacheBuckets = 2048;
inline constexpr int kCondCacheRecords = 2000;
inline constexpr int kCondCachePositions = 96;

class StateConditions {
  public:
    explicit StateConditions(const ConnectionNetwork& net) : net_(net) {}

    // A new run over a word list (category codes per word); empties the cache.
    void Reset(std::span<const NetWord> words, std::span<const std::int16_t> sw_codes,
               std::span<const std::int16_t> pos_codes, int end);
    // The variables that terms of kinds 11 and 12 bind, with the current scope.
    void AttachVariables(LocalVariables* variables, LvarScope* scope) {
        variables_ = variables;
        scope_ = scope;
    }
    // The condition of a state at a position; a malformed condition is false.
    bool cond_eval_state(std::uint16_t state, int position);
    // Feature tests evaluated, not answered from the cache.
    long Evaluations() const { return evaluations_; }

  private:
    struct CacheRecord {
        std::int32_t key;
        std::int32_t next;
        std::uint64_t known[2];
        std::uint64_t value[2];
    };
    bool EvalNode(std::string_view tree, std::size_t at, int position, int depth);
    bool EvalTerm(std::string_view tree, std::size_t at, int position);
    bool EvalFeature(std::size_t record, int position);
    int CacheGet(std::size_t key, int position) const;
    void CachePut(std::size_t key, int position, bool result);

    const ConnectionNetwork& net_;
    std::span<const NetWord> words_;
    std::span<const std::int16_t> sw_, pos_;
    int end_ = 0;
    std::vector<std::int32_t> heads_;
    std::vector<CacheRecord> records_;
    long evaluations_ = 0;
    int nodes_left_ = 0;
    LocalVariables* variables_ = nullptr;
    LvarScope* scope_ = nullptr;
};

}  // namespace je
