/*
 * Drives a view's printing callbacks over a page range, either onto a printer with a progress
 * window or into a preview dialog. Both paths scale the painter so that one logical unit is one
 * screen pixel, then let the view prepare and print each page; views use the rectangle and header
 * helpers from inside those callbacks. Printers are made anew for each job from settings that
 * Print Setup keeps for the life of the process. The header and margin preferences are read again
 * on each rectangle computation, so a change takes effect without a restart.
 */
#include "translation-editor/ui/print_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "framework/ui/app_base.h"
#include "translation-editor/ui/editor_message_box.h"

namespace {

constexpr char16_t kDelimiter = u'\u2225';
constexpr int kJobNameLimit = 31;

bool Preference(const char* name) {
    bool value = true;
    // The initial true is the answer when the read leaves value untouched.
    TranslatorAssistantPrefFile().ReadBool(name, value);
    return value;
}

bool Japanese() { return UILanguageState::GetLanguage() == kUILanguageJapanese; }

// The default interface font at twice its height, in pixels so that it scales with the
// painter's logical units.
QFont HeaderFont() {
    QFont font = QApplication::font();
    // pixelSize() is -1 for a font that was set in points; the measured height then stands in for
    // it.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    font.setPixelSize(pixels * 2);
    return font;
}

QWidget* MainWindow() {
    return AppBase::Instance() ? AppBase::Instance()->GetMainWindow() : nullptr;
}

void CouldNotStart(QWidget* parent) {
    DoMessageBox(parent, QMessageBox::Warning, QStringLiteral("Could not start print job."),
                 QMessageBox::Ok);
}

// Enables the main window again whatever ends the job.
struct MainWindowDisabled {
    QWidget* window;
    explicit MainWindowDisabled(QWidget* w) : window(w) {
        if (window) window->setEnabled(false);
    }
    ~MainWindowDisabled() {
        if (window) window->setEnabled(true);
    }
};

// Logical units are screen pixels: the page of the printer in those units.
PrintRect MapPainterToScreenUnits(QPainter& painter, QPrinter& printer, ScreenInch inch) {
    // For a printer of 1200 dpi and a screen of 96, sx is 12.5, and a printable width of 9600
    // device pixels becomes 768 units.
    const double sx = printer.logicalDpiX() / static_cast<double>(inch.x);
    const double sy = printer.logicalDpiY() / static_cast<double>(inch.y);
    // The print loop maps twice per page, so without the reset the scales would multiply.
    painter.resetTransform();
    painter.scale(sx, sy);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // PrintRect lists top, left, bottom, right, hence the height before the width.
    return {0, 0, static_cast<int>(page.height() / sy), static_cast<int>(page.width() / sx)};
}

}  // namespace

ScreenInch ScreenInch::OfPrimaryScreen() {
    ScreenInch inch;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At least 1, because these values are divisors in the page mapping. Without a screen the
        // default of 96 stays.
        inch.x = std::max(1, qRound(screen->logicalDotsPerInchX()));
        inch.y = std::max(1, qRound(screen->logicalDotsPerInchY()));
    }
    return inch;
}

PrintRect ComputePrintRect(QPainter& dc, const PrintRect& page, ScreenInch inch) {
    const bool header = Preference("PrintHeaderWhenPrinting");
    const bool margins = Preference("UseMarginsWhenPrinting");
    PrintRect rect = page;
    if (margins) {
        const int mx = inch.x / 2;
        const int my = inch.y / 2;
        rect.top = page.top + my;
        rect.left = page.left + mx;
        // Margins that use up the whole width leave an empty rectangle instead of a negative one.
        // With inch.x 96, a page from 20 to 85 gives 85 - 96 - 20 = -31, so right becomes left,
        // which is 68.
        rect.right = page.right - 2 * mx - page.left <= 0 ? rect.left : page.right - mx;
        rect.bottom = page.bottom - 2 * my - page.top <= 0 ? rect.top : page.bottom - my;
    } else if (header) {
        // Only measures: with draw false nothing is painted, and the title has no influence on the
        // height. With margins on this is skipped, and the text starts half an inch down whether
        // or not there is a header.
        rect.top +=
            DrawPrintPageHeader(dc, page, nullptr, QStringLiteral("BOGUS_STUFF"), false, inch);
    }
    return rect;
}

int DrawPrintPageHeader(QPainter& dc, const PrintRect& page, const PrintInfo* info,
                        const QString& title, bool draw, ScreenInch inch) {
    // Saved and restored so that the header font does not leak into the caller's text drawing.
    dc.save();
    const QFont font = HeaderFont();
    dc.setFont(font);
    const QFontMetrics metrics(font);
    const QString pageText = QStringLiteral("Page %1").arg(info ? info->currentPage : 0);
    // The rule lies a tenth of an inch below the line height, and the result adds 2 units to clear
    // it. Measuring and drawing share this sum, so the body starts where the drawn header ends.
    const int h = metrics.height() + inch.y / 10;
    if (draw) {
        dc.drawText(page.left, metrics.ascent(), title);
        dc.drawText(page.right - metrics.horizontalAdvance(pageText) - 5, metrics.ascent(),
                    pageText);
        dc.drawLine(page.left, h, page.right, h);
    }
    dc.restore();
    return h + 2;
}

std::u16string RemoveDelimiterCharacters(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c != kDelimiter) out += c;
    return out;
}

bool DoPreparePrinting(PrintInfo& info, QWidget* parent) {
    if (info.direct) return true;
    QPrintDialog dialog(info.printer, parent);
    dialog.setMinMax(info.minPage, info.maxPage);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The other choices in the dialog leave the range that the view has set.
    if (info.printer->printRange() == QPrinter::PageRange) {
        info.fromPage = info.printer->fromPage();
        info.toPage = info.printer->toPage();
    }
    return true;
}

MyPrintingDialog::MyPrintingDialog(QWidget* parent, QString jobName, QString printerName,
                                   QString portText)
    : QProgressDialog(parent),
      jobName_(std::move(jobName)),
      printerName_(std::move(printerName)),
      portText_(std::move(portText)) {
    // The caption is the application's name in both languages.
    setWindowTitle(QStringLiteral("Rivezurorud Idoredoza"));
    // An empty range makes the bar a busy indicator, since no page total is passed in.
    setRange(0, 0);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    // Only sets a flag; the print loop has to poll it and stop by itself.
    connect(this, &QProgressDialog::canceled, [this] { userAbort_ = true; });
    Refresh();
}

void MyPrintingDialog::SetPageText(const QString& text) {
    pageText_ = text;
    Refresh();
}

void MyPrintingDialog::Refresh() {
    const bool ja = Japanese();
    setLabelText((ja ? QStringLiteral("印刷中") : QStringLiteral("Printing")) + u'\n' + jobName_ +
                 u'\n' + (ja ? QString() : QStringLiteral("on the ")) + printerName_ + u'\n' +
                 portText_ + u'\n' + pageText_);
}

namespace {

// What Print Setup chose; values only, so nothing of the printing system outlives the program.
struct ProgramPrinterSettings {
    bool chosen = false;
    QString printerName;
    QPageLayout layout;
};

ProgramPrinterSettings& ProgramSettings() {
    static ProgramPrinterSettings settings;
    return settings;
}

}  // namespace

std::unique_ptr<QPrinter> MakeProgramPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const ProgramPrinterSettings& settings = ProgramSettings();
    if (settings.chosen) {
        // The printer is selected before the layout is applied, so the layout is set on the chosen
        // printer.
        if (!settings.printerName.isEmpty()) printer->setPrinterName(settings.printerName);
        printer->setPageLayout(settings.layout);
    }
    return printer;
}

bool PrintSetup(QWidget* parent) {
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    QPageSetupDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The dialog works on a temporary printer, so a cancelled setup leaves the stored settings as
    // they were.
    ProgramSettings() = {true, printer->printerName(), printer->pageLayout()};
    return true;
}

bool LocalizedFilePrint(PrintableView& view, PrintCommand command, QPrinter* printer) {
    // Declared before the painter, so it is destroyed after it: a painter must not outlive its
    // device.
    std::unique_ptr<QPrinter> own;
    if (printer == nullptr) {
        own = MakeProgramPrinter();
        printer = own.get();
    }
    PrintInfo info;
    info.printer = printer;
    info.direct = command == PrintCommand::PrintDirect;
    // Runs before a window is disabled or shown. A refusal here, like a failed begin() below,
    // returns without calling OnBeginPrinting or OnEndPrinting.
    if (!view.OnPreparePrinting(info)) return false;

    const bool ja = Japanese();
    const QString jobName = view.DocumentTitle().left(kJobNameLimit);
    printer->setDocName(jobName);
    // An output file name means printing to a file; the text then names the file without its
    // folder instead of the printer.
    const QString file = printer->outputFileName();
    const QString portText = file.isEmpty()
                                 ? (ja ? QStringLiteral("%1 を使用") : QStringLiteral("on %1"))
                                       .arg(printer->printerName())
                                 : (ja ? QStringLiteral("%1 へ") : QStringLiteral("to %1"))
                                       .arg(QFileInfo(file).fileName());

    QPainter dc;
    // Declared before the progress window, so on return that window goes first and the main window
    // is enabled after it.
    const MainWindowDisabled disabled(MainWindow());
    MyPrintingDialog progress(view.ViewWindow(), jobName, printer->printerName(), portText);
    progress.show();
    if (!dc.begin(printer)) {
        CouldNotStart(view.ViewWindow());
        return false;
    }
    view.OnBeginPrinting(dc, info);
    const ScreenInch inch = ScreenInch::OfPrimaryScreen();
    // std::clamp requires minPage not to exceed maxPage, so a view must not set maxPage to 0 while
    // minPage is 1. An untouched toPage of 0xFFFF comes down to the view's last page.
    const int from = std::clamp(info.fromPage, info.minPage, info.maxPage);
    const int to = std::clamp(info.toPage, info.minPage, info.maxPage);
    const int step = from <= to ? 1 : -1;
    bool aborted = false;
    bool first = true;
    // The end is tested after printing, which makes the range inclusive in both directions: from 4
    // to 2 prints 4, 3, 2.
    for (int page = from;; page += step) {
        info.currentPage = page;
        // This first round only asks the view whether the page exists. Asking before newPage()
        // avoids a blank sheet at the end.
        info.drawRect = MapPainterToScreenUnits(dc, *printer, inch);
        view.OnPrepareDC(dc, info);
        if (!info.continuePrinting) break;
        progress.SetPageText(
            (ja ? QStringLiteral("%1 ページ") : QStringLiteral("Page %1")).arg(page));
        // Lets the progress window repaint and a click on Cancel arrive before the flag is read.
        QCoreApplication::processEvents();
        if (progress.UserAbort()) {
            aborted = true;
            break;
        }
        // begin() has already opened the first page, so only later ones need a new sheet.
        if (!first && !printer->newPage()) {
            aborted = true;
            break;
        }
        first = false;
        // Mapped and prepared again, now for the sheet that is really drawn on.
        info.drawRect = MapPainterToScreenUnits(dc, *printer, inch);
        view.OnPrepareDC(dc, info);
        view.OnPrint(dc, info);
        if (page == to) break;
    }
    if (aborted) printer->abort();
    dc.end();
    // Called for aborted jobs too, and after end(), so the view cannot draw here.
    view.OnEndPrinting(dc, info);
    // A view that ends the job by clearing continuePrinting still counts as success.
    return !aborted;
}

QString PreviewPageButtonText(int pagesShown) {
    const bool ja = Japanese();
    // The text names the mode that a press switches to, not the one shown.
    if (pagesShown == 1) return ja ? QStringLiteral("２頁表示(&T)") : QStringLiteral("&Two Page");
    return ja ? QStringLiteral("１頁表示(&O)") : QStringLiteral("&One Page");
}

bool PreviewPageButtonEnabled(bool zoomedOut, bool viewAllowsTwoPages, int documentPages,
                              int pagesShown) {
    return zoomedOut && viewAllowsTwoPages && (documentPages > 1 || pagesShown > 1);
}

void LocalizedPrintPreview(PrintableView& view) {
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    QPrintPreviewDialog dialog(printer.get(), view.ViewWindow());
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    int pagesShown = 1;
    QAction* pages = nullptr;
    if (auto* bar = dialog.findChild<QToolBar*>(); bar && preview) {
        pages = bar->addAction(PreviewPageButtonText(pagesShown));
        // Captures locals by reference, so it may run only while exec() below is running.
        QObject::connect(pages, &QAction::triggered, [&] {
            pagesShown = pagesShown == 1 ? 2 : 1;
            if (pagesShown == 2)
                preview->setFacingPagesViewMode();
            else
                preview->setSinglePageViewMode();
            pages->setText(PreviewPageButtonText(pagesShown));
        });
    }
    // Each request renders from page 1 with a fresh PrintInfo. OnPreparePrinting is not called
    // here, so maxPage stays 0xFFFF unless OnBeginPrinting lowers it; otherwise the view has to
    // stop the loop by clearing continuePrinting in OnPrepareDC.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        PrintInfo info;
        info.printer = target;
        info.direct = true;
        QPainter dc(target);
        view.OnBeginPrinting(dc, info);
        const ScreenInch inch = ScreenInch::OfPrimaryScreen();
        for (int page = info.minPage; page <= info.maxPage; ++page) {
            info.currentPage = page;
            info.drawRect = MapPainterToScreenUnits(dc, *target, inch);
            view.OnPrepareDC(dc, info);
            if (!info.continuePrinting) break;
            if (page > info.minPage) target->newPage();
            view.OnPrint(dc, info);
        }
        view.OnEndPrinting(dc, info);
        if (pages && preview)
            pages->setEnabled(
                PreviewPageButtonEnabled(true, true, preview->pageCount(), pagesShown));
    });
    dialog.exec();
}
