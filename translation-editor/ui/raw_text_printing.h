// A raw view's text on paper: the store's text (without sentence separators and delimiters
// unless the user wants them printed) laid out row by row at the page's width, under the
// page header. Pages are found lazily and kept for the job.
#pragma once

#include <QFont>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "translation-editor/ui/print_support.h"

// The text to print: separators dropped unless shown (then each piece ends after one),
// U+2225 dropped unless delimiters are shown; built in bounded pieces that never cut a
// surrogate pair.
std::u16string RawPrintText(std::u16string_view text, bool showDelimiters, bool showSeparators);

class RawTextPrinting : public PrintableView {
  public:
    RawTextPrinting(std::u16string text, QFont font, QString title, QWidget* window = nullptr);

    bool OnPreparePrinting(PrintInfo& info) override;
    void OnBeginPrinting(QPainter& dc, PrintInfo& info) override;
    void OnPrepareDC(QPainter& dc, PrintInfo& info) override;
    void OnPrint(QPainter& dc, PrintInfo& info) override;
    void OnEndPrinting(QPainter& dc, PrintInfo& info) override;
    QString DocumentTitle() const override { return title_; }
    QWidget* ViewWindow() const override { return window_; }

    // Entry k: the first row of page k + 1.
    const std::vector<int>& PageStarts() const { return pageStarts_; }

  private:
    void LayOut(int width);

    QString text_;
    QFont font_;
    QString title_;
    QWidget* window_;
    std::unique_ptr<QTextLayout> layout_;
    int width_ = 0;
    std::vector<int> pageStarts_{0};
    int firstRow_ = 0;
};
