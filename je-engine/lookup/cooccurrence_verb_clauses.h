// The case clauses of a "verb" co-occurrence rule ("手紙|葉書(を)=letter(obj)")
// as transfer patterns need them: the Japanese nouns, the particle, the
// English noun and the role, the role names mapped to the grammar's, and the
// condition on the source word that the nouns give.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace je {

struct KyokiClause {
    std::string nouns;  // alternatives joined by ";"
    std::string particle;
    std::string english;  // may be empty
    std::string role;     // as written; may be empty
};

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

}  // namespace je
