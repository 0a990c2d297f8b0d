// Character tests of the text-layout conversion: where line ends and blanks
// may go. Each answers 1 (member) or 0.
#pragma once

namespace je {

// On an EUC code (first byte high: 0 is 0xA3B0).
int fullwidth_letter_code(unsigned code);
int fullwidth_symbol_code(unsigned code);

// On a JIS code (row and cell without high bits; single bytes as themselves).
int line_head_forbidden_char(unsigned code);
int open_bracket_small_kana_char(unsigned code);
int colon_dash_ellipsis_char(unsigned code);

}  // namespace je
