// KDRMTJEENV02a: the Japanese-to-English engine's environment without the
// translation engine (settings and customs, new user dictionaries and
// translation-memory files), for settings tools while the engine core runs in
// another process. Each jemtenv_* stands for the core's jemt_* of the same
// name, built from the same code with its own state; settings reach the core
// through the custom files only.
#pragma once

#include "je-engine/api/jemt.h"

#define JEMTENV_EXPORT extern "C" __attribute__((visibility("default")))

JEMTENV_EXPORT int jemtenv_get_last_error();
JEMTENV_EXPORT const char* jemtenv_get_err_msg(int code);
JEMTENV_EXPORT int jemtenv_initialize(const jemt_param_block* block);
JEMTENV_EXPORT int jemtenv_terminate();
JEMTENV_EXPORT int jemtenv_clear_excl_files();
JEMTENV_EXPORT int jemtenv_get_current_or_dflt_env(int selector, char*** out);
JEMTENV_EXPORT int jemtenv_set_new_env(char** settings);
JEMTENV_EXPORT int jemtenv_get_env_value(const char* name, char** out);
JEMTENV_EXPORT int jemtenv_get_possible_env_value(const char* name, jemt_class_list* out);
JEMTENV_EXPORT int jemtenv_set_custom_name(const char* name);
JEMTENV_EXPORT int jemtenv_change_custom_name(const char* name);
JEMTENV_EXPORT int jemtenv_new_custom(const char* name);
JEMTENV_EXPORT int jemtenv_get_custom_names(char*** out);
JEMTENV_EXPORT const char* jemtenv_sysgetenv(const char* name);
JEMTENV_EXPORT int jemtenv_chk_param_modified();
JEMTENV_EXPORT int jemtenv_new_dic(const char* name);
JEMTENV_EXPORT int jemtenv_tm_new_dic(const char* name, int allow);
JEMTENV_EXPORT int jemtenv_tm_new_dic_type1(const char* name);
JEMTENV_EXPORT int jemtenv_tm_dump_main(const char* memoryName, const char* outputFile, int csv,
                                        int shiftJis, int* count, int firstFormat);
JEMTENV_EXPORT int jemtenv_tm_file_init(int mode, const char* inputFile, const char* memoryName,
                                        void* options);
JEMTENV_EXPORT int jemtenv_tm_file_process_data(int step);
JEMTENV_EXPORT int jemtenv_tm_file_close();
JEMTENV_EXPORT int jemtenv_tm_get_dic_info_full(void** list, int* count);
