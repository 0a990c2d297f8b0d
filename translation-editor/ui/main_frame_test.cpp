/*
 * Drives frame windows through their public interface and compares menus, bars, panes, alerts and
 * stored preferences with the expected texts and values. Tests that need a window call LoadFrame
 * before they look at it, and the std::function members are filled with small lambdas that play
 * the application's part. Popups and modal boxes hold up the calling code, so whatever reads or
 * answers them is armed before the call that opens them. The interface language is shared state in
 * UILanguageState, so tests set it just before the step that should pick it up.
 */
#include "translation-editor/ui/main_frame.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/ui/child_frame.h"
#include "translation-editor/ui/editor_message_box.h"

namespace main_frame_tests {
namespace {

// Named after the suite; the window class is ::MainFrame.
class MainFrame : public desktop_test::DesktopTest {};

// Titles come in menu bar order with their mnemonic marks, so expected values need the ampersand,
// as in "&File".
QStringList MenuTitles(::MainFrame& frame) {
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions()) titles << action->text();
    return titles;
}

// The texts of the next popup menu, closed once read.
void ReadNextPopup(QStringList& texts) {
    // Must be armed before the popup opens, because the timer fires from the popup's own event
    // loop. The list is captured by reference and has to outlive the timer.
    QTimer::singleShot(50, [&texts] {
        QWidget* popup = QApplication::activePopupWidget();
        // With no popup open, or one that is not a menu, the list stays as it was and the caller's
        // comparison fails.
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            // A disabled entry is recorded with a leading "-", so one string list checks both text
            // and enabled state.
            for (QAction* action : menu->actions())
                texts << (action->isEnabled() ? "" : "-") + action->text();
            menu->close();
        }
    });
}

}  // namespace

TEST_F(MainFrame, MenuItemsAndButtonsGiveStatusTextsAndToolTips) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    EXPECT_EQ(::MainFrame::GetCommandStatusText(57600), "Create a new document");
    EXPECT_EQ(::MainFrame::GetCommandToolTipText(57600), "New");
    // An id without a text gives an empty string.
    EXPECT_EQ(::MainFrame::GetCommandToolTipText(123), "");
    // The File menu's New item shows its status text in the status bar.
    QMenu* file = frame.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().front()->statusTip(), "Create a new document");
    // A button: its status text while the pointer is over it, its tool tip when asked.
    QToolButton* button = frame.GeneralBar()->ButtonFor(57600);
    ASSERT_NE(button, nullptr);
    // The events are sent straight to the button, so the result does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Create a new document");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "");
    // The language changes after the button was made, and the tip is still expected in Japanese:
    // the text is looked up when the tip is asked for.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &tip);
    EXPECT_EQ(QToolTip::text(), "新規作成");
    QToolTip::hideText();
    // A button made again by customising is watched too.
    frame.GeneralBar()->SetLayout({57601});
    // The button has to be fetched again after SetLayout, since the layout now holds a different
    // command.
    QToolButton* open = frame.GeneralBar()->ButtonFor(57601);
    ASSERT_NE(open, nullptr);
    QApplication::sendEvent(open, &enter);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "既存の文書を開きます");
}

TEST_F(MainFrame, ADropDownButtonShowsTheDocumentsEntriesBelowIt) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    QStringList texts;
    // Without a document nothing fills it: it names its command and cannot run.
    ReadNextPopup(texts);
    // The call is expected to return only after the popup has closed, which is why the texts can
    // be compared on the next line.
    frame.ShowToolbarDropDown(30301, QRect(10, 10, 23, 22));
    EXPECT_EQ(texts, QStringList{"-" + ::MainFrame::GetCommandToolTipText(30301)});
    frame.AddChild(new ChildFrame(nullptr, new QWidget));
    std::vector<int> placeholders;
    int ran = 0;
    frame.documentMenuFiller = [&](QMenu& popup) {
        // actions() returns a list by value, so removing and deleting entries of the popup does
        // not disturb the loop.
        for (QAction* action : popup.actions()) {
            // Each entry carries its command id as its data; the ids seen here show which
            // placeholder the frame put into the popup.
            placeholders.push_back(action->data().toInt());
            popup.removeAction(action);
            delete action;
        }
        popup.addAction("Noun")->setData(30102);
        popup.addAction("Verb")->setData(30103);
    };
    // Allows 30103 alone. "Noun" (30102) is still expected without a dash below, so the entry
    // added by the filler shows as enabled despite this answer.
    frame.applicationCommandEnabled = [](int id) -> std::optional<bool> { return id == 30103; };
    frame.applicationCommand = [&ran](int id) {
        ran = id;
        return true;
    };
    texts.clear();
    // Armed before the reader, because the reader closes the menu. Were the reader first, no popup
    // would be left to trigger and ran would stay 0.
    QTimer::singleShot(50, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->actions().back()->trigger();
    });
    ReadNextPopup(texts);
    // The POS button's menu is the POS Setting submenu.
    frame.ShowToolbarDropDown(30100, QRect(10, 10, 23, 22));
    // The popup of button 30100 held one item, 30101, which is the first id of the submenu and
    // stands for its entries.
    EXPECT_EQ(placeholders, std::vector<int>{30101});
    EXPECT_EQ(texts, (QStringList{"Noun", "Verb"}));
    EXPECT_EQ(ran, 30103);  // the filler's entry runs through the frame's commands
}

TEST_F(MainFrame, BarsAndTheStatusBarShowTheirCheckMarks) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    EXPECT_EQ(frame.IsCommandChecked(::frame_command::kShowTranslationBar), true);
    // The command toggles: the bar starts visible and checked, and one call hides it and clears
    // the mark.
    frame.OnCommand(::frame_command::kShowTranslationBar);
    EXPECT_EQ(frame.IsCommandChecked(::frame_command::kShowTranslationBar), false);
    EXPECT_EQ(frame.IsCommandChecked(::frame_command::kStatusBar), true);
    // The two negative answers differ: false is a command with a check mark that is off, nullopt a
    // command that has no mark. 34004 gives the first and 57600 the second.
    frame.applicationCommandChecked = [](int id) -> std::optional<bool> {
        if (id == 34004) return false;
        return std::nullopt;
    };
    EXPECT_EQ(frame.IsCommandChecked(34004), false);
    EXPECT_EQ(frame.IsCommandChecked(57600), std::nullopt);
    // A button of a command that cannot run is off.
    frame.UpdateBarButtons();
    // No application handler for enabling is set here and no document is open, so nothing makes
    // 57603 available.
    EXPECT_FALSE(frame.GeneralBar()->ButtonFor(57603)->isEnabled());
}

TEST_F(MainFrame, DocumentWindowsAndTheFramesOwnActivationAreTold) {
    ::MainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    std::vector<std::pair<ChildFrame*, bool>> told;
    frame.childActivated = [&told](ChildFrame* child, bool active) {
        told.emplace_back(child, active);
    };
    auto* first = new ChildFrame(nullptr, new QWidget);
    auto* second = new ChildFrame(nullptr, new QWidget);
    frame.AddChild(first);
    frame.AddChild(second);
    // Going back to the first window adds two calls, second with false and then first with true.
    // With the three calls from adding both windows that makes five.
    frame.MdiArea()->setActiveSubWindow(first);
    using Told = std::vector<std::pair<ChildFrame*, bool>>;
    EXPECT_EQ(
        told,
        (Told{{first, true}, {first, false}, {second, true}, {second, false}, {first, true}}));
    // Leaving the program (not by minimising it) lets the hidden companions go.
    int left = 0;
    frame.deactivated = [&left] { ++left; };
    QEvent change(QEvent::ActivationChange);
    // The event is delivered by hand, so the count does not wait for the window system. The same
    // event is sent again once the frame is minimised, and the count must stay at 1.
    QApplication::sendEvent(&frame, &change);
    EXPECT_EQ(left, 1);
    frame.showMinimized();
    QApplication::sendEvent(&frame, &change);
    EXPECT_EQ(left, 1);
}

TEST_F(MainFrame, MessageBoxesCarryTheProgramTitle) {
    QGuiApplication::setApplicationDisplayName(EditorApplicationName());
    for (int language : {kUILanguageEnglish, kUILanguageJapanese, kUILanguageSpanish}) {
        UILanguageState::SetLanguage(language);
        QString title;
        // Armed afresh in each round, before the box opens, since DoMessageBox waits for an
        // answer.
        ui::test::AnswerNextModal([&title](QWidget* modal) {
            title = modal->windowTitle();
            for (auto* button : modal->findChildren<QAbstractButton*>()) {
                button->click();
                // One click ends the box, so the loop stops at the first button found.
                return;
            }
        });
        DoMessageBox(nullptr, QMessageBox::Warning, "Could not start print job.", QMessageBox::Ok);
        EXPECT_EQ(title, language == kUILanguageJapanese ? "Zentrovia 対訳翻訳"
                                                         : "Zentrovia Rivezurorud Idoredoza");
        // The box's longer title must not leak into the application's display name, which is
        // checked after each language.
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Rivezurorud Idoredoza");
    }
}

// Two frames in separate scopes stand for two runs; only the preferences carry anything from the
// first to the second.
TEST_F(MainFrame, RectangleAndBarLayoutSurviveARestart) {
    {
        ::MainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        EXPECT_EQ(frame.size(), QSize(730, 400));  // first start: the default size
        EXPECT_EQ(frame.minimumSize(), QSize(360, 135));
        frame.show();
        // The size lies above the 360 by 135 minimum, so it is not clamped and 600 is the width
        // expected in the preferences.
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
        // isVisibleTo asks about the bar relative to the frame, so a bar that was itself hidden is
        // told apart from one whose window is not on screen.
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
    // Before any update the panes already show the state without a selection: "None" and no
    // sentence count.
    EXPECT_EQ(frame.PaneText(2), "None");
    EXPECT_EQ(frame.PaneText(3), "");
    // Side 1 is the translation, and sentence 3 of 5 gives " 3 / 5 lines"; the leading space is
    // part of the text.
    frame.UpdateStatusPanes(::StatusPaneTexts{"Translating", 1, 3, 5});
    EXPECT_EQ(frame.PaneText(1), "Translating");
    EXPECT_EQ(frame.PaneText(2), "Translation");
    EXPECT_EQ(frame.PaneText(3), " 3 / 5 lines");
    frame.UpdateStatusPanes(::StatusPaneTexts{"Idle", 2, 3, 5});
    EXPECT_EQ(frame.PaneText(2), "Both");
    EXPECT_EQ(frame.PaneText(3), "");  // only for one side
    // The frame was loaded in English, yet the next update gives Japanese texts, so panes follow
    // the language at the time of the update.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    frame.UpdateStatusPanes(::StatusPaneTexts{"", 0, 1, 2});
    EXPECT_EQ(frame.PaneText(2), "原文");
    EXPECT_EQ(frame.PaneText(3), " 1 / 2 文");
}

TEST_F(MainFrame, MenusByLanguageAndDocuments) {
    ::MainFrame english;
    ASSERT_TRUE(english.LoadFrame());
    EXPECT_EQ(MenuTitles(english), (QStringList{"&File", "&Options", "&Help"}));
    // The window commands need documents, and this frame has none.
    EXPECT_FALSE(english.IsCommandEnabled(::frame_command::kNextWindow));
    EXPECT_FALSE(english.IsCommandEnabled(10233));  // no handler: disabled
    // Set before the next frame loads, because LoadFrame builds the menus in the language current
    // at that time.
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
    // Captures the flag by reference, so changing it below changes the answer without setting the
    // callback again.
    frame.anyDocumentOpen = [&open] { return open; };
    EXPECT_TRUE(frame.QueryEndSession());
    open = true;
    desktop_test::SeenAlert seen;
    // Prepared before the second query, which shows the alert and waits; the first query is
    // expected to pass without one.
    desktop_test::AnswerAlert(seen, IDOK);
    EXPECT_FALSE(frame.QueryEndSession());
    EXPECT_EQ(seen.texts,
              QStringList{"Cannot shut down with documents that have not been closed.  Please "
                          "close the open documents and then shut down again."});
}

}  // namespace main_frame_tests
