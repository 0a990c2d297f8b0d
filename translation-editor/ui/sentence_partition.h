// The partition of a side-by-side pane: stretches of one side's text laid out independently,
// following the sentences. An element never passes its sentence's end, every line feed after
// a sentence's leading white space ends one, and a sentence's first element holds its
// leading white space. The pane adds its alignment space after a sentence's last element.
//
// Elements are kept per sentence, relative to the sentence's start, so typing in one
// sentence changes only its elements; merges and splits of sentences rebuild.
#pragma once

#include <cstddef>
#include <vector>

#include "translation-editor/sentences/sentence_database.h"

class SCBParitition {
  public:
    struct Element {
        std::size_t start = 0;  // in the store
        std::size_t end = 0;
        std::size_t sentence = 0;
        bool lastOfSentence = false;
    };

    SCBParitition(const SentenceDatabase& database, bool sourceSide);

    // All elements again (also after merges and splits of sentences).
    void Rebuild();
    // The elements of one sentence again, after its text changed.
    void InvalidateSentence(std::size_t sentence);

    std::size_t ElementCount() const;
    std::vector<Element> Elements() const;
    // The elements of one sentence, in order.
    std::vector<Element> ElementsOfSentence(std::size_t sentence) const;
    // The element holding the offset (the last one for the end of the text).
    Element ElementAt(std::size_t offset) const;

    // The element ends (relative to the sentence start) of a sentence's range text
    // [start, end), separator included, with ws leading white-space characters.
    static std::vector<std::size_t> SplitSentence(std::u16string_view text, std::size_t ws);

  private:
    std::size_t SentenceStart(std::size_t sentence) const;
    std::u16string SentenceRangeText(std::size_t sentence) const;
    std::size_t LeadingWhitespace(std::size_t sentence) const;

    const SentenceDatabase& database_;
    bool sourceSide_;
    // Per sentence, the element ends relative to its start.
    std::vector<std::vector<std::size_t>> ends_;
};
