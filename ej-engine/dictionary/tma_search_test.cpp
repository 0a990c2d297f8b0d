/*
 * Checks the lookup in two layers: the text steps and the result list on a bare TMASearch, then
 * whole searches over archives written to a temporary directory. Tables pair inputs with their
 * expected output, and the similarity score is also held against a slow, plain model on random
 * sentences. NumberPatterns supplies the sentence patterns, with a rule about numbers only.
 * TMAArchiveTest adds each archive it builds to its own search_, so the order of the NewArchive
 * calls is the search order.
 */
#include "ej-engine/dictionary/tma_search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ej-engine/dictionary/tbe_dictionary.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace ej {

namespace {

using win32::testing::TempDir;
using win32::testing::WriteText;

// Kind 23 reads targets[0] and kind 22 reads targets[1], the two texts NewArchive fills.
constexpr int kFirstKind = 23;
constexpr int kSecondKind = 22;

TEST(TMASearchTest, MatchesAreKeptBestFirst) {
    TMASearch search;
    search.AddMatch({{0, 1}}, 50);
    EXPECT_TRUE(search.LastWasBest());
    // 70 beats 50 and goes to the front; 60 does not beat 70 and goes behind 50, so the list is
    // not sorted beyond its first entry.
    search.AddMatch({{0, 2}}, 70);
    search.AddMatch({{0, 3}}, 60);
    EXPECT_FALSE(search.LastWasBest());
    EXPECT_EQ(search.BestScore(), 70);
    EXPECT_EQ(search.Scores(), (std::vector<int>{70, 50, 60}));
    EXPECT_EQ(search.GetSpans(0), (MatchSpanList{{0, 2}}));
    search.ClearResults();
    EXPECT_EQ(search.MatchCount(), 0u);
    EXPECT_EQ(search.BestScore(), 0);
}

TEST(TMASearchTest, ArchiveListOrder) {
    TMASearch search;
    TBEDictionary a, b, c, unknown;
    for (TBEDictionary* archive : {&a, &b, &c}) search.AddArchive(archive);
    // 99 is cut to the last place, giving b, c, a. Moving the unknown archive must not insert it,
    // and removing it must change nothing.
    search.MoveArchive(&a, 99);
    search.MoveArchive(&unknown, 0);
    EXPECT_EQ(search.Archives(), (std::vector<TBEDictionary*>{&b, &c, &a}));
    search.MoveArchive(&a, 0);
    search.RemoveArchive(&b);
    search.RemoveArchive(&unknown);
    EXPECT_EQ(search.Archives(), (std::vector<TBEDictionary*>{&a, &c}));
}

TEST(TMASearchTest, Similarity) {
    const struct {
        const char* sentence;
        const char* candidate;
        int minimum;
        int score;  // -1: not similar
        // Byte ranges in the sentence, not the candidate; the double space in a candidate must not
        // show here.
        MatchSpanList spans;
    } cases[] = {
        // 4 x 100 / 10 = 40: never compared word by word.
        {"a b c d e f g h i j", "a b c d", 50, -1, {}},
        // Four of five words in order: 4 x 4 / 25 x 100 = 64.
        {"the cat sat on mats", "The cat sat on  mat", 60, 64, {{0, 3}, {4, 7}, {8, 11}, {12, 14}}},
        {"the cat sat on mats", "the cat sat on mat", 65, -1, {}},
        // Punctuation splits words; a two-byte character never does.
        {"one,two(three)", "ONE TWO THREE", 100, 100, {{0, 3}, {4, 7}, {8, 13}}},
        {"\x82\x2C\x82\x2E", "\x82\x2C \x82\x2E", 50, -1, {}},
        {"", "a", 0, -1, {}},
    };
    for (const auto& c : cases) {
        TMASearch search;
        const bool similar = IsSimilarSentence(c.sentence, c.candidate, c.minimum, search);
        EXPECT_EQ(similar, c.score >= 0) << c.sentence;
        if (!similar) {
            EXPECT_EQ(search.MatchCount(), 0u) << c.sentence;
            continue;
        }
        ASSERT_EQ(search.MatchCount(), 1u);
        EXPECT_EQ(search.Scores()[0], c.score) << c.sentence;
        EXPECT_EQ(search.GetSpans(0), c.spans) << c.sentence;
    }
}

// The score of a plain longest common subsequence of the words, as a model
// for the probe's shortcuts (word hashes, the early rejection).
int ModelScore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            lcs[i][j] = a[i - 1] == b[j - 1] ? lcs[i - 1][j - 1] + 1
                                             : std::max(lcs[i - 1][j], lcs[i][j - 1]);
        }
    }
    // The same formula in the same order of operations as the probe, so rounding and truncation
    // agree and the scores can be compared for equality.
    const double shared = lcs[a.size()][b.size()];
    return static_cast<int>(shared * shared / static_cast<double>(a.size() * b.size()) * 100);
}

TEST(TMASearchTest, ProbeAgreesWithAPlainWordComparison) {
    // 300 words: many share a hash bit, so the early rejection is tried on
    // near misses as well as on clear ones.
    std::vector<std::string> vocabulary;
    // Upper case without punctuation, so that normalising changes nothing and the probe sees the
    // same words as the model. With 64 bits for 300 words, some bit is shared by at least five.
    for (int k = 0; k < 300; ++k) vocabulary.push_back("W" + std::to_string(k));
    // The fixed seed, and a remainder instead of a library distribution, give the same sentences
    // on each run and platform.
    std::mt19937 random(7);
    const auto sentence = [&](std::size_t length, const std::vector<std::string>& from) {
        std::vector<std::string> words;
        for (std::size_t k = 0; k < length; ++k) words.push_back(from[random() % from.size()]);
        return words;
    };
    const auto join = [](const std::vector<std::string>& words) {
        std::string text;
        for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
        return text;
    };
    for (int round = 0; round < 2000; ++round) {
        const auto sought = sentence(3 + random() % 8, vocabulary);
        // Candidates drawn partly from the sought words, so that some pass.
        std::vector<std::string> pool = sought;
        // Four further words beside the 3 to 10 sought ones spread the scores on both sides of the
        // minimum, which runs from 40 to 89.
        for (int k = 0; k < 4; ++k) pool.push_back(vocabulary[random() % vocabulary.size()]);
        const auto candidate = sentence(3 + random() % 8, pool);
        const int minimum = 40 + static_cast<int>(random() % 50);
        const int expected = ModelScore(sought, candidate);
        TMASearch search;
        const bool similar =
            SimilarityProbe(join(sought)).Matches(join(candidate), minimum, search);
        // Fails on a wrong rejection by the shortcuts as well as on a wrong acceptance.
        ASSERT_EQ(similar, expected >= minimum) << join(sought) << " / " << join(candidate);
        if (similar) {
            EXPECT_EQ(search.Scores()[0], expected);
        }
    }
}

TEST(TMASearchTest, RelaxedPunctuation) {
    // Leading punctuation gives upper case without quotes; any other start keeps its case inside
    // quotes. In the second case the count of 3 is two hyphens and the space after them; the
    // spaces before are not counted.
    const struct {
        const char* text;
        const char* relaxed;
        std::size_t leading;
    } cases[] = {
        {"\"Hello world.\"", "HELLO WORLD.", 1},
        {"  -- Stop now...", "STOP NOW..", 3},  // the stop after a word stays
        {"(Yes.)", "YES.", 1},
        {"Hello world", "\"Hello world\"", 0},
        {"Why? ", "\"Why\"", 0},
        {"A.", "\"A.\"", 0},
        {"\x82\xA0.", "\"\x82\xA0.\"", 0},
        {"...", "", 3},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(RelaxPunctuation(text), c.leading) << c.text;
        EXPECT_EQ(text, c.relaxed) << c.text;
    }
}

// Sentences agree word for word except for numbers.
struct NumberPatterns : SentencePatternRules {
    static bool IsNumber(const std::string& word) {
        return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    }
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words;
        std::size_t start = 0;
        // With `<=`, an empty text, or one that ends in a space, gives a final empty word. After
        // the last word `start` is size + 1 and the loop ends.
        while (start <= text.size()) {
            const std::size_t space = std::min(text.find(' ', start), text.size());
            words.push_back(text.substr(start, space - start));
            start = space + 1;
        }
        return words;
    }
    bool MatchSentencePattern(const std::string& sentence, const std::string& candidate,
                              PatternSubstitutions& substitutions, TMASearch& search) override {
        const auto sought = Words(sentence);
        const auto stored = Words(candidate);
        if (sought.size() != stored.size()) return false;
        MatchSpanList spans;
        std::uint16_t at = 0;
        for (std::size_t i = 0; i < sought.size(); ++i) {
            if (sought[i] != stored[i]) {
                // Words are compared by position: a differing pair must be two numbers, so 5
                // against 3 fits but MANY against 3 does not.
                if (!IsNumber(sought[i]) || !IsNumber(stored[i])) return false;
                substitutions.emplace_back(stored[i], sought[i]);
            }
            // `at` steps over each word and one space, as in a normalised sentence: I HAVE 3
            // APPLES. gives {0, 1}, {2, 6}, {7, 8}, {9, 16}.
            spans.push_back({at, static_cast<std::uint16_t>(at + sought[i].size())});
            at = static_cast<std::uint16_t>(at + sought[i].size() + 1);
        }
        if (substitutions.empty()) return false;
        search.AddMatch(spans, 100);
        return true;
    }
    bool IsDayNameAt(const char* text) override { return std::strncmp(text, "MONDAY", 6) == 0; }
    bool IsMonthNameAt(const char*) override { return false; }
};

TEST(TMASearchTest, SubstitutionsSkipDigitsInsideLongerNumbers) {
    NumberPatterns rules;
    // 5 is replaced in 15, where a digit stands on one side only, and left in 151. The two-byte
    // digit in the third case is not the stored one-byte 5 and stays.
    const PatternSubstitutions substitutions = {{"5", "3"}, {"MONDAY", "FRIDAY"}};
    const struct {
        const char* target;
        const char* expected;
    } cases[] = {
        {"5 apples, 15 pears", "3 apples, 13 pears"},
        {"151 and 5", "151 and 3"},
        {"\x82\x54\x83\x8A 5", "\x82\x54\x83\x8A 3"},
        {"on MONDAY", "on FRIDAY"},
        {"\x83\x35", "\x83\x35"},  // a trail byte that looks like a digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ApplySubstitutions(c.target, substitutions, rules), c.expected) << c.target;
    }
}

class TMAArchiveTest : public ::testing::Test {
  protected:
    TBEDictionary& NewArchive(const char* name,
                              std::initializer_list<std::array<const char*, 3>> records) {
        const std::string path = (dir_ / name).string();
        WriteText(path, "");
        // Held by pointer, so an archive keeps its address when the vector grows; search_ and the
        // returned reference depend on that.
        archives_.push_back(std::make_unique<TBEDictionary>());
        TBEDictionary& archive = *archives_.back();
        archive.Open(path, true);
        for (const auto& [source, first, second] : records) {
            TBERecord record;
            record.source = source;
            record.targets[0] = first;
            record.targets[1] = second;
            std::string key = record.source;
            EXPECT_TRUE(archive.File().AddRecord(key, record)) << source;
        }
        search_.AddArchive(&archive);
        return archive;
    }
    // Destroyed in reverse order: first search_ with its plain pointers, then the archives, then
    // the directory their files are in.
    TempDir dir_;
    std::vector<std::unique_ptr<TBEDictionary>> archives_;
    TMASearch search_;
};

TEST_F(TMAArchiveTest, ExactSearchGoesOnUntilTheKindIsFound) {
    // Both sources normalise to the same key, but the first record has no text of the second kind,
    // so the search must go on to b.tma.
    NewArchive("a.tma", {{"The cat sat.", "first", ""}});
    TBEDictionary& second = NewArchive("b.tma", {{"the  CAT sat.", "", "second"}});
    std::string sentence = " THE cat  sat. ";
    TBERecord record;
    ASSERT_TRUE(search_.FindExact(sentence, record, kSecondKind, false));
    EXPECT_EQ(record.owner, &second);
    EXPECT_EQ(record.TargetOfKind(kSecondKind), "second");
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kExact);
    EXPECT_EQ(search_.BestScore(), 100);
    // One span for the whole sentence; 15 is its length as passed in, outer and double spaces
    // included.
    EXPECT_EQ(search_.GetSpans(0), (MatchSpanList{{0, 15}}));
    // Set anew, since the search before normalised it in place.
    sentence = "The dog sat.";
    EXPECT_FALSE(search_.FindExact(sentence, record, kFirstKind, false));
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kNone);
}

TEST_F(TMAArchiveTest, PatternMatchRewritesTheTarget) {
    TBEDictionary& archive =
        NewArchive("a.tma", {{"I have 5 apples.", "\x83\x8A\x83\x93\x83\x53 5 \x8C\xC2", ""},
                             {"I have many pears.", "x", ""}});
    NumberPatterns rules;
    // While patternRules is null, FindByPattern gives up at once. The second record has as many
    // words as the sentence, but MANY is no number.
    search_.patternRules = &rules;
    std::string sentence = "I have 3 apples.";
    TBERecord record;
    ASSERT_TRUE(search_.FindExact(sentence, record, kFirstKind, true));
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kExactByPattern);
    EXPECT_EQ(record.owner, &archive);
    // The record still names the stored sentence; only the target is rewritten, and the node
    // numbers are zeroed.
    EXPECT_EQ(record.source, "I have 5 apples.");
    EXPECT_EQ(record.TargetOfKind(kFirstKind), "\x83\x8A\x83\x93\x83\x53 3 \x8C\xC2");
    EXPECT_EQ(record.forwardNode, 0u);
    sentence = "I have 3 apples.";
    EXPECT_FALSE(search_.FindExact(sentence, record, kFirstKind, false));
}

TEST_F(TMAArchiveTest, SimilarSentencesAndRelaxedMatches) {
    TBEDictionary& archive = NewArchive("a.tma", {{"Hello world.", "hello", ""},
                                                  {"The cat sat on the mat.", "", "cat"},
                                                  {"The cat sat on a hat.", "", "hat"},
                                                  {"Dogs bark at night.", "dogs", ""},
                                                  {"Completely different words here.", "x", ""}});
    TBERecordArray results;
    // Quotation marks around a stored sentence.
    ASSERT_TRUE(search_.FindSimilarSentences("\"Hello world.\"", results, kFirstKind, 60));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].source, "Hello world.");
    EXPECT_EQ(results[0].owner, &archive);
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kRelaxedOrSimilar);
    EXPECT_EQ(search_.BestScore(), 100);

    // One record shares THE CAT SAT ON THE, the other THE CAT SAT ON and HAT: 25 / 36 x 100 is cut
    // to 69.
    ASSERT_TRUE(search_.FindSimilarSentences("The cat sat on the hat.", results, kSecondKind, 60));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kRelaxedOrSimilar);
    EXPECT_EQ(search_.MatchCount(), 2u);
    EXPECT_EQ(search_.BestScore(), 69);  // five of six words each
    // Neither similar record has a first-kind text, unless other kinds will do.
    EXPECT_FALSE(search_.FindSimilarSentences("The cat sat on the hat.", results, kFirstKind, 60));
    search_.tryOtherKinds = true;
    // Two records are found and neither has the kind, so the fallback hands back just the first.
    ASSERT_TRUE(search_.FindSimilarSentences("The cat sat on the hat.", results, kFirstKind, 60));
    EXPECT_EQ(results.size(), 1u);

    // tryOtherKinds is still on, but with no record found there is nothing to fall back on.
    EXPECT_FALSE(search_.FindSimilarSentences("Nothing like it", results, kFirstKind, 60));
    EXPECT_EQ(search_.GetMatchKind(), TMASearch::kNone);
}

TEST_F(TMAArchiveTest, ClosedArchivesLeaveTheLookup) {
    TBEDictionary& archive = NewArchive("a.tma", {{"One.", "x", ""}});
    // Uses the process-wide Instance, which outlives this test: Close must take the archive out,
    // or a dangling pointer would stay in the list.
    archive.RegisterForLookup();
    archive.MoveInLookup(5);
    EXPECT_EQ(TMASearch::Instance().Archives().back(), &archive);
    archive.Close();
    EXPECT_TRUE(std::find(TMASearch::Instance().Archives().begin(),
                          TMASearch::Instance().Archives().end(),
                          &archive) == TMASearch::Instance().Archives().end());
    EXPECT_THROW(archive.File(), TBE_File::TBEFileNotOpenErrorException);
}

}  // namespace

}  // namespace ej
