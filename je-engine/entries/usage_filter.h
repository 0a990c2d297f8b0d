// The target-word lines of a source word that carry the wanted usage marks,
// from the analysis records of that word: the record's own target text and
// the plain translations of its target-word records, ordered by mark.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace je {

struct UsageRecord {
    std::string word;
    std::string reading;
    std::string targetText;  // lines ended by line feeds
    // The three target-word records the record points to (empty: none).
    std::array<std::string, 3> targetRecords;
};

// Record choice: 1 the last record without "c" or "t" marks, 2 the last one
// with them (both may be set, the unmarked one first). Mark flags as
// line_has_marks. Collection stops silently when a line would not fit the
// buffer (its length + 1 reaching `bufferSize`) or `indexLimit` lines are
// held. Lines whose category equals the filter come first.
std::vector<std::string> usage_filter_collect(int recordChoice, int markFlags,
                                              const std::string& word, const std::string& reading,
                                              const std::optional<std::string>& category,
                                              const std::vector<UsageRecord>& records,
                                              std::size_t bufferSize, std::size_t indexLimit);

// Whether any plain translation of a target-word record has a "c" or "t" mark.
bool record_words_have_ct_mark(const std::string& record);

}  // namespace je
