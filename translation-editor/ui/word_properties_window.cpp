/*
 * Shows the origin of a word's translation in a single tool window, made on first use and kept
 * until it is destroyed. UpdateWordProperties stores the record even when no window exists yet,
 * and OnInitDialog fills the labels from it once there is one. Show and Hide bracket the saved
 * placement: it is read when the window appears and written when it goes. The free functions at
 * the end reach the shared instance.
 */
#include "translation-editor/ui/word_properties_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <memory>

#include "framework/common_prefs.h"
#include "platform/ui/resources.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/tool_window_placement.h"

namespace {

// Empty until GetWordPropertiesWindow fills it, and again after DestroyWordPropertiesWindow; the
// next Get then makes a fresh window with an empty record.
std::unique_ptr<WordPropertiesWindow>& TheWindow() {
    static std::unique_ptr<WordPropertiesWindow> window;
    return window;
}

QString FromUtf16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

// Trims both ends first, then replaces inside, so "\tfoo\nbar\r\n" gives "foo bar". A CR is
// trimmed at the ends but kept inside the word, and text of blanks alone gives an empty string.
std::u16string WordForDisplay(std::u16string_view text) {
    std::size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start])) ++start;
    while (end > start && IsBlank(text[end - 1])) --end;
    std::u16string out(text.substr(start, end - start));
    for (char16_t& c : out)
        if (c == u'\t' || c == u'\n') c = u' ';
    return out;
}

// The percentage counts for code 65002 only, where 87 gives "87 %"; the last % has no digit after
// it, so arg() leaves it alone.
QString MatchQualityText(std::int32_t code, std::int32_t percentage, bool english) {
    switch (code) {
        case 65001:
            return english ? QStringLiteral("Exact Match") : QStringLiteral("完全一致");
        case 65002:
            return QStringLiteral("%1 %").arg(percentage);
        case 65103:
            return english ? QStringLiteral("Closest") : QStringLiteral("ほぼ一致");
        case 65104:
            return english ? QStringLiteral("Close") : QStringLiteral("かなり一致");
        case 65105:
            return english ? QStringLiteral("Similar") : QStringLiteral("類似");
        case 65106:
            return english ? QStringLiteral("Loose") : QStringLiteral("やや類似");
        default:
            return {};
    }
}

// The template is chosen by the language at construction, so a later language change needs a new
// window to take full effect.
WordPropertiesWindow::WordPropertiesWindow(QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent) {}

bool WordPropertiesWindow::OnInitDialog() {
    // The kept dictionary name is fitted to the label whenever the window's size changes.
    CallOnResize(Window(), [this] { FitDictionaryName(); });
    // Shows a record that was handed over before the window was made.
    UpdateWordProperties(record_);
    return true;
}

// Shortens the full name in record_, never the label's present text, so a widened window brings
// back letters cut earlier.
void WordPropertiesWindow::FitDictionaryName() {
    auto* label = qobject_cast<QLabel*>(Controls().Find(1010));
    if (!label) return;
    const QFontMetrics metrics(label->font());
    // The floor of 20 pixels keeps a label that is still tiny from being fitted to no width at
    // all.
    const int width = std::max(label->width(), 20);
    label->setText(metrics.elidedText(FromUtf16(record_.dictionaryName), Qt::ElideRight, width));
}

void WordPropertiesWindow::UpdateWordProperties(const WordPropertiesRecord& record) {
    // Stored before the window test so that OnInitDialog can show it later, and before
    // FitDictionaryName, which reads record_ and not the parameter.
    record_ = record;
    if (!Window()) return;
    const bool english = UILanguageState::GetLanguage() != 1;
    const auto setText = [this](int id, const QString& text) {
        if (auto* label = qobject_cast<QLabel*>(Controls().Find(id))) label->setText(text);
    };
    // These captions don't depend on the record, so they are set on the first fill only.
    if (!attached_) {
        attached_ = true;
        setText(1002, english ? QStringLiteral("Word:") : QStringLiteral("原語："));
        setText(1005, english ? QStringLiteral("Translation:") : QStringLiteral("訳語："));
        setText(1009, english ? QStringLiteral("Dictionary:") : QStringLiteral("辞書ソース："));
    }
    setText(1003, FromUtf16(WordForDisplay(record.word)));
    setText(1006, FromUtf16(WordForDisplay(record.translation)));
    FitDictionaryName();
    // Labels 1007 and 1008 serve two purposes: a nonzero match code shows the match quality, and
    // zero shows the part of speech. The caption therefore has to be set again on each update.
    if (record.matchCode != 0) {
        setText(1007, english ? QStringLiteral("TMA:") : QStringLiteral("類似度："));
        const QString quality = MatchQualityText(record.matchCode, record.matchPercentage, english);
        if (!quality.isEmpty()) setText(1008, quality);
    } else {
        setText(1007, english ? QStringLiteral("POS:") : QStringLiteral("品詞："));
        setText(1008, QString::fromStdString(record.partOfSpeech));
    }
    const auto show = [this](int id, bool visible) {
        if (QWidget* control = Controls().Find(id)) control->setVisible(visible);
    };
    show(1011, record.ownDictionary == 0);
    show(1001, record.firstMark != 0);
    show(1004, record.secondMark != 0);
}

void WordPropertiesWindow::SaveWordPropertiesPlacement() {
    SaveToolWindowPlacement(Window(), kWordPropertiesPlacementName);
}

bool WordPropertiesWindow::RestoreWordPropertiesPlacement() {
    return RestoreToolWindowPlacement(Window(), kWordPropertiesPlacementName);
}

void WordPropertiesWindow::Show() {
    if (!Window() && !Create()) return;
    const bool wasVisible = Window()->isVisible();
    // Only a hidden window is put back at its stored place; one already on screen stays where the
    // user moved it.
    if (!wasVisible) RestoreWordPropertiesPlacement();
    Window()->show();
}

void WordPropertiesWindow::Hide() {
    // A window that is not visible returns early, so a repeated Hide does not write the placement
    // again.
    if (!Window() || !Window()->isVisible()) return;
    Window()->hide();
    SaveWordPropertiesPlacement();
}

WordPropertiesWindow& GetWordPropertiesWindow() {
    auto& window = TheWindow();
    if (!window) window = std::make_unique<WordPropertiesWindow>();
    return *window;
}

bool HaveWordPropertiesWindow() { return TheWindow() != nullptr; }

void DestroyWordPropertiesWindow() { TheWindow().reset(); }

void ShowWordPropertiesWindow() { GetWordPropertiesWindow().Show(); }

void HideWordPropertiesWindow() {
    // Tests first, because GetWordPropertiesWindow would create the object just to hide it.
    if (HaveWordPropertiesWindow()) GetWordPropertiesWindow().Hide();
}
