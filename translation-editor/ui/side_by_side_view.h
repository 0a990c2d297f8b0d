// The side-by-side presentation: sources in the left pane, translations in the right, each
// pair starting at the same height in both, one scroll bar for both, the sentences' locked
// and bookmarked states in the gutter and the corresponding word in red.
#pragma once

#include <QWidget>
#include <memory>
#include <set>

#include "platform/ui/led/text_store.h"
#include "translation-editor/ui/document_view.h"
#include "translation-editor/ui/highlight_markers.h"
#include "translation-editor/ui/side_by_side_caret.h"
#include "translation-editor/ui/side_by_side_layout.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

class QScrollBar;

class TADocView_SideBySide : public QWidget, public TADocView, public SentenceDatabaseWatcher {
    Q_OBJECT
  public:
    // One pane: the editing of the shell's text view, drawn and hit-tested by the aligned
    // layout.
    class TEView : public TAStyledWordWrappedInteractor, public Led::MarkerOwner {
      public:
        TEView(TADocView_SideBySide& owner, bool source, Led::ChunkedArrayTextStore& store,
               Led::MultiLevelUndoCommandHandler& undo);
        ~TEView() override;
        bool IsSource() const { return source_; }
        SentenceSelection GetSelection() const;
        SentenceSelection GetSelectionAtMouse() const;
        const WordHilightStyleMarker& WordMarker() const { return wordMarker_; }
        WordHilightStyleMarker& WordMarker() { return wordMarker_; }
        Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return &TextStore(); }
        // The caret at p, or the selection from the anchor to p; the caret never rests in
        // hidden white space.
        void MoveCaretTo(std::size_t p, bool extend);
        // The offset at a point of the pane: a click right of a sentence's end is its end.
        std::size_t OffsetAtPoint(QPoint viewportPoint) const;

      protected:
        void keyPressEvent(QKeyEvent* event) override;
        void contextMenuEvent(QContextMenuEvent* event) override;
        void paintEvent(QPaintEvent* event) override;
        void mousePressEvent(QMouseEvent* event) override;
        void mouseMoveEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;
        void wheelEvent(QWheelEvent* event) override;
        void focusInEvent(QFocusEvent* event) override;

      private:
        std::size_t Caret() const;
        // The offset a row up or down from the caret.
        std::size_t RowAway(bool down) const;
        TADocView_SideBySide& owner_;
        const bool source_;
        PaneCaretRules rules_;
        WordHilightStyleMarker wordMarker_;
        std::size_t anchor_ = 0;
        bool selecting_ = false;
    };

    TADocView_SideBySide();
    ~TADocView_SideBySide() override;

    QWidget* GetWnd() override { return this; }
    void Attach(const SentenceSelection* initial) override;
    void Detach() override;
    SentenceSelection GetSelection() const override;
    SentenceSelection GetSelectionAtMouse() const override;
    QRect GetScreenRect(std::size_t from, std::size_t to) const override;
    void SelectSentence(std::size_t sentence) override;
    void SelectSourceRange(std::size_t sentence, std::size_t from, std::size_t to,
                           bool scroll) override;
    void SelectTranslationRange(std::size_t sentence, std::size_t from, std::size_t to,
                                bool scroll) override;
    // Per sentence: source, TAB, translation, LF.
    void WriteText(std::ostream& out, UINT codePage) override;
    void PrefsChanged() override;
    std::u16string GetSelectedText(int side, bool wordIfEmpty) override;
    void FontsChanged() override;
    // Select Matching Word and Toggle Pane.
    bool OnCommand(int id) override;
    std::optional<bool> IsCommandEnabled(int id) const override;
    void SelectMatchingWord();
    void TogglePane();

    void SentenceEndRemoved(std::size_t sentence) override;
    void SentenceInserted(std::size_t sentence) override;
    void SentenceChanged(std::size_t sentence) override;

    TEView* SourcePane() const { return source_; }
    TEView* TranslationPane() const { return translation_; }
    TEView* ActivePane() const { return active_; }
    // The rows as they are now (pending changes applied).
    const SideBySideLayout& Layout();
    int ScrollY() const;
    void ScrollSelectionIntoView(TEView& pane);
    // The print, print-direct and preview commands.
    void Print(int command);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class TEView;
    SentenceDatabase& Database() const { return fController->GetSentenceDatabase(); }
    void Activate(TEView& pane);
    void PlacePanes();
    void MarkChanged(std::size_t sentence);
    void ApplyChanges();
    void UpdateScrollBar();
    void SelectIn(TEView& pane, std::size_t sentence, std::size_t from, std::size_t to,
                  bool scroll);
    void PaneSelectionChanged(TEView& pane);
    // The source pane's marks for the part-of-speech settings of its sentence.
    void RebuildPOSMarkers();

    TEView* source_ = nullptr;
    TEView* translation_ = nullptr;
    TEView* active_ = nullptr;
    QScrollBar* bar_ = nullptr;
    std::unique_ptr<SideBySideLayout> layout_;
    std::set<std::size_t> changed_;
    bool rebuild_ = false;
};
