// The part-of-speech tables a dictionary editor chooses from, in the engine's
// code: the source parts of speech with their English codes and the endings a
// word of each may have, the target parts of speech and the source names they
// fit, and the target properties. Learning maps target names through the
// same table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace je {

// A list of offered names and the preferred one among them, if any.
struct PosChoices {
    std::vector<std::string> names;
    std::optional<std::string> preferred;
};

// Every source part-of-speech name, in table order.
std::vector<std::string> source_pos_names();
// The source parts of speech a word may have by its ending; the longest
// matched ending is preferred (the earlier row on a tie).
PosChoices source_pos_choices(const std::string& word);
// The target parts of speech whose source names end the given name; the
// first offered is preferred.
PosChoices target_pos_choices_for_name(const std::string& sourceName);
// The target parts of speech of an English code ("v", "adj", ...): the one
// whose code starts it, and the verb/adjective partner of a verb or
// adjective code; the first offered is preferred.
PosChoices target_pos_choices_for_code(const std::string& code);
// The English code of a target part-of-speech name; empty for none.
std::string target_pos_code(const std::string& name);
// The properties a target part of speech offers.
std::vector<std::string> target_properties(const std::string& targetName);

}  // namespace je
