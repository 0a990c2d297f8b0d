// Marker kinds that bracket words whose part of speech a client fixed.
#pragma once

#include <cstdint>

bool IsPOSSettingStartKind(unsigned kind);
bool IsPOSSettingEndKind(unsigned kind);
bool IsPOSSettingKind(unsigned kind);
// The part-of-speech code of a marker pair; 0x82 for any other kind.
std::uint16_t POSSettingKindToPOSCode(unsigned kind);

#include <string_view>
#include <utility>

// The (start, end) marker kinds of a client's part-of-speech name ("Noun", "Verb Phrase" ...);
// the "Group" kinds for a name not in the table.
std::pair<unsigned, unsigned> FindPOSSettingKinds(std::u16string_view name);
