/*
 * Checks that load_lextbl_file returns -1, prints one open-error line and leaves the table
 * unloaded when the path names no file, an empty file or a folder.
 */
#include "je-engine/rules/lexical_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/temp_dir_for_tests.h"

namespace {

TEST(LexicalTable, AFileWithNothingToMapIsAnOpenError) {
    win32::testing::TempDir dir;
    // The stream is a temporary, so the empty file is created and closed in this one statement.
    std::ofstream(dir / "empty.dic", std::ios::binary);
    std::filesystem::create_directory(dir / "folder.dic");
    for (const char* name : {"missing.dic", "empty.dic", "folder.dic"}) {
        char* printed = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&printed, &size);
        RuleDiagnostics diagnostics;
        diagnostics.verbose = 1;
        diagnostics.out = out;
        LexicalTable table;
        table.diagnostics = &diagnostics;
        EXPECT_EQ(load_lextbl_file(table, -1, (dir / name).c_str()), -1) << name;
        // Closing the stream settles printed and size, so both are read only after it.
        std::fclose(out);
        EXPECT_EQ(std::string(printed, size), "***** lexrule file (jelextbl.dic) open error\n")
            << name;
        std::free(printed);
        EXPECT_FALSE(table.loaded) << name;
        EXPECT_FALSE(table.mapping) << name;
    }
}

}  // namespace
