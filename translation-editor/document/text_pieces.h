// Hands a text to an engine's reads piece by piece; an empty piece once it is used up.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/com/bstr.h"

// The next at most pieceChars characters from *position on; moves *position past them.
// STG_E_INVALIDPOINTER for a null out pointer, E_FAIL when no string can be made.
HRESULT ReadNextPiece(std::u16string_view text, std::size_t* position, std::size_t pieceChars,
                      BSTR* data);
