#include "framework/ui/app_prefs_dlg.h"

#include <QAbstractButton>
#include <QTabBar>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"

namespace {

class AppPrefs : public desktop_test::DesktopTest {
  protected:
    static std::optional<DWORD> Stored(const char* name) {
        TranslatorAssistantPrefFile prefs;
        DWORD value = 0;
        if (!prefs.ReadDWORD(name, value)) return std::nullopt;
        return value;
    }
    static void Store(const char* name, DWORD value) {
        TranslatorAssistantPrefFile prefs;
        prefs.WriteDWORD(name, value);
    }
};

void Click(const ui::ControlSet& controls, int id) {
    qobject_cast<QAbstractButton*>(controls.Find(id))->click();
}

// Runs the sheet; `work` gets it once it is up and must end it.
int RunSheet(AppPrefsDlg& sheet, std::function<void()> work) {
    ui::test::AnswerNextModal([work](QWidget*) { work(); });
    return sheet.DoModal();
}

}  // namespace

TEST_F(AppPrefs, FreshUserGetsTheDefaultsWhenAPageIsFirstShownEvenOnCancel) {
    AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
    EXPECT_EQ(RunSheet(sheet, [&] { Click(sheet.Buttons(), IDCANCEL); }), IDCANCEL);
    // Only the first page was shown.
    EXPECT_EQ(Stored("AllowSmartCutAndPaste"), 1u);
    EXPECT_EQ(Stored("ScrollActiveViewToShowCurXlate"), 0u);
    EXPECT_EQ(Stored("PrintHeaderWhenPrinting"), std::nullopt);
}

TEST_F(AppPrefs, OKWritesChangedBoxesAndCancelWritesNothing) {
    Store("AllowDragAndDropOfText", 7);  // neither 0 nor 1: replaced on OK
    for (int button : {IDCANCEL, IDOK}) {
        AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
        RunSheet(sheet, [&] {
            const auto& page = sheet.GetPage(0)->Controls();
            EXPECT_TRUE(page.IsChecked(1102));
            Click(page, 1101);  // uncheck
            Click(page, 1105);  // check
            Click(sheet.Buttons(), button);
        });
        const bool confirmed = button == IDOK;
        EXPECT_EQ(Stored("AllowSmartCutAndPaste"), confirmed ? 0u : 1u);
        EXPECT_EQ(Stored("ScrollActiveViewToShowCurXlate"), confirmed ? 1u : 0u);
        EXPECT_EQ(Stored("AllowDragAndDropOfText"), confirmed ? 1u : 7u);
    }
}

TEST_F(AppPrefs, EnglishAutomaticPageStoresZeroForItsMissingBoxes) {
    struct Case {
        int language;
        DWORD stored;
    };
    // Japanese first: the English sheet then turns the two stored 1s into 0s.
    for (const Case c : {Case{kUILanguageJapanese, 1}, Case{kUILanguageEnglish, 0}}) {
        UILanguageState::SetLanguage(c.language);
        AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
        RunSheet(sheet, [&] {
            sheet.Window()->findChild<QTabBar*>()->setCurrentIndex(1);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            Click(sheet.Buttons(), IDOK);
        });
        EXPECT_EQ(Stored("AutomaticlyBookmarkFuzzyTranslations"), 1u);
        EXPECT_EQ(Stored("AutomaticlyBookmarkPreEditTranslations"), c.stored);
        EXPECT_EQ(Stored("AutomaticlyBookmarkPostEditTranslations"), c.stored);
    }
}

TEST_F(AppPrefs, WarningsBoxEnablesTheInformationBox) {
    AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
    RunSheet(sheet, [&] {
        sheet.SetActivePage(4);
        const auto& page = sheet.GetPage(4)->Controls();
        EXPECT_TRUE(page.Find(1104)->isEnabled());
        Click(page, 1103);
        EXPECT_FALSE(page.Find(1104)->isEnabled());
        EXPECT_TRUE(page.IsChecked(1104));  // keeps and saves its state
        Click(sheet.Buttons(), IDOK);
    });
    EXPECT_EQ(Stored("ShowWarningsToo"), 0u);
    EXPECT_EQ(Stored("ShowInformationMessagesToo"), 1u);
}

TEST_F(AppPrefs, TheSheetReopensOnThePageShownLast) {
    for (int button : {IDCANCEL, IDOK}) {
        {
            AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
            RunSheet(sheet, [&] {
                sheet.SetActivePage(3);
                Click(sheet.Buttons(), button);
            });
        }
        AppPrefsDlg again(AppPrefsDlgCaption(), nullptr);
        RunSheet(again, [&] {
            EXPECT_EQ(again.GetActiveIndex(), 3);
            again.SetActivePage(0);
            Click(again.Buttons(), IDCANCEL);
        });
    }
    PrefFile prefs;
    prefs.Init("Zentrovia", "ZPTestProgram", "PropertyPage");
    DWORD total = 0;
    ASSERT_TRUE(prefs.ReadDWORD("ZPTestProgram_TotalPages", total));
    EXPECT_EQ(total, 5u);
    // A stored index out of range leaves the start page.
    prefs.WriteDWORD("ZPTestProgram_ActivePageIndex", 5);
    AppPrefsDlg third(AppPrefsDlgCaption(), nullptr);
    RunSheet(third, [&] {
        EXPECT_EQ(third.GetActiveIndex(), 0);
        Click(third.Buttons(), IDCANCEL);
    });
}

TEST_F(AppPrefs, ApplyIsHiddenAndTabsComeFromTheTemplates) {
    UILanguageState::SetLanguage(kUILanguageJapanese);
    AppPrefsDlg sheet(AppPrefsDlgCaption(), nullptr);
    QStringList tabs;
    bool applyHidden = false;
    RunSheet(sheet, [&] {
        auto* bar = sheet.Window()->findChild<QTabBar*>();
        for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
        applyHidden = sheet.Buttons().Find(ui::kApplyButtonId)->isHidden();
        Click(sheet.Buttons(), IDCANCEL);
    });
    EXPECT_EQ(tabs, (QStringList{QString::fromUtf8("編集処理"),
                                 QString::fromUtf8("自動ブックマーク"), QString::fromUtf8("印刷"),
                                 QString::fromUtf8("警告表示"), QString::fromUtf8("エラー表示")}));
    EXPECT_TRUE(applyHidden);
    EXPECT_EQ(AppPrefsDlgCaption(), QString::fromUtf8("対訳翻訳の環境設定"));
}

TEST(SheetPlacement, BelowTheParentAndInsideTheWorkArea) {
    const std::vector<RECT> areas{{0, 0, 1024, 768}};
    const RECT parent{100, 100, 900, 700};
    struct Case {
        RECT sheet;
        RECT expected;
    };
    const Case cases[] = {
        {{120, 90, 520, 390}, {120, 125, 520, 425}},     // 10 above the parent's top
        {{120, 200, 520, 500}, {120, 200, 520, 500}},    // already lower: stays
        {{800, 600, 1200, 900}, {624, 468, 1024, 768}},  // kept inside the work area
    };
    for (const auto& c : cases) EXPECT_EQ(SheetPlacement(c.sheet, parent, areas), c.expected);
}
