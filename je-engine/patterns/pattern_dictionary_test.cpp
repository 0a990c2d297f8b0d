/*
 * Exercises the dictionary through PatternDicImage and the search functions: additions, deletions,
 * page splits, refusals, scrambling and damaged files. The tests build their entries with Pattern
 * and Euc, and each starts from its own image, so they share no state. Bytes() serves as a
 * snapshot to show that a refused addition changed nothing, and as the file from which a second
 * image is read. Several expectations depend on exact text sizes and on the EUC-JP order of the
 * headwords.
 */
#include "je-engine/patterns/pattern_dictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/win32/codepage.h"

namespace je {
namespace {

using namespace pattern_format;

// Kana take two bytes each in this encoding; the tests below count on that when they cut strings
// and reach size limits.
std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

// The ID stays 0 because Add assigns it. Two fields are left empty, so empty texts are stored and
// read back as well.
PatternEntry Pattern(const std::string& midashi, const std::string& mp, std::string tp = "c2:about",
                     std::string src = "") {
    PatternEntry entry;
    entry.midashi = midashi;
    entry.level = 3;
    entry.cat = "vp";
    entry.mp = mp;
    entry.tp = std::move(tp);
    entry.mpcnst = "2.pos=n";
    entry.tpcnst = "";
    entry.src = std::move(src);
    entry.tar = "tar";
    entry.vrange = "";
    return entry;
}

std::vector<std::int32_t> Ids(const std::vector<PatternEntry>& entries) {
    std::vector<std::int32_t> ids;
    for (const auto& e : entries) ids.push_back(e.id);
    return ids;
}

TEST(PatternDictionary, FirstAdditionMakesPageZeroAndIdsCountPerHeadword) {
    PatternDicImage image;
    const std::string head = Euc("について");
    EXPECT_EQ(image.Add(Pattern(head, "2\x01" + head)), 1);
    EXPECT_EQ(image.Directory().patternPages, 1);
    // The used value is copied from the record itself, so this checks only the key and the page
    // number.
    EXPECT_EQ(image.Directory().headwords[0],
              (DirRecord{head, 0, image.Directory().headwords[0].used}));
    EXPECT_EQ(image.Add(Pattern(head, "2\x01" + head, "second")), 2);
    // Another headword starts again at 1, and the first one then goes on with 3.
    EXPECT_EQ(image.Add(Pattern(Euc("により"), "2\x01" + Euc("により"))), 1);
    EXPECT_EQ(image.Add(Pattern(head, "2\x01" + head, "third")), 3);
    const auto found = ptn_search_full(image.Directory(), image, head, 100);
    ASSERT_EQ(Ids(found), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(found[1].tp, "second");
    EXPECT_EQ(found[0].level, 3);
    const auto brief = ptn_search_brief(image.Directory(), image, head, 50, 10000);
    ASSERT_EQ(brief.size(), 3u);
    EXPECT_EQ(brief[2].tp, "third");
    EXPECT_EQ(brief[0].mpcnst, "2.pos=n");
    // A user dictionary keeps every field in plain text.
    EXPECT_NE(image.Bytes().find("second"), std::string::npos);
    EXPECT_TRUE(ptn_search_full(image.Directory(), image, Euc("ため"), 100).empty());
}

TEST(PatternDictionary, EmptyDictionaryFindsNothing) {
    PatternDicImage image;
    EXPECT_TRUE(ptn_search_full(image.Directory(), image, Euc("について"), 100).empty());
    EXPECT_TRUE(ptn_word_lookup(image.Directory(), image, Euc("について"), 50).empty());
    // Both directories are written in full even without pages: 4 + 1200 * 104 = 124804 bytes, and
    // a user dictionary has no header.
    EXPECT_EQ(image.Bytes().size(), kPagesOffset);
    EXPECT_FALSE(image.Delete(Euc("について"), 1));
}

// Enough patterns to split both directories' pages many times: every pattern
// is found again, in order, after the bytes are read back.
TEST(PatternDictionary, RoundTripThroughPageSplits) {
    PatternDicImage image;
    std::map<std::string, int> counts;
    const std::string kana = Euc("あいうえおかきくけこさしすせそたちつてと");
    for (int i = 0; i < 600; ++i) {
        // Headwords of two kana, some of them repeated across pages.
        const std::string head = kana.substr((i % 20) * 2, 2) + kana.substr((i / 20 % 20) * 2, 2);
        const std::string word = head + kana.substr((i % 7) * 2, 2);
        // Each body takes at least 108 bytes, so 600 of them need over 64000, more than 20 pages
        // can hold. The 20 by 20 kana pairs give 400 headwords; the first 200 come twice, such as
        // at i = 0 and i = 400.
        const int id = image.Add(Pattern(head, "2\x01" + head + "\x01" + word,
                                         "t" + std::to_string(i), std::string(60 + i % 50, 'x')));
        EXPECT_EQ(id, ++counts[head]);
    }
    const auto& dir = image.Directory();
    EXPECT_GT(dir.patternPages, 20);
    EXPECT_GT(dir.wordPages, 1);
    const PatternDicImage reread(image.Bytes());
    EXPECT_EQ(reread.Bytes(), image.Bytes());
    // The searches take a page source that is not const, so the const image is copied for them.
    PatternDicImage copy = reread;
    for (const auto& [head, count] : counts) {
        const auto found = ptn_search_full(copy.Directory(), copy, head, 100);
        ASSERT_EQ(static_cast<int>(found.size()), count) << head;
        for (int i = 0; i < count; ++i) EXPECT_EQ(found[i].id, i + 1);
        // No indexed word has が as its third kana, so the headword itself is the match expected
        // first.
        const auto words = ptn_word_lookup(copy.Directory(), copy, head + Euc("がある"), 50);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words[0].word, head);
        // This word is also its pattern's headword and carries flag 1. In the next test the
        // headword is a different word and the flag is 0.
        EXPECT_EQ(words[0].flag, 1);
        EXPECT_EQ(words[0].tag, kElementTag);
    }
    // Keys of the headword directory stay sorted.
    for (std::size_t i = 1; i < PatternDicDirectory::UsedCount(dir.headwords); ++i)
        EXPECT_LE(dir.headwords[i - 1].key, dir.headwords[i].key);
}

TEST(PatternDictionary, WordLookupReturnsPrefixesAndStopsAtTheNextWord) {
    PatternDicImage image;
    for (const char* word : {"か", "かけ", "かし"})
        image.Add(Pattern(Euc("ため"), "2\x01" + Euc(word)));
    // かし shares the first kana but is no prefix of the text. The matches come shortest first, so a
    // limit of 1 keeps か.
    const auto found = ptn_word_lookup(image.Directory(), image, Euc("かけ算"), 50);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].word, Euc("か"));
    EXPECT_EQ(found[1].word, Euc("かけ"));
    EXPECT_EQ(found[0].flag, 0);
    EXPECT_EQ(ptn_word_lookup(image.Directory(), image, Euc("かけ算"), 1).size(), 1u);
}

TEST(PatternDictionary, RefusedAdditionsLeaveTheDictionaryAsItWas) {
    PatternDicImage image;
    const std::string head = Euc("について");
    image.Add(Pattern(head, "2\x01" + head));
    const std::string before = image.Bytes();
    // The sizes lie just past their limits: the index word is 20 kana or 40 bytes, and the large
    // body comes to 2030 bytes of text plus 17, or 2047. The NUL case passes an explicit length,
    // as the string would otherwise end at the NUL.
    const struct {
        const char* what;
        PatternEntry entry;
    } cases[] = {
        {"variable 1", Pattern(head, "1\x01" + head)},
        {"variable 0", Pattern(head, "0\x01" + head)},
        {"headword over 99 bytes", Pattern(std::string(100, 'a'), "2\x01" + head)},
        {"empty headword", Pattern("", "2\x01" + head)},
        {"index word over 39 bytes",
         Pattern(head, "2\x01" + Euc("あいうえおかきくけこさしすせそたちつてと"))},
        {"body over 2045 bytes", Pattern(head, "2\x01" + head, std::string(2000, 't'))},
        {"NUL inside a text", Pattern(head, std::string("2\x01\0", 3) + head)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(image.Add(c.entry), PatternRefused) << c.what;
        EXPECT_EQ(image.Bytes(), before) << c.what;
    }
    // Variable 12 is accepted although it begins with 1, and ID 2 shows that the refused additions
    // used up no number.
    EXPECT_EQ(image.Add(Pattern(head, "12\x01" + head)), 2);
    // The literal is split because "\x0110" would be read as a single hex escape. Variables 2, 3
    // and 10 are all allowed.
    EXPECT_TRUE(
        ptn_variables_valid("2\x01?3:x\x01"
                            "10"));
    EXPECT_FALSE(ptn_variables_valid("2\x01?1:x"));
}

// A split that finds the headword directory full is refused half way: the
// pages and directories it had changed are put back.
TEST(PatternDictionary, FullHeadwordDirectoryRefusesAndPutsBackWhatChanged) {
    PatternDicImage image;
    const std::string head = Euc("について");
    int added = 0;
    // The bound only keeps the loop finite; it is meant to end by the refusal. added then counts
    // the successful additions, as the break skips the increment.
    for (; added < 2000; ++added) {
        try {
            // With its length such an entry takes 1149 bytes, so no page holds two and each
            // addition needs a page and a directory record of its own.
            image.Add(Pattern(head, "2\x01" + head, std::string(1100, 't')));
        } catch (const PatternRefused&) {
            break;
        }
    }
    EXPECT_EQ(PatternDicDirectory::UsedCount(image.Directory().headwords), kHeadwordRecords);
    const std::string before = image.Bytes();
    EXPECT_THROW(image.Add(Pattern(head, "2\x01" + head, std::string(1100, 't'))), PatternRefused);
    EXPECT_EQ(image.Bytes(), before);
    // What still fits a page is taken.
    EXPECT_NO_THROW(image.Add(Pattern(head, "2\x01" + head, "short")));
    EXPECT_EQ(static_cast<int>(ptn_search_full(image.Directory(), image, head, 5000).size()),
              added + 1);
}

TEST(PatternDictionary, DeleteRemovesOneEntryAndKeepsTheKeyOfAnEmptyPage) {
    PatternDicImage image;
    const std::string a = Euc("について"), b = Euc("により");
    image.Add(Pattern(a, "2\x01" + a));
    image.Add(Pattern(a, "2\x01" + a, "two"));
    image.Add(Pattern(b, "2\x01" + b));
    EXPECT_TRUE(image.Delete(a, 1));
    EXPECT_FALSE(image.Delete(a, 1));
    EXPECT_EQ(Ids(ptn_search_full(image.Directory(), image, a, 100)),
              (std::vector<std::int32_t>{2}));
    // The new ID follows the highest one left, 2, so the deleted 1 is not used again.
    EXPECT_EQ(image.Add(Pattern(a, "2\x01" + a)), 3);
    EXPECT_TRUE(image.Delete(a, 2));
    EXPECT_TRUE(image.Delete(a, 3));
    EXPECT_TRUE(image.Delete(b, 1));
    // An emptied page has its end at 1, the value PageEnd gives for no entries. The key stays at
    // b, the greater headword, although no entry of b is left.
    EXPECT_EQ(image.Directory().headwords[0].used, 1);
    EXPECT_EQ(image.Directory().headwords[0].key, b);
    EXPECT_TRUE(ptn_search_full(image.Directory(), image, b, 100).empty());
    // The word index keeps its words.
    EXPECT_EQ(ptn_word_lookup(image.Directory(), image, a, 50).size(), 1u);
}

// A headword whose entries fill several pages loses just the entries
// deleted, wherever they stand; the others, and the headwords beside it,
// read back in order from the file's bytes, and a new ID follows the highest kept.
TEST(PatternDictionary, DeletesAcrossSplitPagesKeepTheRestInOrder) {
    PatternDicImage image;
    // In byte order において comes before について and により after it, so the long run has a neighbour on
    // either side.
    const std::string a = Euc("について"), before = Euc("において"), after = Euc("により");
    image.Add(Pattern(before, "2\x01" + before));
    for (int i = 0; i < 60; ++i)
        image.Add(Pattern(a, "2\x01" + a, "t" + std::to_string(i), std::string(200, 'x')));
    image.Add(Pattern(after, "2\x01" + after));
    ASSERT_GT(image.Directory().patternPages, 3);
    std::vector<std::int32_t> kept;
    for (std::int32_t id = 1; id <= 60; ++id) {
        // This deletes 21 of the 60 entries, the first and the last among them, and keeps 39, with
        // 59 as the highest ID.
        if (id % 3 == 0 || id == 1 || id == 60)
            EXPECT_TRUE(image.Delete(a, id)) << id;
        else
            kept.push_back(id);
    }
    PatternDicImage reread(image.Bytes());
    EXPECT_EQ(Ids(ptn_search_full(reread.Directory(), reread, a, 100)), kept);
    EXPECT_EQ(Ids(ptn_search_full(reread.Directory(), reread, before, 100)),
              (std::vector<std::int32_t>{1}));
    EXPECT_EQ(Ids(ptn_search_full(reread.Directory(), reread, after, 100)),
              (std::vector<std::int32_t>{1}));
    // 59 is the highest ID kept, so the deleted 60 is given out again.
    EXPECT_EQ(reread.Add(Pattern(a, "2\x01" + a)), 60);
    // All the additions for this headword carried the same index word, which is listed once.
    EXPECT_EQ(ptn_word_lookup(reread.Directory(), reread, a, 50).size(), 1u);
}

TEST(PatternDictionary, SystemDictionaryScramblesFourFieldsAndReadsBack) {
    std::array<std::uint8_t, kScrambleKeySize> key;
    // None of the 32 values is zero, so every byte of a scrambled field differs from its plain
    // form.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 37 + 5);
    PatternDicImage image = PatternDicImage::SystemDictionary(key);
    const std::string head = Euc("について");
    PatternEntry entry = Pattern(head, "2\x01" + head, "c2:about", "source example");
    image.Add(entry);
    const std::string bytes = image.Bytes();
    EXPECT_EQ(bytes.compare(0, kMagic.size(), kMagic), 0);
    EXPECT_EQ(bytes.find("source example"), std::string::npos);
    EXPECT_EQ(bytes.find("c2:about"), std::string::npos);
    // mpcnst is not among the scrambled fields and stays readable in the file.
    EXPECT_NE(bytes.find("2.pos=n"), std::string::npos);
    PatternDicImage reread(bytes);
    EXPECT_TRUE(reread.Directory().hasHeader);
    const auto found = ptn_search_full(reread.Directory(), reread, head, 100);
    ASSERT_EQ(found.size(), 1u);
    // Add numbered the stored entry, while this one still has ID 0; with the ID set, all fields
    // can be compared at once.
    entry.id = 1;
    EXPECT_EQ(found[0], entry);
}

TEST(PatternDictionary, DamagedDirectoriesAreRefused) {
    PatternDicImage image;
    image.Add(Pattern(Euc("について"), "2\x01" + Euc("について")));
    const std::string good = image.Bytes();
    auto damaged = [&](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // One byte short, the last page is incomplete.
    EXPECT_THROW(PatternDicImage(good.substr(0, good.size() - 1)), PatternDicCorrupt);
    EXPECT_THROW(PatternDicImage(damaged(0, 5)), PatternDicCorrupt);  // page count
    // Byte 100 of the first record is the low byte of its page number, which now names page 9, not
    // in the file.
    EXPECT_THROW(PatternDicImage(damaged(kHeadwordDirOffset + 100, 9)), PatternDicCorrupt);
    EXPECT_THROW(PatternDicImage(good.substr(0, 100)), PatternDicCorrupt);
    // A system dictionary's header cut short after its magic text.
    const std::string magic(kMagic.data(), kMagic.size() + 1);
    // 29 bytes of magic text and 20 zeros make 49, short of the 96-byte header.
    EXPECT_THROW(PatternDicImage(magic + std::string(20, '\0')), PatternDicCorrupt);
    // An entry that runs past its page.
    PatternDicImage broken(damaged(kPagesOffset + 2, '\x7f'));
    // The constructor accepts this image because the damage lies inside a page. The changed byte
    // is the high byte of the first entry's length, which becomes at least 0x7f00, and the search
    // meets it when it walks the page.
    EXPECT_THROW(ptn_search_full(broken.Directory(), broken, Euc("について"), 100),
                 PatternDicCorrupt);
}

}  // namespace
}  // namespace je
