// Engine start-up and shut-down behind jemt_initialize, jemt_terminate and
// jemt_done_init.
#pragma once

#include <cstdint>
#include <ctime>

#include "je-engine/api/jemt.h"

namespace je {

// Checks the parameter block and starts the engine: 0, 1 after a failed
// parameter check (200 or 201 recorded), or the start-up sequence's code.
std::int32_t engine_initialize(const jemt_param_block* params);
// Does nothing and answers 0 when the engine is already initialised.
std::int32_t session_initialize();
std::int32_t engine_terminate();
bool engine_initialised();
// Selects the custom "<name>.ctl" for start-up: 0, 215 for a name of 20 bytes
// or more, 700 for one that is not a plain file name.
std::int32_t custom_name_set(const char* name);
// The path of the current custom file and its modification time (0 when it
// is missing), recorded in the engine state.
void custom_file_record();
std::time_t custom_file_time();
// Closes the template and priority dictionaries and opens them again at the
// paths of the current user dictionary: 0 or the first failure's code.
std::int32_t tem_prio_reopen();

}  // namespace je
