/*
 * Checks that focus sets the input method according to the field's mode, and that the Edit
 * commands act and are enabled as the selection, undo history and clipboard allow. The command
 * test is one sequence in which each step relies on the state left by the one before.
 */
#include "framework/ui/ime_edit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>

#include "platform/ui/input_method.h"
#include "platform/ui/test_application.h"

namespace {

// Sends the event directly, so the field needs neither a visible window nor the real focus.
void FocusIn(QWidget* widget) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(IMEEdit, FocusAppliesTheFieldsMode) {
    ui::test::EnsureApplication();
    struct Case {
        int mode;
        bool openBefore;
        bool openAfter;
    };
    // Modes that act start from the opposite state, so a field that did nothing would fail. Mode 0
    // is tried from both states to show that it changes neither.
    const Case cases[] = {
        {kIMEModeClose, true, false},
        {kIMEModeOpen, false, true},
        {0, true, true},
        {0, false, false},
    };
    for (const auto& c : cases) {
        IMEModeEdit edit;
        ui::SetInputMethodOpen(&edit, c.openBefore);
        edit.imeMode = c.mode;
        FocusIn(&edit);
        EXPECT_EQ(ui::IsInputMethodOpen(&edit), c.openAfter) << c.mode;
    }
}

TEST(IMEEdit, EditCommandsAndTheirEnabling) {
    ui::test::EnsureApplication();
    IMEModeEditWithCommands edit;
    edit.setText("hello world");
    edit.setCursorPosition(0);
    using E = IMEModeEditWithCommands;
    EXPECT_FALSE(edit.IsCommandEnabled(E::kCut));
    // setText clears the undo history, so there is nothing to undo yet.
    EXPECT_FALSE(edit.IsCommandEnabled(E::kUndo));
    EXPECT_TRUE(edit.IsCommandEnabled(E::kSelectAll));

    ASSERT_TRUE(edit.OnCommand(E::kSelectAll));
    EXPECT_EQ(edit.selectedText(), "hello world");
    EXPECT_TRUE(edit.IsCommandEnabled(E::kCopy));
    edit.OnCommand(E::kCut);
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.IsCommandEnabled(E::kUndo));
    // The cut has just put text on the clipboard.
    EXPECT_TRUE(edit.IsCommandEnabled(E::kPaste));
    edit.OnCommand(E::kPaste);
    EXPECT_EQ(edit.text(), "hello world");

    // A clipboard with only a picture offers nothing to paste.
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_FALSE(edit.IsCommandEnabled(E::kPaste));
    EXPECT_FALSE(edit.OnCommand(0xE100));
}
