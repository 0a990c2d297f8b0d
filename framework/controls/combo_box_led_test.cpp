/*
 * Tests the combo box through its public methods and through key events sent straight to its
 * widgets. A shared fixture holds a combo box with four items and records each Notify signal as a
 * pair of control id and code. The tests then compare text, selection and recorded pairs after
 * programmed, typed and popup choices, and check the popup's size and place.
 */
#include "framework/controls/combo_box_led.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "framework/ui/desktop_test_support.h"

namespace {

using controls::ComboBox_Led;

class ComboBoxLed : public desktop_test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // No list style: the field takes typing.
        combo.Create(0, QRect(100, 300, 160, 24), nullptr, 1200);
        for (const char16_t* item : {u"Alpha", u"Beta", u"日本語", u"Delta"})
            combo.AddString(std::u16string(item));
        // Records from here on, so the tests start with an empty list of notices.
        QObject::connect(&combo, &ComboBox_Led::Notify,
                         [this](int id, int code) { notices.emplace_back(id, code); });
    }
    // Delivers the press directly to the target and returns after it is handled, so neither focus
    // nor an event loop is needed.
    void Key(QWidget& target, int key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&target, &press);
    }
    // Sends one press per character, so the combo box looks for a match after each: "B", "Be" and
    // "Bet" find none and "Beta" finds item 1.
    void Type(const QString& text) {
        for (QChar c : text) Key(combo.TextField(), 0, QString(c));
    }
    // Counts selection notices alone; the change notices caused by typing are also in the vector.
    int SelChanges() const {
        return static_cast<int>(std::count(notices.begin(), notices.end(),
                                           std::pair(1200, controls::kNotifySelChange)));
    }

    // Members are built in declaration order, and a QWidget needs the application object to exist.
    // This one must stay above combo.
    struct ApplicationFirst {
        ApplicationFirst() { ui::test::EnsureApplication(); }
    } application_;
    ComboBox_Led combo;
    std::vector<std::pair<int, int>> notices;
};

TEST_F(ComboBoxLed, SelectingSetsOrClearsTheText) {
    // The cases form a chain, each starting from the state the one before left. Reordering them
    // changes what they test: -2 keeps the text that case 2 has set.
    const struct {
        int index;
        std::u16string text;
        int selection;
    } cases[] = {
        {2, u"日本語", 2}, {-2, u"日本語", -1},  // the text stays
        {1, u"Beta", 1},   {7, u"", -1},        {0, u"Alpha", 0}, {-1, u"", -1},
    };
    for (const auto& c : cases) {
        combo.SetCurSel(c.index);
        EXPECT_EQ(combo.GetText(), c.text) << c.index;
        EXPECT_EQ(combo.GetCurSel(), c.selection) << c.index;
    }
    EXPECT_EQ(SelChanges(), 0) << "SetCurSel sends nothing";
    EXPECT_EQ(combo.GetLBText(9), u"");
    // "Alpha" is item 0, so a search from 1 passes it by.
    EXPECT_EQ(combo.FindStringExact(1, u"Alpha"), -1);
}

TEST_F(ComboBoxLed, TypingSelectsTheExactItemOnly) {
    Type("Beta");
    EXPECT_EQ(combo.GetCurSel(), 1);
    // Empties the field so that the second word does not follow the first. The lower-case word
    // then shows that the match is case-sensitive.
    combo.TextField().SetText(u"");
    Type("beta");
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(notices.back(), std::pair(1200, controls::kNotifyChange));
    // curSel_ is already -1 here, but -2 differs from it, so the call runs through and still
    // leaves the text.
    combo.SetCurSel(-2);
    EXPECT_EQ(combo.GetText(), u"beta");
}

TEST_F(ComboBoxLed, NotifiesOnChangeOrAlwaysAndOnEnter) {
    combo.SelectAndNotify(1);
    // The second call finds index 1 already selected and stays silent. With alwaysNotify the same
    // call is reported.
    combo.SelectAndNotify(1);
    EXPECT_EQ(SelChanges(), 1);
    combo.alwaysNotify = true;
    combo.SelectAndNotify(1);
    EXPECT_EQ(SelChanges(), 2);
    combo.alwaysNotify = false;
    // Enter always notifies, even when the text is an item's.
    Key(combo.TextField(), Qt::Key_Return);
    EXPECT_EQ(SelChanges(), 3);
    // Enter passes -2, so the selection goes while the text "Beta" stays.
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetText(), u"Beta");
}

TEST_F(ComboBoxLed, IdealSizeAndFontCap) {
    ComboBox_Led empty;
    empty.Create(controls::kComboDropDown, QRect(0, 0, 100, 24), nullptr, 1);
    // With no text and no items the width is 20 + 26 = 46, and the limit of 30 in the next check
    // cuts it.
    EXPECT_EQ(empty.GetIdealSize(0).width(), 46);
    EXPECT_EQ(empty.GetIdealSize(30).width(), 30);
    EXPECT_GT(combo.GetIdealSize(0).width(), 46);
    const QSize ideal = combo.SizeToContent(0);
    EXPECT_EQ(combo.width(), ideal.width());
    EXPECT_EQ(combo.height(), 24);

    // 16 pixels are 16 * 72 / 96 = 12 points and are capped to 9; 11 pixels count as 8 and pass
    // unchanged.
    const std::pair<int32_t, int> fonts[] = {{-16, 9}, {-11, 8}};  // 12 and 8 points at 96 dpi
    for (auto [height, points] : fonts) {
        LOGFONTA font;
        font.lfHeight = height;
        SetFaceName(font, "DejaVu Sans");
        ZTPrefsFile_FontPrefs prefs;
        const auto bytes = LogFontToBytes(font);
        // Stored under the same name that SetFontForLanguage gets as its key below.
        prefs.WriteBinary("Custom", kLogFontSize, bytes.data());
        combo.SetFontForLanguage(u"Custom");
        EXPECT_EQ(combo.TextField().DefaultFont().pointSize(), points) << height;
        EXPECT_EQ(combo.DropDownButton().PopupList().ListFont().pointSize(), points) << height;
    }
}

TEST_F(ComboBoxLed, ListStyleMakesTheFieldReadOnlyUnlessEditable) {
    EXPECT_FALSE(combo.TextField().IsReadOnly());
    combo.SetStyle(controls::kComboDropDownList);
    EXPECT_TRUE(combo.TextField().IsReadOnly());
    combo.editable = true;
    // Setting editable has no effect by itself. Disabling the combo box below needs no such call,
    // because changeEvent makes it.
    combo.UpdateReadOnly();
    EXPECT_FALSE(combo.TextField().IsReadOnly());
    combo.setEnabled(false);
    EXPECT_TRUE(combo.TextField().IsReadOnly());
}

TEST_F(ComboBoxLed, PopupHeightByItemCount) {
    const struct {
        int count, itemHeight, height;
        bool scrollBar;
    } cases[] = {
        {40, 15, 200, true}, {12, 15, 185, false}, {13, 15, 200, true}, {1, 15, 20, false}};
    for (const auto& c : cases) {
        const auto got = controls::PopupListHeightFor(c.count, c.itemHeight);
        EXPECT_EQ(got.height, c.height) << c.count;
        EXPECT_EQ(got.scrollBar, c.scrollBar) << c.count;
    }
}

TEST_F(ComboBoxLed, ShownPopupTakesItsHeightFromItsItems) {
    combo.show();
    auto& button = combo.DropDownButton();
    auto& list = button.PopupList();
    button.ShowPopupList();
    const int itemHeight = list.GetItemHeight(0);
    // Holds for rows up to 48 pixels, where 4 * 48 + 5 = 197 is still within the limit.
    EXPECT_EQ(list.height(), 4 * itemHeight + 5);
    EXPECT_FALSE(list.ScrollBar()->isVisibleTo(&list));
    list.hide();
    // Brings the count from 4 to 40. The list keeps its old copy until ShowPopupList runs again.
    for (int i = 4; i < 40; ++i) combo.AddString("item " + std::to_string(i));
    button.ShowPopupList();
    EXPECT_EQ(list.height(), 200);
    EXPECT_TRUE(list.ScrollBar()->isVisibleTo(&list));
    EXPECT_EQ(list.ItemCount(), 40);
}

TEST_F(ComboBoxLed, PopupOpensUnderOrOverTheFieldAndChoosesBack) {
    combo.show();
    auto& button = combo.DropDownButton();
    auto& list = button.PopupList();
    combo.SetCurSel(2);
    combo.popupOverField = true;
    button.ShowPopupList();
    ASSERT_TRUE(list.isVisible());
    const int itemHeight = list.GetItemHeight(0);
    const QRect comboRect(combo.mapToGlobal(QPoint(0, 0)), combo.size());
    // Selection 2 is the third row, so the list starts three rows above the lower edge of the
    // combo box.
    EXPECT_EQ(list.geometry().top(), comboRect.top() + comboRect.height() - 3 * itemHeight);
    EXPECT_EQ(list.Selection(), 2);
    // Down moves from item 2 to item 3, and Return hands that index back through the button.
    // SetCurSel sent nothing before, so one notice is expected.
    Key(list, Qt::Key_Down);
    Key(list, Qt::Key_Return);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(combo.GetCurSel(), 3);
    EXPECT_EQ(combo.GetText(), u"Delta");
    EXPECT_EQ(SelChanges(), 1);

    // Enter with no selected item chooses -1: the selection and text go.
    button.ShowPopupList();
    // Opening has marked "Delta" because it is the field's text, so the selection is taken away by
    // hand.
    list.SetSelection(-1, true, true);
    Key(list, Qt::Key_Return);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.GetText(), u"");
    EXPECT_EQ(SelChanges(), 2);
    button.ShowPopupList();
    list.SetSelection(-1, true, true);
    Key(list, Qt::Key_Return);
    EXPECT_EQ(SelChanges(), 2) << "no selection before either: nothing changes";
}

TEST_F(ComboBoxLed, PopupStaysInsideTheWorkArea) {
    combo.show();
    // Leaves a few pixels under the combo box, too little for the list, which therefore has to be
    // moved up.
    combo.move(combo.screen()->availableGeometry().bottomLeft() - QPoint(0, 30));
    combo.DropDownButton().ShowPopupList();
    const QRect list = combo.DropDownButton().PopupList().geometry();
    EXPECT_TRUE(combo.screen()->availableGeometry().contains(list))
        << list.top() << " " << list.bottom();
}

}  // namespace
