// A list window for items of different heights whose texts it does not keep:
// it knows the item count, asks for an item's text whenever it measures or
// draws it, lays out only the visible page and scrolls by items.
#pragma once

#include <QFont>
#include <QWidget>
#include <string>
#include <vector>

class QScrollBar;

namespace controls {

class MFCBigListBox;

class MFCBigListBoxOwner {
  public:
    virtual ~MFCBigListBoxOwner() = default;
    // Base: the item becomes selected and highlighted and is scrolled into
    // view.
    virtual void ItemChosen(MFCBigListBox& list, int index);
};

class MFCBigListBox : public QWidget {
    Q_OBJECT
  public:
    explicit MFCBigListBox(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    virtual std::u16string GetItemText(int index) const = 0;
    // Texts of first to last inclusive.
    virtual void GetItemTexts(std::vector<std::u16string>& texts, int first, int last) const;
    virtual void SyncHighlight() { highlighted_ = selected_; }
    virtual void SetSingleLine(bool singleLine);
    virtual void SetOwner(MFCBigListBoxOwner* owner) { owner_ = owner; }
    virtual void DrawItem(QPainter& painter, const std::u16string& text, const QRect& rect,
                          int slot);
    virtual void DrawFocus(QPainter& painter, const QRect& rect, int slot);
    virtual void OnClickAt(QPoint point, bool doubleClick);
    virtual void Reset(bool erase);
    virtual int ItemAtPoint(QPoint point) const;
    // UTF-16 as it is, in the list's font.
    virtual void DrawItemText(QPainter& painter, const std::u16string& text, const QRect& rect,
                              bool multiLine);
    // The height the text needs in rect's width.
    virtual int MeasureItemText(const std::u16string& text, const QRect& rect,
                                bool multiLine) const;

    void SetItemCount(int count);
    int ItemCount() const { return count_; }
    void SetSelection(int index, bool atOnce, bool moveHighlight);
    int Selection() const { return selected_; }
    int Highlight() const { return highlighted_; }
    void ScrollTo(int top);
    int TopIndex() const { return top_; }
    void EnsureVisible(int index);
    void EnsureSelectionVisible();
    int GetItemHeight(int index) const;
    QRect GetItemRect(int index);
    int GetFullyVisibleCount();
    int PageCapacity() const { return capacity_; }
    void SetListFont(const QFont& font);
    const QFont& ListFont() const { return font_; }
    // Room for the vertical scroll bar (WS_VSCROLL).
    void SetHasScrollBar(bool on);
    QScrollBar* ScrollBar() const { return scrollBar_; }
    int ClientWidth() const;
    int ClientHeight() const { return height(); }
    // The current item is taller than the window and scrolls by lines.
    bool IsTallItem() const { return tallItem_; }
    int OffsetInItem() const { return offsetInItem_; }
    // The scroll bar's line and page steps, as its arrows and track send them.
    void OnScrollAction(int action);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    MFCBigListBoxOwner* Owner() const { return owner_; }

  private:
    void BuildOffsets();
    void UpdateScrollBar();
    int LineStep() const;

    MFCBigListBoxOwner* owner_ = nullptr;
    bool singleLine_ = true;
    int selected_ = -1;
    int highlighted_ = -1;
    int top_ = 0;
    int capacity_ = 0;
    // Tops of the page's slots; int, so that a page of tall wrapped items
    // may pass 65,535 pixels.
    std::vector<int> offsets_;
    int count_ = 0;
    QFont font_;
    QScrollBar* scrollBar_ = nullptr;
    bool updatingScrollBar_ = false;
    bool tallItem_ = false;
    int offsetInItem_ = 0;  // pixels scrolled inside a tall item
};

// Measures and draws with the word-wrapping imager.
class BigListBox_Led : public MFCBigListBox {
    Q_OBJECT
  public:
    using MFCBigListBox::MFCBigListBox;
    void DrawItemText(QPainter& painter, const std::u16string& text, const QRect& rect,
                      bool multiLine) override;
    int MeasureItemText(const std::u16string& text, const QRect& rect,
                        bool multiLine) const override;
};

}  // namespace controls
