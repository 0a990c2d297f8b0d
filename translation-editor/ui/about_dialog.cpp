/*
 * Fills in the About box once its controls exist, treating each piece as optional, so a control
 * the template lacks or a registry lookup that fails leaves the rest of the box as it was.
 */
#include "translation-editor/ui/about_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <optional>
#include <string>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "platform/ui/resources.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

// Bytes read for the name; a longer value makes the query fail, and the template's text then
// stays.
constexpr DWORD kMaxName = 260;

// The registered product name; none when the key or the value is missing.
std::optional<QString> RegisteredProductName() {
    RegKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, CAboutDlg::kInformationKey, 0, KEY_QUERY_VALUE,
                      key.put()) != ERROR_SUCCESS)
        return std::nullopt;
    char name[kMaxName] = {};
    DWORD size = sizeof name;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), "Name", nullptr, &type, reinterpret_cast<BYTE*>(name), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    // The registry may hand back a string with no terminating null, so the scan stops at the
    // returned size as well as at the first null.
    const std::string narrow(name, strnlen(name, std::min<DWORD>(size, kMaxName)));
    std::u16string wide;
    return QString::fromStdU16String(AnsiStringToWString(wide, narrow));
}

}  // namespace

CAboutDlg::CAboutDlg(QString fileVersion, QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent),
      fileVersion_(std::move(fileVersion)) {}

bool CAboutDlg::OnInitDialog() {
    if (QWidget* product = Controls().Find(kProductName))
        if (const std::optional<QString> name = RegisteredProductName())
            ui::SetWindowText(product, *name);
    // The version is appended to the template's own text, so "Editor" with version "1.2" reads
    // "Editor (1.2)".
    if (QWidget* program = Controls().Find(kProgramName); program && !fileVersion_.isEmpty())
        ui::SetWindowText(program, ui::WindowText(program) + " (" + fileVersion_ + ")");
    if (auto* icon = Window()->findChild<QLabel*>("icon")) {
        // An application without an icon of its own gets the style's information icon.
        const QIcon picture =
            QApplication::windowIcon().isNull()
                ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)
                : QApplication::windowIcon();
        icon->setPixmap(picture.pixmap(32, 32));
    }
    return true;
}
