// Conditions in compiled form: a table of 16-byte term records with their
// parenthesis depth, negation bits, operands (owner and feature, operator,
// right operand in a name table) and connector, evaluated group by group
// with a memo of the terms that do not depend on the match.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;

inline constexpr int kCompiledRecordsMax = 2000;
inline constexpr int kConditionNesting = 8;
inline constexpr std::size_t kConditionRecordBytes = 16;

// Left owners besides variables 0 to 99.
inline constexpr std::uint8_t kOwnerUserFunction = 0x85;
inline constexpr std::uint8_t kOwnerCustomSetting = 0x86;
inline constexpr std::uint8_t kOwnerBlackboard = 0x87;
inline constexpr std::uint8_t kOwnerNone = 0xFF;
inline constexpr std::uint16_t kBuiltInFeature = 0x8000;
inline constexpr std::uint16_t kNoFeature = 0xFFFF;
// Right kinds; any other value is a reference.
inline constexpr std::uint8_t kRightNone = 0xFF;
inline constexpr std::uint8_t kRightLiteral = 0x80;
inline constexpr std::uint8_t kRightList = 0x81;
inline constexpr std::uint8_t kRightNumberReference = 0x82;
inline constexpr std::uint8_t kRightNumber = 0x83;
// Memo values.
inline constexpr std::uint8_t kMemoTrue = 0, kMemoFalse = 1, kMemoUndetermined = 2,
                              kMemoUnset = 255;

struct ConditionRecord {
    std::uint8_t depth = 0;
    std::uint8_t negation = 0;
    std::uint8_t owner = kOwnerNone;
    std::uint16_t leftFeature = kNoFeature;
    std::array<char, 3> op{};
    std::uint8_t rightKind = kRightNone;
    std::uint16_t right = 0;
    std::int16_t memo = -1;
    std::uint8_t connector = 0;  // 0 last of its group, 1 and, 2 or
    std::string_view Operator() const;
};

// The compiled conditions of a rule set with their name tables and memo.
struct CompiledConditions {
    std::vector<ConditionRecord> cndtbl2;
    std::vector<char> feat1_name_tbl;
    std::vector<char> feat2_name_tbl;
    std::vector<std::uint8_t> logic_val_tbl;
    void ResetMemo() { logic_val_tbl.assign(logic_val_tbl.size(), kMemoUnset); }
    // The NUL-terminated name at an offset; false when the offset or its
    // terminator lies outside the table.
    bool Name1(std::uint16_t offset, std::string& out) const;
    bool Name2(std::uint16_t offset, std::string& out) const;
};

// Records as stored: 16 bytes each, 16-bit fields big-endian. Reading
// checks every memo index against the memo size and every name offset
// against its table; false (with the reason) for a table it refuses.
void cndtbl2_write(const std::vector<ConditionRecord>& records, std::vector<std::uint8_t>& out);
bool cndtbl2_read(const std::uint8_t* bytes, std::size_t size, CompiledConditions& out,
                  std::string& error);
// The records alone, unchecked; false for a size that is not whole records.
bool cndtbl2_decode(const std::uint8_t* bytes, std::size_t size,
                    std::vector<ConditionRecord>& records);
// Checks records already in memory the same way.
bool cndtbl2_check(const CompiledConditions& table, std::string& error);

int tstr_cndchk_main(TransferState& state, int group);
int tstr_srcftr(TransferState& state, int record, std::string& value);

}  // namespace je
