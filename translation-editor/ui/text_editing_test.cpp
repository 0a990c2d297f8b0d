/*
 * Drives the styled text view through typed characters, menu commands, mouse events and pasted
 * packages, and checks the resulting text, selection and clipboard. The fixture holds one text
 * store and one undo handler, which a view is built on, so what the view types can be read from
 * the store. The smart cut and paste tables build a fresh pair per row, and the last two tests use
 * the source store and undo of a sentence database, so that edits also meet its questions and
 * locks. A question opens inside the call that raises it, so its answer has to be arranged
 * beforehand.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/editor_questions.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

class TextEditing : public desktop_test::DesktopTest {
  protected:
    // Both outlive the views, which are locals of the test bodies and work on them directly: text
    // put into the store is seen through the view.
    Led::ChunkedArrayTextStore store;
    Led::MultiLevelUndoCommandHandler undo{10, 100};
};

// Reads the whole store behind the view, so two views on one store give the same text.
std::u16string Text(const TAStyledWordWrappedInteractor& view) {
    return view.TextStore().GetText();
}

// Answers the next question with the button, noting the typed characters that arrive meanwhile.
void AnswerQuestion(int button, std::function<void()> whileOpen) {
    // Button and callback are captured by value, because this function has returned by the time
    // the question opens.
    ui::test::AnswerNextModal([button, whileOpen](QWidget* modal) {
        whileOpen();
        // A check box is a QAbstractButton too and would be found here, so it is passed over even
        // if its ID matches.
        for (auto* candidate : modal->findChildren<QAbstractButton*>())
            if (ui::ControlId(candidate) == button && !qobject_cast<QCheckBox*>(candidate)) {
                candidate->click();
                return;
            }
    });
}

// The event is delivered before sendEvent returns, so the selection can be checked right after the
// call.
void Press(QWidget* target, Qt::MouseButton button, QPoint at, QEvent::Type type) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

TEST_F(TextEditing, TypedCharactersReturnTabEscapeAndReadOnly) {
    TAStyledWordWrappedInteractor view(store, undo);
    int tabs = 0;
    // Counts the tab key instead of handling it. It shares the store with the first view, so a tab
    // character that got inserted would show up in the text compared below.
    struct TabCounting : TAStyledWordWrappedInteractor {
        using TAStyledWordWrappedInteractor::TAStyledWordWrappedInteractor;
        int* count = nullptr;
        void OnTabKey() override { ++*count; }
    } tabbing(store, undo);
    tabbing.count = &tabs;
    // Four characters go in and three arrive: Escape (0x1B) leaves nothing in the text.
    for (char16_t c : std::u16string(u"ab\r\x1B"))  // Return is typed as a line feed
        view.OnTypedChar(c);
    tabbing.OnTypedChar(u'\t');
    EXPECT_EQ(Text(view), u"ab\n");
    EXPECT_EQ(tabs, 1);
    // Each flag is cleared before the next is tried, so 'x' is refused for read-only alone and 'y'
    // for the captured mouse alone. One comparison afterwards covers both.
    view.readOnly = true;
    view.OnTypedChar(u'x');
    view.readOnly = false;
    view.mouseCaptured = true;
    view.OnTypedChar(u'y');  // refused with a beep
    view.mouseCaptured = false;
    EXPECT_EQ(Text(view), u"ab\n");
    EXPECT_GT(TAStyledWordWrappedInteractor::LastTypingTickCount(), 0u);
    // Both views of this test are still alive, and views destroyed by earlier tests must no longer
    // be listed.
    EXPECT_EQ(TAStyledWordWrappedInteractor::LiveViews().size(), 2u);
}

TEST_F(TextEditing, UndoMenuTextsAndCommands) {
    TAStyledWordWrappedInteractor view(store, undo);
    view.OnTypedChar(u'a');
    view.OnTypedChar(u'b');
    EXPECT_EQ(view.CommandText(edit_command::kUndo), "&Undo Typing\tCtrl+Z");
    // Typing leaves only a caret, and Cut needs a selection; Select All supplies it.
    EXPECT_FALSE(view.IsCommandEnabled(edit_command::kCut));
    view.OnCommand(edit_command::kSelectAll);
    EXPECT_TRUE(view.IsCommandEnabled(edit_command::kCut));
    view.OnCommand(edit_command::kCut);
    EXPECT_EQ(Text(view), u"");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    // The cut is one step of its own, apart from the typing, so a single Undo restores both
    // letters. Redo is then named after the step just undone.
    view.OnCommand(edit_command::kUndo);
    EXPECT_EQ(Text(view), u"ab");
    EXPECT_EQ(view.CommandText(edit_command::kRedo), "Re&do Cut\tCtrl+R");
    // UndoRedoMenuText reads the global interface language. Its second argument chooses redo over
    // undo, and an empty command name gives the bare menu word.
    UILanguageState::SetLanguage(kUILanguageJapanese);
    EXPECT_EQ(UndoRedoMenuText(u"", false), "元に戻す(&U)\tCtrl+Z");
    EXPECT_EQ(UndoRedoMenuText(u"入力", true), "入力を繰り返す(&D)\tCtrl+R");
    // Spanish has no texts of its own here and gets the English ones.
    UILanguageState::SetLanguage(kUILanguageSpanish);
    EXPECT_EQ(UndoRedoMenuText(u"Typing", false), "&Undo Typing\tCtrl+Z");
}

TEST_F(TextEditing, SmartCutTakesABlankAlongAndSmartPastePutsOneIn) {
    // The selection is half-open: 4 to 7 in "the big cat" is "big".
    struct Cut {
        const char16_t* text;
        std::size_t from, to;
        const char16_t* left;
    };
    // Removing just "big" from "the big cat" would leave two blanks in a row, so one goes along.
    // At the end of "the cat" no blank follows, so the one before is taken.
    const Cut cuts[] = {
        {u"the big cat", 4, 7, u"the cat"},  // the blank after goes
        {u"big cat", 0, 3, u"cat"},
        {u"the cat.", 4, 7, u"the."},  // punctuation follows: the blank before goes
        {u"the cat", 4, 7, u"the"},
        {u"the bigger cat", 4, 7, u"the ger cat"},  // part of a word: nothing more
        {u"the big  cat", 4, 8, u"the  cat"},       // a blank in the selection: as selected
        {u"猫が寝る", 0, 1, u"が寝る"},
    };
    // A new store and undo handler per row keep text and undo steps from reaching the next row.
    for (const Cut& cut : cuts) {
        Led::ChunkedArrayTextStore text;
        text.Replace(0, 0, cut.text);
        Led::MultiLevelUndoCommandHandler handler{10, 100};
        TAStyledWordWrappedInteractor view(text, handler);
        view.SetSelection(cut.from, cut.to);
        // Read before the cut removes it. The clipboard must hold exactly this, "big" and not "big
        // ", although the text loses a blank more.
        const std::u16string selected = text.GetText(cut.from, cut.to);
        view.OnCommand(edit_command::kCut);
        EXPECT_EQ(Text(view), cut.left) << QString::fromStdU16String(cut.text).toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), selected);
        // Undo gives back the blank too.
        view.OnCommand(edit_command::kUndo);
        EXPECT_EQ(Text(view), cut.text);
    }
    struct Paste {
        const char16_t* text;
        std::size_t at;
        const char16_t* inserted;
        const char16_t* result;
    };
    // Position 3 is just after "the" and needs a blank before "big"; position 4 is just before
    // "cat" and needs one after it. A full stop gets none, and neither does Japanese text. A blank
    // that comes with the pasted text is kept.
    const Paste pastes[] = {
        {u"the cat", 3, u"big", u"the big cat"},   {u"the cat", 4, u"big", u"the big cat"},
        {u"the cat", 7, u"s", u"the cat s"},       {u"the cat", 7, u".", u"the cat."},
        {u"the cat", 4, u" big", u"the  big cat"}, {u"猫が", 1, u"犬", u"猫犬が"},
    };
    for (const Paste& paste : pastes) {
        Led::ChunkedArrayTextStore text;
        text.Replace(0, 0, paste.text);
        Led::MultiLevelUndoCommandHandler handler{10, 100};
        TAStyledWordWrappedInteractor view(text, handler);
        // Equal ends make a caret, so the paste replaces nothing.
        view.SetSelection(paste.at, paste.at);
        QMimeData package;
        package.setText(QString::fromStdU16String(paste.inserted));
        EXPECT_TRUE(view.InternalizePackage(package));
        EXPECT_EQ(Text(view), paste.result) << QString::fromStdU16String(paste.text).toStdString();
    }
    // Off: exactly what was selected and pasted.
    TranslatorAssistantPrefFile().WriteDWORD("AllowSmartCutAndPaste", 0);
    store.Replace(0, 0, u"the big cat");
    TAStyledWordWrappedInteractor view(store, undo);
    // Comes after the preference is written, so that the view takes over the stored 0.
    LoadViewEditingPrefs(view);
    view.SetSelection(4, 7);
    view.OnCommand(edit_command::kCut);
    // The blanks on both sides of "big" stay.
    EXPECT_EQ(Text(view), u"the  cat");
    QMimeData package;
    package.setText("big");
    view.SetSelection(3, 3);
    view.InternalizePackage(package);
    EXPECT_EQ(Text(view), u"thebig  cat");
}

TEST_F(TextEditing, PasteTakesUnicodeFirstAndNeverFiles) {
    TAStyledWordWrappedInteractor view(store, undo);
    QMimeData both;
    // The length is given because the literal has a zero inside: 4 + 2 + 4 + 1 + 4 = 15
    // characters. Without it the string would end at "next".
    both.setText(QString::fromStdU16String(std::u16string(u"café\r\nnext\0rest", 15)));
    // Spelled without the accent, so the result tells which of the two flavors was used.
    both.setData(TAFlavorPackageInternalizer::kAnsiTextFlavor, "cafe");
    EXPECT_TRUE(view.InternalizePackage(both));
    EXPECT_EQ(Text(view), u"café\nnext");  // cut at the zero, CR LF made LF
    QMimeData ansi;
    ansi.setData(TAFlavorPackageInternalizer::kAnsiTextFlavor, "\x83\x65");  // テ in Shift-JIS
    EXPECT_TRUE(view.InternalizePackage(ansi));
    EXPECT_EQ(Text(view), u"café\nnextテ");
    QMimeData files;
    // The package offers its path as text as well. The file entry alone must make the view refuse
    // it and leave the text as it was.
    files.setUrls({QUrl::fromLocalFile("/tmp/report.tad")});
    files.setText("/tmp/report.tad");
    EXPECT_FALSE(view.InternalizePackage(files));
    EXPECT_EQ(Text(view), u"café\nnextテ");
}

TEST_F(TextEditing, DragNeedsThePreferenceAndRightClickMovesTheCaret) {
    TranslatorAssistantPrefFile().WriteDWORD("AllowDragAndDropOfText", 0);
    TAStyledWordWrappedInteractor view(store, undo);
    LoadViewEditingPrefs(view);
    EXPECT_FALSE(view.allowDragAndDropOfText);
    // Only the drag preference was written; smart cut and paste keeps its default of on.
    EXPECT_TRUE(view.smartCutAndPaste);
    view.resize(300, 100);
    view.show();
    // With everything selected, the point pressed below lies inside the selection.
    store.Replace(0, 0, u"one two three four five six seven");
    view.SetSelection(0, store.GetLength());
    // A press inside the selection starts a new selection, not a drag.
    Press(view.viewport(), Qt::LeftButton, QPoint(6, 8), QEvent::MouseButtonPress);
    Press(view.viewport(), Qt::LeftButton, QPoint(6, 8), QEvent::MouseButtonRelease);
    EXPECT_EQ(view.SelectionStart(), view.SelectionEnd());
    // The left click collapsed the selection, so it is set again for the right click.
    view.SetSelection(0, store.GetLength());
    Press(view.viewport(), Qt::RightButton, QPoint(6, 8), QEvent::MouseButtonPress);
    EXPECT_EQ(view.SelectionStart(), view.SelectionEnd());
    // The point is near the left edge, so the caret must land among the first characters and not
    // at the end of the old selection.
    EXPECT_LT(view.SelectionStart(), 3u);
}

TEST_F(TextEditing, TypingHeldDuringTheQuestionComesAfterYesAndIsDroppedOnNo) {
    EditorSentenceQuestions questions;
    SentenceDatabase db(&questions, nullptr);
    FillDatabase(db, {{u"One.", u"Ichi."}});
    // An edit to a sentence in this state raises the question.
    db.GetSentence(0).state = SentenceInfo::PostEdited | SentenceInfo::MachineTranslated;
    TAStyledWordWrappedInteractor view(db.SourceStore(), db.SourceUndo());
    // Cancel comes first because it leaves "One." unchanged for the OK round.
    for (int button : {IDCANCEL, IDOK}) {
        view.SetSelection(3, 3);
        AnswerQuestion(button, [&view] {
            for (char16_t c : std::u16string(u"xyz")) view.OnTypedChar(c);
            EXPECT_EQ(view.BufferedCount(), 3u);
        });
        // The question opens inside this call, and the three characters above are typed before it
        // returns.
        view.OnTypedChar(u'!');
        // Lets pending events run before the buffer and the text are checked.
        QApplication::processEvents();
        EXPECT_FALSE(view.IsBuffering());
        if (button == IDCANCEL) {
            EXPECT_EQ(db.GetSentence(0).GetSourceText(), u"One.");
            // Switching the question off was not stored by the refusal.
            db.GetSentence(0).state = SentenceInfo::PostEdited | SentenceInfo::MachineTranslated;
        } else {
            // The character that raised the question goes in first, at position 3, and the held
            // ones follow in the order typed.
            EXPECT_EQ(db.GetSentence(0).GetSourceText(), u"One!xyz.");
        }
    }
}

TEST_F(TextEditing, EditsAtALockedSentenceEdgeAreRepeatedInTheNewSentence) {
    SentenceDatabase db(nullptr, nullptr);
    FillDatabase(db, {{u"One.", u"Ichi."}, {u" Two.", u"Ni."}});
    db.GetSentence(1).SetLocked(true);
    TAStyledWordWrappedInteractor view(db.SourceStore(), db.SourceUndo());
    // This is also the end of "One.", so the typed character could belong to either side. It
    // becomes a sentence of its own between the two.
    const std::size_t start = db.GetSentence(1).GetSourceStart();
    view.SetSelection(start, start);
    view.OnTypedChar(u'X');
    EXPECT_EQ(SourceTexts(db), (std::vector<std::u16string>{u"One.", u"X", u" Two."}));
    // The new sentence moved the locked one from index 1 to 2.
    const std::size_t end = db.GetSentence(2).GetSourceEnd();
    view.SetSelection(end, end);
    view.OnTypedChar(u'Y');
    EXPECT_EQ(SourceTexts(db), (std::vector<std::u16string>{u"One.", u"X", u" Two.", u"Y"}));
    // An empty result means that no rule of the database is broken.
    EXPECT_EQ(CheckSentenceDatabaseInvariants(db), "");
}
