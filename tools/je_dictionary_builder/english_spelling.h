// The English spelling of an EDICT or ENAMDICT translation. The sources write
// long vowels of romanised Japanese with macrons (Tarō) and foreign names with
// their accents (Gödel), both from the supplementary kanji set that the
// engine's texts cannot hold; English writes the plain letter (Taro, Godel).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace je {

// The EUC-JP text with every supplementary Latin letter spelt in ASCII; none
// when it holds a character that has no such spelling or a broken byte.
std::optional<std::string> EnglishSpelling(std::string_view text);

// The text with British spellings of EDICT's glosses in the American form
// program texts use (colour, neighbourhood, centre, grey: color,
// neighborhood, center, gray).
std::string AmericanSpelling(std::string text);

}  // namespace je
