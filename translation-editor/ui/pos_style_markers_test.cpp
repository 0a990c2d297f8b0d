/*
 * Checks the segment cutting on small hand-made settings, given as start, length and name, with
 * offsets relative to the sentence. The expected records list startsHere, endsHere, continues and
 * label in that order, so a change to the sort or to the label placement shows up as a record
 * mismatch.
 */
#include "translation-editor/ui/pos_style_markers.h"

#include <gtest/gtest.h>

namespace {

std::string Label(const std::u16string& name) {
    // Narrows each UTF-16 unit to one char, so the names used here must stay ASCII.
    return "(" + std::string(name.begin(), name.end()) + ")";
}

using Record = POSMarkerRecord;

TEST(POSMarkers, EqualStartsPutTheLongerFirstWithBothLabelsInOne) {
    const auto segments = BuildPOSSegments({{0, 3, u"n"}, {0, 8, u"v"}}, 10, std::nullopt, Label);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].from, 0u);
    EXPECT_EQ(segments[0].to, 3u);
    EXPECT_EQ(segments[0].records,
              (std::vector<Record>{{true, false, false, "(v)(n)"}, {true, true, false, ""}}));
    EXPECT_EQ(segments[1].from, 3u);
    EXPECT_EQ(segments[1].to, 8u);
    EXPECT_EQ(segments[1].records, (std::vector<Record>{{false, true, true, ""}}));
}

TEST(POSMarkers, ASettingInsideAnotherContinuesTheOuterOne) {
    const auto segments =
        BuildPOSSegments({{0, 10, u"np"}, {4, 2, u"adj"}}, 12, std::nullopt, Label);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].from, 4u);
    // The outer setting comes first because it starts earlier; it neither starts nor ends in 4 to
    // 6.
    EXPECT_EQ(segments[1].records,
              (std::vector<Record>{{false, false, true, ""}, {true, true, false, "(adj)"}}));
    EXPECT_EQ(segments[2].records, (std::vector<Record>{{false, true, true, ""}}));
}

TEST(POSMarkers, UncoveredTextAndNoSettingsGiveNoSegments) {
    EXPECT_TRUE(BuildPOSSegments({}, 10, std::nullopt, Label).empty());
    const auto segments = BuildPOSSegments({{6, 2, u"n"}}, 10, std::nullopt, Label);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].from, 6u);
}

TEST(POSMarkers, TheCorrespondingWordCutsSegmentsAndIsMarkedRed) {
    // The word from 2 to 4 cuts the setting from 0 to 6 into 0-2, 2-4 and 4-6, though only one
    // setting exists.
    const auto segments = BuildPOSSegments({{0, 6, u"n"}}, 10, std::make_pair(2u, 4u), Label);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_FALSE(segments[0].isCorrespondingWord);
    EXPECT_TRUE(segments[1].isCorrespondingWord);
    EXPECT_EQ(segments[1].records, (std::vector<Record>{{false, false, true, ""}}));
}

TEST(POSMarkers, SettingsPastTheSentenceEndAreCutAtIt) {
    const auto segments = BuildPOSSegments({{2, 50, u"n"}}, 10, std::nullopt, Label);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].to, 10u);
}

}  // namespace
