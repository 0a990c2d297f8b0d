// User part-of-speech settings in the chart: the set span is parsed on its
// own, no longer span may cut through it, and readings named after the set
// part of speech wait in its cell.
#include <vector>

#include "ej-engine/lexical/lexical_chart_builder.h"

namespace ej {

namespace {

constexpr std::uint16_t kInTextSettingCode = 0x8001;

// A vector, not an initializer list: the list's array would die with the return.
std::vector<const char*> SetPOSNames(std::uint16_t code) {
    switch (code & 0xFF) {
        case 1:
            return {"N_SETPOS"};
        case 2:
            return {"VI01_SETPOS", "VT01_SETPOS"};
        case 3:
            return {"ADJ_SETPOS"};
        case 4:
            return {"ADV_SETPOS"};
        case 5:
            return {"AUX_SETPOS"};
        case 6:
            return {"CONJ_SETPOS"};
        case 65:
            return {"NP_SETPOS"};
        case 66:
            return {"VP_SETPOS"};
        case 67:
            return {"PP_SETPOS"};
        case 68:
            return {"ADJP_SETPOS"};
        case 69:
            return {"ADVP_SETPOS"};
        case 129:
            return {"NP_SETPOS", "VP_SETPOS", "ADJP_SETPOS"};
        default:
            return {};
    }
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
        // An offset on no word boundary finds word 0 and cannot be placed.
        if (last < first || last >= TokenCount()) continue;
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
    return 0;
}

}  // namespace ej
