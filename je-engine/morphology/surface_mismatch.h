// How a registered word's surface differs from the sentence text it covers
// (a loose dictionary match: small kana, long-vowel marks, separators). The
// result becomes the word's "subcats" property.
#pragma once

#include <string>
#include <string_view>

namespace je {

// "fm" followed by "1" (katakana differs), "2" (hiragana differs), "3" (a
// symbol stands in place of another) and "4" (a symbol stands in one text
// only), in this order, for the kinds found by an edit-distance alignment of
// the two EUC-JP texts (at most 41 characters each); empty when they agree,
// "fm" alone when they differ in other characters only.
std::string surface_mismatch_flags(std::string_view surface, std::string_view text);

// The surface with each digit placeholder replaced by the next of the
// tab-separated digit groups.
std::string SurfaceWithDigits(std::string_view surface, std::string_view digitGroups);

}  // namespace je
