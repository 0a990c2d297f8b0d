/*
 * Drives the sentence and word property windows, the progress dialog and the document property
 * dialog as live Qt widgets and checks their texts, enabled states and results. Controls are found
 * by numeric id, so the ids used here must match those the windows give their controls. The two
 * property windows come from accessor functions and outlive a test body, which is why the fixture
 * destroys them after each test. A modal dialog is answered by a callback that has to be
 * registered before DoModal is called. The last test is disabled by default and saves pictures.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cstdlib>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/ui/any_progress_dialog.h"
#include "translation-editor/ui/open_document_property_dialog.h"
#include "translation-editor/ui/sentence_properties_window.h"
#include "translation-editor/ui/word_properties_window.h"

namespace {

// Teardown destroys both property windows before the base class cleans up. The hooks a test sets
// may capture its locals by reference, so a window that lived on into the next test would hold
// dangling references.
class PropertiesWindows : public desktop_test::DesktopTest {
  protected:
    void TearDown() override {
        DestroySentencePropertiesWindow();
        DestroyWordPropertiesWindow();
        DesktopTest::TearDown();
    }
    // The cast gives null for an id that names no check box, and callers use the result unchecked,
    // so the id must belong to an existing box.
    static QCheckBox* Box(SentencePropertiesWindow& window, int id) {
        return qobject_cast<QCheckBox*>(window.Controls().Find(id));
    }
    // Works for labels only; any other control under the id makes the cast null and the call
    // crash.
    static QString Text(const ui::Dialog& dialog, int id) {
        return qobject_cast<QLabel*>(dialog.Controls().Find(id))->text();
    }
};

TEST_F(PropertiesWindows, SentenceWindowShowsMixedCountsAndMixedApplyChangesNothing) {
    SentencePropertiesWindow& window = GetSentencePropertiesWindow();
    std::vector<SentenceFlagCounts> applied;
    window.hasActiveDocument = [] { return true; };
    window.apply = [&applied](const SentenceFlagCounts& shown) { applied.push_back(shown); };
    ShowSentencePropertiesWindow();
    ASSERT_NE(window.Window(), nullptr);

    // One of two sentences is locked and both are bookmarked, which gives one mixed box and one
    // fully checked box from the same record.
    SentenceFlagCounts two;
    two.total = 2;
    two.locked = 1;
    two.bookMarked = 2;
    window.UpdateSentenceProperties(two);
    EXPECT_EQ(Text(window, 1001), "2 sentences selected");
    EXPECT_EQ(Box(window, 1003)->text(), "&Locked (1 of 2)");
    EXPECT_EQ(Box(window, 1003)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Box(window, 1007)->checkState(), Qt::Checked);
    EXPECT_EQ(Box(window, 1007)->text(), "&Book Marked");
    EXPECT_FALSE(Box(window, 1005)->isEnabled());
    EXPECT_FALSE(window.Controls().Find(1010)->isEnabled());  // nothing changed yet

    // Clicking cycles checked, unchecked, mixed; back at mixed, Apply would change nothing.
    Box(window, 1003)->click();
    EXPECT_EQ(Box(window, 1003)->checkState(), Qt::Checked);
    EXPECT_TRUE(window.Controls().Find(1010)->isEnabled());
    Box(window, 1003)->click();
    Box(window, 1003)->click();
    EXPECT_EQ(Box(window, 1003)->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(window.Controls().Find(1010)->isEnabled());
    EXPECT_EQ(window.ShownSummary().locked, 1);  // total - 1: still mixed

    // A changed box is applied; Refresh undoes the clicks.
    Box(window, 1008)->click();
    qobject_cast<QPushButton*>(window.Controls().Find(1010))->click();
    ASSERT_EQ(applied.size(), 1u);
    // The flag began at 0 of 2. One click checks the box, and a checked box is reported as the
    // full total, 2.
    EXPECT_EQ(applied[0].needsMachineTranslation, 2);
    // The locked box went round to mixed again, so its count still lies between none and all; 2 is
    // FlagCountState's value for that case.
    EXPECT_EQ(FlagCountState(applied[0].locked, 2), 2);
    qobject_cast<QPushButton*>(window.Controls().Find(1011))->click();
    // The apply hook only recorded the counts and no update followed, so Refresh goes back to the
    // numbers in "two", where this flag is 0.
    EXPECT_EQ(Box(window, 1008)->checkState(), Qt::Unchecked);

    // With a total of 0 there is nothing to change: the box and Apply are disabled, and the label
    // takes the plural.
    window.UpdateSentenceProperties(SentenceFlagCounts{});
    EXPECT_EQ(Text(window, 1001), "0 sentences selected");
    EXPECT_FALSE(Box(window, 1003)->isEnabled());
    EXPECT_FALSE(window.Controls().Find(1010)->isEnabled());

    // A total of 1 is the one count tested that takes the singular label.
    SentenceFlagCounts one;
    one.total = 1;
    window.UpdateSentenceProperties(one);
    EXPECT_EQ(Text(window, 1001), "1 sentence selected");
}

TEST_F(PropertiesWindows, WordWindowShowsTheRecord) {
    WordPropertiesRecord record;
    // The blanks are deliberate: the leading spaces and the trailing newline must go and the tab
    // must become one space, giving "hot dog".
    record.word = u"  hot\tdog\n";
    record.translation = u"ホットドッグ";
    record.partOfSpeech = "Noun";
    record.dictionaryName = u"User Dictionary";
    WordPropertiesWindow& window = GetWordPropertiesWindow();
    window.UpdateWordProperties(record);  // never shown: only kept
    // Showing the window has to fill its controls from the record kept before it existed.
    ShowWordPropertiesWindow();
    ASSERT_NE(window.Window(), nullptr);
    EXPECT_EQ(Text(window, 1003), "hot dog");
    EXPECT_EQ(Text(window, 1007), "POS:");
    EXPECT_EQ(Text(window, 1008), "Noun");
    // Both controls stay hidden while ownDictionary and firstMark have their default values; they
    // appear below once those are set to 0 and 1.
    EXPECT_FALSE(window.Controls().Find(1011)->isVisible());
    EXPECT_FALSE(window.Controls().Find(1001)->isVisible());

    // With this match code the same two labels change meaning: the percentage replaces the part of
    // speech, although partOfSpeech still holds "Noun".
    record.matchCode = 65002;
    record.matchPercentage = 87;
    record.ownDictionary = 0;
    record.firstMark = 1;
    window.UpdateWordProperties(record);
    EXPECT_EQ(Text(window, 1007), "TMA:");
    EXPECT_EQ(Text(window, 1008), "87 %");
    EXPECT_TRUE(window.Controls().Find(1011)->isVisible());
    EXPECT_TRUE(window.Controls().Find(1001)->isVisible());
}

TEST_F(PropertiesWindows, WordWindowPlacementIsUsedOnlyWithinItsLimits) {
    WordPropertiesWindow& window = GetWordPropertiesWindow();
    ASSERT_TRUE(window.Create());
    struct Case {
        int width, height;
        bool used;
    };
    // The first two cases break one limit each, a width of 5 and a height of 1200. The last two
    // show that the limits themselves, 10 and 1000, are still accepted.
    for (const Case& c : {Case{5, 300, false}, Case{300, 1200, false}, Case{10, 10, true},
                          Case{1000, 1000, true}}) {
        WindowPlacementRecord placement;
        placement.visible = true;
        placement.left = 20;
        placement.top = 30;
        // The record stores edges, not sizes, so the size is added to the left and top: a width of
        // 5 gives 20 to 25.
        placement.right = 20 + c.width;
        placement.bottom = 30 + c.height;
        // Each round overwrites the placement under the same name, so the restore below sees only
        // the current case.
        TranslatorAssistantPrefFile().WriteWindowPlacement(kWordPropertiesPlacementName, placement);
        EXPECT_EQ(window.RestoreWordPropertiesPlacement(), c.used) << c.width << " x " << c.height;
    }
}

TEST_F(PropertiesWindows, ProgressDialogCountsAndCancelOnlyRaisesTheFlag) {
    QWidget owner;
    owner.show();
    AnyProgressDialog dialog(QStringLiteral("Pre-Edit"), QStringLiteral("Scan..."),
                             QStringLiteral("%ld / %ld lines"), false, &owner);
    ASSERT_TRUE(dialog.CreateWindow());
    // Creating the dialog is enough to disable its owner; it does not wait for Show.
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_FALSE(dialog.Window()->isVisible());  // shown only by the caller
    dialog.SetRange(3);
    dialog.Update(1);
    EXPECT_EQ(Text(dialog, 8703), "1 / 3 lines");
    EXPECT_EQ(qobject_cast<QProgressBar*>(dialog.Controls().Find(8702))->value(), 1);
    EXPECT_FALSE(dialog.Cancelled());
    dialog.Show();
    auto* cancel = qobject_cast<QPushButton*>(dialog.Controls().Find(IDCANCEL));
    ASSERT_NE(cancel, nullptr);
    // The second click must be harmless. The dialog stays open after both, because Cancel only
    // records the wish for Cancelled() to report.
    cancel->click();
    cancel->click();
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_TRUE(dialog.Window()->isVisible());

    // Passing true as the fourth argument leaves the Cancel button out, and a null owner is
    // accepted.
    AnyProgressDialog noCancel(QStringLiteral("c"), QStringLiteral("l"),
                               QStringLiteral("%ld / %ld"), true, nullptr);
    ASSERT_TRUE(noCancel.CreateWindow());
    EXPECT_EQ(noCancel.Controls().Find(IDCANCEL), nullptr);
    // The two numbers fill the placeholders from left to right, and text after them survives,
    // non-ASCII characters included.
    EXPECT_EQ(FormatProgressCount(QStringLiteral("%ld / %ld 文字"), 5, 9), "5 / 9 文字");
}

TEST_F(PropertiesWindows, OpenPropertiesDialogHidesRowsAndReturnsTheChoice) {
    OpenDocumentProperties properties;
    properties.path = "/home/user/documents/report.txt";
    properties.languagePair = "English to Japanese";
    properties.installedCodePages = {932, 1252, 65001};
    OpenDocumentPropertyDialog dialog(properties, nullptr);
    // Registered first because DoModal does not return until the dialog is closed, and the
    // callback is what closes it.
    ui::test::AnswerNextModal([](QWidget* modal) {
        // The two lists are told apart by their order alone: file type first, code page second.
        // The checks below confirm that order before anything is chosen.
        const auto types = modal->findChildren<QComboBox*>();
        ASSERT_EQ(types.size(), 2);
        EXPECT_EQ(types[0]->itemText(0), "Text");
        EXPECT_EQ(types[1]->count(), 4);  // Auto and the three code pages
        types[0]->setCurrentIndex(1);
        types[1]->setCurrentIndex(2);
        for (auto* button : modal->findChildren<QPushButton*>())
            if (ui::ControlId(button) == IDOK) button->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK writes the choices back into the caller's struct. They are list positions, so the code
    // page comes back as 2 and not as a number such as 1252.
    EXPECT_EQ(properties.fileTypeIndex, 1);
    EXPECT_EQ(properties.codePageIndex, 2);

    OpenDocumentProperties pdf;
    pdf.path = "/tmp/a.pdf";
    pdf.fileTypeIndex = -1;
    pdf.codePageIndex = -1;
    OpenDocumentPropertyDialog pdfDialog(pdf, nullptr);
    // Neither list is shown for this document, and leaving through Cancel must keep the -1 it came
    // in with.
    ui::test::AnswerNextModal([](QWidget* modal) {
        for (auto* list : modal->findChildren<QComboBox*>()) EXPECT_FALSE(list->isVisible());
        for (auto* button : modal->findChildren<QPushButton*>())
            if (ui::ControlId(button) == IDCANCEL) button->click();
    });
    EXPECT_EQ(pdfDialog.DoModal(), IDCANCEL);
    EXPECT_EQ(pdf.fileTypeIndex, -1);
}

}  // namespace

namespace {

// Pictures of the windows for a person to look at: run with --gtest_also_run_disabled_tests
// under a display, with ZT_SCREENSHOT_DIR naming the folder.
TEST_F(PropertiesWindows, DISABLED_Screenshots) {
    const char* folder = std::getenv("ZT_SCREENSHOT_DIR");
    ASSERT_NE(folder, nullptr);
    const auto save = [folder](QWidget* window, const char* name) {
        window->show();
        window->raise();
        // A shown window paints only when its events are processed, and handling some events posts
        // others, so one pass might grab an unfinished picture.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
    };
    SentenceFlagCounts two;
    two.total = 2;
    two.locked = 1;
    two.bookMarked = 2;
    two.machineTranslated = 2;
    SentencePropertiesWindow& sentences = GetSentencePropertiesWindow();
    ShowSentencePropertiesWindow();
    sentences.UpdateSentenceProperties(two);
    save(sentences.Window(), "sentence-properties");

    WordPropertiesRecord record;
    record.word = u"dog";
    record.translation = u"犬";
    record.partOfSpeech = "Noun";
    record.dictionaryName = u"English-Japanese general dictionary";
    record.firstMark = 1;
    ShowWordPropertiesWindow();
    GetWordPropertiesWindow().UpdateWordProperties(record);
    save(GetWordPropertiesWindow().Window(), "word-properties");

    AnyProgressDialog progress(QStringLiteral("Sentence End Finder"), QStringLiteral("Scan..."),
                               QStringLiteral("%ld / %ld characters"), false, nullptr);
    ASSERT_TRUE(progress.CreateWindow());
    progress.SetRange(30000);
    // 12000 of 30000 leaves the bar partly filled, so both its filled and empty parts can be seen.
    progress.Update(12000);
    save(progress.Window(), "progress");

    OpenDocumentProperties properties;
    properties.path = "/home/user/Documents/reports/quarterly-report.txt";
    properties.languagePair = "English to Japanese";
    properties.installedCodePages = {932, 1252, 65001};
    OpenDocumentPropertyDialog dialog(properties, nullptr);
    // Capturing save by reference is fine because DoModal returns before save goes out of scope.
    // Cancel is clicked after the picture is taken, or DoModal would go on waiting.
    ui::test::AnswerNextModal([&save](QWidget* modal) {
        save(modal, "document-property");
        for (auto* button : modal->findChildren<QPushButton*>())
            if (ui::ControlId(button) == IDCANCEL) button->click();
    });
    dialog.DoModal();
}

}  // namespace
