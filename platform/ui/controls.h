// What the dialog code does with the controls of a template: find one by its
// control id, read and set its text, check state and enabling, in the terms of
// the window calls the design uses.
#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace ui {

// The control id a form gave the widget; 0 when it has none.
int ControlId(const QWidget* widget);

// Text of a label, button, group box, line edit (the current text of a combo
// box); the window title of anything else.
QString WindowText(const QWidget* widget);
void SetWindowText(QWidget* widget, const QString& text);

// The controls of one template, in form order.
class ControlSet {
  public:
    ControlSet() = default;
    explicit ControlSet(std::vector<QWidget*> controls) : controls_(std::move(controls)) {}

    const std::vector<QWidget*>& All() const { return controls_; }
    // The first control with that id, or null.
    QWidget* Find(int id) const;

    // A missing control, or one that is no check box, reads as not checked.
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked) const;
    void Enable(int id, bool enabled) const;

  private:
    std::vector<QWidget*> controls_;
};

}  // namespace ui
