// Filter rules compiled from source are read back by the engine's reader:
// the listing gives the source again, the groups merge into analysis words.
#include "tools/filter_rule_compiler/filter_rule_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "je-engine/ordering/filter_rules.h"
#include "je-engine/ordering/source_word_merge.h"
#include "je-engine/rules/property_area.h"
#include "platform/win32/codepage.h"

namespace {

using filter_rule_compiler::CompileFilterRules;
using filter_rule_compiler::ListFilterRules;

std::string Euc(std::string_view utf8) { return WideToMultiByte(20932, Utf8ToUtf16(utf8)); }
std::string Utf8(std::string_view euc) { return Utf16ToUtf8(MultiByteToWide(20932, euc)); }

const std::vector<std::string> kNames = {"sem", "tns", "neg", "asp", "mod", "voi", "type", "frm"};

std::vector<std::uint8_t> ShippedFile() {
    std::ifstream in(std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jfilrule.dic", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FilterRuleFile, TheListingCompilesToTheSameFile) {
    const auto file = ShippedFile();
    ASSERT_FALSE(file.empty());
    const std::string listing = ListFilterRules(file);
    // Every rule of the source stands in the listing.
    for (const char* rule : {"2 | | pos=サ変* |", "5: test has \"aux\" \"ta\"", "31 255 1 1 0"})
        EXPECT_NE(Utf8(listing).find(rule), std::string::npos) << rule;
    std::vector<std::string> names;
    je::FilterRules rules;
    ASSERT_EQ(rules.LoadBytes(file), 0);
    for (int k = 0; k < 23; ++k) names.emplace_back(rules.PropertyNames()[k]);
    EXPECT_EQ(CompileFilterRules(listing, names), file);
}

TEST(FilterRuleFile, TheReaderRefusesWhatIsNotItsFormat) {
    const auto good = CompileFilterRules("@trylimit\n1 9 0 1 1\n", kNames);
    struct Case {
        std::size_t at;
        std::uint8_t byte;
        int result;
    };
    const Case cases[] = {
        {0, '2', -1},   // another version text
        {10, 'x', -1},  // more characters before the NUL
        {16, 2, -1},    // the other byte order
        {20, 5, -1},    // five sections
        {28, 0, 0},     // no key rules: still a file
        {64, 0xFF, 0},  // section 6 past the file: no rows
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.at] = c.byte;
        je::FilterRules rules;
        EXPECT_EQ(rules.LoadBytes(bytes), c.result) << c.at;
    }
    je::FilterRules rules;
    EXPECT_EQ(rules.LoadBytes({good.begin(), good.begin() + 40}), -1);
    ASSERT_EQ(rules.LoadBytes(good), 0);
    ASSERT_EQ(rules.TryLimits().size(), 1u);
    EXPECT_EQ(rules.TryLimits()[0].to, 9);
    EXPECT_EQ(rules.TryLimits()[0].final, 1);
}

TEST(FilterRuleFile, SourceErrorsNameTheirLine) {
    const char* const bad[] = {
        "@keys\n2 | pos=a\n",              // three bars missing
        "@keys\n0 | | pos=a |\n",          // choice 0 ends the table
        "@keys\n2 | zzz=a | |\n",          // no such property
        "@program\n0: do 1 then 2\n",      // nodes 1 and 2 missing
        "@program\n0: test frob \"a\"\n",  // no such operation
        "@program\n0: test has \"a\n",     // an open text
        "@trylimit\n9 3 1 1 1\n",          // to before from
        "2 | | |\n",                       // before any section
    };
    for (const char* source : bad)
        EXPECT_THROW(CompileFilterRules(source, kNames), std::runtime_error) << source;
}

class Merging : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        ASSERT_EQ(rules_.LoadBytes(ShippedFile()), 0);
    }
    je::MergeItem Item(const char* surface, const char* pos, const char* longPos, char merge,
                       const char* properties = "") {
        je::MergeItem item;
        item.surface = Euc(surface);
        item.pos = Euc(pos);
        item.longPos = Euc(longPos);
        item.merge = merge;
        item.start = next_;
        item.length = static_cast<std::uint8_t>(item.surface.size() / 2);
        next_ = static_cast<std::uint8_t>(next_ + item.length);
        if (*properties != 0) {
            std::string text = properties;
            // "name value;name value"
            std::size_t from = 0;
            while (from < text.size()) {
                const std::size_t end = std::min(text.find(';', from), text.size());
                const std::string group = text.substr(from, end - from);
                const std::size_t space = group.find(' ');
                prop_update(*area_, &item.props, group.substr(0, space).c_str(),
                            group.substr(space + 1).c_str(), kPropReplace);
                from = end + 1;
            }
        }
        return item;
    }
    std::string Property(const je::MergeItem& word, const char* name) {
        std::string value;
        return prop_get(*area_, word.props, name, value) == 0 ? value : "";
    }
    std::unique_ptr<PropArea> area_;
    je::FilterRules rules_;
    std::uint8_t next_ = 1;
};

TEST_F(Merging, GroupsBecomeTheirAnalysisWords) {
    je::SourceWordMerge merge(rules_, *area_);
    // 食べさせられなかった: the verb's stem and its endings.
    const auto eat = merge.merge_items(
        {Item("食べ", "動", "動詞", 0), Item("さ", "助動", "助動詞", '&'),
         Item("せられ", "助動", "助動詞", '&'), Item("な", "助動", "助動詞", '&', "aux nai"),
         Item("かった", "助動", "助動詞", '&', "aux ta")});
    ASSERT_EQ(eat.size(), 1u);
    EXPECT_EQ(Utf8(eat[0].surface), "食べさせられなかった");
    EXPECT_EQ(eat[0].length, 10);
    EXPECT_EQ(Utf8(eat[0].pos), "動");
    EXPECT_EQ(Property(eat[0], "tns"), "pst");
    EXPECT_EQ(Property(eat[0], "neg"), "not");
    // 勉強します: the verbal suffix gives the part of speech; ます its length.
    next_ = 1;
    const auto study =
        merge.merge_items({Item("勉強", "名", "名詞", 0), Item("し", "サ変", "動詞サ変", '&'),
                           Item("ます", "助動", "助動詞", '#')});
    ASSERT_EQ(study.size(), 1u);
    EXPECT_EQ(Utf8(study[0].surface), "勉強し");
    EXPECT_EQ(study[0].length, 5);
    EXPECT_EQ(Utf8(study[0].pos), "サ変");
    // 東京都には, then a word of its own: the noun keeps its part of speech.
    next_ = 1;
    const auto tokyo =
        merge.merge_items({Item("東京", "名", "名詞固有名詞", 0), Item("都", "尾", "名詞接尾", '&'),
                           Item("に", "助", "格助詞", '&'), Item("は", "助", "係助詞", '&'),
                           Item("雨", "名", "名詞", 0)});
    ASSERT_EQ(tokyo.size(), 2u);
    EXPECT_EQ(Utf8(tokyo[0].surface), "東京都には");
    EXPECT_EQ(Utf8(tokyo[0].pos), "名");
    EXPECT_EQ(Utf8(tokyo[1].surface), "雨");
}

TEST_F(Merging, EdgesOfGroups) {
    je::SourceWordMerge merge(rules_, *area_);
    // Leading marked items belong to no word.
    auto words = merge.merge_items({Item("は", "助", "係助詞", '&'), Item("雨", "名", "名詞", 0)});
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(Utf8(words[0].surface), "雨");
    // A joined surface stops at 39 bytes.
    next_ = 1;
    std::vector<je::MergeItem> items = {Item("あああああああああああああああ", "名", "名詞", 0),
                                        Item("いいいいいいいいいい", "助", "係助詞", '&')};
    words = merge.merge_items(items);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].surface.size(), 39u);
}

TEST(MergeProgram, AWalkThatLeadsBackEnds) {
    // Node 0 leads to itself for ever.
    const auto file = CompileFilterRules("@program\n0: do 1 then 0\n1: test slot 1\n", kNames);
    je::FilterRules rules;
    ASSERT_EQ(rules.LoadBytes(file), 0);
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    je::SourceWordMerge merge(rules, *area);
    std::int16_t cell = -1;
    EXPECT_EQ(merge.merge_control(0, &cell, nullptr), 1);
    EXPECT_EQ(merge.merge_control(200, &cell, nullptr), 1);  // past the program
}

}  // namespace
