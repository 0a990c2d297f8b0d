/*
 * Checks the document views from the shared contract up to the pixels on screen. A test controller
 * supplies an in-memory sentence database and settable highlight ranges, and a counting view
 * records attach and detach calls. The partition tests follow how sentences are cut into elements
 * at line feeds and separators, and the raw view tests cover selection records, clipping,
 * highlights, output and drawing. Views are declared after their controller, so they detach while
 * its database still exists.
 */
#include <QApplication>
#include <QImage>
#include <sstream>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/document_view.h"
#include "translation-editor/ui/raw_views.h"
#include "translation-editor/ui/sentence_partition.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

// A controller over a database built in the test; it counts what the views ask of it.
class TestController : public TADocViewController {
  public:
    SentenceDatabase& GetSentenceDatabase() override { return db; }
    QWidget* GetControllerView() override {
        // Made on first use, after the test's application exists.
        if (!window) window = std::make_unique<QWidget>();
        return window.get();
    }
    // Just records the call. The highlights are not placed again from here, so tests that change a
    // range call PrefsChanged themselves.
    void SelectionChanged(const SentenceSelection& selection) override {
        ++selectionChanges;
        last = selection;
    }
    LOGFONTA GetSourceFont() override { return LOGFONTA{}; }
    LOGFONTA GetTranslationFont() override { return LOGFONTA{}; }
    std::u16string GetSourceLanguage() override { return u"Japanese"; }
    std::u16string GetTranslationLanguage() override { return u"English"; }
    bool GetShowPOSSettings() override { return true; }
    TextRange GetCorrespondingWordRange(bool source) override {
        return source ? sourceWord : translationWord;
    }
    // Gives the same range for both sides; a test sets it to suit the one view it shows.
    TextRange GetSelectedSentencesRange(bool) override { return sentences; }

    SentenceDatabase db;
    std::unique_ptr<QWidget> window;
    int selectionChanges = 0;
    SentenceSelection last;
    // These start as {-1, -1}, so a view shows no highlight until a test sets a range.
    TextRange sourceWord, translationWord, sentences;
};

class CountingView : public TADocView {
  public:
    // The call belongs in the concrete class: by the time the base destructor runs, this class's
    // Detach can no longer be reached through the virtual call. A view with no controller left
    // gets no second Detach.
    ~CountingView() override { SetController(nullptr, nullptr); }
    QWidget* GetWnd() override { return nullptr; }
    void Attach(const SentenceSelection* initial) override {
        ++attaches;
        // A null selection is stored as the empty record, so the test can compare without a
        // pointer that may have gone.
        attachedWith = initial ? *initial : EmptySentenceSelection();
    }
    void Detach() override { ++detaches; }
    SentenceSelection GetSelection() const override { return {}; }
    SentenceSelection GetSelectionAtMouse() const override { return {}; }
    QRect GetScreenRect(std::size_t, std::size_t) const override { return {}; }
    void SelectSentence(std::size_t) override {}
    void WriteText(std::ostream&, UINT) override {}
    void PrefsChanged() override {}
    std::u16string GetSelectedText(int, bool) override { return {}; }
    void FontsChanged() override {}
    int attaches = 0;
    int detaches = 0;
    SentenceSelection attachedWith;
};

class DocumentViews : public desktop_test::DesktopTest {};

TEST_F(DocumentViews, SetControllerAttachesOnceAndDetachesOnChangeAndDeletion) {
    // Both controllers are declared outside the inner block, so they outlive the view that points
    // at them.
    TestController first, second;
    SentenceSelection at{1, 4, 2, 5, 1};
    {
        CountingView view;
        view.SetController(&first, &at);
        // The same controller again is ignored: no second attach, and the selection from the first
        // call stays in attachedWith.
        view.SetController(&first, nullptr);
        EXPECT_EQ(view.attaches, 1);
        EXPECT_EQ(view.detaches, 0);
        EXPECT_EQ(view.attachedWith, at);
        // A change of controller is one detach from the first and one attach to the second, giving
        // the counts 1 and 2.
        view.SetController(&second, nullptr);
        EXPECT_EQ(view.attaches, 2);
        EXPECT_EQ(view.detaches, 1);
        EXPECT_EQ(view.GetController(), &second);
        view.SetController(nullptr, nullptr);
        EXPECT_EQ(view.detaches, 2);
        // Left attached on purpose, so the end of the block goes through the destructor's detach.
        view.SetController(&first, nullptr);
    }
}

TEST_F(DocumentViews, PresentationNamesAndCommands) {
    // The ids are written as plain numbers, so a changed constant in the header fails here instead
    // of changing both sides of the comparison.
    const std::pair<const char*, int> table[] = {{"RawSource", 31001},
                                                 {"RawTranslation", 31002},
                                                 {"SideBySide", 31003},
                                                 {"Interlinear", 31004}};
    for (const auto& [name, command] : table) {
        EXPECT_EQ(PresentationCommand(name), command);
        EXPECT_EQ(PresentationName(command), name);
    }
    EXPECT_EQ(PresentationCommand("sidebyside"), 0);
    // 31005 is the first id after the table's last; an unknown id gives an empty name.
    EXPECT_EQ(PresentationName(31005), "");
}

TEST_F(DocumentViews, NormalizeForLine) {
    // Closing line feeds are dropped before the inner ones become blanks, so "a\nb\n\n" gives "a
    // b" with no blanks at its end. Text made of line feeds alone ends up empty, and a tab stays a
    // tab unless tabs is set.
    const struct {
        std::u16string in;
        bool tabs;
        std::u16string out;
    } cases[] = {{u"a\nb\n\n", false, u"a b"},
                 {u"a\tb\n", false, u"a\tb"},
                 {u"a\tb\nc", true, u"a b c"},
                 {u"\n\n", true, u""}};
    for (const auto& c : cases) EXPECT_EQ(NormalizeForLine(c.in, c.tabs), c.out);
}

TEST_F(DocumentViews, WriteTextKeepsASurrogatePairAcrossThePieceBoundaryAndDropsSeparators) {
    // One unit less than a piece of 8192, so a plain cut would fall between the two halves of the
    // character that follows.
    std::u16string text(8191, u'a');
    text += u"\U0001F600";  // halves at 8191 and 8192
    text += u'\0';
    text += u"b";
    std::ostringstream out;
    WriteTextInCodePage(out, text, 65001);
    // The pair comes out as one four-byte UTF-8 sequence; cut in two, neither half could be
    // converted properly. The zero unit between it and "b" leaves no byte.
    EXPECT_EQ(out.str(), std::string(8191, 'a') + "\xF0\x9F\x98\x80" + "b");
}

// Sentences as the store holds them: each ends with its separator, but the last.
std::vector<std::size_t> Ends(std::u16string_view text, std::size_t ws) {
    return SCBParitition::SplitSentence(text, ws);
}

TEST(SentencePartition, ElementEndsOfOneSentence) {
    const struct {
        // Texts with a separator are built with an explicit length, because a literal passed alone
        // would end at its zero character.
        std::u16string text;
        // The number of leading white space characters, which start no element of their own: with
        // 2, the text "\n\nabc" and its separator form a single element.
        std::size_t ws;
        // Offsets just past each element, counted from the start of the text. "a\nb\nc" plus
        // separator gives 2 and 4 after the line feeds and 6 after the separator.
        std::vector<std::size_t> ends;
    } cases[] = {
        {u"One.", 0, {4}},
        {std::u16string(u"One.\0", 5), 0, {5}},
        // Three lines: three elements, the last ending at the separator.
        {std::u16string(u"a\nb\nc\0", 6), 0, {2, 4, 6}},
        // Blank lines before the sentence are its leading white space, in its first element.
        {std::u16string(u"\n\nabc\0", 6), 2, {6}},
        {std::u16string(u"\n\nab\ncd\0", 8), 2, {5, 8}},
        // A line feed just before the separator leaves the separator its own element.
        {std::u16string(u"ab\n\0", 4), 0, {3, 4}},
        // The last sentence's closing line feed ends no element.
        {u"ab\n", 0, {3}},
        {u"", 0, {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Ends(c.text, c.ws), c.ends);
}

TEST(SentencePartition, FollowsSentencesAndTheirEdits) {
    SentenceDatabase db;
    // With a separator after the first two sentences, the source starts are 0, 7 and 20. The line
    // feed inside the second gives it two elements, 7 to 14 and 14 to 20, hence four in all.
    FillDatabase(db, {{u"First.", u"T1"}, {u"Second\nline.", u"T2"}, {u"Third.", u"T3"}});
    SCBParitition partition(db, true);
    // Two sentences on one line form two elements, the first ending with its separator.
    auto elements = partition.Elements();
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].end, db.GetSentence(0).SourceMarker().GetEnd());
    EXPECT_TRUE(elements[0].lastOfSentence);
    EXPECT_FALSE(elements[1].lastOfSentence);
    EXPECT_TRUE(elements[2].lastOfSentence);
    // Offset 8 in the second sentence is the "i" of "line.", past the line feed at offset 6, so it
    // lies in that sentence's second element.
    EXPECT_EQ(partition.ElementAt(db.GetSentence(1).GetSourceStart() + 8).start, elements[2].start);

    // Typing a line feed in the middle splits its element; deleting it merges them again.
    Led::ChunkedArrayTextStore& store = db.SourceStore();
    // Position 3 falls inside "Third.", so the line feed leaves "Thi" and "rd." on separate lines.
    const std::size_t middle = db.GetSentence(2).GetSourceStart() + 3;
    store.Replace(middle, middle, u"\n");
    // The partition is told of an edit after the store has changed, since the sentence is split
    // again from its new text.
    partition.InvalidateSentence(2);
    EXPECT_EQ(partition.ElementsOfSentence(2).size(), 2u);
    store.Replace(middle, middle + 1, u"");
    partition.InvalidateSentence(2);
    EXPECT_EQ(partition.ElementsOfSentence(2).size(), 1u);
    // Typing in one sentence moves the elements after it with it.
    store.Replace(1, 1, u"xx");
    partition.InvalidateSentence(0);
    // The two typed characters push the second sentence from 7 to 9, and its element must start
    // there too.
    EXPECT_EQ(partition.Elements()[1].start, db.GetSentence(1).GetSourceStart());

    db.RemoveSentenceEnd(0);
    // Removing the first sentence's end joins it to the second, so the number of sentences changes
    // and the partition is built anew. The joined text up to the line feed is now one element,
    // which brings four down to three.
    partition.Rebuild();
    EXPECT_EQ(partition.Elements().size(), 3u);
    EXPECT_EQ(partition.Elements().back().end, store.GetLength());
}

class RawViews : public desktop_test::DesktopTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, as the controller's window is made below and Qt needs an
        // application object before a widget.
        DesktopTest::SetUp();
        // The source starts are 0, 6, 11, 16, 23, 29, 35 and 40, each text being followed by a
        // separator except the last. Tests rely on these lengths, above all on the last sentence,
        // whose source is much longer than its translation.
        FillDatabase(controller.db, {{u"Zero.", u"Null."},
                                     {u"One.", u"Eins."},
                                     {u"Two.", u"Zwei."},
                                     {u"Three.", u"Drei."},
                                     {u"Four.", u"Vier."},
                                     {u"Five.", u"Fuenf."},
                                     {u"Six.", u"Sechs."},
                                     {u"Seven sentence.", u"Sie."}});
        controller.GetControllerView()->resize(400, 300);
    }
    std::size_t SourceStart(std::size_t i) { return controller.db.GetSentence(i).GetSourceStart(); }
    TestController controller;
};

TEST_F(RawViews, SelectionRecordsOfRanges) {
    TADocView_Raw_Src view;
    view.SetController(&controller, nullptr);
    const struct {
        std::size_t from, to;
        // The fields are side, first sentence, start and end offset, and sentence count. Offsets
        // count from the sentence's start; a selection over several sentences has -1 for both.
        SentenceSelection expected;
    } cases[] = {
        {SourceStart(2) + 1, SourceStart(2) + 3, {0, 2, 1, 3, 1}},
        // Up to the separator, within the sentence's marker.
        {SourceStart(2), SourceStart(3), {0, 2, 0, 5, 1}},
        // Inside sentence 3 to exactly the start of sentence 6: sentences 3 to 5.
        {SourceStart(3) + 1, SourceStart(6), {0, 3, -1, -1, 3}},
        {SourceStart(3) + 1, SourceStart(5) + 2, {0, 3, -1, -1, 3}},
    };
    for (const auto& c : cases) {
        view.TextView()->SetSelection(c.from, c.to);
        EXPECT_EQ(view.GetSelection(), c.expected) << c.from << "-" << c.to;
    }
    EXPECT_GT(controller.selectionChanges, 0);
    // The last report to the controller matches the last range selected: sentences 3 to 5, though
    // the range ends two characters into the fifth.
    EXPECT_EQ(controller.last, cases[3].expected);
}

TEST_F(RawViews, SwitchingSidesKeepsTheSentenceClippedToItsEnd) {
    SentenceSelection kept;
    {
        TADocView_Raw_Src source;
        source.SetController(&controller, nullptr);
        // Characters 2 to 12 of "Seven sentence.", well beyond the length of its translation.
        source.TextView()->SetSelection(SourceStart(7) + 2, SourceStart(7) + 12);
        kept = source.GetSelection();
    }
    // The record holds sentence and offsets, not store positions, so it outlives the source view
    // and can be handed to one for the other side.
    EXPECT_EQ(kept, (SentenceSelection{0, 7, 2, 12, 1}));
    TADocView_Raw_Trans translation;
    translation.SetController(&controller, &kept);
    const std::size_t start = controller.db.GetSentence(7).GetTranslationStart();
    EXPECT_EQ(translation.TextView()->SelectionStart(), start + 2);
    EXPECT_EQ(translation.TextView()->SelectionEnd(), start + 4);  // "Sie." is 4 long
}

TEST_F(RawViews, AttachWithoutSelectionOrWithNoneLeavesTheCaretAtZero) {
    SentenceSelection none;
    // A null pointer and an empty record must act alike; the casts give both list entries the same
    // type.
    for (const SentenceSelection* initial : {static_cast<const SentenceSelection*>(nullptr),
                                             static_cast<const SentenceSelection*>(&none)}) {
        TADocView_Raw_Trans view;
        view.SetController(&controller, initial);
        EXPECT_EQ(view.TextView()->SelectionStart(), 0u);
        EXPECT_EQ(view.TextView()->SelectionEnd(), 0u);
    }
}

TEST_F(RawViews, RangeSelectionOnlyOnItsOwnSide) {
    TADocView_Raw_Trans translation;
    translation.SetController(&controller, nullptr);
    // A range meant for the other side leaves the selection untouched, so a caller can address a
    // view without knowing which side it shows.
    translation.SelectSourceRange(3, 1, 2, true);
    EXPECT_EQ(translation.TextView()->SelectionEnd(), 0u);
    translation.SelectTranslationRange(3, 1, 2, true);
    EXPECT_EQ(translation.TextView()->SelectionStart(),
              controller.db.GetSentence(3).GetTranslationStart() + 1);
    TADocView_Raw_Src source;
    source.SetController(&controller, nullptr);
    source.SelectTranslationRange(3, 1, 2, true);
    EXPECT_EQ(source.TextView()->SelectionEnd(), 0u);
    source.SelectSourceRange(3, 1, 2, true);
    EXPECT_EQ(source.TextView()->SelectionStart(), SourceStart(3) + 1);
    source.SelectSentence(4);
    // The end offset 5 is the length of "Four.", so selecting a sentence leaves its separator out.
    EXPECT_EQ(source.GetSelection(), (SentenceSelection{0, 4, 0, 5, 1}));
    EXPECT_EQ(source.GetSelectedText(0, false), u"Four.");
    // A source view has no translation text to give, and answers with an empty string.
    EXPECT_EQ(source.GetSelectedText(1, false), u"");
}

TEST_F(RawViews, DetachLeavesTheStoreAndTheWatchersAsTheyWere) {
    // Both counts are taken before a view exists, so they can be compared again after the view has
    // gone.
    const std::size_t markers = controller.db.SourceStore().MarkerCount();
    const std::size_t watchers = controller.db.Watchers().size();
    {
        TADocView_Raw_Src view;
        view.SetController(&controller, nullptr);
        EXPECT_EQ(controller.db.Watchers().size(), watchers + 1);
        // Typing adds no marker of the view's.
        view.TextView()->SetSelection(1, 1);
        view.TextView()->OnTypedChar(u'x');
        // An attached view holds two markers in the store. The count is taken after typing, so a
        // marker left behind by the edit would show up here.
        EXPECT_EQ(controller.db.SourceStore().MarkerCount(), markers + 2);
    }
    EXPECT_EQ(controller.db.SourceStore().MarkerCount(), markers);
    EXPECT_EQ(controller.db.Watchers().size(), watchers);
    // The typed character stays after the view is deleted, because the text belongs to the
    // database and not to the view.
    EXPECT_EQ(controller.db.GetSentence(0).GetSourceText(), u"Zxero.");
}

TEST_F(RawViews, WriteTextJoinsTheSentencesWithoutSeparators) {
    TestController three;
    FillDatabase(three.db, {{u"A b.", u"x"}, {u"日本語。", u"y"}, {u"C.", u"z"}});
    TADocView_Raw_Src source;
    source.SetController(&three, nullptr);
    std::ostringstream out;
    source.WriteText(out, 65001);
    // The zero bytes of the separators are dropped and nothing takes their place, so the sentences
    // run together.
    EXPECT_EQ(out.str(), "A b.日本語。C.");
    TADocView_Raw_Trans translation;
    translation.SetController(&three, nullptr);
    std::ostringstream sjis;
    // The translations are plain ASCII, which has the same bytes in this code page.
    translation.WriteText(sjis, 932);
    EXPECT_EQ(sjis.str(), "xyz");
}

TEST_F(RawViews, HighlightsFollowThePreferencesAndStayInsideTheText) {
    TADocView_Raw_Trans view;
    view.SetController(&controller, nullptr);
    // Start and length, not start and end: {2, 3} must mark positions 2 to 5.
    controller.translationWord = {2, 3};
    controller.sentences = {0, 12};
    view.PrefsChanged();
    EXPECT_EQ(view.WordMarker().GetStart(), 2u);
    EXPECT_EQ(view.WordMarker().GetEnd(), 5u);
    EXPECT_EQ(view.SentenceMarker().GetEnd(), 12u);

    // The preference takes effect at the next PrefsChanged, and hides the word while the sentence
    // highlight stays.
    TranslatorAssistantPrefFile().WriteDWORD("ShowCoorespondingWords", 0);
    view.PrefsChanged();
    EXPECT_EQ(view.WordMarker().GetLength(), 0u);
    EXPECT_EQ(view.SentenceMarker().GetEnd(), 12u);

    // Ranges out of the text clear the word and clip the sentences.
    const struct {
        std::int64_t start, length;
        std::size_t wordEnd;
    } words[] = {{-1, -1, 0}, {0, 100000, 0}, {1000, 1, 0}, {3, 0, 0}, {1, 2, 3}};
    for (const auto& w : words) {
        view.HilightWord(w.start, w.length);
        EXPECT_EQ(view.WordMarker().GetEnd(), w.wordEnd);
    }
    // Sentences are treated differently from words: a length past the end is cut to the length of
    // the store.
    view.HilightSentences(5, 1 << 30);
    EXPECT_EQ(view.SentenceMarker().GetEnd(), controller.db.TranslationStore().GetLength());
    view.HilightSentences(-1, -1);
    EXPECT_EQ(view.SentenceMarker().GetLength(), 0u);
}

TEST_F(RawViews, TheHighlightsAreDrawnRedOverTheirWordOnly) {
    TADocView_Raw_Trans view;
    view.SetController(&controller, nullptr);
    TAStyledWordWrappedInteractor& text = *view.TextView();
    text.resize(400, 200);
    // Renders the viewport into a white image and counts strongly red pixels in the area. The
    // limits also accept shades near pure red, and the intersection keeps pixelColor inside the
    // image.
    auto redPixels = [&](const QRect& area) {
        QImage image(text.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        text.viewport()->render(&image);
        int count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++count;
            }
        return count;
    };
    const QRect all = text.viewport()->rect();
    // The baseline: without a range nothing in the text may be red, or the later counts would
    // prove nothing.
    EXPECT_EQ(redPixels(all), 0);
    // "Eins." of the second sentence.
    const auto start =
        static_cast<std::int64_t>(controller.db.GetSentence(1).GetTranslationStart());
    controller.translationWord = {start, 4};
    view.PrefsChanged();
    const QRect word =
        text.RangeRect(static_cast<std::size_t>(start), static_cast<std::size_t>(start) + 4);
    EXPECT_GT(redPixels(word), 10);
    // The whole view has no more red than the word's box widened by one pixel, so no other word is
    // marked.
    EXPECT_EQ(redPixels(all), redPixels(word.adjusted(-1, -1, 1, 1)));
    TranslatorAssistantPrefFile().WriteDWORD("ShowCoorespondingWords", 0);
    view.PrefsChanged();
    EXPECT_EQ(redPixels(all), 0);
}

TEST_F(RawViews, WithoutTheFocusTheSelectionIsFramedNotFilled) {
    TADocView_Raw_Src view;
    view.SetController(&controller, nullptr);
    TAStyledWordWrappedInteractor& text = *view.TextView();
    text.resize(120, 300);
    // The frame is what an unfocused view draws, so the test stops here if the view has the focus.
    ASSERT_FALSE(text.hasFocus());
    const QColor frame = text.palette().color(QPalette::Highlight);
    auto count = [&](const QRect& area) {
        QImage image(text.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        text.viewport()->render(&image);
        int n = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (image.pixelColor(x, y) == frame) ++n;
        return n;
    };
    const QRect all = text.viewport()->rect();
    // An empty selection draws nothing in the highlight colour.
    EXPECT_EQ(count(all), 0);
    // One row, then several: the frame runs round the selected text, its inside stays clear.
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{1, 4}, {2, 30}}) {
        text.SetSelection(from, to);
        const QRect box = text.RangeRect(from, to);
        // Two upright edges one pixel wide would give about twice the box's height, so a larger
        // count needs the horizontal edges as well.
        EXPECT_GT(count(box.adjusted(-1, -1, 1, 1)), 2 * box.height()) << from << "-" << to;
        const QRect inside = box.adjusted(2, 2, -2, -2);
        // Two pixels in from the box, a filled selection would colour most of the area. A quarter
        // is allowed, as the outline of several rows may step inside their common box.
        EXPECT_LT(count(inside), inside.width() * inside.height() / 4) << from << "-" << to;
        EXPECT_EQ(count(all), count(box.adjusted(-2, -2, 2, 2))) << from << "-" << to;
    }
}

TEST_F(RawViews, SentenceSeparatorsShowTheirSignInARoomOfTheirOwn) {
    TADocView_Raw_Src view;
    view.SetController(&controller, nullptr);
    TAStyledWordWrappedInteractor& text = *view.TextView();
    text.resize(400, 200);
    // The source end is the position of the separator itself, so separator + 1 is where the second
    // sentence starts.
    const std::size_t separator = controller.db.GetSentence(0).GetSourceEnd();
    const QRect at = text.RangeRect(separator, separator);
    const QRect next = text.RangeRect(separator + 1, separator + 1);
    // The left edges can be compared only if both positions are on the same row.
    ASSERT_EQ(at.top(), next.top());
    EXPECT_GE(next.left() - at.left(), 6);
    QImage image(text.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    text.viewport()->render(&image);
    // Counts dark pixels between the two positions, leaving two pixels free at either side so that
    // the neighbouring letters stay out. At least 10 means a sign is drawn; at most twice the row
    // height means thin strokes, not a filled block.
    int dark = 0;
    for (int y = at.top(); y <= at.bottom(); ++y)
        for (int x = at.left() + 2; x <= next.left() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100) ++dark;
    EXPECT_GE(dark, 10);
    EXPECT_LE(dark, 2 * at.height());
}

}  // namespace
