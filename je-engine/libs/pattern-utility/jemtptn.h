// KDRMTPTNUTLJE02a: maintains one user pattern dictionary (".jpd") for a
// settings tool: open it, add, delete and look patterns up, list it as text.
// It carries its own copy of the engine core's pattern-dictionary code and
// cross-process guard, with their own state, so it works while the engine has
// the same dictionary open in another process; the engine's next sentence
// sees what was changed here.
#pragma once

#include "je-engine/api/jemt.h"

#define JEMTPTN_EXPORT extern "C" __attribute__((visibility("default")))

// A pattern as a caller hands it in and gets it back; texts are EUC-JP (or
// Shift-JIS in text code mode 1). Search results point into the library and
// stay valid until the next search.
struct jemtptn_entry {
    const char* key;
    int number;  // set by the dictionary, ignored on adding
    int level;
    const char* cat;
    const char* mp;
    const char* tp;
    const char* mpcnst;
    const char* tpcnst;
    const char* src;
    const char* tar;
    const char* vrange;
};

JEMTPTN_EXPORT int jemtptn_get_dll_id();
JEMTPTN_EXPORT int jemtptn_get_last_error();
// 0; 1 with the error set; 104 when the dictionary is locked; or the result
// of opening. A begin naming another dictionary while one is open is refused
// (1, error 700); naming the open one again returns 0.
JEMTPTN_EXPORT int jemtptn_begin(const jemt_param_block* block, const char* name);
JEMTPTN_EXPORT int jemtptn_close();
// entry: jemtptn_entry*; number: int* receiving the new pattern number.
JEMTPTN_EXPORT int jemtptn_add(void* entry, void* number);
// key: const char*; number: the pattern number itself, passed as a pointer.
JEMTPTN_EXPORT int jemtptn_del(void* key, void* number);
// key: const char*; count: int*; records: jemtptn_entry**.
JEMTPTN_EXPORT int jemtptn_search(void* key, void* count, void* records);
// file: const char*; count: int* receiving the number of entries written.
JEMTPTN_EXPORT int jemtptn_dump(void* file, void* count);
