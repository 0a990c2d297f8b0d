// A parenthesis that ends the English sentence ends the Japanese one too.
#pragma once

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// The grammar hangs a final parenthesis on the noun before it, which the
// transfer then moves ahead of its verb ("Save alpha channel (RGBA/RGB)" ->
// アルファチャンネル(RGBA/RGB)を保存します); the parenthesis goes back to the
// end, before the final punctuation (アルファチャンネルを保存します(RGBA/RGB)).
void MoveFinalParenthesisToEnd(JapaneseTreeNode& root);

}  // namespace ej
