/*
 * Drives the engine wrapper against a canned engine library that counts its calls and can be told
 * to make a named call fail. A test prepares files and style preferences, opens an EngineAccess on
 * the style, then checks call counts, engine settings, files or returned values. The wrapper
 * outlives the EngineAccess that caused it to be made, so many tests open short scopes in turn and
 * compare counts between them. Those counts add up over a whole test, which makes the order of the
 * uses part of what is checked.
 */
#include "je-server/engine/halvorn_engine_wrapper.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/pre_post_translate_editor.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/wrapper_test_support.h"
#include "platform/win32/codepage.h"
#include "platform/win32/registry.h"

namespace {

using engine_testing::WriteFile;
using wrapper_testing::WrapperTest;

TEST_F(WrapperTest, ConstructionSetsUpFoldersRegistryAndTheEngineOnce) {
    WriteFile(JEData() / "jeuser.master", "master");
    {
        EngineAccess access(Style());
        EXPECT_EQ(access.Wrapper().TMFolder(), UserData() / "JETranslation/USER/tm2_usr");
    }
    { EngineAccess again(Style()); }
    // Two uses, one start: the second EngineAccess finds the wrapper already there.
    EXPECT_EQ(count_("mtdll_initialize"), 1);
    // Before start-up, where the engine knows no folder, and after it, since the canned
    // engine leaves no custom file in the control folder.
    EXPECT_EQ(count_("mt_create_new_custom"), 2);
    EXPECT_EQ(count_("mt_initialize"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(UserData() / "JETranslation/USER/tm2_usr"));
    EXPECT_EQ(engine_testing::ReadFile(UserData() / "JETranslation/USER/mirodel.jud"), "master");

    RegKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zentrovia\\ZTPro\\CommonPreferences\\JE",
                            0, KEY_QUERY_VALUE, key.put()),
              ERROR_SUCCESS);
    char value[512];
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key.get(), "JEPATH", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    // Comparing as paths goes element by element, so a doubled separator in the stored text would
    // make no difference.
    EXPECT_EQ(std::filesystem::path(value), JEData());
}

// The master is present as well, so a copy made regardless would show up as "master" instead of
// "mine".
TEST_F(WrapperTest, AnExistingFirstUserDictionaryIsKept) {
    WriteFile(JEData() / "jeuser.master", "master");
    WriteFile(UserData() / "JETranslation/USER/mirodel.jud", "mine");
    { EngineAccess access(Style()); }
    EXPECT_EQ(engine_testing::ReadFile(UserData() / "JETranslation/USER/mirodel.jud"), "mine");
}

TEST_F(WrapperTest, ACustomInTheControlFolderIsNotMadeAgain) {
    WriteFile(UserData() / "JETranslation/CTL/Mine.ctl", "");
    Set(u"kDefaultCtlName", u"Mine");
    { EngineAccess access(Style()); }
    // One call less than in a start without the custom file: the one before start-up remains, and
    // the one after it is dropped because Mine.ctl is found.
    EXPECT_EQ(count_("mt_create_new_custom"), 1);
}

// A master that cannot be read whole, and a control folder that cannot be made, stop the
// start with the reason and leave no first user dictionary, whole or in part.
TEST_F(WrapperTest, AFailedSetUpNamesItsReasonAndLeavesNothingHalfWritten) {
    const std::filesystem::path user = UserData() / "JETranslation/USER";
    // A directory under the master's name exists but cannot be read as a file, whatever rights the
    // test runs with.
    std::filesystem::create_directories(JEData() / "jeuser.master");
    try {
        EngineAccess access(Style());
        FAIL() << "a master that cannot be read was copied";
    } catch (const HalvornEngineWrapper::HalvornConfigurationError& error) {
        EXPECT_NE(std::string(error.what()).find("jeuser.master"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(HalvornEngineWrapper::Exists());
    // The memory folder is made before the copy is tried, so it may remain. Any other entry, such
    // as a partly written mirodel.jud, fails the check.
    for (const auto& entry : std::filesystem::directory_iterator(user))
        EXPECT_EQ(entry.path().filename(), "tm2_usr");
    EXPECT_EQ(count_("mtdll_initialize"), 0);

    // The first obstacle has to go, or the second attempt would stop at the master again and never
    // show the control folder's error.
    std::filesystem::remove(JEData() / "jeuser.master");
    // A folder left here would prevent a plain file from being written under the same name.
    std::filesystem::remove_all(UserData() / "JETranslation/CTL");
    WriteFile(UserData() / "JETranslation/CTL", "a file where the folder belongs");
    try {
        EngineAccess access(Style());
        FAIL() << "the engine started without its control folder";
    } catch (const HalvornEngineWrapper::HalvornConfigurationError& error) {
        EXPECT_NE(std::string(error.what()).find("CTL"), std::string::npos) << error.what();
    }
    EXPECT_EQ(count_("mtdll_initialize"), 0);
}

TEST_F(WrapperTest, AStyleNamingAnotherLibraryOrFolderNeverLoadsIt) {
    std::filesystem::path elsewhere = env_.Root() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // The copy is a complete, loadable engine library, so if it stays unloaded that is because the
    // style's name was not followed, not because loading failed.
    std::filesystem::copy_file(ZT_FAKE_ENGINE_INTERFACE, elsewhere / "libOther.so");
    Set(u"kHalvornDLLName", u"libOther.so");
    Set(u"kDefaultRegPath", u"Software\\Elsewhere");
    { EngineAccess access(Style()); }
    EXPECT_EQ(count_("mtdll_initialize"), 1);  // the installation's library answered
    // RTLD_NOLOAD yields a handle only for a library that is already resident, so null shows that
    // nothing has this copy loaded.
    EXPECT_EQ(::dlopen((elsewhere / "libOther.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(WrapperTest, AMissingLibraryIsReportedAndLeavesNoWrapper) {
    ::dlclose(std::exchange(fake_, nullptr));
    // Deleting the file is not enough by itself: the loader can hand back a library that is still
    // open without looking at the disk, which is why the fixture's own handle is closed first.
    std::filesystem::remove(Libraries() / kHalvornDLLName);
    EXPECT_THROW(EngineAccess access(Style()), HalvornEngineWrapper::HalvornDLLsNotFound);
    EXPECT_FALSE(HalvornEngineWrapper::Exists());
}

TEST_F(WrapperTest, AFailedInitialisationIsUndoneAndTheNextUseStartsAgain) {
    set_("fail", "mt_initialize");
    try {
        EngineAccess access(Style());
        FAIL() << "construction should fail";
    } catch (const HalvornEngineWrapper::HalvornError& error) {
        EXPECT_EQ(error.code, 555);
    }
    EXPECT_FALSE(HalvornEngineWrapper::Exists());
    // mtdll_initialize had already succeeded when mt_initialize failed, so it needs its matching
    // terminate.
    EXPECT_EQ(count_("mtdll_terminate"), 1);
    set_("fail", "");
    { EngineAccess access(Style()); }
    // The failed start and the retry make two; the terminate count stays at one because the second
    // engine is still running.
    EXPECT_EQ(count_("mtdll_initialize"), 2);
    EXPECT_EQ(count_("mtdll_terminate"), 1);
    EXPECT_TRUE(HalvornEngineWrapper::Exists());
}

TEST_F(WrapperTest, TwoThreadsMakeOneWrapperAndTakeTurns) {
    std::atomic<int> inside = 0, most = 0;
    auto use = [&] {
        for (int i = 0; i < 20; ++i) {
            // Declared before the counters are touched and destroyed after the decrement, so the
            // counted stretch lies wholly within the hold.
            EngineAccess access(Style());
            int now = ++inside;
            most = std::max(most.load(), now);
            // Giving up the processor while holding access invites the other thread in; if it
            // could enter, it would see a count of 2.
            std::this_thread::yield();
            --inside;
        }
    };
    std::thread first(use), second(use);
    first.join();
    second.join();
    EXPECT_EQ(count_("mtdll_initialize"), 1);
    EXPECT_EQ(most.load(), 1);
}

// Both holders live on one thread, so taking access must be re-entrant; with a plain lock the
// inner construction would never return.
TEST_F(WrapperTest, ANestedHolderPushesItsOwnStyleAndShutdownWithoutWrapperDoesNothing) {
    HalvornEngineWrapper::Shutdown();
    EXPECT_EQ(count_("mt_terminate"), 0);
    Set(u"GENE_ARTCL", u"outer");
    auto other = make_com<TranslationPreferences>();
    TranslationPreferencesRef(static_cast<ITranslationPreferences2*>(other.get()))
        .SetPreference(u"GENE_ARTCL", u"inner");
    EngineAccess outer(Style());
    {
        EngineAccess inner(static_cast<ITranslationPreferences2*>(other.get()));
        EXPECT_EQ(Setting("GENE_ARTCL"), "inner");
    }
    EXPECT_EQ(count_("mtdll_initialize"), 1);
}

TEST_F(WrapperTest, SettingsAreWrittenOnlyWhenTheyDiffer) {
    Set(u"GENE_ARTCL", u"on");
    { EngineAccess access(Style()); }
    EXPECT_EQ(Setting("GENE_ARTCL"), "on");
    // The count follows writes, not uses: on gives 1, on again leaves 1, and off makes it 2.
    EXPECT_EQ(count_("set GENE_ARTCL"), 1);
    { EngineAccess access(Style()); }
    EXPECT_EQ(count_("set GENE_ARTCL"), 1);
    Set(u"GENE_ARTCL", u"off");
    { EngineAccess access(Style()); }
    EXPECT_EQ(count_("set GENE_ARTCL"), 2);
    EXPECT_EQ(Setting("GENE_ARTCL"), "off");
}

// The engine is asked again only when the style or the custom file changed, or another
// operation wrote a setting meanwhile; what changed behind the wrapper is put back.
TEST_F(WrapperTest, AnUnchangedStyleOverAnUnchangedCustomAsksTheEngineNothing) {
    // Changes the engine's value directly, without the wrapper hearing of it.
    auto put = Fake<void (*)(const char*, const char*)>("fake_put_setting");
    Set(u"GENE_ARTCL", u"on");
    { EngineAccess access(Style()); }
    const int asked = count_("mt_get_env_value");
    // Guards the next comparison, which would hold trivially if the first use had asked nothing
    // either.
    EXPECT_GT(asked, 0);
    { EngineAccess access(Style()); }
    EXPECT_EQ(count_("mt_get_env_value"), asked);

    // Another server saved its style into the custom, which the engine reloaded.
    put("GENE_ARTCL", "theirs");
    // The changed custom file is what tells the wrapper to ask again; the style itself is still
    // the same.
    WriteFile(UserData() / "JETranslation/CTL/ZTPro.ctl", "GENE_ARTCL\ttheirs\n");
    { EngineAccess access(Style()); }
    EXPECT_GT(count_("mt_get_env_value"), asked);
    EXPECT_EQ(Setting("GENE_ARTCL"), "on");

    { EngineAccess access(Style()); }
    const int settled = count_("mt_get_env_value");
    {
        EngineAccess access(Style());
        access.Wrapper().SetEngineSetting("GENE_ARTCL", "an operation's own");
    }
    { EngineAccess access(Style()); }
    // One further question would not be enough, so a single one asked by SetEngineSetting itself
    // cannot satisfy this check.
    EXPECT_GT(count_("mt_get_env_value"), settled + 1);
    EXPECT_EQ(Setting("GENE_ARTCL"), "on");

    Set(u"GENE_ARTCL", u"off");
    { EngineAccess access(Style()); }
    EXPECT_EQ(Setting("GENE_ARTCL"), "off");
}

// The engine's files of the style's dictionaries, which the engine opens by name.
void MakeEngineFiles(const std::filesystem::path& userData, const std::vector<std::string>& user,
                     const std::vector<std::string>& technical,
                     const std::vector<std::string>& memories) {
    // Technical dictionaries live outside the user data folder, so their place is asked of
    // EngineDataFolders. The files can be empty, since only their names matter here.
    const std::filesystem::path tech =
        SystemPathOf(EngineDataFolders(kJEEngineFolderNames).TechnicalDictionaryFolder());
    for (const std::string& name : user)
        WriteFile(userData / "JETranslation/USER" / (name + ".jud"), "");
    for (const std::string& name : technical) WriteFile(tech / (name + ".jtd"), "");
    for (const std::string& name : memories)
        WriteFile(userData / "JETranslation/USER/tm2_usr" / (name + ".tmd"), "");
}

TEST_F(WrapperTest, DictionarySettingsFollowTheStyle) {
    MakeEngineFiles(UserData(), {"a", "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}, {"B"},
                    {"m"});
    // One style and the three settings expected from it, where several names are joined by a
    // slash.
    struct Case {
        std::vector<std::u16string> dictionaries;
        std::u16string learning;
        bool dictionariesOnly;
        const char* user;
        const char* tech;
        const char* tm;
    };
    // In the second row /x/a.zpuje loses folder and suffix, in any letter case, and follows
    // mirodel as "mirodel/a"; B replaces the technical default, and sys.SDJE appears nowhere. In
    // the third row the learning dictionary takes mirodel's place at the head and the list ends at
    // seven names, so u7 and u8 are dropped. A refused learning dictionary falls back to mirodel.
    const Case cases[] = {
        {{}, u"", false, "mirodel", "mirodel", "<DO-NOT-USE>"},
        {{u"/x/a.zpuje", u"B.ZpTjE", u"m.ZPMJE", u"sys.SDJE"}, u"", false, "mirodel/a", "B", "m"},
        {{u"u1.ZPUJE", u"u2.ZPUJE", u"u3.ZPUJE", u"u4.ZPUJE", u"u5.ZPUJE", u"u6.ZPUJE", u"u7.ZPUJE",
          u"u8.ZPUJE"},
         u"learn_.ZPUJE",
         false,
         "learn_/u1/u2/u3/u4/u5/u6",
         "mirodel",
         "<DO-NOT-USE>"},
        {{}, u"exists_.ZPUJE", false, "exists_", "mirodel", "<DO-NOT-USE>"},
        {{}, u"refused_.ZPUJE", false, "mirodel", "mirodel", "<DO-NOT-USE>"},
        // Dictionaries whose files are gone are left out.
        {{u"gone.ZPUJE", u"gone.ZPTJE", u"gone.ZPMJE"},
         u"",
         false,
         "mirodel",
         "mirodel",
         "<DO-NOT-USE>"},
    };
    for (const Case& c : cases) {
        // The style is new for each row but the engine is not, so a row must also undo the one
        // before: the third has to turn "m" back into the placeholder.
        auto style = make_com<TranslationPreferences>();
        TranslationPreferencesRef ref(static_cast<ITranslationPreferences2*>(style.get()));
        ref.SetDictionaryList(c.dictionaries);
        if (!c.learning.empty()) {
            ref.SetPreference(u"UseLearning", u"1");
            ref.SetIndexedPreferenceList(u"LearningFile_", {c.learning});
        }
        EngineAccess access(ref.Object(), c.dictionariesOnly);
        EXPECT_EQ(Setting("DICT_USER"), c.user);
        EXPECT_EQ(Setting("DICT_TECH"), c.tech);
        EXPECT_EQ(Setting("DICT_TM"), c.tm);
    }
}

TEST_F(WrapperTest, DictionariesOnlyKeepsTheUserDictionaryAndLeavesTheMemories) {
    MakeEngineFiles(UserData(), {"u"}, {"t"}, {"m"});
    TranslationPreferencesRef ref(Style());
    ref.SetDictionaryList({u"m.ZPMJE", u"u.ZPUJE"});
    { EngineAccess access(Style()); }
    // The style now lists neither u nor m. An ordinary use would reset those settings to mirodel
    // and the placeholder; with the flag set, only the technical one moves.
    ref.SetDictionaryList({u"t.ZPTJE"});
    { EngineAccess access(Style(), true); }
    EXPECT_EQ(Setting("DICT_USER"), "mirodel/u");
    EXPECT_EQ(Setting("DICT_TECH"), "t");
    EXPECT_EQ(Setting("DICT_TM"), "m");
}

TEST_F(WrapperTest, ReplacementRulesLoadOnlyFromTheirFolderAndEndWithTheUse) {
    std::u16string rule =
        u"\uFEFF"
        u"1\t1\tab\t1\t0\t\t1\t0\t0\tcd\r\n";
    // Writes the UTF-16 units as raw bytes, two for each, with the byte order mark in front.
    std::string bytes(reinterpret_cast<const char*>(rule.data()), rule.size() * 2);
    WriteFile(UserData() / "JETranslation/PRE/rules.PREJE", bytes);
    // The same valid rules one folder up, so only the location can explain why they are refused.
    WriteFile(UserData() / "JETranslation/secret.PREJE", bytes);
    Set(u"UsePreEdit", u"1");
    const std::pair<std::u16string, bool> names[] = {
        {u"rules.PREJE", true}, {u"../secret.PREJE", false}, {u"..", false}};
    for (const auto& [name, loads] : names) {
        TranslationPreferencesRef(Style()).SetIndexedPreferenceList(u"PreEditFile_", {name});
        EngineAccess access(Style());
        EXPECT_EQ(!access.Wrapper().PreEditor().Empty(), loads) << Utf16ToUtf8(name);
    }
    // The loop ended on a refused name, so rules are loaded once more to give the switched-off use
    // something to drop.
    TranslationPreferencesRef(Style()).SetIndexedPreferenceList(u"PreEditFile_", {u"rules.PREJE"});
    { EngineAccess loaded(Style()); }
    Set(u"UsePreEdit", u"0");
    EngineAccess after(Style());
    EXPECT_TRUE(after.Wrapper().PreEditor().Empty());
}

TEST_F(WrapperTest, PossibleDictionaryNamesLeaveOutPlaceholdersAndLearning) {
    EngineAccess access(Style());
    EXPECT_EQ(access.GetUserDictionaryNames(), std::vector<std::u16string>{u"FIRST"});
    EXPECT_EQ(access.GetLearningDictionaryNames(), std::vector<std::u16string>{u"learned_"});
    EXPECT_EQ(access.GetTranslationMemoryList(), std::vector<std::u16string>{u"MEMO"});
}

TEST_F(WrapperTest, TranslationMemoryOperations) {
    TranslationPreferencesRef(Style()).SetDictionaryList({u"/p/Memo.ZPMJE"});
    EngineAccess access(Style());
    HalvornEngineWrapper& wrapper = access.Wrapper();

    // A limit of zero returns empty lists without reaching the engine's search.
    SimilarMemoryPairs none = wrapper.FindSimilarMemoryPairs(u"あ", 50, 0);
    EXPECT_TRUE(none.similarities.empty());
    EXPECT_EQ(count_("mt_tm_find_str_ex"), 0);
    SimilarMemoryPairs found = wrapper.FindSimilarMemoryPairs(u"あ", 50, 5);
    // The lists run in parallel: the 90 match belongs to the style's first memory, the 80 match to
    // none it lists.
    EXPECT_EQ(found.dictionaryIndexes, (std::vector<int>{0, kNoDictionary}));
    EXPECT_EQ(found.similarities, (std::vector<int>{90, 80}));
    EXPECT_EQ(found.sources.front(), u"あ");

    EXPECT_EQ(wrapper.MakeTargetBySimilarity(u"src", u"s", u"t"), u"made");
    // When the engine offers no sentence for the source, the similar pair's own target comes back.
    EXPECT_EQ(wrapper.MakeTargetBySimilarity(u"none", u"s", u"similar"), u"similar");

    wrapper.AddTranslationMemoryPair(u"あ", u"A");
    EXPECT_EQ(count_("mt_tm_add"), 1);
    EXPECT_EQ(wrapper.ExportTranslationMemory(u"Memo.ZPMJE", u"/tmp/out.txt", 0), 3);

    set_("fail", "mt_tm_create_new_dic");
    try {
        wrapper.CreateTranslationMemory(u"Memo.ZPMJE");
        FAIL();
    } catch (const HalvornEngineWrapper::HalvornError& error) {
        EXPECT_EQ(error.code, 701);
        EXPECT_EQ(wrapper.GetEngineErrorMessage(error.code), u"既にあります");
    }
}

TEST_F(WrapperTest, AnImportIsClosedEvenWhenAStepFails) {
    EngineAccess access(Style());
    access.Wrapper().ImportIntoTranslationMemory(u"m.ZPMJE", u"in.txt", u"log.txt", nullptr);
    EXPECT_EQ(count_("mt_tm_file_process_data"), 3);
    EXPECT_EQ(count_("mt_tm_file_close"), 1);
    set_("fail", "mt_tm_file_process_data");
    EXPECT_THROW(
        access.Wrapper().ImportIntoTranslationMemory(u"m.ZPMJE", u"in.txt", u"log.txt", nullptr),
        HalvornEngineWrapper::HalvornError);
    // The second close belongs to the import that threw, so closing does not depend on the steps
    // succeeding.
    EXPECT_EQ(count_("mt_tm_file_close"), 2);
}

TEST_F(WrapperTest, DeletingMemoryFilesReportsAFileThatStays) {
    EngineAccess access(Style());
    std::filesystem::path folder = access.Wrapper().TMFolder();
    for (const char* suffix : {".tmd", ".tmd2", ".tmd3", ".tmd4"})
        WriteFile(folder / (std::string("m") + suffix), "x");
    access.Wrapper().DeleteTranslationMemoryFiles(u"/any/where/m.ZPMJE");
    EXPECT_FALSE(std::filesystem::exists(folder / "m.tmd"));
    EXPECT_FALSE(std::filesystem::exists(folder / "m.tmd4"));
    // A folder with something in it cannot be removed like a file, which forces the failure
    // whatever the access rights.
    std::filesystem::create_directories(folder / "d.tmd2/inner");
    WriteFile(folder / "d.tmd", "x");
    EXPECT_THROW(access.Wrapper().DeleteTranslationMemoryFiles(u"d.ZPMJE"), std::system_error);
}

// Slash and backslash both end a folder, and a name with neither folder nor suffix passes
// unchanged. The two Japanese characters take two bytes each.
TEST(ShiftJISBaseNameTest, DropsFolderAndSuffix) {
    EXPECT_EQ(ShiftJISBaseName(u"/a/b/辞書.ZPUJE"), "\x8e\xab\x8f\x91");
    EXPECT_EQ(ShiftJISBaseName(u"C:\\x\\y.jud"), "y");
    EXPECT_EQ(ShiftJISBaseName(u"plain"), "plain");
}

}  // namespace
