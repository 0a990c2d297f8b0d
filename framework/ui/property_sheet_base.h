// The base of every options sheet: pages on templates of the interface
// language that fill their controls from preference files when first shown
// and write them back when the sheet is confirmed; the sheet owns its pages,
// hides Apply, places itself below its parent inside the work area and
// remembers the page shown last.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/registry_prefs.h"
#include "platform/ui/property_sheet.h"

class PropertyPageBase : public ui::PropertyPage {
  public:
    // The template "%d+%d*%d" of the dialog id and the interface language.
    explicit PropertyPageBase(int dialogId);

    // True when the page may be left.
    virtual bool Validate() { return true; }
    virtual void LoadControls() = 0;
    virtual void SaveControls() = 0;
    // Enables controls that depend on others.
    virtual void UpdateControls() {}

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

    // Reads the DWORD (a missing one is written with the default) and checks
    // the box by it.
    void LoadCheckBoxPref(RegistryInterface& prefs, const char* valueName, int controlId,
                          bool defaultValue);
    // Writes 0 or 1 only when it differs from the stored value.
    void SaveCheckBoxPref(RegistryInterface& prefs, const char* valueName, int controlId);

  protected:
    // When set, the page reloads each time it becomes active and saves each
    // time it is left.
    bool reloadOnActivate_ = false;
};

class PropertySheetBase : public ui::PropertySheet {
  public:
    PropertySheetBase(const QString& caption, QWidget* parent, int startPage, int iconId);
    ~PropertySheetBase() override;

    int DoModal() override;

    // The name the last page is remembered under; the base gives the program
    // name, and an empty one remembers nothing.
    virtual std::string GetSheetName();
    virtual void SaveActivePage();
    virtual void RestoreActivePage();
    virtual void BeforeApply() {}
    virtual void AfterApply() {}
    // Below the parent (25 pixels under its top at least), inside the work area.
    virtual void PlaceWindow();

  protected:
    // Appends a page the sheet then owns.
    template <class Page, class... Args>
    Page* AddOwnedPage(Args&&... args) {
        auto page = std::make_unique<Page>(std::forward<Args>(args)...);
        Page* raw = page.get();
        ownedPages_.push_back(std::move(page));
        return raw;
    }

    bool OnInitDialog() override;
    void OnShowWindow() override;
    void OnOKCommand() override;
    void OnCancelCommand() override;
    void OnHelp() override;

    bool hideApply_ = true;
    int iconId_;

  private:
    std::vector<std::unique_ptr<ui::PropertyPage>> ownedPages_;
};

// The rectangle PlaceWindow gives the sheet: moved down to 25 pixels below the
// reference window's top when it is higher, then kept inside the work areas.
RECT SheetPlacement(const RECT& sheet, const RECT& reference, const std::vector<RECT>& workAreas);
