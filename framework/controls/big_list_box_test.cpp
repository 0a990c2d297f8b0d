/*
 * Drives the list through its public calls and key events in a window 200 pixels wide and 100
 * high. FixedList replaces only the texts and the measuring, so the layout, clamping and scrolling
 * under test are the list's own; Chooser records what the owner is told and then lets the base
 * select. GetItemHeight adds 4 pixels of margin, so the measured values are 4 less than the
 * heights the tests count in.
 */
#include "framework/controls/big_list_box.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "framework/ui/desktop_test_support.h"

namespace {

// Items of set heights; single-line items are all 15 pixels high.
class FixedList : public controls::BigListBox_Led {
  public:
    std::u16string GetItemText(int index) const override {
        return u"item " + QString::number(index).toStdU16String();
    }
    // Gets the index back from what follows the five characters of "item ". "HiMom" has five
    // letters too, so nothing is left and toInt gives 0. Wrapped mode needs a height for every
    // index measured, since at() throws.
    int MeasureItemText(const std::u16string& text, const QRect&, bool multiLine) const override {
        if (!multiLine) return 11;
        const int index = QString::fromStdU16String(text).mid(5).toInt();
        return heights.at(static_cast<std::size_t>(index)) - 4;
    }
    std::vector<int> heights;
};

class Chooser : public controls::MFCBigListBoxOwner {
  public:
    void ItemChosen(controls::MFCBigListBox& list, int index) override {
        chosen.push_back(index);
        MFCBigListBoxOwner::ItemChosen(list, index);
    }
    std::vector<int> chosen;
};

class BigListBox : public desktop_test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        list = std::make_unique<FixedList>();
        list->SetOwner(&chooser);
        list->resize(200, 100);
        list->show();
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(list.get(), &press);
    }
    Chooser chooser;
    std::unique_ptr<FixedList> list;
};

TEST_F(BigListBox, EmptyListShowsNothing) {
    EXPECT_EQ(list->Selection(), -1);
    // With no items the page is 1, and a count of 0 stays below it.
    EXPECT_FALSE(list->ScrollBar()->isEnabled());
    EXPECT_TRUE(list->GetItemRect(0).isNull());
    EXPECT_EQ(list->ItemAtPoint(QPoint(5, 5)), -1);
}

TEST_F(BigListBox, PageOfFifteenPixelItemsInAHundredPixels) {
    list->SetItemCount(40);
    EXPECT_EQ(list->PageCapacity(), 10);
    EXPECT_EQ(list->GetFullyVisibleCount(), 6);
    EXPECT_EQ(list->ScrollBar()->pageStep(), 7);
    EXPECT_TRUE(list->ScrollBar()->isEnabled());
    EXPECT_EQ(list->GetItemRect(2), QRect(QPoint(0, 30), QPoint(199, 44)));
    // Slot 7 begins at 105. Item 6, from 90 to 104, would still get a rectangle although it is cut
    // off.
    EXPECT_TRUE(list->GetItemRect(7).isNull()) << "its top is below the window";
    EXPECT_EQ(list->ItemAtPoint(QPoint(10, 50)), 3);
}

TEST_F(BigListBox, ShrinkingTheListScrollsBackWhenTheBottomIsEmpty) {
    list->SetItemCount(20);
    list->ScrollTo(5);
    ASSERT_EQ(list->TopIndex(), 5);
    list->SetItemCount(10);  // items 5 to 9 fill 75 of 100 pixels
    // The 25 empty pixels exceed the 20 allowed, so Reset goes up by one; items 4 to 9 then leave
    // only 10.
    EXPECT_EQ(list->TopIndex(), 4);
    list->ScrollTo(99);
    EXPECT_EQ(list->TopIndex(), 4) << "clamped to the count less the fully visible items";
}

TEST_F(BigListBox, TallPagesPassSixteenBits) {
    list->hide();
    list->SetSingleLine(false);
    list->heights.assign(10, 8000);
    list->resize(200, 70000);
    list->SetItemCount(10);
    // Nine items end at 72000, past the height of 70000, so 8 fit, and item 8 is cut off but can
    // still be hit.
    EXPECT_EQ(list->GetItemRect(8), QRect(QPoint(0, 64000), QPoint(199, 71999)));
    EXPECT_EQ(list->GetFullyVisibleCount(), 8);
    EXPECT_EQ(list->ItemAtPoint(QPoint(3, 69000)), 8);
}

TEST_F(BigListBox, ItemTallerThanTheWindowScrollsByLinesFirst) {
    list->SetSingleLine(false);
    list->heights = {50, 300, 50};  // a line step is 46 pixels here ("HiMom" measures as item 0)
    list->SetItemCount(3);
    const auto down = [&] { list->OnScrollAction(QAbstractSlider::SliderSingleStepAdd); };
    const auto up = [&] { list->OnScrollAction(QAbstractSlider::SliderSingleStepSub); };
    down();
    ASSERT_EQ(list->TopIndex(), 1);
    EXPECT_TRUE(list->IsTallItem());
    const int offsets[] = {46, 92, 138, 184, 200};  // at most its hidden 200 pixels
    for (int expected : offsets) {
        down();
        EXPECT_EQ(list->TopIndex(), 1);
        EXPECT_EQ(list->OffsetInItem(), expected);
    }
    up();
    EXPECT_EQ(list->OffsetInItem(), 154);
    // From 154 the steps give 108, 62, 16 and then 0, not a negative offset.
    for (int i = 0; i < 4; ++i) up();
    EXPECT_EQ(list->OffsetInItem(), 0);
    up();
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_FALSE(list->IsTallItem());
    down();
    // Five steps use up the hidden 200 pixels and the sixth leaves the item.
    for (int i = 0; i < 6; ++i) down();
    EXPECT_EQ(list->TopIndex(), 2);
    up();  // back into the tall item: its bottom shows
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(list->OffsetInItem(), 200);
}

TEST_F(BigListBox, KeysMoveTheSelectionAndClicksChoose) {
    list->SetItemCount(40);
    Key(Qt::Key_Down);
    EXPECT_EQ(list->Selection(), 0);
    for (int i = 0; i < 7; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(list->Selection(), 7);
    EXPECT_EQ(list->Highlight(), 7);
    // Item 6 and then item 7 are cut off at the bottom, and each moves the top by one, to 2.
    EXPECT_GT(list->TopIndex(), 0) << "the selection is scrolled into view";
    Key(Qt::Key_Return);
    EXPECT_EQ(chooser.chosen, std::vector<int>{7});
    list->ScrollTo(0);
    Key(Qt::Key_Up);
    EXPECT_EQ(list->Selection(), 6);

    // The selection is 6 and the top 1 at this point. Reset limits the selection to 2 and scrolls
    // back to 0, so y = 20 falls in item 1, from 15 to 29.
    list->SetItemCount(3);  // 45 pixels: a click below them hits nothing
    list->OnClickAt(QPoint(10, 80), false);
    EXPECT_EQ(chooser.chosen, std::vector<int>{7});
    list->OnClickAt(QPoint(10, 20), true);
    EXPECT_EQ(chooser.chosen, (std::vector<int>{7, 1}));
    EXPECT_EQ(list->Selection(), 1);
}

}  // namespace
