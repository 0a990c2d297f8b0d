// Engine start-up and shut-down behind jemt_initialize, jemt_terminate and
// jemt_done_init.
#pragma once

#include <cstdint>

#include "je-engine/api/jemt.h"

namespace je {

// Checks the parameter block and starts the engine: 0, 1 after a failed
// parameter check (200 or 201 recorded), or the start-up sequence's code.
std::int32_t engine_initialize(const jemt_param_block* params);
// Does nothing and answers 0 when the engine is already initialised.
std::int32_t session_initialize();
std::int32_t engine_terminate();
bool engine_initialised();

}  // namespace je
