// The environment front loaded by name with its libraries: the environment
// library for pair 1 and the English-to-Japanese stand-ins for pair 0.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "je-engine/libs/interface/engine_setup_for_tests.h"
#include "je-engine/libs/interface/mt.h"

namespace {

namespace fs = std::filesystem;
using je::testing::EngineInstallation;
using je::testing::ScopedEnv;

// Runs the front as a separately loaded library, looking up each function by name, against an
// installation made for each test. The tests follow the routing and error codes of both pairs, a
// setting that travels through a file to another process, and the conversion of a memory. A test
// calls Start and then mt_initialize for the pair it needs; the teardown undoes both, because the
// library and its state stay loaded from one test to the next.
class Front : public ::testing::Test {
  protected:
    void SetUp() override {
        // Being static, the handle is opened once for the whole run and never closed.
        static void* const library = dlopen(ZT_FRONT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        front_ = library;
        ASSERT_NE(front_, nullptr) << dlerror();
    }
    void TearDown() override {
        // The pairs end before the front does, since mt_terminate is refused once mtdll_terminate
        // has run. Results are ignored because a test may have stopped before starting either.
        for (int pair : {0, 1}) Fn<int(int)>("mt_terminate")(pair);
        Fn<int()>("mtdll_terminate")();
    }
    template <class Signature>
    Signature* Fn(const char* name) {
        void* symbol = dlsym(front_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Signature*>(symbol);
    }
    int Start(const char* control = "ZTPro") {
        // The block is a local and is gone when Start returns, which works because the front
        // copies the block and both of its texts.
        const mt_settings_block block{0, je::testing::kTestSettingsKey, control, 0, 0, 0};
        return Fn<int(const mt_settings_block*)>("mtdll_initialize")(&block);
    }
    int LastError(int pair) { return Fn<int(int)>("mt_get_last_error")(pair); }
    // Puts failures into the returned text, for example "error 100", so one comparison covers both
    // the value and the error code.
    std::string Value(int pair, const char* name) {
        char* value = nullptr;
        if (Fn<int(int, const char*, char**)>("mt_get_env_value")(pair, name, &value) != 0)
            return "error " + std::to_string(LastError(pair));
        return value ? value : "";
    }

    // As a member it is built before SetUp and destroyed after TearDown, so its files outlast the
    // running libraries.
    EngineInstallation install_;
    void* front_ = nullptr;
};

TEST_F(Front, ServesBothPairs) {
    auto initialize = Fn<int(int, const char*)>("mt_initialize");
    // Nothing has been started, so every pair is refused with 103; 2 and 5 are stored and read
    // back as pair 0.
    for (int pair : {0, 1, 2, 5}) {
        EXPECT_EQ(initialize(pair, ""), 1);
        EXPECT_EQ(LastError(pair), 103);
    }
    // The caller's control name may go once the library has started.
    auto control = std::make_unique<std::string>("ZTPro");
    ASSERT_EQ(Start(control->c_str()), 0);
    control.reset();
    // The environment library is not started yet; its message answers for
    // pair 1 until pair 0 is started.
    EXPECT_EQ(Fn<int(int, const char*)>("mt_change_custom_name")(1, nullptr), 103);
    auto message = Fn<const char*(int)>("mt_get_err_msg");
    const std::string japaneseToEnglish = message(103);
    EXPECT_NE(japaneseToEnglish, "");
    EXPECT_NE(japaneseToEnglish, "Error detected");
    ASSERT_EQ(initialize(0, ""), 0);
    // The last failure is still pair 1's, but pair 0 is now started, so the same code gets pair
    // 0's text.
    EXPECT_STREQ(message(103), "Error detected");
    ASSERT_EQ(initialize(1, ""), 0) << LastError(1);
    EXPECT_EQ(Fn<int(int, const char*)>("mt_change_custom_name")(1, nullptr), 0);
    EXPECT_EQ(Value(1, "ENGM_SENT_CAP"), "top");
    // Pair 0 answers through the stand-in; pairs 2 and 5 are pair 0 here.
    for (int pair : {0, 2, 5}) {
        SCOPED_TRACE(pair);
        EXPECT_EQ(Value(pair, "ENGM_SENT_CAP"), "error 100");
        EXPECT_EQ(LastError(0), 100);
        // Pair 1's last call succeeded and cleared its error, and failures of pair 0 leave that
        // entry alone.
        EXPECT_EQ(LastError(1), 0);
    }
    EXPECT_STREQ(Fn<const char*(int)>("mt_get_err_msg")(100), "Not implemented");
    // Names pass the name check before any library sees them.
    for (int pair : {0, 1}) {
        EXPECT_EQ(Fn<int(int, const char*)>("mt_create_new_custom")(pair, "../x"), 700);
        EXPECT_EQ(Fn<int(int, const char*)>("mt_tm_create_new_dic")(pair, "a/b"), 700);
    }
    EXPECT_EQ(Fn<int(int, const char*)>("mt_create_new_custom")(1, "mine"), 0);
    // Pair 1's pattern library is installed beside the layer.
    EXPECT_EQ(Fn<int(int, const char*)>("mt_ptn_begin")(1, "user"), 0);
    EXPECT_EQ(Fn<int(int)>("mt_ptn_close")(1), 0);
    // Here 100 and not 700 shows that "user" passed the name check and the call reached pair 0's
    // library.
    EXPECT_EQ(Fn<int(int, const char*)>("mt_kyk_begin")(0, "user"), 100);
}

TEST_F(Front, SettingReachesTheCoreOfAnotherProcessThroughTheCustomFile) {
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Fn<int(int, const char*)>("mt_initialize")(1, ""), 0) << LastError(1);
    int toCore[2], fromCore[2];
    ASSERT_EQ(pipe(toCore), 0);
    ASSERT_EQ(pipe(fromCore), 0);
    const pid_t core = fork();
    ASSERT_GE(core, 0);
    if (core == 0) {
        // The engine core, running in its own process before and after the change.
        void* library = dlopen(ZT_CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto initialize =
            reinterpret_cast<int (*)(const jemt_param_block*)>(dlsym(library, "jemt_initialize"));
        auto terminate = reinterpret_cast<int (*)()>(dlsym(library, "jemt_terminate"));
        auto value =
            reinterpret_cast<int (*)(const char*, char**)>(dlsym(library, "jemt_get_env_value"));
        const jemt_param_block block{0, je::testing::kTestSettingsKey, nullptr, 0, 0, 0};
        char* text = nullptr;
        // The old value has to be seen first; otherwise a "none" later would not prove that
        // anything changed.
        if (!library || initialize(&block) != 0 || value("ENGM_SENT_CAP", &text) != 0 ||
            std::string(text) != "top")
            _exit(2);
        char go = 0;
        // The "r" tells the parent that the old value has been read, and the child then waits for
        // "g", so the change falls between its two starts.
        if (write(fromCore[1], "r", 1) != 1 || read(toCore[0], &go, 1) != 1) _exit(3);
        // Starting again makes the core read its settings anew instead of answering from the first
        // start.
        terminate();
        if (initialize(&block) != 0 || value("ENGM_SENT_CAP", &text) != 0) _exit(4);
        _exit(std::string(text) == "none" ? 0 : 1);
    }
    char ready = 0;
    ASSERT_EQ(read(fromCore[0], &ready, 1), 1);
    // The byte 0x12 separates name and value. The escape ends there only because "n" is not a hex
    // digit; a value beginning with a to f would be drawn into it and needs a split literal.
    char setting[] = "ENGM_SENT_CAP\x12none";
    char* settings[] = {setting, nullptr};
    EXPECT_EQ(Fn<int(int, char**)>("mt_set_new_env")(1, settings), 0) << LastError(1);
    EXPECT_EQ(Value(1, "ENGM_SENT_CAP"), "none");
    ASSERT_EQ(write(toCore[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(core, &status, 0), core);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int fd : {toCore[0], toCore[1], fromCore[0], fromCore[1]}) close(fd);
}

TEST_F(Front, ConvertsMemoriesOfPairOne) {
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Fn<int(int, const char*)>("mt_initialize")(1, ""), 0) << LastError(1);
    ASSERT_EQ(Fn<int(int, const char*)>("mt_tm_create_new_dic_type1")(1, "memo"), 0)
        << LastError(1);
    auto convert = Fn<int(int, const char*)>("mt_tm_conv_to_tm2");
    EXPECT_EQ(convert(1, "memo"), 0) << LastError(1);
    EXPECT_TRUE(fs::exists(install_.Data() + "/tm2_usr/memo.tmd"));
    EXPECT_TRUE(fs::exists(install_.Temp() + "/memo.conv_tm2"));
    EXPECT_FALSE(fs::exists(install_.Data() + "/memo.conv_tm2"));
    // The memory's four files, under its own name only.
    EXPECT_EQ(std::distance(fs::directory_iterator(install_.Data() + "/tm2_usr"), {}), 4);
    for (const char* part : {"", "2", "3", "4"})
        EXPECT_TRUE(fs::exists(install_.Data() + "/tm2_usr/memo.tmd" + part)) << part;
    // Pair 0: its own work folder setting, then the stand-in's answer.
    {
        ScopedEnv unset("EJTMPDIR", nullptr);
        EXPECT_EQ(convert(0, "memo"), 1);
        EXPECT_EQ(LastError(0), 105);
    }
    ScopedEnv folder("EJTMPDIR", install_.Temp().c_str());
    ScopedEnv user("EJPATH", install_.Data().c_str());
    EXPECT_EQ(convert(0, "memo"), 1);
    EXPECT_EQ(LastError(0), 100);
    // The one entry is memo.conv_tm2 from pair 1's conversion; the two failed attempts of pair 0
    // added no file.
    EXPECT_EQ(std::distance(fs::directory_iterator(install_.Temp()), {}), 1);
}

}  // namespace
