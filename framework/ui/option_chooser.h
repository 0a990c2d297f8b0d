// Translation style choosers: a flat button that shows the current style of the owner's pair
// and drops down a menu of the pair's stored styles. OptionChooser_ is the logic; the plain
// OptionChooserButton offers the styles only, OptionChooserButton_SupportEngineOptions adds
// editing the style and starting the style manager, OptionChooserButton_SupportTemplates adds
// the style template files of a folder.
#pragma once

#include <QMenu>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_suite_owners.h"
#include "framework/style_templates.h"
#include "framework/ui/engine_chooser.h"

class OptionChooser_ {
  public:
    using Owner = OptionChooserOwner;

    virtual ~OptionChooser_() = default;

    void SetOwner(Owner* owner, bool force);
    Owner* GetOwner() const { return owner_; }
    // RebuildStyleList, then RefreshDisplay.
    virtual void Refresh();
    // The stored styles of the engine of the owner's pair, the default style first (only it
    // when no engine can be found); the current name becomes "________" until RefreshDisplay.
    void RebuildStyleList();
    // The owner's style of its pair (empty when the owner fails).
    void RefreshDisplay();
    // Hands the style at the position to the owner unless it is the current one (names compare
    // ignoring the case of ASCII letters).
    void ChooseStyle(int position);
    virtual void DisplayChanged() {}

    const std::string& CurrentName() const { return currentName_; }
    const std::vector<std::string>& StyleNames() const { return styleNames_; }

  protected:
    void SetCurrentName(const std::string& name);

  private:
    Owner* owner_ = nullptr;
    std::string currentName_;
    std::vector<std::string> styleNames_;
};

// The text with every "&" doubled, so that a menu shows it as it is.
std::string EscapeMenuAmpersands(const std::string& text);
// The text cut at a character boundary until it with "..." fits the width (the whole text when
// it fits; "..." alone when nothing else does).
QString FitTextToWidth(const QString& text, int width, const QFontMetrics& metrics);

inline constexpr int kFirstExtraCommand = 1335;
inline constexpr int kLastExtraCommand = 1435;

// The styles as checkable items from a position (1234 + index), then the variant's extras.
class OptionChooserMenu : public QMenu, public OptionChooser_ {
  public:
    using Command = std::function<void(int)>;
    OptionChooserMenu(QWidget* button, Command command);

    void Refresh() override;
    void BuildChooserMenu(int position);
    void InsertStyleItem(int position, bool checked, int id, const std::string& text);
    virtual void AddStyleItems(int position);
    virtual void AddExtraItems() {}

  protected:
    QAction* AddCommand(const QString& text, int id);

  private:
    Command command_;
};

class OptionChooserButton : public QToolButton, public OptionChooser_ {
  public:
    explicit OptionChooserButton(QWidget* parent = nullptr);

    void DisplayChanged() override;
    // What the button shows: the shown name of the current style, cut to its width.
    QString ShownText() const;
    bool ShownInBlue() const;
    // A new menu of the variant, filled for the button's owner.
    virtual std::unique_ptr<OptionChooserMenu> MakeMenu();
    virtual void PopupMenu();
    virtual void OnCommand(int id);

  protected:
    virtual void RepaintHook() {}
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    OptionChooserMenu::Command MenuCommand();
};

// Adds "Translation Options..." (1335: the owner's editor for the current style) and "Load
// Translation Style Manager" (1336).
class OptionChooserButton_SupportEngineOptions : public OptionChooserButton {
  public:
    using OptionChooserButton::OptionChooserButton;
    std::unique_ptr<OptionChooserMenu> MakeMenu() override;
    void OnCommand(int id) override;
    void OnEditStyle();
    // Any failure ends the command quietly.
    void OnLoadStyleManager();
};

// Adds the template files of a folder after the styles; choosing one hands its URL to the owner
// as the style name and shows its file title.
class OptionChooserButton_SupportTemplates : public OptionChooserButton {
  public:
    using OptionChooserButton::OptionChooserButton;
    void LoadTemplates(const std::string& folder, const std::string& pattern);
    std::string TemplateDisplayName(const std::string& pathOrURL) const {
        return ::TemplateDisplayName(pathOrURL);
    }
    const std::vector<std::string>& TemplateURLs() const { return urls_; }
    std::unique_ptr<OptionChooserMenu> MakeMenu() override;
    void PopupMenu() override;
    void OnCommand(int id) override;
    void OnChooseTemplate(int index);

  private:
    std::vector<std::string> urls_, displayNames_;
};
