// The editable text view every document presentation builds on: word-wrapped text of one of
// the document's text stores, with the Edit commands, typing held while the document asks the
// user a question, edits repeated when the sentences changed under them, and a paste and drop
// filter that never inserts files.
//
// Contract:
// - The view edits a store it does not own, with that store's undo handler; the store's
//   owners (the sentence database) may refuse a change by throwing from their hooks.
// - A refused typed character or paste is reported by the editor's failure table and leaves
//   the text as it was; SentencesChangedException and InsertAtEndMovedToStartException repeat
//   the edit once.
// - Live views are kept in one process-wide list, in construction order.
#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QTextLayout>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/led/text_store.h"
#include "platform/ui/led/undo.h"

class QMimeData;
class QPainter;
namespace ui {
class WordWrappedImager;
}

// Command ids of the views' Edit commands.
namespace edit_command {
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kSelectAll = 57642;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kClear = 57632;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kFind = 6001;
inline constexpr int kFindAgain = 6002;
inline constexpr int kEnterFindString = 6003;
inline constexpr int kReplace = 6004;
}  // namespace edit_command

// The text a paste or drop inserts: Unicode text when the package has it, else its ANSI text
// (kAnsiTextFlavor, in the ANSI code page); cut at the first zero character, line ends made
// line feeds. Nothing for a package of files.
class TAFlavorPackageInternalizer {
  public:
    static constexpr char kAnsiTextFlavor[] = "text/plain;charset=ansi";
    explicit TAFlavorPackageInternalizer(Led::ChunkedArrayTextStore& store) : store_(store) {}
    std::optional<std::u16string> TextOf(const QMimeData& package) const;
    // A package of files is never inserted into a document.
    static bool InternalizeFileFlavor(const QMimeData&) { return false; }
    Led::ChunkedArrayTextStore& Store() const { return store_; }

  private:
    Led::ChunkedArrayTextStore& store_;
};

// Smart cut and paste, for text whose words are separated by blanks: cutting whole words takes
// one blank beside them along (the one after, or before them when punctuation or the end
// follows), and pasting a word against another word puts a blank between them. Japanese text
// is left as it is.
std::pair<std::size_t, std::size_t> SmartCutRange(const std::u16string& text, std::size_t from,
                                                  std::size_t to);
std::u16string SmartPasteText(const std::u16string& text, std::size_t from, std::size_t to,
                              std::u16string inserted);

// "&Undo <name>\tCtrl+Z", or "<name>を元に戻す(&U)\tCtrl+Z" in Japanese; redo alike.
QString UndoRedoMenuText(const std::u16string& commandName, bool redo);

class TAStyledWordWrappedInteractor : public QAbstractScrollArea {
    Q_OBJECT
  public:
    TAStyledWordWrappedInteractor(Led::ChunkedArrayTextStore& store,
                                  Led::MultiLevelUndoCommandHandler& undo,
                                  QWidget* parent = nullptr);
    ~TAStyledWordWrappedInteractor() override;

    static const std::vector<TAStyledWordWrappedInteractor*>& LiveViews();
    // Tick count of the last typed character; the scans wait 500 ms after it.
    static std::uint32_t LastTypingTickCount();

    Led::ChunkedArrayTextStore& TextStore() const { return store_; }
    Led::MultiLevelUndoCommandHandler& CommandHandler() const { return undo_; }

    std::size_t SelectionStart() const { return selStart_; }
    std::size_t SelectionEnd() const { return selEnd_; }
    void SetSelection(std::size_t from, std::size_t to);
    void ScrollToSelection();
    // The text offset at a viewport point, and the viewport rectangle around [from, to).
    std::size_t OffsetAt(QPoint viewportPoint) const;
    QRect RangeRect(std::size_t from, std::size_t to) const;
    // The selected text; with wordAtStart the whole word at the selection start when there is
    // one; empty for an empty range.
    std::u16string GetSelectedTextOrWord(bool wordAtStart) const;
    // Replaces the selection as one undoable command named by the editing kit's names and
    // selects nothing after it. Exceptions of the store's owners pass on.
    void InteractiveReplaceSelection(const std::u16string& text, const std::u16string& command);

    // The same, repeated once when the sentences changed under it; a refusal is reported and
    // gives false.
    bool ReplaceSelection(const std::u16string& text, const std::u16string& command);

    // The typed-character handler (a WM_CHAR).
    void OnTypedChar(char16_t character);
    // The paste and drop entry point; false when nothing was inserted.
    bool InternalizePackage(const QMimeData& package);

    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Undo and Redo item texts; empty for other ids.
    QString CommandText(int id) const;

    bool allowDragAndDropOfText = true;
    bool smartCutAndPaste = true;
    bool readOnly = false;
    // Sentence separators drawn as a sign with room of its own (the raw views) rather than
    // taking no room.
    bool showSeparatorSigns = false;
    // Set while the pointer is captured (a selection being dragged out).
    bool mouseCaptured = false;
    bool IsBuffering() const { return buffering_; }
    std::size_t BufferedCount() const { return buffer_.size(); }

    // Formats drawn over the text, in store offsets (the views' highlights); none: none.
    std::function<QList<QTextLayout::FormatRange>()> highlightFormats;
    // Print and find commands reach the view's owner through these (none: ignored).
    std::function<void(int command)> printCommand;
    std::function<void(int command)> findCommand;

    friend void SuspendTypingInAllViews();
    friend void ResumeTypingInAllViews();
    friend void ReplayTypingInAllViews();

  signals:
    void SelectionChanged();
    // A right click: the owner shows its context menu at this global position.
    void ContextMenuRequested(QPoint globalPosition);

  protected:
    // Tab goes here, not into the text.
    virtual void OnTabKey() {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void TypeWithRetry(const std::u16string& text);
    // With smart cut and paste, the selection grows by the blank a cut takes along.
    void SelectForSmartCut();
    QString DisplayText() const;
    void DrawSeparatorSigns(QPainter& painter, const ui::WordWrappedImager& imager,
                            QPoint origin) const;
    void UpdateScrollRange();
    void MoveCaret(std::size_t to, bool extend);
    void Changed();

    Led::ChunkedArrayTextStore& store_;
    Led::MultiLevelUndoCommandHandler& undo_;
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t anchor_ = 0;
    bool dragCandidate_ = false;
    QPoint pressedAt_;
    bool buffering_ = false;
    std::vector<char16_t> buffer_;
};

// Reads "AllowSmartCutAndPaste" and "AllowDragAndDropOfText" (both on when absent).
void LoadViewEditingPrefs(TAStyledWordWrappedInteractor& view);
// Around the sentence database's question: hold typed characters in every live view, end
// holding (dropping what is held), and post the held characters again in typed order.
void SuspendTypingInAllViews();
void ResumeTypingInAllViews();
void ReplayTypingInAllViews();
