/*
 * Stores texts and codes one after another in a fixed byte area and keeps the list of deleted
 * cases per link. The store functions return only a status, so a caller reads Fill() before
 * storing to learn the offset of the new entry. Clear starts everything over, while
 * ForgetUnchangedFrames only unhooks frames from their links and leaves slots, strings and
 * deletions in place.
 */
#include "je-engine/dependency/case_tables.h"

#include <cstring>

int CaseStringArea::StoreText(std::string_view text) {
    // The length must fit in one byte, so 255 is the longest. A text may end exactly at the area's
    // last byte.
    if (text.size() >= kTextLimit || fill_ + text.size() + 1 > kSize) return 1;
    bytes_[fill_] = static_cast<std::uint8_t>(text.size());
    std::memcpy(bytes_.data() + fill_ + 1, text.data(), text.size());
    fill_ += text.size() + 1;
    return 0;
}

int CaseStringArea::StoreCode(const std::vector<std::uint8_t>& code) {
    if (code.empty() || fill_ + code.size() + 1 > kSize) return 1;
    std::memcpy(bytes_.data() + fill_, code.data(), code.size());
    fill_ += code.size();
    return 0;
}

int CaseStringArea::StoreTerminated(std::string_view text) {
    // No length byte is written, so TextAt cannot read such a text back.
    if (fill_ + text.size() + 1 >= kSize) return -1;
    std::memcpy(bytes_.data() + fill_, text.data(), text.size());
    bytes_[fill_ + text.size()] = 0;
    fill_ += text.size() + 1;
    return 0;
}

int CaseStringArea::ReplaceText(std::int16_t& offset, std::string_view text) {
    const std::string_view old = TextAt(offset);
    // Writing in place keeps the offsets of later entries valid; a shorter text just leaves unused
    // bytes behind it. An empty old text takes the append path unless the new one cannot be
    // stored.
    if (offset >= 0 && !old.empty() && text.size() <= old.size()) {
        bytes_[std::size_t(offset)] = static_cast<std::uint8_t>(text.size());
        std::memcpy(bytes_.data() + offset + 1, text.data(), text.size());
        return 0;
    }
    const std::int16_t at = Fill();
    if (StoreText(text) != 0) return 1;
    // Moved only after the store succeeded, so on failure the offset still names the old text.
    offset = at;
    return 0;
}

std::string_view CaseStringArea::TextAt(std::int16_t offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) >= fill_) return {};
    const std::size_t length = bytes_[offset];
    if (offset + 1 + length > fill_) return {};
    return {reinterpret_cast<const char*>(bytes_.data() + offset + 1), length};
}

std::vector<std::uint8_t> CaseStringArea::CodeAt(std::int16_t offset) const {
    if (offset < 0 || static_cast<std::size_t>(offset) + 2 > fill_) return {};
    // High byte first, and the length counts its own two bytes: 0x01 0x02 means 258 bytes in all,
    // and less than 2 is invalid.
    const std::size_t length = (std::size_t{bytes_[offset]} << 8) | bytes_[offset + 1];
    if (length < 2 || offset + length > fill_) return {};
    return {bytes_.begin() + offset, bytes_.begin() + offset + length};
}

void CaseTables::Clear() {
    slotCount = 0;
    firstSlot.fill(-1);
    linkSlotCount.fill(0);
    // 0xFF means that the link's frame is unchanged; ForgetUnchangedFrames tests for this value.
    modified.fill(0xFF);
    strings.Clear();
    currentLink = -1;
    currentFramePattern.clear();
    deletions_.clear();
    deletionTexts_.clear();
}

void CaseTables::ForgetUnchangedFrames() {
    // slotCount is not wound back, because the links that keep their frames still point into the
    // slot table.
    for (std::size_t l = 0; l < kLinkCount; ++l)
        if (modified[l] == 0xFF) {
            firstSlot[l] = -1;
            linkSlotCount[l] = 0;
        }
    currentLink = -1;
    currentFramePattern.clear();
}

int CaseTables::case_deletion_add(int link, std::string_view text) {
    std::uint8_t surface = 0;
    if (!text.empty() && text.front() == '_') {
        surface = 1;
        text.remove_prefix(1);
    }
    if (text.empty() || deletions_.size() >= kDeletionCapacity) return 0;
    const std::int16_t offset = strings.Fill();
    if (strings.StoreTerminated(text) != 0) return 0;
    deletions_.push_back({link, static_cast<std::int16_t>(text.size()), offset, surface});
    // Kept at the same index as its entry in deletions_; Deleted compares against this copy and
    // relies on the two lists growing together.
    deletionTexts_.emplace_back(text);
    return 0;
}

int CaseTables::Deleted(int link, std::string_view text, std::uint8_t surface) const {
    for (std::size_t i = 0; i < deletions_.size(); ++i)
        if (deletions_[i].link == link && deletions_[i].surface == surface &&
            deletionTexts_[i] == text)
            return 1;
    return 0;
}

int CaseTables::slot_deep_case_deleted(int link, const CaseSlot& slot) const {
    if (slot.deep < 0) return 0;
    return Deleted(link, strings.TextAt(slot.deep), 0);
}

int CaseTables::surface_case_deleted(int link, std::string_view marker) const {
    return Deleted(link, marker, 1);
}
