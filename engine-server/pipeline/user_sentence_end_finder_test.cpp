/*
 * Checks the condition-file reader and the token matcher from the field readers up to whole
 * searches. The loading tests write UTF-16LE files and compare the parsed entries, while the
 * matching tests build tokens and conditions in memory and need no file. The Matching fixture
 * keeps one text store and one finder per test, so conditions inserted earlier in a test still act
 * in later searches. Expected positions are indexes of the first token after an end, so the token
 * count itself is a valid position.
 */
#include "engine-server/pipeline/user_sentence_end_finder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine-server/pipeline/token_text_store.h"
#include "framework/condition_fields.h"

namespace {

// Writes text as UTF-16LE into a fresh folder of its own.
class ConditionFile {
  public:
    ConditionFile(std::u16string_view text, bool bom) {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string that outlives the call.
        std::string pattern = ::testing::TempDir() + "usefXXXXXX";
        dir_ = mkdtemp(pattern.data());
        path_ = dir_ + "/conditions.SEFEJ";
        std::ofstream out(path_, std::ios::binary);
        if (bom) out.write("\xFF\xFE", 2);
        for (char16_t c : text) {
            // The low byte goes first whatever the host's byte order: U+0041 becomes 41 00. Binary
            // mode keeps the \r\n pairs as they were given.
            out.put(static_cast<char>(c & 0xFF));
            out.put(static_cast<char>(c >> 8));
        }
    }
    ~ConditionFile() { std::filesystem::remove_all(dir_); }
    const std::string& Path() const { return path_; }

  private:
    std::string dir_, path_;
};

TEST(ConditionFields, UnescapeAndFieldKinds) {
    // An escaped underscore gives a space, an unknown escape such as \q keeps only its letter, and
    // a lone backslash at the end disappears.
    EXPECT_EQ(PPED_UnescapeField(u"a\\_b\\\\c\\nd\\re\\tf\\qg\\"),
              u"a b\\c\nd\re\tf"
              u"qg");
    std::size_t end = 0;
    int value = -5;
    bool flag = false;
    std::u16string text;
    // The readers return 1 for a value, 0 for an empty field and -1 for a malformed one. end
    // receives the index of the tab that closes the field, here 2 for "12".
    EXPECT_EQ(PPED_ReadIntField(u"12\tx", 0, &value, &end), 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(PPED_ReadIntField(u"1a\tx", 0, &value, &end), -1);
    // The digits are well formed, but the number exceeds a 32-bit int, which counts as malformed
    // rather than being wrapped.
    EXPECT_EQ(PPED_ReadIntField(u"99999999999", 0, &value, &end), -1);
    EXPECT_EQ(PPED_ReadIntField(u"\tx", 0, &value, &end), 0);
    // A flag is accepted on its leading 1 even with another digit behind it, whereas a 2 is
    // malformed.
    EXPECT_EQ(PPED_ReadFlagField(u"10", 0, &flag, &end), 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(PPED_ReadFlagField(u"2", 0, &flag, &end), -1);
    EXPECT_EQ(PPED_ReadStringField(u"a\tb", 2, &text, &end), 1);
    EXPECT_EQ(text, u"b");
    // Starting exactly at the end of the line is an empty field; starting one past it, as the next
    // call does, throws.
    EXPECT_EQ(PPED_ReadStringField(u"a", 1, &text, &end), 0);
    EXPECT_THROW(PPED_ReadStringField(u"a", 2, &text, &end), std::out_of_range);
}

TEST(ReadUSEFParam, Lines) {
    USEFEntry entry;
    // The order is id, enabled, name, first case flag, first token count, second text, second case
    // flag, second token count, insideText. Both case flags are empty here and so keep the
    // default, true.
    ASSERT_TRUE(ReadUSEFParam(u"1\t1\tname\t\t0\tsecond\t\t0\t1", &entry));
    EXPECT_EQ(entry.id, 1);
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(entry.name, u"name");
    EXPECT_TRUE(entry.firstCaseSensitive);
    EXPECT_TRUE(entry.secondCaseSensitive);
    EXPECT_EQ(entry.secondText, u"second");
    EXPECT_TRUE(entry.firstTokens.empty());
    EXPECT_TRUE(entry.insideText);

    entry = USEFEntry();
    // The count 3 covers the kind/text pairs as written, including the one that is dropped, so the
    // parser must still consume that pair to find the fields behind it. The empty fields after 18
    // are its text and then secondText. A surplus field after the last one is tolerated.
    ASSERT_TRUE(
        ReadUSEFParam(u"7\t0\tn\t0\t3\t23\tMr\\_X\t2\t.\t18\t\t\t1\t1\t19\t\t0\textra", &entry));
    EXPECT_FALSE(entry.firstCaseSensitive);
    ASSERT_EQ(entry.firstTokens.size(), 2u);  // the kind-2 token is dropped
    EXPECT_EQ(entry.firstTokens[0].text, u"Mr X");
    EXPECT_EQ(entry.firstTokens[1].kind, 18);
    EXPECT_EQ(entry.firstTokens[1].text, u"");
    ASSERT_EQ(entry.secondTokens.size(), 1u);
    EXPECT_FALSE(entry.insideText);

    for (std::u16string_view bad : {
             u"1\t1\tname\t\t0\tsecond\t\t0",      // last field missing
             u"1\t1\tname\t\t0\tsecond\t\t0\t",    // last field empty
             u"1\t1\t\t\t0\t\t\t0\t1",             // empty name
             u"x\t1\tname\t\t0\t\t\t0\t1",         // id not a number
             u"1\t1\tname\t\t2\t23\tA\t\t\t0\t1",  // the line ends inside the tokens
             u"",
         }) {
        USEFEntry e;
        EXPECT_FALSE(ReadUSEFParam(bad, &e)) << std::string(bad.begin(), bad.end());
    }
}

TEST(USEF_LoadEntries, ReadsTheConditionFile) {
    // The long name makes one line of about 3,000 code units, which must arrive uncut and must not
    // disturb the line after it.
    const std::u16string longName(2990, u'n');
    const std::u16string text =
        u"# a comment\r\n"
        u"1\t1\tfirst\t\t1\t23\tMr\t\t\t0\t1\r\n"
        u"\r\n"
        u"broken line\r\n"
        u"2\t0\t" +
        longName +
        u"\t\t0\t\t\t0\t0\r\n"
        u"3\t1\tlast\t\t0\t\t\t0\t1";
    // The byte order mark is optional, and it must not become part of the first line. The comment,
    // the blank line and the broken line are passed over without ending the load; the disabled
    // condition 2 still counts, and the last line needs no line end.
    for (bool bom : {true, false}) {
        ConditionFile file(text, bom);
        UserSentenceEndFinder finder;
        EXPECT_EQ(finder.USEF_LoadEntries(file.Path()), 3);
        const auto& entries = finder.Entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries[0].name, u"first");
        EXPECT_EQ(entries[1].name, longName);
        EXPECT_EQ(entries[2].name, u"last");
    }
}

TEST(USEF_LoadEntries, MissingFileEmptiesTheList) {
    UserSentenceEndFinder finder;
    // The entry inserted beforehand shows that a failed load also discards the old conditions
    // instead of keeping them.
    finder.InsertEntry(USEFEntry());
    EXPECT_EQ(finder.USEF_LoadEntries(::testing::TempDir() + "no/such/file.SEFEJ"), -1);
    EXPECT_EQ(finder.GetConditionCount(), 0);
}

// Tokens with texts, and conditions built from kind/text pairs.
class Matching : public ::testing::Test {
  protected:
    std::vector<Token> Tokens(std::initializer_list<std::pair<unsigned, std::u16string>> list) {
        std::vector<Token> tokens;
        for (auto& [kind, text] : list) {
            // The running serial gives each token of a test its own number, even across several
            // calls, so their stored texts stay apart. An empty string means that no text is
            // stored at all.
            tokens.push_back(MakeToken(kind, ++serial_));
            if (!text.empty()) store_.Store(tokens.back(), text);
        }
        return tokens;
    }
    static USEFEntry Condition(std::vector<USEFToken> first, std::vector<USEFToken> second,
                               bool insideText, bool caseSensitive = true) {
        USEFEntry e;
        e.enabled = true;
        e.firstTokens = std::move(first);
        e.secondTokens = std::move(second);
        e.insideText = insideText;
        e.firstCaseSensitive = e.secondCaseSensitive = caseSensitive;
        return e;
    }
    std::pair<std::vector<std::uint32_t>, bool> Find(const std::vector<Token>& tokens) {
        std::vector<std::uint32_t> positions;
        // Starts as true so that a false result proves that the search wrote it.
        bool noEnd = true;
        EXPECT_TRUE(finder_.FindConditionEnds(store_, tokens, &positions, &noEnd));
        return {positions, noEnd};
    }

    TokenTextStore store_;
    UserSentenceEndFinder finder_;
    std::uint32_t serial_ = 0;
};

TEST_F(Matching, NoConditionsAndDisabledConditions) {
    const auto tokens = Tokens({{kWord, u"a"}, {kPeriod, u"."}});
    EXPECT_EQ(Find(tokens), std::make_pair(std::vector<std::uint32_t>{}, false));
    // This condition would match the period and give position 2 if it were enabled.
    USEFEntry off = Condition({{kPeriod, u""}}, {}, true);
    off.enabled = false;
    finder_.InsertEntry(off);
    EXPECT_EQ(Find(tokens), std::make_pair(std::vector<std::uint32_t>{}, false));
}

TEST_F(Matching, InsideTextConditionsIgnoreCaseAndIgnorableTokens) {
    finder_.InsertEntry(Condition({{kWord, u"mr"}, {kPeriod, u""}}, {}, true, false));
    const auto tokens = Tokens({{kWord, u"MR"},
                                {kSpace, u" "},
                                {kPeriod, u"!"},
                                {kWord, u"x"},
                                {kWord, u"mR"},
                                {kPeriod, u"."},
                                {kWord, u"Mr"},
                                {kWord, u"y"}});
    // MR at 0 and the period at 2 match across the space, giving 3; mR and the period at 4 and 5
    // give 6. The "!" is accepted because the condition's period has no text to compare. Mr at 6
    // is followed by a word, so it gives nothing.
    EXPECT_EQ(Find(tokens).first, (std::vector<std::uint32_t>{3, 6}));
}

TEST_F(Matching, SecondListMustFollow) {
    finder_.InsertEntry(Condition({{kColon, u""}}, {{kWord, u"Note"}}, true));
    const auto tokens =
        Tokens({{kColon, u":"}, {kWord, u"x"}, {kWord, u"Note"}, {kColon, u":"}, {kWord, u"y"}});
    // The second list need not be adjacent: from the colon at 0 the search passes x and finds Note
    // at 2. The end is placed after the second list, at 3, not after the colon. No Note follows
    // the colon at 3.
    EXPECT_EQ(Find(tokens).first, (std::vector<std::uint32_t>{3}));
}

TEST_F(Matching, SortedPositionsFromSeveralConditions) {
    finder_.InsertEntry(Condition({{kWord, u"b"}}, {}, true));
    finder_.InsertEntry(Condition({{kWord, u"a"}}, {}, true));
    const auto tokens = Tokens({{kWord, u"a"}, {kWord, u"b"}, {kWord, u"a"}});
    // The condition for b comes first and yields 2, the one for a yields 1 and 3; the result is
    // ordered by position, not by condition.
    EXPECT_EQ(Find(tokens).first, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(Matching, TokensWithoutTextAreSkipped) {
    finder_.InsertEntry(Condition({{kWord, u"a"}, {kWord, u"b"}}, {}, true));
    const auto tokens = Tokens({{kWord, u"a"}, {kWord, u""}, {kWord, u"b"}, {kWord, u"c"}});
    // The word without text at 1 is skipped, so a at 0 and b at 2 still form one match.
    EXPECT_EQ(Find(tokens).first, (std::vector<std::uint32_t>{3}));
}

TEST_F(Matching, EndOfTextConditions) {
    finder_.InsertEntry(Condition({{kWord, u"etc"}, {kPeriod, u""}}, {}, false));
    EXPECT_TRUE(
        Find(Tokens({{kWord, u"x"}, {kWord, u"etc"}, {kPeriod, u"."}, {kNewline, u"\n"}})).second);
    EXPECT_FALSE(Find(Tokens({{kWord, u"etc"}, {kPeriod, u"."}, {kWord, u"x"}})).second);

    UserSentenceEndFinder withSecond;
    // Assigning an empty finder removes the etc condition, leaving the No condition to decide
    // alone.
    finder_ = withSecond;
    finder_.InsertEntry(Condition({{kWord, u"No"}}, {{kPeriod, u""}}, false));
    // With two lists, the second one has to reach the end of the tokens, with the first before it.
    EXPECT_TRUE(Find(Tokens({{kWord, u"a"}, {kWord, u"No"}, {kPeriod, u"."}})).second);
    EXPECT_FALSE(Find(Tokens({{kWord, u"No"}, {kPeriod, u"."}, {kWord, u"a"}})).second);
}

TEST_F(Matching, KindAloneTokensAndEmptyPatterns) {
    const auto tokens = Tokens({{kWord, u"a"}, {kSemicolon, u"\uFF1B"}, {kWord, u"b"}});
    const USEFToken semicolon{kSemicolon, u";"};
    // The condition says ";" but the token holds the fullwidth form: for this kind the texts are
    // not compared.
    EXPECT_EQ(MatchConditionToken(store_, tokens[1], semicolon, true), 1);
    EXPECT_EQ(MatchConditionToken(store_, tokens[0], semicolon, true), 0);
    EXPECT_EQ(MatchConditionToken(store_, MakeToken(kNewline, 99), semicolon, true), -1);
    EXPECT_EQ(MatchConditionToken(store_, tokens[0], USEFToken{kTab, u""}, true), -2);
    finder_.InsertEntry(Condition({}, {}, true));
    finder_.InsertEntry(Condition({}, {}, false));
    // A condition with two empty lists neither places an end nor refuses one; otherwise it would
    // match everywhere.
    EXPECT_EQ(Find(tokens), std::make_pair(std::vector<std::uint32_t>{}, false));
    finder_.InsertEntry(Condition({semicolon}, {}, true));
    EXPECT_EQ(Find(tokens).first, (std::vector<std::uint32_t>{2}));
}

TEST_F(Matching, SequencePrimitives) {
    const auto tokens =
        Tokens({{kWord, u"a"}, {kWord, u"b"}, {kSpace, u" "}, {kWord, u"a"}, {kWord, u"b"}});
    const std::vector<USEFToken> ab = {{kWord, u"a"}, {kWord, u"b"}};
    EXPECT_EQ(MatchTokenSequenceForward(store_, tokens, 0, ab, true), 2);
    // From 1 the search moves on to the pair at 3 and 4 and returns 5, the index after the match.
    EXPECT_EQ(MatchTokenSequenceForward(store_, tokens, 1, ab, true), 5);
    EXPECT_EQ(MatchTokenSequenceForward(store_, tokens, 5, ab, true), -1);
    EXPECT_EQ(MatchTokenSequenceBackward(store_, tokens, 0, ab, true), 2);
    EXPECT_EQ(MatchTokenSequenceBackward(store_, tokens, 1, ab, true), 5);
    EXPECT_EQ(MatchTokenSequenceAtEnd(store_, tokens, 0, ab, true), 2);
    // Unlike the two searches above, this match is tied to its start: the token at 1 is b, so it
    // fails instead of moving on.
    EXPECT_EQ(MatchTokenSequenceAtEnd(store_, tokens, 1, ab, true), -1);
}

}  // namespace
