// KDRMTDIC2UTIL02a: part-of-speech and inflection choices for registering a
// word, for both language pairs (0 English to Japanese, 1 Japanese to
// English). Its texts and lists stay valid until its next call.
#pragma once

#include "je-engine/api/jemt.h"

#define DIC2UTIL_EXPORT extern "C" __attribute__((visibility("default")))

DIC2UTIL_EXPORT int cmndll_dic2_util_get_dll_id();
DIC2UTIL_EXPORT int cmndll_dic2_util_get_last_error();
DIC2UTIL_EXPORT int cmndll_dic2_util_initialize(const jemt_param_block* block);
DIC2UTIL_EXPORT int cmndll_dic2_util_terminate();
// out->text: the preferred choice (empty when none); out->list: the choices.
DIC2UTIL_EXPORT int cmndll_dic2_util_m_pos(int pair, const char* word, void* unused,
                                           jemt_text_list* out);
DIC2UTIL_EXPORT int cmndll_dic2_util_y_pos(int pair, const char* sourcePos, const char* word,
                                           void* unused, jemt_text_list* out);
// *out: one text per property group (label, 0x12 and each choice, 0x13 and
// the preferred one).
DIC2UTIL_EXPORT int cmndll_dic2_util_m_prop(int pair, const char* word, int wordNumber,
                                            const char* pos, char*** out);
DIC2UTIL_EXPORT int cmndll_dic2_util_y_prop(int pair, const char* sourceWord, const char* word,
                                            int wordNumber, const char* pos, char*** out);
