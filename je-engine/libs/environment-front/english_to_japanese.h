// The English-to-Japanese libraries the environment front serves pair 0
// with: KDRMTEJENV02a (ejmtenv_*, the counterparts of jemtenv_*),
// KDRMTPTNUTLEJ02a (ejmtptn_*) and KDRMTKYKUTLEJ02a (ejmtkyk_*). This system
// has no English-to-Japanese engine behind them: stand-ins (stand-ins/) answer
// 100 for every operation.
#pragma once

#include "je-engine/api/jemt.h"

// Declares, with C linkage and default visibility, the functions that do pair 0's work, so each
// can be found by its plain name. The front takes 0 as success; after another result it asks for
// the error code. Each of the three prefixes has its own last-error call, and a failure must be
// asked of the group whose function failed.
#define EJMT_EXPORT extern "C" __attribute__((visibility("default")))

EJMT_EXPORT int ejmtenv_get_last_error();
EJMT_EXPORT const char* ejmtenv_get_err_msg(int code);
EJMT_EXPORT int ejmtenv_initialize(const jemt_param_block* block);
EJMT_EXPORT int ejmtenv_terminate();
EJMT_EXPORT int ejmtenv_clear_excl_files();
// The front passes selector 0 for the current settings and 1 for the defaults.
EJMT_EXPORT int ejmtenv_get_current_or_dflt_env(int selector, char*** out);
EJMT_EXPORT int ejmtenv_set_new_env(char** settings);
EJMT_EXPORT int ejmtenv_get_env_value(const char* name, char** out);
EJMT_EXPORT int ejmtenv_get_possible_env_value(const char* name, jemt_class_list* out);
EJMT_EXPORT int ejmtenv_set_custom_name(const char* name);
EJMT_EXPORT int ejmtenv_change_custom_name(const char* name);
EJMT_EXPORT int ejmtenv_new_custom(const char* name);
EJMT_EXPORT int ejmtenv_get_custom_names(char*** out);
EJMT_EXPORT const char* ejmtenv_sysgetenv(const char* name);
EJMT_EXPORT int ejmtenv_chk_param_modified();
EJMT_EXPORT int ejmtenv_new_dic(const char* name);
EJMT_EXPORT int ejmtenv_tm_new_dic(const char* name, int allow);
EJMT_EXPORT int ejmtenv_tm_new_dic_type1(const char* name);
EJMT_EXPORT int ejmtenv_tm_dump_main(const char* memoryName, const char* outputFile, int csv,
                                     int shiftJis, int* count, int firstFormat);
EJMT_EXPORT int ejmtenv_tm_file_init(int mode, const char* inputFile, const char* memoryName,
                                     void* options);
// The result reads differently here: the front takes a value above 0 as failure and hands 0 or a
// negative value to its caller as the count.
EJMT_EXPORT int ejmtenv_tm_file_process_data(int step);
EJMT_EXPORT int ejmtenv_tm_file_close();
// The list comes before the count, in the same order as in jemtenv_tm_get_dic_info_full.
EJMT_EXPORT int ejmtenv_tm_get_dic_info_full(void** list, int* count);

EJMT_EXPORT int ejmtptn_get_last_error();
EJMT_EXPORT int ejmtptn_begin(const jemt_param_block* block, const char* name);
EJMT_EXPORT int ejmtptn_close();

EJMT_EXPORT int ejmtkyk_get_last_error();
EJMT_EXPORT int ejmtkyk_begin(const jemt_param_block* block, const char* name);
EJMT_EXPORT int ejmtkyk_close();
