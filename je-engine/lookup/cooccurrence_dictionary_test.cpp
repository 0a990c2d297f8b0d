/*
 * Tests the searches of CooccurrenceDictionary on small files made by the test writer. Open writes
 * the given pairs to a temporary folder and reads them back, with smaller pages where a test needs
 * several of them. Keys turns a result into one string, so a single comparison covers the keys,
 * their numbers and their order. The last test damages files by hand and expects an exception or
 * an empty result.
 */
#include "je-engine/lookup/cooccurrence_dictionary.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::KyokiPairOf;
using testing::Utf8;

// Two records with the keys に and について and the numbers 2 and 1 give "に2 について1 ", with a space
// after the last.
std::string Keys(const std::vector<KyokiPair>& pairs) {
    std::string keys;
    for (const KyokiPair& pair : pairs) keys += Utf8(pair.key) + std::to_string(pair.number) + " ";
    return keys;
}

class CooccurrenceDictionaryFile : public ::testing::Test {
  protected:
    CooccurrenceDictionary Open(const std::vector<KyokiPair>& pairs,
                                std::size_t pageBytes = cooccurrence_format::kPageBytes) {
        testing::WriteCooccurrenceFile(folder_ / "test.jkd", pairs, pageBytes);
        return CooccurrenceDictionary(folder_ / "test.jkd");
    }
    testing::TemporaryFolder folder_;
};

// につき and にとって share the first character but do not begin the text, and ために starts with another
// one. The two について records keep the order they were given in, 1 before 5, and a maximum of 2 cuts
// off the second.
TEST_F(CooccurrenceDictionaryFile, FindsTheKeysThatBeginTheTextShorterFirst) {
    const auto dictionary =
        Open({KyokiPairOf("について", 1), KyokiPairOf("に", 2), KyokiPairOf("につき", 3),
              KyokiPairOf("にとって", 4), KyokiPairOf("について", 5), KyokiPairOf("ために", 6)});
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("について話す"), 50)),
              "に2 について1 について5 ");
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("について話す"), 2)), "に2 について1 ");
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("ために"), 50)), "ために6 ");
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("あ"), 50)), "");
}

TEST_F(CooccurrenceDictionaryFile, FindsKeysAcrossPages) {
    // Pages of about three records each.
    std::vector<KyokiPair> pairs;
    // With the two keys added below there are twelve records, so about three to a page makes about
    // four pages. In key order かき and かきく follow か, and the run of か may cross a page boundary.
    for (const char* key : {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ"})
        pairs.push_back(KyokiPairOf(key, 1));
    pairs.push_back(KyokiPairOf("かき", 2));
    pairs.push_back(KyokiPairOf("かきく", 3));
    const auto dictionary = Open(pairs, 70);
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("かきくけ"), 50)), "か1 かき2 かきく3 ");
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("こ"), 50)), "こ1 ");
    // い is a key as well, but it does not begin あい.
    EXPECT_EQ(Keys(dictionary.kyoki_pair_search(Euc("あい"), 50)), "あ1 ");
}

TEST_F(CooccurrenceDictionaryFile, ReadsEveryField) {
    KyokiPair pair = KyokiPairOf("にもかかわらず", 7);
    pair.mark = Euc("共接");
    pair.form = 4;
    pair.nearBefore = Euc("する\tss");
    // Fills one slot at the end of one list and one at the start of the other, so a condition read
    // into the wrong slot would show. The tab in the near conditions must come back as part of the
    // value.
    pair.before[4] = Euc("彼");
    pair.nearAfter = Euc("行く\t5k");
    pair.after[0] = Euc("雨|雪");
    const auto found = Open({pair}).kyoki_pair_search(Euc("にもかかわらず"), 50);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].mark, pair.mark);
    EXPECT_EQ(found[0].number, 7);
    EXPECT_EQ(found[0].form, 4);
    EXPECT_EQ(found[0].nearBefore, pair.nearBefore);
    EXPECT_EQ(found[0].before[4], pair.before[4]);
    EXPECT_EQ(found[0].nearAfter, pair.nearAfter);
    EXPECT_EQ(found[0].after[0], pair.after[0]);
}

TEST_F(CooccurrenceDictionaryFile, BadFiles) {
    EXPECT_THROW(CooccurrenceDictionary(folder_ / "missing.jkd"), CooccurrenceDictionaryError);
    std::string bytes = testing::CooccurrenceBytes({KyokiPairOf("に", 1)});
    // The first 1000 bytes end before the pages start, so Load must throw.
    std::ofstream(folder_ / "short.jkd", std::ios::binary).write(bytes.data(), 1000);
    EXPECT_THROW(CooccurrenceDictionary(folder_ / "short.jkd"), CooccurrenceDictionaryError);
    // A page beyond the file and a record beyond the bytes in use are not read.
    using namespace cooccurrence_format;
    std::string broken = bytes;
    // Replaces the page number of the first pair entry. PageOf then works out a start past the end
    // of the bytes and returns nothing.
    cooccurrence_format::PutInt16(broken, kPairIndexAt + kIndexKeyBytes, 40);
    std::ofstream(folder_ / "page.jkd", std::ios::binary)
        .write(broken.data(), static_cast<std::streamsize>(broken.size()));
    EXPECT_TRUE(
        CooccurrenceDictionary(folder_ / "page.jkd").kyoki_pair_search(Euc("に"), 50).empty());
    broken = bytes;
    // Three bytes in use are the kind byte and two bytes of the record, so no whole record is left
    // to decode.
    cooccurrence_format::PutInt16(broken, kPairIndexAt + kIndexKeyBytes + 2, 3);
    std::ofstream(folder_ / "used.jkd", std::ios::binary)
        .write(broken.data(), static_cast<std::streamsize>(broken.size()));
    EXPECT_TRUE(
        CooccurrenceDictionary(folder_ / "used.jkd").kyoki_pair_search(Euc("に"), 50).empty());
}

}  // namespace
}  // namespace je
