/*
 * Fits a requested byte range to token edges, compares it with the stored settings, and then
 * removes, updates or appends one. Conflicts return from the comparison loop before the list is
 * touched, so a refused request leaves it unchanged. Updates and removals need a setting on
 * exactly the fitted range.
 */
#include "ej-engine/lexical/user_pos_settings.h"

#include <algorithm>

namespace ej {

namespace {

enum class Relation { Disjoint, Crossing, Covering, Identical, Inside };

// Tells how s1..e1 lies to the existing range, ends exclusive. Against an existing 4..9, 4..12 is
// Covering, 5..9 Inside, 2..6 Crossing and 9..12 Disjoint, since touching ends do not overlap.
Relation RelationOf(std::uint32_t s1, std::uint32_t e1, const UserPOSSetting& existing) {
    const std::uint32_t s2 = existing.start;
    const std::uint32_t e2 = existing.end;
    if (s1 == s2 && e1 == e2) return Relation::Identical;
    if ((s1 < s2 && e1 >= e2) || (s1 == s2 && e1 > e2)) return Relation::Covering;
    if ((s1 > s2 && e1 <= e2) || (s1 == s2 && e1 < e2)) return Relation::Inside;
    if ((s1 > s2 && e1 > e2 && s1 < e2) || (s1 < s2 && e1 < e2 && s2 < e1))
        return Relation::Crossing;
    return Relation::Disjoint;
}

// The high byte is ignored, so 0x8003 counts as well as 0x03.
bool IsWordClassCode(std::uint16_t code) {
    const int low = code & 0xFF;
    return low >= 1 && low <= 6;
}

}  // namespace

std::uint16_t AddUserPOSSetting(const WordLookupResults& records, UserPOSSettings& settings,
                                const UserPOSSetting& requestIn, UserPOSSetting& out) {
    const UserPOSSetting request = requestIn;
    std::uint32_t start = request.start;
    std::uint32_t end = request.end;
    if (!records.empty()) {
        const std::uint32_t first = records.front().start;
        const std::uint32_t last = records.back().end;
        start = std::clamp(start, first, std::max(first, last));
        end = std::clamp(end, first, std::max(first, last));
    }
    // Fit to whole tokens; zero-width records are no tokens of the text.
    std::uint32_t fittedStart = 0;
    std::uint32_t fittedEnd = end;
    for (const WordLookupResult& record : records) {
        if (record.start == record.end) continue;
        // With tokens 0..3, 4..9 and 10..12, a request of 5..8 becomes 4..9; a start of 3, in the
        // gap, falls back to 0.
        if (record.start <= start) fittedStart = record.start;
        if (record.end >= end) {
            fittedEnd = record.end;
            break;
        }
    }

    std::ptrdiff_t identical = -1;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        switch (RelationOf(fittedStart, fittedEnd, settings[i])) {
            case Relation::Crossing:
                out = settings[i];
                return kSettingCrossingConflict;
            case Relation::Covering:
                // A word-class setting may hold no other inside it, whichever of the two came
                // first; other codes may nest.
                if (IsWordClassCode(request.code)) {
                    out = settings[i];
                    return kSettingNestingConflict;
                }
                break;
            case Relation::Inside:
                if (IsWordClassCode(settings[i].code)) {
                    out = settings[i];
                    return kSettingNestingConflict;
                }
                break;
            case Relation::Identical:
                identical = static_cast<std::ptrdiff_t>(i);
                break;
            case Relation::Disjoint:
                break;
        }
    }
    if ((request.code & 0xFF) == kRemoveSettingCode) {
        if (identical >= 0) {
            // Filling the gap with the last element changes the order of the settings.
            settings[static_cast<std::size_t>(identical)] = settings.back();
            settings.pop_back();
        }
        return kSettingApplied;
    }
    if (identical >= 0) {
        UserPOSSetting& setting = settings[static_cast<std::size_t>(identical)];
        // A request of just the mark toggles it; otherwise only the low byte changes, so 0x8003
        // with request 0x0005 becomes 0x8005.
        if (request.code == 0x8000)
            setting.code ^= 0x8000;
        else
            setting.code =
                static_cast<std::uint16_t>((setting.code & 0xFF00) | (request.code & 0xFF));
        out = setting;
        return kSettingApplied;
    }
    UserPOSSetting added = request;
    // A mark alone gets low byte 0x81: 0x8000 is stored as 0x8081.
    if ((added.code & 0x8000) && (added.code & 0xFF) == 0) added.code |= 0x81;
    added.start = static_cast<std::uint16_t>(std::min<std::uint32_t>(fittedStart, 0xFFFF));
    added.end = static_cast<std::uint16_t>(std::min<std::uint32_t>(fittedEnd, 0xFFFF));
    settings.push_back(added);
    out = added;
    return kSettingApplied;
}

}  // namespace ej
