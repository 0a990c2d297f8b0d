/*
 * Keeps the item texts in a vector beside the QListWidget, whose own items stay blank and supply
 * the rows, the selection and the scrolling. The delegate joins the two: it looks up a row's text
 * by number, measures it for the row height and draws it. Row n must therefore stand for
 * texts_[n], so insertion, removal and reset each change both sides. In keyboard mode a hot item
 * moves apart from the current row until Enter makes it current and emits Notify.
 */
#include "framework/controls/list_box_led.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "framework/controls/edit_text_led.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/ui/text_imager.h"

namespace controls {

namespace {

constexpr int kHeightLimit = 10000;
constexpr int kExtraHeight = 8;

}  // namespace

class ListBox_Led::Delegate : public QStyledItemDelegate {
  public:
    explicit Delegate(ListBox_Led& list) : QStyledItemDelegate(&list), list_(list) {}

    // Wrapping items are measured against the viewport's present width, so a height holds for that
    // width alone; resizeEvent rebuilds the list when it changes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const QSize size =
            ui::MeasureWrappedText(Text(index.row()), list_.itemFont_, list_.viewport()->width(),
                                   !list_.fixedHeight_, kHeightLimit);
        // The 8 extra pixels are the 3 above and 5 below that paint leaves free: a text measured
        // 20 high gets a row of 28 and is drawn in the 20 between.
        return {size.width(), size.height() + kExtraHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect rect = option.rect;
        painter->save();
        painter->fillRect(rect.adjusted(0, 0, 1, 1), list_.background);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            list_.palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (selected) painter->fillRect(rect, list_.palette().highlight());
        ui::DrawWrappedText(*painter, Text(index.row()), list_.itemFont_,
                            rect.adjusted(0, 3, 0, -5), !list_.fixedHeight_);
        // The hot row gets the focus frame too. Testing hotItem_ first matters because GetCurSel
        // falls back to the current row, which would otherwise be framed even without focus.
        const bool focused = (option.state & QStyle::State_HasFocus) ||
                             (list_.hotItem_ >= 0 && list_.GetCurSel() == index.row());
        if (focused) {
            QStyleOptionFocusRect focus;
            focus.rect = rect;
            focus.state = option.state;
            list_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &list_);
        }
        painter->restore();
    }

  private:
    // The vector and the rows change one after the other, so a row may briefly have no text; it
    // then reads as empty.
    QString Text(int row) const {
        if (row < 0 || static_cast<std::size_t>(row) >= list_.texts_.size()) return {};
        return QString::fromStdU16String(list_.texts_[static_cast<std::size_t>(row)]);
    }
    ListBox_Led& list_;
};

ListBox_Led::ListBox_Led(bool fixedHeight, QWidget* parent)
    : QListWidget(parent),
      background(palette().color(QPalette::Base)),
      fixedHeight_(fixedHeight),
      itemFont_(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setItemDelegate(new Delegate(*this));
    setHorizontalScrollBarPolicy(fixedHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The per-item deletion notice: the text of a removed item goes too,
    // except while the whole list is emptied.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (resetting_) return;
                const auto size = static_cast<int>(texts_.size());
                first = std::clamp(first, 0, size);
                // Qt's last row is inclusive, the erase range is not: removing row 1 alone arrives
                // as 1 and 1 and erases [1, 2).
                last = std::clamp(last + 1, 0, size);
                texts_.erase(texts_.begin() + first, texts_.begin() + last);
            });
}

// Without rebuild the new font is stored but no new measuring is asked for here; a caller passing
// false has to call Rebuild for the heights to follow.
void ListBox_Led::SetLogFont(const LOGFONTA& font, bool rebuild) {
    itemFont_ = QFontFromLogFont(font, font.lfCharSet == SHIFTJIS_CHARSET ? "Japanese" : "English",
                                 logicalDpiY() > 0 ? logicalDpiY() : 96);
    if (rebuild) Rebuild();
}

int ListBox_Led::InsertString(int index, const std::u16string& text) {
    const int count = static_cast<int>(texts_.size());
    // Any index outside 0 to count means the end: 9 in a list of two appends and answers 2.
    if (index < 0 || index > count) index = count;
    // The text goes in before its row, so the delegate finds it when the new row is measured.
    // Blank rows are interchangeable, so the row is added last wherever the text went, and the
    // repaint shows the shifted texts.
    texts_.insert(texts_.begin() + index, text);
    // The window's own items stay empty; they only stand for the rows.
    addItem(QString());
    viewport()->update();
    return index;
}

int ListBox_Led::InsertItems(int index, const std::vector<std::u16string>& texts) {
    const int count = static_cast<int>(texts_.size());
    if (index < 0 || index > count) index = count;
    if (texts.empty()) return index;
    // Updates stay off until the vector and the rows agree again, so no half-filled list is
    // painted.
    setUpdatesEnabled(false);
    texts_.insert(texts_.begin() + index, texts.begin(), texts.end());
    for (std::size_t i = 0; i < texts.size(); ++i) addItem(QString());
    setUpdatesEnabled(true);
    viewport()->update();
    return index;
}

void ListBox_Led::ResetContent() {
    // While this is set the removal handler leaves texts_ alone, and the vector is emptied in one
    // go.
    resetting_ = true;
    clear();
    texts_.clear();
    resetting_ = false;
}

// In keyboard mode this may differ from currentRow(): with row 0 current and item 2 hot it answers
// 2.
int ListBox_Led::GetCurSel() const {
    if (keyboardNavigation_ && hotItem_ >= 0) return hotItem_;
    return currentRow();
}

void ListBox_Led::SetKeyboardNavigation(bool on) {
    if (on == keyboardNavigation_) return;
    if (!on) SetHotItem(-1);
    keyboardNavigation_ = on;
}

void ListBox_Led::SetHotItem(int index) {
    if (index == hotItem_) return;
    const int old = hotItem_;
    hotItem_ = index;
    // Both the row left and the row entered are repainted. For -1 there is no item, so clearing
    // repaints just the old row and does not scroll.
    for (int row : {old, index})
        if (QListWidgetItem* it = item(row)) viewport()->update(visualItemRect(it));
    if (QListWidgetItem* it = item(index)) scrollToItem(it);
}

void ListBox_Led::Rebuild() {
    const bool visible = isVisible();
    const int selection = currentRow();
    // ResetContent empties texts_ and loses the current row, so both are saved first. The hot item
    // is not restored: a rebuild ends any move in progress.
    const std::vector<std::u16string> copy = texts_;
    ResetContent();
    InsertItems(-1, copy);
    hotItem_ = -1;
    if (selection >= 0) setCurrentRow(selection);
    if (visible) viewport()->update();
}

void ListBox_Led::keyPressEvent(QKeyEvent* event) {
    if (!keyboardNavigation_) return QListWidget::keyPressEvent(event);
    const int last = count() - 1;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Plus:
            if (hotItem_ >= 0) {
                // Clearing the hot item overwrites hotItem_, hence the copy. It is cleared before
                // Notify so that a receiver asking GetCurSel gets the newly chosen row.
                const int chosen = hotItem_;
                SetHotItem(-1);
                setCurrentRow(chosen);
                emit Notify(controlId_, kNotifySelChange);
            }
            return;
        case Qt::Key_Up:
            // The first arrow key starts from the current row: with row 2 current, Up makes row 1
            // hot. With no current row Up does nothing and Down goes from -1 to 0.
            if (hotItem_ < 0) hotItem_ = currentRow();
            if (hotItem_ > 0) SetHotItem(hotItem_ - 1);
            return;
        case Qt::Key_Down:
            if (hotItem_ < 0) hotItem_ = currentRow();
            // In an empty list last is -1, so Down leaves the hot item at -1.
            if (hotItem_ < last) SetHotItem(hotItem_ + 1);
            return;
        default:
            QListWidget::keyPressEvent(event);
    }
}

void ListBox_Led::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    // Only wrapped heights depend on the width. It is recorded before Rebuild, so a nested resize
    // to the same width does not start another rebuild.
    if (!fixedHeight_ && viewport()->width() != lastWidth_) {
        lastWidth_ = viewport()->width();
        Rebuild();
    }
}

void ListBox_Led::focusOutEvent(QFocusEvent* event) {
    SetHotItem(-1);
    QListWidget::focusOutEvent(event);
}

void ListBox_Led::mousePressEvent(QMouseEvent* event) {
    // Dropped before the base class handles the click, so GetCurSel answers the current row from
    // here on.
    SetHotItem(-1);
    QListWidget::mousePressEvent(event);
}

}  // namespace controls
