/*
 * Tests typed profile values and the recent file list that is stored through them. GoogleTest
 * makes a new fixture for each test, so each one begins with its own temporary home directory and
 * its own profile.
 */
#include "platform/ui/recent_file_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/ui/app_profile.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

using Files = std::vector<std::filesystem::path>;

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("ZTPRO_HOME", home_.Path().c_str(), 1);
        profile_.SetRegistryKey(u"Zentrovia\\ZTPro");
        profile_.SetProfileName(u"ZPTestProgram");
    }
    // Declared before the profile, so the directory is destroyed after it.
    win32::testing::TempDir home_;
    ui::AppProfile profile_;
};

}  // namespace

TEST_F(ProfileTest, ValuesLiveBelowTheProgramsKey) {
    EXPECT_TRUE(profile_.WriteProfileString(u"Settings", u"Name", u"日本語"));
    EXPECT_TRUE(profile_.WriteProfileInt(u"Settings", u"Count", 7));
    EXPECT_EQ(profile_.GetProfileString(u"Settings", u"Name"), u"日本語");
    EXPECT_EQ(profile_.GetProfileInt(u"Settings", u"Count", 1), 7u);
    RegKey key;
    // Opens the key without the profile class, to show that the path is made of registry key,
    // program name and section.
    EXPECT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\ZPTestProgram\\Settings", 0,
                      KEY_READ, key.put()),
        ERROR_SUCCESS);

    // Missing values and values of the other type give the defaults.
    EXPECT_EQ(profile_.GetProfileString(u"Settings", u"Count", u"none"), u"none");
    EXPECT_EQ(profile_.GetProfileInt(u"Settings", u"Name", 3), 3u);
    EXPECT_EQ(profile_.GetProfileInt(u"Other", u"Count", 4), 4u);
    EXPECT_TRUE(profile_.DeleteProfileEntry(u"Settings", u"Name"));
    // Deleting a missing value succeeds too; WriteList deletes its unused slots without checking
    // whether they were stored.
    EXPECT_TRUE(profile_.DeleteProfileEntry(u"Settings", u"Name"));
    EXPECT_EQ(profile_.GetProfileString(u"Settings", u"Name"), u"");

    // Without a registry key and program name, writes fail and reads give the default.
    ui::AppProfile none;
    EXPECT_FALSE(none.WriteProfileInt(u"Settings", u"Count", 1));
    EXPECT_EQ(none.GetProfileInt(u"Settings", u"Count", 2), 2u);
}

TEST_F(ProfileTest, RecentFilesKeepTheNewestFirstUpToTheirCapacity) {
    ui::RecentFileList list(3);
    for (const char* file : {"/a", "/b", "/c", "/a", "/d"}) list.Add(file);
    // After the second "/a" the list is a, c, b; "/d" then goes first and pushes out b.
    EXPECT_EQ(list.Files(), (Files{"/d", "/a", "/c"}));
    list.Remove(1);
    EXPECT_EQ(list.Files(), (Files{"/d", "/c"}));

    // A name outside ASCII checks the way through UTF-16 and back.
    list.Add("/文書/訳.ztw");
    list.WriteList(profile_);
    ui::RecentFileList read(3);
    read.ReadList(profile_);
    EXPECT_EQ(read.Files(), (Files{"/文書/訳.ztw", "/d", "/c"}));

    // A shorter list leaves no old entries behind.
    read.Remove(0);
    // Leaves "/c", which was stored as "File3" and now has to move to "File1".
    read.Remove(0);
    read.WriteList(profile_);
    EXPECT_EQ(profile_.GetProfileString(u"Recent File List", u"File1"), u"/c");
    // The default "gone" tells a deleted value from one stored as empty text.
    EXPECT_EQ(profile_.GetProfileString(u"Recent File List", u"File2", u"gone"), u"gone");
    ui::RecentFileList again(3);
    again.ReadList(profile_);
    EXPECT_EQ(again.Files(), (Files{"/c"}));
}
