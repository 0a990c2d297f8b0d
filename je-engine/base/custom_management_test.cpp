/*
 * Checks the display, setting, listing and start-up functions for customs against folders that
 * each test sets up under its own EngineHome. The fixture writes a small jecustom.dic, loads it
 * into the table held in engine_state(), and points the folder settings at that home. Tests then
 * compare two views of a setting: the text that env_value_body shows and the raw text that
 * custom_env_get finds in the table. Because the table, the settings file path and the correction
 * flag are shared process state, they are set before each test, and the table and flag are reset
 * after it.
 */
#include "je-engine/base/custom_management.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::ScopedEnv;

// home_ is declared first because the ScopedEnv members call home_.Dir in their initialisers. They
// are destroyed in reverse order, so the environment is restored while the home still exists.
class CustomManagement : public ::testing::Test {
  protected:
    void SetUp() override {
        JecustomContent content;
        // Each row gives name, default, display kind, setting class, hidden flag and choices. The
        // "_OPTIONAL" rows are hidden: they hold the second and later dictionaries of the setting
        // they are named after.
        content.settings = {
            {"DICT_TECH", "mirodel", 2, 0, false, {}},
            {"DICT_TECH_OPTIONAL", "_Null_", 2, 0, true, {}},
            {"DICT_USER", "user", 2, 0, false, {}},
            {"DICT_USER_OPTIONAL", "_Null_", 2, 0, true, {}},
            {"DICT_PTN", "_Null_", 2, 0, false, {}},
            {"DICT_TM", "_Null_", 2, 0, false, {}},
            {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}},
        };
        File("data/jecustom.dic", write_jecustom(content));
        // env_set_body and the start-up check save to this path, and loading jecustom.dic does not
        // set it.
        engine_state().customFilePath = home_.Dir("ctl") + "/custom.ctl";
        ASSERT_EQ(load_jecustom_dic(), 0);
    }
    // The table and pathsCorrected outlive the fixture, so a value left here would reach the next
    // test.
    void TearDown() override {
        custom_table_unload();
        engine_state().pathsCorrected = false;
    }
    void File(const std::string& name, const std::string& text = "") {
        std::ofstream(home_.Path() / name, std::ios::binary) << text;
    }
    std::string Value(const char* name) {
        std::string out;
        EXPECT_EQ(env_value_body(name, out), 0) << name;
        return out;
    }
    // The stored text, without the '/'-joining or the "<DO-NOT-USE>" wording. A setting that is
    // not registered reads as empty.
    std::string Raw(const char* name) {
        std::string out;
        custom_env_get(name, out);
        return out;
    }
    EngineHome home_;
    ScopedEnv jepath_{"JEPATH", home_.Dir("data").c_str()};
    ScopedEnv user_{"JEPATH_USER", home_.Dir("user").c_str()};
    ScopedEnv tech_{"JEPATH_TECH", home_.Dir("tech").c_str()};
    ScopedEnv ctl_{"JEPATH_CTL", home_.Dir("ctl").c_str()};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    ScopedEnv cdb_{"CHK_CDB_DIR", nullptr};
};

TEST_F(CustomManagement, DisplayValues) {
    // "mirodel" alone counts as no technical dictionary chosen. Once optional ones are set, it is
    // shown in front of them.
    EXPECT_EQ(Value("DICT_TECH"), kDoNotUse);
    EXPECT_EQ(Value("DICT_PTN"), kDoNotUse);
    EXPECT_EQ(Value("ENGM_SENT_CAP"), "top");
    cset_env("DICT_TECH_OPTIONAL", "law/medical");
    EXPECT_EQ(Value("DICT_TECH"), "mirodel/law/medical");
    cset_env("DICT_USER", "\x93\xFA");  // 日 in Shift-JIS, shown in EUC-JP
    EXPECT_EQ(Value("DICT_USER"), "\xC6\xFC");
    std::string out;
    engine_error_reset();
    EXPECT_EQ(env_value_body("UNKNOWN", out), 1);
    EXPECT_EQ(engine_error_get(), 400);
    // A 128-byte name is refused in the same way as an unknown one.
    EXPECT_EQ(env_value_body(std::string(128, 'A').c_str(), out), 1);

    const std::string list = current_env_list(0);
    // The literal is split before "1" because a hex escape takes in every hex digit after it, so
    // "\x121" would be read as one character.
    EXPECT_NE(list.find("ENGM_SENT_CAP\x12top\x12"
                        "1"),
              std::string::npos);
    EXPECT_EQ(list.find("_OPTIONAL"), std::string::npos);  // hidden settings
}

TEST_F(CustomManagement, SettingValues) {
    // The first name goes to DICT_USER and the rest stay joined in DICT_USER_OPTIONAL. The closing
    // 0x14 adds no item of its own.
    EXPECT_EQ(env_set_body("DICT_USER\x12"
                           "a/b/c\x14"),
              0);
    EXPECT_EQ(Raw("DICT_USER"), "a");
    EXPECT_EQ(Raw("DICT_USER_OPTIONAL"), "b/c");
    EXPECT_EQ(dic_setting_changed(1), 1);
    EXPECT_TRUE(std::filesystem::exists(engine_state().customFilePath));

    // With the file gone, its absence after the second call proves that equal values cause no
    // save.
    std::filesystem::remove(engine_state().customFilePath);
    EXPECT_EQ(env_set_body("DICT_USER\x12"
                           "a/b/c"),
              0);  // unchanged: not saved
    EXPECT_FALSE(std::filesystem::exists(engine_state().customFilePath));
    EXPECT_EQ(dic_settings_changed(), 0);

    // The unknown name in the middle is skipped, and the item after it is still applied.
    EXPECT_EQ(env_set_body("DICT_PTN\x12<DO-NOT-USE>\x14"
                           "UNKNOWN\x12x\x14"
                           "ENGM_SENT_CAP\x12none"),
              0);
    EXPECT_EQ(Raw("DICT_PTN"), "_Null_");
    EXPECT_EQ(Raw("ENGM_SENT_CAP"), "none");
    EXPECT_EQ(env_set_body("DICT_PTN\x12"
                           "mine"),
              0);
    EXPECT_EQ(dic_setting_changed(6), 1);
    // "<DO-NOT-USE>" in first place puts DICT_TECH at "mirodel", not at "_Null_" as for DICT_PTN.
    EXPECT_EQ(env_set_body("DICT_TECH\x12<DO-NOT-USE>/x"), 0);
    EXPECT_EQ(Raw("DICT_TECH"), "mirodel");
    // A refused name leaves the earlier value in the table.
    EXPECT_EQ(env_set_body("DICT_USER\x12../../etc/passwd"), 400);
    EXPECT_EQ(Raw("DICT_USER"), "a");
}

TEST_F(CustomManagement, ListsDictionaryFilesAndCustoms) {
    // Only "Mine" and "abc" may be listed: the others have a second dot, a base name of 16 bytes,
    // or another suffix. "Mine" comes first because capitals sort below small letters in byte
    // order.
    File("user/Mine.jud");
    File("user/abc.jud");
    File("user/two.parts.jud");
    File("user/sixteen_letters_.jud");
    File("user/other.txt");
    EXPECT_EQ(dic_file_names_list("DICT_USER"), (std::vector<std::string>{"Mine", "abc"}));
    File("tech/mirodel.jtd");
    File("tech/law.jtd");
    // "mirodel" has a file but is left out of the choices.
    EXPECT_EQ(dic_file_names_list("DICT_TECH"), (std::vector<std::string>{kDoNotUse, "law"}));
    EXPECT_EQ(dic_file_path("DICT_USER", "Mine"), home_.Dir("user") + "\\Mine.jud");
    EXPECT_EQ(dic_file_path("DICT_USER", ".."), "");

    int settingClass = 0;
    std::vector<std::string> values;
    EXPECT_EQ(possible_env_values("ENGM_SENT_CAP", settingClass, values), 0);
    EXPECT_EQ(settingClass, 3);
    EXPECT_EQ(values, (std::vector<std::string>{"top", "none"}));

    EXPECT_EQ(custom_create("second"), 0);
    EXPECT_EQ(custom_create("second"), 701);
    EXPECT_EQ(custom_create("bad-name"), 700);
    EXPECT_EQ(custom_create("sixteen_letters_"), 700);
    // Made after "second" yet listed before it, so the order comes from the names. An empty file
    // is enough to count as a custom.
    File("ctl/first.ctl");
    EXPECT_EQ(custom_list_names(), (std::vector<std::string>{"first", "second"}));
}

// Before start-up has read the settings there is no custom folder: the custom is not made, and
// nothing lands in the working folder.
TEST_F(CustomManagement, NoCustomIsMadeWithoutItsFolder) {
    const std::filesystem::path working = std::filesystem::current_path();
    // A file made from a bare name would land in the working folder, so that is moved to a place
    // the test can look at.
    std::filesystem::current_path(home_.Dir("run"));
    {
        ScopedEnv noData{"JEPATH", nullptr};
        // Both settings must be absent, as engine_dir_get falls back to JEPATH when JEPATH_CTL has
        // no value.
        ScopedEnv noCustoms{"JEPATH_CTL", nullptr};
        EXPECT_EQ(custom_create("early"), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(home_.Path() / "run/early.ctl"));
    std::filesystem::current_path(working);
    EXPECT_FALSE(std::filesystem::exists(home_.Path() / "ctl/early.ctl"));
}

TEST_F(CustomManagement, StartUpCheckCorrectsDictionarySettings) {
    engine_error_reset();
    EXPECT_EQ(engine_paths_setup(), 321);  // no tm2_usr folder
    home_.Dir("user/tm2_usr");
    EXPECT_EQ(engine_paths_setup(), 319);  // neither mirodel nor a user dictionary
    File("tech/mirodel.jtd");
    File("user/found.jud");
    // Neither name has a file, so both must be set back to "_Null_". DICT_USER still names "user",
    // which has no file either, and takes the one found.
    cset_env("DICT_PTN", "gone");
    cset_env("DICT_USER_OPTIONAL", "missing");
    EXPECT_EQ(engine_paths_setup(), 0);
    EXPECT_EQ(Raw("DICT_USER"), "found");
    EXPECT_EQ(Raw("DICT_USER_OPTIONAL"), "_Null_");
    EXPECT_EQ(Raw("DICT_PTN"), "_Null_");
    EXPECT_EQ(engine_paths_corrected(), 1);
    EXPECT_TRUE(std::filesystem::exists(engine_state().customFilePath));
}

// The temporary files that saves of a killed engine left go at the next
// start; look-alikes stay.
TEST_F(CustomManagement, StartUpRemovesStaleTemporaryFiles) {
    home_.Dir("user/tm2_usr");
    File("tech/mirodel.jtd");
    File("user/found.jud");
    const std::vector<std::string> stale{"user/.zt-0123456789abcdef.tmp",
                                         "user/tm2_usr/.zt-0000000000000001.tmp",
                                         "ctl/.zt-fedcba9876543210.tmp"};
    for (const std::string& name : stale) File(name);
    // It shares the prefix of the stale names but neither their hex digits nor their ".tmp"
    // ending.
    File("user/.zt-notes.txt");
    EXPECT_EQ(engine_paths_setup(), 0);
    for (const std::string& name : stale)
        EXPECT_FALSE(std::filesystem::exists(home_.Path() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(home_.Dir("user") + "/.zt-notes.txt"));
}

TEST_F(CustomManagement, DictionaryLabels) {
    cset_env("DICT_TECH_OPTIONAL", "law/medical");
    cset_env("DICT_USER", "mine");
    ASSERT_EQ(dic_label_list_build(), 0);
    using Labels = std::vector<std::pair<std::string, std::string>>;
    // The first label of a kind has no number, so the first optional dictionary is "t1". There is
    // no "k" entry because the fixture registers no co-occurrence setting.
    EXPECT_EQ(
        dic_label_list(),
        (Labels{
            {"c", "jecom"}, {"t", "mirodel"}, {"t1", "law"}, {"t2", "medical"}, {"u", "mine"}}));
    dic_label_list_free();
    EXPECT_TRUE(dic_label_list().empty());
}

}  // namespace
}  // namespace je
