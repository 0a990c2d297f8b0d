// The walks over the sentence buffers that the candidate lines take: source
// words and target word groups with their numbers, and the candidate text
// they make parsed back into result records.
#include "je-engine/api/sentence_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "je-engine/output/result_slots.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/lexical_table.h"

namespace je {
namespace {

// ファイル を 開く, numbered from 1; "the" has no source word.
SentenceBuffers OpenTheFile() {
    SentenceBuffers buffers;
    build_source_buffer({{1, EucText("ファイル")}, {2, EucText("を")}, {3, EucText("開く")}},
                        buffers.source, buffers.sourceGroups);
    assemble_english_sentence({{"open", 3}, {"the", -1}, {"file", 1}, {".", -1}}, buffers.source,
                              buffers.target, buffers.groups);
    return buffers;
}

TEST(SentenceOutputWalks, SourceWordsAndTargetGroupsWithTheirNumbers) {
    const SentenceBuffers buffers = OpenTheFile();
    const std::vector<SourceWordItem> sources = source_walk(buffers.source);
    ASSERT_EQ(sources.size(), 3u);
    // Translated words keep their number plus 2; を, untranslated, its negative.
    EXPECT_EQ(sources[0].number, 3);
    EXPECT_EQ(sources[0].text, EucText("ファイル"));
    EXPECT_EQ(sources[1].number, -4);
    EXPECT_EQ(sources[2].number, 5);

    // The node of source word 1 is node 1, of word 3 node 0.
    const std::vector<int> nodeOf = {-1, 1, -1, 0};
    const struct {
        bool capital;
        const char* first;
    } cases[] = {{true, "Open"}, {false, "open"}};
    for (const auto& c : cases) {
        const std::vector<TargetGroupItem> targets = target_walk(buffers.target, nodeOf, c.capital);
        ASSERT_EQ(targets.size(), 4u);
        // Without the blanks the layout put between them.
        EXPECT_EQ(targets[0].text, c.first);
        EXPECT_EQ(targets[1].text, "the");
        EXPECT_EQ(targets[2].text, "file");
        EXPECT_EQ(targets[3].text, ".");
        EXPECT_EQ(targets[0].number, 5);
        EXPECT_EQ(targets[0].nodePosition, 0);
        EXPECT_LT(targets[1].number, -4);  // below every source word's
        EXPECT_EQ(targets[1].nodePosition, -1);
        EXPECT_EQ(targets[2].nodePosition, 1);
        EXPECT_EQ(targets[3].nodePosition, -1);
    }
}

TEST(SentenceOutputWalks, TheWalksMakeRecordsTiedByNumber) {
    const SentenceBuffers buffers = OpenTheFile();
    CandidateSentence sentence;
    sentence.records.resize(1);
    TargetNode open;
    open.sourceWord = 3;
    open.recordText = "to open\tv\nto unfold\tv\n";
    open.candidates = {"to open", "to unfold"};
    open.entryNumber = 7;
    TargetNode file;
    file.sourceWord = 1;
    file.recordText = "file\tn\n";
    file.candidates = {"file"};
    sentence.nodes = {open, file};
    sentence.nodeOrder = {0, 1};
    const CandidateSources sources;
    const CandidateLines lines(sentence, sources);
    const std::vector<SourceWordItem> words = source_walk(buffers.source);
    const std::vector<TargetGroupItem> groups = target_walk(buffers.target, {-1, 1, -1, 0}, true);
    ResultSlots slots;
    std::vector<ResultFields> records(1);
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, candidate_text_assemble(lines, words, groups), {},
                                     records, used),
              0);
    EXPECT_EQ(used, 1);
    const auto source = slots.SourceWords(0);
    ASSERT_EQ(source.size(), 3u);
    EXPECT_EQ(source[0].linkId, 1);
    EXPECT_EQ(source[1].linkId, -2);
    EXPECT_EQ(source[2].linkId, 3);
    const auto target = slots.TargetWords(0);
    ASSERT_EQ(target.size(), 4u);
    EXPECT_EQ(target[0].linkId, 3);
    EXPECT_STREQ(target[0].text, "Open");
    EXPECT_STREQ(target[0].other1, "to open");
    EXPECT_EQ(target[0].flags[0], 1);
    EXPECT_EQ(target[2].linkId, 1);
    EXPECT_EQ(target[2].flags[0], 0);  // no entry number
    const CandidateEntry* candidates = slots.twcand_of(0, 3);
    ASSERT_NE(candidates, nullptr);
    EXPECT_STREQ(candidates[0].word, "to unfold");
    EXPECT_EQ(candidates[1].word, nullptr);
    EXPECT_EQ(slots.twcand_of(0, 1), nullptr);  // the noun has no other word
}

// The fields the settings select, through the built lexical table: a word of
// a selected field moves up among the other words, with its field's name.
TEST(SentenceOutputFields, SelectedFieldsOrderTheCandidates) {
    const std::string path = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/jelextbl.dic";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    LexicalTable table;
    ASSERT_EQ(load_lextbl_file(table, -1, path.c_str()), 0);
    CandidateSentence sentence;
    sentence.records.resize(1);
    TargetNode plan;
    plan.sourceWord = 1;
    plan.recordText =
        "plan\tn\x02"
        "c\nalpha\tn\x01#tfld=comp\x02u2\nbeta\tn\x01#tfld=med\x02u2\n";
    plan.candidates = {"plan", "alpha", "beta"};
    sentence.nodes = {plan};
    sentence.nodeOrder = {0};
    const struct {
        const char* path;
        bool on;
        const char* order;
    } cases[] = {
        {"law/med", true, "plan beta|[med] alpha|[comp]"},
        {"comp", true, "plan alpha|[comp] beta|[med]"},
        {"law/med", false, "plan alpha|[comp] beta|[med]"},
    };
    for (const auto& c : cases) {
        rule_path_lookup(table, c.path);
        CandidateSources sources;
        sources.fields = technical_fields_of(table, {c.on, false});
        std::string line;
        ASSERT_EQ(CandidateLines(sentence, sources).tw_select(3, 0, "plan", line), 0);
        // The words of the rows, with the field names after their marks.
        std::string order;
        std::size_t at = 0;
        for (int row = 0; at < line.size(); ++row) {
            const std::size_t end = line.find_first_of("\x12\x14", at);
            std::vector<std::string> parts;
            std::size_t from = at;
            for (;;) {
                const std::size_t f = line.find('\x11', from);
                if (f == std::string::npos || f > end) {
                    parts.push_back(line.substr(from, end - from));
                    break;
                }
                parts.push_back(line.substr(from, f - from));
                from = f + 1;
            }
            // Row 1: number F1 F2 word text pos marks A0 B0; others: "" word text pos marks.
            const std::size_t word = row == 0 ? 3 : 1;
            ASSERT_GT(parts.size(), word + 3) << ::testing::PrintToString(line);
            if (!order.empty()) order += ' ';
            order += parts[word];
            const std::string& marks = parts[word + 3];
            if (const std::size_t bar = marks.find('|'); bar != std::string::npos)
                order += marks.substr(bar);
            at = end + 1;
        }
        EXPECT_EQ(order, c.order) << c.path << " on " << c.on;
    }
    unload_lextbl(table);
}

}  // namespace
}  // namespace je
