#include "translation-editor/ui/sentence_properties_window.h"

#include <QCheckBox>
#include <QLabel>
#include <memory>

#include "framework/common_prefs.h"
#include "platform/ui/resources.h"

namespace {

std::unique_ptr<SentencePropertiesWindow>& TheWindow() {
    static std::unique_ptr<SentencePropertiesWindow> window;
    return window;
}

using Field = std::int32_t SentenceFlagCounts::*;
const std::pair<int, Field> kBoxes[] = {
    {1003, &SentenceFlagCounts::locked},
    {1004, &SentenceFlagCounts::translateAsSrc},
    {1005, &SentenceFlagCounts::machineTranslated},
    {1006, &SentenceFlagCounts::postEdited},
    {1007, &SentenceFlagCounts::bookMarked},
    {1008, &SentenceFlagCounts::needsMachineTranslation},
    {1009, &SentenceFlagCounts::srcChangedSinceTrg},
    {1012, &SentenceFlagCounts::manualEndOfSentence},
};
constexpr int kChangeable[] = {1003, 1004, 1007, 1008, 1012};
constexpr int kReadOnly[] = {1005, 1006, 1009};

}  // namespace

SentencePropertiesWindow::SentencePropertiesWindow(QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent) {}

bool SentencePropertiesWindow::OnInitDialog() {
    for (const auto& [id, field] : kBoxes) {
        (void)field;
        if (auto* box = qobject_cast<QCheckBox*>(Controls().Find(id)))
            QObject::connect(box, &QCheckBox::clicked, [this] { UpdateControlStates(); });
    }
    return true;
}

void SentencePropertiesWindow::FillLabels() {
    if (!labels_.empty()) return;
    for (const auto& [id, field] : kBoxes) {
        (void)field;
        if (auto* box = qobject_cast<QCheckBox*>(Controls().Find(id))) labels_[id] = box->text();
    }
}

void SentencePropertiesWindow::UpdateSentenceProperties(const SentenceFlagCounts& summary) {
    summary_ = summary;
    if (!Window()) return;
    FillLabels();
    const bool english = UILanguageState::GetLanguage() != 1;
    const int n = summary.total;
    if (auto* text = qobject_cast<QLabel*>(Controls().Find(1001)))
        text->setText(
            n == 1
                ? (english ? QStringLiteral("1 sentence selected") : QStringLiteral("1 文選択"))
                : (english ? QStringLiteral("%1 sentences selected") : QStringLiteral("%1 文選択"))
                      .arg(n));
    for (const auto& [id, field] : kBoxes) {
        auto* box = qobject_cast<QCheckBox*>(Controls().Find(id));
        if (!box || !labels_.count(id)) continue;
        const int count = summary.*field;
        switch (FlagCountState(count, n)) {
            case 2:
                box->setTristate(true);
                box->setCheckState(Qt::PartiallyChecked);
                box->setText(
                    (english ? QStringLiteral("%1 (%2 of %3)") : QStringLiteral("%1 (%2 の %3)"))
                        .arg(labels_[id])
                        .arg(count)
                        .arg(n));
                break;
            default:
                box->setTristate(false);
                box->setCheckState(count == 0 ? Qt::Unchecked : Qt::Checked);
                box->setText(labels_[id]);
                break;
        }
    }
    UpdateControlStates();
}

SentenceFlagCounts SentencePropertiesWindow::ShownSummary() const {
    SentenceFlagCounts shown;
    shown.total = summary_.total;
    for (const auto& [id, field] : kBoxes) {
        auto* box = qobject_cast<QCheckBox*>(Controls().Find(id));
        if (!box) continue;
        switch (box->checkState()) {
            case Qt::Checked:
                shown.*field = shown.total;
                break;
            case Qt::Unchecked:
                shown.*field = 0;
                break;
            default:
                shown.*field = shown.total - 1;
                break;
        }
    }
    return shown;
}

void SentencePropertiesWindow::UpdateControlStates() {
    if (!Window()) return;
    for (int id : kReadOnly) Controls().Enable(id, false);
    const bool active = hasActiveDocument && hasActiveDocument();
    const bool changed = !SameFlagStates(ShownSummary(), summary_);
    Controls().Enable(1010, active && changed);
    Controls().Enable(1011, active && changed);
    for (int id : kChangeable) Controls().Enable(id, summary_.total != 0);
}

void SentencePropertiesWindow::OnCommand(int id) {
    if (id == 1010) {
        // Without an active document the button is disabled; nothing to apply to.
        if (apply && hasActiveDocument && hasActiveDocument()) apply(ShownSummary());
    } else if (id == 1011) {
        UpdateSentenceProperties(summary_);
    } else {
        ui::Dialog::OnCommand(id);
    }
}

void SentencePropertiesWindow::OnCancel() {
    // The close box only hides the window.
    if (Window()) Window()->hide();
}

SentencePropertiesWindow& GetSentencePropertiesWindow() {
    auto& window = TheWindow();
    if (!window) window = std::make_unique<SentencePropertiesWindow>();
    return *window;
}

bool HaveSentencePropertiesWindow() { return TheWindow() != nullptr; }

void DestroySentencePropertiesWindow() { TheWindow().reset(); }

void ShowSentencePropertiesWindow() {
    SentencePropertiesWindow& window = GetSentencePropertiesWindow();
    if (!window.Window() && !window.Create()) return;
    window.UpdateSentenceProperties(window.Summary());
    window.Window()->show();
}

void HideSentencePropertiesWindow() {
    if (HaveSentencePropertiesWindow() && GetSentencePropertiesWindow().Window())
        GetSentencePropertiesWindow().Window()->hide();
}
