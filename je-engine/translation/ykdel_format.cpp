/*
 * Builds the deletion list file in memory: a header, a table of 32-bit offsets and a scrambled
 * area of NUL-terminated keys. The keys are sorted and made unique first, so that the reader can
 * search the table by halves.
 */
#include "je-engine/translation/ykdel_format.h"

#include <algorithm>
#include <cstring>

namespace je::ykdel {
namespace {

void PutLe32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WriteYkdel(std::vector<std::string> keys) {
    // Plain byte order: the reader's binary search compares bytes unsigned.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::string_view(a).compare(b) < 0;
    });
    // unique drops only neighbouring duplicates, so it depends on the sort above.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::string strings;
    std::vector<std::uint32_t> offsets;
    for (const std::string& key : keys) {
        // Each offset is taken before its key is appended: keys of 7 and 3 bytes start at 0 and 8,
        // the NUL included.
        offsets.push_back(static_cast<std::uint32_t>(strings.size()));
        strings += key;
        strings += '\0';
    }
    std::string out(kHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, sizeof kMagic - 1);
    PutLe32(out, kCountAt, static_cast<std::uint32_t>(offsets.size()));
    PutLe32(out, kStringSizeAt, static_cast<std::uint32_t>(strings.size()));
    const std::size_t tableAt = out.size();
    out.resize(tableAt + 4 * offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) PutLe32(out, tableAt + 4 * i, offsets[i]);
    // The position restarts at 0 with the string area, as the reader expects when it reverses
    // this.
    for (std::size_t i = 0; i < strings.size(); ++i)
        out += static_cast<char>(Scramble(static_cast<std::uint8_t>(strings[i]), i));
    return out;
}

}  // namespace je::ykdel
