/*
 * Asks the user the language questions that come up during a TMX import, and answers the engine
 * questions from a list of language pairs given at construction. A common dialog base fills the
 * markers and the list; derived dialogs run its OnInitDialog first and then fill their own
 * controls. The question object remembers the source code of the last engine query, because the
 * two target questions receive only the languages to choose from, so such a query has to come
 * before them. Codes go in and out, but matching is done on language names.
 */
#include "translation-editor/ui/tmx_import_dialogs.h"

#include <QLabel>
#include <QListWidget>
#include <algorithm>

#include "framework/caret_args.h"
#include "framework/common_prefs.h"
#include "framework/engine_locator.h"
#include "framework/localized_names.h"
#include "platform/ui/resources.h"
#include "platform/win32/codepage.h"
#include "translation-editor/exchange/tmx_languages.h"

namespace {

constexpr int kLanguageTemplate = 123;
constexpr int kNoTargetTemplate = 124;
constexpr int kExtraLanguagesTemplate = 125;

QString FromUtf16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The interface language is read here to pick the template, and again when the language names are
// filled in.
TMXDialogBase::TMXDialogBase(int templateId, std::string path, std::u16string sourceCode,
                             QWidget* parent)
    : ui::Dialog(ui::ResourceName(templateId, UILanguageState::GetLanguage()), parent),
      path_(std::move(path)),
      sourceCode_(std::move(sourceCode)) {}

QString TMXDialogBase::LanguageText(std::u16string_view code) {
    // A code without a known name is shown as English.
    const std::u16string name = TMXCodeToLanguageName(code).value_or(u"English");
    const int language = UILanguageState::GetLanguage();
    // The localized name comes in the code page of the interface language's texts.
    const std::string shown = LocalizedLanguageName(Utf16ToUtf8(name), language);
    // The code page has to follow the language passed to the lookup above: Shift-JIS for Japanese,
    // 1252 for the others.
    return FromUtf16(
        MultiByteToWide(language == kUILanguageJapanese ? kShiftJISCodePage : 1252, shown));
}

void TMXDialogBase::ReplaceMarker(int controlId, const QString& argument) {
    QWidget* control = Controls().Find(controlId);
    // A template without this control is left as it is.
    if (!control) return;
    const std::string text = ui::WindowText(control).toStdString();
    ui::SetWindowText(control,
                      QString::fromStdString(ReplaceCaretArgs(text, argument.toStdString(), "")));
}

void TMXDialogBase::FillList(int listId, const std::vector<std::u16string>& codes) {
    auto* list = qobject_cast<QListWidget*>(Controls().Find(listId));
    if (!list) return;
    // Rows are added in the order of the codes, so a row number is also an index into the vector.
    // Chosen() depends on this.
    for (const std::u16string& code : codes) list->addItem(LanguageText(code));
    // Preselects the first row, so that OK without a click has a definite answer.
    if (list->count() > 0) list->setCurrentRow(0);
}

bool TMXDialogBase::OnInitDialog() {
    ReplaceMarker(1001, QString::fromStdString(path_));
    ReplaceMarker(1002, LanguageText(sourceCode_));
    return true;
}

// Passes its own template to the protected constructor, which a derived dialog calls with another
// one to reuse the list and the choice.
CTMXLanguageDialog::CTMXLanguageDialog(std::string path, std::u16string sourceCode,
                                       std::vector<std::u16string> candidates, QWidget* parent)
    : CTMXLanguageDialog(kLanguageTemplate, std::move(path), std::move(sourceCode),
                         std::move(candidates), parent) {}

CTMXLanguageDialog::CTMXLanguageDialog(int templateId, std::string path, std::u16string sourceCode,
                                       std::vector<std::u16string> candidates, QWidget* parent)
    : TMXDialogBase(templateId, std::move(path), std::move(sourceCode), parent),
      candidates_(std::move(candidates)) {}

bool CTMXLanguageDialog::OnInitDialog() {
    TMXDialogBase::OnInitDialog();
    // Control 1003 is the list here, but a label in the extra languages dialog, whose list is
    // 1004.
    FillList(1003, candidates_);
    return true;
}

void CTMXLanguageDialog::OnOK() {
    const auto* list = qobject_cast<QListWidget*>(Controls().Find(1003));
    // Read before the base call ends the dialog. With no list or no selection the row is -1, which
    // becomes index 0 below; row 1 of {ja, fr} gives 1.
    const int row = list ? list->currentRow() : -1;
    chosen_ = row > 0 ? static_cast<std::size_t>(row) : 0;
    TMXDialogBase::OnOK();
}

CTMXNoTargetLanguageDialog::CTMXNoTargetLanguageDialog(std::string path, std::u16string sourceCode,
                                                       std::vector<std::u16string> targets,
                                                       QWidget* parent)
    : CTMXLanguageDialog(kNoTargetTemplate, std::move(path), std::move(sourceCode),
                         std::move(targets), parent) {}

CTMXExtraLanguagesDialog::CTMXExtraLanguagesDialog(std::string path, std::u16string sourceCode,
                                                   std::u16string targetCode,
                                                   std::vector<std::u16string> ignored,
                                                   QWidget* parent)
    : TMXDialogBase(kExtraLanguagesTemplate, std::move(path), std::move(sourceCode), parent),
      targetCode_(std::move(targetCode)),
      ignored_(std::move(ignored)) {}

bool CTMXExtraLanguagesDialog::OnInitDialog() {
    TMXDialogBase::OnInitDialog();
    ReplaceMarker(1003, LanguageText(targetCode_));
    FillList(1004, ignored_);
    return true;
}

// Repeated pairs are kept; TargetLanguagesForSource removes them.
EngineLanguagePairs InstalledEngineLanguagePairs() {
    EngineLanguagePairs pairs;
    for (const TranslationEngineSpecRef& spec : TranslationEngineLocator().GetEngineSpecs())
        pairs.emplace_back(spec.GetSourceLanguageW(), spec.GetTargetLanguageW());
    return pairs;
}

EditorTMXImportQuestions::EditorTMXImportQuestions(std::string path, EngineLanguagePairs engines,
                                                   QWidget* parent)
    : path_(std::move(path)), engines_(std::move(engines)), parent_(parent) {}

bool EditorTMXImportQuestions::EngineExists(std::u16string_view sourceCode,
                                            std::u16string_view targetCode) {
    // Stored before any check, so the source is remembered even when the answer is no.
    sourceCode_ = std::u16string(sourceCode);
    const auto source = TMXCodeToLanguageName(sourceCode);
    const auto target = TMXCodeToLanguageName(targetCode);
    // Without a name for both codes there is nothing to compare with the pairs.
    if (!source || !target) return false;
    // Direction counts: an engine from Japanese to English does not answer for English to
    // Japanese.
    return std::find(engines_.begin(), engines_.end(), std::pair(*source, *target)) !=
           engines_.end();
}

std::vector<std::u16string> EditorTMXImportQuestions::TargetLanguagesForSource(
    std::u16string_view sourceCode) {
    sourceCode_ = std::u16string(sourceCode);
    const auto source = TMXCodeToLanguageName(sourceCode);
    std::vector<std::u16string> names;
    // An unknown source matches no pair and gives an empty result.
    for (const auto& [from, to] : engines_)
        if (source && from == *source) names.push_back(to);
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<std::u16string> codes;
    // A name that has no TMX code is left out, so there can be fewer codes than names.
    for (const std::u16string& name : names)
        if (const auto code = LanguageNameToTMXCode(name)) codes.push_back(*code);
    return codes;
}

std::optional<std::size_t> EditorTMXImportQuestions::AskTargetLanguage(
    const std::vector<std::u16string>& candidates) {
    CTMXLanguageDialog dialog(path_, sourceCode_, candidates, parent_);
    // Anything but OK means no choice, which differs from index 0, the first language.
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Chosen();
}

std::optional<std::size_t> EditorTMXImportQuestions::AskAnyTargetLanguage(
    const std::vector<std::u16string>& targets) {
    CTMXNoTargetLanguageDialog dialog(path_, sourceCode_, targets, parent_);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Chosen();
}

bool EditorTMXImportQuestions::ConfirmExtraLanguages(std::u16string_view sourceCode,
                                                     std::u16string_view targetCode,
                                                     const std::vector<std::u16string>& ignored) {
    // Uses the source passed in, not the remembered one.
    CTMXExtraLanguagesDialog dialog(path_, std::u16string(sourceCode), std::u16string(targetCode),
                                    ignored, parent_);
    return dialog.DoModal() == IDOK;
}
