// The engine's diagnostic console: Japanese text printed to a terminal in a
// chosen kanji code, and the terminal controls of the debug listings. The
// set-up runs lazily before the first output. Every output returns the bytes
// written (0 when nothing was) and flushes the stream.
#pragma once

#include <string>

namespace je {

// The terminal by name (TERM when the name is empty; KANJI_PRINT_CODE too
// then).
void console_setup(const char* terminal);
// 1 for JIS or EUC-JP output, 2 for Shift-JIS, else 0; copies the kanji-in and
// kanji-out sequences and the screen size to the outputs that are not null.
int console_get_mode(std::string* kanjiIn, std::string* kanjiOut, int* rows, int* columns);

// Prints a text, control bytes as "^" and a letter, DEL as "[DEL]": 0, or -1
// when writing fails.
int log_write_text(const char* text);
int log_flush_line();
// Two-byte characters (with or without high bits) in the kanji print code.
int console_put_kanji(const char* text);
// With the Shift-JIS input mark only: Shift-JIS to EUC-JP in place,
// characters that do not convert removed (-1 then, else 0).
int console_sjis_to_euc(std::string& text);

int console_move_cursor(int row, int column);
int console_clear_to_end();
int console_clear_line_end();
// Highlight kinds 1-7.
int console_highlight(int kind, bool on);

// "***** <text> *****" for the case-frame reader's nine failures.
void case_data_error_print(int number);

}  // namespace je
