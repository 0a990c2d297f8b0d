#include "je-engine/lookup/dictionary_entry_reader.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/transfer-rules/rule_program.h"
#include "je-engine/transfer-rules/target_word_items.h"

namespace je {
namespace {

using testing::Euc;
using namespace std::string_literals;

TEST(ConditionText, GroupsAreKeptReplacedOrDropped) {
    std::string text;
    cond_text_put(text, "(gender f)", false);
    cond_text_put(text, "(gender m)", false);
    EXPECT_EQ(text, "(gender f)");
    cond_text_put(text, "(gender m)", true);
    EXPECT_EQ(text, "(gender m)");
    cond_text_merge(text, "(a 1)(b (x y))", false);
    EXPECT_EQ(text, "(gender m)(a 1)(b (x y))");
    cond_text_put(text, "(b z)", true);
    EXPECT_EQ(text, "(gender m)(a 1)(b z)");
    // A group that would make the text reach 200 bytes is dropped.
    std::string full(190, 'x');
    const std::string before = full;
    cond_text_put(full, "(long value)", false);
    EXPECT_EQ(full, before);
}

TEST(SourceToTarget, FullWidthBecomesAscii) {
    EXPECT_EQ(sw_to_tw("\x03"), "");
    EXPECT_EQ(sw_to_tw(Euc("ＡＢＣ")), "ABC");
    EXPECT_EQ(sw_to_tw(Euc("Ｖｅｒ．２")), "Ver.2");
    EXPECT_EQ(sw_to_tw(Euc("東京")), Euc("東京"));
    // Letters after kana and kanji, after a row-1 mark that stays, and a
    // lead byte left alone at the end.
    EXPECT_EQ(sw_to_tw(Euc("東京２号")), Euc("東京") + "2" + Euc("号"));
    EXPECT_EQ(sw_to_tw(Euc("ーＡ")), Euc("ー") + "A");
    EXPECT_EQ(sw_to_tw(Euc("あ") + "a\xA3"), Euc("あ") + "a\xA3");
}

// A common dictionary whose only entry is 花子 with the conditions
// `conditions`, and a function-word dictionary beside it.
struct OneNameDictionaries {
    explicit OneNameDictionaries(const std::string& conditions) {
        auto word = testing::Word("花子", "名固", "Hanako\tnam\n");
        word.codedWord = "\x02" + conditions + "\x02";
        TranslationDictionaryLayout functionWords;
        functionWords.functionWordDictionary = true;
        const auto fw = testing::WriteDictionary(
            folder, "jefzk.dic", {testing::Word("は", "機能", "\tpre\n")}, functionWords);
        const auto com = testing::WriteDictionary(folder, "jecom.dic", {word});
        opened = dictionaries.open_translation_dics(fw, com, std::nullopt, std::nullopt, nullptr);
    }
    // The entry's address: the first and only record of the data area.
    static constexpr std::uint32_t kAddress = 1u << 22;
    testing::TemporaryFolder folder;
    TranslationDictionaries dictionaries;
    int opened = -1;
};

TEST(TranslationRecord, ConditionsAndTheirOrigin) {
    OneNameDictionaries name("(gender f)");
    ASSERT_EQ(name.opened, 0);
    TranslationRecord record;
    std::string buffer;
    const int served = trbuf_merge_entries(
        name.dictionaries, OneNameDictionaries::kAddress, {},
        0x40 | kRequestConditions | kRequestTrailingText | (1 << 2), record, buffer);
    ASSERT_GE(served, 0);
    EXPECT_EQ(record.condition, "(gender f)(frd (fr c)(or c)(mn c))");
    EXPECT_TRUE(served & kRequestConditions);
    // Category 2 is absent: offset -2 and its bit cleared.
    EXPECT_EQ(record.offsets[2], -2);
    EXPECT_FALSE(served & (1 << 2));
    EXPECT_EQ(record.offsets[0], -1);
    EXPECT_GE(record.offsets[7], 0);
    EXPECT_EQ(record.category6, "Hanako\tnam\n");
}

TEST(TranslationRecord, MergedIntoAgainItHoldsOnlyTheNewMerge) {
    OneNameDictionaries name("(gender f)");
    ASSERT_EQ(name.opened, 0);
    TranslationRecord record;
    std::string buffer;
    ASSERT_GE(trbuf_merge_entries(name.dictionaries, OneNameDictionaries::kAddress, {},
                                  0x40 | kRequestConditions | kRequestTrailingText, record, buffer),
              0);
    ASSERT_FALSE(record.condition.empty());
    // Without the conditions asked for, none are left of the merge before.
    ASSERT_GE(trbuf_merge_entries(name.dictionaries, OneNameDictionaries::kAddress, {}, 0x40,
                                  record, buffer),
              0);
    EXPECT_EQ(record.condition, "");
    EXPECT_EQ(record.offsets[7], -1);
    EXPECT_EQ(record.category6, "Hanako\tnam\n");
    // A further entry that cannot be read (a function word past that
    // dictionary's end, read after the main entry) fails the merge after the
    // main entry's conditions were read: it returns none of them.
    std::array<std::uint32_t, 16> unreadable{};
    unreadable[0] = 0x3FFFFF;
    EXPECT_EQ(trbuf_merge_entries(name.dictionaries, OneNameDictionaries::kAddress, unreadable,
                                  0x40 | kRequestConditions, record, buffer),
              -1);
    EXPECT_EQ(record.condition, "");
}

TEST(TranslationRecord, OriginGoesOnlyWhereTheConditionsLeaveRoom) {
    // "(frd (fr c)(or c)(mn c))" is 24 bytes: after 175 bytes of conditions
    // the text stays below 200, after 176 it would not.
    for (const auto& [conditionBytes, kept] : {std::pair{175, true}, std::pair{176, false}}) {
        const std::string group = "(x " + std::string(conditionBytes - 4, 'a') + ")";
        OneNameDictionaries name(group);
        ASSERT_EQ(name.opened, 0);
        TranslationRecord record;
        std::string buffer;
        ASSERT_GE(trbuf_merge_entries(name.dictionaries, OneNameDictionaries::kAddress, {},
                                      0x40 | kRequestConditions, record, buffer),
                  0);
        EXPECT_EQ(record.condition, kept ? group + "(frd (fr c)(or c)(mn c))" : group)
            << conditionBytes;
    }
}

// A transfer program whose one statement sets the target words `items`.
std::string Program(std::vector<std::string> words, std::string_view items) {
    RuleProgram program;
    program.words = std::move(words);
    RuleProgramItem statement;
    statement.statement.source = std::string(1, '\0');
    statement.statement.target = std::string(1, '\0');
    statement.statement.action = TargetWordsAction(1, items);
    program.body = {statement};
    return WriteRuleProgram(program);
}

// 学校 in a common dictionary (level 0) and a user dictionary (level 9),
// each with rule fields of its own.
class RuleCategoryFixture : public ::testing::Test {
  protected:
    void Open(TranslationDictionaryLayout layout, std::string commonTransfer,
              std::string userTargetWords = "my school\tn\n") {
        dictionaries_.close_translation_dics();
        auto fwLayout = layout;
        fwLayout.functionWordDictionary = true;
        const auto fw = testing::WriteDictionary(
            folder_, "jefzk.dic", {testing::Word("は", "機能", "\tpre\n")}, fwLayout);
        auto common = testing::Word("学校", "名", "school\tn\n");
        common.ruleFields = {{0, std::string("\x00\x04if", 4)}, {5, std::move(commonTransfer)}};
        if (!layout.detailMode) common.ruleFields[7] = std::string("\x00\x03r", 3);
        auto user = testing::Word("学校", "名", userTargetWords, 9);
        user.ruleFields = {{2, std::string("\x00\x03k", 3)},
                           {3, Program({"campus"}, "\x81\x01\x00"s)},
                           {5, Program({"x"}, "\x07")}};  // never read: not the main entry
        ASSERT_EQ(
            dictionaries_.open_translation_dics(
                fw, testing::WriteDictionary(folder_, "jecom.dic", {common}, layout), std::nullopt,
                testing::WriteDictionary(folder_, "my.jud", {user}, layout), nullptr),
            0);
        DictionaryLookup lookup(dictionaries_);
        const std::string key = Euc("学校");
        ASSERT_EQ(lookup.multidic_search(DictionaryLookup::kCommon | DictionaryLookup::kUser,
                                         key.c_str(), results_.data(), 1),
                  1);
    }
    int Merge(std::uint16_t flags) {
        return trbuf_merge_entries(dictionaries_, results_[0].address, results_[0].merged, flags,
                                   record_, buffer_, false, Euc("学校"));
    }
    std::string Slot(int slot) const {
        const auto at = static_cast<std::size_t>(record_.offsets[slot]);
        const std::size_t size = static_cast<std::uint8_t>(buffer_[at]) << 8 |
                                 static_cast<std::uint8_t>(buffer_[at + 1]);
        return buffer_.substr(at, size);
    }

    testing::TemporaryFolder folder_;
    TranslationDictionaries dictionaries_;
    std::array<LookupResult, kMaxLookupResults> results_;
    TranslationRecord record_;
    std::string buffer_;
};

TEST_F(RuleCategoryFixture, MainEntrySuppliesTheTransferRuleWithTheSourceWordResolved) {
    Open({}, Program({"school"}, "\x81\x01\x00"s));
    const int served = Merge(0x40 | 0x01 | 0x04 | 0x08 | 0x80);
    ASSERT_GE(served, 0);
    // The user entry (level 9) goes first: its target words and category 2;
    // the common entry supplies the categories the user entry lacks.
    EXPECT_EQ(record_.category6, "my school\tn\n");
    EXPECT_EQ(Slot(0), std::string("\x00\x04if", 4));
    EXPECT_EQ(Slot(2), std::string("\x00\x03k", 3));
    EXPECT_EQ(Slot(6), std::string("\x00\x03r", 3));
    // Category 3 is the user entry's, stored as it stands outside detail mode.
    EXPECT_EQ(TargetWordLines(ReadRuleProgram(Slot(3))), "\ncampus\n");
    // Category 5 always, from the main entry; its source-word item is now a word.
    const RuleProgram transfer = ReadRuleProgram(Slot(5));
    EXPECT_EQ(transfer.words, (std::vector<std::string>{"school", Euc("学校")}));
    EXPECT_EQ(TargetWordLines(transfer), Euc("学校") + "\nschool\n");
    EXPECT_EQ(served & 0xFF, 0x40 | 0x01 | 0x04 | 0x08 | 0x80);
}

TEST_F(RuleCategoryFixture, KeptEntriesGiveWhatFreshOnesGive) {
    // Entries read into again must hold nothing of the entry read there
    // before: the second merge reads the other entry, with other fields, into
    // the slot the main entry took.
    Open({}, Program({"school"}, "\x81\x01\x00"s));
    const std::uint32_t other = results_[0].merged[0];
    ASSERT_NE(other, 0u);
    constexpr std::uint16_t kFlags = 0x40 | 0x1F | 0x80 | kRequestConditions | kRequestLabel;
    std::vector<DictionaryEntry> kept;
    ASSERT_GE(trbuf_merge_entries(dictionaries_, results_[0].address, results_[0].merged, kFlags,
                                  record_, buffer_, false, Euc("学校"), kept),
              0);
    for (const std::uint32_t address : {other, results_[0].address}) {
        TranslationRecord fresh;
        std::string freshBuffer;
        const int freshServed = trbuf_merge_entries(dictionaries_, address, {}, kFlags, fresh,
                                                    freshBuffer, false, Euc("学校"));
        buffer_.clear();
        EXPECT_EQ(trbuf_merge_entries(dictionaries_, address, {}, kFlags, record_, buffer_, false,
                                      Euc("学校"), kept),
                  freshServed);
        EXPECT_EQ(buffer_, freshBuffer);
        EXPECT_EQ(record_.category6, fresh.category6);
        EXPECT_EQ(record_.condition, fresh.condition);
        EXPECT_EQ(record_.label, fresh.label);
        EXPECT_EQ(record_.offsets, fresh.offsets);
    }
}

TEST_F(RuleCategoryFixture, MalformedTransferRuleFailsTheMerge) {
    std::string namesNoWord = Program({"school"}, "\x00"s);
    namesNoWord.back() = '\x03';  // the item: word 3 of a one-word list
    std::string cut = Program({"school"}, "\x00"s).substr(0, 16);
    cut[1] = 16;  // its own size, so only the statement runs past it
    for (const std::string& transfer : {namesNoWord, cut}) {
        Open({}, transfer);
        EXPECT_EQ(Merge(0x40 | 0x01), -1);
        EXPECT_EQ(record_.offsets[0], -1);
        EXPECT_TRUE(record_.category6.empty());
    }
}

TEST_F(RuleCategoryFixture, DetailModeUnpacksTargetWordsAndResolvesEveryTransferRule) {
    TranslationDictionaryLayout detail;
    detail.detailMode = true;
    Open(detail, Program({"school"}, "\x00"s), "my school\tn\x01[*.sem>\"plc]\nacademy\tn\x02t\n");
    ASSERT_GE(Merge(0x40 | 0x08), 0);
    EXPECT_EQ(record_.category6, "my school\tn\x01[*.sem>\"plc]\x02u\nacademy\tn\x02t\n");
    EXPECT_EQ(TargetWordLines(ReadRuleProgram(Slot(3))), Euc("学校") + "\ncampus\n");
}
}  // namespace
}  // namespace je
