/*
 * Drives both Alternate Word dialogs through their real controls over a document with two
 * sentences that each contain "car". The fixture links each "car" to its translation, puts the
 * selection in the first one and supplies a fixed list of alternatives in place of the engine's.
 * Tests choose a row, click a button and then check the sentences' translations or the recorded
 * calls. Hooks stand in for the message box and the second modal run, which would otherwise wait
 * for a user. The last test only produces pictures.
 */
#include "translation-editor/ui/alt_word_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cstdlib>

#include "framework/common_prefs.h"
#include "translation-editor/document/alternate_word_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

using document_test::CarAlternatives;

// Links a source range to a target range, each given as start and length. Word(4, 3, 5, 6, 7) ties
// "car" in "red car. " to "kuruma" in "akai kuruma", with dictionary id 7.
SharedWordEntry Word(int s, int sl, int t, int tl, int id) {
    SharedWordEntry entry;
    entry.sourceRanges = {{s, sl}};
    entry.targetRanges = {{t, tl}};
    entry.SetDictID(id);
    return entry;
}

class AltWordDialogTest : public document_test::DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(document_test::PeriodEnds());
        Doc().SetBackgroundScanning(false);
        FillDatabase(Doc().Sentences(),
                     {{u"red car. ", u"akai kuruma"}, {u"a car. ", u"kuruma da"}});
        // Both sentences link "car" with the same id, which gives Replace All an occurrence
        // outside the selected sentence.
        Doc().Sentences().GetSentence(0).SetSharedWordEntries(
            {Word(0, 3, 0, 4, 7), Word(4, 3, 5, 6, 7)});
        Doc().Sentences().GetSentence(1).SetSharedWordEntries({Word(2, 3, 0, 6, 7)});
        Doc().dictionaries = {u"builtin://system", u"file:///home/me/My Words.ZPUEJ"};
        Doc().DictionaryNames().Append("builtin://system", 7);
        list_ = make_com<CarAlternatives>();
        // The plural comes from the user dictionary (engine id 1), the others from none.
        list_->dictionaries = {99999, 99999, 1, 99999};
        Doc().finder->alternatives = list_.As<IDispatch>();
        ui_.selection = {0, 0, 5, 5, 1};  // in "car"
    }
    // The part-of-speech name is fixed, and look-ups are recorded as "source=translation" instead
    // of opening a browser.
    std::unique_ptr<AltWordDialogModel> Model() {
        AltWordDialogHooks hooks;
        hooks.posDisplayName = [](std::uint32_t) { return std::u16string(u"名詞"); };
        hooks.lookUp = [this](const std::u16string& source, const std::u16string& translation,
                              const std::u16string&, const std::u16string&) {
            lookedUp.push_back(source + u"=" + translation);
        };
        return MakeAltWordDialogModel(Doc(), hooks);
    }
    // Reads the texts as the list shows them, after any shortening, unlike the parts the model
    // returns.
    static QStringList Lines(const AltWordDialog& dialog) {
        QStringList lines;
        auto* list = qobject_cast<QListWidget*>(dialog.Controls().Find(1004));
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    ComPtr<CarAlternatives> list_;
    std::vector<std::u16string> lookedUp;
};

TEST_F(AltWordDialogTest, LinesShowSourcesAndUserDictionariesAndOkAppliesTheEngineIndex) {
    std::unique_ptr<AltWordDialogModel> model = Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(ui_.log.back(), "select source 0 4 7") << "the word is selected first";
    AltWordDialog dialog(*model);
    ASSERT_TRUE(dialog.Create());
    // Wide enough to leave room for part of the dictionary's name after the translation.
    dialog.Window()->resize(900, 300);
    // Pending layout and resize events are handled first, since they can make the list rebuild its
    // lines.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // Alternative 0 inflects to nothing.
    const QStringList lines = Lines(dialog);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "jidousha");
    EXPECT_TRUE(lines[1].startsWith("kuruma-tachi (cars) {")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("}")) << "the name may be shortened to fit, its braces stay";
    // The name is checked in the model's parts because the text in the list may have been cut.
    const std::vector<AlternateWordLineParts> parts = model->Lines();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_NE(parts[1].dictionary.find(u"My Words"), std::u16string::npos);
    EXPECT_TRUE(parts[0].dictionary.empty());
    EXPECT_EQ(lines[2], "jidousha");
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.Controls().Find(1001))->text(), "car");
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.Controls().Find(1002))->text(), "kuruma");
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.Controls().Find(1003))->text(), "名詞");
    EXPECT_TRUE(dialog.Controls().Find(IDOK)->isEnabled());

    auto* list = qobject_cast<QListWidget*>(dialog.Controls().Find(1004));
    list->setCurrentRow(1);
    // A click on a disabled button does nothing, so the button is enabled by hand. This has to
    // follow the change of row, which runs UpdateButtons and could disable it again.
    dialog.Controls().Find(1005)->setEnabled(true);
    qobject_cast<QPushButton*>(dialog.Controls().Find(1005))->click();
    EXPECT_EQ(lookedUp, std::vector<std::u16string>{u"car=kuruma-tachi"});

    // Back to the first line, because OK applies whichever row is current at that moment.
    list->setCurrentRow(0);
    qobject_cast<QPushButton*>(dialog.Controls().Find(IDOK))->click();
    // Line 0 is the engine's alternative 1.
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetTranslationText(), u"akai alt1");
}

TEST_F(AltWordDialogTest, ReplaceAllFromTheDialogChangesEveryOccurrenceAfterTheQuestion) {
    std::unique_ptr<AltWordDialogModel> model = Model();
    AltWordDialog dialog(*model);
    std::vector<std::u16string> asked;
    // The first click is refused and the second accepted; the dialog must survive the refusal for
    // the second click to work.
    bool answer = false;
    dialog.confirmReplaceAll = [&](const std::u16string& source, const std::u16string& to) {
        asked.push_back(source + u"->" + to);
        return answer;
    };
    ASSERT_TRUE(dialog.Create());
    qobject_cast<QListWidget*>(dialog.Controls().Find(1004))->setCurrentRow(1);
    // Enabled after the row is set, since choosing a row recomputes the state of both buttons.
    for (int id : {1008, 1009}) dialog.Controls().Find(id)->setEnabled(true);
    qobject_cast<QPushButton*>(dialog.Controls().Find(1009))->click();
    EXPECT_EQ(list_->regenerations, 0) << "cancelled";
    answer = true;
    qobject_cast<QPushButton*>(dialog.Controls().Find(1009))->click();
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"car->kuruma-tachi", u"car->kuruma-tachi"}));
    // One regeneration for each of the two sentences that contain "car".
    EXPECT_EQ(list_->regenerations, 2);
    EXPECT_EQ(TranslationTexts(Doc().Sentences()),
              (std::vector<std::u16string>{u"akai alt2", u"alt2 da"}));
}

TEST_F(AltWordDialogTest, FindReplaceOpensOnTheCurrentWord) {
    std::unique_ptr<AltWordDialogModel> model = Model();
    AltWordDialog dialog(*model);
    std::unique_ptr<AltWordFindReplaceDialog> opened;
    // Keeps the second dialog instead of running it modally, so the test can create it and click
    // its buttons itself.
    dialog.runFindReplace = [&](std::unique_ptr<AltWordFindReplaceDialog> d) {
        opened = std::move(d);
    };
    ASSERT_TRUE(dialog.Create());
    qobject_cast<QListWidget*>(dialog.Controls().Find(1004))->setCurrentRow(0);
    dialog.Controls().Find(1008)->setEnabled(true);
    qobject_cast<QPushButton*>(dialog.Controls().Find(1008))->click();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->Create());
    EXPECT_EQ(qobject_cast<QLabel*>(opened->Controls().Find(1009))->text(), "jidousha");
    EXPECT_TRUE(qobject_cast<QRadioButton*>(opened->Controls().Find(1008))->isChecked());
    EXPECT_TRUE(opened->Controls().Find(1002)->isEnabled()) << "Replace works on the word at once";
    qobject_cast<QPushButton*>(opened->Controls().Find(1002))->click();
    EXPECT_EQ(Doc().Sentences().GetSentence(0).GetTranslationText(), u"akai alt1");
    // The replacement uses up the found occurrence, so Replace stays disabled until a search finds
    // another.
    EXPECT_FALSE(opened->Controls().Find(1002)->isEnabled());
    int beeps = 0;
    opened->beep = [&beeps] { ++beeps; };
    // The search moves on to the second sentence. Positions count through the whole document, so
    // the expected one is that sentence's start plus 2, the length of "a " before "car".
    qobject_cast<QPushButton*>(opened->Controls().Find(1001))->click();
    EXPECT_EQ(opened->FindReplace().FoundPosition(),
              std::int64_t(Doc().Sentences().GetSentence(1).GetSourceStart()) + 2);
    // The beep is for failed searches only, and this one succeeds.
    EXPECT_EQ(beeps, 0);
}

// Run by scripts/screenshot_dialogs.sh under a virtual X server.
TEST_F(AltWordDialogTest, DISABLED_PictureInJapaneseOverADocument) {
    // The variable names the file for the first picture; the second file's name is derived from
    // it.
    const char* picture = std::getenv("ZT_DIALOG_PICTURE");
    ASSERT_NE(picture, nullptr);
    UILanguageState::SetLanguage(1);
    // Removes the fixture's sentences so that only the Japanese examples appear in the picture.
    Doc().ClearToOneEmptySentence();
    FillDatabase(Doc().Sentences(),
                 {{u"The red car stops. ", u"赤い車が止まる。"},
                  {u"Two cars pass the car. ", u"二台の車がその車を追い越す。"}});
    // In the first sentence "red" is linked to the two characters at 0, "car" to the one at 2 and
    // "stops" to the three at 4.
    Doc().Sentences().GetSentence(0).SetSharedWordEntries(
        {Word(4, 3, 0, 2, 7), Word(8, 3, 2, 1, 7), Word(12, 5, 4, 3, 7)});
    list_->list = {{u"car", u"車"},
                   {u"car", u"自動車"},
                   {u"cars", u"車両"},
                   {u"car", u"乗用車"},
                   {u"car", u"カー"}};
    list_->dictionaries = {99999, 99999, 1, 1, 99999};
    Doc().dictionaries = {u"builtin://system", u"file:///私の単語.ZPUEJ"};
    // Offset 9 lies inside "car", which covers 8 to 10 in the first sentence.
    ui_.selection = {0, 0, 9, 9, 1};
    TranslatorAssistantView view(Doc(), 31003);
    view.resize(760, 420);
    ASSERT_TRUE(view.CreateDocView(nullptr));
    // The picture is taken from the screen's top left corner, so the view is placed there at
    // exactly the size grabbed.
    view.move(0, 0);
    view.show();
    std::unique_ptr<AltWordDialogModel> model = Model();
    ASSERT_NE(model, nullptr);
    AltWordDialog dialog(*model);
    ASSERT_TRUE(dialog.Create());
    dialog.Window()->move(170, 90);
    // Gives the windows time to be laid out and painted before the screen is read.
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
    // Grabs the screen and not a widget, so that the dialog is seen lying over the document.
    const QPixmap screen = QApplication::primaryScreen()->grabWindow(0, 0, 0, 760, 420);
    ASSERT_TRUE(screen.save(QString::fromUtf8(picture)));
    // Its Find/Replace dialog beside, in a second picture.
    qobject_cast<QListWidget*>(dialog.Controls().Find(1004))->setCurrentRow(1);
    AltWordFindReplaceDialog findReplace(model->MakeFindReplace(1));
    ASSERT_TRUE(findReplace.Create());
    findReplace.Window()->move(170, 90);
    // Hidden because the second dialog stands at the same place.
    dialog.Window()->hide();
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
    QString second = QString::fromUtf8(picture);
    // Turns "dialog.png" into "dialog-find.png". The path must contain ".png", or the second
    // picture would overwrite the first.
    second.replace(QStringLiteral(".png"), QStringLiteral("-find.png"));
    ASSERT_TRUE(QApplication::primaryScreen()->grabWindow(0, 0, 0, 760, 420).save(second));
    // The language is shared state, so it is set back for whatever runs next.
    UILanguageState::SetLanguage(0);
}

}  // namespace
