// The stem length of an aligned word: the length, in bytes of the internal
// code, of the dictionary translation it was generated from, prepared as
// the output writes it (surface forms expanded, letters and digits in the
// width written), so that inflecting a chosen alternative later finds the
// same stem.
#pragma once

#include <cstdint>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/lexical/word_lookup_result.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

std::uint16_t TranslationCodeLength(const JapaneseTreeNode& node, const Paraphrase_EX& translation,
                                    const WordLookupResults& tokens, int widthMode);

}  // namespace ej
