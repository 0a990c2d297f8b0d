#include <gtest/gtest.h>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/pos_tables.h"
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
    for (int i = 0; i < GrammarSymbolCount(); ++i) {
        if (GrammarSymbolName(i) == name) return i;
    }
    return -1;
}

TEST(DefaultDictionary, CommonWordsHaveTheirReadings) {
    CompiledDictionaryFile file(kDefaultDictionary, CompiledDictVersion::V50);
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
        {"write", "VT01", "VCk", "書く"},
        {"wrote", "VT01", "VCk", "書く"},
        {"buy", "VT01", "VCw", "買う"},
        {"bought", "VT01", "VCw", "買う"},
        {"see", "VT01", "VV", "見る"},
        {"run", "VI01", "VCr", "走る"},
        {"beautiful", "ADJ", "ADJ", "美しい"},
        {"big", "ADJ", "ADJ", "大きい"},
        {"small", "ADJ", "ADJ", "小さい"},
        {"look for", "VT01", "VCs", "捜す"},
        {"pick up", "VT01", "VV", "取り上げる"},
    };
    for (const CommonWord& common : words) {
        SCOPED_TRACE(common.word);
        const std::vector<std::uint32_t> entries = file.Lookup(common.word);
        ASSERT_EQ(entries.size(), 1u);
        const CompiledEntryRecord entry = file.Entry(entries[0]);
        bool found = false;
        for (std::uint32_t i = 0; i < entry.finePOSCount && !found; ++i) {
            const CompiledFinePOSRecord finePOS = file.FinePOS(file.FinePOSAt(entry, i));
            if (finePOS.Category() != GrammarSymbol(common.category)) continue;
            found = true;
            const CompiledFinePOSRecord resolved = file.Resolved(finePOS.offset);
            ASSERT_GT(resolved.ParaphraseCount(), 0u);
            const CompiledParaphraseRecord first = file.Paraphrase(file.ParaphraseAt(resolved, 0));
            EXPECT_EQ(first.Value9(), FindJapaneseSymbol(common.japaneseClass));
            EXPECT_EQ(file.ParaphraseText(first),
                      DictionaryFormToCode(common.firstTranslation, common.japaneseClass));
        }
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(file.IsGrammaticalFormWord("Went"));
    EXPECT_FALSE(file.IsGrammaticalFormWord("go"));
}

}  // namespace
