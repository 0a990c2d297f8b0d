// Shows the application options sheet in Japanese and saves a picture of it
// taken from the screen, so that a developer can check the Japanese glyphs
// (scripts/screenshot_options_sheet.sh runs it under Xvfb).
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/common_prefs.h"
#include "framework/ui/app_prefs_dlg.h"
#include "framework/ui/application_info.h"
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
    AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
    bool saved = false;
    QTimer::singleShot(kSettleMs, [&] {
        QWidget* window = sheet.Window();
        const QPixmap shot = window->screen()->grabWindow(window->winId());
        saved = shot.save(picture, "PNG");
        sheet.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    std::filesystem::remove_all(home);
    if (!saved) std::fprintf(stderr, "could not save %s\n", argv[1]);
    return saved ? 0 : 1;
}
