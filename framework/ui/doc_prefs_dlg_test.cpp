/*
 * Tests the new-document settings sheet, the style commands of the engine page, the editor's suite
 * owner and the font conversions. Most tests arm an answer for the next modal window, call
 * DoModal, and then check the stored preferences or the suite's log. An answer has to be armed
 * before the call or click that opens its window, because that call does not return until the
 * window closes. Inside an open sheet, further answers are armed in the same way for the dialogs
 * its buttons open.
 */
#include "framework/ui/doc_prefs_dlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <optional>

#include "framework/engine_locator_test_support.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "framework/ui/engine_suite_test_support.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/com/hresult_error.h"

namespace {

class DocPrefs : public desktop_test::EngineSuiteTest {
  protected:
    static std::string StoredView() {
        TranslatorAssistantPrefFile prefs;
        std::string view = "<none>";
        prefs.ReadString("DefaultView", view);
        return view;
    }
};

// The control must exist and be a button, as the cast result is used unchecked.
void Click(const ui::ControlSet& controls, int id) {
    qobject_cast<QAbstractButton*>(controls.Find(id))->click();
}

// A sheet with just the new-document engine page, over a suite the test supplies. The base is
// constructed before the members, so the page can be added in the initialiser list.
class StyleSheet : public PropertySheetBase {
  public:
    explicit StyleSheet(ConfigureEnginesPage::ConfigureEnginesPageOwner& suite)
        : PropertySheetBase("Styles", nullptr, 0, 128),
          page(AddOwnedPage<NewDocPrefConfigureEnginesPage>(suite)) {}
    std::string GetSheetName() override { return ""; }
    NewDocPrefConfigureEnginesPage* page;
};

// Answers the next style dialog with a name (none: Cancel).
void AnswerStyleDialog(int nameEdit, const QString& name) {
    // Captures by value because the answer runs after this function has returned.
    ui::test::AnswerNextModal([nameEdit, name](QWidget* window) {
        if (name.isEmpty()) {
            for (QWidget* control : window->findChildren<QWidget*>())
                if (ui::ControlId(control) == IDCANCEL)
                    qobject_cast<QAbstractButton*>(control)->click();
            return;
        }
        // Enters the name in a pass of its own, so that it is in place before OK is pressed
        // whatever order the child controls come in.
        for (QWidget* control : window->findChildren<QWidget*>())
            if (ui::ControlId(control) == nameEdit) ui::SetWindowText(control, name);
        for (QWidget* control : window->findChildren<QWidget*>())
            if (ui::ControlId(control) == IDOK) qobject_cast<QAbstractButton*>(control)->click();
    });
}

}  // namespace

TEST_F(DocPrefs, DefaultViewRoundTripsThroughTheSheet) {
    struct Case {
        const char* stored;  // nullptr: missing
        int shown;
        int chosen;
        const char* written;
    };
    // The missing case must come first, because every round ends with OK and leaves a stored view
    // behind. A chosen value of -1 leaves the list alone.
    const Case cases[] = {
        {nullptr, 2, -1, "SideBySide"},  // missing means side by side
        {"Interlinear", 3, 1, "RawTranslation"},
        {"Bogus", 0, -1, "RawSource"},  // other texts select the first entry
    };
    for (const auto& c : cases) {
        if (c.stored != nullptr) {
            TranslatorAssistantPrefFile prefs;
            prefs.WriteString("DefaultView", c.stored);
        }
        NewDocPrefsDlg sheet(NewDocPrefsDlgCaption(), nullptr);
        // No list index has this value, not even the -1 of an empty selection, so an answer that
        // never ran fails the comparison.
        int shown = -2;
        ui::test::AnswerNextModal([&](QWidget*) {
            auto* list = qobject_cast<QComboBox*>(sheet.GetPage(0)->Controls().Find(1101));
            shown = list->currentIndex();
            EXPECT_EQ(list->count(), 4);
            if (c.chosen >= 0) list->setCurrentIndex(c.chosen);
            Click(sheet.Buttons(), IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(shown, c.shown) << (c.stored ? c.stored : "missing");
        // OK writes the shown entry even if it was not touched: "Bogus" shows entry 0 and is
        // replaced by "RawSource".
        EXPECT_EQ(StoredView(), c.written);
        TranslatorAssistantPrefFile prefs;
        DWORD saveInFile = 0;
        EXPECT_TRUE(prefs.ReadDWORD("Save Engine Preferences in File", saveInFile));
        EXPECT_EQ(saveInFile, 1u);
    }
}

TEST_F(DocPrefs, CancelWritesNothing) {
    NewDocPrefsDlg sheet(NewDocPrefsDlgCaption(), nullptr);
    ui::test::AnswerNextModal([&](QWidget*) {
        // Changes the selection first, so the test would notice a page that stores its value
        // before OK.
        qobject_cast<QComboBox*>(sheet.GetPage(0)->Controls().Find(1101))->setCurrentIndex(3);
        Click(sheet.Buttons(), IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(StoredView(), "<none>");
}

TEST_F(DocPrefs, TheNewDocumentSheetKeepsItsPairInTheEditorsPreferences) {
    {
        NewDocPrefsDlg sheet(NewDocPrefsDlgCaption(), nullptr);
        ui::test::AnswerNextModal([&](QWidget*) {
            sheet.SetActivePage(1);
            auto& page = static_cast<ConfigureEnginesPage&>(*sheet.GetPage(1));
            EXPECT_EQ(page.EngineChooser()->CurrentPair(), "English to Japanese");
            // Sets a style for the Japanese pair and then leaves that pair. The Spanish pair shows
            // its own style, "Default", and the Japanese choice is dropped on OK, as the missing
            // preference below confirms.
            desktop_test::ChooseOnPage(page, 1102, "Technical");
            desktop_test::ChooseOnPage(page, 1101, "English to Spanish");
            EXPECT_EQ(page.StyleChooser()->ShownText(), "Default");
            Click(sheet.Buttons(), IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    // Only the page's own pair and its style are handed over; no engine was started for it.
    TranslatorAssistantPrefFile prefs;
    std::string pair, style = "<none>";
    EXPECT_TRUE(prefs.ReadString("CurrentLanguagePair", pair));
    EXPECT_EQ(pair, "English to Spanish");
    EXPECT_FALSE(prefs.ReadString("CurrentOptionName: English to Japanese", style));

    // A second sheet has its own suite owner, so the Spanish pair can only reach it through the
    // stored preferences.
    NewDocPrefsDlg again(NewDocPrefsDlgCaption(), nullptr);
    ui::test::AnswerNextModal([&](QWidget*) {
        again.SetActivePage(1);
        auto& page = static_cast<ConfigureEnginesPage&>(*again.GetPage(1));
        EXPECT_EQ(page.EngineChooser()->CurrentPair(), "English to Spanish");
        EXPECT_EQ(ui::WindowText(page.Controls().Find(1103)),
                  "Test E to S Engine 2.0 (test build)");
        Click(again.Buttons(), IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // Showing the engine's name on the page must not start the engine.
    EXPECT_FALSE(again.GetEngineSuiteOwner().GetSuite().HasEngine());
}

TEST_F(DocPrefs, TheEditorsOwnerAlertsOnceAndValidatesPreferences) {
    TAEngineSuiteOwner owner;
    // None of the test engines used here translates this pair, so looking up the engine fails.
    TranslatorAssistantPrefFile().WriteString("CurrentLanguagePair", "English to French");
    desktop_test::SeenAlert seen;
    desktop_test::AnswerAlert(seen, IDOK);
    // The alert comes first and the exception follows; its type tells callers that the user has
    // already been informed.
    EXPECT_THROW(owner.GetCurrentEngineSpec(), EngineFailureReported);
    // value(0) gives an empty string if no label was seen, so a missing alert fails the check
    // instead of indexing past the end.
    EXPECT_TRUE(seen.texts.value(0).startsWith("An error occurred finding or starting"))
        << seen.texts.value(0).toStdString();

    const auto preferences = make_com<engine_locator_testing::TestPreferences>();
    owner.ValidatePreferences(static_cast<ITranslationPreferences2*>(preferences.get()));
    EXPECT_EQ(preferences->validations, 1);
    // An object without the preferences interface must be refused with an error, not passed over.
    const auto other = make_com<NoDispatchObject<IDispatch>>();
    EXPECT_THROW(owner.ValidatePreferences(other.get()), HResultError);
    // The test engines have no style editor.
    EXPECT_THROW(
        owner.EditPreferences("", LocateTranslationEngine("English to Japanese"), nullptr, nullptr),
        TranslationPreferencesCreationError_NotSupported);
    // With no engine at all the call returns false, unlike the exception for an engine that has no
    // editor.
    EXPECT_FALSE(owner.EditPreferences("", TranslationEngineSpecRef(), nullptr, nullptr));
}

TEST_F(DocPrefs, FontRecordsConvertToAndFromQFont) {
    LOGFONTA record;
    record.lfHeight = -16;
    record.lfWeight = 700;
    record.lfItalic = 1;
    SetFaceName(record, "DejaVu Serif");
    // A negative height is the character height in pixels: 16 pixels at 96 dots per inch are 16 *
    // 72 / 96 = 12 points, and 12 * 96 / 72 leads back to 16.
    const QFont font = QFontFromLogFont(record, "English", 96);
    EXPECT_EQ(font.family(), "DejaVu Serif");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    const LOGFONTA back = LogFontFromQFont(font, "English", 96);
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(FaceName(back), "DejaVu Serif");

    // The all-zero record is the language's preferred font.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    const QFont japanese = QFontFromLogFont(LOGFONTA{}, "Japanese", 96);
    EXPECT_EQ(japanese.family(), QString::fromStdString(FaceName(GetPreferredLogFont("Japanese"))));
    // QFont carries no character set, so the conversion back has to take it from the language.
    EXPECT_EQ(LogFontFromQFont(japanese, "Japanese", 96).lfCharSet, SHIFTJIS_CHARSET);
}

TEST_F(DocPrefs, NewRenameAndDeleteWorkOnTheSuitesStyles) {
    StyleSheet sheet(suite_);
    ui::test::AnswerNextModal([&](QWidget*) {
        NewDocPrefConfigureEnginesPage& page = *sheet.page;
        const ui::ControlSet& controls = page.Controls();
        OptionChooserButton* chooser = page.StyleChooser();
        EXPECT_EQ(chooser->ShownText(), "Standard");
        EXPECT_EQ(desktop_test::MenuTexts(*chooser->MakeMenu()),
                  (QStringList{"Default", "Standard", "Technical"}));

        // Button 1107 makes a new style, 1108 renames the current one and 1109 deletes it. Each
        // opens a modal window, so its answer is armed before the click.
        AnswerStyleDialog(1110, "Mine");
        Click(controls, 1107);
        EXPECT_EQ(chooser->ShownText(), "Mine");
        AnswerStyleDialog(1121, "Ours");
        Click(controls, 1108);
        EXPECT_EQ(chooser->ShownText(), "Ours");
        // The delete command asks for confirmation; id 1 is IDOK.
        ui::test::AnswerNextModal([](QWidget* alert) {
            for (QWidget* control : alert->findChildren<QWidget*>())
                if (ui::ControlId(control) == 1) qobject_cast<QAbstractButton*>(control)->click();
        });
        Click(controls, 1109);
        // Deleting the current style falls back to "Default", which cannot be renamed, so that
        // button is disabled.
        EXPECT_EQ(chooser->ShownText(), "Default");
        EXPECT_FALSE(controls.Find(1108)->isEnabled());
        EXPECT_EQ(desktop_test::MenuTexts(*chooser->MakeMenu()),
                  (QStringList{"Default", "Standard", "Technical"}));
        // The cancelled dialog must leave no entry in the log compared below.
        AnswerStyleDialog(1110, "");  // cancelled
        Click(controls, 1107);
        Click(sheet.Buttons(), IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // A new style starts from the current one; the page hands the owner its choice on OK.
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "CreatePreferencesForEngine Japanese Standard", "StoreStyle Mine",
                        "CreatePreferencesForEngine Japanese Mine", "RenameStyle Mine Ours",
                        "DeleteStyle Ours", "SetCurrentOptionName English to Japanese "}));
}

TEST_F(DocPrefs, TheEnginePageOnItsOwnTemplateShowsTheSuitesChoices) {
    // Runs under both interface languages, because the page is built separately for each; the
    // pair, engine and style must come out the same.
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        UILanguageState::SetLanguage(language);
        PropertySheetBase sheet("Engines", nullptr, 0, 128);
        ConfigureEnginesPage page(suite_);
        // The page is a local object here, not one the sheet creates through AddOwnedPage, so it
        // must stay alive until DoModal returns.
        sheet.AddPage(&page);
        ui::test::AnswerNextModal([&](QWidget*) {
            EXPECT_EQ(page.EngineChooser()->CurrentPair(), "English to Japanese");
            // The owner hides the Spanish pair.
            EXPECT_EQ(page.EngineChooser()->PairNames().size(), 2u);
            EXPECT_EQ(ui::WindowText(page.Controls().Find(1103)),
                      "Test E to J Engine 1.0 (test build)");
            EXPECT_EQ(page.StyleChooser()->CurrentName(), "Standard");
            Click(sheet.Buttons(), IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL) << language;
    }
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_TRUE(log_.empty());
}
