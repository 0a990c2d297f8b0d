#include "je-engine/generation/grammar/target_word_slots.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// Each word's chooser answer: the result and the candidate it names.
struct Answer {
    int result = 0, number = 0;
};

TEST(TargetWordSlots, RangesFillByLineNumberOrByTheChooser) {
    const std::vector<std::string> candidates = {"save\tv\ncopy\tv", "file\tn", "", "keep as\tv"};
    std::vector<Answer> answers(candidates.size());
    TargetWordSlots slots(
        candidates,
        [&](int word, int& number) {
            number = answers[std::size_t(word)].number;
            return answers[std::size_t(word)].result;
        },
        nullptr);
    auto shown = [&] {
        std::string out;
        for (int w = 0; w < int(candidates.size()); ++w)
            out += slots.Slot(w).parts.word + "/" + std::to_string(slots.Slot(w).choice) + " ";
        return out;
    };
    // Line 1 exists only for the first word; the others are left.
    EXPECT_EQ(slots.tw_select_range(0, 4, 1, false), 0);
    EXPECT_EQ(shown(), "copy/-3 /0 /0 /0 ");
    EXPECT_EQ(slots.SelectionEnd(), 4);

    slots.target_slots_clear();
    answers = {{2, 1}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(slots.tw_select_range(0, 4, -1, false), 3);
    // The empty candidate text has no line 0 to take.
    EXPECT_EQ(shown(), "copy/1 file/-1 /0 keep as/-2 ");

    slots.target_slots_clear();
    answers = {{0, 0}, {2, 5}, {1, 0}, {0, 0}};
    EXPECT_EQ(slots.tw_select_range(0, 2, -1, false), 2);
    EXPECT_EQ(shown(), "/1 /-1 /0 /-2 ");  // neither slot changed since the clear

    EXPECT_EQ(slots.tw_select_range(3, 1, 0, false), 0);
    EXPECT_EQ(slots.SelectionEnd(), 3);  // an empty range ends at its first word
    EXPECT_EQ(slots.tw_candidate_count(0), 2);
    EXPECT_EQ(slots.tw_candidate_count(9), 0);
}

TEST(TargetWordSlots, PositionsLineLimitsAndTheOtherDirection) {
    const std::vector<std::string> candidates = {"save as\tv", "file\tn", std::string(700, 'x')};
    TargetWordSlots slots(candidates, nullptr, nullptr);
    EXPECT_EQ(slots.tw_select_positions({2, 0, 1}, 1, 3, 0, false), 0);
    EXPECT_EQ(slots.Slot(0).parts.word, "save as");
    EXPECT_EQ(slots.Slot(1).parts.word, "file");
    EXPECT_EQ(slots.Slot(2).parts.word, "");
    EXPECT_EQ(slots.tw_select_range(2, 3, 0, false), 0);
    EXPECT_LE(slots.Slot(2).parts.word.size(), kTargetLineMax);
    EXPECT_FALSE(slots.Slot(2).parts.word.empty());

    TargetWordSlots other(candidates, nullptr, nullptr, 0);
    other.tw_select_range(0, 1, 0, false);
    EXPECT_EQ(other.Slot(0).parts.word, "save");
}

}  // namespace
}  // namespace je
