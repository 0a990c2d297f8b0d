// What the document views share to print and preview their text: the printable rectangle with
// its optional half-inch margins, the page header, the delimiter filter, the print loop with
// its progress window, and the preview window's localized page button.
//
// Units: rectangles are in the painter's logical units, which the views scale to screen pixels
// (an inch is the screen's logical dots per inch), so margins and header keep their size on
// any printer.
#pragma once

#include <QProgressDialog>
#include <QString>
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

struct PrintRect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

// The platform's print information as the views and the loop share it.
struct PrintInfo {
    QPrinter* printer = nullptr;
    bool direct = false;  // no print dialog
    int minPage = 1;
    int maxPage = 0xFFFF;
    int fromPage = 1;
    int toPage = 0xFFFF;
    int currentPage = 1;
    bool continuePrinting = true;  // a view's PrepareDC clears it after the last page
    PrintRect drawRect;
};

// Logical dots per inch of the screen, horizontal and vertical.
struct ScreenInch {
    int x = 96;
    int y = 96;
    static ScreenInch OfPrimaryScreen();
};

// "PrintHeaderWhenPrinting" and "UseMarginsWhenPrinting" (both on when absent) decide. A page
// narrower or shorter than one inch collapses to an empty rectangle at the left (top) margin.
PrintRect ComputePrintRect(QPainter& dc, const PrintRect& page,
                           ScreenInch inch = ScreenInch::OfPrimaryScreen());
// The header's height; with draw, the title at the left, "Page n" (English in every language)
// at the right and a rule below them. info may be null (page 0).
int DrawPrintPageHeader(QPainter& dc, const PrintRect& page, const PrintInfo* info,
                        const QString& title, bool draw,
                        ScreenInch inch = ScreenInch::OfPrimaryScreen());
// Without any U+2225.
std::u16string RemoveDelimiterCharacters(std::u16string_view text);

// The callbacks a view supplies to the print loop.
class PrintableView {
  public:
    virtual ~PrintableView() = default;
    // False cancels (the print dialog was cancelled); DoPreparePrinting shows that dialog.
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    virtual void OnBeginPrinting(QPainter& dc, PrintInfo& info) = 0;
    virtual void OnPrepareDC(QPainter& dc, PrintInfo& info) = 0;
    virtual void OnPrint(QPainter& dc, PrintInfo& info) = 0;
    virtual void OnEndPrinting(QPainter& dc, PrintInfo& info) = 0;
    virtual QString DocumentTitle() const = 0;
    virtual QWidget* ViewWindow() const = 0;
};

// The print dialog unless the job is direct; false when it was cancelled.
bool DoPreparePrinting(PrintInfo& info, QWidget* parent);

// The progress window of one print job. Cancel sets the user-abort flag; the loop stops after
// the current page.
class MyPrintingDialog : public QProgressDialog {
    Q_OBJECT
  public:
    MyPrintingDialog(QWidget* parent, QString jobName, QString printerName, QString portText);
    void SetPageText(const QString& text);
    bool UserAbort() const { return userAbort_; }
    const QString& JobName() const { return jobName_; }
    const QString& PortText() const { return portText_; }
    const QString& PageText() const { return pageText_; }

  private:
    void Refresh();

    QString jobName_;
    QString printerName_;
    QString portText_;
    QString pageText_;
    bool userAbort_ = false;
};

enum class PrintCommand { Print = 57607, PrintDirect = 57608 };

// The print sequence for a view: the job named after the document (31 characters at most),
// the progress window, pages from the from-page to the to-page (downwards when from is greater),
// the main window disabled meanwhile. False when nothing was printed; "Could not start print
// job." is shown when the printer cannot start. printer: the job's printer (a default one when
// null).
bool LocalizedFilePrint(PrintableView& view, PrintCommand command, QPrinter* printer = nullptr);

// Print Setup: the page setup of the program's printer, which every later print and preview
// starts from (printer, paper, orientation, margins). False when cancelled.
bool PrintSetup(QWidget* parent);
// A printer with the program's settings.
std::unique_ptr<QPrinter> MakeProgramPrinter();

// The preview window's one-page/two-page button: its text for the pages shown now, and whether
// it can be pressed.
QString PreviewPageButtonText(int pagesShown);
bool PreviewPageButtonEnabled(bool zoomedOut, bool viewAllowsTwoPages, int documentPages,
                              int pagesShown);
// Runs the view's printing into a preview window with that button.
void LocalizedPrintPreview(PrintableView& view);
