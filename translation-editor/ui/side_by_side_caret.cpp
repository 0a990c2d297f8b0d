#include "translation-editor/ui/side_by_side_caret.h"

#include <algorithm>

std::size_t PaneCaretRules::Length() const {
    return (sourceSide_ ? database_.SourceStore() : database_.TranslationStore()).GetLength();
}

PaneCaretRules::Span PaneCaretRules::SpanAt(std::size_t p) const {
    const std::size_t i = sourceSide_ ? database_.FindSentenceBySourceOffset(p)
                                      : database_.FindSentenceByTranslationOffset(p);
    const SentenceInfo& info = database_.GetSentence(i);
    Span span;
    span.start = sourceSide_ ? info.GetSourceStart() : info.GetTranslationStart();
    span.textEnd = sourceSide_ ? info.GetSourceEnd() : info.GetTranslationEnd();
    const std::size_t lead = sourceSide_ ? info.CountLeadingSourceWhitespace()
                                         : info.CountLeadingTranslationWhitespace();
    span.visibleStart = std::min(span.start + lead, span.textEnd);
    return span;
}

std::size_t PaneCaretRules::ForwardVisible(std::size_t p) const {
    if (database_.GetSentenceCount() == 0) return 0;
    p = std::min(p, Length());
    const Span span = SpanAt(p);
    if (p < span.visibleStart) return span.visibleStart;
    return std::min(p, span.textEnd);
}

std::size_t PaneCaretRules::BackwardVisible(std::size_t p) const {
    if (database_.GetSentenceCount() == 0) return 0;
    p = std::min(p, Length());
    const Span span = SpanAt(p);
    if (p < span.visibleStart)
        // The first sentence has nothing before it: its first visible character.
        return span.start > 0 ? SpanAt(span.start - 1).textEnd : span.visibleStart;
    return std::min(p, span.textEnd);
}

std::size_t PaneCaretRules::MoveOneCharacter(std::size_t p, bool forward) const {
    const std::size_t length = Length();
    p = std::min(p, length);
    if (forward) return ForwardVisible(std::min(p + 1, length));
    return BackwardVisible(p > 0 ? p - 1 : 0);
}
