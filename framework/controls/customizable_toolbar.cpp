/*
 * Provides a toolbar whose buttons the user can choose and arrange, together with the dialog for
 * doing so. A layout is a list of command numbers in which 0 stands for a separator. SetLayout
 * filters a new layout against the full set given to LoadToolBar and lets Rebuild create the
 * buttons anew. Clicks leave the bar as Command or DropDown signals. Layouts are kept in the
 * preferences as bytes, and the dialog edits lists of its own until it is accepted, apart from its
 * reset, which acts on the bar.
 */
#include "framework/controls/customizable_toolbar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/common_prefs.h"
#include "framework/controls/installed_faces.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/ui_text.h"
#include "platform/win32/byte_order.h"

namespace controls {

namespace {

constexpr int kButtonWidth = 24;
constexpr int kButtonHeight = 22;

// A language other than Japanese gets the English text. Both texts are read as UTF-8.
QString Localized(const char* english, const char* japanese) {
    return QString::fromUtf8(UILanguageState::GetLanguage() == kUILanguageJapanese ? japanese
                                                                                   : english);
}

// Drawn in place of the resource's bitmaps: the label's first letters on a
// tile whose colour follows the command.
QIcon CommandIcon(int command, const QString& label) {
    QPixmap pixmap(16, 15);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The modulo keeps the hue within 0 to 359. Neighbouring commands lie 37 degrees apart: 30100
    // gives 220 and 30101 gives 257, the same in each run.
    painter.setBrush(QColor::fromHsv((command * 37) % 360, 110, 200));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
    QString letters;
    // Takes the first character of up to two words and passes over words that start with a sign,
    // so "Open File" gives "OF".
    for (const QString& word : label.split(' ', Qt::SkipEmptyParts))
        if (letters.size() < 2 && word[0].isLetterOrNumber()) letters += word[0];
    // Without a usable letter the command's last two digits stand in: 30125 gives "25" and 30301
    // gives "1".
    if (letters.isEmpty()) letters = QString::number(command % 100);
    QFont font = painter.font();
    font.setPixelSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// A button that shows the drop-down arrow and hands its press to the bar.
class DropDownToolButton : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Makes the style draw the arrow although the button has no QMenu. A press thus stays an
        // ordinary click, which Rebuild turns into the DropDown signal.
        option.features |= QStyleOptionToolButton::HasMenu;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }
};

}  // namespace

CustomizableToolbar::CustomizableToolbar(QWidget* parent) : QToolBar(parent) {
    setIconSize(QSize(16, 15));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar's own 9-point Japanese Gothic, here the best installed one.
    const LOGFONTA face = DefaultFontForInstalledCharset(SHIFTJIS_CHARSET);
    QFont small = font();
    // If no face was found, the bar keeps its own family and just takes the size.
    if (!FaceName(face).empty()) small.setFamily(FromUiText(FaceName(face)));
    small.setPointSize(9);
    setFont(small);
}

// An empty resource returns false and leaves the bar without buttons. The full set must be stored
// before ResetButtons, which uses it both as the new layout and as the filter.
bool CustomizableToolbar::LoadToolBar(const ToolbarResource& resource) {
    clear();
    fullSet_.clear();
    layout_.clear();
    if (resource.commands.empty()) return false;
    fullSet_ = resource.commands;
    ResetButtons();
    ShowButtonText(textShown_);
    return true;
}

// Gives the position in the full set, not on the bar; this is the index ButtonText expects.
// Unknown commands give -1.
int CustomizableToolbar::IndexOf(int command) const {
    const auto at = std::find(fullSet_.begin(), fullSet_.end(), command);
    return at == fullSet_.end() ? -1 : static_cast<int>(at - fullSet_.begin());
}

// Drops commands that are not in the full set, which can happen with a stored layout, and lets
// separators through. The argument must not be layout_ itself, since that is cleared before the
// argument is read.
void CustomizableToolbar::SetLayout(const std::vector<int>& layout) {
    layout_.clear();
    for (int command : layout)
        if (command == 0 || IndexOf(command) >= 0) layout_.push_back(command);
    Rebuild();
}

void CustomizableToolbar::ResetButtons() { SetLayout(fullSet_); }

// Gives no text here, so the icon falls back to digits and the dialog to the command number.
std::u16string CustomizableToolbar::ButtonText(int) const { return {}; }

// These commands report a click as DropDown with the button's place instead of as Command.
bool CustomizableToolbar::IsDropDown(int command) const {
    return command == 30100 || command == 30301 || command == 30401 || command == 30601 ||
           command == 30701;
}

void CustomizableToolbar::Rebuild() {
    clear();
    for (int command : layout_) {
        if (command == 0) {
            addSeparator();
            continue;
        }
        const QString label = QString::fromStdU16String(ButtonText(IndexOf(command)));
        QToolButton* button =
            IsDropDown(command) ? new DropDownToolButton(this) : new QToolButton(this);
        button->setText(label.isEmpty() ? QString(" ") : label);
        button->setToolTip(label);
        button->setIcon(CommandIcon(command, label));
        button->setToolButtonStyle(textShown_ ? Qt::ToolButtonTextUnderIcon
                                              : Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        // ButtonFor and ShowButtonText find the bar's command buttons by this property.
        button->setProperty("commandId", command);
        if (!textShown_) button->setMinimumSize(kButtonWidth, kButtonHeight);
        connect(button, &QToolButton::clicked, this, [this, button, command] {
            if (IsDropDown(command))
                emit DropDown(command, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            else
                emit Command(command);
        });
        addWidget(button);
    }
}

// Returns null for a command that is not on the bar. Ask with a nonzero command, because a button
// without the property reads as 0 too.
QToolButton* CustomizableToolbar::ButtonFor(int command) const {
    for (auto* button : findChildren<QToolButton*>())
        if (button->property("commandId").toInt() == command) return button;
    return nullptr;
}

void CustomizableToolbar::ShowButtonText(bool on) {
    textShown_ = on;
    // Tool tips stay on with the labels too.
    for (auto* button : findChildren<QToolButton*>()) {
        // Skips tool buttons that Rebuild did not make, such as the one Qt adds for items that do
        // not fit.
        if (button->property("commandId").isNull()) continue;
        button->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // With labels the minimum is lifted, so that the text decides the size.
        button->setMinimumSize(on ? QSize(0, 0) : QSize(kButtonWidth, kButtonHeight));
    }
    updateGeometry();
}

// Writes four bytes per entry, lowest first: 30100 is 0x7594 and becomes 94 75 00 00. A separator
// becomes four zero bytes.
std::vector<uint8_t> CustomizableToolbar::LayoutToBytes(const std::vector<int>& layout) {
    std::vector<uint8_t> bytes;
    for (int command : layout) byte_order::AppendLittle(bytes, static_cast<uint32_t>(command));
    return bytes;
}

std::optional<std::vector<int>> CustomizableToolbar::LayoutFromBytes(
    const std::vector<uint8_t>& bytes) {
    // A length such as 6 is refused as a whole, which also keeps the four-byte reads below inside
    // the data. No bytes at all are a valid, empty layout.
    if (bytes.size() % 4 != 0) return std::nullopt;
    std::vector<int> layout;
    for (std::size_t at = 0; at < bytes.size(); at += 4)
        layout.push_back(static_cast<int>(byte_order::LoadLittle32(bytes, at)));
    return layout;
}

// Call it after LoadToolBar: SetLayout compares with the full set, and without one just the
// separators would remain. A missing or refused value leaves the present buttons. The labels are
// switched off in either case, as SaveLayout does not store that state.
void CustomizableToolbar::RestoreLayout(const std::string& valueName) {
    TranslatorAssistantPrefFile prefs;
    std::vector<BYTE> stored;
    bool found = false;
    try {
        found = prefs.ReadBinary(valueName.c_str(), stored);
    } catch (const std::exception&) {
        found = false;  // no preferences yet: the default buttons stay
    }
    if (found)
        if (auto layout = LayoutFromBytes(stored)) SetLayout(*layout);
    ShowButtonText(false);
}

void CustomizableToolbar::SaveLayout(const std::string& valueName) const {
    TranslatorAssistantPrefFile prefs;
    const auto bytes = LayoutToBytes(layout_);
    prefs.WriteBinary(valueName.c_str(), static_cast<DWORD>(bytes.size()), bytes.data());
}

// Zero means not set. The context menu appears once both commands are nonzero.
void CustomizableToolbar::SetContextMenuCommands(int showText, int customize) {
    showTextCommand_ = showText;
    customizeCommand_ = customize;
}

// Returns true if the command was one of the bar's own, so the caller can handle the rest. The
// test against 0 keeps a command of 0 from matching a number that was not set.
bool CustomizableToolbar::OnCommand(int command) {
    if (command == kToggleButtonTextCommand ||
        (showTextCommand_ != 0 && command == showTextCommand_)) {
        ShowButtonText(!IsButtonTextShown());
        return true;
    }
    if (command == kCustomizeToolbarCommand ||
        (customizeCommand_ != 0 && command == customizeCommand_)) {
        Customize();
        return true;
    }
    if (command == kResetToolbarCommand) {
        ResetButtons();
        return true;
    }
    return false;
}

void CustomizableToolbar::Customize() {
    ToolbarCustomizeDialog dialog(*this, this);
    // The lists are read back after OK alone; ChosenLayout then passes through the same filter as
    // a stored layout.
    if (dialog.exec() == QDialog::Accepted) SetLayout(dialog.ChosenLayout());
    ShowButtonText(textShown_);
}

void CustomizableToolbar::contextMenuEvent(QContextMenuEvent* event) {
    if (showTextCommand_ == 0 || customizeCommand_ == 0) return;
    // These texts in every interface language.
    QMenu menu(this);
    QAction* showText = menu.addAction(QString::fromUtf8("ボタンの文字を表示する(&B)"));
    showText->setCheckable(true);
    showText->setChecked(IsButtonTextShown());
    menu.addSeparator();
    QAction* customize = menu.addAction(QString::fromUtf8("ボタンのカスタマイズ(&E)..."));
    QAction* chosen = menu.exec(event->globalPos());
    // exec returns null when the menu is dismissed, which equals neither action. The check mark is
    // just shown here; the state itself is toggled in OnCommand.
    if (chosen == showText) OnCommand(showTextCommand_);
    if (chosen == customize) OnCommand(customizeCommand_);
}

ToolbarCustomizeDialog::ToolbarCustomizeDialog(CustomizableToolbar& bar, QWidget* parent)
    : QDialog(parent),
      bar_(bar),
      available_(new QListWidget(this)),
      current_(new QListWidget(this)) {
    setWindowTitle(Localized("Customize Toolbar", "ツールバーのカスタマイズ"));
    // Column 0 holds the available buttons, 1 Add and Remove, 2 the bar's buttons, and 3 the moves
    // and Reset. The row with OK and Cancel spans the four columns.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Localized("A&vailable buttons:", "利用できるボタン(&V):"), this), 0,
                    0);
    grid->addWidget(new QLabel(Localized("&Toolbar buttons:", "ツールバーのボタン(&T):"), this), 0,
                    2);
    grid->addWidget(available_, 1, 0);
    grid->addWidget(current_, 1, 2);
    auto* middle = new QVBoxLayout;
    auto* add = new QPushButton(Localized("&Add ->", "追加(&A) ->"), this);
    auto* remove = new QPushButton(Localized("<- &Remove", "<- 削除(&R)"), this);
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    auto* side = new QVBoxLayout;
    auto* up = new QPushButton(Localized("Move &Up", "上へ移動(&U)"), this);
    auto* down = new QPushButton(Localized("Move &Down", "下へ移動(&D)"), this);
    auto* reset = new QPushButton(Localized("R&eset", "リセット(&E)"), this);
    side->addWidget(up);
    side->addWidget(down);
    side->addWidget(reset);
    side->addStretch();
    grid->addLayout(side, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(Localized("Cancel", "キャンセル"));
    grid->addWidget(buttons, 2, 0, 1, 4);
    connect(add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::Add);
    connect(remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::Remove);
    connect(up, &QPushButton::clicked, this, &ToolbarCustomizeDialog::MoveUp);
    connect(down, &QPushButton::clicked, this, &ToolbarCustomizeDialog::MoveDown);
    connect(reset, &QPushButton::clicked, this, &ToolbarCustomizeDialog::Reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Add and Remove take no item and work on the current row, which a double click has just set.
    connect(available_, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::Add);
    connect(current_, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::Remove);
    Fill(bar.Layout());
    resize(560, 360);
}

// A nonzero command has to be in the full set, because its position there is the index for the
// label. The caller must put the item into a list, which then owns it.
QListWidgetItem* ToolbarCustomizeDialog::MakeItem(int command) const {
    QString label = Localized("Separator", "区切り");
    if (command != 0) {
        const auto& full = bar_.FullButtonSet();
        const auto at = std::find(full.begin(), full.end(), command);
        label = QString::fromStdU16String(bar_.ButtonText(static_cast<int>(at - full.begin())));
        if (label.isEmpty()) label = QString::number(command);
    }
    auto* item = new QListWidgetItem(label);
    // The number travels with the item, so ChosenLayout and the buttons do not depend on the label
    // shown.
    item->setData(Qt::UserRole, command);
    return item;
}

void ToolbarCustomizeDialog::Fill(const std::vector<int>& layout) {
    available_->clear();
    current_->clear();
    // Every button of the resource, also those not on the bar.
    available_->addItem(MakeItem(0));
    // Lists the unused commands in the order of the full set, after one separator entry. With a
    // full set of 1, 0, 2, 3 and a layout of 2, 0 the left list shows the separator, 1 and 3.
    for (int command : bar_.FullButtonSet())
        if (command != 0 && std::find(layout.begin(), layout.end(), command) == layout.end())
            available_->addItem(MakeItem(command));
    for (int command : layout) current_->addItem(MakeItem(command));
}

std::vector<int> ToolbarCustomizeDialog::ChosenLayout() const {
    std::vector<int> layout;
    for (int row = 0; row < current_->count(); ++row)
        layout.push_back(current_->item(row)->data(Qt::UserRole).toInt());
    return layout;
}

void ToolbarCustomizeDialog::Add() {
    const int row = available_->currentRow();
    if (row < 0) return;
    const int command = available_->item(row)->data(Qt::UserRole).toInt();
    // The separator stays available.
    if (command != 0) delete available_->takeItem(row);
    // Inserts after the current row, or at the end if there is none. The new row becomes current,
    // so repeated adding keeps its order: from row 1 the next items go to rows 2 and 3.
    const int at = current_->currentRow() < 0 ? current_->count() : current_->currentRow() + 1;
    current_->insertItem(at, MakeItem(command));
    current_->setCurrentRow(at);
}

void ToolbarCustomizeDialog::Remove() {
    const int row = current_->currentRow();
    if (row < 0) return;
    const int command = current_->item(row)->data(Qt::UserRole).toInt();
    // takeItem hands over ownership, so the item must be deleted here, and its command has to be
    // read before that.
    delete current_->takeItem(row);
    // The command goes to the end of the list, not to its place in the full set. A separator is
    // not added back, as its entry has stayed there.
    if (command != 0) available_->addItem(MakeItem(command));
}

void ToolbarCustomizeDialog::MoveUp() {
    const int row = current_->currentRow();
    if (row <= 0) return;
    // The item is taken out before it is put back, so the target row counts without it: row 3 is
    // removed and inserted at 2.
    current_->insertItem(row - 1, current_->takeItem(row));
    current_->setCurrentRow(row - 1);
}

void ToolbarCustomizeDialog::MoveDown() {
    const int row = current_->currentRow();
    if (row < 0 || row + 1 >= current_->count()) return;
    // Once the item is out, the rows beneath move up by one, so inserting at row + 1 puts it just
    // after its former neighbour. The last row is turned away above.
    current_->insertItem(row + 1, current_->takeItem(row));
    current_->setCurrentRow(row + 1);
}

// Changes the bar itself at once and then reloads both lists from it, while the other buttons edit
// just the lists.
void ToolbarCustomizeDialog::Reset() {
    bar_.ResetButtons();
    Fill(bar_.Layout());
}

}  // namespace controls
