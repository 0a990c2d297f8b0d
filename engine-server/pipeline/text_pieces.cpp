/*
 * Finds the cut in one backward scan from the limit. A line feed wins at once, while the nearest
 * weaker cuts are remembered until the scan is over. The rest of a word that was cut before is
 * dealt with first, even ahead of the length test.
 */
#include "engine-server/pipeline/text_pieces.h"

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
bool EndsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::size_t TextPieceEnd(std::u16string_view text, std::size_t limit, char16_t before) {
    if (!IsSpace(before) && !text.empty() && !IsSpace(text[0])) {
        std::size_t runEnd = 1;
        while (runEnd < text.size() && runEnd < limit && !IsSpace(text[runEnd])) ++runEnd;
        if (runEnd < limit || runEnd == text.size()) return runEnd;
    }
    if (text.size() <= limit) return text.size();
    // Whitespace goes with the text after it: a chain writes it before its next sentence, and
    // drops it at the end of its text.
    std::size_t afterSentence = 0;
    std::size_t beforeSpace = 0;
    // The scan stops at 1, so whitespace at the very start never yields an empty piece.
    for (std::size_t end = limit; end > 0; --end) {
        if (!IsSpace(text[end]) || IsSpace(text[end - 1])) continue;
        std::size_t runEnd = end;
        while (runEnd < text.size() && IsSpace(text[runEnd])) ++runEnd;
        // The run may reach past the limit, so a \r inside it still finds its \n outside.
        if (text.substr(end, runEnd - end).find(u'\n') != std::u16string_view::npos) return end;
        if (afterSentence == 0 && EndsSentence(text[end - 1])) afterSentence = end;
        if (beforeSpace == 0) beforeSpace = end;
    }
    if (afterSentence != 0) return afterSentence;
    if (beforeSpace != 0) return beforeSpace;
    return IsLowSurrogate(text[limit]) ? limit - 1 : limit;
}
