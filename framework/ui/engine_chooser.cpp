#include "framework/ui/engine_chooser.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "framework/engine_locator.h"
#include "framework/localized_names.h"
#include "framework/ui/option_chooser.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/application.h"

namespace {

constexpr char kBitmapPrefix[] = "LanguagePickerBM_";

struct PictureLanguage {
    const char* name;
    const char* code;
    QRgb colour;
};
// Every ordered pair of these has a picture.
constexpr std::array<PictureLanguage, 10> kPictureLanguages{{
    {"Chinese", "ZH", 0xC62828},
    {"English", "EN", 0x1E4D9B},
    {"French", "FR", 0x3949AB},
    {"German", "DE", 0x424242},
    {"Italian", "IT", 0x2E7D32},
    {"Japanese", "JA", 0xB71C1C},
    {"Korean", "KO", 0x00695C},
    {"Portuguese", "PT", 0x558B2F},
    {"Russian", "RU", 0x6A1B9A},
    {"Spanish", "ES", 0xEF6C00},
}};

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != 0; ++i) {
        if (at + i >= text.size()) return false;
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[at + i]) != lower(prefix[i])) return false;
    }
    return true;
}

const PictureLanguage* LanguageAt(const std::string& text, std::size_t at, std::size_t& end) {
    for (const PictureLanguage& language : kPictureLanguages)
        if (StartsWithNoCase(text, at, language.name)) {
            end = at + std::char_traits<char>::length(language.name);
            return &language;
        }
    return nullptr;
}

// One half of a picture: the language's colour and its code.
void PaintHalf(QPainter& painter, const QRect& area, QRgb colour, const QString& code) {
    painter.fillRect(area, QColor(colour));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, code);
}

}  // namespace

QPixmap LoadLanguagePickerBitmap(const std::string& name) {
    if (!StartsWithNoCase(name, 0, kBitmapPrefix)) return {};
    const std::size_t start = std::char_traits<char>::length(kBitmapPrefix);
    QPixmap picture(28, 16);
    if (StartsWithNoCase(name, start, "Unknown") && name.size() == start + 7) {
        picture.fill(QColor(0x9E9E9E));
        QPainter painter(&picture);
        PaintHalf(painter, picture.rect(), 0x9E9E9E, QStringLiteral("?"));
        return picture;
    }
    std::size_t middle = 0, end = 0;
    const PictureLanguage* source = LanguageAt(name, start, middle);
    const PictureLanguage* target = source ? LanguageAt(name, middle, end) : nullptr;
    if (target == nullptr || end != name.size()) return {};
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PaintHalf(painter, QRect(0, 0, 13, 16), source->colour, source->code);
    PaintHalf(painter, QRect(15, 0, 13, 16), target->colour, target->code);
    return picture;
}

void EngineChooser_::SetOwner(Owner* owner, bool force) {
    if (owner == owner_ && !force) return;
    owner_ = owner;
    Refresh();
}

void EngineChooser_::Refresh() {
    RebuildPairList();
    UpdateDisplay();
}

void EngineChooser_::RebuildPairList() {
    pairNames_.clear();
    enabled_.clear();
    std::vector<std::string> pairs;
    try {
        pairs = TranslationEngineLocator().GetLanguagePairs();
    } catch (...) {
        return;
    }
    for (const std::string& pair : pairs) {
        const int availability =
            owner_ ? owner_->GetLanguagePairAvailability(SourceLanguage(pair), TargetLanguage(pair))
                   : 2;
        if (availability != 1 && availability != 2) continue;
        pairNames_.push_back(pair);
        enabled_.push_back(availability == 2);
    }
}

void EngineChooser_::UpdateDisplay() {
    std::string pair;
    if (owner_) try {
            owner_->GetCurrentLanguagePair(pair);
        } catch (...) {
            pair.clear();
        }
    if (pair.empty() && pickFirstEnabled_)
        for (std::size_t i = 0; i < pairNames_.size(); ++i)
            if (enabled_[i]) {
                pair = pairNames_[i];
                break;
            }
    if (pair == currentPair_) return;
    currentPair_ = pair;
    DisplayChanged();
}

void EngineChooser_::ChooseLanguagePair(int index) {
    if (index < 0 || index >= static_cast<int>(pairNames_.size())) return;
    const std::string& pair = pairNames_[index];
    if (pair == currentPair_) return;
    if (owner_) owner_->SetCurrentLanguagePair(pair);
    currentPair_ = pair;
    DisplayChanged();
}

std::string EngineChooser_::SourceLanguage(const std::string& pair) const {
    const std::string& of = pair.empty() ? currentPair_ : pair;
    return of.substr(0, of.find(' '));
}

std::string EngineChooser_::TargetLanguage(const std::string& pair) const {
    const std::string& of = pair.empty() ? currentPair_ : pair;
    const std::size_t blank = of.rfind(' ');
    return blank == std::string::npos ? of : of.substr(blank + 1);
}

std::string EngineChooser_::ShortLabel() const {
    if (currentPair_.empty()) return "?->?";
    const std::string source = SourceLanguage(), target = TargetLanguage();
    return source.substr(0, 1) + "->" + target.substr(0, 1);
}

std::string EngineChooser_::BitmapName(const std::string& pair) const {
    if (pair.empty()) return std::string(kBitmapPrefix) + "Unknown";
    for (std::size_t i = 0; i < overridePairs_.size(); ++i)
        if (overridePairs_[i] == pair) return overrideBitmaps_[i];
    return kBitmapPrefix + SourceLanguage(pair) + TargetLanguage(pair);
}

void EngineChooser_::AddBitmapOverride(const std::string& pair, const std::string& bitmapName) {
    overridePairs_.push_back(pair);
    overrideBitmaps_.push_back(bitmapName);
}

EngineChooserMenu::EngineChooserMenu(QWidget* parent, Command command)
    : QMenu(parent), command_(std::move(command)) {}

void EngineChooserMenu::Refresh() {
    RebuildPairList();
    EngineChooser_::Refresh();
    QAction* before = actions().isEmpty() ? nullptr : actions().front();
    const int count =
        std::min<int>(PairNames().size(), kLastChooserCommand - kFirstChooserCommand + 1);
    for (int i = 0; i < count; ++i) {
        const std::string& pair = PairNames()[i];
        const QPixmap picture = LoadLanguagePickerBitmap(BitmapName(pair));
        QString text = FromUiText(LocalizeLanguagePairName(pair));
        // Without a picture the item is plain text, where "&" would mark a key.
        if (picture.isNull()) text.replace(QStringLiteral("&"), QStringLiteral("&&"));
        auto* action = new QAction(text, this);
        if (!picture.isNull()) action->setIcon(QIcon(picture));
        action->setCheckable(true);
        action->setChecked(pair == CurrentPair());
        action->setEnabled(EnabledFlags()[i]);
        const int id = kFirstChooserCommand + i;
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { command_(id); });
        insertAction(before, action);
    }
}

EngineChooserButton::EngineChooserButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFixedSize(28, 16);
}

void EngineChooserButton::DisplayChanged() {
    const QPixmap picture = LoadLanguagePickerBitmap(BitmapName(CurrentPair()));
    if (!picture.isNull()) setFixedHeight(picture.height());
    setToolTip(FromUiText(LocalizeLanguagePairName(CurrentPair())));
    update();
}

std::unique_ptr<EngineChooserMenu> EngineChooserButton::MakeMenu() {
    // The button's list then agrees with the menu's positions.
    Refresh();
    auto menu = std::make_unique<EngineChooserMenu>(
        this, [this](int id) { ui::Guarded([&] { OnCommand(id); }); });
    menu->SetOwner(GetOwner(), true);
    return menu;
}

void EngineChooserButton::OnCommand(int id) {
    if (id >= kFirstChooserCommand && id <= kLastChooserCommand)
        ChooseLanguagePair(id - kFirstChooserCommand);
}

void EngineChooserButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = LoadLanguagePickerBitmap(BitmapName(CurrentPair()));
    if (!picture.isNull()) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FromUiText(ShortLabel()));
}

void EngineChooserButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QToolButton::mousePressEvent(event);
    const std::unique_ptr<EngineChooserMenu> menu = MakeMenu();
    menu->exec(mapToGlobal(rect().bottomLeft()));
}

EngineChooserStatusBar::EngineChooserStatusBar(QWidget* parent, const std::vector<int>& indicators,
                                               int paneWidth)
    : QStatusBar(parent), paneWidth_(paneWidth) {
    enginePane_ = IndexOfIndicator(kEnginePane, indicators);
    stylePane_ = IndexOfIndicator(kStylePane, indicators);
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        auto* pane = new QWidget(this);
        if (i == 0)
            addWidget(pane, 1);
        else
            addPermanentWidget(pane);
        panes_.push_back(pane);
    }
    AttachOwner(nullptr, false);
}

EngineChooserStatusBar::~EngineChooserStatusBar() = default;

int EngineChooserStatusBar::IndexOfIndicator(int id, const std::vector<int>& indicators) {
    const auto found = std::find(indicators.begin(), indicators.end(), id);
    return found == indicators.end() ? -1 : static_cast<int>(found - indicators.begin());
}

void EngineChooserStatusBar::AttachOwner(OptionChooserOwner* owner, bool force) {
    const auto widthOf = [&](int fallback) { return paneWidth_ == -1 ? fallback : paneWidth_; };
    if (enginePane_ >= 0) panes_[enginePane_]->setFixedSize(widthOf(23), 16);
    if (stylePane_ >= 0) panes_[stylePane_]->setFixedSize(widthOf(59), 16);
    if (owner) {
        if (!engineButton_ && enginePane_ >= 0) {
            engineButton_ = CreateEngineButton(panes_[enginePane_]);
            engineButton_->setObjectName(QStringLiteral("813"));
            engineButton_->move(0, 0);
            engineButton_->show();
        }
        if (!styleButton_ && stylePane_ >= 0) {
            styleButton_ = CreateStyleButton(panes_[stylePane_]);
            styleButton_->setObjectName(QStringLiteral("814"));
            styleButton_->setFixedSize(64, 16);
            styleButton_->move(0, 0);
            styleButton_->show();
        }
    }
    if (engineButton_) engineButton_->SetOwner(owner, force);
    if (styleButton_) styleButton_->SetOwner(owner, force);
}

EngineChooserButton* EngineChooserStatusBar::CreateEngineButton(QWidget* parent) {
    return new EngineChooserButton(parent);
}

OptionChooserButton_SupportEngineOptions* EngineChooserStatusBar::CreateStyleButton(
    QWidget* parent) {
    return new OptionChooserButton_SupportEngineOptions(parent);
}

void EngineChooserStatusBar::FitPaneToText(int pane, const QString& text, int width) {
    if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
    panes_[pane]->setFixedWidth(std::max(width, fontMetrics().horizontalAdvance(text)));
}
