/*
 * Tests the page geometry, a whole print job to a PDF file, the preview button rules and the
 * keeping of Print Setup's choices. A small view records which callbacks ran and what the progress
 * window showed, and the PDF is turned back into text to see what reached the paper. Preferences
 * and language are set inside the tests, because the code under test reads them at the time of the
 * call.
 */
#include "translation-editor/ui/print_support.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"

namespace {

class PrintSupport : public desktop_test::DesktopTest {};

// Prints pageCount pages of one line each, with the header, and notes the progress texts.
class LinesView : public PrintableView {
  public:
    explicit LinesView(int pageCount) : pageCount_(pageCount) {}
    bool OnPreparePrinting(PrintInfo& info) override {
        // Both are set, since the loop clamps the range to maxPage and a direct job has no dialog
        // to change toPage.
        info.maxPage = pageCount_;
        info.toPage = pageCount_;
        return DoPreparePrinting(info, nullptr);
    }
    void OnBeginPrinting(QPainter&, PrintInfo&) override { ++begun; }
    void OnPrepareDC(QPainter&, PrintInfo& info) override {
        // With two pages, page 3 clears the flag; in a preview this alone would end the loop.
        info.continuePrinting = info.currentPage <= pageCount_;
    }
    void OnPrint(QPainter& dc, PrintInfo& info) override {
        const PrintRect rect = ComputePrintRect(dc, info.drawRect);
        DrawPrintPageHeader(dc, info.drawRect, &info, DocumentTitle(), true);
        QFont font = dc.font();
        font.setPixelSize(12);  // sizes in logical units, as the views' fonts are
        dc.setFont(font);
        dc.drawText(rect.left, rect.top + 40,
                    QStringLiteral("Line of page %1").arg(info.currentPage));
        // The print loop keeps its progress window to itself, so the view looks for it among the
        // top-level windows while the page is being printed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<MyPrintingDialog*>(w)) {
                pageTexts << progress->PageText();
                portText = progress->PortText();
            }
        printedPages.push_back(info.currentPage);
    }
    void OnEndPrinting(QPainter&, PrintInfo&) override { ++ended; }
    QString DocumentTitle() const override {
        return QStringLiteral("Quarterly report with a long name.tad");
    }
    QWidget* ViewWindow() const override { return nullptr; }

    int begun = 0;
    int ended = 0;
    std::vector<int> printedPages;
    QStringList pageTexts;
    QString portText;

  private:
    int pageCount_;
};

QString PdfText(const QString& path) {
    QProcess process;
    // Needs pdftotext on the search path; "-" sends the text to standard output. If it cannot
    // start or takes over 30 seconds, the result is empty and the text checks fail.
    process.start("pdftotext", {path, "-"});
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

TEST_F(PrintSupport, PageRectanglesByMarginsAndHeader) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter dc(&image);
    // Different values for x and y, so that swapping the two axes would change the expected
    // numbers.
    const ScreenInch inch{96, 80};
    const PrintRect page{0, 0, 1000, 800};
    const int header =
        DrawPrintPageHeader(dc, page, nullptr, QStringLiteral("BOGUS_STUFF"), false, inch);
    // The height is the font's line height plus 80 / 10 for the gap and 2 below the rule.
    EXPECT_GT(header, 80 / 10 + 2);
    struct Case {
        bool margins;
        bool header;
        PrintRect page;
        PrintRect expected;
    };
    // Rectangles are top, left, bottom, right. In the last case 85 - 80 - 10 = -5, so bottom falls
    // back to the top of 10 + 40 = 50, while the width keeps its normal margins of 48.
    const Case cases[] = {
        // The header lies in the top margin: the text starts half an inch down.
        {true, true, page, {40, 48, 960, 752}},
        {true, false, page, {40, 48, 960, 752}},
        {false, false, page, page},
        {false, true, page, {header, 0, 1000, 800}},
        // Under an inch wide or high: empty at the margin, never negative.
        {true, true, {0, 0, 1000, 90}, {40, 48, 960, 48}},
        {true, true, {10, 20, 85, 800}, {50, 68, 50, 752}},
    };
    for (const Case& c : cases) {
        TranslatorAssistantPrefFile prefs;
        // Both values are written for each case, so none depends on what an earlier case left
        // behind.
        prefs.WriteDWORD("UseMarginsWhenPrinting", c.margins);
        prefs.WriteDWORD("PrintHeaderWhenPrinting", c.header);
        const PrintRect got = ComputePrintRect(dc, c.page, inch);
        EXPECT_EQ(got, c.expected) << c.margins << c.header << " got " << got.top << "," << got.left
                                   << "," << got.bottom << "," << got.right;
    }
}

TEST_F(PrintSupport, DelimitersAreRemoved) {
    EXPECT_EQ(RemoveDelimiterCharacters(u"One.\u2225Two.\u2225"), u"One.Two.");
    EXPECT_EQ(RemoveDelimiterCharacters(u""), u"");
}

TEST_F(PrintSupport, DirectPrintToPdfHasHeaderPagesAndJapaneseProgress) {
    QTemporaryDir folder;
    const QString path = folder.filePath("out.pdf");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    LinesView view(2);
    // A direct job skips the print dialog, which would otherwise block the test.
    EXPECT_TRUE(LocalizedFilePrint(view, PrintCommand::PrintDirect, &printer));
    EXPECT_EQ(view.begun, 1);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(view.printedPages, (std::vector<int>{1, 2}));
    // Collected during OnPrint, so this also shows that the page text is set before the page is
    // drawn.
    EXPECT_EQ(view.pageTexts, (QStringList{"1 ページ", "2 ページ"}));
    EXPECT_EQ(view.portText, "out.pdf へ");
    // The title cut to its first 31 characters.
    EXPECT_EQ(printer.docName(), "Quarterly report with a long na");
    const QString text = PdfText(path);
    // "Page n" of the header is English in every language.
    EXPECT_TRUE(text.contains("Page 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 2"));
    EXPECT_TRUE(text.contains("Line of page 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Quarterly report"));
}

TEST_F(PrintSupport, PreviewPageButton) {
    EXPECT_EQ(PreviewPageButtonText(1), "&Two Page");
    EXPECT_EQ(PreviewPageButtonText(2), "&One Page");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    EXPECT_EQ(PreviewPageButtonText(1), "２頁表示(&T)");
    EXPECT_TRUE(PreviewPageButtonEnabled(true, true, 3, 1));
    EXPECT_FALSE(PreviewPageButtonEnabled(false, true, 3, 1));
    EXPECT_FALSE(PreviewPageButtonEnabled(true, true, 1, 1));
    // A document of one page seen in two-page mode keeps the button enabled, so the user can
    // switch back.
    EXPECT_TRUE(PreviewPageButtonEnabled(true, true, 1, 2));
}

TEST_F(PrintSupport, PrintSetupIsWhatLaterPrintsStartFrom) {
    // Cancelled: nothing changes.
    ui::test::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(PrintSetup(nullptr));
    // The chosen settings live as long as the process, so this expects that no earlier test in it
    // has accepted a landscape setup.
    EXPECT_EQ(MakeProgramPrinter()->pageLayout().orientation(), QPageLayout::Portrait);
    bool turned = false;
    // Registered before PrintSetup, because the dialog's exec() blocks until it is answered.
    ui::test::AnswerNextModal([&turned](QWidget* modal) {
        if (auto* landscape = modal->findChild<QRadioButton*>("landscape")) {
            landscape->click();
            turned = true;
        }
        // Accepted even when the button was not found, so the dialog always closes; the check of
        // turned then reports the missing button.
        static_cast<QDialog*>(modal)->accept();
    });
    EXPECT_TRUE(PrintSetup(nullptr));
    ASSERT_TRUE(turned);
    EXPECT_EQ(MakeProgramPrinter()->pageLayout().orientation(), QPageLayout::Landscape);
}
