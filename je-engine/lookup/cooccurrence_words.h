// Co-occurrence words in the lookup: at a position of the sentence, every
// pair record of the co-occurrence dictionary whose key is written there and
// whose conditions on the text before and after it hold becomes an extra
// lookup result, its part of speech the pair's type mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_dictionary.h"
#include "je-engine/lookup/dictionary_lookup.h"

namespace je {

// Bit of a result's address that marks a co-occurrence word; the low byte
// holds its rule number and bits 8-11 its form code.
constexpr std::uint32_t kCooccurrenceWord = 0x10000000;

// A condition text read into items: word forms ("|"-separated
// alternatives) and their conjugation classes.
struct KyokiCondition {
    struct Item {
        std::string word;
        std::string cls;
    };
    bool always = false;  // a "*" alternative: the condition holds anywhere
    std::vector<Item> items;
};
KyokiCondition kyoki_cond_parse(std::string_view text, bool keepStar);

// Whether one of the "|"-separated forms begins at an even offset of
// [start, end) of the sentence (a form may run past `end`).
bool kyoki_window_contains(std::string_view sentence, std::size_t start, std::size_t end,
                           std::string_view wordForm);
bool kyoki_cond_test(std::string_view condition, std::size_t start, std::string_view sentence,
                     std::size_t end);
// Whether the pair's key is written at `position` and its conditions hold.
bool kyoki_pair_check(std::size_t position, std::string_view sentence, const KyokiPair& pair);

// The name of a co-occurrence word's form code ("IMP", "INF", "TOINF",
// "ING", "CLS", "THAT"), empty for another.
std::string_view kyoki_form_name(std::uint32_t identity);

// Puts the accepted pairs at `position` (a byte offset) in front of the
// results, longest key first; more than 18 add none. `results` has room for
// kMaxLookupResults more than `count`.
void kyoki_apply(const CooccurrenceDictionary& dictionary, std::string_view sentence,
                 std::size_t position, LookupResult* results, int& count);

}  // namespace je
