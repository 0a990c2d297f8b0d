// Where a side-by-side pane's caret may rest: a sentence's leading white space stays in the
// store but is hidden, so the caret never stands in it, nor after a sentence's separator.
#pragma once

#include <cstddef>

#include "translation-editor/sentences/sentence_database.h"

class PaneCaretRules {
  public:
    PaneCaretRules(const SentenceDatabase& database, bool sourceSide)
        : database_(database), sourceSide_(sourceSide) {}

    // One character on from p: over the next sentence's hidden white space going forward,
    // to the end of the previous sentence going back.
    std::size_t MoveOneCharacter(std::size_t p, bool forward) const;
    // p, or the nearest place the caret may rest in that direction.
    std::size_t ForwardVisible(std::size_t p) const;
    std::size_t BackwardVisible(std::size_t p) const;
    // A new empty selection at p: the sentence's first visible character when p is hidden.
    std::size_t AdjustCaret(std::size_t p) const { return ForwardVisible(p); }

  private:
    struct Span {
        std::size_t start = 0;
        std::size_t visibleStart = 0;
        // Before the separator.
        std::size_t textEnd = 0;
    };
    Span SpanAt(std::size_t p) const;
    std::size_t Length() const;

    const SentenceDatabase& database_;
    bool sourceSide_;
};
