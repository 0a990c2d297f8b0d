// The sign drawn in place of a sentence separator: a bar one pixel wide and eleven high
// standing on the baseline, with four pixels of room on every side. It is drawn, so no
// bitmap is needed.
#pragma once

class QPainter;
class QPalette;

class SentinalEOSMarker {
  public:
    static constexpr int kSignWidth = 1;
    static constexpr int kSignHeight = 11;
    static constexpr int kHorizontalMargin = 4;
    static constexpr int kVerticalMargin = 4;

    // The room the sign takes in a row.
    static constexpr int Width() { return kSignWidth + 2 * kHorizontalMargin; }
    static constexpr int Height() { return kSignHeight + 2 * kVerticalMargin; }
    // How far above the baseline the sign and its margin reach.
    static constexpr int Ascent() { return kSignHeight + kVerticalMargin; }
    // With the room's left edge at x, in the text colour; gives the width drawn.
    static int Draw(QPainter& painter, int x, int baseline, const QPalette& palette);
};
