// The flat entry text of a stored entry, as the lister writes it and the
// registration reads it back: headword in its dictionary form, part of
// speech, properties, one continuation line per translation, the case
// frame. Texts EUC-JP.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/libs/flat-entries/flat_record.h"

namespace je::listdic {

// The dictionary form of a stored stem by its source part of speech.
std::string headword_of(const flat::FlatRecord& record);

// The whole text of one entry, ending in a line feed.
std::string flat_entry_text(const flat::FlatRecord& record);

// The key the index walk starts from: a trailing hiragana ending replaced
// by "*" so that every conjugated stem is visited ("書く" walks "書*").
// false when the key holds a single-byte character other than "*" or a cut
// two-byte character.
bool normalize_walk_key(std::string_view key, std::string& walk);

}  // namespace je::listdic
