#include "ej-engine/lexical/english_token_text.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/ud_entry.h"

namespace ej {
namespace {

// Characters code page 932 lacks come out as letters, figures or the nearest
// symbol it has, never as "?"; those it has stay as they are.
TEST(EnglishTokenText, CharactersTheCodePageLacksKeepTheirSense) {
    struct Case {
        std::u16string_view text, expected;
    };
    const Case cases[] = {
        {u"Bézier", u"Bezier"},
        {u"Curaçao", u"Curacao"},
        {u"Bokmål", u"Bokmal"},
        {u"Łódź", u"Lodz"},
        {u"Straße", u"Strasse"},
        {u"Æsir", u"AEsir"},
        {u"¾", u"3/4"},
        {u"R²", u"R2"},
        {u"١٢", u"12"},
        {u"۴", u"4"},
        {u"≤", u"≦"},
        {u"•", u"・"},
        {u"©", u"(C)"},
        {u"1∶1", u"1:1"},
        {u"▸", u"→"},
        {u"►", u"→"},
        {u"×", u"×"},
        {u"日本語", u"日本語"},
        {u"plain", u"plain"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(EnglishTokenText(cases[i].text), ToShiftJISOrAnsi(cases[i].expected))
            << "case " << i;
}

}  // namespace
}  // namespace ej
