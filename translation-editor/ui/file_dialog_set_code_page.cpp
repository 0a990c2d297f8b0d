/*
 * Runs a Qt file dialog with a code-page box added below its own controls. The constructor sets up
 * the dialog; the first DoModal loads the panel from a dialog template, fills the box and puts the
 * panel into the dialog's layout. While the dialog runs, each selection change is copied to
 * chosen_, and on OK the path is kept as UTF-8.
 */
#include "translation-editor/ui/file_dialog_set_code_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "framework/common_prefs.h"
#include "framework/controls/combo_box_led.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "platform/ui/win_types.h"

namespace {

constexpr int kPanelTemplate = 180;
constexpr int kCodePageBox = 101;
constexpr int kCodePageLabel = 102;
constexpr int kBoxWidth = 250;

// Null when the template has no such control; the callers carry on without it.
QWidget* FindControl(const ui::LoadedTemplate& form, int id) {
    for (QWidget* control : form.controls)
        if (ui::ControlId(control) == id) return control;
    return nullptr;
}

}  // namespace

// "Text File (*.txt)|*.txt||" splits into "Text File (*.txt)", "*.txt" and two empty parts. The
// first pair gives one filter, and the empty description at index 2 ends the loop.
QStringList FileDialogNameFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList filters;
    // Needs a full pair, so a description left without a pattern at the end is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        const QString& pattern = parts[i + 1];
        // Qt takes the patterns from the parentheses, so they are added only when the description
        // lacks them: "Text" with "*.txt" becomes "Text (*.txt)".
        filters << (parts[i].contains(pattern) ? parts[i]
                                               : parts[i] + QStringLiteral(" (") + pattern + u')');
    }
    return filters;
}

FileDialog_SetCodePage::FileDialog_SetCodePage(bool openDialog, std::string defaultExtension,
                                               std::string fileName, bool promptOverwrite,
                                               std::string filter,
                                               std::vector<std::u16string> choices, QWidget* parent)
    : dialog_(parent), choices_(std::move(choices)) {
    // The box goes into the dialog's own layout: the native dialogs have none.
    dialog_.setOption(QFileDialog::DontUseNativeDialog);
    dialog_.setAcceptMode(openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog_.setFileMode(openDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog_.setOption(QFileDialog::ReadOnly, false);
    if (!promptOverwrite) dialog_.setOption(QFileDialog::DontConfirmOverwrite);
    dialog_.setDefaultSuffix(QString::fromStdString(defaultExtension));
    dialog_.setNameFilters(FileDialogNameFilters(filter));
    if (!fileName.empty()) dialog_.selectFile(QString::fromStdString(fileName));
}

FileDialog_SetCodePage::~FileDialog_SetCodePage() = default;

void FileDialog_SetCodePage::OnInitDialog() {
    // DoModal can run more than once on the same object; a second pass would add a second panel.
    if (initialised_) return;
    initialised_ = true;
    const int language = UILanguageState::GetLanguage();
    ui::LoadedTemplate form = ui::LoadDialogTemplate(ui::ResourceName(kPanelTemplate, language));
    QWidget* place = FindControl(form, kCodePageBox);
    auto* box = new controls::ComboBox_Led();
    // The box takes the place of the template's control with the same id, as a child filling it,
    // or sits on the form itself when that control is missing.
    box->Create(controls::kComboDropDownList, QRect(0, 0, kBoxWidth, 24),
                place ? place : form.root.get(), kCodePageBox);
    if (place) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
    }
    for (const std::u16string& choice : choices_) box->AddString(choice);
    if (language == kUILanguageJapanese)
        if (QWidget* label = FindControl(form, kCodePageLabel)) label->setFont(box->font());
    // Entry 0 matches the initial chosen_, so ChosenIndex is right even if the user never touches
    // the box.
    box->SetCurSel(0);
    // Measured after the strings are in, so that the size fits them.
    const QSize size = box->SizeToContent(kBoxWidth);
    if (place) place->setMinimumSize(size);
    QObject::connect(box, &controls::ComboBox_Led::Notify, [this, box](int, int code) {
        if (code == controls::kNotifySelChange) chosen_ = box->GetCurSel();
    });
    box_ = box;
    // The layout below makes the dialog the panel's parent as well. panel_ is declared after
    // dialog_ and so destroyed first; the panel then leaves its parent, and it is deleted only
    // once.
    panel_ = std::move(form.root);
    // rowCount() is the first row after the existing ones, and the panel spans all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog_.layout()))
        grid->addWidget(panel_.get(), grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog_.layout())
        dialog_.layout()->addWidget(panel_.get());
}

int FileDialog_SetCodePage::DoModal() {
    OnInitDialog();
    // Drops the path of an earlier run, so that it is empty after Cancel.
    path_.clear();
    if (dialog_.exec() != QDialog::Accepted || dialog_.selectedFiles().isEmpty()) return IDCANCEL;
    path_ = dialog_.selectedFiles().front().toStdString();
    return IDOK;
}
