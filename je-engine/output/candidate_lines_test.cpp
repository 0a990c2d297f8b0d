/*
 * Checks the separator-coded lines that describe the target and source words of a translated
 * sentence, from single helpers up to the records a caller reads. The fixture holds a two-word
 * sentence and stub dictionary lookups; cases change that state, run CandidateLines over it and
 * compare the line after Show has made its control bytes readable. The closing test passes the
 * assembled text on to ResultSlots, so a change to the line format has to suit both the writing
 * and the reading side.
 */
#include "je-engine/output/candidate_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "je-engine/output/result_slots.h"
#include "je-engine/rules/euc_text.h"

namespace je {
namespace {

// Control bytes shown as letters: 0x11 '|', 0x12 '+', 0x13 '#', 0x14 '$'.
std::string Show(std::string text) {
    // Going byte by byte works for EUC text too: the bytes of a Japanese character have the high
    // bit set, so none of them equals a separator.
    for (char& c : text) {
        if (c == 0x11) c = '|';
        if (c == 0x12) c = '+';
        if (c == 0x13) c = '#';
        if (c == 0x14) c = '$';
    }
    return text;
}

// Entry number and headword are meant to agree with those of a Node. The two flags after the word
// number rest on such data: entry 0 in the node turns 3|1|1 into 3|0|1, and another key turns it
// into 3|0|0.
LineSourceRecord Record(std::uint32_t entry, const char* display, const char* pos) {
    LineSourceRecord r;
    r.hasEntry = r.hasKey = true;
    r.entryNumber = entry;
    r.dictionary = 1;
    r.displayText = r.storedKey = EucText(display);
    r.posCode = EucText(pos);
    return r;
}

// The record text has one line per candidate: word, tab, part of speech, 0x02, marks. The
// candidates list repeats the same words in the same order.
TargetNode Node(int sourceWord, const char* key, std::uint32_t entry, std::string record,
                std::vector<std::string> candidates, const char* ktpos) {
    TargetNode n;
    n.sourceWord = sourceWord;
    n.keyText = EucText(key);
    n.entryNumber = entry;
    n.dictionary = 1;
    n.recordText = std::move(record);
    n.candidates = std::move(candidates);
    n.properties["ktpos"] = EucText(ktpos);
    return n;
}

class CandidateLinesTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Record 0 stays blank, so the filled records are numbers 1 and 2. The swlidx cases in
        // SourceLines count on this: 2 gives 鳴く and 3 is past the end.
        sentence.records = {LineSourceRecord{}, Record(5, "猫", "名"), Record(7, "鳴く", "五く")};
        // The literals break after \x02 where a "c" follows, because c is a hex digit and would be
        // read as part of the escape. "u1" and "g" can follow directly.
        sentence.nodes = {
            Node(1, "猫", 5,
                 "cat\tn\x02"
                 "c\nkitty\tn\x02u1\n",
                 {"cat", "kitty"}, "名"),
            Node(3, "鳴く", 7,
                 "mew\tv\x02"
                 "c\n",
                 {"mew"}, "五く"),
        };
        // Position 0 is the cat node and 1 the mew node. Position 2 is past the table and makes
        // tw_select fail, while -1 stands for a group without a node.
        sentence.nodeOrder = {0, 1};
        // Only the node of source word 1 gets template words. Kind g brings the new word puss;
        // kind y repeats cat, which must not add a row but merge its mark into the existing one,
        // giving (c)(y2).
        sources.templateTexts = [this](const TargetNode& node, const std::string&, char kind) {
            std::vector<std::string> texts;
            if (node.sourceWord != 1) return texts;
            if (kind == 'g') texts.push_back("puss\tn\x02g");
            if (kind == 'y') texts.push_back("cat\tn\x02y2");
            return texts;
        };
        fieldNames = {"MED", "LAW", "XCHEM"};
        // A field's code is its index in fieldNames, and -1 marks an unknown name. ZOO in
        // LAW+ZOO+MED therefore gives no code and drops out of the expected [LAW][MED].
        sources.fields.code = [this](std::string_view name) {
            for (std::size_t k = 0; k < fieldNames.size(); ++k)
                if (fieldNames[k] == name) return static_cast<int>(k);
            return -1;
        };
        sources.fields.name = [this](int code) { return fieldNames.at(code); };
    }
    // A failing call comes back as text such as "result -1", so one string comparison covers both
    // lines and errors. CandidateLines is built anew for each call, after the case has made its
    // changes.
    std::string Select(std::int16_t number, std::int16_t position, const char* word) {
        CandidateLines lines(sentence, sources);
        lines.SetOtherCandidates(otherMode);
        std::string out;
        int r = lines.tw_select(number, position, word, out);
        return r == 0 ? Show(out) : "result " + std::to_string(r);
    }

    // These are public because the case lambdas reach them through a CandidateLinesTest&; a test
    // class derived from the fixture could not use protected members that way.
    CandidateSentence sentence;
    CandidateSources sources;
    std::vector<std::string> fieldNames;
    bool otherMode = false;
};

TEST_F(CandidateLinesTest, TargetLines) {
    struct Case {
        const char* name;
        // A null function means the fixture is used as SetUp left it.
        std::function<void(CandidateLinesTest&)> change;
        std::int16_t number, position;
        const char* word;
        const char* line;
    };
    std::vector<Case> cases = {
        {"candidates of the node and the template dictionaries in gathering order", nullptr, 3, 0,
         "The cat ", "1|1|1|The cat |cat|n|(c)(y2)|cat|n+|kitty|kitty|n|(u1)+|puss|puss|n|(g)$"},
        {"technical fields on: the template word moves before the user word",
         [](CandidateLinesTest& t) { t.sources.fields.on = true; }, 3, 0, "cat",
         "1|1|1|cat|cat|n|(c)(y2)|cat|n+|puss|puss|n|(g)+|kitty|kitty|n|(u1)$"},
        {"a verb with a verb's part of speech", nullptr, 5, 1, "mews",
         "3|1|1|mews|mew|v|(c)|mew|v$"},
        {"an English part of speech that does not suit",
         [](CandidateLinesTest& t) {
             // The headword and the entry number still match, so only the second flag drops to 0
             // when pre is paired with the Japanese verb code.
             t.sentence.nodes[1].recordText =
                 "mew\tpre\x02"
                 "c\n";
         },
         5, 1, "mews", "3|1|0|mews|mew|pre|(c)|mew|pre$"},
        {"a node without an entry number",
         [](CandidateLinesTest& t) { t.sentence.nodes[1].entryNumber = 0; }, 5, 1, "mews",
         "3|0|1|mews|mew|v|(c)|mew|v$"},
        {"a headword other than the node's key forces both flags off",
         [](CandidateLinesTest& t) { t.sentence.nodes[1].keyText = EucText("泣く"); }, 5, 1, "mews",
         "3|0|0|mews|mew|v|(c)|mew|v$"},
        {"a node without candidates still shows its word",
         [](CandidateLinesTest& t) {
             // With both the text and the list empty, the group's word mews is kept, but the
             // candidate fields stay blank and both flags are 0.
             t.sentence.nodes[1].recordText.clear();
             t.sentence.nodes[1].candidates.clear();
         },
         5, 1, "mews", "3|0|0|mews|||||$"},
        {"a group without a node", nullptr, 9, -1, "Hello", "7|||Hello|Hello|||Hello|$"},
        {"a negative word number is printed plus 2", nullptr, -3, -1, "x", "-1|||x|x|||x|$"},
        {"a node position past the table", nullptr, 3, 2, "x", "result -1"},
        {"technical-field names behind the marks, unknown names skipped",
         [](CandidateLinesTest& t) {
             // The field list sits between the part of speech and 0x02, started by 0x01. The names
             // come out in the order written, LAW before MED, not in code order.
             t.sentence.nodes[1].recordText = "mew\tv\x01#tfld=LAW+ZOO+MED\x02u\n";
         },
         5, 1, "mews", "3|1|1|mews|mew|v|(u)|[LAW][MED]|mew|v$"},
        {"the current word from the template dictionary, asked again by ppos",
         [](CandidateLinesTest& t) {
             TargetNode& n = t.sentence.nodes[1];
             // No candidate is marked as the current one, so the word has to come from
             // templateCurrent.
             n.currentIndex = -1;
             n.recordText =
                 "mew\tv\x02"
                 "c\nhowl\tv\x02"
                 "c\n";
             n.candidates = {"mew", "howl"};
             n.properties["ppos"] = "PP";
             t.sources.templateCurrent = [](const std::string&, const std::string& pos,
                                            const std::string&, const std::string&,
                                            std::string& text) {
                 // Any part of speech but PP is refused, so howl can appear in the line only if
                 // the lookup is made with the ppos value.
                 if (pos != "PP") return 0;
                 text = "howl\tv\x02g\n";
                 return 1;
             };
         },
         5, 1, "howls", "3|1|1|howls|howl|v|(g)|mew|v+|mew|mew|v|(c)$"},
        {"other candidates: the dictionaries' words replace the rows after the first",
         [](CandidateLinesTest& t) {
             t.otherMode = true;
             // cat is already the first row and just gains the (t) mark. feline takes the place of
             // kitty and puss, which are gone from the expected line.
             t.sentence.records[1].dictionaryTexts = {"feline\tn\x02u", "cat\tn\x02t"};
         },
         3, 0, "cat", "1|1|1|cat|cat|n|(c)(y2)(t)|cat|n+|feline|feline|n|(u)$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CandidateLinesTest& t = *this;
        // Cases share one fixture, so its state is copied before the change and put back
        // afterwards; otherwise a cleared candidate list would reach the next case.
        const CandidateSentence saved = sentence;
        const CandidateSources savedSources = sources;
        if (c.change) c.change(t);
        EXPECT_EQ(Select(c.number, c.position, c.word), c.line);
        sentence = saved;
        sources = savedSources;
        // otherMode belongs to neither saved object and needs its own reset.
        otherMode = false;
    }
}

TEST_F(CandidateLinesTest, AtMost39Rows) {
    TargetNode& n = sentence.nodes[1];
    n.recordText.clear();
    n.candidates.clear();
    for (int k = 0; k < 50; ++k) {
        n.candidates.push_back("w" + std::to_string(k));
        n.recordText += "w" + std::to_string(k) +
                        "\tv\x02"
                        "c\n";
    }
    const std::string line = Select(5, 1, "w0");
    // Rows are joined by '+', so 39 rows have 38 of them. The last row kept is w38, and w39 to w49
    // are dropped.
    EXPECT_EQ(std::count(line.begin(), line.end(), '+'), 38);
    EXPECT_NE(line.find("|w38|"), std::string::npos);
    EXPECT_EQ(line.find("|w39|"), std::string::npos);
}

TEST_F(CandidateLinesTest, SourceLines) {
    // One object serves the whole test although the sentence changes further down, so the lines
    // must follow the fixture's current state and not a copy taken here.
    CandidateLines lines(sentence, sources);
    std::string out;
    struct Case {
        std::int16_t number;
        const char* word;
        const char* line;
    } cases[] = {
        {3, "猫", "1|猫|猫|名|+"},
        {5, "鳴く", "3|鳴く|鳴く|五く|+"},
        {4, "が", "2|が|||+"},       // no node has source word 2
        {-2, "「", "0|「|猫|名|+"},  // node number 1 (-2 + 3), printed 0
    };
    for (const Case& c : cases) {
        ASSERT_EQ(lines.source_word_line(c.number, EucText(c.word), out), 0);
        EXPECT_EQ(Show(out), Show(EucText(c.line))) << c.word;
    }
    // swlidx names the record; one past the records is none.
    sentence.nodes[0].properties["swlidx"] = "2";
    lines.source_word_line(3, EucText("猫"), out);
    EXPECT_EQ(Show(out), Show(EucText("1|猫|鳴く|五く|+")));
    sentence.nodes[0].properties["swlidx"] = "3";
    lines.source_word_line(3, EucText("猫"), out);
    EXPECT_EQ(Show(out), Show(EucText("1|猫|||+")));
    // Word by word: the stored key and the reading.
    sentence.nodes[0].properties.erase("swlidx");
    sentence.records[1].reading = EucText("ねこ");
    lines.source_word_line_wbw(3, EucText("猫"), out, 0);
    EXPECT_EQ(Show(out), Show(EucText("1|猫|猫|名|ねこ+")));
    // 7 is past both the nodes and the records: the source word stays, and the key, part of speech
    // and reading are left blank.
    lines.source_word_line_wbw(3, EucText("猫"), out, 7);
    EXPECT_EQ(Show(out), Show(EucText("1|猫|||+")));
}

TEST(CandidateLineParts, WordByWordLinesAndMarks) {
    std::string out;
    wbw_target_line(out, -1, "", "");
    EXPECT_EQ(Show(out), "-1||||||||$");
    // The group is appended to what out already holds, behind the '$' of the target line.
    wbw_candidate_group(out, "a", "b", "c", "d");
    EXPECT_EQ(Show(out), "-1||||||||$+|a|b|c|d");
    EXPECT_EQ(marks_merge(false, "(g)", "(u1)"), "(u1)(g)");
    EXPECT_EQ(marks_merge(true, "(u1)(g)(t)", "(u1)"), "(u1)(g)(t)");
    // The 60 and 50 characters together are too long, so the x marks are left out whole instead of
    // being cut to fit.
    EXPECT_EQ(marks_merge(false, std::string(60, 'x'), std::string(50, 'y')),
              std::string(50, 'y'));  // would reach the limit
    std::vector<CandidateRow> rows;
    EXPECT_EQ(candidate_row_add(rows, "cat", "cat\tn\x02u"), 1);
    // A word already present returns 0 and adds no row, yet the row's mark changes from the u of
    // the first call to (g3).
    EXPECT_EQ(candidate_row_add(rows, "cat", "cat\tn\x02g3"), 0);
    EXPECT_EQ(rows[0].marks, "(g3)");
}

TEST(CandidateLineParts, PartOfSpeechFit) {
    // A shared character does not decide the fit: 名 rejects v while 両名 accepts it, and 姓固 takes
    // nam but not n.
    struct Case {
        const char* japanese;
        const char* english;
        bool fits;
    } cases[] = {
        {"名", "n", true},    {"名", "v", false},  {"尾名", "adv", true}, {"姓固", "nam", true},
        {"姓固", "n", false}, {"両名", "v", true}, {"五か", "v", true},   {"下ば", "adj", true},
        {"か来", "v", true},  {"形", "n", false},  {"容タ", "adv", true}, {"副", "adj", false},
        {"連", "n", true},    {"尾", "n", true},   {"頭", "adj", true},   {"感", "n", false},
        {"", "n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pos_pair_fits(EucText(c.japanese), c.english), c.fits)
            << c.japanese << " " << c.english;
}

// The candidate text of a sentence through to the records its caller reads.
TEST_F(CandidateLinesTest, ACandidateTextBecomesResultRecords) {
    CandidateLines lines(sentence, sources);
    const std::vector<SourceWordItem> words = {
        {3, EucText("猫")}, {4, EucText("が")}, {5, EucText("鳴く")}};
    // The third group names position 2, which has no node, so tw_select fails for it. Its "x" must
    // be missing from the target text, and just two target words remain.
    const std::vector<TargetGroupItem> groups = {{3, 0, "The cat "}, {5, 1, "mews"}, {6, 2, "x"}};
    const std::string text = candidate_text_assemble(lines, words, groups);
    ResultSlots slots;
    std::vector<ResultFields> records(1);
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, text, {}, records, used), 0);
    EXPECT_EQ(std::string(records[0].source), EucText("猫が鳴く"));
    EXPECT_STREQ(records[0].target, "The cat mews");
    ASSERT_EQ(slots.TargetWords(0).size(), 2u);
    const TargetWordRecord& cat = slots.TargetWords(0)[0];
    EXPECT_EQ(cat.linkId, 1);
    EXPECT_STREQ(cat.dictionaryTag, "(c)(y2)");
    // The list for link id 1 leaves out the current word cat and starts with the alternatives; an
    // entry with a null word ends it.
    const CandidateEntry* c = slots.twcand_of(0, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c[0].word, "kitty");
    EXPECT_STREQ(c[1].word, "puss");
    EXPECT_EQ(c[2].word, nullptr);
    EXPECT_EQ(slots.twcand_of(0, 3), nullptr);
    // が has word number 4 and thus link id 2, even though no node belongs to it.
    EXPECT_EQ(slots.SourceWords(0)[1].linkId, 2);
    EXPECT_EQ(std::string(slots.SourceWords(0)[2].learningText), EucText("鳴く"));
    // A sentence whose target walk found no word.
    const std::string none = candidate_text_assemble(lines, words, {});
    EXPECT_EQ(Show(none.substr(none.find('\x13'))), "#-1||||||||$");
    // Filling again replaces the words of sentence 0: its first link id was 1 and is now -1.
    ASSERT_EQ(slots.result_slot_fill(false, none, {}, records, used), 0);
    EXPECT_EQ(slots.TargetWords(0)[0].linkId, -1);
}

}  // namespace
}  // namespace je
