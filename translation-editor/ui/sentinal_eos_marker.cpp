#include "translation-editor/ui/sentinal_eos_marker.h"

#include <QPainter>
#include <QPalette>

int SentinalEOSMarker::Draw(QPainter& painter, int x, int baseline, const QPalette& palette) {
    painter.fillRect(x + kHorizontalMargin, baseline - kSignHeight, kSignWidth, kSignHeight,
                     palette.color(QPalette::Text));
    return Width();
}
