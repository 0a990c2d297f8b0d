#include "framework/ui/option_style_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "framework/common_prefs.h"
#include "framework/engine_suite_owner.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/configure_engines_page.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/resources.h"

namespace {

constexpr int kAlertInformation = 302;
constexpr int kNameEdit = 1110;
constexpr int kTemplateChooser = 1114;
constexpr int kOldName = 1120;
constexpr int kNewName = 1121;
constexpr std::size_t kMaxNameLength = 32;

void PrefixTitle(ui::Dialog& dialog, const std::string& pair) {
    QWidget* window = dialog.Window();
    window->setWindowTitle(FromUiText(DirectionPrefix(pair)) + window->windowTitle());
}

// OK follows the rule each time the name changes.
void EnableOkWhen(ui::Dialog& dialog, QLineEdit* edit, std::function<bool(const QString&)> rule) {
    QWidget* ok = dialog.Controls().Find(IDOK);
    if (edit == nullptr || ok == nullptr) return;
    edit->setMaxLength(static_cast<int>(kMaxNameLength));
    const auto apply = [ok, rule](const QString& text) { ok->setEnabled(rule(text)); };
    QObject::connect(edit, &QLineEdit::textChanged, ok, apply);
    apply(edit->text());
}

}  // namespace

std::string DirectionPrefix(const std::string& pair) {
    const std::size_t to = pair.find(" to ");
    const std::string target = to == std::string::npos ? std::string() : pair.substr(to + 4, 1);
    return pair.substr(0, 1) + " to " + target + " ";
}

NewOptionStyleDlg::NewOptionStyleDlg(ConfigureEnginesPage& page, std::string pair, std::string base,
                                     QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent),
      page_(page),
      pair_(std::move(pair)),
      base_(std::move(base)) {}

void NewOptionStyleDlg::GetCurrentOptionName(const std::string& pair, std::string& style) {
    style = pair == pair_ ? base_ : std::string();
}

void NewOptionStyleDlg::SetCurrentOptionName(const std::string& pair, const std::string& style) {
    if (pair == pair_) base_ = style;
}

void NewOptionStyleDlg::SetTemplateFolder(std::string folder, std::string pattern) {
    templateFolder_ = std::move(folder);
    templatePattern_ = std::move(pattern);
}

bool NewOptionStyleDlg::OnInitDialog() {
    PrefixTitle(*this, pair_);
    if (QWidget* placeholder = Controls().Find(kTemplateChooser)) {
        templateChooser_ = new OptionChooserButton_SupportTemplates(placeholder->parentWidget());
        templateChooser_->setMinimumSize(200, 22);
        templateChooser_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        AttachInPlaceOf(placeholder, templateChooser_);
        templateChooser_->LoadTemplates(templateFolder_, templatePattern_);
        templateChooser_->SetOwner(this, true);
    }
    EnableOkWhen(*this, qobject_cast<QLineEdit*>(Controls().Find(kNameEdit)),
                 [](const QString& text) { return !text.isEmpty(); });
    return true;
}

void NewOptionStyleDlg::OnOK() {
    const std::string name = ToUiText(ui::WindowText(Controls().Find(kNameEdit)));
    std::string message;
    if (!page_.ValidateStyleName(name, message)) {
        DoAlertWithParent(kAlertInformation, Window(), message, std::string());
        return;
    }
    name_ = name;
    EndDialog(IDOK);
}

RenOptionStyleDlg::RenOptionStyleDlg(ConfigureEnginesPage& page, std::string pair,
                                     std::string oldName, QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent),
      page_(page),
      pair_(std::move(pair)),
      oldName_(std::move(oldName)) {}

bool RenOptionStyleDlg::OnInitDialog() {
    PrefixTitle(*this, pair_);
    const QString old = FromUiText(oldName_);
    if (QWidget* shown = Controls().Find(kOldName)) ui::SetWindowText(shown, old);
    auto* edit = qobject_cast<QLineEdit*>(Controls().Find(kNewName));
    if (edit) {
        edit->setText(old);
        edit->selectAll();
    }
    const std::string oldName = oldName_;
    EnableOkWhen(*this, edit, [oldName](const QString& text) {
        return !text.isEmpty() && !SameStyleName(ToUiText(text), oldName);
    });
    return true;
}

void RenOptionStyleDlg::OnOK() {
    const std::string name = ToUiText(ui::WindowText(Controls().Find(kNewName)));
    std::string message;
    if (!page_.ValidateStyleName(name, message)) {
        DoAlertWithParent(kAlertInformation, Window(), message, std::string());
        return;
    }
    newName_ = name;
    EndDialog(IDOK);
}
