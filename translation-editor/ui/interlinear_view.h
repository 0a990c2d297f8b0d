// The interlinear presentation: sentence by sentence, the source above its translation, each
// in a small read-only text of its own; it shows as many pairs as fit and scrolls by whole
// sentences.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/led/text_store.h"
#include "platform/ui/led/undo.h"
#include "translation-editor/ui/document_view.h"

class QScrollBar;
class TAStyledWordWrappedInteractor;

class TADocView_Interlinear : public QWidget, public TADocView, public SentenceDatabaseWatcher {
    Q_OBJECT
  public:
    // One side of one sentence, copied into a store of its own.
    class EmbeddedEditView {
      public:
        EmbeddedEditView(TADocView_Interlinear& owner, std::size_t sentence, bool source);
        ~EmbeddedEditView();
        void LoadText();
        TAStyledWordWrappedInteractor& Text() const { return *text_; }
        std::size_t Sentence() const { return sentence_; }
        bool IsSource() const { return source_; }

      private:
        TADocView_Interlinear& owner_;
        std::size_t sentence_;
        bool source_;
        Led::ChunkedArrayTextStore store_;
        Led::MultiLevelUndoCommandHandler undo_{1, 1};
        std::unique_ptr<TAStyledWordWrappedInteractor> text_;
    };

    TADocView_Interlinear();
    ~TADocView_Interlinear() override;

    QWidget* GetWnd() override { return this; }
    void Attach(const SentenceSelection* initial) override;
    void Detach() override;
    SentenceSelection GetSelection() const override;
    SentenceSelection GetSelectionAtMouse() const override { return EmptySentenceSelection(); }
    QRect GetScreenRect(std::size_t from, std::size_t to) const override;
    void SelectSentence(std::size_t sentence) override;
    void SelectSourceRange(std::size_t sentence, std::size_t from, std::size_t to,
                           bool scroll) override;
    // Every sentence: its source line, its translation line, a blank line.
    void WriteText(std::ostream& out, UINT codePage) override;
    void PrefsChanged() override {}
    std::u16string GetSelectedText(int side, bool wordIfEmpty) override;
    void FontsChanged() override;

    void SentenceEndRemoved(std::size_t sentence) override;
    void SentenceInserted(std::size_t sentence) override;
    void SentenceChanged(std::size_t sentence) override;

    std::size_t FirstShown() const { return first_; }
    std::size_t PairsShown() const { return pairs_; }
    const std::vector<std::unique_ptr<EmbeddedEditView>>& EditViews() const { return views_; }
    EmbeddedEditView* CurrentEditView() const { return current_; }
    void ScrollBySentences(long delta);
    // The scroll bar's requests: line, page, top and bottom.
    void OnKey(int key);
    // The print, print-direct and preview commands.
    void Print(int command);

    // Typing is refused with this text (the editor's error alert by default).
    std::function<void(const std::u16string&)> showError;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class EmbeddedEditView;
    SentenceDatabase& Database() const { return fController->GetSentenceDatabase(); }
    void Rebuild();
    int LayOut(bool show);
    void UpdateScrollBar();
    void ShowSentence(std::size_t sentence);
    void SetCurrentEditView(EmbeddedEditView* view);
    EmbeddedEditView* EditViewOf(std::size_t sentence, bool source) const;
    void RefuseTyping();

    std::size_t first_ = 0;
    std::size_t pairs_ = 0;
    std::vector<std::unique_ptr<EmbeddedEditView>> views_;
    EmbeddedEditView* current_ = nullptr;
    std::size_t currentSentence_ = 0;
    bool currentSource_ = true;
    QScrollBar* bar_ = nullptr;
    bool building_ = false;
};
