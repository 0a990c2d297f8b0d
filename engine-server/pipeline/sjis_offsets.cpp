/*
 * Converts to and from code page 932 and builds tables from byte offsets to character offsets.
 * Each table has one entry per byte and a last one for the end, so an empty text gives the single
 * entry 0.
 */
#include "engine-server/pipeline/sjis_offsets.h"

#include <algorithm>

#include "platform/win32/codepage.h"

namespace {

bool IsSjisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string ToSjis(std::u16string_view text) { return WideToMultiByte(kShiftJISCodePage, text); }

std::u16string FromSjis(std::string_view text) { return MultiByteToWide(kShiftJISCodePage, text); }

std::vector<std::uint32_t> ByteToCharOffsets(std::u16string_view text) {
    std::vector<std::uint32_t> map;
    map.reserve(text.size() * 2 + 1);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t units = 1;
        // A surrogate pair is converted as a whole; a lone surrogate is measured as one unit.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            units = 2;
        // ASCII is one byte; everything else is measured by converting it.
        const std::size_t bytes =
            text[i] < 0x80 ? 1 : std::max<std::size_t>(1, ToSjis(text.substr(i, units)).size());
        // For "a", U+3042, "b", which take 1, 2 and 1 bytes, the finished map is 0, 1, 1, 2, 3.
        map.insert(map.end(), bytes, static_cast<std::uint32_t>(i));
        i += units;
    }
    map.push_back(static_cast<std::uint32_t>(text.size()));
    return map;
}

std::vector<std::uint32_t> ByteToCharOffsetsOfSjis(std::string_view sjis) {
    std::vector<std::uint32_t> map;
    map.reserve(sjis.size() + 1);
    std::uint32_t chars = 0;
    for (std::size_t i = 0; i < sjis.size(); ++chars) {
        // A lead byte at the very end has no partner and counts as one byte, so i never passes the
        // size.
        const std::size_t bytes =
            IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        map.insert(map.end(), bytes, chars);
        i += bytes;
    }
    map.push_back(chars);
    return map;
}
