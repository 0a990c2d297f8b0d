// Case slots: what may fill the noun itself, the subject or an object, as
// semantic feature codes, with the Japanese postpositions of the slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ej {

struct CaseSlot {
    static constexpr int kMaxCodes = 10;
    static constexpr std::size_t kTextSize = 12;
    static constexpr std::uint8_t kNounBits = 0x03;  // the slot describes the headword
    static constexpr std::uint8_t kArgumentBit = 0x04;
    static constexpr std::uint8_t kFlagMask = 0x07;

    std::uint8_t flags = 0;                       // only the three low bits belong to the slot
    std::array<std::int16_t, kMaxCodes> codes{};  // 0-terminated when fewer than ten
    std::array<std::array<char, kTextSize>, 2> texts{};  // list ends at the first empty one

    void Clear();
    // Copies flag bits, codes up to the terminator and texts up to the first
    // empty one; bytes after the stopping points keep their values.
    void CopyFrom(const CaseSlot& other);

    int CodeCount() const;
    std::string_view Text(int i) const;
    void SetText(int i, std::string_view text);  // at most 11 bytes are kept
    bool operator==(const CaseSlot&) const = default;
};

using CaseSlots = std::array<CaseSlot, 3>;

struct CaseFrame {
    CaseSlots slots{};
    // Copies only slot 0 of a noun frame and clears slots 1 and 2.
    void CopyFrom(const CaseFrame& other);
    bool IsEmpty() const;
};

// Parses a case-frame text into four slots (the fourth is scratch).
std::array<CaseSlot, 4>& ParseCaseSlots(std::array<CaseSlot, 4>& slots, const char* text);
void AddSpeakerFeature(CaseSlot& slot);
const CaseFrame& DefaultNounCaseFrame();
const CaseFrame& DefaultProperNounCaseFrame();

}  // namespace ej
