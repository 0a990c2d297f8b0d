/*
 * Classifies part-of-speech setting kinds, which come in pairs of an odd start kind and the even
 * end kind after it, and maps both to one code.
 */
#include "engine-server/pos_setting_kinds.h"

#include <array>

#include "engine-server/token.h"

namespace {

// Codes of the pairs 43/44, 45/46 ... 67/68.
constexpr std::array<std::uint16_t, 13> kCodes = {1,    2,    3,    4,      5,    6,   0x81,
                                                  0x41, 0x42, 0x43, 0x8000, 0x44, 0x45};

}  // namespace

bool IsPOSSettingKind(unsigned kind) { return kind >= kPOSNoun && kind <= kEndPOSAdverbPhrase; }

bool IsPOSSettingStartKind(unsigned kind) { return IsPOSSettingKind(kind) && kind % 2 == 1; }

bool IsPOSSettingEndKind(unsigned kind) { return IsPOSSettingKind(kind) && kind % 2 == 0; }

std::uint16_t POSSettingKindToPOSCode(unsigned kind) {
    // Halving the offset joins a pair: 45 and 46 both give index 1, code 2.
    return IsPOSSettingKind(kind) ? kCodes[(kind - kPOSNoun) / 2] : 0x82;
}
