/*
 * Turns keys, input-method text, pastes, drops and Edit commands into undoable replacements in a
 * text store, and paints that text word-wrapped. Typed characters come through OnTypedChar, pastes
 * and drops through InternalizePackage; both end in ReplaceSelection, which retries or reports,
 * and InteractiveReplaceSelection, which changes the store and posts the undo command. The
 * selection is kept as selStart_ <= selEnd_, with anchor_ marking the end that stays put while it
 * is extended. No layout is cached: measuring and painting each build an imager from DisplayText
 * with the same font and width, so their offsets agree. Held typing survives only if
 * ReplayTypingInAllViews runs before ResumeTypingInAllViews.
 */
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <algorithm>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/ui/text_imager.h"
#include "platform/win32/sync.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/ui/editor_failure_report.h"
#include "translation-editor/ui/highlight_markers.h"
#include "translation-editor/ui/sentinal_eos_marker.h"

namespace {

// Blank pixels on each side of the text. Wrap width, scroll range and the conversions between
// viewport and text coordinates must all use it, or clicks and caret drift apart.
constexpr int kMargin = 4;

// A function-local static, so the list exists by the time the first view registers. It has no
// lock: use it on the GUI thread, as the widgets themselves.
std::vector<TAStyledWordWrappedInteractor*>& Views() {
    static std::vector<TAStyledWordWrappedInteractor*> views;
    return views;
}

// Shared by all views and atomic, so another thread may read it. It is 0 until the first typed
// character; GetTickCount wraps after about 49.7 days, so take differences in unsigned arithmetic.
std::atomic<std::uint32_t> lastTypingTick{0};

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

// The editing kit's command names in the interface language.
std::u16string CommandName(const char16_t* english, const char16_t* japanese) {
    // The result is also compared, not just shown: InteractiveReplaceSelection recognises typing
    // by this very name, so each caller must get it from here.
    return Japanese() ? japanese : english;
}

// A pair of carriage return and line feed becomes one line feed, a lone carriage return also one:
// "a\r\nb\rc" gives "a\nb\nc". Line feeds already there pass through.
std::u16string NormalizeLineEnds(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One local file among the URLs is enough. Web addresses do not count, so a link dragged from a
// browser can still be inserted as text.
bool HasFiles(const QMimeData& package) {
    if (!package.hasUrls()) return false;
    const QList<QUrl> urls = package.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// A letter or digit of a script that separates its words with spaces (not the ideographs, kana
// and full-width forms of Japanese text).
bool IsSpacedWordChar(char16_t c) { return c < 0x2E80 && QChar(c).isLetterOrNumber(); }

}  // namespace

// Cutting "two" from "one two three" turns [4, 7) into [4, 8) and leaves "one three". In "one
// two." no blank follows, so [4, 7) becomes [3, 7) and leaves "one.". An empty or out-of-range
// selection comes back unchanged.
std::pair<std::size_t, std::size_t> SmartCutRange(const std::u16string& text, std::size_t from,
                                                  std::size_t to) {
    if (to <= from || to > text.size()) return {from, to};
    // Only whole words lose a blank beside them.
    if (!IsSpacedWordChar(text[from]) && !IsSpacedWordChar(text[to - 1])) return {from, to};
    // A selection that already has a blank at either end takes no second one along.
    if (text[from] == u' ' || text[to - 1] == u' ') return {from, to};
    // A word character just outside either end means the selection splits a word, and then the
    // blanks around it still separate what remains.
    if (from > 0 && IsSpacedWordChar(text[from - 1])) return {from, to};
    if (to < text.size() && IsSpacedWordChar(text[to])) return {from, to};
    // The following blank goes only when a blank or the start of the text comes before, so that
    // one separator is left between the neighbours. At the start, cutting "one" from "one two"
    // takes [0, 4) and leaves "two".
    if (to < text.size() && text[to] == u' ' && (from == 0 || text[from - 1] == u' '))
        return {from, to + 1};
    if (from > 0 && text[from - 1] == u' ') return {from - 1, to};
    return {from, to};
}

// Looks at the characters just outside [from, to), which survive the replacement. Pasting "new" at
// 3 in "one two" inserts " new", at 4 it inserts "new "; both give "one new two". Inside a word
// both blanks are added: "x" at 1 in "ab" gives "a x b".
std::u16string SmartPasteText(const std::u16string& text, std::size_t from, std::size_t to,
                              std::u16string inserted) {
    // front() and back() below need at least one character.
    if (inserted.empty()) return inserted;
    const bool wordBefore = from > 0 && from <= text.size() && IsSpacedWordChar(text[from - 1]);
    const bool wordAfter = to < text.size() && IsSpacedWordChar(text[to]);
    if (wordAfter && IsSpacedWordChar(inserted.back())) inserted.push_back(u' ');
    if (wordBefore && IsSpacedWordChar(inserted.front())) inserted.insert(inserted.begin(), u' ');
    return inserted;
}

// An empty text and no text differ: a package with an empty string gives an empty result, which
// InternalizePackage still uses to replace the selection, while nullopt leaves the document alone.
std::optional<std::u16string> TAFlavorPackageInternalizer::TextOf(const QMimeData& package) const {
    if (HasFiles(package) && !InternalizeFileFlavor(package)) return std::nullopt;
    std::u16string text;
    if (package.hasText()) {
        text = package.text().toStdU16String();
    } else if (package.hasFormat(kAnsiTextFlavor)) {
        const QByteArray bytes = package.data(kAnsiTextFlavor);
        AnsiStringToWString(text, std::string_view(bytes.constData(), bytes.size()));
    } else {
        return std::nullopt;
    }
    // The zero character is the sentence separator inside the store, so one coming in with pasted
    // text would be taken for a sentence boundary.
    if (const std::size_t zero = text.find(u'\0'); zero != std::u16string::npos) text.resize(zero);
    return NormalizeLineEnds(text);
}

// Qt shows what follows the tab as the item's shortcut; the keys themselves are handled in
// keyPressEvent, so the two must be changed together. In Japanese an empty name also drops the
// particle after it.
QString UndoRedoMenuText(const std::u16string& commandName, bool redo) {
    const QString name = QString::fromStdU16String(commandName);
    const QString shortcut = redo ? QStringLiteral("\tCtrl+R") : QStringLiteral("\tCtrl+Z");
    if (Japanese())
        return (name.isEmpty() ? QString() : name + QStringLiteral("を")) +
               (redo ? QStringLiteral("繰り返す(&D)") : QStringLiteral("元に戻す(&U)")) + shortcut;
    return (redo ? QStringLiteral("Re&do ") : QStringLiteral("&Undo ")) + name + shortcut;
}

TAStyledWordWrappedInteractor::TAStyledWordWrappedInteractor(
    Led::ChunkedArrayTextStore& store, Led::MultiLevelUndoCommandHandler& undo, QWidget* parent)
    : QAbstractScrollArea(parent), store_(store), undo_(undo) {
    Views().push_back(this);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no inputMethodEvent, and text composed in an
    // input method would not arrive.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The list holds plain pointers, so a view must leave it here; the three typing functions below
// walk the list and would otherwise touch a destroyed view.
TAStyledWordWrappedInteractor::~TAStyledWordWrappedInteractor() {
    auto& views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

const std::vector<TAStyledWordWrappedInteractor*>& TAStyledWordWrappedInteractor::LiveViews() {
    return Views();
}

std::uint32_t TAStyledWordWrappedInteractor::LastTypingTickCount() { return lastTypingTick; }

// Takes the ends in either order and clamps them: (9, 4) in a text of 6 selects [4, 6). The anchor
// goes to the start, so a later extension keeps that end. Unlike MoveCaret, it neither scrolls nor
// breaks the undo group.
void TAStyledWordWrappedInteractor::SetSelection(std::size_t from, std::size_t to) {
    const std::size_t length = store_.GetLength();
    selStart_ = std::min({from, to, length});
    selEnd_ = std::min(std::max(from, to), length);
    anchor_ = selStart_;
    viewport()->update();
    emit SelectionChanged();
}

void TAStyledWordWrappedInteractor::ScrollToSelection() {
    // The bar limits a new value to its range, so the range must fit the current text before the
    // value is set.
    UpdateScrollRange();
    const ui::WordWrappedImager imager(DisplayText(), font(), viewport()->width() - 2 * kMargin,
                                       true, 1 << 30);
    // selEnd_ decides what is made visible. The rectangle is in text coordinates, as is the scroll
    // value: with a viewport 100 high and a caret bottom at 130, the bar goes to 130 - 100 + 4 =
    // 34.
    const QRect caret = imager.CaretRect(static_cast<int>(selEnd_));
    QScrollBar* bar = verticalScrollBar();
    if (caret.top() < bar->value())
        bar->setValue(caret.top());
    else if (caret.bottom() > bar->value() + viewport()->height())
        bar->setValue(caret.bottom() - viewport()->height() + kMargin);
}

// With wordAtStart the word wins over the selection, whatever its extent: in "one two" a start of
// 5 gives "two". When the start is at the end of the text or not on a letter or digit, the
// selected text is returned.
std::u16string TAStyledWordWrappedInteractor::GetSelectedTextOrWord(bool wordAtStart) const {
    if (wordAtStart) {
        const QString text = QString::fromStdU16String(store_.GetText());
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
        const auto at = static_cast<qsizetype>(selStart_);
        words.setPosition(at);
        if (at < text.size() && text[at].isLetterOrNumber()) {
            const qsizetype start = words.isAtBoundary() ? at : words.toPreviousBoundary();
            // toPreviousBoundary moved the finder, or the start was a boundary already; setting it
            // to the start makes the next boundary the end of this word.
            words.setPosition(start);
            const qsizetype end = words.toNextBoundary();
            if (start >= 0 && end > start)
                return store_.GetText(static_cast<std::size_t>(start),
                                      static_cast<std::size_t>(end));
        }
    }
    return store_.GetText(selStart_, selEnd_);
}

void TAStyledWordWrappedInteractor::InteractiveReplaceSelection(const std::u16string& text,
                                                                const std::u16string& command) {
    const std::size_t at = selStart_;
    // Read before the store changes, because undo needs the replaced text. If Replace throws,
    // nothing has been posted and the selection still stands, which is what lets ReplaceSelection
    // try again.
    const std::u16string old = store_.GetText(selStart_, selEnd_);
    store_.Replace(selStart_, selEnd_, text);
    const bool typing = command == CommandName(u"Typing", u"入力");
    auto* last = dynamic_cast<Led::ReplaceTextCommand*>(undo_.LastCommandOfOpenLevel());
    const std::u16string* level = undo_.OpenLevelName();
    // A typed character joins the previous one while the open level still bears typing's name. If
    // Extend declines, a new command is posted into that same level, so a run of typing stays
    // together in undo.
    const bool sameRun = typing && level && *level == command;
    if (!(sameRun && last && last->Extend(at, old, text))) {
        if (!sameRun) undo_.BreakInGroupedCommands(command);
        undo_.Post(std::make_unique<Led::ReplaceTextCommand>(store_, at, old, text));
    }
    // Ends the group after a paste, cut or other whole command, so the next edit does not join it.
    if (!typing) undo_.BreakInGroupedCommands(u"");
    // The caret goes behind the new text, with the anchor beside it so that a Shift movement
    // starts there. The clamp keeps it inside the text whatever length the store ended up with.
    selStart_ = selEnd_ = anchor_ = std::min(at + text.size(), store_.GetLength());
    Changed();
}

bool TAStyledWordWrappedInteractor::ReplaceSelection(const std::u16string& text,
                                                     const std::u16string& command) {
    try {
        // The loop has no condition: it ends by returning or by throwing. A throw from the inner
        // handlers on the second attempt goes to the outer catch, where it is reported like any
        // other refusal.
        for (int attempt = 0;; ++attempt) {
            try {
                InteractiveReplaceSelection(text, command);
                return true;
            } catch (const SentencesChangedException&) {
                if (attempt > 0) throw;
            } catch (const InsertAtEndMovedToStartException&) {
                if (attempt > 0) throw;
                // The edit belongs to the new sentence that now starts one character on.
                const std::size_t start = std::min(selStart_ + 1, store_.GetLength());
                // The end is kept at or behind the new start: a caret at 10 in a text of 12
                // becomes a caret at 11, while [10, 12) becomes [11, 12).
                SetSelection(start, std::max(selEnd_, start));
            }
        }
    } catch (...) {
        ReportEditorFailure(std::current_exception());
        // After a refusal the offsets are clamped and the view repainted from whatever the store
        // now holds.
        Changed();
        return false;
    }
}

void TAStyledWordWrappedInteractor::TypeWithRetry(const std::u16string& text) {
    // Stamped before the edit, so the time counts even when the edit is refused. Deletions by key
    // come through here too; pastes and cuts do not.
    lastTypingTick = GetTickCount();
    ReplaceSelection(text, CommandName(u"Typing", u"入力"));
}

void TAStyledWordWrappedInteractor::OnTypedChar(char16_t character) {
    // Holding comes before all other tests, so that a held character is judged by the state of the
    // view when it is replayed, not when it was typed.
    if (buffering_) {
        buffer_.push_back(character);
        return;
    }
    if (!isEnabled() || readOnly || character == 27) return;
    // A running drag will still use the selection, so typing must not alter it; the user hears a
    // beep instead.
    if (mouseCaptured) {
        QApplication::beep();
        return;
    }
    if (character == u'\t') {
        OnTabKey();
        return;
    }
    if (character == u'\r') character = u'\n';
    // Backspace. Without a selection the range grows one character back, and either way it is
    // replaced by nothing. At offset 0 with no selection nothing happens.
    if (character == 8) {
        if (selStart_ == selEnd_ && selStart_ > 0) selStart_ -= 1;
        if (selStart_ != selEnd_) TypeWithRetry(u"");
        return;
    }
    TypeWithRetry(std::u16string(1, character));
}

bool TAStyledWordWrappedInteractor::InternalizePackage(const QMimeData& package) {
    if (!isEnabled() || readOnly) return false;
    const TAFlavorPackageInternalizer internalizer(store_);
    const std::optional<std::u16string> text = internalizer.TextOf(package);
    if (!text) return false;
    // The blanks depend on the neighbours of the selection being replaced, so they are worked out
    // before the edit.
    const std::u16string inserted =
        smartCutAndPaste ? SmartPasteText(store_.GetText(), selStart_, selEnd_, *text) : *text;
    return ReplaceSelection(inserted, CommandName(u"Paste", u"貼り付け"));
}

void TAStyledWordWrappedInteractor::SelectForSmartCut() {
    if (!smartCutAndPaste) return;
    const auto [from, to] = SmartCutRange(store_.GetText(), selStart_, selEnd_);
    SetSelection(from, to);
}

bool TAStyledWordWrappedInteractor::IsCommandEnabled(int id) const {
    const bool selection = selEnd_ > selStart_;
    switch (id) {
        case edit_command::kCut:
        case edit_command::kClear:
        case edit_command::kCopy:
            return selection;
        case edit_command::kPaste: {
            // The clipboard may have no data at all. Only the presence of a format is tested, so
            // Paste can be enabled for a package that TextOf then turns down, such as one of
            // files.
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data != nullptr &&
                   (data->hasText() ||
                    data->hasFormat(TAFlavorPackageInternalizer::kAnsiTextFlavor));
        }
        case edit_command::kUndo:
            return undo_.CanUndo();
        case edit_command::kRedo:
            return undo_.CanRedo();
        case edit_command::kSelectAll:
        case edit_command::kPrint:
        case edit_command::kPrintDirect:
        case edit_command::kPrintPreview:
            return true;
        default:
            return false;
    }
}

QString TAStyledWordWrappedInteractor::CommandText(int id) const {
    if (id == edit_command::kUndo) return UndoRedoMenuText(undo_.GetUndoCmdName(), false);
    if (id == edit_command::kRedo) return UndoRedoMenuText(undo_.GetRedoCmdName(), true);
    return {};
}

// True means the id belongs to this view, even when there was nothing to do; false leaves the
// command to the caller.
bool TAStyledWordWrappedInteractor::OnCommand(int id) {
    switch (id) {
        case edit_command::kSelectAll:
            SetSelection(0, store_.GetLength());
            return true;
        case edit_command::kCut:
        case edit_command::kCopy:
            // With nothing selected the clipboard keeps its former contents.
            if (selEnd_ <= selStart_) return true;
            QGuiApplication::clipboard()->setText(
                QString::fromStdU16String(store_.GetText(selStart_, selEnd_)));
            if (id == edit_command::kCut && !readOnly) {
                // Widened only after copying, so the extra blank is removed from the document but
                // not put on the clipboard: cutting "two" from "one two three" copies "two" and
                // removes "two ".
                SelectForSmartCut();
                ReplaceSelection(u"", CommandName(u"Cut", u"切り取り"));
            }
            return true;
        case edit_command::kClear:
            if (selEnd_ > selStart_ && !readOnly) {
                SelectForSmartCut();
                ReplaceSelection(u"", CommandName(u"Clear", u"削除"));
            }
            return true;
        case edit_command::kPaste:
            if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
                InternalizePackage(*data);
            return true;
        case edit_command::kUndo:
        case edit_command::kRedo:
            // Undo and redo change the store as well, and its owners may refuse by throwing; the
            // exception must not escape into Qt's event handling.
            try {
                if (id == edit_command::kUndo && undo_.CanUndo()) undo_.DoUndo();
                if (id == edit_command::kRedo && undo_.CanRedo()) undo_.DoRedo();
            } catch (...) {
                ReportEditorFailure(std::current_exception());
            }
            // Needed after success and failure alike: undo may have shortened the text below the
            // old selection offsets.
            Changed();
            return true;
        case edit_command::kPrint:
        case edit_command::kPrintDirect:
        case edit_command::kPrintPreview:
            // Calling an empty std::function throws, so a view without an owner's handler swallows
            // the command.
            if (printCommand) printCommand(id);
            return true;
        case edit_command::kFind:
        case edit_command::kFindAgain:
        case edit_command::kEnterFindString:
        case edit_command::kReplace:
            if (findCommand) findCommand(id);
            return true;
        default:
            return false;
    }
}

// Each separator is replaced by exactly one character, so an offset in the displayed text is the
// same offset in the store. Caret rectangles, hit testing and highlights rely on this; a
// replacement of another length would shift everything behind it.
QString TAStyledWordWrappedInteractor::DisplayText() const {
    QString text = QString::fromStdU16String(store_.GetText());
    // Sentence separators take no room, or an en space's for their sign.
    text.replace(QChar(u'\0'), QChar(showSeparatorSigns ? u'\u2002' : u'\u200B'));
    return text;
}

void TAStyledWordWrappedInteractor::UpdateScrollRange() {
    const ui::WordWrappedImager imager(DisplayText(), font(), viewport()->width() - 2 * kMargin,
                                       true, 1 << 30);
    // Text 300 high in a viewport of 100 scrolls from 0 to 300 + 8 - 100 = 208; text that fits
    // gives 0 and cannot scroll.
    verticalScrollBar()->setRange(
        0, std::max(0, imager.Height() + 2 * kMargin - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Brings the view in line with the store after an edit, an undo or a refusal. The clamps come
// first, since the listeners of SelectionChanged may read text by these offsets.
void TAStyledWordWrappedInteractor::Changed() {
    const std::size_t length = store_.GetLength();
    selStart_ = std::min(selStart_, length);
    selEnd_ = std::min(selEnd_, length);
    anchor_ = std::min(anchor_, length);
    UpdateScrollRange();
    viewport()->update();
    emit SelectionChanged();
}

std::size_t TAStyledWordWrappedInteractor::OffsetAt(QPoint point) const {
    const ui::WordWrappedImager imager(DisplayText(), font(), viewport()->width() - 2 * kMargin,
                                       true, 1 << 30);
    // Takes off the margin and adds the scroll position: a click at (10, 10) with the bar at 50 is
    // (6, 56) in the text.
    const QPoint inText = point - QPoint(kMargin, kMargin - verticalScrollBar()->value());
    // The lower bound must be applied while the value is signed; a negative one made unsigned
    // would be huge and end up at the end of the text.
    return std::min(static_cast<std::size_t>(std::max(0, imager.OffsetAt(inText))),
                    store_.GetLength());
}

QRect TAStyledWordWrappedInteractor::RangeRect(std::size_t from, std::size_t to) const {
    const ui::WordWrappedImager imager(DisplayText(), font(), viewport()->width() - 2 * kMargin,
                                       true, 1 << 30);
    const QPoint origin(kMargin, kMargin - verticalScrollBar()->value());
    const std::size_t length = store_.GetLength();
    const QRect first = imager.CaretRect(static_cast<int>(std::min(from, length)));
    const QRect last = imager.CaretRect(static_cast<int>(std::min(std::max(from, to), length)));
    // Equal tops mean both carets stand on one row, and the union spans from one to the other.
    if (first.top() == last.top()) return first.united(last).translated(origin);
    // Over several rows: their full width.
    return QRect(0, first.top(), viewport()->width() - 2 * kMargin, last.bottom() - first.top() + 1)
        .translated(origin);
}

// With extend only the end away from the anchor moves: with the anchor at 5, going to 2 selects
// [2, 5), going on to 8 selects [5, 8).
void TAStyledWordWrappedInteractor::MoveCaret(std::size_t to, bool extend) {
    to = std::min(to, store_.GetLength());
    if (!extend) anchor_ = to;
    selStart_ = std::min(anchor_, to);
    selEnd_ = std::max(anchor_, to);
    // Typing after the caret moved starts a new undo step instead of joining the text typed
    // elsewhere.
    undo_.BreakInGroupedCommands(u"");
    ScrollToSelection();
    viewport()->update();
    emit SelectionChanged();
}

void TAStyledWordWrappedInteractor::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const ui::WordWrappedImager imager(DisplayText(), font(), viewport()->width() - 2 * kMargin,
                                       true, 1 << 30);
    const QPoint origin(kMargin, kMargin - verticalScrollBar()->value());
    if (showSeparatorSigns) DrawSeparatorSigns(painter, imager, origin);
    // Without the focus the selection is not filled but framed (below).
    const int shownEnd = static_cast<int>(hasFocus() ? selEnd_ : selStart_);
    imager.Draw(painter, origin, static_cast<int>(selStart_), shownEnd,
                highlightFormats ? highlightFormats() : QList<QTextLayout::FormatRange>{});
    // The caret shows only with focus and no selection, the frame only without focus and with one.
    // Both use the same origin as the text, so they scroll with it.
    if (hasFocus() && selStart_ == selEnd_)
        painter.fillRect(imager.CaretRect(static_cast<int>(selEnd_)).translated(origin),
                         palette().color(QPalette::Text));
    else if (!hasFocus() && selStart_ != selEnd_)
        FrameSelection(painter,
                       SelectionRegion(imager.CaretRect(static_cast<int>(selStart_)),
                                       imager.CaretRect(static_cast<int>(selEnd_)),
                                       viewport()->width() - 2 * kMargin)
                           .translated(origin),
                       palette().color(QPalette::Highlight));
}

void TAStyledWordWrappedInteractor::DrawSeparatorSigns(QPainter& painter,
                                                       const ui::WordWrappedImager& imager,
                                                       QPoint origin) const {
    // The sign in the middle of the separator's room.
    const std::u16string text = store_.GetText();
    const int ascent = QFontMetrics(font()).ascent();
    const QRect shown = viewport()->rect();
    // Separators come in text order, from top to bottom: those above the viewport are skipped, and
    // the first one below it ends the search.
    for (std::size_t p = text.find(u'\0'); p != std::u16string::npos; p = text.find(u'\0', p + 1)) {
        const QRect at = imager.CaretRect(static_cast<int>(p)).translated(origin);
        if (at.bottom() < shown.top()) continue;
        if (at.top() > shown.bottom()) break;
        const QRect next = imager.CaretRect(static_cast<int>(p) + 1).translated(origin);
        // With carets at 40 and 50 on one row the middle is 45. When the next character stands on
        // another row its caret says nothing about the room, so the sign starts at the separator's
        // own left edge.
        const int middle = next.top() == at.top() ? (at.left() + next.left()) / 2
                                                  : at.left() + SentinalEOSMarker::Width() / 2;
        SentinalEOSMarker::Draw(painter, middle - SentinalEOSMarker::Width() / 2, at.top() + ascent,
                                palette());
    }
}

void TAStyledWordWrappedInteractor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new width wraps the text differently and so changes its height, not just the height of the
    // viewport.
    UpdateScrollRange();
}

void TAStyledWordWrappedInteractor::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The caret is the end opposite the anchor: for [3, 7) with the anchor at 7 it is 3, so Left
    // goes to 2. With nothing selected both ends are the same.
    const std::size_t caret = anchor_ == selStart_ ? selEnd_ : selStart_;
    if (event->modifiers() & Qt::ControlModifier) {
        const std::pair<int, int> shortcuts[] = {
            {Qt::Key_A, edit_command::kSelectAll}, {Qt::Key_C, edit_command::kCopy},
            {Qt::Key_X, edit_command::kCut},       {Qt::Key_V, edit_command::kPaste},
            {Qt::Key_Z, edit_command::kUndo},      {Qt::Key_R, edit_command::kRedo},
            {Qt::Key_F, edit_command::kFind},      {Qt::Key_E, edit_command::kEnterFindString}};
        for (auto [key, command] : shortcuts)
            if (event->key() == key) {
                OnCommand(command);
                return;
            }
        // Other Ctrl combinations are left to the parent widget, and do not reach the text as
        // typed characters.
        event->ignore();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            // Offsets are unsigned, so going left from 0 needs this test; going right past the end
            // is clamped in MoveCaret.
            MoveCaret(caret > 0 ? caret - 1 : 0, shift);
            return;
        case Qt::Key_Right:
            MoveCaret(caret + 1, shift);
            return;
        case Qt::Key_Home:
            MoveCaret(0, shift);
            return;
        case Qt::Key_End:
            MoveCaret(store_.GetLength(), shift);
            return;
        case Qt::Key_F3:
            OnCommand(edit_command::kFindAgain);
            return;
        // Does not go through OnTypedChar, so it tests readOnly and isEnabled itself. Without a
        // selection it takes the character behind the caret; at the end of the text it does
        // nothing.
        case Qt::Key_Delete:
            if (readOnly || !isEnabled()) return;
            if (selStart_ == selEnd_ && selEnd_ < store_.GetLength()) selEnd_ += 1;
            if (selStart_ != selEnd_) TypeWithRetry(u"");
            return;
        case Qt::Key_Backspace:
            OnTypedChar(8);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnTypedChar(u'\r');
            return;
        case Qt::Key_Tab:
            OnTypedChar(u'\t');
            return;
        case Qt::Key_Escape:
            // Left to the parent, so that Escape can still close a dialog around the view.
            event->ignore();
            return;
        default:
            break;
    }
    const QString typed = event->text();
    // Keys without text, such as Page Up and Page Down, go to the base class, which scrolls by the
    // page step set in UpdateScrollRange.
    if (typed.isEmpty()) return QAbstractScrollArea::keyPressEvent(event);
    for (QChar c : typed) OnTypedChar(c.unicode());
}

void TAStyledWordWrappedInteractor::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is inserted, one character at a time, so it is held, refused and grouped
    // for undo just like typed keys.
    for (QChar c : event->commitString()) OnTypedChar(c.unicode());
    event->accept();
}

void TAStyledWordWrappedInteractor::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const std::size_t at = OffsetAt(event->position().toPoint());
    const bool inside = selEnd_ > selStart_ && at >= selStart_ && at < selEnd_;
    if (event->button() == Qt::RightButton) {
        // The context menu acts where the user clicked unless the click is on the selection.
        if (!inside || !allowDragAndDropOfText) MoveCaret(at, false);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A press on the selection may start a drag or be a plain click. The selection must survive
    // until that is known, so the caret moves only on release, if no drag began.
    if (!shift && inside && allowDragAndDropOfText) {
        dragCandidate_ = true;
        pressedAt_ = event->position().toPoint();
        return;
    }
    MoveCaret(at, shift);
}

void TAStyledWordWrappedInteractor::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    if (!dragCandidate_) {
        MoveCaret(OffsetAt(at), true);
        return;
    }
    // Small movements within the platform's drag distance still count as a click.
    if ((at - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag runs, so that a later release does not collapse the selection as if
    // this had been a click.
    dragCandidate_ = false;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(store_.GetText(selStart_, selEnd_)));
    // The drag takes ownership of the data, and Qt deletes the drag object itself once it is over.
    drag->setMimeData(data);
    mouseCaptured = true;
    // exec returns only when the drag has ended, but events are still handled meanwhile;
    // mouseCaptured around it keeps typing from changing the selection.
    const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    mouseCaptured = false;
    // A move into another target leaves the text here to be removed. A drop within this view has
    // already been carried out by dropEvent.
    if (done == Qt::MoveAction && drag->target() != viewport() && !readOnly)
        ReplaceSelection(u"", CommandName(u"Drag", u"移動"));
}

void TAStyledWordWrappedInteractor::mouseReleaseEvent(QMouseEvent* event) {
    // Still a candidate means the mouse was released without a drag: the selection collapses to
    // the clicked position.
    if (dragCandidate_) MoveCaret(OffsetAt(event->position().toPoint()), false);
    dragCandidate_ = false;
}

void TAStyledWordWrappedInteractor::contextMenuEvent(QContextMenuEvent* event) {
    emit ContextMenuRequested(event->globalPos());
}

void TAStyledWordWrappedInteractor::dragEnterEvent(QDragEnterEvent* event) {
    if (!readOnly && !HasFiles(*event->mimeData()) && event->mimeData()->hasText())
        event->acceptProposedAction();
}

// Qt asks again while the pointer moves, so the test from dragEnterEvent is repeated here.
void TAStyledWordWrappedInteractor::dragMoveEvent(QDragMoveEvent* event) {
    if (!readOnly && !HasFiles(*event->mimeData()) && event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TAStyledWordWrappedInteractor::dropEvent(QDropEvent* event) {
    // Found before anything is removed, so it is an offset in the text as it is on screen.
    const std::size_t at = OffsetAt(event->position().toPoint());
    const bool fromHere = event->source() == this;
    // Dropping the selection onto itself or at either of its ends would leave the text as it is.
    if (fromHere && at >= selStart_ && at <= selEnd_) return;
    const std::u16string moved = store_.GetText(selStart_, selEnd_);
    if (fromHere && event->dropAction() == Qt::MoveAction) {
        // Take the text out first, then insert it where it was dropped.
        const std::size_t removedBefore = at > selEnd_ ? moved.size() : 0;
        // If the removal is refused, inserting as well would leave the text in the document twice.
        if (!ReplaceSelection(u"", CommandName(u"Drag", u"移動"))) return;
        SetSelection(at - removedBefore, at - removedBefore);
        event->setDropAction(Qt::CopyAction);
    } else {
        // A copy, or text from elsewhere, goes in at the drop point and does not replace what was
        // selected.
        SetSelection(at, at);
    }
    if (InternalizePackage(*event->mimeData())) event->acceptProposedAction();
}

void LoadViewEditingPrefs(TAStyledWordWrappedInteractor& view) {
    TranslatorAssistantPrefFile prefs;
    bool smart = true;
    bool drag = true;
    prefs.ReadBool("AllowSmartCutAndPaste", smart);
    prefs.ReadBool("AllowDragAndDropOfText", drag);
    view.smartCutAndPaste = smart;
    view.allowDragAndDropOfText = drag;
}

// Covers the views alive at this moment; one created later starts without holding.
void SuspendTypingInAllViews() {
    for (TAStyledWordWrappedInteractor* view : Views()) view->buffering_ = true;
}

void ResumeTypingInAllViews() {
    for (TAStyledWordWrappedInteractor* view : Views()) {
        view->buffering_ = false;
        // Characters not yet taken by ReplayTypingInAllViews are lost here.
        view->buffer_.clear();
    }
}

// Does not end the holding. The posted characters reach OnTypedChar from the event loop, so
// ResumeTypingInAllViews has to run before that, or they are held again.
void ReplayTypingInAllViews() {
    for (TAStyledWordWrappedInteractor* view : Views()) {
        // Empties the view's buffer, so the clearing in ResumeTypingInAllViews no longer affects
        // these characters and a second replay cannot post them twice.
        const std::vector<char16_t> held = std::exchange(view->buffer_, {});
        // Queued, so they arrive once the running edit and the question are over.
        QPointer<TAStyledWordWrappedInteractor> target(view);
        for (char16_t c : held)
            QMetaObject::invokeMethod(
                view,
                [target, c] {
                    if (target) target->OnTypedChar(c);
                },
                Qt::QueuedConnection);
    }
}
