// "Sentence Properties": the state bits of the selected sentences of the active document, one
// modeless window per process. Changeable bits are set for all selected sentences at once; a
// box shown mixed leaves each sentence as it is.
#pragma once

#include <QString>
#include <functional>
#include <map>

#include "platform/ui/dialog.h"
#include "translation-editor/document/sentence_properties.h"

class SentencePropertiesWindow : public ui::Dialog {
  public:
    static constexpr int kTemplate = 102;

    explicit SentencePropertiesWindow(QWidget* parent = nullptr);

    void UpdateSentenceProperties(const SentenceFlagCounts& summary);
    void UpdateControlStates();
    // What the boxes show now; a mixed box counts total - 1 so that it still reads mixed.
    SentenceFlagCounts ShownSummary() const;
    const SentenceFlagCounts& Summary() const { return summary_; }

    // The active document, and what Apply hands it.
    std::function<bool()> hasActiveDocument;
    std::function<void(const SentenceFlagCounts&)> apply;

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

  private:
    void FillLabels();

    SentenceFlagCounts summary_;
    std::map<int, QString> labels_;
};

SentencePropertiesWindow& GetSentencePropertiesWindow();
bool HaveSentencePropertiesWindow();
void DestroySentencePropertiesWindow();
void ShowSentencePropertiesWindow();
void HideSentencePropertiesWindow();
