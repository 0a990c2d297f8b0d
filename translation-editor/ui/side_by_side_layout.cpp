#include "translation-editor/ui/side_by_side_layout.h"

#include <QPainter>
#include <QPalette>
#include <QTextLine>
#include <algorithm>
#include <cmath>

#include "platform/win32/codepage.h"
#include "translation-editor/ui/sentinal_eos_marker.h"

namespace {

// Separators (until their sign's room is given) and a sentence's leading white space take no
// room but keep their place, so offsets stay those of the store.
QString DisplayTextOf(const Led::ChunkedArrayTextStore& store, std::size_t from, std::size_t to,
                      std::size_t hiddenEnd) {
    QString text = QString::fromStdU16String(store.GetText(from, to));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(u'\0'))
            text[i] = QChar(u'\u200B');
        else if (from + static_cast<std::size_t>(i) < hiddenEnd)
            text[i] = QChar(u'\u2060');
    }
    return text;
}

QColor BracketBlue() { return QColor(0, 0, 255); }

}  // namespace

int SideBySideLayout::Element::ToLayout(std::size_t offset, bool afterInsert) const {
    offset = std::clamp(offset, start, end);
    int at = static_cast<int>(offset - start);
    for (const Insert& insert : inserts)
        if (insert.at < offset || (afterInsert && insert.at == offset)) at += insert.length;
    return at;
}

std::size_t SideBySideLayout::Element::FromLayout(int index) const {
    std::size_t offset = start;
    int position = 0;
    for (const Insert& insert : inserts) {
        const int plain = static_cast<int>(insert.at - offset);
        if (index < position + plain) return offset + static_cast<std::size_t>(index - position);
        position += plain;
        offset = insert.at;
        // Inside a label: the word it stands before.
        if (index < position + insert.length) return insert.at;
        position += insert.length;
    }
    return std::min(end, offset + static_cast<std::size_t>(std::max(0, index - position)));
}

QFont SideBySideLayout::LabelFont(const QFont& base) {
    const int t = std::max(2, QFontInfo(base).pointSize());
    const int u = t > 10 ? t * 3 / 4 : 8;
    QFont font = base;
    font.setPointSize(u < t ? u : t - 1);
    return font;
}

bool SideBySideLayout::SetPOSMarks(std::optional<POSMarks> marks) {
    auto same = [](const std::optional<POSMarks>& a, const std::optional<POSMarks>& b) {
        if (a.has_value() != b.has_value()) return false;
        if (!a) return true;
        if (a->sentence != b->sentence || a->segments.size() != b->segments.size()) return false;
        for (std::size_t i = 0; i < a->segments.size(); ++i) {
            const POSSegment& x = a->segments[i];
            const POSSegment& y = b->segments[i];
            if (x.from != y.from || x.to != y.to || x.records != y.records) return false;
        }
        return true;
    };
    if (same(marks_, marks)) return false;
    std::optional<std::size_t> before;
    if (marks_) before = marks_->sentence;
    marks_ = std::move(marks);
    std::size_t first = sentences_.size();
    for (const std::optional<std::size_t> sentence :
         {before, marks_ ? std::optional<std::size_t>(marks_->sentence) : std::nullopt})
        if (sentence && *sentence < sentences_.size()) {
            LayOutSentence(true, *sentence);
            first = std::min(first, *sentence);
        }
    if (first < sentences_.size()) PlaceSentences(first);
    return true;
}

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
    const SentenceInfo& info = database_.GetSentence(sentence);
    const std::size_t sentenceStart = source ? info.GetSourceStart() : info.GetTranslationStart();
    const std::size_t sentenceEnd = source ? info.GetSourceEnd() : info.GetTranslationEnd();
    const std::size_t hiddenEnd =
        sentenceStart +
        (source ? info.CountLeadingSourceWhitespace() : info.CountLeadingTranslationWhitespace());
    // The marks of this sentence, in store offsets and inside its text (they may be a step
    // behind an edit until the view places them again).
    std::vector<POSSegment> segments;
    if (source && marks_ && marks_->sentence == sentence)
        for (POSSegment segment : marks_->segments) {
            segment.from = std::min(sentenceStart + segment.from, sentenceEnd);
            segment.to = std::min(sentenceStart + segment.to, sentenceEnd);
            if (segment.from < segment.to) segments.push_back(std::move(segment));
        }
    const QFont labelFont = LabelFont(side.font);
    std::vector<Element>& elements = side.elements[sentence];
    elements.clear();
    int height = 0;
    for (const SCBParitition::Element& part : side.partition->ElementsOfSentence(sentence)) {
        Element element;
        element.start = part.start;
        element.end = part.end;
        QString text;
        QList<QTextLayout::FormatRange> labels;
        std::size_t at = part.start;
        for (const POSSegment& segment : segments) {
            if (segment.to <= part.start || segment.from >= part.end) continue;
            element.segments.push_back(segment);
            if (segment.from < part.start) continue;
            int starts = 0;
            std::string label;
            for (const POSMarkerRecord& record : segment.records) {
                if (record.startsHere) ++starts;
                if (!record.label.empty()) label = record.label;
            }
            if (starts == 0) continue;
            text += DisplayTextOf(store, at, segment.from, hiddenEnd);
            at = segment.from;
            // The label and a little room per setting that starts here.
            const QString inserted =
                QString::fromStdU16String(AnsiToWide(label)) + QString(starts, QChar(u'\u202F'));
            QTextCharFormat format;
            format.setFont(labelFont);
            format.setForeground(BracketBlue());
            labels.append(
                {static_cast<int>(text.size()), static_cast<int>(inserted.size()), format});
            text += inserted;
            element.inserts.push_back({segment.from, static_cast<int>(inserted.size())});
        }
        text += DisplayTextOf(store, at, part.end, hiddenEnd);
        // Each separator is as wide as the sign drawn over it.
        const std::u16string raw = store.GetText(part.start, part.end);
        for (std::size_t p = raw.find(u'\0'); p != std::u16string::npos;
             p = raw.find(u'\0', p + 1)) {
            element.separators.push_back(part.start + p);
            QTextCharFormat room;
            room.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            room.setFontLetterSpacing(SentinalEOSMarker::Width());
            labels.append({element.ToLayout(part.start + p), 1, room});
        }
        element.layout = std::make_unique<QTextLayout>(text, side.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        element.layout->setTextOption(option);
        element.layout->setFormats(labels);
        element.layout->setCacheEnabled(true);
        element.layout->beginLayout();
        int y = 0;
        for (QTextLine line = element.layout->createLine(); line.isValid();
             line = element.layout->createLine()) {
            line.setLineWidth(side.width);
            // Room under the line for the brackets of the most records on it.
            const int lineFrom = line.textStart();
            const int lineTo = lineFrom + line.textLength();
            std::size_t records = 0;
            for (const POSSegment& segment : element.segments)
                if (element.ToLayout(segment.from, false) < lineTo &&
                    element.ToLayout(segment.to, false) > lineFrom)
                    records = std::max(records, segment.records.size());
            const int extra = kBracketSpace * static_cast<int>(records);
            element.lineExtra.push_back(extra);
            // A row with a sentence-end sign is at least as high as the sign with its margins.
            int above = 0;
            int below = 0;
            for (const std::size_t separator : element.separators) {
                const int index = element.ToLayout(separator);
                if (index < lineFrom || index >= lineTo) continue;
                above = std::max(
                    0, SentinalEOSMarker::Ascent() - static_cast<int>(std::ceil(line.ascent())));
                below = std::max({0,
                                  SentinalEOSMarker::kVerticalMargin -
                                      static_cast<int>(std::ceil(line.descent())),
                                  SentinalEOSMarker::Height() - above -
                                      static_cast<int>(std::ceil(line.height()))});
            }
            line.setPosition(QPointF(0, y + above));
            y += above + static_cast<int>(std::ceil(line.height())) + below + extra;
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
                // A separator ending the range is left out of it: its sign is not selected.
                if (to > from && std::find(element.separators.begin(), element.separators.end(),
                                           to - 1) != element.separators.end())
                    --to;
                if (from >= to) return;
                const int at = element.ToLayout(from);
                const int length = element.ToLayout(to, false) - at;
                if (length > 0) formats.append({at, length, format});
            };
            for (const Highlight& highlight : highlights)
                add(highlight.from, highlight.to, highlight.format);
            QTextCharFormat selected;
            selected.setBackground(palette.color(QPalette::Highlight));
            selected.setForeground(palette.color(QPalette::HighlightedText));
            add(selStart, selEnd, selected);
            painter.setPen(palette.color(QPalette::Text));
            element.layout->draw(&painter, QPointF(0, y), formats);
            for (const std::size_t separator : element.separators) {
                const int index = element.ToLayout(separator);
                const QTextLine line = element.layout->lineForTextPosition(index);
                if (!line.isValid()) continue;
                SentinalEOSMarker::Draw(
                    painter, static_cast<int>(line.cursorToX(index)),
                    y + static_cast<int>(line.y()) + static_cast<int>(std::ceil(line.ascent())),
                    palette);
            }
            if (!element.segments.empty()) DrawBrackets(painter, element, y);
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

// Each record of a segment: a line under the segment's words at its level, closed by a tick
// down from the baseline where the setting starts or ends; a wrapped segment is drawn line by
// line, the continued part without the start's tick.
void SideBySideLayout::DrawBrackets(QPainter& painter, const Element& element, int top) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(BracketBlue(), 1));
    const QTextLayout& layout = *element.layout;
    for (const POSSegment& segment : element.segments) {
        const int textFrom = element.ToLayout(segment.from);
        const int labelFrom = element.ToLayout(segment.from, false);
        const int textTo = element.ToLayout(segment.to, false);
        const bool startsInElement = segment.from >= element.start;
        const bool endsInElement = segment.to <= element.end;
        const int n = static_cast<int>(segment.records.size());
        for (int k = 0; k < layout.lineCount(); ++k) {
            const QTextLine line = layout.lineAt(k);
            const int lineFrom = line.textStart();
            const int lineTo = lineFrom + line.textLength();
            const int a = std::max(textFrom, lineFrom);
            const int b = std::min(textTo, lineTo);
            if (a >= b) continue;
            const bool startsHere = startsInElement && a == textFrom;
            const bool endsHere = endsInElement && b == textTo;
            const int x1 = static_cast<int>(line.cursorToX(a));
            const int x2 = static_cast<int>(line.cursorToX(b));
            const int left =
                startsHere ? static_cast<int>(line.cursorToX(std::max(labelFrom, lineFrom))) : x1;
            const int lineTop = top + static_cast<int>(line.y());
            const int baseline = lineTop + static_cast<int>(std::ceil(line.ascent()));
            const int bottom = lineTop + static_cast<int>(std::ceil(line.height())) +
                               element.lineExtra[static_cast<std::size_t>(k)];
            const int levelTop = bottom - kBracketSpace * n + 2;
            for (int r = 0; r < n; ++r) {
                const POSMarkerRecord& record = segment.records[static_cast<std::size_t>(r)];
                const int y = levelTop + kBracketSpace * r;
                if (record.startsHere && startsHere) painter.drawLine(x1 - 1, baseline, x1 - 1, y);
                if (record.endsHere && endsHere) painter.drawLine(x2 + 1, baseline, x2 + 1, y);
                const int from = record.continues || !startsHere ? left : x1 - 1;
                painter.drawLine(from, y, x2 + 1, y);
            }
        }
    }
    painter.restore();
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
    const int at = element->ToLayout(offset);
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
                const int below = element.lineExtra[static_cast<std::size_t>(k)];
                if (point.y() < y + line.y() + line.height() + below || k + 1 == layout.lineCount())
                    return element.FromLayout(line.xToCursor(point.x()));
            }
            return element.start;
        }
        y += element.height;
    }
    // Below the sentence's rows: its end, before the separator.
    const SentenceInfo& info = database_.GetSentence(sentence);
    return source ? info.GetSourceEnd() : info.GetTranslationEnd();
}
