/*
 * Holds a word-order dictionary as one byte buffer and hands out views of single rules from it. A
 * load checks the version and the offset table once and notes where offsets and data begin; each
 * later lookup goes from section table to offset to data, checking its own indexes on the way.
 */
#include "je-engine/ordering/ichiji_dic.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "je-engine/ordering/ichiji_format.h"

namespace je {

std::uint32_t IchijiDic::Word(std::size_t at) const {
    // The caller must ensure that four bytes exist at `at`. Widening before the shift keeps a top
    // byte of 0x80 or more out of the sign bit of an int.
    return static_cast<std::uint32_t>(bytes_[at]) |
           static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

int IchijiDic::ichiji_dic_load(const std::filesystem::path& path) {
    ichiji_dic_unload();
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) return -1;
    return LoadBytes(std::move(bytes));
}

int IchijiDic::LoadBytes(std::vector<std::uint8_t> bytes) {
    // Unloading first means that a rejected buffer leaves no dictionary loaded, not the previous
    // one.
    ichiji_dic_unload();
    if (bytes.size() < ichiji::kHeaderBytes) return -1;
    // The version text up to its NUL must be the whole version.
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    if (strnlen(text, ichiji::kVersionBytes) != sizeof ichiji::kVersion - 1 ||
        std::memcmp(text, ichiji::kVersion, sizeof ichiji::kVersion) != 0)
        return -1;
    bytes_ = std::move(bytes);
    entries_ = Word(ichiji::kRuleCount);
    const std::size_t size = Word(ichiji::kDataSize);
    offsets_ = ichiji::kHeaderBytes;
    // Dividing the room left avoids an overflow in 4 * entries_: a 104-byte file has room for two
    // offsets, so a count of 3 is refused.
    if (entries_ > (bytes_.size() - offsets_) / 4) {
        bytes_.clear();
        return -1;
    }
    data_ = offsets_ + 4 * entries_;
    // The data is used only up to the end of the file.
    dataSize_ = std::min(size, bytes_.size() - data_);
    return 0;
}

int IchijiDic::ichiji_dic_unload() {
    bytes_.clear();
    offsets_ = entries_ = data_ = dataSize_ = 0;
    return 0;
}

int IchijiDic::RuleCount(int section) const {
    if (!Loaded() || section < 0 || section >= ichiji::kSections) return 0;
    // Section records are 12 bytes with the count in the second word, so section 2 has its count
    // at 16 + 24 + 4 = 44.
    const std::uint32_t count = Word(ichiji::kSectionTable + 12 * section + 4);
    return static_cast<int>(std::min<std::uint32_t>(count, ichiji::kMaxRules));
}

std::span<const std::uint8_t> IchijiDic::Rule(int section, int i) const {
    if (i < 0 || i >= RuleCount(section)) return {};
    const std::size_t index = static_cast<std::size_t>(Word(ichiji::kSectionTable + 12 * section)) +
                              static_cast<std::size_t>(i);
    if (index >= entries_) return {};
    const std::uint32_t offset = Word(offsets_ + 4 * index);
    if (offset >= dataSize_) return {};
    // The view runs past the rule itself, whose end is given by its length prefix, and is valid
    // only until the next load or unload.
    return std::span<const std::uint8_t>(bytes_).subspan(data_ + offset, dataSize_ - offset);
}

}  // namespace je
