/*
 * Checks the rule dictionaries and the default rule table by writing them to bytes, reading those
 * back and feeding in broken variants. SmallDictionary supplies one valid two-rule dictionary; the
 * tests either round-trip it, decode its rules, or damage a single value and expect a format
 * error. The RuleFilesLoad fixture puts the same bytes into files below a data directory and
 * points JEPATH there, so the loader runs against real files. The auxiliary stores are replaced by
 * hooks that record their names and return a chosen result.
 */
#include "je-engine/transfer/rule_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/transfer/transfer_passes.h"

namespace je {
namespace {

using namespace rule_files;

// Parentheses bypass ptntbl_element, which would take "(" for a variable name and give the row a
// blank label. The tables passed are fresh, so no condition is found and the row's condition is
// -1.
PatternElement Element(const char* text) {
    PatternRuleTables tables;
    PatternElement row;
    if (std::string_view(text) == "(" || std::string_view(text) == ")") {
        row.label = text;
        return row;
    }
    ptntbl_element(tables, text, row);
    return row;
}

// Two rules: a chain 0 -> 1, rule 0 with a sub-rule group of rule 1.
TransferDic SmallDictionary() {
    // The elements form two runs: 0 to 3 with their end at 4, and 5 with its end at 6. Rule 0 uses
    // them as source and target, and rule 1 uses the second as its source.
    TransferDic d;
    for (const char* e : {"v_1", "(", "obj_2", ")", "", "v_1", ""})
        d.elements.push_back(Element(e));
    // Element("") still gives the label " ", while an end element needs an empty label so that its
    // first stored byte is 0. Both end rows are therefore replaced and their labels cleared.
    d.elements[4] = PatternElement{};
    d.elements[6] = PatternElement{};
    d.elements[4].label.clear();
    d.elements[6].label.clear();
    d.text = "setf(1;(voi;pass));";
    // The second record, with its empty variable, ends the run that starts at 0.
    d.shortRecords = {{"2", '<', "1"}, {"", 0, ""}};
    ConditionRecord condition;
    condition.owner = 1;
    condition.leftFeature = kBuiltInFeature;
    condition.op = {'?', '\0', '\0'};
    // logic_val_tbl stays empty here because it is not stored; the reader has to build it.
    d.conditions.cndtbl2 = {condition};
    d.conditions.feat1_name_tbl = {'v', 'o', 'i', '\0'};
    d.conditions.feat2_name_tbl = {'p', 'a', 's', 's', '\0'};
    TransferRuleRecord first;
    first.arcMask = 0x80000001;
    first.hashSource = true;
    first.source = 0;
    first.target = 5;
    first.shortRecord = 0;
    first.condition = 0;
    first.actionOffset = 0;
    first.actionLength = static_cast<std::uint16_t>(d.text.size());
    first.firstSubRule = 1;
    first.next = 1;
    TransferRuleRecord second;
    second.kindCode = 64;
    second.source = 5;
    // Closes the group that rule 0 opens with firstSubRule. Without it the group would run past
    // the last rule and the dictionary would be refused.
    second.lastOfGroup = true;
    d.rules = {first, second};
    return d;
}

TEST(TransferDic, WrittenFileReadsBack) {
    const TransferDic d = SmallDictionary();
    const std::string bytes = WriteTransferDic(d);
    const TransferDic back = ReadTransferDic(bytes);
    EXPECT_TRUE(back.loaded);
    ASSERT_EQ(back.rules.size(), 2u);
    EXPECT_EQ(back.rules[0].arcMask, 0x80000001u);
    EXPECT_TRUE(back.rules[0].hashSource);
    EXPECT_EQ(back.rules[1].kindCode, 64);
    EXPECT_TRUE(back.rules[1].lastOfGroup);
    EXPECT_EQ(transfer_dic_action(back, back.rules[0]), "setf(1;(voi;pass));");
    EXPECT_EQ(transfer_dic_action(back, back.rules[1]), "");
    const auto source = transfer_dic_pattern(back, 0);
    ASSERT_EQ(source.size(), 4u);
    EXPECT_EQ(source[2].label, "obj");
    EXPECT_EQ(transfer_dic_short_records(back, 0).size(), 1u);
    EXPECT_TRUE(transfer_dic_short_records(back, -1).empty());
    // One byte per condition, set to 0xFF by the reader although the written dictionary had none.
    EXPECT_EQ(back.conditions.logic_val_tbl, std::vector<std::uint8_t>{0xFF});
    EXPECT_EQ(back.conditions.cndtbl2.size(), 1u);
    EXPECT_EQ(back.conditions.feat2_name_tbl, d.conditions.feat2_name_tbl);
    // The arc mask is stored big-endian at offset 3.
    EXPECT_EQ(bytes.substr(2 + 3, 4), std::string("\x80\0\0\x01", 4));
    // Writing the dictionary again must give the same bytes, which also covers fields not compared
    // one by one above.
    EXPECT_EQ(WriteTransferDic(back), bytes);
}

// The passes decode a rule once and keep it with the dictionary; a rule
// list that changed its length is decoded afresh, and a fresh dictionary
// starts with nothing decoded.
TEST(TransferDic, DecodedRulesStayWithTheirDictionary) {
    TransferDic d = SmallDictionary();
    const SelectedRule* first = selected_rule(d, 0);
    ASSERT_NE(first, nullptr);
    // The same pointer proves that the second call reused the decoded rule.
    EXPECT_EQ(selected_rule(d, 0), first);
    EXPECT_EQ(first->record.firstSubRule, 1);
    EXPECT_EQ(first->rule.source[2].label, "obj");
    EXPECT_TRUE(first->rule.source[4].Empty());
    // The used counts include the end element: four source elements plus one, and one target
    // element plus one.
    EXPECT_EQ(first->rule.sourceUsed, 5);
    EXPECT_EQ(first->rule.targetUsed, 2);
    EXPECT_EQ(first->rule.action, "setf(1;(voi;pass));");
    EXPECT_EQ(selected_rule(d, 2), nullptr);
    EXPECT_EQ(selected_rule(d, -1), nullptr);

    // The former rule 1 becomes rule 0, so a decoded rule kept by index would now be the wrong
    // one. The code 64 and the source run of one element plus its end show that it was decoded
    // again.
    d.rules.erase(d.rules.begin());
    const SelectedRule* again = selected_rule(d, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->record.kindCode, 64);
    EXPECT_EQ(again->rule.sourceUsed, 2);

    d = SmallDictionary();
    EXPECT_TRUE(d.selected.empty());
}

TEST(TransferDic, EmptyFileHoldsItsEndRecord) {
    const std::string bytes = WriteTransferDic(TransferDic{});
    // The count and the end record take 38 bytes, the four int32 counts 16 and the two int16
    // lengths 4, which makes 58.
    EXPECT_EQ(bytes.size(), 2 + kRuleRecordSize + 4 * 4 + 2 * 2);
    EXPECT_TRUE(ReadTransferDic(bytes).rules.empty());
}

TEST(TransferDic, EveryIndexIsCheckedAgainstItsSection) {
    // Each case changes a fresh valid dictionary, so its refusal comes from that change alone. The
    // indexes sit just outside their sections where possible: 7 elements make 7 the first bad
    // source, and 2 rules make 2 the first bad next.
    const std::vector<std::pair<const char*, std::function<void(TransferDic&)>>> breaks = {
        {"source outside", [](TransferDic& d) { d.rules[0].source = 7; }},
        {"source not ended",
         [](TransferDic& d) {
             // Without element 6 the target run of rule 0, which starts at 5, has no end, and
             // index 6 is now one past the last element.
             d.elements.pop_back();
             d.rules[1].source = 6;
         }},
        {"target outside", [](TransferDic& d) { d.rules[0].target = -2; }},
        {"short outside", [](TransferDic& d) { d.rules[0].shortRecord = 2; }},
        {"short not ended", [](TransferDic& d) { d.shortRecords.pop_back(); }},
        {"condition outside", [](TransferDic& d) { d.rules[0].condition = 1; }},
        {"condition memo outside", [](TransferDic& d) { d.conditions.cndtbl2[0].memo = 1; }},
        {"condition name outside", [](TransferDic& d) { d.conditions.cndtbl2[0].leftFeature = 9; }},
        {"condition not ended", [](TransferDic& d) { d.conditions.cndtbl2[0].connector = 1; }},
        {"action past text", [](TransferDic& d) { d.rules[0].actionLength = 200; }},
        {"action offset", [](TransferDic& d) { d.rules[0].actionOffset = -5; }},
        {"sub-rule before", [](TransferDic& d) { d.rules[1].firstSubRule = 0; }},
        {"sub-rule group open", [](TransferDic& d) { d.rules[1].lastOfGroup = false; }},
        {"next outside", [](TransferDic& d) { d.rules[1].next = 2; }},
        {"chain loops", [](TransferDic& d) { d.rules[1].next = 0; }},
        {"pattern too long",
         [](TransferDic& d) {
             // The run at 0 grows to 60 + 4 = 64 elements before its end. The other starts are
             // reset because the insertion shifted every old position by 60.
             d.elements.insert(d.elements.begin(), 60, Element("n_3"));
             d.rules[0].source = 0;
             d.rules[0].target = -1;
             d.rules[1].source = 0;
         }},
    };
    const std::string good = WriteTransferDic(SmallDictionary());
    for (const auto& [what, change] : breaks) {
        SCOPED_TRACE(what);
        TransferDic d = SmallDictionary();
        change(d);
        EXPECT_THROW(WriteTransferDic(d), TransferDicFormatError);
    }
    // Cut or lengthened files.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, good.size() - 1})
        EXPECT_THROW(ReadTransferDic(good.substr(0, size)), TransferDicFormatError);
    EXPECT_THROW(ReadTransferDic(good + "x"), TransferDicFormatError);
    // A count that claims more than the file holds is refused before allocating.
    std::string huge = WriteTransferDic(TransferDic{});
    // This is the high byte of the little-endian text length, which follows the count and the end
    // record. The length becomes 0x7F000000, over two billion bytes, in a file of 58.
    huge[2 + kRuleRecordSize + 3] = '\x7f';
    EXPECT_THROW(ReadTransferDic(huge), TransferDicFormatError);
}

TEST(DefaultRules, TableReadsBackAndEndsEarly) {
    const std::string bytes = WriteDefaultRules({{"名*", "1=#/[][]"},
                                                 {"*",
                                                  "1=#/[][]"
                                                  "x"}});
    // 20 entries of 8 bytes plus a text area of 8300, whatever the number of rules given.
    ASSERT_EQ(bytes.size(), 8460u);
    const DefaultRuleTable table = ReadDefaultRules(bytes);
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].posPattern, "名*");
    EXPECT_EQ(table.entries[1].ruleText, "1=#/[][]x");
    std::string none = bytes;
    // A zero first byte in entry 0 ends the list before any entry is read.
    none[0] = '\0';
    EXPECT_TRUE(ReadDefaultRules(none).entries.empty());
    std::string outside = bytes;
    // Bytes 6 and 7 hold the first entry's text offset, low byte first. They become 0x7FFF =
    // 32767, beyond the 8300 bytes of text.
    outside[6] = '\xff';
    outside[7] = '\x7f';
    EXPECT_THROW(ReadDefaultRules(outside), TransferDicFormatError);
    EXPECT_THROW(ReadDefaultRules(bytes.substr(1)), TransferDicFormatError);
    // Seven characters cannot fit the 6-byte pattern field, which also needs its NUL.
    EXPECT_THROW(WriteDefaultRules({{"toolong", "x"}}), TransferDicFormatError);
}

class RuleFilesLoad : public ::testing::Test {
  protected:
    void Write(const char* name, const std::string& bytes) {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a test loads it.
        std::ofstream(std::filesystem::path(data_) / name, std::ios::binary) << bytes;
    }
    void WriteAll() {
        for (const char* name :
             {kLocalRuleFile, kPretransferRuleFile, kTransferRuleFile, kPregenerationRuleFile})
            Write(name, WriteTransferDic(SmallDictionary()));
        Write(kDefaultRuleFile, WriteDefaultRules({{"*", "1=#/[][]"}}));
    }
    // The order of these members matters: data_ is made from home_, and env_ takes its value from
    // data_.
    testing::EngineHome home_;
    std::string data_ = home_.Dir("data");
    testing::ScopedEnv env_{"JEPATH", data_.c_str()};
};

TEST_F(RuleFilesLoad, AllFilesAndServices) {
    WriteAll();
    TransferRuleSet rules;
    std::vector<std::string> opened;
    RuleFileServices services;
    auto hook = [&](const char* name, int result) {
        // The returned hook holds a reference to opened, so the list must outlive every call of
        // the services.
        return [&opened, name, result] {
            opened.push_back(name);
            return result;
        };
    };
    services.openCooccurrence = hook("kyoki", 0);
    services.openPatterns = hook("ptn", 0);
    services.openTargetWordDb = hook("twdbm", 0);
    services.openCollocations = hook("collo", 0);
    EXPECT_EQ(load_rule_files(rules, nullptr, services), 0);
    EXPECT_TRUE(rules.transfer.loaded);
    EXPECT_EQ(rules.pregeneration.rules.size(), 2u);
    EXPECT_EQ(rules.defaults.entries.size(), 1u);
    // corpusPath and openCorpus are left empty and count as done. The vector also fixes the order
    // in which the stores are opened.
    EXPECT_EQ(opened, (std::vector<std::string>{"kyoki", "ptn", "twdbm", "collo"}));
    // twdbm.dic missing: the start fails though every rule file loaded.
    services.openTargetWordDb = hook("twdbm", -1);
    EXPECT_EQ(load_rule_files(rules, nullptr, services), -1);
    EXPECT_TRUE(rules.local.loaded);
    rule_stats_print(rules, services);
    EXPECT_FALSE(rules.local.loaded);
}

TEST_F(RuleFilesLoad, DamagedFileFailsButOthersLoad) {
    WriteAll();
    // The first two bytes, read as a rule count, give 0x7262 = 29282 records, far more than six
    // bytes can hold.
    Write(kPretransferRuleFile, "broken");
    std::filesystem::remove(std::filesystem::path(data_) / kLocalRuleFile);
    TransferRuleSet rules;
    // With no hooks set, the failure can only come from the two spoiled rule files.
    EXPECT_EQ(load_rule_files(rules, nullptr, {}), -1);
    EXPECT_FALSE(rules.local.loaded);
    EXPECT_FALSE(rules.pretransfer.loaded);
    EXPECT_TRUE(rules.transfer.loaded);
    EXPECT_TRUE(rules.pregeneration.loaded);
    EXPECT_TRUE(rules.defaults.loaded);
}

}  // namespace
}  // namespace je
