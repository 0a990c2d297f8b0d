// KDRMTKYKUTLJE02a: opens one co-occurrence dictionary (".jkd") of the
// user's folder, adds and deletes rules, looks them up and writes them out
// as text. It carries its own copy of the engine core's settings, text
// codes and locks, with their own state; one dictionary at a time.
#pragma once

#include <cstdint>

#include "je-engine/api/jemt.h"

#define JEMTKYK_EXPORT extern "C" __attribute__((visibility("default")))

// A rule as passed in and returned: number is ignored on the way in.
struct kykdicdata {
    const char* entry;  // headword
    const char* pos;    // its part of speech
    std::int32_t number;
    std::int32_t value;  // the caller's, stored as given
    const char* type;    // "verb", "meishi_kinou_yogen" or "bun_setsuzoku"
    const char* rule;
};

JEMTKYK_EXPORT int jemtkyk_get_dll_id();
JEMTKYK_EXPORT int jemtkyk_get_last_error();
// 0 when open. A second begin with the dictionary open already answers 0
// for the same name and refuses another (1205), keeping the first.
JEMTKYK_EXPORT int jemtkyk_begin(const jemt_param_block* block, const char* name);
JEMTKYK_EXPORT int jemtkyk_close();
JEMTKYK_EXPORT int jemtkyk_register(const kykdicdata* record, int* number);
JEMTKYK_EXPORT int jemtkyk_delete(const char* entry, const char* pos, const char* type, int number);
// The table stays valid until the next search or jemtkyk_close.
JEMTKYK_EXPORT int jemtkyk_search(const char* entry, const kykdicdata** slots, int* count);
JEMTKYK_EXPORT int jemtkyk_dump(const char* path, int* count);
