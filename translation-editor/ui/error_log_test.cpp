/*
 * Tests the engine error log from both ends: reports go in through ErrorLoggingAlerter, and the
 * lines are read back from the single ErrorLoggingWindow. The cases cover filtering by severity
 * and preference, showing and closing, the title by language, the COM interfaces and the way from
 * a worker thread. The window is global, so each test's teardown destroys it.
 */
#include <QCoreApplication>
#include <QListWidget>
#include <thread>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "translation-editor/ui/error_logging_window.h"

namespace {

class ErrorLog : public desktop_test::DesktopTest {
  protected:
    // The window goes first, while the base fixture's environment still stands; the next test then
    // starts with a new, hidden window.
    void TearDown() override {
        ErrorLoggingWindow::Destroy();
        DesktopTest::TearDown();
    }
    static void Report(ITranslationError& alerter, LONG severity) {
        Variant none;
        BStr summary(u"summary");
        // The alerter answers S_OK for shown and dropped reports alike, so this holds for each
        // severity.
        EXPECT_EQ(alerter.LogError(severity, 1, none, none, none, none, summary.get()), S_OK);
    }
};

}  // namespace

TEST_F(ErrorLog, SeverityAndPreferencesChooseWhatShows) {
    struct Case {
        std::optional<bool> warnings;
        std::optional<bool> information;
        std::vector<LONG> shown;  // of severities -1 to 4
    };
    // Severity 1 is in no list, because the alerter ignores it. The second case shows the order of
    // the filters: with warnings off, -1 and 0 are dropped although information messages are on.
    const Case cases[] = {
        {std::nullopt, std::nullopt, {-1, 0, 2, 3, 4}},
        {false, true, {3, 4}},
        {true, false, {2, 3, 4}},
        {false, false, {3, 4}},
    };
    for (const Case& c : cases) {
        TranslatorAssistantPrefFile prefs;
        // Deleting both values first makes an empty optional mean "not set", which counts as on.
        prefs.DeleteValue("ShowWarningsToo");
        prefs.DeleteValue("ShowInformationMessagesToo");
        if (c.warnings) prefs.WriteDWORD("ShowWarningsToo", *c.warnings);
        if (c.information) prefs.WriteDWORD("ShowInformationMessagesToo", *c.information);
        ErrorLoggingWindow::Get().Clear();
        auto alerter = make_com<ErrorLoggingAlerter>();
        std::size_t expected = 0;
        for (LONG severity = -1; severity <= 4; ++severity) {
            Report(*alerter, severity);
            const bool wanted =
                std::find(c.shown.begin(), c.shown.end(), severity) != c.shown.end();
            if (wanted) ++expected;
            // Checked after each report, so a failure names the severity that was wrongly shown or
            // dropped.
            EXPECT_EQ(ErrorLoggingWindow::Get().Messages().size(), expected) << severity;
        }
        EXPECT_EQ(ErrorLoggingWindow::Get().ListBox()->count(), static_cast<int>(expected));
    }
}

TEST_F(ErrorLog, AddingShowsClosingHidesAndForgets) {
    ErrorLoggingWindow& window = ErrorLoggingWindow::Get();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Translation Engine Errors");
    window.AddMessage("Thread 'Translation' failed: E_FAIL");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ListBox()->item(0)->text(), "Thread 'Translation' failed: E_FAIL");
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(ErrorLoggingWindow::Exists());
    // Showing the window again proves that closing emptied it and did not just hide the lines.
    window.Show();
    EXPECT_EQ(window.ListBox()->count(), 0);
    EXPECT_TRUE(window.Messages().empty());
}

TEST_F(ErrorLog, TitleInJapaneseAndSpanish) {
    UILanguageState::SetLanguage(kUILanguageJapanese);
    EXPECT_EQ(ErrorLoggingWindow::Get().windowTitle(), "翻訳エンジンエラー");
    // The title is set in the constructor, so a language change needs a new window.
    ErrorLoggingWindow::Destroy();
    // The editor has no Spanish texts: Spanish shows the English ones.
    UILanguageState::SetLanguage(kUILanguageSpanish);
    EXPECT_EQ(ErrorLoggingWindow::Get().windowTitle(), "Translation Engine Errors");
}

TEST_F(ErrorLog, AlerterAnswersThroughItsDispatchInterface) {
    auto alerter = make_com<ErrorLoggingAlerter>();
    ComPtr<IDispatch> dispatch;
    // Takes the route an engine takes: from the object to IDispatch, and from there to
    // ITranslationError.
    ASSERT_EQ(alerter->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
    ComPtr<ITranslationError> error;
    ASSERT_EQ(dispatch->QueryInterface(IID_ITranslationError, error.put_void()), S_OK);
    Report(*error, 3);
    EXPECT_EQ(ErrorLoggingWindow::Get().Messages().size(), 1u);
}

TEST_F(ErrorLog, AReportFromAWorkerThreadArrivesOnTheWindowsThread) {
    auto alerter = make_com<ErrorLoggingAlerter>();
    std::thread worker([&] { Report(*alerter, 3); });
    worker.join();
    // The worker has ended, yet its line is still a queued event; it is added when this thread
    // processes events.
    EXPECT_TRUE(ErrorLoggingWindow::Get().Messages().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(ErrorLoggingWindow::Get().Messages().size(), 1u);
}
