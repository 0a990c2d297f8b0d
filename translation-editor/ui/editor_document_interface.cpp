/*
 * Carries out what a document asks of its user interface, in three ways. Questions, alerts and
 * file choices open dialogs on the main window and turn the result into a plain value, with a
 * cancel mapped to false, kCancel or no path. Cursor, message pump and idle requests go straight
 * to Qt or the thread's message queue. Requests about views, selection, the error log and scan
 * progress go to std::function hooks that the editor's shell assigns after construction. An unset
 * hook makes its request do nothing or yield an empty value, so the object already works before
 * the shell is connected.
 */
#include "translation-editor/ui/editor_document_interface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "framework/ansi_text.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/app_base.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"
#include "translation-editor/ui/any_progress_dialog.h"
#include "translation-editor/ui/ask_before_dialogs.h"
#include "translation-editor/ui/editor_message_box.h"
#include "translation-editor/ui/open_document_property_dialog.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"
#include "translation-editor/ui/tmx_import_dialogs.h"
#include "translation-editor/ui/undefined_words_dialogs.h"

namespace {

// Goes out through PostThreadMessageW and so carries no window handle: the message loop has to
// recognise it itself, because dispatching would reach no window procedure.
constexpr UINT kKickIdleMessage = 0x36A;

// The length is passed explicitly, so text with an embedded null is converted whole and not cut at
// the first one.
QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// DoAlert and ShowSuppressibleNotification are given narrow text, so wide strings pass through
// here first. The message boxes take a QString and use ToQString instead.
std::string Ansi(const std::u16string& text) {
    std::string narrow;
    return WStringToAnsiString(narrow, text);
}

}  // namespace

// Must run on the thread whose message loop is to receive the idle kicks, since the current
// thread's id is stored here and KickIdle posts to it from then on.
EditorDocumentInterface::EditorDocumentInterface(std::shared_ptr<BackgroundWorkHost> workHost,
                                                 QWidget* mainWindow)
    : workHost_(std::move(workHost)), mainWindow_(mainWindow), uiThread_(GetCurrentThreadId()) {}

void EditorDocumentInterface::ShowAlert(Alert alert, const std::u16string& text,
                                        const std::u16string& arg1) {
    DoAlert(alert, Ansi(text), Ansi(arg1));
}

// Any result other than Ok counts as a refusal.
bool EditorDocumentInterface::AskOkCancel(const std::u16string& text) {
    return DoMessageBox(mainWindow_, QMessageBox::Question, ToQString(text),
                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

DocumentUserInterface::Answer EditorDocumentInterface::AskYesNoCancel(const std::u16string& text) {
    switch (DoMessageBox(mainWindow_, QMessageBox::Question, ToQString(text),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return kYes;
        case QMessageBox::No:
            return kNo;
        // Whatever is neither Yes nor No ends as kCancel, so an unexpected result can't be taken
        // for consent.
        default:
            return kCancel;
    }
}

void EditorDocumentInterface::ShowMessage(const std::u16string& text) {
    DoMessageBox(mainWindow_, QMessageBox::Warning, ToQString(text), QMessageBox::Ok);
}

// The replace flag changes the title and nothing else; the caller has to treat the chosen path as
// a new home or as a copy. Paths are UTF-8 in both directions, as QString's std::string
// conversions define.
std::optional<std::string> EditorDocumentInterface::AskSavePath(const std::string& proposed,
                                                                bool replace) {
    const bool english = UILanguage() == 0;
    const QString title =
        replace ? (english ? QStringLiteral("Save As") : QStringLiteral("名前を付けて保存"))
                : (english ? QStringLiteral("Save Copy As") : QStringLiteral("コピーを保存"));
    const QString chosen =
        QFileDialog::getSaveFileName(mainWindow_, title, QString::fromStdString(proposed),
                                     QStringLiteral("Workspace (*.tad);;TMX (*.tmx)"));
    // Qt reports a cancelled dialog as an empty string, which becomes nullopt so that callers
    // never see an empty path.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

void EditorDocumentInterface::AddToRecentFiles(const std::string& path) {
    if (AppBase* app = AppBase::Instance()) app->AddToRecentFileList(path);
}

// The hook runs at once, on the caller's stack. If the save has to wait until the caller has
// returned, the hook must arrange that.
void EditorDocumentInterface::PostSaveAs() {
    if (saveAs) saveAs();
}

bool EditorDocumentInterface::AskOpenProperties(OpenDocumentProperties& properties) {
    return OpenDocumentPropertyDialog(properties, mainWindow_).DoModal() == IDOK;
}

std::unique_ptr<TMXImportQuestions> EditorDocumentInterface::MakeTMXImportQuestions(
    const std::string& path) {
    // The installed language pairs are read anew at each call, and the caller owns the resulting
    // object.
    return std::make_unique<EditorTMXImportQuestions>(path, InstalledEngineLanguagePairs(),
                                                      mainWindow_);
}

std::unique_ptr<ProgressWindow> EditorDocumentInterface::CreateProgressWindow(
    const std::u16string& caption, const std::u16string& label, const std::u16string& countFormat,
    bool noCancel) {
    auto dialog = std::make_unique<AnyProgressDialog>(ToQString(caption), ToQString(label),
                                                      ToQString(countFormat), noCancel, nullptr);
    // A dialog whose window can't be created is destroyed here and the caller gets null, so the
    // result needs a test before use.
    if (!dialog->CreateWindow()) return nullptr;
    return dialog;
}

void EditorDocumentInterface::PumpMessages() {
    // AllEvents includes user input, so handlers may run, and may call back into the document,
    // before this returns. A long operation that can't bear that has to disable the main window
    // with EnableMainWindow(false) first.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Qt keeps override cursors on a stack, so each call needs exactly one matching EndWaitCursor, on
// failure paths too; otherwise the wait cursor stays.
void EditorDocumentInterface::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void EditorDocumentInterface::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void EditorDocumentInterface::EnableMainWindow(bool enable) {
    if (mainWindow_) mainWindow_->setEnabled(enable);
}

void EditorDocumentInterface::AddErrorLine(const std::u16string& english,
                                           const std::u16string& japanese) {
    // The language is chosen when the line is added, and the hook gets just that one text, so
    // lines already logged don't follow a later change of language. Language 1 takes the Japanese
    // text, any other value the English.
    if (errorLog) errorLog(UILanguage() == 1 ? japanese : english);
}

// Reads nothing but the stored thread id and returns without waiting for the idle work to happen.
void EditorDocumentInterface::KickIdle() { PostThreadMessageW(uiThread_, kKickIdleMessage, 0, 0); }

std::vector<std::string> EditorDocumentInterface::ViewKinds() {
    return viewKinds ? viewKinds() : std::vector<std::string>{};
}

void EditorDocumentInterface::SwitchViews(const std::string& kind) {
    // Builds a list with one copy of kind for each current view and hands it to the same hook as
    // RestoreViewKinds. With three views and kind "X" the hook gets {"X", "X", "X"}; without a
    // viewKinds hook the list is empty.
    if (restoreViews) restoreViews(std::vector<std::string>(ViewKinds().size(), kind));
}

void EditorDocumentInterface::RestoreViewKinds(const std::vector<std::string>& kinds) {
    if (restoreViews) restoreViews(kinds);
}

void EditorDocumentInterface::RefreshViews() {
    if (refreshViews) refreshViews();
}

void EditorDocumentInterface::RefreshUndefinedWordDialogs() {
    // The windows are the program's, shown for the active document.
    ::RefreshUndefinedWordDialogs();
}

void EditorDocumentInterface::RefreshEngineChoosers() {
    if (refreshEngineChoosers) refreshEngineChoosers();
}

void EditorDocumentInterface::UpdateCompanionPrograms() {
    if (updateCompanionPrograms) updateCompanionPrograms();
}

SentenceSelection EditorDocumentInterface::CurrentSelection() {
    return currentSelection ? currentSelection() : SentenceSelection{};
}

std::u16string EditorDocumentInterface::SelectedText(int side) {
    return selectedText ? selectedText(side) : std::u16string();
}

void EditorDocumentInterface::ShowSentence(std::size_t index) {
    if (showSentence) showSentence(index);
}

void EditorDocumentInterface::InvalidateActiveView() {
    if (invalidateView) invalidateView();
}

void EditorDocumentInterface::ClearErrorLog() {
    if (clearErrorLog) clearErrorLog();
}

void EditorDocumentInterface::ShowUndefinedWordsDialog(std::size_t start, std::size_t end) {
    if (showUndefinedWord) showUndefinedWord(start, end);
}

bool EditorDocumentInterface::IsAllUndefinedWordsDialogVisible() {
    // The hook is tested first because calling an empty std::function throws; an unset hook reads
    // as "not visible".
    return undefinedWordListShown && undefinedWordListShown();
}

void EditorDocumentInterface::StartScanProgress(std::size_t total) {
    if (startScanProgress) startScanProgress(total);
}

void EditorDocumentInterface::NoteScanningSentence(std::size_t index) {
    if (noteScanningSentence) noteScanningSentence(index);
}

bool EditorDocumentInterface::AskBeforeWithPostEdited(int templateId, const char* preference) {
    return AskBeforeWithPostEditedDialog(templateId, kAskBeforeCheckBox, preference, true);
}

DWORD EditorDocumentInterface::LastTypingTickCount() {
    return TAStyledWordWrappedInteractor::LastTypingTickCount();
}

// Builds the dialog without running it, so it can be configured or examined apart from the modal
// loop in AskTextSavePath. Language 0 gives English labels, any other value Japanese.
std::unique_ptr<QFileDialog> MakeTextSaveDialog(QWidget* parent, const std::u16string& proposed,
                                                int language) {
    const bool english = language == 0;
    auto dialog = std::make_unique<QFileDialog>(
        parent, english ? QStringLiteral("Save As") : QStringLiteral("名前を付けて保存"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(english ? QStringLiteral("Text File (*.txt)")
                                  : QStringLiteral("テキストファイル (*.txt)"));
    // Applies to names typed without an extension: "notes" becomes "notes.txt".
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->selectFile(ToQString(proposed));
    return dialog;
}

std::optional<std::string> EditorDocumentInterface::AskTextSavePath(
    const std::u16string& proposed) {
    const std::unique_ptr<QFileDialog> dialog =
        MakeTextSaveDialog(mainWindow_, proposed, UILanguage());
    // The empty-list test protects the front() call below, which is undefined on an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

void EditorDocumentInterface::SelectSourceRange(std::size_t sentence, std::size_t start,
                                                std::size_t end) {
    // Both range methods share one hook and differ in its last argument: true selects on the
    // source side, false on the translation side.
    if (selectRange) selectRange(sentence, start, end, true);
}

void EditorDocumentInterface::SelectTranslationRange(std::size_t sentence, std::size_t start,
                                                     std::size_t end) {
    if (selectRange) selectRange(sentence, start, end, false);
}

void EditorDocumentInterface::ShowUndefinedWordNotFound() {
    ShowSuppressibleNotification(
        kNoticeUndefinedWordNotFound, kAskBeforeCheckBox,
        "FindNextUndefinedWordNotFoundAlertNotification", true,
        Ansi(UILanguage() == 0 ? u"Cannot find any more undefined words."
                               : u"未知語がこれ以上見つかりませんでした。"));
}
