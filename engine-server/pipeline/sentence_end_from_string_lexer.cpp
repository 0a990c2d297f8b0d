/*
 * Hands the scanner its string piece by piece; once position_ reaches the end, each further read
 * gives 0.
 */
#include "engine-server/pipeline/sentence_end_from_string_lexer.h"

#include <algorithm>

int SentenceEndFromStringLexer::ReadCodeUnits(char16_t* buffer, int room) {
    const std::size_t n = std::min<std::size_t>(room, text_.size() - position_);
    std::copy_n(text_.data() + position_, n, buffer);
    position_ += n;
    return static_cast<int>(n);
}
