/*
 * Stores the engine's modes in the shared state record, bringing each value into its range on the
 * way in, so that the getters can return it unchecked.
 */
#include "je-engine/base/engine_modes.h"

#include "je-engine/base/engine_state.h"

namespace je {

namespace {
// A flag is 1 only when given exactly 1: any other value switches it off.
int Flag(int value) { return value == 1 ? 1 : 0; }
}  // namespace

// A value outside 0 to 2 gives 0 (no locks), not the 2 the record starts with: 5 is stored as 0.
void set_lock_mode(int mode) { engine_state().lockMode = mode >= 0 && mode <= 2 ? mode : 0; }
int get_lock_mode() { return engine_state().lockMode; }

void set_control_char_code(int code) { engine_state().controlCharCode = Flag(code); }
int get_control_char_code() { return engine_state().controlCharCode; }

void set_lookup_mode_flag(int flag) { engine_state().lookupModeFlag = Flag(flag); }
int get_lookup_mode_flag() { return engine_state().lookupModeFlag; }

void set_phrase_mode_flag(int flag) { engine_state().phraseModeFlag = Flag(flag); }
int get_phrase_mode_flag() { return engine_state().phraseModeFlag; }

int get_message_language() { return 1; }

std::FILE* diagnostic_stream() { return stdout; }

int stub_minus_one() { return -1; }

}  // namespace je
