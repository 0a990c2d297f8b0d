/*
 * Exercises the list box through its public calls and synthetic key presses: texts and rows
 * staying paired, heights following the width, and the hot item moving apart from the selection.
 * Heights are asked of the delegate, not read from the screen.
 */
#include "framework/controls/list_box_led.h"

#include <QKeyEvent>
#include <QStyleOptionViewItem>

#include "framework/controls/edit_text_led.h"
#include "framework/ui/desktop_test_support.h"

namespace {

using controls::ListBox_Led;

class ListBoxLed : public desktop_test::DesktopTest {
  protected:
    // sendEvent delivers the key before it returns and needs no focus, so the state can be checked
    // on the next line.
    void Key(QWidget& list, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &press);
    }
    // Calls the delegate anew each time, so the answer reflects the viewport's width now and not a
    // height the view has stored.
    int RowHeight(ListBox_Led& list, int row) {
        return list.itemDelegate()
            ->sizeHint(QStyleOptionViewItem(), list.model()->index(row, 0))
            .height();
    }
};

TEST_F(ListBoxLed, InsertingAndRemovingKeepsTextsInStep) {
    ListBox_Led list;
    list.InsertString(-1, u"four");
    list.InsertString(-1, u"five");
    EXPECT_EQ(list.InsertItems(0, {u"one", u"two", u"三"}), 0);
    EXPECT_EQ(list.Texts(), (std::vector<std::u16string>{u"one", u"two", u"三", u"four", u"five"}));
    EXPECT_EQ(list.count(), 5);
    // Inserting nothing still resolves the index: the end of five items is 5.
    EXPECT_EQ(list.InsertItems(-1, {}), 5);
    // takeItem hands the item over to the caller, hence the delete. Taking row 1 must also drop
    // its text through the removal handler.
    delete list.takeItem(1);
    EXPECT_EQ(list.Texts(), (std::vector<std::u16string>{u"one", u"三", u"four", u"five"}));
    list.ResetContent();
    EXPECT_TRUE(list.Texts().empty());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ListBoxLed, ResizingReWrapsAndKeepsTheSelection) {
    ListBox_Led list;
    list.resize(120, 300);
    list.show();
    list.InsertItems(-1,
                     {u"short", u"a rather long alternative translation that wraps over lines"});
    list.setCurrentRow(1);
    const int narrow = RowHeight(list, 1);
    list.resize(900, 300);
    // Lets pending resize and layout events run before the heights are compared.
    QCoreApplication::processEvents();
    EXPECT_LT(RowHeight(list, 1), narrow);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.Texts().size(), 2u);

    ListBox_Led fixed(true);
    fixed.resize(120, 300);
    fixed.InsertItems(-1, {u"a rather long alternative translation that wraps over lines"});
    // "short" fits on one line at width 900, so its height serves as the measure of a single line.
    EXPECT_EQ(RowHeight(fixed, 0), RowHeight(list, 0)) << "fixed items are one line high";
}

TEST_F(ListBoxLed, KeyboardNavigationMovesAHotItemUntilEnter) {
    ListBox_Led list;
    list.SetControlId(33);
    std::vector<std::pair<int, int>> notices;
    QObject::connect(&list, &ListBox_Led::Notify,
                     [&](int id, int code) { notices.emplace_back(id, code); });
    list.InsertItems(-1, {u"a", u"b", u"c"});
    list.setCurrentRow(0);
    list.SetKeyboardNavigation(true);
    Key(list, Qt::Key_Return);
    EXPECT_TRUE(notices.empty()) << "Enter without a hot item does nothing";
    // With no hot item the key starts from current row 0 and cannot go higher, so item 0 itself
    // becomes hot.
    Key(list, Qt::Key_Up);
    EXPECT_EQ(list.HotItem(), 0) << "Up on the first item stays there";
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Down);
    // The third press finds the last item hot already and must leave it at 2.
    Key(list, Qt::Key_Down);
    EXPECT_EQ(list.HotItem(), 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.currentRow(), 0) << "the selection waits for Enter";
    Key(list, Qt::Key_Return);
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_EQ(list.HotItem(), -1);
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{33, controls::kNotifySelChange}}));
    // Enter left row 2 current and nothing hot, so Up starts from 2 and makes 1 hot.
    Key(list, Qt::Key_Up);
    EXPECT_EQ(list.HotItem(), 1);
    list.SetKeyboardNavigation(false);
    EXPECT_EQ(list.HotItem(), -1);
    // With the hot item gone the answer comes from the current row, which the last Up never
    // changed.
    EXPECT_EQ(list.GetCurSel(), 2);
}

}  // namespace
