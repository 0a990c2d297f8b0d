/*
 * Implements a text field that keeps its text in a store, draws it with a word-wrapping imager and
 * records its edits for undo. Keys, input method, clipboard and drops mostly end in
 * ReplaceSelection, which changes the store and then posts or extends an undo command. The store
 * calls the field's filter before a change, where a refused character throws, and after it, where
 * the selection is clamped and the owner notified. Handlers catch these exceptions and report
 * them. Drawing, hit testing and caret movement must lay the text out with the same font, width
 * and wrapping. Two derived fields add input method control and a disabled caption.
 */
#include "framework/controls/edit_text_led.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
#include "framework/ui/ime_edit.h"
#include "framework/ui/log_font_qfont.h"
#include "framework/ui/loop_error_alerts.h"
#include "platform/ui/input_method.h"
#include "platform/ui/text_imager.h"

namespace controls {

namespace {

struct CommandNames {
    const char16_t* english;
    const char16_t* japanese;
    const char16_t* spanish;
};

// Indexed by the numeric value of UndoableCommand without a range check, so the rows must keep the
// order of that enum and a new command needs its row here.
constexpr CommandNames kCommandNames[] = {
    {u"Typing", u"入力", u"Escritura"},
    {u"Cut", u"切り取り", u"Cortar"},
    {u"Clear", u"削除", u"Borrar"},
    {u"Paste", u"貼り付け", u"Pegar"},
    {u"Drag", u"移動", u"Arrastrar"},
    {u"Drop", u"移動", u"Soltar"},
    {u"Drag and Drop", u"移動", u"Arrastrar y soltar"},
};

constexpr int kPointsPerInch = 72;
// Left and right margin in pixels. The layout width is therefore the widget's width less 4, in
// every place that builds an imager.
constexpr int kMarginX = 2;

std::string Narrow(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

}  // namespace

// Languages other than Japanese and Spanish get the English name. The result also serves as the
// name of the undo level, which ReplaceSelection compares to recognise a run of typing.
std::u16string UndoCommandName(UndoableCommand command, int uiLanguage) {
    const auto& names = kCommandNames[static_cast<int>(command)];
    if (uiLanguage == kUILanguageJapanese) return names.japanese;
    if (uiLanguage == kUILanguageSpanish) return names.spanish;
    return names.english;
}

// The tab sets the shortcut apart in its own menu column. Redo of "Paste" in English gives "Re&do
// Paste" and Ctrl+R. In Japanese the verb follows the name, and the particle between them is
// dropped when the name is empty.
QString UndoMenuItemText(const std::u16string& commandName, bool redo, int uiLanguage) {
    const QString name = QString::fromStdU16String(commandName);
    const QString shortcut = redo ? "\tCtrl+R" : "\tCtrl+Z";
    if (uiLanguage == kUILanguageJapanese)
        return (name.isEmpty() ? QString() : name + QString::fromUtf8("を")) +
               QString::fromUtf8(redo ? "繰り返す " : "元に戻す ") + (redo ? "(&D)" : "(&U)") +
               shortcut;
    if (uiLanguage == kUILanguageSpanish)
        return QString::fromUtf8(redo ? "Re&hacer " : "&Deshacer ") + name + shortcut;
    return QString(redo ? "Re&do " : "&Undo ") + name + shortcut;
}

// Refuses, before any change of the store, the characters the field does
// not allow; also tells the field of every change.
class EditText_Led::CharacterFilter : public Led::MarkerOwner {
  public:
    explicit CharacterFilter(EditText_Led& field) : field_(field) {}
    // Throwing here stops the change while the store is still untouched, so no partial text needs
    // to be undone. Characters below 0x20, a tab among them, fall under fAllowControlCharacters;
    // line feed and carriage return are judged by fAllowNewlines alone.
    void AboutToUpdateText(const Led::UpdateInfo& update) override {
        for (char16_t c : update.textInserted) {
            const bool newline = c == u'\n' || c == u'\r';
            if (!field_.fAllowControlCharacters && c < 0x20 && !newline)
                throw InvalidCharacterEnteredException(c);
            if (!field_.fAllowNewlines && newline) throw InvalidCharacterEnteredException(c);
        }
    }
    // Whoever changed the text (typing, undo, a caller of the store), the
    // owner hears of it as of an edit control's change.
    void DidUpdateText(const Led::UpdateInfo&) noexcept override { field_.TextChanged(); }
    Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return &field_.store_; }

  private:
    EditText_Led& field_;
};

EditText_Led::EditText_Led(bool singleLine, QWidget* parent)
    : QWidget(parent), filter_(std::make_unique<CharacterFilter>(*this)) {
    // The store gets a plain pointer while filter_ keeps the ownership; the destructor takes the
    // registration back before the filter is destroyed.
    store_.AddMarkerOwner(filter_.get());
    fSingleLine = !singleLine;
    // Must be set here for a multi-line field, since SetSingleLine only ever clears this flag.
    fAllowNewlines = !singleLine;
    SetSingleLine(singleLine);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setAcceptDrops(true);
    font_ = font();
}

EditText_Led::~EditText_Led() { store_.RemoveMarkerOwner(filter_.get()); }

// Going to a single line forbids newlines for later changes but does not touch text already in the
// store. Going back to several lines leaves fAllowNewlines as it is.
void EditText_Led::SetSingleLine(bool singleLine) {
    fSingleLine = singleLine;
    if (singleLine) fAllowNewlines = false;
    update();
}

void EditText_Led::SetText(const std::u16string& text) {
    // May throw for a refused character, in which case the old text, selection and undo history
    // all remain.
    store_.Replace(0, store_.GetLength(), text);
    // The recorded commands hold offsets into the text just replaced, so undoing them now would
    // edit the wrong places.
    fCommandHandler.DiscardAllCommands();
    selStart_ = selEnd_ = anchor_ = 0;
    update();
}

std::u16string EditText_Led::GetText(std::size_t from, std::size_t to) const {
    return to <= from ? std::u16string() : store_.GetText(from, to);
}

// Takes the preferred font, limits its size to fMaxPointSize and clears the remaining details. The
// negative lfHeight means character height in pixels: 9 points at 96 dpi give 9 * 96 / 72 = 12,
// stored as -12.
LOGFONTA EditText_Led::GetFontForLanguage(const std::u16string& language) const {
    LOGFONTA font = GetPreferredLogFontFor(language);
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    int size = LogFontPointSize(font, dpi);
    // Height 0 names no size in a LOGFONT, so the largest allowed size is used.
    if (font.lfHeight == 0) size = fMaxPointSize;
    size = std::min(size, fMaxPointSize);
    font.lfWidth = font.lfEscapement = font.lfOrientation = 0;
    font.lfOutPrecision = font.lfClipPrecision = font.lfQuality = font.lfPitchAndFamily = 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfHeight =
        -static_cast<int32_t>(std::lround(static_cast<double>(size) * dpi / kPointsPerInch));
    return font;
}

// Keeps the font in both forms: logFont_ as given, font_ for layout and drawing. The size hint is
// computed from font_, hence updateGeometry.
void EditText_Led::SetDefaultLogFont(const LOGFONTA& font) {
    logFont_ = font;
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    font_ = QFontFromLogFont(font, Narrow(fLanguage), dpi);
    updateGeometry();
    update();
}

void EditText_Led::SetLanguage(const std::u16string& language) {
    fLanguage = language;
    SetDefaultLogFont(GetFontForLanguage(language));
}

void EditText_Led::SetLanguageFromNarrow(const std::string& language) {
    SetLanguage(QString::fromStdString(language).toStdU16String());
}

// Accepts the ends in either order and cuts them to the text: 8 and 3 in a text of 5 characters
// select 3 to 5, with the anchor at 3.
void EditText_Led::SetSelection(std::size_t from, std::size_t to) {
    const std::size_t length = store_.GetLength();
    selStart_ = std::min({from, to, length});
    selEnd_ = std::min(std::max(from, to), length);
    anchor_ = selStart_;
    update();
}

void EditText_Led::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    update();
}

void EditText_Led::ReplaceSelection(const std::u16string& text, UndoableCommand command) {
    // Position and old text are saved first, because the store's change notification runs
    // TextChanged, which may move the selection before the undo command is built.
    const std::size_t at = selStart_;
    const std::u16string old = store_.GetText(selStart_, selEnd_);
    // A throw leaves here before anything is posted, so the history never holds an edit that did
    // not happen.
    store_.Replace(selStart_, selEnd_, text);  // throws for a refused character
    const std::u16string name = UndoCommandName(command, UILanguageState::GetLanguage());
    auto* last = dynamic_cast<Led::ReplaceTextCommand*>(fCommandHandler.LastCommandOfOpenLevel());
    const std::u16string* level = fCommandHandler.OpenLevelName();
    // A run of typing (deletions too) is one level until the caret is moved
    // or another command comes; characters typed in a row are one command.
    const bool sameRun = command == UndoableCommand::Typing && level && *level == name;
    // Extend is tried only within a typing run. If it declines, the edit becomes a new command,
    // still in the same level when the run goes on, so one undo takes back the whole run.
    if (!(sameRun && last && last->Extend(at, old, text))) {
        if (!sameRun) fCommandHandler.BreakInGroupedCommands(name);
        fCommandHandler.Post(std::make_unique<Led::ReplaceTextCommand>(store_, at, old, text));
    }
    // A cut, paste, clear or drop closes its level at once, so typing that follows cannot join it.
    if (command != UndoableCommand::Typing) fCommandHandler.BreakInGroupedCommands(u"");
    // The caret lands behind the new text: replacing 2 to 5 with two characters puts it at 4.
    selStart_ = selEnd_ = anchor_ = at + text.size();
    update();
}

// Runs inside the store's change, before ReplaceSelection has posted its command, so a receiver of
// Notify sees the new text but not yet the new undo step. It is called from a noexcept method: an
// exception escaping from a directly connected slot would end the program.
void EditText_Led::TextChanged() {
    selStart_ = std::min(selStart_, store_.GetLength());
    selEnd_ = std::min(selEnd_, store_.GetLength());
    anchor_ = std::min(anchor_, store_.GetLength());
    update();
    emit Notify(controlId_, kNotifyChange);
}

// Copy needs only a selection and so works in a read-only field; the commands that change text
// also need the field to be writable. Select All is off for an empty text and when everything is
// selected already.
bool EditText_Led::IsCommandEnabled(int id) const {
    const bool selection = selEnd_ > selStart_;
    switch (id) {
        case EditCommand::kCut:
        case EditCommand::kClear:
            return IsEnabledAndWritable() && selection;
        case EditCommand::kCopy:
            return selection;
        case EditCommand::kPaste: {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return IsEnabledAndWritable() && data != nullptr && data->hasText();
        }
        case EditCommand::kSelectAll:
            return store_.GetLength() > 0 && !(selStart_ == 0 && selEnd_ == store_.GetLength());
        case EditCommand::kUndo:
            return IsEnabledAndWritable() && fCommandHandler.CanUndo();
        case kEditRedo:
            return IsEnabledAndWritable() && fCommandHandler.CanRedo();
        default:
            return false;
    }
}

// Only undo and redo have texts that change with the history; other ids give a null string.
QString EditText_Led::CommandText(int id) const {
    const int language = UILanguageState::GetLanguage();
    if (id == EditCommand::kUndo)
        return UndoMenuItemText(fCommandHandler.GetUndoCmdName(), false, language);
    if (id == kEditRedo) return UndoMenuItemText(fCommandHandler.GetRedoCmdName(), true, language);
    return {};
}

// Returns true for every id it knows, even when the command is disabled or fails, and false only
// for foreign ids. Exceptions, such as a paste with a refused character, are reported here and do
// not reach the caller.
bool EditText_Led::OnCommand(int id) {
    try {
        switch (id) {
            case EditCommand::kCut:
                if (!IsCommandEnabled(EditCommand::kCut)) return true;
                // The clipboard is filled before the text is removed, since ReplaceSelection
                // empties the selection it is read from.
                QGuiApplication::clipboard()->setText(
                    QString::fromStdU16String(GetText(selStart_, selEnd_)));
                ReplaceSelection(u"", UndoableCommand::Cut);
                return true;
            case EditCommand::kCopy:
                if (selEnd_ > selStart_)
                    QGuiApplication::clipboard()->setText(
                        QString::fromStdU16String(GetText(selStart_, selEnd_)));
                return true;
            case EditCommand::kPaste:
                if (IsEnabledAndWritable())
                    ReplaceSelection(QGuiApplication::clipboard()->text().toStdU16String(),
                                     UndoableCommand::Paste);
                return true;
            case EditCommand::kClear:
                if (IsCommandEnabled(EditCommand::kClear))
                    ReplaceSelection(u"", UndoableCommand::Clear);
                return true;
            case EditCommand::kSelectAll:
                SetSelection(0, store_.GetLength());
                return true;
            case EditCommand::kUndo:
            case kEditRedo:
                if (!IsEnabledAndWritable()) return true;
                if (id == EditCommand::kUndo)
                    fCommandHandler.DoUndo();
                else
                    fCommandHandler.DoRedo();
                // Undo and redo may change text anywhere, so the old selection is given up and the
                // caret goes to the end.
                selStart_ = selEnd_ = anchor_ = store_.GetLength();
                update();
                return true;
            default:
                return false;
        }
    } catch (...) {
        ReportLoopException(std::current_exception());
        return true;
    }
}

// Shared by typed keys, Enter and input method commits. Empty text returns early, as it would
// otherwise delete the selection.
void EditText_Led::TypeText(const std::u16string& text) {
    if (!IsEnabledAndWritable() || text.empty()) return;
    try {
        ReplaceSelection(text, UndoableCommand::Typing);
    } catch (...) {
        ReportLoopException(std::current_exception());
    }
}

// Recorded as Typing, so deletions with Backspace and Delete belong to the same undo level as the
// letters around them. Callers check that the field is writable and widen an empty selection by
// one character first.
void EditText_Led::DeleteTyped() {
    if (selEnd_ == selStart_) return;
    try {
        ReplaceSelection(u"", UndoableCommand::Typing);
    } catch (...) {
        ReportLoopException(std::current_exception());
    }
}

// Maps text coordinates to widget coordinates, scrolling included; OffsetAt subtracts the same
// point to go back. A 16 pixel line in a 30 pixel field starts at (30 - 16) / 2 = 7, and a field
// lower than the line shows the line's top.
QPoint EditText_Led::TextOrigin() const {
    if (!fSingleLine) return QPoint(kMarginX, 1) - scroll_;
    // A single line is centred in a low field.
    const int lineHeight = QFontMetrics(font_).height();
    return QPoint(kMarginX, std::max(0, (height() - lineHeight) / 2)) - scroll_;
}

// Expects the caret in text coordinates, before scrolling, and changes only scroll_. A single line
// moves sideways, wrapped text up and down.
void EditText_Led::KeepCaretInView(const QRect& caret, int textHeight) {
    if (fSingleLine) {
        const int room = std::max(1, width() - 2 * kMarginX);
        // Scrolls a quarter of the width further than needed, so the next keys do not scroll
        // again. With room 100 and the caret at 150, scroll becomes 150 - 100 + 25 = 75 and the
        // caret shows at 75.
        if (caret.x() - scroll_.x() > room) scroll_.setX(caret.x() - room + room / 4);
        if (caret.x() - scroll_.x() < 0) scroll_.setX(std::max(0, caret.x() - room / 4));
        scroll_.setY(0);
        return;
    }
    const int room = std::max(1, height() - 2);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A caret from 120 to 135
    // with room 100 gives scroll 136 - 100 = 36.
    if (caret.bottom() + 1 - scroll_.y() > room) scroll_.setY(caret.bottom() + 1 - room);
    if (caret.top() - scroll_.y() < 0) scroll_.setY(caret.top());
    // Brings the view back when the text has become shorter, so no blank space stays below its
    // end.
    scroll_.setY(std::clamp(scroll_.y(), 0, std::max(0, textHeight - room)));
    scroll_.setX(0);
}

// Scrolls the view without moving the caret. The position lasts because paintEvent brings the
// caret into view only after selEnd_ has changed.
void EditText_Led::wheelEvent(QWheelEvent* event) {
    if (fSingleLine) return QWidget::wheelEvent(event);
    const QString text = QString::fromStdU16String(store_.GetText());
    const ui::WordWrappedImager imager(text, font_, width() - 2 * kMarginX, true);
    // A wheel notch is 120 units and moves three lines; a positive delta scrolls towards the
    // start.
    const int lines = event->angleDelta().y() / 120 * 3;
    const int most = std::max(0, imager.Height() - (height() - 2));
    scroll_.setY(std::clamp(scroll_.y() - lines * imager.LineHeight(), 0, most));
    update();
}

// The imager must be built as in paintEvent, or clicks would hit other characters than those
// drawn. Negative results become 0.
std::size_t EditText_Led::OffsetAt(QPoint point) const {
    const QString text = QString::fromStdU16String(store_.GetText());
    ui::WordWrappedImager imager(text, font_, width() - 2 * kMarginX, !fSingleLine);
    return static_cast<std::size_t>(std::max(0, imager.OffsetAt(point - TextOrigin())));
}

// Every caret movement ends the run of typing, so later typing is a separate undo step. The anchor
// stays put while extending: with the anchor at 5, moving to 2 selects 2 to 5. Positions past the
// end are cut to the length.
void EditText_Led::MoveCaret(std::size_t to, bool extend) {
    fCommandHandler.BreakInGroupedCommands(u"");
    to = std::min(to, store_.GetLength());
    if (!extend) anchor_ = to;
    selStart_ = std::min(anchor_, to);
    selEnd_ = std::max(anchor_, to);
    update();
}

void EditText_Led::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? palette().base() : palette().window());
    painter.setPen(isEnabled() ? palette().color(QPalette::Text)
                               : palette().color(QPalette::Disabled, QPalette::Text));
    const QString text = QString::fromStdU16String(store_.GetText());
    ui::WordWrappedImager imager(text, font_, width() - 2 * kMarginX, !fSingleLine);
    // Scrolling is settled here, where the layout is at hand, and before TextOrigin is used for
    // drawing. Doing it at every paint would undo scrolling by the wheel.
    if (selEnd_ != caretShown_) {
        caretShown_ = selEnd_;
        KeepCaretInView(imager.CaretRect(static_cast<int>(selEnd_)), imager.Height());
    }
    const bool focused = hasFocus();
    // Without focus an empty range is passed, so the selection is kept but not highlighted.
    imager.Draw(painter, TextOrigin(), focused ? static_cast<int>(selStart_) : 0,
                focused ? static_cast<int>(selEnd_) : 0);
    if (focused && selStart_ == selEnd_ && IsEnabledAndWritable())
        painter.fillRect(imager.CaretRect(static_cast<int>(selEnd_)).translated(TextOrigin()),
                         palette().color(QPalette::Text));
}

void EditText_Led::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The caret is the end of the selection opposite the anchor: for 2 to 5 with the anchor at 5
    // it is 2, with the anchor at 2 it is 5.
    const std::size_t caret = anchor_ == selStart_ ? selEnd_ : selStart_;
    if (ctrl) {
        const std::pair<int, int> shortcuts[] = {{Qt::Key_A, EditCommand::kSelectAll},
                                                 {Qt::Key_C, EditCommand::kCopy},
                                                 {Qt::Key_X, EditCommand::kCut},
                                                 {Qt::Key_V, EditCommand::kPaste},
                                                 {Qt::Key_Z, EditCommand::kUndo},
                                                 {Qt::Key_R, kEditRedo},
                                                 {Qt::Key_Y, kEditRedo}};
        for (auto [key, command] : shortcuts)
            if (event->key() == key) {
                OnCommand(command);
                return;
            }
    }
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCaret(caret > 0 ? caret - 1 : 0, shift);
            return;
        case Qt::Key_Right:
            MoveCaret(caret + 1, shift);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (fSingleLine) return;
            const QString text = QString::fromStdU16String(store_.GetText());
            ui::WordWrappedImager imager(text, font_, width() - 2 * kMarginX, true);
            const QRect at = imager.CaretRect(static_cast<int>(caret));
            const int step =
                event->key() == Qt::Key_Up ? -imager.LineHeight() : imager.LineHeight();
            // On the first line there is no line above, so Up leaves the caret and selection
            // alone.
            if (at.center().y() + step < 0) return;
            // Aims one line height above or below the middle of the caret and lets the layout find
            // the nearest text there.
            MoveCaret(static_cast<std::size_t>(imager.OffsetAt(at.center() + QPoint(0, step))),
                      shift);
            return;
        }
        case Qt::Key_Home:
            MoveCaret(0, shift);
            return;
        case Qt::Key_End:
            MoveCaret(store_.GetLength(), shift);
            return;
        case Qt::Key_Backspace:
            if (!IsEnabledAndWritable()) return;
            // With nothing selected, the character before the caret is selected and then deleted.
            // At the start of the text the selection stays empty and DeleteTyped does nothing.
            if (selStart_ == selEnd_ && selStart_ > 0) selStart_ -= 1;
            DeleteTyped();
            return;
        case Qt::Key_Delete:
            if (!IsEnabledAndWritable()) return;
            if (selStart_ == selEnd_ && selEnd_ < store_.GetLength()) selEnd_ += 1;
            DeleteTyped();
            return;
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore();  // the dialog's
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (fSingleLine) {
                // Ignoring the event passes Enter to the parent, where a dialog can use it for its
                // default button.
                event->ignore();
                return;
            }
            TypeText(u"\n");
            return;
        default:
            break;
    }
    // Ctrl with a letter may deliver a control character as text. When this flag is off it goes on
    // to TypeText, where the filter refuses it unless control characters are allowed.
    if (ctrl && fIgnoreControlKeyChars) return;
    const QString typed = event->text();
    if (typed.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    TypeText(typed.toStdU16String());
}

// Only committed text enters the store; text still being composed is not inserted.
void EditText_Led::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) TypeText(event->commitString().toStdU16String());
    event->accept();
}

QVariant EditText_Led::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        // Given in widget coordinates with scrolling included, so the input method can place its
        // window at the caret as drawn.
        case Qt::ImCursorRectangle: {
            const QString text = QString::fromStdU16String(store_.GetText());
            ui::WordWrappedImager imager(text, font_, width() - 2 * kMarginX, !fSingleLine);
            return imager.CaretRect(static_cast<int>(selEnd_)).translated(TextOrigin());
        }
        case Qt::ImFont:
            return font_;
        case Qt::ImCursorPosition:
            return static_cast<int>(selEnd_);
        case Qt::ImSurroundingText:
            return QString::fromStdU16String(store_.GetText());
        case Qt::ImEnabled:
            return IsEnabledAndWritable();
        default:
            return QWidget::inputMethodQuery(query);
    }
}

void EditText_Led::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const std::size_t at = OffsetAt(event->position().toPoint());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A press inside the selection may begin a drag, so the selection is kept for now and only the
    // point remembered. mouseMoveEvent turns it into a drag; mouseReleaseEvent treats it as a
    // plain click. The end offset counts as outside.
    if (!shift && selEnd_ > selStart_ && at >= selStart_ && at < selEnd_) {
        dragFrom_ = event->position().toPoint();
        return;
    }
    MoveCaret(at, shift);
}

void EditText_Led::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    if (!dragFrom_) {
        // Without a pending drag the pointer extends the selection from the anchor set by the
        // press.
        MoveCaret(OffsetAt(at), true);
        return;
    }
    if ((at - *dragFrom_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before exec, which runs its own event loop, so no later release is taken for a click
    // into the selection.
    dragFrom_.reset();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(GetText(selStart_, selEnd_)));
    drag->setMimeData(data);
    // A read-only field offers copying only, so no target can ask for its text to be removed.
    const Qt::DropAction done = drag->exec(
        IsEnabledAndWritable() ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction, Qt::MoveAction);
    // A move into another window takes the text away from here.
    if (done == Qt::MoveAction && drag->target() != this && IsEnabledAndWritable()) {
        try {
            ReplaceSelection(u"", UndoableCommand::Drag);
        } catch (...) {
            ReportLoopException(std::current_exception());
        }
    }
}

void EditText_Led::mouseReleaseEvent(QMouseEvent* event) {
    // The press never became a drag, so it now sets the caret as an ordinary click would.
    if (dragFrom_) MoveCaret(OffsetAt(event->position().toPoint()), false);
    dragFrom_.reset();
}

void EditText_Led::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The word under the pointer.
    const QString text = QString::fromStdU16String(store_.GetText());
    const auto at = static_cast<qsizetype>(OffsetAt(event->position().toPoint()));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(at);
    // In "one two" a double click at offset 5 steps back to 4 and then on to 7, selecting "two".
    // At the very end of the text there is no next boundary, the result is -1 and the selection
    // stays.
    const qsizetype start = words.isAtBoundary() ? at : words.toPreviousBoundary();
    words.setPosition(start);
    const qsizetype end = words.toNextBoundary();
    if (start < 0 || end < 0) return;
    SetSelection(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
}

// Qt sends the later move and drop events only to a widget that has accepted the entering drag.
void EditText_Led::dragEnterEvent(QDragEnterEvent* event) {
    if (IsEnabledAndWritable() && event->mimeData()->hasText()) event->acceptProposedAction();
}

void EditText_Led::dragMoveEvent(QDragMoveEvent* event) {
    if (IsEnabledAndWritable() && event->mimeData()->hasText()) event->acceptProposedAction();
}

void EditText_Led::dropEvent(QDropEvent* event) {
    if (!IsEnabledAndWritable() || !event->mimeData()->hasText()) return;
    const std::u16string text = event->mimeData()->text().toStdU16String();
    std::size_t at = OffsetAt(event->position().toPoint());
    try {
        if (event->source() == this && event->dropAction() == Qt::MoveAction) {
            // Dropping within the selection or at either edge would change nothing, so neither
            // text nor history is touched.
            if (at >= selStart_ && at <= selEnd_) return;  // onto itself
            // One level: the text leaves its place and arrives at the drop.
            const std::size_t from = selStart_;
            const std::u16string moved = GetText(selStart_, selEnd_);
            fCommandHandler.BreakInGroupedCommands(
                UndoCommandName(UndoableCommand::DragAndDrop, UILanguageState::GetLanguage()));
            store_.Replace(from, from + moved.size(), u"");
            fCommandHandler.Post(
                std::make_unique<Led::ReplaceTextCommand>(store_, from, moved, u""));
            // The offset was measured before the removal. Moving "bc" in "abcdef" from 1 to offset
            // 5 leaves "adef", so the insertion point becomes 5 - 2 = 3 and the result is
            // "adebcf".
            if (at > from) at -= moved.size();
            store_.Replace(at, at, moved);
            fCommandHandler.Post(std::make_unique<Led::ReplaceTextCommand>(store_, at, u"", moved));
            fCommandHandler.BreakInGroupedCommands(u"");
            SetSelection(at, at + moved.size());
        } else {
            // The selection is collapsed to the drop point first, so the dropped text is inserted
            // and replaces nothing. Copies dragged within this field also take this path.
            SetSelection(at, at);
            ReplaceSelection(text, UndoableCommand::Drop);
        }
        event->acceptProposedAction();
    } catch (...) {
        ReportLoopException(std::current_exception());
    }
}

// Selection and caret are drawn only with focus, so gaining or losing it needs a repaint.
void EditText_Led::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void EditText_Led::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void EditText_Led::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

// Room for about 20 average characters and one line with 6 extra pixels, also for multi-line
// fields.
QSize EditText_Led::sizeHint() const {
    const QFontMetrics metrics(font_);
    return {20 * metrics.averageCharWidth(), metrics.height() + 6};
}

EditText_Led_IME::EditText_Led_IME(bool singleLine, QWidget* parent)
    : EditText_Led(singleLine, parent) {}

// The mode is always remembered but applied at once only with focus; otherwise focusInEvent
// applies it later, so a field does not disturb the input method of the one in use.
void EditText_Led_IME::SetIMEMode(int mode) {
    fIMEMode = mode;
    if (hasFocus()) ApplyIMEMode();
}

void EditText_Led_IME::SetLanguage(const std::u16string& language) {
    EditText_Led::SetLanguage(language);
    // The input method's composition window takes the field's font.
    setFont(DefaultFont());
    // Replaces any mode set earlier, so a caller wanting another one must call SetIMEMode after
    // SetLanguage.
    SetIMEMode(language == u"Japanese" ? kOpen : kClose);
}

void EditText_Led_IME::focusInEvent(QFocusEvent* event) {
    EditText_Led::focusInEvent(event);
    ApplyIMEMode();
}

// A field that cannot be written to closes the input method whatever its mode. For a writable one,
// a mode that is neither kOpen nor kClose leaves the current state alone.
void EditText_Led_IME::ApplyIMEMode() {
    if (!IsEnabledAndWritable()) {
        GetIMEControl().CloseIME(this);
        return;
    }
    if (fIMEMode == kOpen) GetIMEControl().OpenIME(this);
    if (fIMEMode == kClose) GetIMEControl().CloseIME(this);
}

EditText_Led_Caption::EditText_Led_Caption(QWidget* parent) : EditText_Led_IME(true, parent) {
    // Limits the fonts chosen by later SetLanguage calls; it does not change a font already set.
    fMaxPointSize = 9;
    setEnabled(false);
}

}  // namespace controls
