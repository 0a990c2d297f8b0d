/*
 * Checks line breaking, measured size and the mapping between offsets and points. Expected heights
 * are multiples of the line height measured from the same system font, so no pixel size is fixed
 * in advance.
 */
#include "platform/ui/text_imager.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "platform/ui/test_application.h"

namespace {

TEST(TextImager, LinesBreakAtLineEndsAndAtTheWidth) {
    ui::test::EnsureApplication();
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const int line = ui::WordWrappedImager(QString(), font, 100, true).LineHeight();
    const QString words = "several short words that need more than one line";
    const struct {
        QString text;
        int width;
        bool wrap;
        int lines;
    } cases[] = {
        {"", 100, true, 1},
        {"one line", 1000, true, 1},
        {"first\nsecond", 1000, true, 2},
        {"first\nsecond", 1000, false, 2},
        {words, 80, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::WordWrappedImager(c.text, font, c.width, c.wrap).Height(), c.lines * line)
            << c.text.toStdString();
    // Strictly more than two line heights, so the words must have wrapped.
    EXPECT_GT(ui::WordWrappedImager(words, font, 80, true).Height(), 2 * line);
    EXPECT_GT(ui::MeasureWrappedText(words, font, 80, false).width(), 80)
        << "unwrapped text keeps its width";
}

TEST(TextImager, CaretAndOffsetsFollowTheLines) {
    ui::test::EnsureApplication();
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const ui::WordWrappedImager imager("ab\ncd", font, 500, true);
    // Offset 4 lies between "c" and "d", because the line end counts as one unit at offset 2.
    const QRect second = imager.CaretRect(4);
    EXPECT_EQ(imager.CaretRect(0).top(), 0);
    // CaretRect cuts the line's y down to a whole pixel, hence the slack of one.
    EXPECT_GE(second.top(), imager.LineHeight() - 1);
    EXPECT_EQ(imager.OffsetAt(second.center()), 4);
    EXPECT_EQ(imager.OffsetAt(QPoint(0, 0)), 0);
    // A point far past the text gives its end: 2 + 1 + 2 = 5.
    EXPECT_EQ(imager.OffsetAt(QPoint(10000, 10000)), 5);
}

}  // namespace
