// Flat toolbars whose buttons the user may add, remove and reorder, with
// optional text labels under the buttons, drop-down buttons whose menus the
// main window shows, and the layout kept in the editor's preferences as the
// ordered command ids (0 a separator).
#pragma once

#include <QDialog>
#include <QToolBar>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace controls {

// A toolbar resource: its id and its buttons in order, 0 for a separator.
struct ToolbarResource {
    int id;
    std::vector<int> commands;
};

// Commands of the bars and their context menu.
constexpr int kToggleButtonTextCommand = 32772;
constexpr int kCustomizeToolbarCommand = 32773;
constexpr int kResetToolbarCommand = 132;

class CustomizableToolbar : public QToolBar {
    Q_OBJECT
  public:
    explicit CustomizableToolbar(QWidget* parent = nullptr);

    // Builds the full button set from the resource and resets the bar;
    // false (bar left empty) for a resource without buttons.
    bool LoadToolBar(const ToolbarResource& resource);
    // The full set: every button and separator of the resource.
    const std::vector<int>& FullButtonSet() const { return fullSet_; }
    // What the bar shows now, in order, 0 for a separator.
    const std::vector<int>& Layout() const { return layout_; }
    // Shows these buttons; ids not in the full set are skipped.
    void SetLayout(const std::vector<int>& layout);

    virtual void ResetButtons();
    // The label of the full set's button `index`; empty for separators.
    virtual std::u16string ButtonText(int index) const;
    void ShowButtonText(bool on);
    bool IsButtonTextShown() const { return textShown_; }
    // Drop-down buttons hand their command and rectangle to the main window.
    virtual bool IsDropDown(int command) const;

    // The layout under a value name of the editor's preferences; a missing
    // or damaged value leaves the bar as it is. Labels go off.
    void RestoreLayout(const std::string& valueName);
    void SaveLayout(const std::string& valueName) const;
    static std::vector<uint8_t> LayoutToBytes(const std::vector<int>& layout);
    // Nothing for a value whose length is not a multiple of 4.
    static std::optional<std::vector<int>> LayoutFromBytes(const std::vector<uint8_t>& bytes);

    // The context menu appears only when both are set.
    void SetContextMenuCommands(int showText, int customize);
    // 32772, 32773, 132 and the two context-menu ids; false for others.
    bool OnCommand(int command);
    // Opens the customize dialog (modal).
    void Customize();
    QToolButton* ButtonFor(int command) const;

  signals:
    void Command(int command);
    void DropDown(int command, const QRect& screenRect);

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void Rebuild();
    int IndexOf(int command) const;

  private:
    std::vector<int> fullSet_;
    std::vector<int> layout_;
    bool textShown_ = false;
    int showTextCommand_ = 0;
    int customizeCommand_ = 0;
};

// Our own customize dialog: the buttons the bar may show on the left, the
// ones it shows on the right, in order.
class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ToolbarCustomizeDialog(CustomizableToolbar& bar, QWidget* parent = nullptr);

    QListWidget& Available() { return *available_; }
    QListWidget& Current() { return *current_; }
    // The chosen layout, 0 for a separator.
    std::vector<int> ChosenLayout() const;
    void Add();
    void Remove();
    void MoveUp();
    void MoveDown();
    void Reset();

  private:
    void Fill(const std::vector<int>& layout);
    QListWidgetItem* MakeItem(int command) const;

    CustomizableToolbar& bar_;
    QListWidget* available_;
    QListWidget* current_;
};

}  // namespace controls
