/*
 * Checks a rule file held in memory and unpacks its sections into the tables that the accessors
 * hand out. Loading from a path only reads the bytes and passes them to LoadBytes, which tests the
 * header before it touches any section. Each load starts by unloading, so a refused file leaves
 * the object empty and not with the previous rules. The loaded flag is set last, after every table
 * is filled.
 */
#include "je-engine/ordering/filter_rules.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace je {

// There is no bounds check here. LoadBytes first makes sure of the 72 header bytes, and the last
// table entry, for section 6, ends exactly there.
std::uint32_t FilterRules::Word(std::size_t at) const {
    return static_cast<std::uint32_t>(bytes_[at]) |
           static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

// Section n (1-6), cut to the file: a section that lies outside it is empty.
std::span<const std::uint8_t> FilterRules::Section(int n) const {
    const std::size_t entry = filter::kSectionTable + 8 * static_cast<std::size_t>(n - 1);
    const std::size_t offset = Word(entry);
    const std::size_t size = Word(entry + 4);
    if (offset > bytes_.size() || size == 0) return {};
    // The size is cut by subtraction, which cannot wrap once the offset is known to be inside. In
    // a file of 100 bytes, offset 80 with size 50 yields 20 bytes.
    return std::span<const std::uint8_t>(bytes_).subspan(offset,
                                                         std::min(size, bytes_.size() - offset));
}

int FilterRules::load_filrule_dic(const std::filesystem::path& path) {
    unload_filrule_dic();
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return LoadBytes(std::move(bytes));
}

int FilterRules::LoadBytes(std::vector<std::uint8_t> bytes) {
    unload_filrule_dic();
    if (bytes.size() < filter::kHeaderBytes) return -1;
    bytes_ = std::move(bytes);
    const auto* text = reinterpret_cast<const char*>(bytes_.data());
    // The text must end within its 16 bytes and match in full; the comparison includes the closing
    // NUL, so a longer version text is refused.
    if (Word(16) != filter::kEndian ||
        strnlen(text, filter::kVersionBytes) != sizeof filter::kVersion - 1 ||
        std::memcmp(text, filter::kVersion, sizeof filter::kVersion) != 0 ||
        Word(20) != filter::kSections) {
        bytes_.clear();
        return -1;
    }
    // A zero first size: no key rules, and sections 2 and 3 with them.
    if (Word(28) != 0) {
        const auto records = Section(1);
        for (std::size_t at = 0; at + filter::kKeyRecordBytes <= records.size();
             at += filter::kKeyRecordBytes) {
            // A first byte of 0 ends the list, so no stored rule has choice 0.
            if (records[at] == 0) break;
            KeyRule rule;
            rule.choice = records[at];
            rule.parameter = static_cast<std::uint16_t>(records[at + 2] | records[at + 3] << 8);
            for (int k = 0; k < 3; ++k) {
                // Ten terms are copied into eleven places; the last keeps its initial 0 and ends
                // the key even when all ten are used. Term 2 of key 1 is read at byte 24 + 4 = 28
                // of the record.
                for (int t = 0; t < filter::kKeyTerms; ++t) {
                    const std::size_t from =
                        at + filter::kKeyAt[k] + 2 * static_cast<std::size_t>(t);
                    rule.keys[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)] =
                        static_cast<std::uint16_t>(records[from] | records[from + 1] << 8);
                }
            }
            keys_.push_back(rule);
        }
        const auto values = Section(2);
        keyValues_.assign(values.begin(), values.end());
        const auto names = Section(3);
        for (int k = 0; k < filter::kPropertyKinds; ++k) {
            const std::size_t from = 8 * static_cast<std::size_t>(k);
            // Names that a short section does not reach stay empty, as unloading left them.
            if (from + 8 > names.size()) break;
            std::memcpy(names_[static_cast<std::size_t>(k)], names.data() + from, 8);
            names_[static_cast<std::size_t>(k)][7] = '\0';
        }
    }
    // Terms read their values up to a NUL: the area ends with one, and so
    // does every slot of a key rule beyond it.
    keyValues_.append(256, '\0');
    const auto program = Section(4);
    program_.assign(program.begin(), program.end());
    const auto texts = Section(5);
    texts_.assign(texts.begin(), texts.end());
    const auto rows = Section(6);
    for (std::size_t at = 0; at + filter::kTryRowBytes <= rows.size(); at += filter::kTryRowBytes) {
        if (rows[at] == 0) break;
        const auto int32 = [&](std::size_t from) {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(rows[from]) |
                                             static_cast<std::uint32_t>(rows[from + 1]) << 8 |
                                             static_cast<std::uint32_t>(rows[from + 2]) << 16 |
                                             static_cast<std::uint32_t>(rows[from + 3]) << 24);
        };
        // Bytes 2 and 3 of the row are passed over; the three switches start at byte 4.
        tryLimits_.push_back(
            {rows[at], rows[at + 1], int32(at + 4), int32(at + 8), int32(at + 12)});
    }
    loaded_ = true;
    return 0;
}

void FilterRules::unload_filrule_dic() {
    bytes_.clear();
    loaded_ = false;
    keys_.clear();
    tryLimits_.clear();
    program_.clear();
    texts_.clear();
    keyValues_.clear();
    names_ = {};
}

}  // namespace je
