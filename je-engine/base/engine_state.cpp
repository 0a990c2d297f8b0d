/*
 * Creates the one state record on first use and returns a reference to it.
 */
#include "je-engine/base/engine_state.h"

namespace je {

EngineState& engine_state() {
    static EngineState state;
    return state;
}

}  // namespace je
