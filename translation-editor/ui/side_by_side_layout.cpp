#include "translation-editor/ui/side_by_side_layout.h"

#include <QPainter>
#include <QPalette>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {

// Separators take no room but keep their place, so offsets stay those of the store.
QString DisplayTextOf(const Led::ChunkedArrayTextStore& store, std::size_t from, std::size_t to) {
    QString text = QString::fromStdU16String(store.GetText(from, to));
    text.replace(QChar(u'\0'), QChar(u'\u200B'));
    return text;
}

}  // namespace

SideBySideLayout::SideBySideLayout(const SentenceDatabase& database) : database_(database) {
    source_.partition = std::make_unique<SCBParitition>(database, true);
    translation_.partition = std::make_unique<SCBParitition>(database, false);
    Rebuild();
}

void SideBySideLayout::SetFont(bool source, const QFont& font) {
    SideOf(source).font = font;
    Rebuild();
}

void SideBySideLayout::SetWidth(bool source, int width) {
    width = std::max(width, 1);
    if (SideOf(source).width == width) return;
    SideOf(source).width = width;
    Rebuild();
}

void SideBySideLayout::Rebuild() {
    const std::size_t count = database_.GetSentenceCount();
    source_.partition->Rebuild();
    translation_.partition->Rebuild();
    for (Side* side : {&source_, &translation_}) {
        side->elements.clear();
        side->elements.resize(count);
    }
    sentences_.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        LayOutSentence(true, i);
        LayOutSentence(false, i);
    }
    PlaceSentences(0);
}

void SideBySideLayout::InvalidateSentence(std::size_t sentence) {
    if (sentence >= sentences_.size() || sentences_.size() != database_.GetSentenceCount()) {
        Rebuild();
        return;
    }
    source_.partition->InvalidateSentence(sentence);
    translation_.partition->InvalidateSentence(sentence);
    LayOutSentence(true, sentence);
    LayOutSentence(false, sentence);
    PlaceSentences(sentence);
}

void SideBySideLayout::LayOutSentence(bool source, std::size_t sentence) {
    Side& side = SideOf(source);
    const Led::ChunkedArrayTextStore& store =
        source ? database_.SourceStore() : database_.TranslationStore();
    std::vector<Element>& elements = side.elements[sentence];
    elements.clear();
    int height = 0;
    for (const SCBParitition::Element& part : side.partition->ElementsOfSentence(sentence)) {
        Element element;
        element.start = part.start;
        element.end = part.end;
        element.layout =
            std::make_unique<QTextLayout>(DisplayTextOf(store, part.start, part.end), side.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        element.layout->setTextOption(option);
        element.layout->setCacheEnabled(true);
        element.layout->beginLayout();
        int y = 0;
        for (QTextLine line = element.layout->createLine(); line.isValid();
             line = element.layout->createLine()) {
            line.setLineWidth(side.width);
            line.setPosition(QPointF(0, y));
            y += static_cast<int>(std::ceil(line.height()));
        }
        element.layout->endLayout();
        element.height = std::max(y, QFontMetrics(side.font).height());
        height += element.height;
        elements.push_back(std::move(element));
    }
    (source ? sentences_[sentence].sourceHeight : sentences_[sentence].translationHeight) = height;
}

int SideBySideLayout::BandHeight(std::size_t sentence) const {
    const SentenceRows& rows = sentences_[sentence];
    return std::max(rows.sourceHeight, rows.translationHeight) + kSentenceSpace;
}

void SideBySideLayout::PlaceSentences(std::size_t from) {
    for (std::size_t i = from; i < sentences_.size(); ++i)
        sentences_[i].top = i == 0 ? 0 : sentences_[i - 1].top + BandHeight(i - 1);
}

int SideBySideLayout::SentenceTop(std::size_t sentence) const {
    return sentences_.at(sentence).top;
}

int SideBySideLayout::OwnHeight(bool source, std::size_t sentence) const {
    const SentenceRows& rows = sentences_.at(sentence);
    return source ? rows.sourceHeight : rows.translationHeight;
}

int SideBySideLayout::SpaceAfter(bool source, std::size_t sentence) const {
    return BandHeight(sentence) - OwnHeight(source, sentence);
}

int SideBySideLayout::TotalHeight() const {
    return sentences_.empty() ? 0 : sentences_.back().top + BandHeight(sentences_.size() - 1);
}

std::size_t SideBySideLayout::SentenceAtY(int y) const {
    if (sentences_.empty()) return 0;
    auto it =
        std::upper_bound(sentences_.begin(), sentences_.end(), y,
                         [](int value, const SentenceRows& rows) { return value < rows.top; });
    return it == sentences_.begin() ? 0 : static_cast<std::size_t>(it - sentences_.begin()) - 1;
}

void SideBySideLayout::Draw(QPainter& painter, bool source, const QRect& area, std::size_t selStart,
                            std::size_t selEnd, const std::vector<Highlight>& highlights,
                            const QPalette& palette) const {
    const Side& side = SideOf(source);
    QFont numberFont = side.font;
    numberFont.setPixelSize(10);
    for (std::size_t i = SentenceAtY(area.top()); i < sentences_.size(); ++i) {
        const int top = sentences_[i].top;
        if (top > area.bottom()) break;
        int y = top;
        for (const Element& element : side.elements[i]) {
            QList<QTextLayout::FormatRange> formats;
            auto add = [&](std::size_t from, std::size_t to, const QTextCharFormat& format) {
                from = std::max(from, element.start);
                to = std::min(to, element.end);
                if (from >= to) return;
                formats.append(
                    {static_cast<int>(from - element.start), static_cast<int>(to - from), format});
            };
            for (const Highlight& highlight : highlights)
                add(highlight.from, highlight.to, highlight.format);
            QTextCharFormat selected;
            selected.setBackground(palette.color(QPalette::Highlight));
            selected.setForeground(palette.color(QPalette::HighlightedText));
            add(selStart, selEnd, selected);
            painter.setPen(palette.color(QPalette::Text));
            element.layout->draw(&painter, QPointF(0, y), formats);
            y += element.height;
        }
        // The separator line and the sentence number at the foot of the sentence's space.
        const int lineY = top + BandHeight(i) - 8;
        painter.setPen(palette.color(QPalette::Midlight));
        painter.drawLine(0, lineY + 1, side.width, lineY + 1);
        painter.setFont(numberFont);
        painter.setPen(palette.color(QPalette::Dark));
        const QString number = QString::number(i + 1);
        const int numberWidth = QFontMetrics(numberFont).horizontalAdvance(number) + 2;
        const QRect numberRect(side.width - numberWidth, lineY - 4, numberWidth, 10);
        painter.fillRect(numberRect, palette.color(QPalette::Base));
        painter.drawText(numberRect, Qt::AlignRight | Qt::TextSingleLine | Qt::TextDontClip,
                         number);
    }
}

const SideBySideLayout::Element* SideBySideLayout::ElementAt(bool source, std::size_t offset,
                                                             int* top) const {
    if (sentences_.empty()) return nullptr;
    const Side& side = SideOf(source);
    const std::size_t sentence =
        std::min(side.partition->ElementAt(offset).sentence, sentences_.size() - 1);
    int y = sentences_[sentence].top;
    const std::vector<Element>& elements = side.elements[sentence];
    for (const Element& element : elements) {
        if (offset < element.end || &element == &elements.back()) {
            *top = y;
            return &element;
        }
        y += element.height;
    }
    return nullptr;
}

QRect SideBySideLayout::CaretRect(bool source, std::size_t offset) const {
    int top = 0;
    const Element* element = ElementAt(source, offset, &top);
    if (element == nullptr) return QRect(0, 0, 1, QFontMetrics(SideOf(source).font).height());
    const int at = static_cast<int>(std::min(offset, element->end) - element->start);
    const QTextLine line = element->layout->lineForTextPosition(at);
    if (!line.isValid()) return QRect(0, top, 1, element->height);
    return QRect(static_cast<int>(line.cursorToX(at)), top + static_cast<int>(line.y()), 1,
                 static_cast<int>(std::ceil(line.height())));
}

std::size_t SideBySideLayout::OffsetAt(bool source, QPoint point) const {
    if (sentences_.empty()) return 0;
    const Side& side = SideOf(source);
    const std::size_t sentence = SentenceAtY(point.y());
    int y = sentences_[sentence].top;
    const std::vector<Element>& elements = side.elements[sentence];
    for (const Element& element : elements) {
        if (point.y() < y + element.height) {
            const QTextLayout& layout = *element.layout;
            for (int k = 0; k < layout.lineCount(); ++k) {
                const QTextLine line = layout.lineAt(k);
                if (point.y() < y + line.y() + line.height() || k + 1 == layout.lineCount())
                    return element.start + static_cast<std::size_t>(line.xToCursor(point.x()));
            }
            return element.start;
        }
        y += element.height;
    }
    // Below the sentence's rows: its end, before the separator.
    const SentenceInfo& info = database_.GetSentence(sentence);
    return source ? info.GetSourceEnd() : info.GetTranslationEnd();
}
