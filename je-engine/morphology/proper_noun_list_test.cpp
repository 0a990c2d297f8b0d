/*
 * Exercises the list without any analysis, using short ASCII strings as surfaces. The tests follow
 * a name through repeated adding, the start of a new sentence and closing, reading the outcome
 * from the items and the sentence index. The last one probes the size limits, where texts and
 * surfaces are treated differently.
 */
#include "je-engine/morphology/proper_noun_list.h"

#include <gtest/gtest.h>

#include <sstream>

namespace je {
namespace {

// Two bytes make one character in EUC-JP kanji and kana, so "AA" counts as a single character.
ProperNoun Noun(const char* surface, const char* pos = "MKY", std::uint8_t seen = 0) {
    ProperNoun noun;
    noun.surface = surface;
    noun.length = static_cast<std::uint8_t>(noun.surface.size() / 2);
    noun.pos = pos;
    noun.text = "Name\tnam,X\x02t\n";
    noun.category = "\xC3\xCF\xB8\xC7";  // 地固
    noun.seen = seen;
    return noun;
}

std::string Surfaces(const ProperNounList& list) {
    std::string out;
    for (const ProperNoun& noun : list.Items()) out += noun.surface + noun.pos + ' ';
    return out;
}

TEST(ProperNounList, HoldsEachNameOnceInTheOrderOfItsLatestOccurrence) {
    ProperNounList list;
    list.Open();
    ASSERT_EQ(list.Add(Noun("AA")), 0);
    ASSERT_EQ(list.Add(Noun("BB")), 0);
    // Erases the first "AA" and appends this one, which leaves "BB" in front.
    ASSERT_EQ(list.Add(Noun("AA")), 0);
    ASSERT_EQ(list.Add(Noun("AA", "ZKK")), 0);  // another part of speech is another name
    EXPECT_EQ(Surfaces(list), "BBMKY AAMKY AAZKK ");
}

TEST(ProperNounList, ANewSentenceClearsThePreviousMarks) {
    ProperNounList list;
    list.Open();
    list.BeginSentence();
    list.Add(Noun("AA", "MKY", 3));
    list.Add(Noun("BB", "MKY", 5));
    EXPECT_EQ(list.FirstOfSentence(), 0);
    list.BeginSentence();
    EXPECT_EQ(list.FirstOfSentence(), 2);
    EXPECT_EQ(list.Items()[0].seen, 0);
    EXPECT_EQ(list.Items()[1].seen, 0);
    // A name of an earlier sentence found again moves into this one.
    list.Add(Noun("AA", "MKY", 1));
    EXPECT_EQ(Surfaces(list), "BBMKY AAMKY ");
    EXPECT_EQ(list.FirstOfSentence(), 1);
    EXPECT_EQ(list.Items()[1].seen, 1);
}

TEST(ProperNounList, OnlyAnOpenListTakesNames) {
    ProperNounList list;
    // Adding to an unopened list returns 0, so callers need not ask first whether it is open.
    EXPECT_EQ(list.Add(Noun("AA")), 0);
    EXPECT_TRUE(list.Items().empty());
    list.Open();
    list.Add(Noun("AA"));
    list.Close();
    EXPECT_FALSE(list.Enabled());
    EXPECT_TRUE(list.Items().empty());
}

TEST(ProperNounList, OverlongTextsAreCutAndOverlongNamesNotListed) {
    ProperNounList list;
    list.Open();
    ProperNoun noun = Noun("\xA4\xA2");
    noun.text = std::string(700, 'a');
    list.Add(noun);
    EXPECT_EQ(list.Items()[0].text.size(), ProperNoun::kTextBytes);
    // A cut name would match the front of longer words.
    for (std::size_t bytes : {40u, 50u}) {
        // 40 bytes is the first size over the limit of 39. The one item already listed must stay
        // alone.
        noun.surface = std::string(bytes, '\xA4');
        EXPECT_EQ(list.Add(noun), 0);
        EXPECT_EQ(list.Items().size(), 1u) << bytes;
    }
    // 38 bytes, or 19 two-byte characters, is the longest surface of such characters that fits.
    noun.surface = std::string(38, '\xA4');
    list.Add(noun);
    EXPECT_EQ(list.Items().size(), 2u);
}

}  // namespace
}  // namespace je
