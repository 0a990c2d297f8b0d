/*
 * Packs text by replacing the sequences in kSequences with two bytes, kCodeMark and the sequence
 * number, and unpacks it through the same table. Both directions depend on the order of that
 * table, because the stored number is an index into it. Two bytes of length stand in front and are
 * written last.
 */
#include "je-engine/rules/packed_text.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/win32/byte_order.h"

namespace {

constexpr std::uint8_t kCodeMark = 0x80;
// Tried in this order, so "][][" wins over "][][][".
constexpr std::array<std::string_view, 6> kSequences = {"][*.sem>\"", "*.sem>\"", "][][",
                                                        "][][][",     "]/[",      "rui"};

}  // namespace

int sem_text_pack(const char* text, std::uint8_t* output) {
    std::size_t out = 2;
    const std::string_view rest(text);
    std::size_t pos = 0;
    int result = 0;
    while (pos < rest.size()) {
        std::size_t number = 0;
        while (number < kSequences.size() && !rest.substr(pos).starts_with(kSequences[number]))
            ++number;
        // A sequence costs two bytes and a plain character one, so the room is tested per case.
        // With out at 255 a plain character still fits, while a sequence ends the packing with 1.
        if (number < kSequences.size()) {
            if (out > kPackedTextLimit - 2) {
                result = 1;
                break;
            }
            output[out++] = kCodeMark;
            output[out++] = static_cast<std::uint8_t>(number);
            pos += kSequences[number].size();
        } else {
            if (out > kPackedTextLimit - 1) {
                result = 1;
                break;
            }
            output[out++] = static_cast<std::uint8_t>(rest[pos++]);
        }
    }
    // Empty text stores length 0, not 2; a full result stores 256 as the bytes 1 and 0.
    byte_order::StoreBig16(output, static_cast<std::uint16_t>(out == 2 ? 0 : out));
    return result;
}

int sem_text_unpack(char* output, const std::uint8_t* packed, std::size_t packedSize,
                    std::size_t limit) {
    if (limit == 0) return -1;
    output[0] = '\0';
    if (packedSize < 2) return packedSize == 0 ? 0 : -1;
    const std::size_t length = get_be16(packed);
    // The length counts its own two bytes, so 1 is impossible, while 0 means empty text.
    if (length > packedSize || length == 1) return -1;
    std::size_t out = 0;
    auto put = [&](std::string_view piece) {
        // The extra 1 keeps room for the NUL that follows each piece.
        if (out + piece.size() + 1 > limit) return false;
        std::memcpy(output + out, piece.data(), piece.size());
        out += piece.size();
        output[out] = '\0';
        return true;
    };
    for (std::size_t i = 2; i < length; ++i) {
        const std::uint8_t byte = packed[i];
        // A zero byte ends the text even before the stored length is reached.
        if (byte == 0) break;
        if (byte == kCodeMark) {
            if (++i >= length || packed[i] >= kSequences.size()) return -1;
            if (!put(kSequences[packed[i]])) return -1;
        } else {
            const char plain = static_cast<char>(byte);
            if (!put(std::string_view(&plain, 1))) return -1;
        }
    }
    return 0;
}

int sem_pattern_match(char* output, std::size_t outputSize, const std::uint8_t* packed,
                      std::size_t packedSize) {
    return sem_text_unpack(output, packed, packedSize, outputSize);
}

std::uint16_t get_be16(const std::uint8_t* bytes) { return byte_order::LoadBig16(bytes); }

std::uint16_t get_be15_flag(const std::uint8_t* bytes, int* flag) {
    *flag = (bytes[0] & 0x80) != 0 ? 1 : 0;
    return static_cast<std::uint16_t>(((bytes[0] & 0x7F) << 8) | bytes[1]);
}
