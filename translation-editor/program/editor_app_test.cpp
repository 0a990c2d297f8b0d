/*
 * Tests the editor program in two ways: in process, by building a TranslatorAssistantApp, sending
 * it command numbers and reading back windows, alerts and check marks, and from outside, by
 * starting the built program on a session bus of the test's own. The EditorApp fixture supplies a
 * temporary home, a COM apartment and test engines; EditorWithRealEngine leaves those engines out,
 * and its tests register the engine's server program instead. Where an application is built,
 * InitInstance comes first, then commands and checks, then ExitInstance. A modal dialog blocks the
 * call that opens it, so its answer is queued beforehand. Language, environment variables, applet
 * logs and the bus are shared by the whole process, which is why tests set or clear what they
 * depend on.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Tarnic/Utils/code_pages.h"
#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "framework/file_helpers.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "framework/ui/engine_suite_test_support.h"
#include "framework/vado_vided_app_ref.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/hresult_error.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/ui/test_application.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "platform/win32/sync.h"
#include "platform/win32/unique_handle.h"
#include "translation-editor/document/applet_clients.h"
#include "translation-editor/document/applet_test_support.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/program/translator_assistant_app.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/editor_failure_report.h"
#include "translation-editor/ui/main_frame.h"
#include "translation-editor/ui/sentence_properties_window.h"
#include "translation-editor/ui/side_by_side_view.h"
#include "translation-editor/ui/undefined_words_dialogs.h"
#include "translation-editor/ui/word_properties_window.h"

namespace {

// Built from the build directory macro by literal concatenation, so the tests that start a process
// run the executable of this build tree and not one found through the search path.
const QString kProgram =
    QStringLiteral(ZT_BINARY_DIR "/translation-editor/program/ZPRivezurorudIdoredoza");

// The program's own information object reports, so the fixture makes it (not the framework
// tests' one).
class EditorApp : public ::testing::Test {
  protected:
    // The environment variables and the COM apartment must be in place before engines_ is filled,
    // because the engines are served by this thread. A failed ASSERT returns from here; the test
    // body is then skipped, while TearDown still runs.
    void SetUp() override {
        ui::test::EnsureApplication();
        ::setenv("ZTPRO_HOME", home_.Path().c_str(), 1);
        // Fixes the language for tests that build no application. InitInstance reads the user's
        // stored choice again, so a test that compares English text after it has to set the
        // language a second time.
        UILanguageState::SetLanguage(kUILanguageEnglish);
        runtime_ = home_ / "runtime";
        std::filesystem::create_directory(runtime_);
        // Replaces the permission bits with 0700, the mode the XDG base directory specification
        // demands of a runtime directory.
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        // Documents need an engine: the published test engines, served by this thread.
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // Constructed here and not with the fixture, since the registration needs the apartment
        // that CoInitialize has just set up.
        engines_.emplace();
        desktop_test::RecordingSuite::StoreTestStyles();
    }
    // The text of the alert a failure shows.
    static QString AlertOf(std::exception_ptr failure) {
        // The answer is armed before the failure is reported, because ReportEditorFailure does not
        // return until its alert is closed. When no alert was recorded the result is an empty
        // string, so a comparison fails with a readable message instead of reading the front of an
        // empty list.
        desktop_test::SeenAlert seen;
        desktop_test::AnswerAlert(seen, IDOK);
        ReportEditorFailure(failure);
        return seen.texts.isEmpty() ? QString() : seen.texts.front();
    }
    // Environment for a child process. It starts from the current environment, so ZTPRO_HOME from
    // SetUp and the address of a private bus created earlier in the test are passed on; call it
    // after the bus exists. The offscreen platform lets the child open windows without a display.
    QProcessEnvironment Environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }
    void TearDown() override {
        // The reverse of SetUp: the engines served by this thread have to go while its apartment
        // still exists.
        engines_.reset();
        CoUninitialize();
        // The language is process state and tests leave it at Japanese or Spanish, so it is put
        // back for whatever runs next.
        UILanguageState::SetLanguage(kUILanguageEnglish);
    }

    // Declared first and therefore destroyed last: the members below are gone before the directory
    // object is.
    win32::testing::TempDir home_;
    TAAppInfo info_;
    // An optional, so that the registration lives from SetUp to TearDown, inside the apartment's
    // lifetime, and not as long as the fixture object itself.
    std::optional<engine_locator_testing::TestEngineRegistration> engines_;
    std::filesystem::path runtime_;
};

// Makes a failure without throwing it in the test. E is named by the caller and the constructor
// arguments are deduced, as in Failure<FileException>("a.tad", 5). The exception is copied into
// the pointer, so E must be copyable.
template <class E, class... A>
std::exception_ptr Failure(A&&... args) {
    return std::make_exception_ptr(E(std::forward<A>(args)...));
}

}  // namespace

// Reports the same failure once in each of three languages. There is no Spanish column: under
// Spanish the English text is expected.
TEST_F(EditorApp, EveryFailureRowInEnglishJapaneseAndSpanish) {
    struct Row {
        // Held as an exception_ptr so that unrelated exception types fit one array, and so that
        // one failure can be reported again for the next language.
        std::exception_ptr failure;
        // Null in two rows, whose English text is put together below from an opening and the
        // shared ending about re-installing.
        const char* english;
        const char* japanese;
    };
    // Begins with the colon, so an opening phrase and this ending join without a separator.
    const char* reinstall =
        ": a required component is missing or damaged. Please re-install the translation "
        "software.";
    const std::string r = reinstall;
    const std::string findingEngine =
        "An error occurred finding or starting the translation engine";
    // Some arguments show up in the text: the 7 given to CannotBeStarted appears as "(Error code
    // 7)" in the middle of the sentence, which is why that row spells its English out instead of
    // using the shared ending. The character 0x1F is shown as '0x1f', and the HRESULT as eight
    // hexadecimal digits. The 5 given to FileException appears in neither text.
    const Row rows[] = {
        {Failure<TranslatorAssistantDoc::EngineInErrorStateException>(),
         "Some error has occurred with the translation engine associated with this document "
         "which must be addressed first. Try changing the translation engine, or editing its "
         "options.",
         "翻訳エンジンにエラーが発生しました。別の翻訳エンジンをロードするか、あるいは翻訳スタイル"
         "を変更してください。"},
        {Failure<CannotChangeCuzSentenceLocked>(),
         "Cannot update this sentence because it is locked.",
         "この文は更新できません。ロックされています。"},
        {Failure<FeatureNotSupportedBySelectedEngine>(),
         "That feature is not supported with the currently selected engine.",
         "この機能は現在の翻訳エンジンではサポートされていません。"},
        {Failure<NoAcceptableSelectionForThatOperation>(),
         "That is not a supported command to perform with the current selection.",
         "このコマンドは現在指定されている選択範囲には使えません。"},
        {Failure<WorkspaceFileCorrupted_NoSubStreamFound>(),
         "Workspace file corrupted: important section missing.",
         "この文書ファイルは壊れています。重要なセクションが見つかりません。"},
        {Failure<WorkspaceFileCorrupted>(), "Workspace file corrupted.",
         "この文書ファイルは壊れています。"},
        {Failure<FileException>("a.tad", 5), "Error accessing that file; it appears corrupted.",
         "アクセス中にエラーが発生しました。この文書ファイルは壊れている可能性があります。"},
        {Failure<TranslationEngineCreationError_CannotBeStarted>(7),
         "An error occurred finding or starting the translation engine: a required component is "
         "missing or damaged (Error code 7). Please re-install the translation software.",
         "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、"
         "または壊れています（エラーコード = 7）。翻訳ソフトウェアを再インストールしてください。"},
        {Failure<TranslationEngineCreationError>(), nullptr,
         "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、"
         "または壊れています。翻訳ソフトウェアを再インストールしてください。"},
        {Failure<TranslationPreferencesCreationError_NotSupported>(),
         "This translation engine does not support translation options.",
         "この翻訳エンジンでは翻訳スタイルを編集することができません。"},
        {Failure<AppletCreationError_CannotBeFound>(), nullptr,
         "アプレットを検索中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れ"
         "ています。翻訳ソフトウェアを再インストールしてください。"},
        {Failure<InvalidCharacterEnteredException>(u'\x1f'),
         "Invalid character: '0x1f' cannot be entered here.",
         "不正な文字（0x1f）が含まれています。入力できません。"},
        {Failure<HResultError>(static_cast<HRESULT>(0x80004005)),
         "An exception occurred in processing that command. 0x80004005",
         "コマンドが実行できませんでした。0x80004005"},
    };
    const std::string engineText = findingEngine + r;
    const std::string appletText = "An error occurred finding an applet" + r;
    for (const Row& row : rows) {
        // A row without English text is sorted by its Japanese one: if that contains the word
        // アプレット the applet sentence is expected, otherwise the engine sentence. A new row with a
        // null here must fit one of these two, or this choice has to be extended.
        const QString english = QString::fromUtf8(
            row.english
                ? row.english
                : (std::string(row.japanese).find("アプレット") != std::string::npos ? appletText
                                                                                     : engineText)
                      .c_str());
        for (int language : {kUILanguageEnglish, kUILanguageJapanese, kUILanguageSpanish}) {
            UILanguageState::SetLanguage(language);
            // The language was set just before, because the text is chosen when the alert is made
            // and not when the exception is. The trailing output names the language and the row,
            // which the line number alone would not tell.
            EXPECT_EQ(AlertOf(row.failure),
                      language == kUILanguageJapanese ? QString::fromUtf8(row.japanese) : english)
                << language << " " << english.toStdString();
        }
    }
}

TEST_F(EditorApp, FailuresEscapingAnEventHandler) {
    // Like AlertOf, but goes through the application's static handler. No application object
    // exists in this test, so the handler has to work without one.
    const auto shown = [](std::exception_ptr failure) {
        desktop_test::SeenAlert seen;
        desktop_test::AnswerAlert(seen, IDOK);
        TranslatorAssistantApp::ProcessWndProcException(failure);
        return seen.texts.isEmpty() ? QString() : seen.texts.front();
    };
    // The editor's own kinds read as in the failure table.
    EXPECT_EQ(shown(Failure<CannotChangeCuzSentenceLocked>()),
              "Cannot update this sentence because it is locked.");
    // File system errors are sorted by their error code: text_file_busy reads as a sharing
    // violation, while io_error below falls into the miscellaneous group. The "open" given to the
    // exception does not appear in either alert.
    EXPECT_EQ(shown(Failure<std::filesystem::filesystem_error>(
                  "open", std::make_error_code(std::errc::text_file_busy))),
              "Sharing violation exception.");
    EXPECT_EQ(shown(Failure<std::filesystem::filesystem_error>(
                  "open", std::make_error_code(std::errc::io_error))),
              "Miscellaneous file exception.");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    // A plain standard exception gets the general sentence in the current language; its own text,
    // here "x", is not shown.
    EXPECT_EQ(shown(Failure<std::logic_error>("x")),
              "例外が発生しコマンドが実行できませんでした。");
    UILanguageState::SetLanguage(kUILanguageSpanish);
    // A failure while the alert shows (a paint beneath it) opens no second alert.
    int nested = 0;
    desktop_test::SeenAlert seen;
    // Runs while the outer alert is open. The inner call must return without a dialog, since no
    // answer is queued for a second one and it would block inside this handler. The counter goes
    // up after that call returns, so a value of 1 shows both that the handler ran and that the
    // inner failure did not wait. Clicking the IDOK button then ends the outer alert.
    ui::test::AnswerNextModal([&](QWidget* modal) {
        seen.title = modal->windowTitle();
        TranslatorAssistantApp::ProcessWndProcException(Failure<std::logic_error>("again"));
        ++nested;
        for (auto* button : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(button) == IDOK) button->click();
    });
    TranslatorAssistantApp::ProcessWndProcException(Failure<std::logic_error>("paint"));
    EXPECT_EQ(nested, 1);
}

TEST_F(EditorApp, ASilentFailureShowsNothing) {
    ReportEditorFailure(Failure<SilentErrorException>());  // would wait for an answer otherwise
    SUCCEED();
}

TEST_F(EditorApp, AnOpenFileIsActivatedAlsoThroughALink) {
    const auto folder = home_ / "docs";
    std::filesystem::create_directory(folder);
    TranslatorAssistantApp app;
    // The arguments have to be given before InitInstance, which acts on them; an empty list leads
    // to one new document.
    app.SetArguments({});
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Children().size(), 1u);  // the new document of an empty command line
    // Save it as a workspace, open two more new ones, then open the file again.
    TranslatorAssistantDoc* first = frame->Children().front()->Document();
    const std::string path = (folder / "work.tad").string();
    ASSERT_TRUE(first->OnSaveDocument(path));
    // Opening a file looks for a document that already has its path, so the saved one is given
    // that path here. Tests further down that save without this call get a second document when
    // they open the file.
    first->SetPathName(path);
    app.OpenDocumentFile("");
    app.OpenDocumentFile("");
    // One document from the start plus two opened with an empty name. The newest is active, so the
    // first one becoming active later is a real change.
    ASSERT_EQ(frame->Children().size(), 3u);
    EXPECT_NE(frame->ActiveChild()->Document(), first);
    std::filesystem::create_symlink(folder / "work.tad", home_ / "link.tad");
    // Four spellings of one file: the plain path, the path in double quotes, a symbolic link to
    // it, and a path with a "." component in it. Comparing the strings as they stand would match
    // just the first.
    for (const std::string& name : {path, "\"" + path + "\"", (home_ / "link.tad").string(),
                                    (folder / "." / "work.tad").string()}) {
        // The round before left the first document active. Moving on to another window makes the
        // next open do the activation again instead of finding it already done.
        frame->MdiArea()->activateNextSubWindow();
        EXPECT_EQ(app.OpenDocumentFile(name), first) << name;
        EXPECT_EQ(frame->ActiveChild()->Document(), first);
        // The count stays at three: no spelling may load the file a second time.
        EXPECT_EQ(frame->Children().size(), 3u);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorApp, NextAndPreviousWindowGoTheRightWay) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    // The first window opens maximized, and the later ones keep that state.
    ASSERT_EQ(frame->Children().size(), 1u);
    EXPECT_TRUE(frame->Children().front()->isMaximized());
    app.OpenDocumentFile("");
    app.OpenDocumentFile("");
    EXPECT_TRUE(frame->ActiveChild()->isMaximized());
    // A copy taken once, so that the positions below keep their meaning while the active window
    // changes.
    const std::vector<ChildFrame*> windows = frame->Children();
    ASSERT_EQ(windows.size(), 3u);
    frame->MdiArea()->setActiveSubWindow(windows[0]);
    EXPECT_TRUE(frame->IsCommandEnabled(frame_command::kNextWindow));
    // The walk is 0, 1, 2 and back to 1. With three windows the direction shows at the first step:
    // going the wrong way from 0 would land on 2.
    frame->OnCommand(frame_command::kNextWindow);
    EXPECT_EQ(frame->ActiveChild(), windows[1]);
    frame->OnCommand(frame_command::kNextWindow);
    EXPECT_EQ(frame->ActiveChild(), windows[2]);
    frame->OnCommand(frame_command::kPreviousWindow);
    EXPECT_EQ(frame->ActiveChild(), windows[1]);
    EXPECT_TRUE(frame->ActiveChild()->isMaximized());
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Ctrl+Tab toggles the panes of a side-by-side window, with a second window open that the
// workspace area would otherwise switch to; a command's second keys work as its first.
void ExpectTheAcceleratorsOfTheSideBySideWindow(int language) {
    // The language is stored in the preferences file before the application is made, because
    // InitInstance reads it from there; setting it through UILanguageState at this point would be
    // overwritten by the start.
    ZTCommonPrefsFile prefs;
    prefs.WriteDWORD("UseOSUserDefaultUILanguage", 0);
    prefs.WriteString("CurrentUILanguage", UILanguageName(language));
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    app.OpenDocumentFile("");
    ASSERT_EQ(frame->Children().size(), 2u);
    // Focus and window shortcuts need a shown, active window. The events are processed before the
    // focus is set so that the activation has arrived by then.
    frame->show();
    frame->activateWindow();
    QCoreApplication::processEvents();
    ChildFrame* active = frame->ActiveChild();
    auto* side = active->findChild<TADocView_SideBySide*>();
    ASSERT_NE(side, nullptr);
    side->SourcePane()->setFocus();
    QCoreApplication::processEvents();
    // The rounds below depend on this starting point: the first Ctrl+Tab must lead from the source
    // pane to the translation pane and the second one back.
    ASSERT_EQ(QApplication::focusWidget(), side->SourcePane());
    for (TADocView_SideBySide::TEView* pane : {side->TranslationPane(), side->SourcePane()}) {
        // As the keyboard gives it: the window's shortcuts first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->ActiveChild(), active);
        EXPECT_EQ(side->ActivePane(), pane);
        // Three separate facts are checked: the document window did not change, the view has noted
        // the new pane, and the keyboard focus really moved there.
        EXPECT_EQ(QApplication::focusWidget(), pane);
    }
    // Shift+Ins pastes as Ctrl+V does.
    QGuiApplication::clipboard()->setText("pasted");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
    // The loop ended on the source pane, so the paste goes there. The first six characters are
    // compared, the length of "pasted", since other text may follow what was pasted.
    EXPECT_EQ(side->SourcePane()->TextStore().GetText().substr(0, 6), u"pasted");
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorApp, TheSideBySideWindowsAcceleratorsInEnglish) {
    ExpectTheAcceleratorsOfTheSideBySideWindow(kUILanguageEnglish);
}

// The Japanese Window menu does not list Toggle Pane: its accelerator works all the same.
TEST_F(EditorApp, TheSideBySideWindowsAcceleratorsInJapanese) {
    ExpectTheAcceleratorsOfTheSideBySideWindow(kUILanguageJapanese);
}

TEST_F(EditorApp, ToolWindowAndSettingCommandsToggleWithTheirCheckMarks) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    // Each command is sent twice, so the check mark goes from off to on and back, and the loop
    // leaves the three settings as it found them.
    for (int id : {30501, 33303, 24112}) {
        EXPECT_TRUE(frame->IsCommandEnabled(id)) << id;
        EXPECT_EQ(frame->IsCommandChecked(id), false) << id;
        frame->OnCommand(id);
        EXPECT_EQ(frame->IsCommandChecked(id), true) << id;
        frame->OnCommand(id);
        EXPECT_EQ(frame->IsCommandChecked(id), false) << id;
    }
    // The window object still exists although its command is unchecked: the second command hides
    // it and does not destroy it. It is gone after ExitInstance, as checked at the end.
    EXPECT_TRUE(HaveSentencePropertiesWindow());
    // The back-translation window's status bar is a setting, on when never set.
    EXPECT_EQ(frame->IsCommandChecked(34004), true);
    frame->OnCommand(34004);
    EXPECT_EQ(frame->IsCommandChecked(34004), false);
    // Starts at 1 so that the 0 expected below must have come from the preferences file and cannot
    // be a leftover.
    DWORD stored = 1;
    EXPECT_TRUE(TranslatorAssistantPrefFile().ReadDWORD("ShowStatusBarInVadoVidedWindow", stored));
    EXPECT_EQ(stored, 0u);
    // The properties windows need a document.
    frame->OnCommand(frame_command::kCloseAll);
    // Closed windows are deleted later, through posted events. processEvents alone does not
    // deliver deferred deletes outside a running event loop, so they are sent explicitly; further
    // rounds deal with events that the earlier ones caused.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(frame->IsCommandEnabled(30501));
    EXPECT_FALSE(frame->IsCommandEnabled(33303));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_FALSE(HaveSentencePropertiesWindow());
    EXPECT_FALSE(HaveWordPropertiesWindow());
}

TEST_F(EditorApp, OptionsAndAppletCommands) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        UILanguageState::SetLanguage(language);
        QString caption;
        // Queued before the command, which returns after its dialog has closed; the caption is
        // therefore filled in when it is compared. If no dialog came it would still be empty and
        // the comparison would fail.
        ui::test::AnswerNextModal([&caption](QWidget* modal) {
            caption = modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
        frame->OnCommand(34003);
        EXPECT_EQ(caption, language == kUILanguageEnglish ? "Settings for New Documents"
                                                          : "新規文書環境設定");
    }
    // The loop above ended in Japanese, and the alert texts below are compared in English.
    UILanguageState::SetLanguage(kUILanguageEnglish);
    // No shared-options editor or style manager is installed here: both say so.
    for (int id : {34005, 30500}) {
        EXPECT_TRUE(frame->IsCommandEnabled(id));
        desktop_test::SeenAlert seen;
        desktop_test::AnswerAlert(seen, IDOK);
        frame->OnCommand(id);
        // value(0) gives an empty string when no alert was recorded, where indexing the list would
        // be out of range.
        EXPECT_EQ(seen.texts.value(0),
                  "An error occurred finding an applet: a required component is missing or "
                  "damaged. Please re-install the translation software.")
            << id;
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorApp, TheFileMenuListsTheRecentFiles) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());  // in the user's language, Japanese when never chosen
    // Returns the first menu of the menu bar together with the texts of its recent-file entries.
    // The signal is emitted by hand because the entries are filled in as the menu opens, and here
    // it is not opened. An entry is recognised by the number in its data; actions without one read
    // as 0 and fall outside the range. A leading "-" marks a disabled entry.
    const auto fileMenu = [&app] {
        QMenu* file = app.Frame()->menuBar()->actions().front()->menu();
        emit file->aboutToShow();
        QStringList texts;
        for (QAction* action : file->actions())
            if (action->data().toInt() >= frame_command::kRecentFile &&
                action->data().toInt() <= frame_command::kRecentFileLast)
                texts << (action->isEnabled() ? "" : "-") + action->text();
        return std::make_pair(file, texts);
    };
    // With no files yet there is a single disabled entry, recorded with the "-" of the helper
    // above.
    EXPECT_EQ(fileMenu().second, QStringList{"-最近使ったファイル"});
    const std::string saved = (home_ / "saved.tad").string();
    TranslatorAssistantDoc* document = app.Frame()->ActiveChild()->Document();
    ASSERT_TRUE(document->OnSaveDocument(saved));
    document->SetPathName(saved);
    const std::string missing = (home_ / "gone.tad").string();
    app.AddToRecentFileList(missing);
    // Newest first, with a digit as the mnemonic. The saved file was entered through SetPathName,
    // without a call to AddToRecentFileList; the missing one was added after it and so stands at
    // 1. Adding does not require that the file exists.
    EXPECT_EQ(fileMenu().second, (QStringList{"&1 " + QString::fromStdString(missing),
                                              "&2 " + QString::fromStdString(saved)}));
    // Choosing an entry opens its file (here the open one: its window is activated).
    app.OpenDocumentFile("");
    // Makes sure another document is active, so that the entry chosen next has something to
    // change.
    ASSERT_NE(app.Frame()->ActiveChild()->Document(), document);
    // Filling the menu again gives its current actions; kRecentFile + 1 is the second entry, the
    // saved file.
    for (QAction* action : fileMenu().first->actions())
        if (action->data().toInt() == frame_command::kRecentFile + 1) action->trigger();
    EXPECT_EQ(app.Frame()->ActiveChild()->Document(), document);
    // A file that cannot be opened leaves the list.
    desktop_test::SeenAlert seen;
    desktop_test::AnswerAlert(seen, IDOK);
    // The first entry must still be the missing file, so this step counts on the activation above
    // having left the order of the list alone.
    app.Frame()->OnCommand(frame_command::kRecentFile);
    EXPECT_FALSE(seen.texts.isEmpty());
    // The saved file moves up and is renumbered from 2 to 1.
    EXPECT_EQ(fileMenu().second, QStringList{"&1 " + QString::fromStdString(saved)});
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The document's own commands, dialogs and submenus are reached from the program's window:
// the Undefined Words list opens on the Window menu's command, and a submenu the document fills
// (Add Word to UD) is filled as its menu opens.
TEST_F(EditorApp, TheDocumentsDialogsAndSubmenusAreReached) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    MainFrame* frame = app.Frame();
    ASSERT_NE(frame->ActiveChild(), nullptr);
    QMenu* addWord = nullptr;
    // The submenu is found by the number of its first action and not by its caption, which depends
    // on the language.
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
        if (!menu->actions().isEmpty() && menu->actions().front()->data().toInt() == 30301)
            addWord = menu;
    ASSERT_NE(addWord, nullptr);
    emit addWord->aboutToShow();
    ASSERT_FALSE(addWord->actions().isEmpty());
    // Separators carry no command number and would read as 0, so they are passed over; the other
    // entries must be numbered from 30301 upwards.
    for (QAction* item : addWord->actions()) {
        if (item->isSeparator()) continue;
        EXPECT_GE(item->data().toInt(), 30301) << item->text().toStdString();
    }
    EXPECT_FALSE(addWord->actions().front()->text().isEmpty());
    // The Sentence Properties window follows the selection at the next idle step.
    frame->OnCommand(30501);
    ASSERT_TRUE(HaveSentencePropertiesWindow());
    // The window exists but no idle step has run yet, so it still summarises nothing. Noting a
    // selection change does not fill it either: the count becomes 1, the single sentence of a new
    // document, after OnIdle.
    EXPECT_EQ(GetSentencePropertiesWindow().Summary().total, 0);
    frame->ActiveChild()->Document()->NoteSelectionChanged();
    app.OnIdle(1);
    EXPECT_EQ(GetSentencePropertiesWindow().Summary().total, 1);
    // The list of all undefined words shows the words of the document whose window is active.
    ASSERT_TRUE(frame->ActiveChild()->viewCommand(30002));
    ASSERT_TRUE(IsAllUndefinedWordsDialogVisible());
    // Remembered just for comparing addresses after another document has become active.
    const UndefinedWordsOwner* first = GetAllUndefinedWordsDialog().Owner();
    app.OpenDocumentFile("");
    // Delivers the activation of the new document's window, which is what hands the dialog over to
    // it.
    QCoreApplication::processEvents();
    EXPECT_NE(GetAllUndefinedWordsDialog().Owner(), first);
    // Without this check, a dialog that had merely lost its owner would also pass as having a
    // different one.
    EXPECT_NE(GetAllUndefinedWordsDialog().Owner(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorApp, TheAboutBoxNamesTheProductAndTheVersion) {
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    UILanguageState::SetLanguage(kUILanguageEnglish);  // the start reads the user's language
    // Opens the About box and returns its title followed by the texts of controls 1002 and 1003.
    // The loop over the two numbers is the outer one, so the order of the result does not depend
    // on the order of the dialog's children. A missing control shortens the list, which the size
    // checks catch before it is indexed.
    const auto shown = [&app] {
        QStringList texts;
        ui::test::AnswerNextModal([&texts](QWidget* modal) {
            texts << modal->windowTitle();
            for (int id : {1002, 1003})
                for (QWidget* control : modal->findChildren<QWidget*>())
                    if (ui::ControlId(control) == id) texts << ui::WindowText(control);
            for (auto* button : modal->findChildren<QAbstractButton*>())
                if (ui::ControlId(button) == IDOK) button->click();
        });
        app.Frame()->OnCommand(57664);
        return texts;
    };
    // Matches a space and three dotted numbers in parentheses at the end of the text, such as "
    // (1.2.3)", so the test does not have to follow each change of version.
    const QRegularExpression version(R"( \(\d+\.\d+\.\d+\)$)");
    QStringList texts = shown();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], "About Rivezurorud Idoredoza");
    EXPECT_EQ(texts[1], "Zentrovia Ultra VaZ");
    EXPECT_TRUE(texts[2].startsWith("Rivezurorud Idoredoza (")) << texts[2].toStdString();
    EXPECT_TRUE(version.match(texts[2]).hasMatch());
    // The installation's product name, and the Japanese template.
    engine_locator_testing::TestEngineRegistration::SetText(
        HKEY_CLASSES_ROOT, u"Software\\Zentrovia\\ZTPro\\ZPInformation\\100001", u"Name",
        u"Zentrovia Ultra Pro");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    // The same application is asked again: the product name and the language are taken up when the
    // box is opened, so neither change needs a restart.
    texts = shown();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], "Zentrovia Ultra Pro");
    EXPECT_TRUE(texts[2].startsWith("対訳翻訳 (")) << texts[2].toStdString();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorApp, TheAlternateSentenceWindowTogglesAndIsLetGoWhenHidden) {
    applet_test::ResetApplets();
    DWORD cookie = 0;
    // Serves a fake chooser from this process under the chooser's class, so that the application's
    // request to create one reaches the fake. The cookie is what revokes it at the end.
    applet_test::ServeApplet(applet_test::kChooserClass, u"ZPAlternateSentenceChooser.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}",
                             make_com<ClassFactory<applet_test::FakeChooser>>(), cookie);
    {
        // The inner block ends the application, and with it what it holds of the chooser, before
        // the class object is revoked.
        TranslatorAssistantApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.IsCommandChecked(24121), false);
        // The test engines name no fuzzy-match editor: its window cannot open.
        EXPECT_EQ(app.IsCommandEnabled(24122), false);
        EXPECT_TRUE(app.OnCommand(24121));
        EXPECT_EQ(app.IsCommandChecked(24121), true);
        EXPECT_TRUE(app.IsCommandEnabled(24121).value_or(false));  // checked: it can close
        // Switching the window off through the command lets go of the chooser itself; it is not
        // merely hidden, as the next check shows.
        app.OnCommand(24121);
        EXPECT_FALSE(app.AltSentenceChooser().HaveAltSentenceChooser());
        // Shown, then hidden by the user: leaving the editor lets it go; a shown one stays.
        app.OnCommand(24121);
        app.ReleaseHiddenCompanions();
        EXPECT_TRUE(app.AltSentenceChooser().HaveAltSentenceChooser());
        // Hides the window through the applet's own interface, as a user closing it would, without
        // going through the application's command. The next release step therefore has to find out
        // by itself that it is hidden.
        app.AltSentenceChooser()
            .GetAltSentenceChooser()
            .As<IAlternateSentenceChooser3>()
            ->put_WindowVisible(FALSE);
        app.ReleaseHiddenCompanions();
        EXPECT_FALSE(app.AltSentenceChooser().HaveAltSentenceChooser());
        // The browser holder and the back-translation pane, with nothing shown, go too.
        GetDictionaryBrowserHolder();
        // Asking for the browser holder or the pane creates it, so both calls are made for that
        // effect and their results are not used.
        GetVadoVidedPane();
        app.ReleaseHiddenCompanions();
        EXPECT_FALSE(IsDictionaryBrowserHolderCreated());
        EXPECT_FALSE(IsVadoVidedPaneCreated());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CoRevokeClassObject(cookie);
    // The log is kept outside the application and can be read after it has ended. The first ten
    // characters are compared, the length of "#1 create ", which leaves out the details that
    // follow.
    EXPECT_EQ(applet_test::calls.front().substr(0, 10), "#1 create ");
}

// The program's chooser follows the active document window: a shown one the newly active
// document's engine cannot serve goes.
TEST_F(EditorApp, TheChooserFollowsTheActiveDocument) {
    // Clears the call log and the numbering, so that "#1" and "#2" below mean the first and second
    // chooser made in this test.
    applet_test::ResetApplets();
    DWORD cookie = 0;
    applet_test::ServeApplet(applet_test::kChooserClass, u"ZPAlternateSentenceChooser.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}",
                             make_com<ClassFactory<applet_test::FakeChooser>>(), cookie);
    {
        TranslatorAssistantApp app;
        ASSERT_TRUE(app.InitInstance());
        MainFrame* frame = app.Frame();
        app.OpenDocumentFile("");
        ASSERT_EQ(frame->Children().size(), 2u);
        // Alternate Sentences opens the chooser on the active document, and shows it (the test
        // engine offers no other readings, so the menu would not).
        EXPECT_EQ(frame->IsCommandEnabled(33201), false);
        // Sent to the application directly, although the frame has just reported the command as
        // disabled: what is tested is the effect of the command, not the menu.
        ASSERT_TRUE(app.OnCommand(33201));
        ASSERT_FALSE(applet_test::calls.empty());
        EXPECT_EQ(applet_test::calls.back(), "#1 show");
        // The shown chooser follows the document's selection at the idle step.
        applet_test::calls.clear();
        frame->ActiveChild()->Document()->NoteSelectionChanged();
        // The selection may take several idle steps to reach the chooser, so up to 50 are given
        // and the loop stops at the first recorded call. If none comes, the assertion after the
        // loop reports it instead of the test hanging.
        for (int i = 0; i < 50 && applet_test::calls.empty(); ++i) {
            app.OnIdle(1);
            QCoreApplication::processEvents();
        }
        ASSERT_FALSE(applet_test::calls.empty());
        // rfind with position 0 can match at the start and nowhere else, which makes this a test
        // for the prefix.
        EXPECT_EQ(applet_test::calls.back().rfind("#1 alternates", 0), 0u)
            << applet_test::calls.back();
        applet_test::calls.clear();
        // The log was emptied just before. Letting go of the shown chooser records no call, so the
        // log stays empty; the "#2" further down is what proves that a new chooser was made and
        // the first one not shown again.
        frame->MdiArea()->activateNextSubWindow();
        QCoreApplication::processEvents();
        // The test engine serves no chooser: the shown one went with the activation, and the
        // command makes a new one for the document now active.
        EXPECT_TRUE(applet_test::calls.empty()) << ::testing::PrintToString(applet_test::calls);
        ASSERT_TRUE(app.OnCommand(33201));
        ASSERT_FALSE(applet_test::calls.empty());
        EXPECT_EQ(applet_test::calls.front(), "#2 create 0 engine");
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CoRevokeClassObject(cookie);
}

// The back-translation program: what it was told, in order.
class FakeBackTranslation final : public NoDispatchObject<IVadoVidedApplication> {
  public:
    // Static because the class factory makes the object and the test holds no pointer to it. It
    // outlives the objects, so a test clears it before use.
    static inline std::vector<std::string> calls;
    // Records whether an engine was passed and ignores the two other objects. Together with Select
    // and put_SourceText this is what writes to the log; the remaining setters accept their value
    // silently, so the first and last entries can be compared directly.
    HRESULT SetEngineEtc(IDispatch* engine, IDispatch*, IDispatch*) override {
        calls.push_back(engine ? "engine" : "no engine");
        return S_OK;
    }
    // Selecting also makes the window visible, so get_WindowVisible answers 1 from then on until
    // put_WindowVisible changes it.
    HRESULT Select() override {
        calls.push_back("select");
        visible_ = 1;
        return S_OK;
    }
    HRESULT get_WindowVisible(LONG* visible) override {
        *visible = visible_;
        return S_OK;
    }
    HRESULT put_WindowVisible(LONG visible) override {
        visible_ = visible;
        return S_OK;
    }
    HRESULT get_WindowTitle(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_WindowTitle(BSTR) override { return S_OK; }
    HRESULT get_SourceText(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_SourceText(BSTR text) override {
        // Converted to UTF-8 so that the test can compare the entry with a plain string.
        calls.push_back("text " + Utf16ToUtf8(bstr_view(text)));
        return S_OK;
    }
    HRESULT put_ClipboardObserverMode(LONG) override { return S_OK; }
    HRESULT put_StatusBarShown(LONG) override { return S_OK; }
    HRESULT put_ParentWindow(LONG) override { return S_OK; }
    HRESULT put_ShowTranslationPaneOnly(LONG) override { return S_OK; }
    HRESULT put_AllowUserSrcInput(LONG) override { return S_OK; }
    HRESULT put_ShowMenuBar(LONG) override { return S_OK; }
    HRESULT put_ShowContextMenu(LONG) override { return S_OK; }
    HRESULT put_ApplicationWindowFloats(LONG) override { return S_OK; }
    HRESULT put_ShowSysMenu(LONG) override { return S_OK; }
    HRESULT put_HelpFilePath(BSTR) override { return S_OK; }
    HRESULT get_WindowRectX(LONG*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectY(LONG*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectWidth(LONG*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectHeight(LONG*) override { return E_NOTIMPL; }
    HRESULT SetWindowRect(LONG, LONG, LONG, LONG) override { return S_OK; }

  private:
    LONG visible_ = 0;
};

TEST_F(EditorApp, TheBackTranslationWindowOpensOnTheActiveDocumentAndFollowsItsSelection) {
    // The same class id as the text form handed to ServeApplet below. The two must be changed
    // together, or the registration and the served class would no longer agree.
    constexpr CLSID kBackTranslationClass{
        0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xEA, 0x11}};
    DWORD cookie = 0;
    applet_test::ServeApplet(kBackTranslationClass, u"ZPVadoVided.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA11}",
                             make_com<ClassFactory<FakeBackTranslation>>(), cookie);
    FakeBackTranslation::calls.clear();
    {
        TranslatorAssistantApp app;
        ASSERT_TRUE(app.InitInstance());
        MainFrame* frame = app.Frame();
        ASSERT_NE(frame->ActiveChild(), nullptr);
        TranslatorAssistantDoc* document = frame->ActiveChild()->Document();
        EXPECT_EQ(app.IsCommandEnabled(5009), true);
        EXPECT_EQ(app.IsCommandChecked(5009), false);
        // Opened with 5009, but its check mark is read and the window closed through 24113: the
        // two numbers work on the same window.
        ASSERT_TRUE(app.OnCommand(5009));
        EXPECT_EQ(app.IsCommandChecked(24113), true);
        // No Japanese-to-English engine is registered: the window translates with none.
        ASSERT_FALSE(FakeBackTranslation::calls.empty());
        EXPECT_EQ(FakeBackTranslation::calls.front(), "no engine");
        EXPECT_EQ(FakeBackTranslation::calls.back(), "select");
        // The selected sentence's translation reaches it at the next idle step.
        document->Sentences().GetSentence(0).SetTranslation(u" Translated. ", {});
        // The change is just noted here and nothing is sent until OnIdle. The text arrives without
        // its outer spaces: " Translated. " becomes "text Translated." in the log.
        document->NoteSelectionChanged();
        app.OnIdle(1);
        EXPECT_EQ(FakeBackTranslation::calls.back(), "text Translated.");
        // The command again closes the window.
        ASSERT_TRUE(app.OnCommand(24113));
        EXPECT_FALSE(IsVadoVidedPaneCreated());
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CoRevokeClassObject(cookie);
}

TEST_F(EditorApp, AnEngineChangeOfTheActiveDocumentReachesItsCompanions) {
    applet_test::ResetApplets();
    DWORD cookie = 0;
    applet_test::ServeApplet(applet_test::kChooserClass, u"ZPAlternateSentenceChooser.Application",
                             u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01}",
                             make_com<ClassFactory<applet_test::FakeChooser>>(), cookie);
    {
        TranslatorAssistantApp app;
        ASSERT_TRUE(app.InitInstance());
        MainFrame* frame = app.Frame();
        ASSERT_NE(frame->ActiveChild(), nullptr);
        TranslatorAssistantDoc* document = frame->ActiveChild()->Document();
        ASSERT_TRUE(app.OnCommand(33201));
        // The chooser was opened with 33201, yet it is the check mark of 24121 that shows it,
        // since both commands concern the same window.
        EXPECT_EQ(app.IsCommandChecked(24121), true);
        // The document's engine changes while its window stays active: the test engine serves
        // no chooser, so the shown one goes at once.
        document->EngineChanged();
        // No idle step and no event processing stand between the engine change and this check, so
        // the chooser has to be let go within the call itself.
        EXPECT_EQ(app.IsCommandChecked(24121), false);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    CoRevokeClassObject(cookie);
}

TEST_F(EditorApp, EmbeddingServesTheAutomationObjectWithoutAWindow) {
    // Created before a child process is started, because Environment() copies the variables of
    // this process, the bus address among them.
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    QProcess reg;
    reg.setProcessEnvironment(Environment());
    reg.start(kProgram, {"-RegServer"});
    // With this switch the program registers itself and ends, so the wait is for a normal exit
    // within 20 seconds. The registration is readable here because the child was given the same
    // home.
    ASSERT_TRUE(reg.waitForFinished(20000));
    EXPECT_EQ(reg.exitCode(), 0);
    // Registering takes ".tad" over without asking.
    HKEY extension = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ".tad", 0, KEY_READ, &extension), ERROR_SUCCESS);
    char type[64] = {};
    // Goes in as the size of the buffer and comes back as the size of the data. The empty value
    // name in the query stands for the key's default value.
    DWORD size = sizeof type;
    EXPECT_EQ(
        RegQueryValueExA(extension, "", nullptr, nullptr, reinterpret_cast<BYTE*>(type), &size),
        ERROR_SUCCESS);
    RegCloseKey(extension);
    EXPECT_STREQ(type, "ZPRivezurorudIdoredoza.Document");
    CLSID clsid = CLSID_NULL;
    // The class id is looked up through the registration just made and then compared with the
    // constant, so a wrong entry is noticed before the object is created.
    ASSERT_EQ(CLSIDFromProgID(kApplicationProgId, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_RivezurorudIdoredozaApplication));
    {
        ComPtr<IDispatch> application;
        // Asking for a local server rules out an object inside this process: the request has to be
        // met by a process of its own, started from the registration if none is running.
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                   application.put_void()),
                  S_OK);
        EXPECT_TRUE(application);
    }
}

TEST_F(EditorApp, TheProgramStartsWithAWorkspaceAndASecondStartHandsItsFileOver) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    // A workspace to open: saved by a document of this process.
    const std::string path = (home_ / "start.tad").string();
    {
        // This application lives in a block of its own, so it has ended before the program is
        // started on the file it saved.
        TranslatorAssistantApp app;
        ASSERT_TRUE(app.InitInstance());
        TranslatorAssistantDoc* document = app.Frame()->Children().front()->Document();
        ASSERT_TRUE(document->OnSaveDocument(path));
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    QProcess first;
    first.setProcessEnvironment(Environment());
    first.start(kProgram, {QString::fromStdString(path)});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Here a timeout is the good outcome: after three seconds the program must still be running.
    // Finishing in that time would mean that it failed to start properly.
    EXPECT_FALSE(first.waitForFinished(3000));  // running, with its window
    QProcess second;
    second.setProcessEnvironment(Environment());
    second.start(kProgram, {QString::fromStdString(path)});
    // Both processes get the same home, runtime directory and bus. The second has to end by itself
    // with code 0, while the first must still be running afterwards.
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    // terminate asks the process to end and returns at once; waiting lets it finish before the
    // QProcess object is destroyed.
    first.waitForFinished(10000);
}

// A picture for a person to check: the main window in Japanese with a workspace open, both tool
// bars and the status panes. Needs a display; scripts/screenshot_editor.sh runs it under Xvfb.
TEST_F(EditorApp, DISABLED_PictureOfTheMainWindowInJapanese) {
    const char* picture = ::getenv("ZT_EDITOR_PICTURE");
    ASSERT_NE(picture, nullptr);
    UILanguageState::SetLanguage(kUILanguageJapanese);
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    ChildFrame* child = app.Frame()->ActiveChild();
    ASSERT_NE(child, nullptr);
    TranslatorAssistantDoc* document = child->Document();
    // The second and third source texts begin with the space that parts them from the sentence
    // before.
    const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"Open the file.", u"ファイルを開いてください。"},
        {u" The dog runs in the park.", u"犬は公園を走ります。"},
        {u" Save your work often.", u"作業はこまめに保存してください。"}};
    for (const auto& [source, translation] : pairs) {
        SentenceTransferRecord record;
        record.sourceText = source;
        record.translationText = translation;
        document->Sentences().AppendSentence(record);
    }
    const std::string workspace = (home_ / "報告書.tad").string();
    ASSERT_TRUE(document->OnSaveDocument(workspace));
    document->SetPathName(workspace);
    child->setWindowTitle(QString::fromStdString(document->GetTitle()));
    app.Frame()->resize(1000, 560);
    app.Frame()->show();
    // The application's own loop is not running here, so idle steps are made by hand: 30 rounds of
    // 50 milliseconds, about a second and a half for the panes and tool bars to fill and paint.
    for (int i = 0; i < 30; ++i) {
        app.OnIdle(1);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    QWidget* window = app.Frame();
    EXPECT_TRUE(window->screen()->grabWindow(window->winId()).save(picture, "PNG"));
    // The same with the View menu open (its check marks), and with the About box over it: the
    // screen's area of the main window holds both.
    const QString base = QString::fromLocal8Bit(picture).chopped(4);
    // Waits about half a second for painting, then copies a region of the screen. Grabbing the
    // window by its id, as above, would leave out the menu and the dialog, which are windows of
    // their own.
    const auto grabArea = [window](const QString& path) {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const QRect area = window->frameGeometry();
        return window->screen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(path, "PNG");
    };
    QMenuBar* bar = app.Frame()->menuBar();
    QAction* windows = nullptr;
    for (QAction* action : bar->actions())
        if (action->text().startsWith(QString::fromUtf8("表示"))) windows = action;
    ASSERT_NE(windows, nullptr);
    bool menuSaved = false;
    // Armed before the menu is opened, because exec does not return until the popup closes. The
    // timer fires inside that nested loop, takes the picture and closes the popup, which lets exec
    // return; menuSaved, captured by reference, is therefore still alive.
    QTimer::singleShot(300, [&] {
        // The base name is the given path without its last four characters, so "x.png" leads to
        // "x-menu.png" and later to "x-about.png".
        menuSaved = grabArea(base + "-menu.png");
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    windows->menu()->exec(bar->mapToGlobal(bar->actionGeometry(windows).bottomLeft()));
    EXPECT_TRUE(menuSaved);
    bool aboutSaved = false;
    ui::test::AnswerNextModal([&](QWidget* modal) {
        aboutSaved = grabArea(base + "-about.png");
        for (auto* button : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(button) == IDOK) button->click();
    });
    app.Frame()->OnCommand(57664);
    EXPECT_TRUE(aboutSaved);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// What a user does: the sample text opened, Translate All Remaining, the document saved; the
// file read again has a Japanese translation for every sentence. The real engine serves
// from its own process on a bus of the test's own. ZT_EDITOR_PICTURE takes a picture of the
// window after the run.
// The session bus address this process started with: the bus connection is one per process.
const std::string kStartingBus = [] {
    // Evaluated while the program's globals are initialised, before a test can put a bus of its
    // own in place. An unset variable counts as an empty address.
    const char* address = ::getenv("DBUS_SESSION_BUS_ADDRESS");
    return std::string(address ? address : "");
}();

class EditorWithRealEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* address = ::getenv("DBUS_SESSION_BUS_ADDRESS");
        // The process keeps the bus connection it made first, so a changed address means that this
        // test could not reach its own bus. The skip leaves SetUp here, before the environment is
        // touched, and the test body does not run.
        if (std::string(address ? address : "") != kStartingBus)
            GTEST_SKIP() << "an earlier test used a bus of its own; ctest runs this one alone";
        ui::test::EnsureApplication();
        ::setenv("ZTPRO_HOME", home_.Path().c_str(), 1);
        UILanguageState::SetLanguage(kUILanguageEnglish);
        runtime_ = home_ / "runtime";
        std::filesystem::create_directory(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        // The engine's files of the user (learning, dictionaries) are the test's own.
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // An application run before in this process may have ended with its class objects
        // suspended.
        CoResumeClassObjects();
    }
    void TearDown() override { CoUninitialize(); }
    QProcessEnvironment Environment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    // The engine's server, registered for this test's bus.
    void RegisterEngine() {
        // To be called once the test's private bus exists, since the child takes the bus address
        // from this process's environment. A failed assertion in here returns from this method
        // alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        QProcess registration;
        registration.setProcessEnvironment(Environment());
        registration.start(QStringLiteral(ZT_BINARY_DIR "/bin/ZPEJTranslationEngine"),
                           {QStringLiteral("-RegServer")});
        ASSERT_TRUE(registration.waitForFinished(20000));
        ASSERT_EQ(registration.exitCode(), 0);
    }

    win32::testing::TempDir home_;
    TAAppInfo info_;
    std::filesystem::path runtime_;
};

// The workspace keeps the style of the engine, which lives in the engine's process: its
// preferences cross the bus to be saved and read again.
TEST_F(EditorWithRealEngine, AWorkspaceKeepsTheEnginesStyle) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    ASSERT_NO_FATAL_FAILURE(RegisterEngine());
    const std::string path = (home_ / "style.tad").string();
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    TranslatorAssistantDoc* document = app.Frame()->Children().front()->Document();
    const ComPtr<ITranslationPreferences2> preferences = document->GetPreferences();
    ASSERT_TRUE(preferences);
    // The temporary strings live until the end of the full expression and so outlast the call that
    // borrows their pointers.
    ASSERT_EQ(preferences->put_Preference(BStr(u"TranslationSpeed").get(), BStr(u"25").get()),
              S_OK);
    SentenceTransferRecord record;
    record.sourceText = u"The cat sleeps.";
    record.translationText = u"猫は寝ます。";
    document->Sentences().AppendSentence(record);
    QString alert;  // a failed save tells why
    // A failed save would open an alert and wait for a user. The handler collects the texts of its
    // labels and closes it, so the assertion below can print the reason.
    ui::test::AnswerNextModal([&alert](QWidget* modal) {
        for (auto* label : modal->findChildren<QLabel*>()) alert += label->text();
        modal->close();
    });
    ASSERT_TRUE(document->OnSaveDocument(path)) << alert.toStdString();
    // A second save replaces the first one whole.
    ASSERT_TRUE(document->OnSaveDocument(path));
    // Read in a document of its own.
    TranslatorAssistantDoc* reopened = app.OpenDocumentFile(path);
    ASSERT_NE(reopened, nullptr);
    // A second document is expected because the first was saved without being given the path; had
    // it the path, opening the file would just activate it and nothing would be read back.
    ASSERT_NE(reopened, document);
    const ComPtr<ITranslationPreferences2> read = reopened->GetPreferences();
    ASSERT_TRUE(read);
    BStr speed;
    ASSERT_EQ(read->get_Preference(BStr(u"TranslationSpeed").get(), speed.put()), S_OK);
    EXPECT_EQ(speed.View(), u"25");
    bool found = false;
    // The whole list is searched because the appended sentence is not at a fixed place: a new
    // document already has a sentence of its own.
    for (std::size_t i = 0; i < reopened->Sentences().GetSentenceCount(); ++i)
        found =
            found || reopened->Sentences().GetSentence(i).GetTranslationText() == u"猫は寝ます。";
    EXPECT_TRUE(found);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Add Word's entry comes from the engine's browsing service, in the engine's process.
TEST_F(EditorWithRealEngine, AddWordMakesTheEntryFromTheWord) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    ASSERT_NO_FATAL_FAILURE(RegisterEngine());
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    TranslatorAssistantDoc* document = app.Frame()->Children().front()->Document();
    const ComPtr<IDispatch> entry =
        document->NewUserDictionaryEntry(u"Zentrovia", u"ゼントロビア", u"", u"My Words", u"Noun");
    // Asks the returned object for the entry's fields. The result is null when the interface is
    // missing, hence the assertion before it is used.
    const ComPtr<IDictionaryLookupResultEntry_UDEntry> fields =
        entry.As<IDictionaryLookupResultEntry_UDEntry>();
    ASSERT_TRUE(fields);
    const BStr allForms(u"MatchAllInflectionNames");
    BStr source, translation, pos;
    ASSERT_EQ(fields->get_SourceInflection(allForms.get(), source.put()), S_OK);
    ASSERT_EQ(fields->get_TranslationInflection(allForms.get(), translation.put()), S_OK);
    ASSERT_EQ(fields->get_SourcePartOfSpeech(pos.put()), S_OK);
    EXPECT_EQ(source.View(), u"Zentrovia");
    EXPECT_EQ(translation.View(), u"ゼントロビア");
    EXPECT_EQ(pos.View(), u"Noun");
    // An engine in the error state refuses the command after the entry was made; the
    // applet-start flag does not outlive it.
    document->SetEngineInError(true);
    EXPECT_THROW(document->AddWordToUD(u"Zentrovia", u"ゼントロビア", u"", u"My Words", u"Noun"),
                 TranslatorAssistantDoc::EngineInErrorStateException);
    // The exception left AddWordToUD after the flag had been raised, so this shows that unwinding
    // the stack lowered it again.
    EXPECT_FALSE(AppletStartScope::Starting());
    document->SetEngineInError(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(EditorWithRealEngine, TranslateAllOfTheSample) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    ASSERT_NO_FATAL_FAILURE(RegisterEngine());
    const std::string workspace = (home_ / "sample.tad").string();
    // A rough test: one character at or above U+3040, where Hiragana begins, is enough. 猫 (U+732B)
    // passes, while Latin letters such as A (U+0041) lie far below.
    const auto japanese = [](const std::u16string& text) {
        return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x3040; });
    };
    TranslatorAssistantApp app;
    ASSERT_TRUE(app.InitInstance());
    // The open-properties dialog is answered as it comes.
    ui::test::AnswerNextModal([](QWidget* modal) {
        // Returns straight after the click, because closing the dialog may end the life of the
        // remaining buttons in the list.
        for (auto* button : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(button) == IDOK) return button->click();
    });
    TranslatorAssistantDoc* document =
        app.OpenDocumentFile(ZT_SOURCE_DIR "/data/samples/sample-en.txt");
    ASSERT_NE(document, nullptr);
    ASSERT_GT(document->Sentences().GetSentenceCount(), 1u);
    app.Frame()->resize(1000, 600);
    app.Frame()->show();
    app.Frame()->OnCommand(5006);
    // The command starts the run and returns; the translating happens later, in the loop below.
    ASSERT_TRUE(document->GetTranslateRun().running);
    // The program's own loop serves the run (the workers' calls into this apartment, the
    // windows, the idle steps) until it has ended, within a generous bound. An alert meanwhile
    // would wait for a user: it is recorded and closed.
    QStringList alerts;
    QTimer watch;
    // The timer also fires inside a modal dialog's own loop, so an alert can be closed although
    // Run is held up by it. The end is reached when the run is no longer marked as running and the
    // background translator is gone too, so that saving does not start while a worker remains.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            for (auto* label : modal->findChildren<QLabel*>()) alerts << label->text();
            modal->close();
        }
        if (!document->GetTranslateRun().running && !document->HasBackgroundTranslator())
            QCoreApplication::exit(0);
    });
    watch.start(20);
    QTimer bound;
    bound.setSingleShot(true);
    // Ends the loop with 1 after five minutes, whereas the watch timer ends it with 0; the value
    // returned by Run tells the two apart.
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(std::chrono::minutes(5));
    EXPECT_EQ(app.Run(), 0) << "the run did not end";
    // The document is saved and read again below, where a late tick could close a dialog or ask
    // the loop to exit once more.
    watch.stop();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(' ').toStdString();
    EXPECT_FALSE(document->EngineInError());
    ASSERT_FALSE(document->GetTranslateRun().running);
    if (const char* picture = ::getenv("ZT_EDITOR_PICTURE")) {
        QCoreApplication::processEvents();
        QWidget* window = app.Frame();
        EXPECT_TRUE(window->screen()->grabWindow(window->winId()).save(picture, "PNG"));
    }
    ASSERT_TRUE(document->OnSaveDocument(workspace));
    TranslatorAssistantDoc* reopened = app.OpenDocumentFile(workspace);
    ASSERT_NE(reopened, nullptr);
    // The sample document was not given the workspace path, so opening that file has to produce
    // another document; comparing a document with itself would prove nothing.
    ASSERT_NE(reopened, document);
    const SentenceDatabase& sentences = reopened->Sentences();
    // Fatal on a difference, since the loop below would otherwise pass over sentences lost in
    // saving.
    ASSERT_EQ(sentences.GetSentenceCount(), document->Sentences().GetSentenceCount());
    for (std::size_t i = 0; i < sentences.GetSentenceCount(); ++i) {
        const SentenceInfo& sentence = sentences.GetSentence(i);
        // A blank sentence has no text to translate and so needs no Japanese.
        if (sentence.IsBlank()) continue;
        EXPECT_TRUE(japanese(sentence.GetTranslationText()))
            << i << ": " << QString::fromStdU16String(sentence.GetSourceText()).toStdString();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}
