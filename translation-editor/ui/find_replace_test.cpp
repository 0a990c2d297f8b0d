/*
 * Exercises the search function, the stored settings, the view commands and both dialogs against a
 * real text store and view, built anew for each test. A test fills the store, stores settings or
 * sets a selection, runs a command, then checks the selection, the text or the reloaded settings.
 * A modal window blocks the command that opens it, so its answer has to be registered before that
 * command runs.
 */
#include "translation-editor/ui/find_replace.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace find_replace_tests {
namespace {

// The fixture has the same name as the class under test, so inside it the class must be written
// ::FindReplace.
class FindReplace : public desktop_test::DesktopTest {
  protected:
    void SetText(const std::u16string& text) { store.Replace(0, store.GetLength(), text); }
    // Stores all four settings at once, so nothing left in the preferences by an earlier call
    // affects the next step. Match case comes before whole words here, while SearchParameters has
    // them the other way round.
    void Settings(std::u16string text, bool wrap = true, bool matchCase = false,
                  bool whole = false) {
        FindSettings{std::move(text), wrap, matchCase, whole}.Store();
    }
    // Records the next "not found" notice and closes it.
    void ExpectNotice(QString* seen) {
        // The handler keeps the pointer and runs later, so the string must outlive the command
        // that shows the notice. With several labels the last one found wins.
        ui::test::AnswerNextModal([seen](QWidget* modal) {
            for (auto* label : modal->findChildren<QLabel*>()) *seen = label->text();
            for (auto* b : modal->findChildren<QAbstractButton*>())
                if (ui::ControlId(b) == IDOK) b->click();
        });
    }

    // Widgets need the application before the fixture's members are made.
    bool applicationMade_ = (ui::test::EnsureApplication(), true);
    // Declaration order matters: the view is built on the store and the undo handler, and the
    // commands on the view. Destruction runs in reverse, so nothing outlives what it refers to.
    Led::ChunkedArrayTextStore store;
    Led::MultiLevelUndoCommandHandler undo{10, 100};
    TAStyledWordWrappedInteractor view{store, undo};
    ::FindReplace commands{view};
};

}  // namespace
TEST_F(FindReplace, SearchOptions) {
    // Offsets count UTF-16 units and é is one unit, so the words start at 0 (Café), 6 (cafe), 15
    // (CAFÉ) and 23 (cafeteria).
    SetText(u"Café, cafe and CAFÉ; a cafeteria.");
    struct Case {
        SearchParameters p;
        std::size_t from;
        std::optional<std::size_t> found;
    };
    // {text, wrap, whole words, case-sensitive}
    const Case cases[] = {
        {{u"café"}, 0, 0},
        {{u"café"}, 1, 15},                    // case folded: "CAFÉ"
        {{u"Café", true, false, true}, 1, 0},  // exact case, found by wrapping
        {{u"café", false}, 16, std::nullopt},  // no wrapping
        {{u"cafe", true, false, true}, 0, 6},
        {{u"cafe", false, true, false}, 7, std::nullopt},  // "cafeteria" is no whole word
        {{u"cafe", false, false, false}, 7, 23},
        {{u""}, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchTextStore(store, c.from, c.p), c.found)
            << QString::fromStdU16String(c.p.matchString).toStdString() << " " << c.from;
}

TEST_F(FindReplace, FindAgainAndItsNotices) {
    SetText(u"one café two");
    Settings(u"café");
    view.SetSelection(0, 0);
    commands.FindAgain();
    EXPECT_EQ(view.SelectionStart(), 4u);
    EXPECT_EQ(view.SelectionEnd(), 8u);
    QString seen;
    // The selection ends at 8, so this search wraps and comes back to the match at 4 that is
    // already selected. That is reported as no other occurrence, and the selection stays.
    ExpectNotice(&seen);
    commands.FindAgain();  // the only match is the selected one
    EXPECT_EQ(view.SelectionStart(), 4u);
    EXPECT_EQ(seen, "Cannot find another occurrence of the string 'café'");
    // Position 10 lies behind the only match and wrapping is off, so nothing is found at all and
    // the other wording appears.
    Settings(u"café", false);
    view.SetSelection(10, 10);
    ExpectNotice(&seen);
    commands.FindAgain();
    EXPECT_EQ(seen, "Cannot find the string 'café'");
}

TEST_F(FindReplace, ReplaceTakesTheSelectedMatchAndReplaceAllSkipsInsertedText) {
    SetText(u"a-b-a");
    // Selects the second "a". A replace that searched from the start would change the one at 0
    // instead.
    view.SetSelection(4, 5);
    commands.ReplaceOnce({u"a", true, false, false}, u"X");
    EXPECT_EQ(store.GetText(), u"a-b-X");
    EXPECT_EQ(view.SelectionStart(), 4u);
    SetText(u"aaa");
    // The inserted "aa" contains the search text itself. Three replacements and six letters show
    // that each search resumes behind the inserted text.
    view.SetSelection(2, 2);
    // Starts at the beginning and never wraps, whatever the selection and the setting.
    EXPECT_EQ(commands.ReplaceAll({u"a", true, false, false}, u"aa"), 3u);
    EXPECT_EQ(store.GetText(), u"aaaaaa");
    // The test never stores settings itself, so this text reached the preferences through the
    // replace calls.
    EXPECT_EQ(FindSettings::Load().findText, u"a");
}

TEST_F(FindReplace, EnterFindStringAndEnabling) {
    SetText(u"naïve words");
    EXPECT_FALSE(commands.IsEnabled(edit_command::kEnterFindString));
    view.SetSelection(0, 5);
    commands.OnCommand(edit_command::kEnterFindString);
    EXPECT_EQ(FindSettings::Load().findText, u"naïve");
    EXPECT_TRUE(commands.IsEnabled(edit_command::kFindAgain));
    Settings(u"");
    EXPECT_FALSE(commands.IsEnabled(edit_command::kFindAgain));
}

TEST_F(FindReplace, FindDialogCancelKeepsTheOpeningValues) {
    SetText(u"alpha beta");
    Settings(u"beta", false, true, false);
    ui::test::AnswerNextModal([](QWidget* modal) {
        for (auto* edit : modal->findChildren<QLineEdit*>()) edit->setText("alpha");
        for (auto* b : modal->findChildren<QAbstractButton*>()) {
            // wrapAtEnd was stored as false and the box is checked, so the box shows the opposite
            // of the field.
            if (ui::ControlId(b) == 1005) {
                EXPECT_TRUE(b->isChecked());  // wrap off
            }
            if (ui::ControlId(b) == IDCANCEL) b->click();
        }
    });
    commands.Find();
    EXPECT_EQ(FindSettings::Load().findText, u"beta");
    EXPECT_TRUE(FindSettings::Load().matchCase);
    // An end of 0 shows that no search followed the cancel: "beta" would have ended at 10.
    EXPECT_EQ(view.SelectionEnd(), 0u);
    ui::test::AnswerNextModal([](QWidget* modal) {
        for (auto* edit : modal->findChildren<QLineEdit*>()) edit->setText("alpha");
        for (auto* b : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(b) == IDOK) b->click();
    });
    commands.Find();
    EXPECT_EQ(FindSettings::Load().findText, u"alpha");
    EXPECT_EQ(view.SelectionEnd(), 5u);
}

TEST_F(FindReplace, ReplaceDialogStartsEmptyAndDisablesWithoutText) {
    SetText(u"x y x");
    Settings(u"x");
    ui::test::AnswerNextModal([](QWidget* modal) {
        auto edits = modal->findChildren<QLineEdit*>();
        QLineEdit* replace = nullptr;
        QLineEdit* find = nullptr;
        // Control 1007 is the replacement field; the other edit is taken as the search field.
        for (auto* e : edits) (ui::ControlId(e) == 1007 ? replace : find) = e;
        ASSERT_TRUE(replace && find);
        EXPECT_TRUE(replace->text().isEmpty());
        QAbstractButton* all = nullptr;
        QAbstractButton* done = nullptr;
        for (auto* b : modal->findChildren<QAbstractButton*>()) {
            if (ui::ControlId(b) == 1009) all = b;
            if (ui::ControlId(b) == IDCANCEL) done = b;
        }
        ASSERT_TRUE(all && done);
        find->setText("");
        EXPECT_FALSE(all->isEnabled());
        find->setText("x");
        replace->setText("zz");
        EXPECT_TRUE(all->isEnabled());
        // Replace All works while the dialog stays open, so a second click is needed to close it
        // and let Replace return.
        all->click();
        done->click();
    });
    commands.Replace();
    EXPECT_EQ(store.GetText(), u"zz y zz");
}

}  // namespace find_replace_tests
