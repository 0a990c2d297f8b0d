/*
 * Shows a document's path and lets the user choose its language pair, style, file type and code
 * page. Edits go into a working copy, from the combo boxes through their signals and from the two
 * chooser buttons through the owner methods, and OnOK alone writes that copy back. A negative
 * index in the given properties means that the row is not offered.
 */
#include "translation-editor/ui/open_document_property_dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

#include "framework/code_page_names.h"
#include "framework/common_prefs.h"
#include "framework/path_compaction.h"
#include "framework/ui/engine_chooser.h"
#include "framework/ui/option_chooser.h"
#include "platform/ui/resources.h"

namespace {

// Puts the chooser in the place the template keeps for it.
template <class Button>
Button* PlaceButton(QWidget* placeholder) {
    // A template without the placeholder yields null, so callers test the pointer before use.
    if (!placeholder) return nullptr;
    auto* button = new Button(placeholder);
    auto* layout = new QHBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    // The stretch takes the spare width and keeps the button at the leading edge.
    layout->addStretch();
    return button;
}

QString FromUtf16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

OpenDocumentPropertyDialog::OpenDocumentPropertyDialog(OpenDocumentProperties& properties,
                                                       QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage()), parent),
      properties_(properties),
      working_(properties) {}

// Choosing the same pair again keeps the style; a new pair drops it, since a style belongs to one
// pair. The pair is stored before Refresh because the option methods answer only for the stored
// pair.
void OpenDocumentPropertyDialog::SetCurrentLanguagePair(const std::string& pair) {
    if (pair == working_.languagePair) return;
    working_.languagePair = pair;
    working_.styleName.clear();
    if (styleButton_) {
        styleButton_->Refresh();
        std::string style;
        GetCurrentOptionName(pair, style);
        working_.styleName = style;
    }
}

void OpenDocumentPropertyDialog::GetCurrentOptionName(const std::string& pair, std::string& style) {
    style = pair == working_.languagePair ? working_.styleName : std::string();
}

// A style reported for a pair other than the current one is ignored.
void OpenDocumentPropertyDialog::SetCurrentOptionName(const std::string& pair,
                                                      const std::string& style) {
    if (pair == working_.languagePair) working_.styleName = style;
}

bool OpenDocumentPropertyDialog::OnInitDialog() {
    const bool english = UILanguageState::GetLanguage() == 0;
    if (auto* path = qobject_cast<QLabel*>(Controls().Find(8601))) {
        const QFontMetrics metrics(path->font());
        // The path gets at least 300 pixels: a label 120 wide counts as 300, one 450 wide as 450.
        const int width = std::max(path->width(), 300);
        path->setText(QString::fromStdString(
            CompactPathToWidth(working_.path, width, [&metrics](std::string_view text) {
                return metrics.horizontalAdvance(QString::fromUtf8(text.data(), text.size()));
            })));
    }
    engineButton_ = PlaceButton<EngineChooserButton>(Controls().Find(8602));
    styleButton_ = PlaceButton<OptionChooserButton>(Controls().Find(8603));
    if (engineButton_) engineButton_->SetOwner(this, true);
    if (styleButton_) styleButton_->SetOwner(this, true);

    if (auto* types = qobject_cast<QComboBox*>(Controls().Find(8605))) {
        types->addItem(english ? QStringLiteral("Text") : QStringLiteral("テキスト"));
        types->addItem(QStringLiteral("HTML"));
        // Entry 0 is text and 1 is HTML; an index outside that range shows entry 0.
        types->setCurrentIndex(
            working_.fileTypeIndex >= 0 && working_.fileTypeIndex < 2 ? working_.fileTypeIndex : 0);
        // Connected after filling and selecting, so those steps do not write to the working copy:
        // an index of -1 stays -1 until the user picks an entry.
        QObject::connect(types, &QComboBox::currentIndexChanged,
                         [this](int index) { working_.fileTypeIndex = index; });
    }
    if (auto* pages = qobject_cast<QComboBox*>(Controls().Find(8607))) {
        pages->addItem(english ? QStringLiteral("Auto") : QStringLiteral("自動認識"));
        // "Auto" takes index 0, so installed page k sits at index k + 1. With three pages the
        // valid indexes are 0 to 3.
        for (unsigned page : working_.installedCodePages)
            pages->addItem(FromUtf16(CodePageDisplayName(std::to_string(page))));
        pages->setCurrentIndex(working_.codePageIndex >= 0 &&
                                       working_.codePageIndex < pages->count()
                                   ? working_.codePageIndex
                                   : 0);
        QObject::connect(pages, &QComboBox::currentIndexChanged,
                         [this](int index) { working_.codePageIndex = index; });
    }
    // Hides a label together with its list; an id the template lacks is skipped.
    const auto hideRow = [this](int label, int list) {
        for (int id : {label, list})
            if (QWidget* control = Controls().Find(id)) control->hide();
    };
    if (properties_.fileTypeIndex < 0) hideRow(8604, 8605);
    if (properties_.codePageIndex < 0) hideRow(8606, 8607);
    Window()->raise();
    Window()->activateWindow();
    return true;
}

// The copy is made before the dialog ends, so the caller finds the new values once it sees IDOK.
void OpenDocumentPropertyDialog::OnOK() {
    properties_ = working_;
    EndDialog(IDOK);
}
