// User part-of-speech settings in the chart: the set span is parsed on its
// own, no longer span may cut through it, and readings named after the set
// part of speech wait in its cell.
#include <algorithm>
#include <array>
#include <span>

#include "ej-engine/lexical/lexical_chart_builder.h"

namespace ej {

namespace {

constexpr std::uint16_t kInTextSettingCode = 0x8001;

struct SetPOSRow {
    std::uint8_t code;
    std::array<const char*, 3> names;  // null after the last
};

// The readings each setting code puts on its span, in order.
constexpr std::array<SetPOSRow, 12> kSetPOSRows = {{
    {1, {"N_SETPOS"}},
    {2, {"VI01_SETPOS", "VT01_SETPOS"}},
    {3, {"ADJ_SETPOS"}},
    {4, {"ADV_SETPOS"}},
    {5, {"AUX_SETPOS"}},
    {6, {"CONJ_SETPOS"}},
    {65, {"NP_SETPOS"}},
    {66, {"VP_SETPOS"}},
    {67, {"PP_SETPOS"}},
    {68, {"ADJP_SETPOS"}},
    {69, {"ADVP_SETPOS"}},
    {129, {"NP_SETPOS", "VP_SETPOS", "ADJP_SETPOS"}},
}};

// Empty for a code without a row: its span is still marked and protected.
std::span<const char* const> SetPOSNames(std::uint16_t code) {
    for (const SetPOSRow& row : kSetPOSRows) {
        if (row.code != (code & 0xFF)) continue;
        const auto end = std::find(row.names.begin(), row.names.end(), nullptr);
        return {row.names.begin(), end};
    }
    return {};
}

}  // namespace

void LexicalChartBuilder::ApplySetPOS(const Dictionary_EX& tempDictA, std::size_t first,
                                      std::size_t last, std::uint16_t code) {
    LexicalChartCell& cell = Cell(last - first, last);
    cell.flags |= kCellParsedAlone;
    cell.setPOSCode = code;
    ClearRelatedCells(last - first, last, true, true);
    for (const char* name : SetPOSNames(code)) {
        cell.setPOSItems.push_back(
            MakeSyntheticReading(tempDictA, "SETPOS_DEF", "", name).GetFinePOS());
    }
}

void LexicalChartBuilder::ApplyUserPOSSettings(const Dictionary_EX& tempDictA) {
    for (const UserPOSSetting& setting : session_.userPOSSettings) {
        const std::size_t first = FindTokenByOffset(setting.start, false);
        const std::size_t last = FindTokenByOffset(setting.end, true);
        // An offset on no word boundary cannot be placed.
        if (first == kNoToken || last == kNoToken || last < first) continue;
        ApplySetPOS(tempDictA, first, last, setting.code);
    }
}

void LexicalChartBuilder::ApplyInTextSettings(const Dictionary_EX& tempDictA) {
    const std::size_t n = TokenCount();
    std::int64_t pending = -1;
    for (std::size_t last = 0; last < n; ++last) {
        for (std::size_t extra = 0; extra <= last; ++extra) {
            const std::uint16_t flags = Cell(extra, last).flags;
            if (flags & kCellSettingStart) pending = static_cast<std::int64_t>(last) + 1;
            const std::int64_t start = static_cast<std::int64_t>(last - extra);
            if ((flags & kCellSettingEnd) && pending >= 0 && start - 1 >= pending) {
                ApplySetPOS(tempDictA, static_cast<std::size_t>(pending),
                            static_cast<std::size_t>(start - 1), kInTextSettingCode);
                pending = -1;
            }
        }
    }
}

std::size_t LexicalChartBuilder::FindTokenByOffset(std::uint32_t offset, bool useEnd) const {
    for (std::size_t i = 0; i < TokenCount(); ++i) {
        const WordLookupResult& record = session_.tokenRecords[i];
        if ((useEnd ? record.end : record.start) == offset) return i;
    }
    return kNoToken;
}

}  // namespace ej
