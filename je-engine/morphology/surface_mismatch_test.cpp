#include "je-engine/morphology/surface_mismatch.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

TEST(SurfaceMismatch, FlagsNameTheKindsOfDifference) {
    struct Case {
        const char* surface;
        const char* text;
        const char* flags;
    };
    const Case cases[] = {
        {"キャノン", "キャノン", ""},
        {"キヤノン", "キャノン", "fm1"},            // a small katakana in its place
        {"コンピュータ", "コンピューター", "fm1"},  // "ー" after katakana in the text only
        {"いう", "いふ", "fm2"},
        {"ちょっと", "ちょーと", "fm2"},    // "ー" after hiragana stands for "っ"
        {"Ａ−Ｂ", "Ａ・Ｂ", "fm3"},         // a symbol in place of another
        {"ＡＢ・ＣＤ", "ＡＢＣＤ", "fm4"},  // a symbol in one text only
        {"ＡＢ・ＣＤい", "ＡＢＣＤう", "fm24"},
        {"ネット", "ねっと", "fm1"},  // the surface's character counts
        {"東京", "東今", "fm"},       // other characters set no flag
    };
    for (const auto& c : cases)
        EXPECT_EQ(surface_mismatch_flags(Euc(c.surface), Euc(c.text)), c.flags) << c.surface;
}

TEST(SurfaceMismatch, DigitGroupsFillThePlaceholdersInOrder) {
    const std::string placeholder = "\xA3\xAF";
    EXPECT_EQ(SurfaceWithDigits(placeholder + Euc("個"), Euc("１，２００")), Euc("１，２００個"));
    EXPECT_EQ(SurfaceWithDigits(placeholder + Euc("月") + placeholder + Euc("日"),
                                Euc("１２") + "\t" + Euc("３")),
              Euc("１２月３日"));
    // A placeholder without a group stays.
    EXPECT_EQ(SurfaceWithDigits(placeholder + Euc("日"), ""), placeholder + Euc("日"));
}

}  // namespace
}  // namespace je
