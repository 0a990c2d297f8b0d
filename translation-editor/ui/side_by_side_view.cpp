/*
 * Shows the source and translation texts of a sentence database in two editable panes that share
 * one layout and one scroll bar. The layout works in unscrolled text coordinates; each pane adds
 * the bar's value to a point before hit testing and subtracts it when painting. Database
 * notifications only record which sentences changed, and the next call of Layout() or
 * ApplyChanges() brings rows and scroll range up to date. A pane's selection change goes by signal
 * to PaneSelectionChanged and from there to the controller, while focus decides which pane is
 * active. Attach needs the controller to be set and creates panes, bar and layout together; Detach
 * destroys them, so many methods test source_ first.
 */
#include "translation-editor/ui/side_by_side_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/drawing_helpers.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/win32/codepage.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/sentence_pair_printing.h"

namespace {

// The width in pixels of the strip left of the source pane; scrolling and sentence changes repaint
// just this strip of the view itself. Both state signs are drawn to fit in it.
constexpr int kGutterWidth = 10;
// Carried as controlId by the source pane and by the view itself, so a search for this id can meet
// either widget.
constexpr int kViewId = 666;
constexpr int kTranslationPaneId = 667;

// Positions in the view's own coordinates. dividerX is the left one of two vertical lines that
// stand two pixels apart.
struct PaneRects {
    QRect source;
    QRect translation;
    int dividerX = 0;
};

// Splits the client area, without the scroll bar, into two panes of equal width. For a width of
// 815 each pane gets (800 >> 1) - 12 = 388 pixels: the source covers x 18 to 405, the divider
// lines stand at 412 and 414, and the translation covers 421 to 808. The gaps leave room for the
// ring around the active pane.
PaneRects Geometry(int clientWidth, int clientHeight) {
    // Keeps the subtraction below from going under zero before the shift. A very narrow window
    // still gives -12 for paneWidth, which the rectangles raise to 1 so that they are never empty.
    const int w = std::max(clientWidth, 15);
    const int paneWidth = ((w - 15) >> 1) - 12;
    PaneRects rects;
    rects.source = QRect(18, 6, std::max(paneWidth, 1), std::max(clientHeight - 12, 1));
    const int translationLeft = ((w - 12) >> 1) + 20;
    rects.translation = QRect(translationLeft, 6, std::max(paneWidth, 1), rects.source.height());
    rects.dividerX = ((w - 12) >> 1) + 11;
    return rects;
}

// The gutter's two state signs, drawn so no bitmap is needed.
void DrawLockedSign(QPainter& painter, int x, int y) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 90, 0), 1.2));
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so this is the upper half of the ellipse. It ends at
    // y + 3.5, just above the body that starts at y + 4.
    painter.drawArc(QRectF(x + 2.5, y + 0.5, 5, 6), 0, 180 * 16);
    painter.setBrush(QColor(230, 180, 20));
    painter.drawRect(QRectF(x + 1.5, y + 4, 7, 5.5));
    painter.restore();
}

// A ribbon 6 pixels wide and 10 high, whose lower edge is notched 3 pixels up to its middle.
void DrawBookmarkSign(QPainter& painter, int x, int y) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(x + 2, y);
    path.lineTo(x + 8, y);
    path.lineTo(x + 8, y + 10);
    path.lineTo(x + 5, y + 7);
    path.lineTo(x + 2, y + 10);
    path.closeSubpath();
    painter.fillPath(path, QColor(30, 90, 200));
    painter.restore();
}

// Opens the preferences anew on each call, so a changed setting is seen the next time it is asked
// for. The result is true wherever ReadBool leaves value untouched.
bool ReadPref(const char* name) {
    TranslatorAssistantPrefFile prefs;
    bool value = true;
    prefs.ReadBool(name, value);
    return value;
}

}  // namespace

// ---- the panes

TADocView_SideBySide::TEView::TEView(TADocView_SideBySide& owner, bool source,
                                     Led::ChunkedArrayTextStore& store,
                                     Led::MultiLevelUndoCommandHandler& undo)
    : TAStyledWordWrappedInteractor(store, undo, &owner),
      owner_(owner),
      source_(source),
      rules_(owner.Database(), source) {
    setObjectName(source ? "sourceView" : "translationView");
    setProperty("controlId", source ? kViewId : kTranslationPaneId);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The owner is registered before its marker, and the destructor takes them out in the reverse
    // order. The marker starts with length 0, which paintEvent treats as no highlighted word.
    store.AddMarkerOwner(this);
    store.AddMarker(&wordMarker_, 0, 0, this);
    LoadViewEditingPrefs(*this);
}

TADocView_SideBySide::TEView::~TEView() {
    // The marker is a member of the pane while the store belongs to the database and goes on after
    // the pane. Left in the store, it would be a dangling pointer.
    TextStore().RemoveMarker(&wordMarker_);
    TextStore().RemoveMarkerOwner(this);
}

std::size_t TADocView_SideBySide::TEView::OffsetAtPoint(QPoint point) const {
    // Fetched before ScrollY() is read: applying pending changes can shrink the scroll range and
    // with it the bar's value.
    const SideBySideLayout& layout = owner_.Layout();
    const QPoint inText = point + QPoint(0, owner_.ScrollY());
    const std::size_t at = std::min(layout.OffsetAt(source_, inText), TextStore().GetLength());
    // Right of a sentence's last character the layout finds the place after its separator,
    // which belongs to the next sentence: the point is still on this one's row.
    if (at > 0) {
        // Sentences are separated by a zero character. With "Hi" at offsets 0 and 1 and its
        // separator at 2, a point right of the text yields 3, the start of the next sentence. The
        // point lies above that sentence's row, so 2 is returned.
        char16_t before = 1;
        TextStore().CopyOut(at - 1, 1, &before);
        if (before == 0 && inText.y() <= layout.CaretRect(source_, at).top()) return at - 1;
    }
    return at;
}

// The selection is stored in ascending order, so its moving end has to be found from the anchor.
// With the selection 2 to 5 and the anchor at 5 the caret is 2; with the anchor at 2 it is 5. If
// the anchor matches neither end, the selection's end counts as the caret.
std::size_t TADocView_SideBySide::TEView::Caret() const {
    if (anchor_ == SelectionEnd() && anchor_ != SelectionStart()) return SelectionStart();
    return SelectionEnd();
}

void TADocView_SideBySide::TEView::MoveCaretTo(std::size_t p, bool extend) {
    // Read before anchor_ changes, because Caret() depends on it.
    const std::size_t from = Caret();
    if (!extend) {
        // Only a collapsed caret is adjusted here. When extending, p is taken as given, so callers
        // pass an offset that is already a fit place for the selection's end.
        p = rules_.AdjustCaret(p);
        anchor_ = p;
    } else if (anchor_ != SelectionStart() && anchor_ != SelectionEnd()) {
        // The anchor matches neither end when the selection was set from outside, for instance by
        // SelectIn. It is then moved to the end opposite the caret, so that the selection grows
        // from its present extent and not from an old place.
        anchor_ = from == SelectionEnd() ? SelectionStart() : SelectionEnd();
    }
    CommandHandler().BreakInGroupedCommands(u"");
    SetSelection(std::min(anchor_, p), std::max(anchor_, p));
}

std::size_t TADocView_SideBySide::TEView::RowAway(bool down) const {
    const SideBySideLayout& layout = owner_.Layout();
    const std::size_t caret = Caret();
    const QRect row = layout.CaretRect(source_, caret);
    // Half a row per step cannot jump over a row of similar height, and the minimum of 2 keeps the
    // loop moving even when the row's height is 0 or 1.
    const int step = std::max(2, row.height() / 2);
    // Over the space between sentences until a row of text is met.
    for (int y = down ? row.bottom() + 1 : row.top() - 1; y >= 0 && y < layout.TotalHeight();
         y += down ? step : -step) {
        // y is in text coordinates, and OffsetAtPoint adds the scroll position, so it is taken off
        // first.
        const std::size_t at = OffsetAtPoint(QPoint(row.left(), y - owner_.ScrollY()));
        // A different top means another row was reached, be it in this sentence or a neighbour. A
        // hit on the same row only moves the search on.
        if (layout.CaretRect(source_, at).top() != row.top()) return at;
    }
    // No row lies in that direction, so the caret stays on the first or last one.
    return caret;
}

void TADocView_SideBySide::TEView::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Key combinations with Ctrl keep the base class's handling; the row and sentence rules below
    // apply to plain and shifted keys only.
    if (event->modifiers() & Qt::ControlModifier) {
        TAStyledWordWrappedInteractor::keyPressEvent(event);
        return;
    }
    const std::size_t caret = Caret();
    const SideBySideLayout& layout = owner_.Layout();
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const bool forward = event->key() == Qt::Key_Right;
            // Without Shift an arrow first collapses a selection to its side.
            if (!shift && SelectionStart() != SelectionEnd())
                MoveCaretTo(forward ? SelectionEnd() : SelectionStart(), false);
            else
                MoveCaretTo(rules_.MoveOneCharacter(caret, forward), shift);
            return;
        }
        case Qt::Key_Home: {
            const QRect row = layout.CaretRect(source_, caret);
            const std::size_t start =
                layout.OffsetAt(source_, QPoint(0, row.top() + row.height() / 2));
            // The row's first offset can lie in white space that is not shown, so the caret goes
            // forward to the first visible place.
            MoveCaretTo(rules_.ForwardVisible(start), shift);
            return;
        }
        case Qt::Key_End: {
            const QRect row = layout.CaretRect(source_, caret);
            // An x of 1 << 20 is far beyond the right edge of the text. On a sentence's last row
            // OffsetAtPoint brings the result back before the separator, so End does not land in
            // the next sentence.
            MoveCaretTo(rules_.BackwardVisible(OffsetAtPoint(
                            QPoint(1 << 20, row.top() + row.height() / 2 - owner_.ScrollY()))),
                        shift);
            return;
        }
        case Qt::Key_Up:
        case Qt::Key_Down:
            MoveCaretTo(RowAway(event->key() == Qt::Key_Down), shift);
            return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // The text moves a page; the caret keeps its place in the window.
            const QPoint inWindow =
                layout.CaretRect(source_, caret).center() - QPoint(0, owner_.ScrollY());
            QScrollBar& bar = *owner_.bar_;
            // setValue clamps to the bar's range and changes ScrollY(). The window point was
            // therefore computed before this line and is turned into an offset after it: the same
            // point now lies over text up to a page away. At either end of the range the text
            // moves less or not at all.
            bar.setValue(bar.value() +
                         (event->key() == Qt::Key_PageDown ? bar.pageStep() : -bar.pageStep()));
            MoveCaretTo(OffsetAtPoint(inWindow), shift);
            owner_.update(0, 0, kGutterWidth, owner_.height());
            return;
        }
        default:
            TAStyledWordWrappedInteractor::keyPressEvent(event);
    }
}

void TADocView_SideBySide::TEView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // From the keyboard: under the left of the caret's character.
        owner_.ScrollSelectionIntoView(*this);
        const QRect caret = owner_.Layout().CaretRect(source_, SelectionEnd());
        at = viewport()->mapToGlobal(caret.bottomLeft() - QPoint(0, owner_.ScrollY()));
    }
    PostContextMenu(owner_.fController, at);
}

// Translates store offsets into a sentence index and offsets within that sentence. A sentence
// starting at 120 with 125 to 130 selected gives offsets 5 and 10 and a count of 1. A selection
// that passes the sentence's end gives a count of sentences and -1 for both offsets.
SentenceSelection TADocView_SideBySide::TEView::GetSelection() const {
    const SentenceDatabase& db = owner_.Database();
    const int side = source_ ? 0 : 1;
    const std::size_t from = SelectionStart();
    const std::size_t to = SelectionEnd();
    auto find = [&](std::size_t offset) {
        return source_ ? db.FindSentenceBySourceOffset(offset)
                       : db.FindSentenceByTranslationOffset(offset);
    };
    auto start = [&](std::size_t i) {
        return source_ ? db.GetSentence(i).GetSourceStart()
                       : db.GetSentence(i).GetTranslationStart();
    };
    auto end = [&](std::size_t i) {
        return source_ ? db.GetSentence(i).GetSourceEnd() : db.GetSentence(i).GetTranslationEnd();
    };
    auto whitespace = [&](std::size_t i) {
        return source_ ? db.GetSentence(i).CountLeadingSourceWhitespace()
                       : db.GetSentence(i).CountLeadingTranslationWhitespace();
    };
    const std::size_t i = find(from);
    if (to > end(i)) {
        std::size_t last = find(to);
        // Ending in a later sentence's leading white space does not select that sentence.
        if (last > i + 1 && to <= start(last) + whitespace(last)) --last;
        // Selecting from sentence 2 into the leading white space of sentence 4 finds last = 4,
        // lowers it to 3 and reports two sentences. Ending in the white space of sentence 3 leaves
        // last alone, because 3 > 2 + 1 is false, so this also reports two.
        return {side, static_cast<int>(i), -1, -1, static_cast<int>(last - i + 1)};
    }
    return {side, static_cast<int>(i), static_cast<int>(from - start(i)),
            static_cast<int>(to - start(i)), 1};
}

// Describes the place under the mouse as an empty range, with equal start and end offsets, and
// leaves the pane's real selection untouched.
SentenceSelection TADocView_SideBySide::TEView::GetSelectionAtMouse() const {
    const SentenceDatabase& db = owner_.Database();
    const std::size_t p = OffsetAtPoint(viewport()->mapFromGlobal(QCursor::pos()));
    const std::size_t i =
        source_ ? db.FindSentenceBySourceOffset(p) : db.FindSentenceByTranslationOffset(p);
    const SentenceInfo& info = db.GetSentence(i);
    const std::size_t start = source_ ? info.GetSourceStart() : info.GetTranslationStart();
    const std::size_t end = source_ ? info.GetSourceEnd() : info.GetTranslationEnd();
    if (p > end) return EmptySentenceSelection();
    const auto at = static_cast<int>(p - start);
    return {source_ ? 0 : 1, static_cast<int>(i), at, at, 1};
}

void TADocView_SideBySide::TEView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int scrollY = owner_.ScrollY();
    // From here on all drawing uses text coordinates, the same as the layout's rectangles. The
    // visible area is shifted the other way to match.
    painter.translate(0, -scrollY);
    std::vector<SideBySideLayout::Highlight> highlights;
    if (wordMarker_.GetLength() > 0)
        highlights.push_back({wordMarker_.GetStart(), wordMarker_.GetEnd(), wordMarker_.Format()});
    const QRect area = viewport()->rect().translated(0, scrollY);
    const SideBySideLayout& layout = owner_.Layout();
    // Without the focus the selection is not filled but framed (below).
    layout.Draw(painter, source_, area, SelectionStart(),
                hasFocus() ? SelectionEnd() : SelectionStart(), highlights, palette());
    // The caret is drawn only with the focus and an empty selection, so an inactive pane shows
    // either a frame or nothing.
    if (hasFocus() && SelectionStart() == SelectionEnd())
        painter.fillRect(layout.CaretRect(source_, SelectionEnd()),
                         palette().color(QPalette::Text));
    else if (!hasFocus() && SelectionStart() != SelectionEnd()) {
        FrameSelection(
            painter,
            SelectionRegion(layout.CaretRect(source_, SelectionStart()),
                            layout.CaretRect(source_, SelectionEnd()), viewport()->width()),
            palette().color(QPalette::Highlight));
    }
}

void TADocView_SideBySide::TEView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        TAStyledWordWrappedInteractor::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const std::size_t at = OffsetAtPoint(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        // The anchor stays where the last plain click or caret move put it, so the selection can
        // turn round: with the anchor at 10, a Shift-click at 4 selects 4 to 10.
        SetSelection(std::min(anchor_, at), std::max(anchor_, at));
    } else {
        anchor_ = rules_.AdjustCaret(at);
        SetSelection(anchor_, anchor_);
    }
    // Mouse moves extend the selection only while this is set, which takes a left press in this
    // pane; releasing the button ends it.
    selecting_ = true;
}

void TADocView_SideBySide::TEView::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_) return;
    const std::size_t at = OffsetAtPoint(event->position().toPoint());
    SetSelection(std::min(anchor_, at), std::max(anchor_, at));
}

void TADocView_SideBySide::TEView::mouseReleaseEvent(QMouseEvent*) { selecting_ = false; }

void TADocView_SideBySide::TEView::wheelEvent(QWheelEvent* event) {
    // An ignored wheel event is passed on by Qt to the parent widget, so turns with Ctrl or Shift
    // do not scroll the text here.
    if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    // The panes have no visible bar of their own. Handing the event to the shared bar moves both
    // texts together through its valueChanged signal.
    QApplication::sendEvent(owner_.bar_, event);
}

void TADocView_SideBySide::TEView::focusInEvent(QFocusEvent* event) {
    TAStyledWordWrappedInteractor::focusInEvent(event);
    owner_.Activate(*this);
}

// ---- the view

TADocView_SideBySide::TADocView_SideBySide() {
    setObjectName("sideBySideView");
    setAutoFillBackground(false);
}

// Done here, while this class is still whole: virtual calls made from a base class destructor
// would no longer reach the overrides of this class.
TADocView_SideBySide::~TADocView_SideBySide() { SetController(nullptr, nullptr); }

// Builds the working state in an order the later steps rely on. The controller must be set, since
// Database() goes through it; the layout exists before the panes use it, and fonts and widths are
// set before the initial selection is placed and scrolled to.
void TADocView_SideBySide::Attach(const SentenceSelection* initial) {
    SentenceDatabase& db = Database();
    setParent(fController->GetControllerView());
    setProperty("controlId", kViewId);
    // Notifications may arrive from now on; MarkChanged and ApplyChanges allow for panes and
    // layout that do not exist yet.
    db.Watchers().push_back(this);
    layout_ = std::make_unique<SideBySideLayout>(db);
    source_ = new TEView(*this, true, db.SourceStore(), db.SourceUndo());
    translation_ = new TEView(*this, false, db.TranslationStore(), db.TranslationUndo());
    bar_ = new QScrollBar(Qt::Vertical, this);
    // Both panes and the gutter are painted from the bar's value, so all three need repainting
    // whenever it changes.
    connect(bar_, &QScrollBar::valueChanged, this, [this] {
        source_->viewport()->update();
        translation_->viewport()->update();
        update(0, 0, kGutterWidth, height());
    });
    for (TEView* pane : {source_, translation_}) {
        connect(pane, &TAStyledWordWrappedInteractor::SelectionChanged, this,
                [this, pane] { PaneSelectionChanged(*pane); });
        pane->printCommand = [this](int command) { Print(command); };
    }
    FontsChanged();
    PlacePanes();
    // Qt hides a widget when its parent changes, so it has to be shown again after setParent.
    show();
    Activate(*source_);
    // The test for a count above zero also protects the count - 1 below, which would wrap round
    // for an empty database.
    if (initial != nullptr && initial->side != kNoSelectionSide && db.GetSentenceCount() > 0) {
        TEView& pane = initial->side == 1 ? *translation_ : *source_;
        Activate(pane);
        // A remembered index is brought into range: in a database of 5 sentences 12 becomes 4, and
        // a negative index becomes 0.
        const auto sentence =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(0, initial->firstSentence)),
                                  db.GetSentenceCount() - 1);
        // Offsets have meaning only within a single sentence. A selection of several sentences
        // carries -1 for both, and then the caret goes to the start of the first one.
        const bool range = initial->sentenceCount == 1 && initial->startOffset >= 0 &&
                           initial->endOffset >= 0 && (initial->side == 0 || initial->side == 1);
        if (range)
            SelectIn(pane, sentence, static_cast<std::size_t>(initial->startOffset),
                     static_cast<std::size_t>(initial->endOffset), true);
        else
            SelectIn(pane, sentence, 0, 0, true);
    }
}

// Undoes Attach while the controller is still set, since Database() needs it. The pointers are
// cleared afterwards, and the null tests in the other methods rest on that.
void TADocView_SideBySide::Detach() {
    SentenceDatabase& db = Database();
    db.ClearUndoHistory();
    // The list holds pointers to the watcher base, whose address differs from that of the QWidget
    // base, hence the cast for the search. Once removed, this view gets no more notifications
    // while its parts are destroyed.
    auto& watchers = db.Watchers();
    if (auto it = std::find(watchers.begin(), watchers.end(),
                            static_cast<SentenceDatabaseWatcher*>(this));
        it != watchers.end())
        watchers.erase(it);
    // Cleared before the pane it points to is deleted.
    active_ = nullptr;
    delete source_;
    delete translation_;
    delete bar_;
    source_ = translation_ = nullptr;
    bar_ = nullptr;
    layout_.reset();
    changed_.clear();
    hide();
    setParent(nullptr);
}

// The one way for painting and hit testing to reach the rows. Calling it can alter the scroll
// range, so a scroll position read earlier may be out of date afterwards.
const SideBySideLayout& TADocView_SideBySide::Layout() {
    ApplyChanges();
    return *layout_;
}

int TADocView_SideBySide::ScrollY() const { return bar_ ? bar_->value() : 0; }

// Records the sentence and its neighbours on both sides, as far as they exist: a change to 3 among
// 10 sentences marks 2, 3 and 4. No measuring happens here, so several edits in a row cost one
// layout update at the next paint or query.
void TADocView_SideBySide::MarkChanged(std::size_t sentence) {
    const std::size_t count = Database().GetSentenceCount();
    if (sentence > 0) changed_.insert(sentence - 1);
    if (sentence < count) changed_.insert(sentence);
    if (sentence + 1 < count) changed_.insert(sentence + 1);
    if (source_) source_->viewport()->update();
    if (translation_) translation_->viewport()->update();
    update(0, 0, kGutterWidth, height());
}

void TADocView_SideBySide::ApplyChanges() {
    if (!layout_) return;
    // A rebuild measures every row, so the single sentences noted so far are dropped with it.
    if (rebuild_) {
        rebuild_ = false;
        changed_.clear();
        layout_->Rebuild();
        UpdateScrollBar();
        return;
    }
    if (changed_.empty()) return;
    // A moved-from set is valid but its contents are unspecified, hence the explicit clear after
    // the move.
    const std::set<std::size_t> changed = std::move(changed_);
    changed_.clear();
    for (const std::size_t sentence : changed)
        if (sentence < layout_->SentenceCount()) layout_->InvalidateSentence(sentence);
    UpdateScrollBar();
}

void TADocView_SideBySide::SentenceEndRemoved(std::size_t sentence) {
    // Sentence indices after this one shift, so marking single rows is not enough. MarkChanged is
    // still called because it schedules the repaint that will apply the rebuild.
    rebuild_ = true;
    MarkChanged(sentence);
}

void TADocView_SideBySide::SentenceInserted(std::size_t sentence) {
    rebuild_ = true;
    MarkChanged(sentence);
}

void TADocView_SideBySide::SentenceChanged(std::size_t sentence) { MarkChanged(sentence); }

void TADocView_SideBySide::UpdateScrollBar() {
    if (!bar_ || !layout_ || !source_) return;
    // The pane has no frame: its window is its text area, sized even while hidden.
    const int page = source_->height();
    // The largest value puts the end of the text at the bottom of the pane: 1000 pixels of text in
    // a pane of 400 give 0 to 600. Text that fits gives 0 to 0. Qt clamps the current value to the
    // new range.
    bar_->setRange(0, std::max(0, layout_->TotalHeight() - page));
    bar_->setPageStep(std::max(page, 1));
    bar_->setSingleStep(QFontMetrics(source_->font()).height());
}

// Gives the layout the same widths as the panes, so that rows wrap where they are drawn. The
// scroll range is computed last, because new widths can change the total height.
void TADocView_SideBySide::PlacePanes() {
    if (!source_) return;
    const int barWidth = bar_->sizeHint().width();
    const PaneRects rects = Geometry(width() - barWidth, height());
    if (source_->geometry() != rects.source) source_->setGeometry(rects.source);
    if (translation_->geometry() != rects.translation) translation_->setGeometry(rects.translation);
    bar_->setGeometry(width() - barWidth, 0, barWidth, height());
    // The panes have no frame or bars of their own: their text is as wide as they are.
    layout_->SetWidth(true, rects.source.width());
    layout_->SetWidth(false, rects.translation.width());
    UpdateScrollBar();
}

void TADocView_SideBySide::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizing can happen before Attach or after Detach; PlacePanes then returns at once.
    PlacePanes();
}

void TADocView_SideBySide::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.fillRect(QRect(0, 0, kGutterWidth, height()), palette().color(QPalette::Button));
    if (!source_) return;
    const int barWidth = bar_->sizeHint().width();
    const PaneRects rects = Geometry(width() - barWidth, height());
    painter.setPen(palette().color(QPalette::Mid));
    for (const int x : {rects.dividerX, rects.dividerX + 2})
        painter.drawLine(x, 2, x, height() - 2);
    // The ring around the active pane.
    if (active_) {
        painter.setPen(palette().color(QPalette::Highlight));
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's size, hence 2 on
        // the right and 3 on the left. For a pane covering x 18 to 405 the lines fall on 15 and
        // 408, two pixels clear of it on both sides.
        painter.drawRect(active_->geometry().adjusted(-3, -3, 2, 2));
    }
    const SideBySideLayout& layout = Layout();
    const SentenceDatabase& db = Database();
    const int top = rects.source.top() - ScrollY();
    // Starts with the sentence at the top of the window and stops below its bottom edge, so the
    // cost depends on what is visible and not on the size of the database.
    for (std::size_t i = layout.SentenceAtY(ScrollY()); i < layout.SentenceCount(); ++i) {
        const int y = top + layout.SentenceTop(i);
        if (y > height()) break;
        const SentenceInfo& info = db.GetSentence(i);
        if (info.Has(SentenceInfo::Locked)) DrawLockedSign(painter, 0, y + 1);
        // Placed 11 pixels below the lock, so a sentence in both states shows both signs one above
        // the other.
        if (info.Has(SentenceInfo::BookMarked)) DrawBookmarkSign(painter, 0, y + 12);
    }
}

void TADocView_SideBySide::Print(int command) {
    if (fController == nullptr || !source_) return;
    SentencePairPrinting printing(Database(), source_->font(), translation_->font(),
                                  window()->windowTitle(), this);
    if (command == edit_command::kPrintPreview)
        LocalizedPrintPreview(printing);
    else
        LocalizedFilePrint(printing, command == edit_command::kPrintDirect
                                         ? PrintCommand::PrintDirect
                                         : PrintCommand::Print);
}

void TADocView_SideBySide::Activate(TEView& pane) {
    // Activation comes both from focusInEvent and from explicit calls, often for the same change.
    // Returning here keeps the second one from switching the input method again.
    if (active_ == &pane) return;
    active_ = &pane;
    update();
    if (fController != nullptr)
        SetIMEOpenForLanguage(&pane, pane.IsSource() ? fController->GetSourceLanguage()
                                                     : fController->GetTranslationLanguage());
}

void TADocView_SideBySide::ScrollSelectionIntoView(TEView& pane) {
    // Follows the end of the selection. Layout() comes first so that the bar already has its
    // current range when the value is set.
    const QRect caret = Layout().CaretRect(pane.IsSource(), pane.SelectionEnd());
    const int page = pane.height();
    if (caret.top() < bar_->value())
        bar_->setValue(caret.top());
    else if (caret.bottom() > bar_->value() + page)
        bar_->setValue(caret.bottom() - page + 1);
}

void TADocView_SideBySide::PaneSelectionChanged(TEView& pane) {
    if (fController == nullptr) return;
    ApplyChanges();
    // The bar is shared, so a selection set by program in the pane without the focus must not
    // scroll the text away from where the user is working.
    if (pane.hasFocus()) ScrollSelectionIntoView(pane);
    pane.viewport()->update();
    fController->SelectionChanged(pane.GetSelection());
}

void TADocView_SideBySide::SelectIn(TEView& pane, std::size_t sentence, std::size_t from,
                                    std::size_t to, bool scroll) {
    SentenceDatabase& db = Database();
    if (sentence >= db.GetSentenceCount()) return;
    const SentenceInfo& info = db.GetSentence(sentence);
    const std::size_t start = pane.IsSource() ? info.GetSourceStart() : info.GetTranslationStart();
    const std::size_t end = pane.IsSource() ? info.GetSourceEnd() : info.GetTranslationEnd();
    // Both ends are cut off at the sentence's end. Offsets that are too large therefore select up
    // to the end, or leave an empty selection there, and never reach the next sentence.
    pane.SetSelection(std::min(start + from, end), std::min(start + to, end));
    if (scroll) ScrollSelectionIntoView(pane);
}

SentenceSelection TADocView_SideBySide::GetSelection() const {
    if (active_ == nullptr) return EmptySentenceSelection();
    return active_->GetSelection();
}

SentenceSelection TADocView_SideBySide::GetSelectionAtMouse() const {
    for (TEView* pane : {source_, translation_})
        if (pane && QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()).contains(QCursor::pos()))
            return pane->GetSelectionAtMouse();
    return EmptySentenceSelection();
}

QRect TADocView_SideBySide::GetScreenRect(std::size_t from, std::size_t to) const {
    if (active_ == nullptr) return {};
    // The query is const for callers, but Layout() may first have to apply pending changes.
    auto* self = const_cast<TADocView_SideBySide*>(this);
    const SideBySideLayout& layout = self->Layout();
    const QRect first = layout.CaretRect(active_->IsSource(), from);
    const QRect last = layout.CaretRect(active_->IsSource(), to);
    const QRect local = first.united(last).translated(0, -ScrollY());
    return QRect(active_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

void TADocView_SideBySide::SelectSentence(std::size_t sentence) {
    if (!source_ || sentence >= Database().GetSentenceCount()) return;
    // Half of the largest size_t stands for the whole sentence: adding it to the start does not
    // wrap round, and SelectIn cuts it off at the end. Neither call scrolls; one scroll for the
    // active pane follows.
    SelectIn(*translation_, sentence, 0, static_cast<std::size_t>(-1) / 2, false);
    SelectIn(*source_, sentence, 0, static_cast<std::size_t>(-1) / 2, false);
    if (active_) ScrollSelectionIntoView(*active_);
}

void TADocView_SideBySide::SelectSourceRange(std::size_t sentence, std::size_t from, std::size_t to,
                                             bool scroll) {
    if (source_) SelectIn(*source_, sentence, from, to, scroll);
}

void TADocView_SideBySide::SelectTranslationRange(std::size_t sentence, std::size_t from,
                                                  std::size_t to, bool scroll) {
    if (translation_) SelectIn(*translation_, sentence, from, to, scroll);
}

void TADocView_SideBySide::WriteText(std::ostream& out, UINT codePage) {
    if (fController == nullptr) return;
    const SentenceDatabase& db = Database();
    for (std::size_t i = 0; i < db.GetSentenceCount(); ++i) {
        const SentenceInfo& info = db.GetSentence(i);
        WriteTextInCodePage(
            out, NormalizeForLine(info.GetSourceTextWithoutLeadingWhitespace(), true), codePage);
        // The TAB and LF are put out as single bytes, outside the code page conversion.
        out.put('\t');
        WriteTextInCodePage(
            out, NormalizeForLine(info.GetTranslationTextWithoutLeadingWhitespace(), true),
            codePage);
        out.put('\n');
    }
}

void TADocView_SideBySide::PrefsChanged() {
    if (fController == nullptr || !source_) return;
    const bool show = ReadPref("ShowCoorespondingWords");
    for (TEView* pane : {source_, translation_}) {
        const TextRange range =
            show ? fController->GetCorrespondingWordRange(pane->IsSource()) : TextRange{};
        // With the setting off, a default TextRange is passed for both panes. A pane is repainted
        // only when PlaceWordHighlight returns true.
        if (PlaceWordHighlight(pane->TextStore(), pane->WordMarker(), range.start, range.length))
            pane->viewport()->update();
    }
    // Comes after the word highlights are placed, because the marks are built from the source
    // pane's word marker.
    RebuildPOSMarkers();
}

// Computes the marks from the source pane's selection, even when the translation pane is active.
// If the setting is off, or the selection does not lie within one sentence, marks stays empty and
// is passed on so that earlier marks go away.
void TADocView_SideBySide::RebuildPOSMarkers() {
    if (fController == nullptr || !source_) return;
    std::optional<SideBySideLayout::POSMarks> marks;
    const SentenceDatabase& db = Database();
    const SentenceSelection selection = source_->GetSelection();
    if (fController->GetShowPOSSettings() && selection.sentenceCount == 1 &&
        selection.startOffset != -1 && (selection.side == 0 || selection.side == 1) &&
        static_cast<std::size_t>(selection.firstSentence) < db.GetSentenceCount()) {
        const auto sentence = static_cast<std::size_t>(selection.firstSentence);
        const SentenceInfo& info = db.GetSentence(sentence);
        const std::size_t start = info.GetSourceStart();
        const WordHilightStyleMarker& word = source_->WordMarker();
        std::optional<std::pair<std::size_t, std::size_t>> wordRange;
        // Marks use offsets within the sentence: for a sentence starting at 120, a word at 126 to
        // 130 becomes 6 to 10. The comparison with start keeps the unsigned subtraction from
        // wrapping round when the marker lies in an earlier sentence.
        if (word.GetLength() > 0 && word.GetStart() >= start)
            wordRange = std::make_pair(word.GetStart() - start, word.GetEnd() - start);
        std::vector<POSSegment> segments =
            BuildPOSSegments(info.GetPOSSettings(), info.GetSourceEnd() - start, wordRange,
                             [](const std::u16string& name) {
                                 // A name the table does not know is shown as it is, in
                                 // parentheses.
                                 const std::string label = GetPOSSettingAbbreviation(name);
                                 return label.starts_with('(') ? label : "(" + label + ")";
                             });
        if (!segments.empty()) marks = SideBySideLayout::POSMarks{sentence, std::move(segments)};
    }
    // Pending insertions or removals must reach the layout first, since the marks name their
    // sentence by its current index.
    ApplyChanges();
    if (!layout_->SetPOSMarks(std::move(marks))) return;
    UpdateScrollBar();
    source_->viewport()->update();
    translation_->viewport()->update();
    update(0, 0, kGutterWidth, height());
}

bool TADocView_SideBySide::OnCommand(int id) {
    if (id == view_command::kSelectMatchingWord) {
        SelectMatchingWord();
        return true;
    }
    if (id == view_command::kTogglePane) {
        TogglePane();
        return true;
    }
    // False tells the caller that the command is not one of this view's own.
    return false;
}

std::optional<bool> TADocView_SideBySide::IsCommandEnabled(int id) const {
    if (id == view_command::kTogglePane) return active_ != nullptr;
    // An empty result means the command is unknown here, which differs from false, a known command
    // that cannot be used now.
    if (id != view_command::kSelectMatchingWord) return std::nullopt;
    if (active_ == nullptr || fController == nullptr) return false;
    return fController->GetCorrespondingWordRange(active_->IsSource()).length > 0;
}

void TADocView_SideBySide::SelectMatchingWord() {
    if (active_ == nullptr || fController == nullptr) return;
    TEView& here = *active_;
    TEView& there = &here == source_ ? *translation_ : *source_;
    // Both ranges are fetched before either selection changes. Setting a selection notifies the
    // controller, which could then answer differently for the second pane.
    const TextRange mine = fController->GetCorrespondingWordRange(here.IsSource());
    const TextRange other = fController->GetCorrespondingWordRange(there.IsSource());
    if (mine.start == -1 || other.start == -1 || mine.length <= 0 || other.length <= 0) return;
    here.SetSelection(static_cast<std::size_t>(mine.start),
                      static_cast<std::size_t>(mine.start + mine.length));
    there.SetSelection(static_cast<std::size_t>(other.start),
                       static_cast<std::size_t>(other.start + other.length));
    there.setFocus(Qt::OtherFocusReason);
    // Without an active window setFocus delivers no focus event yet, so the pane is activated
    // explicitly. If the event did arrive, this call does nothing.
    Activate(there);
    ScrollSelectionIntoView(there);
}

void TADocView_SideBySide::TogglePane() {
    if (active_ == nullptr) return;
    TEView& here = *active_;
    TEView& there = &here == source_ ? *translation_ : *source_;
    const SentenceSelection mine = here.GetSelection();
    const SentenceSelection other = there.GetSelection();
    // When both panes are already in the same sentence, the other one keeps its own caret or
    // selection, so switching back and forth loses no place.
    if (mine.firstSentence != other.firstSentence && mine.firstSentence >= 0 &&
        static_cast<std::size_t>(mine.firstSentence) < Database().GetSentenceCount()) {
        const SentenceInfo& info =
            Database().GetSentence(static_cast<std::size_t>(mine.firstSentence));
        // The sentence's start may lie in hidden white space; without extension MoveCaretTo
        // adjusts the caret to a fit place.
        there.MoveCaretTo(there.IsSource() ? info.GetSourceStart() : info.GetTranslationStart(),
                          false);
    }
    there.setFocus(Qt::TabFocusReason);
    Activate(there);
    ScrollSelectionIntoView(there);
}

std::u16string TADocView_SideBySide::GetSelectedText(int side, bool wordIfEmpty) {
    // Side 0 is the source and 1 the translation; for another value, or while no panes exist, the
    // result is an empty text.
    TEView* pane = side == 0 ? source_ : side == 1 ? translation_ : nullptr;
    if (pane == nullptr) return {};
    const bool empty = pane->SelectionStart() == pane->SelectionEnd();
    return pane->GetSelectedTextOrWord(empty && wordIfEmpty);
}

void TADocView_SideBySide::FontsChanged() {
    if (fController == nullptr || !source_) return;
    for (TEView* pane : {source_, translation_}) {
        const bool source = pane->IsSource();
        const LOGFONTA font =
            source ? fController->GetSourceFont() : fController->GetTranslationFont();
        const std::u16string language =
            source ? fController->GetSourceLanguage() : fController->GetTranslationLanguage();
        pane->setFont(QFontFromLogFont(font, Utf16ToUtf8(language), logicalDpiY()));
        // Read back from the pane, so the layout measures with the font as Qt resolved it for the
        // widget.
        layout_->SetFont(source, pane->font());
        // The input method follows the focus, so a change of language in the other pane must not
        // switch it.
        if (pane->hasFocus()) SetIMEOpenForLanguage(pane, language);
        LoadViewEditingPrefs(*pane);
        pane->viewport()->update();
    }
    UpdateScrollBar();
    RebuildPOSMarkers();
}
