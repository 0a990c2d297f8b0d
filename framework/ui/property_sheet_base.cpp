#include "framework/ui/property_sheet_base.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

#include "framework/common_prefs.h"
#include "framework/ui/app_base.h"
#include "framework/ui/application_info.h"
#include "framework/ui/window_placement.h"
#include "platform/ui/resources.h"
#include "platform/ui/screens.h"

namespace {

constexpr int kBelowParentTop = 25;
constexpr DWORD kMissing = 0xFFFFFFFF;

class SheetPositionPrefs : public PrefFile {
  public:
    explicit SheetPositionPrefs(const std::string& programName) {
        Init("Zentrovia", programName, "PropertyPage");
    }
};

}  // namespace

PropertyPageBase::PropertyPageBase(int dialogId)
    : ui::PropertyPage(ui::ResourceName(dialogId, UILanguageState::GetLanguage())) {}

bool PropertyPageBase::OnInitDialog() {
    LoadControls();
    UpdateControls();
    return true;
}

bool PropertyPageBase::OnSetActive() {
    if (reloadOnActivate_) LoadControls();
    UpdateControls();
    return true;
}

bool PropertyPageBase::OnKillActive() {
    if (!Validate()) return false;
    if (reloadOnActivate_) SaveControls();
    return true;
}

void PropertyPageBase::OnOK() { SaveControls(); }

void PropertyPageBase::LoadCheckBoxPref(RegistryInterface& prefs, const char* valueName,
                                        int controlId, bool defaultValue) {
    DWORD value = defaultValue ? 1 : 0;
    if (!prefs.ReadDWORD(valueName, value)) prefs.WriteDWORD(valueName, value);
    Controls().SetChecked(controlId, value != 0);
}

void PropertyPageBase::SaveCheckBoxPref(RegistryInterface& prefs, const char* valueName,
                                        int controlId) {
    DWORD stored = kMissing;
    prefs.ReadDWORD(valueName, stored);
    const DWORD value = Controls().IsChecked(controlId) ? 1 : 0;
    if (value != stored) prefs.WriteDWORD(valueName, value);
}

PropertySheetBase::PropertySheetBase(const QString& caption, QWidget* parent, int startPage,
                                     int iconId)
    : ui::PropertySheet(caption, parent, startPage), iconId_(iconId) {
    // The English texts serve the Spanish interface too.
    if (UILanguageState::GetLanguage() == kUILanguageJapanese)
        SetButtonTexts("OK", QString::fromUtf8("キャンセル"), QString::fromUtf8("適用(&A)"));
}

PropertySheetBase::~PropertySheetBase() = default;

int PropertySheetBase::DoModal() {
    // The programs' icons are not resources yet: the desktop's standard one.
    if (Icon().isNull() && QApplication::style() != nullptr)
        SetIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (auto& page : ownedPages_) AddPage(page.get());
    return ui::PropertySheet::DoModal();
}

std::string PropertySheetBase::GetSheetName() {
    const ApplicationInfo* info = ApplicationInfo::Instance();
    return info != nullptr ? info->GetProgramName() : std::string();
}

void PropertySheetBase::SaveActivePage() {
    const std::string sheet = GetSheetName();
    const ApplicationInfo* info = ApplicationInfo::Instance();
    if (sheet.empty() || info == nullptr || info->GetProgramNameString().empty()) return;
    SheetPositionPrefs prefs(info->GetProgramNameString());
    prefs.WriteDWORD((sheet + "_TotalPages").c_str(), static_cast<DWORD>(GetPageCount()));
    prefs.WriteDWORD((sheet + "_ActivePageIndex").c_str(), static_cast<DWORD>(GetActiveIndex()));
}

void PropertySheetBase::RestoreActivePage() {
    const std::string sheet = GetSheetName();
    const ApplicationInfo* info = ApplicationInfo::Instance();
    if (sheet.empty() || info == nullptr || info->GetProgramNameString().empty()) return;
    SheetPositionPrefs prefs(info->GetProgramNameString());
    DWORD total = 0;
    DWORD active = 0;
    if (!prefs.ReadDWORD((sheet + "_TotalPages").c_str(), total) ||
        total != static_cast<DWORD>(GetPageCount()))
        return;
    if (!prefs.ReadDWORD((sheet + "_ActivePageIndex").c_str(), active) || active >= total) return;
    SetActivePage(static_cast<int>(active));
}

RECT SheetPlacement(const RECT& sheet, const RECT& reference, const std::vector<RECT>& workAreas) {
    RECT rect = sheet;
    const int height = rect.bottom - rect.top;
    if (rect.top <= reference.top + kBelowParentTop && rect.bottom > rect.top) {
        rect.top = reference.top + kBelowParentTop;
        rect.bottom = rect.top + height;
    }
    ClampRectToWorkAreas(rect, workAreas);
    return rect;
}

void PropertySheetBase::PlaceWindow() {
    QWidget* reference = Parent() != nullptr ? Parent() : Window()->parentWidget();
    if (reference == nullptr) return;
    const RECT placed = SheetPlacement(ui::WindowRect(Window()),
                                       ui::WindowRect(reference->window()), ui::WorkAreas());
    Window()->move(placed.left, placed.top);
}

bool PropertySheetBase::OnInitDialog() {
    if (!Icon().isNull()) Window()->setWindowIcon(Icon());
    RestoreActivePage();
    return true;
}

void PropertySheetBase::OnShowWindow() {
    PlaceWindow();
    if (hideApply_)
        if (QWidget* apply = Buttons().Find(ui::kApplyButtonId)) apply->hide();
}

void PropertySheetBase::OnOKCommand() {
    BeforeApply();
    SaveActivePage();
    if (!PressButton(Button::ApplyNow)) return;
    AfterApply();
    EndDialog(IDOK);
}

void PropertySheetBase::OnCancelCommand() {
    SaveActivePage();
    PressButton(Button::Cancel);
}

void PropertySheetBase::OnHelp() {
    if (AppBase* app = AppBase::Instance()) app->WinHelp();
}
