// The widget of a document window: it shows one presentation of the document, swaps it when
// the user picks another, and is the presentations' way to the document.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "translation-editor/ui/document_view.h"

class TranslatorAssistantDoc;

// The presentation of a view kind.
std::unique_ptr<TADocView> MakeDocView(int viewKind);
// "SideBySide" for a command outside the four; 31001 for a name outside them.
std::string_view ViewKindName(int viewKind);
int ViewKindFromName(std::string_view name);

// The word that the engine aligned with the selection's word, on a side, as a range of that
// side's whole text; {-1, -1} without one.
TextRange CorrespondingWordRange(const SentenceDatabase& database,
                                 const SentenceSelection& selection, bool sourceSide);
// The sentences the selection touches, on a side.
TextRange SelectedSentencesRange(const SentenceDatabase& database,
                                 const SentenceSelection& selection, bool sourceSide);

class TranslatorAssistantView : public QWidget, public TADocViewController {
    Q_OBJECT
  public:
    TranslatorAssistantView(TranslatorAssistantDoc& document, int viewKind,
                            QWidget* parent = nullptr);
    ~TranslatorAssistantView() override;

    int GetViewKind() const { return viewKind_; }
    TADocView* CurrentView() const { return currentView_.get(); }
    // Makes the presentation when there is none; false (and the failure reported) when it
    // could not be made.
    bool CreateDocView(const SentenceSelection* selection);
    // Swaps the presentation, keeping the selection; the kind is saved with the document.
    void SetViewKind(int viewKind);
    void SetViewKindByName(std::string_view name) { SetViewKind(ViewKindFromName(name)); }
    // The presentation commands and the presentation's own, their states and check marks;
    // false and nullopt for other ids.
    bool OnCommand(int id);
    std::optional<bool> IsCommandEnabled(int id) const;
    std::optional<bool> IsCommandChecked(int id) const;
    // The presentation's command that finds the next undefined word; nothing without one.
    void FindNextUndefinedWord();

    // Shows the document's context menu at a global position (the main window's).
    std::function<void(QPoint)> showContextMenu;

    // Reports a presentation that could not be made (the editor's failure alerts).
    std::function<void(const std::exception&)> reportFailure;
    // Makes a presentation; tests replace it.
    std::function<std::unique_ptr<TADocView>(int viewKind)> makeView = MakeDocView;

    SentenceDatabase& GetSentenceDatabase() override;
    QWidget* GetControllerView() override { return this; }
    void SelectionChanged(const SentenceSelection& selection) override;
    LOGFONTA GetSourceFont() override;
    LOGFONTA GetTranslationFont() override;
    std::u16string GetSourceLanguage() override;
    std::u16string GetTranslationLanguage() override;
    bool GetShowPOSSettings() override;
    TextRange GetCorrespondingWordRange(bool source) override;
    TextRange GetSelectedSentencesRange(bool source) override;

    // The selection of the presentation; the empty record without one.
    SentenceSelection CurrentSelection() const;
    // Brings a sentence into view, selecting it.
    void ShowSentence(std::size_t index);
    // Selects a range of a sentence on a side (offsets in the sentence), scrolled into view.
    void SelectRange(std::size_t index, std::size_t start, std::size_t end, bool sourceSide);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void FitDocViewToClient();

    TranslatorAssistantDoc& document_;
    int viewKind_;
    std::unique_ptr<TADocView> currentView_;
};
