#include "framework/ui/option_chooser.h"

#include <QMouseEvent>
#include <QPainter>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/engine_suite.h"
#include "framework/engine_suite_owner.h"
#include "framework/registry_value_lists.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/ui/ui_text.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/ui/application.h"

namespace {

constexpr int kEditStyle = 1335;
constexpr int kStyleManager = 1336;

QString ByLanguage(const char* english, const char* japanese, const char* spanish) {
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return QString::fromUtf8(english);
        case kUILanguageJapanese:
            return QString::fromUtf8(japanese);
        default:
            return QString::fromUtf8(spanish);
    }
}

std::string OwnerPair(OptionChooserOwner& owner) {
    std::string pair;
    owner.GetCurrentLanguagePair(pair);
    return pair;
}

}  // namespace

void OptionChooser_::SetOwner(Owner* owner, bool force) {
    if (owner == owner_ && !force) return;
    owner_ = owner;
    Refresh();
}

void OptionChooser_::Refresh() {
    RebuildStyleList();
    RefreshDisplay();
}

void OptionChooser_::RebuildStyleList() {
    styleNames_.clear();
    currentName_ = kUnreadStyleName;
    if (!owner_) return;
    TranslationEngineSpecRef engine;
    try {
        engine = LocateTranslationEngine(OwnerPair(*owner_));
        engine.GetFullName();
    } catch (...) {
        // A pair without an engine (or without a locator to find one) has only the default
        // style; a page or status bar stays usable.
        styleNames_ = {std::string()};
        return;
    }
    styleNames_ = ListStyleNames(engine);
}

void OptionChooser_::RefreshDisplay() {
    std::string name;
    if (owner_) try {
            owner_->GetCurrentOptionName(OwnerPair(*owner_), name);
        } catch (...) {
            name.clear();
        }
    if (name == currentName_) return;
    SetCurrentName(name);
}

void OptionChooser_::ChooseStyle(int position) {
    if (position < 0 || position >= static_cast<int>(styleNames_.size())) return;
    const std::string name = styleNames_[position];
    if (SameStyleName(name, currentName_)) return;
    if (owner_) owner_->SetCurrentOptionName(OwnerPair(*owner_), name);
    SetCurrentName(name);
}

void OptionChooser_::SetCurrentName(const std::string& name) {
    currentName_ = name;
    DisplayChanged();
}

std::string EscapeMenuAmpersands(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        escaped += c;
        if (c == '&') escaped += '&';
    }
    return escaped;
}

QString FitTextToWidth(const QString& text, int width, const QFontMetrics& metrics) {
    if (metrics.horizontalAdvance(text) <= width) return text;
    const QString ellipsis = QStringLiteral("...");
    QString cut = text;
    // Shortening the text, not the text with its ellipsis, ends when nothing is left.
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + ellipsis) > width) {
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
    }
    return cut + ellipsis;
}

OptionChooserMenu::OptionChooserMenu(QWidget* button, Command command)
    : QMenu(button), command_(std::move(command)) {
    // Never narrower than its button.
    if (button) setMinimumWidth(button->width());
}

void OptionChooserMenu::Refresh() {
    OptionChooser_::Refresh();
    BuildChooserMenu(0);
}

void OptionChooserMenu::BuildChooserMenu(int position) {
    AddStyleItems(position);
    AddExtraItems();
}

void OptionChooserMenu::AddStyleItems(int position) {
    const std::vector<std::string>& names = StyleNames();
    const int count = std::min<int>(names.size(), kLastChooserCommand - kFirstChooserCommand + 1);
    for (int i = 0; i < count; ++i)
        InsertStyleItem(position + i, SameStyleName(names[i], CurrentName()),
                        kFirstChooserCommand + i, StyleDisplayName(names[i]));
}

void OptionChooserMenu::InsertStyleItem(int position, bool checked, int id,
                                        const std::string& text) {
    auto* action = new QAction(FromUiText(EscapeMenuAmpersands(text)), this);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { command_(id); });
    const QList<QAction*> existing = actions();
    insertAction(position < existing.size() ? existing[position] : nullptr, action);
}

QAction* OptionChooserMenu::AddCommand(const QString& text, int id) {
    QAction* action = addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { command_(id); });
    return action;
}

namespace {

class EngineOptionsMenu : public OptionChooserMenu {
  public:
    using OptionChooserMenu::OptionChooserMenu;
    void AddExtraItems() override {
        addSeparator();
        AddCommand(ByLanguage("&Translation Options...", "現在の翻訳スタイルの編集(&T)...",
                              "&Opciones de traducción..."),
                   kEditStyle);
        AddCommand(ByLanguage("&Load Translation Style Manager", "翻訳スタイルマネージャの起動(&L)",
                              "&Load Translation Style Manager."),
                   kStyleManager);
    }
};

class TemplatesMenu : public OptionChooserMenu {
  public:
    TemplatesMenu(QWidget* button, Command command, const std::vector<std::string>& names)
        : OptionChooserMenu(button, std::move(command)), names_(names) {}
    void AddExtraItems() override {
        if (names_.empty()) return;
        addSeparator();
        const int count = std::min<int>(names_.size(), kLastExtraCommand - kFirstExtraCommand + 1);
        for (int i = 0; i < count; ++i) AddCommand(FromUiText(names_[i]), kFirstExtraCommand + i);
    }

  private:
    const std::vector<std::string>& names_;
};

}  // namespace

OptionChooserButton::OptionChooserButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setMinimumSize(64, 16);
}

void OptionChooserButton::DisplayChanged() {
    setToolTip(FromUiText(StyleDisplayName(CurrentName())));
    update();
    RepaintHook();
}

QString OptionChooserButton::ShownText() const {
    QFont font = this->font();
    return FitTextToWidth(FromUiText(StyleDisplayName(CurrentName())), width() - 2,
                          QFontMetrics(font));
}

bool OptionChooserButton::ShownInBlue() const { return CurrentName() == kDocumentStyleName; }

OptionChooserMenu::Command OptionChooserButton::MenuCommand() {
    return [this](int id) { ui::Guarded([&] { OnCommand(id); }); };
}

std::unique_ptr<OptionChooserMenu> OptionChooserButton::MakeMenu() {
    auto menu = std::make_unique<OptionChooserMenu>(this, MenuCommand());
    menu->SetOwner(GetOwner(), true);
    return menu;
}

void OptionChooserButton::PopupMenu() {
    const std::unique_ptr<OptionChooserMenu> menu = MakeMenu();
    // The button's list then agrees with the menu's positions.
    Refresh();
    menu->exec(mapToGlobal(rect().bottomLeft()));
}

void OptionChooserButton::OnCommand(int id) {
    if (id >= kFirstChooserCommand && id <= kLastChooserCommand)
        ChooseStyle(id - kFirstChooserCommand);
}

void OptionChooserButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    painter.drawRect(area);
    area.adjust(0, 0, -1, -1);
    painter.drawRect(area);
    painter.fillRect(area.adjusted(1, 1, 0, 0), Qt::white);
    painter.setPen(ShownInBlue() ? QColor(0, 0, 255) : QColor(Qt::black));
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, ShownText());
}

void OptionChooserButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QToolButton::mousePressEvent(event);
    ui::Guarded([&] { PopupMenu(); });
}

std::unique_ptr<OptionChooserMenu> OptionChooserButton_SupportEngineOptions::MakeMenu() {
    auto menu = std::make_unique<EngineOptionsMenu>(this, MenuCommand());
    menu->SetOwner(GetOwner(), true);
    return menu;
}

void OptionChooserButton_SupportEngineOptions::OnCommand(int id) {
    if (id == kEditStyle) return OnEditStyle();
    if (id == kStyleManager) return OnLoadStyleManager();
    OptionChooserButton::OnCommand(id);
}

void OptionChooserButton_SupportEngineOptions::OnEditStyle() {
    Owner* owner = GetOwner();
    if (!owner) return;
    const std::string name = CurrentName();
    const TranslationEngineSpecRef engine = LocateTranslationEngine(OwnerPair(*owner));
    const ComPtr<IDispatch> preferences = owner->CreatePreferencesForEngine(name, engine);
    if (owner->EditPreferences(StyleDisplayName(name), engine, preferences.get(), window()))
        owner->StoreStylePreferences(name, engine, preferences.get());
}

void OptionChooserButton_SupportEngineOptions::OnLoadStyleManager() {
    Owner* owner = GetOwner();
    if (!owner) return;
    try {
        const std::string pair = OwnerPair(*owner), name = CurrentName();
        CLSID clsid{};
        if (FAILED(CLSIDFromProgID(u"ZPTranslationStyleManager.Application", &clsid))) return;
        ComPtr<IBrinuAppletInterface> manager;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IBrinuAppletInterface,
                                    manager.put_void())) ||
            !manager)
            return;
        std::u16string widePair, wideName;
        AnsiStringToWString(widePair, pair);
        AnsiStringToWString(wideName, name);
        if (FAILED(manager->Command(0, BStr(wideName).get(), BStr(widePair).get()))) return;
        // The manager raises its own window when it is given a command; its handle is asked
        // for as the applets expect.
        LONG window = 0;
        manager->GetHwnd(&window);
    } catch (...) {
        // The manager is a program of its own; nothing here depends on it.
    }
}

void OptionChooserButton_SupportTemplates::LoadTemplates(const std::string& folder,
                                                         const std::string& pattern) {
    urls_.clear();
    displayNames_.clear();
    for (const StyleTemplate& found : ListStyleTemplates(folder, pattern)) {
        urls_.push_back(found.url);
        displayNames_.push_back(found.displayName);
    }
}

std::unique_ptr<OptionChooserMenu> OptionChooserButton_SupportTemplates::MakeMenu() {
    auto menu = std::make_unique<TemplatesMenu>(this, MenuCommand(), displayNames_);
    menu->SetOwner(GetOwner(), true);
    return menu;
}

void OptionChooserButton_SupportTemplates::PopupMenu() {
    // The current name may be a template's title, which no list holds: no refresh here.
    const std::unique_ptr<OptionChooserMenu> menu = MakeMenu();
    menu->exec(mapToGlobal(rect().bottomLeft()));
}

void OptionChooserButton_SupportTemplates::OnCommand(int id) {
    if (id >= kFirstExtraCommand && id <= kLastExtraCommand)
        return OnChooseTemplate(id - kFirstExtraCommand);
    OptionChooserButton::OnCommand(id);
}

void OptionChooserButton_SupportTemplates::OnChooseTemplate(int index) {
    if (index < 0 || index >= static_cast<int>(urls_.size())) return;
    const std::string url = urls_[index];
    if (Owner* owner = GetOwner()) owner->SetCurrentOptionName(OwnerPair(*owner), url);
    SetCurrentName(TemplateDisplayName(url));
}
