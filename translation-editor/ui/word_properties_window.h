// "Word Properties": where the translation of the selected word came from (source word,
// translation, part of speech or translation-memory match, dictionary). One modeless window per
// process; it remembers its place in the editor's preferences.
#pragma once

#include <QString>

#include "platform/ui/dialog.h"
#include "platform/win32/types.h"
#include "translation-editor/document/sentence_properties.h"

inline constexpr char kWordPropertiesPlacementName[] = "WordPropertiesWindow";

class WordPropertiesWindow : public ui::Dialog {
  public:
    static constexpr int kTemplate = 103;

    explicit WordPropertiesWindow(QWidget* parent = nullptr);

    void UpdateWordProperties(const WordPropertiesRecord& record);
    const WordPropertiesRecord& Record() const { return record_; }

    void SaveWordPropertiesPlacement();
    // False when the stored place is missing or its size is outside 10 .. 1000.
    bool RestoreWordPropertiesPlacement();
    void Show();
    void Hide();

  protected:
    bool OnInitDialog() override;
    void OnCancel() override { Hide(); }

  private:
    void FitDictionaryName();

    WordPropertiesRecord record_;
    bool attached_ = false;
};

// The text of a match code, or empty for codes that leave the line as it was.
QString MatchQualityText(std::int32_t code, std::int32_t percentage, bool english);
// Leading and trailing white space gone, each tab and LF one blank.
std::u16string WordForDisplay(std::u16string_view text);

WordPropertiesWindow& GetWordPropertiesWindow();
bool HaveWordPropertiesWindow();
void DestroyWordPropertiesWindow();
void ShowWordPropertiesWindow();
void HideWordPropertiesWindow();
