/*
 * Tests the reading of the dictionary list files with files written into the install folder of a
 * test environment. FixedFolders hands that folder to the reader directly, together with a
 * technical dictionary folder that is only joined to names and need not exist. The last test uses
 * the real EngineDataFolders instead, to check where the program folder is found with and without
 * the environment variable.
 */
#include "engine-server/frame/standard_dictionary_lists.h"

#include <gtest/gtest.h>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_test_support.h"
#include "platform/win32/codepage.h"

using engine_testing::WriteFile;

namespace {

// Answers with the two folders given to it, where an empty technical folder means that there is
// none. The data folder is always empty, as reading the lists does not ask for it.
class FixedFolders : public DictionaryFolders {
  public:
    FixedFolders(std::u16string program, std::u16string technical)
        : program_(std::move(program)), technical_(std::move(technical)) {}
    std::u16string EngineProgramFolder() const override { return program_; }
    std::u16string TechnicalDictionaryFolder() const override { return technical_; }
    std::u16string DataFolder(std::u16string_view) const override { return {}; }

  private:
    std::u16string program_, technical_;
};

class StandardLists : public ::testing::Test {
  protected:
    // Must stay the first member: members are built in the order of declaration, and the two below
    // take their paths from it.
    engine_testing::EngineEnvironment environment;
    const std::filesystem::path folder = environment.InstallFolder();
    const FixedFolders folders{WidePathOf(folder), u"/td"};
};

}  // namespace

TEST_F(StandardLists, ReadsTheThreeFilesLineByLine) {
    // Covers a blank line in the middle and a last line without a line end; both names must still
    // come out.
    WriteFile(folder / "BuiltIn.ztinf", "News.sdej\r\n\r\nSlang.sdej");
    WriteFile(folder / "Default.ztinf", "\nLegal.TD\nMedical.TD\n\n");
    // Shift-JIS display name; a second TAB stays in the name; lines without
    // both fields are skipped, so files and names stay paired.
    WriteFile(folder / "TechDicts.ztinf",
              "Legal.TD\tLegal\tterms\r\n"
              "NoTab.TD\r\n"
              "\tNo file\r\n"
              "No name\t\r\n"
              "Medical.TD\t\x88\xe3\x8a\x77\n");

    StandardDictionaryLists lists = ReadStandardDictionaryLists(folders);
    EXPECT_EQ(lists.builtInDictionaries,
              (std::vector<std::u16string>{u"News.sdej", u"Slang.sdej"}));
    // Default names come out joined to the technical folder, while the built-in names above stay
    // bare.
    EXPECT_EQ(lists.defaultDictionaries,
              (std::vector<std::u16string>{u"/td/Legal.TD", u"/td/Medical.TD"}));
    EXPECT_EQ(lists.technicalDictionaryFiles,
              (std::vector<std::u16string>{u"Legal.TD", u"Medical.TD"}));
    // The Shift-JIS bytes of the last line must arrive as two UTF-16 characters, whatever the ANSI
    // code page.
    EXPECT_EQ(lists.technicalDictionaryNames,
              (std::vector<std::u16string>{u"Legal\tterms", u"医学"}));
}

TEST_F(StandardLists, MissingFilesAndFoldersGiveEmptyLists) {
    // None of the list files has been written yet, and reading must not throw.
    StandardDictionaryLists lists = ReadStandardDictionaryLists(folders);
    EXPECT_TRUE(lists.builtInDictionaries.empty());
    EXPECT_TRUE(lists.defaultDictionaries.empty());
    EXPECT_TRUE(lists.technicalDictionaryFiles.empty());

    // No technical dictionary folder: the defaults name nothing.
    WriteFile(folder / "Default.ztinf", "Legal.TD\n");
    // The file now names a dictionary, so only the empty folder can keep the list empty; joining
    // anyway would give "/Legal.TD".
    EXPECT_TRUE(ReadStandardDictionaryLists(FixedFolders(WidePathOf(folder), u""))
                    .defaultDictionaries.empty());

    // Starts with an entry to show that a failed read neither clears nor extends the vector.
    std::vector<std::string> lines{"kept"};
    EXPECT_FALSE(ReadLines(folder / "missing", lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST_F(StandardLists, TheEngineProgramFolderIsTheInstallDataFolder) {
    // The environment's variable is still set here, so its install folder is the answer.
    EXPECT_EQ(EngineDataFolders().EngineProgramFolder(), WidePathOf(folder));
    ::unsetenv(kEngineDataFolderVariable);
    // A new object, made after the variable is gone, must fall back to a folder that ends in the
    // installed layout.
    const std::u16string beside = EngineDataFolders().EngineProgramFolder();
    EXPECT_TRUE(beside.ends_with(u"/share/ztpro/ej")) << Utf16ToUtf8(beside);
    // In the build tree too, the built-in system dictionary is found there.
    const std::u16string dictionary =
        ResolveDictionaryPath(u"builtin://Zentrovia E to J Dictionary.sdej", EngineDataFolders());
    // Looks for the file itself and not just a plausible path, so the test needs a tree in which
    // the dictionary is in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(SystemPathOf(dictionary)))
        << Utf16ToUtf8(dictionary);
}
