// KDRMTLISTTEMDIC02a: lists a user's template (".tem") or priority (".pri")
// dictionary as text into a file or to standard output. It carries its own
// copy of the engine core's settings, locks and listing, with their own state.
#pragma once

#include "je-engine/api/jemt.h"

#define MTLISTTEMDIC_EXPORT extern "C" __attribute__((visibility("default")))

// direction 0 English to Japanese, 1 Japanese to English; kind 1 template, 2
// priority (others: 1); an empty output lists to standard output. 0, or the
// failure's result with its code kept for mtlisttemdic_get_last_error.
MTLISTTEMDIC_EXPORT int mtlisttemdic_dump(const jemt_param_block* block, int direction, int kind,
                                          const char* name, const char* output);
MTLISTTEMDIC_EXPORT int mtlisttemdic_get_last_error();
MTLISTTEMDIC_EXPORT int mtlisttemdic_get_dll_id();
