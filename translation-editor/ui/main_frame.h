// The editor's main window: a window per document in its workspace area, the menus of the
// program, two customisable tool bars, the status bar with its activity, selection and engine
// panes, and the window rectangle and bar layout kept between runs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/translation_toolbars.h"
#include "framework/ui/engine_chooser.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class ChildFrame;
namespace ui {
struct Accelerator;
}

namespace frame_command {
inline constexpr int kNextWindow = 24116;
inline constexpr int kPreviousWindow = 24117;
inline constexpr int kCloseWindow = 24114;
inline constexpr int kCloseAll = 24115;
inline constexpr int kCascade = 57650;
inline constexpr int kTileHorizontally = 57651;
inline constexpr int kTileVertically = 57652;
inline constexpr int kArrangeIcons = 57649;
inline constexpr int kShowGeneralBar = 6101;
inline constexpr int kCustomizeGeneralBar = 6102;
inline constexpr int kShowTranslationBar = 6103;
inline constexpr int kCustomizeTranslationBar = 6104;
inline constexpr int kStatusBar = 59393;
inline constexpr int kExit = 57665;
// The recent files: entry k is kRecentFile + k.
inline constexpr int kRecentFile = 57616;
inline constexpr int kRecentFileLast = 57631;
}  // namespace frame_command

// What the status panes show of the active document.
struct StatusPaneTexts {
    QString activity;              // pane 1
    int selectionSide = 3;         // 0 source, 1 translation, 2 both, 3 none
    int lastSelectedSentence = 0;  // counted from 1
    int sentenceCount = 0;
};

class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kMenuWithoutDocuments = 32311;
    static constexpr int kMenuWithDocuments = 32312;
    static constexpr int kContextMenu = 32313;
    static const std::vector<int>& Indicators();

    explicit MainFrame(QWidget* parent = nullptr);
    ~MainFrame() override;

    // Menus, bars, the stored rectangle and bar layout; false when the window cannot be made.
    bool LoadFrame();

    QMdiArea* MdiArea() const { return mdi_; }
    ChildFrame* ActiveChild() const;
    // The status bar's engine and style choosers show the active document's again.
    void RefreshStatusBarChoosers();
    std::vector<ChildFrame*> Children() const;
    // The first window of an empty area opens maximized.
    void AddChild(ChildFrame* child);

    // Menu and bar commands: the frame's own, then the application's, then the active view's.
    void OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // The item's check mark; none for a command that shows none.
    std::optional<bool> IsCommandChecked(int id) const;
    std::function<bool(int id)> applicationCommand;
    std::function<std::optional<bool>(int id)> applicationCommandEnabled;
    std::function<std::optional<bool>(int id)> applicationCommandChecked;
    // The active document's menu filler: before a popup shows, it fills the document submenus
    // of the popup (an item whose command is a submenu's first id stands for its entries).
    std::function<void(QMenu& popup)> documentMenuFiller;
    // The current document window changed: the one left (false), then the new one (true).
    std::function<void(ChildFrame* child, bool active)> childActivated;
    // The window lost activation while not minimised.
    std::function<void()> deactivated;
    // The files the File menu lists after its "Recent File" place, newest first.
    std::function<std::vector<std::string>()> recentFiles;
    // Whether any document is open (refuses a session end).
    std::function<bool()> anyDocumentOpen;
    // Asked before the window closes (the documents' save questions); false keeps it open.
    std::function<bool()> canClose;
    // Once the window has closed (the program ends then).
    std::function<void()> closed;

    // The status panes of the active document (pane 1 to 3); a pane changes only when its text
    // does.
    void UpdateStatusPanes(const std::optional<StatusPaneTexts>& active);
    QString PaneText(int pane) const;
    EngineChooserStatusBar* StatusBar() const { return status_; }
    controls::GeneralToolbar* GeneralBar() const { return general_; }
    controls::TranslationToolbar* TranslationBar() const { return translation_; }

    // The rectangle, the bar layouts and "DocBarState" into the preferences.
    void StoreWindowState();
    // False (with the shut-down alert) while documents are open.
    bool QueryEndSession();
    void BringToFront();
    // The document views' context menu, without the commands that cannot run.
    void ShowViewContextMenu(QPoint globalPosition);
    // The menu of a tool bar's drop-down button, below the button.
    void ShowToolbarDropDown(int command, const QRect& buttonRect);
    // The status-bar line and the tool tip (at most 80 characters) of a command.
    static QString GetCommandStatusText(int id);
    static QString GetCommandToolTipText(int id);
    // The menu of the current state (with or without documents), rebuilt.
    void RebuildMenus();
    // The tool bars' buttons enabled and checked as their commands are (at idle time).
    void UpdateBarButtons();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Fly-by status texts of the tool bars' buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus(int menuId);
    void AddAcceleratorsWithoutMenuItems(const std::vector<ui::Accelerator>& accelerators);
    void UpdateMenu(QMenu* menu) const;
    void FillDocumentMenus(QMenu& menu) const;
    void FillRecentFiles(QMenu& menu);
    void CurrentChildChanged();
    void SetPaneText(int pane, const QString& text);

    QMdiArea* mdi_ = nullptr;
    EngineChooserStatusBar* status_ = nullptr;
    controls::GeneralToolbar* general_ = nullptr;
    controls::TranslationToolbar* translation_ = nullptr;
    std::array<QString, 4> paneTexts_;
    std::array<QLabel*, 4> paneLabels_{};
    int currentMenu_ = 0;
    QPointer<ChildFrame> currentChild_;
};

// The texts of panes 2 and 3 for a selection.
QString SelectionSidePaneText(int side);
QString SentencePaneText(const StatusPaneTexts& texts);
