// The interface layer loaded as the engine server loads it, from a library
// folder of the test's own, with the real engine core or fake components
// beside it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "je-engine/auxdic/record_count.h"
#include "je-engine/auxdic/template_records.h"
#include "je-engine/libs/interface/engine_setup_for_tests.h"
#include "je-engine/libs/interface/mt.h"

namespace {

namespace fs = std::filesystem;
using je::testing::EngineInstallation;
using je::testing::ScopedEnv;
using je::testing::set_registry_text;

constexpr const char* kServerNames[] = {
    "mtdll_initialize",
    "mtdll_terminate",
    "mt_initialize",
    "mt_terminate",
    "mt_get_last_error",
    "mt_get_err_msg",
    "mt_set_src",
    "mt_exc_trans",
    "mt_exc_trans_mx",
    "mt_get_twcand_mx",
    "mt_memorize_tw_preference",
    "mt_dic_show_ex",
    "mt_dic_get_sw_pos_cand",
    "mt_dic_create_new_transdic",
    "mt_dump_transdic_ex",
    "mt_dic2_show",
    "mt_dic2_add",
    "mt_dic2_del",
    "mt_tm_make_tgt",
    "mt_exc_trans_and_chktm",
    "mt_set_new_env",
    "mt_get_env_value",
    "mt_get_possible_env_value",
    "mt_create_new_custom",
    "mt_get_src_sent",
    "mt_tm_create_new_dic",
    "mt_tm_add",
    "mt_tm_del",
    "mt_tm_search_ex",
    "mt_tm_file_init",
    "mt_tm_file_close",
    "mt_tm_file_process_data",
    "mt_tm_dump",
    "mt_tm_find_str_ex",
};

constexpr const char* kOtherNames[] = {
    "mt_get_dll_id",
    "mt_character_code",
    "mt_clear_excl_files",
    "mt_search_undef_wd",
    "mt_get_xi",
    "mt_get_xp",
    "mt_get_twcand",
    "mt_get_other_twcand",
    "mt_get_other_twcand_mx",
    "mt_memtw_get_tw_pos_cand",
    "mt_memtw_get_tw_prop",
    "mt_get_tw_sbst_cand",
    "mt_inflect_engwd",
    "mt_dic_add",
    "mt_dic_del",
    "mt_dic_get_del_cand",
    "mt_dic_get_del_cand_mx",
    "mt_dic_change_priority",
    "mt_dic_change_mask",
    "mt_dic_get_root_cand",
    "mt_dic_get_tw_pos_cand",
    "mt_dic_get_sw_prop",
    "mt_dic_get_tw_prop",
    "mt_dic_del_dname",
    "mt_dic2_get_sw_pos_cand",
    "mt_dic2_get_tw_pos_cand",
    "mt_dic2_get_sw_prop",
    "mt_dic2_get_tw_prop",
    "mt_udic_batch_file_init",
    "mt_udic_batch_file_process_data",
    "mt_udic_batch_file_close",
    "mt_dic2_show_dname",
    "mt_dic2_add_dname",
    "mt_dic2_del_dname",
    "mt_dump_userdic",
    "mt_tm_create_new_dic_type1",
    "mt_tm_replace",
    "mt_tm_search",
    "mt_tm_search_usr",
    "mt_tm_find_str",
    "mt_stop_tm_find_str_ex",
    "mt_tm_get_dic_info_simple",
    "mt_tm_get_dic_info_full",
    "mt_tm_calc_sim",
    "mt_tm_add_to_tm2",
    "mt_tm_conv_to_tm2",
    "mt_get_current_env",
    "mt_get_default_env",
    "mt_change_custom_name",
    "mt_get_custom_names",
    "mt_chk_param_modified",
    "mt_ptn_begin",
    "mt_ptn_close",
    "mt_ptn_add",
    "mt_ptn_del",
    "mt_ptn_search",
    "mt_ptn_dump",
    "mt_kyk_begin",
    "mt_kyk_close",
    "mt_kyk_register",
    "mt_kyk_delete",
    "mt_kyk_search",
    "mt_kyk_dump",
    "mt_src_conv_init",
    "mt_src_conv_one_line",
    "mt_src_conv_close",
    "mt_src_conv_mem_to_mem",
    "mt_glsry_init",
    "mt_glsry_close",
    "mt_glsry_output",
    "mt_glsry_analyze",
    "mt_translate_html",
    "mt_html_trans_start",
    "mt_html_trans_end",
    "mt_html_set_src",
    "mt_html_exc_trans",
    "mt_dll_fgmatch",
    "mt_dll_fsysgetenv",
    "mt_dll_fpicktw",
    "mt_dll_fymextend",
    "mt_dll_frlsize",
    "mt_dll_fswtotw",
};

class Layer : public ::testing::Test {
  protected:
    // The layer in the installation's folder, with the real core or the fake.
    void Load(bool realCore) {
        ASSERT_TRUE(install_.Install(ZT_INTERFACE_LIBRARY, "libKDRMT2_02a.so"));
        ASSERT_TRUE(
            install_.Install(realCore ? ZT_CORE_LIBRARY : ZT_FAKE_COMPONENTS, "libKDRMTJE02a.so"));
        layer_ = install_.Load("libKDRMT2_02a.so");
        ASSERT_NE(layer_, nullptr) << dlerror();
    }
    // A fake component installed under a name, scripted through fake_set.
    void* Fake(const std::string& name) {
        EXPECT_TRUE(install_.Install(ZT_FAKE_COMPONENTS, name));
        void* fake = install_.Load(name);
        EXPECT_NE(fake, nullptr) << dlerror();
        return fake;
    }
    static void Script(void* fake, const char* key, const std::string& value) {
        reinterpret_cast<void (*)(const char*, const char*)>(dlsym(fake, "fake_set"))(
            key, value.c_str());
    }
    template <class Signature>
    Signature* Fn(const char* name) {
        void* symbol = dlsym(layer_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Signature*>(symbol);
    }
    int Start(const char* key = je::testing::kTestSettingsKey, std::int16_t lockMode = 0) {
        const mt_settings_block block{0, key, "ZTPro", 0, 0, lockMode};
        return Fn<int(const mt_settings_block*)>("mtdll_initialize")(&block);
    }
    int LastError(int pair) { return Fn<int(int)>("mt_get_last_error")(pair); }
    std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void TearDown() override {
        if (layer_) {
            Fn<int(int)>("mt_terminate")(1);
            Fn<int()>("mtdll_terminate")();
        }
    }

    EngineInstallation install_;
    void* layer_ = nullptr;
};

TEST_F(Layer, ExportsTheInterfaceByNameAndNothingOfItsInsides) {
    Load(true);
    for (const char* name : kServerNames) EXPECT_NE(dlsym(layer_, name), nullptr) << name;
    for (const char* name : kOtherNames) EXPECT_NE(dlsym(layer_, name), nullptr) << name;
    for (const char* inside : {"jemt_trans", "jemt_get_last_error", "_ZN2mt11check_pairERi",
                               "_ZN2je14wildcard_matchEPKcS1_"})
        EXPECT_EQ(dlsym(layer_, inside), nullptr) << inside;
}

TEST_F(Layer, PairTestBeforeAndAfterTheLibraryStarts) {
    Load(true);
    auto twcand = Fn<int(int, int, char***)>("mt_get_twcand");
    struct Case {
        int pair;
        int record;  // whose error the pair reads
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        char** out = reinterpret_cast<char**>(&out);
        EXPECT_EQ(twcand(c.pair, 0, &out), 1);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(LastError(c.record), 103);
    }
    ASSERT_EQ(Start(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        char** out = nullptr;
        EXPECT_EQ(twcand(c.pair, 0, &out), 0);
        EXPECT_EQ(LastError(c.record), 0);
    }
    // Pairs other than 1 do nothing; pair 2 starts by probing the core.
    for (int pair : {0, 2, 5}) EXPECT_EQ(Fn<int(int, const char*)>("mt_initialize")(pair, ""), 0);
    EXPECT_EQ(Fn<int(int, const char*)>("mt_set_src")(0, "x"), 0);
    EXPECT_EQ(Fn<int(int, const char*, const char*)>("mt_tm_add_to_tm2")(0, "a", nullptr), 0);
    // After the end of the library every checked call fails again.
    EXPECT_EQ(Fn<int()>("mtdll_terminate")(), 0);
    EXPECT_EQ(Fn<int(int)>("mt_tm_file_close")(1), 1);
    EXPECT_EQ(LastError(1), 103);
}

TEST_F(Layer, ErrorsAreKeptPerPairAndClearedByTheNextCall) {
    Load(true);
    ASSERT_EQ(Start(), 0);
    auto glossary = Fn<int(int)>("mt_glsry_init");
    auto html = Fn<int(int)>("mt_html_trans_start");
    EXPECT_EQ(glossary(0), 100);
    EXPECT_EQ(LastError(0), 100);
    EXPECT_EQ(LastError(1), 0);
    EXPECT_EQ(LastError(2), 100);
    EXPECT_EQ(html(0), 0);
    EXPECT_EQ(LastError(0), 0);
    // With no pair-1 error and pair 1 not started there is no message source.
    EXPECT_STREQ(Fn<const char*(int)>("mt_get_err_msg")(100), "");
    EXPECT_EQ(Fn<int(int, int, const char*, const char*, const char*, const char*)>(
                  "mt_udic_batch_file_init")(1, 0, "in", "out", "err", "user"),
              1);
    EXPECT_EQ(LastError(1), 107);
    EXPECT_EQ(LastError(0), 0);
    ScopedEnv english("MESSAGE_PRINT_LANG", "english");
    EXPECT_STREQ(Fn<const char*(int)>("mt_get_err_msg")(107), "Error detected (Error No = 107)");
}

TEST_F(Layer, ComponentIdentification) {
    Load(true);
    auto id = Fn<int(unsigned)>("mt_get_dll_id");
    const std::pair<unsigned, int> cases[] = {{1, 1},  {3, 3},   {12, 12}, {2, 2},
                                              {0, -1}, {10, -1}, {16, -1}, {13, -1}};
    for (auto [component, expected] : cases) EXPECT_EQ(id(component), expected) << component;
    EXPECT_EQ(Fn<int()>("mt_character_code")(), 0);
    EXPECT_EQ(Fn<int(const char*, const char*)>("mt_dll_fgmatch")("abc", "a*"), 0);
    EXPECT_NE(Fn<int(const char*, const char*)>("mt_dll_fgmatch")("abc", "b*"), 0);
}

TEST_F(Layer, MissingComponentIsProbedOnceForTheProcess) {
    Load(true);
    ASSERT_EQ(Start(), 0);
    auto batch = Fn<int(int, int, const char*, const char*, const char*, const char*)>(
        "mt_udic_batch_file_init");
    EXPECT_EQ(batch(1, 0, "in", "out", "err", "user"), 1);
    EXPECT_EQ(LastError(1), 107);
    // Installed afterwards, it stays missing for this process.
    Fake("libKDRMTJEDICEX02a.so");
    EXPECT_EQ(batch(1, 0, "in", "out", "err", "user"), 1);
    EXPECT_EQ(LastError(1), 107);
    // Another missing component, reached without a probe: 107 all the same.
    EXPECT_EQ(Fn<int(int, void*, void*)>("mt_ptn_add")(1, nullptr, nullptr), 1);
    EXPECT_EQ(LastError(1), 107);
    EXPECT_EQ(
        Fn<int(int, void*, void*, void*)>("mt_dic2_get_sw_pos_cand")(0, nullptr, nullptr, nullptr),
        1);
    EXPECT_EQ(LastError(0), 107);
}

TEST_F(Layer, ForwardsToTheRealCore) {
    Load(true);
    ASSERT_EQ(Start(), 0);
    // Before the engine starts, every call reaches the core, which answers 103;
    // those that refresh the settings first end there with 1.
    char* text = nullptr;
    char** list = nullptr;
    void* any = nullptr;
    jemt_class_list classes{};
    struct Row {
        const char* name;
        std::function<int()> call;
        int result;
    };
    const std::vector<Row> rows = {
        {"mt_set_src", [&] { return Fn<int(int, const char*)>("mt_set_src")(1, "x"); }, 1},
        {"mt_exc_trans", [&] { return Fn<int(int, int, void*)>("mt_exc_trans")(1, 0, nullptr); },
         103},
        {"mt_dic_show_ex",
         [&] { return Fn<int(int, const char*, void**)>("mt_dic_show_ex")(1, "x", &any); }, 1},
        {"mt_dic_change_priority",
         [&] {
             return Fn<int(int, const char*, const char*, int)>("mt_dic_change_priority")(1, "a",
                                                                                          "b", 1);
         },
         103},
        {"mt_tm_file_close", [&] { return Fn<int(int)>("mt_tm_file_close")(1); }, 103},
        {"mt_get_env_value",
         [&] {
             return Fn<int(int, const char*, char**)>("mt_get_env_value")(1, "DICT_USER", &text);
         },
         1},
        {"mt_get_src_sent", [&] { return Fn<int(int, void*)>("mt_get_src_sent")(1, nullptr); },
         103},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(), row.result);
        EXPECT_EQ(LastError(1), 103);
    }

    // A second start keeps the first block: its settings key starts the engine.
    ASSERT_EQ(Start("Software\\None"), 0);
    // Started, the engine answers for itself.
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "MESSAGE_PRINT_LANG",
                                  "english"));
    ASSERT_EQ(Fn<int(int, const char*)>("mt_initialize")(1, ""), 0) << LastError(1);
    ASSERT_EQ(Fn<int(int, const char*)>("mt_create_new_custom")(1, "mine"), 0);
    ASSERT_EQ(Fn<int(int, char***)>("mt_get_custom_names")(1, &list), 0);
    std::vector<std::string> names;
    for (char** item = list; item && *item; ++item) names.emplace_back(*item);
    EXPECT_NE(std::find(names.begin(), names.end(), "mine"), names.end());
    EXPECT_EQ(Fn<const char*(int, const char*)>("mt_dll_fsysgetenv")(1, "JETMPDIR"),
              install_.Temp());
    EXPECT_EQ(Fn<const char*(int, const char*)>("mt_dll_fsysgetenv")(0, "JETMPDIR"), nullptr);
    ASSERT_EQ(Fn<int(int, const char*, jemt_class_list*)>("mt_get_possible_env_value")(
                  1, "ENGM_SENT_CAP", &classes),
              0);
    EXPECT_STREQ(classes.list[0], "top");
    EXPECT_EQ(Fn<int(int, const char*)>("mt_tm_create_new_dic")(1, "memo"), 0);
    EXPECT_TRUE(fs::exists(install_.Data() + "/tm2_usr/memo.tmd"));
    // Names pass the name check in the layer first.
    for (const char* bad : {"../x", "a/b", ""}) {
        EXPECT_EQ(Fn<int(int, const char*)>("mt_tm_create_new_dic")(1, bad), 700) << bad;
        EXPECT_EQ(Fn<int(int, const char*)>("mt_create_new_custom")(1, bad), 700) << bad;
    }
    // A core message once pair 1 is started.
    EXPECT_STREQ(Fn<const char*(int)>("mt_get_err_msg")(700), "Bad dictionary name");
}

TEST_F(Layer, LoadsTheInstalledComponentsWhateverTheSettingSays) {
    EngineInstallation elsewhere;
    ASSERT_TRUE(elsewhere.Install(ZT_FAKE_COMPONENTS, "libKDRMTJE02a.so"));
    ScopedEnv path("KDRMTDLLPATH", elsewhere.Libraries().c_str());
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, je::testing::kTestSettingsKey, "KDRMTDLLPATH",
                                  elsewhere.Libraries()));
    Load(true);
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Fn<int(unsigned)>("mt_get_dll_id")(2), 2);
    const std::string installed = install_.Libraries() + "/libKDRMTJE02a.so";
    const std::string fake = elsewhere.Libraries() + "/libKDRMTJE02a.so";
    EXPECT_NE(dlopen(installed.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen(fake.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(Layer, ListingBufferGrowsAndWorkFilesGo) {
    Load(false);
    void* core = install_.Load("libKDRMTJE02a.so");
    Script(core, "tmpdir", install_.Temp());
    void* lister = Fake("libKDRMTJELISTDIC02a.so");
    ASSERT_EQ(Start(), 0);
    auto show = Fn<int(int, const char*, char**)>("mt_dic2_show");
    for (std::size_t size : {10u, 3u, 5000u, 0u}) {
        SCOPED_TRACE(size);
        Script(lister, "size", std::to_string(size));
        char* out = nullptr;
        ASSERT_EQ(show(1, "k", &out), 0);
        EXPECT_EQ(std::string(out), std::string(size, 'k'));
        EXPECT_TRUE(Listing(install_.Temp()).empty());
    }
    // A function the loaded lister lacks: 107, after the probe passed.
    int count = 0;
    EXPECT_EQ(Fn<int(int, const char*, const char*, const char*, int*)>("mt_dump_transdic_ex")(
                  1, "user", "k", "out", &count),
              1);
    EXPECT_EQ(LastError(1), 107);
    EXPECT_TRUE(Listing(install_.Temp()).empty());
    // A failed listing reports the lister's error and leaves no work file.
    Script(lister, "fail", "listing");
    char* out = nullptr;
    EXPECT_EQ(show(1, "k", &out), 801);
    EXPECT_EQ(LastError(1), 801);
    EXPECT_TRUE(Listing(install_.Temp()).empty());
    // A work file that cannot be made: 106 before anything is listed.
    Script(lister, "fail", "");
    Script(core, "tmpdir", "/nonexistent-folder");
    EXPECT_EQ(show(1, "k", &out), 1);
    EXPECT_EQ(LastError(1), 106);
    // Pair 0 has no default dictionary: 1 and nothing recorded.
    EXPECT_EQ(show(0, "k", &out), 1);
    EXPECT_EQ(LastError(0), 0);
}

TEST_F(Layer, ListsTheUserTemplateDictionaryThroughTheLister) {
    ASSERT_TRUE(install_.Install(ZT_TEMPLATE_LISTER_LIBRARY, "libKDRMTLISTTEMDIC02a.so"));
    std::string bytes;
    je::TemplateRecord record;
    record.text =
        "pen"
        "\xCC\xBE"
        "pen"
        ""
        "pen\tn";  // 名, a noun
    const std::uint8_t ends[] = {3, 5, 8, 8};
    std::copy(std::begin(ends), std::end(ends), record.ends);
    je::AppendTemplateRecord(bytes, record);
    je::AppendRecordCount(bytes, 1);
    std::ofstream(install_.Data() + "/user.tem", std::ios::binary) << bytes;
    Load(true);
    ASSERT_EQ(Start(), 0);
    auto dump = Fn<int(int, int, const char*, const char*)>("mt_dump_userdic");
    const std::string output = install_.Temp() + "/listing.txt";
    // Before the engine starts there is no default user dictionary.
    EXPECT_EQ(dump(1, 1, "user", output.c_str()), 1);
    ASSERT_EQ(Fn<int(int, const char*)>("mt_initialize")(1, ""), 0) << LastError(1);
    // The lister's text, reached through the layer: pen;名詞;; then the
    // English word with its part of speech.
    EXPECT_EQ(dump(1, 1, "user", output.c_str()), 0) << LastError(1);
    EXPECT_EQ(je::testing::read_all(output),
              "pen;\xCC\xBE\xBB\xEC;;\n\tpen((\xB1\xD1\xC9\xCA\xBB\xEC noun))\n");
    EXPECT_EQ(dump(1, 2, "user", output.c_str()), 100);
    EXPECT_EQ(LastError(1), 100);
    EXPECT_EQ(dump(1, 1, "../user", output.c_str()), 700);
}

// The co-occurrence maintenance library, bound by the layer at its first
// use: a dictionary begun, a rule registered and found again.
TEST_F(Layer, MaintainsACooccurrenceDictionaryThroughTheLibrary) {
    // A rule record as the library's callers lay it out.
    struct kykdicdata {
        const char* entry;
        const char* pos;
        std::int32_t number;
        std::int32_t value;
        const char* type;
        const char* rule;
    };
    ASSERT_TRUE(install_.Install(ZT_COOCCURRENCE_LIBRARY, "libKDRMTKYKUTLJE02a.so"));
    Load(true);
    ASSERT_EQ(Start(), 0);
    auto begin = Fn<int(int, const char*)>("mt_kyk_begin");
    auto registerRule = Fn<int(int, void*, void*)>("mt_kyk_register");
    auto search = Fn<int(int, void*, void*, void*)>("mt_kyk_search");
    ASSERT_EQ(begin(1, "rules"), 0) << LastError(1);
    EXPECT_TRUE(fs::exists(install_.Data() + "/rules.jkd"));
    kykdicdata rule{"kaku", "v", 0, 7, "verb", "kaku=write;tegami(o)=letter"};
    int number = 0;
    ASSERT_EQ(registerRule(1, &rule, &number), 0) << LastError(1);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(registerRule(1, &rule, &number), 1202);  // the same rule twice
    const kykdicdata* slots = nullptr;
    int count = 0;
    ASSERT_EQ(search(1, const_cast<char*>("kaku"), &slots, &count), 0) << LastError(1);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(slots[0].rule, "kaku=write;tegami(o)=letter");
    EXPECT_EQ(slots[0].value, 7);
    EXPECT_EQ(Fn<int(int)>("mt_kyk_close")(1), 0);
    // Another dictionary's name leaving the folder is refused by the layer.
    EXPECT_NE(begin(1, "../rules"), 0);
}

class Conversion : public Layer {
  protected:
    void SetUp() override {
        Load(false);
        core_ = install_.Load("libKDRMTJE02a.so");
        Script(core_, "tmpdir", install_.Temp());
        Script(core_, "userdir", install_.Data());
        std::ofstream(install_.Data() + "/memo.jtm") << "source\ttarget\n";
        ASSERT_EQ(Start(), 0);
    }
    int Convert(const char* name) {
        return Fn<int(int, const char*)>("mt_tm_conv_to_tm2")(1, name);
    }
    std::string Read(const std::string& path) { return je::testing::read_all(path); }
    void* core_ = nullptr;
};

TEST_F(Conversion, InPlaceReplacesOnlyAfterSuccess) {
    ASSERT_EQ(Convert("memo"), 0) << LastError(1);
    EXPECT_EQ(Read(install_.Data() + "/tm2_usr/memo.tmd"), "source\ttarget\n");
    EXPECT_EQ(Listing(install_.Data() + "/tm2_usr"),
              (std::vector<std::string>{"memo.tmd", "memo.tmd2", "memo.tmd3", "memo.tmd4"}));
    EXPECT_EQ(Listing(install_.Temp()), std::vector<std::string>{"memo.conv_tm2"});
}

TEST_F(Conversion, AFailedStepLeavesTheOriginal) {
    struct Case {
        const char* step;
        int result;
        int error;
    };
    const Case cases[] = {
        {"dump", 1, 920}, {"new", 1, 903}, {"init", 910, 910}, {"process", 915, 915}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Script(core_, "fail", c.step);
        EXPECT_EQ(Convert("memo"), c.result);
        EXPECT_EQ(LastError(1), c.error);
        // The engine still finds the first-format memory: no second-format
        // file took its name, none of ours is left, and no marker claims it.
        EXPECT_EQ(Read(install_.Data() + "/memo.jtm"), "source\ttarget\n");
        EXPECT_TRUE(Listing(install_.Data() + "/tm2_usr").empty());
        EXPECT_FALSE(fs::exists(install_.Temp() + "/memo.conv_tm2"));
        for (const std::string& name : Listing(install_.Temp()))
            fs::remove(install_.Temp() + "/" + name);
    }
}

TEST_F(Conversion, ReportsWhatItCannotDo) {
    // A dump that the import failed on is kept for the user.
    Script(core_, "fail", "process");
    EXPECT_EQ(Convert("memo"), 915);
    const std::vector<std::string> kept = Listing(install_.Temp());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].starts_with("wkje_") && kept[0].ends_with(".txt")) << kept[0];
    fs::remove(install_.Temp() + "/" + kept[0]);
    // A marker that cannot be made: converted, and 106 says the marker is missing.
    Script(core_, "fail", "");
    fs::create_directory(install_.Temp() + "/memo.conv_tm2");
    EXPECT_EQ(Convert("memo"), 106);
    EXPECT_TRUE(fs::exists(install_.Data() + "/tm2_usr/memo.tmd"));
    // Bad names and a missing work folder.
    EXPECT_EQ(Convert("../memo"), 700);
    Script(core_, "tmpdir", "");
    EXPECT_EQ(Convert("memo"), 1);
    EXPECT_EQ(LastError(1), 105);
}

}  // namespace
