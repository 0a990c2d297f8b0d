/*
 * Lists one template or priority dictionary of the user folder per call. Dump settles its
 * arguments, applies the settings, checks the name, and holds the file's lock while the listing
 * runs; the exported function around it turns exceptions into error codes.
 */
#include "je-engine/libs/template-lister/mtlisttemdic.h"

#include <memory>
#include <new>
#include <string>

#include "je-engine/api/param_block.h"
#include "je-engine/auxdic/template_listing.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/xproc_lock.h"

using namespace je;

namespace {

constexpr int kLibraryId = 5;
constexpr std::int32_t kErrorNoDirectory = 201;
constexpr std::int32_t kErrorBadName = 700;

int Fail(std::int32_t code, int result = 1) {
    engine_error_set(code);
    return result;
}

int Dump(const jemt_param_block* block, int direction, int kind, const char* name,
         const char* output) {
    // Out-of-range values are settled rather than refused: kind 7 lists as 1, and a nonzero
    // direction counts as 1.
    if (kind != 1 && kind != 2) kind = 1;
    direction = direction != 0 ? 1 : 0;
    std::string key;
    if (apply_param_block(block, direction ? "\\JE" : "\\EJ", false, key, kErrorNoDirectory) != 0)
        return 1;
    const std::string folder = engine_dir_first(kUserDir);
    if (folder.empty()) return Fail(kErrorNoDirectory);
    // The name becomes a file of the user folder and nothing else.
    if (file_name_check(name ? name : "") != 0) return Fail(kErrorBadName);
    const std::string path =
        engine_path_join(folder, std::string(name) + (kind == 2 ? ".pri" : ".tem"));
    const int lockKind = kind == 2 ? kLockPriorityDic : kLockTemplateDic;
    std::unique_ptr<XprocLockRecord> lock;
    // A locked file returns the lock code itself, not the general 1.
    if (file_lock_by_mode(lockKind, path, 0, lock) != 0) return Fail(kErrorLocked, kErrorLocked);
    std::int32_t result = 1;
    // An exception is caught here rather than left to the caller's handler, so that the unlock
    // below still runs; result then keeps its initial 1.
    try {
        result = tem_dic_listing(direction, kind, path, 0, nullptr, output ? output : "");
    } catch (...) {
        engine_error_set(kErrorSystem);
    }
    file_unlock_by_mode(lockKind, path, 0, lock);
    return result;
}

}  // namespace

int mtlisttemdic_dump(const jemt_param_block* block, int direction, int kind, const char* name,
                      const char* output) {
    engine_error_reset();
    try {
        return Dump(block, direction, kind, name, output);
    } catch (const std::bad_alloc&) {
        return Fail(kErrorOutOfMemory);
    } catch (...) {
        return Fail(kErrorSystem);
    }
}

int mtlisttemdic_get_last_error() { return engine_error_get(); }

int mtlisttemdic_get_dll_id() { return kLibraryId; }
