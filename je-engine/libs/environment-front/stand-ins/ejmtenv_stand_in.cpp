// Stand-in of KDRMTEJENV02a: starts and ends, reads settings from the
// environment, and answers 100 for every operation.
#include <stdlib.h>

#include "je-engine/libs/environment-front/english_to_japanese.h"

namespace {
// Keeps one error code that each operation sets, to 100 when it refuses and to 0 when it succeeds.
// Starting, ending and naming succeed, so the front can treat pair 0 as started and still get a
// definite refusal for real work.
int lastError = 0;
// The 1 only signals failure; the front then fetches the 100 and returns that to its caller.
int Unavailable() {
    lastError = 100;
    return 1;
}
// Returns the value just assigned, so clearing the error and answering 0 are one step.
int Done() { return lastError = 0; }
}  // namespace

int ejmtenv_get_last_error() { return lastError; }
const char* ejmtenv_get_err_msg(int code) {
    return code == 100 ? "Not implemented" : "Error detected";
}
int ejmtenv_initialize(const jemt_param_block*) { return Done(); }
int ejmtenv_terminate() { return Done(); }
int ejmtenv_clear_excl_files() { return Done(); }
int ejmtenv_set_custom_name(const char*) { return Done(); }
int ejmtenv_change_custom_name(const char*) { return Done(); }
// Gives real values, which lets a conversion for pair 0 find its folders and get as far as the
// first refused operation.
const char* ejmtenv_sysgetenv(const char* name) { return name ? getenv(name) : nullptr; }
int ejmtenv_chk_param_modified() { return 0; }
int ejmtenv_get_current_or_dflt_env(int, char***) { return Unavailable(); }
int ejmtenv_set_new_env(char**) { return Unavailable(); }
int ejmtenv_get_env_value(const char*, char**) { return Unavailable(); }
int ejmtenv_get_possible_env_value(const char*, jemt_class_list*) { return Unavailable(); }
int ejmtenv_new_custom(const char*) { return Unavailable(); }
int ejmtenv_get_custom_names(char***) { return Unavailable(); }
int ejmtenv_new_dic(const char*) { return Unavailable(); }
int ejmtenv_tm_new_dic(const char*, int) { return Unavailable(); }
int ejmtenv_tm_new_dic_type1(const char*) { return Unavailable(); }
int ejmtenv_tm_dump_main(const char*, const char*, int, int, int*, int) { return Unavailable(); }
int ejmtenv_tm_file_init(int, const char*, const char*, void*) { return Unavailable(); }
// Returns 100 itself because any value above 0 means failure for an import step.
int ejmtenv_tm_file_process_data(int) {
    lastError = 100;
    return 100;
}
int ejmtenv_tm_file_close() { return Done(); }
int ejmtenv_tm_get_dic_info_full(void**, int*) { return Unavailable(); }
