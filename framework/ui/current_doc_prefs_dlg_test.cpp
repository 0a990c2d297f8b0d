/*
 * Drives a CurrentDocPrefsDlg against a fake document and checks what the sheet hands back. The
 * document and its recording suite append to one shared log, so the tests can check the order of
 * calls across both. The fixture brings up COM and the test engines around each test, and Run
 * opens the sheet, lets a test act on it and then clicks OK or Cancel. An empty log after Cancel
 * therefore means that neither the document nor the suite was told anything.
 */
#include "framework/ui/current_doc_prefs_dlg.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <optional>

#include "framework/engine_locator_test_support.h"
#include "framework/ui/desktop_test_support.h"
#include "framework/ui/engine_suite_test_support.h"

using ::testing::ElementsAre;

namespace {

// A document of the English-to-Japanese test engine; what it is told goes to the shared log.
class TestDocument : public CurrentDocPrefsDlg::Document {
  public:
    // Hands the same log to the suite, which makes its entries interleave with the document's in
    // call order. Only the source font gets a face name; the translation font stays all zero,
    // which the tests recognise as the default marker.
    explicit TestDocument(std::vector<std::string>& log) : log_(log), suite(log) {
        SetFaceName(sourceFont, "DejaVu Serif");
    }
    LOGFONTA GetSourceFont() const override { return sourceFont; }
    LOGFONTA GetTranslationFont() const override { return translationFont; }
    void SetFonts(const LOGFONTA& source, const LOGFONTA& translation) override {
        log_.push_back("SetFonts");
        sourceFont = source;
        translationFont = translation;
    }
    void SetModifiedFlag(bool modified) override {
        log_.push_back(modified ? "modified" : "unmodified");
    }
    void SetEngineChangeFlag(bool flag) override {
        log_.push_back(flag ? "engine change flag 1" : "engine change flag 0");
    }
    ConfigureEnginesPage::ConfigureEnginesPageOwner& GetEngineSuiteOwner() override {
        return suite;
    }
    // Builds a new specification on each call, so two results are different objects for the same
    // engine. It writes nothing to the log.
    TranslationEngineSpecRef GetCurrentEngineSpec() override {
        auto spec = make_com<engine_locator_testing::TestSpecification>(
            engine_locator_testing::kJapaneseEngine);
        return TranslationEngineSpecRef(spec.get());
    }

    LOGFONTA sourceFont{};
    LOGFONTA translationFont{};

  private:
    // A reference, so the log must outlive the document.
    std::vector<std::string>& log_;

  public:
    desktop_test::RecordingSuite suite;
};

class CurrentDocPrefs : public desktop_test::DesktopTest {
  protected:
    // COM has to be running before the engines are registered. CoInitialize answers S_FALSE when
    // the thread is already initialised, so the assertion also catches an earlier test that did
    // not balance its call.
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        engines_.emplace();
    }
    // Undoes SetUp in reverse: the registration goes while COM is still up.
    void TearDown() override {
        engines_.reset();
        CoUninitialize();
        DesktopTest::TearDown();
    }

    // Shows the sheet, lets work act on it, then presses the button.
    int Run(CurrentDocPrefsDlg& sheet, std::function<void()> work, int button) {
        // The answer must be armed before DoModal, which does not return until the sheet closes.
        // Capturing the sheet by reference is enough because the answer runs inside that call.
        ui::test::AnswerNextModal([&, work, button](QWidget*) {
            work();
            qobject_cast<QAbstractButton*>(sheet.Buttons().Find(button))->click();
        });
        return sheet.DoModal();
    }
    // The cast is unchecked, so the page must be an engine page; in this sheet that is page 1.
    static void Choose(ui::PropertyPage& page, int chooser, const QString& entry) {
        desktop_test::ChooseOnPage(static_cast<ConfigureEnginesPage&>(page), chooser, entry);
    }

    // Declared before document_, which keeps a reference to it and is destroyed first.
    std::vector<std::string> log_;
    TestDocument document_{log_};
    // Optional so that its lifetime can be set by SetUp and TearDown instead of by the fixture's
    // own construction, which happens before COM is up.
    std::optional<engine_locator_testing::TestEngineRegistration> engines_;
};

}  // namespace

TEST_F(CurrentDocPrefs, OkGivesTheDocumentItsFontsAndCancelNothing) {
    {
        CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), nullptr, document_);
        EXPECT_EQ(sheet.GetSheetName(), "Translator Assistant Current Document Optons");
        // Covers opening as well as cancelling: merely showing the pages must not log anything
        // either.
        EXPECT_EQ(Run(
                      sheet, [] {}, IDCANCEL),
                  IDCANCEL);
        EXPECT_TRUE(log_.empty());
    }
    CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), nullptr, document_);
    // With nothing changed on the pages, OK still sets the fonts and marks the document modified,
    // but no pair or style call reaches the suite.
    EXPECT_EQ(Run(
                  sheet, [] {}, IDOK),
              IDOK);
    // The document's own source font stays; its all-zero translation font stays the marker.
    EXPECT_THAT(log_, ElementsAre("engine change flag 1", "SetFonts", "modified"));
    EXPECT_EQ(FaceName(document_.sourceFont), "DejaVu Serif");
    EXPECT_TRUE(IsDefaultFontMarker(document_.translationFont));
}

TEST_F(CurrentDocPrefs, LanguagesFollowThePairChosenOnTheEnginePage) {
    CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), nullptr, document_);
    Run(
        sheet,
        [&] {
            std::string source, target;
            LOGFONTA sourceFont{}, targetFont{};
            // Before any choice the sheet reports the document's own pair and fonts, including the
            // all-zero translation font.
            sheet.GetLanguagesAndFonts(source, sourceFont, target, targetFont);
            EXPECT_EQ(source + "/" + target, "English/Japanese");
            EXPECT_EQ(FaceName(sourceFont), "DejaVu Serif");
            EXPECT_TRUE(IsDefaultFontMarker(targetFont));

            sheet.SetActivePage(1);
            // The new pair replaces both fonts with preferred ones. The source font changes from
            // DejaVu Serif too, although the source language is still English.
            Choose(*sheet.GetPage(1), 1101, "English to Korean");
            sheet.GetLanguagesAndFonts(source, sourceFont, target, targetFont);
            EXPECT_EQ(source + "/" + target, "English/Korean");
            EXPECT_EQ(FaceName(sourceFont), FaceName(GetPreferredLogFont("English")));
            EXPECT_EQ(FaceName(targetFont), FaceName(GetPreferredLogFont("Korean")));
        },
        IDCANCEL);
    // Nothing reached the suite: the choice stayed on the page.
    EXPECT_TRUE(log_.empty());
}

TEST_F(CurrentDocPrefs, SuiteChangesRunWithTheEngineChangeFlagAndEditUsesTheSuitesStyle) {
    CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), nullptr, document_);
    Run(
        sheet,
        [&] {
            sheet.SetActivePage(1);
            const ui::PropertyPage& page = *sheet.GetPage(1);
            EXPECT_EQ(ui::WindowText(page.Controls().Find(1103)),
                      "Test E to J Engine 1.0 (test build)");
            // A style chosen on the page is not the one Edit opens: the suite's is.
            static_cast<ConfigureEnginesPage&>(*sheet.GetPage(1))
                .SetCurrentOptionName("English to Japanese", "Technical");
            // Edit asks the suite for its style of the shown pair and gets "Standard", so the
            // "Technical" set on the page just above does not appear in the log.
            qobject_cast<QAbstractButton*>(page.Controls().Find(1106))->click();
        },
        IDCANCEL);
    // Each suite call stands between two flag entries: one pair surrounds
    // CreatePreferencesForEngine, the other EditPreferences.
    EXPECT_THAT(log_,
                ElementsAre("engine change flag 1", "CreatePreferencesForEngine Japanese Standard",
                            "engine change flag 1", "engine change flag 1",
                            "EditPreferences Standard with preferences over a window",
                            "engine change flag 1"));

    // The flag comes back after a failure too; the name operations pass without it, and the
    // stored styles are not touched from here.
    log_.clear();
    const TranslationEngineSpecRef engine = document_.GetCurrentEngineSpec();
    // The suite logs the call and then throws, so the second flag entry below shows that the flag
    // is set again while the exception passes through.
    document_.suite.failOn = "SelectStyle";
    EXPECT_THROW(sheet.SelectStyle("Standard", engine), std::runtime_error);
    sheet.SetCurrentOptionName("English to Japanese", "Technical");
    sheet.StoreStyle("Other", engine, nullptr);
    sheet.RenameStyle("Technical", "Other", engine, nullptr);
    sheet.DeleteStyle("Technical", engine);
    EXPECT_FALSE(sheet.StyleExists(engine, ""));
    EXPECT_THAT(log_,
                ElementsAre("engine change flag 1", "SelectStyle Standard", "engine change flag 1",
                            "SetCurrentOptionName English to Japanese Technical"));
}

TEST_F(CurrentDocPrefs, OkHandsTheChosenPairEngineAndStyleToTheSuite) {
    // Starts the suite on another pair, so that choosing Japanese is a real change that OK has to
    // hand over.
    document_.suite.pair = "English to Korean";
    CurrentDocPrefsDlg sheet(CurrentDocPrefsDlgCaption(), nullptr, document_);
    Run(
        sheet,
        [&] {
            sheet.SetActivePage(1);
            auto& page = static_cast<ConfigureEnginesPage&>(*sheet.GetPage(1));
            Choose(page, 1101, "English to Japanese");
            page.SetCurrentOptionName(page.ShownPair(), "Technical");  // no style chooser here
        },
        IDOK);
    // The first flag entry also appears when OK changes nothing. The next two surround
    // SetCurrentLanguagePair, while SetCurrentOptionName has none of its own. The pair goes before
    // the style, and the fonts and the modified mark come last.
    EXPECT_THAT(
        log_,
        ElementsAre("engine change flag 1", "engine change flag 1",
                    "SetCurrentLanguagePair English to Japanese", "engine change flag 1",
                    "SetCurrentOptionName English to Japanese Technical", "SetFonts", "modified"));
}
