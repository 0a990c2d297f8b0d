/*
 * Runs the interlinear view inside a real TranslatorAssistantView and checks which sentence pairs
 * it shows. Show fills the document's sentence database, creates the view through a factory and
 * keeps a pointer to it in `lines`. The tests then send keys, selections or database edits and
 * read the result back from the embedded texts. Refused typing lands in `errors` instead of an
 * alert.
 */
#include "translation-editor/ui/interlinear_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <sstream>

#include "framework/ui/desktop_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

class InterlinearView : public document_test::DocumentTest {
  protected:
    void Show(std::size_t sentences, int height, const SentenceSelection* at = nullptr) {
        std::vector<std::pair<std::u16string, std::u16string>> pairs;
        // The letter wraps after 26 sentences: number 0 is "Source A." and number 26 is "Source
        // A." again, so a text identifies its sentence only in shorter documents.
        for (std::size_t i = 0; i < sentences; ++i)
            pairs.push_back({u"Source " + std::u16string(1, u'A' + i % 26) + u".",
                             u"Translation " + std::u16string(1, u'a' + i % 26) + u"."});
        FillDatabase(Doc().Sentences(), pairs);
        view.emplace(Doc(), 31004);
        view->resize(400, height);
        // The factory ignores the kind it is asked for and has to be in place before
        // CreateDocView, which makes the view.
        view->makeView = [](int) { return std::make_unique<TADocView_Interlinear>(); };
        ASSERT_TRUE(view->CreateDocView(at));
        lines = dynamic_cast<TADocView_Interlinear*>(view->CurrentView());
        ASSERT_NE(lines, nullptr);
        lines->showError = [this](const std::u16string& text) { errors.push_back(text); };
    }
    void TearDown() override {
        // The view was built on Doc(), so it goes before the base class tears the document down;
        // `lines` points into it and is dead from here on.
        view.reset();
        document_test::DocumentTest::TearDown();
    }
    std::optional<TranslatorAssistantView> view;
    TADocView_Interlinear* lines = nullptr;
    std::vector<std::u16string> errors;
};

TEST_F(InterlinearView, AWindowTooLowStillShowsOnePair) {
    Show(5, 10);
    EXPECT_EQ(lines->PairsShown(), 1u);
    // One pair is two edit views, the source and its translation.
    EXPECT_EQ(lines->EditViews().size(), 2u);
}

TEST_F(InterlinearView, ScrollingStaysInsideTheDocumentAndKeepsTheSide) {
    Show(30, 300);
    const std::size_t pairs = lines->PairsShown();
    ASSERT_GT(pairs, 1u);
    ASSERT_LT(pairs, 30u);
    // The translation of the first pair is current.
    lines->EditViews()[1]->Text().setFocus();
    // setFocus brings no FocusIn while the window is not active, so the event is sent by hand to
    // make this side current.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&lines->EditViews()[1]->Text(), &focus);
    // With 4 pairs showing, End stops at 26, Page Down stays there, Home returns to 0 and Page
    // Down goes to 4. The last step needs a window of at most 15 pairs, or the end of the document
    // would cut the page short.
    const struct {
        int key;
        std::size_t first;
    } steps[] = {{Qt::Key_Down, 1},
                 {Qt::Key_Up, 0},
                 {Qt::Key_Up, 0},
                 {Qt::Key_End, 30 - pairs},
                 {Qt::Key_PageDown, 30 - pairs},
                 {Qt::Key_Home, 0},
                 {Qt::Key_PageDown, pairs}};
    for (const auto& step : steps) {
        lines->OnKey(step.key);
        EXPECT_EQ(lines->FirstShown(), step.first) << step.key;
        ASSERT_NE(lines->CurrentEditView(), nullptr);
        EXPECT_FALSE(lines->CurrentEditView()->IsSource());
    }
    lines->OnKey(Qt::Key_End);
    EXPECT_EQ(lines->EditViews().back()->Sentence(), 29u);
}

TEST_F(InterlinearView, StartsAtTheSelectedSentenceAndReportsOffsetsPastLeadingBlanks) {
    const SentenceSelection at{1, 3, 0, 0, 1};
    Show(10, 300, &at);
    EXPECT_EQ(lines->FirstShown(), 3u);
    // Offsets count the two leading blanks, so 2 to 8 covers the six letters of "Blanks".
    Doc().Sentences().GetSentence(4).SetSourceText(u"  Blanks first.");
    lines->SelectSourceRange(4, 2, 8, true);
    EXPECT_EQ(lines->GetSelection(), (SentenceSelection{0, 4, 2, 8, 1}));
    EXPECT_EQ(lines->GetSelectedText(0, false), u"Blanks");
    EXPECT_EQ(lines->GetSelectedText(1, false), u"");
    // A translation range is not selected here.
    lines->SelectTranslationRange(5, 1, 3, true);
    EXPECT_EQ(lines->GetSelection(), (SentenceSelection{0, 4, 2, 8, 1}));
}

TEST_F(InterlinearView, MergesAndSplitsAboveTheWindowKeepTheSameSentencesOnScreen) {
    const SentenceSelection at{0, 10, 0, 0, 1};
    Show(20, 200, &at);
    const std::u16string shown = Doc().Sentences().GetSentence(10).GetSourceText();
    auto firstText = [&] { return lines->EditViews().front()->Text().TextStore().GetText(); };
    EXPECT_EQ(firstText(), shown);
    // Joining sentence 2 to its successor moves later sentences down by one: old number 10 is now
    // 9, and the view has to follow it to keep the same text on top.
    Doc().Sentences().RemoveSentenceEnd(2);
    EXPECT_EQ(firstText(), shown);
    EXPECT_EQ(lines->FirstShown(), 9u);
    // Three characters into sentence 1 is still above the window, so this split moves the shown
    // sentence back up to number 10.
    const std::size_t split = Doc().Sentences().GetSentence(1).GetSourceStart() + 3;
    Doc().Sentences().InsertSentenceEnd(split,
                                        Doc().Sentences().GetSentence(1).GetTranslationStart() + 3);
    EXPECT_EQ(firstText(), shown);
}

TEST_F(InterlinearView, TypingIsRefusedWithTheAlertAndChangesNothing) {
    Show(3, 300);
    const std::u16string before = Doc().Sentences().SourceStore().GetText();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&lines->EditViews()[0]->Text(), &key);
    EXPECT_EQ(errors, std::vector<std::u16string>{u"Editing not supported in interlinear view."});
    EXPECT_EQ(Doc().Sentences().SourceStore().GetText(), before);
    EXPECT_EQ(lines->EditViews()[0]->Text().TextStore().GetText(), u"Source A.");
}

TEST_F(InterlinearView, WriteTextIsSourceTranslationAndABlankLine) {
    // The expected output drops the leading blanks and the final newline, turns the inner newline
    // into a space and keeps the tab.
    FillDatabase(Doc().Sentences(), {{u"  A\nb\n", u"x\ty"}, {u"日本語。", u"Japanese."}});
    view.emplace(Doc(), 31004);
    ASSERT_TRUE(view->CreateDocView(nullptr));
    std::ostringstream out;
    view->CurrentView()->WriteText(out, 65001);
    EXPECT_EQ(out.str(), "A b\nx\ty\n\n日本語。\nJapanese.\n\n");
}

TEST_F(InterlinearView, ASentenceChangedOnScreenIsReloaded) {
    Show(3, 300);
    Doc().Sentences().GetSentence(1).SetTranslation(u"New text.", {});
    // Views run source, translation, source, and so on: the translation of sentence 1 is at 2 * 1
    // + 1 = 3.
    EXPECT_EQ(lines->EditViews()[3]->Text().TextStore().GetText(), u"New text.");
}

}  // namespace
