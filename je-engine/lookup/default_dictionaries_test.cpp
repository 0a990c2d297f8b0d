// The dictionaries built from EDICT and ENAMDICT at build time open through
// the engine's checks and answer for common words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

// Opens the built dictionaries for each test. The options callback captures `this` and reads
// settings_ when it is asked for a name, so the settings have to be filled in before
// open_translation_dics. settings_ is declared first so that it exists before dictionaries_ and
// outlives it.
class DefaultDictionaries : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
        settings_["DICT_COMM_OPTIONAL"] = "jecom2/jecom3/jecom4/jecom5/jename";
        settings_["DICT_TECH_OPTIONAL"] = "medicine/law";
        ASSERT_EQ(
            dictionaries_.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                folder + "computing.jtd", std::nullopt, nullptr),
            0);
    }

    std::map<std::string, std::string> settings_;
    TranslationDictionaries dictionaries_{
        DictionaryOptions{[this](std::string_view name) -> std::optional<std::string> {
            auto found = settings_.find(std::string(name));
            // A name without a setting gives no value, which differs from an empty one.
            if (found == settings_.end()) return std::nullopt;
            return found->second;
        }}};
};

// Looks up each text from its start, picks the hit with the expected word and part of speech, and
// reads its translation through the merge. The texts run on after the word, so a hit is a prefix:
// "学校へ行く" gives "学校", and "食べる" gives the stem "食べ".
TEST_F(DefaultDictionaries, CommonWords) {
    struct Case {
        const char* text;
        const char* word;       // the longest hit
        const char* attribute;  // its source part of speech
        const char* translation;
        int kind;
    };
    const Case cases[] = {
        {"食べる", "食べ", "下一", "to eat", kCommonDictionary},
        {"学校へ行く", "学校", "名", "school", kCommonDictionary},
        {"東京に住む", "東京", "名", "Tokyo", kCommonDictionary},
        {"コンピュータを使う", "コンピュータ", "名", "computer", kCommonDictionary},
        {"について話す", "について", "機能", "concerning", kFunctionWordDictionary},
    };
    DictionaryLookup lookup(dictionaries_);
    std::array<LookupResult, kMaxLookupResults> results;
    constexpr std::uint32_t kAll =
        DictionaryLookup::kFunctionWords | DictionaryLookup::kCommon | DictionaryLookup::kTechnical;
    for (const auto& c : cases) {
        const std::string key = Euc(c.text);
        const int count = lookup.multidic_search(kAll | 0xE0000000u | 0x00C00000u, key.c_str(),
                                                 results.data(), 1);
        ASSERT_GT(count, 0) << c.text;
        int found = -1;
        // A word can have hits with different parts of speech, so the index is not fixed; the loop
        // ends at the first hit that fits both.
        for (int i = 0; i < count && found < 0; ++i) {
            if (Utf8(results[i].word) == c.word && Utf8(results[i].attribute) == c.attribute)
                found = i;
        }
        ASSERT_GE(found, 0) << c.text;
        EXPECT_EQ(static_cast<int>(AddressKind(results[found].address)), c.kind) << c.text;
        std::string buffer;
        TranslationRecord record;
        // 0x40 asks for the target words, which the merge puts into category6. A negative return
        // means that an entry could not be read.
        ASSERT_GE(trbuf_merge_entries(dictionaries_, results[found].address, results[found].merged,
                                      0x40, record, buffer),
                  0);
        // A substring is enough, since the field can hold more than this one translation.
        EXPECT_NE(record.category6.find(c.translation), std::string::npos)
            << c.text << ": " << record.category6;
    }
}

// The word is expected in a common and a technical dictionary: the hit has one address of its own
// and lists further entries in `merged`, where 0 marks an unused place.
TEST_F(DefaultDictionaries, TechnicalWordsMergeIntoTheCommonRecord) {
    DictionaryLookup lookup(dictionaries_);
    std::array<LookupResult, kMaxLookupResults> results;
    const std::string key = Euc("コンパイラ");
    const int count = lookup.multidic_search(
        DictionaryLookup::kCommon | DictionaryLookup::kTechnical | 0xFFFF0000u, key.c_str(),
        results.data(), 1);
    ASSERT_GT(count, 0);
    EXPECT_EQ(Utf8(results[0].word), "コンパイラ");
    EXPECT_NE(results[0].merged[0], 0u);
}

}  // namespace
}  // namespace je
