/*
 * Checks the merged headword index against the separate index of each dictionary it was built
 * from. The fixture writes small dictionaries with shared and distinct keys to a temporary folder
 * and opens them together; two helpers then collect the hits of one lookup, one by walking the
 * dictionaries in turn, the other by a single walk of the merged index. Both give slot and record
 * offset in the same order, so the tests can compare the lists directly.
 */
#include "je-engine/analysis/merged_headword_index.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "je-engine/analysis/dictionary_test_support.h"
#include "je-engine/analysis/translation_dictionaries.h"
#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {
namespace {

using namespace tdic_format;
using testing::Euc;
using testing::TemporaryFolder;
using testing::Word;
using testing::WriteDictionary;

using Found = std::vector<std::pair<int, std::uint32_t>>;  // slot, record offset

// The dictionaries stay open for the whole test, since both helpers read index bytes through
// dictionaries_.
class MergedIndexFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<TranslationDictionaryWord> common;
        const std::vector<std::string> seconds = {"校", "生", "者", "習", "会", "長", "級", "部"};
        for (const auto& second : seconds) {
            common.push_back(Word("学" + second, "名", "a\tn\n"));
            common.push_back(Word("学" + second, "動", "b\tv\n"));  // same key twice
            for (const auto& third : seconds)
                common.push_back(Word("学" + second + third, "名", "c\tn\n"));
        }
        // Without their first character these keys take 8, 10 and 12 bytes. The last two are
        // longer than the eight-byte head, so comparing them has to go on into the key bytes
        // themselves.
        for (const char* longer : {"学校長会議", "学校長会議室", "学校長会議室長"})
            common.push_back(Word(longer, "名", "d\tn\n"));
        common.push_back(Word("東京", "名", "Tokyo\tnam\n"));
        const std::string fw =
            WriteDictionary(folder_, "jefzk.dic", {Word("は", "機能", "\tpre\n")}, [] {
                TranslationDictionaryLayout layout;
                layout.functionWordDictionary = true;
                return layout;
            }());
        // The technical and user dictionaries share some keys with the common
        // one and hold some of their own.
        const std::string tech = WriteDictionary(
            folder_, "computing.jtd",
            {Word("学校", "名", "academy\tn\n"), Word("学校長会議室", "名", "e\tn\n"),
             Word("学校長会議室長会", "名", "f\tn\n"), Word("東京都", "名", "g\tn\n")});
        // The word 学 has nothing left after its first character, so it is kept as a tail record
        // and adds no hit to the prefix lookups.
        const std::string user = WriteDictionary(
            folder_, "mine.jud", {Word("学校", "名", "h\tn\n"), Word("学", "名", "i\tn\n")});
        ASSERT_EQ(dictionaries_.open_translation_dics(
                      fw, WriteDictionary(folder_, "jecom.dic", common), tech, user, nullptr),
                  0);
    }

    static std::uint32_t Number(std::string_view first) {
        const std::string euc = Euc(first);
        return static_cast<std::uint32_t>(
            CharacterNumber(static_cast<std::uint8_t>(euc[0]), static_cast<std::uint8_t>(euc[1])));
    }

    // What each dictionary's own index finds, dictionary by dictionary.
    Found OneByOne(std::uint32_t number, std::string_view key) const {
        Found found;
        for (int s = 1; s < kDictionarySlots; ++s) {
            const DictionarySlotData& slot = dictionaries_.Slot(s);
            if (!slot.Open()) continue;
            // A character's run ends where the bucket of the number before it begins, so `number`
            // must be at least 1.
            const IndexRun indexRun{slot.firstChars[number], slot.firstChars[number - 1], number};
            HeadwordIndex headwords;
            headwords.Build(slot.index, std::span(&indexRun, 1));
            const HeadwordIndex::Run run = headwords.Find(indexRun);
            // The merged index leaves out runs that are not sorted, so their hits must not be
            // expected from it either.
            if (!run.sorted) continue;
            EXPECT_TRUE(dictionaries_.Headwords().Covers(number, s));
            HeadwordIndex::ForEachPrefix(slot.index, run, key, 1,
                                         [&](const HeadwordIndex::Record& record) {
                                             found.emplace_back(s, record.at);
                                             return true;
                                         });
        }
        return found;
    }

    // The same from one walk of the merged index.
    Found Merged(std::uint32_t number, std::string_view key) const {
        const MergedHeadwordIndex& merged = dictionaries_.Headwords();
        std::array<MergedHeadwordIndex::Match, MergedHeadwordIndex::kMaxMatches> matches;
        const std::size_t count = merged.FindPrefixes(number, key, matches);
        Found found;
        // The merged walk goes key by key across all dictionaries. Picking out one slot at a time
        // restores the order of OneByOne: by dictionary first, then by key.
        for (int s = 1; s < kDictionarySlots; ++s) {
            for (std::size_t m = 0; m < count; ++m) {
                for (const auto& posting : merged.Postings(matches[m].key)) {
                    if (posting.slot == s) found.emplace_back(s, posting.at);
                }
            }
        }
        return found;
    }

    TemporaryFolder folder_;
    TranslationDictionaries dictionaries_;
};

TEST_F(MergedIndexFixture, OneWalkFindsWhatEachDictionaryFindsInItsOrder) {
    struct Case {
        const char* first;
        const char* rest;  // looked up without the first character
        std::size_t hits;
    };
    // The first case adds up so: the common dictionary gives 学校 twice, 学校長 and the three longer
    // words, six hits; the technical one gives three more and the user one the last, ten in all.
    const Case cases[] = {
        {"学", "校長会議室長会", 10},  // 学校 twice in common, once in tech and user
        {"学", "校長会議", 6},
        {"学", "生者習", 3},
        {"学", "存在", 0},
        {"東", "京都", 2},
        {"東", "西", 0},
        {"本", "日", 0},  // a first character no dictionary has
    };
    // A group is merged when first read: the second pass reads each again
    // after the others were merged.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            const std::string rest = Euc(c.rest);
            const Found expected = OneByOne(Number(c.first), rest);
            EXPECT_EQ(Merged(Number(c.first), rest), expected) << c.first << c.rest << pass;
            // The fixed count keeps the comparison above from passing because both lists are
            // empty.
            EXPECT_EQ(expected.size(), c.hits) << c.first << c.rest << pass;
        }
    }
}

TEST_F(MergedIndexFixture, OneCharacterWordsAndMissingRunsAreKnownPerDictionary) {
    const auto tails = dictionaries_.Headwords().Tails(Number("学"));
    ASSERT_EQ(tails.size(), 1u);  // 学 of the user dictionary
    EXPECT_EQ(tails[0].slot, kUserDictionary);
    // No user word begins with 東, while the technical dictionary has 東京都.
    EXPECT_TRUE(dictionaries_.Headwords().Lacks(Number("東"), kUserDictionary));
    EXPECT_FALSE(dictionaries_.Headwords().Lacks(Number("東"), kTechnicalDictionary));
}

// The size before closing shows that opening built the index; without that the checks after it
// would prove nothing.
TEST_F(MergedIndexFixture, ClosingDropsTheIndex) {
    EXPECT_GT(dictionaries_.Headwords().MemoryBytes(), 0u);
    dictionaries_.close_translation_dics();
    EXPECT_FALSE(dictionaries_.Headwords().Covers(Number("学"), kCommonDictionary));
    EXPECT_TRUE(Merged(Number("学"), Euc("校")).empty());
}

}  // namespace
}  // namespace je
