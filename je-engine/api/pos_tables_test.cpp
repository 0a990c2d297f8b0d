/*
 * Checks the part-of-speech tables from both sides: words against the source names their endings
 * allow, and source names or English codes against the target names they lead to. Each test runs a
 * list of cases through one loop, comparing the names in order together with the preferred one.
 * All texts are EUC-JP bytes written as escapes, so the result does not hang on the encoding of
 * the source text.
 */
#include "je-engine/api/pos_tables.h"

#include <gtest/gtest.h>

namespace je {
namespace {

const std::string kNoun = "\xCC\xBE\xBB\xEC";                                   // 名詞
const std::string kGodan = "\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 五段活用動詞
const std::string kIchidan = "\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 一段活用動詞
const std::string kSuru = "\xA4\xB5\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";
// The name of the part of speech か行変格活用動詞, not the word 来る itself.
const std::string kKuru = "\xA4\xAB\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";
const std::string kAdjective = "\xB7\xC1\xCD\xC6\xBB\xEC";            // 形容詞
const std::string kNaAdjective = "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC";  // 形容動詞
const std::string kAdverb = "\xC9\xFB\xBB\xEC";                       // 副詞
const std::string kVerb = "\xC6\xB0\xBB\xEC";                         // 動詞

// The cases cover a tie between rows, a longer ending beating a shorter one, words equal to an
// ending, words without any ending, and a tail that starts inside a character.
TEST(PosTables, SourcePartsOfSpeechByEnding) {
    struct Case {
        std::string word;
        std::vector<std::string> names;
        // Stays empty where only the rows without endings are offered, since those never set a
        // preference.
        std::optional<std::string> preferred;
    };
    const Case cases[] = {
        // 食べる: the first row with the one-character ending wins.
        {"\xBF\xA9\xA4\xD9\xA4\xEB", {kNoun, kGodan, kIchidan, kAdverb}, kGodan},
        // する is exactly its own row's ending: not offered for it.
        {"\xA4\xB9\xA4\xEB", {kNoun, kGodan, kIchidan, kAdverb}, kGodan},
        // 来る may be exactly its ending, the longest one matched.
        {"\xCD\xE8\xA4\xEB", {kNoun, kGodan, kIchidan, kKuru, kAdverb}, kKuru},
        // 勉強する.
        {"\xCA\xD9\xB6\xAF\xA4\xB9\xA4\xEB", {kNoun, kGodan, kIchidan, kSuru, kAdverb}, kSuru},
        // 静かな, 高い.
        {"\xC0\xC5\xA4\xAB\xA4\xCA", {kNoun, kNaAdjective, kAdverb}, kNaAdjective},
        {"\xB9\xE2\xA4\xA4", {kNoun, kAdjective, kAdverb}, kAdjective},
        // 学校: no ending matches.
        {"\xB3\xD8\xB9\xBB", {kNoun, kAdverb}, std::nullopt},
        // The bytes of い inside a three-byte character are no ending.
        {"\xB9\xE2\x8F\xA4\xA4", {kNoun, kAdverb}, std::nullopt},
    };
    for (const Case& c : cases) {
        const PosChoices choices = source_pos_choices(c.word);
        EXPECT_EQ(choices.names, c.names) << c.word;
        EXPECT_EQ(choices.preferred, c.preferred) << c.word;
    }
    // Pins the table order, which decides ties such as 五段 before 一段 for る.
    EXPECT_EQ(source_pos_names(), (std::vector<std::string>{kNoun, kGodan, kIchidan, kSuru, kKuru,
                                                            kAdjective, kNaAdjective, kAdverb}));
}

TEST(PosTables, TargetPartsOfSpeech) {
    struct Case {
        // Filled while the case list is built, so both lookups can share one loop.
        PosChoices choices;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {target_pos_choices_for_name(kIchidan), {kVerb}},
        {target_pos_choices_for_name(kNaAdjective), {kAdjective}},
        {target_pos_choices_for_name(kNoun), {kNoun}},
        {target_pos_choices_for_name("x"), {}},
        {target_pos_choices_for_code("v"), {kVerb, kAdjective}},
        {target_pos_choices_for_code("vt"), {kVerb, kAdjective}},
        {target_pos_choices_for_code("adj"), {kAdjective, kVerb}},
        {target_pos_choices_for_code("adv"), {kAdverb}},
        {target_pos_choices_for_code("nc"), {kNoun}},
        {target_pos_choices_for_code("q"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.choices.names, c.names);
        // The preferred name must be the first offered, and there must be none when nothing is
        // offered.
        if (c.names.empty())
            EXPECT_FALSE(c.choices.preferred);
        else
            EXPECT_EQ(c.choices.preferred, c.names.front());
    }
    EXPECT_EQ(target_pos_code(kAdjective), "adj");
    // 形容動詞 is a source name only; the code lookup wants an exact target name and gives an empty
    // text for it.
    EXPECT_EQ(target_pos_code(kNaAdjective), "");
    EXPECT_EQ(target_properties(kNoun), std::vector<std::string>{"\xC8\xAF\xB2\xBB"});  // 発音
    EXPECT_TRUE(target_properties(kVerb).empty());
}

}  // namespace
}  // namespace je
