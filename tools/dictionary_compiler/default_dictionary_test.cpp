#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/dictionary_compiler/japanese_code.h"

namespace {

const std::filesystem::path kDefaultDictionary = DefaultDictionaryPathInBuild();

struct CommonWord {
    const char* word;
    const char* category;
    const char* japaneseClass;
    const char* firstTranslation;
};

int GrammarSymbol(std::string_view name) {
    for (int i = 0; i < ej::GrammarSymbolCount(); ++i) {
        if (ej::GrammarSymbolName(i) == name) return i;
    }
    return -1;
}

// The reading of a headword in a category, or nothing.
std::optional<ej::CompiledFinePOSRecord> Reading(ej::CompiledDictionaryFile& file,
                                                 std::string_view word, std::string_view category) {
    for (std::uint32_t entryOffset : file.Lookup(word)) {
        if (file.Headword(entryOffset) != word) continue;
        const ej::CompiledEntryRecord entry = file.Entry(entryOffset);
        for (std::uint32_t i = 0; i < entry.finePOSCount; ++i) {
            const ej::CompiledFinePOSRecord finePOS = file.FinePOS(file.FinePOSAt(entry, i));
            if (finePOS.Category() == GrammarSymbol(category)) return finePOS;
        }
    }
    return std::nullopt;
}

// The word's reading in the category is there, its first translation in this class.
void ExpectFirstTranslation(ej::CompiledDictionaryFile& file, const CommonWord& common) {
    SCOPED_TRACE(common.word);
    const ej::SortedEntryRange entries = file.Lookup(common.word);
    ASSERT_EQ(entries.size(), 1u);
    const ej::CompiledEntryRecord entry = file.Entry(entries.at(0));
    bool found = false;
    for (std::uint32_t i = 0; i < entry.finePOSCount && !found; ++i) {
        const ej::CompiledFinePOSRecord finePOS = file.FinePOS(file.FinePOSAt(entry, i));
        if (finePOS.Category() != GrammarSymbol(common.category)) continue;
        found = true;
        const ej::CompiledFinePOSRecord resolved = file.Resolved(finePOS.offset);
        ASSERT_GT(resolved.ParaphraseCount(), 0u);
        const ej::CompiledParaphraseRecord first = file.Paraphrase(file.ParaphraseAt(resolved, 0));
        EXPECT_EQ(first.Value9(), ej::FindJapaneseSymbol(common.japaneseClass));
        EXPECT_EQ(file.ParaphraseText(first),
                  DictionaryFormToCode(common.firstTranslation, common.japaneseClass));
    }
    EXPECT_TRUE(found);
}

TEST(DefaultDictionary, CommonWordsHaveTheirReadings) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    EXPECT_EQ(file.Number(), 1);
    const CommonWord words[] = {
        {"school", "N", "N", "学校"},
        {"book", "N", "N", "本"},
        {"Dog", "N", "N", "犬"},
        {"water", "N", "N", "水"},
        {"children", "N", "N", "子"},
        {"go", "VI01", "VCik", "行く"},
        {"went", "VI01", "VCik", "行く"},
        {"eat", "VT01", "VV", "食べる"},
        {"ate", "VT01", "VV", "食べる"},
        {"write", "VT01", "VCm", "書き込む"},
        {"wrote", "VT01", "VCm", "書き込む"},
        {"buy", "VT01", "VCw", "買う"},
        {"bought", "VT01", "VCw", "買う"},
        {"see", "VT01", "VV", "見る"},
        {"run", "VI01", "Vsu", "実行する"},
        {"beautiful", "ADJ", "ADJ", "美しい"},
        {"big", "ADJ", "ADJ", "大きい"},
        {"small", "ADJ", "ADJ", "小さい"},
        {"look for", "VT01", "VCs", "捜す"},
        {"pick up", "VT01", "VV", "取り上げる"},
        // Function words and the words of program messages.
        {"we", "PRN", "PRN", "私たち"},
        {"others", "PRN2", "PRN", "その他"},
        {"else", "ADV", "ADV", "他に"},
        {"she", "PRN", "PRN", "彼女"},
        {"to", "PREP", "PostP", "に"},
        {"at", "PREP", "PostP", "で"},
        {"and", "CC", "CONJ", "と"},
        {"not", "Not", "ADVneg", "ない"},
        {"can", "AUXCAN", "AuxCan", "できる"},
        {"which", "WHQ", "PRN", "どれ"},
        {"seven", "NUMBER", "NUM", "七"},
        {"file", "N", "N", "ファイル"},
        {"open", "VT01", "VCk", "開く"},
        {"save", "VT01", "Vsu", "保存する"},
        // Regular forms share their base's translations.
        {"selected", "VT01", "Vsu", "選択する"},
        {"Specifies", "VT01", "Vsu", "指定する"},
        {"files", "N", "N", "ファイル"},
        // The passive reads the intransitive reading: it takes the suru verb
        // program texts use ("was converted": 変換された).
        {"converted", "VI01", "Vsu", "変換する"},
        {"changed", "VI01", "Vsu", "変更する"},
        {"used", "VI01", "Vsu", "使用する"},
        // A noun's suru verb where the pairs use the verb's forms with it.
        {"registered", "VT01", "Vsu", "登録する"},
        // An adjective whose own translations the pairs never use takes its noun's.
        {"quick", "ADJ", "NAno", "クイック"},
        {"base", "ADJ", "NAno", "ベース"},
        {"used", "ADJ", "NAzero", "使用された"},  // its verb's passive, not 中古
        {"beautifully", "ADV", "ADV", "美しく"},
        // Multiword expressions are one entry.
        {"in order to", "In_Order", "PostP", "ために"},
        {"look up", "VT03", "VV", "調べる"},
        // Months in half-width figures, as dates write them.
        {"June", "N", "N", "6月"},
        // Neutral words read in their sense, not as the slur or the term of
        // contempt the lexicon lists first.
        {"coon", "N", "N", "アライグマ"},
        {"enthusiast", "N", "N", "愛好家"},
        {"homosexual", "N", "N", "同性愛者"},
        {"homogenization", "N", "N", "均質化"},
    };
    for (const CommonWord& common : words) ExpectFirstTranslation(file, common);
    EXPECT_TRUE(file.IsGrammaticalFormWord("Went"));
    EXPECT_FALSE(file.IsGrammaticalFormWord("go"));
}

// A second spelling of the -s plural in the exception list (gasses) leaves the
// regular one in use; a plural of another shape (mice, crises) replaces it,
// unless WordNet's glosses use the regular one too (brothers, formulas).
TEST(DefaultDictionary, RegularPluralsBesideListedOnes) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    const struct {
        const char* word;
        bool hasNounReading;
    } cases[] = {
        {"gases", true},  {"gasses", true},    {"buses", true},    {"busses", true},
        {"taxis", true},  {"mice", true},      {"mouses", false},  {"childs", false},
        {"crises", true}, {"crisises", false}, {"brothers", true}, {"formulas", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Reading(file, c.word, "N").has_value(), c.hasNounReading);
    }
}

// WordNet's exception lists give number and bother as their own bases: they are
// no comparatives of numb and both, while bigger is one of big.
TEST(DefaultDictionary, FormsListedAsTheirOwnBasesAreNoRegularForms) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    const struct {
        const char* word;
        const char* category;
        bool hasReading;
    } cases[] = {
        {"number", "ADJ", false}, {"number", "N", true},   {"bother", "ADJ", false},
        {"bother", "VT01", true}, {"bigger", "ADJ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.category);
        EXPECT_EQ(Reading(file, c.word, c.category).has_value(), c.hasReading);
    }
}

TEST(DefaultDictionary, WordsNoExactGlossNamesHaveReadings) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    const CommonWord words[] = {
        {"oblivious", "ADJ", "NAna", "忘れがち"},   // "oblivious of"
        {"fearful", "ADJ", "NAno", "びくびく"},     // "being fearful"
        {"rebooted", "VT01", "Vsu", "再起動する"},  // a suru noun, then its past
        {"resulted", "VI01", "VCr", "成る"},        // "to result in": the noun keeps "result"
        {"experimented", "VI01", "Vsu", "実験する"},
        {"biographical", "ADJ", "NAno", "伝記"},  // the noun it pertains to
        {"grandparents", "N", "N", "祖父母"},     // a plural gloss, then the plural
        {"math", "N", "N", "数学"},               // WordNet synonyms
        {"efficacious", "ADJ", "NAna", "効果的"},
        // From the word an affix is put to.
        {"unwariness", "N", "N", "だまされやすさ"},  // unwary
        {"nonmember", "N", "N", "非メンバー"},       // member: メンバー
        {"uncommercial", "ADJ", "NAna", "非営利的"},
        {"printable", "ADJ", "NAna", "印刷可能"},
        {"unmodifiable", "ADJ", "NAna", "変更不可能"},
        {"lossless", "ADJ", "ADJ", "損失のない"},
        {"thriftless", "ADJ", "NAna", "不経済"},               // a word EDICT has: thrift 経済
        {"stoneless", "ADJ", "ADJ", "核のない"},               // not 非核: no prefix on one kanji
        {"forethoughtful", "ADJ", "ADJ", "遠慮深い"},          // forethought 遠慮
        {"unassigned", "ADJ", "ADJ", "割り当てられていない"},  // not assigned
        {"unsent", "ADJ", "ADJ", "送信されていない"},          // sent: send
        // From the noun WordNet derives from a verb, where EDICT's translation takes suru.
        {"encrypt", "VT01", "Vsu", "暗号化する"},  // encryption
        {"hospitalized", "VT01", "Vsu", "入院する"},
        {"paved", "VT01", "Vsu", "舗装する"},  // pave is a noun: its forms only
    };
    for (const CommonWord& common : words) ExpectFirstTranslation(file, common);
    // A second part of speech less used than the word's own stays out, so "Title",
    // "Default" and "cat" keep their parses.
    for (const auto& [word, category] : {std::pair{"cat", "VT01"},
                                         {"cat", "VI01"},
                                         {"wait", "N"},
                                         {"title", "VT01"},
                                         {"default", "VI01"},
                                         {"default", "VT01"},
                                         {"result", "VI01"}}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(Reading(file, word, category));
    }
}

TEST(DefaultDictionary, ClassHeadwordsAndArticlesHaveReadings) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    const std::pair<const char*, const char*> readings[] = {
        {"zxjCR", "CRPERIOD"},
        {"zxjDOTDOT", "THREEDOTS"},
        {"zxjQMARKorPRD", "PRD"},
        {"zxqHYPHEN", "HYPHEN"},
        {"zxjOPENQ", "OPENQ"},
        {"zxjCOLON_NOSPACE", "COLON"},
        {"the", "ART"},
        {"an", "ART"},
        {",", "CMA"},
    };
    for (const auto& [word, category] : readings) {
        SCOPED_TRACE(word);
        const std::optional<ej::CompiledFinePOSRecord> reading = Reading(file, word, category);
        ASSERT_TRUE(reading);
        // Every reading has a translation, if only one that writes nothing.
        EXPECT_GT(reading->ParaphraseCount(), 0u);
    }
    // Classes that keep the English as written carry the bare marker: braced
    // as a foreign word it would be written into the Japanese.
    for (const auto& [word, category] : {std::pair{"zxjDASH", "DASH"}, {"-", "HYPHEN"}}) {
        SCOPED_TRACE(word);
        const std::optional<ej::CompiledFinePOSRecord> reading = Reading(file, word, category);
        ASSERT_TRUE(reading);
        ASSERT_GT(reading->ParaphraseCount(), 0u);
        const ej::CompiledFinePOSRecord resolved = file.Resolved(reading->offset);
        EXPECT_EQ(file.ParaphraseText(file.Paraphrase(file.ParaphraseAt(resolved, 0))),
                  "zxqUSE_SURFACE_FORM");
    }
}

TEST(DefaultDictionary, AttributeStringsGiveFormNumberAndParticle) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    struct Expected {
        const char* word;
        const char* category;
        std::size_t index;
        const char* attributes;
    };
    const Expected table[] = {
        {"open", "VT01", 0, "P1I0__000000000_________"},
        {"opens", "VT01", 0, "S1____000000000_________"},
        {"selected", "VT01", 0, "C2_D11000000000_________"},
        {"worked", "VI01", 0, "C2_D__000000000_________"},
        {"opening", "VT01", 0, "0_G__1000000000_________"},
        // The complements a verb takes: a that-clause and a to-infinitive
        // (decide), an object with a to-infinitive (ask), a gerund (stop), an
        // object with a bare infinitive (let).
        {"decided", "VT01", 0, "C2_D11000011000_________"},
        {"ask", "VT01", 0, "P1I0__000011010_________"},
        {"stop", "VT01", 0, "P1I0__000001100_________"},
        {"let", "VT01", 0, "P1I0__000000011_________"},
        {"that", "CONJ", 0, "1"},  // begins a that-clause
        {"dogs", "N", 0, "PPPC1100120C00_"},
        {"dog", "N", 0, "SSSC1101110C00_"},     // count noun
        {"bacon", "N", 0, "SSSC1101110U00_"},   // mass noun
        {"memory", "N", 0, "SSSC1101110M00_"},  // both
        {"time", "N", 0, "SSSC1101110M00_"},    // both, by 4.0.dict's own lists
        {"an", "ART", 0, "_SC"},                // takes a count noun
        {"much", "Much", 0, "_SU"},             // takes a mass noun
        {"look up", "VT03", 1, "up"},
        {"between", "PREP", 0, "between"},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(std::string(expected.word) + " " + expected.category);
        const std::optional<ej::CompiledFinePOSRecord> reading =
            Reading(file, expected.word, expected.category);
        ASSERT_TRUE(reading);
        EXPECT_EQ(file.Attributes(*reading, false)[expected.index], expected.attributes);
    }
}

// A user's entry of the same word and form scores alike, so that neither dictionary wins by
// its scale alone; function words, which user categories do not score, keep 0.
TEST(DefaultDictionary, ReadingsScoreAsTheUserCategoryOfTheirForm) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    struct Expected {
        const char* word;
        const char* category;
        const char* userCategory;  // none: 0
    };
    const Expected table[] = {
        {"cat", "N", "UD_N"},
        {"dogs", "N", "UD_PL_N"},
        {"open", "VT01", "UD_TRANS"},
        {"opens", "VT01", "TRANS_3RD"},
        {"selected", "VT01", "UD_TRANS_PPL"},
        {"opening", "VT01", "UD_TRANS_GERUND"},
        {"run", "VI01", "UD_INTR"},
        {"runs", "VI01", "UD_INTR_3RD"},
        {"worked", "VI01", "UD_INTR_PPL"},
        {"stopped", "VT01", "UD_TRANS_PPL"},  // listed, but only a spelling of -ed
        {"took", "VT01", "TRANS_PAST"},
        {"went", "VI01", "INTR_PAST"},
        {"fled", "VI01", "INTR_PAST"},
        {"heard", "VT01", "TRANS_PAST"},  // not hear + d
        // The regular form stays beside an irregular one (addrest, sped).
        {"addressed", "VT01", "UD_TRANS_PPL"},
        {"speeded", "VT01", "UD_TRANS_PPL"},
        {"big", "ADJ", "UD_ADJ"},
        {"quickly", "ADV", "UD_ADV"},
        {"to", "PREP", nullptr},
        {"and", "CC", nullptr},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(std::string(expected.word) + " " + expected.category);
        const std::optional<ej::CompiledFinePOSRecord> reading =
            Reading(file, expected.word, expected.category);
        ASSERT_TRUE(reading);
        std::int16_t userScore = 0;
        if (expected.userCategory) {
            ASSERT_TRUE(ej::LookupCategoryRow(expected.userCategory, nullptr, nullptr, nullptr,
                                              &userScore));
        }
        EXPECT_EQ(static_cast<std::int16_t>(reading->Score()), userScore);
    }
}

TEST(DefaultDictionary, VerbsHaveCaseFramesAndNounsSemanticClasses) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    struct Expected {
        const char* word;
        const char* category;
        std::uint8_t kind;
        std::array<const char*, 3> features;  // first code of slots 1 to 3
        std::array<const char*, 3> postpositions;
    };
    const Expected table[] = {
        {"open", "VT01", 4, {"all", "all", nullptr}, {"ga", "wo", ""}},
        {"give", "VT01", 4, {"all", "all", "all"}, {"ga", "ni", "wo"}},
        {"go", "VI01", 4, {"all", nullptr, nullptr}, {"ga", "", ""}},
        {"teacher", "N", 3, {"human", nullptr, nullptr}, {"", "", ""}},
        {"dog", "N", 3, {"animal", nullptr, nullptr}, {"", "", ""}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(std::string(expected.word) + " " + expected.category);
        const std::optional<ej::CompiledFinePOSRecord> reading =
            Reading(file, expected.word, expected.category);
        ASSERT_TRUE(reading);
        const ej::CompiledParaphraseRecord first =
            file.Paraphrase(file.ParaphraseAt(file.Resolved(reading->offset), 0));
        ASSERT_TRUE(first.HasSemanticSlots());
        const ej::CompiledSemanticSlots slots = file.SemanticSlots(first);
        EXPECT_EQ(slots[0].kind, expected.kind);
        for (std::size_t i = 0; i < 3; ++i) {
            const int code =
                expected.features[i] ? ej::FindSemanticFeature(expected.features[i]) : 0;
            EXPECT_EQ(slots[i].codes[0], code) << "slot " << i + 1;
            EXPECT_EQ(slots[i].firstName, expected.postpositions[i]) << "slot " << i + 1;
        }
    }
}

// The multiword headwords that hold a mark are in the list of that mark, with
// its position; no item's position misses its list's mark or closes the text.
TEST(DefaultDictionary, IdiomListsHoldMultiwordHeadwordsAtTheirMarks) {
    ej::CompiledDictionaryFile file(kDefaultDictionary, ej::CompiledDictVersion::V50);
    ASSERT_TRUE(file.HasIdiomTable());
    struct Expected {
        std::size_t list;
        const char* text;
        std::uint32_t position;
    };
    const Expected table[] = {
        {0, "U.S. government", 1}, {0, "U.S. government", 3},   {3, "X-ray diffraction", 1},
        {5, "no man's land", 6},   {5, "lose one's temper", 8}, {0, "St. Elmo's fire", 2},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.text);
        const ej::IdiomList items = file.Idioms(expected.list);
        const std::pair<std::string, std::uint32_t> item{expected.text, expected.position};
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end());
    }
    const std::string marks = ".?!-\"')]";
    for (std::size_t list = 0; list < marks.size(); ++list) {
        for (const auto& [text, position] : file.Idioms(list)) {
            SCOPED_TRACE(text);
            ASSERT_LT(position + 1, text.size());
            EXPECT_EQ(text[position], marks[list]);
            EXPECT_NE(text.find(' '), std::string::npos);
        }
    }
}

}  // namespace
