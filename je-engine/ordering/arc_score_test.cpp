#include "je-engine/ordering/arc_score.h"

#include <gtest/gtest.h>

#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/ichiji_format.h"

namespace je {
namespace {

TEST(ArcScores, ActionCodes) {
    struct Case {
        std::uint8_t score;
        std::uint8_t action;
        std::uint8_t result;
    };
    const Case cases[] = {
        {0x12, 0x23, 0x21},  // inc 3 on lower-by-2: higher by 1
        {0x15, 0x23, 0x12},  // inc 3 on lower-by-5: lower by 2
        {0x03, 0x15, 0x01},  // dec 5 on absolute 3: absolute 1
        {0x29, 0x29, 0x2F},  // inc 9 on higher-by-9: higher by 15
        {0x00, 0x24, 0x24},  // inc on no score
        {0x00, 0x13, 0x13},  // dec on no score
        {0x22, 0x14, 0x12},  // dec 4 on higher-by-2: lower by 2
        {0x1E, 0x14, 0x1F},  // dec 4 on lower-by-14: lower by 15
        {0x35, 0x24, 0x35},  // neutral stays
        {0x85, 0x70, 0xC5},  // set ^: the mark, level kept
        {0xC5, 0xB0, 0x85},  // clr ^: the mark goes
        {0xE5, 0xF0, 0xC0},  // clr: level and kind go, marks stay
        {0x25, 0x30, 0x25},  // set 0: nothing
        {0x25, 0x37, 0x07},  // set 7: absolute 7
    };
    for (const Case& c : cases)
        EXPECT_EQ(arc_score_apply(c.score, c.action), c.result)
            << std::hex << int(c.score) << ' ' << int(c.action);
}

std::vector<std::uint8_t> Header(int rules) {
    std::vector<std::uint8_t> bytes(ichiji::kHeaderBytes, 0);
    std::copy(std::begin(ichiji::kVersion), std::end(ichiji::kVersion), bytes.begin());
    bytes[ichiji::kRuleCount] = static_cast<std::uint8_t>(rules);
    return bytes;
}

TEST(IchijiDicFile, VersionAndTables) {
    auto good = Header(0);
    IchijiDic dic;
    EXPECT_EQ(dic.LoadBytes(good), 0);
    EXPECT_EQ(dic.RuleCount(0), 0);
    auto other = good;
    other[11] = '1';  // V1.2/4/32001
    EXPECT_EQ(dic.LoadBytes(other), -1);
    auto longer = good;
    longer[12] = 'x';
    EXPECT_EQ(dic.LoadBytes(longer), -1);
    EXPECT_EQ(dic.LoadBytes({good.begin(), good.begin() + 50}), -1);
    // Two offsets announced, none present.
    EXPECT_EQ(dic.LoadBytes(Header(2)), -1);
    // One rule whose offset lies past the data: no record.
    auto bytes = Header(1);
    bytes[20] = 1;  // section 0: one rule from 0
    bytes[ichiji::kDataSize] = 4;
    bytes.insert(bytes.end(), {9, 0, 0, 0, 0, 5, 6, 0});
    ASSERT_EQ(dic.LoadBytes(bytes), 0);
    EXPECT_EQ(dic.RuleCount(0), 1);
    EXPECT_TRUE(dic.Rule(0, 0).empty());
    bytes[96] = 0;
    ASSERT_EQ(dic.LoadBytes(bytes), 0);
    EXPECT_EQ(dic.Rule(0, 0).size(), 4u);
    EXPECT_TRUE(dic.Rule(0, 1).empty());
}

}  // namespace
}  // namespace je
