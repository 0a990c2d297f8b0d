// The editor's one log of engine reports and background-work messages, "Translation Engine
// Errors", and the engine error callback that feeds it. Both live on the user-interface
// thread; engines and workers reach the callback through marshalled interfaces.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/dual_interface.h"

class QListWidget;

class ErrorLoggingWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kListBoxId = 666;

    // The single window, made hidden on first use (owned by the main window when there is one).
    static ErrorLoggingWindow& Get();
    static bool Exists();
    // At program end, before the toolkit goes.
    static void Destroy();

    // Narrow text in the interface language's code page; shows the window.
    void AddMessage(const std::string& text);
    // Drops severity 2 without "ShowWarningsToo" and 0 and below also without
    // "ShowInformationMessagesToo"; severity 3 and above always shows.
    void LogEngineError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2, VARIANT arg3,
                        VARIANT arg4, BSTR messageSummary);
    // The line of a report, or none when the severity and preferences drop it.
    static std::optional<std::string> FilteredEngineReport(LONG severityCode, LONG errorCode,
                                                           VARIANT arg1, VARIANT arg2, VARIANT arg3,
                                                           VARIANT arg4, BSTR messageSummary);
    // From any thread: the line is added on the user-interface thread.
    static void PostLine(std::string text);
    void Clear();
    void Show();
    const std::vector<std::string>& Messages() const { return messages_; }
    QListWidget* ListBox() const { return list_; }

  protected:
    // Closing hides the window and forgets its lines.
    void closeEvent(class QCloseEvent* event) override;

  private:
    explicit ErrorLoggingWindow(QWidget* owner);

    QListWidget* list_;
    std::vector<std::string> messages_;
};

// Handed to every engine request; reports of severity 1 are ignored. A report from a worker
// thread is formatted there and its line handed to the user-interface thread.
class ErrorLoggingAlerter
    : public ComObject<DualInterface<ErrorLoggingAlerter, ITranslationError>> {
  public:
    static const DispatchTable<ErrorLoggingAlerter>& DispatchTableOf(REFIID iid);
    HRESULT LogError(LONG severityCode, LONG errorCode, VARIANT arg1, VARIANT arg2, VARIANT arg3,
                     VARIANT arg4, BSTR messageSummary) override;
};
