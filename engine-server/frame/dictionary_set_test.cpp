/*
 * Loads dictionary lists against a temporary folder tree and checks the ids, counts, warnings and
 * exceptions that come back. Before each fixture test the tree gets three new user dictionaries,
 * two technical dictionaries copied from the installed system dictionary, and one example archive.
 * TestFolders sends the loader to that tree for all but the engine program folder, which lies in
 * the build tree and must hold the system dictionary. List makes the preferences, a test adds what
 * else it needs, and Load passes them on. The last test checks the learning file's path alone.
 */
#include "engine-server/frame/dictionary_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ej-engine/dictionary/tbe_file.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstallFolder = fs::path(ZT_BINARY_DIR) / "share/ztpro/ej";

class TestFolders : public DictionaryFolders {
  public:
    explicit TestFolders(const fs::path& root) : root_(root) {}
    std::u16string EngineProgramFolder() const override { return WidePathOf(kInstallFolder); }
    std::u16string TechnicalDictionaryFolder() const override { return WidePathOf(root_ / "TD"); }
    std::u16string DataFolder(std::u16string_view relative) const override {
        // Keeps what follows the last backslash, so "EJTranslation\\USER" becomes "USER" directly
        // under the root. Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the
        // whole name stays.
        std::u16string name(relative.substr(relative.rfind(u'\\') + 1));
        fs::create_directories(root_ / SystemPathOf(name));
        return WidePathOf(root_ / SystemPathOf(name));
    }

  private:
    fs::path root_;
};

class DictionarySetTest : public ::testing::Test {
  protected:
    DictionarySetTest() {
        // The folders come first, because the user dictionaries, the copies and the archive below
        // are written into them.
        for (const char* folder : {"TD", "USER", "TMA"}) fs::create_directories(dir_ / folder);
        for (const char* name : {"A.ZPUEJ", "B.ZPUEJ", "C.ZPUEJ"})
            OpenUserDictionaryFile(WidePathOf(dir_ / "USER" / name), kCreateNewUserDictionary);
        const fs::path system = kInstallFolder / "Zentrovia E to J Dictionary.sdej";
        // Both technical dictionaries are copies of one file, so they carry the same id; the test
        // of inconsistent sets relies on that.
        fs::copy_file(system, dir_ / "TD/Legal.TD");
        fs::copy_file(system, dir_ / "TD/Medical.TD");
        // The archive's file is there, still empty, before TBE_File opens it, and it is closed
        // again before a test loads it by the same path.
        win32::testing::WriteText(dir_ / "TMA/Memory.ZPMEJ", "");
        ej::TBE_File archive;
        archive.Open((dir_ / "TMA/Memory.ZPMEJ").string(), true);
        archive.Close();
    }
    DictionarySet Load(PreferenceMap preferences, bool allowNoSD = false,
                       IUnknown* errorInterface = nullptr) {
        // The sources hold references to the fixture's members, so a test that changes builtIn_
        // between two loads sees the change in the second.
        const DictionarySetSources sources{folders_, builtIn_, errorInterface, allowNoSD};
        return LoadDictionaries(preferences, sources);
    }
    // Keys are "Dictionary_0", "Dictionary_1" and so on in the order given. The index is a single
    // character counted up from '0', so a list may hold at most ten names.
    static PreferenceMap List(std::initializer_list<std::u16string> names) {
        PreferenceMap preferences;
        std::size_t i = 0;
        for (const std::u16string& name : names)
            preferences[u"Dictionary_" + std::u16string(1, u'0' + i++)] = name;
        return preferences;
    }

    // Declared before folders_, whose initializer reads this path: members are initialized in the
    // order of their declaration.
    win32::testing::TempDir dir_;
    TestFolders folders_{dir_.Path()};
    std::vector<std::u16string> builtIn_;
};

constexpr const char16_t* kSystem = u"builtin://Zentrovia E to J Dictionary.sdej";

TEST_F(DictionarySetTest, UserDictionariesAndArchivesAreNumberedByTheirPlaceInTheList) {
    // User dictionaries are counted among themselves, giving A, B and C 10001 to 10003, while the
    // archive at index 1 of the whole list gets 1000 + 1. B is listed under a folder the fixture
    // does not make, yet it opens from the user folder and keeps its listed name in the table.
    // Ends.SEFEJ does not exist either; a condition file in the list takes no number and does not
    // stop the load.
    const DictionarySet first =
        Load(List({u"file:///A.ZPUEJ", u"file:///Memory.ZPMEJ", u"/elsewhere/B.ZPUEJ",
                   u"file:///Ends.SEFEJ", u"file:///C.ZPUEJ", kSystem}));
    ASSERT_EQ(first.ids.Size(), 5u);
    const std::vector<std::string> names = first.ids.GetNames();
    const std::vector<std::uint32_t> ids = first.ids.GetIDs();
    const std::pair<std::string, std::uint32_t> expected[] = {
        {"file:///A.ZPUEJ", 10001},
        {"file:///Memory.ZPMEJ", 1001},
        {"/elsewhere/B.ZPUEJ", 10002},
        {"file:///C.ZPUEJ", 10003},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(std::make_pair(names[i], ids[i]), expected[i]) << i;
    // The system dictionary is checked by name alone, since its number does not come from its
    // place in the list.
    EXPECT_EQ(names[4], "builtin://Zentrovia E to J Dictionary.sdej");
    EXPECT_EQ(first.dictionaries.size(), 4u);  // the condition file is no dictionary
    EXPECT_EQ(first.archives.size(), 1u);

    // Loading again numbers the same way.
    const DictionarySet second =
        Load(List({u"file:///A.ZPUEJ", u"file:///Memory.ZPMEJ", u"/elsewhere/B.ZPUEJ",
                   u"file:///Ends.SEFEJ", u"file:///C.ZPUEJ", kSystem}));
    EXPECT_EQ(second.ids, first.ids);
}

// The list keeps both entries, so three dictionaries are open, but the id table holds a name once,
// with the number of its first place.
TEST_F(DictionarySetTest, ADictionaryListedTwiceIsSearchedTwiceButNumberedOnce) {
    const DictionarySet set = Load(List({u"file:///A.ZPUEJ", u"file:///A.ZPUEJ", kSystem}));
    EXPECT_EQ(set.dictionaries.size(), 3u);
    ASSERT_EQ(set.ids.Size(), 2u);
    EXPECT_EQ(set.ids.GetIDs()[0], 10001u);
}

TEST_F(DictionarySetTest, InconsistentSetsAreRefused) {
    // The same list passes or fails by allowNoSD alone: one user dictionary and no system
    // dictionary.
    EXPECT_NO_THROW(Load(List({u"file:///A.ZPUEJ"}), true));
    EXPECT_THROW(Load(List({u"file:///A.ZPUEJ"})), NoSystemDictionarySpecified);
    // Unlike a user dictionary, the system dictionary may not be listed twice.
    EXPECT_THROW(Load(List({kSystem, kSystem})), TooManySystemDictionariesSpecified);
    EXPECT_THROW(Load(List({u"file:///Legal.TD", u"file:///Medical.TD", kSystem})),
                 MoreThanOneTDWithSameIDSpecified);
    // The kind decides the exception: a user dictionary that cannot be opened gives HResultError,
    // a technical one FileException.
    EXPECT_THROW(Load(List({u"file:///Missing.ZPUEJ", kSystem})), HResultError);
    EXPECT_THROW(Load(List({u"file:///Missing.TD", kSystem})), FileException);
    PreferenceMap learning = List({kSystem});
    learning[u"UseLearning"] = u"1";
    EXPECT_THROW(Load(learning), UseLearningButNoLearningDirectorySpecified);
    // A directory is given, but ".." leaves no usable folder name, so it counts as none.
    learning[u"LearningDirectory"] = u"file:///..";
    EXPECT_THROW(Load(learning), UseLearningButNoLearningDirectorySpecified);
}

TEST_F(DictionarySetTest, BuiltInDictionariesGoBeforeTheSystemDictionary) {
    // Legal.TD does exist in the technical folder of the tree, so the exception shows both that
    // the built-in name was added and that it was not looked for there.
    builtIn_ = {u"Legal.TD"};
    PreferenceMap preferences = List({u"file:///A.ZPUEJ", kSystem});
    preferences[u"UseCurrentNewsDictionary"] = u"1";
    // The built-in technical dictionary is looked for in the engine program
    // folder, where this build has none.
    EXPECT_THROW(Load(preferences), FileException);
    builtIn_.clear();
    // With no built-in names the preference adds nothing, leaving A and the system dictionary.
    EXPECT_EQ(Load(preferences).dictionaries.size(), 2u);
}

TEST_F(DictionarySetTest, AnUnreadableLearningFileIsMovedAsideAndReportedOnce) {
    PreferenceMap preferences = List({kSystem});
    preferences[u"UseLearning"] = u"1";
    preferences[u"LearningDirectory"] = u"file:///Mine";
    // This is the path the load derives: the learning folder of the tree, the last part of the
    // preference's URL, then the dictionary's title with "- Weights.xml".
    const fs::path weights = dir_ / "LEARNING/Mine/Zentrovia E to J Dictionary- Weights.xml";
    fs::create_directories(weights.parent_path());
    win32::testing::WriteText(weights, "damaged");
    {
        ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
        const DictionarySet set =
            Load(preferences, false, static_cast<ITranslationError*>(log.get()));
        // The load itself succeeds. The damaged file is renamed with its content kept, and one
        // warning goes to the log.
        ASSERT_EQ(log->reports.size(), 1u);
        EXPECT_EQ(log->reports[0].severity, 2);
        EXPECT_EQ(log->reports[0].code, 6);
        EXPECT_EQ(win32::testing::ReadText(fs::path(weights) += ".unreadable"), "damaged");
    }
    // A fresh log counts the second load by itself. The damaged file no longer has the name the
    // load looks for, so nothing is reported.
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    Load(preferences, false, static_cast<ITranslationError*>(log.get()));
    EXPECT_TRUE(log->reports.empty());
}

TEST_F(DictionarySetTest, TheSystemDictionaryOpensWithLearningInTheGivenFolder) {
    // Neither level of this folder exists yet; opening with learning has to create both.
    const fs::path learning = dir_.Path() / "Browse/Learning";
    const ej::Dictionary_EX system =
        OpenSystemDictionaryWithLearning(folders_, WidePathOf(learning));
    ASSERT_FALSE(system.IsNull());
    // The same dictionary opened through a style must have the same number.
    EXPECT_EQ(system.GetNumber(), Load(List({kSystem})).dictionaries[0].GetNumber());
    EXPECT_TRUE(fs::is_directory(learning));  // its weights file goes there

    // Changes the program folder alone, so the exception can come from nothing but the system
    // dictionary not being found there.
    class Elsewhere : public TestFolders {
      public:
        using TestFolders::TestFolders;
        std::u16string EngineProgramFolder() const override { return u"/nonexistent/ztpro"; }
    } elsewhere(dir_.Path());
    EXPECT_THROW(OpenSystemDictionaryWithLearning(elsewhere, u""), FileException);
}

TEST(LearningWeightsPath, TitleWithoutExtensionsInTheLearningFolder) {
    win32::testing::TempDir dir;
    const std::u16string folder = WidePathOf(dir.Path() / "L");
    // The title keeps its spaces, and "- Weights.xml" follows it without a space in between.
    EXPECT_EQ(MakeLearningWeightsPath(u"/opt/zt/Zentrovia E to J Dictionary.sdej", folder),
              folder + u"/Zentrovia E to J Dictionary- Weights.xml");
    // Everything from the first dot goes, so "Legal.old.TD" gives "Legal". Backslashes separate
    // folders too, and a slash at the end of the learning folder is not doubled.
    EXPECT_EQ(MakeLearningWeightsPath(u"C:\\td\\Legal.old.TD", folder + u"/"),
              folder + u"/Legal- Weights.xml");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "L"));
}

}  // namespace
