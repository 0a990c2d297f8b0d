/*
 * Places highlight markers over text and computes and draws the outline of a selection. Both
 * placement functions turn a signed start and length into a valid range and pass it to MoveTo,
 * which touches the store only when the range changes and reports whether it did.
 */
#include "translation-editor/ui/highlight_markers.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <limits>

namespace {

bool MoveTo(Led::ChunkedArrayTextStore& store, Led::Marker& marker, std::size_t from,
            std::size_t to) {
    if (marker.GetStart() == from && marker.GetEnd() == to) return false;
    store.SetMarkerRange(&marker, from, to);
    return true;
}

}  // namespace

bool PlaceWordHighlight(Led::ChunkedArrayTextStore& store, Led::Marker& marker, std::int64_t start,
                        std::int64_t length) {
    const auto textLength = static_cast<std::int64_t>(store.GetLength());
    // The order of the tests matters: start is known to be non-negative before it is subtracted
    // from the maximum, and the sum is formed only once it cannot overflow.
    const bool inside = start >= 0 && length > 0 && start < textLength &&
                        length <= std::numeric_limits<std::int64_t>::max() - start &&
                        start + length <= textLength;
    if (!inside) return MoveTo(store, marker, 0, 0);
    return MoveTo(store, marker, static_cast<std::size_t>(start),
                  static_cast<std::size_t>(start + length));
}

bool PlaceSentenceHighlight(Led::ChunkedArrayTextStore& store, Led::Marker& marker,
                            std::int64_t start, std::int64_t length) {
    const auto textLength = static_cast<std::int64_t>(store.GetLength());
    if (start < 0 || length < 0) return MoveTo(store, marker, 0, 0);
    // Compares before adding, so a huge length cannot overflow. In a text of 10, start 8 with
    // length 5 gives [8, 10), and start 12 gives the empty range (10, 10).
    const std::int64_t end =
        std::min(textLength,
                 length > textLength - std::min(start, textLength) ? textLength : start + length);
    const std::int64_t from = std::min(start, end);
    return MoveTo(store, marker, static_cast<std::size_t>(from), static_cast<std::size_t>(end));
}

QRegion SelectionRegion(const QRect& first, const QRect& last, int width) {
    // On a single row the area runs from start to end. QRect corners are inclusive, hence the -1
    // on widths and neighbouring rows below.
    if (first.top() == last.top())
        return QRegion(QRect(QPoint(first.left(), first.top()),
                             QPoint(std::max(first.left(), last.left()), last.bottom())));
    QRegion region(QRect(QPoint(first.left(), first.top()), QPoint(width - 1, first.bottom())));
    if (last.top() > first.bottom() + 1)
        region += QRect(QPoint(0, first.bottom() + 1), QPoint(width - 1, last.top() - 1));
    // An end at the left edge covers nothing of its row, so no strip is added.
    if (last.left() > 0) region += QRect(QPoint(0, last.top()), QPoint(last.left(), last.bottom()));
    return region;
}

void FrameSelection(QPainter& painter, const QRegion& region, const QColor& color) {
    if (region.isEmpty()) return;
    QPainterPath path;
    path.addRegion(region);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // The outline of the rows taken together.
    painter.drawPath(path.simplified());
    painter.restore();
}
