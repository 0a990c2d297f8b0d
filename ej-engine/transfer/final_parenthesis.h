// A parenthesis or an ellipsis that ends the English sentence ends the
// Japanese one too.
#pragma once

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// The grammar hangs a final parenthesis on the noun before it, which the
// transfer then moves ahead of its verb ("Save alpha channel (RGBA/RGB)" ->
// アルファチャンネル(RGBA/RGB)を保存します); the parenthesis goes back to the
// end, before the final punctuation (アルファチャンネルを保存します(RGBA/RGB)).
void MoveFinalParenthesisToEnd(JapaneseTreeNode& root);

// The ellipsis character that ends a menu item, which the grammar reads as a
// noun, goes to the end as the three dots do ("Go to Line…" -> 行へ移動…,
// was 行… へ移動). An ellipsis alone in its phrase stands for what the dialog
// asks for, and the particle after that phrase goes with it ("Save Image
// As…" -> 画像を保存…, was … として画像を保存).
void MoveFinalEllipsisToEnd(JapaneseTreeNode& root);

}  // namespace ej
