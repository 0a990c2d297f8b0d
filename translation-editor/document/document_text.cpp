/*
 * Copies the text in one pass; dropping and folding only shorten it, so the first reservation
 * suffices.
 */
#include "translation-editor/document/document_text.h"

std::u16string NormalizeImportedText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\0') continue;
        if (c == u'\r') {
            out.push_back(u'\n');
            // Skips the LF of a pair: CR LF CR gives two LFs, not three.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            continue;
        }
        out.push_back(c);
    }
    return out;
}
