// Lexical transfer patterns generated from co-occurrence rules: a verb rule
// gives the English verb with its case partners, a noun-function rule a
// preposition, a connective rule a conjunction. Each rule line becomes one
// or more patterns (source elements, target elements, conditions on the
// words, ordering items and an action text) in a bounded store, which the
// lexical pass tries like the rules of a word's own entry.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_access.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

struct KyokiElement {
    std::string name;    // " " the root, "(" and ")" a group, else an arc label
    std::string number;  // element number text
    char kind = 'c';     // 'c' one label, 'o' alternatives, 'w' any label
    char mark = ' ';     // '!' or '?'
    bool operator==(const KyokiElement&) const = default;
};

struct KyokiCondition {
    std::string element;  // element number text
    std::string text;
    bool operator==(const KyokiCondition&) const = default;
};

// An ordering item: (element, mark, element).
struct KyokiItem {
    std::string first;
    std::string mark;
    std::string second;
    bool operator==(const KyokiItem&) const = default;
};

struct KyokiPattern {
    std::vector<KyokiElement> source;
    std::vector<KyokiElement> target;
    std::vector<KyokiCondition> conditions;
    std::vector<KyokiItem> items;
    std::string action;
};

// The store's limits: a batch larger than these keeps the patterns that fit.
inline constexpr std::size_t kKyokiStorePatterns = 16;
inline constexpr std::size_t kKyokiStoreElements = 400;
inline constexpr std::size_t kKyokiStoreConditions = 100;
inline constexpr std::size_t kKyokiStoreItems = 50;
inline constexpr std::size_t kKyokiStoreActionText = 8000;

class GeneratedPatternStore {
  public:
    void Clear();
    // false when the pattern would run over a limit: it is not stored.
    bool Add(KyokiPattern pattern);
    int Count() const { return static_cast<int>(patterns_.size()); }
    // The pattern as the transfer's current-pattern slots take it: an element
    // whose condition is empty refers to none.
    KyokiPattern kyoki_pattern_load(int number) const;
    const std::vector<KyokiPattern>& Patterns() const { return patterns_; }

  private:
    std::vector<KyokiPattern> patterns_;
    std::size_t elements_ = 0, conditions_ = 0, items_ = 0, actionText_ = 0;
};

// What generation asks of the dictionaries; an empty hook has no answer.
struct KyokiPatternServices {
    // The target-word information of an English word for a part of
    // speech ("v", "n"); empty when there is none.
    std::function<std::string(std::string_view word, std::string_view pos)> twInfo;
    // The case mark that the verb's own target-word record gives a particle
    // (the verb's part-of-speech pattern given); empty when none.
    std::function<std::string(std::string_view verb, std::string_view posPattern,
                              std::string_view particle)>
        caseOfParticle;
    std::function<std::optional<std::string>(std::string_view verb)> irregular;
    // The current cell asks for the rescue pattern (its psmode is "aseg").
    bool rescue = false;
};

// The case name of a particle for a verb: 1, or 0 for a particle outside the
// table (the name is then empty).
int kyoki_case_label(std::string_view verb, char conjugation, std::string_view particle,
                     const KyokiPatternServices& services, std::string& caseName);

// Each empties the store, reads one rule text from `at` (after "type:") and
// leaves `at` at its end; the number of patterns stored.
int kyoki_verb_patterns(std::string_view rule, std::size_t& at, GeneratedPatternStore& store,
                        const KyokiPatternServices& services = {});
int kyoki_noun_function_patterns(std::string_view rule, std::size_t& at,
                                 GeneratedPatternStore& store,
                                 const KyokiPatternServices& services = {});
int kyoki_connective_patterns(std::string_view rule, std::size_t& at, GeneratedPatternStore& store,
                              const KyokiPatternServices& services = {});
// The next rule line at `at` ("type:rule") by its type; 0 patterns for an
// unknown type. `at` is left after the line.
int kyoki_rule_generate(std::string_view text, std::size_t& at, GeneratedPatternStore& store,
                        const KyokiPatternServices& services = {});

// The pattern as a lexical transfer rule: -1 when it does not fit the
// transfer's tables.
int kyoki_transfer_rule(const KyokiPattern& pattern, TransferRule& rule);

// The patterns of every rule line of `text`, in order, as transfer rules
// (the first rule's before any of the second's); patterns that do not fit
// are left out.
std::vector<TransferRule> kyoki_rules_to_transfer(std::string_view text,
                                                  const KyokiPatternServices& services = {});

// The dictionary forms a conjugated verb of a class ("1" one-step, "5k"
// … "5w" five-step) may have, from its surface with any endings it
// carries: the longest stem first, the surface itself left out.
std::vector<std::string> kyoki_dictionary_forms(std::string_view surface, std::string_view klass);
// The rules of a node's word as "type:rule" lines, filed under the key its
// part-of-speech name (the property ktpos) gives, or under the dictionary
// form of a conjugated verb: the number of rules.
int kyoki_node_rules(CooccurrenceAccess& dictionary, PropArea& area, const NodeFeatures& word,
                     std::string& text);
// A verb's rules as its passive takes them: what the active verb takes in
// を (its object) is the passive's subject in が, and keeps its English
// (固定されました: the aspect ratio was locked).
std::string kyoki_passive_rule_text(std::string_view text);
// The transfer's co-occurrence service over the dictionary, which gives a
// passive word (voi "pass") its rules' passive; the dictionary and the area
// outlive it.
std::function<std::vector<TransferRule>(const NodeFeatures& word)> kyoki_rule_service(
    CooccurrenceAccess& dictionary, PropArea& area, KyokiPatternServices services = {});

// Takes the elements of the comma-separated names out of a pattern's list,
// each with its group. A name whose group holds an element the transfer
// has not bound (its number not among `bound`) stays.
void pattern_elements_remove(std::vector<KyokiElement>& list, std::string_view names,
                             const std::vector<std::string>& bound);
// Whether the group under the element numbered `number` holds an element
// named `name` (nested groups not searched): 1, else 0.
int pattern_group_has(const std::vector<KyokiElement>& list, std::string_view number,
                      std::string_view name);

// The first record of `markers` whose marker byte is 0; the array's size
// when every record is taken.
std::size_t first_free_sequence_record(const std::vector<unsigned char>& markers);

}  // namespace je
