/*
 * Keeps the single log window and feeds it with engine reports and workers' messages.
 * ErrorLoggingAlerter receives a report: on the application's thread it goes straight to
 * LogEngineError, on another thread it is filtered and formatted there and its text queued through
 * PostLine. Both ways end in AddMessage, which shows the window. Closing only hides and empties
 * the window; Destroy deletes it.
 */
#include "translation-editor/ui/error_logging_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QThread>
#include <QVBoxLayout>
#include <utility>

#include "framework/common_prefs.h"
#include "framework/engine_error_messages.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/app_base.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/resources.h"

namespace {

// No lock guards this pointer, so Get, Exists and Destroy belong on the user-interface thread;
// PostLine calls Get only inside the queued call.
ErrorLoggingWindow* theWindow = nullptr;

bool Preference(const char* name) {
    // Stays true unless ReadBool writes another value, so a preference that was never set lets
    // messages through.
    bool value = true;
    TranslatorAssistantPrefFile().ReadBool(name, value);
    return value;
}

}  // namespace

ErrorLoggingWindow& ErrorLoggingWindow::Get() {
    if (theWindow == nullptr)
        theWindow = new ErrorLoggingWindow(
            AppBase::Instance() ? AppBase::Instance()->GetMainWindow() : nullptr);
    return *theWindow;
}

bool ErrorLoggingWindow::Exists() { return theWindow != nullptr; }

// The pointer is cleared before the delete, so the destroyed handler finds nothing left to do.
void ErrorLoggingWindow::Destroy() { delete std::exchange(theWindow, nullptr); }

ErrorLoggingWindow::ErrorLoggingWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool), list_(new QListWidget(this)) {
    setWindowTitle(UILanguageState::GetLanguage() != kUILanguageJapanese
                       ? QStringLiteral("Translation Engine Errors")
                       : QStringLiteral("翻訳エンジンエラー"));
    setGeometry(20, 20, 500, 100);
    list_->setProperty(ui::kControlIdProperty, kListBoxId);
    // Lines stay in order of arrival, matching messages_.
    list_->setSortingEnabled(false);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // Owned windows that are deleted with the main window must not leave a dangling pointer.
    connect(this, &QObject::destroyed, [this] {
        if (theWindow == this) theWindow = nullptr;
    });
}

// The list and messages_ grow together here and are emptied together in Clear, so row i shows
// messages_[i].
void ErrorLoggingWindow::AddMessage(const std::string& text) {
    list_->addItem(FromUiText(text));
    messages_.push_back(text);
    Show();
}

std::optional<std::string> ErrorLoggingWindow::FilteredEngineReport(LONG severityCode,
                                                                    LONG errorCode, VARIANT arg1,
                                                                    VARIANT arg2, VARIANT arg3,
                                                                    VARIANT arg4,
                                                                    BSTR messageSummary) {
    // The tests build on each other: severity 2 needs only the warnings preference, 0 needs both,
    // and 3 passes without reading either.
    if (severityCode < 3 && !Preference("ShowWarningsToo")) return std::nullopt;
    if (severityCode < 2 && !Preference("ShowInformationMessagesToo")) return std::nullopt;
    return TranslationErrorMessage(severityCode, errorCode, arg1, arg2, arg3, arg4, messageSummary);
}

void ErrorLoggingWindow::LogEngineError(LONG severityCode, LONG errorCode, VARIANT arg1,
                                        VARIANT arg2, VARIANT arg3, VARIANT arg4,
                                        BSTR messageSummary) {
    if (auto line =
            FilteredEngineReport(severityCode, errorCode, arg1, arg2, arg3, arg4, messageSummary))
        AddMessage(*line);
}

void ErrorLoggingWindow::PostLine(std::string text) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application there is no event loop to deliver the line, so it is dropped.
    if (application == nullptr) return;
    // The application object is the context, so the lambda runs on its thread. Queued delivery
    // also means that the caller never waits for the window.
    QMetaObject::invokeMethod(
        application, [line = std::move(text)] { Get().AddMessage(line); }, Qt::QueuedConnection);
}

void ErrorLoggingWindow::Clear() {
    list_->clear();
    messages_.clear();
}

void ErrorLoggingWindow::Show() { show(); }

void ErrorLoggingWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from closing the window itself; the object stays and the next
    // message shows it again.
    event->ignore();
    hide();
    Clear();
}

const DispatchTable<ErrorLoggingAlerter>& ErrorLoggingAlerter::DispatchTableOf(REFIID) {
    return DescribedDispatchTable<ErrorLoggingAlerter, ITranslationError>();
}

HRESULT ErrorLoggingAlerter::LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2,
                                      VARIANT arg3, VARIANT arg4, BSTR messageSummary) {
    // Tested before the thread and the preferences, so severity 1 is dropped on every path.
    if (severityCode == 1) return S_OK;
    try {
        const QCoreApplication* application = QCoreApplication::instance();
        // The arguments belong to the caller and are good only during this call. A report from
        // another thread is therefore turned into text here, and only the text is queued.
        if (application && QThread::currentThread() == application->thread()) {
            ErrorLoggingWindow::Get().LogEngineError(severityCode, errorCode, arg1, arg2, arg3,
                                                     arg4, messageSummary);
        } else if (auto line = ErrorLoggingWindow::FilteredEngineReport(
                       severityCode, errorCode, arg1, arg2, arg3, arg4, messageSummary)) {
            ErrorLoggingWindow::PostLine(std::move(*line));
        }
    } catch (...) {
        // A report the table cannot format is lost rather than failing the engine's request.
    }
    return S_OK;
}
