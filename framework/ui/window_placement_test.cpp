/*
 * Checks the placement functions mostly with fixed rectangles, whose expected results do not
 * depend on the machine. Only the last test needs an application object, since it takes its work
 * area from the screens found at run time.
 */
#include "framework/ui/window_placement.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/screens.h"
#include "platform/ui/test_application.h"

TEST(WindowPlacement, ClampIntoBounds) {
    struct Case {
        RECT rect;
        RECT expected;
    };
    // In turn: moved back from the right and bottom; 1550 wide, so cut to 1024 and moved to 0;
    // fitting and unchanged; too large both ways, so equal to the bounds.
    const Case cases[] = {
        {{900, 700, 1100, 800}, {824, 668, 1024, 768}},
        {{-50, 10, 1500, 200}, {0, 10, 1024, 200}},
        {{10, 10, 110, 110}, {10, 10, 110, 110}},
        {{-100, -100, 5000, 5000}, {0, 0, 1024, 768}},
    };
    for (const auto& c : cases) {
        RECT rect = c.rect;
        ClampRectIntoBounds(rect, 0, 0, 1024, 768);
        EXPECT_EQ(rect, c.expected) << c.rect.left << "," << c.rect.top;
    }
}

TEST(WindowPlacement, SeveralScreensAndARemovedOne) {
    const std::vector<RECT> areas{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        RECT rect;
        RECT expected;
    };
    // The straddling case covers 220 x 200 on the first screen against 80 x 200 on the second, so
    // its right edge is pulled back to 1920.
    const Case cases[] = {
        // Mostly on the second screen: kept inside that one.
        {{3000, 900, 3400, 1100}, {2800, 824, 3200, 1024}},
        // Straddling, more on the first.
        {{1700, 100, 2000, 300}, {1620, 100, 1920, 300}},
        // Where a third screen used to be: back to the primary one.
        {{4000, 100, 4400, 400}, {1520, 100, 1920, 400}},
    };
    for (const auto& c : cases) {
        RECT rect = c.rect;
        ClampRectToWorkAreas(rect, areas);
        EXPECT_EQ(rect, c.expected) << c.rect.left;
    }
    RECT untouched{5, 5, 6, 6};
    ClampRectToWorkAreas(untouched, {});
    EXPECT_EQ(untouched, (RECT{5, 5, 6, 6}));
}

TEST(WindowPlacement, MoveWithoutResizing) {
    const RECT bounds{0, 0, 1000, 700};
    // The right edge is 50 too far, so both vertical edges move by -50.
    EXPECT_EQ(MoveRectIntoBounds({900, 10, 1050, 110}, bounds), (RECT{850, 10, 1000, 110}));
    // Too wide for the bounds: the left edge wins.
    EXPECT_EQ(MoveRectIntoBounds({-10, 650, 1100, 750}, bounds), (RECT{0, 600, 1110, 700}));
}

TEST(WindowPlacement, WindowsOnTheScreenStayInsideIt) {
    ui::test::EnsureApplication();
    const auto areas = ui::WorkAreas();
    ASSERT_FALSE(areas.empty());
    const RECT area = areas.front();
    // Starts 40 left of the area and is 200 wider than it, so the call has to both move and
    // shrink.
    int x = area.left - 40, y = area.top + 10, width = area.right - area.left + 200, height = 100;
    FitWindowPosToWorkArea(x, y, width, height);
    EXPECT_EQ(x, area.left);
    EXPECT_EQ(width, area.right - area.left);
    EXPECT_EQ(height, 100);
}
