// Marker kinds that bracket words whose part of speech a client fixed.
#pragma once

#include <cstdint>

bool IsPOSSettingStartKind(unsigned kind);
bool IsPOSSettingEndKind(unsigned kind);
bool IsPOSSettingKind(unsigned kind);
// The part-of-speech code of a marker pair; 0x82 for any other kind.
std::uint16_t POSSettingKindToPOSCode(unsigned kind);

#include <span>
#include <string_view>
#include <utility>

// One settable part of speech: its name, the kind of the marker that opens its region (the
// closing kind follows it) and the code the analysis understands.
struct POSSettingRow {
    std::u16string_view name;
    unsigned startKind;
    std::uint16_t code;
};

// The thirteen names clients may set, in the order they are offered.
std::span<const POSSettingRow> POSSettingTable();
// The row of a name, compared exactly; null for a name not in the table.
const POSSettingRow* FindPOSSettingRow(std::u16string_view name);

// The (start, end) marker kinds of a client's part-of-speech name ("Noun", "Verb Phrase" ...);
// the "Group" kinds for a name not in the table.
std::pair<unsigned, unsigned> FindPOSSettingKinds(std::u16string_view name);
