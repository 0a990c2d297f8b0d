/*
 * Measures and shortens text with a window's font, draws pictures with one colour left out, and
 * switches the input method by language. The path functions settle the width and wrap the font
 * metrics in a measuring callback, then leave the shortening to the path compaction code.
 */
#include "framework/ui/drawing_helpers.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "framework/path_compaction.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/input_method.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kClientMargin = 4;

// Copies the metrics into the callback, so it stays valid after the temporary returned by
// fontMetrics() is gone.
TextWidthMeasure MeasureWith(const QFontMetrics& metrics) {
    return [metrics](std::string_view text) { return metrics.horizontalAdvance(FromUiText(text)); };
}

int ClientWidth(const QWidget* window) { return window->contentsRect().width(); }

}  // namespace

int TextWidthInWindow(const QWidget* window, const std::string& text) {
    return window->fontMetrics().horizontalAdvance(FromUiText(text));
}

int TextWidthInWindowW(const QWidget* window, const std::u16string& text) {
    return window->fontMetrics().horizontalAdvance(
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

std::string CompactPathToWidth(const QWidget* window, const std::string& path, int width) {
    // A window 200 pixels wide inside its margins gives 196 here, but the full 200 in
    // CompactPathForWindow.
    if (width == -1) width = ClientWidth(window) - kClientMargin;
    return CompactPathToWidth(path, width, MeasureWith(window->fontMetrics()));
}

std::string CompactPathToExtent(const QFontMetrics& metrics, const std::string& path, int width) {
    return CompactPathToExtent(path, width, MeasureWith(metrics));
}

std::string CompactPathForWindow(const QWidget* window, const std::string& path, int width) {
    if (width == -1) width = ClientWidth(window);
    return CompactPathToExtent(window->fontMetrics(), path, width);
}

std::string CompactPathForWindowW(const QWidget* window, const std::u16string& path, int width) {
    return CompactPathForWindow(window, WideToAnsi(path), width);
}

void DrawTransparentBitmap(QPainter& painter, const QPixmap& bitmap, int16_t x, int16_t y,
                           COLORREF transparent) noexcept {
    try {
        if (bitmap.isNull() || !painter.isActive()) return;
        // A COLORREF holds red in its lowest byte, then green, then blue: 0x000000FF is pure red.
        const QColor key(static_cast<int>(transparent & 0xFF),
                         static_cast<int>((transparent >> 8) & 0xFF),
                         static_cast<int>((transparent >> 16) & 0xFF));
        QPixmap masked = bitmap;  // the caller's picture stays as it is
        masked.setMask(bitmap.createMaskFromColor(key, Qt::MaskInColor));
        painter.drawPixmap(x, y, masked);
    } catch (...) {
        // Drawing is best effort.
    }
}

void SetIMEOpenForLanguage(QWidget* view, const std::u16string& language) {
    // The comparison is exact, so "japanese" closes the input method.
    const bool open = language == u"Japanese" || language == u"Chinese" || language == u"Korean";
    ui::SetInputMethodOpen(view, open);
}
