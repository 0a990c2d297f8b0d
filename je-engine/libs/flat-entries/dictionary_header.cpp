/*
 * Reads a fixed-size header from the start of the file, unscrambles it when the plain tag is
 * missing, and then tests the class byte and the last byte in a set order, so the first failed
 * test decides the result.
 */
#include "je-engine/libs/flat-entries/dictionary_header.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "je-engine/dictionary/scramble.h"
#include "je-engine/dictionary/translation_dictionary_format.h"
#include "platform/win32/byte_order.h"

namespace je::flat {

using namespace je::tdic_format;

HeaderCheck user_dictionary_header_check(const std::string& path, std::int16_t* lexiconVersion) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return HeaderCheck::kUnreadable;
    std::array<std::uint8_t, kHeaderSize> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size())) return HeaderCheck::kShort;
    // Both halves are changed in place, each by its own function, and the version and the tests
    // below read the changed bytes.
    if (!std::equal(kPlainTag.begin(), kPlainTag.end(), header.begin())) {
        const ScrambleKey scramble = ScrambleKey::Default();
        scramble_key_add(scramble, header.data(), kHeaderKeyHalf);
        scramble_table_add(scramble, header.data() + kHeaderKeyHalf, kHeaderKeyHalf);
    }
    // Stored before the verdicts, so a version is also given with kNotPurpose, kNotEnded and
    // kNotWritable; kUnreadable and kShort leave it untouched.
    if (lexiconVersion != nullptr)
        *lexiconVersion =
            static_cast<std::int16_t>(byte_order::LoadLittle16(header, kLexiconVersionAt));
    const std::uint8_t kind = header[kClassAt];
    if ((kind & kClassPurposeMask) != kClassPurposeJapaneseEnglish) return HeaderCheck::kNotPurpose;
    if (header[kLastHeaderByteAt] != 0xFF) return HeaderCheck::kNotEnded;
    if (kind & (kClassReadOnlyMemory | kClassNotWordMask)) return HeaderCheck::kNotWritable;
    return HeaderCheck::kSound;
}

}  // namespace je::flat
