/*
 * Drives the font page inside a real modal sheet and checks both what the controls show and what
 * GetFonts returns afterwards. The sheet is also the page's owner, so a test changes the language
 * pair by writing its fields. Each test hands its steps to RunSheet, which runs them while the
 * dialog is open and then closes it.
 */
#include "framework/ui/fonts_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>

#include "framework/ui/desktop_test_support.h"
#include "framework/ui/doc_prefs_dlg.h"
#include "framework/ui/log_font_qfont.h"

namespace {

// A sheet with the font page and one more, whose language pair the test sets.
class FontsSheet : public PropertySheetBase, public FontsPage::Owner {
  public:
    // The second page is there to be switched to: coming back from it activates the font page
    // again.
    FontsSheet() : PropertySheetBase("Fonts", nullptr, 0, 128) {
        fonts = AddOwnedPage<FontsPage>(*this);
        AddOwnedPage<DefaultViewPage>();
    }
    std::string GetSheetName() override { return ""; }
    // Reads the fields at each call, so a pair changed while the sheet is open is seen at the next
    // activation.
    void GetLanguagesAndFonts(std::string& sourceLanguage, LOGFONTA& sourceFont,
                              std::string& translationLanguage,
                              LOGFONTA& translationFont) override {
        sourceLanguage = source;
        translationLanguage = target;
        sourceFont = documentSource;
        translationFont = documentTarget;
    }

    FontsPage* fonts;
    std::string source = "English";
    std::string target = "Japanese";
    LOGFONTA documentSource{};
    LOGFONTA documentTarget{};
};

class FontsPageTest : public desktop_test::DesktopTest {
  protected:
    // The steps are queued before DoModal, which blocks until the sheet closes; the click on OK at
    // the end is what lets it return.
    void RunSheet(std::function<void(const ui::ControlSet&)> work) {
        ui::test::AnswerNextModal([&, work](QWidget*) {
            work(sheet_.fonts->Controls());
            qobject_cast<QAbstractButton*>(sheet_.Buttons().Find(IDOK))->click();
        });
        sheet_.DoModal();
    }
    static QString Current(const ui::ControlSet& controls, int id) {
        return qobject_cast<QComboBox*>(controls.Find(id))->currentText();
    }
    FontsSheet sheet_;
};

}  // namespace

TEST_F(FontsPageTest, AllZeroFontsShowThePreferredFontsWithDefaultBoxesChecked) {
    RunSheet([&](const ui::ControlSet& controls) {
        EXPECT_TRUE(controls.IsChecked(1105));
        EXPECT_TRUE(controls.IsChecked(1108));
        EXPECT_EQ(Current(controls, 1104), "IPAGothic");  // English is shown in the Shift-JIS set
        EXPECT_EQ(Current(controls, 1107), "IPAGothic");
        EXPECT_EQ(Current(controls, 1110), "12");
        EXPECT_EQ(qobject_cast<QGroupBox*>(controls.Find(1106))->title(), "Japanese");
    });
    // Showing the preferred fonts must not write them into the records, so both are still markers.
    LOGFONTA source, translation;
    sheet_.fonts->GetFonts(source, translation);
    EXPECT_TRUE(IsDefaultFontMarker(source));
    EXPECT_TRUE(IsDefaultFontMarker(translation));
}

TEST_F(FontsPageTest, ChoosingAFaceOrSizeStoresAFontAndUncheckingKeepsTheShownOne) {
    RunSheet([&](const ui::ControlSet& controls) {
        auto* face = qobject_cast<QComboBox*>(controls.Find(1104));
        face->setCurrentIndex(face->findText("DejaVu Serif"));
        // setCurrentIndex does not emit activated, so the command is sent by hand.
        sheet_.fonts->OnCommand(1104);
        EXPECT_FALSE(controls.IsChecked(1105));
        auto* size = qobject_cast<QComboBox*>(controls.Find(1111));
        size->setCurrentIndex(size->findText("20"));
        sheet_.fonts->OnCommand(1111);
        EXPECT_EQ(Current(controls, 1111), "20");
    });
    LOGFONTA source, translation;
    sheet_.fonts->GetFonts(source, translation);
    EXPECT_EQ(FaceName(source), "DejaVu Serif");
    EXPECT_EQ(source.lfCharSet, DEFAULT_CHARSET);
    // Only the size was chosen on this side; the face comes from the preferred font that was shown
    // before.
    EXPECT_EQ(FaceName(translation), "IPAGothic");
    // At 96 dots per inch, 20 points are 26.67 pixels, stored as -27; back again that is 20.25,
    // rounded to 20.
    EXPECT_EQ(LogFontPointSize(translation, 96), 20);
}

TEST_F(FontsPageTest, AnotherLanguagePairReplacesTheChoicesAndTheSameOneKeepsThem) {
    RunSheet([&](const ui::ControlSet& controls) {
        // After this click the record holds the preferred font itself, a state a needless refresh
        // would turn back into the marker.
        qobject_cast<QAbstractButton*>(controls.Find(1105))->click();  // uncheck
        EXPECT_FALSE(controls.IsChecked(1105));
        sheet_.SetActivePage(1);
        sheet_.SetActivePage(0);  // the same pair: the user's choice stays
        EXPECT_FALSE(controls.IsChecked(1105));
        // Swapping the names alone changes nothing on the page; the next activation compares them.
        sheet_.source = "Japanese";
        sheet_.target = "English";
        sheet_.SetActivePage(1);
        sheet_.SetActivePage(0);
        // The owner's source font is all zero, so the new pair brings the default back.
        EXPECT_TRUE(controls.IsChecked(1105));
        EXPECT_EQ(Current(controls, 1104), "IPAGothic");
    });
}
