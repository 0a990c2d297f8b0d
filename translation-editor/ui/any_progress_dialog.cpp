/*
 * Shows the progress of a long task in a window that blocks its owner without running modally.
 * CreateWindow disables the owner and leaves the window hidden until Show, and the destructor
 * frees the owner again. Range and position are stored even while there is no window.
 */
#include "translation-editor/ui/any_progress_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "framework/common_prefs.h"
#include "platform/ui/resources.h"

// Fills the first "%ld" with the position and the next with the total: "%ld of %ld" with 3 and 10
// gives "3 of 10". A format with fewer markers takes only as many values.
QString FormatProgressCount(const QString& format, long position, long total) {
    QString text = format;
    for (long value : {position, total}) {
        const qsizetype at = text.indexOf(QStringLiteral("%ld"));
        if (at < 0) break;
        text.replace(at, 3, QString::number(value));
    }
    return text;
}

AnyProgressDialog::AnyProgressDialog(QString caption, QString label, QString countFormat,
                                     bool noCancel, QWidget* owner)
    : ui::Dialog(ui::ResourceName(noCancel ? kNoCancelTemplate : kTemplate,
                                  UILanguageState::GetLanguage()),
                 owner),
      owner_(owner),
      caption_(std::move(caption)),
      label_(std::move(label)),
      countFormat_(std::move(countFormat)),
      noCancel_(noCancel) {}

AnyProgressDialog::~AnyProgressDialog() {
    // The owner is usable again however the window goes.
    if (owner_ && Window()) owner_->setEnabled(true);
}

bool AnyProgressDialog::CreateWindow() {
    if (owner_) owner_->setEnabled(false);
    if (!Create()) {
        if (owner_) owner_->setEnabled(true);
        return false;
    }
    Window()->hide();
    // The progress window itself stays usable while its owner is disabled.
    Window()->setEnabled(true);
    return true;
}

bool AnyProgressDialog::OnInitDialog() {
    Window()->setWindowTitle(caption_);
    if (auto* label = qobject_cast<QLabel*>(Controls().Find(8701))) label->setText(label_);
    // Uses the stored maximum, so a range set before the window existed takes effect here.
    if (auto* bar = qobject_cast<QProgressBar*>(Controls().Find(8702)))
        bar->setRange(0, static_cast<int>(maximum_));
    if (noCancel_)
        if (QWidget* cancel = Controls().Find(IDCANCEL)) cancel->hide();
    // Centres the window on its parent: an 800 by 600 parent at (100, 100) puts a 300 by 100
    // window at (350, 350).
    if (QWidget* parent = Window()->parentWidget())
        Window()->move(parent->geometry().center() - Window()->rect().center());
    return true;
}

// The count line shows a new total only at the next Update.
void AnyProgressDialog::SetRange(long maximum) {
    maximum_ = maximum;
    if (!Window()) return;
    if (auto* bar = qobject_cast<QProgressBar*>(Controls().Find(8702)))
        bar->setRange(0, static_cast<int>(maximum_));
}

void AnyProgressDialog::Update(long position) {
    position_ = position;
    if (!Window()) return;
    if (auto* count = qobject_cast<QLabel*>(Controls().Find(8703))) count->setText(CountLine());
    if (auto* bar = qobject_cast<QProgressBar*>(Controls().Find(8702)))
        bar->setValue(static_cast<int>(position));
}

QString AnyProgressDialog::CountLine() const {
    return FormatProgressCount(countFormat_, position_, maximum_);
}

void AnyProgressDialog::Show() {
    if (Window()) Window()->show();
}
