// The filter-rule file "jfilrule.dic", shared by its writer and reader.
// Little-endian 32-bit words: the 16-byte version text, the endian word 1,
// the section count 6, then the offset and size of each section:
//   1 key rules: 64-byte records {choice, 0, parameter (16 bits), three keys
//     of ten 16-bit term words}, ended by a record whose first byte is 0;
//   2 the value texts of the key terms: a rule's terms count from the
//     rule's parameter;
//   3 the property names of term kinds 0-22, 8-byte slots;
//   4 the merge-control program: 4-byte nodes {type, child, true, false};
//     types 5 and 6 hold a condition {opcode, big-endian offset into 5};
//   5 the merge text area: condition operands and templates (a byte 1-10
//     stands for that slot's text);
//   6 try-limit rows of 16 bytes {length from, length to, 2 bytes, switch
//     for a first translation, for a retry, for the final forced one},
//     ended by a row whose first byte is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace je::filter {

inline constexpr char kVersion[] = "1.0(0106-)";
inline constexpr std::size_t kVersionBytes = 16;
inline constexpr std::uint32_t kEndian = 1;
inline constexpr std::uint32_t kSections = 6;
inline constexpr std::size_t kHeaderBytes = 72;
inline constexpr std::size_t kSectionTable = 24;

inline constexpr std::size_t kKeyRecordBytes = 64;
inline constexpr int kKeyTerms = 10;
inline constexpr std::size_t kKeyAt[3] = {4, 24, 44};
inline constexpr std::size_t kNodeBytes = 4;
inline constexpr std::size_t kTryRowBytes = 16;
inline constexpr int kSlots = 11;
inline constexpr std::size_t kSlotBytes = 500;
inline constexpr int kPropertyKinds = 23;

enum NodeType : std::uint8_t {
    kSuccess = 0,
    kIfElse = 1,
    kTry = 2,
    kNeed = 3,
    kForbid = 4,
    kCondition = 5,
    kConditionToo = 6,
    kDo = 7,
};

// Condition opcodes: bit 0 negates, bit 7 works on the case item's cell.
inline constexpr std::uint8_t kNegate = 0x01;
inline constexpr std::uint8_t kOnCaseItem = 0x80;
enum Operation : std::uint8_t {
    kSlotSet = 0,
    kReadProperty = 2,
    kSetProperty = 4,
    kDeleteValue = 6,
    kHasValue = 8,
    kCountElements = 10,
    kAppendSlot = 12,
    kClearSlot = 14,
};

}  // namespace je::filter
