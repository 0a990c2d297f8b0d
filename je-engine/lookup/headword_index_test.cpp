/*
 * Checks the index at two levels. The first test writes a dictionary with many words under one
 * character, opens it, indexes that character's run and compares the prefix search with a plain
 * read of the same records, over many keys and minimum lengths. The second builds small index
 * areas by hand and checks which runs are marked sorted, that unsorted runs keep their records,
 * and that Find rejects a run whose words or number differ.
 */
#include "je-engine/lookup/headword_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace je {
namespace {

using namespace tdic_format;
using testing::Euc;
using testing::TemporaryFolder;
using testing::Word;
using testing::WriteDictionary;

std::vector<std::uint32_t> Prefixes(const HeadwordIndex& headwords,
                                    std::span<const std::uint8_t> index,
                                    const HeadwordIndex::Run& run, std::string_view key,
                                    std::size_t minimumChars) {
    std::vector<std::uint32_t> found;
    headwords.ForEachPrefix(index, run, key, minimumChars,
                            [&](const HeadwordIndex::Record& record) {
                                found.push_back(record.at);
                                // Returning true keeps the walk going, so all matches are
                                // gathered; false would stop it at the first.
                                return true;
                            });
    return found;
}

// What reading the whole run gives: every record whose key begins `key`.
std::vector<std::uint32_t> ReadingTheRun(std::span<const std::uint8_t> index,
                                         const HeadwordIndex::Run& run, std::string_view key,
                                         std::size_t minimumChars) {
    std::vector<std::uint32_t> found;
    for (const HeadwordIndex::Record& record : run.records) {
        const std::string_view entry = record.Key(index);
        // Characters take two bytes, so a minimum of 2 asks for at least four key bytes. The floor
        // of one character mirrors the search's own, which makes minimums 0 and 1 equal.
        if (entry.size() >= 2 * std::max<std::size_t>(minimumChars, 1) && key.starts_with(entry)) {
            found.push_back(record.at);
        }
    }
    return found;
}

TEST(HeadwordIndexTest, PrefixSearchFindsWhatReadingTheRunFinds) {
    // Enough words under 学 for the writer to group the run's records.
    std::vector<TranslationDictionaryWord> words;
    // Each of the eight gives two two-character words and eight three-character ones, 80 in all;
    // the five longer words below make it 85, above the 64 asserted later.
    const std::vector<std::string> seconds = {"校", "生", "者", "習", "会", "長", "級", "部"};
    for (const auto& second : seconds) {
        words.push_back(Word("学" + second, "名", "a\tn\n"));
        words.push_back(Word("学" + second, "動", "b\tv\n"));  // same key twice
        for (const auto& third : seconds)
            words.push_back(Word("学" + second + third, "名", "c\tn\n"));
    }
    // Keys longer than the eight bytes the index keeps of each.
    for (const char* longer :
         {"学校長会議", "学校長会議室", "学校長会議室長", "学校長会部", "学校長会議所"})
        words.push_back(Word(longer, "名", "d\tn\n"));
    words.push_back(Word("東京", "名", "Tokyo\tnam\n"));
    TemporaryFolder folder;
    const std::string fw =
        WriteDictionary(folder, "jefzk.dic", {Word("は", "機能", "\tpre\n")}, [] {
            TranslationDictionaryLayout layout;
            layout.functionWordDictionary = true;
            return layout;
        }());
    const std::string common = WriteDictionary(folder, "jecom.dic", words);
    TranslationDictionaries dictionaries;
    ASSERT_EQ(dictionaries.open_translation_dics(fw, common, std::nullopt, std::nullopt, nullptr),
              0);
    const DictionarySlotData& slot = dictionaries.Slot(kCommonDictionary);
    const std::string first = Euc("学");
    const int number =
        CharacterNumber(static_cast<std::uint8_t>(first[0]), static_cast<std::uint8_t>(first[1]));
    // The bucket one number lower supplies the end offset: buckets lie in the index area in
    // descending order of number.
    const IndexRun indexRun{slot.firstChars[number], slot.firstChars[number - 1],
                            static_cast<std::uint32_t>(number)};
    HeadwordIndex headwords;
    headwords.Build(slot.index, std::span(&indexRun, 1));
    const HeadwordIndex::Run run = headwords.Find(indexRun);
    ASSERT_TRUE(run.sorted);
    ASSERT_GT(run.records.size(), 64u);

    // Keys are looked up without their first character.
    const std::vector<std::string> keys = {
        "校長会議室長会", "校長会議室", "校長会議所", "校長会議", "校長会部",
        "校長会議室長",   "校長会議宴", "校長会",     "校長会議", "校",
        "生者習",         "部部部部",   "長",         "級会",     "会生",
        "存在",           "あ",         "亜",         "部",       "部級"};
    for (const auto& text : keys) {
        const std::string key = Euc(text);
        for (const std::size_t minimum : {0, 1, 2, 3}) {
            EXPECT_EQ(Prefixes(headwords, slot.index, run, key, minimum),
                      ReadingTheRun(slot.index, run, key, minimum))
                << text << " at least " << minimum;
        }
    }
    // 学校長, then 学校 under two parts of speech.
    EXPECT_EQ(Prefixes(headwords, slot.index, run, Euc("校長会"), 1).size(), 3u);
}

TEST(HeadwordIndexTest, RunsThatDoNotSortDescendingAreLeftToTheScan) {
    // Records of two-character keys: flags (length 2), five header bytes, key.
    auto record = [](std::string key) {
        // A four-byte key has 4 / 2 = 2 characters, so its flags byte is 0x20; a ten-byte key
        // gives 0x50.
        std::vector<std::uint8_t> bytes = {
            static_cast<std::uint8_t>((key.size() / 2) << 4), 0, 1, 0, 0, 0};
        bytes.insert(bytes.end(), key.begin(), key.end());
        return bytes;
    };
    struct Case {
        std::vector<std::string> keys;
        bool sorted;
    };
    // Equal neighbours count as sorted. The ten-byte keys agree in their eight-byte heads, so
    // their order rests on the last two bytes.
    const Case cases[] = {
        {{"\xB3\xD8", "\xB3\xD8", "\xB0\xA1"}, true},
        {{"\xB0\xA1", "\xB3\xD8"}, false},                // ascending
        {{"\xB3\xD8", ""}, false},                        // an empty key belongs in the tail
        {{"\xB3\xD8", std::string("\xB0\0", 2)}, false},  // a zero byte
        {{"\xB3\xD8\xB0\xA1", "\xB3\xD8"}, true},         // a key, then its prefix
        {{"\xB3\xD8", "\xB3\xD8\xB0\xA1"}, false},
        // Keys longer than their eight-byte heads, parting after them.
        {{"\xB3\xD8\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA5", "\xB3\xD8\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4"},
         true},
        {{"\xB3\xD8\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA4", "\xB3\xD8\xB0\xA1\xB0\xA2\xB0\xA3\xB0\xA5"},
         false},
        {{std::string("\xB3\xD8\xB0\xA1\xB0\xA2\xB0\xA3\xB0\0", 10)}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> index;
        for (const auto& key : c.keys) {
            const auto bytes = record(key);
            index.insert(index.end(), bytes.begin(), bytes.end());
        }
        // ForEachRecord steps over this byte without a visit, so the record count stays equal to
        // the number of keys.
        index.push_back(kIndexFiller);
        HeadwordIndex headwords;
        // Word 0 has no flag bits set, so Build neither skips the run as empty nor looks for a
        // sub-index at its start.
        const IndexRun run{0, static_cast<std::uint32_t>(index.size())};
        headwords.Build(index, std::span(&run, 1));
        const HeadwordIndex::Run found = headwords.Find(run);
        EXPECT_EQ(found.sorted, c.sorted);
        // Holds for unsorted runs too: the scan goes on visiting records after the order breaks.
        EXPECT_EQ(found.records.size(), c.keys.size());
        // Number 0 is indexed, but the end word 1 differs from the stored one, so the run key does
        // not match. Number 1 below is past the numbers recorded, although its words match.
        EXPECT_TRUE(headwords.Find({0, 1, 0}).records.empty());  // another run's number
        EXPECT_TRUE(headwords.Find({run.word, run.end, 1}).records.empty());
    }
}

}  // namespace
}  // namespace je
