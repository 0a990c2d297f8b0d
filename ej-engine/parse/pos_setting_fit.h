// Whether a grammar category fits the part of speech a user set on a span:
// the word and phrase classes that the setting codes name.
#pragma once

#include <cstdint>

namespace ej {

// By the low byte of the setting code; 129 takes any category below 14999,
// codes without a class take none.
bool CategoryFitsPOSSetting(std::uint16_t settingCode, std::uint32_t category);

}  // namespace ej
