// Engine-wide modes the exported interface sets and the engine reads: the
// lock mode, the code set of the cutter's control characters, the word-lookup
// and phrase flags, the message language and the diagnostic stream. Each
// setter clamps what it is given; a value out of range becomes the default.
// The error code has its own header (engine_error.h), the caller's text code
// mode its own (set_io_code_mode, char_codes.h).
#pragma once

#include <cstdio>

namespace je {

// 0 no file-sharing locks, 1 lock-tag files, 2 named kernel objects.
void set_lock_mode(int mode);
int get_lock_mode();

// Which forms of the tag markers the sentence reader recognises in the
// caller's text: 0 the engine's own marker symbols, 1 the EUC-JP row-2 forms.
void set_control_char_code(int code);
int get_control_char_code();

// 1 during word-by-word translation; the morphology's word lookup reads it.
void set_lookup_mode_flag(int flag);
int get_lookup_mode_flag();

// 1 during phrase translation; read when the result records are built.
void set_phrase_mode_flag(int flag);
int get_phrase_mode_flag();

// 0 selects the English wording of a two-language message, any other value
// the Japanese one. Fixed to Japanese.
int get_message_language();

// Where the engine's diagnostics go: the standard output.
std::FILE* diagnostic_stream();

// The byte order the dictionary readers compare with a file's header byte:
// 0, little-endian.
constexpr int host_byte_order() { return 0; }

// Stands for an operation this engine does not offer: -1, nothing done.
int stub_minus_one();

}  // namespace je
