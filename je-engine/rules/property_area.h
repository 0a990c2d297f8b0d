// Property cells: every feature set of the Japanese-to-English engine (source
// words, target-word candidates, target-tree nodes, rule registers) lives in
// one fixed-size area of the engine state, reached through 16-bit handles
// (-1 = the empty set). Cells are shared between handles with a share count
// and copied on the first write. Every operation answers a small code:
//   0 done, 1 not found, 2 no value matches, 3 value overflow, 4 cell
//   overflow, 5 name table full, -1 abnormal format, -2 abnormal name,
//   -3 abnormal value, -4 area not ready.
// The sentence driver checkpoints the area by copying the cell words and
// first-child indices up to the cell count, so they stay plain arrays.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "je-engine/rules/rule_diagnostics.h"

inline constexpr int kPropCells = 12888;
inline constexpr int kPropNameText = 2048;
inline constexpr int kPropNames = 1000;
inline constexpr int kPropBuckets = 1009;
inline constexpr int kPropCellsPerOperation = 500;
inline constexpr std::uint16_t kPropNoCell = 0x3FFF;

// Update modes in use.
inline constexpr int kPropReplace = 1;
inline constexpr int kPropSetWhenAbsent = 2;
inline constexpr int kPropAddMissing = 64;
inline constexpr int kPropAddWithoutLooking = 128;

struct PropNameRecord {
    std::int16_t next;
    std::int16_t offset;
    std::int16_t length;
    std::int16_t number;
};

struct PropArea {
    std::array<std::uint32_t, kPropCells> cells;
    std::int16_t cellCount;
    std::array<char, kPropNameText> nameText;
    std::int16_t current;
    std::int16_t nameTextLength;
    std::array<std::uint16_t, kPropCells> firstChild;
    std::array<PropNameRecord, kPropNames> names;
    std::int16_t nameCount;
    std::array<std::int16_t, kPropBuckets> buckets;
    std::array<std::int16_t, kPropCellsPerOperation> allocationLog;
    std::int16_t allocationCount;
    std::int16_t freeScan;
    std::int32_t cellOverflowReported;
    std::int32_t bufferOverflowReported;
    std::int32_t ready;
    // Not part of the stored area: where prop_report prints (null: nowhere).
    // Set here, since an area on the stack is otherwise left as it is.
    const RuleDiagnostics* diagnostics = nullptr;
};

int prop_area_reset(PropArea& area);
void prop_report_rearm(PropArea& area);
int prop_names_reset(PropArea& area);
int prop_handle_clear(std::int16_t* handle);
int prop_name_valid(const char* text);

int prop_match(PropArea& area, std::int16_t handle, const char* name, const char* pattern);
int prop_match_current(PropArea& area, const char* name, const char* pattern);
// The rendered values (at most 499 bytes) of the property, or the whole set
// for an empty name.
int prop_get(PropArea& area, std::int16_t handle, const char* name, std::string& buffer);
int prop_get_current(PropArea& area, const char* name, std::string& buffer);
// 1 when the property of the current set was found, else 0.
int prop_test_current(PropArea& area, const char* name, std::string& buffer);
int prop_update(PropArea& area, std::int16_t* handle, const char* name, const char* value,
                int mode);
int prop_update_current(PropArea& area, const char* name, const char* value, int mode);
int prop_delete(PropArea& area, std::int16_t* handle, const char* name, const char* value);

// The bits of a set's head cell that sharing reads and changes, and the
// head cell behind a handle (null when the handle names no set head): the
// handle check of every operation.
namespace prop_cell {
inline constexpr std::uint32_t kInUse = 1u << 31;
inline constexpr std::uint32_t kHead = 1u << 30;
inline constexpr std::uint32_t kList = 1u << 29;
// A set held for the whole life of the area (the shared sets of dictionary
// texts): its sharers are not counted, it is never given up, and a write
// through any handle copies it first.
inline constexpr std::uint32_t kHeld = 1u << 28;
inline constexpr int kShareShift = 24;
inline constexpr std::uint32_t kShareMask = 0xFu << kShareShift;
inline constexpr int kMaxShare = 15;
inline std::uint32_t* HeadWord(PropArea& area, std::int16_t handle) {
    constexpr std::uint32_t kHeadBits = kInUse | kHead | kList;
    if (handle < 0 || handle >= area.cellCount || (area.cells[handle] & kHeadBits) != kHeadBits)
        return nullptr;
    return &area.cells[handle];
}
// The out-of-line halves of the inline operations below, past their checks
// (no ready check, no reset of the allocation count): not for other callers.
// What prop_delete_current does with a set that is not shared: its cells
// given up.
int prop_give_up_set(PropArea& area, std::int16_t* handle);
// What prop_handle_copy does for a handle of a set (not -1) with a set that
// is not shared in place: -1 when the handle names no set head, or a copy of
// a set with as many sharers as a cell counts.
int prop_copy_full_set(PropArea& area, std::int16_t* destination, std::int16_t head);
}  // namespace prop_cell

// Nearly every set given up is shared, and the passes give up one for nearly
// every word: one sharer less, in place, inline.
inline int prop_delete_current(PropArea& area, std::int16_t* handle) {
    using namespace prop_cell;
    if (area.ready == 0) return -4;
    area.allocationCount = 0;
    if (*handle == -1) return 0;
    if (std::uint32_t* word = HeadWord(area, *handle);
        word && (*word & (kShareMask | kHeld)) != 0) {
        if ((*word & kHeld) == 0) *word -= 1u << kShareShift;
        *handle = -1;
        return 0;
    }
    return prop_give_up_set(area, handle);
}
int prop_handle_copy(PropArea& area, std::int16_t* destination, const std::int16_t* source);
// prop_handle_copy of the set `head` (not -1) to another handle: one sharer
// more, in place, inline for the callers that share a set for every word.
inline int prop_handle_share(PropArea& area, std::int16_t* destination, std::int16_t head) {
    using namespace prop_cell;
    if (area.ready == 0) return -4;
    area.allocationCount = 0;
    if (std::uint32_t* word = HeadWord(area, head)) {
        if ((*word & kHeld) != 0) {
            *destination = head;
            return 0;
        }
        if (static_cast<int>((*word & kShareMask) >> kShareShift) < kMaxShare) {
            *word += 1u << kShareShift;
            *destination = head;
            return 0;
        }
    }
    return prop_copy_full_set(area, destination, head);
}
int prop_handle_assign(PropArea& area, std::int16_t* destination, std::int16_t* source);
// The set `handle` is held from now on until the area is reset (see kHeld):
// -1 when the handle names no set head.
int prop_handle_hold(PropArea& area, std::int16_t handle);
// "setf", "apnf", "modf", "delf" on the current set.
int prop_feature_action(PropArea& area, const char* name, const char* value, const char* action);

// The snapshot file. Save: 0 or -1 on a short write. Load resets the area
// first: 0, -2 for a wrong version text, -1 on a short read or a snapshot
// whose counts do not fit the area (the area is then reset again).
int prop_area_save(const PropArea& area, std::FILE* file);
int prop_area_load(PropArea& area, std::FILE* file);

void prop_report(PropArea& area, int code, const char* operation, const char* name,
                 const char* value);
