/*
 * Prints sentences in pairs, either in two columns with rules or with the translation under its
 * source. OnPrepareDC finds page starts by calling PrintSentencePair without drawing, and OnPrint
 * calls it again to draw from the sentence left in firstSentence_. Both use the same area and the
 * same advances, so pages break where they were measured. A height of 0 from PrintSentencePair
 * means that the pair belongs on the next page.
 */
#include "translation-editor/ui/sentence_pair_printing.h"

#include <QPainter>
#include <algorithm>

#include "framework/translator_assistant_prefs.h"
#include "platform/ui/text_imager.h"

namespace {

bool ReadPref(const char* name) {
    TranslatorAssistantPrefFile prefs;
    bool value = true;
    prefs.ReadBool(name, value);
    return value;
}

const QColor kRuleGrey(128, 128, 128);

}  // namespace

SentencePairPrinting::SentencePairPrinting(const SentenceDatabase& database, QFont sourceFont,
                                           QFont translationFont, QString title, QWidget* window,
                                           Arrangement arrangement)
    : database_(database),
      sourceFont_(std::move(sourceFont)),
      translationFont_(std::move(translationFont)),
      title_(std::move(title)),
      window_(window),
      arrangement_(arrangement) {}

bool SentencePairPrinting::OnPreparePrinting(PrintInfo& info) {
    return DoPreparePrinting(info, window_);
}

void SentencePairPrinting::OnBeginPrinting(QPainter&, PrintInfo&) {
    pageStarts_ = {0};
    firstSentence_ = 0;
}

void SentencePairPrinting::OnEndPrinting(QPainter&, PrintInfo&) {
    pageStarts_ = {0};
    firstSentence_ = 0;
}

// For an area from 0 to 1000 with numbers on, the number ends at 40, its rule is at 50, the source
// runs from 70 to 525, the middle rule is at 535 and the translation runs from 545 to 1000.
// Without numbers the source ends at 490, the rule is at 500 and the translation starts at 510. So
// the middle rule has 10 units free on both sides.
SentencePairPrinting::Columns SentencePairPrinting::ColumnsOf(const PrintRect& area) const {
    const bool numbers = ReadPref("PrintSentenceNumber");
    const int n = numbers ? 70 : 0;
    const int l = area.left;
    const int r = area.right;
    Columns columns;
    columns.numberRight = l + 40;
    columns.numberRule = l + 50;
    columns.sourceLeft = l + n;
    columns.sourceRight = l + n + ((r - l - n) >> 1) - 10;
    columns.columnRule = numbers ? l + n + ((r - l - n) >> 1) : (l + r) / 2;
    columns.translationLeft = columns.sourceRight + 20;
    columns.translationRight = r;
    return columns;
}

// Returns the height used including the gap below, or 0 if the pair does not fit. The first pair
// on a page is never refused; otherwise a pair taller than the page would be put off for ever.
// With draw false it only measures.
int SentencePairPrinting::PrintSentencePair(std::size_t sentence, int top, int left, int bottom,
                                            int right, QPainter& dc, bool firstOnPage,
                                            bool draw) const {
    const SentenceInfo& info = database_.GetSentence(sentence);
    std::u16string source = info.GetSourceTextWithoutLeadingWhitespace();
    std::u16string translation = info.GetTranslationTextWithoutLeadingWhitespace();
    // Delimiters are removed before measuring, since they would take up room and could change the
    // line breaks.
    if (!ReadPref("ShowDelimitersWhenPrinting")) {
        source = RemoveDelimiterCharacters(source);
        translation = RemoveDelimiterCharacters(translation);
    }
    const QString sourceText = QString::fromStdU16String(source);
    const QString translationText = QString::fromStdU16String(translation);
    if (arrangement_ == Arrangement::Interlinear) {
        const int width = std::max(right - left, 1);
        const int h1 =
            ui::MeasureWrappedText(sourceText, sourceFont_, width, true, 1 << 30).height();
        const int h2 =
            ui::MeasureWrappedText(translationText, translationFont_, width, true, 1 << 30)
                .height();
        // The gap of 5 added on return is not counted here, so a pair that ends exactly at the
        // bottom still fits.
        if (top + h1 + h2 > bottom && !firstOnPage) return 0;
        if (draw) {
            dc.save();
            dc.setPen(Qt::black);
            // A pair taller than the page is cut at its bottom.
            dc.setClipRect(QRect(left, top, width, std::max(bottom - top, 1)));
            ui::DrawWrappedText(dc, sourceText, sourceFont_, QRect(left, top, width, h1), true);
            ui::DrawWrappedText(dc, translationText, translationFont_,
                                QRect(left, top + h1, width, h2), true);
            dc.restore();
        }
        return h1 + h2 + 5;
    }
    const Columns columns = ColumnsOf(PrintRect{top, left, bottom, right});
    // Very narrow areas could give zero or negative widths, so at least 1 is kept for the text
    // layout.
    const int sourceWidth = std::max(columns.sourceRight - columns.sourceLeft, 1);
    const int translationWidth = std::max(columns.translationRight - columns.translationLeft, 1);
    const int sourceHeight =
        ui::MeasureWrappedText(sourceText, sourceFont_, sourceWidth, true, 1 << 30).height();
    const int translationHeight =
        ui::MeasureWrappedText(translationText, translationFont_, translationWidth, true, 1 << 30)
            .height();
    // The taller column sets the row: heights 40 and 60 from a top of 100 end at 160, and the
    // method returns 67.
    const int rowBottom = top + std::max(sourceHeight, translationHeight);
    if (rowBottom > bottom && !firstOnPage) return 0;
    if (draw) {
        dc.save();
        if (ReadPref("PrintSentenceNumber")) {
            QFont numberFont = sourceFont_;
            numberFont.setPixelSize(12);
            dc.setFont(numberFont);
            dc.setPen(QColor(64, 64, 64));
            // The box is 40 wide to match numberRight, and numbers count from 1. A number too wide
            // for it runs over instead of being cut.
            dc.drawText(QRect(left, top + 4, 40, std::max(rowBottom - top - 4, 12)),
                        Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                        QString::number(sentence + 1));
        }
        dc.setPen(Qt::black);
        ui::DrawWrappedText(dc, sourceText, sourceFont_,
                            QRect(columns.sourceLeft, top, sourceWidth, sourceHeight), true);
        ui::DrawWrappedText(
            dc, translationText, translationFont_,
            QRect(columns.translationLeft, top, translationWidth, translationHeight), true);
        dc.restore();
    }
    return rowBottom + 7 - top;
}

void SentencePairPrinting::OnPrepareDC(QPainter& dc, PrintInfo& info) {
    info.continuePrinting = true;
    const std::size_t count = database_.GetSentenceCount();
    // Starts are found one page after another from the last known one. Page 1 is known from the
    // beginning, so a database without sentences still gets a first page, with its header and
    // rules.
    while (pageStarts_.size() < static_cast<std::size_t>(std::max(info.currentPage, 1))) {
        const PrintRect area = ComputePrintRect(dc, info.drawRect);
        std::size_t next = pageStarts_.back();
        int y = area.top;
        for (bool first = true; next < count && y < area.bottom; first = false) {
            const int height =
                PrintSentencePair(next, y, area.left, area.bottom, area.right, dc, first, false);
            if (height == 0) break;
            y += height;
            // These 4 units must equal what OnPrint adds after its separating line, or the
            // measured and the printed pages would drift apart.
            if (arrangement_ == Arrangement::SideBySide && next + 1 < count) y += 4;
            ++next;
        }
        // The sentences ran out before the wanted page was reached, so the job ends and no empty
        // page is recorded.
        if (next >= count) {
            info.continuePrinting = false;
            return;
        }
        pageStarts_.push_back(next);
    }
    firstSentence_ = pageStarts_[static_cast<std::size_t>(std::max(info.currentPage, 1)) - 1];
}

void SentencePairPrinting::OnPrint(QPainter& dc, PrintInfo& info) {
    const PrintRect area = ComputePrintRect(dc, info.drawRect);
    if (ReadPref("PrintHeaderWhenPrinting"))
        DrawPrintPageHeader(dc, info.drawRect, &info, title_, true);
    const bool columns = arrangement_ == Arrangement::SideBySide;
    if (columns) {
        // The rules run the full height of the area, even where the last page's sentences end
        // earlier.
        const Columns rules = ColumnsOf(area);
        dc.save();
        dc.setPen(QPen(kRuleGrey, 1));
        if (ReadPref("PrintSentenceNumber"))
            dc.drawLine(rules.numberRule, area.top, rules.numberRule, area.bottom);
        dc.drawLine(rules.columnRule, area.top, rules.columnRule, area.bottom);
        dc.restore();
    }
    const std::size_t count = database_.GetSentenceCount();
    int y = area.top;
    for (std::size_t i = firstSentence_; i < count && y < area.bottom; ++i) {
        // Passes true for the same pair that was measured as first on its page, so an overlong one
        // is drawn here too.
        const int height = PrintSentencePair(i, y, area.left, area.bottom, area.right, dc,
                                             i == firstSentence_, true);
        if (height == 0) break;
        y += height;
        if (columns && i + 1 < count) {
            // The line lies in the gap under the pair: a row from 100 to 160 moves y to 167, the
            // line is drawn at 166 and the next pair starts at 171. None is drawn after the last
            // sentence.
            dc.fillRect(QRect(area.left, y - 1, area.right - area.left, 1), kRuleGrey);
            y += 4;
        }
    }
}
