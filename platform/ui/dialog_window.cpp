/*
 * Passes cancel requests and show events to the owner's callbacks; with onCancelRequest set,
 * closing is left to the owner.
 */
#include "platform/ui/dialog_window.h"

namespace ui {

void DialogWindow::reject() {
    if (onCancelRequest)
        onCancelRequest();
    else
        QDialog::reject();
}

void DialogWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (onShown) onShown();
}

}  // namespace ui
