#include "translation-editor/document/word_at_selection.h"

namespace {

bool IsBlank(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

}  // namespace

std::optional<std::size_t> FindWordEntryAt(const SharedWordEntries& entries, std::int64_t offset,
                                           bool sourceSide) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (const WordRange& range :
             sourceSide ? entries[i].sourceRanges : entries[i].targetRanges)
            if (range.start <= offset && offset < std::int64_t{range.start} + range.length)
                return i;
    return std::nullopt;
}

std::optional<std::size_t> FindWordEntryNear(const SharedWordEntries& entries, std::int64_t offset,
                                             bool sourceSide) {
    if (auto found = FindWordEntryAt(entries, offset, sourceSide)) return found;
    if (offset > 0) return FindWordEntryAt(entries, offset - 1, sourceSide);
    return std::nullopt;
}

std::u16string TrimBlanks(std::u16string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    return std::u16string(text.substr(start, end - start));
}
