/*
 * Filters a store's text for paper and prints it page by page. OnPrepareDC lays the text out at
 * the page's width, finds page starts up to the wanted page and leaves that page's first row in
 * firstRow_, from which OnPrint draws. Both walk the rows with the same rounding and the same
 * break rule, and must keep doing so, or rows would be lost or printed twice between pages.
 * Beginning and ending a job both drop the layout and the page starts.
 */
#include "translation-editor/ui/raw_text_printing.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

#include "framework/translator_assistant_prefs.h"

namespace {

constexpr std::size_t kPiece = 8192;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::u16string RawPrintText(std::u16string_view text, bool showDelimiters, bool showSeparators) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(at + kPiece, text.size());
        // A piece that would end between the halves of a pair stops one unit earlier, so the next
        // piece takes the pair whole. Requiring more than one unit keeps the piece from becoming
        // empty, which would stall the loop.
        if (end < text.size() && end > at + 1 && IsHighSurrogate(text[end - 1])) --end;
        std::u16string piece;
        bool endedAtSeparator = false;
        std::size_t k = at;
        for (; k < end; ++k) {
            if (text[k] == u'\0') {
                if (showSeparators) {
                    endedAtSeparator = true;
                    // Step over the separator before leaving, or the next piece would start at it
                    // again and never advance.
                    ++k;
                    break;
                }
                continue;
            }
            if (!showDelimiters && text[k] == u'\u2225') continue;
            piece += text[k];
        }
        out += piece;
        if (endedAtSeparator) out += u'\0';
        at = k;
    }
    return out;
}

RawTextPrinting::RawTextPrinting(std::u16string text, QFont font, QString title, QWidget* window)
    : font_(std::move(font)), title_(std::move(title)), window_(window) {
    text_ = QString::fromStdU16String(text);
    // Separators that are printed take no room.
    text_.replace(QChar(u'\0'), QChar(u'\u200B'));
}

bool RawTextPrinting::OnPreparePrinting(PrintInfo& info) {
    return DoPreparePrinting(info, window_);
}

void RawTextPrinting::OnBeginPrinting(QPainter&, PrintInfo&) {
    pageStarts_ = {0};
    firstRow_ = 0;
    layout_.reset();
}

void RawTextPrinting::OnEndPrinting(QPainter&, PrintInfo&) {
    pageStarts_ = {0};
    layout_.reset();
}

void RawTextPrinting::LayOut(int width) {
    width = std::max(width, 1);
    // Called for preparing and again for drawing each page, so the costly layout is kept until the
    // width changes or a job begins or ends.
    if (layout_ && width_ == width) return;
    width_ = width;
    layout_ = std::make_unique<QTextLayout>(text_, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine())
        line.setLineWidth(width);
    layout_->endLayout();
}

void RawTextPrinting::OnPrepareDC(QPainter& dc, PrintInfo& info) {
    info.continuePrinting = true;
    const PrintRect area = ComputePrintRect(dc, info.drawRect);
    LayOut(area.right - area.left);
    const int rows = layout_->lineCount();
    const auto page = static_cast<std::size_t>(std::max(info.currentPage, 1));
    // Reaching page 3 when only page 1 is known walks pages 1 and 2 and adds two starts.
    while (pageStarts_.size() < page) {
        int row = pageStarts_.back();
        int y = area.top;
        // A page holds at least one row.
        for (bool first = true; row < rows; first = false) {
            const int height = static_cast<int>(std::ceil(layout_->lineAt(row).height()));
            if (!first && y + height > area.bottom) break;
            y += height;
            ++row;
        }
        // The text ended before the wanted page, so no start is stored for it and the job stops.
        if (row >= rows) {
            info.continuePrinting = false;
            return;
        }
        pageStarts_.push_back(row);
    }
    firstRow_ = pageStarts_[page - 1];
    if (firstRow_ >= rows && rows > 0) info.continuePrinting = false;
}

void RawTextPrinting::OnPrint(QPainter& dc, PrintInfo& info) {
    const PrintRect area = ComputePrintRect(dc, info.drawRect);
    if (TranslatorAssistantPrefFile prefs; [&] {
            bool header = true;
            prefs.ReadBool("PrintHeaderWhenPrinting", header);
            return header;
        }())
        DrawPrintPageHeader(dc, info.drawRect, &info, title_, true);
    LayOut(area.right - area.left);
    dc.save();
    dc.setPen(Qt::black);
    int y = area.top;
    for (int row = firstRow_; row < layout_->lineCount(); ++row) {
        const QTextLine line = layout_->lineAt(row);
        const int height = static_cast<int>(std::ceil(line.height()));
        if (row != firstRow_ && y + height > area.bottom) break;
        // Drawing adds the line's own position within the layout, so that is subtracted to place
        // the row at y on this page.
        line.draw(&dc, QPointF(area.left, y - line.y()));
        y += height;
    }
    dc.restore();
}
