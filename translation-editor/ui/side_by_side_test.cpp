/*
 * Tests the two-pane view, the switching between presentations and the printing, on sentence pairs
 * written out in the tests. A test fills the database first and builds a view, layout or printing
 * object on it afterwards. It then drives that object with keys, clicks, commands or pages, and
 * reads the outcome back as offsets, rectangles, pixels or the text of a PDF. Offsets are mostly
 * absolute positions in the source or translation store, so tests add a sentence's start to the
 * position inside the sentence. The helpers for pixels, keys and clicks are shared by the tests of
 * the panes.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <tuple>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/win32/codepage.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/raw_text_printing.h"
#include "translation-editor/ui/raw_views.h"
#include "translation-editor/ui/sentence_pair_printing.h"
#include "translation-editor/ui/sentinal_eos_marker.h"
#include "translation-editor/ui/side_by_side_layout.h"
#include "translation-editor/ui/side_by_side_view.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

// Holds a view of kind 31003 on the fixture's document. Tests that go through `Show` get `side`
// set for them; the others build a layout or view of their own and use only the document.
class SideBySideView : public document_test::DocumentTest {
  protected:
    // The database is filled before the view is made, so the view starts out with all the pairs.
    // `width` is that of the whole view, which both panes have to share, so a smaller value makes
    // long sentences wrap into more rows.
    void Show(const std::vector<std::pair<std::u16string, std::u16string>>& pairs,
              int width = 600) {
        // Kind 31003 is the one the name table further down calls "SideBySide"; with another kind
        // the cast below would give null and the assertion would stop the helper.
        FillDatabase(Doc().Sentences(), pairs);
        view.emplace(Doc(), 31003);
        view->resize(width, 400);
        ASSERT_TRUE(view->CreateDocView(nullptr));
        side = dynamic_cast<TADocView_SideBySide*>(view->CurrentView());
        ASSERT_NE(side, nullptr);
    }
    // The view is built on the fixture's document and watches its sentence database, so it is
    // destroyed before the base class takes down what it set up.
    void TearDown() override {
        view.reset();
        document_test::DocumentTest::TearDown();
    }
    // For every sentence the first rows of both sides have the same y.
    void ExpectAligned() {
        // Reads the layout that the view keeps itself and never asks it to rebuild. A call after
        // an edit therefore also checks that the view brought its rows up to date on its own.
        const SideBySideLayout& layout = side->Layout();
        const SentenceDatabase& db = Doc().Sentences();
        for (std::size_t i = 0; i < db.GetSentenceCount(); ++i) {
            const int sourceY = layout.CaretRect(true, db.GetSentence(i).GetSourceStart()).top();
            const int targetY =
                layout.CaretRect(false, db.GetSentence(i).GetTranslationStart()).top();
            EXPECT_EQ(sourceY, targetY) << "sentence " << i;
            // The rows of a side plus the space after them make up the sentence's band. If the
            // bands differed between the sides, the next sentence would start at two heights, so
            // the sums must agree for the last sentence too, which has no follower to show it.
            EXPECT_EQ(layout.OwnHeight(true, i) + layout.SpaceAfter(true, i),
                      layout.OwnHeight(false, i) + layout.SpaceAfter(false, i));
        }
    }
    // An optional, so that a test can destroy the view and build another one on the same document,
    // as the test of the attach records does once per case.
    std::optional<TranslatorAssistantView> view;
    // Borrowed from `view`, which owns the presentation. The pointer is stale once `view` is reset
    // and has to be fetched again from the next view.
    TADocView_SideBySide* side = nullptr;
};

// Gives five characters per word and four for the end: `Long(40)` is 40 * 5 + 4 = 204 characters,
// `Long(3000)` is 15004. The blanks matter, as they are where the layout can break the rows.
std::u16string Long(std::size_t words) {
    std::u16string text;
    for (std::size_t i = 0; i < words; ++i) text += u"word ";
    return text + u"end.";
}

TEST_F(SideBySideView, PairsStartAtTheSameHeightAlsoPastAVeryTallSentence) {
    Show({{u"短い文。", u"Short."},
          {Long(3000), u"One row."},
          {u"Next.", Long(40)},
          {u"Last.", u"Last."}},
         300);
    const SideBySideLayout& layout = side->Layout();
    // Makes sure the sentence really is very tall before the sums below are compared; otherwise
    // the test would pass without trying the case it is named for.
    EXPECT_GT(layout.OwnHeight(true, 1), 3000);
    // The short side carries the difference plus the separator's space.
    EXPECT_EQ(layout.SpaceAfter(false, 1),
              layout.OwnHeight(true, 1) - layout.OwnHeight(false, 1) + 12);
    // The taller side has no difference to make up, so what remains is `kSentenceSpace` alone,
    // which is 12.
    EXPECT_EQ(layout.SpaceAfter(true, 1), 12);
    ExpectAligned();

    // Typing in the tall sentence keeps every pair aligned.
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    // Offset 5 is just after the first "word ", so the typed text begins there and is found again
    // at position 5 of the sentence. The selection is set once, before the loop; the caret has to
    // move on with every character for "more" to come out in order.
    const std::size_t at = Doc().Sentences().GetSentence(1).GetSourceStart() + 5;
    pane.SetSelection(at, at);
    for (char16_t c : std::u16string(u"more words here ")) pane.OnTypedChar(c);
    EXPECT_EQ(Doc().Sentences().GetSentence(1).GetSourceText().substr(5, 4), u"more");
    ExpectAligned();
    // A line feed inside a sentence: still aligned.
    pane.OnTypedChar(u'\r');
    ExpectAligned();
}

// Pins down how a pair of offsets turns into a record of whole or partial sentences, above all
// where an end of the selection falls into blanks that the pane does not show.
TEST_F(SideBySideView, SelectionRecordsOfThePanes) {
    Show({{u"Zero.", u"Null."},
          {u"One.", u"Eins."},
          {u"Two.", u"Zwei."},
          {u"  Three.", u"Drei."},
          {u"  Four.", u"Vier."}});
    const SentenceDatabase& db = Doc().Sentences();
    auto start = [&](std::size_t i) { return db.GetSentence(i).GetSourceStart(); };
    // A record reads: side (0 for the source), first sentence, start and end inside that sentence,
    // number of sentences. A selection within one sentence keeps its offsets, as 1 to 3 in the
    // first case. One over several sentences has -1 for both and is described by the first
    // sentence and the count alone.
    const struct {
        std::size_t from, to;
        SentenceSelection expected;
    } cases[] = {
        {start(1) + 1, start(1) + 3, {0, 1, 1, 3, 1}},
        // Into the leading blanks of sentence 4: sentences 2 and 3.
        {start(2) + 2, start(4) + 1, {0, 2, -1, -1, 2}},
        // Into the leading blanks of sentence 3: 2 and 3 as well.
        {start(2) + 2, start(3) + 1, {0, 2, -1, -1, 2}},
        {start(0) + 1, start(4) + 4, {0, 0, -1, -1, 5}},
    };
    for (const auto& c : cases) {
        side->SourcePane()->SetSelection(c.from, c.to);
        EXPECT_EQ(side->SourcePane()->GetSelection(), c.expected) << c.from << "-" << c.to;
    }
}

TEST_F(SideBySideView, WriteTextIsOneLinePerPair) {
    // The output uses a tab between the two sides and a line feed after each pair, so neither may
    // survive inside a sentence: the inner tab and line feed become blanks. Blanks at the start
    // and the line feed at the end go altogether, which leaves "A b c". An empty pair still writes
    // its line, so line numbers keep matching pair numbers.
    Show({{u"  A\tb\nc\n", u"x"}, {u"日本語。", u"Japanese."}, {u"", u""}});
    std::ostringstream out;
    side->WriteText(out, 65001);
    EXPECT_EQ(out.str(), "A b c\tx\n日本語。\tJapanese.\n\t\n");
}

TEST_F(SideBySideView, CorrespondingWordIsHighlightedInBothPanesAndOffWithThePreference) {
    Show({{u"赤い花。", u"A red flower."}});
    SharedWordEntry entry;
    // The ranges are start and length within the sentence, not start and end: {2, 3} in "A red
    // flower." is "red", at offsets 2 to 5. The source range {0, 2} covers the first two
    // characters.
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    Doc().Sentences().GetSentence(0).SetSharedWordEntries({entry});
    side->SourcePane()->setFocus();
    // A caret without a selection is enough. Offset 1 lies inside the source word 0 to 2, and the
    // markers of both panes follow from it.
    side->SourcePane()->SetSelection(1, 1);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetStart(), 2u);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetEnd(), 5u);
    EXPECT_EQ(side->SourcePane()->WordMarker().GetEnd(), 2u);
    // The other pane's selection stays where it was.
    EXPECT_EQ(side->TranslationPane()->SelectionEnd(), 0u);

    // Writing the preference does not reach the view by itself in this test; `PrefsChanged` tells
    // it to look again. A marker of length zero is the state without a highlight.
    TranslatorAssistantPrefFile().WriteDWORD("ShowCoorespondingWords", 0);
    side->PrefsChanged();
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetLength(), 0u);
}

TEST_F(SideBySideView, MergesAndSplitsRebuildTheRows) {
    Show({{u"One.", u"Eins."}, {u"Two.", u"Zwei."}, {u"Three.", u"Drei."}});
    // The test calls nothing on the layout. The count can go from 3 to 2 and back to 3 only if the
    // view follows the changes of the database, and rows left over from before the merge would
    // show up as a wrong count or as sides out of line.
    Doc().Sentences().RemoveSentenceEnd(0);
    EXPECT_EQ(side->Layout().SentenceCount(), 2u);
    ExpectAligned();
    Doc().Sentences().InsertSentenceEnd(2, 2);
    EXPECT_EQ(side->Layout().SentenceCount(), 3u);
    ExpectAligned();
}

// Pixels of a pane's text as drawn now.
QImage Picture(TADocView_SideBySide::TEView& pane) {
    // The picture has the size of the viewport and shows the text at the present scroll position.
    // Layout rectangles can be used on it directly only while the view is not scrolled.
    QImage image(pane.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    pane.viewport()->render(&image);
    return image;
}

// Counts the pixels of `area` that pass `is`. The area is cut to the picture first, so a rectangle
// that sticks out does not ask for pixels beyond the edge, and one wholly outside counts 0.
// `QRect::bottom()` and `right()` are the last row and column inside the rectangle, hence the
// `<=`: a height of 11 from y 0 runs from 0 to 10.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& is) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (is(image.pixelColor(x, y))) ++count;
    return count;
}

// Takes pure blue alone, which suits straight lines drawn in full color. Smoothed edges of letters
// are mixed with the background and would be missed.
bool IsBracketBlue(QColor c) { return c.red() == 0 && c.green() == 0 && c.blue() == 255; }
// Wide enough for the smoothed edges of blue type: (100, 100, 255) passes here but not in
// `IsBracketBlue`. White fails on red and green, black fails on blue, so ordinary text on a white
// page counts 0.
bool IsBluish(QColor c) { return c.blue() > 150 && c.red() < 110 && c.green() < 110; }

// Gives the expected value the same type as a pair of two selection offsets, so plain numbers can
// be compared with it inside the test macros.
std::pair<std::size_t, std::size_t> Range(std::size_t from, std::size_t to) { return {from, to}; }

// `sendEvent` handles the key before it returns, so the selection can be checked on the next line
// without running the event loop.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Takes a point in viewport coordinates; positions from the layout must have the scroll offset
// subtracted first. The release follows at the same point without a move between, so it is a click
// and not a drag. Its set of held buttons is empty because that set describes the state after the
// button went up.
void Click(TADocView_SideBySide::TEView& pane, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, pane.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pane.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &release);
}

TEST_F(SideBySideView, POSSettingsOfTheCaretSentenceAreDrawnAsBracketsWithLabels) {
    Show({{u"One two three four.", u"Eins zwei drei vier."}, {u"Five six.", u"Fuenf sechs."}});
    SentenceDatabase& db = Doc().Sentences();
    // "One two" a noun phrase, "two" inside it a noun.
    db.GetSentence(0).SetPOSSettings({{0, 7, u"Noun Phrase"}, {4, 3, u"Noun"}});
    // `OnShowPOSSettings` switches the setting over rather than on: the same call hides the marks
    // at the end of this test. Hence the question first, as a second call would turn them off.
    if (!Doc().GetShowPOSSettings()) Doc().OnShowPOSSettings();
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    const SideBySideLayout& layout = side->Layout();
    // The height and the caret of the row without marks, taken as values before the caret asks for
    // marks. Later checks compare the taller row with them, and the row must come back to this
    // height once the marks go.
    const int plain = layout.OwnHeight(true, 0);
    const QRect wordBefore = layout.CaretRect(true, 0);
    const std::size_t second = db.GetSentence(1).GetSourceStart();

    // The second sentence has no settings, so a caret in it gives no marks at all, not an empty
    // set.
    pane.SetSelection(second + 1, second + 1);
    ASSERT_FALSE(layout.GetPOSMarks());
    EXPECT_EQ(CountPixels(Picture(pane), pane.viewport()->rect(), IsBluish), 0);

    // Offset 9 is in "three", a word without a setting. The marks belong to the whole sentence the
    // caret is in and do not depend on the word under it.
    pane.SetSelection(9, 9);
    ASSERT_TRUE(layout.GetPOSMarks());
    EXPECT_EQ(layout.GetPOSMarks()->segments.size(), 2u);
    // The row grows by the two bracket levels; the pair stays aligned.
    EXPECT_EQ(layout.OwnHeight(true, 0), plain + 2 * SideBySideLayout::kBracketSpace);
    ExpectAligned();
    // "(np)" stands before "One", "(n)" before "two": the words move right.
    const QRect one = layout.CaretRect(true, 0);
    // The caret at offset 0 stands after the label, directly before "One", so the room of "(np)"
    // shows as a move to the right. The top stays the same because the extra height goes below the
    // text.
    EXPECT_GT(one.left(), wordBefore.left() + 8);
    EXPECT_EQ(one.top(), wordBefore.top());
    // A click on a label is a click before its word.
    EXPECT_EQ(layout.OffsetAt(true, QPoint(1, one.center().y())), 0u);
    // Three pixels left of the caret before "two" is still on its label "(n)". The label has no
    // offsets of its own in the store, so the point resolves to offset 4, where the label is
    // inserted.
    EXPECT_EQ(layout.OffsetAt(true, layout.CaretRect(true, 4).center() - QPoint(3, 0)), 4u);

    const QImage picture = Picture(pane);
    // Two levels of five pixels each lie under the text row. Offsets 4 and 7 are the left and
    // right edge of "two", and 8 is where "three" begins.
    const int rowBottom = one.bottom() + 2 * SideBySideLayout::kBracketSpace;
    const int twoLeft = layout.CaretRect(true, 4).left();
    const int twoRight = layout.CaretRect(true, 7).left();
    const int threeLeft = layout.CaretRect(true, 8).left();
    // Labels in blue type left of their words, on the text's row.
    EXPECT_GT(CountPixels(picture, QRect(0, one.top(), one.left() - 1, one.height()), IsBluish),
              10);
    // Under "two" two bracket lines (the noun phrase's and the noun's); under "three" none.
    const QRect underTwo(twoLeft + 1, one.bottom() + 1, twoRight - twoLeft - 2,
                         rowBottom - one.bottom());
    // The strip is a pixel or more narrower than the word at either side, which keeps the upright
    // ends of the brackets out of it. A pixel row counts when it is blue over its full width, so a
    // stray mark cannot pass for a line.
    int lines = 0;
    for (int y = underTwo.top(); y <= underTwo.bottom(); ++y)
        if (CountPixels(picture, QRect(underTwo.left(), y, underTwo.width(), 1), IsBracketBlue) ==
            underTwo.width())
            ++lines;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(CountPixels(picture, QRect(threeLeft + 2, one.bottom() + 1, 20, 10), IsBracketBlue),
              0);
    // The noun phrase's bracket closes after "two" with a tick down from the baseline.
    EXPECT_GT(CountPixels(picture, QRect(twoRight, one.top() + one.height() / 2, 3, one.height()),
                          IsBracketBlue),
              4);

    // Over two sentences, or with the settings hidden, no marks.
    pane.SetSelection(2, second + 2);
    EXPECT_FALSE(layout.GetPOSMarks());
    EXPECT_EQ(layout.OwnHeight(true, 0), plain);
    pane.SetSelection(9, 9);
    EXPECT_TRUE(layout.GetPOSMarks());
    // Switches the setting off while the caret stays where it is; `PrefsChanged` then makes the
    // pane drop the marks it still has.
    Doc().OnShowPOSSettings();
    side->PrefsChanged();
    EXPECT_FALSE(layout.GetPOSMarks());
    EXPECT_EQ(CountPixels(Picture(pane), pane.viewport()->rect(), IsBluish), 0);
}

TEST_F(SideBySideView, POSLabelsAreThoseOfTheInterfaceLanguage) {
    const struct {
        std::u16string_view name, english, japanese;
    } labels[] = {
        {u"Noun", u"(n)", u"(名)"},
        {u"Verb", u"(v)", u"(動)"},
        {u"Group", u"(group)", u"(ｸﾞﾙｰﾌﾟ)"},
        {u"Adjective", u"(adj)", u"(形)"},
        {u"Adverb", u"(adv)", u"(副)"},
        {u"Conjunction", u"(conj)", u"(接)"},
        {u"Noun Phrase", u"(np)", u"(名句)"},
        {u"Verb Phrase", u"(vp)", u"(動句)"},
        {u"Adjective Phrase", u"(adjp)", u"(形句)"},
        {u"Adverb Phrase", u"(advp)", u"(副句)"},
        {u"Auxiliary", u"(aux)", u"(助)"},
        {u"Untranslated", u"(untranslated)", u"(原語)"},
        {u"Prepositional Phrase", u"(pp)", u"(前句)"},
        // A name the table does not know, in either language.
        {u"Pronoun", u"(Pronoun)", u"(Pronoun)"},
    };
    // One character per setting.
    std::u16string text;
    // Every label gets a character to itself: the start is the text's length before the character
    // is added, the length is 1. "Noun" is at 0, "Verb" at 1, up to "Pronoun" at 13. Without
    // overlaps there is one segment per label, in the order of the table, which the index `i`
    // below relies on.
    std::vector<POSSettingEntry> settings;
    for (const auto& label : labels) {
        settings.push_back({static_cast<std::int32_t>(text.size()), 1, std::u16string(label.name)});
        text += u'字';
    }
    Show({{text + u"。", u"Characters."}});
    SentenceDatabase& db = Doc().Sentences();
    db.GetSentence(0).SetPOSSettings(settings);
    if (!Doc().GetShowPOSSettings()) Doc().OnShowPOSSettings();
    // The interface language is shared by the whole program. The destructor sets it back to
    // English also when an assertion leaves the test early, so that later tests do not see
    // Japanese labels.
    struct EnglishAgain {
        ~EnglishAgain() { UILanguageState::SetLanguage(kUILanguageEnglish); }
    } english;
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language == kUILanguageJapanese ? "Japanese" : "English");
        // The label text is stored in the marks when they are made, so the language has to be set
        // before `PrefsChanged` makes them again.
        UILanguageState::SetLanguage(language);
        side->SourcePane()->SetSelection(1, 1);
        side->PrefsChanged();
        const SideBySideLayout& layout = side->Layout();
        ASSERT_TRUE(layout.GetPOSMarks());
        const std::vector<POSSegment>& segments = layout.GetPOSMarks()->segments;
        // An assertion and not an expectation: the loop below uses the segment's index in
        // `labels`, so the two must have the same length.
        ASSERT_EQ(segments.size(), std::size(labels));
        for (std::size_t i = 0; i < segments.size(); ++i) {
            ASSERT_EQ(segments[i].records.size(), 1u);
            // The record holds its label as bytes, while the table has UTF-16; the bytes are
            // converted for the comparison.
            EXPECT_EQ(AnsiToWide(segments[i].records[0].label),
                      language == kUILanguageJapanese ? labels[i].japanese : labels[i].english)
                << i;
        }
        // Each label takes room before its character.
        const int width = layout.CaretRect(true, 1).left() - layout.CaretRect(true, 0).left();
        // Both carets stand after the label in front of their character. The distance between them
        // is therefore character 0 plus the label of character 1, which must be more than a
        // character alone takes.
        EXPECT_GT(width, QFontMetrics(side->SourcePane()->font()).horizontalAdvance(u'字'));
    }
}

TEST_F(SideBySideView, LeadingWhiteSpaceIsHiddenAndTheCaretNeverRestsInIt) {
    Show({{u"One.", u"Eins."}, {u"\n\n  Two.", u"Zwei."}, {u"Three.", u"  Drei."}});
    const SentenceDatabase& db = Doc().Sentences();
    // These look the offsets up at every call. The start still counts the hidden blanks: sentence
    // 1 of the source begins at `s(1)`, its first visible character is at `s(1) + 4`, after two
    // line feeds and two blanks.
    auto s = [&](std::size_t i) { return db.GetSentence(i).GetSourceStart(); };
    auto sEnd = [&](std::size_t i) { return db.GetSentence(i).GetSourceEnd(); };
    auto t = [&](std::size_t i) { return db.GetSentence(i).GetTranslationStart(); };
    auto tEnd = [&](std::size_t i) { return db.GetSentence(i).GetTranslationEnd(); };
    const SideBySideLayout& layout = side->Layout();
    // The first visible character is at the top left of its sentence.
    for (const auto& [source, at, sentence] :
         {std::tuple{true, s(1) + 4, 1u}, {false, t(2) + 2, 2u}, {true, s(2), 2u}}) {
        const QRect caret = layout.CaretRect(source, at);
        EXPECT_EQ(caret.left(), 0) << at;
        EXPECT_EQ(caret.top(), layout.SentenceTop(sentence)) << at;
    }
    ExpectAligned();

    TADocView_SideBySide::TEView& source = *side->SourcePane();
    TADocView_SideBySide::TEView& translation = *side->TranslationPane();
    // One key press must carry the caret over the separator and all hidden blanks. With "One." at
    // 0 to 4 and its separator at 4, `s(1)` is 5, so Right goes from 4 straight to 9, and Left
    // goes from 9 back to 4. Home stops at the first visible character, and Right at the end of
    // the last sentence stays put.
    const struct {
        TADocView_SideBySide::TEView* pane;
        std::size_t from;
        int key;
        std::size_t expected;
    } moves[] = {
        {&source, sEnd(0), Qt::Key_Right, s(1) + 4},
        {&source, s(1) + 4, Qt::Key_Left, sEnd(0)},
        {&source, s(1) + 5, Qt::Key_Left, s(1) + 4},
        {&source, sEnd(2), Qt::Key_Right, sEnd(2)},
        {&source, sEnd(1), Qt::Key_Right, s(2)},
        {&source, s(2), Qt::Key_Left, sEnd(1)},
        {&source, s(1) + 6, Qt::Key_Home, s(1) + 4},
        {&source, s(0) + 1, Qt::Key_End, sEnd(0)},
        // Only the translation of the last pair has hidden blanks.
        {&translation, tEnd(1), Qt::Key_Right, t(2) + 2},
        {&translation, t(2) + 2, Qt::Key_Left, tEnd(1)},
        {&translation, t(1), Qt::Key_Left, tEnd(0)},
    };
    // The caret is placed afresh for every row, without extending, so no case depends on the one
    // before. Start and end are both checked, since a plain key must leave no selection behind.
    for (const auto& m : moves) {
        m.pane->MoveCaretTo(m.from, false);
        Press(*m.pane, m.key);
        EXPECT_EQ(m.pane->SelectionStart(), m.expected) << m.from << " key " << m.key;
        EXPECT_EQ(m.pane->SelectionEnd(), m.expected) << m.from << " key " << m.key;
    }
    // Shift extends from where the caret was.
    source.MoveCaretTo(sEnd(0), false);
    Press(source, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(source.SelectionStart(), sEnd(0));
    EXPECT_EQ(source.SelectionEnd(), s(1) + 4);
    // Down from the first sentence reaches the second's visible text.
    source.MoveCaretTo(s(0), false);
    Press(source, Qt::Key_Down);
    EXPECT_EQ(source.SelectionEnd(), s(1) + 4);

    // A click into the hidden blanks lands on the first visible character; one right of a
    // sentence's end stays in that sentence.
    const int scroll = side->ScrollY();
    // `CaretRect` counts from the top of the whole text, the click from the top of the viewport,
    // so the scroll offset comes off y. The second click lies 200 pixels beyond the end of "One.",
    // where the row has no more text.
    Click(source, layout.CaretRect(true, s(1) + 4).topLeft() + QPoint(0, 2 - scroll));
    EXPECT_EQ(source.SelectionEnd(), s(1) + 4);
    Click(source, layout.CaretRect(true, sEnd(0)).center() + QPoint(200, -scroll));
    EXPECT_EQ(source.SelectionEnd(), sEnd(0));
}

// A side's rows drawn with a selection, as the pane draws them with the focus.
QImage DrawnSide(const SideBySideLayout& layout, bool source, std::size_t from, std::size_t to,
                 const QPalette& palette) {
    // As tall as the whole text and drawn in one go, so layout rectangles hold on this picture at
    // any scroll position. The base color is filled in first because a new `QImage` has no defined
    // contents.
    QImage image(400, layout.TotalHeight(), QImage::Format_RGB32);
    image.fill(palette.color(QPalette::Base));
    QPainter painter(&image);
    layout.Draw(painter, source, image.rect(), from, to, {}, palette);
    return image;
}

TEST_F(SideBySideView, EachSentenceEndShowsItsSignInARoomOfItsOwn) {
    Show({{u"One.", u"Eins."}, {u"Two.", u"Zwei."}, {u"Last.", u"Letzter."}});
    const SentenceDatabase& db = Doc().Sentences();
    const SideBySideLayout& layout = side->Layout();
    const QPalette palette = side->SourcePane()->palette();
    // Picks out both the type and the sign against a light background. Counts taken with it mean
    // something only where no letters are, as in the room kept for the sign.
    auto dark = [](QColor c) { return qGray(c.rgb()) < 100; };
    for (const bool source : {true, false}) {
        SCOPED_TRACE(source ? "source" : "translation");
        auto end = [&](std::size_t i) {
            return source ? db.GetSentence(i).GetSourceEnd()
                          : db.GetSentence(i).GetTranslationEnd();
        };
        const QImage image = DrawnSide(layout, source, 0, 0, palette);
        // Two of the three sentences are followed by a separator; the last is checked on its own
        // below.
        for (std::size_t i = 0; i < 2; ++i) {
            // A bar one pixel wide and eleven high, four pixels right of the sentence's end,
            // in a room nothing else is drawn in.
            const QRect at = layout.CaretRect(source, end(i));
            const int bar = at.left() + SentinalEOSMarker::kHorizontalMargin;
            const QRect row(at.left(), at.top(), SentinalEOSMarker::Width(), at.height());
            EXPECT_EQ(CountPixels(image, QRect(bar, at.top(), 1, at.height()), dark),
                      SentinalEOSMarker::kSignHeight)
                << i;
            // The same count over the whole room as over the bar's single column shows that
            // nothing else dark is drawn there.
            EXPECT_EQ(CountPixels(image, row, dark), SentinalEOSMarker::kSignHeight) << i;
        }
        // The last sentence has no separator and no sign.
        const QRect last = layout.CaretRect(source, end(2));
        EXPECT_EQ(CountPixels(image, QRect(last.left() + 1, last.top(), 12, last.height()), dark),
                  0);

        // A selection of the whole first sentence, separator included, leaves the sign out.
        const QImage selected = DrawnSide(layout, source, 0, end(0) + 1, palette);
        const QRect at = layout.CaretRect(source, end(0));
        auto highlight = [&](QColor c) { return c == palette.color(QPalette::Highlight); };
        // More than half, and not all, because the letters of the selected text cover part of the
        // highlight. The room of the sign is checked separately and must have none of it, although
        // the separator is part of the selection.
        EXPECT_GT(CountPixels(selected, QRect(0, at.top(), at.left(), at.height()), highlight),
                  at.left() * at.height() / 2);
        EXPECT_EQ(
            CountPixels(selected,
                        QRect(at.left() + 1, at.top(), SentinalEOSMarker::Width(), at.height()),
                        highlight),
            0);
    }

    // The sign goes along with the sentence's end when it is typed at.
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    const int before = layout.CaretRect(true, db.GetSentence(0).GetSourceEnd()).left();
    pane.SetSelection(db.GetSentence(0).GetSourceEnd(), db.GetSentence(0).GetSourceEnd());
    // The caret is at the sentence's end, before the separator, so the typed text joins the first
    // sentence. The end is read again from the database afterwards, as the old offset now lies
    // inside the text.
    for (char16_t c : std::u16string(u" More.")) pane.OnTypedChar(c);
    const QRect moved = layout.CaretRect(true, db.GetSentence(0).GetSourceEnd());
    EXPECT_GT(moved.left(), before + 20);
    EXPECT_EQ(CountPixels(DrawnSide(layout, true, 0, 0, palette),
                          QRect(moved.left() + SentinalEOSMarker::kHorizontalMargin, moved.top(), 1,
                                moved.height()),
                          dark),
              SentinalEOSMarker::kSignHeight);
}

TEST_F(SideBySideView, ARowWithASentenceEndSignIsAtLeastAsHighAsTheSign) {
    FillDatabase(Doc().Sentences(), {{u"a.", u"b."}, {u"c.", u"d."}});
    // Uses the layout without a view, so the font can be made smaller than a pane might allow. The
    // width is left at the default of the layout, ample for two characters.
    SideBySideLayout layout(Doc().Sentences());
    QFont small;
    small.setPixelSize(6);
    layout.SetFont(true, small);
    layout.SetFont(false, small);
    // The test needs a font lower than the sign; with a taller one the rows would be high enough
    // anyway and the check below would prove nothing.
    ASSERT_LT(QFontMetrics(small).height(), SentinalEOSMarker::Height());
    EXPECT_GE(layout.OwnHeight(true, 0), SentinalEOSMarker::Height());
    // The sign stands on the baseline with its margin above it.
    EXPECT_GE(layout.CaretRect(true, 0).top(), 0);
    // The last sentence has no sign: its row keeps the font's height.
    EXPECT_LT(layout.OwnHeight(true, 1), SentinalEOSMarker::Height());
}

TEST_F(SideBySideView, ASelectionRecordGivenAtAttachIsPlacedInItsPaneClampedToTheSentence) {
    const std::vector<std::pair<std::u16string, std::u16string>> pairs = {
        {u"Zero.", u"Null."}, {u"One more.", u"Eins."}, {u"Two.", u"Zwei."}};
    // A record has the side, the sentence, start and end in the sentence, and the number of
    // sentences. "Eins." has five characters, so an end of 40 becomes 5 while the start stays at
    // 3. In "Zwei." both 90 and 95 lie past the end, which leaves a caret at 5. A count other than
    // 1 makes the offsets irrelevant, even valid ones such as 1 and 3.
    const struct {
        SentenceSelection record;
        bool sourcePane;
        std::size_t from, to;  // in the sentence
    } cases[] = {
        // A caret, not extended.
        {{0, 1, 2, 2, 1}, true, 2, 2},
        {{0, 1, 2, 6, 1}, true, 2, 6},
        // Past the sentence's end: clamped to it.
        {{1, 1, 3, 40, 1}, false, 3, 5},
        {{1, 2, 90, 95, 1}, false, 5, 5},
        // Not one sentence with offsets: the caret at the sentence's start.
        {{0, 1, -1, -1, 2}, true, 0, 0},
        {{1, 2, 1, 3, 2}, false, 0, 0},
    };
    FillDatabase(Doc().Sentences(), pairs);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.record));
        view.emplace(Doc(), 31003);
        view->resize(600, 400);
        ASSERT_TRUE(view->CreateDocView(&c.record));
        side = dynamic_cast<TADocView_SideBySide*>(view->CurrentView());
        ASSERT_NE(side, nullptr);
        TADocView_SideBySide::TEView* pane =
            c.sourcePane ? side->SourcePane() : side->TranslationPane();
        // The side in the record also decides which pane is active, not just where the selection
        // goes.
        EXPECT_EQ(side->ActivePane(), pane);
        const SentenceInfo& info =
            Doc().Sentences().GetSentence(static_cast<std::size_t>(c.record.firstSentence));
        const std::size_t start = c.sourcePane ? info.GetSourceStart() : info.GetTranslationStart();
        EXPECT_EQ(pane->SelectionStart(), start + c.from);
        EXPECT_EQ(pane->SelectionEnd(), start + c.to);
        // Ends the view before the next case builds its own. `side` is stale from here until it is
        // fetched again.
        view.reset();
    }
}

TEST_F(SideBySideView, TheWheelScrollsBothPanesButNotWithCtrlOrShift) {
    // Enough pairs to be taller than the view: the separator spaces alone come to 60 * 12 = 720
    // pixels against a height of 400. Without that there would be nothing to scroll.
    std::vector<std::pair<std::u16string, std::u16string>> pairs(60, {u"Line.", u"Zeile."});
    Show(pairs);
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    for (const auto modifiers : {Qt::ControlModifier, Qt::ShiftModifier}) {
        // A turn of -120 is one notch towards the user, which scrolls down. The same turn without
        // a modifier moves the text below, so a scroll position of 0 here comes from the modifier
        // and not from the event.
        QWheelEvent turn(QPointF(5, 5), pane.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                         QPoint(0, -120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane.viewport(), &turn);
        EXPECT_EQ(side->ScrollY(), 0) << modifiers;
    }
    QWheelEvent turn(QPointF(5, 5), pane.viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane.viewport(), &turn);
    EXPECT_GT(side->ScrollY(), 0);
}

TEST_F(SideBySideView, PageDownAndUpMoveTheTextAPageAndTheCaretWithIt) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs(60, {u"Line.", u"Zeile."});
    Show(pairs);
    // Showing the view and running the event loop lets pending size changes arrive before the page
    // keys are used.
    view->show();
    QApplication::processEvents();
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    const SentenceDatabase& db = Doc().Sentences();
    pane.MoveCaretTo(db.GetSentence(1).GetSourceStart(), false);
    Press(pane, Qt::Key_PageDown);
    EXPECT_GT(side->ScrollY(), 0);
    const std::size_t down = db.FindSentenceBySourceOffset(pane.SelectionEnd());
    EXPECT_GT(down, 5u);
    // The caret is shown where it was in the window.
    const int band = side->Layout().SentenceTop(2) - side->Layout().SentenceTop(1);
    // Before the key the text was not scrolled, so sentence 1 stood at `SentenceTop(1)` in the
    // window. The sentence the caret is in now should stand at about that height once the scroll
    // offset is taken off. One band, the distance between two neighboring tops, is allowed as
    // tolerance because the caret lands on a whole row.
    EXPECT_NEAR(side->Layout().SentenceTop(down) - side->ScrollY(), side->Layout().SentenceTop(1),
                band);
    Press(pane, Qt::Key_PageUp);
    EXPECT_EQ(side->ScrollY(), 0);
    // Back near where it started (the page is not a whole number of sentences).
    EXPECT_LE(db.FindSentenceBySourceOffset(pane.SelectionEnd()), 2u);
}

TEST_F(SideBySideView, SelectMatchingWordAndTogglePaneCarryTheSelectionAcross) {
    Show({{u"赤い花。", u"A red flower."}, {u"Two.", u"Zwei."}, {u"Three.", u"Drei."}});
    SentenceDatabase& db = Doc().Sentences();
    SharedWordEntry entry;
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    db.GetSentence(0).SetSharedWordEntries({entry});
    TADocView_SideBySide::TEView& source = *side->SourcePane();
    TADocView_SideBySide::TEView& translation = *side->TranslationPane();
    source.setFocus();
    // Offset 3 is past the word at 0 to 2, so there is no match to go to. The command is then
    // disabled, but if sent all the same it reports itself handled and changes nothing.
    source.SetSelection(3, 3);
    EXPECT_EQ(view->IsCommandEnabled(view_command::kSelectMatchingWord), false);
    EXPECT_TRUE(view->OnCommand(view_command::kSelectMatchingWord));
    EXPECT_EQ(translation.SelectionEnd(), 0u);

    source.SetSelection(1, 1);
    EXPECT_EQ(view->IsCommandEnabled(view_command::kSelectMatchingWord), true);
    EXPECT_TRUE(view->OnCommand(view_command::kSelectMatchingWord));
    // From a caret inside the word the command selects the full word on both sides and makes the
    // other pane active. The translation's range is start 2 and length 3, so it ends at 5.
    EXPECT_EQ(std::pair(source.SelectionStart(), source.SelectionEnd()), Range(0, 2));
    EXPECT_EQ(std::pair(translation.SelectionStart(), translation.SelectionEnd()), Range(2, 5));
    EXPECT_EQ(side->ActivePane(), &translation);

    // Both panes in sentence 0: toggling moves no caret.
    EXPECT_EQ(view->IsCommandEnabled(view_command::kTogglePane), true);
    EXPECT_TRUE(view->OnCommand(view_command::kTogglePane));
    EXPECT_EQ(side->ActivePane(), &source);
    EXPECT_EQ(std::pair(source.SelectionStart(), source.SelectionEnd()), Range(0, 2));
    // From sentence 2 of the source: the translation's caret goes to that sentence's start.
    const std::size_t third = db.GetSentence(2).GetSourceStart();
    // The source is now in sentence 2 while the translation's selection is still in sentence 0.
    // This is the case in which toggling does move the caret of the pane it goes to; the pane left
    // behind keeps its own.
    source.SetSelection(third + 3, third + 3);
    EXPECT_TRUE(view->OnCommand(view_command::kTogglePane));
    EXPECT_EQ(side->ActivePane(), &translation);
    EXPECT_EQ(translation.SelectionStart(), db.GetSentence(2).GetTranslationStart());
    EXPECT_EQ(translation.SelectionEnd(), db.GetSentence(2).GetTranslationStart());
    EXPECT_EQ(source.SelectionEnd(), third + 3);
}

// Run by scripts/screenshot_views.sh under a virtual X server.
TEST_F(SideBySideView, DISABLED_PictureOfAJapaneseEnglishDocument) {
    // The test is skipped in an ordinary run because of the `DISABLED_` prefix and has to be asked
    // for. The variable names the file to write; the two further pictures are made only when their
    // own variables are set.
    const char* picture = std::getenv("ZT_VIEWS_PICTURE");
    ASSERT_NE(picture, nullptr);
    Show({{u"翻訳支援ツールへようこそ。", u"Welcome to the translation assistant."},
          {u"この文書では、原文と訳文が左右に並んで表示され、長い文は枠の幅で折り返されますが、"
           u"各文の先頭は左右で常に同じ高さに揃います。",
           u"In this document the source and the translation are shown side by side; long "
           u"sentences wrap at the pane's width, and each pair still starts at the same height."},
          {u"赤い花が咲いています。", u"A red flower is blooming."},
          {u"この文はロックされています。", u"This sentence is locked."},
          {u"しおりを付けた文です。", u"A bookmarked sentence."}},
         820);
    SentenceDatabase& db = Doc().Sentences();
    db.GetSentence(3).SetLocked(true);
    db.GetSentence(4).SetBookmarked(true);
    SharedWordEntry entry;
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    db.GetSentence(2).SetSharedWordEntries({entry});
    // 赤い花 a noun phrase holding the noun 花, 咲いています a verb phrase.
    db.GetSentence(2).SetPOSSettings(
        {{0, 3, u"Noun Phrase"}, {2, 1, u"Noun"}, {4, 6, u"Verb Phrase"}});
    view->resize(820, 420);
    view->show();
    side->SourcePane()->setFocus();
    const std::size_t at = db.GetSentence(2).GetSourceStart() + 1;
    side->SourcePane()->SetSelection(at, at);
    // Several passes of the event loop, as handling some events can post new ones, such as
    // repaints after a resize.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    // After the engine's features have arrived, which may turn the settings off.
    if (!Doc().GetShowPOSSettings()) Doc().OnShowPOSSettings();
    side->PrefsChanged();
    ASSERT_TRUE(side->Layout().GetPOSMarks());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_TRUE(view->grab().save(QString::fromUtf8(picture)));
    // The same document as running source text, with its separator signs and highlights.
    if (const char* raw = std::getenv("ZT_VIEWS_RAW_PICTURE")) {
        // The view switches its presentation, so `side` must not be used from here on; the
        // remaining pictures go through `view`.
        view->SetViewKind(31001);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        ASSERT_TRUE(view->grab().save(QString::fromUtf8(raw)));
    }
    if (const char* interlinear = std::getenv("ZT_VIEWS_INTERLINEAR_PICTURE")) {
        view->SetViewKind(31004);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        ASSERT_TRUE(view->grab().save(QString::fromUtf8(interlinear)));
    }
}

// Like the fixture above but without a `Show`: the tests here choose the kind themselves, set
// hooks before the presentation is made, or count the watchers before there is a view.
class ViewController : public document_test::DocumentTest {
  protected:
    void TearDown() override {
        view.reset();
        document_test::DocumentTest::TearDown();
    }
    std::optional<TranslatorAssistantView> view;
};

TEST_F(ViewController, KindNames) {
    const std::pair<const char*, int> table[] = {{"RawSource", 31001},
                                                 {"RawTranslation", 31002},
                                                 {"SideBySide", 31003},
                                                 {"Interlinear", 31004}};
    for (const auto& [name, kind] : table) {
        EXPECT_EQ(ViewKindFromName(name), kind);
        EXPECT_EQ(ViewKindName(kind), name);
    }
    // The fallbacks differ by direction. An unknown name, including one in the wrong case, gives
    // 31001, the kind of "RawSource", while an unknown number gives the name "SideBySide". Turning
    // 7 into a name and back therefore yields 31003.
    EXPECT_EQ(ViewKindFromName(""), 31001);
    EXPECT_EQ(ViewKindFromName("sidebyside"), 31001);
    EXPECT_EQ(ViewKindName(7), "SideBySide");
}

TEST_F(ViewController, SwitchingKeepsTheSelectionAndMarksTheDocumentModified) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}, {u"One more.", u"Eins."}});
    // Counted before there is a view, to compare with the count after all the switches.
    const std::size_t watchers = Doc().Sentences().Watchers().size();
    view.emplace(Doc(), 31001);
    view->resize(500, 300);
    ASSERT_TRUE(view->CreateDocView(nullptr));
    Doc().SetModifiedFlag(false);
    view->CurrentView()->SelectSourceRange(1, 2, 7, true);
    // The steps build on each other. "One more." allows the range 2 to 7, but "Eins." ends at 5,
    // so the translation clips it. The clipped end is what is carried on: back in the source the
    // record says 5, not 7. The side-by-side kind can show either side and keeps the one it was
    // given.
    const std::pair<int, SentenceSelection> steps[] = {
        {31003, {0, 1, 2, 7, 1}},
        // To the translation: the same sentence, clipped to its end.
        {31002, {1, 1, 2, 5, 1}},
        {31003, {1, 1, 2, 5, 1}},
        {31001, {0, 1, 2, 5, 1}},
    };
    for (const auto& [kind, expected] : steps) {
        view->SetViewKind(kind);
        EXPECT_EQ(view->GetViewKind(), kind);
        EXPECT_EQ(view->IsCommandChecked(kind), true);
        EXPECT_EQ(view->CurrentView()->GetSelection(), expected) << kind;
    }
    EXPECT_TRUE(Doc().IsModified());
    // One more than at the start, after four switches: the presentations replaced on the way no
    // longer watch the database.
    EXPECT_EQ(Doc().Sentences().Watchers().size(), watchers + 1);
}

TEST_F(ViewController, OpeningAWindowOrChoosingTheKindShownLeavesTheDocumentUnmodified) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}});
    for (const int kind : {31001, 31002, 31003, 31004}) {
        // The flag is cleared for every kind, so a change made by one cannot hide in the next.
        Doc().SetModifiedFlag(false);
        view.emplace(Doc(), kind);
        view->resize(500, 300);
        ASSERT_TRUE(view->CreateDocView(nullptr));
        EXPECT_FALSE(Doc().IsModified()) << kind;
        const TADocView* shown = view->CurrentView();
        view->SetViewKind(kind);
        // The same pointer shows that choosing the kind already shown does not build the
        // presentation again, which also keeps the document unmodified.
        EXPECT_EQ(view->CurrentView(), shown) << kind;
        EXPECT_FALSE(Doc().IsModified()) << kind;
        view.reset();
    }
}

TEST_F(ViewController, ThePresentationSwitchedToHighlightsTheRestoredSelectionsWord) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}, {u"赤い花。", u"A red flower."}});
    SharedWordEntry entry;
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    Doc().Sentences().GetSentence(1).SetSharedWordEntries({entry});
    const std::size_t red = Doc().Sentences().GetSentence(1).GetTranslationStart() + 2;
    const std::size_t source = Doc().Sentences().GetSentence(1).GetSourceStart();
    view.emplace(Doc(), 31001);
    view->resize(500, 300);
    ASSERT_TRUE(view->CreateDocView(nullptr));
    // Puts a caret at offset 1 of the second source sentence, inside the word at 0 to 2. No caret
    // is moved after the switch, so the highlight checked below must come from restoring the
    // selection.
    view->CurrentView()->SelectSourceRange(1, 1, 1, true);
    view->SetViewKind(31003);
    auto* side = dynamic_cast<TADocView_SideBySide*>(view->CurrentView());
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetStart(), red);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetEnd(), red + 3);
    view->SetViewKind(31001);
    // The view is asked again for its current presentation after the switch, as the one in `side`
    // has been replaced.
    auto* raw = dynamic_cast<TADocView_RawImpl*>(view->CurrentView());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->WordMarker().GetStart(), source);
    EXPECT_EQ(raw->WordMarker().GetEnd(), source + 2);
}

TEST_F(ViewController, APresentationThatFailsToBuildIsReportedNotLeftEmpty) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}});
    const std::size_t watchers = Doc().Sentences().Watchers().size();
    view.emplace(Doc(), 31003);
    std::vector<std::string> reported;
    view->reportFailure = [&](const std::exception& e) { reported.push_back(e.what()); };
    // Stands in for the building of a presentation and throws, with no need for a real failure.
    // `CreateDocView` must catch the exception: it returns false, hands the message on once,
    // leaves no current view and leaves the number of watchers as it was.
    view->makeView = [](int) -> std::unique_ptr<TADocView> {
        throw std::runtime_error("no room for the panes");
    };
    EXPECT_FALSE(view->CreateDocView(nullptr));
    EXPECT_EQ(reported, std::vector<std::string>{"no room for the panes"});
    EXPECT_EQ(view->CurrentView(), nullptr);
    EXPECT_EQ(Doc().Sentences().Watchers().size(), watchers);
}

TEST_F(ViewController, TheTextViewsContextMenuIsTheDocumentsAtThePoint) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}, {u"One.", u"Eins."}});
    for (const int kind : {31001, 31002, 31003, 31004}) {
        view.emplace(Doc(), kind);
        view->resize(500, 300);
        ASSERT_TRUE(view->CreateDocView(nullptr));
        std::vector<QPoint> asked;
        view->showContextMenu = [&](QPoint at) { asked.push_back(at); };
        auto* text = view->findChild<TAStyledWordWrappedInteractor*>();
        ASSERT_NE(text, nullptr) << kind;
        // The event has two positions, one in the widget and one on the screen. The hook must get
        // the screen position (105, 205), not (5, 5). Comparing the whole list also shows that it
        // was called exactly once.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
        QApplication::sendEvent(text->viewport(), &event);
        QApplication::processEvents();
        EXPECT_EQ(asked, std::vector<QPoint>{QPoint(105, 205)}) << kind;
        view.reset();
    }
}

TEST_F(ViewController, CorrespondingWordAndSentenceRanges) {
    SentenceDatabase& db = Doc().Sentences();
    FillDatabase(db, {{u"Zero.", u"Null."}, {u"赤い花。", u"A red flower."}});
    SharedWordEntry entry;
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    db.GetSentence(1).SetSharedWordEntries({entry});
    const std::size_t s = db.GetSentence(1).GetSourceStart();
    const std::size_t t = db.GetSentence(1).GetTranslationStart();
    // Both first sentences have five characters and a separator, so `s` and `t` are 6. A source
    // caret at 1 gives "red" at 8 with length 3. The end of a word still belongs to it, so 2
    // matches as well, but 3 does not. -1 for both start and length means no range, as for two
    // sentences or for a side that is neither 0 nor 1.
    const struct {
        SentenceSelection selection;
        bool source;
        std::int64_t start, length;
    } cases[] = {
        {{0, 1, 1, 1, 1}, false, static_cast<std::int64_t>(t) + 2, 3},
        {{0, 1, 1, 1, 1}, true, static_cast<std::int64_t>(s), 2},
        // Just after the word still finds it.
        {{0, 1, 2, 2, 1}, false, static_cast<std::int64_t>(t) + 2, 3},
        {{1, 1, 3, 3, 1}, true, static_cast<std::int64_t>(s), 2},
        {{0, 1, 3, 3, 1}, false, -1, -1},
        {{0, 0, -1, -1, 2}, false, -1, -1},
        {{3, 0, -1, -1, 1}, true, -1, -1},
    };
    for (const auto& c : cases) {
        const TextRange range = CorrespondingWordRange(db, c.selection, c.source);
        EXPECT_EQ(range.start, c.start) << c.selection;
        EXPECT_EQ(range.length, c.length) << c.selection;
    }
    // Selecting every sentence gives the store's full length, separators included. A record that
    // was never filled in gives no range rather than an empty one at 0.
    const TextRange both = SelectedSentencesRange(db, {0, 0, -1, -1, 2}, false);
    EXPECT_EQ(both.start, 0);
    EXPECT_EQ(both.length, static_cast<std::int64_t>(db.TranslationStore().GetLength()));
    EXPECT_EQ(SelectedSentencesRange(db, {}, true).start, -1);
}

}  // namespace

namespace {

class ViewPrinting : public document_test::DocumentTest {
  protected:
    // Needs the `pdftotext` program. `-layout` keeps text that is side by side on the page on one
    // line, and "-" writes to standard output. If the program cannot be started or does not end
    // within 30 seconds, the result is empty and the caller's checks for its text fail.
    QString PdfLayoutText(const QString& path) {
        QProcess process;
        process.start("pdftotext", {"-layout", path, "-"});
        if (!process.waitForFinished(30000)) return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(ViewPrinting, SideBySideToPdfShowsTitlePageAndNumberedPairsBesideEachOther) {
    FillDatabase(Doc().Sentences(),
                 {{u"Erster Satz.", u"First sentence."}, {u"Zweiter Satz.", u"Second sentence."}});
    QTemporaryDir folder;
    const QString path = folder.filePath("pairs.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    SentencePairPrinting printing(Doc().Sentences(), font, font, "Pairs.tad");
    ASSERT_TRUE(LocalizedFilePrint(printing, PrintCommand::PrintDirect, &printer));
    const QString text = PdfLayoutText(path);
    EXPECT_TRUE(text.contains("Pairs.tad")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    // Looks for the number, the source and the translation in that order, with nothing but white
    // space between them, as the columns of a pair come out.
    EXPECT_TRUE(
        QRegularExpression("1\\s+Erster Satz\\.\\s+First sentence\\.").match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(
        QRegularExpression("2\\s+Zweiter Satz\\.\\s+Second sentence\\.").match(text).hasMatch());
}

TEST_F(ViewPrinting, PagesPreviewedInAnyOrderAreThePagesPrintedInOrder) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    for (int i = 0; i < 120; ++i)
        pairs.push_back({u"Ein Satz, der etwas länger ist als eine Zeile im Ausdruck.",
                         u"A sentence a little longer than one printed line."});
    FillDatabase(Doc().Sentences(), pairs);
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("pages.pdf"));
    QPainter dc(&printer);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    // Prepares the pages in the given order on a fresh printing object and notes the first
    // sentence of each. Pages are numbered from 1 and `PageStarts` from 0, hence the minus one;
    // `at` throws if preparing the page did not record its start.
    auto firstSentenceOfPages = [&](const std::vector<int>& pages,
                                    SentencePairPrinting::Arrangement arrangement) {
        SentencePairPrinting printing(Doc().Sentences(), font, font, "Pages", nullptr, arrangement);
        PrintInfo info;
        info.drawRect = {0, 0, 1100, 850};
        printing.OnBeginPrinting(dc, info);
        std::vector<std::size_t> firsts;
        for (int page : pages) {
            info.currentPage = page;
            printing.OnPrepareDC(dc, info);
            EXPECT_TRUE(info.continuePrinting) << page;
            firsts.push_back(printing.PageStarts().at(static_cast<std::size_t>(page) - 1));
        }
        return firsts;
    };
    for (const auto arrangement : {SentencePairPrinting::Arrangement::SideBySide,
                                   SentencePairPrinting::Arrangement::Interlinear}) {
        // Where a page starts depends on how much fitted on the pages before it. The second order
        // goes back to page 1 and then straight to page 4, which must still begin where it does
        // when printed in order. The last two checks make sure that the pages really advance, so
        // equal starts are not just zeros.
        const std::vector<std::size_t> inOrder = firstSentenceOfPages({1, 2, 3, 4}, arrangement);
        const std::vector<std::size_t> previewed =
            firstSentenceOfPages({1, 2, 3, 1, 4}, arrangement);
        EXPECT_EQ(previewed.back(), inOrder.back());
        EXPECT_GT(inOrder[1], 0u);
        EXPECT_LT(inOrder[2], inOrder[3]);
    }
}

// The last page of the order, as drawn.
QImage LastPageDrawn(PrintableView& printing, const std::vector<int>& pages) {
    // Prepares every page in `pages` but draws only the last one, since `OnPrint` comes after the
    // loop.
    QImage image(850, 1100, QImage::Format_RGB32);
    QPainter dc(&image);
    PrintInfo info;
    info.drawRect = {0, 0, 1100, 850};
    printing.OnBeginPrinting(dc, info);
    for (int page : pages) {
        info.currentPage = page;
        printing.OnPrepareDC(dc, info);
        EXPECT_TRUE(info.continuePrinting) << page;
    }
    // Filled after the pages are prepared and just before drawing: the new image has no defined
    // contents, and leftovers would upset the comparison pixel by pixel.
    image.fill(Qt::white);
    printing.OnPrint(dc, info);
    printing.OnEndPrinting(dc, info);
    return image;
}

TEST_F(ViewPrinting, PageFourPreviewedAfterPagesOneTwoThreeAndOneIsPageFourPrinted) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    std::u16string raw;
    for (int i = 0; i < 120; ++i) {
        // The number makes every sentence different, so two pages cannot look alike by chance and
        // a wrong page shows in the picture.
        const std::u16string n = QString::number(i).toStdU16String();
        pairs.push_back({u"Satz " + n + u", etwas länger als eine Zeile im Ausdruck ist er.",
                         u"Sentence " + n + u", a little longer than one printed line."});
        // The running text fills as many pages as the pairs do.
        for (int copy = 0; copy < 8; ++copy) raw += pairs.back().first + u' ';
    }
    FillDatabase(Doc().Sentences(), pairs);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    SentencePairPrinting sideBySide(Doc().Sentences(), font, font, "Pages");
    SentencePairPrinting interlinear(Doc().Sentences(), font, font, "Pages", nullptr,
                                     SentencePairPrinting::Arrangement::Interlinear);
    RawTextPrinting text(raw, font, "Pages");
    for (PrintableView* printing :
         std::initializer_list<PrintableView*>{&sideBySide, &interlinear, &text}) {
        const QImage printed = LastPageDrawn(*printing, {1, 2, 3, 4});
        EXPECT_TRUE(printed == LastPageDrawn(*printing, {1, 2, 3, 1, 4}));
        // The counter-check: page 3 must differ from page 4. Otherwise blank or identical pages
        // would pass the comparison above.
        EXPECT_FALSE(printed == LastPageDrawn(*printing, {1, 2, 3}));
    }
}

TEST_F(ViewPrinting, InterlinearToPdfShowsSourcesAboveTheirTranslations) {
    FillDatabase(Doc().Sentences(),
                 {{u"Erster Satz.", u"First sentence."}, {u"Zweiter Satz.", u"Second sentence."}});
    QTemporaryDir folder;
    const QString path = folder.filePath("lines.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    SentencePairPrinting printing(Doc().Sentences(), font, font, "Lines.tad", nullptr,
                                  SentencePairPrinting::Arrangement::Interlinear);
    ASSERT_TRUE(LocalizedFilePrint(printing, PrintCommand::PrintDirect, &printer));
    const QString text = PdfLayoutText(path);
    EXPECT_TRUE(text.contains("Lines.tad")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    // Wants a line break between source and translation, unlike the side-by-side pattern, so a
    // pair printed on a single line would not match.
    EXPECT_TRUE(QRegularExpression(
                    R"(Erster Satz\.\s*\n\s*First sentence\.\s*\n\s*Zweiter Satz\.\s*\n\s*Second)")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(ViewPrinting, RawPrintTextDropsSeparatorsAndDelimitersAsAsked) {
    // The length is given because the text holds zeros, at which a plain literal would be cut off:
    // 4 + 1 + 1 + 4 + 1 + 6 = 17. The first flag keeps U+2225, the second keeps the zeros between
    // the sentences.
    const std::u16string text(u"One.\u2225\0Two.\0Three.", 17);
    EXPECT_EQ(RawPrintText(text, true, false), u"One.\u2225Two.Three.");
    EXPECT_EQ(RawPrintText(text, false, false), u"One.Two.Three.");
    EXPECT_EQ(RawPrintText(text, true, true), text);
    // Places the two halves of a surrogate pair at indexes 8191 and 8192, on either side of a
    // round 8192. The text of 8194 units must come back whole, with neither half lost or changed.
    std::u16string pair(8191, u'a');
    pair += u"\U0001F600b";
    EXPECT_EQ(RawPrintText(pair, false, false), pair);
}

TEST_F(ViewPrinting, RawTextToPdfShowsTitlePageAndTheSentencesJoined) {
    QTemporaryDir folder;
    const QString path = folder.filePath("raw.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    // 24 is 11 + 1 + 11 and the literal's closing zero. Both zeros are dropped by the second flag,
    // so the sentences join directly; the blank between them in the PDF is the one that ends the
    // first sentence.
    RawTextPrinting printing(
        RawPrintText(std::u16string(u"First one. \0Second one.", 24), true, false), font,
        "Raw.tad");
    ASSERT_TRUE(LocalizedFilePrint(printing, PrintCommand::PrintDirect, &printer));
    const QString text = PdfLayoutText(path);
    EXPECT_TRUE(text.contains("Raw.tad")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    EXPECT_TRUE(text.contains("First one. Second one.")) << text.toStdString();
}

TEST_F(ViewPrinting, OneSentenceIsOnePageAlsoWhenItIsTallerThanThePage) {
    std::u16string tall;
    for (int i = 0; i < 3000; ++i) tall += u"word ";
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("one.pdf"));
    QPainter dc(&printer);
    // The second text has 15000 characters, far more than a page holds. A sentence is not
    // continued on another page, so page 2 must report the end in both cases; a layout that waited
    // for the sentence to fit would never get past it.
    for (const std::u16string& text : {std::u16string(u"Only."), tall}) {
        for (const auto arrangement : {SentencePairPrinting::Arrangement::SideBySide,
                                       SentencePairPrinting::Arrangement::Interlinear}) {
            SCOPED_TRACE(text.size());
            SentenceDatabase db;
            FillDatabase(db, {{text, u"Nur."}});
            SentencePairPrinting printing(db, QFont(), QFont(), "One", nullptr, arrangement);
            PrintInfo info;
            info.drawRect = {0, 0, 1100, 850};
            printing.OnBeginPrinting(dc, info);
            info.currentPage = 1;
            printing.OnPrepareDC(dc, info);
            EXPECT_TRUE(info.continuePrinting);
            info.currentPage = 2;
            printing.OnPrepareDC(dc, info);
            EXPECT_FALSE(info.continuePrinting);
        }
    }
}

}  // namespace
