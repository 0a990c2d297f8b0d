/*
 * Cuts a sentence into marked segments by sweeping over the sorted, duplicate-free start and end
 * offsets of the settings and of the corresponding word. The stretch between two neighbouring
 * offsets is tested against the whole setting list, and a stretch that no setting covers is
 * dropped. The sort done first fixes the order of the records within a segment.
 */
#include "translation-editor/ui/pos_style_markers.h"

#include <algorithm>
#include <set>

std::vector<POSSegment> BuildPOSSegments(
    std::vector<POSSettingEntry> entries, std::size_t sourceLength,
    std::optional<std::pair<std::size_t, std::size_t>> wordRange,
    const std::function<std::string(const std::u16string&)>& label) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const POSSettingEntry& a, const POSSettingEntry& b) {
                         return a.start != b.start ? a.start < b.start : a.length > b.length;
                     });
    const auto length = static_cast<long long>(sourceLength);
    std::set<long long> boundaries;
    for (const POSSettingEntry& entry : entries) {
        boundaries.insert(entry.start);
        boundaries.insert(static_cast<long long>(entry.start) + entry.length);
    }
    if (wordRange) {
        boundaries.insert(static_cast<long long>(wordRange->first));
        boundaries.insert(static_cast<long long>(wordRange->second));
    }
    // The nearest boundary after b, capped at the sentence length; probing with -1 also finds a
    // boundary at 0.
    auto next = [&](long long b) {
        const auto it = boundaries.upper_bound(b);
        return it == boundaries.end() || *it >= length ? length : *it;
    };
    std::vector<POSSegment> segments;
    for (long long f = next(-1); f < length;) {
        const long long g = next(f);
        POSSegment segment;
        segment.from = static_cast<std::size_t>(f);
        segment.to = static_cast<std::size_t>(g);
        std::string labels;
        for (const POSSettingEntry& entry : entries) {
            const long long start = entry.start;
            const long long end = start + entry.length;
            // A zero-length setting covers nothing, yet its offset still cuts the text.
            if (!(start <= f && f < end)) continue;
            if (start == f) labels += label(entry.posName);
            // For a setting from 2 to 52 in a sentence of 10, g is 10, so its record does not
            // count as ending here.
            segment.records.push_back({start == f, end == g, start < f, {}});
        }
        if (!segment.records.empty()) {
            for (POSMarkerRecord& record : segment.records)
                if (record.startsHere) {
                    record.label = labels;
                    break;
                }
            segment.isCorrespondingWord =
                wordRange && wordRange->first == segment.from && wordRange->second == segment.to;
            segments.push_back(std::move(segment));
        }
        f = g;
    }
    return segments;
}
