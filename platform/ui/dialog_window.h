// The top window of a dialog made from a template: it tells its owner about
// being shown and about Escape or the close box, which Win32 dialogs turn
// into the command IDCANCEL.
#pragma once

#include <QDialog>
#include <functional>

namespace ui {

class DialogWindow : public QDialog {
    Q_OBJECT
  public:
    explicit DialogWindow(QWidget* parent = nullptr) : QDialog(parent) {}

    std::function<void()> onCancelRequest;  // Escape or the close box
    std::function<void()> onShown;

    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace ui
