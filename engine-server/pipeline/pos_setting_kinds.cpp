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
    return IsPOSSettingKind(kind) ? kCodes[(kind - kPOSNoun) / 2] : 0x82;
}

std::pair<unsigned, unsigned> FindPOSSettingKinds(std::u16string_view name) {
    struct Entry {
        std::u16string_view name;
        unsigned start;
    };
    static constexpr Entry kNames[] = {
        {u"Noun", 43},          {u"Verb", 45},
        {u"Adjective", 47},     {u"Adverb", 49},
        {u"Auxiliary", 51},     {u"Conjunction", 53},
        {u"Group", 55},         {u"Noun Phrase", 57},
        {u"Verb Phrase", 59},   {u"Adjective Phrase", 65},
        {u"Adverb Phrase", 67}, {u"Prepositional Phrase", 61},
        {u"Untranslated", 63},
    };
    for (const Entry& e : kNames)
        if (e.name == name) return {e.start, e.start + 1};
    return {55, 56};
}
