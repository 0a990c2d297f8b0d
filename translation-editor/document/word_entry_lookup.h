// Which word entry of a sentence a selection stands on.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/document-model/shared_word_entry.h"
#include "translation-editor/sentences/sentence_database.h"

// The first entry with a range on that side that covers the offset.
inline std::optional<std::size_t> FindWordEntryAt(const SharedWordEntries& entries,
                                                  std::int64_t offset, bool sourceSide) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (const WordRange& range :
             sourceSide ? entries[i].sourceRanges : entries[i].targetRanges)
            if (range.start <= offset && offset < std::int64_t{range.start} + range.length)
                return i;
    return std::nullopt;
}

// A caret just after a word stands on that word.
inline std::optional<std::size_t> FindWordEntryNear(const SharedWordEntries& entries,
                                                    std::int64_t offset, bool sourceSide) {
    if (auto found = FindWordEntryAt(entries, offset, sourceSide)) return found;
    if (offset > 0) return FindWordEntryAt(entries, offset - 1, sourceSide);
    return std::nullopt;
}

// A range (or caret) inside one sentence, on one side.
inline bool InOneSentence(const SentenceSelection& s) {
    return s.sentenceCount == 1 && s.startOffset != -1 && (s.side == 0 || s.side == 1) &&
           s.firstSentence >= 0;
}
