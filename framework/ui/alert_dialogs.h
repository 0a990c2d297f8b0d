// Alerts: dialog templates of the program's resources, one per alert number
// and interface language, whose texts receive two arguments through the
// markers "^0" and "^1" and whose caption receives the program's title.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class QWidget;

// Alerts the framework itself raises.
constexpr int kAlertOutOfMemory = 300;
constexpr int kAlertException = 301;
constexpr int kAlertError = 304;  // shows its first argument
constexpr int kAlertFileAssociation = 310;

// "%d+%d*%d" of the alert number, the current interface language and 10000.
std::string AlertTemplateName(int alertId);

class AlertDlgs : public ui::Dialog {
  public:
    AlertDlgs(std::string templateName, QWidget* parent);

    // Narrow texts in the interface language's code page.
    std::string firstArgument;   // replaces "^0"
    std::string secondArgument;  // replaces "^1"

  protected:
    // The first "^0", then the first "^1", in every control's text.
    bool OnInitDialog() override;
    // IDNO ends the dialog with IDNO.
    void OnCommand(int id) override;
};

class RetitleAlertDlg : public AlertDlgs {
  public:
    RetitleAlertDlg(std::string templateName, QWidget* parent, std::string title);

  protected:
    // The template's caption is a format with at most one "%s" for the title.
    bool OnInitDialog() override;

  private:
    std::string title_;
};

// The command that ended the alert; IDCANCEL when none was shown (id -1 or a
// failure on the way, which beeps); -1 when the template is missing. Without
// a parent the program's main window is the parent. Focus goes back to where
// it was.
int DoAlertWithParent(int alertId, QWidget* parent, const std::string& arg0,
                      const std::string& arg1);
int DoAlert(int alertId, const std::string& arg0, const std::string& arg1);

// The caption format filled with the title: the first "%s" takes it, "%%" is
// a percent sign; cut to 1023 characters.
QString FormatAlertCaption(const QString& format, const QString& title);
