/*
 * Resolves literal names against a fixed set of folders and compares the full paths, without
 * touching the disk. The cases cover names that resolve, names that must give an empty result, and
 * folders that are missing.
 */
#include "engine-server/frame/dictionary_paths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class FixedFolders : public DictionaryFolders {
  public:
    // Ends in a slash while the technical folder does not, so both forms of folder go through the
    // joining.
    std::u16string program = u"/opt/zt/bin/";
    std::u16string technical = u"/opt/zt/td";
    // The transparent std::less<> lets DataFolder search with a string view without building a
    // string first.
    std::map<std::u16string, std::u16string, std::less<>> data = {
        {u"EJTranslation\\USER", u"/home/u/Documents/EJTranslation/USER"},
        {u"EJTranslation\\TMA", u"/home/u/Documents/EJTranslation/TMA"},
        {u"EJTranslation\\SEF", u"/home/u/Documents/EJTranslation/SEF"},
        {u"EJTranslation\\PRE", u"/home/u/Documents/EJTranslation/PRE"},
        {u"EJTranslation\\POST", u""},  // cannot be had
    };

    std::u16string EngineProgramFolder() const override { return program; }
    std::u16string TechnicalDictionaryFolder() const override { return technical; }
    // An unknown folder and one listed as empty give the same answer, which stands for a folder
    // that cannot be had.
    std::u16string DataFolder(std::u16string_view relative) const override {
        auto it = data.find(relative);
        return it == data.end() ? std::u16string() : it->second;
    }
};

// Cuts each character to one byte, which is enough for the ASCII names used here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(DictionaryPaths, NamesResolveInsideTheirKindsFolder) {
    FixedFolders folders;
    struct Case {
        std::u16string_view name;
        const char* path;
    };
    const Case cases[] = {
        {u"builtin://Zentrovia E to J Dictionary.sdej",
         "/opt/zt/bin/Zentrovia E to J Dictionary.sdej"},
        {u"builtin://Anything.SDEJ", "/opt/zt/bin/Zentrovia E to J Dictionary.sdej"},
        {u"builtin://News.TD", "/opt/zt/bin/News.TD"},
        {u"file:///Words.zpuej", "/home/u/Documents/EJTranslation/USER/Words.zpuej"},
        {u"Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"file:///Memory.ZPMEJ", "/home/u/Documents/EJTranslation/TMA/Memory.ZPMEJ"},
        {u"file:///Ends.SEFEJ", "/home/u/Documents/EJTranslation/SEF/Ends.SEFEJ"},
        {u"file:///Pre.PREEJ", "/home/u/Documents/EJTranslation/PRE/Pre.PREEJ"},
        {u"file:///Legal.TD", "/opt/zt/td/Legal.TD"},
        // The default style names technical dictionaries by their full path.
        {u"/opt/zt/td/Legal.TD", "/opt/zt/td/Legal.TD"},
        {u"/opt/zt/td//Legal.TD", "/opt/zt/td/Legal.TD"},
        // A full path elsewhere, or a style from another machine, keeps only
        // its file name: the file is looked for in the kind's folder.
        {u"/tmp/Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"C:\\Dictionaries\\Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"D:\\Tech\\Legal.TD", "/opt/zt/td/Legal.TD"},
        {u"file:///../Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"file:///../../etc/x.ZPUEJ", "/home/u/Documents/EJTranslation/USER/x.ZPUEJ"},
        {u"file:///sub/Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"file:////etc/Words.ZPUEJ", "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"/home/u/Documents/EJTranslation/USER/../Words.ZPUEJ",
         "/home/u/Documents/EJTranslation/USER/Words.ZPUEJ"},
        {u"builtin://../News.TD", "/opt/zt/bin/News.TD"},
        {u"builtin://sub/News.TD", "/opt/zt/bin/News.TD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(ResolveDictionaryPath(c.name, folders)), c.path)
            << Narrow(std::u16string(c.name));
}

TEST(DictionaryPaths, NamesThatCannotNameAFileInTheirFolderAreRefused) {
    FixedFolders folders;
    const std::u16string_view refused[] = {
        u"",
        u"file:///..",
        u"file:///sub/..",
        u"file:///.",
        u"file:///.ZPUEJ/",
        u"Other.SDEJ",          // a system dictionary that is not built in
        u"file:///Words.txt",   // no known kind
        u"file:///Post.PSTEJ",  // its folder cannot be had
    };
    for (std::u16string_view name : refused)
        EXPECT_EQ(ResolveDictionaryPath(name, folders), u"") << Narrow(std::u16string(name));
}

TEST(DictionaryPaths, EmptyFolderNeverBecomesTheRoot) {
    FixedFolders folders;
    folders.program.clear();
    folders.technical.clear();
    EXPECT_EQ(ResolveDictionaryPath(u"builtin://x.SDEJ", folders), u"");
    EXPECT_EQ(ResolveDictionaryPath(u"file:///Legal.TD", folders), u"");
    EXPECT_EQ(ResolveDictionaryPath(u"/Legal.TD", folders), u"");
}
