// The shared tables of case-frame analysis: case slots, the case string area
// that holds their texts and compiled conditions, each link's frame, and the
// case deletions. Emptied at the start of each part-of-speech sequence.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CaseSlot {
    std::uint8_t kind = 0;  // build mode 1 or 2; 2 also for flagged slots
    std::int16_t surface = -1;
    std::int16_t writtenSurface = -1;
    std::int16_t arcCases = -1;
    std::int16_t condition = -1;
    std::int16_t deep = -1;
    std::uint8_t used = 0;
    std::int16_t extraCondition = -1;
};

// Texts as a length byte and up to 255 bytes; codes as they are (their
// 2-byte length first). Nothing is removed during one analysis.
class CaseStringArea {
  public:
    static constexpr std::size_t kSize = 24000;  // strbuflen
    static constexpr std::size_t kTextLimit = 256;

    // 0, or 1 when the text is 256 bytes or longer or does not fit.
    int StoreText(std::string_view text);
    // 0, or 1 when fill + length + 1 exceeds the area.
    int StoreCode(const std::vector<std::uint8_t>& code);
    // Stores the text with a terminator; -1 when fill + length + 1 reaches
    // the area's size.
    int StoreTerminated(std::string_view text);

    // A stored text replaced: in place when the new one is not longer, else
    // appended with `offset` moved to it. 0, or 1 when it does not fit.
    int ReplaceText(std::int16_t& offset, std::string_view text);
    // The text stored by StoreText at `offset`; empty for -1 or an offset
    // outside the filled part.
    std::string_view TextAt(std::int16_t offset) const;
    // The code stored at `offset`, or an empty view.
    std::vector<std::uint8_t> CodeAt(std::int16_t offset) const;
    std::int16_t Fill() const { return static_cast<std::int16_t>(fill_); }
    void Clear() { fill_ = 0; }

  private:
    std::array<std::uint8_t, kSize> bytes_{};
    std::size_t fill_ = 0;
};

struct CaseDeletion {
    int link = 0;
    std::int16_t length = 0;
    std::int16_t offset = -1;
    std::uint8_t surface = 0;  // 1: a surface marker, 0: a deep case
};

class CaseTables {
  public:
    static constexpr std::size_t kSlotCapacity = 500;  // csslotlen
    static constexpr std::size_t kLinkCount = 140;
    static constexpr std::size_t kDeletionCapacity = 50;  // PCSDELTBLSIZE

    CaseTables() { Clear(); }
    void Clear();
    // Before the same sequence is analysed again: links whose frame no
    // transfer rule changed lose it, so that it is chosen anew.
    void ForgetUnchangedFrames();

    std::array<CaseSlot, kSlotCapacity> slots{};
    std::size_t slotCount = 0;
    std::array<std::int16_t, kLinkCount> firstSlot{};
    std::array<std::uint8_t, kLinkCount> linkSlotCount{};
    std::array<std::uint8_t, kLinkCount> modified{};
    CaseStringArea strings;

    // The link of the latest frame being set, and its own (expanded) case
    // pattern, read while slots are built.
    int currentLink = -1;
    std::string currentFramePattern;

    // Always 0: an empty text, "_" alone, a full table or area add nothing.
    // A leading "_" marks a surface marker.
    int case_deletion_add(int link, std::string_view text);
    int slot_deep_case_deleted(int link, const CaseSlot& slot) const;
    int surface_case_deleted(int link, std::string_view marker) const;

  private:
    int Deleted(int link, std::string_view text, std::uint8_t surface) const;
    std::vector<CaseDeletion> deletions_;
    std::vector<std::string> deletionTexts_;
};
