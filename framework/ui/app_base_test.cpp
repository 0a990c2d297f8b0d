#include "framework/ui/app_base.h"

#include <QCoreApplication>
#include <QProcess>
#include <stdexcept>

#include "framework/desktop_exceptions.h"
#include "framework/ui/app_message_filter.h"
#include "framework/ui/desktop_test_support.h"
#include "framework/ui/loop_error_alerts.h"
#include "framework/ui/single_instance.h"
#include "platform/ui/application.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class TestApp : public AppBase {
  public:
    bool StartProgram() override { return true; }
};

class AppBaseTest : public desktop_test::DesktopTest {};

// Throws on its first run, wants more once, and ends the loop on its third.
class FlakyTask : public IdleOwner::Idler {
  public:
    int runs = 0;
    bool RunIdle() override {
        ++runs;
        if (runs == 1) throw std::runtime_error("idle failure");
        if (runs == 3) PostQuitMessage(0);
        return runs < 3;
    }
};

}  // namespace

TEST_F(AppBaseTest, IdleLoopRunsTasksAndGoesOnAfterAnAlert) {
    TestApp app;
    FlakyTask task;
    app.AddIdler(&task);
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(task.runs, 3);
    EXPECT_TRUE(seen.texts.value(0).startsWith("An exception occurred in processing"));
    EXPECT_EQ(seen.title, "ZPTestProgram");
}

TEST_F(AppBaseTest, AMessageHandlerThatThrowsIsReportedAndTheLoopGoesOn) {
    TestApp app;
    struct Throwing : win32::ThreadTask {
        void Run() override { throw ApplicationErrorException(19); }
    };
    struct Quit : win32::ThreadTask {
        void Run() override { PostQuitMessage(4); }
    };
    win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<Throwing>());
    win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<Quit>());
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    EXPECT_EQ(app.Run(), 4);
    EXPECT_TRUE(seen.texts.value(0).startsWith("There is no space left on the disk"));
    // A loop that ended with a non-zero code makes the exit code 1.
    EXPECT_EQ(app.ExitInstance(), 1);
}

// A program's own handler gets the failures of its idle work, as it gets those of its events.
TEST_F(AppBaseTest, IdleFailuresGoToTheProgramsHandler) {
    TestApp app;
    std::vector<std::string> handled;
    ui::SetEscapedExceptionHandler([&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            handled.emplace_back(e.what());
        }
    });
    FlakyTask task;
    app.AddIdler(&task);
    // No alert: one would hold the loop.
    EXPECT_EQ(app.Run(), 0);
    ui::SetEscapedExceptionHandler(ReportLoopException);
    EXPECT_EQ(task.runs, 3);
    EXPECT_EQ(handled, std::vector<std::string>{"idle failure"});
}

TEST_F(AppBaseTest, IdleTimerStartsOnce) {
    TestApp app;
    app.EnableIdleTimer(true, 3000);
    EXPECT_TRUE(app.IdleTimerRunning());
    app.EnableIdleTimer(true, 3000);
    EXPECT_TRUE(app.IdleTimerRunning());
    app.EnableIdleTimer(false, 0);
    EXPECT_FALSE(app.IdleTimerRunning());
    app.EnableIdleTimer(true, 10);
    EXPECT_TRUE(app.IdleTimerRunning());
}

TEST_F(AppBaseTest, HelpFileNamesFollowTheLanguage) {
    TestApp app;
    const char* suffixes[] = {"_E", "_J", "_S"};
    for (int language = 0; language < 3; ++language) {
        UILanguageState::SetLanguage(language);
        EXPECT_EQ(app.GetHelpFileBaseName(), std::string("ZPTestProgram") + suffixes[language]);
    }
    EXPECT_EQ(app.GetHelpFilePath("/opt/zt/"), "/opt/zt/ZPTestProgram_S");
    EXPECT_FALSE(ShowHelpFile((home_ / "missing").string()));
}

TEST(NameHash, ShiftsSignedBytesByTheirIndex) {
    EXPECT_EQ(AppBase::NameHash("", 0x7FFFFFFF), 0);
    EXPECT_EQ(AppBase::NameHash("A", 0x7FFFFFFF), 65);
    EXPECT_EQ(AppBase::NameHash("AB", 0x7FFFFFFF), 65 + (66 << 1));
    // A byte of 0x80 and above counts negative, and the remainder follows the sum's sign.
    EXPECT_EQ(AppBase::NameHash("\xff", 0x7FFFFFFF), -1);
    EXPECT_EQ(AppBase::NameHash("abc", 100), (97 + (98 << 1) + (99 << 2)) % 100);
    EXPECT_EQ(AppBase::NameHash("\xff\xff", 7), (-1 + (-1 << 1)) % 7);  // -3 % 7 is -3
    // Index 32 shifts by 0 again; index 31 pushes into the sign bit.
    std::string longName(33, '\0');
    longName.assign(31, ' ');
    longName += 'A';
    longName += 'B';
    uint32_t sum = 0;
    for (std::size_t i = 0; i < longName.size(); ++i)
        sum += static_cast<uint32_t>(static_cast<unsigned char>(longName[i])) << (i % 32);
    EXPECT_EQ(AppBase::NameHash(longName.c_str(), 0x7FFFFFFF),
              static_cast<int32_t>(sum) % 0x7FFFFFFF);
}

TEST(HandOver, MessagesRoundTripAndMalformedOnesAreRefused) {
    const std::vector<std::vector<std::string>> lists{{}, {"a"}, {"file one.txt", "", "日本語"}};
    for (const auto& list : lists) {
        std::vector<std::string> decoded{"stale"};
        ASSERT_TRUE(DecodeHandOver(EncodeHandOver(list), decoded));
        EXPECT_EQ(decoded, list);
    }
    const std::string good = EncodeHandOver({"abc"});
    std::vector<std::string> out;
    for (const std::string& bad :
         {std::string(), good.substr(0, 3), good.substr(0, good.size() - 1), good + "x",
          std::string("\xff\xff\xff\xff", 4), std::string("\x01\0\0\0\xff\xff\xff\x7f", 8)})
        EXPECT_FALSE(DecodeHandOver(bad, out));
}

TEST_F(AppBaseTest, ASecondStartHandsOverToTheFirstAndEnds) {
    const QString program = QStringLiteral(ZT_BINARY_DIR "/framework/ui/sample/zt_sample_app");
    auto environment = QProcessEnvironment::systemEnvironment();
    const auto runtime = home_ / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {"first.txt"});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_EQ(first.readLine().trimmed(), "ready");

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {"second.txt", "-x"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), "");  // never got as far as its window

    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), "handed over: second.txt -x");
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(AppBaseTest, StartUpInstallsTheMessageFilterAndKeepsTheRecentFiles) {
    ui::AppProfile profile;
    profile.SetRegistryKey(u"Zentrovia\\ZTPro");
    profile.SetProfileName(u"ZPTestProgram");
    profile.WriteProfileString(u"Recent File List", u"File1", u"/docs/a.ztw");

    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_NE(dynamic_cast<AppBase::MyOleMessageFilter*>(com::CurrentMessageFilter()), nullptr);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    EXPECT_EQ(app.GetRecentFileList()->Capacity(), 10u);
    EXPECT_EQ(app.GetRecentFileList()->Files(), std::vector<std::filesystem::path>{"/docs/a.ztw"});
    app.AddToRecentFileList("/docs/b.ztw");

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(com::CurrentMessageFilter(), nullptr);
    EXPECT_EQ(profile.GetProfileString(u"Recent File List", u"File1"), u"/docs/b.ztw");
    EXPECT_EQ(profile.GetProfileString(u"Recent File List", u"File2"), u"/docs/a.ztw");
}
