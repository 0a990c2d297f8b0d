/*
 * Converts line ends in one pass over the text, telling the adjuster of changes in length at their
 * place in the output.
 */
#include "engine-server/pipeline/native_newlines.h"

std::u16string ConvertNativeNewlines(std::u16string_view text, TextOffsetAdjuster* adjuster,
                                     bool* pendingCR) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // An empty piece with the flag set still yields one line feed, so it flushes a CR left at the
    // end of the input.
    if (pendingCR && *pendingCR) {
        // The CR of the previous piece is this piece's first line feed.
        *pendingCR = false;
        out += u'\n';
        if (!text.empty() && text[0] == u'\n') {
            if (adjuster) adjuster->AdjustOffsets(0, -1, false);
            i = 1;
        }
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r') {
            out += c;
            continue;
        }
        // With a flag, "a\r" then "\nb" gives "a", then "\nb" with an adjustment of -1 at 0.
        // Without one, a final CR becomes a line feed at once.
        if (i + 1 == text.size() && pendingCR) {
            *pendingCR = true;
            break;
        }
        if (i + 1 < text.size() && text[i + 1] == u'\n') {
            if (adjuster)
                adjuster->AdjustOffsets(static_cast<std::ptrdiff_t>(out.size()), -1, false);
            ++i;
        }
        out += u'\n';
    }
    return out;
}

std::u16string ExpandLineFeeds(std::u16string_view text, TextOffsetAdjuster* adjuster,
                               std::u16string_view lineEnd) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'\n') {
            out += c;
            continue;
        }
        // One character of lineEnd stands in for the line feed, so size - 1 insertions are
        // reported, at the same position because out grows afterwards.
        for (std::size_t k = 1; k < lineEnd.size(); ++k)
            if (adjuster)
                adjuster->AdjustOffsets(static_cast<std::ptrdiff_t>(out.size()), 1, false);
        out += lineEnd;
    }
    return out;
}
