// The About box: the product name (the one the suite's installation registered, else the
// template's), the program name with its file version, the maker's notice.
#pragma once

#include <QString>

#include "platform/ui/dialog.h"

class CAboutDlg : public ui::Dialog {
  public:
    static constexpr int kTemplate = 100;
    static constexpr int kProductName = 1002;
    static constexpr int kProgramName = 1003;
    // Where the installation keeps the product's name (value "Name", under HKEY_CLASSES_ROOT).
    static constexpr char kInformationKey[] = "Software\\Zentrovia\\ZTPro\\ZPInformation\\100001";

    // An empty version leaves the program name as the template has it.
    CAboutDlg(QString fileVersion, QWidget* parent);

  protected:
    bool OnInitDialog() override;

  private:
    QString fileVersion_;
};
