// Source-text normalisation: half-width katakana and separate voiced marks
// become full-width katakana, CR LF becomes LF; and the full-width and
// half-width forms of entry words. ascii_char_to_fullwidth (char_codes.h)
// gives one character's full-width form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/base/char_codes.h"

namespace je {

using OffsetMap = std::vector<std::int16_t>;

// By the caller's code mode (1 Shift-JIS, 0 EUC-JP, otherwise a plain copy);
// out stays below size bytes with its NUL. 1 when the output was cut, else 0.
int normalize_source(std::string_view text, std::string& out, std::size_t size);
// The same; the output map receives, at the first byte of each output
// character and at the end, the input map's entry of the input it came from.
int normalize_source_mapped(std::string_view text, std::string& out, std::size_t size,
                            const OffsetMap& inputMap, OffsetMap& outputMap);

// The two workers; the maps are used when mapped is true.
int katakana_normalize_sjis(bool mapped, std::string_view text, std::string& out, std::size_t size,
                            const OffsetMap* inputMap, OffsetMap* outputMap);
int katakana_normalize_euc(bool mapped, std::string_view text, std::string& out, std::size_t size,
                           const OffsetMap* inputMap, OffsetMap* outputMap);

// In place; 1 when memory runs out, else 0.
int to_full_width_text(std::string& text);
int to_half_width_text(std::string& text);
// The ASCII equivalent of a two-byte character, or 0.
Byte full_width_to_ascii(Byte first, Byte second);

}  // namespace je
