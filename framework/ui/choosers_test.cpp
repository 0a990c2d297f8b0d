#include <QAbstractButton>
#include <QLineEdit>
#include <optional>

#include "framework/engine_locator_test_support.h"
#include "framework/engine_suite_owner.h"
#include "framework/translation_preferences_ref.h"
#include "framework/ui/configure_engines_page.h"
#include "framework/ui/desktop_test_support.h"
#include "framework/ui/engine_chooser.h"
#include "framework/ui/engine_suite_test_support.h"
#include "framework/ui/option_chooser.h"
#include "framework/ui/option_style_dialogs.h"
#include "framework/ui/ui_text.h"
#include "platform/com/storage.h"
#include "platform/com/storage_test_support.h"

namespace {

// The test engines published, and a suite that stores the styles "Standard" and "Technical".
class Choosers : public desktop_test::EngineSuiteTest {};

// Answers each pair with the availability the test gives it (2 for the others).
class AvailabilitySuite : public desktop_test::RecordingSuite {
  public:
    using RecordingSuite::RecordingSuite;
    std::map<std::string, int> availability;
    int GetLanguagePairAvailability(const std::string&, const std::string& target) override {
        const auto found = availability.find(target);
        return found == availability.end() ? 2 : found->second;
    }
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

using EngineChooser = Choosers;

TEST_F(EngineChooser, ListsThePairsTheOwnerLetsThroughWithTheirPictures) {
    AvailabilitySuite owner(log_);
    owner.availability = {{"Spanish", 0}, {"Korean", 1}};
    EngineChooserButton button;
    button.SetOwner(&owner, false);
    EXPECT_EQ(button.CurrentPair(), "English to Japanese");
    EXPECT_EQ(Sorted(button.PairNames()),
              (std::vector<std::string>{"English to Japanese", "English to Korean"}));

    const std::unique_ptr<EngineChooserMenu> menu = button.MakeMenu();
    for (QAction* item : menu->actions()) {
        const bool japanese = item->text() == "English to Japanese";
        EXPECT_EQ(item->isChecked(), japanese) << item->text().toStdString();
        EXPECT_EQ(item->isEnabled(), japanese) << item->text().toStdString();  // Korean greyed
        EXPECT_FALSE(item->icon().isNull());
    }
    desktop_test::ChooseFromMenu(*menu, "English to Japanese");  // current: nothing
    EXPECT_TRUE(log_.empty());
    owner.availability = {};
    const std::unique_ptr<EngineChooserMenu> all = button.MakeMenu();
    desktop_test::ChooseFromMenu(*all, "English to Spanish");
    EXPECT_EQ(log_, std::vector<std::string>{"SetCurrentLanguagePair English to Spanish"});
    EXPECT_EQ(button.CurrentPair(), "English to Spanish");

    // Hidden everywhere: no items, while the owner's pair is still shown.
    owner.availability = {{"Japanese", 0}, {"Spanish", 0}, {"Korean", 0}};
    button.Refresh();
    EXPECT_TRUE(button.PairNames().empty());
    EXPECT_TRUE(button.MakeMenu()->actions().isEmpty());
    EXPECT_EQ(button.CurrentPair(), "English to Spanish");
}

TEST_F(EngineChooser, PicturesLabelsAndLanguagesOfPairs) {
    EngineChooserButton button;
    EXPECT_EQ(button.ShortLabel(), "?->?");
    EXPECT_EQ(button.BitmapName(""), "LanguagePickerBM_Unknown");
    struct Case {
        const char* name;
        bool picture;
    };
    for (const Case& c :
         {Case{"LanguagePickerBM_Unknown", true}, Case{"LanguagePickerBM_EnglishJapanese", true},
          Case{"languagepickerbm_japaneseENGLISH", true},
          Case{"LanguagePickerBM_SpanishPortuguese", true},
          Case{"LanguagePickerBM_EnglishKlingon", false}, Case{"LanguagePickerBM_English", false},
          Case{"Other", false}}) {
        const QPixmap picture = LoadLanguagePickerBitmap(c.name);
        EXPECT_EQ(!picture.isNull(), c.picture) << c.name;
        if (c.picture) {
            EXPECT_EQ(picture.size(), QSize(28, 16)) << c.name;
        }
    }
    EXPECT_EQ(button.SourceLanguage("Klingon"), "Klingon");
    EXPECT_EQ(button.TargetLanguage("Klingon"), "Klingon");
    EXPECT_EQ(button.TargetLanguage("English to Japanese"), "Japanese");
    button.AddBitmapOverride("English to Japanese", "LanguagePickerBM_Unknown");
    EXPECT_EQ(button.BitmapName("English to Japanese"), "LanguagePickerBM_Unknown");

    // No owner pair: the first enabled pair is shown unless told otherwise.
    AvailabilitySuite owner(log_);
    owner.pair.clear();
    owner.availability = {{"Japanese", 1}};
    button.SetOwner(&owner, false);
    EXPECT_FALSE(button.CurrentPair().empty());
    EXPECT_NE(button.CurrentPair(), "English to Japanese");
    EngineChooserButton plain;
    plain.SetPickFirstEnabled(false);
    plain.SetOwner(&owner, false);
    EXPECT_EQ(plain.ShortLabel(), "?->?");

    EngineChooserStatusBar bar(
        nullptr, {0, EngineChooserStatusBar::kEnginePane, EngineChooserStatusBar::kStylePane});
    bar.AttachOwner(&suite_, false);
    ASSERT_NE(bar.EngineButton(), nullptr);
    ASSERT_NE(bar.StyleButton(), nullptr);
    EXPECT_EQ(bar.EngineButton()->CurrentPair(), "English to Japanese");
    EXPECT_EQ(bar.StyleButton()->CurrentName(), "Standard");
}

using OptionChooser = Choosers;

TEST_F(OptionChooser, ShowsTheOwnersStyleByItsShownName) {
    OptionChooserButton button;
    button.resize(200, 16);
    button.SetOwner(&suite_, false);
    EXPECT_EQ(button.StyleNames(), (std::vector<std::string>{"", "Standard", "Technical"}));
    struct Case {
        int language;
        std::string style;
        QString shown;
        bool blue;
    };
    const Case cases[] = {
        {kUILanguageEnglish, "", "Default", false},
        {kUILanguageJapanese, "", QString::fromUtf8("標準設定"), false},
        {kUILanguageEnglish, "!!!!!!!!", "in Document", true},
        {kUILanguageJapanese, "!!!!!!!!", QString::fromUtf8("文書固有"), true},
        {kUILanguageEnglish, "Legal", "Legal", false},
    };
    for (const Case& c : cases) {
        UILanguageState::SetLanguage(c.language);
        suite_.chosen["English to Japanese"] = c.style;
        button.Refresh();
        EXPECT_EQ(button.ShownText(), c.shown) << c.style;
        EXPECT_EQ(button.ShownInBlue(), c.blue) << c.style;
    }
    UILanguageState::SetLanguage(kUILanguageEnglish);

    // A name too wide for the button is cut until it fits with "..."; nothing fits "..." alone.
    suite_.chosen["English to Japanese"] = std::string(80, 'W');
    button.Refresh();
    const QString shown = button.ShownText();
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_LE(button.fontMetrics().horizontalAdvance(shown), button.width());
    EXPECT_EQ(FitTextToWidth(QString(40, u'W'), 0, button.fontMetrics()), "...");
    EXPECT_EQ(FitTextToWidth("ab", 1000, button.fontMetrics()), "ab");
}

TEST_F(OptionChooser, MenusListTheStylesAndTheVariantsCommands) {
    RegistryInterfaceOnKey(CreatePreferenceKeyPath({"Zentrovia", "ZTPro", "CommonPreferences",
                                                    "Translation Engine", "Test E to J Engine 1.0"},
                                                   KEY_ALL_ACCESS))
        .WriteBinary("R&D", 4, "PREF");
    OptionChooserButton_SupportEngineOptions button;
    button.SetOwner(&suite_, false);
    const std::unique_ptr<OptionChooserMenu> menu = button.MakeMenu();
    EXPECT_EQ(desktop_test::MenuTexts(*menu),
              (QStringList{"Default", "Standard", "Technical", "R&&D", "&Translation Options...",
                           "&Load Translation Style Manager"}));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // The current style in another case is the current style: the owner hears nothing.
    suite_.chosen["English to Japanese"] = "STANDARD";
    button.Refresh();
    desktop_test::ChooseFromMenu(*menu, "Standard");
    EXPECT_TRUE(log_.empty());
    desktop_test::ChooseFromMenu(*menu, "Technical");
    EXPECT_EQ(log_, std::vector<std::string>{"SetCurrentOptionName English to Japanese Technical"});

    // Editing asks the owner's editor with the shown name and stores what it accepts.
    log_.clear();
    suite_.accept = true;
    desktop_test::ChooseFromMenu(*menu, "&Translation Options...");
    EXPECT_EQ(log_,
              (std::vector<std::string>{"CreatePreferencesForEngine Japanese Technical",
                                        "EditPreferences Technical with preferences over a window",
                                        "StoreStylePreferences Technical with preferences"}));
    // No style manager is installed here: nothing happens.
    log_.clear();
    desktop_test::ChooseFromMenu(*menu, "&Load Translation Style Manager");
    EXPECT_TRUE(log_.empty());

    // Templates: none, no separator; a chosen one goes to the owner as its URL.
    OptionChooserButton_SupportTemplates templates;
    templates.LoadTemplates("", "*.zppej");
    templates.SetOwner(&suite_, false);
    EXPECT_EQ(templates.MakeMenu()->actions().size(), 4);
    win32::testing::TempDir folder;
    const std::string file = folder.Path().string() + "/Legal.zppej";
    storage_test::write_file(file, {0});
    templates.LoadTemplates(folder.Path().string(), "*.zppej");
    const std::unique_ptr<OptionChooserMenu> withTemplates = templates.MakeMenu();
    EXPECT_EQ(desktop_test::MenuTexts(*withTemplates).back(), "Legal");
    log_.clear();
    desktop_test::ChooseFromMenu(*withTemplates, "Legal");
    EXPECT_EQ(log_,
              std::vector<std::string>{"SetCurrentOptionName English to Japanese file:///" + file});
    EXPECT_EQ(templates.CurrentName(), "Legal");
}

using StyleDialogs = Choosers;

TEST_F(StyleDialogs, NamesAreCheckedAgainstReservedAndStoredOnes) {
    suite_.existing = {"Standard"};
    ConfigureEnginesPage page(suite_);
    struct Case {
        int language;
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {kUILanguageEnglish, "", false},
        {kUILanguageEnglish, "default", false},
        {kUILanguageEnglish, "IN DOCUMENT", false},
        {kUILanguageEnglish, "!!!!!!!!", false},
        {kUILanguageEnglish, "________", false},
        {kUILanguageEnglish, "Standard", false},
        {kUILanguageEnglish, "Mine", true},
        {kUILanguageJapanese, "Default", true},
        {kUILanguageJapanese, "標準設定", false},
    };
    for (const Case& c : cases) {
        UILanguageState::SetLanguage(c.language);
        std::string message;
        std::string name = c.name;
        if (c.language == kUILanguageJapanese) name = ToUiText(QString::fromUtf8(c.name));
        EXPECT_EQ(page.ValidateStyleName(name, message), c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(message, c.language == kUILanguageEnglish
                                   ? "This style is already exists."
                                   : ToUiText(QString::fromUtf8(
                                         "指定された名前の翻訳スタイルは既に存在します。")));
        }
    }
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_EQ(DirectionPrefix("English to Japanese"), "E to J ");
    EXPECT_EQ(DirectionPrefix("Japanese to English"), "J to E ");
}

TEST_F(StyleDialogs, NewStopsAtTwentyStylesAndTheDialogsGuardTheirNames) {
    PropertySheetBase sheet("Engines", nullptr, 0, 128);
    ConfigureEnginesPage page(suite_);
    sheet.AddPage(&page);
    desktop_test::SeenAlert limit;
    QString newTitle;
    bool okWhileEmpty = true, okWhileSame = true;
    ui::test::AnswerNextModal([&](QWidget*) {
        // The new-style dialog: titled for the pair, OK only with a name.
        ui::test::AnswerNextModal([&](QWidget* dialog) {
            newTitle = dialog->windowTitle();
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (ui::ControlId(button) == IDOK) okWhileEmpty = button->isEnabled();
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (ui::ControlId(button) == IDCANCEL) button->click();
        });
        qobject_cast<QAbstractButton*>(page.Controls().Find(1107))->click();
        // The rename dialog: OK only with a name other than the old one in any case.
        ui::test::AnswerNextModal([&](QWidget* dialog) {
            QLineEdit* edit = nullptr;
            for (auto* control : dialog->findChildren<QLineEdit*>())
                if (ui::ControlId(control) == 1121) edit = control;
            edit->setText("STANDARD");
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (ui::ControlId(button) == IDOK) okWhileSame = button->isEnabled();
            for (auto* button : dialog->findChildren<QAbstractButton*>())
                if (ui::ControlId(button) == IDCANCEL) button->click();
        });
        qobject_cast<QAbstractButton*>(page.Controls().Find(1108))->click();

        // 19 named styles and the default one: the limit, and no dialog.
        for (int i = 0; i < 17; ++i)
            suite_.StoreStyle("Extra " + std::to_string(i),
                              LocateTranslationEngine(page.ShownPair()), nullptr);
        page.StyleChooser()->Refresh();
        ASSERT_EQ(page.StyleChooser()->StyleNames().size(), 20u);
        desktop_test::AnswerAlert(limit, IDOK);
        qobject_cast<QAbstractButton*>(page.Controls().Find(1107))->click();
        qobject_cast<QAbstractButton*>(sheet.Buttons().Find(IDCANCEL))->click();
    });
    sheet.DoModal();
    EXPECT_EQ(newTitle, "E to J New Style");
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_FALSE(okWhileSame);
    EXPECT_TRUE(limit.texts.contains("Max Over")) << limit.texts.join("|").toStdString();
}

namespace {

// Makes the engine's own preferences, and records the dictionaries of each style it stores.
class TemplateSuite : public desktop_test::RecordingSuite {
  public:
    using RecordingSuite::RecordingSuite;
    std::vector<std::u16string> storedDictionaries;
    ComPtr<IDispatch> CreatePreferencesForEngine(const std::string& style,
                                                 const TranslationEngineSpecRef& engine) override {
        RecordingSuite::CreatePreferencesForEngine(style, engine);
        const ComPtr<ITranslationEngine3> started =
            engine.GetRemoteTranslationEngine().As<ITranslationEngine3>();
        ComPtr<IDispatch> preferences;
        started->GetDefaultPreferences(preferences.put());
        return preferences;
    }
    void StoreStyle(const std::string& style, const TranslationEngineSpecRef& engine,
                    IDispatch* preferences) override {
        storedDictionaries = TranslationPreferencesRef(preferences).GetDictionaryList();
        RecordingSuite::StoreStyle(style, engine, preferences);
    }
};

// A template file of the test engine's preferences with three dictionaries.
void SaveTemplate(const std::string& path) {
    auto style = make_com<engine_locator_testing::TestPreferences>();
    TranslationPreferencesRef(static_cast<ITranslationPreferences2*>(style.get()))
        .SetDictionaryList({u"main.dic", u"bad.dic", u"user.ZPUEJ"});
    ComPtr<IStorage> storage;
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               storage.put()),
              S_OK);
    ASSERT_EQ(static_cast<IPersistStorage*>(style.get())->Save(storage.get(), TRUE), S_OK);
    ASSERT_EQ(storage->Commit(0), S_OK);
}

// Answers the next new-style dialog: names the style and picks the template with that title;
// beforeOk prepares for what OK brings up.
void AnswerNewStyle(const QString& name, const QString& title,
                    std::function<void()> beforeOk = {}) {
    ui::test::AnswerNextModal([name, title, beforeOk](QWidget* dialog) {
        for (auto* edit : dialog->findChildren<QLineEdit*>())
            if (ui::ControlId(edit) == 1110) edit->setText(name);
        for (auto* button : dialog->findChildren<QToolButton*>())
            if (auto* chooser = dynamic_cast<OptionChooserButton_SupportTemplates*>(button))
                desktop_test::ChooseFromMenu(*chooser->MakeMenu(), title);
        if (beforeOk) beforeOk();
        for (auto* button : dialog->findChildren<QAbstractButton*>())
            if (ui::ControlId(button) == IDOK) button->click();
    });
}

}  // namespace

TEST_F(StyleDialogs, ATemplateStyleIsValidatedAndKeepsOnlyTheDictionariesTheEngineTakes) {
    win32::testing::TempDir folder;
    SaveTemplate(folder.Path().string() + "/Legal.zppej");
    storage_test::write_file(folder.Path().string() + "/Broken.zppej", {'n', 'o'});
    engine_locator_testing::TestEngineRegistration::SetText(
        HKEY_CURRENT_USER, u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ", u"InstallFolder",
        std::u16string(folder.Path().u16string()));

    TemplateSuite suite(log_);
    PropertySheetBase sheet("Engines", nullptr, 0, 128);
    ConfigureEnginesPage page(suite);
    sheet.AddPage(&page);
    desktop_test::SeenAlert unreadable;
    ui::test::AnswerNextModal([&](QWidget*) {
        QAbstractButton* newStyle = qobject_cast<QAbstractButton*>(page.Controls().Find(1107));
        AnswerNewStyle("From Legal", "Legal");
        newStyle->click();
        // A template that does not load: reported, and nothing stored.
        AnswerNewStyle("From Broken", "Broken",
                       [&] { desktop_test::AnswerAlert(unreadable, IDOK); });
        newStyle->click();
        qobject_cast<QAbstractButton*>(sheet.Buttons().Find(IDCANCEL))->click();
    });
    sheet.DoModal();
    // The new style starts from the template's URL, its base.
    const std::string url = "file:///" + folder.Path().string() + "/";
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "CreatePreferencesForEngine Japanese " + url + "Legal.zppej",
                        "ValidatePreferences", "StoreStyle From Legal",
                        "CreatePreferencesForEngine Japanese " + url + "Broken.zppej"}));
    EXPECT_EQ(suite.storedDictionaries, (std::vector<std::u16string>{u"main.dic", u"user.ZPUEJ"}));
    EXPECT_TRUE(unreadable.texts.join(" ").contains("Broken.zppej"))
        << unreadable.texts.join("|").toStdString();
}

TEST_F(EngineChooser, ThePageKeepsAStylePerPairAndHandsOverOnlyOnSave) {
    PropertySheetBase sheet("Engines", nullptr, 0, 128);
    ConfigureEnginesPage page(suite_);
    sheet.AddPage(&page);
    ui::test::AnswerNextModal([&](QWidget*) {
        const ui::ControlSet& controls = page.Controls();
        EXPECT_TRUE(controls.Find(1108)->isEnabled());  // "Standard" is current
        desktop_test::ChooseOnPage(page, 1102, "Default");
        EXPECT_FALSE(controls.Find(1108)->isEnabled());
        EXPECT_FALSE(controls.Find(1109)->isEnabled());
        desktop_test::ChooseOnPage(page, 1102, "Technical");
        EXPECT_TRUE(controls.Find(1109)->isEnabled());

        // A pair whose engine does not start, and back: the first pair's style is kept.
        page.SetCurrentLanguagePair("English to Korean");
        EXPECT_EQ(ui::WindowText(controls.Find(1103)), "no details available");
        EXPECT_EQ(page.StyleChooser()->StyleNames(), std::vector<std::string>{""});
        desktop_test::ChooseOnPage(page, 1101, "English to Japanese");
        EXPECT_EQ(page.StyleChooser()->CurrentName(), "Technical");
        EXPECT_EQ(ui::WindowText(controls.Find(1103)), "Test E to J Engine 1.0 (test build)");
        EXPECT_TRUE(log_.empty());  // nothing reached the owner yet
        qobject_cast<QAbstractButton*>(sheet.Buttons().Find(IDOK))->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(log_, std::vector<std::string>{"SetCurrentOptionName English to Japanese Technical"});
}
