/*
 * Opens or closes a field's input method by clearing or setting the Latin-only hint and leaving
 * its other hints alone.
 */
#include "platform/ui/input_method.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace ui {

void SetInputMethodOpen(QWidget* field, bool open) {
    if (field == nullptr) return;
    Qt::InputMethodHints hints = field->inputMethodHints();
    if (open)
        hints &= ~Qt::ImhLatinOnly;
    else
        hints |= Qt::ImhLatinOnly;
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
    field->setInputMethodHints(hints);
    // The input method serves the focused field, so only that one needs to be told of new hints at
    // once.
    if (field->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool IsInputMethodOpen(const QWidget* field) {
    return field != nullptr && field->testAttribute(Qt::WA_InputMethodEnabled) &&
           !(field->inputMethodHints() & Qt::ImhLatinOnly);
}

}  // namespace ui
