/*
 * Lays out, paints and scrolls a page of items whose heights may differ. Changes of count, size or
 * font go through Reset, which fits the number of page slots and clears offsets_; BuildOffsets
 * refills that cache when positions are next needed. ScrollTo is the one place that changes top_,
 * and keys, scroll bar and EnsureVisible all end there. Clicks and Enter report to the owner,
 * whose ItemChosen makes the selection. Code that changes the top, count, capacity or heights must
 * clear offsets_, or old positions are used.
 */
#include "framework/controls/big_list_box.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/ui/text_imager.h"

namespace controls {

namespace {

constexpr int kSingleLineWidth = 1000000000;
constexpr int kMinimumItemHeight = 10;  // assumed when sizing the page
constexpr int kEmptyBottomAllowance = 20;

}  // namespace

void MFCBigListBoxOwner::ItemChosen(MFCBigListBox& list, int index) {
    list.SetSelection(index, true, true);
    list.EnsureVisible(index);
}

MFCBigListBox::MFCBigListBox(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), font_(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->hide();
    // The list moves itself; the bar only reports what was asked of it.
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (!updatingScrollBar_) OnScrollAction(action);
    });
    setFocusPolicy(Qt::StrongFocus);
}

void MFCBigListBox::GetItemTexts(std::vector<std::u16string>& texts, int first, int last) const {
    texts.clear();
    for (int i = first; i <= last; ++i) texts.push_back(GetItemText(i));
}

// Stores the mode only; set it before the count, whose Reset then lays the page out in the new
// mode.
void MFCBigListBox::SetSingleLine(bool singleLine) { singleLine_ = singleLine; }

void MFCBigListBox::SetListFont(const QFont& font) {
    font_ = font;
    Reset(true);
}

void MFCBigListBox::SetHasScrollBar(bool on) {
    scrollBar_->setVisible(on);
    resizeEvent(nullptr);
}

int MFCBigListBox::ClientWidth() const {
    // isVisibleTo asks whether the bar would show together with the list, so the width is right
    // even while the list itself is hidden.
    return width() - (scrollBar_->isVisibleTo(this) ? scrollBar_->sizeHint().width() : 0);
}

// Single-line items share one height, so no text is fetched and the index is not checked. The 4
// pixels are the margins of 2 above and below that DrawItem leaves: a text 11 high makes an item
// of 15.
int MFCBigListBox::GetItemHeight(int index) const {
    if (!singleLine_ && (index < 0 || index >= count_)) return 0;
    const std::u16string own = singleLine_ ? std::u16string() : GetItemText(index);
    static const std::u16string kWide(1, u'W');  // measured in place of an empty text
    const std::u16string& text = own.empty() ? kWide : own;
    const QRect rect(0, 0, singleLine_ ? kSingleLineWidth : ClientWidth() - 4, 0);
    return MeasureItemText(text, rect, !singleLine_) + 4;
}

// offsets_[k + 1] is both the bottom of slot k and the top of the next. Slots past the last item
// keep ClientHeight() + 1, which reads as below the window; an empty vector means not built.
void MFCBigListBox::BuildOffsets() {
    if (!offsets_.empty()) return;
    offsets_.assign(static_cast<std::size_t>(capacity_) + 1, ClientHeight() + 1);
    offsets_[0] = 0;
    for (int k = 0; k < capacity_ && top_ + k < count_; ++k)
        offsets_[k + 1] = offsets_[k] + GetItemHeight(top_ + k);
}

// Looks for the first edge below the window. Items of 15 in 100 pixels give edges 0, 15 and so on
// to 90 and 105; the one at k = 7 is outside, so 6 items fit. A first item taller than the window
// counts as 1, so page steps still move.
int MFCBigListBox::GetFullyVisibleCount() {
    BuildOffsets();
    for (int k = 0; k <= capacity_; ++k)
        if (offsets_[k] > ClientHeight()) return k == 1 && capacity_ != 0 ? 1 : k - 1;
    return capacity_;
}

QRect MFCBigListBox::GetItemRect(int index) {
    BuildOffsets();
    const int slot = index - top_;
    if (index < 0 || index >= count_ || slot < 0 || slot >= capacity_) return {};
    if (offsets_[slot] >= ClientHeight()) return {};
    // QRect corners are inclusive, hence the - 1: slot 2 of 15-pixel items runs from 30 to 44.
    return QRect(QPoint(0, offsets_[slot]), QPoint(ClientWidth() - 1, offsets_[slot + 1] - 1));
}

int MFCBigListBox::ItemAtPoint(QPoint point) const {
    auto* self = const_cast<MFCBigListBox*>(this);
    for (int k = 0; k < capacity_ && top_ + k < count_; ++k) {
        const QRect rect = self->GetItemRect(top_ + k);
        if (rect.isNull()) break;
        if (rect.contains(point)) return top_ + k;
    }
    return -1;
}

void MFCBigListBox::UpdateScrollBar() {
    const int page = GetFullyVisibleCount() + 1;
    updatingScrollBar_ = true;
    // page is one more than the items that fit, so the maximum equals the limit ScrollTo applies:
    // 40 items with 6 fitting give a page of 7 and a range of 0 to 34.
    scrollBar_->setRange(0, std::max(0, count_ - page + 1));
    scrollBar_->setPageStep(page);
    scrollBar_->setValue(top_);
    scrollBar_->setEnabled(count_ >= page);
    updatingScrollBar_ = false;
}

void MFCBigListBox::Reset(bool /*erase*/) {
    offsets_.clear();
    selected_ = count_ == 0 ? -1 : std::min(selected_, count_ - 1);
    highlighted_ = selected_;
    // The slots follow a falling count at once and grow to one per 10 pixels of height, at most
    // count_: 40 items in 100 pixels get 10. A window made lower keeps its slots, since those
    // below its edge get no rectangle.
    if (count_ < capacity_)
        capacity_ = count_;
    else if (capacity_ < ClientHeight() / kMinimumItemHeight)
        capacity_ = std::min(count_, ClientHeight() / kMinimumItemHeight);
    if (top_ + capacity_ >= count_ && top_ >= 1) {
        int used = 0;
        for (int i = top_; i < count_ && used <= ClientHeight(); ++i) used += GetItemHeight(i);
        // From top index 1 too: the first item is shown when there is room.
        if (ClientHeight() - used > kEmptyBottomAllowance) ScrollTo(top_ - 1);
    }
    UpdateScrollBar();
    update();
}

void MFCBigListBox::SetItemCount(int count) {
    // New texts or heights under an unchanged count are not noticed here and need a call of Reset.
    if (count == count_) return;
    count_ = std::max(0, count);
    Reset(true);
}

void MFCBigListBox::SetSelection(int index, bool /*atOnce*/, bool moveHighlight) {
    if (index == selected_) return;
    selected_ = index;
    // Without moveHighlight the old item stays highlighted and the selected one gets the focus
    // frame, until SyncHighlight joins them.
    if (moveHighlight) highlighted_ = index;
    offsetInItem_ = 0;
    tallItem_ = false;
    if (index != -1 && !singleLine_) tallItem_ = GetItemHeight(index) > ClientHeight();
    update();
}

void MFCBigListBox::ScrollTo(int top) {
    // The limit needs fresh heights for the page at the old top. Once top_ changes, these offsets
    // belong to the wrong items and are cleared again.
    offsets_.clear();
    const int fully = GetFullyVisibleCount();
    top = std::clamp(top, 0, std::max(0, count_ - fully));
    if (top == top_) return;
    top_ = top;
    offsetInItem_ = 0;
    tallItem_ = false;
    offsets_.clear();
    UpdateScrollBar();
    if (GetFullyVisibleCount() <= 1 && top_ < count_ && GetItemHeight(top_) > ClientHeight())
        tallItem_ = true;
    update();
}

int MFCBigListBox::LineStep() const {
    const QRect rect(0, 0, singleLine_ ? kSingleLineWidth : ClientWidth() - 4, 0);
    return std::max(1, MeasureItemText(u"HiMom", rect, !singleLine_));
}

// Inside a tall item the single steps move offsetInItem_ first and change the top only at its
// ends. An item of 300 in a window of 100 hides 200 pixels: steps of 46 stop at 46, 92, 138, 184
// and 200, and the next one goes to the item below.
void MFCBigListBox::OnScrollAction(int action) {
    const int oldTop = top_;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            if (tallItem_ && offsetInItem_ > 0) {
                offsetInItem_ = std::max(0, offsetInItem_ - LineStep());
                repaint();
            } else {
                ScrollTo(top_ - 1);
                // Coming back up into a tall item shows its bottom.
                if (tallItem_ && top_ != oldTop) {
                    offsetInItem_ = GetItemHeight(top_) - ClientHeight();
                    update();
                }
            }
            break;
        case QAbstractSlider::SliderSingleStepAdd: {
            const int hidden = tallItem_ ? GetItemHeight(top_) - ClientHeight() : 0;
            if (tallItem_ && offsetInItem_ < hidden) {
                offsetInItem_ = std::min(hidden, offsetInItem_ + LineStep());
                repaint();
            } else {
                ScrollTo(top_ + 1);
            }
            break;
        }
        case QAbstractSlider::SliderPageStepSub:
            ScrollTo(top_ - GetFullyVisibleCount());
            break;
        case QAbstractSlider::SliderPageStepAdd:
            ScrollTo(top_ + GetFullyVisibleCount());
            break;
        case QAbstractSlider::SliderMove:
            ScrollTo(scrollBar_->sliderPosition());
            break;
        case QAbstractSlider::SliderToMinimum:
            // ScrollTo clamps the overshoot to the first item; the maximum works alike.
            ScrollTo(top_ - count_);
            break;
        case QAbstractSlider::SliderToMaximum:
            ScrollTo(top_ + count_);
            break;
        default:
            break;
    }
    // Qt has already moved the slider by its own step when it reports an action, so it is put back
    // to the top really reached. The flag keeps a SliderMove raised by this from scrolling again.
    updatingScrollBar_ = true;
    scrollBar_->setSliderPosition(top_);
    updatingScrollBar_ = false;
}

void MFCBigListBox::EnsureVisible(int index) {
    if (index < 0 || index >= count_) return;
    const QRect rect = GetItemRect(index);
    if (!rect.isNull()) {
        // An item cut off at the bottom moves the page by one item; a tall one can never fit and
        // is left alone.
        if ((rect.top() >= 0 && rect.bottom() < ClientHeight()) || tallItem_) return;
        ScrollTo(top_ + 1);
        return;
    }
    ScrollTo(index);
}

void MFCBigListBox::EnsureSelectionVisible() {
    if (selected_ >= 0) EnsureVisible(selected_);
}

void MFCBigListBox::DrawItemText(QPainter& painter, const std::u16string& text, const QRect& rect,
                                 bool multiLine) {
    painter.setFont(font_);
    const QString shown = QString::fromStdU16String(text);
    if (multiLine) {
        painter.drawText(rect, Qt::TextWordWrap, shown);
    } else {
        painter.drawText(rect, Qt::TextSingleLine,
                         QFontMetrics(font_).elidedText(shown, Qt::ElideRight, rect.width()));
    }
}

// Must use the same font and wrapping as DrawItemText, because item heights come from here; an
// override of one needs the other.
int MFCBigListBox::MeasureItemText(const std::u16string& text, const QRect& rect,
                                   bool multiLine) const {
    const QFontMetrics metrics(font_);
    return metrics
        .boundingRect(QRect(0, 0, std::max(1, rect.width()), 0),
                      multiLine ? Qt::TextWordWrap : Qt::TextSingleLine,
                      QString::fromStdU16String(text))
        .height();
}

void MFCBigListBox::DrawFocus(QPainter& painter, const QRect& rect, int slot) {
    if (top_ + slot == highlighted_) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void MFCBigListBox::DrawItem(QPainter& painter, const std::u16string& text, const QRect& rect,
                             int slot) {
    const int index = top_ + slot;
    if (index == highlighted_) {
        painter.fillRect(rect, palette().highlight());
        painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
        painter.setPen(palette().color(QPalette::Text));
    }
    DrawItemText(painter, text, rect.adjusted(2, 2, -2, -2).translated(0, -offsetInItem_),
                 !singleLine_);
    if (index == selected_) DrawFocus(painter, rect, slot);
}

void MFCBigListBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    BuildOffsets();
    for (int k = 0; k < capacity_ && top_ + k < count_; ++k) {
        const QRect rect = GetItemRect(top_ + k);
        if (rect.isNull()) break;
        DrawItem(painter, GetItemText(top_ + k), rect, k);
    }
}

void MFCBigListBox::resizeEvent(QResizeEvent*) {
    const int barWidth = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
    Reset(true);
}

// Qt sends an ordinary press before the double click, so the owner hears of the item twice.
// Without an owner a click only takes the focus.
void MFCBigListBox::OnClickAt(QPoint point, bool /*doubleClick*/) {
    setFocus(Qt::MouseFocusReason);
    const int index = ItemAtPoint(point);
    if (index >= 0 && owner_ != nullptr) owner_->ItemChosen(*this, index);
}

void MFCBigListBox::mousePressEvent(QMouseEvent* event) {
    OnClickAt(event->position().toPoint(), false);
}

void MFCBigListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    OnClickAt(event->position().toPoint(), true);
}

void MFCBigListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Execute:
            // selected_ may be -1 here, so an ItemChosen override has to accept it.
            if (owner_ != nullptr) owner_->ItemChosen(*this, selected_);
            return;
        case Qt::Key_Up:
            offsetInItem_ = 0;
            if (selected_ > 0) SetSelection(selected_ - 1, false, true);
            EnsureSelectionVisible();
            return;
        case Qt::Key_Down:
            offsetInItem_ = 0;
            // With nothing selected, -1 + 1 makes Down choose item 0, while Up does nothing.
            if (selected_ + 1 < count_) SetSelection(selected_ + 1, false, true);
            EnsureSelectionVisible();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void BigListBox_Led::DrawItemText(QPainter& painter, const std::u16string& text, const QRect& rect,
                                  bool multiLine) {
    ui::DrawWrappedText(painter, QString::fromStdU16String(text), ListFont(), rect, multiLine);
}

int BigListBox_Led::MeasureItemText(const std::u16string& text, const QRect& rect,
                                    bool multiLine) const {
    return ui::MeasureWrappedText(QString::fromStdU16String(text), ListFont(), rect.width(),
                                  multiLine)
        .height();
}

}  // namespace controls
