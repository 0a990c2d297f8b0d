/*
 * Runs the passes of WordFormRules on small lattices and reads back the properties they set. The
 * rules object refers to the fixture's property area, lattice and sentence; SetUp empties the
 * first two, so case loops call it between cases. With neither shared sets nor an expansion given,
 * forms are read from the surface and sets are shared only within one pass.
 */
#include "je-engine/morphology/word_form_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

class WordForms : public ::testing::Test {
  protected:
    void SetUp() override {
        prop_area_reset(*area_);
        lattice_.Reset();
    }
    // A word of the sentence text at a 1-based start, linked from `before`.
    int Add(int start, const char* utf8, int before = -1) {
        const std::string surface = Euc(utf8);
        const int w = lattice_.Append();
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(surface.size() / 2);
        std::snprintf(lattice_[w].surface, sizeof lattice_[w].surface, "%s", surface.c_str());
        // Without a predecessor the word stays unlinked, which is enough for the passes that go
        // through words by index.
        if (before >= 0) lattice_.swlist_link(before, w);
        return w;
    }
    std::string Get(int w, const char* name) {
        std::string value;
        return prop_get(*area_, lattice_[w].props, name, value) == 0 ? value : "none";
    }

    // Must stand before the rules object, whose initialiser dereferences it.
    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
    SourceWordLattice lattice_;
    SentenceBuffer sentence_;
    WordFormRules rules_{lattice_, sentence_, *area_};
};

TEST_F(WordForms, WrittenFormAndClockTimes) {
    struct Case {
        const char* surface;
        const char* form;
        const char* digstr;
    };
    // ２４：００ still counts as a clock time and ２５：００ does not; the form is alpnum for both.
    const Case cases[] = {
        {"ＰＣ", "alp", "none"},          {"Ａ４", "alpnum", "none"},
        {"コーヒー", "kata", "none"},     {"ひらがな", "hira", "none"},
        {"漢字", "kanji", "none"},        {"食べる", "other", "none"},
        {"１２：３０", "alpnum", "time"}, {"２４：００", "alpnum", "time"},
        {"２５：００", "alpnum", "none"},
    };
    for (const auto& c : cases) {
        SetUp();
        const int w = Add(1, c.surface);
        rules_.set_word_form_properties(1);
        EXPECT_EQ(Get(w, "swfrm"), c.form) << c.form;
        EXPECT_EQ(Get(w, "digstr"), c.digstr) << c.form;
    }
    // Words of one form share a cell until one of them changes.
    SetUp();
    const int first = Add(1, "ＰＣ");
    const int second = Add(3, "ＡＢ");
    rules_.set_word_form_properties(1);
    // The second word took over the first one's set, so this update must split off a copy before
    // it writes, or the first word would show the new value too.
    ASSERT_EQ(prop_update(*area_, &lattice_[second].props, "subcats", "x", kPropReplace), 0);
    EXPECT_EQ(Get(first, "subcats"), "none");
    EXPECT_EQ(Get(first, "swfrm"), "alp");
    EXPECT_EQ(Get(second, "swfrm"), "alp");
    // A name's gender goes into its byte.
    const int name = Add(1, "ハナ");
    ASSERT_EQ(prop_update(*area_, &lattice_[name].props, "gender", "f", kPropReplace), 0);
    rules_.set_word_form_properties(name);
    EXPECT_EQ(lattice_[name].gender, 'f');
    EXPECT_EQ(Get(name, "gender"), "none");
}

TEST_F(WordForms, ObjectParticleAtTheSentenceStart) {
    const int head = Add(1, "を", 0);
    std::snprintf(lattice_[head].pos, sizeof lattice_[head].pos, "MUD");
    const int later = Add(2, "を", head);
    std::snprintf(lattice_[later].pos, sizeof lattice_[later].pos, "MUD");
    // Both words match in text and part of speech; only the first is a successor of word 0, the
    // list this pass reads.
    rules_.mark_object_heads();
    EXPECT_EQ(Get(head, "istpos"), "head");
    EXPECT_EQ(Get(later, "istpos"), "none");
}

TEST_F(WordForms, MiddleDotsBetweenKatakana) {
    struct Case {
        const char* sentence;
        int dotAt;
        bool marked;
    };
    // The pass counts characters from 0. In カー・ナ the dot is at 2, and the ー at 1 has カ at 0 before
    // it; in ー・ナ the dot is at 1 and nothing precedes the ー.
    const Case cases[] = {
        {"ア・イ", 2, true},   {"あ・イ", 2, false}, {"ア・い", 2, false},
        {"カー・ナ", 3, true}, {"ー・ナ", 2, false},  // "ー" needs a katakana before it
        {"・ア", 1, false},
    };
    for (const auto& c : cases) {
        SetUp();
        sentence_.sentence_chars = Euc(c.sentence);
        const int dot = Add(c.dotAt, "・");
        rules_.mark_katakana_middle_dots();
        EXPECT_EQ(Get(dot, "subcats"), c.marked ? "ten_kata" : "none") << c.dotAt;
    }
    // A dot between two place names stays as it is.
    SetUp();
    sentence_.sentence_chars = Euc("アア・イイ");
    const int left = Add(1, "アア", 0);
    const int dot = Add(3, "・", left);
    const int right = Add(4, "イイ", dot);
    // Both sides need the category: with one place name alone the dot would be marked, as in ア・イ.
    for (const int w : {left, right})
        std::snprintf(lattice_[w].category, sizeof lattice_[w].category, "%s", Euc("地固").c_str());
    rules_.mark_katakana_middle_dots();
    EXPECT_EQ(Get(dot, "subcats"), "none");
}

}  // namespace
}  // namespace je
