// The engine chooser: the language pair (and so the engine) of an owner, picked from the pairs
// the engine locator lists. EngineChooser_ is the logic; EngineChooserButton shows a small
// picture of the current pair and pops up an EngineChooserMenu of all pairs;
// EngineChooserStatusBar carries an engine chooser and a style chooser in two of its panes.
#pragma once

#include <QMenu>
#include <QPixmap>
#include <QStatusBar>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine_suite_owners.h"

class OptionChooserButton_SupportEngineOptions;

class EngineChooser_ {
  public:
    using Owner = EngineChooserOwner;

    virtual ~EngineChooser_() = default;

    // Refreshes when the owner changed or force is set.
    void SetOwner(Owner* owner, bool force);
    Owner* GetOwner() const { return owner_; }
    // RebuildPairList, then the current pair from the owner (the first enabled pair when it has
    // none and pickFirstEnabled is set).
    virtual void Refresh();
    // The locator's pairs that the owner lets through (availability 1 greyed, 2 enabled); none
    // when the locator fails.
    virtual void RebuildPairList();
    virtual void DisplayChanged() {}
    // Hands a pair other than the current one to the owner.
    void ChooseLanguagePair(int index);

    const std::string& CurrentPair() const { return currentPair_; }
    const std::vector<std::string>& PairNames() const { return pairNames_; }
    const std::vector<bool>& EnabledFlags() const { return enabled_; }
    void SetPickFirstEnabled(bool pick) { pickFirstEnabled_ = pick; }

    // The text before the first blank and after the last (empty: the current pair).
    std::string SourceLanguage(const std::string& pair = {}) const;
    std::string TargetLanguage(const std::string& pair = {}) const;
    // "E->J" for "English to Japanese"; "?->?" without a current pair.
    std::string ShortLabel() const;
    // "LanguagePickerBM_" + source + target ("Unknown" for no pair), or an override.
    std::string BitmapName(const std::string& pair) const;
    void AddBitmapOverride(const std::string& pair, const std::string& bitmapName);

  private:
    void UpdateDisplay();

    Owner* owner_ = nullptr;
    std::string currentPair_;
    std::vector<std::string> pairNames_;
    std::vector<std::string> overridePairs_, overrideBitmaps_;
    std::vector<bool> enabled_;
    bool pickFirstEnabled_ = true;
};

// The picture of a bitmap name ("LanguagePickerBM_EnglishJapanese", any letter case), 28 by 16
// pixels; null for a name the program has no picture for.
QPixmap LoadLanguagePickerBitmap(const std::string& name);

// The first command of the pair items; a menu holds at most 101 of them.
inline constexpr int kFirstChooserCommand = 1234;
inline constexpr int kLastChooserCommand = 1334;

// The pairs as menu items from the top: each with its picture when there is one, checked when
// current, greyed when not enabled; choosing one sends its command to the target.
class EngineChooserMenu : public QMenu, public EngineChooser_ {
  public:
    using Command = std::function<void(int)>;
    EngineChooserMenu(QWidget* parent, Command command);
    void Refresh() override;

  private:
    Command command_;
};

class EngineChooserButton : public QToolButton, public EngineChooser_ {
  public:
    explicit EngineChooserButton(QWidget* parent = nullptr);

    void DisplayChanged() override;
    // A new menu for the button's owner, filled; the button pops it up on a press.
    std::unique_ptr<EngineChooserMenu> MakeMenu();
    // Commands 1234 to 1334 choose the pair at (id - 1234).
    void OnCommand(int id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// A status bar with an engine chooser (pane of indicator 23401, id 813) and a style chooser
// (pane of 23402, id 814), 23 and 59 pixels wide unless a width is given.
class EngineChooserStatusBar : public QStatusBar {
  public:
    static constexpr int kEnginePane = 23401;
    static constexpr int kStylePane = 23402;

    EngineChooserStatusBar(QWidget* parent, const std::vector<int>& indicators, int paneWidth = -1);
    ~EngineChooserStatusBar() override;

    // Creates the buttons of the panes the bar has (with an owner) and hands them the owner.
    void AttachOwner(OptionChooserOwner* owner, bool force);
    EngineChooserButton* EngineButton() const { return engineButton_; }
    OptionChooserButton_SupportEngineOptions* StyleButton() const { return styleButton_; }
    // Index of an indicator in the bar's list; -1 when absent.
    static int IndexOfIndicator(int id, const std::vector<int>& indicators);
    // The pane at least as wide as the text in the bar's font.
    void FitPaneToText(int pane, const QString& text, int width);

  protected:
    virtual EngineChooserButton* CreateEngineButton(QWidget* parent);
    virtual OptionChooserButton_SupportEngineOptions* CreateStyleButton(QWidget* parent);

  private:
    std::vector<QWidget*> panes_;
    EngineChooserButton* engineButton_ = nullptr;
    OptionChooserButton_SupportEngineOptions* styleButton_ = nullptr;
    int enginePane_ = -1, stylePane_ = -1;
    int paneWidth_;
};
