/*
 * Checks that the merged index gives the same hits, in the same order, as the dictionaries
 * searched one by one, first as merged in memory and then as read back from its saved file. The
 * fixtures write small dictionaries into a temporary folder and open them; the expected hits come
 * from a HeadwordIndex built afresh over one dictionary's run at a time. The saved-index tests
 * overwrite the file beside the common dictionary and open the dictionaries again, since a change
 * on disk is seen at the next open. Some damage must make the whole file refused, while other
 * damage may cost a character, a group or single hits but must not end a walk outside its table.
 * The last test does the same for the copies of the index areas, which must fit the dictionary
 * they were made from.
 */
#include "je-engine/lookup/merged_headword_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/lookup/merged_headword_format.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace je {
namespace {

using namespace tdic_format;
using testing::Euc;
using testing::TemporaryFolder;
using testing::Word;
using testing::WriteDictionary;

using Found = std::vector<std::pair<int, std::uint32_t>>;  // slot, record offset

// Tests compare two routes to one answer: OneByOne builds the reference and Merged asks the index
// under test. Both return slot and record offset in the same order, so a plain equality also
// checks the order of the hits.
class MergedIndexFixture : public ::testing::Test {
  protected:
    // The files must exist before Open, which takes the paths that WriteDictionaries stores.
    void SetUp() override {
        WriteDictionaries();
        Open(true);
    }

    // Fills the four path members. Nearly all keys begin with 学, so one first character has many
    // groups and long chains of prefixes, while 東 has one group shared by two dictionaries.
    void WriteDictionaries() {
        std::vector<TranslationDictionaryWord> common;
        // The eight second characters give 16 two-character records (8 keys, two records each) and
        // 64 three-character ones. With the three longer words and 東京 the common dictionary holds
        // 84 records.
        const std::vector<std::string> seconds = {"校", "生", "者", "習", "会", "長", "級", "部"};
        for (const auto& second : seconds) {
            common.push_back(Word("学" + second, "名", "a\tn\n"));
            common.push_back(Word("学" + second, "動", "b\tv\n"));  // same key twice
            for (const auto& third : seconds)
                common.push_back(Word("学" + second + third, "名", "c\tn\n"));
        }
        // 学校長会 is left out of the chain on purpose of the walks below: 学校長 and 学校長会議 are keys, so
        // a text ending in between agrees with a key without being one.
        for (const char* longer : {"学校長会議", "学校長会議室", "学校長会議室長"})
            common.push_back(Word(longer, "名", "d\tn\n"));
        common.push_back(Word("東京", "名", "Tokyo\tnam\n"));
        // The layout callback marks this dictionary as the function word one; the other three are
        // written with the default layout.
        fw_ = WriteDictionary(folder_, "jefzk.dic", {Word("は", "機能", "\tpre\n")}, [] {
            TranslationDictionaryLayout layout;
            layout.functionWordDictionary = true;
            return layout;
        }());
        // The technical and user dictionaries share some keys with the common
        // one and hold some of their own.
        tech_ = WriteDictionary(
            folder_, "computing.jtd",
            {Word("学校", "名", "academy\tn\n"), Word("学校長会議室", "名", "e\tn\n"),
             Word("学校長会議室長会", "名", "f\tn\n"), Word("東京都", "名", "g\tn\n")});
        // 学 alone is the one word here without a second character. It has no key bytes left after
        // its first character, so it is kept as a tail and not as a key.
        user_ = WriteDictionary(folder_, "mine.jud",
                                {Word("学校", "名", "h\tn\n"), Word("学", "名", "i\tn\n")});
        common_ = WriteDictionary(folder_, "jecom.dic", common);
    }

    // Closes before it opens, so a test can call it again after changing files on disk and get a
    // fresh state. Spans and slot references taken before the call must not be used after it.
    void Open(bool withUser) {
        dictionaries_.close_translation_dics();
        ASSERT_EQ(dictionaries_.open_translation_dics(
                      fw_, common_, tech_, withUser ? std::optional(user_) : std::nullopt, nullptr),
                  0);
    }

    // Needs a two-byte EUC character, since it reads the first two bytes of the converted text;
    // the result is the number the index files the character's run under.
    static std::uint32_t Number(std::string_view first) {
        const std::string euc = Euc(first);
        return static_cast<std::uint32_t>(
            CharacterNumber(static_cast<std::uint8_t>(euc[0]), static_cast<std::uint8_t>(euc[1])));
    }

    // What each dictionary's own index finds, dictionary by dictionary.
    Found OneByOne(std::uint32_t number, std::string_view key) const {
        // Hits are collected by ascending slot, and within a slot in the order ForEachPrefix
        // reports them. Merged has to rebuild this order from its own tables.
        Found found;
        // Slot 0 is passed over here and in Merged alike, so the two lists cover the same
        // dictionaries.
        for (int s = 1; s < kDictionarySlots; ++s) {
            const DictionarySlotData& slot = dictionaries_.Slot(s);
            if (!slot.Open()) continue;
            // A run is bounded by two neighbouring bucket words, its own and the one before it, so
            // the number must be at least 1.
            const IndexRun indexRun{slot.firstChars[number], slot.firstChars[number - 1], number};
            HeadwordIndex headwords;
            headwords.Build(slot.index, std::span(&indexRun, 1));
            const HeadwordIndex::Run run = headwords.Find(indexRun);
            // The merged index leaves a run that does not sort to its dictionary, so the reference
            // skips it too; counting it would make the two lists differ for no fault of the walk.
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
        // The key is the text after the first character, and just the first count entries of
        // matches are filled.
        const std::size_t count = merged.FindPrefixes(number, key, matches);
        Found found;
        // The index answers by key, longest first, with the postings of all dictionaries together.
        // Looping over slots on the outside and matches inside turns that into slot order, then
        // longest key, then file order. For 校長会議 the common slot gives 校長会議, 校長 and 校 twice, then
        // the technical and user slots give 校 once each.
        for (int s = 1; s < kDictionarySlots; ++s) {
            for (std::size_t m = 0; m < count; ++m) {
                for (const auto& posting : merged.Postings(matches[m].key)) {
                    if (posting.slot == s) found.emplace_back(s, posting.at);
                }
            }
        }
        return found;
    }

    // Declared before dictionaries_ and so destroyed after it: the dictionaries are closed before
    // the folder that holds their files goes.
    TemporaryFolder folder_;
    std::string fw_, common_, tech_, user_;
    TranslationDictionaries dictionaries_;
};

// The text is split because the index is asked by the number of the first character and the bytes
// that follow it.
struct Case {
    const char* first;
    const char* rest;  // looked up without the first character
    // Compared for kCases alone; the entries of kWalks leave it at 0 and their hits are checked
    // against the merged groups.
    std::size_t hits;
};
// The 10 of the first entry are six records of the common dictionary (校 twice, 校長, 校長会議, 校長会議室,
// 校長会議室長), three of the technical one (校, 校長会議室, 校長会議室長会) and one of the user one (校). The user
// word 学 is not counted, having no key after its first character.
const Case kCases[] = {
    {"学", "校長会議室長会", 10},  // 学校 twice in common, once in tech and user
    {"学", "校長会議", 6},
    {"学", "生者習", 3},
    {"学", "存在", 0},
    {"東", "京都", 2},
    {"東", "西", 0},
    {"本", "日", 0},  // a first character no dictionary has
};

TEST_F(MergedIndexFixture, OneWalkFindsWhatEachDictionaryFindsInItsOrder) {
    // A group is merged when first read: the second pass reads each again
    // after the others were merged.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : kCases) {
            const std::string rest = Euc(c.rest);
            const Found expected = OneByOne(Number(c.first), rest);
            EXPECT_EQ(Merged(Number(c.first), rest), expected) << c.first << c.rest << pass;
            // Without a fixed count the comparison above would also pass if both sides found
            // nothing.
            EXPECT_EQ(expected.size(), c.hits) << c.first << c.rest << pass;
        }
    }
}

TEST_F(MergedIndexFixture, OneCharacterWordsAndMissingRunsAreKnownPerDictionary) {
    const auto tails = dictionaries_.Headwords().Tails(Number("学"));
    ASSERT_EQ(tails.size(), 1u);  // 学 of the user dictionary
    EXPECT_EQ(tails[0].slot, kUserDictionary);
    // Lacks differs from a false Covers: it says the dictionary has no word with this first
    // character, so there is nothing to read there. The user dictionary has no word in 東, the
    // technical one has 東京都.
    EXPECT_TRUE(dictionaries_.Headwords().Lacks(Number("東"), kUserDictionary));
    EXPECT_FALSE(dictionaries_.Headwords().Lacks(Number("東"), kTechnicalDictionary));
}

TEST_F(MergedIndexFixture, ClosingDropsTheIndex) {
    EXPECT_GT(dictionaries_.Headwords().MemoryBytes(), 0u);
    dictionaries_.close_translation_dics();
    // With no runs left any number is past the end of the run table, which Covers answers with
    // false instead of reading it.
    EXPECT_FALSE(dictionaries_.Headwords().Covers(Number("学"), kCommonDictionary));
    EXPECT_TRUE(Merged(Number("学"), Euc("校")).empty());
}

// The index as the dictionary builder writes it beside the common dictionary,
// over the dictionaries without the user one.
class SavedIndexFixture : public MergedIndexFixture {
  protected:
    // Replaces the base SetUp, opening without the user dictionary. No saved file exists yet, so
    // this open has to merge; its answers and file form become the reference. The file is written
    // last, so dictionaries_ goes on using the merged index until a test calls Open again.
    void SetUp() override {
        WriteDictionaries();
        Open(false);
        ASSERT_FALSE(dictionaries_.HeadwordsRead());
        merged_ = Answers();
        saved_ = dictionaries_.SaveHeadwords();
        WriteSaved(saved_);
    }

    // Truncates, so a shorter file leaves no tail of the one before it. The dictionaries already
    // open do not take it up until the next Open.
    void WriteSaved(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(TranslationDictionaries::HeadwordsPath(common_),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Copies the four bytes out, so the offset need not be aligned.
    std::uint32_t Count(std::size_t at) const {
        std::uint32_t value;
        std::memcpy(&value, saved_.data() + at, 4);
        return value;
    }
    // The saved file with the u32 at `at` set to `value`.
    std::vector<std::uint8_t> Patched(std::size_t at, std::uint32_t value) const {
        // Works on a copy: saved_ stays the good file that later cases start from and restore.
        std::vector<std::uint8_t> bytes = saved_;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    }
    // Where the run of a character lies, found by adding up the tables before it: header, keys,
    // postings and tails, groups, cells, then the runs. RunAt(0) is thus the start of the runs and
    // the end of the cells, which the key tree test uses to find both tables.
    std::size_t RunAt(std::uint32_t number) const {
        namespace format = merged_index_format;
        const std::size_t keys = Count(format::kKeyCountAt);
        return format::kHeaderSize + keys * format::kKeySize +
               (Count(format::kPostingCountAt) + Count(format::kTailCountAt)) *
                   format::kPostingSize +
               Count(format::kGroupCountAt) * format::kGroupSize +
               Count(format::kCellCountAt) * format::kCellSize + number * format::kRunSize;
    }

    // What the index tells of every character: its runs and tails by slot.
    std::vector<std::uint32_t> Answers() const {
        std::vector<std::uint32_t> answers;
        const MergedHeadwordIndex& merged = dictionaries_.Headwords();
        // Starts at 1, as numbers index the buckets from there.
        for (std::uint32_t number = 1; number <= kLastBucket; ++number) {
            // Packs two answers in one value: 1 for a merged run, 2 for a slot known to have no
            // run, 0 for a run the index leaves to its dictionary.
            for (int s = 0; s < kDictionarySlots; ++s)
                answers.push_back(merged.Covers(number, s) | merged.Lacks(number, s) << 1);
            // The offset goes above the slot byte: offset 0x120 in slot 2 becomes 0x12002. Offsets
            // below 2^24 keep all their bits, ample for these small dictionaries.
            for (const auto& tail : merged.Tails(number))
                answers.push_back(tail.at << 8 | tail.slot);
        }
        return answers;
    }

    // Goes through DictionaryLookup as a caller would, so it also covers dictionaries that are
    // read beside the index or in its place. The Merged helper sees the index alone.
    std::vector<std::pair<std::uint32_t, std::string>> Search(std::string_view text,
                                                              std::uint32_t more = 0) {
        DictionaryLookup lookup(dictionaries_);
        std::array<LookupResult, kMaxLookupResults> results;
        const std::string key = Euc(text);
        const int count = lookup.multidic_search(
            0xFFFFFF00u | DictionaryLookup::kCommon | DictionaryLookup::kTechnical | more,
            key.c_str(), results.data(), 1);
        std::vector<std::pair<std::uint32_t, std::string>> found;
        // The address tells apart records that have the same word.
        for (int r = 0; r < count; ++r) found.emplace_back(results[r].address, results[r].word);
        return found;
    }

    std::vector<std::uint32_t> merged_;
    std::vector<std::uint8_t> saved_;
};

TEST_F(SavedIndexFixture, ReadBackItAnswersAsTheMergedIndex) {
    // The first open since SetUp wrote the file, so this is where the saved index is taken in.
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    // The first pass checks the character as it is first used, the second reads it once that is
    // done; both must answer alike.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : kCases) {
            const std::string rest = Euc(c.rest);
            EXPECT_EQ(Merged(Number(c.first), rest), OneByOne(Number(c.first), rest))
                << c.first << c.rest << pass;
        }
    }
    EXPECT_EQ(Answers(), merged_);
    // Saved again, it is the same file.
    EXPECT_EQ(dictionaries_.SaveHeadwords(), saved_);
}

// Texts that end inside keys, run past them or part from them at once: the
// key tree walks them as the merged groups read them.
const Case kWalks[] = {
    {"学", "校長会議室長会", 0},
    {"学", "校長会", 0},
    {"学", "校長会議室長会議", 0},
    {"学", "級友", 0},
    {"学", "部長", 0},
    {"学", "存在", 0},
    {"学", "校", 0},
    {"東", "京都庁", 0},
    {"東", "西", 0},
    {"本", "日", 0},
};

TEST_F(SavedIndexFixture, TheKeyTreeFindsWhatTheMergedGroupsFind) {
    // Gives the shared length and the hits for each text, run once over the merged index and once
    // over the loaded one. Merged groups compare bytes and can stop inside a character, while the
    // tree steps by whole ones, so the length is rounded down to even: 5 shared bytes count as 4.
    const auto answers = [this] {
        std::vector<std::pair<std::size_t, Found>> out;
        for (const auto& c : kWalks) {
            const std::string rest = Euc(c.rest);
            // In whole characters, as the tree tells them.
            out.emplace_back(
                dictionaries_.Headwords(Number(c.first)).LongestSharedStart(Number(c.first), rest) &
                    ~std::size_t{1},
                Merged(Number(c.first), rest));
        }
        return out;
    };
    // SetUp left a good file there; without removing it the next open would load it and the tree
    // would be compared with itself.
    std::remove(TranslationDictionaries::HeadwordsPath(common_).c_str());
    Open(false);
    ASSERT_FALSE(dictionaries_.HeadwordsRead());
    const auto merged = answers();
    // No word 学校長会 exists, yet three characters (6 bytes) are shared with the longer key. The
    // shared length must not be cut back to the last key met.
    EXPECT_EQ(merged[1].first, Euc("校長会").size());  // within 学校長会議
    // 級 begins keys but none goes on with 友, so the walk stops after one character, 2 bytes.
    EXPECT_EQ(merged[3].first, Euc("級").size());
    WriteSaved(saved_);
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_EQ(answers(), merged);
}

TEST_F(SavedIndexFixture, ADamagedKeyTreeEndsItsWalksInsideItsTable) {
    namespace format = merged_index_format;
    const std::size_t keys = Count(format::kKeyCountAt);
    const std::size_t runs = Count(format::kRunCountAt);
    // After the runs come the posting starts, one more than there are keys since the last marks
    // the end, then a slot mask per key, then the roots.
    const std::size_t rootsAt = RunAt(0) + runs * format::kRunSize +
                                (keys + 1) * format::kPostingStartSize +
                                keys * format::kKeySlotsSize;
    const std::size_t cells = Count(format::kCellCountAt);
    // The cells end where the runs begin, so their start is counted back from there.
    const std::size_t cellsAt = RunAt(0) - cells * format::kCellSize;
    ASSERT_GT(cells, 1u);
    // Applies a change to each cell of a copy of the good file. A cell holds the code in its low
    // bits, the base above it and the key from kKeyAt up, so a case can damage one part and leave
    // the others.
    const auto cellsWith = [&](const std::function<std::uint64_t(std::uint64_t)>& change) {
        std::vector<std::uint8_t> bytes = saved_;
        for (std::size_t c = 0; c < cells; ++c) {
            std::uint64_t cell;
            std::memcpy(&cell, bytes.data() + cellsAt + c * format::kCellSize, 8);
            cell = change(cell);
            std::memcpy(bytes.data() + cellsAt + c * format::kCellSize, &cell, 8);
        }
        return bytes;
    };
    // Every base out of the table (the roots' too), every cell's code one no
    // key holds, every state ending a key past the keys, no state ending a key.
    const std::uint64_t base = (format::kMaxCells - 1) << format::kCodeBits;
    // The roots are changed as well, because a walk takes its first base from them and not from a
    // cell.
    const auto basesOut = [&] {
        std::vector<std::uint8_t> bytes =
            cellsWith([&](std::uint64_t cell) { return cell | base; });
        for (std::size_t r = 0; r < runs; ++r) {
            const std::uint32_t root = format::kMaxCells - 1;
            std::memcpy(bytes.data() + rootsAt + r * format::kRootSize, &root, 4);
        }
        return bytes;
    };
    const std::vector<std::uint8_t> damaged[] = {
        basesOut(),
        cellsWith([](std::uint64_t cell) { return (cell & ~format::kCodeMask) | 1u; }),
        cellsWith([](std::uint64_t cell) {
            // A key part of zero means that no key ends at the cell. Those cells are left as they
            // are; the others get all key bits set, which names a key far past the table.
            return cell >> format::kKeyAt ? cell | ~std::uint64_t{0} << format::kKeyAt : cell;
        }),
        cellsWith([](std::uint64_t cell) { return cell & ~(~std::uint64_t{0} << format::kKeyAt); }),
    };
    for (const auto& bytes : damaged) {
        WriteSaved(bytes);
        Open(false);
        // The file is still accepted: damage in the cells is not found at load, so the walk itself
        // has to keep inside the tables.
        ASSERT_TRUE(dictionaries_.HeadwordsRead());
        EXPECT_TRUE(Merged(Number("学"), Euc("校長会議")).empty()) << (&bytes - damaged);
        // The exact length depends on the damage; what must hold is that a walk never reports more
        // bytes than the text has.
        EXPECT_LE(
            dictionaries_.Headwords(Number("学")).LongestSharedStart(Number("学"), Euc("校長会議")),
            Euc("校長会議").size());
        // The result is not compared. The full search has to come back from the damaged tree.
        Search("学校長会議室長会");
    }
    // A root beyond the table.
    WriteSaved(Patched(rootsAt + 4 * Number("学"), 0xFFFFFFFFu));
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_TRUE(Merged(Number("学"), Euc("校長会議")).empty());
    // A root outside the table ends the walk before its first step, so not even one character is
    // shared.
    EXPECT_EQ(dictionaries_.Headwords(Number("学")).LongestSharedStart(Number("学"), Euc("校")),
              0u);
}

TEST_F(SavedIndexFixture, AUserDictionaryIsSearchedBesideTheReadIndex) {
    const char* const texts[] = {"学校長会議室長会", "学生者習", "学", "東京都"};
    const auto searches = [&] {
        std::vector<std::vector<std::pair<std::uint32_t, std::string>>> out;
        for (const char* text : texts) out.push_back(Search(text, DictionaryLookup::kUser));
        return out;
    };
    // As merged anew with the user dictionary in it, before and after it
    // takes a word (学校長, and 学 again).
    const auto mergedAnew = [&] {
        // Without the saved file the open has to merge, and takes the user dictionary in. The file
        // is put back before returning, but dictionaries_ stays on the merged index until the next
        // Open.
        std::remove(TranslationDictionaries::HeadwordsPath(common_).c_str());
        Open(true);
        EXPECT_FALSE(dictionaries_.HeadwordsRead());
        const auto found = searches();
        WriteSaved(saved_);
        return found;
    };
    const auto before = mergedAnew();
    ASSERT_EQ(before[2].size(), 1u);  // 学 of the user dictionary
    Open(true);
    // The file was saved without a user dictionary, yet it is accepted with one open.
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_EQ(searches(), before);
    // The loaded index knows nothing of the user dictionary, so the equal results above come from
    // reading that dictionary beside it.
    EXPECT_FALSE(dictionaries_.Headwords(Number("学")).Covers(Number("学"), kUserDictionary));
    // Rewrites the file under the same path. 学校長 adds a key to a group that exists, and the second
    // 学 adds a one-character word.
    const auto edit = [&] {
        WriteDictionary(folder_, "mine.jud",
                        {Word("学校", "名", "h\tn\n"), Word("学校長", "名", "j\tn\n"),
                         Word("学", "名", "i\tn\n"), Word("学", "動", "k\tv\n")});
    };
    edit();
    ASSERT_EQ(dictionaries_.tdic_reload_user_dics(), 0);
    EXPECT_TRUE(dictionaries_.HeadwordsRead());  // the system dictionaries' index stays
    const auto reloaded = searches();
    // Shows that the reload took the new words; the comparison with a fresh merge would otherwise
    // say less.
    EXPECT_NE(reloaded, before);
    // mergedAnew opens the dictionaries again, so the results of the reload had to be taken before
    // this call.
    EXPECT_EQ(reloaded, mergedAnew());
    // A technical dictionary rebuilt since.
    WriteDictionary(folder_, "computing.jtd",
                    {Word("学校", "名", "academy\tn\n"), Word("学校長会議室", "名", "e\tn\n")});
    Open(false);
    // mergedAnew had put the good file back, so it is refused because the technical dictionary
    // under it has changed, and the index is merged again.
    EXPECT_FALSE(dictionaries_.HeadwordsRead());
    const std::string rest = Euc("校長会議室長会");
    EXPECT_EQ(Merged(Number("学"), rest), OneByOne(Number("学"), rest));
}

TEST_F(SavedIndexFixture, BadFilesAreRefusedAndBadPartsLeftOut) {
    namespace format = merged_index_format;
    const auto expected = Search("学校長会議室長会");
    ASSERT_EQ(expected.size(), 7u);
    std::vector<std::uint8_t> cut = saved_;
    cut.resize(cut.size() - 4);
    // One fault to a file: a changed header mark, four bytes missing at the end, a changed
    // identity of the common dictionary, and a key count one higher than the tables hold.
    const std::pair<const char*, std::vector<std::uint8_t>> refused[] = {
        {"magic", Patched(format::kMagicAt, 0)},
        {"cut", cut},
        {"identity", Patched(format::kIdentitiesAt + 8 * kCommonDictionary, 12345)},
        {"count", Patched(format::kKeyCountAt, Count(format::kKeyCountAt) + 1)},
    };
    for (const auto& [name, bytes] : refused) {
        WriteSaved(bytes);
        Open(false);
        EXPECT_FALSE(dictionaries_.HeadwordsRead()) << name;
        // A refused file costs no hits, since the index is then merged from the dictionaries.
        EXPECT_EQ(Search("学校長会議室長会"), expected) << name;
    }
    // A character whose tails lie outside the table is read from the
    // dictionaries themselves, with the same hits.
    WriteSaved(Patched(RunAt(Number("学")) + 8, 0xFFFFFFF0u));
    Open(false);
    // The bad range belongs to one character, so the file as a whole is taken; the character is
    // dropped when Headwords is asked for it.
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_EQ(Search("学校長会議室長会"), expected);
    EXPECT_FALSE(dictionaries_.Headwords(Number("学")).Covers(Number("学"), kCommonDictionary));
    // Keys outside their areas: the tree never reads a key's bytes, so the
    // hits stay the dictionaries'; saved again, the groups that hold them
    // are left out.
    std::vector<std::uint8_t> keys = saved_;
    for (std::size_t k = 0; k < Count(format::kKeyCountAt); ++k) {
        const std::uint32_t beyond = 0x7FFFFFF0u;
        // The offset into the index area follows the eight-byte head of a key, hence 8.
        std::memcpy(keys.data() + format::kHeaderSize + k * format::kKeySize + 8, &beyond, 4);
    }
    WriteSaved(keys);
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_EQ(Merged(Number("学"), Euc("校長会議")), OneByOne(Number("学"), Euc("校長会議")));
    // Saving writes out the index now in use, bad keys and all, so this is where the groups are
    // left out. The next open then finds a sound file with fewer keys.
    WriteSaved(dictionaries_.SaveHeadwords());
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    EXPECT_TRUE(Merged(Number("学"), Euc("校長会議")).empty());
    // Postings that are no records of their areas give no hits.
    std::vector<std::uint8_t> postings = saved_;
    const std::size_t postingsAt =
        format::kHeaderSize + Count(format::kKeyCountAt) * format::kKeySize;
    for (std::size_t p = 0; p < Count(format::kPostingCountAt); ++p) {
        // Flipping the lowest bit always changes the size, for example 20 to 21, so the posting no
        // longer matches the record at its offset.
        postings[postingsAt + p * format::kPostingSize + 4] ^= 1;  // the size
    }
    WriteSaved(postings);
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    // Here the hits are lost, unlike for a character taken out: the run still counts as merged,
    // and its dictionary is not read instead.
    EXPECT_TRUE(Search("学校長会議室長会").empty());
    // Postings that name no dictionary slot give no hits, and no slot past
    // the dictionaries is read for them.
    for (const std::uint8_t slot :
         {std::uint8_t{kDictionarySlots}, std::uint8_t{31}, std::uint8_t{0xFF}}) {
        // The slot is the byte after the four of the offset and the two of the size. The values
        // tried are the first number past the dictionaries, the last of the 32 index areas, and
        // one far past that array.
        std::vector<std::uint8_t> slots = saved_;
        for (std::size_t p = 0; p < Count(format::kPostingCountAt); ++p)
            slots[postingsAt + p * format::kPostingSize + 6] = slot;
        WriteSaved(slots);
        Open(false);
        ASSERT_TRUE(dictionaries_.HeadwordsRead());
        EXPECT_TRUE(Search("学校長会議室長会").empty()) << int(slot);
    }
}

// The indexes as the builder copies them beside their dictionaries, read
// back with the merged index saved over the same dictionaries.
TEST_F(SavedIndexFixture, IndexCopiesAreMappedOnlyWhereTheyFitTheirDictionaries) {
    const auto expected = Search("学校長会議室長会");
    ASSERT_EQ(expected.size(), 7u);
    const int copied[] = {kCommonDictionary, kTechnicalDictionary};
    std::vector<std::vector<std::uint8_t>> read, copies;
    for (const int s : copied) {
        const auto& index = dictionaries_.Slot(s).index;
        // Copied into a vector because the span belongs to the open dictionary and ends with the
        // next Open.
        read.emplace_back(index.begin(), index.end());
        copies.push_back(dictionaries_.SaveIndexCopy(s));
    }
    // Takes the path from the slot, so the dictionary must be open when this is called.
    const auto writeCopy = [this](int s, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(TranslationDictionaries::IndexCopyPath(dictionaries_.Slot(s).path),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    };
    const auto writeCopies = [&] {
        for (std::size_t c = 0; c < copies.size(); ++c) writeCopy(copied[c], copies[c]);
    };
    writeCopies();
    Open(true);
    // No copy is made for a user dictionary; the result is empty.
    EXPECT_TRUE(dictionaries_.SaveIndexCopy(kUserDictionary).empty());
    Open(false);
    ASSERT_TRUE(dictionaries_.HeadwordsRead());
    for (std::size_t c = 0; c < copies.size(); ++c) {
        const DictionarySlotData& slot = dictionaries_.Slot(copied[c]);
        EXPECT_TRUE(slot.indexCopy.has_value()) << c;
        // The index read through the copy must be byte for byte what the dictionary gave before,
        // since postings are offsets into it.
        EXPECT_TRUE(
            std::equal(slot.index.begin(), slot.index.end(), read[c].begin(), read[c].end()))
            << c;
    }
    EXPECT_EQ(Search("学校長会議室長会"), expected);

    // A copy not of this file is read past: the index comes from the file.
    std::vector<std::uint8_t> cut = copies[0];
    cut.pop_back();
    std::vector<std::uint8_t> wrongMagic = copies[0];
    wrongMagic[0] ^= 1;
    // A bad copy concerns its own dictionary alone: the technical copy and the merged index are
    // still used, and the common index area is read from the dictionary.
    for (const auto& bytes : {cut, wrongMagic}) {
        writeCopy(kCommonDictionary, bytes);
        Open(false);
        EXPECT_FALSE(dictionaries_.Slot(kCommonDictionary).indexCopy.has_value());
        EXPECT_TRUE(dictionaries_.Slot(kTechnicalDictionary).indexCopy.has_value());
        EXPECT_TRUE(dictionaries_.HeadwordsRead());
        EXPECT_EQ(Search("学校長会議室長会"), expected);
    }
    // Puts the good copies back, so that the cases below turn on the write time and not on the bad
    // copy left by the loop.
    writeCopies();
    // Installed, the dictionary keeps its write time in whole seconds: the
    // copy still fits it, but not at another second.
    struct stat status;
    ASSERT_EQ(::stat(common_.c_str(), &status), 0);
    // A file written at 100.7 seconds and set to 100.0 still fits its copy; set to 101.0 it does
    // not.
    for (const auto& [seconds, fits] :
         {std::pair{status.st_mtim.tv_sec, true}, std::pair{status.st_mtim.tv_sec + 1, false}}) {
        // The first entry is the access time, the second the write time, both with no nanoseconds.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, common_.c_str(), times, 0), 0);
        Open(false);
        EXPECT_EQ(dictionaries_.Slot(kCommonDictionary).indexCopy.has_value(), fits);
        EXPECT_EQ(Search("学校長会議室長会"), expected);
    }
    // The technical dictionary rebuilt since its copy was made.
    WriteDictionary(folder_, "computing.jtd",
                    {Word("学校", "名", "academy\tn\n"), Word("学校長会議室", "名", "e\tn\n")});
    Open(false);
    EXPECT_FALSE(dictionaries_.Slot(kTechnicalDictionary).indexCopy.has_value());
    EXPECT_FALSE(dictionaries_.HeadwordsRead());
    // One hit fewer, as the technical dictionary was the only one with that word; the copy and the
    // saved index from before the rebuild must not bring it back.
    EXPECT_EQ(Search("学校長会議室長会").size(), expected.size() - 1);  // 学校長会議室長会 is gone
}

}  // namespace
}  // namespace je
