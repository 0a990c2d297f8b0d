#include "framework/ui/configure_engines_page.h"

#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
#include "framework/engine_locator.h"
#include "framework/engine_suite_owner.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace {

constexpr int kEngineChooser = 1101;
constexpr int kStyleChooser = 1102;
constexpr int kEngineName = 1103;
constexpr int kEdit = 1106;
constexpr int kNew = 1107;
constexpr int kRename = 1108;
constexpr int kDelete = 1109;

QString StyleNamePrompt() {
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return QStringLiteral("Style name:");
        case kUILanguageJapanese:
            return QStringLiteral("翻訳スタイル名：");
        default:
            return QStringLiteral("Nombre del estilo:");
    }
}

QString NoDetailsText() {
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return QStringLiteral("no details available");
        case kUILanguageJapanese:
            return QString::fromUtf8("詳細が不明です");
        default:
            return QString::fromUtf8("ninguna información disponible");
    }
}

// The pairs the owner lets through, in the locator's order; none when the locator fails.
std::vector<std::string> OfferedPairs(ConfigureEnginesPageOwner& owner) {
    std::vector<std::string> offered;
    try {
        for (const std::string& pair : TranslationEngineLocator().GetLanguagePairs()) {
            const std::string source = pair.substr(0, pair.find(' '));
            const std::string target = pair.substr(pair.rfind(' ') + 1);
            if (owner.GetLanguagePairAvailability(source, target) != 0) offered.push_back(pair);
        }
    } catch (...) {
        offered.clear();
    }
    return offered;
}

// The pair's engine; empty when it cannot be had.
TranslationEngineSpecRef EngineOf(const std::string& pair) {
    try {
        return LocateTranslationEngine(pair);
    } catch (...) {
        return {};
    }
}

// The engine's version details, or the "no details" text when they cannot be had.
QString EngineDetails(const TranslationEngineSpecRef& engine) {
    try {
        if (engine) return FromUiText(engine.GetDetailedVersionInfo());
    } catch (...) {
        // Shown as no details.
    }
    return NoDetailsText();
}

// Templates leave out the controls they do not offer.
void SetText(const ui::ControlSet& controls, int id, const std::string& text) {
    if (QWidget* control = controls.Find(id)) ui::SetWindowText(control, FromUiText(text));
}

// The chooser's menu, filled anew with the names; choosing one calls choose.
template <class Choose>
void FillChooser(QWidget* control, const std::vector<std::string>& names, Choose choose,
                 std::string (*shown)(const std::string&)) {
    auto* button = qobject_cast<QPushButton*>(control);
    if (button == nullptr) return;
    QMenu* menu = button->menu();
    if (menu == nullptr) {
        menu = new QMenu(button);
        button->setMenu(menu);
    }
    // The entry being chosen may be the one that calls this: old entries go later.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    for (const std::string& name : names) {
        QAction* action = menu->addAction(FromUiText(shown(name)));
        QObject::connect(action, &QAction::triggered, menu,
                         [choose, name] { ui::Guarded([&] { choose(name); }); });
    }
}

}  // namespace

ConfigureEnginesPage::ConfigureEnginesPage(ConfigureEnginesPageOwner& owner, int templateId)
    : PropertyPageBase(templateId), owner_(owner) {}

std::string ConfigureEnginesPage::ShownPair() const {
    return chosenPair_.empty() ? ownerPair_ : chosenPair_;
}

std::string ConfigureEnginesPage::StyleOf(const std::string& pair) {
    auto found = styles_.find(pair);
    if (found == styles_.end()) {
        std::string style;
        owner_.GetCurrentOptionName(pair, style);
        found = styles_.emplace(pair, style).first;
    }
    return found->second;
}

void ConfigureEnginesPage::ChoosePair(const std::string& pair) {
    chosenPair_ = pair;
    UpdateControls();
}

void ConfigureEnginesPage::ChooseStyle(const std::string& style) {
    const std::string pair = ShownPair();
    styles_[pair] = style;
    UpdateControls();
}

void ConfigureEnginesPage::LoadControls() {
    owner_.GetCurrentLanguagePair(ownerPair_);
    UpdateControls();
}

void ConfigureEnginesPage::SaveControls() {
    const std::string pair = ShownPair();
    if (pair.empty()) return;
    if (pair != ownerPair_) {
        owner_.SetCurrentLanguagePair(pair);
        ownerPair_ = pair;
    }
    // Styles chosen for other pairs while the page was open are not handed over.
    std::string ownerStyle;
    owner_.GetCurrentOptionName(pair, ownerStyle);
    if (const std::string style = StyleOf(pair); style != ownerStyle)
        owner_.SetCurrentOptionName(pair, style);
}

void ConfigureEnginesPage::UpdateControls() {
    const ui::ControlSet& controls = Controls();
    const std::string pair = ShownPair();
    const auto asIs = [](const std::string& name) { return name; };
    FillChooser(
        controls.Find(kEngineChooser), OfferedPairs(owner_),
        [this](const std::string& chosen) { ChoosePair(chosen); }, asIs);
    SetText(controls, kEngineChooser, pair);
    const TranslationEngineSpecRef engine = EngineOf(pair);
    if (QWidget* details = controls.Find(kEngineName))
        ui::SetWindowText(details, EngineDetails(engine));

    // A pair whose engine cannot be had offers no styles.
    const std::vector<std::string> styles =
        engine ? ListStyleNames(engine) : std::vector<std::string>();
    FillChooser(
        controls.Find(kStyleChooser), styles,
        [this](const std::string& chosen) { ChooseStyle(chosen); }, StyleDisplayName);
    const std::string style = pair.empty() ? std::string() : StyleOf(pair);
    SetText(controls, kStyleChooser, StyleDisplayName(style));
    controls.Enable(kNew, !pair.empty());
    controls.Enable(kEdit, !pair.empty());
    for (int id : {kRename, kDelete}) controls.Enable(id, !style.empty());
}

void ConfigureEnginesPage::OnCommand(int id) {
    const std::string pair = ShownPair();
    if (pair.empty()) return;
    const std::string style = StyleOf(pair);
    if (id == kEdit) return EditStyle(pair, style);
    if (id != kNew && id != kRename && id != kDelete) return;
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair);
    if (!engine) throw TranslationEngineCreationError_CannotBeStarted();
    switch (id) {
        case kNew:
            // A new style starts as a copy of the current one.
            if (const std::string name = AskStyleName({}); !name.empty()) {
                const ComPtr<IDispatch> preferences =
                    owner_.CreatePreferencesForEngine(style, engine);
                owner_.StoreStyle(name, engine, preferences.get());
                ChooseStyle(name);
            }
            break;
        case kRename:
            if (const std::string name = AskStyleName(style); !name.empty() && name != style) {
                const ComPtr<IDispatch> preferences =
                    owner_.CreatePreferencesForEngine(style, engine);
                owner_.RenameStyle(style, name, engine, preferences.get());
                ChooseStyle(name);
            }
            break;
        default:
            // The default style becomes current.
            owner_.DeleteStyle(style, engine);
            ChooseStyle(std::string());
            break;
    }
}

void ConfigureEnginesPage::EditStyle(const std::string& pair, const std::string& style) {
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair);
    if (!engine) throw TranslationEngineCreationError_CannotBeStarted();
    const ComPtr<IDispatch> preferences = owner_.CreatePreferencesForEngine(style, engine);
    if (owner_.EditPreferences(StyleDisplayName(style), engine, preferences.get(),
                               TopLevelWindow()))
        owner_.StoreStylePreferences(style, engine, preferences.get());
}

std::string ConfigureEnginesPage::AskStyleName(const std::string& current) {
    bool accepted = false;
    const QString name = QInputDialog::getText(TopLevelWindow(), QString(), StyleNamePrompt(),
                                               QLineEdit::Normal, FromUiText(current), &accepted);
    return accepted ? ToUiText(name.trimmed()) : std::string();
}
