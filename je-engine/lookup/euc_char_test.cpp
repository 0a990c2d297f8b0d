#include "je-engine/lookup/euc_char.h"

#include <gtest/gtest.h>

#include <string>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// A pattern read once decides as WildcardMatches does, on whole texts and on
// NUL-terminated fields, including texts whose bytes match a pattern's tail
// only across a character boundary.
TEST(WildcardPattern, DecidesAsWildcardMatches) {
    const std::string patterns[] = {Euc("地固"), Euc("地*"),  Euc("*未"), Euc("*"),    Euc("?固"),
                                    Euc("*尾*"), "MUD",       "*UD",      "M*",        "",
                                    "\xB0*",     "*\xB1\xB2", "a*b",      Euc("名*前")};
    const std::string texts[] = {"", Euc("地固"), Euc("地名"), Euc("カ未"), Euc("未"), Euc("固尾"),
                                 Euc("カ地固"), "MUD", "MU", "XUD",
                                 // "\xB1\xB2" ends it, but straddles two characters.
                                 "\xB0\xB1\xB2\xB3"
                                 "\xB1\xB2",
                                 "\xB0\xB1\xB2", "a\xB1\xB2", "\xB0", "ab", Euc("名前")};
    for (const std::string& pattern : patterns) {
        const WildcardPattern compiled(pattern);
        for (const std::string& text : texts) {
            const bool expected = WildcardMatches(text, pattern);
            EXPECT_EQ(compiled.Matches(text), expected) << text << " / " << pattern;
            if (expected && compiled.LeadByte() >= 0) {
                EXPECT_EQ(text.empty() ? 0 : static_cast<std::uint8_t>(text[0]),
                          compiled.LeadByte())
                    << text << " / " << pattern;
            }
            char field[6] = {};
            if (text.size() < sizeof field) {
                text.copy(field, text.size());
                EXPECT_EQ(compiled.MatchesField(field), expected) << text << " / " << pattern;
            }
        }
    }
    EXPECT_EQ(WildcardPattern("M*").LeadByte(), 'M');
    EXPECT_EQ(WildcardPattern("").LeadByte(), 0);
    EXPECT_EQ(WildcardPattern("*UD").LeadByte(), -1);
    // A field too short for the pattern's bytes holds no match.
    const char pos[5] = "MUD";
    EXPECT_FALSE(WildcardPattern("MUDXY").MatchesField(pos));
    EXPECT_FALSE(WildcardPattern("MUDXY*").MatchesField(pos));
}

}  // namespace
}  // namespace je
