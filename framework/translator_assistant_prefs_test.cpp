/*
 * Checks that a window placement survives being written and read back, and that an incomplete one
 * is refused.
 */
#include "framework/translator_assistant_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/win32/temp_dir_for_tests.h"

namespace {

class TranslatorAssistantPrefs : public ::testing::Test {
  protected:
    // SetUp runs before the test body, so the variable already names this test's own directory
    // when the body constructs its preferences.
    void SetUp() override { ::setenv("ZTPRO_HOME", home_.Path().c_str(), 1); }
    win32::testing::TempDir home_;
};

}  // namespace

TEST_F(TranslatorAssistantPrefs, WindowPlacementRoundTripsWithNegativeEdges) {
    TranslatorAssistantPrefFile prefs;
    // The initialiser follows the declaration order visible, left, top, right, bottom, which
    // differs from the order in which the values are stored.
    const WindowPlacementRecord written{true, -1200, 40, -200, 640};
    prefs.WriteWindowPlacement("WordPropertiesWindow", written);
    WindowPlacementRecord read;
    ASSERT_TRUE(prefs.ReadWindowPlacement("WordPropertiesWindow", read));
    EXPECT_TRUE(read.visible);
    EXPECT_EQ(read.left, -1200);
    EXPECT_EQ(read.top, 40);
    EXPECT_EQ(read.right, -200);
    EXPECT_EQ(read.bottom, 640);
}

TEST_F(TranslatorAssistantPrefs, AMissingEdgeMeansNeverPlaced) {
    TranslatorAssistantPrefFile prefs;
    prefs.WriteWindowPlacement("AllUndefWordsDialog", {true, 1, 2, 3, 4});
    // The right edge is read last, so the other four reads have succeeded by the time the call
    // fails; a reader writing straight into the record would be caught here.
    prefs.DeleteValue("AllUndefWordsDialog_Right");
    WindowPlacementRecord read{false, 9, 9, 9, 9};
    EXPECT_FALSE(prefs.ReadWindowPlacement("AllUndefWordsDialog", read));
    EXPECT_EQ(read.left, 9);  // unchanged
}
