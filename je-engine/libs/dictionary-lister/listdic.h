// KDRMTJELISTDIC02a: lists the entries of a user dictionary as flat entry
// text into a file or to standard output. It carries its own copy of the
// engine core's settings, locks and dictionary reader, with their own state.
#pragma once

#include "je-engine/api/jemt.h"

#define JEMTLISTDIC_EXPORT extern "C" __attribute__((visibility("default")))

// The entries whose headword is `headword` (no "*").
JEMTLISTDIC_EXPORT int jemtlistdic_transdic_dump(const jemt_param_block* block, const char* name,
                                                 const char* headword, const char* output);
JEMTLISTDIC_EXPORT int jemtlistdic_transdic_dump_all(const jemt_param_block* block,
                                                     const char* name, const char* output);
// The entries whose headword matches `key` ("*" any run); `count` receives
// the number written.
JEMTLISTDIC_EXPORT int jemtlistdic_dump_transdic_ex(const jemt_param_block* block, const char* name,
                                                    const char* key, const char* unused,
                                                    const char* output, int* count);
JEMTLISTDIC_EXPORT int jemtlistdic_get_last_error();
JEMTLISTDIC_EXPORT int jemtlistdic_get_dll_id();
