#include "framework/system_shims.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/win32/folders.h"

namespace {

TEST(SystemShims, SpecialFolderPath) {
    char pattern[] = "/tmp/zt-shims-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path documents = std::filesystem::path(pattern) / "Documents";
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    char path[MAX_PATH] = {};
    EXPECT_TRUE(GetSpecialFolderPathCompat(nullptr, path, CSIDL_PERSONAL, true));
    EXPECT_EQ(std::filesystem::path(path), documents);
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_FALSE(GetSpecialFolderPathCompat(nullptr, path, 0x7777, false));
    std::filesystem::remove_all(pattern);
}

}  // namespace
