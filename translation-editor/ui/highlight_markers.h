// Markers in a view's text store over the words and sentences that correspond to the
// selection on the other side. An empty highlight covers (0, 0).
#pragma once

#include <QRegion>
#include <QTextCharFormat>

#include "platform/ui/led/text_store.h"

class TAHilightStyleMarker : public Led::Marker {
  public:
    // The attributes the marker applies to its text; higher priorities win where markers
    // overlap.
    virtual QTextCharFormat Format() const = 0;
    virtual int Priority() const { return 1; }
};

class WordHilightStyleMarker : public TAHilightStyleMarker {
  public:
    QTextCharFormat Format() const override {
        QTextCharFormat format = merged_;
        format.setForeground(Qt::red);
        return format;
    }
    int Priority() const override { return 2; }
    // A word inside highlighted sentences shows both highlights.
    void MergeFrom(const TAHilightStyleMarker& other) { merged_ = other.Format(); }

  private:
    QTextCharFormat merged_;
};

class SentenceHilightStyleMarker : public TAHilightStyleMarker {
  public:
    QTextCharFormat Format() const override {
        QTextCharFormat format;
        format.setFontUnderline(true);
        return format;
    }
};

// Moves the marker to [start, start + length) when the range lies in the text and differs;
// a range outside the text clears it. True when the marker moved.
bool PlaceWordHighlight(Led::ChunkedArrayTextStore& store, Led::Marker& marker, std::int64_t start,
                        std::int64_t length);
// The sentence range is clipped to the text: (-1, -1) clears it.
bool PlaceSentenceHighlight(Led::ChunkedArrayTextStore& store, Led::Marker& marker,
                            std::int64_t start, std::int64_t length);

class QPainter;
class QColor;

// The area of a selection from the caret rectangle of its start to that of its end in text
// `width` pixels wide: the rest of the first row, the rows between, the last row up to the end.
QRegion SelectionRegion(const QRect& first, const QRect& last, int width);
// A view without the focus hides its selection: a one-pixel line around it still shows where
// it is.
void FrameSelection(QPainter& painter, const QRegion& region, const QColor& color);
