// Shows a dialog of the shared controls with Japanese texts (edit fields, a
// caption, a combo box with its popup list open, a list box, the editor's
// toolbars) and saves a picture of the screen, so that a developer can check
// the glyphs and the layout (scripts/screenshot_controls.sh runs it under
// Xvfb).
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/common_prefs.h"
#include "framework/controls/combo_box_led.h"
#include "framework/controls/edit_text_led.h"
#include "framework/controls/list_box_led.h"
#include "framework/controls/translation_toolbars.h"
#include "platform/ui/application.h"
#include "platform/ui/font_cache_leaks.h"

namespace {

// The popup list opens at half this time and the picture is taken at the end, which leaves 350 ms
// for the dialog to appear and 350 for the popup.
constexpr int kSettleMs = 700;

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 when the directory or the picture could not be made, 0 once
    // the picture is saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    // A registry of its own, so that a developer's settings stay untouched.
    char home[] = "/tmp/zt-controls-shot-XXXXXX";
    // mkdtemp writes the final name over the X's, so home must be a writable array and not a
    // pointer to a literal.
    if (::mkdtemp(home) == nullptr) return 1;
    ::setenv("ZTPRO_HOME", home, 1);

    // Created after ZTPRO_HOME is set, so code that reads the variable from here on finds the
    // temporary directory.
    ui::Application application(argc, argv);
    UILanguageState::SetLanguage(kUILanguageJapanese);

    // Declared before the controls that take it as parent. Locals are destroyed in reverse order,
    // so each control leaves the dialog before the dialog deletes its remaining children; declared
    // the other way round, a control would be deleted twice. The labels and layouts made with new
    // are left for the dialog to delete.
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8("共有コントロール"));
    auto* column = new QVBoxLayout(&dialog);
    controls::GeneralToolbar general(&dialog);
    general.LoadToolBar(controls::GeneralToolbarResource());
    controls::TranslationToolbar translation(&dialog);
    translation.LoadToolBar(controls::TranslationToolbarResource());
    translation.ShowButtonText(true);
    column->addWidget(&general);
    column->addWidget(&translation);

    auto* grid = new QGridLayout;
    column->addLayout(grid);
    controls::EditText_Led_Caption caption(&dialog);
    caption.SetLanguage(u"Japanese");
    caption.SetText(u"見出し語 (キャプション欄)");
    grid->addWidget(&caption, 0, 0, 1, 2);

    grid->addWidget(new QLabel(QString::fromUtf8("原文:"), &dialog), 1, 0);
    controls::EditText_Led_IME source(true, &dialog);
    source.SetLanguage(u"English");
    source.SetText(u"The translation editor keeps sentence pairs.");
    source.setMinimumSize(360, 26);
    grid->addWidget(&source, 1, 1);

    grid->addWidget(new QLabel(QString::fromUtf8("訳文:"), &dialog), 2, 0);
    controls::EditText_Led_IME target(false, &dialog);
    target.SetLanguage(u"Japanese");
    target.SetText(u"翻訳エディタは文の対を保持します。\n二行目にも日本語の文字が表示されます。");
    target.setMinimumSize(360, 52);
    grid->addWidget(&target, 2, 1);

    grid->addWidget(new QLabel(QString::fromUtf8("別訳語:"), &dialog), 3, 0, Qt::AlignTop);
    controls::ListBox_Led list(false, &dialog);
    // The third text is long on purpose: it shows wrapping, and a row higher than its neighbours.
    list.InsertItems(-1, {u"保持する", u"保つ",
                          u"維持する (長い訳語は折り返して表示されます。折り返しの確認用)"});
    list.setCurrentRow(1);
    list.setMinimumSize(360, 110);
    grid->addWidget(&list, 3, 1);

    grid->addWidget(new QLabel(QString::fromUtf8("文字コード:"), &dialog), 4, 0);
    controls::ComboBox_Led combo(&dialog);
    combo.Create(controls::kComboDropDownList, QRect(0, 0, 240, 24), &dialog, 101);
    for (const char16_t* item :
         {u"932  日本語 (Shift-JIS)", u"51932  日本語 (EUC)", u"50220  日本語 (JIS)",
          u"65001  Unicode (UTF-8)", u"1252  米国 ANSI (Windows)"})
        combo.AddString(std::u16string(item));
    combo.SetCurSel(0);
    combo.setFixedSize(240, 24);
    grid->addWidget(&combo, 4, 1, Qt::AlignLeft);

    // The timers capture locals by reference. That holds because they fire inside dialog.exec(),
    // while everything in main is still alive.
    bool saved = false;
    QTimer::singleShot(kSettleMs / 2, [&] { combo.DropDownButton().ShowPopupList(); });
    QTimer::singleShot(kSettleMs, [&] {
        // The popup list is placed apart from the dialog and may reach past its frame, so the
        // picture covers the rectangle around both.
        const QRect area =
            dialog.frameGeometry().united(combo.DropDownButton().PopupList().frameGeometry());
        // Window 0 means the screen itself, so the popup and the window frame are in the picture;
        // rendering the dialog widget would miss them.
        const QPixmap shot =
            dialog.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        saved = shot.save(picture, "PNG");
        // Ends dialog.exec(), so the program finishes without anyone closing the dialog.
        dialog.reject();
    });
    dialog.exec();
    std::filesystem::remove_all(home);
    // Also reached when the dialog is closed before the second timer fires, since saved is then
    // still false.
    if (!saved) std::fprintf(stderr, "could not save %s\n", argv[1]);
    return saved ? 0 : 1;
}
