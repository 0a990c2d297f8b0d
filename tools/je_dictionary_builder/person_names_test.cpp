/*
 * Writes small CSV files in EUC-JP into a temporary folder and checks which of their rows
 * ReadIpadicPersonNames keeps, and with which reading.
 */
#include "tools/je_dictionary_builder/person_names.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::TemporaryFolder;

void WriteEuc(const std::string& path, std::string_view utf8) {
    std::ofstream(path, std::ios::binary) << Euc(utf8);
}

TEST(IpadicPersonNames, SurnamesGivenNamesAndSuffixes) {
    TemporaryFolder folder;
    // The costs 8372, 4494 and 9000 try both a cheaper row that replaces the kept reading and a
    // dearer one that must not. "broken line" has fewer than eight fields and is skipped.
    WriteEuc(folder / "Noun.name.csv",
             "山田,1290,1290,8372,名詞,固有名詞,人名,姓,*,*,山田,ヤマタ,ヤマタ\n"
             "山田,1290,1290,4494,名詞,固有名詞,人名,姓,*,*,山田,ヤマダ,ヤマダ\n"
             "山田,1290,1290,9000,名詞,固有名詞,人名,姓,*,*,山田,サンダ,サンダ\n"
             "太郎,1291,1291,8000,名詞,固有名詞,人名,名,*,*,太郎,タロウ,タロー\n"
             "北斎,1291,1291,8000,名詞,固有名詞,人名,一般,*,*,北斎,ホクサイ,ホクサイ\n"
             "伊勢,1293,1293,8000,名詞,固有名詞,地域,一般,*,*,伊勢,イセ,イセ\n"
             "broken line\n");
    WriteEuc(folder / "Suffix.csv",
             "さん,1302,1302,6910,名詞,接尾,人名,*,*,*,さん,サン,サン\n"
             "氏,1302,1302,6681,名詞,接尾,人名,*,*,*,氏,シ,シ\n"
             "県,1303,1303,6000,名詞,接尾,地域,*,*,*,県,ケン,ケン\n");
    const PersonNameLists lists = ReadIpadicPersonNames(folder.Path());
    // A name read several ways keeps the reading of the lowest cost, in hiragana.
    using Readings = std::map<std::string, std::string>;
    EXPECT_EQ(lists.surnames, (Readings{{Euc("山田"), Euc("やまだ")}}));
    // たろう comes from the reading field タロウ, not from the タロー after it.
    EXPECT_EQ(lists.givenNames, (Readings{{Euc("太郎"), Euc("たろう")}}));
    EXPECT_EQ(lists.suffixes, (std::set<std::string>{Euc("さん"), Euc("氏")}));
}

TEST(IpadicPersonNames, AMissingFileIsAnError) {
    TemporaryFolder folder;
    // An empty Noun.name.csv reads without error, so the exception comes from the missing
    // Suffix.csv.
    WriteEuc(folder / "Noun.name.csv", "");
    EXPECT_THROW(ReadIpadicPersonNames(folder.Path()), DictionaryBuildError);
}

}  // namespace
}  // namespace je
