// The desktop programs' own combo box: a one-line Led text field and a
// drop-down button whose popup list shows the items, for Unicode texts in
// the interface language's font (never above 9 points).
#pragma once

#include <QAbstractButton>
#include <string>
#include <vector>

#include "framework/controls/big_list_box.h"
#include "framework/controls/edit_text_led.h"

namespace controls {

class ComboBox_Led;
class PopupMenuButton;

// Style bits 0 and 1 of a combo box: any of them makes the text field
// read-only unless the combo box is made editable.
constexpr unsigned kComboSimple = 1;
constexpr unsigned kComboDropDown = 2;
constexpr unsigned kComboDropDownList = 3;

// The popup's height for n items of height h: 200 pixels with a scroll bar
// once n * h + 5 passes 199, else n * h + 5 without one.
struct PopupListHeight {
    int height;
    bool scrollBar;
};
PopupListHeight PopupListHeightFor(int itemCount, int itemHeight);

class PopupListBox : public BigListBox_Led {
    Q_OBJECT
  public:
    explicit PopupListBox(PopupMenuButton& button);
    std::u16string GetItemText(int index) const override;
    void SetItems(std::vector<std::u16string> items) { items_ = std::move(items); }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<std::u16string> items_;
    PopupMenuButton& button_;
};

class PopupMenuButton : public QAbstractButton, public MFCBigListBoxOwner {
    Q_OBJECT
  public:
    explicit PopupMenuButton(ComboBox_Led& combo);
    ~PopupMenuButton() override;

    void AddItem(const std::u16string& text, uint32_t data = 0);
    const std::vector<std::u16string>& Items() const { return items_; }
    uint32_t ItemData(int index) const { return data_.at(static_cast<std::size_t>(index)); }
    void Enable(bool enabled);
    void EnsureListWindow();
    void SetListFont(const QFont& font);
    void ShowPopupList();
    void HidePopupList();
    PopupListBox& PopupList() { return *list_; }
    void ItemChosen(MFCBigListBox& list, int index) override;
    ComboBox_Led& Combo() { return combo_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    std::vector<std::u16string> items_;
    std::vector<uint32_t> data_;
    std::unique_ptr<PopupListBox> list_;
    ComboBox_Led& combo_;
};

class ComboBoxTextField : public EditText_Led_IME {
    Q_OBJECT
  public:
    ComboBoxTextField(ComboBox_Led& combo, PopupMenuButton& button);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    ComboBox_Led& combo_;
    PopupMenuButton& button_;
};

class ComboBox_Led : public QWidget {
    Q_OBJECT
  public:
    explicit ComboBox_Led(QWidget* parent = nullptr);
    ~ComboBox_Led() override;

    // Style bits 0-1 as the combo styles; sets the interface language's font.
    virtual bool Create(unsigned style, const QRect& rect, QWidget* parent, int controlId);
    void EnsureChildren();
    std::u16string GetText() const;
    int GetCount() const;
    // Narrow text in the ANSI code page.
    void AddString(const std::string& text);
    void AddString(const std::u16string& text);
    int GetCurSel() const { return curSel_; }
    void SetCurSel(int index);
    void SelectAndNotify(int index);
    std::u16string GetLBText(int index) const;
    int FindStringExact(int start, const std::u16string& text) const;
    void SetFontForLanguage(const std::u16string& key);
    QSize GetIdealSize(int maxWidth) const;
    QSize SizeToContent(int maxWidth);
    void UpdateReadOnly();
    bool HasListStyle() const { return (style_ & 3u) != 0; }
    unsigned Style() const { return style_; }
    void SetStyle(unsigned style);
    int ControlId() const { return controlId_; }

    ComboBoxTextField& TextField() { return *field_; }
    PopupMenuButton& DropDownButton() { return *button_; }

    // No setters: owners set them after construction.
    bool alwaysNotify = false;
    bool editable = false;
    bool destroying = false;
    bool popupOverField = false;
    bool keepPopupInOwner = false;

  signals:
    void Notify(int controlId, int code);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    PopupMenuButton* button_;
    ComboBoxTextField* field_;
    int curSel_ = -1;
    unsigned style_ = kComboDropDown;
    int controlId_ = 0;
    bool settingText_ = false;
};

}  // namespace controls
