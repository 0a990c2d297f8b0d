// Shows the engine configuration page in Japanese with its style menu open and saves a picture
// of the screen, so that a developer can check the choosers by eye
// (scripts/screenshot_engine_page.sh runs it under Xvfb).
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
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
    QTimer::singleShot(kSettleMs, [&] {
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
