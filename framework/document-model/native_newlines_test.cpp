#include "framework/document-model/native_newlines.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

class RecordingAdjuster : public TextOffsetAdjuster {
  public:
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) override {
        calls.emplace_back(position, delta, grow);
    }
    std::vector<std::tuple<std::ptrdiff_t, std::ptrdiff_t, bool>> calls;
};

using Calls = std::vector<std::tuple<std::ptrdiff_t, std::ptrdiff_t, bool>>;

TEST(OffsetAdjusters, ConvertersReportEachLineEnd) {
    const struct {
        bool toCRLF;
        std::u16string in, out;
        Calls calls;
    } cases[] = {
        {true, u"a\nb", u"a\r\nb", {{1, 1, true}}},
        {true, u"\n\n", u"\r\n\r\n", {{0, 1, true}, {2, 1, true}}},
        {true, u"ab", u"ab", {}},
        {false, u"a\r\nb", u"a\nb", {{2, -1, false}}},
        {false, u"a\rb", u"a\nb", {}},
        {false, u"a\r", u"a\n", {}},
        {false, u"\r\n\r\n", u"\n\n", {{1, -1, false}, {2, -1, false}}},
    };
    for (const auto& c : cases) {
        RecordingAdjuster adjuster;
        EXPECT_EQ(c.toCRLF ? ConvertLFToCRLF(c.in, &adjuster) : ConvertCRLFToLF(c.in, &adjuster),
                  c.out);
        EXPECT_EQ(adjuster.calls, c.calls);
    }
}

TEST(OffsetAdjusters, RangesFollowTheConversion) {
    // a LF b to CR LF: a range starting at the LF takes in the CR; one after it moves.
    WordRange ranges[] = {{1, 1}, {2, 1}, {0, 1}, {0, 3}};
    TextOffsetAdjuster_TextRange adjuster(ranges, 4);
    ConvertLFToCRLF(u"a\nb", &adjuster);
    EXPECT_EQ(ranges[0], (WordRange{1, 2}));
    EXPECT_EQ(ranges[1], (WordRange{3, 1}));
    EXPECT_EQ(ranges[2], (WordRange{0, 1}));
    EXPECT_EQ(ranges[3], (WordRange{0, 4}));

    // And back: the pair shrinks to one LF, what follows moves back.
    std::vector<POSSettingEntry> settings = {{1, 2, u"n"}, {3, 1, u"v"}, {0, 4, u"x"}};
    TextOffsetAdjuster_PosSetting pos(settings);
    EXPECT_EQ(ConvertCRLFToLF(u"a\r\nb", &pos), u"a\nb");
    EXPECT_EQ(settings, (std::vector<POSSettingEntry>{{1, 1, u"n"}, {2, 1, u"v"}, {0, 3, u"x"}}));

    SharedWordEntries entries(1);
    entries[0].sourceRanges = {{3, 1}};
    entries[0].targetRanges = {{3, 1}};
    TextOffsetAdjuster_DictSourceInfo target(entries, false);
    ConvertCRLFToLF(u"a\r\nb", &target);
    EXPECT_EQ(entries[0].sourceRanges[0], (WordRange{3, 1}));
    EXPECT_EQ(entries[0].targetRanges[0], (WordRange{2, 1}));

    std::u16string text = u"x\ny";
    ConvertLFToCRLFInPlace(&text, nullptr);
    EXPECT_EQ(text, u"x\r\ny");
    ConvertCRLFToLFInPlace(&text, nullptr);
    EXPECT_EQ(text, u"x\ny");
    ConvertCRLFToLFInPlace(nullptr, nullptr);
}

}  // namespace
