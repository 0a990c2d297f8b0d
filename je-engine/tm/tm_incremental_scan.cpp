/*
 * Walks a pair source entry by entry, scoring each stored source against the query, and returns at
 * the first hit, at a stop or at the end. One busy flag shared by the whole program carries the
 * stop: the caller sets it before scanning, and a handler run by the scan's own message dispatch
 * may clear it.
 */
#include "je-engine/tm/tm_incremental_scan.h"

#include "platform/win32/message_queue.h"

namespace je {

namespace {

bool& busy() {
    static bool flag = false;
    return flag;
}

void dispatch_one_message() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int tm2_find_busy_set() {
    if (busy()) return 1;
    busy() = true;
    return 0;
}

int tm2_find_busy_clear() {
    if (!busy()) return 1;
    busy() = false;
    return 0;
}

TmScanResult tm_incremental_scan(TmSimilarSource& source, const std::string& query, int threshold,
                                 std::int32_t position) {
    TmScanResult result;
    const std::int32_t count = source.entryCount();
    for (result.position = std::max<std::int32_t>(position, 0); result.position < count;
         ++result.position) {
        TmPair pair = source.Record(result.position);
        const TmComparison comparison = tm_compare(query, pair.source, true);
        if (comparison.score < threshold) {
            dispatch_one_message();
            // The position stays on the entry just scored, so a resumed scan scores it again. The
            // flag must be set beforehand, or the first miss ends the scan.
            if (!busy()) return result;  // stopped: resume here
            continue;
        }
        if (source.Holds(pair)) {
            result.found = true;
            result.hit = {0, comparison.score, std::move(pair),
                          tm_mark_spans(comparison.queryMarks, kTmMatched),
                          tm_mark_spans(comparison.storedMarks, kTmMatched)};
            return result;
        }
    }
    return result;
}

}  // namespace je
