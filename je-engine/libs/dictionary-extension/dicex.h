// KDRMTJEDICEX02a: registers entries written as flat entry text in a user
// dictionary, or deletes them, one at a time or from a batch file with its
// result and error-log files. It carries its own copy of the engine core's
// settings, locks and dictionary writer, with their own state.
#pragma once

#include "je-engine/api/jemt.h"

#define JEMTDICEX_EXPORT extern "C" __attribute__((visibility("default")))

// Opens the dictionary set of user dictionary `name` (kept when one is open).
JEMTDICEX_EXPORT int jemtdicex_initialize(const jemt_param_block* block, const char* name);
JEMTDICEX_EXPORT int jemtdicex_terminate();
// One entry of flat text into user dictionary `name`: 0, or non-zero with
// the error kept. The text of a deletion may also be the 0x01-joined form.
JEMTDICEX_EXPORT int jemtdicex_register_and_out(const jemt_param_block* block, const char* name,
                                                const char* text);
JEMTDICEX_EXPORT int jemtdicex_delete_2(const jemt_param_block* block, const char* name,
                                        const char* text);
// mode 0 registers, 1 deletes the entries of `input`; each done entry goes
// to `result`, each failed one to `errors` (may be null).
JEMTDICEX_EXPORT int jemtdicex_udic_batch_file_init(const jemt_param_block* block, int mode,
                                                    int pair, const char* input, const char* result,
                                                    const char* errors, const char* name);
// Up to `lines` logical lines (all when negative): 0 when that many were
// read, -1 when the input ended, else the error code that stopped the step.
JEMTDICEX_EXPORT int jemtdicex_udic_batch_file_process_data(int lines);
JEMTDICEX_EXPORT int jemtdicex_udic_batch_file_close();
JEMTDICEX_EXPORT int jemtdicex_get_last_error();
JEMTDICEX_EXPORT const char* jemtdicex_get_err_msg(int code);
JEMTDICEX_EXPORT int jemtdicex_get_dll_id();
