/*
 * Builds co-occurrence dictionaries in memory from an empty file, edits them through
 * CooccurrenceEditor and reads them back with the dictionary's searches and page walks. Each test
 * gets a fresh editor from the fixture, so no edit carries over to another test.
 * ExpectIndexesSound checks the structure after edits that split pages, while refusals are checked
 * by comparing the whole bytes with a copy taken before the call. A derived fixture shrinks the
 * page size so that a few thousand short records can fill an index.
 */
#include "je-engine/lookup/cooccurrence_editor.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using namespace cooccurrence_format;
using testing::Euc;
using testing::KyokiPairOf;
using IndexKind = CooccurrenceDictionary::IndexKind;

// Only the headword is converted to EUC; the rule text goes in as given, so the tests pass ASCII
// there. The number 0 is a placeholder, since kyoki_rule_insert works out the number itself and
// returns it.
KyokiRule RuleOf(std::string_view entry, std::string rule, std::string type = "verb") {
    return KyokiRule{Euc(entry), "v", 0, 7, std::move(type), std::move(rule)};
}

// Gives number and text of each rule in the order found, with a blank after each, so rules 1 "a"
// and 2 "b" become "1a 2b " and the expected strings need that last blank.
std::string Numbers(const std::vector<KyokiRule>& rules) {
    std::string numbers;
    for (const KyokiRule& rule : rules) numbers += std::to_string(rule.number) + rule.rule + " ";
    return numbers;
}

// The editor owns the only copy of the dictionary. Tests look at it through Dictionary(), so
// references into an index show later edits, and a test that needs the earlier state has to copy
// it.
class CooccurrenceEditing : public ::testing::Test {
  protected:
    explicit CooccurrenceEditing(std::size_t pageBytes = kPageBytes)
        : editor_(CooccurrenceDictionary::FromBytes(CooccurrenceEditor::kyoki_file_create()),
                  pageBytes) {}
    const CooccurrenceDictionary& Dictionary() const { return editor_.Dictionary(); }
    // Every page of an index in use is one the file holds, of its kind, and
    // the keys are sorted.
    void ExpectIndexesSound() const {
        for (IndexKind kind : {IndexKind::Rule, IndexKind::Pair}) {
            const auto& index = Dictionary().Index(kind);
            for (std::size_t i = 0; i < index.size(); ++i) {
                // Equal neighbours are allowed, because a headword whose rules fill several pages
                // repeats its key in the index.
                if (i > 0) {
                    EXPECT_LE(index[i - 1].key, index[i].key);
                }
                // The index of a new file has an entry with no page in use, the pair index's first
                // key, so only entries with used bytes must lead to a page.
                if (index[i].used > 0) {
                    EXPECT_FALSE(Dictionary().PageOf(kind, index[i]).empty());
                }
                // Rule and pair pages share one numbering, so the bound is the sum of both counts
                // and not the count of the entry's own kind.
                EXPECT_LT(index[i].page,
                          Dictionary().RulePageCount() + Dictionary().PairPageCount());
            }
        }
    }
    CooccurrenceEditor editor_;
};

TEST_F(CooccurrenceEditing, ANewFileHasTheHeaderOnlyAndItsFirstRuleWritesPageZero) {
    // Two counts of 2 bytes, then 1000 and 200 index entries of 104 bytes: 4 + 104000 + 20800 =
    // 124804.
    EXPECT_EQ(Dictionary().Bytes().size(), 124804u);
    ASSERT_EQ(Dictionary().Index(IndexKind::Pair).size(), 1u);
    EXPECT_EQ(Dictionary().Index(IndexKind::Pair)[0].key, kFirstPairKey);
    EXPECT_TRUE(Dictionary().Index(IndexKind::Rule).empty());
    EXPECT_EQ(editor_.kyoki_rule_insert(RuleOf("書く", "a")), 1);
    EXPECT_EQ(Dictionary().RulePageCount(), 1);
    // The file grows by a whole page even for one short record.
    EXPECT_EQ(Dictionary().Bytes().size(), 124804u + 2048);
    const auto& entry = Dictionary().Index(IndexKind::Rule)[0];
    EXPECT_EQ(entry.key, Euc("書く"));
    EXPECT_EQ(entry.page, 0);
    // A headword below every key lands in page 0 and becomes its key.
    EXPECT_EQ(editor_.kyoki_rule_insert(RuleOf("ある", "b")), 1);
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule)[0].key, Euc("ある"));
    EXPECT_EQ(Numbers(Dictionary().kyoki_rule_search(Euc("ある"))), "1b ");
}

TEST_F(CooccurrenceEditing, RulesOfOneHeadwordAreNumberedInTheOrderAdded) {
    for (const char* rule : {"a", "b", "c"}) editor_.kyoki_rule_insert(RuleOf("書く", rule));
    editor_.kyoki_rule_insert(RuleOf("読む", "d"));
    EXPECT_EQ(Numbers(Dictionary().kyoki_rule_search(Euc("書く"))), "1a 2b 3c ");
    EXPECT_EQ(Numbers(Dictionary().kyoki_rule_search(Euc("読む"))), "1d ");
    EXPECT_TRUE(Dictionary().kyoki_rule_search(Euc("見る")).empty());
    // The number freed here is the highest of the headword. The next insert follows rule 2 and so
    // gets 3 again.
    EXPECT_TRUE(editor_.kyoki_rule_delete(Euc("書く"), "v", "verb", 3));
    EXPECT_FALSE(editor_.kyoki_rule_delete(Euc("書く"), "v", "verb", 3));
    // Rule 2 exists, but with part of speech "v"; a delete needs every part of the identity to
    // match.
    EXPECT_FALSE(editor_.kyoki_rule_delete(Euc("書く"), "n", "verb", 2));
    EXPECT_EQ(editor_.kyoki_rule_insert(RuleOf("書く", "e")), 3);
    EXPECT_EQ(Numbers(Dictionary().kyoki_rule_search(Euc("書く"))), "1a 2b 3e ");
}

TEST_F(CooccurrenceEditing, FullPagesSplitIntoNewPagesAfterAllOthers) {
    // Three hundred headwords of about sixty bytes a rule: many splits.
    const std::string body(40, 'x');
    for (int i = 0; i < 300; ++i) {
        // 37 and 300 have no common factor, so the 300 steps meet each n once, in the scattered
        // order 0, 37, 74 and so on. Inserts therefore land inside existing pages and not just at
        // the end.
        const int n = (i * 37) % 300;
        const std::string head = "w" + std::to_string(1000 + n);
        // Each record takes 64 bytes with its length field, so a page holds 31 at most and 300
        // rules need at least 10 pages. The value n lets the searches below prove that the right
        // record came back.
        KyokiRule rule{head, "v", 0, n, "verb", body};
        EXPECT_EQ(editor_.kyoki_rule_insert(rule), 1);
        // Pairs are mixed in while rule pages are still being added, so pages of both kinds have
        // to share the numbering without disturbing each other.
        if (i % 50 == 0) editor_.kyoki_pair_register(KyokiPairOf("に", i));
    }
    ExpectIndexesSound();
    EXPECT_GT(Dictionary().RulePageCount(), 8);
    for (int n = 0; n < 300; ++n) {
        const auto found = Dictionary().kyoki_rule_search("w" + std::to_string(1000 + n));
        ASSERT_EQ(found.size(), 1u) << n;
        EXPECT_EQ(found[0].value, n);
    }
    // Each new page's index key is its first headword.
    for (const auto& entry : Dictionary().Index(IndexKind::Rule)) {
        std::string first;
        ForEachRuleRecord(Dictionary().PageOf(IndexKind::Rule, entry),
                          [&](const KyokiRule& rule, std::size_t, std::size_t) {
                              first = rule.entry;
                              // Stops the walk after the first record, which is the one the index
                              // key must equal.
                              return false;
                          });
        EXPECT_EQ(entry.key, first);
    }
}

TEST_F(CooccurrenceEditing, AHeadwordWithMoreRulesThanAPageHoldsRunsAcrossPages) {
    // A lower and a higher headword stand on either side of the long run, to show that it spreads
    // over pages without swallowing its neighbours.
    editor_.kyoki_rule_insert(RuleOf("ある", "first"));
    // Records of 74 to 76 bytes come to 9012 bytes in all, more than four pages can hold, so the
    // run covers at least five. Numbering has to go on across each page border, which the returned
    // i checks.
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(
            editor_.kyoki_rule_insert(RuleOf("書く", std::string(50, 'a') + std::to_string(i))), i);
    editor_.kyoki_rule_insert(RuleOf("読む", "last"));
    ExpectIndexesSound();
    const auto found = Dictionary().kyoki_rule_search(Euc("書く"));
    ASSERT_EQ(found.size(), 100u);  // a search returns 100 at most
    for (int i = 0; i < 100; ++i) EXPECT_EQ(found[i].number, i + 1);
    EXPECT_EQ(Dictionary().kyoki_rule_search(Euc("書く"), 200).size(), 120u);
    EXPECT_EQ(Numbers(Dictionary().kyoki_rule_search(Euc("読む"))), "1last ");
    // Deleting in a later page of the run, then in the first.
    EXPECT_TRUE(editor_.kyoki_rule_delete(Euc("書く"), "v", "verb", 110));
    EXPECT_TRUE(editor_.kyoki_rule_delete(Euc("書く"), "v", "verb", 1));
    EXPECT_EQ(Dictionary().kyoki_rule_search(Euc("書く"), 200).size(), 118u);
}

TEST_F(CooccurrenceEditing, DeletingAPagesFirstRuleMovesItsKeyAndAnEmptiedPageStays) {
    // A record here takes 103 bytes, so at most 19 fit a page and 40 rules need at least three
    // pages.
    for (int i = 0; i < 40; ++i)
        editor_.kyoki_rule_insert(
            KyokiRule{"k" + std::to_string(100 + i), "v", 0, 0, "verb", std::string(80, 'r')});
    // A copy, because the deletes below change the live index and the test still needs the old key
    // and size.
    const auto index = Dictionary().Index(IndexKind::Rule);
    ASSERT_GE(index.size(), 2u);
    const std::string key = index[1].key;
    // The page's second headword.
    std::vector<std::string> heads;
    ForEachRuleRecord(Dictionary().PageOf(IndexKind::Rule, index[1]),
                      [&](const KyokiRule& rule, std::size_t, std::size_t) {
                          heads.push_back(rule.entry);
                          return true;
                      });
    ASSERT_GE(heads.size(), 2u);
    EXPECT_TRUE(editor_.kyoki_rule_delete(key, "v", "verb", 1));
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule)[1].key, heads[1]);
    for (std::size_t i = 1; i < heads.size(); ++i)
        EXPECT_TRUE(editor_.kyoki_rule_delete(heads[i], "v", "verb", 1));
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule).size(), index.size());
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule)[1].key, heads.back());
    // The one byte left in use is the page's kind byte. The entry keeps the last headword deleted
    // as its key, so the order of the index still holds.
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule)[1].used, 1);
    // The number is 1 because the headword's earlier record is gone.
    EXPECT_EQ(editor_.kyoki_rule_insert(KyokiRule{heads[1], "v", 0, 0, "verb", "again"}), 1);
    ExpectIndexesSound();
}

TEST_F(CooccurrenceEditing, PairsOfOneKeyGoBeforeTheOlderAndCanBeDeleted) {
    editor_.kyoki_pair_register(KyokiPairOf("について", 1));
    editor_.kyoki_pair_register(KyokiPairOf("について", 2));
    // The shorter key goes in last, yet it sorts before the longer one.
    editor_.kyoki_pair_register(KyokiPairOf("に", 3));
    std::string numbers;
    for (const KyokiPair& pair : Dictionary().kyoki_pair_search(Euc("について"), 50))
        numbers += std::to_string(pair.number);
    // The search for the long text also finds the pair whose key is only its beginning, here
    // number 3. Within the key they share, pair 2 precedes pair 1 because it was registered later.
    EXPECT_EQ(numbers, "321");
    EXPECT_TRUE(editor_.kyoki_pair_delete(Euc("について"), Euc("共機"), 2));
    // Pair 1 has the other mark, so nothing matches and nothing is removed.
    EXPECT_FALSE(editor_.kyoki_pair_delete(Euc("について"), Euc("共接"), 1));
    EXPECT_EQ(Dictionary().kyoki_pair_search(Euc("について"), 50).size(), 2u);
    // The full-width space sorts below these keys, so no registered pair becomes the first key of
    // the index.
    EXPECT_EQ(Dictionary().Index(IndexKind::Pair)[0].key, kFirstPairKey);
}

TEST_F(CooccurrenceEditing, RecordsBeyondALimitAreRefusedWithTheBytesUnchanged) {
    // One rule is stored first, so the comparison covers a page with a record as well as the
    // header.
    editor_.kyoki_rule_insert(RuleOf("書く", "a"));
    const std::string before = Dictionary().Bytes();
    KyokiPair longCondition = KyokiPairOf("に", 1);
    longCondition.after[2] = std::string(80, 'c');
    KyokiPair longRecord = KyokiPairOf("に", 1);
    // Each condition stays under its own limit of 79 bytes; only the sum, 250 bytes before the
    // other fields, passes the record's 255.
    for (std::string& condition : longRecord.before) condition = std::string(50, 'c');
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"headword of 100 bytes",
         [&] {
             editor_.kyoki_rule_insert(KyokiRule{std::string(100, 'h'), "v", 0, 0, "verb", "r"});
         }},
        {"empty headword",
         [&] {
             editor_.kyoki_rule_insert(KyokiRule{"", "v", 0, 0, "verb", "r"});
         }},
        {"rule record over 2043 bytes",
         [&] { editor_.kyoki_rule_insert(RuleOf("書く", std::string(2030, 'r'))); }},
        {"pair key of 40 bytes",
         [&] {
             editor_.kyoki_pair_register(
                 KyokiPairOf(std::string(20, 'k') + "あああああああああああ", 1));
         }},
        {"condition of 80 bytes", [&] { editor_.kyoki_pair_register(longCondition); }},
        {"pair record over 255 bytes", [&] { editor_.kyoki_pair_register(longRecord); }},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        EXPECT_THROW(refused.change(), CooccurrenceLimitError);
        EXPECT_EQ(Dictionary().Bytes(), before);
    }
    // A rule record of exactly 2043 bytes fits a page of its own.
    const std::string fits(2043 - 12 - Euc("読む").size() - 1 - 4, 'r');
    // Besides the headword and the rule text, 17 bytes follow the length field: 8 for two numbers,
    // 4 NULs and 5 letters. With 4 bytes of headword the text is 2022, making 2043, or 2045 with
    // the length field. The kind byte and the end marker then fill the page to 2048.
    EXPECT_EQ(EncodeRuleRecord(RuleOf("読む", fits)).size(), 2045u);
    EXPECT_EQ(editor_.kyoki_rule_insert(RuleOf("読む", fits)), 1);
    ExpectIndexesSound();
}

// The tests of the full index use 64-byte pages, where a few records already force a split.
class CooccurrenceSmallPages : public CooccurrenceEditing {
  protected:
    CooccurrenceSmallPages() : CooccurrenceEditing(64) {}
};

TEST_F(CooccurrenceSmallPages, AFullIndexRefusesTheRecordThatNeedsANewPage) {
    int added = 0;
    try {
        // The throw skips the increment, so added ends as the count of pairs really stored. The
        // bound of 2000 only keeps the loop finite if no limit is met.
        for (; added < 2000; ++added) editor_.kyoki_pair_register(KyokiPairOf("に", added));
    } catch (const CooccurrenceLimitError&) {
    }
    EXPECT_EQ(Dictionary().Index(IndexKind::Pair).size(), kPairIndexEntries);
    const std::string before = Dictionary().Bytes();
    // A second try must fail in the same way, which shows that the first refusal left the index
    // full and usable.
    EXPECT_THROW(editor_.kyoki_pair_register(KyokiPairOf("に", 1)), CooccurrenceLimitError);
    EXPECT_EQ(Dictionary().Bytes(), before);
    EXPECT_EQ(Dictionary().kyoki_pair_search(Euc("に"), 5000).size(),
              static_cast<std::size_t>(added));
    ExpectIndexesSound();
}

TEST_F(CooccurrenceSmallPages, AFullRuleIndexRefusesTheRuleThatNeedsANewPage) {
    int added = 0;
    try {
        for (; added < 5000; ++added)
            editor_.kyoki_rule_insert(
                KyokiRule{"h" + std::to_string(10000 + added), "v", 0, 0, "verb", "rule"});
    } catch (const CooccurrenceLimitError&) {
    }
    EXPECT_EQ(Dictionary().Index(IndexKind::Rule).size(), kRuleIndexEntries);
    // Every index entry has a page of its own, so the count of rule pages meets the same limit.
    EXPECT_EQ(Dictionary().RulePageCount(), static_cast<int>(kRuleIndexEntries));
    const std::string before = Dictionary().Bytes();
    // The added headwords stay below "h15000", so this one sorts after them and needs room at the
    // end, just where the refused one did.
    EXPECT_THROW(editor_.kyoki_rule_insert(KyokiRule{"h20000", "v", 0, 0, "verb", "rule"}),
                 CooccurrenceLimitError);
    EXPECT_EQ(Dictionary().Bytes(), before);
    for (int i = 0; i < added; i += 97)
        EXPECT_EQ(Dictionary().kyoki_rule_search("h" + std::to_string(10000 + i)).size(), 1u) << i;
    ExpectIndexesSound();
}

}  // namespace
}  // namespace je
