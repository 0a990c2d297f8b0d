// The context conditions of a pair record, cut from the text of a
// "meishi_kinou_yogen" or "bun_setsuzoku" rule when it is registered: the
// head words of each part as stem and conjugation class, the conditions on
// the words before and after as sorted alternatives, the verb form the
// head part names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace je {

// A rule text these routines cannot cut; registration refuses the rule.
class PairConditionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kPairConditionSlots = 12;
inline constexpr int kPartConditions = 5;

// Slot 0 the near-before condition, 1 to 5 the before conditions, 6 the
// near-after condition, 7 to 11 the after conditions; absent ones empty.
struct PairConditions {
    std::array<std::optional<std::string>, kPairConditionSlots> slots;
    std::uint8_t form = 0;  // 1 "IMP" … 6 "THAT", 0 none
};

// `rule` is the text after the rule's first "=". Throws PairConditionError.
PairConditions kyoki_rule_split(std::string_view type, std::string_view rule);

struct PartConditions {
    std::optional<std::string> head;
    std::array<std::optional<std::string>, kPartConditions> conditions;
    std::uint8_t form = 0;
};
// One part: its head words and up to five conditions, the last piece first.
PartConditions kyoki_part_parse(std::string_view part);
// "stem\tclass" alternatives joined by "|", sorted. Throws PairConditionError
// for a word without its conjugation letter or with an unknown letter.
std::string kyoki_head_cond_build(std::string_view head);
// The stem and class of a head word by its conjugation letter; false for a
// letter with no class.
bool conj_stem_class(char letter, std::string_view word, std::string& stem, std::string& klass);
// A condition piece without blanks, notes and "*" alternatives; false when
// nothing is left. `note` receives the token after "(".
bool kyoki_cond_normalize(std::string_view piece, std::string& out, std::string& note);
// Sorts "|" alternatives by unsigned bytes, in place.
void alternatives_sort(std::string& text);

}  // namespace je
