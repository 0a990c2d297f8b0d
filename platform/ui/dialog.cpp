/*
 * Builds a dialog from its template and turns button presses, Escape and showing into virtual
 * calls. DoModal and Create both go through Build, which connects the callbacks before
 * OnInitDialog runs. A command reaches OnCommand and from there OnOK or OnCancel, which end the
 * window through EndDialog.
 */
#include "platform/ui/dialog.h"

#include <QAbstractButton>

#include "platform/ui/application.h"
#include "platform/ui/resources.h"

namespace ui {

void ConnectButtonCommands(const ControlSet& controls, const std::function<void(int)>& command) {
    for (QWidget* control : controls.All()) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        const int id = ControlId(control);
        if (button == nullptr || id == 0) continue;
        // The button is also the context object, so the connection ends with it.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [command, id] { Guarded([&] { command(id); }); });
    }
}

Dialog::Dialog(std::string templateName, QWidget* parent)
    : templateName_(std::move(templateName)), parent_(parent) {}

Dialog::~Dialog() = default;

bool Dialog::Build() {
    LoadedTemplate loaded;
    try {
        loaded = LoadDialogTemplate(templateName_);
    } catch (const ResourceNotFound&) {
        return false;
    } catch (const ResourceFormatError&) {
        return false;
    }
    // The root is released only after the cast succeeds; on failure it still belongs to loaded.
    auto* window = qobject_cast<DialogWindow*>(loaded.root.get());
    if (window == nullptr) return false;  // a page template, not a dialog
    loaded.root.release();
    window_.reset(window);
    // Qt::Dialog keeps the window top-level; setParent without flags would embed it in the parent.
    if (parent_ != nullptr) window_->setParent(parent_, window_->windowFlags() | Qt::Dialog);
    controls_ = ControlSet(std::move(loaded.controls));
    ConnectButtonCommands(controls_, [this](int id) { OnCommand(id); });
    window_->onCancelRequest = [this] { Guarded([this] { OnCommand(IDCANCEL); }); };
    window_->onShown = [this] { Guarded([this] { OnShowWindow(); }); };
    // The returned bool is not looked at, and an exception from here reaches the caller of DoModal
    // or Create.
    OnInitDialog();
    return true;
}

int Dialog::DoModal() {
    if (!Build()) return -1;
    const int result = window_->exec();
    return result;
}

bool Dialog::Create() {
    if (!Build()) return false;
    window_->show();
    return true;
}

void Dialog::EndDialog(int result) {
    if (!window_) return;
    // This uses done because DialogWindow::reject would raise IDCANCEL again.
    if (window_->isModal() || window_->isVisible()) window_->done(result);
}

void Dialog::OnCommand(int id) {
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

}  // namespace ui
