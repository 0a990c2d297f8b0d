/*
 * Copies successive stretches of a text into new BSTRs, while the caller keeps the position
 * between reads.
 */
#include "translation-editor/document/text_pieces.h"

#include <algorithm>

HRESULT ReadNextPiece(std::u16string_view text, std::size_t* position, std::size_t pieceChars,
                      BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    try {
        // Ten characters read by fours give 4, 4, 2, then 0.
        std::size_t count = std::min(pieceChars, text.size() - std::min(*position, text.size()));
        *data = BStr(text.substr(*position, count)).detach();
        *position += count;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}
