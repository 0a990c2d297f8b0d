/*
 * Lays text out once, in the WordWrappedImager constructor, and answers drawing, caret and
 * hit-testing calls from that stored layout. Positions are relative to the layout's top left, and
 * offsets count UTF-16 units of the original text. The two free functions build a temporary imager
 * for each call, so repeated calls repeat the layout.
 */
#include "platform/ui/text_imager.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr int kUnwrappedWidth = 1000000000;

// Line ends break lines; the layout knows them as line separators, one code
// unit each, so offsets stay those of the text.
QString LaidOutText(QString text) {
    text.replace(QChar('\n'), QChar::LineSeparator);
    return text;
}

}  // namespace

// A wrapping width of zero or less is laid out as one pixel. NoWrap stops breaks at the width
// only; line separators still start new lines.
WordWrappedImager::WordWrappedImager(const QString& text, const QFont& font, int width,
                                     bool wordWrap, int maxHeight)
    : layout_(std::make_unique<QTextLayout>(LaidOutText(text), font)) {
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout_->setTextOption(option);
    lineHeight_ = QFontMetrics(font).height();
    qreal y = 0;
    qreal widest = 0;
    layout_->beginLayout();
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid()) break;
        // Unwrapped text gets a line as wide as it needs.
        line.setLineWidth(wordWrap ? std::max(1, width) : kUnwrappedWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        // Checked after the line is added, so the line that crosses maxHeight is kept: with
        // 20-pixel lines and a limit of 50, three lines are made and the height is 60.
        if (y >= maxHeight) break;
    }
    layout_->endLayout();
    width_ = static_cast<int>(std::ceil(widest));
    height_ = std::max(lineHeight_, static_cast<int>(std::ceil(y)));
}

void WordWrappedImager::Draw(QPainter& painter, QPoint topLeft, int selStart, int selEnd,
                             const QList<QTextLayout::FormatRange>& extra) const {
    QList<QTextLayout::FormatRange> selections = extra;
    // An empty or reversed range adds no selection. The end is exclusive, so 2 to 5 covers three
    // units.
    if (selEnd > selStart) {
        QTextLayout::FormatRange range;
        range.start = selStart;
        range.length = selEnd - selStart;
        range.format.setBackground(QPalette().highlight());
        range.format.setForeground(QPalette().highlightedText());
        selections.append(range);
    }
    layout_->draw(&painter, topLeft, selections);
}

QRect WordWrappedImager::CaretRect(int offset) const {
    offset = std::clamp(offset, 0, static_cast<int>(layout_->text().size()));
    // An offset in text cut off by maxHeight has no line; the caret then goes to the last line
    // laid out.
    QTextLine line = layout_->lineForTextPosition(offset);
    if (!line.isValid())
        line = layout_->lineCount() > 0 ? layout_->lineAt(layout_->lineCount() - 1) : line;
    if (!line.isValid()) return QRect(0, 0, 1, lineHeight_);
    const int x = static_cast<int>(line.cursorToX(offset));
    return QRect(x, static_cast<int>(line.y()), 1, static_cast<int>(line.height()));
}

int WordWrappedImager::OffsetAt(QPoint point) const {
    if (layout_->lineCount() == 0) return 0;
    // Points above the text fall into the first line, and points below it into the last.
    for (int i = 0; i < layout_->lineCount(); ++i) {
        QTextLine line = layout_->lineAt(i);
        if (point.y() < line.y() + line.height() || i + 1 == layout_->lineCount())
            return line.xToCursor(point.x());
    }
    return 0;
}

QSize MeasureWrappedText(const QString& text, const QFont& font, int width, bool wordWrap,
                         int maxHeight) {
    WordWrappedImager imager(text, font, width, wordWrap, maxHeight);
    return {imager.Width(), imager.Height()};
}

void DrawWrappedText(QPainter& painter, const QString& text, const QFont& font, const QRect& rect,
                     bool wordWrap) {
    painter.save();
    // Intersecting keeps any clip the caller has set; save and restore put that clip back
    // afterwards.
    painter.setClipRect(rect, Qt::IntersectClip);
    // The extra height lays out lines beyond the rectangle, and the clip cuts them at its edge.
    WordWrappedImager(text, font, rect.width(), wordWrap, rect.height() + 10000)
        .Draw(painter, rect.topLeft());
    painter.restore();
}

}  // namespace ui
