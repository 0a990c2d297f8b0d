// Pairs held in memory and indexed by keyword, for the tests of the similar
// search and the incremental scan.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "je-engine/tm/tm_similarity.h"

namespace je {

// Serves copies of a fixed list of pairs, in which an entry number is simply an index. The
// constructor extracts the keywords of each source and appends its number to their posting lists,
// so postings come out in entry order. An unknown keyword returns false and leaves the caller's
// list alone. Entry numbers are not range-checked; callers must stay from 0 to entryCount() - 1.
class TmPairsSource : public TmSimilarSource {
  public:
    explicit TmPairsSource(std::vector<TmPair> pairs, int keywordMode = 0)
        : pairs_(std::move(pairs)) {
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(pairs_.size()); ++i)
            for (const std::string& keyword : tm2_extract_keywords(pairs_[i].source, keywordMode))
                postings_[keyword].push_back(i);
    }
    std::int32_t entryCount() override { return static_cast<std::int32_t>(pairs_.size()); }
    bool Postings(const std::string& keyword, std::vector<std::int32_t>& entries) override {
        const auto found = postings_.find(keyword);
        if (found == postings_.end()) return false;
        entries = found->second;
        return true;
    }
    std::size_t sourceLength(std::int32_t entry) override { return pairs_[entry].source.size(); }
    TmPair Record(std::int32_t entry) override { return pairs_[entry]; }
    // Source and target must both match, so any pair returned by Record is held.
    bool Holds(const TmPair& pair) override {
        return std::any_of(pairs_.begin(), pairs_.end(), [&](const TmPair& p) {
            return p.source == pair.source && p.target == pair.target;
        });
    }

  private:
    std::vector<TmPair> pairs_;
    std::unordered_map<std::string, std::vector<std::int32_t>> postings_;
};

}  // namespace je
