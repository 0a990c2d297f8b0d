#include "translation-editor/document/my_memory_translation_source.h"

#include "translation-editor/document/text_pieces.h"

HRESULT MyMemoryTranslationSource::ReadCharacters(BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    std::size_t position = start_;
    const HRESULT hr = ReadNextPiece(text_, &position, armed_ ? kWindowChars : 0, data);
    if (SUCCEEDED(hr)) armed_ = false;
    return hr;
}
