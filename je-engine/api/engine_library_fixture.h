// The built engine library, loaded by name as the engine interface layer
// loads it, for the tests of its exports.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "je-engine/api/jemt.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"

namespace je::testing {

// Data folder of the build tree, from which UserDictionary takes its master. Being inline, it is
// one object however many test sources include the header.
inline const std::string kBuiltData = std::string(ZT_BINARY_DIR) + "/share/ztpro/je";

// SetUp looks up each of these names before a test body runs, so one missing export fails the test
// and prints its name. A new export has to be added here before call() can reach it.
inline constexpr const char* kExports[] = {
    "jemt_initialize",
    "jemt_done_init",
    "jemt_terminate",
    "jemt_get_dll_id",
    "jemt_get_last_error",
    "jemt_get_err_msg",
    "jemt_abort_trans",
    "jemt_check_buffer_size",
    "jemt_clear_excl_files",
    "jemt_chk_param_modified",
    "jemt_get_xi",
    "jemt_get_xp",
    "jemt_trans",
    "jemt_exc_trans_v2",
    "jemt_exc_trans_and_chktm",
    "jemt_get_src_sent",
    "jemt_michigo",
    "jemt_get_twcand_v2",
    "jemt_get_other_twcand_v2",
    "jemt_yakugo_gakushu",
    "jemt_yg_dic_y_pos",
    "jemt_memtw_y_prop",
    "jemt_kani_chikan",
    "jemt_dic_show_ex",
    "jemt_dic_add",
    "jemt_dic_del",
    "jemt_dic_del_kouho",
    "jemt_prio_change",
    "jemt_maskdic",
    "jemt_dic_genkei",
    "jemt_dic_m_pos",
    "jemt_dic_y_pos",
    "jemt_dic_m_prop",
    "jemt_dic_y_prop",
    "jemt_new_dic",
    "jemt_get_first_udicname",
    "jemt_reopen_tem_prio_dic",
    "jemt_set_custom_name",
    "jemt_change_custom_name",
    "jemt_new_custom",
    "jemt_get_custom_names",
    "jemt_get_current_or_dflt_env",
    "jemt_set_new_env",
    "jemt_get_env_value",
    "jemt_get_possible_env_value",
    "jemt_sysgetenv",
    "jemt_set_registory_mode",
    "jemt_reset_registory_mode",
    "jemt_bunconv_file_init",
    "jemt_bunconv_file_one_line",
    "jemt_bunconv_file_close",
    "jemt_bunconv_mem_to_mem_wo_bufsize",
    "jemt_tm_add",
    "jemt_tm_del",
    "jemt_tm_replace",
    "jemt_tm_search",
    "jemt_tm_search_usr",
    "jemt_tm_search_ex",
    "jemt_tm_new_dic",
    "jemt_tm_new_dic_type1",
    "jemt_tm_find_str",
    "jemt_tm_find_str_ex",
    "jemt_stop_tm_find_str_ex",
    "jemt_tm_file_init",
    "jemt_tm_file_process_data",
    "jemt_tm_file_close",
    "jemt_tm_dump_main",
    "jemt_tm_get_dic_info_simple",
    "jemt_tm_get_dic_info_full",
    "jemt_tm_make_tgt",
    "jemt_tm_calc_sim",
    "jemt_tm_add_to_tm2",
    "jemt_picktw",
    "jemt_ymextend",
    "jemt_rlsize",
    "jemt_trextend",
    "jemt_swtotw",
};

// The library, bound by name, loaded once for the process as the interface
// layer loads it; each test ends by shutting the engine down.
class EngineLibrary : public ::testing::Test {
  protected:
    // Signature is the export's plain function type, such as int(const char*). Nothing compares it
    // with the real prototype, so it must match jemt.h; a wrong one is undefined behaviour. A name
    // outside kExports makes at() throw std::out_of_range.
    template <class Signature, class... Args>
    auto call(const char* name, Args... args) {
        return reinterpret_cast<Signature*>(exports_.at(name))(args...);
    }
    void SetUp() override {
        // The function-local static runs dlopen once and the library is not closed again, so its
        // global state carries over from test to test. RTLD_NOW makes unresolved symbols fail here
        // and not in the middle of a test.
        static void* const library = dlopen(ZT_JEMT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        handle_ = library;
        ASSERT_NE(handle_, nullptr) << dlerror();
        for (const char* name : kExports) {
            void* symbol = dlsym(handle_, name);
            ASSERT_NE(symbol, nullptr) << name;
            exports_[name] = symbol;
        }
        // The key is the JE child of the one Initialize passes by default; change the two
        // together.
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH",
                                      home_.Dir("data")));
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JETMPDIR",
                                      home_.Dir("tmp")));
        je::JecustomContent settings;
        // DICT_USER holds "user", the stem of the user.jud that UserDictionary copies.
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}},
                             {"ENGM_TITLE_CAP", "head", 1, 3, false, {"head", "top", "all"}}};
        home_.Dir("data/tm2_usr");
        je::testing::InstallBuiltEngineData(home_.Dir("data"));
        // Written after the install, so this content replaces any jecustom.dic already there. The
        // temporary stream closes at the end of the statement, before a test body can start the
        // engine.
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << je::write_jecustom(settings);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so the handle may still be
        // null.
        if (handle_) {
            // The library stays loaded, so whatever a test did to the engine, the registry mode or
            // the custom name would otherwise reach the next test.
            call<int()>("jemt_terminate");
            call<int()>("jemt_reset_registory_mode");
            call<int(const char*)>("jemt_set_custom_name", "custom");
        }
    }

    // A new user dictionary "user.jud", a copy of the installed master.
    static void UserDictionary(const std::filesystem::path& folder) {
        // Overwriting gives a test a fresh dictionary on a second call. A missing master or folder
        // throws std::filesystem::filesystem_error.
        std::filesystem::copy_file(std::filesystem::path(kBuiltData) / "jeuser.master",
                                   folder / "user.jud",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    int last_error() { return call<int()>("jemt_get_last_error"); }
    std::string Message(int code) { return call<const char*(int)>("jemt_get_err_msg", code); }
    int Initialize(std::int16_t codeMode, const char* key = "Software\\Test") {
        const jemt_param_block block{0, key, nullptr, codeMode, 0, 0};
        return call<int(const jemt_param_block*)>("jemt_initialize", &block);
    }

    // Must stay declared ahead of runtime_, whose initialiser calls Dir on it. Both environment
    // members are built with the fixture, before SetUp loads the library, and are destroyed before
    // the home folder.
    EngineHome home_;
    ScopedEnv language_{"MESSAGE_PRINT_LANG", nullptr};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    void* handle_ = nullptr;
    std::map<std::string, void*> exports_;
};

}  // namespace je::testing
