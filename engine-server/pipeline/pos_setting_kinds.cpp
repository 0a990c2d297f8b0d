/*
 * Maps part-of-speech names, marker kinds and analysis codes onto one another. Kinds come in pairs
 * from 43 on, the odd one opening a region and the next even one closing it. The codes are ordered
 * by kind but the rows by how they are offered, so the two tables must be kept in step by hand.
 */
#include "engine-server/pipeline/pos_setting_kinds.h"

#include <array>

#include "engine-server/pipeline/token.h"

namespace {

// Codes of the pairs 43/44, 45/46 ... 67/68.
constexpr std::array<std::uint16_t, 13> kCodes = {1,    2,    3,    4,      5,    6,   0x81,
                                                  0x41, 0x42, 0x43, 0x8000, 0x44, 0x45};

}  // namespace

bool IsPOSSettingKind(unsigned kind) { return kind >= kPOSNoun && kind <= kEndPOSAdverbPhrase; }

bool IsPOSSettingStartKind(unsigned kind) { return IsPOSSettingKind(kind) && kind % 2 == 1; }

bool IsPOSSettingEndKind(unsigned kind) { return IsPOSSettingKind(kind) && kind % 2 == 0; }

std::uint16_t POSSettingKindToPOSCode(unsigned kind) {
    // Halving gives both kinds of a pair the same index: 61 and 62 both give 9, which is 0x43.
    return IsPOSSettingKind(kind) ? kCodes[(kind - kPOSNoun) / 2] : 0x82;
}

std::span<const POSSettingRow> POSSettingTable() {
    // Static storage keeps the returned span and row pointers valid after the call.
    static constexpr POSSettingRow kRows[] = {
        {u"Noun", 43, 1},
        {u"Verb", 45, 2},
        {u"Adjective", 47, 3},
        {u"Adverb", 49, 4},
        {u"Auxiliary", 51, 5},
        {u"Conjunction", 53, 6},
        {u"Group", 55, 0x81},
        {u"Noun Phrase", 57, 0x41},
        {u"Verb Phrase", 59, 0x42},
        {u"Adjective Phrase", 65, 0x44},
        {u"Adverb Phrase", 67, 0x45},
        {u"Prepositional Phrase", 61, 0x43},
        {u"Untranslated", 63, 0x8000},
    };
    return kRows;
}

const POSSettingRow* FindPOSSettingRow(std::u16string_view name) {
    for (const POSSettingRow& row : POSSettingTable())
        if (row.name == name) return &row;
    return nullptr;
}

std::pair<unsigned, unsigned> FindPOSSettingKinds(std::u16string_view name) {
    const POSSettingRow* row = FindPOSSettingRow(name);
    // The "Group" row must stay in the table, as its pointer is used unchecked; an unknown name
    // gives 55 and 56.
    const unsigned start = row ? row->startKind : FindPOSSettingRow(u"Group")->startKind;
    return {start, start + 1};
}
