/*
 * Tests the capitalisation rules from the small-word table up to english_capitalise. The fixture
 * owns a property area that is reset before each test; Run writes the properties of one word into
 * it, calls english_capitalise and returns the changed form. The first test needs no area and
 * calls the text functions directly.
 */
#include "je-engine/generation/english_capitalise.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Capitalise : public ::testing::Test {
  protected:
    void SetUp() override { prop_area_reset(*area_); }

    // Without properties the cell stays -1, so such rows also cover a word that has none. A row
    // that names no base uses its form as the base, which matters only for the exception of be.
    std::string Run(const std::string& properties, const CapitalisationSettings& settings,
                    const SentencePlace& place, const std::string& pos, const std::string& form,
                    const std::string& base = "") {
        std::int16_t cell = -1;
        if (!properties.empty()) {
            EXPECT_EQ(prop_update(*area_, &cell, "", properties.c_str(), kPropReplace), 0);
        }
        std::string out = form;
        EXPECT_EQ(
            english_capitalise(*area_, cell, settings, place, pos, base.empty() ? form : base, out),
            1);
        return out;
    }

    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
};

// With the default last of 9, position 3 lies in the middle of the title, 8 is the last word and 7
// the last word before a stop.
SentencePlace Title(int position, int last = 9, const std::string& nextPos = "") {
    return {position, last, true, nextPos};
}

TEST(SmallWords, TitleCaseLeavesThemAlone) {
    for (const char* word : {"a", "of", "the", "in", "without", "vir", "towards"})
        EXPECT_TRUE(title_small_word(word)) << word;
    // The refused words probe the search: The differs only in case, upon falls between two
    // entries, and withouts sorts after the last one.
    for (const char* word : {"", "The", "house", "upon", "withouts"})
        EXPECT_FALSE(title_small_word(word)) << word;
    std::string text = "the lord of the rings";
    capitalise_content_words(text);
    EXPECT_EQ(text, "the Lord of the Rings");
    text = "the lord of the";
    capitalise_words(text, 1);
    EXPECT_EQ(text, "The Lord of the");
    // Works on the result of the call before, so both ends now have capitals.
    capitalise_words(text, 0);
    EXPECT_EQ(text, "The Lord of The");
    // Leading, doubled and trailing blanks have to survive.
    text = "  x  über ";
    capitalise_content_words(text);
    EXPECT_EQ(text, "  X  über ");  // only a-z change
}

// Rows come in pairs that differ in one condition: in at position 7 gets its capital before "pnc"
// but not before "nc", and is stays small through its base be while makes does not.
TEST_F(Capitalise, TitleCaseByPosition) {
    const CapitalisationSettings titleCase{"", ""};
    const struct {
        const char* properties;
        SentencePlace place;
        const char* pos;
        const char* form;
        const char* base;
        const char* result;
    } cases[] = {
        {"(up top)", Title(0), "det", "the", "", "The"},
        {"", Title(3), "pre", "of", "", "of"},
        {"", Title(3), "det", "the", "", "the"},
        {"", Title(3), "nc", "house", "", "House"},
        {"", Title(3), "nc", "house of cards", "", "House of Cards"},
        {"", Title(8), "pre", "in", "", "In"},            // the last word before the end
        {"", Title(9), "det", "the", "", "The"},          // a determiner standing last
        {"", Title(7, 9, "pnc"), "pre", "in", "", "In"},  // the last word before a stop
        {"", Title(7, 9, "nc"), "pre", "in", "", "in"},
        {"", Title(3), "pre", "regarding", "", "Regarding"},
        {"", Title(3), "pre", "based on", "", "Based on"},
        {"", Title(3), "cj", "because", "", "because"},
        {"", Title(3), "v", "is", "be", "is"},
        {"", Title(3), "v", "makes", "make", "Makes"},
        {"", Title(3), "nmnt", "xyz", "", "xyz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.properties, titleCase, c.place, c.pos, c.form, c.base), c.result)
            << c.form << " at " << c.place.position;
}

// Under "all" even small words are raised; under "top" a word without the "(up top)" mark is left
// alone.
TEST_F(Capitalise, TitleSettings) {
    EXPECT_EQ(Run("", {"all", ""}, Title(3), "pre", "of the"), "OF THE");
    EXPECT_EQ(Run("(up top)", {"top", ""}, Title(0), "nc", "house"), "House");
    EXPECT_EQ(Run("", {"top", ""}, Title(3), "nc", "house"), "house");
}

TEST_F(Capitalise, SentenceStart) {
    const CapitalisationSettings top{"", "top"};
    const SentencePlace first{0, 5, false, ""};
    EXPECT_EQ(Run("(up top)", top, first, "nc", "house"), "House");
    EXPECT_EQ(Run("(up top)", {"", "none"}, first, "nc", "house"), "house");
    // Words the source wrote in Latin letters keep their case, except these.
    EXPECT_EQ(Run("(up top)(swfrm alp)", top, first, "nc", "iPhone"), "iPhone");
    // The mark alpnum protects a word just as alp does.
    EXPECT_EQ(Run("(up top)(swfrm alpnum)", top, first, "nc", "x11"), "x11");
    EXPECT_EQ(Run("(up top)(swfrm alp)", top, first, "det", "the"), "The");
    EXPECT_EQ(Run("(up top)(swfrm alp)", top, first, "adv", "only"), "Only");
    EXPECT_EQ(Run("(up top)(swfrm alp)", top, first, "digc", "one"), "One");
    // Position 3 shows that "(up all)" works anywhere in a sentence.
    EXPECT_EQ(Run("(up all)", top, {3, 5, false, ""}, "nc", "nasa"), "NASA");
}

}  // namespace
