// The result record of jemt_michigo: the unknown words of a caller's text as
// byte offsets in that text.
#pragma once

#include <cstdint>

#include "je-engine/api/jemt.h"

struct jemt_unknown_word {
    std::int32_t start;   // caller's byte offset
    std::int32_t length;  // caller's bytes
};

struct jemt_unknown_words {
    std::int32_t nextOffset;  // where the next call goes on, in the caller's bytes
    std::int32_t count;       // at most 100
    const jemt_unknown_word* words;
};

namespace je {

// Texts of this many bytes or more are refused (1000).
inline constexpr std::size_t kUnknownWordTextLimit = 2048;
inline constexpr std::int32_t kErrorTextTooLong = 1000;

}  // namespace je
