// Drawing, measuring and shortening text in windows, and switching the input
// method by language.
#pragma once

#include <string>

#include "platform/ui/win_types.h"

class QFontMetrics;
class QPainter;
class QPixmap;
class QWidget;

// Width in pixels of a narrow (interface code page) or wide text in the
// window's font.
int TextWidthInWindow(const QWidget* window, const std::string& text);
int TextWidthInWindowW(const QWidget* window, const std::u16string& text);

// The path shortened with "..." to the width in the window's font; -1 means
// the window's client width less 4.
std::string CompactPathToWidth(const QWidget* window, const std::string& path, int width = -1);
// The rule that keeps the first and last components; -1 means the client width.
std::string CompactPathToExtent(const QFontMetrics& metrics, const std::string& path, int width);
std::string CompactPathForWindow(const QWidget* window, const std::string& path, int width = -1);
// The wide path goes to the ANSI code page first.
std::string CompactPathForWindowW(const QWidget* window, const std::u16string& path,
                                  int width = -1);

// Draws the picture at (x, y) leaving its pixels of the transparent colour
// unpainted. Never fails: a picture that cannot be drawn draws nothing.
void DrawTransparentBitmap(QPainter& painter, const QPixmap& bitmap, int16_t x, int16_t y,
                           COLORREF transparent) noexcept;

// Opens the input method of the view for "Japanese", "Chinese" and "Korean"
// and closes it for any other language.
void SetIMEOpenForLanguage(QWidget* view, const std::u16string& language);
