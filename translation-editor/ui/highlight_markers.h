// Markers in a view's text store over the words and sentences that correspond to the
// selection on the other side. An empty highlight covers (0, 0).
#pragma once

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
