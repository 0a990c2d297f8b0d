/*
 * Tests how a data file is looked up, which names are refused, what a failed lookup logs and how a
 * file is replaced. The fixture clears the directory and log settings, so that a test starts with
 * none and sets those it needs. Folders and files are made in a scratch home, and the results are
 * read back from the found path, the log or the folder's contents.
 */
#include "je-engine/base/data_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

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

// Members are destroyed in reverse order, so the settings get their old values back before home_
// removes the scratch folder.
class DataFiles : public ::testing::Test {
  protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Dir creates the folder when it is not there yet.
    std::string File(const std::string& dir, const std::string& name, const std::string& text) {
        std::ofstream(home_.Dir(dir) + "/" + name, std::ios::binary) << text;
        return home_.Dir(dir) + "/" + name;
    }
    EngineHome home_;
    ScopedEnv data_{"JEPATH", nullptr};
    ScopedEnv tech_{"JEPATH_TECH", nullptr};
    ScopedEnv user_{"JEPATH_USER", nullptr};
    ScopedEnv custom_{"JEPATH_CTL", nullptr};
    ScopedEnv temp_{"JETMPDIR", nullptr};
    ScopedEnv log_{"INIT_LOG_FILE", nullptr};
};

// JEPATH_TECH is unset and JEPATH_USER is empty, and both must fall back to /data, while
// JEPATH_CTL keeps its own value. With JEPATH gone too, kind 0 has nothing to fall back on and
// gives null.
TEST_F(DataFiles, DirectoryOfEachKind) {
    setenv("JEPATH", "/data", 1);
    setenv("JEPATH_USER", "", 1);
    setenv("JEPATH_CTL", "/ctl", 1);
    EXPECT_STREQ(engine_dir_get(kDataDir), "/data");
    EXPECT_STREQ(engine_dir_get(kTechDir), "/data");
    EXPECT_STREQ(engine_dir_get(kUserDir), "/data");
    EXPECT_STREQ(engine_dir_get(kCustomDir), "/ctl");
    unsetenv("JEPATH");
    EXPECT_EQ(engine_dir_get(kDataDir), nullptr);
}

TEST_F(DataFiles, SearchesTheListOfItsKind) {
    const std::string first = home_.Dir("first");
    File("second", "user.jud", "second");
    // The list holds a folder without the file, an empty entry and a folder that already ends in a
    // separator. The search has to pass the first two to reach user.jud.
    const std::string list = first + ";;" + home_.Dir("second") + "/";
    setenv("JEPATH_USER", list.c_str(), 1);
    setenv("JEPATH", home_.Dir("data").c_str(), 1);

    std::string found;
    EngineFile opened = engine_file_open_kind("user.jud", found, kUserDir);
    ASSERT_TRUE(opened);
    EXPECT_EQ(found, home_.Dir("second") + "/user.jud");  // no doubled separator
    // Kind 0 looks in JEPATH alone, so the user list is not searched. The path reported is the
    // last one tried, joined with a backslash because the folder has no separator at its end.
    EXPECT_EQ(engine_file_exists_kind("user.jud", found, kDataDir), 0);
    EXPECT_EQ(found, home_.Dir("data") + "\\user.jud");
}

TEST_F(DataFiles, NoDirectorySettingOpensRelativeToTheCurrentFolder) {
    File("cwd", "plain.dic", "x");
    char previous[4096];
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end. The checks in between are EXPECTs, which go on after a failure and so still reach the
    // restoring call.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(home_.Dir("cwd").c_str()), 0);
    std::string found;
    EXPECT_EQ(engine_file_exists("plain.dic", found), 1);
    EXPECT_EQ(found, "plain.dic");
    // This path leads to the file just opened, so only the ".." part can be the reason for the 0.
    EXPECT_EQ(engine_file_exists("../cwd/plain.dic", found), 0);
    ASSERT_EQ(chdir(previous), 0);
}

TEST_F(DataFiles, NamesStayInsideTheEngineDirectories) {
    setenv("JEPATH", home_.Dir("data").c_str(), 1);
    // The file lies in the technical folder but is asked for as kind 0: an absolute name may lie
    // in the directory of another kind.
    setenv("JEPATH_TECH", home_.Dir("tech").c_str(), 1);
    const std::string inside = File("tech", "tech.jtd", "t");
    // This file exists, so a 0 for it comes from its place and not from a missing file.
    const std::string outside = File("elsewhere", "secret.dic", "s");
    std::string found;
    // An absolute name is tried after the list, when it lies inside.
    EXPECT_EQ(engine_file_exists_kind(inside.c_str(), found, kDataDir), 1);
    EXPECT_EQ(found, inside);
    EXPECT_EQ(engine_file_exists(outside.c_str(), found), 0);
    EXPECT_EQ(engine_file_exists("../elsewhere/secret.dic", found), 0);
    EXPECT_EQ(engine_file_exists("", found), 0);
}

TEST_F(DataFiles, MissingFilesGoToTheInitialisationLog) {
    setenv("JEPATH", home_.Dir("data").c_str(), 1);
    // The log lies in the JETMPDIR folder, which is accepted as one of the engine's directories.
    setenv("JETMPDIR", home_.Dir("tmp").c_str(), 1);
    const std::string log = home_.Dir("tmp") + "/init.log";
    setenv("INIT_LOG_FILE", log.c_str(), 1);
    std::string found;
    EXPECT_EQ(engine_file_exists("jecom.dic", found), 0);
    EXPECT_EQ(engine_file_exists("jefzk.dic", found), 0);
    // The second miss is added after the first, so the log holds two lines in the order of the
    // lookups.
    EXPECT_EQ(read_all(log),
              home_.Dir("data") + "\\jecom.dic\r\n" + home_.Dir("data") + "\\jefzk.dic\r\n");

    // A log outside the engine's directories is not written.
    const std::string stray = home_.Dir("elsewhere") + "/init.log";
    setenv("INIT_LOG_FILE", stray.c_str(), 1);
    EXPECT_EQ(log_file_open("entry"), 1);
    EXPECT_FALSE(std::filesystem::exists(stray));
    unsetenv("INIT_LOG_FILE");
    EXPECT_EQ(log_file_open("entry"), 1);
}

// Whichever step of a replacement fails, it reports false and the folder
// keeps what it held (the file of before, no temporary file); only a failed
// flush of the folder after the rename leaves the new file in place.
TEST_F(DataFiles, FailedReplacementKeepsTheFileAsItWas) {
    const std::string folder = home_.Dir("custom");
    const std::string path = File("custom", "settings.txt", "saved before");
    int saves = 0;
    FailEachStepInTurn(ENOSPC, [&](const ScopedFileFault& fault) {
        // The snapshot is taken anew in each run, since an earlier run may have left a new file in
        // place.
        const auto before = FolderContents(folder);
        // The counter gives each run its own text ("saved 0", "saved 1"), so content left by an
        // earlier run cannot pass for this one's.
        const std::string content = "saved " + std::to_string(saves++);
        const bool replaced = replace_engine_file(path, content);
        EXPECT_EQ(replaced, !fault.Fired());
        ExpectSaved(folder, before, fault, "settings.txt", content);
    });
}

}  // namespace
}  // namespace je
