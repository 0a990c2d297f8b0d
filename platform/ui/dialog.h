// A dialog made from a template, as the design's dialog class: constructed on
// a template name and a parent, shown modally (DoModal) or modelessly
// (Create), with OnInitDialog before it appears and commands from its buttons.
#pragma once

#include <QString>
#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/dialog_window.h"
#include "platform/ui/win_types.h"

class QWidget;

namespace ui {

class Dialog {
  public:
    Dialog(std::string templateName, QWidget* parent);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // The command id that ended the dialog; -1 when the template cannot be
    // loaded.
    virtual int DoModal();
    // Shows the dialog without waiting; false when the template cannot be loaded.
    bool Create();
    void EndDialog(int result);

    const std::string& TemplateName() const { return templateName_; }
    QWidget* Parent() const { return parent_; }
    // Null before DoModal or Create.
    DialogWindow* Window() const { return window_.get(); }
    const ControlSet& Controls() const { return controls_; }

  protected:
    // Runs once the controls exist, before the dialog is shown.
    virtual bool OnInitDialog() { return true; }
    // A button with a control id was pressed (Escape and the close box give
    // IDCANCEL). The base ends the dialog on IDOK and IDCANCEL.
    virtual void OnCommand(int id);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Runs each time the window is shown.
    virtual void OnShowWindow() {}

  private:
    bool Build();

    std::string templateName_;
    QWidget* parent_;
    std::unique_ptr<DialogWindow> window_;
    ControlSet controls_;
};

// Connects every button of the set that has a control id to a command
// callback, run through Guarded.
void ConnectButtonCommands(const ControlSet& controls, const std::function<void(int)>& command);

}  // namespace ui
