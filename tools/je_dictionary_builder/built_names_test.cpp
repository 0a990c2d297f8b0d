// The names dictionary as built from ENAMDICT and mecab-ipadic, seen through
// the morphological analysis: a name's usual spelling is its first
// translation, in plain English letters.
#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/morph_analyzer.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

TEST(BuiltNames, UsualSpellingOfEachName) {
    const std::string folder = std::string(ZT_BINARY_DIR) + "/share/ztpro/je/";
    BunsetsuTables tables;
    ASSERT_EQ(tables.load_bunsetsu_dic(folder), 0);
    DictionaryOptions options;
    options.setting = [](std::string_view name) -> std::optional<std::string> {
        if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
        return std::nullopt;
    };
    TranslationDictionaries dictionaries(options);
    ASSERT_EQ(dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                 std::nullopt, std::nullopt, nullptr),
              0);
    std::ostringstream messages;
    MorphAnalyzer analyzer(tables, dictionaries, true, messages);

    // The first translation of the lattice word of that surface and category.
    auto translation = [&](std::string_view sentence, std::string_view surface,
                           std::string_view category) -> std::string {
        EXPECT_TRUE(analyzer.SetSentence(Euc(sentence)));
        EXPECT_EQ(analyzer.morph_analyze(0, 0x1F7F), 0);
        const auto& lattice = analyzer.Lattice();
        for (int w = 1; w < lattice.count(); ++w) {
            if (lattice[w].Live() && Utf8(lattice[w].surface) == surface &&
                Utf8(lattice[w].category) == category)
                return std::string(lattice[w].tw_text.substr(0, lattice[w].tw_text.find('\t')));
        }
        return "none";
    };
    struct Case {
        const char* sentence;
        const char* surface;
        const char* category;
        const char* translation;
    };
    // 山田 is a surname and a place read seven ways, 中島 four; 太郎 is
    // written Tarō.
    const Case cases[] = {
        {"山田太郎さん", "山田", "姓固", "Yamada"},
        {"山田太郎さん", "太郎", "名固", "Taro"},
        {"中島太郎さん", "中島", "姓固", "Nakajima"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translation(c.sentence, c.surface, c.category), c.translation) << c.surface;
    }
}

}  // namespace
}  // namespace je
