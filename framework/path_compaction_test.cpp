#include "framework/path_compaction.h"

#include <gtest/gtest.h>

namespace {

// One pixel per byte keeps the expected texts readable.
int ByteWidth(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

TEST(PathCompaction, PathThatFitsIsKeptByBothRules) {
    for (const char* path : {"C:\\dir\\file.txt", "a/b/", "x"}) {
        EXPECT_EQ(CompactPathToWidth(path, 40, ByteWidth), path);
        EXPECT_EQ(CompactPathToExtent(path, 40, ByteWidth), path);
    }
}

TEST(PathCompaction, ToWidthCutsAroundTheEllipsis) {
    struct Case {
        const char* path;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        // Three components: "..." goes after the file name's folder, which is cut from its end.
        {"C:\\folder\\file.txt", 17, "C:\\folder\\file..."},
        // Five: the component after the ellipsis loses its first characters.
        {"C:\\a\\b\\longname\\f.txt", 18, "C:\\...ngname\\f.txt"},
        {"C:\\a\\b\\longname\\f.txt", 3, "..."},
        {"C:\\a\\b\\longname\\f.txt", 2, ".."},
        {"C:\\a\\b\\longname\\f.txt", 0, ""},
        // One component: cut at its end before the ellipsis.
        {"abcdefgh", 6, "abc..."},
    };
    for (const auto& c : cases) {
        const auto text = CompactPathToWidth(c.path, c.width, ByteWidth);
        EXPECT_EQ(text, c.expected) << c.path << " in " << c.width;
        EXPECT_LE(ByteWidth(text), c.width);
    }
}

TEST(PathCompaction, ToExtentKeepsFirstAndLastComponents) {
    struct Case {
        const char* path;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\aaaa\\bbbb\\cccc\\file.txt", 25, "C:...\\bbbb\\cccc\\file.txt"},
        {"C:\\aaaa\\bbbb\\cccc\\file.txt", 20, "C:...\\cccc\\file.txt"},
        {"C:\\aaaa\\bbbb\\cccc\\file.txt", 15, "C:...\\file.txt"},
        {"C:\\aaaa\\bbbb\\cccc\\file.txt", 13, "...\\file.txt"},
        {"C:\\aaaa\\bbbb\\cccc\\file.txt", 12, "\\file.txt"},
        // No backslash: split at "//".
        {"http://example.org/a/b/page.htm", 30, "...//example.org/a/b/page.htm"},
        {"nothingtosplit", 5, "nothingtosplit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactPathToExtent(c.path, c.width, ByteWidth), c.expected)
            << c.path << " in " << c.width;
}
