// Goldens that need a dictionary of their own: adjectives whose translations
// are verbs (舌のある, 雇える), which no reading of the default dictionary has,
// put before it.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "platform/win32/unique_fd.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/translate/golden_translation.h"

namespace ej::goldens {
namespace {

// The translation is the verb's stem in the internal code.
void AddAdjective(const Dictionary_EX& words, const std::string& headword, const std::string& stem,
                  std::string_view verbClass) {
    const FinePOS_EX reading = GetOrAddEntry(words, headword).AddFinePOS();
    reading.rep().SetPOSCode(reading.key(), static_cast<std::uint16_t>(RequiredCategory("ADJ")));
    reading.rep().SetFeatureStrings(reading.key(), {"00000000000_____________", "", ""});
    const Paraphrase_EX translation = reading.AddParaphrase();
    translation.rep().SetParaphraseText(translation.key(), stem);
    translation.rep().SetJapaneseConjugationClass(translation.key(), FindJapaneseSymbol(verbClass));
}

// Such an adjective is written as its verb: the dictionary form before a
// noun, the verb as the predicate in place of "be".
TEST(VerbAdjectiveGolden, AdjectivesTranslatedAsVerbsConjugateAsTheVerb) {
    Dictionary_EX words;
    words.CreateTemporary();
    words.rep()->SetNumber(100);
    AddAdjective(words, "tonguey", TreeTextFromUtf8("舌") + "noar", "VCr");
    AddAdjective(words, "hireable", TreeTextFromUtf8("雇") + "e", "VV");
    win32::UniqueFd fd(::open(DefaultDictionaryPathInBuild().c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    LexicalChartDriver driver(std::vector<Dictionary_EX>{
        words, CreateCompiled50(std::move(fd), DefaultDictionaryPathInBuild().string())});
    const std::filesystem::path data = DefaultDictionaryPathInBuild().parent_path();
    const GrammarTables grammar = GrammarTables::Load(data / "english.zgr");
    const TransferTables transfer = TransferTables::Load(data / "Zentrovia E to J Transfer.ztr");

    TransferOptions plain;
    plain.politeness = kPolitenessDa;
    const struct {
        TransferOptions options;
        const char* english;
        const char* japanese;
    } cases[] = {
        {{}, "A tonguey shoe.", "舌のある靴。"},
        {{}, "The shoe is tonguey.", "靴は舌のあります。"},
        {{}, "A hireable user.", "雇えるユーザー。"},
        {{}, "The user is hireable.", "ユーザーは雇えます。"},
        {{}, "The user was hireable.", "ユーザーは雇えました。"},
        {{}, "The shoe was tonguey.", "靴は舌のありました。"},
        {{}, "The user is not hireable.", "ユーザーは雇えません。"},
        {{}, "Is the user hireable?", "ユーザーは雇えますか？"},
        {{}, "A user that is hireable.", "雇えるユーザー。"},
        {plain, "The shoe is tonguey.", "靴は舌のある。"},
        {plain, "The user is hireable.", "ユーザーは雇える。"},
        {plain, "The user was hireable.", "ユーザーは雇えた。"},
    };
    for (const auto& c : cases) {
        const LineTranslation got =
            TranslateLine(driver, c.english, grammar, transfer, c.options, TheyTranslation());
        EXPECT_EQ(got.japanese, c.japanese) << c.english;
        EXPECT_TRUE(got.misaligned.empty()) << c.english << ": " << got.misaligned.front();
    }
}

}  // namespace
}  // namespace ej::goldens
