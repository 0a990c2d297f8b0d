/*
 * Checks that dialogs built from templates deliver their commands and results, using a subclass
 * that records what it is told. DoModal blocks, so the answer to a modal dialog is registered
 * beforehand and runs while the dialog is open.
 */
#include "platform/ui/dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "platform/ui/test_application.h"

namespace {

class RecordingDialog : public ui::Dialog {
  public:
    using ui::Dialog::Dialog;
    int initCalls = 0;
    std::vector<int> commands;

  protected:
    // The changed label shows later that the controls existed before the dialog was shown. The
    // template must have a control 1000, as SetWindowText takes no null.
    bool OnInitDialog() override {
        ++initCalls;
        ui::SetWindowText(Controls().Find(1000), "changed");
        return true;
    }
    void OnCommand(int id) override {
        commands.push_back(id);
        // The base class ignores IDNO, so the dialog has to be ended here; IDOK and IDCANCEL are
        // left to the base call below.
        if (id == IDNO) EndDialog(IDNO);
        ui::Dialog::OnCommand(id);
    }
};

// Uses the button's own click, so the command travels through the connection made by
// ConnectButtonCommands.
void Click(QWidget* modal, int id) {
    for (auto* button : modal->findChildren<QAbstractButton*>())
        if (ui::ControlId(button) == id) button->click();
}

}  // namespace

TEST(Dialog, ModalEndsWithTheCommandOfItsButton) {
    ui::test::EnsureApplication();
    struct Case {
        int button;
        int result;
    };
    for (const Case c : {Case{IDOK, IDOK}, Case{IDNO, IDNO}}) {
        RecordingDialog dialog("500+0*10000", nullptr);
        QString seenText;
        ui::test::AnswerNextModal([&](QWidget* modal) {
            seenText = ui::WindowText(dialog.Controls().Find(1000));
            Click(modal, c.button);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.initCalls, 1);
        EXPECT_EQ(seenText, "changed");
        EXPECT_EQ(dialog.commands, std::vector<int>{c.button});
    }
}

TEST(Dialog, EscapeIsTheCancelCommand) {
    ui::test::EnsureApplication();
    RecordingDialog dialog("500+0*10000", nullptr);
    // reject is virtual, so this call lands in DialogWindow::reject and comes back as a command.
    ui::test::AnswerNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.commands, std::vector<int>{IDCANCEL});
}

TEST(Dialog, MissingTemplateFailsTheModal) {
    ui::test::EnsureApplication();
    RecordingDialog dialog("999+0*10000", nullptr);
    EXPECT_EQ(dialog.DoModal(), -1);
    // Build gives up before OnInitDialog when nothing was loaded.
    EXPECT_EQ(dialog.initCalls, 0);
    // A page template is no dialog.
    RecordingDialog page("501+0*10000", nullptr);
    EXPECT_EQ(page.DoModal(), -1);
}

TEST(Dialog, ControlsReadMissingAndForeignBoxesAsUnchecked) {
    ui::test::EnsureApplication();
    RecordingDialog dialog("500+0*10000", nullptr);
    // The control set is empty until the dialog is built; Create does that without blocking.
    ASSERT_TRUE(dialog.Create());
    dialog.Controls().SetChecked(1101, true);
    EXPECT_TRUE(dialog.Controls().IsChecked(1101));
    EXPECT_FALSE(dialog.Controls().IsChecked(1000));  // a label
    EXPECT_FALSE(dialog.Controls().IsChecked(4242));  // not in the template
    dialog.Controls().SetChecked(4242, true);         // nothing to do
    dialog.EndDialog(IDCANCEL);
}
