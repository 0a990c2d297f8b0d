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

#include "je-engine/structure/action_context.h"
#include "je-engine/structure/local_variables.h"

namespace je {

class ConnectionNetwork;
struct NetWord;

// Feature names by index; sw and pos are 0 and 1.
std::span<const char* const> NetFeatureNames();
// The index of a feature name, -1 when unknown.
int NetFeatureIndex(std::string_view name);

// The number and gender convention of both condition languages: "d" and
// "(d)" are unspecified and agree with anything (true); a right side
// "(d;A)B" supplies A for an unspecified left value and leaves B to compare
// (false, with both sides rewritten).
bool AgreementUnspecified(std::string& left, std::string& right);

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
    // The word records behind the words, for features other than the surface
    // and the part of speech; without them those features have no value.
    void AttachWordRecords(PropArea* area, std::span<const NetNode> records) {
        area_ = area;
        records_of_words_ = records;
    }
    // The condition of a state at a position; a malformed condition is false.
    bool cond_eval_state(std::uint16_t state, int position);
    // Feature tests evaluated, not answered from the cache.
    long Evaluations() const { return evaluations_; }
    // The search positions of kind-0 terms that went against their outcome:
    // one past the word found, and the end record when none was.
    int FurthestFound() const { return found_; }
    int FurthestNone() const { return none_; }
    void ClearFurthest() { found_ = none_ = 0; }

    static bool cond_compare_codes(int kind, int a, int b);
    // Kinds 1-6 of two texts; mode 2 compares the first bytes' bits. number
    // and gender (features 4 and 5) treat "d" as unspecified.
    static bool cond_compare_texts(int left_feature, std::string left, std::string right, int kind,
                                   int mode);

  private:
    struct CacheRecord {
        std::int32_t key;
        std::int32_t next;
        std::uint64_t known[2];
        std::uint64_t value[2];
    };
    struct Operand {
        bool has = false;
        std::string text;
        std::int16_t sw = -1, pos = -1;
        int feature = -1;
    };
    bool EvalNode(std::string_view tree, std::size_t at, int position, int depth, bool quantified);
    bool EvalTerm(std::string_view tree, std::size_t at, int position, int depth);
    bool EvalFeature(std::size_t record, int position, bool quantified);
    bool Feature(std::size_t record, int position, bool quantified);
    bool FetchOperand(std::string_view pool, std::size_t at, bool value_part, int position,
                      bool quantified, Operand& op, std::size_t& next);
    bool WordFeature(int w, int feature, bool quantified, std::string& out) const;
    ActionContext WordContext(int position) const;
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
    PropArea* area_ = nullptr;
    std::span<const NetNode> records_of_words_;
    bool no_cache_ = false;
    int found_ = 0, none_ = 0;
    int searched_ = -1;  // the last kind-0 term's search position
    bool search_found_ = false;
};

}  // namespace je
