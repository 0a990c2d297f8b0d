/*
 * Shows a modal alert and returns the command that ended it. DoAlertWithParent settles the parent
 * and the title, then builds a RetitleAlertDlg on the template for the alert number and current
 * language. While that dialog initialises, the base class fills the argument markers in the
 * controls first, and the derived class then formats the caption. An exception inside this path
 * ends in a beep instead of reaching the caller.
 */
#include "framework/ui/alert_dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "framework/caret_args.h"
#include "framework/common_prefs.h"
#include "framework/ui/app_base.h"
#include "framework/ui/application_info.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/resources.h"

namespace {

constexpr qsizetype kCaptionLimit = 1023;

}  // namespace

std::string AlertTemplateName(int alertId) {
    return ui::ResourceName(alertId, UILanguageState::GetLanguage());
}

AlertDlgs::AlertDlgs(std::string templateName, QWidget* parent)
    : ui::Dialog(std::move(templateName), parent) {}

bool AlertDlgs::OnInitDialog() {
    const QString arg0 = FromUiText(firstArgument);
    const QString arg1 = FromUiText(secondArgument);
    for (QWidget* control : Controls().All()) {
        const QString text = ui::WindowText(control);
        if (text.isEmpty()) continue;
        // The replacement works on UTF-8: the control's text and both arguments are QStrings by
        // now, so the code page of the narrow arguments no longer matters.
        const std::string replaced =
            ReplaceFirstCaretMarkers(text.toStdString(), arg0.toStdString(), arg1.toStdString());
        const QString result = QString::fromStdString(replaced);
        // Controls whose text had nothing to replace are not set again.
        if (result != text) ui::SetWindowText(control, result);
    }
    return true;
}

void AlertDlgs::OnCommand(int id) {
    if (id == IDNO)
        EndDialog(IDNO);
    else
        ui::Dialog::OnCommand(id);
}

RetitleAlertDlg::RetitleAlertDlg(std::string templateName, QWidget* parent, std::string title)
    : AlertDlgs(std::move(templateName), parent), title_(std::move(title)) {}

bool RetitleAlertDlg::OnInitDialog() {
    const bool result = AlertDlgs::OnInitDialog();
    // The caption loaded from the template is itself the format, and it is overwritten by the
    // result.
    Window()->setWindowTitle(FormatAlertCaption(Window()->windowTitle(), FromUiText(title_)));
    return result;
}

// Goes through the format once and never rescans the inserted title, so percent signs inside the
// title stay as they are. "100%% %s %s" with "App" gives "100% App %s": a second "%s", an unknown
// sequence or a final lone "%" is copied literally.
QString FormatAlertCaption(const QString& format, const QString& title) {
    QString out;
    bool titlePlaced = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size()) {
            if (format[i + 1] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            if (format[i + 1] == u's' && !titlePlaced) {
                out += title;
                titlePlaced = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    // The cut applies to the finished caption, so a very long title pushes out the words that
    // follow it.
    return out.left(kCaptionLimit);
}

int DoAlertWithParent(int alertId, QWidget* parent, const std::string& arg0,
                      const std::string& arg1) {
    if (parent == nullptr && AppBase::Instance() != nullptr)
        parent = AppBase::Instance()->GetMainWindow();
    int result = IDCANCEL;
    if (alertId == -1) return result;
    // QPointer becomes null if the widget is destroyed while the alert is open, which the test
    // before setFocus relies on.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    try {
        std::string title;
        if (const ApplicationInfo* info = ApplicationInfo::Instance()) {
            const char* display = info->GetDisplayTitle();
            // A null or empty display title falls back to the program name; without an
            // ApplicationInfo the title stays empty.
            title = display != nullptr && *display != '\0' ? display : info->GetProgramName();
        }
        RetitleAlertDlg dialog(AlertTemplateName(alertId), parent, title);
        dialog.firstArgument = arg0;
        dialog.secondArgument = arg1;
        result = dialog.DoModal();
    } catch (...) {
        QApplication::beep();
    }
    if (focus) focus->setFocus();
    return result;
}

int DoAlert(int alertId, const std::string& arg0, const std::string& arg1) {
    return DoAlertWithParent(alertId, nullptr, arg0, arg1);
}
