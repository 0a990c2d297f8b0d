#include "je-engine/base/new_user_dic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_test_support.h"
#include "platform/win32/file_fault_for_tests.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::read_all;
using testing::ScopedEnv;
using win32::testing::ExpectSaved;
using win32::testing::FailEachStepInTurn;
using win32::testing::FolderContents;
using win32::testing::ScopedFileFault;

TEST(NewUserDic, NameCheck) {
    struct Case {
        const char* name;
        int result;
    };
    const Case cases[] = {
        {"abcdefghijklmno", 0},
        {"abcdefghijklmnop", 1},
        {"", 1},
        {"<DO-NOT-USE>", 1},
        {"my-dic", 1},
        {"my.dic", 1},
        {"a b", 1},
        {"a/b", 1},
        {"a\\b", 1},
        {"a*", 1},
        {"a?", 1},
        {"..", 1},
        {"\x95\x5C", 0},  // 表 in Shift-JIS: its second byte is no backslash
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_check(c.name), c.result) << c.name;
    EXPECT_EQ(file_name_check(nullptr), 1);
}

TEST(NewUserDic, CopiesTheMasterOnce) {
    EngineHome home;
    const std::string data = home.Dir("data"), user = home.Dir("user");
    ScopedEnv jepath("JEPATH", data.c_str());
    ScopedEnv jepathUser("JEPATH_USER", user.c_str());

    engine_error_reset();
    EXPECT_EQ(new_user_dic("mine"), 703);  // no master yet
    EXPECT_EQ(engine_error_get(), 703);
    EXPECT_TRUE(std::filesystem::is_empty(user));

    std::string master(2500, '\0');
    for (std::size_t i = 0; i < master.size(); ++i) master[i] = static_cast<char>(i * 7);
    std::ofstream(data + "/jeuser.master", std::ios::binary) << master;
    EXPECT_EQ(new_user_dic("mine"), 0);
    EXPECT_EQ(read_all(user + "/mine.jud"), master);
    EXPECT_EQ(new_user_dic("mine"), 701);
    EXPECT_EQ(new_user_dic("../mine"), 700);

    // A user directory that cannot hold files: the copy fails.
    const std::string notAFolder = data + "/jeuser.master";
    ScopedEnv broken("JEPATH_USER", notAFolder.c_str());
    EXPECT_EQ(new_user_dic("other"), 702);
    EXPECT_FALSE(std::filesystem::exists(user + "/other.jud"));
}

// Whichever step of the copy fails, the call reports it (702) and the user
// folder keeps what it held, with no temporary file; only a failed flush of
// the folder after the rename leaves the new dictionary there.
TEST(NewUserDic, FailedCopyLeavesTheUserFolderAsItWas) {
    EngineHome home;
    const std::string data = home.Dir("data"), user = home.Dir("user");
    ScopedEnv jepath("JEPATH", data.c_str());
    ScopedEnv jepathUser("JEPATH_USER", user.c_str());
    const std::string master(2500, 'm');  // more than one chunk of the copy
    std::ofstream(data + "/jeuser.master", std::ios::binary) << master;
    int made = 0;
    FailEachStepInTurn(EIO, [&](const ScopedFileFault& fault) {
        const auto before = FolderContents(user);
        const std::string name = "mine" + std::to_string(made++);
        const std::int32_t result = new_user_dic(name.c_str());
        EXPECT_EQ(result, fault.Fired() ? 702 : 0);
        ExpectSaved(user, before, fault, name + ".jud", master);
    });
}

}  // namespace
}  // namespace je
