#include "framework/ui/configure_engines_page.h"

#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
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

// Templates leave out the controls they do not offer.
void SetText(const ui::ControlSet& controls, int id, const std::string& text) {
    if (QWidget* control = controls.Find(id)) ui::SetWindowText(control, FromUiText(text));
}

// The chooser's menu, filled anew with the names; choosing one calls choose.
template <class Choose>
void FillChooser(QWidget* control, const std::vector<std::string>& names, Choose choose) {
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
        QAction* action = menu->addAction(FromUiText(name));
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
    changedStyles_.insert(pair);
    UpdateControls();
}

void ConfigureEnginesPage::LoadControls() {
    owner_.GetCurrentLanguagePair(ownerPair_);
    UpdateControls();
}

void ConfigureEnginesPage::SaveControls() {
    if (!chosenPair_.empty() && chosenPair_ != ownerPair_) {
        owner_.SetCurrentLanguagePair(chosenPair_);
        if (const TranslationEngineSpecRef engine = LocateTranslationEngine(chosenPair_))
            owner_.SetTranslationEngine(engine);
        ownerPair_ = chosenPair_;
    }
    for (const std::string& pair : changedStyles_) owner_.SetCurrentOptionName(pair, styles_[pair]);
    changedStyles_.clear();
}

void ConfigureEnginesPage::UpdateControls() {
    const ui::ControlSet& controls = Controls();
    const std::string pair = ShownPair();
    std::vector<std::string> pairs;
    std::string engineName;
    for (const PublishedEngine& engine : PublishedEngines()) {
        if (engine.pair.empty()) continue;
        if (std::find(pairs.begin(), pairs.end(), engine.pair) == pairs.end())
            pairs.push_back(engine.pair);
        if (engine.pair == pair && engineName.empty()) engineName = engine.name;
    }
    FillChooser(controls.Find(kEngineChooser), pairs,
                [this](const std::string& chosen) { ChoosePair(chosen); });
    SetText(controls, kEngineChooser, pair);
    SetText(controls, kEngineName, engineName);

    std::vector<std::string> styles;
    if (!pair.empty()) owner_.GetOptionNames(pair, styles);
    FillChooser(controls.Find(kStyleChooser), styles,
                [this](const std::string& chosen) { ChooseStyle(chosen); });
    const std::string style = pair.empty() ? std::string() : StyleOf(pair);
    SetText(controls, kStyleChooser, style);
    controls.Enable(kNew, !pair.empty());
    for (int id : {kEdit, kRename, kDelete}) controls.Enable(id, !style.empty());
}

void ConfigureEnginesPage::OnCommand(int id) {
    const std::string pair = ShownPair();
    if (pair.empty()) return;
    const std::string style = StyleOf(pair);
    switch (id) {
        case kEdit:
            EditStyle(pair, style);
            break;
        case kNew:
            if (const std::string name = AskStyleName({}); !name.empty()) {
                owner_.CreateOption(pair, name);
                ChooseStyle(name);
            }
            break;
        case kRename:
            if (const std::string name = AskStyleName(style); !name.empty() && name != style) {
                owner_.RenameOption(pair, style, name);
                ChooseStyle(name);
            }
            break;
        case kDelete: {
            owner_.DeleteOption(pair, style);
            std::vector<std::string> left;
            owner_.GetOptionNames(pair, left);
            ChooseStyle(left.empty() ? std::string() : left.front());
            break;
        }
        default:
            break;
    }
}

void ConfigureEnginesPage::EditStyle(const std::string& pair, const std::string& style) {
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair);
    if (!engine) throw TranslationEngineCreationError_CannotBeStarted();
    const ComPtr<IDispatch> preferences = owner_.CreatePreferencesForEngine(engine, style);
    owner_.EditOption(style, engine, preferences.get(), TopLevelWindow());
}

std::string ConfigureEnginesPage::AskStyleName(const std::string& current) {
    bool accepted = false;
    const QString name = QInputDialog::getText(TopLevelWindow(), QString(), StyleNamePrompt(),
                                               QLineEdit::Normal, FromUiText(current), &accepted);
    return accepted ? ToUiText(name.trimmed()) : std::string();
}
