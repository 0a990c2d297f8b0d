/*
 * Builds candidate texts from their separators up, fills a ResultSlots with them and compares the
 * records, candidate lists and slot counts that come out. SourceLine, SourcePart and TargetLine
 * write the format the parsers read, and Dump flattens a filled slot into one string, so a whole
 * result is compared at once. The fixture gives each test new slots and sets the engine-wide code
 * mode back to 0, because the mode decides both the conversion of texts and the width of a
 * character. Tests that loop over cases reuse one ResultSlots, so they also show that a new call
 * replaces what the last one left.
 */
#include "je-engine/output/result_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/rules/euc_text.h"

namespace je {
namespace {

// Strings and not characters, so that + joins them to text; + between two char values would add up
// their codes.
const std::string S11 = "\x11", S12 = "\x12", S13 = "\x13", S14 = "\x14";

struct Cand {
    std::string word, target, pos, marks;
};

// Number 2 with the word "が" alone gives 2, 0x11, the word, three more 0x11 for the empty texts,
// and 0x12.
std::string SourceLine(int number, const std::string& word, const std::string& head = "",
                       const std::string& pos = "", const std::string& reading = "") {
    return std::to_string(number) + S11 + word + S11 + head + S11 + pos + S11 + reading + S12;
}
// The source part: its last line's 0x12 becomes 0x13.
std::string SourcePart(std::vector<std::string> lines) {
    std::string out;
    for (auto& l : lines) out += l;
    // Needs at least one line: back() on an empty string is undefined.
    out.back() = '\x13';
    return out;
}
// The line ends with 0x14 but without the 0x12 that may divide it from the next, so callers add
// S12 themselves. Each further candidate opens with 0x12 and 0x11, the two bytes that
// candidate_groups_parse steps over together.
std::string TargetLine(int number, const std::string& f1, const std::string& f2, const Cand& first,
                       const std::string& a0, const std::string& b0,
                       const std::vector<Cand>& others = {}) {
    std::string out = std::to_string(number) + S11 + f1 + S11 + f2 + S11 + first.word + S11 +
                      first.target + S11 + first.pos + S11 + first.marks + S11 + a0 + S11 + b0;
    for (const Cand& c : others)
        out += S12 + S11 + c.word + S11 + c.target + S11 + c.pos + S11 + c.marks;
    return out + S14;
}

// Shows a null pointer as a visible word, so that a dump tells it from an empty text.
std::string Text(const char* p) { return p ? p : "<null>"; }

// One line per record: the numbers, texts and flags the caller reads.
std::string Dump(const ResultSlots& slots, const ResultFields& r, int slot) {
    std::string out = "S:" + Text(r.source) + " T:" + Text(r.target) + "\n";
    for (const SourceWordRecord& w : slots.SourceWords(slot))
        out += "s" + std::to_string(w.linkId) + " " + Text(w.text) + "|" + Text(w.learningText) +
               "|" + Text(w.posName) + "|" + Text(w.other) + "\n";
    for (const TargetWordRecord& w : slots.TargetWords(slot)) {
        out += "t" + std::to_string(w.linkId) + " " + std::to_string(w.flags[0]) +
               std::to_string(w.flags[1]) + " " + Text(w.text) + "|" + Text(w.other1) + "|" +
               Text(w.other2) + "|" + Text(w.dictionaryTag) + "|" + Text(w.learningText1) + "|" +
               Text(w.learningText2);
        // The list is looked up by number, as twcand_of requires, so target words that share a
        // number would all show the candidates of the first. The loop ends on a null list as well
        // as on the closing entry.
        for (const CandidateEntry* c = slots.twcand_of(slot, w.linkId); c && c->word; ++c)
            out += " +" + Text(c->word) + "/" + Text(c->target) + "/" + Text(c->pos) + "/" +
                   Text(c->marks);
        out += "\n";
    }
    return out;
}

class ResultSlotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_error_reset();
        engine_state().codeMode = 0;
    }
    void TearDown() override { engine_state().codeMode = 0; }
    ResultSlots slots;
    // As many entries as there are slots, so the array is not the limit unless a test passes a
    // shorter one.
    std::vector<ResultFields> records = std::vector<ResultFields>(8);
};

TEST_F(ResultSlotsTest, SentencesBecomeRecords) {
    struct Case {
        const char* name;
        std::string text;
        const char* dump;
    };
    // The second case sets both flag fields of its -1 line to 1 and expects 00, since a negative
    // number leaves the flags alone; its next line has empty flag fields, which read as 0, and
    // follows without a dividing 0x12. The third has nine empty or numeric fields, hence eight
    // separators after the -1, and gives an empty target sentence that still counts as a filled
    // slot.
    std::vector<Case> cases = {
        {"words with candidates",
         SourcePart({SourceLine(1, "猫", "猫", "名"), SourceLine(2, "が", "", ""),
                     SourceLine(3, "鳴く", "鳴く", "五く")}) +
             TargetLine(1, "1", "1", {"The cat ", "cat", "n", "(u1)"}, "cat", "n",
                        {{"kitty", "kitty", "n", "(g)"}, {"puss", "puss", "n", ""}}) +
             S12 + TargetLine(3, "1", "0", {"mews", "mew", "v", ""}, "mew", "v"),
         "S:猫が鳴く T:The cat mews\n"
         "s1 猫|猫|名|\ns2 が|||\ns3 鳴く|鳴く|五く|\n"
         "t1 11 The cat |cat|n|(u1)|cat|n +kitty/kitty/n/(g) +puss/puss/n/\n"
         "t3 10 mews|mew|v||mew|v\n"},
        {"the no-node line and a negative number",
         SourcePart({SourceLine(-1, "「"), SourceLine(1, "山")}) +
             TargetLine(-1, "1", "1", {"\"", "\"", "", ""}, "\"", "") + "1" + S11 + S11 + S11 +
             "Yama" + S11 + "Yama" + S11 + S11 + S11 + "Yama" + S11 + S14,
         "S:「山 T:\"Yama\n"
         "s-1 「|||\ns1 山|||\n"
         "t-1 00 \"|\"|||\"|\n"
         "t1 00 Yama|Yama|||Yama|\n"},
        {"the line of a sentence without words",
         SourcePart({SourceLine(1, "。")}) + "-1" + std::string(8, '\x11') + S14,
         "S:。 T:\ns1 。|||\nt-1 00 |||||\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int used = -1;
        ASSERT_EQ(slots.result_slot_fill(false, EucText(c.text), {}, records, used), 0);
        EXPECT_EQ(used, 1);
        // The expected dump is converted too, because in mode 0 the texts come back in the code
        // they were given in.
        EXPECT_EQ(Dump(slots, records[0], 0), EucText(c.dump));
    }
}

TEST_F(ResultSlotsTest, SlotsOfOneCall) {
    const std::string a = SourcePart({SourceLine(1, "犬")}) +
                          TargetLine(1, "1", "1", {"dog", "dog", "n", ""}, "dog", "n");
    // Differs from the first text in its source word only: the target sentence alone decides what
    // counts as a repeat.
    const std::string b = SourcePart({SourceLine(1, "狗")}) +
                          TargetLine(1, "1", "1", {"dog", "dog", "n", ""}, "dog", "n");
    const std::string c = SourcePart({SourceLine(1, "猫")}) +
                          TargetLine(1, "1", "1", {"cat", "cat", "n", ""}, "cat", "n");
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, a, {}, records, used), 0);
    // The same target sentence again fills no slot.
    ASSERT_EQ(slots.result_slot_fill(true, b, {}, records, used), 0);
    EXPECT_EQ(used, 1);
    // The repeat is noticed before the caller's record is written, so the default null is still
    // there.
    EXPECT_EQ(records[1].source, nullptr);
    // This text takes the slot that the repeat was parsed into and then gave up.
    ASSERT_EQ(slots.result_slot_fill(true, c, {}, records, used), 0);
    EXPECT_EQ(used, 2);
    EXPECT_STREQ(records[1].target, "cat");
    EXPECT_STREQ(records[0].source, "犬");
    // A new call starts at slot 0 again.
    ASSERT_EQ(slots.result_slot_fill(false, c, {}, records, used), 0);
    EXPECT_EQ(used, 1);
    // Slot indexes outside the slots used read slot 0.
    for (int index : {0, 1, 8, 9, -1}) {
        const CandidateEntry* none = slots.twcand_of(index, 1);
        EXPECT_EQ(none, nullptr) << index;  // a word without candidates: null
    }
}

TEST_F(ResultSlotsTest, MemoryAndEarlyFlags) {
    const std::string text = SourcePart({SourceLine(1, "犬")}) +
                             TargetLine(1, "1", "1", {"dog", "dog", "n", ""}, "dog", "n");
    struct Case {
        bool memory, early;
        // The 7 stands for a value the caller had before: a flag that is not set must keep it.
        // With both facts true only the memory flag is written.
        int memoryFlag, earlyFlag;
    } cases[] = {{false, false, 7, 7}, {true, true, 1, 7}, {false, true, 7, 1}};
    for (const Case& c : cases) {
        records[0].memoryFlag = records[0].earlyFlag = 7;
        TranslationFacts facts;
        facts.fromMemory = c.memory;
        facts.early = c.early;
        int used = 0;
        ASSERT_EQ(slots.result_slot_fill(false, text, facts, records, used), 0);
        EXPECT_EQ(records[0].memoryFlag, c.memoryFlag);
        EXPECT_EQ(records[0].earlyFlag, c.earlyFlag);
    }
}

TEST_F(ResultSlotsTest, HostileTexts) {
    struct Case {
        const char* name;
        std::string text;
        int result;
    };
    const std::string source = SourcePart({SourceLine(1, "犬")});
    // The literals are split after each separator because a hex escape takes in every hex digit
    // that follows: "\x11dog" in one piece would read the d as part of the number. The group cut
    // short is accepted, since its missing target, part of speech and marks are read as empty
    // texts, while a line with nothing after its sixth text is refused.
    std::vector<Case> cases = {
        {"no target part", "1\x11犬\x11\x11\x11\x12", -1},
        {"nothing after the separator", source, -1},
        {"a line that ends after its sixth text",
         source + "1\x11"
                  "1\x11"
                  "1\x11"
                  "dog\x11"
                  "dog\x11"
                  "n\x11\x11"
                  "dog\x11"
                  "n",
         -1},
        {"a line that ends before its sixth text",
         source + "1\x11"
                  "1\x11"
                  "1\x11"
                  "dog",
         -1},
        {"a candidate group cut short",
         source + "1\x11"
                  "1\x11"
                  "1\x11"
                  "dog\x11\x11\x11\x11\x11\x12\x11"
                  "x",
         0},
        {"an empty text", "", -1},
        {"separators only", "\x13\x14\x14\x12\x12", -1},
        {"an empty source part", "\x11\x13\x14", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 to show that the count is written even when the text is refused.
        int used = -1;
        EXPECT_EQ(slots.result_slot_fill(false, c.text, {}, records, used), c.result);
        EXPECT_EQ(used, c.result == 0 ? 1 : 0);
    }
}

TEST_F(ResultSlotsTest, NoSlotIsWrittenPastTheEighth) {
    int used = 0;
    // Each text has its own target word, as a repeated sentence would fill no slot and the count
    // would stay below eight.
    for (int k = 0; k < 8; ++k) {
        const std::string text =
            SourcePart({SourceLine(1, "犬")}) +
            TargetLine(1, "1", "1", {"w" + std::to_string(k), "", "", ""}, "", "");
        ASSERT_EQ(slots.result_slot_fill(k > 0, text, {}, records, used), 0);
    }
    EXPECT_EQ(used, 8);
    const std::string ninth =
        SourcePart({SourceLine(1, "犬")}) + TargetLine(1, "1", "1", {"w9", "", "", ""}, "", "");
    // The free slot is checked before the text is looked at, so a well-formed text is refused as
    // well and the count stays at eight.
    EXPECT_EQ(slots.result_slot_fill(true, ninth, {}, records, used), -1);
    EXPECT_EQ(used, 8);
    // A caller's array of three records takes three slots.
    std::vector<ResultFields> three(3);
    // Here the length of the caller's array is the limit: the fourth text fails although five
    // slots are free.
    for (int k = 0; k < 3; ++k) {
        const std::string text =
            SourcePart({SourceLine(1, "犬")}) +
            TargetLine(1, "1", "1", {"v" + std::to_string(k), "", "", ""}, "", "");
        ASSERT_EQ(slots.result_slot_fill(k > 0, text, {}, three, used), 0);
    }
    EXPECT_EQ(slots.result_slot_fill(true, ninth, {}, three, used), -1);
}

TEST_F(ResultSlotsTest, ManySourceWordsAreRenumberedIntoASignedByte) {
    std::vector<std::string> lines;
    std::string target;
    // Numbers 101 to 230 are within the 250 that are kept but above 127, which is what sets off
    // the renumbering.
    for (int n = 1; n <= 130; ++n) {
        lines.push_back(SourceLine(n + 100, "語"));
        target += TargetLine(n + 100, "1", "1", {"w", "", "", ""}, "", "") + S12;
    }
    lines.push_back(SourceLine(-1, "。"));
    lines.push_back(SourceLine(300, "余"));
    // A number that no source word carries.
    target += TargetLine(999, "1", "1", {"x", "", "", ""}, "", "");
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, SourcePart(lines) + target, {}, records, used), 0);
    auto sources = slots.SourceWords(0);
    auto targets = slots.TargetWords(0);
    ASSERT_EQ(sources.size(), 132u);
    // A word numbered 101 stands first and becomes 1, the next becomes 2, and so on up to 227,
    // which becomes 127.
    for (int k = 0; k < 127; ++k) EXPECT_EQ(sources[k].linkId, k + 1);
    // Places 128 to 130 do not fit a signed byte, so these words, and the target words linked to
    // them, get -1.
    for (int k = 127; k < 130; ++k) EXPECT_EQ(sources[k].linkId, -1) << k;
    EXPECT_EQ(sources[130].linkId, -1);  // the first other number met
    EXPECT_EQ(sources[131].linkId, -2);  // 300 is past the numbers kept
    for (int k = 0; k < 127; ++k) EXPECT_EQ(targets[k].linkId, k + 1);
    EXPECT_EQ(targets[129].linkId, -1);
    EXPECT_EQ(targets[130].linkId, 0);  // no source word has it
    for (const auto& w : sources) EXPECT_TRUE(w.linkId >= -128 && w.linkId <= 127);
}

// The caller stops reading a source-word list at link -81, so a sentence of
// many unlinked words must not give one of them that number.
TEST_F(ResultSlotsTest, NoRenumberedWordTakesTheListsEndNumber) {
    std::vector<std::string> lines;
    std::string target;
    for (int n = 1; n <= 130; ++n) {
        lines.push_back(SourceLine(n + 100, "語"));
        target += TargetLine(n + 100, "1", "1", {"w", "", "", ""}, "", "") + S12;
    }
    // With the 130 linked words this makes 230 source words, below the limit of 250, so none is
    // dropped. The hundred unlinked ones are enough to take the counter past -81.
    for (int n = 0; n < 100; ++n) lines.push_back(SourceLine(-1, "、"));
    target += TargetLine(101, "1", "1", {"x", "", "", ""}, "", "");
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, SourcePart(lines) + target, {}, records, used), 0);
    auto sources = slots.SourceWords(0);
    ASSERT_EQ(sources.size(), 230u);
    for (const auto& w : sources) EXPECT_NE(w.linkId, -81);
    // The 80th unlinked word gets -80 and the 81st gets -82.
    EXPECT_EQ(sources[130 + 79].linkId, -80);
    EXPECT_EQ(sources[130 + 80].linkId, -82);
}

TEST_F(ResultSlotsTest, SentenceFieldsStopAtTheirSizeOnACharacterBoundary) {
    // 2,500 two-byte characters in five words: 5,000 bytes of source.
    std::vector<std::string> lines;
    std::string word;
    // 500 characters of two bytes make words of 1,000 bytes, so the limit of 3,999 falls inside
    // the fourth word.
    for (int k = 0; k < 500; ++k) word += EucText("語");
    for (int n = 1; n <= 5; ++n) lines.push_back(SourceLine(n, word));
    // One byte would still fit after 3,998, so this word shows that the cut itself, and not the
    // lack of room, keeps later words out.
    lines.push_back(SourceLine(6, "x"));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        engine_state().codeMode = mode;
        int used = 0;
        ASSERT_EQ(slots.result_slot_fill(
                      false, SourcePart(lines) + TargetLine(1, "1", "1", {"w", "", "", ""}, "", ""),
                      {}, records, used),
                  0);
        // 1,999 characters take 3,998 bytes, and one more would need 4,000. The size is the same
        // in both modes because the character has two bytes in each code.
        std::string source = records[0].source;
        EXPECT_EQ(source.size(), 3998u);
        EXPECT_EQ(source.back() == 'x', false);  // no word after the cut one
        // Every word record keeps its whole text.
        EXPECT_EQ(std::string(slots.SourceWords(0)[4].text).size(), 1000u);
    }
}

TEST_F(ResultSlotsTest, TextsAreInTheCallersCode) {
    engine_state().codeMode = 1;
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false,
                                     EucText(SourcePart({SourceLine(1, "猫", "猫", "名")}) +
                                             TargetLine(1, "1", "1", {"cat", "cat", "n", ""}, "cat",
                                                        "n", {{"猫", "", "", ""}})),
                                     {}, records, used),
              0);
    // The sentence and the candidate list are both checked, as their texts reach the caller by
    // different paths.
    EXPECT_EQ(std::string(records[0].source), euc_text_to_sjis(EucText("猫")));
    EXPECT_EQ(std::string(slots.twcand_of(0, 1)->word), euc_text_to_sjis(EucText("猫")));
}

TEST_F(ResultSlotsTest, PhraseCountsOfModeThree) {
    // 14 target words, one per output position; groups 0..4 and 5..12.
    std::string target;
    PhraseSentence sentence;
    sentence.sourceNodes = 14;
    for (int i = 0; i < 14; ++i) {
        target += TargetLine(i + 1, "1", "1", {"w", "", "", ""}, "", "") + (i < 13 ? S12 : "");
        TargetNode node;
        node.word = "w";
        sentence.nodes.push_back(node);
        DependencyEntry dep;
        // Words 0 to 3 depend on word 4 and words 5 to 11 on word 12.
        dep.head = i < 4 ? 4 : i < 12 ? 12 : 13;
        // Word 4 would get head 12 from the line above. With 4 and 12 both under word 13, the two
        // groups stand side by side and 13 belongs to neither.
        if (i == 4 || i == 12) dep.head = 13;
        if (i == 13) dep.head = DependencyEntry::kNoHead;
        sentence.dependencies.push_back(dep);
        // Output position and node are the same number here, so the counts for node i are expected
        // on target record i.
        sentence.outputNodes.push_back(i);
    }
    const std::string text = SourcePart({SourceLine(1, "語")}) + target;
    TranslationFacts facts;
    facts.phrases = &sentence;
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(false, text, facts, records, used), 0);
    auto words = slots.TargetWords(0);
    EXPECT_EQ(words[0].groupsOpened, 1);
    EXPECT_EQ(words[4].groupsClosed, 1);
    EXPECT_EQ(words[5].groupsOpened, 1);
    EXPECT_EQ(words[12].groupsClosed, 1);
    EXPECT_EQ(words[13].groupsOpened + words[13].groupsClosed, 0);
    // From the translation memory: no groups.
    facts.fromMemory = true;
    // The phrases are still set, so the zero below comes from the memory flag alone. It also shows
    // that a refill does not keep the counts of the last one.
    ASSERT_EQ(slots.result_slot_fill(false, text, facts, records, used), 0);
    EXPECT_EQ(slots.TargetWords(0)[0].groupsOpened, 0);
}

TEST_F(ResultSlotsTest, OtherCandidates) {
    int used = 0;
    ASSERT_EQ(slots.result_slot_fill(
                  false,
                  SourcePart({SourceLine(1, "猫", "猫", "名"), SourceLine(2, "謎", "謎", "ZZ")}) +
                      TargetLine(1, "1", "1", {"cat", "cat", "n", ""}, "cat", "n"),
                  {}, records, used),
              0);
    // Records the headword passed to the rebuild; when it stays empty, the rebuild was not called.
    std::string asked;
    OtherCandidateSource source;
    source.posKnown = [](std::string_view pos) { return pos == "名"; };
    source.rebuild = [&](std::string_view headword, std::string& text) {
        asked = headword;
        if (headword == "悪") return 1;
        text = SourcePart({SourceLine(1, "猫")}) +
               TargetLine(1, "1", "1", {"cat", "cat", "n", ""}, "cat", "n",
                          {{"feline", "feline", "n", "(c)"}, {"puss", "puss", "n", ""}});
        return 0;
    };
    const CandidateEntry* out = nullptr;
    // Both the search for the word and the storing of its candidates fall back to slot 0.
    ASSERT_EQ(slots.other_twcand_of(9, 1, source, out), 0);  // slot 9 reads slot 0
    EXPECT_EQ(asked, "猫");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out[0].word, "feline");
    EXPECT_STREQ(out[0].marks, "(c)");
    EXPECT_STREQ(out[1].word, "puss");
    // The closing entry, which tells a caller where to stop.
    EXPECT_EQ(out[2].word, nullptr);
    // A part of speech without a display name, or a word not in the slot.
    asked.clear();
    // Word 2 is in the slot, but its code "ZZ" is not known; number 7 is not in the slot at all.
    // Both count as success with nothing found.
    EXPECT_EQ(slots.other_twcand_of(0, 2, source, out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(slots.other_twcand_of(0, 7, source, out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(asked, "");
    // The old lists are dropped before the text is checked, so the candidates stored above are
    // gone even though this call fails.
    EXPECT_EQ(slots.other_twcand_store(0, "no target part"), -1);
    EXPECT_EQ(slots.other_twcand_lookup(0, 1), nullptr);
}

TEST_F(ResultSlotsTest, FreeEmptiesEverySlot) {
    int used = 0;
    // The word is given a candidate so that the null after the release means something: before it,
    // the same lookup would find "c".
    ASSERT_EQ(slots.result_slot_fill(
                  false,
                  SourcePart({SourceLine(1, "猫")}) +
                      TargetLine(1, "1", "1", {"cat", "", "", ""}, "", "", {{"c", "", "", ""}}),
                  {}, records, used),
              0);
    slots.result_slots_free();
    EXPECT_EQ(slots.SlotsUsed(), 0);
    EXPECT_EQ(slots.twcand_of(0, 1), nullptr);
    EXPECT_TRUE(slots.TargetWords(0).empty());
}

TEST(SignedNumberRead, Numbers) {
    struct Case {
        const char* text;
        std::size_t end;
        // A number ends at the first byte that is no digit, as in "-7x". A lone "-" is not
        // consumed: the position stays at 0.
        int value;
    } cases[] = {{"12\x11", 2, 12}, {"-7x", 2, -7}, {"\x11", 0, 0}, {"-", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        // Starts at 99 so that the cases without digits show the 0 being written.
        int value = 99;
        EXPECT_EQ(signed_number_read(0, c.text, value), c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
}  // namespace je
