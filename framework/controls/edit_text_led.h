// The suite's Led edit field: short text in its own text store with its own
// undo history, refusing characters the field does not allow, naming the
// command to be undone in its Undo and Redo items, and taking its font from
// the language of its text (no larger than a given size).
#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "framework/log_font.h"
#include "framework/ui/ime_edit.h"
#include "platform/ui/led/text_store.h"
#include "platform/ui/led/undo.h"

namespace controls {

// Notification codes a control sends with its control id.
constexpr int kNotifyChange = 0x0300;  // EN_CHANGE
constexpr int kNotifySelChange = 1;    // CBN_SELCHANGE, LBN_SELCHANGE

// The standard Edit command ids: those of the plain fields and Redo.
using EditCommand = IMEModeEditWithCommands;
constexpr int kEditRedo = 0xE12C;

// The names of undoable commands in an interface language.
enum class UndoableCommand { Typing, Cut, Clear, Paste, Drag, Drop, DragAndDrop };
std::u16string UndoCommandName(UndoableCommand command, int uiLanguage);
// "&Undo Typing\tCtrl+Z" and its Spanish and Japanese forms.
QString UndoMenuItemText(const std::u16string& commandName, bool redo, int uiLanguage);

class EditText_Led : public QWidget {
    Q_OBJECT
  public:
    explicit EditText_Led(bool singleLine, QWidget* parent = nullptr);
    ~EditText_Led() override;

    virtual void SetText(const std::u16string& text);
    // [from, to); empty when to <= from.
    virtual std::u16string GetText(std::size_t from, std::size_t to) const;
    std::u16string GetText() const { return store_.GetText(); }
    virtual void SetLanguage(const std::u16string& language);
    virtual LOGFONTA GetFontForLanguage(const std::u16string& language) const;
    virtual void SetSingleLine(bool singleLine);
    void SetLanguageFromNarrow(const std::string& language);
    const std::u16string& Language() const { return fLanguage; }

    std::size_t SelectionStart() const { return selStart_; }
    std::size_t SelectionEnd() const { return selEnd_; }
    void SetSelection(std::size_t from, std::size_t to);
    // Replaces the selection as one undoable command; throws
    // InvalidCharacterEnteredException (nothing changed) for a refused
    // character.
    void ReplaceSelection(const std::u16string& text, UndoableCommand command);

    // The Edit commands; false for other ids. Refused characters show their
    // alert here.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The Undo and Redo item texts (empty for other ids).
    QString CommandText(int id) const;

    bool IsEnabledAndWritable() const { return isEnabled() && !readOnly_; }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }
    // The font new text is drawn in.
    const QFont& DefaultFont() const { return font_; }
    const LOGFONTA& DefaultLogFont() const { return logFont_; }
    void SetDefaultLogFont(const LOGFONTA& font);

    Led::ChunkedArrayTextStore& TextStore() { return store_; }
    Led::MultiLevelUndoCommandHandler& CommandHandler() { return fCommandHandler; }

    bool fSingleLine = false;
    bool fAllowNewlines = true;
    bool fAllowControlCharacters = false;
    bool fIgnoreControlKeyChars = false;
    int fMaxPointSize = 1000;

    QSize sizeHint() const override;

  signals:
    // Sent to the owner as a control sends WM_COMMAND.
    void Notify(int controlId, int code);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Typed text, after the Ctrl filter; refused characters show their alert.
    virtual void TypeText(const std::u16string& text);
    QPoint TextOrigin() const;

  private:
    class CharacterFilter;
    std::size_t OffsetAt(QPoint point) const;
    void MoveCaret(std::size_t to, bool extend);
    void DeleteTyped();
    void TextChanged();

    Led::ChunkedArrayTextStore store_;
    Led::MultiLevelUndoCommandHandler fCommandHandler{10, 100};
    std::unique_ptr<CharacterFilter> filter_;
    std::u16string fLanguage;
    QFont font_;
    LOGFONTA logFont_{};
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t anchor_ = 0;
    bool readOnly_ = false;
    // Text longer than the field scrolls so that the caret stays in view;
    // the wheel scrolls it too.
    void KeepCaretInView(const class QRect& caret, int textHeight);
    QPoint scroll_{0, 0};
    std::size_t caretShown_ = static_cast<std::size_t>(-1);
    // A press inside the selection may begin dragging it.
    std::optional<QPoint> dragFrom_;
    int controlId_ = 0;
};

// The field that also opens or closes the input method on focus: a field
// for Japanese opens it, others close it.
class EditText_Led_IME : public EditText_Led {
    Q_OBJECT
  public:
    static constexpr int kLeave = 0;
    static constexpr int kOpen = 1;
    static constexpr int kClose = 2;

    explicit EditText_Led_IME(bool singleLine, QWidget* parent = nullptr);
    virtual void SetIMEMode(int mode);
    int IMEMode() const { return fIMEMode; }
    void SetLanguage(const std::u16string& language) override;

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void ApplyIMEMode();

  private:
    int fIMEMode = kLeave;
};

// A disabled single-line field in small type for captions that may hold
// Japanese.
class EditText_Led_Caption : public EditText_Led_IME {
    Q_OBJECT
  public:
    explicit EditText_Led_Caption(QWidget* parent = nullptr);
};

}  // namespace controls
