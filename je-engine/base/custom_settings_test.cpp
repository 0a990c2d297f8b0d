/*
 * Checks the settings table and its files with a jecustom.dic of four settings, written anew for
 * each test. The tests follow a value from the defaults through cset_env into a settings file and
 * back, and look at the file's exact bytes where the layout matters. The last one also holds the
 * custom's lock to see saving and loading give up. Table, file names and lock wait live in
 * engine_state(), so TearDown resets what later tests could trip over.
 */
#include "je-engine/base/custom_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/xproc_lock.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::read_all;
using testing::ScopedEnv;

class CustomSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        JecustomContent content;
        // The name of 49 letters is the longest that custom_file_read accepts, as names must stay
        // below 50 bytes.
        content.settings = {
            {"DICT_USER", "user", 2, 0, false, {}},
            {"DICT_TECH", "mirodel", 2, 0, false, {}},
            {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}},
            {std::string(49, 'N'), "x", 1, 0, false, {}},
        };
        Write("data/jecustom.dic", write_jecustom(content));
        engine_state().customFilePath = data_ + "/custom.ctl";
    }
    void TearDown() override {
        custom_table_unload();
        engine_state().defaultsFileName.clear();
        // SaveAndLoadUnderTheLock shortens the wait to 20.
        engine_state().lockWaitMilliseconds = 10000;
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(home_.Path() / name, std::ios::binary) << text;
    }
    std::string Value(const char* name) {
        std::string out;
        custom_env_get(name, out);
        return out;
    }
    EngineHome home_;
    // Needs home_ before it and is needed by jepath_ after it, so the order of these members
    // matters.
    std::string data_ = home_.Dir("data");
    ScopedEnv jepath_{"JEPATH", data_.c_str()};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
};

TEST_F(CustomSettings, TableFromJecustomAndDefaultsFile) {
    // The second pair names no registered setting and must be passed over.
    Write("data/base.defctl", "ENGM_SENT_CAP none\nUNKNOWN 1\n");
    defctl_name_set("base");
    ASSERT_EQ(load_jecustom_dic(), 0);
    EXPECT_EQ(Value("DICT_USER"), "user");
    EXPECT_EQ(Value("ENGM_SENT_CAP"), "top");  // the defaults file moves only the default
    // Starts filled, so the check after the failed lookup shows that out is really cleared.
    std::string out = "stale";
    EXPECT_EQ(custom_env_get_default("ENGM_SENT_CAP", out), 1);
    EXPECT_EQ(out, "none");
    EXPECT_EQ(custom_env_get("UNKNOWN", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(custom_setting_class("ENGM_SENT_CAP"), 3);
    EXPECT_EQ(custom_setting_class("UNKNOWN"), 1);

    EXPECT_EQ(cset_env("UNKNOWN", "1"), 0);
    EXPECT_EQ(cset_env("DICT_USER", "mine"), 1);
    EXPECT_EQ(custom_env_differs("DICT_USER", "mine"), 0);
    EXPECT_EQ(custom_env_differs("UNKNOWN", ""), 1);
    EXPECT_EQ(custom_env_compare("DICT_USER", "aaa"), -1);
    EXPECT_EQ(custom_env_compare("DICT_USER", "mine"), 0);

    const std::string defaults = data_ + "/defaults.ctl";
    // DICT_USER is "mine" in the table by now, but with which at 1 the file must get the default
    // "user".
    EXPECT_EQ(custom_file_write(defaults, 1), 0);
    EXPECT_NE(read_all(defaults).find("ENGM_SENT_CAP\tnone\n"), std::string::npos);
    EXPECT_NE(read_all(defaults).find("DICT_USER\tuser\n"), std::string::npos);

    defctl_name_set(std::string(57, 'b').c_str());  // too long: no defaults file
    EXPECT_TRUE(engine_state().defaultsFileName.empty());
}

TEST_F(CustomSettings, ReadingASettingsFile) {
    const std::string name49(49, 'N'), name50(50, 'N');
    // One line for each case: a comment, an empty line, a carriage return before the line feed, a
    // name at the limit and one past it, an unknown name, and a name without a value.
    Write("data/custom.ctl",
          "/* comment line\n"
          "\n"
          "DICT_USER   spaced\r\n" +
              name49 + "\tkept\n" + name50 + "\tdropped\n" +
              "UNKNOWN\tx\n"
              "DICT_TECH\n"
              "ENGM_SENT_CAP none");  // no line feed at the end
    ASSERT_EQ(load_jecustom_dic(), 0);
    // The file's DICT_TECH line has no value, so only the reload inside custom_file_read can undo
    // this change.
    cset_env("DICT_TECH", "changed-before");
    ASSERT_EQ(custom_file_read(data_ + "/custom.ctl"), 0);
    EXPECT_EQ(Value("DICT_USER"), "spaced");
    EXPECT_EQ(Value(name49.c_str()), "kept");
    EXPECT_EQ(Value("DICT_TECH"), "mirodel");  // back to jecustom.dic's value
    EXPECT_EQ(Value("ENGM_SENT_CAP"), "none");
    EXPECT_EQ(custom_file_read(data_ + "/missing.ctl"), -1);
}

TEST_F(CustomSettings, UpdateWritesOnlyChangedSettings) {
    const std::string path = data_ + "/custom.ctl";
    // Both comments and the two blanks after the name must survive the update, while "# note" goes
    // with the old value.
    Write("data/custom.ctl", "/* my custom */\nDICT_USER  old # note\n/* keep */\n");
    ASSERT_EQ(custom_file_read(path), 0);
    EXPECT_EQ(custom_file_update(path), 0);  // nothing changed
    cset_env("DICT_USER", "new");
    // Has no line in the file yet, so it is appended with a tab.
    cset_env("ENGM_SENT_CAP", "none");
    ASSERT_EQ(custom_file_update(path), 0);
    EXPECT_EQ(read_all(path), "/* my custom */\nDICT_USER  new\n/* keep */\nENGM_SENT_CAP\tnone\n");
}

TEST_F(CustomSettings, SaveAndLoadUnderTheLock) {
    ASSERT_EQ(custom_load(), 0);  // no settings file: jecustom.dic's values
    cset_env("DICT_USER", "saved");
    ASSERT_EQ(custom_save(), 0);
    cset_env("DICT_USER", "unsaved");
    ASSERT_EQ(custom_load(), 0);
    EXPECT_EQ(Value("DICT_USER"), "saved");

    std::string list;
    EXPECT_EQ(custom_env_list_text(list, 1000, "|"), 4);
    EXPECT_NE(list.find("DICT_USER=saved|"), std::string::npos);
    // The first row fits, as 0 + 30 is within 40. "DICT_USER=saved" then takes 15 bytes, and 15 +
    // 30 is too much for the second row.
    EXPECT_EQ(custom_env_list_text(list, 40, "|"), -1);

    // Another holder of the custom's writer lock: both wait and fail with 104.
    engine_state().lockWaitMilliseconds = 20;
    std::unique_ptr<XprocLockRecord> other;
    // Taken as a writer, so it shuts out the reader lock of custom_load as well as the writer lock
    // of custom_save.
    ASSERT_EQ(xproc_temp_lock(kLockCustom, engine_state().customFilePath, 1, other), 0);
    engine_error_reset();
    EXPECT_EQ(custom_save(), 104);
    EXPECT_EQ(custom_load(), 104);
    EXPECT_EQ(engine_error_get(), 104);
    xproc_temp_unlock(other, 1);

    // The settings file is still there, but without jecustom.dic there is no table to read it
    // into, so loading fails as a whole.
    std::filesystem::remove(data_ + "/jecustom.dic");
    engine_error_reset();
    EXPECT_EQ(custom_load(), 1);
    EXPECT_EQ(engine_error_get(), 211);
}

}  // namespace
}  // namespace je
