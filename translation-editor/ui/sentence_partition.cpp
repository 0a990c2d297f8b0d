#include "translation-editor/ui/sentence_partition.h"

#include <algorithm>
#include <stdexcept>

SCBParitition::SCBParitition(const SentenceDatabase& database, bool sourceSide)
    : database_(database), sourceSide_(sourceSide) {
    Rebuild();
}

std::vector<std::size_t> SCBParitition::SplitSentence(std::u16string_view text, std::size_t ws) {
    std::vector<std::size_t> ends;
    // A line feed ends an element when it comes after the leading white space and leaves
    // something (at least the separator) for the next element.
    for (std::size_t p = ws + 1; p + 2 <= text.size(); ++p)
        if (text[p] == u'\n') ends.push_back(p + 1);
    if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
    return ends;
}

void SCBParitition::Rebuild() {
    const std::size_t count = database_.GetSentenceCount();
    ends_.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) InvalidateSentence(i);
}

void SCBParitition::InvalidateSentence(std::size_t sentence) {
    if (sentence >= ends_.size()) {
        Rebuild();
        return;
    }
    ends_[sentence] = SplitSentence(SentenceRangeText(sentence), LeadingWhitespace(sentence));
}

std::size_t SCBParitition::SentenceStart(std::size_t sentence) const {
    const SentenceInfo& info = database_.GetSentence(sentence);
    return sourceSide_ ? info.GetSourceStart() : info.GetTranslationStart();
}

std::u16string SCBParitition::SentenceRangeText(std::size_t sentence) const {
    const SentenceInfo& info = database_.GetSentence(sentence);
    const Led::Marker& marker = sourceSide_
                                    ? static_cast<const Led::Marker&>(info.SourceMarker())
                                    : static_cast<const Led::Marker&>(info.TranslationMarker());
    const Led::ChunkedArrayTextStore& store =
        sourceSide_ ? database_.SourceStore() : database_.TranslationStore();
    return store.GetText(marker.GetStart(), std::min(marker.GetEnd(), store.GetLength()));
}

std::size_t SCBParitition::LeadingWhitespace(std::size_t sentence) const {
    const SentenceInfo& info = database_.GetSentence(sentence);
    return sourceSide_ ? info.CountLeadingSourceWhitespace()
                       : info.CountLeadingTranslationWhitespace();
}

std::size_t SCBParitition::ElementCount() const {
    std::size_t count = 0;
    for (const auto& ends : ends_) count += ends.size();
    return count;
}

std::vector<SCBParitition::Element> SCBParitition::ElementsOfSentence(std::size_t sentence) const {
    std::vector<Element> elements;
    if (sentence >= ends_.size()) return elements;
    const std::size_t base = SentenceStart(sentence);
    std::size_t from = 0;
    for (const std::size_t end : ends_[sentence]) {
        elements.push_back({base + from, base + end, sentence, false});
        from = end;
    }
    if (!elements.empty()) elements.back().lastOfSentence = true;
    return elements;
}

std::vector<SCBParitition::Element> SCBParitition::Elements() const {
    std::vector<Element> elements;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const std::vector<Element> of = ElementsOfSentence(i);
        elements.insert(elements.end(), of.begin(), of.end());
    }
    return elements;
}

SCBParitition::Element SCBParitition::ElementAt(std::size_t offset) const {
    if (ends_.empty()) throw std::logic_error("a partition of no sentences");
    const std::size_t sentence =
        std::min(sourceSide_ ? database_.FindSentenceBySourceOffset(offset)
                             : database_.FindSentenceByTranslationOffset(offset),
                 ends_.size() - 1);
    const std::vector<Element> elements = ElementsOfSentence(sentence);
    for (const Element& element : elements)
        if (offset < element.end) return element;
    return elements.back();
}
