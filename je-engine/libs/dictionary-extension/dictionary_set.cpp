#include "je-engine/libs/dictionary-extension/dictionary_set.h"

#include "je-engine/api/param_block.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/libs/flat-entries/dictionary_header.h"
#include "platform/win32/paths.h"

namespace je::dicex {
namespace {

int Fail(int code) {
    engine_error_set(code);
    return 1;
}

}  // namespace

DictionarySet& dictionary_set() {
    static DictionarySet set;
    return set;
}

int DictionarySet::Open(const jemt_param_block* block, const char* name) {
    std::string key;
    if (apply_param_block(block, "\\JE", true, key, kErrorNoDirectory) != 0) return 1;
    if (IsOpen()) return 0;
    key_ = key;
    // The name becomes a file of the user folder and nothing else.
    if (name == nullptr || file_name_check(name) != 0) return Fail(kErrorBadName);
    if (engine_state().lockMode == 2) xproc_lock_table_init();
    if (load_jecustom_dic() != 0) return Fail(kErrorCustomTable);
    std::string user, system, common;
    if (!engine_file_exists_kind((std::string(name) + ".jud").c_str(), user, kUserDir) ||
        !engine_file_exists_kind("mirodel.jtd", system, kTechDir) ||
        !engine_file_exists("jecom.dic", common)) {
        custom_table_unload();
        return Fail(kErrorDictionary);
    }
    if (user_dic_set_open(user) != 0) {
        custom_table_unload();
        return Fail(kErrorOutOfMemory);
    }
    path_ = user;
    {
        UserDicAccess reading('R');
        if (!reading.Held()) {
            Close();
            return Fail(kErrorLocked);
        }
        try {
            // A read-only image or a file of non-words is not written to.
            if (flat::user_dictionary_header_check(win32::SystemPath(user)) ==
                flat::HeaderCheck::kSound)
                dictionary_ =
                    std::make_unique<UserDictionary>(UserDictionary::Open(win32::SystemPath(user)));
        } catch (const std::exception&) {
            // Released before the set goes.
        }
    }
    if (!dictionary_) {
        Close();
        return Fail(kErrorDictionary);
    }
    user_dic_set_reload([] { return dictionary_set().Reload(); });
    return 0;
}

int DictionarySet::Reload() {
    try {
        auto again =
            std::make_unique<UserDictionary>(UserDictionary::Open(win32::SystemPath(path_)));
        dictionary_ = std::move(again);
        return 0;
    } catch (const std::exception&) {
        engine_error_set(kErrorDictionary);
        return kErrorDictionary;
    }
}

int DictionarySet::Close() {
    const bool wasOpen = !path_.empty();
    dictionary_.reset();
    path_.clear();
    if (!wasOpen) return 0;
    user_dic_set_reload(nullptr);
    user_dic_set_free();
    custom_table_unload();
    // The cross-process lock table stays: it is the process's, and another
    // set may still use it.
    registry_mode_reset();
    return 0;
}

int DictionarySet::Resume() {
    if (!IsOpen()) return 0;
    if (registry_mode_set(key_.c_str()) != 0) return Fail(kErrorNoDirectory);
    if (load_jecustom_dic() != 0) return Fail(kErrorCustomTable);
    if (user_dic_set_open(path_) != 0) return Fail(kErrorOutOfMemory);
    user_dic_set_reload([] { return dictionary_set().Reload(); });
    return Reload() == 0 ? 0 : 1;
}

}  // namespace je::dicex
