/*
 * Checks the word-form functions against tables of inputs and expected outputs. Japanese words and
 * labels are written as EUC-JP byte escapes, two bytes to a character, with the readable form
 * beside some rows. Output variables are created anew inside each loop, so no row can pass on what
 * an earlier one left behind. The last test ties the labels to the source names of the entry
 * vocabulary.
 */
#include "je-engine/entries/word_forms.h"

#include <gtest/gtest.h>

#include <vector>

#include "je-engine/entries/entry_vocabulary.h"

namespace je {
namespace {

// Whole vectors are compared, so the order of the candidates counts as well as their presence. For
// running the verb rules give the bare cut runn, then runne with an e restored, then run with the
// doubled letter reduced.
TEST(EnglishRootCandidates, FollowTheRulesOfThePartOfSpeechInOrder) {
    struct Case {
        const char* pos;
        const char* word;
        std::size_t limit;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"v", "running", 40, {"running", "runn", "runne", "run"}},
        // The inner-lowered variant equals the word; the lowered one adds its own.
        {"n", "Boxes", 40, {"Boxes", "Boxe", "Box", "boxe", "box"}},
        // Nouns never take verb rules.
        {"n", "running", 40, {"running"}},
        {"adj", "bigger", 40, {"bigger", "bigg", "bigge", "big"}},
        {"v", "studied", 40, {"studied", "studie", "studi", "study"}},
        // The end slot counts against the limit.
        {"v", "running", 2, {"running"}},
        {"v", "running", 3, {"running", "runn"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> slots;
        EXPECT_EQ(english_root_candidates(c.pos, c.word, c.limit, slots), 0) << c.word;
        EXPECT_EQ(slots, c.slots) << c.pos << " " << c.word << " limit " << c.limit;
    }
}

// The first word breaks both limits. The second has only 42 bytes in all, so it is its part of 40
// that refuses it. The third has a part of exactly 39, the longest accepted.
TEST(EnglishRootCandidates, RefusesWordsTooLong) {
    std::vector<std::string> slots;
    EXPECT_EQ(english_root_candidates("n", std::string(132, 'a'), 40, slots), 1);
    EXPECT_EQ(english_root_candidates("n", std::string(40, 'a') + " b", 40, slots), 1);
    EXPECT_EQ(english_root_candidates("n", std::string(39, 'a') + " boxes", 40, slots), 0);
}

// How much is cut depends on the type: type 1 takes only る from 食べる, type 2 takes する whole and
// needs something before it. Type 5 drops な if it is there and otherwise keeps the word, so one
// character is enough for it but not for type 0.
TEST(ConjugationLabel, GivesStemAndLabelByType) {
    struct Case {
        int type;
        const char* word;
        int result;
        const char* stem;
        const char* label;
    };
    const Case cases[] = {
        {1, "\xBF\xA9\xA4\xD9\xA4\xEB", 0, "\xBF\xA9\xA4\xD9",
         "\xB2\xBC\xA4\xD0"},                                        // 食べる: 下ば 食べ
        {3, "\xCD\xE8\xA4\xEB", 0, "\xCD\xE8", "\xA4\xAB\xCD\xE8"},  // 来る: か来 来
        {0, "\xBD\xF1\xA4\xAF", 0, "\xBD\xF1", "\xB8\xDE\xA4\xAB"},  // 書く: 五か 書
        {0, "\xC7\xE3\xA4\xA6", 0, "\xC7\xE3", "\xB8\xDE\xA4\xEF"},  // 買う: 五わ 買
        {1, "\xB8\xAB\xA4\xEB", 0, "\xB8\xAB", "\xBE\xE5\xA4\xEF"},  // 見る: 上わ 見
        {2, "\xCA\xD9\xB6\xAF\xA4\xB9\xA4\xEB", 0, "\xCA\xD9\xB6\xAF",
         "\xA4\xB5\xA4\xB5"},                                                // 勉強する
        {2, "\xA4\xB9\xA4\xEB", -1, "", ""},                                 // する alone
        {4, "\xB9\xE2\xA4\xA4", 0, "\xB9\xE2", "\xB7\xC1"},                  // 高い: 形 高
        {5, "\xC0\xC5\xA4\xAB\xA4\xCA", 0, "\xC0\xC5\xA4\xAB", "\xCD\xC6"},  // 静かな: 容
        {5, "\xC0\xC5", 0, "\xC0\xC5", "\xCD\xC6"},                          // 静: whole word
        {0, "\xBF\xA9", -1, "", ""},                                         // one character
        {4, "\xB9\xE2\xA4\xAF", -1, "", ""},  // 高く is no い word
        {1, "abc", -1, "", ""},               // odd bytes
    };
    for (const auto& c : cases) {
        std::string stem;
        std::string label;
        EXPECT_EQ(conjugation_label(c.type, c.word, stem, label), c.result) << c.type << c.word;
        EXPECT_EQ(stem, c.stem) << c.type;
        EXPECT_EQ(label, c.label) << c.type;
    }
}

// The type numbers differ from those of conjugation_label: 食べる is 1 there and 2 here, 勉強する 2 there
// and 4 here. Type 3 separates the spellings: 来る gives /vG. and keeps 来, やってくる gives /vK. and
// loses くる.
TEST(ConjugationClassCode, CodeAndStemByType) {
    struct Case {
        int type;
        const char* word;
        int result;
        const char* out;
    };
    const Case cases[] = {
        {3, "\xCD\xE8\xA4\xEB", 0, "/vG.\xCD\xE8"},
        {3, "\xA4\xE4\xA4\xC3\xA4\xC6\xA4\xAF\xA4\xEB", 0, "/vK.\xA4\xE4\xA4\xC3\xA4\xC6"},
        {1, "\xBD\xF1\xA4\xAF", 0, "/vk1\xBD\xF1"},
        {1, "\xA4\xA2\xA4\xEB", 0, "/vA."},  // the ending alone: an empty stem
        {1, "\xA4\xC7\xA4\xA2\xA4\xEB", 0, "/vA.\xA4\xC7"},
        {2, "\xBF\xA9\xA4\xD9\xA4\xEB", 0, "/v1.\xBF\xA9\xA4\xD9"},
        {4, "\xCA\xD9\xB6\xAF\xA4\xB9\xA4\xEB", 0, "/vS.\xCA\xD9\xB6\xAF"},
        {4, "\xA4\xBA\xA4\xEB", -1, ""},
        {5, "\xB9\xE2\xA4\xA4", 0, "/a1.\xB9\xE2"},
        {6, "\xC0\xC5\xA4\xAB\xA4\xCA", 0, "/a2.\xC0\xC5\xA4\xAB"},
        {6, "\xC0\xC5", 0, "/a2.\xC0\xC5"},
        {7, "\xB5\xE3\xA4\xA4\xA4\xC6\xA4\xA4\xA4\xEB", 0, "/a6.\xB5\xE3\xA4\xA4"},
        {7, "\xA4\xCE", -1, ""},
        {8, "\xB2\xBF", 0, "/a3x\xB2\xBF"},
        {1, "abc", -1, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(conjugation_class_code(c.type, c.word, out), c.result) << c.type << " " << c.word;
        EXPECT_EQ(out, c.out) << c.type;
    }
}

// dic_word_list looks words up under these labels, so a new label needs its source name too.
TEST(ConjugationLabel, EveryLabelIsAUserDictionarySourceName) {
    const auto names = registration_source_names();
    for (const auto& label : conjugation_labels_all())
        EXPECT_NE(std::find(names.begin(), names.end(), label), names.end());
}

}  // namespace
}  // namespace je
