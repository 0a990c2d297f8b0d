/*
 * Shows sentence pairs one below the other, source above translation, in read-only text views that
 * exist just for the sentences on screen. Rebuild is the centre: it creates views from first_ on
 * until the height is used up, and scrolling, resizing, font changes and many database notices
 * lead back to it. LayOut measures and positions the views, and UpdateScrollBar mirrors first_ and
 * pairs_. The views drop leading whitespace, so selections are converted between view offsets and
 * sentence offsets. A controller must be set before Attach, and Detach undoes what Attach set up.
 */
#include "translation-editor/ui/interlinear_view.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "framework/common_prefs.h"
#include "framework/ui/drawing_helpers.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/ui/text_imager.h"
#include "platform/win32/codepage.h"
#include "translation-editor/ui/application_failure_alerts.h"
#include "translation-editor/ui/sentence_pair_printing.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

constexpr int kGapAfterPair = 5;
constexpr int kMaxViewHeight = 100;
// The text view's own margin on every side.
constexpr int kTextMargin = 4;

}  // namespace

// Makes one half of a pair. The owner's controller must be set already, since the text, font and
// language come from it.
TADocView_Interlinear::EmbeddedEditView::EmbeddedEditView(TADocView_Interlinear& owner,
                                                          std::size_t sentence, bool source)
    : owner_(owner), sentence_(sentence), source_(source) {
    LoadText();
    text_ = std::make_unique<TAStyledWordWrappedInteractor>(store_, undo_, &owner);
    text_->readOnly = true;
    text_->allowDragAndDropOfText = false;
    text_->setAcceptDrops(false);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setObjectName(source ? "interlinearSource" : "interlinearTranslation");
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, source ? QColor(0xDF, 0xDF, 0xDF) : QColor(Qt::white));
    text_->setPalette(palette);
    const LOGFONTA font =
        source ? owner.fController->GetSourceFont() : owner.fController->GetTranslationFont();
    const std::u16string language = source ? owner.fController->GetSourceLanguage()
                                           : owner.fController->GetTranslationLanguage();
    text_->setFont(QFontFromLogFont(font, Utf16ToUtf8(language), owner.logicalDpiY()));
    // The owner sees key presses and focus changes before the text view does; scrolling by keys
    // and tracking the current view depend on this.
    text_->installEventFilter(&owner);
    text_->printCommand = [&owner](int command) { owner.Print(command); };
    QObject::connect(text_.get(), &TAStyledWordWrappedInteractor::ContextMenuRequested, &owner,
                     [&owner](QPoint at) { PostContextMenu(owner.fController, at); });
}

TADocView_Interlinear::EmbeddedEditView::~EmbeddedEditView() = default;

// Offsets in this store are smaller than offsets in the sentence by the number of leading
// whitespace characters. GetSelection adds that number back and SelectSourceRange takes it off.
void TADocView_Interlinear::EmbeddedEditView::LoadText() {
    const SentenceInfo& info = owner_.Database().GetSentence(sentence_);
    const std::u16string text = source_ ? info.GetSourceTextWithoutLeadingWhitespace()
                                        : info.GetTranslationTextWithoutLeadingWhitespace();
    store_.Replace(0, store_.GetLength(), text);
}

TADocView_Interlinear::TADocView_Interlinear() {
    setObjectName("interlinearView");
    showError = [](const std::u16string& text) { ApplicationFailureAlerts().ShowErrorText(text); };
}

TADocView_Interlinear::~TADocView_Interlinear() { SetController(nullptr, nullptr); }

void TADocView_Interlinear::Attach(const SentenceSelection* initial) {
    SentenceDatabase& db = Database();
    setParent(fController->GetControllerView());
    setProperty("controlId", 666);
    db.Watchers().push_back(this);
    bar_ = new QScrollBar(Qt::Vertical, this);
    // Qt emits actionTriggered after it has moved the slider position but before the value
    // follows. While first_ is still the old top, the difference is the distance dragged: from 4
    // to 7 scrolls by 3.
    connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction)
            ScrollBySentences(static_cast<long>(bar_->sliderPosition()) -
                              static_cast<long>(first_));
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            ScrollBySentences(1);
        else if (action == QAbstractSlider::SliderSingleStepSub)
            ScrollBySentences(-1);
        else if (action == QAbstractSlider::SliderPageStepAdd)
            ScrollBySentences(static_cast<long>(pairs_));
        else if (action == QAbstractSlider::SliderPageStepSub)
            ScrollBySentences(-static_cast<long>(pairs_));
    });
    // Without a side or with a negative sentence, first_ keeps its value and the view opens where
    // it last was.
    if (initial != nullptr && initial->side != kNoSelectionSide && initial->firstSentence >= 0)
        first_ = static_cast<std::size_t>(initial->firstSentence);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    show();
    Rebuild();
}

// Needs the controller still set, because the database is reached through it. Leaving the watcher
// list keeps the database from notifying a detached view, and giving up the parent keeps that
// parent from deleting this widget.
void TADocView_Interlinear::Detach() {
    SentenceDatabase& db = Database();
    db.ClearUndoHistory();
    // current_ points into views_, so it is cleared before the views are destroyed.
    current_ = nullptr;
    views_.clear();
    auto& watchers = db.Watchers();
    if (auto it = std::find(watchers.begin(), watchers.end(),
                            static_cast<SentenceDatabaseWatcher*>(this));
        it != watchers.end())
        watchers.erase(it);
    delete bar_;
    bar_ = nullptr;
    hide();
    setParent(nullptr);
}

// Discards the views and builds them again from first_. Pointers to an EmbeddedEditView do not
// survive this call, so look them up again with EditViewOf after anything that scrolls.
void TADocView_Interlinear::Rebuild() {
    if (fController == nullptr) return;
    // While this is set, SentenceChanged returns at once and does not touch a half-built list.
    building_ = true;
    current_ = nullptr;
    views_.clear();
    const std::size_t n = Database().GetSentenceCount();
    pairs_ = 0;
    if (n == 0) {
        building_ = false;
        UpdateScrollBar();
        return;
    }
    // The text may have become shorter since the last build; the last sentence then becomes the
    // top one.
    if (first_ >= n) first_ = n - 1;
    const int clientHeight = std::max(height(), 1);
    // Adds a pair, measures the total, and stops when the height is reached. With a height of 200
    // and pairs of 90 including the gap, the totals are 90, 180 and 270, so the third pair is
    // removed and two stay. A total of exactly 200 keeps its last pair.
    for (std::size_t s = first_; s < n; ++s) {
        views_.push_back(std::make_unique<EmbeddedEditView>(*this, s, true));
        views_.push_back(std::make_unique<EmbeddedEditView>(*this, s, false));
        ++pairs_;
        const int used = LayOut(false);
        if (used >= clientHeight) {
            // The pair that does not fit goes, unless it is the only one.
            if (used > clientHeight && pairs_ > 1) {
                views_.pop_back();
                views_.pop_back();
                --pairs_;
            }
            break;
        }
    }
    // A current sentence that was scrolled away is replaced by the top one; the side stays the
    // same.
    if (currentSentence_ < first_ || currentSentence_ >= first_ + pairs_) currentSentence_ = first_;
    building_ = false;
    // current_ is null here, so no selection is reset in a view that no longer exists.
    SetCurrentEditView(EditViewOf(currentSentence_, currentSource_));
    // The pass inside the loop only measured and placed the views. This one also shows them, after
    // a pair that did not fit has gone.
    LayOut(true);
    UpdateScrollBar();
    update();
}

// Stacks the views from the top and returns the height they would need in full, gaps included.
// That can exceed the widget's height, which is how Rebuild notices that a pair does not fit.
int TADocView_Interlinear::LayOut(bool show) {
    const int barWidth = bar_ ? bar_->sizeHint().width() : 0;
    const int width = std::max(this->width() - barWidth, 1);
    const int bottom = height();
    int y = 0;
    for (const auto& view : views_) {
        TAStyledWordWrappedInteractor& text = view->Text();
        const QString content = QString::fromStdU16String(text.TextStore().GetText());
        const int textHeight =
            ui::MeasureWrappedText(content, text.font(), width - 2 * kTextMargin, true, 1 << 30)
                .height() +
            2 * kTextMargin;
        const int room = std::max(bottom - y, 0);
        const int h = std::min(textHeight, std::max(room, std::min(kMaxViewHeight, textHeight)));
        // A view is cut off at the bottom edge but keeps at least one pixel. y still advances by
        // the uncut height, so the returned total is not affected by the cut.
        text.setGeometry(0, y, width, std::min(h, std::max(room, 1)));
        y += textHeight;
        if (!view->IsSource()) y += kGapAfterPair;
        if (show) {
            text.show();
            text.viewport()->update();
        }
    }
    if (bar_) bar_->setGeometry(this->width() - barWidth, 0, barWidth, height());
    return y;
}

// The largest value is the top sentence of the last page: 10 sentences with 3 on screen give the
// range 0 to 7. When all of them fit, or there are none, the bar is disabled. setValue does not
// emit actionTriggered, so this causes no further scrolling.
void TADocView_Interlinear::UpdateScrollBar() {
    if (!bar_) return;
    const std::size_t n = fController ? Database().GetSentenceCount() : 0;
    const bool all = pairs_ >= n;
    bar_->setEnabled(!all);
    bar_->setRange(0, all ? 0 : static_cast<int>(n - pairs_));
    bar_->setPageStep(static_cast<int>(std::max<std::size_t>(pairs_, 1)));
    bar_->setValue(static_cast<int>(first_));
}

void TADocView_Interlinear::ScrollBySentences(long delta) {
    const std::size_t n = Database().GetSentenceCount();
    if (n == 0) return;
    long target = static_cast<long>(first_) + delta;
    target = std::clamp(target, 0L, static_cast<long>(n) - 1);
    // The last page is estimated from the number of pairs on screen now. With 10 sentences and 3
    // shown, a step from 5 by 3 aims at 8 and is held at 7. After the rebuild pairs_ can differ,
    // since sentences vary in height.
    const long lastPage = static_cast<long>(n) - static_cast<long>(pairs_);
    if (target >= lastPage) target = std::max(lastPage, 0L);
    // Without movement the views are left alone, so the selection and the focus survive.
    if (static_cast<std::size_t>(target) == first_) return;
    first_ = static_cast<std::size_t>(target);
    Rebuild();
}

void TADocView_Interlinear::OnKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            ScrollBySentences(-static_cast<long>(pairs_));
            break;
        case Qt::Key_PageDown:
            ScrollBySentences(static_cast<long>(pairs_));
            break;
        case Qt::Key_End:
            // End and Home ask for a large step and leave it to the limits in ScrollBySentences to
            // stop it.
            ScrollBySentences(100000);
            break;
        case Qt::Key_Home:
            ScrollBySentences(-100000);
            break;
        case Qt::Key_Up:
            ScrollBySentences(-1);
            break;
        case Qt::Key_Down:
            ScrollBySentences(1);
            break;
        default:
            break;
    }
}

// One step may not be enough, because the number of visible pairs changes with each rebuild and
// the last page moves with it. The loop ends once the sentence is visible or the top no longer
// changes, which also covers an empty database.
void TADocView_Interlinear::ShowSentence(std::size_t sentence) {
    while (sentence < first_ || sentence >= first_ + pairs_) {
        const std::size_t before = first_;
        ScrollBySentences(static_cast<long>(sentence) - static_cast<long>(first_));
        if (first_ == before) break;
    }
}

// Returns null for a sentence that is not on screen, so callers scroll first or test the result.
TADocView_Interlinear::EmbeddedEditView* TADocView_Interlinear::EditViewOf(std::size_t sentence,
                                                                           bool source) const {
    for (const auto& view : views_)
        if (view->Sentence() == sentence && view->IsSource() == source) return view.get();
    return nullptr;
}

// Keeps the selection in one view at a time by clearing that of the view left behind. Given null,
// it keeps the remembered sentence and side, from which Rebuild finds the matching new view.
void TADocView_Interlinear::SetCurrentEditView(EmbeddedEditView* view) {
    if (view == current_) return;
    if (current_ != nullptr) current_->Text().SetSelection(0, 0);
    current_ = view;
    if (view != nullptr) {
        currentSentence_ = view->Sentence();
        currentSource_ = view->IsSource();
    }
}

// Offsets are reported for the whole sentence. If it starts with two blanks, selecting the first
// five visible characters gives 2 to 7.
SentenceSelection TADocView_Interlinear::GetSelection() const {
    if (current_ == nullptr || fController == nullptr) return EmptySentenceSelection();
    const SentenceInfo& info = Database().GetSentence(current_->Sentence());
    const std::size_t w = current_->IsSource() ? info.CountLeadingSourceWhitespace()
                                               : info.CountLeadingTranslationWhitespace();
    const TAStyledWordWrappedInteractor& text = current_->Text();
    return {current_->IsSource() ? 0 : 1, static_cast<int>(current_->Sentence()),
            static_cast<int>(text.SelectionStart() + w), static_cast<int>(text.SelectionEnd() + w),
            1};
}

QRect TADocView_Interlinear::GetScreenRect(std::size_t from, std::size_t to) const {
    if (current_ == nullptr) return {};
    // The offsets are those of the current view's own text, without leading whitespace. The
    // rectangle is relative to the viewport, so the viewport does the mapping.
    const QRect local = current_->Text().RangeRect(from, to);
    return QRect(current_->Text().viewport()->mapToGlobal(local.topLeft()), local.size());
}

void TADocView_Interlinear::SelectSentence(std::size_t sentence) {
    if (fController == nullptr || sentence >= Database().GetSentenceCount()) return;
    ShowSentence(sentence);
    if (EmbeddedEditView* view = EditViewOf(sentence, true)) {
        SetCurrentEditView(view);
        view->Text().SetSelection(0, view->Text().TextStore().GetLength());
    }
}

void TADocView_Interlinear::SelectSourceRange(std::size_t sentence, std::size_t from,
                                              std::size_t to, bool scroll) {
    if (fController == nullptr || sentence >= Database().GetSentenceCount()) return;
    // Without scrolling, a sentence that is off screen leaves the current selection as it is.
    if (scroll) ShowSentence(sentence);
    EmbeddedEditView* view = EditViewOf(sentence, true);
    if (view == nullptr) return;
    const std::size_t w = Database().GetSentence(sentence).CountLeadingSourceWhitespace();
    SetCurrentEditView(view);
    // Offsets inside the leading whitespace become 0, which also keeps the unsigned subtraction
    // from wrapping. With two blanks, 1 to 5 becomes 0 to 3.
    view->Text().SetSelection(from > w ? from - w : 0, to > w ? to - w : 0);
}

// Writes the source on one line, the translation on the next, then an empty line, for the whole
// database and not just the visible pairs.
void TADocView_Interlinear::WriteText(std::ostream& out, UINT codePage) {
    if (fController == nullptr) return;
    const SentenceDatabase& db = Database();
    for (std::size_t i = 0; i < db.GetSentenceCount(); ++i) {
        const SentenceInfo& info = db.GetSentence(i);
        WriteTextInCodePage(
            out, NormalizeForLine(info.GetSourceTextWithoutLeadingWhitespace(), false), codePage);
        out.put('\n');
        WriteTextInCodePage(
            out, NormalizeForLine(info.GetTranslationTextWithoutLeadingWhitespace(), false),
            codePage);
        out.write("\n\n", 2);
    }
}

// Prefers the current view when it is on the wanted side, otherwise the topmost visible view of
// that side.
std::u16string TADocView_Interlinear::GetSelectedText(int side, bool wordIfEmpty) {
    EmbeddedEditView* view = nullptr;
    if (current_ != nullptr && current_->IsSource() == (side == 0))
        view = current_;
    else
        for (const auto& candidate : views_)
            if (candidate->IsSource() == (side == 0)) {
                view = candidate.get();
                break;
            }
    // The comparisons above treat any side other than 0 as the translation, so invalid values are
    // turned away here.
    if (view == nullptr || (side != 0 && side != 1)) return {};
    const bool empty = view->Text().SelectionStart() == view->Text().SelectionEnd();
    return view->Text().GetSelectedTextOrWord(empty && wordIfEmpty);
}

void TADocView_Interlinear::FontsChanged() { Rebuild(); }

void TADocView_Interlinear::SentenceEndRemoved(std::size_t sentence) {
    // For a removal above the page, the top index goes back by one so that it follows the shorter
    // list.
    if (sentence < first_)
        ScrollBySentences(-1);
    else if (sentence < first_ + pairs_)
        Rebuild();
    else
        UpdateScrollBar();
}

void TADocView_Interlinear::SentenceInserted(std::size_t sentence) {
    if (sentence < first_) {
        // The same sentences stay on screen: they moved down by one.
        ++first_;
        Rebuild();
    } else if (sentence > first_ + pairs_ + 1) {
        UpdateScrollBar();
    } else {
        Rebuild();
    }
}

// Reloads both halves in place, so the views, and with them the focus, are kept. The number of
// pairs is not worked out again until the next Rebuild.
void TADocView_Interlinear::SentenceChanged(std::size_t sentence) {
    if (building_ || sentence < first_ || sentence >= first_ + pairs_) return;
    for (const auto& view : views_)
        if (view->Sentence() == sentence) view->LoadText();
    LayOut(true);
    update();
}

void TADocView_Interlinear::Print(int command) {
    if (fController == nullptr) return;
    const std::u16string sourceLanguage = fController->GetSourceLanguage();
    const std::u16string translationLanguage = fController->GetTranslationLanguage();
    SentencePairPrinting printing(
        Database(),
        QFontFromLogFont(fController->GetSourceFont(), Utf16ToUtf8(sourceLanguage), logicalDpiY()),
        QFontFromLogFont(fController->GetTranslationFont(), Utf16ToUtf8(translationLanguage),
                         logicalDpiY()),
        window()->windowTitle(), this, SentencePairPrinting::Arrangement::Interlinear);
    if (command == edit_command::kPrintPreview)
        LocalizedPrintPreview(printing);
    else
        LocalizedFilePrint(printing, command == edit_command::kPrintDirect
                                         ? PrintCommand::PrintDirect
                                         : PrintCommand::Print);
}

void TADocView_Interlinear::RefuseTyping() {
    const bool english = UILanguageState::GetLanguage() == kUILanguageEnglish;
    if (showError)
        showError(english ? u"Editing not supported in interlinear view."
                          : u"上下対訳表示モードでは編集することはできません。");
}

// The number of pairs depends on the height. Qt can also resize the widget while it has no
// controller, and then there is nothing to build.
void TADocView_Interlinear::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fController != nullptr) Rebuild();
}

void TADocView_Interlinear::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

void TADocView_Interlinear::keyPressEvent(QKeyEvent* event) {
    // Printable characters are refused before the key is looked at as a scroll command; arrow and
    // page keys carry no printable text.
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        RefuseTyping();
        return;
    }
    OnKey(event->key());
}

bool TADocView_Interlinear::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_End:
            case Qt::Key_Home:
            case Qt::Key_Up:
            case Qt::Key_Down:
                OnKey(key->key());
                // Returning true keeps the text view from also moving its caret or scrolling.
                return true;
            default:
                // Control combinations pass through, so the text view still receives its
                // shortcuts. Keys without printable text pass as well.
                if (!key->text().isEmpty() && key->text()[0].isPrint() &&
                    !(key->modifiers() & Qt::ControlModifier)) {
                    RefuseTyping();
                    return true;
                }
                return false;
        }
    }
    // The view that gains the focus becomes the current one, which clears the selection in the
    // previous one. The event is passed on, so the text view still handles its own focus change.
    if (event->type() == QEvent::FocusIn)
        for (const auto& view : views_)
            if (&view->Text() == watched) SetCurrentEditView(view.get());
    return QWidget::eventFilter(watched, event);
}
