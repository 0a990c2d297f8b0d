// The pieces of co-occurrence rule texts that transfer patterns are made
// from: the head of an expression rule with its English and placement, the
// case clauses of a rule ("手紙|葉書(を)=letter(obj)") with the Japanese
// nouns, the particle, the English noun and the role, the role names mapped
// to the grammar's, and the condition on the source word that nouns give.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace je {

struct KyokiClause {
    std::string nouns;  // alternatives joined by ";"
    std::string particle;
    std::string english;  // may be empty
    std::string role;     // as written; may be empty
};

// The head of a "meishi_kinou_yogen" or "bun_setsuzoku" rule: the Japanese
// expression, its English (trailing blanks removed) and the placement letter
// in parentheses after it; `at` is left after the ";" that ends the head.
struct KyokiHead {
    std::string japanese;
    std::string english;
    std::string placement;
};
void kyoki_head_parse(std::size_t& at, std::string_view rule, KyokiHead& head);
// "A" iE, "B" eI, "I" iM, "L" E, "T" I; empty for other letters.
std::string kyoki_placement_code(std::string_view letter);
// The suffix code of a verb form name: "imp", "inf", "to", "ing", "that";
// empty for other names.
std::string kyoki_suffix_code(std::string_view form);

// Reads the clause at `at` (blanks before it skipped) and leaves `at` after
// it (on the ";" that ends it, or at the end); 1.
int kyoki_clause_parse(std::string_view rule, std::size_t& at, KyokiClause& clause);
// "S" subj, "O" obj, "IO" iobj, "C" desc, "to" tto, "out of" outof; other
// names stay, in place.
void kyoki_role_code(std::string& role);
// The role a particle gives its noun: 1, or 0 for a particle outside the
// table (the role is then empty).
int kyoki_particle_role(std::string_view particle, std::string& role);
// The condition that element `element` is one of the nouns (";"-separated),
// also as the stem of an adjective-like (MST) or a "さ" noun (MFT). Nouns
// that cannot be written inside the condition's quotes are left out; with
// none left the condition is empty.
std::string kyoki_sw_condition(std::string_view nouns, std::string_view element);

// The past participle of an English verb phrase, in place. `information`
// is the verb's target-word information: a leading digit n names the n-th
// word as the verb (otherwise the first), and its letters say how the verb
// changes: "1" irregular (from `irregular`; unchanged when it has none), "D"
// add d, "Q" the last letter becomes "ied", "O" the last letter doubled and
// ed, "B" add ked, otherwise add ed.
void english_past_participle(
    std::string& phrase, std::string_view information,
    const std::function<std::optional<std::string>(std::string_view verb)>& irregular);

// The target-word text of a verb rule's English verb with its information:
// with the attribute "A" or "B" a verb and particle joined by "+" or "*",
// otherwise the verb with its part of speech.
std::string kyoki_verb_tw(std::string_view english, std::string_view pos,
                          std::string_view attributes, std::string_view information);
// The action of a verb rule's pattern: with "P" the verb becomes "be" with
// the participle as an adjective (element 5 for a causative verb, else 2),
// otherwise it takes `targetWord`, a causative one keeping its causative
// element.
std::string kyoki_verb_action(std::string_view attributes, bool causative,
                              std::string_view participle, std::string_view targetWord);
// The first "modf" of element `element` in the action text becomes "setf":
// 1 when changed.
int action_modf_to_setf(std::string& action, std::string_view element);

}  // namespace je
