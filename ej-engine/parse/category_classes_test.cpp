/*
 * Checks part-of-speech settings against categories, with members found through the class lists as
 * well as through the name rules.
 */
#include "ej-engine/parse/category_classes.h"

#include <gtest/gtest.h>

#include "ej-engine/parse/parse_test_grammar.h"

namespace ej {
namespace {

TEST(CategoryFitsPOSSetting, ClassesByNameAndByNameRule) {
    using testing::CategoryNamed;
    struct Case {
        std::uint16_t code;
        const char* category;
        bool fits;
    };
    // The setting 0x8001 shows that high bits are ignored, and code 7 that an unlisted code fits
    // nothing. The last two categories lie on either side of the limit for code 129.
    for (const Case& c :
         {Case{1, "N", true},       Case{1, "NP", false},     Case{0x8001, "PRN", true},
          Case{2, "VT01", true},    Case{2, "VI01", true},    Case{2, "VP", false},
          Case{5, "BE", true},      Case{5, "AUX", true},     Case{5, "HAVE", false},
          Case{6, "CONJ", true},    Case{65, "NP", true},     Case{65, "N", true},
          Case{66, "VP", true},     Case{67, "PP", true},     Case{68, "ADJP", true},
          Case{69, "ADVP", true},   Case{7, "N", false},      Case{129, "S", true},
          Case{129, "14998", true}, Case{129, "14999", false}}) {
        EXPECT_EQ(CategoryFitsPOSSetting(c.code, CategoryNamed(c.category)), c.fits)
            << c.code << " " << c.category;
    }
}

}  // namespace
}  // namespace ej
