// Where a long text is cut so that each piece can go through a translation of its own.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the first piece of text, at most limit characters (limit > 1). The piece ends
// before a run of whitespace: the last one within the limit that holds a line feed, else the
// last after a sentence's end, else the last; without whitespace it ends at the limit, never
// inside a surrogate pair. A text within the limit is one piece. But when the text goes on with a
// run of non-whitespace that the previous piece cut at its limit (before, the character in front
// of the text, is no whitespace either), the piece ends where that run ends: a word too long for
// one piece is a piece of its own to the end, so that the sentences after it are translated.
std::size_t TextPieceEnd(std::u16string_view text, std::size_t limit, char16_t before = u' ');
