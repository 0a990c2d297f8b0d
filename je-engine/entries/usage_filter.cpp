/*
 * Picks at most two records of one word and reading and returns those of their lines that pass the
 * mark flags. A first pass remembers the last marked and the last unmarked match; a second feeds
 * their text and picked translations through one shared collector. The limits act during
 * collection, so the sorting and the category preference at the end see only lines that were kept.
 */
#include "je-engine/entries/usage_filter.h"

#include <algorithm>

#include "je-engine/entries/show_items.h"
#include "je-engine/transfer-rules/target_word_picking.h"

namespace je {
namespace {

constexpr std::size_t kRecordWords = 100;

// The category of a target line: after its first TAB, up to 0x01, 0x02 or LF.
std::string_view Category(std::string_view line) {
    const std::size_t tab = line.find('\t');
    // A line without a TAB has an empty category, so it can equal only an empty filter.
    if (tab == std::string_view::npos) return {};
    const std::string_view rest = line.substr(tab + 1);
    return rest.substr(0, rest.find_first_of("\x01\x02\n"));
}

}  // namespace

bool record_words_have_ct_mark(const std::string& record) {
    for (const auto& word : pick_target_word(record, kRecordWords))
        if (has_ct_mark(word)) return true;
    return false;
}

std::vector<std::string> usage_filter_collect(int recordChoice, int markFlags,
                                              const std::string& word, const std::string& reading,
                                              const std::optional<std::string>& category,
                                              const std::vector<UsageRecord>& records,
                                              std::size_t bufferSize, std::size_t indexLimit) {
    const UsageRecord* unmarked = nullptr;
    const UsageRecord* marked = nullptr;
    for (const auto& record : records) {
        if (record.word != word || record.reading != reading) continue;
        // One marked word in a target-word record is enough to class the whole record as marked,
        // even when its own text has no mark.
        const bool ct = has_ct_mark(record.targetText) ||
                        std::any_of(record.targetRecords.begin(), record.targetRecords.end(),
                                    record_words_have_ct_mark);
        (ct ? marked : unmarked) = &record;
    }
    std::vector<std::string> lines;
    std::size_t used = 0;
    bool full = false;
    auto collect = [&](std::string line) {
        if (full || !line_has_marks(markFlags, line)) return;
        // Each line costs its length plus 1. With a buffer of 17, a 7-byte line uses 8, and an
        // 8-byte line after it gives 8 + 8 + 1 = 17 and is refused. From then on `full` stays set,
        // so a later, shorter line is not taken either.
        if (used + line.size() + 1 >= bufferSize || lines.size() == indexLimit) {
            full = true;
            return;
        }
        used += line.size() + 1;
        lines.push_back(std::move(line));
    };
    for (const UsageRecord* record :
         {recordChoice & 1 ? unmarked : nullptr, recordChoice & 2 ? marked : nullptr}) {
        if (record == nullptr) continue;
        std::string_view text = record->targetText;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            collect(std::string(text.substr(0, end)));
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
        for (auto at = record->targetRecords.rbegin(); at != record->targetRecords.rend(); ++at)
            for (auto& picked : pick_target_word(*at, kRecordWords)) collect(std::move(picked));
    }
    lines = order_by_usage(std::move(lines));
    if (category) {
        // The partition is stable, so both halves keep the order order_by_usage gave them.
        std::stable_partition(lines.begin(), lines.end(),
                              [&](const std::string& line) { return Category(line) == *category; });
    }
    return lines;
}

}  // namespace je
