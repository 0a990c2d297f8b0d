// Stand-in of KDRMTPTNUTLEJ02a: no pattern dictionary opens.
#include "je-engine/libs/environment-front/english_to_japanese.h"

namespace {
int lastError = 0;
}  // namespace

int ejmtptn_get_last_error() { return lastError; }
int ejmtptn_begin(const jemt_param_block*, const char*) {
    lastError = 100;
    return 1;
}
int ejmtptn_close() { return lastError = 0; }
