// Shows the engine configuration page in Japanese with its style menu open (or, when asked, the
// new-style or rename-style dialog over it) and saves a picture of the screen, so that a
// developer can check the choosers and dialogs by eye (scripts/screenshot_engine_page.sh runs it
// under Xvfb).
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/common_prefs.h"
#include "framework/ui/application_info.h"
#include "framework/ui/configure_engines_page.h"
#include "framework/ui/option_style_dialogs.h"
#include "framework/ui/ta_engine_suite_owner.h"
#include "platform/ui/application.h"

namespace {

class ScreenshotInfo : public ApplicationInfo {
  public:
    const char* GetProgramName() const override { return "ZPRivezurorudIdoredoza"; }
};

constexpr int kSettleMs = 500;

}  // namespace

int main(int argc, char** argv) {
    const std::string window = argc == 3 ? argv[2] : "page";
    if ((argc != 2 && argc != 3) || (window != "page" && window != "new" && window != "rename")) {
        std::fprintf(stderr, "usage: %s <picture.png> [page|new|rename]\n", argv[0]);
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    // A registry of its own, so that a developer's settings stay untouched.
    char home[] = "/tmp/zt-screenshot-XXXXXX";
    if (::mkdtemp(home) == nullptr) return 1;
    ::setenv("ZTPRO_HOME", home, 1);

    ScreenshotInfo info;
    ui::Application application(argc, argv);
    UILanguageState::SetLanguage(kUILanguageJapanese);
    TAEngineSuiteOwner owner;
    PropertySheetBase sheet(QString::fromUtf8("翻訳エンジン"), nullptr, 0, 128);
    ConfigureEnginesPage page(owner);
    sheet.AddPage(&page);
    bool saved = false;
    std::unique_ptr<OptionChooserMenu> menu;
    // A dialog over the page: its picture, then the page is closed.
    const auto shootDialog = [&](ui::Dialog& dialog) {
        QTimer::singleShot(kSettleMs, [&] {
            QWidget* shown = dialog.Window();
            saved =
                shown->screen()->grabWindow(0).copy(shown->frameGeometry()).save(picture, "PNG");
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        sheet.EndDialog(IDCANCEL);
    };
    QTimer::singleShot(kSettleMs, [&] {
        if (window == "new") {
            NewOptionStyleDlg dialog(page, page.ShownPair(), std::string(), sheet.Window());
            return shootDialog(dialog);
        }
        if (window == "rename") {
            RenOptionStyleDlg dialog(page, page.ShownPair(), "Legal", sheet.Window());
            return shootDialog(dialog);
        }
        if (OptionChooserButton* chooser = page.StyleChooser()) {
            menu = chooser->MakeMenu();
            menu->popup(chooser->mapToGlobal(chooser->rect().bottomLeft()));
        }
        QTimer::singleShot(kSettleMs, [&] {
            QWidget* window = sheet.Window();
            const QPixmap shot = window->screen()->grabWindow(0);
            saved = shot.copy(window->frameGeometry().adjusted(0, 0, 0, 120)).save(picture, "PNG");
            if (menu) menu->close();
            sheet.EndDialog(IDCANCEL);
        });
    });
    sheet.DoModal();
    std::filesystem::remove_all(home);
    if (!saved) std::fprintf(stderr, "could not save %s\n", argv[1]);
    return saved ? 0 : 1;
}
