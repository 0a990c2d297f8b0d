/*
 * Builds a combo box from an outer widget, a text field and a drop-down button that owns a
 * separate popup list window. The item texts live in the button, and the popup gets a fresh copy
 * of them at each opening. A choice in the list runs through ItemChosen, SelectAndNotify and
 * SetCurSel and ends in the Notify signal. Typed text takes the other way: the field's own notice
 * makes the combo box look up the matching item. The flag settingText_ keeps the two ways apart
 * while SetCurSel writes into the field.
 */
#include "framework/controls/combo_box_led.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/ui/text_imager.h"

namespace controls {

namespace {

constexpr int kPopupMaxHeight = 200;
constexpr int kButtonWidth = 16;
constexpr int kMaxComboPointSize = 9;
constexpr int kIdealMinimumWidth = 20;
constexpr int kIdealExtraWidth = 26;
constexpr int kFieldControlId = 1;

int TextWidth(const std::u16string& text, const QFont& font) {
    return ui::MeasureWrappedText(QString::fromStdU16String(text), font, 0, false).width();
}

// Moves without shrinking. Right and bottom are corrected before left and top, so a rectangle
// larger than the bounds ends at their top left corner: with bounds 0 to 99, one 200 wide at 50
// first goes to -100 and then to 0.
QRect MoveInside(QRect rect, const QRect& bounds) {
    if (rect.right() > bounds.right()) rect.moveRight(bounds.right());
    if (rect.bottom() > bounds.bottom()) rect.moveBottom(bounds.bottom());
    if (rect.left() < bounds.left()) rect.moveLeft(bounds.left());
    if (rect.top() < bounds.top()) rect.moveTop(bounds.top());
    return rect;
}

}  // namespace

// The limit is tested against 199, not 200. With rows of 15, 12 items need 185 and get no bar,
// while 13 need exactly 200 and already get one.
PopupListHeight PopupListHeightFor(int itemCount, int itemHeight) {
    const int needed = itemCount * itemHeight + 5;
    if (needed > kPopupMaxHeight - 1) return {kPopupMaxHeight, true};
    return {needed, false};
}

PopupListBox::PopupListBox(PopupMenuButton& button)
    : BigListBox_Led(nullptr, Qt::Popup | Qt::FramelessWindowHint), button_(button) {
    // The button is the list's owner, which is how a chosen row comes back as
    // PopupMenuButton::ItemChosen.
    SetOwner(&button);
    // Without tracking, Qt sends move events just while a mouse button is held, and the highlight
    // would not follow the pointer.
    setMouseTracking(true);
}

std::u16string PopupListBox::GetItemText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return {};
    return items_[static_cast<std::size_t>(index)];
}

void PopupListBox::mouseMoveEvent(QMouseEvent* event) {
    const int index = ItemAtPoint(event->position().toPoint());
    // A point off the items gives a negative index and leaves the highlight where it was.
    if (index >= 0) {
        SetSelection(index, true, true);
        repaint();
    }
}

// Tab and Escape close the popup without choosing, so the combo box keeps its text and selection.
// Other keys go to the list box.
void PopupListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // The dialog that holds the combo box moves the focus on.
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        hide();
        QWidget* field = &button_.Combo().TextField();
        if (QWidget* next = back ? field->previousInFocusChain() : field->nextInFocusChain()) {
            // The focus chain is a ring, so the walk ends at the latest when it is back at the
            // field, which then gets the focus itself. The combo box is passed over because its
            // focus proxy is the field and would send the focus straight back.
            while (next != field && (!next->isEnabled() || !(next->focusPolicy() & Qt::TabFocus) ||
                                     !next->isVisibleTo(field->window()) || next == &button_ ||
                                     next == &button_.Combo()))
                next = back ? next->previousInFocusChain() : next->nextInFocusChain();
            next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        }
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    BigListBox_Led::keyPressEvent(event);
}

void PopupListBox::paintEvent(QPaintEvent* event) {
    BigListBox_Led::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Drawn after the base class so the frame lies over the rows. The one-pixel pen of drawRect
    // reaches one pixel past the rectangle's width and height, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// list_ is declared before combo_ and so is built first: the PopupListBox constructor may keep the
// reference to this button but must not call Combo(). The list has no Qt parent and is owned by
// the unique_ptr alone.
PopupMenuButton::PopupMenuButton(ComboBox_Led& combo)
    : QAbstractButton(&combo), list_(std::make_unique<PopupListBox>(*this)), combo_(combo) {
    // A click on the button leaves the focus in the text field.
    setFocusPolicy(Qt::NoFocus);
}

PopupMenuButton::~PopupMenuButton() = default;

// Both vectors must grow together, since one index serves for the text and its data. A popup
// already on screen does not show the new item until ShowPopupList copies the texts again.
void PopupMenuButton::AddItem(const std::u16string& text, uint32_t data) {
    items_.push_back(text);
    data_.push_back(data);
}

void PopupMenuButton::Enable(bool enabled) {
    setEnabled(enabled);
    update();
}

void PopupMenuButton::EnsureListWindow() {
    // The popup is a window of its own, so it may pass the dialog's edges
    // (setting the flags again would hide a shown list).
    const Qt::WindowFlags flags = Qt::Popup | Qt::FramelessWindowHint;
    if (list_->windowFlags() != flags) list_->setWindowFlags(flags);
}

// ShowPopupList and GetIdealSize measure the item texts with this font, so it has to be set before
// either result is of use.
void PopupMenuButton::SetListFont(const QFont& font) {
    list_->SetListFont(font);
    list_->update();
}

// Fills the list, marks the item that equals the field's text, works out the size and place, and
// shows the window last. With no items nothing opens.
void PopupMenuButton::ShowPopupList() {
    if (items_.empty()) return;
    const QRect combo(combo_.mapToGlobal(QPoint(0, 0)), combo_.size());
    list_->SetItems(items_);
    // The count passes through 0, so the next call is a change even if the last opening had the
    // same number of items. SetItems comes first because GetItemText answers from that copy.
    list_->SetItemCount(0);
    list_->SetItemCount(static_cast<int>(items_.size()));
    // Looks up the text rather than curSel_, because after Enter in the field curSel_ is -1
    // although the text may still equal an item. Of equal items the first is marked.
    const int match = combo_.FindStringExact(0, combo_.GetText());
    if (match >= 0) {
        list_->SetSelection(match, true, true);
        list_->SyncHighlight();
    }
    const int itemHeight = list_->GetItemHeight(0);
    const auto [height, scrollBar] =
        PopupListHeightFor(static_cast<int>(items_.size()), itemHeight);
    list_->SetHasScrollBar(scrollBar);
    int top = combo.bottom() + 1;
    // Puts the lower edge of the selected row at the lower edge of the combo box. For a combo box
    // at 300 with height 24, top starts at 324; selection 2 and rows of 15 make it 324 - 45 = 279.
    // A selection of -1 subtracts nothing, so the list opens underneath.
    if (combo_.popupOverField) top -= itemHeight * (list_->Selection() + 1);
    int widest = 0;
    for (const auto& item : items_)
        widest = std::max(widest, TextWidth(item, list_->ListFont()) + 6);
    if (scrollBar) widest += list_->ScrollBar()->sizeHint().width();
    QRect rect(combo.left(), top, std::max(combo.width(), widest), height);
    if (QScreen* screen = combo_.screen()) rect = MoveInside(rect, screen->availableGeometry());
    // Applied after the screen's limit, so where the two disagree the owner window's frame
    // decides.
    if (combo_.keepPopupInOwner) rect = MoveInside(rect, combo_.window()->frameGeometry());
    list_->setGeometry(rect);
    list_->show();
    list_->raise();
    list_->setFocus(Qt::PopupFocusReason);
    // Comes last, when the list has its final height and position.
    list_->EnsureSelectionVisible();
}

void PopupMenuButton::HidePopupList() { list_->hide(); }

void PopupMenuButton::ItemChosen(MFCBigListBox&, int index) {
    // The popup is closed before the signal goes out, so handlers of Notify run without it. Index
    // -1, from Enter with no row selected, clears the text.
    HidePopupList();
    combo_.SelectAndNotify(index);
}

void PopupMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = rect();
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = rect().adjusted(3, 5, -3, -5);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

// Opens on the press, not on release. The base class does not see the press, so the mouse does not
// lead to a clicked signal.
void PopupMenuButton::mousePressEvent(QMouseEvent*) {
    if (isEnabled()) ShowPopupList();
}

ComboBoxTextField::ComboBoxTextField(ComboBox_Led& combo, PopupMenuButton& button)
    : EditText_Led_IME(true, &combo), combo_(combo), button_(button) {
    SetControlId(kFieldControlId);
}

void ComboBoxTextField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Always a choice, even when the text equals an item.
            combo_.SelectAndNotify(-2);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (combo_.HasListStyle() && !button_.PopupList().isVisible()) {
                button_.ShowPopupList();
                // The list gets the same key after it opens, so one press both opens it and moves
                // the highlight from the matched item.
                QKeyEvent copy(event->type(), event->key(), event->modifiers());
                QCoreApplication::sendEvent(&button_.PopupList(), &copy);
                return;
            }
            break;
        default:
            break;
    }
    EditText_Led_IME::keyPressEvent(event);
}

void ComboBoxTextField::mousePressEvent(QMouseEvent* event) {
    // A read-only field acts as part of the drop-down button. Presses of the other mouse buttons
    // are dropped in either mode.
    if (IsReadOnly() && event->button() == Qt::LeftButton) {
        button_.ShowPopupList();
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    EditText_Led_IME::mousePressEvent(event);
}

// The empty override suppresses the field's menu, and as the event stays accepted, Qt does not
// offer it to the parent.
void ComboBoxTextField::contextMenuEvent(QContextMenuEvent*) {}

// The combo box draws its border by the field's focus.
void ComboBoxTextField::focusInEvent(QFocusEvent* event) {
    EditText_Led_IME::focusInEvent(event);
    combo_.update();
}

void ComboBoxTextField::focusOutEvent(QFocusEvent* event) {
    EditText_Led_IME::focusOutEvent(event);
    combo_.update();
}

// The button has to exist before the field, which keeps a reference to it. Both are Qt children of
// the combo box and are deleted with it.
ComboBox_Led::ComboBox_Led(QWidget* parent) : QWidget(parent) {
    button_ = new PopupMenuButton(*this);
    field_ = new ComboBoxTextField(*this, *button_);
    setFocusPolicy(Qt::NoFocus);
    // Setting the focus on the combo box lands in the text field.
    setFocusProxy(field_);
    connect(field_, &EditText_Led::Notify, this, [this](int, int code) {
        // SetCurSel also changes the field's text, but has already settled curSel_ itself; without
        // the flag its change would go out as if the user had typed.
        if (code != kNotifyChange || settingText_) return;
        curSel_ = FindStringExact(0, GetText());
        emit Notify(controlId_, kNotifyChange);
    });
    resize(120, 24);
}

ComboBox_Led::~ComboBox_Led() { destroying = true; }

// The style is stored before setGeometry because resizeEvent reads it through UpdateReadOnly. That
// method is called again at the end, since an unchanged size brings no resize event.
bool ComboBox_Led::Create(unsigned style, const QRect& rect, QWidget* parent, int controlId) {
    style_ = style;
    controlId_ = controlId;
    if (parent != nullptr) setParent(parent);
    setGeometry(rect);
    EnsureChildren();
    SetFontForLanguage(UILanguageState::GetLanguage() == kUILanguageJapanese ? u"Japanese"
                                                                             : u"English");
    UpdateReadOnly();
    return true;
}

void ComboBox_Led::SetStyle(unsigned style) {
    style_ = style;
    UpdateReadOnly();
}

void ComboBox_Led::EnsureChildren() {
    field_->show();
    button_->show();
}

std::u16string ComboBox_Led::GetText() const { return field_->GetText(); }

int ComboBox_Led::GetCount() const { return static_cast<int>(button_->Items().size()); }

void ComboBox_Led::AddString(const std::string& text) {
    std::u16string wide;
    AddString(AnsiStringToWString(wide, text));
}

void ComboBox_Led::AddString(const std::u16string& text) { button_->AddItem(text, 0); }

// -2 drops the selection but keeps the text, another index out of range clears both, and a valid
// one fills the field. Sends no signal. An index equal to curSel_ returns at once, so -1 with
// nothing selected leaves typed text alone.
void ComboBox_Led::SetCurSel(int index) {
    if (index == curSel_) return;
    settingText_ = true;
    if (index == -2) {
        curSel_ = -1;
    } else if (index < 0 || index >= GetCount()) {
        curSel_ = -1;
        field_->SetText(u"");
    } else {
        curSel_ = index;
        field_->SetText(GetLBText(index));
        // The whole text is selected so that the next typed character replaces it.
        field_->SetSelection(0, field_->TextStore().GetLength());
    }
    settingText_ = false;
}

// The signal goes out after curSel_ and the text are set, so a handler reads the new state. With
// alwaysNotify a repeated index changes nothing but is still reported.
void ComboBox_Led::SelectAndNotify(int index) {
    if (index == curSel_ && !alwaysNotify) return;
    SetCurSel(index);
    emit Notify(controlId_, kNotifySelChange);
}

std::u16string ComboBox_Led::GetLBText(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return button_->Items()[static_cast<std::size_t>(index)];
}

// The comparison is case-sensitive. A negative start counts as 0, the first of equal items wins,
// and no match gives -1.
int ComboBox_Led::FindStringExact(int start, const std::u16string& text) const {
    const auto& items = button_->Items();
    for (int i = std::max(0, start); i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)] == text) return i;
    return -1;
}

void ComboBox_Led::SetFontForLanguage(const std::u16string& key) {
    field_->SetLanguage(key);
    LOGFONTA font = field_->DefaultLogFont();
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // A negative lfHeight is the character height in pixels: 9 points at 96 dpi give 9 * 96 / 72 =
    // 12, stored as -12. Smaller fonts keep their height.
    if (LogFontPointSize(font, dpi) >= kMaxComboPointSize)
        font.lfHeight = -static_cast<int32_t>(std::lround(kMaxComboPointSize * dpi / 72.0));
    field_->SetDefaultLogFont(font);
    button_->SetListFont(field_->DefaultFont());
}

// The widest of the field's text and the items, at least 20, plus 26: an empty combo box gives 46.
// A maxWidth of 30 cuts that to 30, while zero or less sets no limit. The height stays as it is.
QSize ComboBox_Led::GetIdealSize(int maxWidth) const {
    const QFont& font = button_->PopupList().ListFont();
    int width = kIdealMinimumWidth;
    if (!GetText().empty()) width = std::max(width, TextWidth(GetText(), font));
    for (const auto& item : button_->Items()) width = std::max(width, TextWidth(item, font));
    width += kIdealExtraWidth;
    if (maxWidth > 0) width = std::min(width, maxWidth);
    return {width, height()};
}

QSize ComboBox_Led::SizeToContent(int maxWidth) {
    const QSize size = GetIdealSize(maxWidth);
    if (size.width() != width()) resize(size.width(), height());
    return size;
}

// Must be called by hand after editable is changed, as that is a plain field. Being disabled makes
// the field read-only even when editable is set.
void ComboBox_Led::UpdateReadOnly() {
    const bool readOnly = (HasListStyle() && !editable) || !isEnabled();
    if (readOnly != field_->IsReadOnly()) field_->SetReadOnly(readOnly);
    field_->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void ComboBox_Led::resizeEvent(QResizeEvent*) {
    UpdateReadOnly();
    EnsureChildren();
    const int cx = width();
    // The corners are inclusive, hence the extra -1. At 120 by 24 the field covers x 2 to 101 and
    // the button 102 to 117, with two pixels left free around them for the border.
    const QRect fieldRect(QPoint(2, 2), QPoint(cx - 18 - 1, height() - 3));
    const QRect buttonRect(QPoint(cx - 18, 2), QPoint(cx - 2 - 1, height() - 3));
    if (field_->geometry() != fieldRect) field_->setGeometry(fieldRect);
    if (button_->geometry() != buttonRect) button_->setGeometry(buttonRect);
}

void ComboBox_Led::paintEvent(QPaintEvent*) {
    if (destroying) return;
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? palette().base() : palette().button());
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const bool focused = field_->hasFocus();
    painter.setPen(QColor(132, 130, 132));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(focused ? QColor(0, 0, 255) : QColor(255, 255, 255));
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight() + QPoint(1, 0));
    painter.setPen(focused ? QColor(0, 0, 255) : QColor(0, 0, 0));
    // The inner lines lie one pixel in, still outside the child widgets, which start at 2. With
    // the focus they turn blue together with the right and bottom edges.
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
}

// Serves arrow keys that reach the combo box itself. Unlike in the field, Left and Right open the
// list too, and the four arrows are used up even when nothing opens.
void ComboBox_Led::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down) {
        button_->EnsureListWindow();
        if (HasListStyle() && !button_->PopupList().isVisible()) {
            button_->ShowPopupList();
            QKeyEvent copy(event->type(), key, event->modifiers());
            QCoreApplication::sendEvent(&button_->PopupList(), &copy);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void ComboBox_Led::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        UpdateReadOnly();
        button_->Enable(isEnabled());
        update();
    }
}

void ComboBox_Led::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ComboBox_Led::focusOutEvent(QFocusEvent* event) {
    button_->HidePopupList();
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace controls
