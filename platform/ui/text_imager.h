// Measuring and drawing word-wrapped UTF-16 text in any font: the imager the
// Led-drawn fields and list boxes share.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace ui {

class WordWrappedImager {
  public:
    // Lays `text` out in `width` pixels (no wrapping when wordWrap is false);
    // lines past maxHeight are left out.
    WordWrappedImager(const QString& text, const QFont& font, int width, bool wordWrap,
                      int maxHeight = 10000);

    // Of the laid-out lines: widest line and summed height (one line's
    // height for an empty text).
    int Width() const { return width_; }
    int Height() const { return height_; }
    int LineHeight() const { return lineHeight_; }

    // With [selStart, selEnd) shown selected when it is not empty, over the formats of
    // `extra` (highlights).
    void Draw(QPainter& painter, QPoint topLeft, int selStart = 0, int selEnd = 0,
              const QList<QTextLayout::FormatRange>& extra = {}) const;
    // The caret's rectangle for a text offset, relative to the top left.
    QRect CaretRect(int offset) const;
    // The text offset nearest to a point relative to the top left.
    int OffsetAt(QPoint point) const;

  private:
    std::unique_ptr<QTextLayout> layout_;
    int width_ = 0;
    int height_ = 0;
    int lineHeight_ = 0;
};

// The size `text` needs in `width` (Width, Height of the imager).
QSize MeasureWrappedText(const QString& text, const QFont& font, int width, bool wordWrap,
                         int maxHeight = 10000);
// Draws into `rect`, clipped to it.
void DrawWrappedText(QPainter& painter, const QString& text, const QFont& font, const QRect& rect,
                     bool wordWrap);

}  // namespace ui
