// Number words: a decimal number directly followed by a scale word (1.5
// million, 20 billion, 3 thousand, 2 trillion) is written with full-width
// digits and the Japanese units inside the number; the scale word's text
// becomes empty.
#pragma once

#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

// The pass over the whole tree.
void ConvertNumberWords(JapaneseTreeNode& root, const TransferTables& tables);
// One number and its scale word.
void ConvertNumberWord(JapaneseTreeNode& number, JapaneseTreeNode& scaleWord,
                       const NumberScale& scale);

}  // namespace ej
