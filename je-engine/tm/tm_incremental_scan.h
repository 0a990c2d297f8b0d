// The incremental search: stored sources that hold a text approximately,
// scanned entry by entry while the caller's window stays responsive (one
// pending message is dispatched after each entry that does not match); a
// stop request clears the busy flag and ends the scan where it stands.
#pragma once

#include <cstdint>
#include <string>

#include "je-engine/tm/tm_similarity.h"

namespace je {

// 1 when a scan already runs, else sets the flag and gives 0.
int tm2_find_busy_set();
// 1 when no scan runs, else clears the flag (the scan stops) and gives 0.
int tm2_find_busy_clear();

struct TmScanResult {
    bool found = false;
    std::int32_t position = 0;  // where the scan stopped (the hit, or where to resume)
    TmSimilarResult hit;        // spans of the matched bytes
};

// From `position` on: the first live pair whose source holds the query with
// a part-of-sentence score reaching the threshold.
TmScanResult tm_incremental_scan(TmSimilarSource& source, const std::string& query, int threshold,
                                 std::int32_t position);

}  // namespace je
