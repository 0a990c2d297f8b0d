/*
 * Maps control ids and window text onto Qt widgets. ControlSet looks a widget up by the id its
 * form stored as a property, and its check and enable calls go through that lookup, so an unknown
 * id does nothing or reads as unchecked. The text functions choose the Qt accessor by widget class
 * and, like ControlId, need a widget that is not null.
 */
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/resources.h"

namespace ui {

// A widget without the property yields an invalid variant, which converts to 0.
int ControlId(const QWidget* widget) { return widget->property(kControlIdProperty).toInt(); }

QString WindowText(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
    return widget->windowTitle();
}

// A combo box that is not editable falls through to the last branch, so its current item stays as
// it was.
void SetWindowText(QWidget* widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
        combo->setEditText(text);
    else
        widget->setWindowTitle(text);
}

// With duplicate ids the earlier control in form order wins. Id 0 would match the first control
// that has no id.
QWidget* ControlSet::Find(int id) const {
    for (QWidget* control : controls_)
        if (ControlId(control) == id) return control;
    return nullptr;
}

bool ControlSet::IsChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Find(id));
    return button != nullptr && button->isCheckable() && button->isChecked();
}

// setChecked does not emit clicked, so setting a box from code raises no command through
// ConnectButtonCommands.
void ControlSet::SetChecked(int id, bool checked) const {
    if (auto* button = qobject_cast<QAbstractButton*>(Find(id)); button && button->isCheckable())
        button->setChecked(checked);
}

void ControlSet::Enable(int id, bool enabled) const {
    if (QWidget* control = Find(id)) control->setEnabled(enabled);
}

}  // namespace ui
