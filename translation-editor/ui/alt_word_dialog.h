// The Alternate Word dialog (the engine's other translations of the word at the selection, one
// line each) and its modal Find/Replace Alternate Word dialog.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/ui/dialog.h"
#include "translation-editor/document/alternate_word_dialog_model.h"

// Alert 110's texts with ^0 and ^1 filled in, in the interface language.
struct ReplaceAllQuestion {
    QString caption, question, note, replace, cancel;
};
ReplaceAllQuestion MakeReplaceAllQuestion(const std::u16string& source,
                                          const std::u16string& alternative, int language);
// The question as a message box over the parent; true for Replace.
bool AskReplaceAll(QWidget* parent, const std::u16string& source,
                   const std::u16string& alternative);

class TranslatorAssistantDoc;

// Command 33101 on a document: the dialog over the word at the selection, run modally; nothing
// when the selection stands on no word. The part-of-speech names come from the document's
// engine; Look Up Entry asks the dictionary browser. Engine failures are thrown.
void RunAlternateWordsDialog(TranslatorAssistantDoc& document, QWidget* parent);

class AltWordFindReplaceDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 109;
    AltWordFindReplaceDialog(std::unique_ptr<AltWordFindReplace> findReplace,
                             QWidget* parent = nullptr);

    AltWordFindReplace& FindReplace() { return *findReplace_; }
    std::function<bool(const std::u16string&, const std::u16string&)> confirmReplaceAll;
    std::function<void()> beep;

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;

  private:
    void EnableReplace();
    std::u16string AlternativeText() const;

    std::unique_ptr<AltWordFindReplace> findReplace_;
};

class AltWordDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 106;
    explicit AltWordDialog(AltWordDialogModel& model, QWidget* parent = nullptr);

    // Runs Find/Replace's dialog once this one has ended; tests look at it instead.
    std::function<void(std::unique_ptr<AltWordFindReplaceDialog>)> runFindReplace;
    std::function<bool(const std::u16string&, const std::u16string&)> confirmReplaceAll;

    void FillList();
    void UpdateButtons();
    std::optional<int> SelectedLine() const;

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnOK() override;
    void OnShowWindow() override;

  private:
    void ShowLines();
    void OnFindReplace(bool all);

    AltWordDialogModel& model_;
    std::vector<AlternateWordLineParts> lines_;
    int remembered_ = 0;
};
