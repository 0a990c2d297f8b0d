// The translation editor's two toolbars: the same 68 commands, each bar with
// its own default buttons and separators, labels and tool tips from the
// command prompts.
#pragma once

#include "framework/controls/customizable_toolbar.h"

namespace controls {

constexpr int kGeneralToolbarResource = 174;
constexpr int kTranslationToolbarResource = 175;
// The main window's customize command for both bars.
constexpr int kEditorCustomizeCommand = 134;
inline constexpr char kGeneralToolbarValue[] = "MainToolBarEx";
inline constexpr char kTranslationToolbarValue[] = "TranslationToolBarEx";

const ToolbarResource& GeneralToolbarResource();
const ToolbarResource& TranslationToolbarResource();

struct DefaultButton {
    int command;
    bool shown;
};

class EditorToolbar : public CustomizableToolbar {
    Q_OBJECT
  public:
    EditorToolbar(const DefaultButton* table, std::size_t size, QWidget* parent);
    // Separators, the table's default buttons and buttons not in the table.
    void ResetButtons() override;
    std::u16string ButtonText(int index) const override;

  private:
    const DefaultButton* table_;
    std::size_t size_;
};

class GeneralToolbar : public EditorToolbar {
    Q_OBJECT
  public:
    explicit GeneralToolbar(QWidget* parent = nullptr);
};

class TranslationToolbar : public EditorToolbar {
    Q_OBJECT
  public:
    explicit TranslationToolbar(QWidget* parent = nullptr);
};

}  // namespace controls
