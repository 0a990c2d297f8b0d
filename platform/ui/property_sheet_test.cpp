/*
 * Drives real modal sheets with pages that write their calls to a shared log, then compares the
 * complete order of events. The answer for the modal window is registered before DoModal, which
 * returns only when a button clicked in that answer ends the sheet.
 */
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTabBar>

#include "platform/ui/test_application.h"

namespace {

struct Log {
    std::vector<std::string> events;
};

class LoggingPage : public ui::PropertyPage {
  public:
    // The pages share one template; the short name tells their log entries apart.
    LoggingPage(Log& log, std::string name)
        : ui::PropertyPage("501+0*10000"), log_(log), name_(std::move(name)) {}
    bool refuseLeave = false;

    bool OnInitDialog() override { return Note("init"), true; }
    bool OnSetActive() override { return Note("active"), true; }
    bool OnKillActive() override {
        Note("leave");
        return !refuseLeave;
    }
    void OnOK() override { Note("ok"); }
    void OnCancel() override { Note("cancel"); }

  private:
    void Note(const char* what) { log_.events.push_back(name_ + ":" + what); }
    // One log for all pages keeps the order between them, so it has to outlive them; the tests
    // declare it first.
    Log& log_;
    std::string name_;
};

void ClickButton(ui::PropertySheet& sheet, int id) {
    qobject_cast<QAbstractButton*>(sheet.Buttons().Find(id))->click();
}

}  // namespace

TEST(PropertySheet, OnlyPagesThatWereShownApplyOnOK) {
    ui::test::EnsureApplication();
    Log log;
    LoggingPage a(log, "a"), b(log, "b"), c(log, "c");
    ui::PropertySheet sheet("Options", nullptr, 1);
    for (auto* page : {&a, &b, &c}) sheet.AddPage(page);
    ui::test::AnswerNextModal([&](QWidget*) {
        EXPECT_EQ(sheet.Window()->findChild<QTabBar*>()->tabText(0), "Page");
        // Moves the tab bar as a user would, so the switch runs through the sheet's currentChanged
        // handler.
        sheet.Window()->findChild<QTabBar*>()->setCurrentIndex(2);
        ClickButton(sheet, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // OK asks only c, the active page, to be left, then b and c apply in the order they were
    // added. Page a was never shown and logs nothing.
    EXPECT_EQ(log.events, (std::vector<std::string>{"b:init", "b:active", "b:leave", "c:init",
                                                    "c:active", "c:leave", "b:ok", "c:ok"}));
    EXPECT_FALSE(a.IsCreated());
}

TEST(PropertySheet, APageThatRefusesToBeLeftStaysAndBlocksOK) {
    ui::test::EnsureApplication();
    Log log;
    LoggingPage a(log, "a"), b(log, "b");
    a.refuseLeave = true;
    ui::PropertySheet sheet("Options", nullptr, 0);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    ui::test::AnswerNextModal([&](QWidget*) {
        auto* tabs = sheet.Window()->findChild<QTabBar*>();
        tabs->setCurrentIndex(1);
        // The bar went to 1 and was set back after the refusal.
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        ClickButton(sheet, IDOK);  // refused as well
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The two "a:leave" entries come from the tab change and from OK; Cancel does not ask.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"a:init", "a:active", "a:leave", "a:leave", "a:cancel"}));
    EXPECT_FALSE(b.IsCreated());
}
