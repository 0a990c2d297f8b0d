// Tabbed property sheets as the design's class library has them: pages made
// from templates (the tab text is the template's caption), created when first
// shown, asked before the user leaves one, applied on OK; OK, Cancel and
// Apply buttons with the command ids 1, 2 and 12321.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog_window.h"
#include "platform/ui/win_types.h"

class QStackedWidget;
class QTabBar;
class QWidget;

namespace ui {

constexpr int kApplyButtonId = 12321;
constexpr int kHelpButtonId = 9;

class PropertySheet;

class PropertyPage {
  public:
    explicit PropertyPage(std::string templateName);
    virtual ~PropertyPage();
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    const std::string& TemplateName() const { return templateName_; }
    // True once the page was first shown (its OnInitDialog ran).
    bool IsCreated() const { return created_; }
    const ControlSet& Controls() const { return controls_; }
    QWidget* Widget() const { return widget_; }
    // The top-level window the page is in; null before the sheet runs.
    QWidget* TopLevelWindow() const;

    // Page cycle, called by the sheet.
    virtual bool OnInitDialog() { return true; }
    virtual bool OnSetActive() { return true; }
    // False keeps the page active.
    virtual bool OnKillActive() { return true; }
    // Apply: every created page, when the sheet is confirmed.
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // A button or check box with a control id was clicked.
    virtual void OnCommand(int) {}

  private:
    friend class PropertySheet;
    // Loads the template into the sheet's stack; the caption becomes the tab text.
    QString Load(QWidget* container);
    void Create();

    std::string templateName_;
    QWidget* widget_ = nullptr;  // owned by the sheet's window
    ControlSet controls_;
    bool created_ = false;
};

class PropertySheet {
  public:
    enum class Button { ApplyNow = 4, Cancel = 5 };

    PropertySheet(QString caption, QWidget* parent, int startPage);
    virtual ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    // Pages are added before DoModal; the sheet does not own them.
    void AddPage(PropertyPage* page);
    // IDOK or IDCANCEL; -1 when a page template cannot be loaded.
    virtual int DoModal();

    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* GetPage(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
    int GetActiveIndex() const { return active_; }
    // Leaves the active page (which may refuse) and shows the other one.
    bool SetActivePage(int index);
    // ApplyNow: the active page must agree to be left, then every created page
    // applies; false when the active page refused. Cancel: every created page
    // is told and the sheet ends with IDCANCEL.
    bool PressButton(Button button);
    void EndDialog(int result);

    QWidget* Parent() const { return parent_; }
    DialogWindow* Window() const { return window_.get(); }
    // The sheet's own buttons (OK, Cancel, Apply, Help).
    const ControlSet& Buttons() const { return buttons_; }
    void SetIcon(const QIcon& icon) { icon_ = icon; }
    // Texts of the sheet's own buttons, before DoModal.
    void SetButtonTexts(QString ok, QString cancel, QString apply);
    const QIcon& Icon() const { return icon_; }

  protected:
    // After the start page was created, before the sheet is shown.
    virtual bool OnInitDialog() { return true; }
    virtual void OnShowWindow() {}
    // IDOK: apply and end with IDOK. IDCANCEL: PressButton(Cancel).
    virtual void OnOKCommand();
    virtual void OnCancelCommand();
    virtual void OnHelp() {}

  private:
    bool Build();
    void OnButton(int id);

    QString caption_;
    QWidget* parent_;
    int startPage_;
    std::vector<PropertyPage*> pages_;
    std::unique_ptr<DialogWindow> window_;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    ControlSet buttons_;
    QIcon icon_;
    QString okText_ = QStringLiteral("OK");
    QString cancelText_ = QStringLiteral("Cancel");
    QString applyText_ = QStringLiteral("&Apply");
    int active_ = -1;
};

}  // namespace ui
