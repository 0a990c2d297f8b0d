/*
 * Feeds the engine wrapper hand-made result records and checks the translations, entries, word
 * candidates and dictionary ids it makes of them. A test fills a CannedResults, passes it to the
 * fake engine with Install and then works through an EngineAccess. The fake receives plain
 * pointers into that object, so the records are taken away from it before their owner is
 * destroyed. The last two tests call the part-of-speech and text functions directly and need no
 * engine.
 */
#include <gtest/gtest.h>

#include <deque>

#include "je-server/engine/engine_text.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/engine/wrapper_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using engine_testing::WriteFile;
using wrapper_testing::WrapperTest;

std::string SJ(std::u16string_view text) { return WideToMultiByte(932, text); }

// Result records built from wide texts, kept alive for the fake to hand out.
class CannedResults {
  public:
    // The pointer stays good while more texts are added, as a deque does not move its elements
    // when it grows at the end; a vector could move short strings and leave the pointers dangling.
    const char* Text(std::u16string_view text) { return texts_.emplace_back(SJ(text)).c_str(); }
    const char* Raw(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }

    EngineResultRecord& Sentence(std::u16string_view source, std::u16string_view target) {
        EngineResultRecord& record = records_.emplace_back();
        record = {};
        record.sourceText = Text(source);
        record.targetText = Text(target);
        return record;
    }
    // Words of one record; the lists end as the engine ends them.
    void Words(EngineResultRecord& record,
               std::vector<std::tuple<int, std::u16string, std::u16string>> source,
               std::vector<std::tuple<int, std::u16string, std::u16string>> target) {
        auto& s = sourceWords_.emplace_back();
        // The learning text is the word with "L" added, and the target words below get "1" and
        // "2", so a test can tell which text of which word reached the engine.
        for (auto& [link, text, pos] : source)
            s.push_back({link, Text(text), Text(text + u"L"), Text(pos), nullptr});
        s.push_back({kSourceWordsEndLink, nullptr, nullptr, nullptr, nullptr});
        auto& t = targetWords_.emplace_back();
        for (auto& [link, text, tag] : target)
            t.push_back({link,
                         Text(text),
                         nullptr,
                         nullptr,
                         tag.empty() ? nullptr : Text(tag),
                         Text(text + u"1"),
                         Text(text + u"2"),
                         {0, 0}});
        t.push_back({});
        // The addresses are taken after the last push_back, since an earlier one could be lost
        // when the vector grows.
        record.sourceWords = s.data();
        record.targetWords = t.data();
        // This points into the object itself, so a CannedResults must not be copied or moved once
        // it has words.
        record.tags = tags_;
    }
    void Install(void (*set)(const EngineResultRecord*, int)) {
        // The fake wants one contiguous array, which a deque is not. The records are copied, so
        // changes made to them after Install do not reach the fake.
        flat_.assign(records_.begin(), records_.end());
        set(flat_.data(), int(flat_.size()));
    }

  private:
    std::deque<std::string> texts_;
    std::deque<EngineResultRecord> records_;
    std::vector<EngineResultRecord> flat_;
    std::deque<std::vector<SourceWordRecord>> sourceWords_;
    std::deque<std::vector<TargetWordRecord>> targetWords_;
    DictionaryTagEntry tags_[3] = {{"u1", "mine"}, {"t9", "nowhere"}, {"", nullptr}};
};

class TranslationTest : public WrapperTest {
  protected:
    TranslationTest() {
        // The place in this list is the dictionary id the tests expect: 0 for the system
        // dictionary, 1 for the user dictionary, 2 for the translation memory.
        TranslationPreferencesRef(Style()).SetDictionaryList(
            {u"base.SDJE", u"mine.ZPUJE", u"memo.ZPMJE"});
    }
    ~TranslationTest() override {
        // The destructor's body runs before canned_ is destroyed, so the fake never holds pointers
        // to records that are gone.
        Fake<void (*)(const EngineResultRecord*, int)>("fake_set_records")(nullptr, 0);
    }
    void Install() {
        canned_.Install(Fake<void (*)(const EngineResultRecord*, int)>("fake_set_records"));
    }
    std::string LastSource() { return Fake<const char* (*)()>("fake_last_source")(); }
    // 猫が好き: "I like cats"; が has no partner.
    void CatSentence() {
        // The links cross, as 好き (3) comes before 猫 (1) in the English, and "I " has a link that
        // no source word uses. The tag x(u1) leads through the table to mine, id 1; plain has no
        // parentheses and means the system dictionary, id 0.
        EngineResultRecord& record = canned_.Sentence(u"猫が好き", u"I like cats");
        canned_.Words(record, {{1, u"猫", u"名"}, {2, u"が", u"機能"}, {3, u"好き", u"形動"}},
                      {{0, u"I ", u""}, {3, u"like ", u"x(u1)"}, {1, u"cats", u"plain"}});
    }

    CannedResults canned_;
};

struct Expected {
    WordRange source, target;
    int sourcePOS, targetPOS, dictID, dictWordLen;
};

// Compares in order. The size check leaves this function before an index can run past the shorter
// list, but the calling test goes on.
void ExpectEntries(const SharedWordEntries& entries, const std::vector<Expected>& expected) {
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].sourceRanges, std::vector<WordRange>{expected[i].source});
        EXPECT_EQ(entries[i].targetRanges, std::vector<WordRange>{expected[i].target});
        EXPECT_EQ(entries[i].GetSourcePOS(), expected[i].sourcePOS);
        EXPECT_EQ(entries[i].GetTargetPOS(), expected[i].targetPOS);
        EXPECT_EQ(entries[i].GetDictID(), expected[i].dictID);
        EXPECT_EQ(entries[i].GetDictWordLen(), expected[i].dictWordLen);
    }
}

TEST_F(TranslationTest, WordsAreAlignedByLinkWithTheirPartsOfSpeechAndDictionaries) {
    CatSentence();
    Install();
    EngineAccess access(Style());
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"猫が好き", target, entries);
    EXPECT_EQ(target, u"I like cats");
    // Entries come in source order: 猫 at {0, 1} with "cats" at {7, 4}, then 好き at {2, 2} with
    // "like " at {2, 5}.
    ExpectEntries(entries, {{{0, 1}, {7, 4}, 1, 0, 0, 0}, {{2, 2}, {2, 5}, 6, 0, 1, 0}});
}

// The engine core hands its words over bare, the English spaced and capitalised: each word is
// found where it stands, and a word the English lacks gets no entry.
TEST_F(TranslationTest, BareWordsAreFoundWhereTheyStandInTheEnglish) {
    EngineResultRecord& record = canned_.Sentence(u"猫が好き", u"The cat likes fish.");
    canned_.Words(record, {{1, u"猫", u"名"}, {2, u"が", u"機能"}, {3, u"好き", u"形動"}},
                  {{-1, u"the", u""},
                   {1, u"cat", u""},
                   {2, u"a", u""},
                   {3, u"likes", u""},
                   {4, u"fish", u""},
                   {5, u".", u""}});
    Install();
    EngineAccess access(Style());
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"猫が好き", target, entries);
    EXPECT_EQ(target, u"The cat likes fish.");
    // "the" matches at 0 without regard to case, "cat" is found at 4, "a" occurs nowhere after it,
    // and "likes" is found at 8. So が gets no entry. The words have no tag, which gives
    // kNoDictionary, written here as its number.
    ExpectEntries(entries, {{{0, 1}, {4, 3}, 1, 0, 99999, 0}, {{2, 2}, {8, 5}, 6, 0, 99999, 0}});
}

TEST_F(TranslationTest, SpansCountCodePointsOutsideTheBasicPlane) {
    // U+2000B has no Shift-JIS code and is one character to the engine, here a question mark, but
    // two UTF-16 units to the caller. Hence the source range {0, 2}, with 猫 starting at 2.
    EngineResultRecord& record = canned_.Sentence(u"？猫", u"? cat");
    canned_.Words(record, {{1, u"？", u"名"}, {2, u"猫", u"名"}},
                  {{1, u"? ", u""}, {2, u"cat", u""}});
    Install();
    EngineAccess access(Style());
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"\U0002000B猫", target, entries);
    ExpectEntries(entries, {{{0, 2}, {0, 2}, 1, 0, kNoDictionary, 0},
                            {{2, 1}, {2, 3}, 1, 0, kNoDictionary, 0}});
}

TEST_F(TranslationTest, MemorySentencesAreMarkedWholeWithTheirMemory) {
    struct Case {
        int memoryHit, similarity;
        std::u16string text;
        int sourcePOS;
    };
    // The second case adds its similarity to the mark, 65002 + 80, and its text is what the fake's
    // mt_tm_make_tgt returns rather than the stored "dog".
    const Case cases[] = {{1, 0, u"From memory.", 65001}, {0, 80, u"made", 65082}};
    for (const Case& c : cases) {
        CannedResults canned;
        EngineResultRecord& record = canned.Sentence(u"猫", u"From memory.");
        record.memoryHit = c.memoryHit;
        record.similarity = c.similarity;
        record.similarSource = canned.Text(u"犬");
        record.similarTarget = canned.Text(u"dog");
        canned.Install(Fake<void (*)(const EngineResultRecord*, int)>("fake_set_records"));
        EngineAccess access(Style());
        std::u16string target;
        SharedWordEntries entries;
        access.TranslateSentence(u"猫", target, entries);
        EXPECT_EQ(target, c.text);
        ExpectEntries(entries, {{{0, 1}, {0, std::int32_t(c.text.size())}, c.sourcePOS, 0, 2, -1}});
        // canned ends with this turn of the loop, before the fixture's destructor could clear the
        // fake.
        Fake<void (*)(const EngineResultRecord*, int)>("fake_set_records")(nullptr, 0);
    }
}

TEST_F(TranslationTest, EmptyAsciiAndUncutSources) {
    EngineAccess access(Style());
    // Begins with old text, to show that an empty source clears the target.
    std::u16string target = u"old";
    SharedWordEntries entries;
    access.TranslateSentence(u"", target, entries);
    EXPECT_EQ(target, u"");
    access.TranslateSentence(u"plain text", target, entries);
    EXPECT_EQ(target, u"plain text");
    // Neither the empty nor the ASCII source may reach the engine.
    EXPECT_EQ(count_("mt_set_src"), 0);
    // No records are installed, so what remains is the leading white space, with U+3000 turned
    // into a plain blank.
    access.TranslateSentence(u"\u3000 猫", target, entries);  // the engine cuts nothing
    EXPECT_EQ(target, u"  ");
    EXPECT_TRUE(entries.empty());
}

TEST_F(TranslationTest, OnlyTheBoxDrawingCharactersAreReplaced) {
    EngineAccess access(Style());
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"ｄｰ┣┫", target, entries);
    // The trail byte 84 followed by B0 has to survive: these are the second byte of one character
    // and a single-byte one.
    EXPECT_EQ(LastSource(), "\x82\x84\xB0\x81\xB2\x81\xB3");
}

TEST_F(TranslationTest, FuzzySearchOnlyWhenUsedAndStrong) {
    const std::tuple<const char16_t*, const char16_t*, int> cases[] = {
        {u"0", u"70", 0}, {u"1", u"0", 0}, {u"1", u"70", 1}};
    int expected = 0;
    for (const auto& [use, strength, calls] : cases) {
        Set(u"UseFuzzy", use);
        Set(u"FuzzyStrength", strength);
        EngineAccess access(Style());
        std::u16string target;
        SharedWordEntries entries;
        access.TranslateSentence(u"猫", target, entries);
        // The count runs on over all cases, so the expected number has to add up as well. Only the
        // last case, with the search on and a strength above 0, adds a call.
        expected += calls;
        EXPECT_EQ(count_("chktm"), expected);
    }
}

TEST_F(TranslationTest, AnEditedSentenceGetsOneWholeEntry) {
    // A rule file in UTF-16 with a byte order mark, its fields parted by tabs, which puts 犬 in
    // place of 猫. Its bytes are written out unconverted, two for each character.
    std::u16string rule = u"\uFEFF1\t1\t猫\t1\t0\t\t1\t0\t0\t犬\r\n";
    WriteFile(UserData() / "JETranslation/PRE/r.PREJE",
              std::string(reinterpret_cast<const char*>(rule.data()), rule.size() * 2));
    Set(u"UsePreEdit", u"1");
    TranslationPreferencesRef(Style()).SetIndexedPreferenceList(u"PreEditFile_", {u"r.PREJE"});
    CatSentence();
    Install();
    EngineAccess access(Style());
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u" 猫が好き", target, entries);
    EXPECT_EQ(target, u" I like cats");
    // The canned translation does not depend on the edit. What shows the edit is the single entry
    // in place of two, and 65001, which is 65000 plus 1 for pre-editing.
    ExpectEntries(entries, {{{1, 4}, {1, 11}, 0, 65001, kNoDictionary, -1}});
}

TEST_F(TranslationTest, CandidatesListTheUsedWordThenTheEnginesAndLearnAChoice) {
    CatSentence();
    Install();
    CannedResults extra;
    WordCandidateRecord candidates[] = {
        {extra.Text(u"feline"), extra.Text(u"f1"), extra.Text(u"f2"), extra.Text(u"(u1)")},
        {extra.Text(u"kitty"), extra.Text(u"k1"), extra.Text(u"k2"), nullptr},
        {nullptr, nullptr, nullptr, nullptr}};
    Fake<void (*)(char**)>("fake_set_candidates")(reinterpret_cast<char**>(candidates));
    EngineAccess access(Style());
    // The position counts in the text as passed, blanks included, so 猫 is at 2.
    std::vector<WordCandidate> list = access.GetWordCandidates(u"  猫が好き ", 2, 0);
    // The word in use, cats, and the two candidates; the record without text ends the list and is
    // not an item.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].trgText, u"cats");
    EXPECT_EQ(list[0].dictID, 0);
    EXPECT_EQ(list[1].trgText, u"feline");
    EXPECT_EQ(list[1].dictID, 1);
    EXPECT_EQ(list[2].srcPOS, 1);
    // 好き starts at 2, so 3 is inside it.
    EXPECT_TRUE(access.GetWordCandidates(u"猫が好き", 3, 0).empty());  // no word starts there
    // が has no partner: the engine's alternatives without a candidate 0.
    EXPECT_EQ(access.GetWordCandidates(u"猫が好き", 1, 0).size(), 2u);
    EXPECT_TRUE(access.GetWordCandidates(u"猫が好き", 0, 3).empty());  // one translation only
    EXPECT_TRUE(access.GetWordCandidates(u"猫が好き", 0, -1).empty());

    // Number 2 is kitty: the word in use has no number, and feline is 1.
    access.LearnWordChoice(u"猫が好き", 0, 0, 2);
    auto learned = Fake<const char* (*)(int)>("fake_learned");
    // The index follows the order of the texts in mt_memorize_tw_preference: 0 is the source
    // word's learning text, 2 the first of the partner, 4 the first of the chosen candidate.
    EXPECT_EQ(learned(0), SJ(u"猫L"));
    EXPECT_EQ(learned(2), SJ(u"cats1"));
    EXPECT_EQ(learned(4), SJ(u"k1"));
    // The array is local to this test, so the fake has to let go of it here.
    Fake<void (*)(char**)>("fake_set_candidates")(nullptr);
}

TEST_F(TranslationTest, AlternativesSkipTheFirstTranslation) {
    CatSentence();
    EngineResultRecord& second = canned_.Sentence(u"猫が好き", u"Cats please me");
    canned_.Words(second, {{1, u"猫", u"名"}}, {{1, u"Cats", u""}});
    Install();
    EngineAccess access(Style());
    std::vector<std::u16string> texts;
    std::vector<SharedWordEntries> entries;
    // With a count of 1 the engine is asked for the normal translation alone, and that one is
    // skipped.
    access.Wrapper().TranslateAlternatives(1, u"猫が好き", texts, entries);
    EXPECT_TRUE(texts.empty());
    access.Wrapper().TranslateAlternatives(10, u"猫が好き", texts, entries);
    ASSERT_EQ(texts, std::vector<std::u16string>{u"Cats please me"});
    // The last 1 is the index of the alternative; words of a normal translation have 0 there.
    ExpectEntries(entries[0], {{{0, 1}, {0, 4}, 1, 0, kNoDictionary, 1}});
}

TEST_F(TranslationTest, TheFirstSentenceIsCutInTheCallersCharacters) {
    canned_.Sentence(u"猫！", u"");
    Install();
    EngineAccess access(Style());
    EXPECT_EQ(access.Wrapper().GetFirstSentence(u" 猫!\r\n犬"), u" 猫!");
    // A half-width ! does not join the lines, so the line break goes to the engine as it is.
    EXPECT_EQ(LastSource(), SJ(u" 猫!\r\n犬"));
    EXPECT_EQ(access.Wrapper().GetFirstSentence(u"猫！\r\n犬"), u"猫！");
    // After the full-width ！ both characters of the line break are sent as blanks, though the
    // returned sentence is still cut from the caller's text.
    EXPECT_EQ(LastSource(), SJ(u"猫！  犬"));
}

TEST_F(TranslationTest, DictionariesFromTags) {
    EngineAccess access(Style());
    // Upper case in the table, lower case in the tags and the dictionary list: both comparisons
    // ignore it. t1 names the same file as U1 but asks for a technical dictionary, and the list
    // has none.
    DictionaryTagEntry tags[] = {{"U1", "MINE"}, {"t1", "mine"}, {"c", "base"}, {"", nullptr}};
    const std::pair<const char*, int> cases[] = {{nullptr, kNoDictionary},
                                                 {"plain", 0},
                                                 {")u1(", 0},
                                                 {"(u1)", 1},
                                                 {"(t1)", kNoDictionary},
                                                 {"(c)", 0},
                                                 {"(zz)", kNoDictionary},
                                                 {"()", kNoDictionary}};
    for (const auto& [tag, id] : cases)
        EXPECT_EQ(access.Wrapper().DictIDFromTag(tag, tags), id) << (tag ? tag : "null");
    EXPECT_EQ(access.Wrapper().DictIDFromTag("(u1)", nullptr), kNoDictionary);
}

TEST(PosCodeFromNameTest, TheFirstMatchingTestGivesTheCode) {
    // 人固 is decided by its second character, 五段 and 連語 by their first, and 感動 matches no test
    // because 動 is not the whole name.
    const std::pair<std::u16string, int> cases[] = {
        {u"", 0},      {u"名", 1},   {u"固名", 2},  {u"人固", 2},  {u"サ名", 3}, {u"両名", 3},
        {u"動", 4},    {u"五段", 4}, {u"かり", 4},  {u"形", 5},    {u"形動", 6}, {u"容", 6},
        {u"副", 7},    {u"副詞", 7}, {u"接続", 8},  {u"接", 8},    {u"連体", 9}, {u"連語", 9},
        {u"接頭", 11}, {u"頭x", 11}, {u"別尾", 13}, {u"接尾", 12}, {u"尾", 12},  {u"冠", 10},
        {u"機能", 14}, {u"感動", 0}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(HalvornEngineWrapper::PosCodeFromName(SJ(name)), code) << Utf16ToUtf8(name);
}

TEST(EngineTextTest, ImagesAndMatchedLengths) {
    EXPECT_EQ(FullWidthImage(SJ(u"aｱ 猫")), u"ａア\u3000猫");
    EXPECT_EQ(MatchedLength(u"が", u"か゛x", 0), 2u);
    EXPECT_EQ(MatchedLength(u"猫", u"\t猫", 0), 1u);  // a tab uses up a word character
    // The image runs out before the word does, so the length is what was left of it.
    EXPECT_EQ(MatchedLength(u"長い", u"長", 0), 1u);
    EXPECT_EQ(LeadingWhiteSpace(u"\u3000\t x"), u" \t ");
    // The last three bytes are one double-byte character ending in 84 and a single B2, which must
    // not be read as the pair 84 B2.
    EXPECT_EQ(ReplaceBoxDrawingMarkers("\x84\xB0\x84\xB2\x82\x84\xB2"),
              "\x81\xB2\x81\xB3\x82\x84\xB2");
}

}  // namespace
