#include "translation-editor/ui/main_frame.h"

#include <QMenuBar>
#include <QToolBar>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"

namespace main_frame_tests {
namespace {

// Named after the suite; the window class is ::MainFrame.
class MainFrame : public desktop_test::DesktopTest {};

QStringList MenuTitles(::MainFrame& frame) {
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions()) titles << action->text();
    return titles;
}

}  // namespace

TEST_F(MainFrame, RectangleAndBarLayoutSurviveARestart) {
    {
        ::MainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        EXPECT_EQ(frame.size(), QSize(730, 400));  // first start: the default size
        EXPECT_EQ(frame.minimumSize(), QSize(360, 135));
        frame.show();
        frame.setGeometry(40, 50, 600, 320);
        frame.TranslationBar()->hide();
        frame.close();
    }
    TranslatorAssistantPrefFile prefs;
    DWORD width = 0;
    EXPECT_TRUE(prefs.ReadDWORD("MainWindowWidth", width));
    EXPECT_EQ(width, 600u);
    {
        ::MainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        frame.show();
        EXPECT_EQ(frame.size(), QSize(600, 320));
        EXPECT_FALSE(frame.TranslationBar()->isVisibleTo(&frame));
        EXPECT_TRUE(frame.GeneralBar()->isVisibleTo(&frame));
        // Closing while minimised keeps the rectangle stored before.
        frame.showMinimized();
        frame.close();
    }
    EXPECT_TRUE(prefs.ReadDWORD("MainWindowWidth", width));
    EXPECT_EQ(width, 600u);
}

TEST_F(MainFrame, StatusPanesInBothLanguages) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    EXPECT_EQ(frame.PaneText(2), "None");
    EXPECT_EQ(frame.PaneText(3), "");
    frame.UpdateStatusPanes(::StatusPaneTexts{"Translating", 1, 3, 5});
    EXPECT_EQ(frame.PaneText(1), "Translating");
    EXPECT_EQ(frame.PaneText(2), "Translation");
    EXPECT_EQ(frame.PaneText(3), " 3 / 5 lines");
    frame.UpdateStatusPanes(::StatusPaneTexts{"Idle", 2, 3, 5});
    EXPECT_EQ(frame.PaneText(2), "Both");
    EXPECT_EQ(frame.PaneText(3), "");  // only for one side
    UILanguageState::SetLanguage(kUILanguageJapanese);
    frame.UpdateStatusPanes(::StatusPaneTexts{"", 0, 1, 2});
    EXPECT_EQ(frame.PaneText(2), "原文");
    EXPECT_EQ(frame.PaneText(3), " 1 / 2 文");
}

TEST_F(MainFrame, MenusByLanguageAndDocuments) {
    ::MainFrame english;
    ASSERT_TRUE(english.LoadFrame());
    EXPECT_EQ(MenuTitles(english), (QStringList{"&File", "&Options", "&Help"}));
    EXPECT_FALSE(english.IsCommandEnabled(::frame_command::kNextWindow));
    EXPECT_FALSE(english.IsCommandEnabled(10233));  // no handler: disabled
    UILanguageState::SetLanguage(kUILanguageJapanese);
    ::MainFrame japanese;
    ASSERT_TRUE(japanese.LoadFrame());
    EXPECT_EQ(MenuTitles(japanese).front(), "ファイル(&F)");
    UILanguageState::SetLanguage(kUILanguageSpanish);
    ::MainFrame spanish;  // no Spanish menus: the English ones
    ASSERT_TRUE(spanish.LoadFrame());
    EXPECT_EQ(MenuTitles(spanish).front(), "&File");
}

TEST_F(MainFrame, ASessionEndIsRefusedWhileDocumentsAreOpen) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    bool open = false;
    frame.anyDocumentOpen = [&open] { return open; };
    EXPECT_TRUE(frame.QueryEndSession());
    open = true;
    desktop_test::SeenAlert seen;
    desktop_test::AnswerAlert(seen, IDOK);
    EXPECT_FALSE(frame.QueryEndSession());
    EXPECT_EQ(seen.texts,
              QStringList{"Cannot shut down with documents that have not been closed.  Please "
                          "close the open documents and then shut down again."});
}

}  // namespace main_frame_tests
