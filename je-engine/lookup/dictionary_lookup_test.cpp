#include "je-engine/lookup/dictionary_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;
using testing::Utf8;
using testing::Word;
using testing::WriteDictionary;

constexpr std::uint32_t kAllKinds = DictionaryLookup::kFunctionWords | DictionaryLookup::kCommon |
                                    DictionaryLookup::kTechnical | DictionaryLookup::kUser;

struct Hit {
    std::string word;
    int length;
    int kind;
    bool operator<(const Hit& other) const {
        return std::tie(word, length, kind) < std::tie(other.word, other.length, other.kind);
    }
    bool operator==(const Hit&) const = default;
};

bool SameResult(const LookupResult& a, const LookupResult& b) {
    return a.address == b.address && a.merged == b.merged && std::string_view(a.word) == b.word &&
           std::string_view(a.attribute) == b.attribute && a.left == b.left && a.right == b.right &&
           std::memcmp(a.classBytes, b.classBytes, sizeof a.classBytes) == 0 &&
           std::string_view(a.properties) == b.properties && a.connectionKind == b.connectionKind &&
           a.length == b.length && std::string_view(a.digitGroups) == b.digitGroups;
}

class LookupFixture : public ::testing::Test {
  protected:
    void Open(TranslationDictionaryLayout layout = {}) {
        const std::string fw =
            WriteDictionary(folder_, "jefzk.dic",
                            {Word("について", "機能", "about\tpre\n"),
                             Word("に", "機能", "in\tpre\n"), Word("は", "機能", "\tpre\n")},
                            [&] {
                                auto l = layout;
                                l.functionWordDictionary = true;
                                return l;
                            }());
        std::vector<TranslationDictionaryWord> common = {
            Word("学校", "名", "school\tn\n"),
            Word("学", "名", "learning\tn\n"),
            Word("学校長", "名", "principal\tn\n"),
            Word("学生", "名", "student\tn\n"),
            Word("東京", "名", "Tokyo\tnam\n"),
            Word("食べ", "下一", "eat\tv\n"),
            Word("キャンプ", "名", "camp\tn\n"),
            Word("コンピュータ", "名", "computer\tn\n"),
            Word("＃円", "名", "<1> yen\tn\n"),
            Word("第＃章", "名", "chapter <1>\tn\n"),
            Word("龠", "名", "flute\tn\n"),
            Word("国際連合安全保障理事会", "名", "Security Council\tn\n"),
            Word("国際", "名", "international\tn\n"),
        };
        // With a word-form flag: its results have properties.
        common.push_back(Word("静か", "形動", "quiet\tadj\n"));
        common.back().formFlags = {"I"};
        common.push_back(Word("x", "名", "high\tn\n"));
        common.back().key = "\xF7\xA1\xA4\xA2";
        common.push_back(Word("x", "名", "one\tn\n"));
        common.back().key = "\xAD\xA1";
        // The digit placeholder is written as "＃" above for readability.
        for (auto& word : common) {
            for (std::size_t i = 0; i + 1 < word.key.size(); i += 2) {
                if (word.key.compare(i, 2, Euc("＃")) == 0) {
                    word.key[i] = static_cast<char>(0xA3);
                    word.key[i + 1] = static_cast<char>(0xAF);
                }
            }
        }
        // Enough words of one first character for a sub-index.
        for (int i = 0; i < 200; ++i) {
            std::string key = Euc("学");
            key += static_cast<char>(0xA4);
            key += static_cast<char>(0xA1 + i % 80);
            key += static_cast<char>(0xA5);
            key += static_cast<char>(0xA1 + i / 80);
            auto word = Word("学", "名", "filler\tn\n");
            word.key = key;
            common.push_back(word);
        }
        const std::string com = WriteDictionary(folder_, "jecom.dic", common, layout);
        const std::string tech =
            WriteDictionary(folder_, "computing.jtd",
                            {Word("コンピュータ", "名", "computer system\tn\n", 9),
                             Word("学校", "名", "academy\tn\n")},
                            layout);
        const std::string user =
            WriteDictionary(folder_, "mine.jud", {Word("学校", "名", "my school\tn\n", 9)}, layout);
        ASSERT_EQ(dictionaries_.open_translation_dics(fw, com, tech, user, nullptr), 0);
    }

    std::vector<Hit> Search(std::string_view text, std::uint32_t flags = kAllKinds,
                            int* count = nullptr) {
        const std::string key = Euc(text);
        const int result = lookup_.multidic_search(flags, key.c_str(), results_.data(), 1);
        if (count) *count = result;
        std::vector<Hit> hits;
        const int stored = result < 0 ? 0
                           : (flags & DictionaryLookup::kUserFirst)
                               ? (result >> 8) + (result & 0xFF)
                               : result;
        for (int i = 0; i < stored; ++i) {
            hits.push_back({Utf8(results_[i].word), results_[i].length,
                            static_cast<int>(AddressKind(results_[i].address))});
        }
        return hits;
    }

    TemporaryFolder folder_;
    std::map<std::string, std::string> settings_;
    TranslationDictionaries dictionaries_{
        DictionaryOptions{[this](std::string_view name) -> std::optional<std::string> {
            auto found = settings_.find(std::string(name));
            if (found == settings_.end()) return std::nullopt;
            return found->second;
        }}};
    DictionaryLookup lookup_{dictionaries_};
    std::array<LookupResult, kMaxLookupResults> results_;
};

TEST_F(LookupFixture, FindsEveryPrefixLongestFirstAndMergesKinds) {
    Open();
    const auto hits = Search("学校長に");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], (Hit{"学校長", 3, 1}));
    EXPECT_EQ(hits[1], (Hit{"学校", 2, 1}));
    EXPECT_EQ(hits[2], (Hit{"学", 1, 1}));
    // 学校 of the technical and user dictionaries merged into the common record.
    int merged = 0;
    for (auto address : results_[1].merged) merged += address != 0;
    EXPECT_EQ(merged, 2);
}

// A search the lookup answers from its memo of earlier ones gives what a
// fresh lookup finds: for texts that share the bytes that decide them and
// differ after them, differ inside them, end inside a longer key, part from
// an earlier text right after the words they hold, share their first few
// characters with an earlier text that fewer decided, are decided only past
// their eighth byte, or hold digits (never kept).
TEST_F(LookupFixture, RepeatedSearchesGiveWhatAFreshSearchFinds) {
    Open();
    const char* const texts[] = {"学校長に",
                                 "学校長は",
                                 "学生でした",
                                 "学生ですね",
                                 "学校には",
                                 "学校長には",
                                 "東京にて",
                                 "東京にもある",
                                 "学生が",
                                 "国際連合の",
                                 "国際連盟",
                                 "東京に",
                                 "学校に行く",
                                 "学校",
                                 "学校長",
                                 "学生です",
                                 "学生",
                                 "国際連合安全保障理事会で",
                                 "国際連合安全保障",
                                 "国際連合安全保障理事会",
                                 "について",
                                 "にもある",
                                 "に",
                                 "東京へ",
                                 "１２円です",
                                 "第３章",
                                 "キャンプ場",
                                 "龠です",
                                 "静かな",
                                 "静かだ",
                                 "コンピュータの",
                                 "コンピュータが",
                                 "コンピュータ",
                                 "コンピューターが",
                                 "コンピュの",
                                 "国際連合安全の",
                                 "国際連合安全保障理事会が"};
    // Searches of other flags or minimum lengths meet the same text in the
    // tables and must not take each other's results.
    constexpr std::uint32_t kinds[] = {kAllKinds, DictionaryLookup::kCommon};
    for (int round = 0; round < 2; ++round) {
        for (const char* text : texts) {
            for (const std::uint32_t flags : kinds) {
                for (const std::uint8_t minimum : {1, 2}) {
                    const std::string key = Euc(text);
                    std::array<LookupResult, kMaxLookupResults> kept;
                    const int count =
                        lookup_.multidic_search(flags, key.c_str(), kept.data(), minimum);
                    DictionaryLookup fresh(dictionaries_);
                    std::array<LookupResult, kMaxLookupResults> found;
                    ASSERT_EQ(count,
                              fresh.multidic_search(flags, key.c_str(), found.data(), minimum))
                        << text << " flags " << flags;
                    for (int r = 0; r < count; ++r)
                        EXPECT_TRUE(SameResult(kept[r], found[r])) << text << " result " << r;
                }
            }
        }
    }
    EXPECT_GT(lookup_.MemoHits(), 0u);
    EXPECT_LT(lookup_.MemoHits(), lookup_.Searches());
}

// Exact hits, one word a length, are ordered without the general steps
// (grouping equal words, display strings, passes by length); with the mask
// switch on and no mask the general steps run and must give the same.
TEST_F(LookupFixture, ExactHitsAreOrderedAsTheGeneralStepsOrderThem) {
    Open();
    const std::string texts[] = {Euc("学校長に"),
                                 Euc("学校です"),
                                 Euc("について"),
                                 Euc("にもある"),
                                 Euc("コンピュータの"),
                                 Euc("キャンプ場"),
                                 Euc("国際連合安全保障理事会で"),
                                 Euc("学"),
                                 Euc("学ぁ"),
                                 "\xF7\xA1\xA4\xA2" + Euc("です"),
                                 "\xAD\xA1" + Euc("です")};
    for (const int mode : {0, 3}) {
        for (const std::string& text : texts) {
            std::array<LookupResult, kMaxLookupResults> exact;
            std::array<LookupResult, kMaxLookupResults> general;
            DictionaryLookup plain(dictionaries_);
            DictionaryLookup masked(dictionaries_);
            plain.SetSokuonMode(mode);
            masked.SetSokuonMode(mode);
            masked.SetMaskSwitch(true, nullptr);
            const int count = plain.multidic_search(kAllKinds, text.c_str(), exact.data(), 1);
            ASSERT_EQ(count, masked.multidic_search(kAllKinds, text.c_str(), general.data(), 1))
                << text << " mode " << mode;
            for (int r = 0; r < count; ++r)
                EXPECT_TRUE(SameResult(exact[r], general[r])) << text << " result " << r;
        }
    }
}

// Texts that part right after what the keys share with them share a search.
TEST_F(LookupFixture, TextsThatPartAfterTheKeysShareASearch) {
    Open();
    const auto first = Search("学生です");
    EXPECT_EQ(lookup_.MemoHits(), 0u);
    // No key goes on past 学生: the text after it decides nothing.
    EXPECT_EQ(Search("学生が"), first);
    EXPECT_EQ(lookup_.MemoHits(), 1u);
    // 学校 is shared further, and searched afresh.
    EXPECT_EQ(Search("学校が").front(), (Hit{"学校", 2, 1}));
    EXPECT_EQ(lookup_.MemoHits(), 1u);
    // A text that begins as an earlier one did, further than what decided
    // that one, is decided alike.
    EXPECT_EQ(Search("学生ですか"), first);
    EXPECT_EQ(lookup_.MemoHits(), 2u);
}

// A search met again is found by its first bytes alone, however many of them
// decided it (each probe has its own slot) and whether the text ends there
// or goes on; searches of other flags are kept apart. One that a longer
// stretch than those bytes decided is found in the memo instead.
TEST_F(LookupFixture, ASearchMetAgainIsFoundByItsFirstBytes) {
    Open();
    Search("です");  // the memo's room is made with the first search kept
    const std::pair<const char*, bool> texts[] = {{"学", true},
                                                  {"学生", true},
                                                  {"学生です", true},
                                                  {"学校長に", true},
                                                  {"について", true},
                                                  {"キャンプ場", true},
                                                  {"コンピュータの", true},
                                                  {"コンピュータ", true},
                                                  {"国際連合安全の", true},
                                                  {"国際連合安全保障理事会が", false}};
    for (const std::uint32_t flags : {kAllKinds, DictionaryLookup::kCommon}) {
        for (const auto& [text, byFront] : texts) {
            const auto first = Search(text, flags);
            const std::uint64_t front = lookup_.FrontHits();
            const std::uint64_t memo = lookup_.MemoHits();
            EXPECT_EQ(Search(text, flags), first) << text;
            EXPECT_EQ(lookup_.FrontHits(), front + (byFront ? 1 : 0)) << text << " flags " << flags;
            EXPECT_EQ(lookup_.MemoHits(), memo + 1) << text << " flags " << flags;
        }
    }
}

// What was kept over dictionaries that are closed is never given for the
// ones opened after them, nor is a search kept then lost with them.
TEST_F(LookupFixture, ReopenedDictionariesAreSearchedAfresh) {
    Open();
    const auto first = Search("学生です");
    EXPECT_EQ(Search("学生です"), first);
    EXPECT_EQ(lookup_.MemoHits(), 1u);
    dictionaries_.close_translation_dics();
    Open();
    EXPECT_EQ(Search("学生です"), first);
    EXPECT_EQ(lookup_.MemoHits(), 1u);
    EXPECT_EQ(Search("学生です"), first);
    EXPECT_EQ(lookup_.MemoHits(), 2u);
}

TEST_F(LookupFixture, ScrambledAndPlainFilesGiveTheSameHits) {
    TranslationDictionaryLayout plain;
    plain.scrambled = false;
    Open(plain);
    const auto plainHits = Search("学生です");
    dictionaries_.close_translation_dics();
    Open();
    EXPECT_EQ(Search("学生です"), plainHits);
    EXPECT_EQ(plainHits.front(), (Hit{"学生", 2, 1}));
}

TEST_F(LookupFixture, TableOfLookups) {
    Open();
    struct Case {
        const char* text;
        std::set<Hit> expected;
    };
    const Case cases[] = {
        {"食べる", {{"食べ", 2, 1}}},
        {"東京へ", {{"東京", 2, 1}}},
        {"について", {{"について", 4, 0}, {"に", 1, 0}}},
        {"龠です", {{"龠", 1, 1}}},
        {"国際連合安全保障理事会で", {{"国際連合安全保障理事会", 11, 1}, {"国際", 2, 1}}},
        {"国際連合安全保障", {{"国際", 2, 1}}},
        {"ABC", {}},
        {"日本", {}},
    };
    for (const auto& c : cases) {
        const auto hits = Search(c.text);
        EXPECT_EQ(std::set<Hit>(hits.begin(), hits.end()), c.expected) << c.text;
    }
}

TEST_F(LookupFixture, HighCodesAndRowThirteen) {
    Open();
    // Keys from JIS 0x767E up sort behind a pseudo-character the results omit.
    const std::string high = "\xF7\xA1\xA4\xA2";
    const int count =
        lookup_.multidic_search(kAllKinds, (high + Euc("です")).c_str(), results_.data(), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(results_[0].word), high);
    EXPECT_EQ(results_[0].length, 2);
    // Row 13 (circled numbers) comes back as row 13.
    const std::string circled = "\xAD\xA1";
    ASSERT_EQ(lookup_.multidic_search(kAllKinds, circled.c_str(), results_.data(), 1), 1);
    EXPECT_EQ(std::string(results_[0].word), circled);
}

TEST_F(LookupFixture, DigitPlaceholderStandsForANumber) {
    Open();
    lookup_.SetMaskSwitch(true);
    auto hits = Search("１，２３４円です");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].length, 6);
    EXPECT_STREQ(results_[0].digitGroups, Euc("１，２３４").c_str());
    hits = Search("第１２章");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].length, 4);
    EXPECT_STREQ(results_[0].digitGroups, Euc("１２").c_str());
    // With the switch off only a leading number meets the placeholder.
    lookup_.SetMaskSwitch(false);
    EXPECT_TRUE(Search("第１２章").empty());
    EXPECT_FALSE(Search("１２円").empty());
}

TEST_F(LookupFixture, LooseKanaMatchingFollowsSokuonMode) {
    Open();
    EXPECT_TRUE(Search("キヤンプ").empty());
    lookup_.SetSokuonMode(1);
    auto hits = Search("キヤンプ");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].length, 4);
    lookup_.SetSokuonMode(3);
    hits = Search("コンピューター");
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].word, "コンピュータ");
}

TEST_F(LookupFixture, MaskDictionaryHidesWordsWithTheirLabel) {
    Open();
    struct Mask : MaskDictionary {
        bool Holds(std::string_view word, std::string_view attribute,
                   const std::string_view* label) const override {
            return Utf8(word) == "学生" && Utf8(attribute) == "名" && (!label || *label == "n");
        }
    } mask;
    lookup_.SetMaskSwitch(true, &mask);
    for (const auto& hit : Search("学生です")) EXPECT_NE(hit.word, "学生");
    lookup_.SetMaskSwitch(false, &mask);
    EXPECT_EQ(Search("学生です").front().word, "学生");
}

TEST_F(LookupFixture, UserFirstCountsUserRecordsInTheHighByte) {
    Open();
    int count = 0;
    Search("学校", kAllKinds | DictionaryLookup::kUserFirst, &count);
    EXPECT_EQ(count >> 8, 1);
    EXPECT_GE(count & 0xFF, 1);
}

TEST_F(LookupFixture, UserFirstMainEntryLeavesItsLabelOut) {
    Open();
    Search("学校", kAllKinds | DictionaryLookup::kUserFirst);
    ASSERT_EQ(AddressKind(results_[0].address), kUserDictionary);
    const std::pair<bool, const char*> cases[] = {
        {false, "(frd (fr u)(or u)(mn u))"},
        {true, "(frd (fr )(or )(mn ))"},
    };
    for (const auto& [userFirst, origin] : cases) {
        std::string buffer;
        TranslationRecord record;
        ASSERT_GE(trbuf_merge_entries(dictionaries_, results_[0].address, results_[0].merged,
                                      0x40 | kRequestConditions, record, buffer, userFirst),
                  0);
        EXPECT_EQ(record.condition, origin) << userFirst;
        EXPECT_EQ(record.category6, "my school\tn\n");
    }
}

TEST_F(LookupFixture, RefusesWhileClosed) {
    const std::string key = Euc("学校");
    EXPECT_EQ(lookup_.multidic_search(kAllKinds, key.c_str(), results_.data(), 1), -1);
}

TEST_F(LookupFixture, MergedEntryTakesTranslationsInLevelOrder) {
    Open();
    Search("学校");
    std::string buffer;
    TranslationRecord record;
    const int served = trbuf_merge_entries(dictionaries_, results_[0].address, results_[0].merged,
                                           0x40 | kRequestLabel | kRequestLevel, record, buffer);
    ASSERT_GE(served, 0);
    // The user entry of level 9 goes in front of the common one of level 0.
    EXPECT_EQ(record.category6, "my school\tn\n");
    EXPECT_EQ(record.label, "n");
    EXPECT_EQ(record.level, 9);
}

TEST_F(LookupFixture, EntryReadsTheTargetWords) {
    Open();
    Search("東京");
    const auto entry = ReadDictionaryEntry(dictionaries_, results_[0].address);
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->fields[6]);
    EXPECT_EQ(entry->fields[6]->substr(2), "Tokyo\tnam\n");
    EXPECT_EQ(entry->dictionaryLabel, "c");
}

}  // namespace
}  // namespace je
