#include "platform/win32/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/temp_dir_for_tests.h"

using win32::testing::TempDir;
using win32::testing::WriteText;

namespace {

constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                      "XDG_DOCUMENTS_DIR", "TMPDIR"};

// Each test gets its own home and no XDG settings but those it makes; the
// environment is put back for the tests that follow in this process.
class Folders : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", home.Path().c_str(), 1);
        setenv("ZTPRO_ANSI_CODEPAGE", "932", 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    std::string FolderA(int csidl, HRESULT expected) {
        char path[MAX_PATH] = {};
        EXPECT_EQ(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), expected);
        return path;
    }

    TempDir home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

struct DocumentsCase {
    const char* name;
    std::function<void(const std::filesystem::path& home)> setUp;
    std::string expected;  // below home
};

class DocumentsFolder : public Folders, public testing::WithParamInterface<DocumentsCase> {};

TEST_P(DocumentsFolder, FollowsTheXdgSettings) {
    GetParam().setUp(home.Path());
    EXPECT_EQ(win32::DocumentsFolder(), home / GetParam().expected);
    std::filesystem::create_directories(home / GetParam().expected);
    EXPECT_EQ(FolderA(CSIDL_PERSONAL, S_OK), (home / GetParam().expected).string());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DocumentsFolder,
    testing::Values(DocumentsCase{"Default", [](const auto&) {}, "Documents"},
                    DocumentsCase{"UserDirsRelativeToHome",
                                  [](const auto& home) {
                                      std::filesystem::create_directories(home / ".config");
                                      WriteText(
                                          home / ".config/user-dirs.dirs",
                                          "# written by xdg-user-dirs-update\n"
                                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente \\\"A\\\"\"\n");
                                  },
                                  "Dokumente \"A\""},
                    DocumentsCase{"UserDirsAbsoluteUnderConfigHome",
                                  [](const auto& home) {
                                      std::filesystem::create_directories(home / "cfg");
                                      setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
                                      WriteText(home / "cfg/user-dirs.dirs",
                                                "XDG_DOCUMENTS_DIR=\"" + (home / "abs").string() +
                                                    "\"\n");
                                  },
                                  "abs"},
                    DocumentsCase{"EnvironmentWins",
                                  [](const auto& home) {
                                      std::filesystem::create_directories(home / ".config");
                                      WriteText(home / ".config/user-dirs.dirs",
                                                "XDG_DOCUMENTS_DIR=\"$HOME/FromFile\"\n");
                                      setenv("XDG_DOCUMENTS_DIR", (home / "FromEnv").c_str(), 1);
                                  },
                                  "FromEnv"},
                    DocumentsCase{"RelativeEnvironmentIgnored",
                                  [](const auto&) { setenv("XDG_DOCUMENTS_DIR", "relative", 1); },
                                  "Documents"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Folders, ApplicationDataIsUnderXdgDataHomeAndCreatedWhenAsked) {
    std::filesystem::path expected = home / ".local/share/ztpro";
    // Missing and not created: named all the same, with S_FALSE.
    EXPECT_EQ(FolderA(CSIDL_APPDATA, S_FALSE), expected.string());
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(FolderA(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, S_OK), expected.string());
    EXPECT_TRUE(std::filesystem::is_directory(expected));

    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    char16_t wide[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, wide, CSIDL_COMMON_APPDATA, TRUE));
    EXPECT_EQ(std::u16string(wide), Utf8ToUtf16((home / "data/ztpro").string()));
    EXPECT_TRUE(std::filesystem::is_directory(home / "data/ztpro"));
}

TEST_F(Folders, UnmappedFolderFails) {
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, 0x0010 /* desktop */, nullptr, 0, path), E_INVALIDARG);
    EXPECT_FALSE(SHGetSpecialFolderPathA(nullptr, path, 0x0010, FALSE));
}

TEST_F(Folders, CreationFailureIsReported) {
    WriteText(home / "blocker", "");
    setenv("XDG_DATA_HOME", (home / "blocker").c_str(), 1);
    char path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path),
              HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
}

TEST_F(Folders, TempPathEndsWithASeparator) {
    char path[MAX_PATH];
    EXPECT_EQ(GetTempPathA(MAX_PATH, path), 5u);
    EXPECT_STREQ(path, "/tmp/");
    setenv("TMPDIR", home.Path().c_str(), 1);
    std::string expected = home.Path().string() + "/";
    EXPECT_EQ(GetTempPathA(MAX_PATH, path), expected.size());
    EXPECT_EQ(std::string(path), expected);
    EXPECT_EQ(GetTempPathA(2, path), expected.size() + 1);
}

}  // namespace
