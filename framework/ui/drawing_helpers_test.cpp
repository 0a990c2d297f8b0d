#include "framework/ui/drawing_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/ui/input_method.h"
#include "platform/ui/test_application.h"

TEST(DrawingHelpers, TransparentColourIsLeftUnpainted) {
    ui::test::EnsureApplication();
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 255));  // the transparent colour
    source.setPixel(1, 0, qRgb(0, 0, 255));
    const QPixmap bitmap = QPixmap::fromImage(source);
    QImage target(4, 2, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        DrawTransparentBitmap(painter, bitmap, 1, 1, RGB(255, 0, 255));
        DrawTransparentBitmap(painter, QPixmap(), 0, 0, 0);  // nothing to draw
    }
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(bitmap.toImage().pixel(0, 0), qRgb(255, 0, 255));  // unchanged
}

TEST(DrawingHelpers, PathsFitTheWindowsWidth) {
    ui::test::EnsureApplication();
    QWidget window;
    window.resize(120, 30);
    const std::string path = "/home/user/Documents/translations/2026/december/report.txt";
    ASSERT_GT(TextWidthInWindow(&window, path), 116);
    const std::string toWidth = CompactPathToWidth(&window, path);
    EXPECT_NE(toWidth.find("..."), std::string::npos);
    EXPECT_LE(TextWidthInWindow(&window, toWidth), 116);
    const std::string forWindow =
        CompactPathForWindowW(&window, u"C:\\a\\bbbbbbbbbbbbbbbbbbbbbbbb\\file.txt");
    EXPECT_LE(TextWidthInWindow(&window, forWindow), 120);
    EXPECT_NE(forWindow.find("file.txt"), std::string::npos);
    EXPECT_EQ(CompactPathToWidth(&window, "short"), "short");
    EXPECT_EQ(TextWidthInWindowW(&window, u"abc"), TextWidthInWindow(&window, "abc"));
}

TEST(DrawingHelpers, InputMethodByLanguage) {
    ui::test::EnsureApplication();
    QWidget view;
    struct Case {
        const char16_t* language;
        bool open;
    };
    const Case cases[] = {{u"Japanese", true},
                          {u"English", false},
                          {u"Korean", true},
                          {u"Chinese", true},
                          {u"japanese", false}};
    for (const auto& c : cases) {
        SetIMEOpenForLanguage(&view, c.language);
        EXPECT_EQ(ui::IsInputMethodOpen(&view), c.open);
    }
}
