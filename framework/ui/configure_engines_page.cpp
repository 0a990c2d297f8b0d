/*
 * Lets the user pick a language pair and a translation style and manage the styles of that pair.
 * Picks made in the two choosers come back to the page, which keeps them in pair_ and styles_
 * until SaveControls compares them with the owner's values. Creating, renaming, deleting and
 * editing a style do not wait for that: they call the owner at once, with the engine located from
 * the pair. LoadControls puts the choosers in place of the template's placeholders, so the methods
 * test the chooser pointers before using them.
 */
#include "framework/ui/configure_engines_page.h"

#include <QBoxLayout>
#include <QLayout>

#include "framework/common_prefs.h"
#include "framework/engine_suite.h"
#include "framework/engine_suite_owner.h"
#include "framework/style_templates.h"
#include "framework/ui/alert_dialogs.h"
#include "framework/ui/option_style_dialogs.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "platform/ui/win_types.h"

namespace {

constexpr int kEngineChooser = 1101;
constexpr int kStyleChooser = 1102;
constexpr int kDetails = 1103;
constexpr int kEdit = 1106;
constexpr int kNew = 1107;
constexpr int kRename = 1108;
constexpr int kDelete = 1109;
constexpr int kAlertInformation = 302;
constexpr int kAlertQuestion = 310;

// Languages other than English and Japanese get the Spanish text here, whereas Message falls back
// to English.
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

// A message of the page in the interface language's code page.
std::string Message(const char* english, const char* japanese) {
    return UILanguageState::GetLanguage() == kUILanguageJapanese
               ? ToUiText(QString::fromUtf8(japanese))
               : std::string(english);
}

std::string LimitMessage() {
    // The Japanese text spells out the limit of 20 per direction, so it has to change together
    // with kMaxStyles.
    return Message("Max Over",
                   "これ以上の翻訳スタイルを作成することはできません。\n"
                   "翻訳スタイルの数の上限は翻訳方向ごとに20までです。");
}

std::string DuplicateMessage() {
    return Message("This style is already exists.",
                   "指定された名前の翻訳スタイルは既に存在します。");
}

std::string UnreadableTemplateMessage(const std::string& path) {
    return Message("The style template cannot be read: ",
                   "翻訳スタイルのテンプレートを読み込めませんでした: ") +
           path;
}

std::string DeleteMessage(const std::string& pair) {
    // The ^1 stays in the text; DeleteCurrentStyle hands the style name to the alert as a separate
    // argument. In Japanese, any pair but exactly "English to Japanese" gets the J to E wording.
    return Message("Delete option [ ^1 ] style?",
                   pair == "English to Japanese"
                       ? "E to J 翻訳スタイル [ ^1 ] を削除します。\nよろしいですか？"
                       : "J to E 翻訳スタイル [ ^1 ] を削除します。\nよろしいですか？");
}

}  // namespace

void AttachInPlaceOf(QWidget* placeholder, QWidget* control) {
    QWidget* parent = placeholder->parentWidget();
    control->setParent(parent);
    if (parent && parent->layout()) {
        // The placeholder may sit in a nested layout of the parent's.
        std::function<bool(QLayout*)> place = [&](QLayout* layout) {
            // indexOf sees only the direct items of one layout and gives -1 otherwise, hence the
            // recursive descent into nested layouts below.
            const int at = layout->indexOf(placeholder);
            if (at >= 0) {
                // Inserting at the found index keeps the order: with the placeholder at 2, the
                // control becomes item 2 and the placeholder moves to 3, where it takes no room
                // once hidden.
                if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
                    box->insertWidget(at, control);
                    return true;
                }
                // Other layouts offer no insertion by index through QLayout, so the layout itself
                // decides where the control goes.
                layout->addWidget(control);
                return true;
            }
            for (int i = 0; i < layout->count(); ++i)
                if (QLayout* inner = layout->itemAt(i)->layout(); inner && place(inner))
                    return true;
            return false;
        };
        // A placeholder that no layout manages gives the control only its position; the control
        // keeps its own size. Without any parent layout, the branch below copies the size too.
        if (!place(parent->layout())) control->move(placeholder->pos());
    } else {
        control->setGeometry(placeholder->geometry());
    }
    // The control takes over the placeholder's id, so it can be known by the number the template
    // gave that place.
    control->setProperty(ui::kControlIdProperty, placeholder->property(ui::kControlIdProperty));
    placeholder->hide();
    // Qt leaves a child hidden when it is reparented or added to a visible parent, so it must be
    // shown explicitly.
    control->show();
}

ConfigureEnginesPage::ConfigureEnginesPage(ConfigureEnginesPageOwner& owner, int templateId)
    : PropertyPageBase(templateId == -1 ? kDefaultTemplate : templateId), owner_(owner) {
    reloadOnActivate_ = true;
    owner_.GetCurrentLanguagePair(pair_);
    std::string style;
    // Called for its side effect: it copies the owner's style into styles_, and the local string
    // is dropped. A virtual call from a constructor runs this class's version, not an override in
    // a derived page.
    GetCurrentOptionName(pair_, style);
}

// The pair is assigned first because both calls below read pair_. The owner is not told here.
void ConfigureEnginesPage::SetCurrentLanguagePair(const std::string& pair) {
    pair_ = pair;
    UpdateDetails();
    RefreshStyleChooser();
}

void ConfigureEnginesPage::RefreshStyleChooser() {
    if (!styleChooser_) return;
    styleChooser_->RebuildStyleList();
    styleChooser_->RefreshDisplay();
    // Whatever name the chooser holds after the rebuild becomes the page's style of the pair, so
    // that the two agree and the Rename and Delete buttons follow.
    SetCurrentOptionName(pair_, styleChooser_->CurrentName());
}

int ConfigureEnginesPage::GetLanguagePairAvailability(const std::string& sourceLanguage,
                                                      const std::string& targetLanguage) {
    return owner_.GetLanguagePairAvailability(sourceLanguage, targetLanguage);
}

ComPtr<IDispatch> ConfigureEnginesPage::CreatePreferencesForEngine(
    const std::string& style, const TranslationEngineSpecRef& specification) {
    return owner_.CreatePreferencesForEngine(style, specification);
}

bool ConfigureEnginesPage::EditPreferences(const std::string& style,
                                           const TranslationEngineSpecRef& specification,
                                           IDispatch* preferences, QWidget* parent) {
    // The editor gets the shown name, while storing uses the raw name as the key. The store goes
    // to owner_ directly, because the page's own StoreStylePreferences does nothing.
    if (!owner_.EditPreferences(StyleDisplayName(style), specification, preferences, parent))
        return false;
    owner_.StoreStylePreferences(style, specification, preferences);
    return true;
}

void ConfigureEnginesPage::GetCurrentOptionName(const std::string& pair, std::string& style) {
    if (const auto found = styles_.find(pair); found != styles_.end()) {
        style = found->second;
        return;
    }
    owner_.GetCurrentOptionName(pair, style);
    // Remembers the owner's answer, so the owner is asked once per pair and later changes on its
    // side do not alter the page's choice.
    SetCurrentOptionName(pair, style);
}

void ConfigureEnginesPage::SetCurrentOptionName(const std::string& pair, const std::string& style) {
    // The entry must be written before the lookup below. GetCurrentOptionName calls back into this
    // method for a pair it does not know yet, and the recursion ends only because the entry then
    // exists.
    styles_[pair] = style;
    if (!IsCreated()) return;
    std::string current;
    GetCurrentOptionName(pair_, current);
    // The buttons follow the style of the page's pair, even when the call was about another pair.
    // An empty name leaves nothing to rename or delete.
    for (int id : {kRename, kDelete}) Controls().Enable(id, !current.empty());
}

void ConfigureEnginesPage::UpdateDetails() {
    QWidget* details = Controls().Find(kDetails);
    if (!details) return;
    // Set beforehand, so that a null engine and a thrown failure both leave this text in place.
    QString text = NoDetailsText();
    try {
        const TranslationEngineSpecRef engine = LocateTranslationEngine(pair_);
        if (engine) text = FromUiText(engine.GetDetailedVersionInfo());
    } catch (...) {
        // Shown as no details.
    }
    ui::SetWindowText(details, text);
}

void ConfigureEnginesPage::LoadControls() {
    // The choosers are built once; later calls skip this block and only refresh what is there.
    if (!engineChooser_) {
        if (QWidget* placeholder = Controls().Find(kEngineChooser)) {
            engineChooser_ = new EngineChooserButton(placeholder->parentWidget());
            AttachInPlaceOf(placeholder, engineChooser_);
            engineChooser_->SetOwner(this, true);
        }
        if (QWidget* placeholder = Controls().Find(kStyleChooser)) {
            styleChooser_ = new OptionChooserButton(placeholder->parentWidget());
            styleChooser_->setMinimumSize(160, 20);
            AttachInPlaceOf(placeholder, styleChooser_);
            styleChooser_->SetOwner(this, true);
        }
    }
    if (engineChooser_) engineChooser_->Refresh();
    UpdateDetails();
    if (styleChooser_) styleChooser_->Refresh();
    std::string style;
    GetCurrentOptionName(pair_, style);
    // The chooser's name wins when there is one; without a style chooser the remembered style is
    // written back, which still updates the buttons.
    SetCurrentOptionName(pair_, styleChooser_ ? styleChooser_->CurrentName() : style);
}

void ConfigureEnginesPage::SaveControls() {
    std::string ownerPair;
    owner_.GetCurrentLanguagePair(ownerPair);
    // The pair goes first, then the style of that same pair. If the owner holds "English to
    // Japanese" and the page "Japanese to English", the owner is switched and only the latter's
    // style is compared. Equal values cause no call to the owner's setters.
    if (ownerPair != pair_) owner_.SetCurrentLanguagePair(pair_);
    // Styles chosen for other pairs while the page was open are not handed over.
    std::string ownerStyle, style;
    owner_.GetCurrentOptionName(pair_, ownerStyle);
    GetCurrentOptionName(pair_, style);
    if (ownerStyle != style) owner_.SetCurrentOptionName(pair_, style);
}

void ConfigureEnginesPage::OnCommand(int id) {
    switch (id) {
        case kEdit: {
            std::string style;
            GetCurrentOptionName(pair_, style);
            return EditStyle(pair_, style);
        }
        case kNew:
            return NewStyle();
        case kRename:
            return RenameCurrentStyle();
        case kDelete:
            return DeleteCurrentStyle();
        default:
            return;
    }
}

void ConfigureEnginesPage::EditStyle(const std::string& pair, const std::string& style) {
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair);
    const ComPtr<IDispatch> preferences = CreatePreferencesForEngine(style, engine);
    // The result can be ignored, since EditPreferences has already stored accepted changes. The
    // local ComPtr keeps the object alive while the raw pointer is lent out.
    EditPreferences(style, engine, preferences.get(), TopLevelWindow());
}

bool ConfigureEnginesPage::ValidateStyleName(const std::string& name, std::string& message) {
    // Both the raw names and their shown forms are refused, so a new style cannot look like a
    // built-in one in the list. The empty name is among them and gets the duplicate message as
    // well. The message is written only when the result is false.
    const std::string reserved[] = {kUnreadStyleName, std::string(), kDocumentStyleName,
                                    StyleDisplayName(std::string()),
                                    StyleDisplayName(kDocumentStyleName)};
    for (const std::string& taken : reserved)
        if (SameStyleName(name, taken)) {
            message = DuplicateMessage();
            return false;
        }
    if (owner_.StyleExists(LocateTranslationEngine(pair_), name)) {
        message = DuplicateMessage();
        return false;
    }
    return true;
}

void ConfigureEnginesPage::StoreStyle(const std::string& name,
                                      const TranslationEngineSpecRef& specification,
                                      IDispatch* preferences) {
    owner_.StoreStyle(name, specification, preferences);
}

void ConfigureEnginesPage::RenameStyle(const std::string& oldName, const std::string& newName,
                                       const TranslationEngineSpecRef& specification,
                                       IDispatch* preferences) {
    owner_.RenameStyle(oldName, newName, specification, preferences);
}

void ConfigureEnginesPage::DeleteStyle(const std::string& name,
                                       const TranslationEngineSpecRef& specification) {
    owner_.DeleteStyle(name, specification);
}

ComPtr<IDispatch> ConfigureEnginesPage::LoadStyleFile(const std::string& path,
                                                      IDispatch* preferences) {
    const ComPtr<IDispatch> loaded = LoadStyleTemplate(path, preferences);
    // Validation comes before the return, so a throw here means the caller receives no object at
    // all.
    owner_.ValidatePreferences(loaded.get());
    return loaded;
}

// The leading :: selects the free function; without it the method would call itself without end.
void ConfigureEnginesPage::ValidateStyleDictionaries(IDispatch* preferences) {
    ::ValidateStyleDictionaries(preferences);
}

void ConfigureEnginesPage::NewStyle() {
    // With 19 names one more may be made; with 20 the dialog does not open. Without a style
    // chooser there is no list to count, and this check is passed over.
    if (styleChooser_ && styleChooser_->StyleNames().size() >= kMaxStyles) {
        DoAlertWithParent(kAlertInformation, TopLevelWindow(), LimitMessage(), std::string());
        return;
    }
    std::string base;
    GetCurrentOptionName(pair_, base);
    NewOptionStyleDlg dialog(*this, pair_, base, TopLevelWindow());
    if (const auto folder = FindStyleTemplateFolder(pair_))
        dialog.SetTemplateFolder(folder->folder, folder->pattern);
    if (dialog.DoModal() != IDOK) return;
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair_);
    ComPtr<IDispatch> preferences = CreatePreferencesForEngine(dialog.Base(), engine);
    // Searching backwards from position 0 tests for a prefix only. A base of this form names a
    // template file; any other base is a style name whose preferences are used as created above.
    if (dialog.Base().rfind("file:///", 0) == 0) {
        try {
            preferences = LoadStyleFile(FileURLToPath(dialog.Base()), preferences.get());
        } catch (const StyleTemplateUnreadable& unreadable) {
            // A half-read template would become a style nobody chose: nothing is stored.
            DoAlertWithParent(kAlertError, TopLevelWindow(),
                              UnreadableTemplateMessage(unreadable.path), std::string());
            return;
        }
    }
    StoreStyle(dialog.Name(), engine, preferences.get());
    // Set before the refresh, so that a chooser asking the page for the pair's style is told the
    // new name.
    SetCurrentOptionName(pair_, dialog.Name());
    if (styleChooser_) styleChooser_->Refresh();
}

void ConfigureEnginesPage::RenameCurrentStyle() {
    std::string old;
    GetCurrentOptionName(pair_, old);
    RenOptionStyleDlg dialog(*this, pair_, old, TopLevelWindow());
    if (dialog.DoModal() != IDOK) return;
    const TranslationEngineSpecRef engine = LocateTranslationEngine(pair_);
    // The preferences are built under the old name, so this has to come before the rename.
    const ComPtr<IDispatch> preferences = CreatePreferencesForEngine(old, engine);
    RenameStyle(old, dialog.NewName(), engine, preferences.get());
    SetCurrentOptionName(pair_, dialog.NewName());
    if (styleChooser_) styleChooser_->Refresh();
}

void ConfigureEnginesPage::DeleteCurrentStyle() {
    std::string name;
    GetCurrentOptionName(pair_, name);
    // Yes is the alert's button 1.
    if (DoAlertWithParent(kAlertQuestion, TopLevelWindow(), DeleteMessage(pair_), name) != IDOK)
        return;
    DeleteStyle(name, LocateTranslationEngine(pair_));
    // Clears the page's choice, so that SaveControls does not hand the deleted name to the owner;
    // it also disables Rename and Delete.
    SetCurrentOptionName(pair_, std::string());
    if (styleChooser_) styleChooser_->Refresh();
}
