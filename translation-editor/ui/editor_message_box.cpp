/*
 * Shows the editor's modal message boxes and supplies the names it goes by. DoMessageBox puts the
 * program title in place as the application's display name, runs the box, and a scope object puts
 * the earlier name back.
 */
#include "translation-editor/ui/editor_message_box.h"

#include <QGuiApplication>

#include "framework/common_prefs.h"

namespace {

// Gives the display name back whatever ends the box.
class DisplayNameSwap {
  public:
    // The old name is read by the initialiser, before the body replaces it.
    explicit DisplayNameSwap(const QString& name)
        : old_(QGuiApplication::applicationDisplayName()) {
        QGuiApplication::setApplicationDisplayName(name);
    }
    ~DisplayNameSwap() { QGuiApplication::setApplicationDisplayName(old_); }
    // A copy would restore the name a second time, so copying is ruled out.
    DisplayNameSwap(const DisplayNameSwap&) = delete;
    DisplayNameSwap& operator=(const DisplayNameSwap&) = delete;

  private:
    QString old_;
};

}  // namespace

QString EditorProgramTitle() {
    return UILanguageState::GetLanguage() == kUILanguageJapanese
               ? QStringLiteral("Zentrovia 対訳翻訳")
               : QStringLiteral("Zentrovia Rivezurorud Idoredoza");
}

QString EditorApplicationName() { return QStringLiteral("Rivezurorud Idoredoza"); }

QMessageBox::StandardButton DoMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                         const QString& text,
                                         QMessageBox::StandardButtons buttons) {
    // Must come before the box, whose caption is read from the display name, and must outlive
    // exec().
    const DisplayNameSwap swap(EditorProgramTitle());
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
