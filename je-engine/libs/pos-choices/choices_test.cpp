/*
 * Checks the choice lists at three levels: the delimited strings of the part-of-speech and
 * property functions, the ending and article rules by themselves, and the built library driven
 * through its C entry points. The string tests write Japanese in UTF-8, turn it into EUC-JP with
 * U, and take results apart at the 0x14 and 0x13 bytes. A small parsed table and a stand-alone
 * lookup function feed the property calls, so the order irregular form, database letter, ending
 * can be seen without dictionary files. The library test works in Shift-JIS instead, because its
 * parameter block sets code mode 1.
 */
#include "je-engine/libs/pos-choices/choices.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/libs/pos-choices/dic2util.h"
#include "je-engine/rules/euc_text.h"

namespace je::choices {
namespace {

std::string U(const char* utf8) { return EucText(utf8); }

// The choices and the preferred one of a part-of-speech result.
std::pair<std::string, std::string> Split(const std::string& result) {
    // Without a 0x14, mark is npos, so the first substr keeps the whole text as the list and the
    // preferred part is empty.
    const std::size_t mark = result.find('\x14');
    return {result.substr(0, mark), mark == std::string::npos ? "" : result.substr(mark + 1)};
}

TEST(PosChoices, JapaneseSourceWords) {
    std::string result;
    ASSERT_EQ(source_pos(1, U("食べる"), result), 0);
    auto [list, preferred] = Split(result);
    // The ending る alone leaves both conjugations possible, so both rows must be offered; the
    // preferred part is what settles on ichidan. めぐる below has the same ending and must settle on
    // godan.
    EXPECT_NE(list.find(U("動詞:五段")), std::string::npos);
    EXPECT_NE(list.find(U("動詞:一段")), std::string::npos);
    EXPECT_EQ(preferred, U("動詞:一段"));

    source_pos(1, U("めぐる"), result);
    EXPECT_EQ(Split(result).second, U("動詞:五段"));
    // An irregular verb gets a row of its own, which is also the preferred one.
    source_pos(1, U("来る"), result);
    EXPECT_NE(result.find(U("動詞:カ変")), std::string::npos);
    EXPECT_EQ(Split(result).second, U("動詞:カ変"));
    // する is offered none of the four verb rows, and so nothing is preferred either. The search
    // covers the whole result, preferred part included.
    source_pos(1, U("する"), result);
    for (const char* verb : {"動詞:五段", "動詞:一段", "動詞:サ変", "動詞:カ変"})
        EXPECT_EQ(result.find(U(verb)), std::string::npos) << verb;
    EXPECT_TRUE(Split(result).second.empty());

    // English sources: every row, none preferred.
    source_pos(0, "run", result);
    // The literal is broken before "adj" and "adv" because a hex escape takes in all the hex
    // digits after it: "\x11adj" would be read as \x11ad followed by j. The breaks before
    // "adjective", "C" and "ES" further down have the same reason.
    EXPECT_EQ(result,
              "n\x11v\x11"
              "adj\x11"
              "adv\x11pre\x11prep\x11sc\x11vpt\x11vpi\x11S");
    // Target choices are separated by 0x12, not 0x11, and here come without a 0x14, so none is
    // preferred.
    target_pos(1, U("サ変名詞"), "", result);
    EXPECT_EQ(result,
              "noun\x12verb\x12"
              "adjective");
    target_pos(0, "v", U("走る"), result);
    EXPECT_EQ(Split(result).second, "5");
    // A noun has no target choices; the result says so with the text _NULL_ rather than by being
    // empty.
    target_pos(0, "n", U("本"), result);
    EXPECT_EQ(result, "_NULL_");
    // The overlong text is the source part of speech; the word itself is empty.
    EXPECT_EQ(target_pos(1, std::string(100, 'x'), "", result), kErrorWord);
}

TEST(PosChoices, ArticleAndEndingRules) {
    // Sound decides, not spelling: the h of hour and honest is silent, and NHK is read letter by
    // letter, starting with "en".
    for (const char* vowel : {"hour", "honest", "NHK", "apple"})
        EXPECT_EQ(article_choice(vowel), 'V') << vowel;
    // The reverse case: university and one are spelled with a vowel but begin with the sounds of y
    // and w.
    for (const char* consonant : {"university", "one", "BBC", "cat"})
        EXPECT_EQ(article_choice(consonant), 'C') << consonant;
    struct Case {
        Kind kind;
        const char* word;
        const char* code;
    };
    // ox gets S although box gets ES, so "oxen" cannot come from the ending rules; it needs a row
    // in the irregular table. hit, die and large pin the endings that do not simply add ED, ING or
    // ER.
    for (const Case c :
         {Case{kPlural, "city", "IES"}, Case{kPlural, "box", "ES"}, Case{kPlural, "knife", "VES"},
          Case{kPast, "hit", "Z"}, Case{kIng, "die", "YING"}, Case{kComparison, "large", "R"},
          Case{kPlural, "ox", "S"}, Case{kThird, "watch", "ES"}})
        EXPECT_EQ(ending_code(c.kind, c.word, false), c.code) << c.word;
    EXPECT_EQ(ending_code(kPlural, "city", true), "es");

    std::string result;
    const IrregularForms none;
    ASSERT_EQ(target_properties(1, U("箱"), "box", 1, "noun", none, result), 0);
    // Three groups split by 0x14: box begins with a consonant sound, so C is preferred, and ends
    // in x, so ES is. The possessive group has no 0x13, which is how a group without a preference
    // looks.
    EXPECT_EQ(result, U("発音") +
                          "\x12V\x12"
                          "C\x13"
                          "C\x14" +
                          U("複数形") +
                          "\x12S\x12"
                          "ES\x12IES\x12VES\x12U\x12_IREGULAR_\x12O\x12P\x13"
                          "ES\x14" +
                          U("所有格") + "\x12's\x12'\x12_NO_SPECIFY_");
    ASSERT_EQ(source_properties(0, "pick up", 1, "vpt", none, result), 0);
    EXPECT_EQ(result.substr(0, U("三単現").size()), U("三単現"));
    EXPECT_NE(result.find("\x13s"), std::string::npos);
    // result still holds the groups of "pick up" here, so an empty text afterwards also shows that
    // the call clears what it was given.
    source_properties(1, "x", 1, "n", none, result);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(target_properties(1, U("箱"), "", 1, "noun", none, result), kErrorWord);
}

// What the table holds is preferred over what the ending suggests, on both sides.
TEST(PosChoices, IrregularFormsArePreferred) {
    // The rows cover a plural, a past with its participle, a comparative with its superlative, and
    // forms of "I" that must not be taken for a plural.
    const IrregularForms table = IrregularForms::Parse(
        "child&\tchildren\ngo\twent\tgone\ngood\tbetter\tbest\nI$\tmy\tme\n", "test");
    std::string result;
    // The preferred choice of each group: what follows its 0x13.
    auto preferred = [&](std::string_view group) {
        const std::size_t at = result.find(group);
        if (at == std::string::npos) return std::string("<no group>");
        const std::size_t mark = result.find('\x13', at);
        const std::size_t end = result.find('\x14', at);
        // A 0x13 beyond the group's closing 0x14 belongs to a later group. For the last group end
        // is npos, which mark cannot exceed.
        if (mark == std::string::npos || mark > end) return std::string("<none>");
        return result.substr(mark + 1, end == std::string::npos ? end : end - mark - 1);
    };
    ASSERT_EQ(source_properties(0, "child", 1, "n", table, result), 0);
    EXPECT_EQ(preferred(U("複数形")), "children");
    ASSERT_EQ(target_properties(1, U("子供"), "child", 1, "noun", table, result), 0);
    // On the target side an irregular form carries a leading slash, which sets it apart from
    // ending codes such as S or IES; the source side gives the bare form.
    EXPECT_EQ(preferred(U("複数形")), "/children");
    ASSERT_EQ(source_properties(0, "go", 1, "v", table, result), 0);
    EXPECT_EQ(preferred(U("過過分")), "went/gone");
    // The table row for go has no present participle, so this group falls back to its unspecified
    // choice although the past beside it is irregular.
    EXPECT_EQ(preferred(U("現在分")), "_NO_SPECIFY_");
    ASSERT_EQ(target_properties(1, U("行く"), "go", 1, "verb", table, result), 0);
    EXPECT_EQ(preferred(U("過過分")), "/went/gone");
    ASSERT_EQ(target_properties(1, U("良い"), "good", 1, "adjective", table, result), 0);
    EXPECT_EQ(preferred(U("比較")), "/better/best");
    // A plural row is no past, a row of other forms no plural, and other words keep the rules.
    ASSERT_EQ(source_properties(0, "child", 1, "v", table, result), 0);
    EXPECT_EQ(preferred(U("過過分")), "_NO_SPECIFY_");
    ASSERT_EQ(target_properties(1, U("私"), "I", 1, "noun", table, result), 0);
    EXPECT_EQ(preferred(U("複数形")), "S");
    ASSERT_EQ(target_properties(1, U("市"), "city", 1, "noun", table, result), 0);
    EXPECT_EQ(preferred(U("複数形")), "IES");
}

// A database entry's letters come after the irregular forms and before the
// ending rules; the sound and possessive letters are passed over.
TEST(PosChoices, DatabaseLettersComeBeforeTheEndingRules) {
    const IrregularForms table = IrregularForms::Parse("go\twent\tgone\n", "test");
    // EntryLookup is a plain function pointer, so this lambda can convert to it only while it
    // captures nothing; that is why the entries are written into its body.
    const EntryLookup entries = [](std::string_view word) -> std::string {
        if (word == "sheep") return "(n,VP)\n";
        // The verb line comes first on purpose: a noun query must pass over it and read its
        // letters from the "(n" line.
        if (word == "fish") return "(v,SE)\n(n,CAX)\n";
        if (word == "go") return "(v,HIE)\n";
        if (word == "panic") return "(v,SBO)\n";
        if (word == "clever") return "(adj,CR)\n";
        if (word == "city") return "(n,C1S)\n";
        return {};
    };
    std::string result;
    auto preferred = [&](std::string_view group) {
        const std::size_t at = result.find(group);
        if (at == std::string::npos) return std::string("<no group>");
        const std::size_t mark = result.find('\x13', at);
        const std::size_t end = result.find('\x14', at);
        if (mark == std::string::npos || mark > end) return std::string("<none>");
        return result.substr(mark + 1, end == std::string::npos ? end : end - mark - 1);
    };
    struct Case {
        const char* word;
        const char* pos;
        const char* group;
        const char* target;
        const char* source;
    };
    // The last two columns are the preferred choice on the target and the source side. sheep and
    // fish differ as targets, P and U, but share x as sources. go has both a table row and an
    // entry, and its past must come from the table. The entry of city has no plural letter, so its
    // ending decides: IES and es.
    for (const Case c :
         {Case{"sheep", "noun", "複数形", "P", "x"}, Case{"fish", "noun", "複数形", "U", "x"},
          Case{"panic", "verb", "現在分", "KING", "_NO_SPECIFY_"},
          Case{"panic", "verb", "過過分", "Z", "d"}, Case{"go", "verb", "三単現", "ES", "es"},
          Case{"go", "verb", "過過分", "/went/gone", "went/gone"},
          Case{"clever", "adjective", "比較", "R", "er"},
          Case{"city", "noun", "複数形", "IES", "es"}}) {
        SCOPED_TRACE(std::string(c.word) + " " + c.group);
        // The source word is the same for every row, since the expected values depend on the
        // English word. The long names "noun", "verb" and "adjective" are accepted on the source
        // side too, where the tests above pass "n" and "v".
        ASSERT_EQ(target_properties(1, U("語"), c.word, 1, c.pos, table, result, entries), 0);
        EXPECT_EQ(preferred(U(c.group)), c.target);
        ASSERT_EQ(source_properties(0, c.word, 1, c.pos, table, result, entries), 0);
        EXPECT_EQ(preferred(U(c.group)), c.source);
    }
}

TEST(PosChoices, LibraryStartsAndHandsOutLists) {
    je::testing::EngineHome home;
    const std::string data = home.Dir("data");
    // The library appends \JE to the settings key of the block, so the key Software\Test below
    // leads to this JEPATH.
    ASSERT_TRUE(
        je::testing::set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", data));
    void* handle = dlopen(ZT_DIC2UTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto* initialize = reinterpret_cast<decltype(&cmndll_dic2_util_initialize)>(
        dlsym(handle, "cmndll_dic2_util_initialize"));
    auto* mPos = reinterpret_cast<decltype(&cmndll_dic2_util_m_pos)>(
        dlsym(handle, "cmndll_dic2_util_m_pos"));
    auto* lastError = reinterpret_cast<decltype(&cmndll_dic2_util_get_last_error)>(
        dlsym(handle, "cmndll_dic2_util_get_last_error"));
    auto* terminate = reinterpret_cast<decltype(&cmndll_dic2_util_terminate)>(
        dlsym(handle, "cmndll_dic2_util_terminate"));
    jemt_text_list out{};
    // Nothing is initialised yet, so the query must be refused with a code of its own.
    EXPECT_NE(mPos(1, "x", nullptr, &out), 0);
    EXPECT_EQ(lastError(), 103);
    jemt_param_block block{};
    // The block has no settings key. This failed start must leave the library able to start with a
    // corrected block, which the second call shows.
    EXPECT_EQ(initialize(&block), 1);
    EXPECT_EQ(lastError(), 201);
    block.settingsKey = "Software\\Test";
    block.codeMode = 1;
    ASSERT_EQ(initialize(&block), 0) << lastError();
    // Shift-JIS in and out.
    const std::string word = "\x90\x48\x82\xd7\x82\xe9";  // 食べる
    ASSERT_EQ(mPos(1, word.c_str(), nullptr, &out), 0);
    EXPECT_EQ(std::string(out.text), "\x93\xae\x8e\x8c\x3a\x88\xea\x92\x69");  // 動詞:一段
    // The list carries no length; a null pointer ends it.
    int count = 0;
    while (out.list[count]) ++count;
    EXPECT_EQ(count, 10);  // the eight rows without endings, 五段 and 一段
    EXPECT_EQ(terminate(), 0);
}

}  // namespace
}  // namespace je::choices
