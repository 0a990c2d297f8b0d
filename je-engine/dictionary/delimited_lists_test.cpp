#include "je-engine/dictionary/delimited_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace je {
namespace {

// Texts written with readable stand-ins: '|' 0x12, '^' 0x13, '~' 0x14, '!' 0x11.
std::string T(std::string text) {
    for (char& c : text) {
        if (c == '|') c = kValueSeparator;
        if (c == '^') c = kItemSeparator;
        if (c == '~') c = kRecordSeparator;
        if (c == '!') c = kFlagSeparator;
    }
    return text;
}

TEST(DelimitedLists, SplitToStringArray) {
    DelimitedLists lists;
    const char* const* array = nullptr;
    ASSERT_EQ(lists.split_to_string_array(T("a|bb|c").c_str(), kValueSeparator, &array), 0);
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array[0], "a");
    EXPECT_STREQ(array[1], "bb");
    EXPECT_STREQ(array[2], "c");
    EXPECT_EQ(array[3], nullptr);
    // Another separator ends the array.
    ASSERT_EQ(lists.split_to_string_array(T("a|b^c").c_str(), kValueSeparator, &array), 0);
    EXPECT_STREQ(array[1], "b");
    EXPECT_EQ(array[2], nullptr);
    ASSERT_EQ(lists.split_to_string_array("", kValueSeparator, &array), 0);
    EXPECT_EQ(array[0], nullptr);
}

TEST(DelimitedLists, ShowRecords) {
    DelimitedLists lists;
    const ShowRecord* records = nullptr;
    const std::string text =
        T("f1|f2|f3|*x|#y|f6|f7|f8|p1|q1^p2|q2~g1|g2|g3|n|n|g6|g7|g8~h1|h2|h3|h4|h5|h6|h7|h8");
    ASSERT_EQ(lists.show_list_to_records(text.c_str(), &records), 0);
    ASSERT_NE(records, nullptr);
    EXPECT_STREQ(records[0].field1, "f1");
    EXPECT_STREQ(records[0].field6, "f6");
    EXPECT_STREQ(records[0].field8, "f8");
    EXPECT_EQ(records[0].starred, 1);
    EXPECT_EQ(records[0].hashMarked, 1);
    ASSERT_NE(records[0].pairs, nullptr);
    EXPECT_STREQ(records[0].pairs[0].first, "p1");
    EXPECT_STREQ(records[0].pairs[1].second, "q2");
    EXPECT_STREQ(records[0].pairs[2].first, "");
    EXPECT_STREQ(records[1].field1, "g1");
    EXPECT_EQ(records[1].starred, 0);
    EXPECT_EQ(records[1].pairs, nullptr);
    // The third record's eighth field is the last thing in the text: the array ends before it.
    EXPECT_EQ(records[2].field1, nullptr);
    // The label list goes to the first record only, as a copy the array keeps.
    EXPECT_EQ(records[0].labels, nullptr);
    {
        const std::vector<std::pair<std::string, std::string>> labels = {{"c", "jecom"},
                                                                         {"u", "mine"}};
        lists.attach_dictionary_labels(labels);
    }
    ASSERT_NE(records[0].labels, nullptr);
    EXPECT_STREQ(records[0].labels[0].first, "c");
    EXPECT_STREQ(records[0].labels[1].second, "mine");
    EXPECT_STREQ(records[0].labels[2].first, "");
    EXPECT_EQ(records[1].labels, nullptr);
    EXPECT_EQ(records[2].labels, nullptr);
    EXPECT_EQ(lists.show_list_to_records("", &records), 0);
    EXPECT_EQ(records, nullptr);
    EXPECT_EQ(lists.show_list_to_records(nullptr, &records), 0);
}

TEST(DelimitedLists, CandidateTriples) {
    DelimitedLists lists;
    const CandidateRecord* records = nullptr;
    const std::string text = T("a|b|c|d|word\t\x02usage|B1^plain|B2~");
    ASSERT_EQ(lists.candidate_list_to_records(text.c_str(), &records), 0);
    EXPECT_STREQ(records[0].field1, "a");
    EXPECT_STREQ(records[0].field4, "d");
    ASSERT_NE(records[0].triples, nullptr);
    EXPECT_STREQ(records[0].triples[0].first, "B1");
    EXPECT_STREQ(records[0].triples[0].second, "word");
    EXPECT_STREQ(records[0].triples[0].third, "usage");
    EXPECT_STREQ(records[0].triples[1].second, "plain");
    EXPECT_STREQ(records[0].triples[1].third, "");
    EXPECT_STREQ(records[0].triples[2].first, "");
}

TEST(DelimitedLists, PropertyEnvAndTmInfoRecords) {
    DelimitedLists lists;
    const PropertyRecord* properties = nullptr;
    ASSERT_EQ(lists.format_prop_list(T("name|v1|v2^extra~empty|~").c_str(), &properties), 0);
    EXPECT_STREQ(properties[0].name, "name");
    EXPECT_STREQ(properties[0].values[0], "v1");
    EXPECT_STREQ(properties[0].values[1], "v2");
    EXPECT_EQ(properties[0].values[2], nullptr);
    EXPECT_STREQ(properties[0].trailing, "extra");
    EXPECT_STREQ(properties[1].name, "empty");
    EXPECT_EQ(properties[1].values, nullptr);

    const EnvRecord* envs = nullptr;
    ASSERT_EQ(lists.env_list_to_records(T("A|x|12~B|y").c_str(), &envs), 0);
    EXPECT_STREQ(envs[0].value, "x");
    EXPECT_EQ(envs[0].number, 12);
    EXPECT_STREQ(envs[1].name, "B");
    EXPECT_EQ(envs[1].number, 0);
    EXPECT_EQ(envs[2].name, nullptr);

    const TmInfoRecord* infos = nullptr;
    int items = -1;
    ASSERT_EQ(lists.tm_info_list_to_records(T("one!1|two!0|three!x").c_str(), &infos, &items), 0);
    EXPECT_EQ(items, 3);
    EXPECT_EQ(infos[0].enabled, 1);
    EXPECT_EQ(infos[1].enabled, 0);
    EXPECT_STREQ(infos[2].name, "three");
    EXPECT_EQ(lists.tm_info_list_to_records("no flags", &infos, &items), 0);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(infos, nullptr);
}

TEST(DelimitedLists, PairTexts) {
    const std::vector<NameValue> pairs = {{"a", "1"}, {"bb", "22"}, {"", "ignored"}, {"c", "3"}};
    EXPECT_EQ(pair_list_text(pairs, kItemSeparator), T("a|1^bb|22"));
    EXPECT_EQ(pair_list_size(pairs), 10u);
    EXPECT_EQ(env_pair_text(pairs), T("a|1~bb|22"));
    EXPECT_EQ(count_char(T("a|b|c").c_str(), kValueSeparator), 2);
    EXPECT_EQ(count_char(nullptr, 'a'), 0);
}

}  // namespace
}  // namespace je
