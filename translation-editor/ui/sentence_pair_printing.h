// Sentence pairs on paper, under the page header: side by side, one row per pair with the
// number, the source and the translation in columns between grey rules; or interlinear, each
// source above its translation. Pages are laid out lazily and kept for the rest of the job,
// so pages printed or previewed in any order are the same.
#pragma once

#include <QFont>
#include <optional>
#include <vector>

#include "translation-editor/sentences/sentence_database.h"
#include "translation-editor/ui/print_support.h"

class SentencePairPrinting : public PrintableView {
  public:
    enum class Arrangement { SideBySide, Interlinear };

    SentencePairPrinting(const SentenceDatabase& database, QFont sourceFont, QFont translationFont,
                         QString title, QWidget* window = nullptr,
                         Arrangement arrangement = Arrangement::SideBySide);

    bool OnPreparePrinting(PrintInfo& info) override;
    void OnBeginPrinting(QPainter& dc, PrintInfo& info) override;
    void OnPrepareDC(QPainter& dc, PrintInfo& info) override;
    void OnPrint(QPainter& dc, PrintInfo& info) override;
    void OnEndPrinting(QPainter& dc, PrintInfo& info) override;
    QString DocumentTitle() const override { return title_; }
    QWidget* ViewWindow() const override { return window_; }

    // The height the pair takes from top (its gap included), or 0 when it does not fit.
    // The first pair of a page always fits.
    int PrintSentencePair(std::size_t sentence, int top, int left, int bottom, int right,
                          QPainter& dc, bool firstOnPage, bool draw) const;
    // Entry k: the first sentence of page k + 1.
    const std::vector<std::size_t>& PageStarts() const { return pageStarts_; }

  private:
    struct Columns {
        int numberRight = 0;
        int numberRule = 0;
        int sourceLeft = 0;
        int sourceRight = 0;
        int columnRule = 0;
        int translationLeft = 0;
        int translationRight = 0;
    };
    Columns ColumnsOf(const PrintRect& area) const;

    const SentenceDatabase& database_;
    QFont sourceFont_;
    QFont translationFont_;
    QString title_;
    QWidget* window_;
    Arrangement arrangement_;
    std::vector<std::size_t> pageStarts_{0};
    std::size_t firstSentence_ = 0;
};
