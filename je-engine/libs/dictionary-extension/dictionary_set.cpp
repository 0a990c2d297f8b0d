#include "je-engine/libs/dictionary-extension/dictionary_set.h"

#include "je-engine/api/param_block.h"
#include "je-engine/auxdic/template_dic.h"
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

// The template dictionary of a user dictionary lies beside it, by its name.
std::string TemplatePath(const std::string& user) {
    return user.substr(0, user.size() - std::string_view(".jud").size()) + ".tem";
}

// A file that cannot be read (a folder of that name) throws from the reader.
bool OpenTemplates(const std::string& path) {
    try {
        if (tem_open_all(path) == 0) return true;
    } catch (const std::exception&) {
        tem_close_all();
    }
    engine_error_set(kErrorTemplates);
    return false;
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
    std::string user, system, common, functionWords;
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
        // Without the function words no entry can be checked, so the set
        // is refused rather than left open without its dictionary.
        if (engine_file_exists("jefzk.dic", functionWords)) OpenFiles(user);
    }
    if (!dictionary_) {
        Close();
        return Fail(kErrorDictionary);
    }
    templates_ = TemplatePath(user);
    if (!OpenTemplates(templates_)) {
        templates_.clear();
        Close();
        return 1;
    }
    user_dic_set_reload([] { return dictionary_set().Reload(); });
    return 0;
}

int DictionarySet::OpenFiles(const std::string& user) {
    try {
        const std::string file = win32::SystemPath(user);
        std::int16_t lexiconVersion = -1;
        // A read-only image or a file of non-words is not written to.
        if (flat::user_dictionary_header_check(file, &lexiconVersion) != flat::HeaderCheck::kSound)
            return 1;
        auto opened = std::make_unique<UserDictionary>(UserDictionary::Open(file));
        if (rules_.Load(lexiconVersion) != 0) return 1;
        dictionary_ = std::move(opened);
        return 0;
    } catch (const std::exception&) {
        // Released before the set goes.
        return 1;
    }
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
    rules_.Unload();
    path_.clear();
    if (!wasOpen) return 0;
    const bool templatesFailed = !templates_.empty() && tem_close_all() != 0;
    templates_.clear();
    user_dic_set_reload(nullptr);
    user_dic_set_free();
    custom_table_unload();
    // The cross-process lock table stays: it is the process's, and another
    // set may still use it.
    registry_mode_reset();
    return templatesFailed ? 1 : 0;
}

int DictionarySet::Resume() {
    if (!IsOpen()) return 0;
    if (registry_mode_set(key_.c_str()) != 0) return Fail(kErrorNoDirectory);
    if (load_jecustom_dic() != 0) return Fail(kErrorCustomTable);
    if (user_dic_set_open(path_) != 0) return Fail(kErrorOutOfMemory);
    user_dic_set_reload([] { return dictionary_set().Reload(); });
    if (Reload() != 0) return 1;
    // A single operation in a set of its own closed the process's templates.
    if (!OpenTemplates(templates_)) {
        templates_.clear();
        return 1;
    }
    return 0;
}

}  // namespace je::dicex
