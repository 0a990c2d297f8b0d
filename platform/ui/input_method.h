// Opening and closing the input method of a text field, through Qt's
// input-method hints: a closed field takes Latin text only, so the input
// method leaves its conversion mode.
#pragma once

class QWidget;

namespace ui {

void SetInputMethodOpen(QWidget* field, bool open);
bool IsInputMethodOpen(const QWidget* field);

}  // namespace ui
