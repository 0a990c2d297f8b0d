/*
 * Exercises the general and translation toolbars through their public calls, from the layout a
 * fresh preferences file gives to the signals a clicked button sends. Most tests build a bar with
 * Loaded, change it through commands, the customize dialog or synthetic events, and compare the
 * resulting layout, labels or signals with fixed values. Preferences are the state that bars
 * share, so a layout counts as kept only when a newly built bar reads it back. Modal windows block
 * their caller, so the code that answers them has to be set up before they open.
 */
#include "framework/controls/customizable_toolbar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <set>

#include "framework/controls/translation_toolbars.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"

namespace {

using controls::GeneralToolbar;
using controls::ToolbarCustomizeDialog;
using controls::TranslationToolbar;

// The general bar's 25 buttons and 7 separators. 5010 has to stay last, as the dialog test builds
// its expected layout with pop_back.
const std::vector<int> kGeneralDefaults = {57600, 57601, 57603, 57607, 57609, 0,     57635, 57634,
                                           57637, 0,     6001,  6002,  6003,  6004,  0,     6005,
                                           6006,  0,     35001, 35002, 35005, 35004, 0,     31001,
                                           31002, 31003, 31004, 0,     30501, 33303, 0,     5010};
// The translation bar's 25 buttons. The dialog test relies on 30502 and 30504 being the first two,
// since it inserts 5010 between them.
const std::vector<int> kTranslationDefaults = {
    30502, 30504, 30505, 30503, 0,     30506, 0,     30510, 30511, 0,     30100, 30101,
    30108, 0,     5006,  5005,  5007,  0,     5009,  0,     30001, 30002, 0,     33001,
    30301, 0,     5008,  30401, 30701, 0,     33101, 33201, 0,     30508, 30509};

// The fixture has the same name as the class under test and hides it inside the test bodies, so
// these must write controls::CustomizableToolbar for the real one.
class CustomizableToolbar : public desktop_test::DesktopTest {
  protected:
    // Loads before restoring: stored ids are matched against the full set, and a missing or
    // damaged value leaves the bar as LoadToolBar set it up. That is how a test sees the defaults.
    template <class Bar>
    std::unique_ptr<Bar> Loaded(const controls::ToolbarResource& resource, const char* value) {
        auto bar = std::make_unique<Bar>();
        EXPECT_TRUE(bar->LoadToolBar(resource));
        bar->RestoreLayout(value);
        return bar;
    }
    // Returns the first match, so asking for 0 finds the topmost separator; -1 means the command
    // is not in the list.
    static int Row(QListWidget& list, int command) {
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->data(Qt::UserRole).toInt() == command) return row;
        return -1;
    }
    static int Buttons(const std::vector<int>& layout) {
        return static_cast<int>(
            std::count_if(layout.begin(), layout.end(), [](int c) { return c != 0; }));
    }
};

// The defaults are a selection and not the full set: the general bar shows 25 of its 68 buttons.
TEST_F(CustomizableToolbar, FreshKeyShowsEachBarsDefaultsInResourceOrder) {
    auto general =
        Loaded<GeneralToolbar>(controls::GeneralToolbarResource(), controls::kGeneralToolbarValue);
    auto translation = Loaded<TranslationToolbar>(controls::TranslationToolbarResource(),
                                                  controls::kTranslationToolbarValue);
    EXPECT_EQ(general->Layout(), kGeneralDefaults);
    EXPECT_EQ(translation->Layout(), kTranslationDefaults);
    EXPECT_EQ(Buttons(general->Layout()), 25);
    EXPECT_EQ(Buttons(translation->Layout()), 25);
    EXPECT_EQ(Buttons(general->FullButtonSet()), 68);
    EXPECT_FALSE(general->IsButtonTextShown());
}

// The inner block destroys the first pair of bars, so the second pair can know the changed layout
// only from the preferences.
TEST_F(CustomizableToolbar, CommandMovedWithTheDialogStaysAfterRestart) {
    {
        auto general = Loaded<GeneralToolbar>(controls::GeneralToolbarResource(),
                                              controls::kGeneralToolbarValue);
        auto translation = Loaded<TranslationToolbar>(controls::TranslationToolbarResource(),
                                                      controls::kTranslationToolbarValue);
        // Registered before the customize command, because that call opens a modal dialog and
        // returns only once it has been answered.
        ui::test::AnswerNextModal([](QWidget* modal) {
            auto* dialog = qobject_cast<ToolbarCustomizeDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->Current().setCurrentRow(Row(dialog->Current(), 5010));
            dialog->Remove();
            dialog->accept();
        });
        general->OnCommand(controls::kCustomizeToolbarCommand);
        // This dialog is never shown or run; its lists are driven directly and the result is
        // handed to the bar by SetLayout.
        ToolbarCustomizeDialog dialog(*translation);
        dialog.Available().setCurrentRow(Row(dialog.Available(), 5010));
        dialog.Current().setCurrentRow(Row(dialog.Current(), 30502));
        dialog.Add();  // after the current row
        translation->SetLayout(dialog.ChosenLayout());
        general->SaveLayout(controls::kGeneralToolbarValue);
        translation->SaveLayout(controls::kTranslationToolbarValue);
    }
    auto general =
        Loaded<GeneralToolbar>(controls::GeneralToolbarResource(), controls::kGeneralToolbarValue);
    auto translation = Loaded<TranslationToolbar>(controls::TranslationToolbarResource(),
                                                  controls::kTranslationToolbarValue);
    // Only 5010 goes. The separator before it stays, so the expected layout ends with 0.
    auto expectedGeneral = kGeneralDefaults;
    expectedGeneral.pop_back();
    EXPECT_EQ(general->Layout(), expectedGeneral);
    EXPECT_EQ(std::vector<int>(translation->Layout().begin(), translation->Layout().begin() + 3),
              (std::vector<int>{30502, 5010, 30504}));
    EXPECT_NE(translation->ButtonFor(5010), nullptr);
    EXPECT_EQ(general->ButtonFor(5010), nullptr);

    general->OnCommand(controls::kResetToolbarCommand);
    EXPECT_EQ(general->Layout(), kGeneralDefaults);
}

// The first case stores four ids in 16 bytes and loses just 99999, which the resource lacks. The
// second has 7 bytes, not a multiple of 4, so the defaults remain.
TEST_F(CustomizableToolbar, StoredLayoutsSkipUnknownIdsAndDamagedValuesAreIgnored) {
    const struct {
        std::vector<uint8_t> stored;
        std::vector<int> layout;
    } cases[] = {
        {controls::CustomizableToolbar::LayoutToBytes({5010, 99999, 0, 57600}), {5010, 0, 57600}},
        {{1, 2, 3, 4, 5, 6, 7}, kGeneralDefaults},
    };
    for (const auto& c : cases) {
        {
            // The block ends the writer's life before the bar below reads the value.
            TranslatorAssistantPrefFile prefs;
            prefs.WriteBinary(controls::kGeneralToolbarValue, static_cast<DWORD>(c.stored.size()),
                              c.stored.data());
        }
        auto general = Loaded<GeneralToolbar>(controls::GeneralToolbarResource(),
                                              controls::kGeneralToolbarValue);
        // The byte count, 16 or 7, tells in a failure message which case it was.
        EXPECT_EQ(general->Layout(), c.layout) << c.stored.size();
    }
}

// In English the labels of 30504 and 30505 are a single space, and 30504 has no tool tip either;
// 5007 stands for the ordinary button that has both.
TEST_F(CustomizableToolbar, LabelsComeFromThePromptsAndTwoCommandsHaveNone) {
    auto translation = Loaded<TranslationToolbar>(controls::TranslationToolbarResource(),
                                                  controls::kTranslationToolbarValue);
    translation->OnCommand(controls::kToggleButtonTextCommand);
    EXPECT_TRUE(translation->IsButtonTextShown());
    const std::pair<int, QString> english[] = {
        {30504, " "}, {30505, " "}, {5007, "Stop Translation"}};
    for (const auto& [command, label] : english) {
        ASSERT_NE(translation->ButtonFor(command), nullptr);
        EXPECT_EQ(translation->ButtonFor(command)->text(), label) << command;
        EXPECT_EQ(translation->ButtonFor(command)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
    EXPECT_TRUE(translation->ButtonFor(30504)->toolTip().isEmpty());
    EXPECT_FALSE(translation->ButtonFor(5007)->toolTip().isEmpty())
        << "tool tips stay with the labels";

    // The language is switched before the second bar is built, so its labels are made in Japanese
    // from the start.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    TranslationToolbar japanese;
    japanese.LoadToolBar(controls::TranslationToolbarResource());
    EXPECT_EQ(japanese.ButtonFor(30504)->text(), QString::fromUtf8("文末の設定"));
}

TEST_F(CustomizableToolbar, DialogOffersEveryButtonOfTheResource) {
    auto general =
        Loaded<GeneralToolbar>(controls::GeneralToolbarResource(), controls::kGeneralToolbarValue);
    ToolbarCustomizeDialog dialog(*general);
    std::set<int> offered;
    for (QListWidget* list : {&dialog.Available(), &dialog.Current()})
        for (int row = 0; row < list->count(); ++row)
            offered.insert(list->item(row)->data(Qt::UserRole).toInt());
    // Both sides are sets, so the many separators collapse into one 0 and only the presence of
    // each id is compared.
    const std::set<int> all(general->FullButtonSet().begin(), general->FullButtonSet().end());
    EXPECT_EQ(offered, all);
    // The separator can be added any number of times.
    dialog.Available().setCurrentRow(Row(dialog.Available(), 0));
    dialog.Add();
    dialog.Add();
    // After two additions the separator is still the first row of the available list; an ordinary
    // button would have left it.
    EXPECT_EQ(Row(dialog.Available(), 0), 0);
}

TEST_F(CustomizableToolbar, ContextMenuOnlyWithBothCommandIds) {
    auto general =
        Loaded<GeneralToolbar>(controls::GeneralToolbarResource(), controls::kGeneralToolbarValue);
    general->show();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            general->mapToGlobal(QPoint(5, 5)));
    // With one id 0 no menu may appear. A menu here would hang the test, as the timer that answers
    // it does not exist yet.
    general->SetContextMenuCommands(0, controls::kEditorCustomizeCommand);
    QCoreApplication::sendEvent(general.get(), &click);  // would block with a menu up
    QStringList seen;
    // The menu runs its own event loop inside sendEvent, so a timer polls for the popup, notes its
    // entries and picks the first with Return.
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [&seen, timer] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            timer->stop();
            // Deleted later because this code runs inside the timer's own signal.
            timer->deleteLater();
            auto* menu = qobject_cast<QMenu*>(popup);
            for (QAction* action : menu->actions()) seen << action->text();
            menu->setActiveAction(menu->actions().first());
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        }
    });
    timer->start();
    general->SetContextMenuCommands(6101, controls::kEditorCustomizeCommand);
    QCoreApplication::sendEvent(general.get(), &click);
    // The empty string in the middle is the separator's text.
    EXPECT_EQ(seen, (QStringList{QString::fromUtf8("ボタンの文字を表示する(&B)"), "",
                                 QString::fromUtf8("ボタンのカスタマイズ(&E)...")}));
    EXPECT_TRUE(general->IsButtonTextShown());
}

TEST_F(CustomizableToolbar, DropDownButtonsHandTheirRectangleToTheMainWindow) {
    auto translation = Loaded<TranslationToolbar>(controls::TranslationToolbarResource(),
                                                  controls::kTranslationToolbarValue);
    std::vector<int> commands, dropDowns;
    QObject::connect(translation.get(), &controls::CustomizableToolbar::Command,
                     [&](int c) { commands.push_back(c); });
    // An empty rectangle is recorded as the negated id, so 30301 in the result also proves that
    // the rectangle had an area.
    QObject::connect(translation.get(), &controls::CustomizableToolbar::DropDown,
                     [&](int c, const QRect& r) { dropDowns.push_back(r.isEmpty() ? -c : c); });
    translation->ButtonFor(30301)->click();
    translation->ButtonFor(5006)->click();
    // Each click must raise exactly one of the two signals: the drop-down button sends no Command,
    // the plain one no DropDown.
    EXPECT_EQ(dropDowns, std::vector<int>{30301});
    EXPECT_EQ(commands, std::vector<int>{5006});
}

}  // namespace
