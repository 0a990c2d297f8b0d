#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <sstream>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/raw_text_printing.h"
#include "translation-editor/ui/sentence_pair_printing.h"
#include "translation-editor/ui/side_by_side_layout.h"
#include "translation-editor/ui/side_by_side_view.h"
#include "translation-editor/ui/translator_assistant_view.h"

namespace {

class SideBySideView : public document_test::DocumentTest {
  protected:
    void Show(const std::vector<std::pair<std::u16string, std::u16string>>& pairs,
              int width = 600) {
        FillDatabase(Doc().Sentences(), pairs);
        view.emplace(Doc(), 31003);
        view->resize(width, 400);
        ASSERT_TRUE(view->CreateDocView(nullptr));
        side = dynamic_cast<TADocView_SideBySide*>(view->CurrentView());
        ASSERT_NE(side, nullptr);
    }
    void TearDown() override {
        view.reset();
        document_test::DocumentTest::TearDown();
    }
    // For every sentence the first rows of both sides have the same y.
    void ExpectAligned() {
        const SideBySideLayout& layout = side->Layout();
        const SentenceDatabase& db = Doc().Sentences();
        for (std::size_t i = 0; i < db.GetSentenceCount(); ++i) {
            const int sourceY = layout.CaretRect(true, db.GetSentence(i).GetSourceStart()).top();
            const int targetY =
                layout.CaretRect(false, db.GetSentence(i).GetTranslationStart()).top();
            EXPECT_EQ(sourceY, targetY) << "sentence " << i;
            EXPECT_EQ(layout.OwnHeight(true, i) + layout.SpaceAfter(true, i),
                      layout.OwnHeight(false, i) + layout.SpaceAfter(false, i));
        }
    }
    std::optional<TranslatorAssistantView> view;
    TADocView_SideBySide* side = nullptr;
};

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
    EXPECT_GT(layout.OwnHeight(true, 1), 3000);
    // The short side carries the difference plus the separator's space.
    EXPECT_EQ(layout.SpaceAfter(false, 1),
              layout.OwnHeight(true, 1) - layout.OwnHeight(false, 1) + 12);
    EXPECT_EQ(layout.SpaceAfter(true, 1), 12);
    ExpectAligned();

    // Typing in the tall sentence keeps every pair aligned.
    TADocView_SideBySide::TEView& pane = *side->SourcePane();
    const std::size_t at = Doc().Sentences().GetSentence(1).GetSourceStart() + 5;
    pane.SetSelection(at, at);
    for (char16_t c : std::u16string(u"more words here ")) pane.OnTypedChar(c);
    EXPECT_EQ(Doc().Sentences().GetSentence(1).GetSourceText().substr(5, 4), u"more");
    ExpectAligned();
    // A line feed inside a sentence: still aligned.
    pane.OnTypedChar(u'\r');
    ExpectAligned();
}

TEST_F(SideBySideView, SelectionRecordsOfThePanes) {
    Show({{u"Zero.", u"Null."},
          {u"One.", u"Eins."},
          {u"Two.", u"Zwei."},
          {u"  Three.", u"Drei."},
          {u"  Four.", u"Vier."}});
    const SentenceDatabase& db = Doc().Sentences();
    auto start = [&](std::size_t i) { return db.GetSentence(i).GetSourceStart(); };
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
    Show({{u"  A\tb\nc\n", u"x"}, {u"日本語。", u"Japanese."}, {u"", u""}});
    std::ostringstream out;
    side->WriteText(out, 65001);
    EXPECT_EQ(out.str(), "A b c\tx\n日本語。\tJapanese.\n\t\n");
}

TEST_F(SideBySideView, CorrespondingWordIsHighlightedInBothPanesAndOffWithThePreference) {
    Show({{u"赤い花。", u"A red flower."}});
    SharedWordEntry entry;
    entry.sourceRanges = {{0, 2}};
    entry.targetRanges = {{2, 3}};
    Doc().Sentences().GetSentence(0).SetSharedWordEntries({entry});
    side->SourcePane()->setFocus();
    side->SourcePane()->SetSelection(1, 1);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetStart(), 2u);
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetEnd(), 5u);
    EXPECT_EQ(side->SourcePane()->WordMarker().GetEnd(), 2u);
    // The other pane's selection stays where it was.
    EXPECT_EQ(side->TranslationPane()->SelectionEnd(), 0u);

    TranslatorAssistantPrefFile().WriteDWORD("ShowCoorespondingWords", 0);
    side->PrefsChanged();
    EXPECT_EQ(side->TranslationPane()->WordMarker().GetLength(), 0u);
}

TEST_F(SideBySideView, MergesAndSplitsRebuildTheRows) {
    Show({{u"One.", u"Eins."}, {u"Two.", u"Zwei."}, {u"Three.", u"Drei."}});
    Doc().Sentences().RemoveSentenceEnd(0);
    EXPECT_EQ(side->Layout().SentenceCount(), 2u);
    ExpectAligned();
    Doc().Sentences().InsertSentenceEnd(2, 2);
    EXPECT_EQ(side->Layout().SentenceCount(), 3u);
    ExpectAligned();
}

// Run by scripts/screenshot_views.sh under a virtual X server.
TEST_F(SideBySideView, DISABLED_PictureOfAJapaneseEnglishDocument) {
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
    view->resize(820, 420);
    view->show();
    side->SourcePane()->setFocus();
    const std::size_t at = db.GetSentence(2).GetSourceStart() + 1;
    side->SourcePane()->SetSelection(at, at);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_TRUE(view->grab().save(QString::fromUtf8(picture)));
}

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
    EXPECT_EQ(ViewKindFromName(""), 31001);
    EXPECT_EQ(ViewKindFromName("sidebyside"), 31001);
    EXPECT_EQ(ViewKindName(7), "SideBySide");
}

TEST_F(ViewController, SwitchingKeepsTheSelectionAndMarksTheDocumentModified) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}, {u"One more.", u"Eins."}});
    const std::size_t watchers = Doc().Sentences().Watchers().size();
    view.emplace(Doc(), 31001);
    view->resize(500, 300);
    ASSERT_TRUE(view->CreateDocView(nullptr));
    Doc().SetModifiedFlag(false);
    view->CurrentView()->SelectSourceRange(1, 2, 7, true);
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
    EXPECT_EQ(Doc().Sentences().Watchers().size(), watchers + 1);
}

TEST_F(ViewController, APresentationThatFailsToBuildIsReportedNotLeftEmpty) {
    FillDatabase(Doc().Sentences(), {{u"Zero.", u"Null."}});
    const std::size_t watchers = Doc().Sentences().Watchers().size();
    view.emplace(Doc(), 31003);
    std::vector<std::string> reported;
    view->reportFailure = [&](const std::exception& e) { reported.push_back(e.what()); };
    view->makeView = [](int) -> std::unique_ptr<TADocView> {
        throw std::runtime_error("no room for the panes");
    };
    EXPECT_FALSE(view->CreateDocView(nullptr));
    EXPECT_EQ(reported, std::vector<std::string>{"no room for the panes"});
    EXPECT_EQ(view->CurrentView(), nullptr);
    EXPECT_EQ(Doc().Sentences().Watchers().size(), watchers);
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
    const TextRange both = SelectedSentencesRange(db, {0, 0, -1, -1, 2}, false);
    EXPECT_EQ(both.start, 0);
    EXPECT_EQ(both.length, static_cast<std::int64_t>(db.TranslationStore().GetLength()));
    EXPECT_EQ(SelectedSentencesRange(db, {}, true).start, -1);
}

}  // namespace

namespace {

class ViewPrinting : public document_test::DocumentTest {
  protected:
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
        const std::vector<std::size_t> inOrder = firstSentenceOfPages({1, 2, 3, 4}, arrangement);
        const std::vector<std::size_t> previewed =
            firstSentenceOfPages({1, 2, 3, 1, 4}, arrangement);
        EXPECT_EQ(previewed.back(), inOrder.back());
        EXPECT_GT(inOrder[1], 0u);
        EXPECT_LT(inOrder[2], inOrder[3]);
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
    EXPECT_TRUE(QRegularExpression(
                    R"(Erster Satz\.\s*\n\s*First sentence\.\s*\n\s*Zweiter Satz\.\s*\n\s*Second)")
                    .match(text)
                    .hasMatch())
        << text.toStdString();
}

TEST_F(ViewPrinting, RawPrintTextDropsSeparatorsAndDelimitersAsAsked) {
    const std::u16string text(u"One.\u2225\0Two.\0Three.", 17);
    EXPECT_EQ(RawPrintText(text, true, false), u"One.\u2225Two.Three.");
    EXPECT_EQ(RawPrintText(text, false, false), u"One.Two.Three.");
    EXPECT_EQ(RawPrintText(text, true, true), text);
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
    RawTextPrinting printing(
        RawPrintText(std::u16string(u"First one. \0Second one.", 24), true, false), font,
        "Raw.tad");
    ASSERT_TRUE(LocalizedFilePrint(printing, PrintCommand::PrintDirect, &printer));
    const QString text = PdfLayoutText(path);
    EXPECT_TRUE(text.contains("Raw.tad")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1"));
    EXPECT_TRUE(text.contains("First one. Second one.")) << text.toStdString();
}

TEST_F(ViewPrinting, OneSentenceIsOnePage) {
    FillDatabase(Doc().Sentences(), {{u"Only.", u"Nur."}});
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("one.pdf"));
    QPainter dc(&printer);
    SentencePairPrinting printing(Doc().Sentences(), QFont(), QFont(), "One");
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

}  // namespace
