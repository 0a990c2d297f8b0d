// The raw presentations: one side of the document as one running, editable text on the
// sentence database's own store of that side, with the other side's corresponding word and
// the selected sentences highlighted.
#pragma once

#include <QWidget>
#include <cstdint>

#include "platform/ui/led/text_store.h"
#include "translation-editor/ui/document_view.h"
#include "translation-editor/ui/highlight_markers.h"

class TAStyledWordWrappedInteractor;

// The text view and store pointers are set only between Attach and Detach, and the public methods
// that use them return early or give an empty result outside that time.
class TADocView_RawImpl : public QWidget,
                          public TADocView,
                          public SentenceDatabaseWatcher,
                          public Led::MarkerOwner {
    Q_OBJECT
  public:
    ~TADocView_RawImpl() override;

    QWidget* GetWnd() override { return this; }
    void Attach(const SentenceSelection* initial) override;
    void Detach() override;
    SentenceSelection GetSelection() const override;
    SentenceSelection GetSelectionAtMouse() const override;
    QRect GetScreenRect(std::size_t from, std::size_t to) const override;
    void SelectSentence(std::size_t sentence) override;
    // The store without sentence separators.
    void WriteText(std::ostream& out, UINT codePage) override;
    void PrefsChanged() override;
    std::u16string GetSelectedText(int side, bool wordIfEmpty) override;
    void FontsChanged() override;

    // The sentence number is ignored: any boundary change can shift both highlights, so they are
    // fetched anew from the controller.
    void SentenceEndRemoved(std::size_t) override { PrefsChanged(); }
    void SentenceInserted(std::size_t) override { PrefsChanged(); }

    // Null while the view is detached.
    Led::ChunkedArrayTextStore* PeekAtTextStore() const override { return store_; }

    // The text view while attached.
    TAStyledWordWrappedInteractor* TextView() const { return text_; }
    bool IsSourceSide() const { return sourceSide_; }
    const WordHilightStyleMarker& WordMarker() const { return wordMarker_; }
    const SentenceHilightStyleMarker& SentenceMarker() const { return sentenceMarker_; }
    void HilightWord(std::int64_t start, std::int64_t length);
    void HilightSentences(std::int64_t start, std::int64_t length);
    // The print, print-direct and preview commands.
    void Print(int command);

  protected:
    // Protected, so the side is fixed by the two derived classes and cannot be mixed up by a
    // caller.
    explicit TADocView_RawImpl(bool sourceSide);
    // [start(i) + from, start(i) + to], clipped to the text.
    void SelectRange(std::size_t sentence, std::size_t from, std::size_t to, bool scroll);

  private:
    // Dereferences fController, so callers must first know that a controller is set; a non-null
    // text_ or store_ implies it.
    SentenceDatabase& Database() const { return fController->GetSentenceDatabase(); }
    std::size_t SentenceStart(std::size_t sentence) const;
    // Before the separator.
    std::size_t SentenceEnd(std::size_t sentence) const;
    // After the separator.
    std::size_t SentenceMarkerEnd(std::size_t sentence) const;
    std::size_t FindSentence(std::size_t offset) const;
    SentenceSelection SelectionOf(std::size_t from, std::size_t to) const;
    void TextChanged();

    // Selects the store, undo history, font, language and sentence offsets together, hence const.
    const bool sourceSide_;
    // A child widget, but deleted by Detach itself, so that it is gone before the markers are
    // removed.
    TAStyledWordWrappedInteractor* text_ = nullptr;
    // Belongs to the database; this class only borrows it.
    Led::ChunkedArrayTextStore* store_ = nullptr;
    // The store keeps pointers to these two members while attached, so they must be removed from
    // it before this object dies.
    WordHilightStyleMarker wordMarker_;
    SentenceHilightStyleMarker sentenceMarker_;
    // True while TextChanged runs, to ignore the changes it causes itself.
    bool repairing_ = false;
};

class TADocView_Raw_Src final : public TADocView_RawImpl {
  public:
    TADocView_Raw_Src() : TADocView_RawImpl(true) {}
    // Only the request for this class's own side is overridden; the one for the translation keeps
    // the base class's behaviour.
    void SelectSourceRange(std::size_t sentence, std::size_t from, std::size_t to,
                           bool scroll) override {
        SelectRange(sentence, from, to, scroll);
    }
};

class TADocView_Raw_Trans final : public TADocView_RawImpl {
  public:
    TADocView_Raw_Trans() : TADocView_RawImpl(false) {}
    void SelectTranslationRange(std::size_t sentence, std::size_t from, std::size_t to,
                                bool scroll) override {
        SelectRange(sentence, from, to, scroll);
    }
};
