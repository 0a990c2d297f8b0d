/*
 * Keeps the error code in the shared state record; zero stands for none, so recording 0 changes
 * nothing.
 */
#include "je-engine/base/engine_error.h"

#include "je-engine/base/engine_state.h"

namespace je {

void engine_error_reset() { engine_state().errorCode = 0; }

void engine_error_set(std::int32_t code) {
    if (engine_state().errorCode == 0) engine_state().errorCode = code;
}

std::int32_t engine_error_get() { return engine_state().errorCode; }

}  // namespace je
