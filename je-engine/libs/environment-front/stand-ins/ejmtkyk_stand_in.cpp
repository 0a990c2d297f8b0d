// Stand-in of KDRMTKYKUTLEJ02a: no co-occurrence dictionary opens.
#include "je-engine/libs/environment-front/english_to_japanese.h"

namespace {
int lastError = 0;
}  // namespace

int ejmtkyk_get_last_error() { return lastError; }
int ejmtkyk_begin(const jemt_param_block*, const char*) {
    lastError = 100;
    return 1;
}
int ejmtkyk_close() { return lastError = 0; }
