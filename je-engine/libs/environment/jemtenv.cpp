// The environment library's exports: the core's export bodies, linked into
// this library with their own copy of the engine state.
#include "je-engine/libs/environment/jemtenv.h"

#include "je-engine/api/call_frame.h"
#include "je-engine/api/session.h"
#include "je-engine/base/engine_error.h"

using namespace je;

int jemtenv_get_last_error() { return jemt_get_last_error(); }
const char* jemtenv_get_err_msg(int code) { return jemt_get_err_msg(code); }
// The start-up checks the block as the core does and prepares the custom
// settings and the memories of the user.
int jemtenv_initialize(const jemt_param_block* block) { return jemt_initialize(block); }
int jemtenv_terminate() { return jemt_terminate(); }
int jemtenv_clear_excl_files() { return jemt_clear_excl_files(); }
int jemtenv_get_current_or_dflt_env(int selector, char*** out) {
    return jemt_get_current_or_dflt_env(selector, out);
}
int jemtenv_set_new_env(char** settings) { return jemt_set_new_env(settings); }
int jemtenv_get_env_value(const char* name, char** out) { return jemt_get_env_value(name, out); }
int jemtenv_get_possible_env_value(const char* name, jemt_class_list* out) {
    return jemt_get_possible_env_value(name, out);
}
int jemtenv_set_custom_name(const char* name) { return jemt_set_custom_name(name); }

// Started, the library keeps the custom it read; a new name takes effect at
// the next start, as the core's does.
int jemtenv_change_custom_name(const char* name) {
    return run_export(1, [&]() -> std::int32_t {
        if (!engine_initialised()) {
            engine_error_set(kErrorNotInitialised);
            return 1;
        }
        if (name && *name) return custom_name_set(name) == 0 ? 0 : 1;
        return 0;
    });
}
int jemtenv_new_custom(const char* name) { return jemt_new_custom(name); }
int jemtenv_get_custom_names(char*** out) { return jemt_get_custom_names(out); }
const char* jemtenv_sysgetenv(const char* name) { return jemt_sysgetenv(name); }
int jemtenv_chk_param_modified() { return jemt_chk_param_modified(); }
int jemtenv_new_dic(const char* name) { return jemt_new_dic(name); }
int jemtenv_tm_new_dic(const char* name, int allow) { return jemt_tm_new_dic(name, allow); }
int jemtenv_tm_new_dic_type1(const char* name) { return jemt_tm_new_dic_type1(name); }
int jemtenv_tm_dump_main(const char* memoryName, const char* outputFile, int csv, int shiftJis,
                         int* count, int firstFormat) {
    return jemt_tm_dump_main(memoryName, outputFile, csv, shiftJis, count, firstFormat);
}
int jemtenv_tm_file_init(int mode, const char* inputFile, const char* memoryName, void* options) {
    return jemt_tm_file_init(mode, inputFile, memoryName, options);
}
int jemtenv_tm_file_process_data(int step) { return jemt_tm_file_process_data(step); }
int jemtenv_tm_file_close() { return jemt_tm_file_close(); }
int jemtenv_tm_get_dic_info_full(void** list, int* count) {
    return jemt_tm_get_dic_info_full(count, list);
}
