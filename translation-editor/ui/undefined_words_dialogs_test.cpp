/*
 * Drives the two undefined-word windows through real widgets against a two-sentence document,
 * checking what reaches the source text and the sentence flags. The fixture supplies an owner
 * bound to that document, and its callback records the panels asked for. The windows are shared by
 * the whole process and keep a plain pointer to the owner, so they are dropped before it after
 * each test. Controls are reached by their numeric ids, so a renumbered template breaks these
 * tests. The last test is disabled by default and saves a picture instead of checking behaviour.
 */
#include "translation-editor/ui/undefined_words_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <cstdlib>

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/window_placement.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

class UndefinedWordsDialogs : public document_test::DocumentTest {
  protected:
    // The base SetUp comes first because the remaining steps use Doc(). Background scanning is off
    // so that no scan changes word ranges or state bits between a test's step and its check.
    // Offsets in the tests count from these texts: "qwerty" is 6..12, and "qux" is 2..5 within its
    // own sentence.
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(document_test::PeriodEnds());
        Doc().SetBackgroundScanning(false);
        FillDatabase(Doc().Sentences(), {{u"Hello qwerty world. ", u""}, {u"A qux here. ", u""}});
        owner =
            MakeUndefinedWordsOwner(Doc(), [this](const char* panel) { panels.push_back(panel); });
    }
    // The order matters: the dialogs hold the owner as a raw pointer, and the owner was made from
    // the document, so each goes before what it refers to.
    void TearDown() override {
        DestroyUndefinedWordDialogs();
        owner.reset();
        DocumentTest::TearDown();
    }
    std::u16string Source() { return Doc().Sentences().SourceStore().GetText(); }
    // Types a replacement into field 1007 and presses button 1004. The button is enabled by force
    // because click() does nothing on a disabled button, and the tests for a lost range or an
    // empty text need the press to arrive.
    void Change(const QString& to) {
        UndefinedWordsDialog& dialog = GetUndefinedWordsDialog();
        qobject_cast<QLineEdit*>(dialog.Controls().Find(1007))->setText(to);
        dialog.Controls().Find(1004)->setEnabled(true);
        qobject_cast<QPushButton*>(dialog.Controls().Find(1004))->click();
    }
    std::unique_ptr<UndefinedWordsOwner> owner;
    // Panel names in the order the owner's callback received them, so a test can check both which
    // panel was asked for and how often.
    std::vector<std::string> panels;
};

TEST_F(UndefinedWordsDialogs, ChangeReplacesTheWordOnlyWhileItIsStillThere) {
    // "qwerty" at 6..12 of the source.
    ShowUndefinedWordsDialog(owner.get(), 6, 12);
    UndefinedWordsDialog& dialog = GetUndefinedWordsDialog();
    ASSERT_NE(dialog.Window(), nullptr);
    EXPECT_EQ(dialog.Word(), u"qwerty");
    EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Controls().Find(1006))->text(), "qwerty");
    // An edit before the word moves it; the old range now holds other text.
    Doc().Sentences().SourceStore().Replace(0, 0, u"Oh, ");
    // After four characters go in at 0, the word sits at 10..16 and the dialog's range 6..12
    // covers "llo qw". The comparison with word_ must therefore fail and leave this text as it is.
    const std::u16string edited = Source();
    Change("query");
    EXPECT_EQ(Source(), edited) << "no other text was overwritten";
    // The refused change also drops the range, so the dialog cannot try the stale place again.
    EXPECT_EQ(dialog.WordStart(), -1);

    // Found again where it is now, the change goes in, keeping characters outside any code page.
    ShowUndefinedWordsDialog(owner.get(), 10, 16);
    Change(QStringLiteral("café ☃"));
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetSourceText(), u"Oh, Hello café ☃ world. ");
    // The range is forgotten: a second change does nothing.
    const std::u16string changed = Source();
    // The dialog still exists and the button is pressed, but with no range left "again" must not
    // land anywhere.
    Change("again");
    EXPECT_EQ(Source(), changed);
    // An empty replacement does nothing either.
    ShowUndefinedWordsDialog(owner.get(), 0, 2);
    // The range 0..2 holds "Oh" and is still valid here, so only the empty text can be the reason
    // nothing changes.
    Change("");
    EXPECT_EQ(Source(), changed);
}

TEST_F(UndefinedWordsDialogs, AddWordWithoutAUserDictionaryOpensTheDictionaryOptions) {
    ShowUndefinedWordsDialog(owner.get(), 6, 12);
    GetUndefinedWordsDialog().AddWordToUserDictionary();
    EXPECT_EQ(ui_.alerts.back(),
              u"There is no user dictionary loaded. Please add a user dictionary.");
    // Comparing the whole vector also proves that the panel was asked for just once.
    EXPECT_EQ(panels, std::vector<std::string>{"DictionariesPanel"});
    UnbindUndefinedWordDialogsFromView(owner.get());
    EXPECT_EQ(GetUndefinedWordsDialog().Owner(), nullptr);
    EXPECT_FALSE(IsUndefinedWordsDialogVisible());
}

TEST_F(UndefinedWordsDialogs, AllUndefinedWordsListsRenamesRescansAndCountsInItsCaption) {
    SentenceDatabase& db = Doc().Sentences();
    // The pairs are start and length within the sentence, not start and end: {6, 6} is "qwerty"
    // and {2, 3} is "qux".
    db.GetSentence(0).SetUndefinedWords({{6, 6}});
    db.GetSentence(1).SetUndefinedWords({{2, 3}});
    // With this bit set a sentence counts as waiting for its sentence-end scan and a rescan passes
    // over it, so it is cleared for both.
    for (std::size_t i = 0; i < 2; ++i) db.GetSentence(i).SetStateBit0(false);
    AllUndefinedWordsDialog& dialog = GetAllUndefinedWordsDialog();
    dialog.ShowFor(owner.get());
    dialog.Show();
    ASSERT_TRUE(IsAllUndefinedWordsDialogVisible());
    auto* words = qobject_cast<QTreeWidget*>(dialog.Controls().Find(1001));
    ASSERT_EQ(words->topLevelItemCount(), 2);
    EXPECT_EQ(words->topLevelItem(1)->text(0), "qux");
    EXPECT_EQ(words->topLevelItem(1)->text(1), "2");

    // Selecting an entry selects its word in the document.
    words->setCurrentItem(words->topLevelItem(1));
    // The log gives sentence index, start and end, so the stored {2, 3} appears as 2 5.
    EXPECT_EQ(ui_.log.back(), "select source 1 2 5");
    // Editing the label corrects the source, and the window waits for the next list.
    words->topLevelItem(0)->setText(0, QStringLiteral("quërty"));
    EXPECT_EQ(db.GetSentence(0).GetSourceText(), u"Hello quërty world. ");
    EXPECT_FALSE(dialog.Window()->isEnabled());
    dialog.RenameItem(1, "");
    EXPECT_EQ(db.GetSentence(1).GetSourceText(), u"A qux here. ")
        << "an empty text changes nothing";

    // Cleared first, so that the flag found below can only come from the rescan.
    db.GetSentence(1).SetExtraStateBit1(false);
    dialog.RescanListedSentences();
    EXPECT_TRUE(db.GetSentence(1).Has(SentenceInfo::NeedsUndefWordScan));
    // A sentence still waiting for its sentence-end scan is left to that scan.
    db.GetSentence(1).SetExtraStateBit1(false);
    db.GetSentence(1).SetStateBit0(true);
    dialog.RescanListedSentences();
    EXPECT_FALSE(db.GetSentence(1).Has(SentenceInfo::NeedsUndefWordScan));
    dialog.RebuildList();
    EXPECT_TRUE(dialog.Window()->isEnabled());

    dialog.StartScanProgress(2);
    // The call returns false for a hidden window, so this also relies on Show above. The index
    // goes into the caption unchanged, starting at 0, and -1 ends the scan and restores the plain
    // title.
    ASSERT_TRUE(dialog.AdvanceScanProgress(0));
    EXPECT_EQ(dialog.Window()->windowTitle(), "All Undefined Words [0 / 2]");
    dialog.AdvanceScanProgress(1);
    EXPECT_EQ(dialog.Window()->windowTitle(), "All Undefined Words [1 / 2]");
    dialog.AdvanceScanProgress(-1);
    EXPECT_EQ(dialog.Window()->windowTitle(), "All Undefined Words");
    // A scan of one sentence shows no counter.
    dialog.StartScanProgress(1);
    dialog.AdvanceScanProgress(0);
    EXPECT_EQ(dialog.Window()->windowTitle(), "All Undefined Words");
}

TEST_F(UndefinedWordsDialogs, AStoredPlaceOutsideTheLimitsIsIgnored) {
    AllUndefinedWordsDialog& dialog = GetAllUndefinedWordsDialog();
    // Makes the window, so that RestorePlacement has something to place.
    dialog.ShowFor(owner.get());
    // Both limits are inclusive: widths 10 and 1000 are used, 9 and 1001 refused. The height stays
    // at 200, well inside the limits, so the width alone decides.
    for (const auto& [size, used] :
         {std::pair{9, false}, {10, true}, {1000, true}, {1001, false}}) {
        WindowPlacementRecord placement;
        placement.left = 5;
        placement.top = 5;
        placement.right = 5 + size;
        placement.bottom = 5 + 200;
        TranslatorAssistantPrefFile().WriteWindowPlacement(kAllUndefinedWordsPlacementName,
                                                           placement);
        EXPECT_EQ(dialog.RestorePlacement(), used) << size;
    }
}

// Run by scripts/screenshot_dialogs.sh under a virtual X server.
TEST_F(UndefinedWordsDialogs, DISABLED_PictureInJapaneseOverADocument) {
    const char* picture = std::getenv("ZT_DIALOG_PICTURE");
    ASSERT_NE(picture, nullptr);
    // The language changes before the dialogs are dropped, so the ones made below are built with
    // it in force.
    UILanguageState::SetLanguage(1);
    DestroyUndefinedWordDialogs();
    // Removes the fixture's sentences, so that indexes 0 to 2 below mean the new ones.
    Doc().ClearToOneEmptySentence();
    FillDatabase(Doc().Sentences(), {{u"The zorbly widget frobnicates the data. ",
                                      u"zorbly ウィジェットはデータを frobnicates する。"},
                                     {u"Please quux the settings. ", u"設定を quux してください。"},
                                     {u"Our blorptastic release is ready. ",
                                      u"当社の blorptastic リリースの準備ができました。"}});
    SentenceDatabase& db = Doc().Sentences();
    db.GetSentence(0).SetUndefinedWords({{4, 6}, {18, 11}});
    db.GetSentence(1).SetUndefinedWords({{7, 4}});
    db.GetSentence(2).SetUndefinedWords({{4, 11}});
    TranslatorAssistantView view(Doc(), 31003);
    view.resize(760, 420);
    ASSERT_TRUE(view.CreateDocView(nullptr));
    view.move(0, 0);
    view.show();
    AllUndefinedWordsDialog& dialog = GetAllUndefinedWordsDialog();
    dialog.ShowFor(owner.get());
    dialog.Show();
    dialog.Window()->resize(260, 240);
    dialog.Window()->move(470, 120);
    dialog.StartScanProgress(3);
    dialog.AdvanceScanProgress(0);
    dialog.AdvanceScanProgress(1);
    auto* words = qobject_cast<QTreeWidget*>(dialog.Controls().Find(1001));
    words->setCurrentItem(words->topLevelItem(1));
    // This dialog takes offsets into the whole source, while the stored ranges count from the
    // sentence start. The first sentence has 40 characters, so "quux" is at 40 + 7 = 47, up to 51.
    const std::size_t quux = db.GetSentence(1).GetSourceStart() + 7;
    ShowUndefinedWordsDialog(owner.get(), std::int64_t(quux), std::int64_t(quux + 4));
    UndefinedWordsDialog& stepper = GetUndefinedWordsDialog();
    stepper.Window()->move(20, 190);
    // Showing, moving and painting finish in the event loop; without these rounds the grab could
    // catch windows not yet drawn.
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
    // Window id 0 means the whole screen, so the dialogs lying over the view are in the picture
    // too.
    QPixmap screen = QApplication::primaryScreen()->grabWindow(0, 0, 0, 760, 420);
    // Without a window manager no caption is drawn: a plain bar above the window shows it.
    QPainter painter(&screen);
    for (QWidget* window :
         {static_cast<QWidget*>(dialog.Window()), static_cast<QWidget*>(stepper.Window())}) {
        const QRect bar(window->x(), window->y() - 20, window->width(), 20);
        painter.fillRect(bar, QColor(60, 90, 140));
        painter.setPen(Qt::white);
        painter.drawText(bar.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         window->windowTitle());
    }
    painter.end();
    ASSERT_TRUE(screen.save(QString::fromUtf8(picture)));
    UILanguageState::SetLanguage(0);
}

}  // namespace
