/*
 * Drives the adjuster with a test core and checks which settings it takes, which it refuses and
 * because of which record, and what list remains. The settings in the first test build on each
 * other, so their order matters.
 */
#include "engine-server/pipeline/set_pos_adjuster.h"

#include <gtest/gtest.h>

#include "engine-server/pipeline/gloss_test_core.h"

namespace {

constexpr std::uint16_t kNoun = 1;
constexpr std::uint16_t kVerb = 2;
constexpr std::uint16_t kNounPhrase = 0x41;
constexpr std::uint16_t kRemove = 0x82;

struct Adjusting {
    explicit Adjusting(const std::u16string& text) {
        options.dictionaries = {TestWordTable()};
        options.core = &core;
        adjuster = std::make_unique<SetPOSAdjuster>(text, options);
    }
    int Apply(POSSettingRecord record) { return adjuster->ApplyPOSSetting(&conflicting, record); }
    std::vector<POSSettingRecord> Records() const {
        std::vector<POSSettingRecord> records{{9, 9, 9}};  // replaced, not appended to
        adjuster->GetPOSRecords(&records);
        return records;
    }
    // Declared before adjuster and so destroyed after it, because the adjuster holds a session
    // that came from this core.
    GlossCore core;
    EJTranslationOptions options;
    std::unique_ptr<SetPOSAdjuster> adjuster;
    POSSettingRecord conflicting;
};

TEST(SetPOSAdjuster, FitsEachSettingToTheOnesAlreadyHeld) {
    // Two sentences' worth of text is one sentence here.
    Adjusting a(u"The cat sleeps. The dog runs.");
    EXPECT_EQ(a.Apply({kNounPhrase, 0, 7}), SetPOSAdjuster::kApplied);
    EXPECT_EQ(a.Apply({kVerb, 8, 14}), SetPOSAdjuster::kApplied);
    EXPECT_EQ(a.Apply({kNoun, 20, 23}), SetPOSAdjuster::kApplied);

    // 4-14 starts inside 0-7 and reaches past its end, so the two cross; 10-12 lies wholly inside
    // 8-14 and is refused as bad nesting. Both times conflicting names the setting already held.
    EXPECT_EQ(a.Apply({kNoun, 4, 14}), SetPOSAdjuster::kCrossesASetting);
    EXPECT_EQ(a.conflicting, (POSSettingRecord{kNounPhrase, 0, 7}));
    EXPECT_EQ(a.Apply({kNoun, 10, 12}), SetPOSAdjuster::kNestsBadly);
    EXPECT_EQ(a.conflicting, (POSSettingRecord{kVerb, 8, 14}));

    EXPECT_EQ(a.Apply({kNoun, 8, 14}), SetPOSAdjuster::kApplied);  // same span: new code
    // Removal goes by the span: 0-7 takes the noun phrase out and leaves the two nouns.
    EXPECT_EQ(a.Apply({kRemove, 0, 7}), SetPOSAdjuster::kApplied);
    EXPECT_EQ(a.Records(), (std::vector<POSSettingRecord>{{kNoun, 8, 14}, {kNoun, 20, 23}}));
    // One analysis of the whole text for the adjuster's life, in the single-translation mode.
    EXPECT_EQ(a.core.log.loadedTexts,
              std::vector<std::u16string>{u"The cat sleeps. The dog runs."});
    EXPECT_EQ(a.core.log.modes, std::vector<int>{1});
}

TEST(SetPOSAdjuster, ASentenceWithoutWordsTakesNoSetting) {
    // Blanks and a line break alone hold no words, just like the empty text.
    for (const char16_t* text : {u"", u"   \n"}) {
        Adjusting a(text);
        EXPECT_EQ(a.Apply({kNoun, 0, 1}), SetPOSAdjuster::kNoWords);
        EXPECT_TRUE(a.Records().empty());
    }
}

}  // namespace
