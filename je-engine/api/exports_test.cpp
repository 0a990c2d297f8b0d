// The built engine library, loaded by name as the engine interface layer
// loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "je-engine/api/engine_library_fixture.h"
#include "je-engine/api/jemt.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/dictionary/delimited_lists.h"
#include "je-engine/dictionary/user_dictionary.h"
#include "je-engine/rules/reading_code.h"
#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm2_memory.h"
#include "je-engine/transfer-rules/rule_program.h"
#include "platform/win32/codepage.h"

namespace {

using je::testing::EngineHome;
using je::testing::EngineLibrary;
using je::testing::kBuiltData;
using je::testing::kExports;
using je::testing::ScopedEnv;
using je::testing::set_registry_text;

// The length check ties the fixture's name table to a fixed number, so adding an export means
// changing both. dlsym returns null for a name the library does not export; the mangled C++ name
// stands for the engine's inner functions, which must stay hidden from whoever loads the library.
TEST_F(EngineLibrary, ExportsOnlyTheJemtNames) {
    EXPECT_EQ(std::size(kExports), 77u);
    EXPECT_EQ(dlsym(handle_, "_ZN2je12engine_stateEv"), nullptr);
    EXPECT_EQ(call<int()>("jemt_get_dll_id"), 2);
}

// The whole life of the engine, run twice on the same loaded library. The second pass also shows
// that jemt_terminate leaves nothing behind that keeps the engine from starting in the other code
// mode.
TEST_F(EngineLibrary, ErrorsBeforeAndAfterInitialisationInBothCodeModes) {
    const std::string notInitialised =
        WideToMultiByte(kShiftJISCodePage, u"初期化されていません。", InvalidText::Strict);
    const std::string notImplemented = WideToMultiByte(
        kShiftJISCodePage, u"この機能はまだ実現されていません。", InvalidText::Strict);
    for (std::int16_t codeMode : {0, 1}) {
        SCOPED_TRACE(codeMode);
        // The expected messages are held in Shift-JIS. Mode 1 compares them as they are; mode 0
        // takes them through UTF-16 into code page 51932, which is EUC-JP.
        auto inCallerCode = [&](const std::string& sjis) {
            return codeMode == 1 ? sjis : WideToMultiByte(51932, MultiByteToWide(932, sjis));
        };
        // The answer runs against the usual sense of a flag: 1 while the engine is not started, 0
        // once it is. The check after Initialize below expects the 0.
        EXPECT_EQ(call<int()>("jemt_done_init"), 1);
        // An export called too early returns a plain 1 and leaves the reason, 103, for last_error.
        EXPECT_EQ(call<int(const char*)>("jemt_trans", "text"), 1);
        EXPECT_EQ(last_error(), 103);
        EXPECT_EQ(last_error(), 103);  // reading the code keeps it

        // A start that succeeds also clears the 103 left by the refused call, which the next line
        // reads back as 0.
        EXPECT_EQ(Initialize(codeMode), 0);
        EXPECT_EQ(last_error(), 0);
        EXPECT_EQ(call<int()>("jemt_done_init"), 0);
        EXPECT_EQ(Initialize(codeMode), 0);  // a second start does nothing

        // Messages are fetched by number, whatever the last error was, and come in the code chosen
        // at the start.
        EXPECT_EQ(Message(103), inCallerCode(notInitialised));
        EXPECT_EQ(Message(100), inCallerCode(notImplemented));
        // The pointer starts out holding its own address, which cannot be null. Finding null
        // afterwards proves that the export wrote to it even though the call failed.
        char** list = reinterpret_cast<char**>(&list);
        EXPECT_EQ(call<int(const char*, char***)>("jemt_dic_m_prop", "", &list), -1);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(last_error(), 400);
        EXPECT_EQ(last_error(), 400);
        EXPECT_EQ(call<int()>("jemt_tm_add_to_tm2"), 0);
        EXPECT_EQ(last_error(), 0);  // the next export clears it

        // The same folder is reachable by its name and by the number 102. Both must give what the
        // registry key led to.
        EXPECT_STREQ(call<const char*(const char*)>("jemt_sysgetenv", "JEPATH"),
                     home_.Dir("data").c_str());
        EXPECT_STREQ(static_cast<const char*>(call<void*(int)>("jemt_get_xp", 102)),
                     home_.Dir("data").c_str());
        // An unknown number is answered with null, or with 0 by the integer twin below.
        EXPECT_EQ(call<void*(int)>("jemt_get_xp", 99), nullptr);
        EXPECT_EQ(call<int(int)>("jemt_get_xi", 7), 0);
        EXPECT_STREQ(call<const char*()>("jemt_get_first_udicname"), "user");

        // Stopping can be repeated: the second call, on an engine already down, returns 0 as well.
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
        EXPECT_EQ(call<int()>("jemt_done_init"), 1);
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
    }
}

// Start-up refused for its arguments or its registry values. The rows run in order on one
// registry, and what a row writes stays for the rows after it.
TEST_F(EngineLibrary, StartUpChecks) {
    // The result and the error stand apart because they differ in the first three rows: a bad code
    // mode or key returns a plain 1 with the reason in last_error, while the folder checks return
    // the reason itself.
    struct Case {
        std::int16_t codeMode;
        const char* key;
        const char* jepath;    // written to the registry when set
        const char* jetmpdir;  // "-" removes the value
        int result;
        int error;
    };
    const std::string data = home_.Dir("data");
    // Both halves name a folder that exists, so what start-up refuses with 203 is the list of two
    // and not a folder it cannot find.
    const std::string twoDirs = data + ";" + data;
    // The order matters. The fourth and fifth rows spoil JEPATH, and the last row writes the good
    // folder back before it removes JETMPDIR, so that 202 can come from the removed value alone.
    const Case cases[] = {
        {2, "Software\\Test", nullptr, nullptr, 1, 200},
        {0, "", nullptr, nullptr, 1, 201},
        {0, "Software\\Missing", nullptr, nullptr, 1, 201},
        {1, "Software\\Test", twoDirs.c_str(), nullptr, 203, 203},
        {1, "Software\\Test", "/no/such/folder", nullptr, 204, 204},
        {0, "Software\\Test", data.c_str(), "-", 202, 202},
    };
    ScopedEnv environment("JEPATH", data.c_str());  // not read: the key decides
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        if (c.jepath)
            set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", c.jepath);
        if (c.jetmpdir) {
            HKEY key;
            // An assertion and not an expectation, because the two calls below use the key handle
            // this one fills in.
            ASSERT_EQ(
                RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test\\JE", 0, KEY_ALL_ACCESS, &key),
                ERROR_SUCCESS);
            RegDeleteValueA(key, "JETMPDIR");
            RegCloseKey(key);
        }
        EXPECT_EQ(Initialize(c.codeMode, c.key), c.result);
        EXPECT_EQ(last_error(), c.error);
        // A refused start leaves the engine down, which is what lets the next row call Initialize
        // again without a jemt_terminate between them.
        EXPECT_EQ(call<int()>("jemt_done_init"), 1);
    }
}

TEST_F(EngineLibrary, StartUpNeedsTheSettingDictionary) {
    std::filesystem::remove(home_.Dir("data") + "/jecustom.dic");
    EXPECT_EQ(Initialize(0), 211);
    EXPECT_EQ(last_error(), 211);
    EXPECT_EQ(call<int()>("jemt_done_init"), 1);
    // With the engine down there is no dictionary to name, and the export answers null instead of
    // a text.
    EXPECT_EQ(call<const char*()>("jemt_get_first_udicname"), nullptr);
}

// Counts the entries of this process's descriptor folder, which Linux provides. The iterator holds
// a descriptor of its own while it reads, and that one is counted too, so a result means something
// only when set against another call's.
std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Each data file the open sequence needs, missing or broken: start-up fails
// with its step's code and leaves no file of the earlier steps open.
TEST_F(EngineLibrary, AFailedStartClosesWhatItOpened) {
    // The code tells which step of the start failed, not how: jefzk.dic gives 212 and
    // irregular-forms.txt gives 260 whether the file is gone or holds the wrong content.
    struct Case {
        const char* file;
        const char* content;  // null: removed
        int code;
    };
    const Case cases[] = {
        {"bunsetsu.dic", nullptr, 250},
        {"jefzk.dic", nullptr, 212},
        {"jecom.dic", nullptr, 212},
        {"jefzk.dic", "not a dictionary", 212},
        {"user.jud", nullptr, 319},
        {"memo.jtm", "not a memory", 311},
        {"jfilrule.dic", nullptr, 270},
        {"jelextbl.dic", "not rules", 270},
        {"jcnet.dic", nullptr, 280},
        {"jkkr.dic", nullptr, 280},
        {"ichij.dic", "not rules", 270},
        {"irregular-forms.txt", nullptr, 260},
        {"irregular-forms.txt", "no forms\n", 260},
        {"jepattern.jpd", "not patterns", 316},
    };
    const std::filesystem::path data = home_.Dir("data");
    je::JecustomContent settings;
    // The settings name the memory memo and the pattern file jepattern, so that the rows breaking
    // memo.jtm and jepattern.jpd hit files the start is told to open.
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                         {"DICT_TECH", "mirodel", 2, 0, false, {}},
                         {"DICT_TM", "memo", 2, 0, false, {}},
                         {"DICT_PTN", "jepattern", 2, 0, false, {}}};
    std::ofstream(data / "jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
    // The memory must exist before the loop, since its row moves the file aside and
    // std::filesystem::rename throws when there is nothing to move.
    ASSERT_EQ(je::tm1_create((data / "memo.jtm").string()), 0);
    const std::string memory = je::testing::read_all(data / "memo.jtm");
    ASSERT_EQ(Initialize(0), 0);  // the first start maps what stays mapped
    call<int()>("jemt_terminate");
    // The count is taken with the engine stopped after one full start. A failed start has to come
    // back to exactly this number, so a single descriptor left open by an earlier step shows.
    const std::size_t before = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = data / c.file;
        const std::filesystem::path kept = data / "kept";
        // The good file is moved aside and not overwritten. That keeps it for the restore, and the
        // broken content goes into a new file under the old name.
        std::filesystem::rename(path, kept);
        if (c.content) std::ofstream(path) << c.content;
        EXPECT_EQ(Initialize(0), c.code);
        EXPECT_EQ(last_error(), c.code);
        EXPECT_EQ(call<int()>("jemt_done_init"), 1);
        EXPECT_EQ(OpenDescriptors(), before);
        // In rows without content nothing stands at this path; remove then returns false and does
        // not throw. The rename after it puts the good file back, so that a row never meets the
        // damage of the one before.
        std::filesystem::remove(path);
        std::filesystem::rename(kept, path);
    }
    // A last good start shows that the files were restored and that a row of failures does not
    // keep the engine from starting.
    EXPECT_EQ(Initialize(0), 0);
}

// Without the place names the engine starts and analyses without them.
TEST_F(EngineLibrary, StartsWithoutThePlaceNames) {
    std::filesystem::remove(home_.Dir("data") + "/jpdb.dic");
    EXPECT_EQ(Initialize(0), 0);
    EXPECT_EQ(call<int()>("jemt_done_init"), 0);
}

// Settings read, changed and listed while the engine runs, then new customs made. Later checks
// depend on earlier ones: the first custom in the list of names exists because a setting was
// changed before.
TEST_F(EngineLibrary, CustomSettingsThroughTheExports) {
    EXPECT_EQ(Initialize(1), 0);
    char* value = nullptr;
    EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", "DICT_TECH", &value), 0);
    EXPECT_STREQ(value, "<DO-NOT-USE>");
    // An unknown name returns 1, with 400 left for last_error, and sets the pointer to null. The
    // pointer still held the text of the call above, so a caller cannot take the old value for an
    // answer.
    EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", "NOPE", &value), 1);
    EXPECT_EQ(last_error(), 400);
    EXPECT_EQ(value, nullptr);

    // Name and value are joined by the byte 0x12 in one string. The letter n is no hexadecimal
    // digit, so the escape ends where it should.
    const char* item = "ENGM_SENT_CAP\x12none";
    const char* settings[] = {item, nullptr};
    EXPECT_EQ(call<int(const char**)>("jemt_set_new_env", settings), 0);
    EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", "ENGM_SENT_CAP", &value), 0);
    EXPECT_STREQ(value, "none");
    // The interface layer hands its callers' {name, value} pairs over as they are.
    const char* pairs[] = {"ENGM_SENT_CAP", "top", nullptr, nullptr};
    // The same export takes a second shape: name and value as two strings, the list closed by a
    // pair of nulls. The strings hold no 0x12 byte, unlike the joined form above.
    EXPECT_EQ(call<int(const char**)>("jemt_set_new_env", pairs), 0);
    EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", "ENGM_SENT_CAP", &value), 0);
    EXPECT_STREQ(value, "top");

    // The values a setting may take come as a null-ended list next to the class of the setting,
    // here 3 with the two values top and none.
    jemt_class_list values{};
    EXPECT_EQ(call<int(const char*, jemt_class_list*)>("jemt_get_possible_env_value",
                                                       "ENGM_SENT_CAP", &values),
              0);
    EXPECT_EQ(values.settingClass, 3);
    ASSERT_NE(values.list, nullptr);
    EXPECT_STREQ(values.list[0], "top");
    EXPECT_STREQ(values.list[1], "none");
    EXPECT_EQ(values.list[2], nullptr);

    char** list = nullptr;
    EXPECT_EQ(call<int(int, char***)>("jemt_get_current_or_dflt_env", 1, &list), 0);
    ASSERT_NE(list, nullptr);
    // The literal is split because a hexadecimal escape takes in as many digits as follow: written
    // in one piece, the 2 would become part of the escape before it. The entry reads name, value
    // and a third field, with 0x12 between them.
    EXPECT_STREQ(list[0],
                 "DICT_TECH\x12<DO-NOT-USE>\x12"
                 "2");

    EXPECT_EQ(call<int(const char*)>("jemt_new_custom", "second"), 0);
    // A name already taken is refused with 701, returned directly. The list read below still holds
    // the name once, in second place.
    EXPECT_EQ(call<int(const char*)>("jemt_new_custom", "second"), 701);
    EXPECT_EQ(call<int(char***)>("jemt_get_custom_names", &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list[0], "custom");  // saved by the setting above
    EXPECT_STREQ(list[1], "second");
    EXPECT_EQ(call<int()>("jemt_chk_param_modified"), 0);
}

// The custom is chosen while the engine is down, and the start then reads the chosen one. The last
// accepted name counts: the nineteen letters are taken first and then replaced by second.
TEST_F(EngineLibrary, ChoosingTheCustomBeforeStartUp) {
    // The two calls with a row of x mark the limit on both sides: twenty bytes are refused with
    // 215, nineteen are accepted. A name that climbs out of the folder gets 700.
    EXPECT_EQ(call<int(const char*)>("jemt_set_custom_name", std::string(20, 'x').c_str()), 215);
    EXPECT_EQ(call<int(const char*)>("jemt_set_custom_name", "../up"), 700);
    EXPECT_EQ(call<int(const char*)>("jemt_set_custom_name", std::string(19, 'x').c_str()), 0);
    // The custom's file holds one setting to a line with a tab between name and value, where
    // jemt_set_new_env expects the byte 0x12. It has to be written before Initialize, which is
    // when the value checked below gets in.
    std::ofstream(home_.Dir("data") + "/second.ctl") << "ENGM_SENT_CAP\tnone\n";
    ASSERT_EQ(call<int(const char*)>("jemt_set_custom_name", "second"), 0);
    EXPECT_EQ(Initialize(0), 0);
    char* value = nullptr;
    EXPECT_EQ(call<int(const char*, char**)>("jemt_get_env_value", "ENGM_SENT_CAP", &value), 0);
    EXPECT_STREQ(value, "none");
    EXPECT_EQ(call<int()>("jemt_reopen_tem_prio_dic"), 0);
}

// Neither the abort nor asking for candidates is an error when nothing has been translated. The
// candidate export returns 0 with a null list, and the pointer begins non-null so that the null
// must have been written.
TEST_F(EngineLibrary, AbortBeforeATranslationIsJustAFlag) {
    EXPECT_EQ(Initialize(0), 0);
    EXPECT_EQ(call<int()>("jemt_abort_trans"), 0);
    EXPECT_EQ(last_error(), 0);
    char** out = reinterpret_cast<char**>(&out);
    EXPECT_EQ(call<int(int, int, char***)>("jemt_get_twcand_v2", 0, 0, &out), 0);
    EXPECT_EQ(out, nullptr);
}

// Joining wrapped lines, first in memory and then from file to file. The file part goes through
// three refused starts before the steps that convert the text.
TEST_F(EngineLibrary, LayoutConversionThroughTheExports) {
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE",
                                  "MIRODEL_BUNCONV_LINELEN", "20"));
    ASSERT_EQ(Initialize(0), 0);
    using Memory = int(const char*, char**, int*);
    char* out = nullptr;
    int length = -1;
    // The line break falls inside the word for school, so the right answer joins the two lines.
    // The text comes back as one line followed by a further newline.
    const std::string wrapped = WideToMultiByte(20932, Utf8ToUtf16("私は明日学\n校へ行きます。\n"));
    ASSERT_EQ(call<Memory>("jemt_bunconv_mem_to_mem_wo_bufsize", wrapped.c_str(), &out, &length),
              0);
    ASSERT_NE(out, nullptr);
    // The result is built from the pointer and the returned length, so the test depends on the
    // length being right and not on a closing zero byte.
    EXPECT_EQ(Utf16ToUtf8(MultiByteToWide(20932, std::string(out, std::size_t(length)))),
              "私は明日学校へ行きます。\n\n");
    // The buffer belongs to the caller and is given back with free, not delete.
    std::free(out);
    // The conversion in memory must leave no working file behind. This check has to come before
    // the file part, which puts its own files into the same folder.
    EXPECT_TRUE(std::filesystem::is_empty(home_.Dir("tmp")));

    const std::string source = home_.Dir("tmp") + "/in.txt";
    // A source that does not exist returns 7 and leaves 1400. The result and the error code are
    // two separate numbers here, and so they are for the next refusal, 5 with 1401.
    EXPECT_EQ(call<int(const char*, const char*)>("jemt_bunconv_file_init",
                                                  (source + ".none").c_str(), "x"),
              7);
    EXPECT_EQ(last_error(), 1400);
    std::ofstream(source) << wrapped;
    // Source and output are the same path, which is refused. The file must still be whole
    // afterwards, because the start that succeeds below reads it.
    EXPECT_EQ(call<int(const char*, const char*)>("jemt_bunconv_file_init", source.c_str(),
                                                  source.c_str()),
              5);
    EXPECT_EQ(last_error(), 1401);
    const std::string output = home_.Dir("tmp") + "/out.txt";
    ASSERT_EQ(call<int(const char*, const char*)>("jemt_bunconv_file_init", source.c_str(),
                                                  output.c_str()),
              0);
    // Only one conversion can be open: the same request repeated while the first is running gives
    // 4, and the first carries on undisturbed.
    EXPECT_EQ(call<int(const char*, const char*)>("jemt_bunconv_file_init", source.c_str(),
                                                  output.c_str()),
              4);
    // The first number turns non-zero when the conversion has ended and the second holds the
    // progress, 100 at that point. The limit of twenty steps keeps the test from hanging should
    // the end not be reported.
    int state[2] = {0, 0};
    for (int steps = 0; state[0] == 0 && steps < 20; ++steps)
        ASSERT_EQ(call<int(int*)>("jemt_bunconv_file_one_line", state), 0);
    EXPECT_EQ(state[1], 100);
    // The conversion is closed before the output is read back, so that what is read is the
    // finished file.
    EXPECT_EQ(call<int()>("jemt_bunconv_file_close"), 0);
    std::ifstream written(output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), {});
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
}

TEST_F(EngineLibrary, ClearsLockTagFilesOfTheUserDirectory) {
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH_USER",
                                  home_.Dir("user")));
    // Called for its effect and not for the path it returns: the folder shows up in the final
    // listing, where it must have survived the clearing.
    home_.Dir("user/tm2_usr");
    UserDictionary(home_.Dir("user"));
    EXPECT_EQ(Initialize(0), 0);
    const std::filesystem::path user = home_.Dir("user");
    // The first four names are lock tags in two shapes, one with .tag- inside and one ending in
    // -Rtag or -Wtag. Ctag-1 looks similar but has neither the dot nor such an ending, and must
    // stay.
    for (const char* name : {"C.tag-12", "W.tag-x", "dict-Rtag", "dict-Wtag", "user.jud", "Ctag-1"})
        std::ofstream(user / name) << "x";
    EXPECT_EQ(call<int()>("jemt_clear_excl_files"), 0);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(user))
        left.insert(entry.path().filename().string());
    // Comparing sorted sets makes the test independent of the order in which the folder is read,
    // and catches both a tag left over and a file removed by mistake.
    EXPECT_EQ(left, (std::set<std::string>{"Ctag-1", "tm2_usr", "user.jud"}));
}

}  // namespace

// New customs, dictionaries and memories take the name the caller gives, in
// either code, as their file name; a name no file can have is refused (700)
// and a custom that cannot be written is reported.
TEST_F(EngineLibrary, NewUserFilesAreNamedAsTheCallerNamesThem) {
    const std::string data = home_.Dir("data");
    // The installed master is a link to the build's: replace the link, not the file.
    std::filesystem::remove(data + "/jeuser.master");
    // The master is filled with a hundred equal bytes so that a new dictionary can be recognised
    // further down as an exact copy of it.
    std::ofstream(data + "/jeuser.master", std::ios::binary) << std::string(100, 'm');
    for (std::int16_t codeMode : {0, 1}) {
        SCOPED_TRACE(codeMode);
        ASSERT_EQ(Initialize(codeMode), 0);
        const auto inCallerCode = [&](std::u16string_view name) {
            return WideToMultiByte(codeMode == 1 ? 932 : 51932, name, InvalidText::Strict);
        };
        // The digit of the code mode goes into each name. Without it the second round would ask
        // for names the first round has already used, and get 701 in place of success.
        const std::string mode = std::to_string(codeMode);
        const std::u16string wideMode(mode.begin(), mode.end());
        for (const std::u16string& name : {u"\u65E5\u672C" + wideMode, u"\u3042" + wideMode}) {
            const std::string given = inCallerCode(name);
            // The caller's bytes differ between the modes, but the file on disk carries the same
            // name in UTF-8 both times. That conversion is what the existence checks below test.
            const std::string onDisk = data + "/" + Utf16ToUtf8(name);
            EXPECT_EQ(call<int(const char*)>("jemt_new_custom", given.c_str()), 0);
            EXPECT_TRUE(std::filesystem::exists(onDisk + ".ctl"));
            EXPECT_EQ(call<int(const char*)>("jemt_new_dic", given.c_str()), 0);
            EXPECT_EQ(je::testing::read_all(onDisk + ".jud"), std::string(100, 'm'));
            EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", given.c_str()), 0);
            // The memory export returns a plain 1 and leaves 701 for last_error, unlike
            // jemt_new_custom and jemt_new_dic, which return the code itself.
            EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", given.c_str()), 1);
            EXPECT_EQ(last_error(), 701);
            int count = -1;  // the memory is found by the name that made it
            EXPECT_EQ((call<int(const char*, const char*, int, int, int*, int)>(
                          "jemt_tm_dump_main", given.c_str(), (data + "/dump.txt").c_str(), 0, 0,
                          &count, 1)),
                      0);
            EXPECT_EQ(count, 0);
        }
        // Control characters are refused in both modes, from the newline up to the byte 0x7F.
        std::vector<std::string> bad{"a\nb", "a\tb", "a\x01", "a\x7F"};
        // In EUC-JP the byte 0xA4 needs a second byte of 0xA1 or above, and 0x41 is not one. In
        // Shift-JIS the same two bytes are a half-width kana sign and the letter A, so mode 1
        // could not refuse them as broken text.
        if (codeMode == 0) bad.push_back("\xA4\x41");  // no EUC-JP character
        for (const std::string& text : bad) {
            SCOPED_TRACE(text);
            const char* bad = text.c_str();
            EXPECT_EQ(call<int(const char*)>("jemt_new_custom", bad), 700);
            EXPECT_EQ(call<int(const char*)>("jemt_new_dic", bad), 700);
            EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", bad), 1);
            EXPECT_EQ(last_error(), 700);
        }
        call<int()>("jemt_terminate");
    }
    // The folder is listed once after both rounds, so a file made under a refused name in either
    // of them would still be there to show.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        names.insert(entry.path().filename().string());
    for (const std::string& name : names) EXPECT_EQ(name.find_first_of("\n\t\x01"), name.npos);

    // A custom folder that cannot hold files: nothing made, and it says so.
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH_CTL",
                                  data + "/jeuser.master"));
    // The folder for customs now points at an ordinary file. The start does not mind; it is making
    // the custom that fails, with 702 both returned and kept as the last error.
    ASSERT_EQ(Initialize(0), 0);
    EXPECT_EQ(call<int(const char*)>("jemt_new_custom", "third"), 702);
    EXPECT_EQ(last_error(), 702);
}

// A first-format memory from creation through adding, searching, importing and listing to the
// dump. The steps build on each other: the two pairs in the dump at the end are the replaced one
// and the imported one.
TEST_F(EngineLibrary, TranslationMemoryThroughTheExports) {
    const std::string data = home_.Dir("data");
    je::JecustomContent settings;
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                         {"DICT_TECH", "mirodel", 2, 0, false, {}},
                         {"DICT_TM", "memo", 2, 0, false, {}}};
    std::ofstream(data + "/jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
    // Asked before the file exists, so the 103 can only mean that the engine is not started and
    // cannot be mixed up with a name already taken.
    EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", "memo"), 1);
    EXPECT_EQ(last_error(), 103);
    ASSERT_EQ(je::tm1_create(data + "/memo.jtm"), 0);
    ASSERT_EQ(Initialize(0), 0);
    // The first slot answers for memories of the first format, the second for those of the second
    // format, and only a first-format memory is set here. Starting from -1 shows that both are
    // written.
    int info[2] = {-1, -1};
    EXPECT_EQ(call<int(int*)>("jemt_tm_get_dic_info_simple", info), 0);
    EXPECT_EQ(info[0], 1);
    EXPECT_EQ(info[1], 0);
    // The file present is memo.jtm while new memories get the ending jtmx, as fresh does below.
    // The name is refused all the same, so the check goes by the name without its ending.
    EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", "memo"), 1);
    EXPECT_EQ(last_error(), 701);
    EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", "bad/name"), 1);
    EXPECT_EQ(last_error(), 700);
    EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", "fresh"), 0);
    EXPECT_TRUE(std::filesystem::exists(data + "/fresh.jtmx"));

    const char* source = "\xA4\xA2\xA4\xA4";  // EUC-JP, the caller's code here
    void* result = nullptr;
    EXPECT_EQ(call<int(const char*, const char*)>("jemt_tm_add", source, "hello"), 0);
    EXPECT_EQ(call<int(const char*, void**)>("jemt_tm_search", source, &result), 0);
    EXPECT_STREQ(static_cast<const char*>(result), "hello");
    // A search that finds nothing is no failure: it returns 0 and an empty text, not null.
    EXPECT_EQ(call<int(const char*, void**)>("jemt_tm_search_usr", "zz", &result), 0);
    EXPECT_STREQ(static_cast<const char*>(result), "");
    EXPECT_EQ(
        call<int(const char*, const char*)>("jemt_tm_add", std::string(2000, 'x').c_str(), "y"), 1);
    EXPECT_EQ(last_error(), 900);
    // Deleting a pair that does not match returns 0 and leaves the stored one alone. The
    // replacement that follows depends on that, since it has to find hello still there.
    EXPECT_EQ(call<int(const char*, const char*)>("jemt_tm_del", source, "not stored"), 0);
    EXPECT_EQ(
        call<int(const char*, const char*, const char*)>("jemt_tm_replace", source, "hello", "hi"),
        0);
    EXPECT_EQ(call<int(const char*, void**)>("jemt_tm_search", source, &result), 0);
    EXPECT_STREQ(static_cast<const char*>(result), "hi");

    const std::string text = data + "/pairs.txt";
    // The imported file is Shift-JIS even though the engine runs in EUC-JP mode. The same kana is
    // searched for afterwards by its EUC-JP bytes, which proves the conversion on the way in.
    std::ofstream(text) << "J: \x82\xA4\n"  // Shift-JIS in the bilingual text
                        << "E: imported\n";
    EXPECT_EQ(call<int(int, const char*, const char*, void*)>("jemt_tm_file_init", 0, text.c_str(),
                                                              "memo", nullptr),
              0);
    // The -1 returned here is the end of the import and not a failure; the error code of 0 on the
    // next line tells the two apart.
    EXPECT_EQ(call<int(int)>("jemt_tm_file_process_data", -1), -1);
    EXPECT_EQ(last_error(), 0);
    EXPECT_EQ(call<int()>("jemt_tm_file_close"), 0);
    EXPECT_EQ(call<int(const char*, void**)>("jemt_tm_search", "\xA4\xA6", &result), 0);
    EXPECT_STREQ(static_cast<const char*>(result), "imported");
    // A memory that does not exist is refused with 930. The earlier import has been closed by now,
    // so it cannot be the reason.
    EXPECT_EQ(call<int(int, const char*, const char*, void*)>("jemt_tm_file_init", 0, text.c_str(),
                                                              "none", nullptr),
              1);
    EXPECT_EQ(last_error(), 930);

    int similarity = -1;
    // The two texts have four kana each and differ in the last, so three of four agree, which
    // gives 75.
    EXPECT_EQ(call<int(const char*, const char*, int*)>(
                  "jemt_tm_calc_sim", "\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8",
                  "\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xAA", &similarity),
              0);
    EXPECT_EQ(similarity, 75);
    EXPECT_EQ(call<int(const char*, const char*, int*)>(
                  "jemt_tm_calc_sim", "x", std::string(2000, 'y').c_str(), &similarity),
              1);
    EXPECT_EQ(last_error(), 900);

    EXPECT_EQ(call<int()>("jemt_stop_tm_find_str_ex"), 1);  // no find running

    // The layout of one entry in the array the library returns through an untyped pointer. Order
    // and width of the members have to match the library's own, or the names and flags below would
    // be read from the wrong bytes.
    struct FileRecord {
        const char* name;
        std::int32_t secondFormat;
        std::int32_t reserved;
    };
    // Empty files are enough, since the listing goes by the file names. The name both exists in
    // each format and must come out as a single record with the second format marked, which makes
    // three records and not four.
    std::ofstream(data + "/tm2_usr/both.tmd") << "";
    std::ofstream(data + "/both.jtm") << "";
    void* files = nullptr;
    int fileCount = 0;
    EXPECT_EQ(call<int(int*, void**)>("jemt_tm_get_dic_info_full", &fileCount, &files), 0);
    ASSERT_EQ(fileCount, 3);
    const auto* records = static_cast<const FileRecord*>(files);
    EXPECT_STREQ(records[0].name, "both");
    EXPECT_EQ(records[0].secondFormat, 1);
    EXPECT_STREQ(records[1].name, "fresh");
    EXPECT_EQ(records[2].secondFormat, 0);
    // The array carries one more entry than the count says, with a null name, so a caller may walk
    // it without the count.
    EXPECT_EQ(records[3].name, nullptr);

    char* made = nullptr;
    // "箱が１２個" from "箱が５個" and "5 boxes".
    EXPECT_EQ(call<int(const char*, char**, const char*, const char*)>(
                  "jemt_tm_make_tgt", "\xC8\xA2\xA4\xAC\xA3\xB1\xA3\xB2\xB8\xC4", &made,
                  "\xC8\xA2\xA4\xAC\xA3\xB5\xB8\xC4", "5 boxes"),
              0);
    EXPECT_STREQ(made, "12 boxes");

    const std::string out = data + "/dump.csv";
    int count = 0;
    // The fourth argument from the end, 1, asks for comma-separated lines, while 0 gives the J:
    // and E: text seen in the second-format test. The last argument, 1, picks the first-format
    // memory.
    EXPECT_EQ(call<int(const char*, const char*, int, int, int*, int)>(
                  "jemt_tm_dump_main", "memo", out.c_str(), 1, 0, &count, 1),
              0);
    EXPECT_EQ(count, 2);
    std::ifstream dumped(out);
    std::string all((std::istreambuf_iterator<char>(dumped)), {});
    EXPECT_NE(all.find("\xA4\xA2\xA4\xA4,hi\n"), std::string::npos) << all;
}

namespace {

// Mode 0 callers use EUC-JP, so the tests that start the engine that way build their Japanese
// texts here.
std::string euc(const char16_t* text) { return WideToMultiByte(51932, text, InvalidText::Strict); }

}  // namespace

// The rule-record utilities on a table of records: what each export
// writes, or that it fails.
TEST_F(EngineLibrary, RuleRecordUtilities) {
    // Both records are made by reading_encode, the other side of what jemt_ymextend undoes. The
    // second has a prefix and a katakana reading, yet its row expects plain hiragana with no
    // prefix.
    std::string coded;
    ASSERT_GT(reading_encode(euc(u"よみかた").c_str(), "", coded), 0);
    std::string prefixed;
    ASSERT_GT(reading_encode(euc(u"カナ").c_str(), "pre", prefixed), 0);
    struct Case {
        const char* exportName;
        std::string record;
        int size;  // ymextend's record length; -1: the export takes none
        int result;
        std::string text;
    };
    // A row with an impossible record expects 1 and no text, while an empty record is fine and
    // gives an empty text. The jemt_swtotw rows show full-width letters turned into plain ones and
    // kanji left as they are.
    const Case cases[] = {
        {"jemt_ymextend", coded, static_cast<int>(coded.size()), 0, euc(u"よみかた")},
        {"jemt_ymextend", prefixed, static_cast<int>(prefixed.size()), 0, euc(u"かな")},
        {"jemt_ymextend", "\x02open", 5, 1, ""},
        {"jemt_ymextend", "", 0, 0, ""},
        {"jemt_swtotw", euc(u"ＡＢＣ"), -1, 0, "ABC"},
        {"jemt_swtotw", "\x03", -1, 0, ""},
        {"jemt_swtotw", euc(u"漢字"), -1, 0, euc(u"漢字")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exportName) + " " + c.record);
        char out[64];
        // The buffer is filled with letters so that no zero byte is there by chance. An export
        // that forgot to close its text would run on into them and fail the comparison.
        std::memset(out, 'x', sizeof out);
        // The sign of the size chooses the signature as well as the argument: the function is
        // called through the type given here, so a row must not carry a size for an export that
        // takes two arguments.
        const int result =
            c.size >= 0
                ? call<int(const char*, char*, int)>(c.exportName, c.record.c_str(), out, c.size)
                : call<int(const char*, char*)>(c.exportName, c.record.c_str(), out);
        EXPECT_EQ(result, c.result);
        if (result == 0) {
            EXPECT_EQ(out, c.text);
        }
    }
    // A program as text: whole in room enough, refused in one byte less.
    je::RuleProgram program;
    je::RuleProgramItem skip;
    skip.statement.kind = je::rule_program::kKindSkip;
    // The length is given because the text is a single zero byte, which a plain literal would turn
    // into an empty string. The same holds for the other records here that contain zero bytes.
    skip.statement.source = std::string(1, '\0');
    skip.statement.condition = std::string("\x04\x01\x03", 3);
    skip.statement.hasAction = false;
    program.body = {skip};
    const std::string stored = je::WriteRuleProgram(program);
    const std::string text = "#%\x81$#3?:\x82";
    using Extend = int(const char*, char*, int);
    std::vector<char> room(64, 'x');
    EXPECT_EQ(call<Extend>("jemt_trextend", stored.c_str(), room.data(), 64), 0);
    EXPECT_STREQ(room.data(), text.c_str());
    // The text has nine bytes and needs a tenth for the closing zero, so room for nine is refused
    // with 102 and not filled with a shortened text.
    EXPECT_EQ(
        call<Extend>("jemt_trextend", stored.c_str(), room.data(), static_cast<int>(text.size())),
        1);
    EXPECT_EQ(last_error(), 102);
    // A statement head cut short inside its record.
    const std::string broken("\x00\x05\x00\x81\x00", 5);
    // Read the way jemt_rlsize reads them, the first two bytes say 5, which is the full length of
    // the string. The record therefore has its stated size, and it is the statement inside that
    // ends too early.
    EXPECT_EQ(call<Extend>("jemt_trextend", broken.c_str(), room.data(), 64), 1);
    EXPECT_EQ(last_error(), 102);

    // The first two bytes are the size, high byte first: 1 and 2 give 258, and what follows is
    // ignored. The second check makes sure the bytes are taken as unsigned, so 0xFF and 0xFE give
    // 65534 and not a negative number.
    EXPECT_EQ(call<int(const char*)>("jemt_rlsize", "\x01\x02rest"), 0x0102);
    EXPECT_EQ(call<int(const char*)>("jemt_rlsize", "\xFF\xFE"), 0xFFFE);
}

TEST_F(EngineLibrary, SecondFormatMemoryThroughTheExports) {
    const std::string data = home_.Dir("data");
    je::JecustomContent settings;
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                         {"DICT_TECH", "mirodel", 2, 0, false, {}},
                         {"DICT_TM", "memo2", 2, 0, false, {}}};
    std::ofstream(data + "/jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
    ASSERT_EQ(je::tm2_create_file(data + "/tm2_usr/memo2.tmd"), 0);
    ASSERT_EQ(Initialize(0), 0);
    int info[2] = {-1, -1};
    EXPECT_EQ(call<int(int*)>("jemt_tm_get_dic_info_simple", info), 0);
    EXPECT_EQ(info[1], 1);

    using NewDic = int(const char*, int);
    // The second argument decides what happens to a name already in use: with 1 the call succeeds,
    // with 0 it is refused with 701.
    EXPECT_EQ(call<NewDic>("jemt_tm_new_dic", "memo2", 1), 0);
    EXPECT_EQ(call<NewDic>("jemt_tm_new_dic", "memo2", 0), 1);
    EXPECT_EQ(last_error(), 701);
    EXPECT_EQ(call<NewDic>("jemt_tm_new_dic", "fresh2", 0), 0);
    // The file gets the ending tmd2, and its exact size pins the layout of an empty memory. A
    // change to that layout shows here first.
    EXPECT_EQ(std::filesystem::file_size(data + "/tm2_usr/fresh2.tmd2"), 32292u);
    // The two formats share their names: fresh2 exists in the second format, so a first-format
    // memory may not be called that either.
    EXPECT_EQ(call<int(const char*)>("jemt_tm_new_dic_type1", "fresh2"), 1);
    EXPECT_EQ(last_error(), 701);

    const std::string price = euc(u"価格は１００円です。");
    using Add = int(const char*, const char*);
    EXPECT_EQ(call<Add>("jemt_tm_add", price.c_str(), "The price is 100 yen."), 0);
    EXPECT_EQ(call<Add>("jemt_tm_add", euc(u"在庫があります。").c_str(), "In stock."), 0);

    const std::int32_t options[2] = {70, 5};
    std::int32_t count = -1;
    jemt_tm_search_record* records = nullptr;
    using SearchEx = int(const char*, const std::int32_t*, std::int32_t*, jemt_tm_search_record**);
    const std::string query = euc(u"価格は２００円です。");
    // The query differs from the stored sentence in its number alone and scores 99, one short of
    // an equal sentence. The pair about the stock is too far away to be returned, so the count is
    // 1.
    ASSERT_EQ(call<SearchEx>("jemt_tm_search_ex", query.c_str(), options, &count, &records), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(records[0].memory, "memo2");
    EXPECT_EQ(records[0].system, 0);
    EXPECT_EQ(records[0].score, 99);
    // The source handed back is the sentence as it was stored, with its 100, and not the query.
    EXPECT_EQ(records[0].source, price);
    EXPECT_STREQ(records[0].target, "The price is 100 yen.");
    // The written numbers differ, but they are one normalised token: all matched.
    ASSERT_EQ(records[0].spanCount, 1);
    EXPECT_EQ(records[0].spans[0], -1);

    using Find = int(int, int, const char*, char**, char**);
    char* source = nullptr;
    char* target = nullptr;
    // The word stands in the English half of a pair and both halves come back. The next call
    // passes no text and goes on from there; with nothing left it returns 0 and two empty texts.
    EXPECT_EQ(call<Find>("jemt_tm_find_str", 1, 0, "stock", &source, &target), 0);
    EXPECT_STREQ(target, "In stock.");
    EXPECT_EQ(call<Find>("jemt_tm_find_str", 1, 1, nullptr, &source, &target), 0);
    EXPECT_STREQ(source, "");
    EXPECT_STREQ(target, "");
    // Text with a tab is refused with 1014 and empty text with 1013, so the caller can tell a bad
    // character from having given nothing.
    EXPECT_EQ(call<Find>("jemt_tm_find_str", 0, 0, "a\tb", &source, &target), 1);
    EXPECT_EQ(last_error(), 1014);
    EXPECT_EQ(call<Find>("jemt_tm_find_str", 0, 0, "", &source, &target), 1);
    EXPECT_EQ(last_error(), 1013);

    using FindEx = int(int, int, const char*, jemt_tm_search_record*);
    jemt_tm_search_record found{};
    const std::string part = euc(u"在庫");
    ASSERT_EQ(call<FindEx>("jemt_tm_find_str_ex", 0, 90, part.c_str(), &found), 0);
    EXPECT_EQ(found.score, 100);
    EXPECT_STREQ(found.memory, "memo2");
    EXPECT_STREQ(found.target, "In stock.");
    // The spans are pairs of numbers closed by a pair of -1, and spanCount includes the closing
    // pair. The two kanji searched for take two bytes each at the start of the sentence, which
    // gives 0 and 4.
    EXPECT_EQ(std::vector<std::int32_t>(found.spans, found.spans + 2 * found.spanCount),
              (std::vector<std::int32_t>{0, 4, -1, -1}));  // the matched bytes
    // The end of this search looks different from the plain one: a score of 0 and a null source in
    // place of empty texts.
    ASSERT_EQ(call<FindEx>("jemt_tm_find_str_ex", 1, 90, nullptr, &found), 0);
    EXPECT_EQ(found.score, 0);
    EXPECT_EQ(found.source, nullptr);

    const std::string text = data + "/pairs.csv";
    std::ofstream(text) << "\x82\xA4,imported\n";
    // The first argument is 0 as it is for the J: and E: text of the other test, so it is not what
    // tells the import that this file is comma-separated.
    EXPECT_EQ(call<int(int, const char*, const char*, void*)>("jemt_tm_file_init", 0, text.c_str(),
                                                              "memo2", nullptr),
              0);
    EXPECT_EQ(call<int(int)>("jemt_tm_file_process_data", -1), -1);
    EXPECT_EQ(call<int()>("jemt_tm_file_close"), 0);

    const std::string out = data + "/dump.txt";
    int dumped = 0;
    EXPECT_EQ(call<int(const char*, const char*, int, int, int*, int)>(
                  "jemt_tm_dump_main", "memo2", out.c_str(), 0, 0, &dumped, 0),
              0);
    // The two pairs added through jemt_tm_add and the imported one. In the dump the imported kana
    // is back in the caller's EUC-JP, although the file held it in Shift-JIS.
    EXPECT_EQ(dumped, 3);
    std::ifstream dump(out);
    const std::string all((std::istreambuf_iterator<char>(dump)), {});
    EXPECT_NE(all.find("J: \xA4\xA6\nE: imported\n-----\n"), std::string::npos) << all;
    EXPECT_EQ(call<int(const char*, const char*, int, int, int*, int)>(
                  "jemt_tm_dump_main", "memo2", out.c_str(), 0, 0, &dumped, 1),
              1);  // no first-format memory of that name
    EXPECT_EQ(last_error(), 930);
}

// Registration in EUC-JP mode: words stored under their stem and label with
// their codes, argument checks before any file is touched, deletion, root
// forms and target-word picking.
TEST_F(EngineLibrary, RegistrationThroughTheExports) {
    const std::string data = home_.Dir("data");
    ASSERT_EQ(Initialize(0), 0);
    using Add = int(const char*, const char*, const char*, const char*, char**);
    const std::string eat = "\xBF\xA9\xA4\xD9\xA4\xEB";                              // 食べる
    const std::string ichidan = "\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 一段活用動詞
    const std::string noun = "\xCC\xBE\xBB\xEC";                                     // 名詞
    const std::string verb = "\xC6\xB0\xBB\xEC";                                     // 動詞
    const std::string child = "\xBB\xD2";                                            // 子
    EXPECT_EQ(call<Add>("jemt_dic_add", eat.c_str(), ichidan.c_str(), "eat", verb.c_str(), nullptr),
              0);
    EXPECT_EQ(last_error(), 0);
    // The same word registered a second time succeeds and adds nothing: the stored words compared
    // below hold eat once.
    EXPECT_EQ(call<Add>("jemt_dic_add", eat.c_str(), ichidan.c_str(), "eat", verb.c_str(), nullptr),
              0);
    // The property list is a null-ended array of writable strings, so the text lives in a
    // std::string and is passed by its data pointer. The blanks inside the brackets are not kept,
    // as the stored word shows.
    std::string plural = "\xCA\xA3\xBF\xF4\xB7\xC1=[ children ]";  // 複数形=[ children ]
    char* properties[] = {plural.data(), nullptr};
    EXPECT_EQ(
        call<Add>("jemt_dic_add", child.c_str(), noun.c_str(), "child", noun.c_str(), properties),
        0);
    struct Refused {
        std::string word;
        std::string pos;
        std::string english;
        int error;
    };
    // Each row breaks one rule and is otherwise complete, so the code it expects belongs to that
    // rule alone.
    const Refused refused[] = {
        {child, "", "child", 400},
        {"\xA2\xA8", noun, "child", 404},                  // ※ alone
        {child + "\xA2\xA8\xA2\xA8", noun, "child", 404},  // two in a row
        {child + "\xA9\xA1", noun, "child", 414},          // a row no word may use
    };
    for (const auto& r : refused) {
        EXPECT_EQ(call<Add>("jemt_dic_add", r.word.c_str(), r.pos.c_str(), r.english.c_str(),
                            noun.c_str(), nullptr),
                  -1)
            << r.error;
        EXPECT_EQ(last_error(), r.error);
    }
    EXPECT_EQ(
        call<Add>("jemt_dic_add", child.c_str(), noun.c_str(), "b\xA4\xA2", noun.c_str(), nullptr),
        -1);
    EXPECT_NE(last_error(), 0);

    // Opens the dictionary file afresh on each call, so it sees what was really written and not
    // what the engine holds in memory. Key and part of speech are joined by a slash to tell apart
    // words written alike.
    auto stored = [&] {
        std::map<std::string, std::string> words;
        const je::UserDictionary dictionary = je::UserDictionary::Open(data + "/user.jud");
        for (const auto& word : dictionary.Words())
            words[word.key + "/" + word.sourcePos] = word.targetWords;
        return words;
    };
    // The verb went in with its full ending and is stored under its stem and a short label; the
    // noun keeps its form and carries the plural after its codes. Exact equality also proves that
    // the refused words left nothing behind. The last literal is split because the c of children
    // would be read as part of the escape.
    EXPECT_EQ(stored(), (std::map<std::string, std::string>{
                            {"\xBF\xA9\xA4\xD9/\xB2\xBC\xA4\xD0", "eat\tvVSIE\x01\x01\x01\x01\n"},
                            {"\xBB\xD2/\xCC\xBE",
                             "child\tnCQ\x01"
                             "children\n"}}));

    using Del = int(const char*, const char*, const char*);
    // Deletion takes the stem and the short label under which the word is stored, not the form and
    // part of speech that were used to register it.
    EXPECT_EQ(call<Del>("jemt_dic_del", "\xBF\xA9\xA4\xD9", "\xB2\xBC\xA4\xD0", "eat"), 0);
    EXPECT_EQ(stored().size(), 1u);

    jemt_text_list roots{};
    ASSERT_EQ(call<int(const char*, jemt_text_list*)>("jemt_dic_genkei", "boxes", &roots), 0);
    EXPECT_EQ(roots.text, nullptr);
    std::vector<std::string> list;
    for (char** item = roots.list; item && *item; ++item) list.emplace_back(*item);
    // The word itself comes first, then the forms with one ending after another removed. The form
    // boxe is no word, so the list holds guesses for the caller to look up.
    EXPECT_EQ(list, (std::vector<std::string>{"boxes", "boxe", "box"}));

    je::RuleProgram program;
    program.words = {"eat", "dine"};
    je::RuleProgramItem item;
    item.statement.source = std::string("\x1F\xA0\x05\x11", 4);
    item.statement.target = std::string(1, '\0');
    item.statement.condition = "\x4C\x05";
    // The two bytes are places in the word list, in the order of preference: 1 names dine and 0
    // names eat. That is why choice 0 below gives dine and choice 1 gives eat. The explicit length
    // keeps the zero byte.
    item.statement.action = je::TargetWordsAction(1, std::string("\x01\x00", 2));
    program.body.push_back(item);
    const std::string record = je::WriteRuleProgram(program);
    char out[600];
    using Pick = int(const char*, char*, int);
    EXPECT_EQ(call<Pick>("jemt_picktw", record.c_str(), out, 0), 0);
    EXPECT_STREQ(out, "dine");
    EXPECT_EQ(call<Pick>("jemt_picktw", record.c_str(), out, 1), 0);
    EXPECT_STREQ(out, "eat");
    // Two words are listed, so the third choice does not exist and the call fails.
    EXPECT_EQ(call<Pick>("jemt_picktw", record.c_str(), out, 2), 1);
}

// The lookup of a word: one header per headword with its target words; a
// registration made by another process shows at the next lookup.
TEST_F(EngineLibrary, LookupThroughTheExports) {
    UserDictionary(home_.Dir("data"));
    ASSERT_EQ(Initialize(0), 0);
    using Show = int(const char*, void**);
    struct Header {
        std::string key, pos, form, name, reading;
        std::vector<std::string> words;
        // The comparison covers every member, so one wrong reading or name anywhere makes the
        // compared lists unequal.
        bool operator==(const Header&) const = default;
    };
    auto show = [&](const std::string& word) {
        std::vector<Header> headers;
        // Begins at an address that is neither null nor valid. An export that forgot to set it
        // could then not pass for one that found nothing.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(call<Show>("jemt_dic_show_ex", word.c_str(), &out), 0);
        // The records end at the first one without a key, and the target words of a record at a
        // null or empty text. The texts are copied out here, so the returned headers no longer
        // depend on the engine's memory.
        for (auto* r = static_cast<const je::ShowRecord*>(out); r && r->field1; ++r) {
            Header header{r->field1, r->field2, r->field6, r->field7, r->field8, {}};
            for (auto* p = r->pairs; p && p->first && *p->first; ++p)
                header.words.emplace_back(p->first);
            headers.push_back(std::move(header));
        }
        return headers;
    };
    const std::string school = "\xB3\xD8\xB9\xBB";                   // 学校
    const std::string noun = "\xCC\xBE";                             // 名
    const std::string nounName = "\xCC\xBE\xBB\xEC";                 // 名詞
    const std::string reading = "\xA4\xAC\xA4\xC3\xA4\xB3\xA4\xA6";  // がっこう
    EXPECT_EQ(show(school),
              (std::vector<Header>{{school, noun, school, nounName, reading, {"school"}}}));

    // A verb: stored as its stem, shown with its dictionary form.
    const std::vector<Header> eats = show("\xBF\xA9\xA4\xD9\xA4\xEB");  // 食べる
    // Stops the test when the verb is not found, because the lines below index the first header.
    ASSERT_EQ(eats.size(), 1u);
    EXPECT_EQ(eats[0].key, "\xBF\xA9\xA4\xD9");  // 食べ
    EXPECT_EQ(eats[0].form, "\xBF\xA9\xA4\xD9\xA4\xEB");
    EXPECT_EQ(eats[0].name, "\xB2\xBC\xB0\xEC\xC3\xCA\xC6\xB0\xBB\xEC");  // 下一段動詞
    EXPECT_EQ(eats[0].reading, "\xA4\xBF\xA4\xD9\xA4\xEB");               // たべる
    ASSERT_FALSE(eats[0].words.empty());
    EXPECT_EQ(eats[0].words[0], "to eat");

    void* out = reinterpret_cast<void*>(1);
    // The first record carries the dictionary labels.
    auto labelsOf = [](const je::StringPair* labels) {
        // The labels follow the same rule for their end as the target words. They too are copied,
        // which allows them to be compared with those of another export much later in the test.
        std::vector<std::pair<std::string, std::string>> list;
        for (auto* p = labels; p && p->first && *p->first; ++p)
            list.emplace_back(p->first, p->second);
        return list;
    };
    ASSERT_EQ(call<Show>("jemt_dic_show_ex", school.c_str(), &out), 0);
    const auto labels = labelsOf(static_cast<const je::ShowRecord*>(out)->labels);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), std::make_pair(std::string("c"), std::string("jecom")));
    EXPECT_NE(
        std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.first == "u"; }),
        labels.end());
    // A bad word gives 1 here and not the -1 of jemt_dic_add, though the error code is the same
    // 404. The pointer is set to null.
    EXPECT_EQ(call<Show>("jemt_dic_show_ex", "\xA2\xA8", &out), 1);  // ※ alone
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(last_error(), 404);

    // Another process registers; this one's next lookup reads it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        using Add = int(const char*, const char*, const char*, const char*, char**);
        const int result = call<Add>("jemt_dic_add", school.c_str(), nounName.c_str(), "academy",
                                     nounName.c_str(), nullptr);
        // Leaves without running destructors or exit handlers, so the child does not tear down the
        // fixture the parent is still using. The exit status is the one way its result reaches the
        // test.
        std::_Exit(result == 0 ? 0 : 1);
    }
    int status = -1;
    // Waiting first makes sure the registration is complete on disk before the parent looks the
    // word up.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<Header> after = show(school);
    ASSERT_FALSE(after.empty());
    const auto& words = after.front().words;
    EXPECT_NE(std::find(words.begin(), words.end(), "academy"), words.end());

    // Deletion candidates: the registrations of the word under each part of
    // speech it could have; none for a word without registrations.
    using Candidates = int(const char*, void**, int);
    const std::string eat = "\xBF\xA9\xA4\xD9\xA4\xEB";                              // 食べる
    const std::string ichidan = "\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC";  // 一段活用動詞
    using Add = int(const char*, const char*, const char*, const char*, char**);
    ASSERT_EQ(
        call<Add>("jemt_dic_add", eat.c_str(), ichidan.c_str(), "eat", "\xC6\xB0\xBB\xEC", nullptr),
        0);
    struct Candidate {
        std::string key, code, form;
        std::vector<std::string> shown;
        bool operator==(const Candidate&) const = default;
    };
    // Walks the records like show above, with triples in place of pairs. The call must return 0
    // even when there is nothing to list, which the last check of the test relies on.
    auto candidates = [&](const std::string& word) {
        std::vector<Candidate> list;
        void* found = reinterpret_cast<void*>(1);
        EXPECT_EQ(call<Candidates>("jemt_dic_del_kouho", word.c_str(), &found, 0), 0);
        for (auto* r = static_cast<const je::CandidateRecord*>(found); r && r->field1; ++r) {
            Candidate c{r->field1, r->field2, r->field3, {}};
            for (auto* t = r->triples; t && t->first && *t->first; ++t)
                c.shown.emplace_back(t->first);
            list.push_back(std::move(c));
        }
        return list;
    };
    EXPECT_EQ(candidates(eat),
              (std::vector<Candidate>{{"\xBF\xA9\xA4\xD9", "\xB2\xBC\xA4\xD0", eat, {"eat"}}}));
    // The lookup of this word shows school as well, but that comes from the common dictionary.
    // What can be deleted is the user's own registration, so academy stands alone.
    EXPECT_EQ(candidates(school), (std::vector<Candidate>{{school, noun, school, {"academy"}}}));
    void* found = nullptr;
    ASSERT_EQ(call<Candidates>("jemt_dic_del_kouho", school.c_str(), &found, 0), 0);
    EXPECT_EQ(labelsOf(static_cast<const je::CandidateRecord*>(found)->labels), labels);
    EXPECT_EQ(candidates("\xB2\xBB"), std::vector<Candidate>{});  // 何: nothing registered
}

// Target-word property choices: nouns offer the pronunciation with its
// default for the word; other parts of speech offer nothing.
TEST_F(EngineLibrary, TargetPropertyChoices) {
    ASSERT_EQ(Initialize(0), 0);
    using Prop = int(const char*, const char*, const char*, char***);
    const std::string noun = "\xCC\xBE\xBB\xEC";       // 名詞
    const std::string verb = "\xC6\xB0\xBB\xEC";       // 動詞
    const std::string vowel = "\xCA\xEC\xB2\xBB";      // 母音
    const std::string consonant = "\xBB\xD2\xB2\xBB";  // 子音
    struct Case {
        const char* word;
        std::string pos;
        int result;
        std::string chosen;  // empty: no list
    };
    // The word decides the default, a vowel sound for apple and a consonant for box. A verb is a
    // valid question with no choices, result 0, whereas an empty word or part of speech is an
    // error.
    const Case cases[] = {
        {"apple", noun, 0, vowel}, {"box", noun, 0, consonant}, {"box", verb, 0, ""},
        {"", noun, -1, ""},        {"box", "", -1, ""},
    };
    for (const auto& c : cases) {
        char** out = reinterpret_cast<char**>(1);
        EXPECT_EQ(call<Prop>("jemt_dic_y_prop", c.word, "", c.pos.c_str(), &out), c.result)
            << c.word;
        if (c.result != 0) {
            EXPECT_EQ(last_error(), 400);
        }
        // Covers both the refused rows and the verb: in either case the pointer must have been set
        // to null.
        if (c.chosen.empty()) {
            EXPECT_EQ(out, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(out, nullptr);
        // The export's type says a list of strings, but what it points to is an array of property
        // records, closed by one without a name.
        const auto* record = reinterpret_cast<const je::PropertyRecord*>(out);
        EXPECT_STREQ(record->name, "\xC8\xAF\xB2\xBB");  // 発音
        EXPECT_EQ(record->trailing, c.chosen) << c.word;
        std::vector<std::string> values;
        for (auto v = record->values; v && *v; ++v) values.emplace_back(*v);
        // Both sounds are offered in the same order whichever is the default; the default is told
        // by the trailing text alone.
        EXPECT_EQ(values, (std::vector<std::string>{vowel, consonant}));
        EXPECT_EQ(record[1].name, nullptr);
    }
}

// Learning a chosen target word: a known one goes to the learning dictionary
// alone; a new one is registered in the user dictionary first.
TEST_F(EngineLibrary, LearningThroughTheExports) {
    const std::string data = home_.Dir("data");
    ASSERT_EQ(Initialize(0), 0);
    using Learn = int(int, const char*, const char*, const char*, const char*, const char*,
                      const char*, char**);
    const std::string school = "\xB3\xD8\xB9\xBB";    // 学校
    const std::string noun = "\xCC\xBE";              // 名
    const std::string nounName = "\xCC\xBE\xBB\xEC";  // 名詞
    // The words the lookup shows, with their source marks.
    auto shownMarks = [&] {
        // Maps each target word to the marks the lookup shows beside it, so that a comparison of
        // the whole map also notices a word too many. A word learned shows (g) and one that counts
        // as the user's own shows (y).
        void* shown = nullptr;
        EXPECT_EQ(call<int(const char*, void**)>("jemt_dic_show_ex", school.c_str(), &shown), 0);
        std::map<std::string, std::string> marks;
        for (auto* r = static_cast<const je::ShowRecord*>(shown); r && r->field1; ++r)
            for (auto* p = r->pairs; p && p->first && *p->first; ++p) marks[p->first] = p->second;
        return marks;
    };
    // The word chosen is already known, so it gets the learning mark and no registration mark.
    EXPECT_EQ(call<Learn>("jemt_yakugo_gakushu", 0, school.c_str(), noun.c_str(), "school", "n",
                          "school", nounName.c_str(), nullptr),
              0);
    EXPECT_EQ(shownMarks(), (std::map<std::string, std::string>{{"school", "(g)"}}));
    EXPECT_EQ(call<Learn>("jemt_yakugo_gakushu", 1, school.c_str(), noun.c_str(), "school", "n",
                          "academy", nounName.c_str(), nullptr),
              0);
    // Learned after the registration, hiding the earlier learned texts; the
    // common dictionary's word shows beside the user's.
    EXPECT_EQ(shownMarks(),
              (std::map<std::string, std::string>{{"academy", "(g)(y)"}, {"school", ""}}));
    const je::UserDictionary dictionary = je::UserDictionary::Open(data + "/user.jud");
    // Looks into the file itself: academy must have been written to the user dictionary and not
    // just remembered as learned.
    const std::size_t at = dictionary.Find(school, noun);
    ASSERT_NE(at, je::UserDictionary::npos);
    EXPECT_TRUE(dictionary.Words()[at].targetWords.starts_with("academy\tn"));
    struct Refused {
        const char* word;
        const char* target;
    };
    // Mode 0 marks the choice by its entry: a word of the user dictionary,
    // or one the entry does not have, is learned as a registration (y); a
    // word of the other dictionaries is not.
    const std::string dog = "\xB8\xA4";                       // 犬
    const std::string userWord = "\xCC\xAA\xB4\xBB\xC7\xAD";  // 蜜柑猫
    using Add = int(const char*, const char*, const char*, const char*, char**);
    // Registered beforehand so that the third choice below finds a word whose source is the user
    // dictionary.
    ASSERT_EQ(call<Add>("jemt_dic_add", userWord.c_str(), nounName.c_str(), "orangecat",
                        nounName.c_str(), nullptr),
              0);
    // The word is held by reference, which works because both strings it can refer to live until
    // the end of the test.
    struct Choice {
        const std::string& word;
        const char* target;
        bool registration;
    };
    for (const Choice& c : {Choice{dog, "dog", false}, Choice{dog, "hound", true},
                            Choice{userWord, "orangecat", true}}) {
        void* shown = nullptr;
        EXPECT_EQ(call<Learn>("jemt_yakugo_gakushu", 0, c.word.c_str(), noun.c_str(), "was", "n",
                              c.target, nounName.c_str(), nullptr),
                  0);
        ASSERT_EQ(call<int(const char*, void**)>("jemt_dic_show_ex", c.word.c_str(), &shown), 0);
        std::string marks;
        for (auto* r = static_cast<const je::ShowRecord*>(shown); r && r->field1; ++r)
            for (auto* p = r->pairs; p && p->first && *p->first; ++p)
                if (std::string(p->first) == c.target) marks = p->second;
        // Looks for the registration mark alone. For dog, hound is learned right after the word
        // itself, so the two choices for one entry must be told apart by their target word.
        EXPECT_EQ(marks.find("(y)") != std::string::npos, c.registration) << c.target << marks;
    }
    // An empty word, an empty target and a target with kana in it are the three refusals, and they
    // share one error code.
    for (const Refused& r : {Refused{"", "school"}, Refused{school.c_str(), ""},
                             Refused{school.c_str(), "b\xA4\xA2"}}) {
        EXPECT_EQ(call<Learn>("jemt_yakugo_gakushu", 0, r.word, noun.c_str(), "school", "n",
                              r.target, nounName.c_str(), nullptr),
                  -1);
        EXPECT_EQ(last_error(), 400);
    }
}

// The caller's sentences, cut and translated one result at a time.
class SentenceLoop : public EngineLibrary {
  protected:
    // Turns a text into the bytes the caller would send: Shift-JIS in mode 1, EUC-JP in mode 0.
    // The mode has to be the one given to Initialize.
    std::string InCode(std::int16_t codeMode, const std::u16string& text) {
        return WideToMultiByte(codeMode == 1 ? 932 : 51932, text, InvalidText::Strict);
    }
    // Hands over the text. The results are fetched afterwards with Exc, one sentence to a call.
    int Trans(const std::string& text) {
        return call<int(const char*)>("jemt_trans", text.c_str());
    }
    // Fetches the next sentence in the given mode into the caller's records; out receives the
    // number of results filled in, 0 at the end of the text.
    int Exc(int mode, trans_result_record* records, int count, int* out) {
        return call<int(int, trans_result_record*, int, int*)>("jemt_exc_trans_v2", mode, records,
                                                               count, out);
    }
};

// Follows one text through the whole loop and checks that the three views of a sentence agree: its
// texts, its source words and its target words.
TEST_F(SentenceLoop, TranslatesEachSentenceWithProgressInBothCodeModes) {
    for (std::int16_t codeMode : {0, 1}) {
        SCOPED_TRACE(codeMode);
        ASSERT_EQ(Initialize(codeMode), 0);
        // The line end follows the code mode, so both kinds are tried as borders between
        // sentences.
        const std::string newline = codeMode == 1 ? "\r\n" : "\n";
        // Each sentence with a source word and the English word it must
        // give.
        const struct {
            std::u16string source;
            std::u16string word;
            const char* english;
        } expected[] = {
            {u"ファイルを開く", u"ファイル", "file"},
            {u"新しいウィンドウを開く", u"ウィンドウ", "window"},
            {u"設定を保存しました。", u"保存", "save"},
        };
        std::string text;
        for (const auto& sentence : expected)
            text += (text.empty() ? "" : newline) + InCode(codeMode, sentence.source);
        ASSERT_EQ(Trans(text), 0);
        // Starts below zero so that a first progress of 0 would pass. After that the value must
        // rise with every sentence and stay under 100, which is kept for the end.
        int lastProgress = -1;
        for (const auto& sentence : expected) {
            trans_result_record record{};
            int count = -1;
            ASSERT_EQ(Exc(0, &record, 1, &count), 0);
            EXPECT_EQ(count, 1);
            EXPECT_GT(record.status, lastProgress);
            EXPECT_LT(record.status, 100);
            lastProgress = record.status;
            const std::string source = record.sourceText;
            const std::string english = record.targetText;
            EXPECT_EQ(source, InCode(codeMode, sentence.source));
            // The sentence's first letter is capitalised, its words are not.
            std::string lower = english;
            if (!lower.empty())
                lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
            EXPECT_NE(lower.find(sentence.english), std::string::npos) << english;
            EXPECT_NE(record.tags, nullptr);
            EXPECT_EQ(record.memoryHit, 0);
            EXPECT_GE(call<int(int)>("jemt_get_xi", 1), 2);
            // The source words make up the sentence, numbered in order from
            // 1: negative when no English word translates them.
            ASSERT_NE(record.sourceWords, nullptr);
            std::string joined;
            int words = 0;
            for (const SourceWordRecord* w = record.sourceWords; w->text; ++w, ++words) {
                // The size of the number is the word's place counted from 1. Its sign carries the
                // other message, so the place is compared without it.
                EXPECT_EQ(std::abs(w->linkId), words + 1);
                ASSERT_NE(w->posName, nullptr);
                ASSERT_NE(w->learningText, nullptr);
                joined += w->text;
            }
            EXPECT_EQ(joined, source);
            // Every English word stands in the translation in order, without
            // the blanks around it, tied to the source word it translates.
            ASSERT_NE(record.targetWords, nullptr);
            // The search for each word begins where the one before ended, so the words must appear
            // in the order of their records and not merely somewhere in the sentence.
            std::size_t at = 0;
            bool aligned = false;
            for (const TargetWordRecord* t = record.targetWords; t->text; ++t) {
                const std::string word = t->text;
                const std::size_t found = english.find(word, at);
                EXPECT_NE(found, std::string::npos) << word << " in " << english;
                if (found != std::string::npos) at = found + word.size();
                ASSERT_FALSE(word.empty());
                EXPECT_NE(word.front(), ' ');
                EXPECT_NE(word.back(), ' ');
                // Guards the lookup two lines down, which uses the number as an index into the
                // source words.
                ASSERT_LE(t->linkId, words);
                if (t->linkId <= 0) continue;
                // Links count from 1 and the array from 0, hence the difference of one. The
                // equality checked next also shows that the source word is marked as translated,
                // since its number would otherwise be negative.
                const SourceWordRecord& from = record.sourceWords[t->linkId - 1];
                EXPECT_EQ(from.linkId, t->linkId);
                std::string lowerWord = word;
                lowerWord[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
                if (std::string(from.text) == InCode(codeMode, sentence.word) &&
                    lowerWord.find(sentence.english) != std::string::npos)
                    aligned = true;
            }
            // At least one record has to join the expected Japanese word to the expected English
            // one. Finding both somewhere in the two texts would not show that they belong
            // together.
            EXPECT_TRUE(aligned) << english;
        }
        // The end of the text, reported again on the next call.
        for (int again = 0; again < 2; ++again) {
            // A fresh record and a count of -1 on each round, so that the values of the end must
            // be written anew and cannot be left over.
            trans_result_record record{};
            int count = -1;
            EXPECT_EQ(Exc(0, &record, 1, &count), 0);
            EXPECT_EQ(record.status, 100);
            EXPECT_STREQ(record.sourceText, "");
            EXPECT_STREQ(record.targetText, "");
            EXPECT_EQ(count, 0);
        }
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
    }
}

// The candidates a caller reads as texts: four to an entry, ended by a null.
std::vector<std::string> CandidateWords(char** list) {
    std::vector<std::string> words;
    // Steps over four pointers at a time and stops when the first of an entry is null. A null list
    // is accepted and gives no words. The other three texts must be present even when they have
    // nothing to say.
    for (char** entry = list; entry && entry[0]; entry += 4) {
        for (int k = 1; k < 4; ++k) EXPECT_NE(entry[k], nullptr);
        words.emplace_back(entry[0]);
    }
    return words;
}

TEST_F(SentenceLoop, TheTargetWordsCarryTheirDictionaryWordsAndCandidates) {
    for (std::int16_t codeMode : {0, 1}) {
        SCOPED_TRACE(codeMode);
        ASSERT_EQ(Initialize(codeMode), 0);
        ASSERT_EQ(Trans(InCode(codeMode, u"ファイルを開く")), 0);
        trans_result_record record{};
        int count = 0;
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        // Hands back the raw pointer so that callers can compare addresses as well as texts. The
        // lambda has a result, which is why it uses EXPECT: an ASSERT returns without a value and
        // would not compile here.
        const auto twcand = [&](int result, int word) {
            char** out = reinterpret_cast<char**>(1);
            EXPECT_EQ(call<int(int, int, char***)>("jemt_get_twcand_v2", result, word, &out), 0);
            return out;
        };
        const auto otherTwcand = [&](int result, int word) {
            char** out = reinterpret_cast<char**>(1);
            EXPECT_EQ(call<int(int, int, char***)>("jemt_get_other_twcand_v2", result, word, &out),
                      0);
            return out;
        };
        // The verb: its first candidate is the word the translation chose,
        // the others are the dictionary's other target words.
        const TargetWordRecord* open = record.targetWords;
        while (open->text && std::string(open->text) != "Open") ++open;
        // The search stops either at the verb or at the closing record without text, and this
        // tells the two apart.
        ASSERT_NE(open->text, nullptr);
        ASSERT_GT(open->linkId, 0);
        // The sentence shows the verb as Open, but the record keeps the dictionary's own wording
        // and part of speech. Learning takes its texts from the same record.
        EXPECT_STREQ(open->other1, "to open");
        EXPECT_STREQ(open->other2, "v");
        EXPECT_STREQ(open->learningText1, "to open");
        EXPECT_STREQ(open->learningText2, "v");
        EXPECT_EQ(open->flags[0], 1);
        EXPECT_EQ(open->flags[1], 1);
        const SourceWordRecord& verb = record.sourceWords[open->linkId - 1];
        EXPECT_EQ(verb.linkId, open->linkId);
        // The word as learning keys it.
        EXPECT_EQ(std::string(verb.learningText), InCode(codeMode, u"開く"));
        EXPECT_EQ(std::string(verb.posName), InCode(codeMode, u"五か"));
        const std::vector<std::string> candidates = CandidateWords(twcand(0, open->linkId));
        EXPECT_GE(candidates.size(), 2u);
        // The word in use is not repeated among the candidates; the caller already has it from
        // other1.
        EXPECT_EQ(std::count(candidates.begin(), candidates.end(), "to open"), 0);
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), "to unfold"), candidates.end());
        // A result number past the results means the first.
        EXPECT_EQ(twcand(9, open->linkId), twcand(0, open->linkId));
        EXPECT_EQ(twcand(0, 99), nullptr);
        // An English word of its own: no candidates, no source word.
        for (const TargetWordRecord* t = record.targetWords; t->text; ++t) {
            if (std::string(t->text) != "the") continue;
            // The article comes from the grammar, so its link is negative, it is flagged as having
            // no candidates, and asking for them gives null.
            EXPECT_LT(t->linkId, 0);
            EXPECT_EQ(t->flags[0], 0);
            EXPECT_EQ(twcand(0, t->linkId), nullptr);
        }
        // The dictionaries hold no word beside those the verb's candidates show.
        EXPECT_TRUE(CandidateWords(otherTwcand(0, open->linkId)).empty());
        EXPECT_EQ(otherTwcand(0, 99), nullptr);
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
    }
}

// Phrase groups need the dependency tree, which the forced translation does
// not make: a long sentence in mode 3 comes back whole, with no group marked.
TEST_F(SentenceLoop, PhraseModeMarksNoGroupWithoutATree) {
    ASSERT_EQ(Initialize(0), 0);
    const std::u16string sentence =
        u"新しいファイルを開いて設定を保存してから古いウィンドウと新しいウィンドウを閉じる";
    ASSERT_EQ(Trans(InCode(0, sentence)), 0);
    trans_result_record record{};
    int count = 0;
    // One call must take in the full sentence. The number of words checked at the end would be too
    // low if the engine had cut it into phrases.
    ASSERT_EQ(Exc(3, &record, 1, &count), 0);
    EXPECT_EQ(count, 1);
    int words = 0;
    for (const TargetWordRecord* t = record.targetWords; t->text; ++t, ++words) {
        EXPECT_EQ(t->groupsOpened, 0);
        EXPECT_EQ(t->groupsClosed, 0);
    }
    EXPECT_GE(words, 14) << record.targetText;
}

TEST_F(SentenceLoop, TheSentenceEndStaysLastWhenTheObjectFollowsTheVerb) {
    ASSERT_EQ(Initialize(0), 0);
    // Two kinds of sentence end: the Japanese full stop, which becomes a period, and a plain
    // question mark, which is kept.
    ASSERT_EQ(
        Trans(InCode(0, u"ファイルを開きました。") + "\n" + InCode(0, u"変更を保存しますか?")), 0);
    for (const char* end : {".", "?"}) {
        trans_result_record record{};
        int count = -1;
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        const std::string english = record.targetText;
        ASSERT_FALSE(english.empty());
        EXPECT_EQ(english.substr(english.size() - 1), end) << english;
        // The first place the mark is found must be the last character, which shows both that it
        // stands at the end and that it occurs once.
        EXPECT_EQ(english.find(end), english.size() - 1) << english;
    }
    EXPECT_EQ(call<int()>("jemt_terminate"), 0);
}

// The goldens of the structured road: each sentence's English, and every
// English word of it tied to a source word or added by the grammar.
TEST_F(SentenceLoop, TheStructuredRoadGoldens) {
    ASSERT_EQ(Initialize(0), 0);
    // The cases are read from the source tree and not from the build folder, so a new case needs
    // no other change than a line in that file.
    std::ifstream in(std::string(ZT_SOURCE_DIR) + "/je-engine/api/goldens/structured-road.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // A line holds the Japanese, a tab and the exact English expected. A line without a tab
        // stops the test instead of being passed over.
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string japanese = InCode(0, Utf8ToUtf16(line.substr(0, tab)));
        ASSERT_EQ(Trans(japanese), 0);
        trans_result_record record{};
        int count = -1;
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        EXPECT_EQ(std::string(record.targetText), line.substr(tab + 1)) << line;
        int tied = 0;
        for (const TargetWordRecord* t = record.targetWords; t->text; ++t) tied += t->linkId > 0;
        EXPECT_GE(tied, 2) << line;
        ++cases;
    }
    // Makes sure there was something to test: a file without usable lines would otherwise pass
    // without a single comparison.
    EXPECT_GE(cases, 10);
}

// A heading's capitals follow the custom's "ENGM_TITLE_CAP", changed between
// sentences.
TEST_F(SentenceLoop, HeadingCapitalsFollowTheCustom) {
    ASSERT_EQ(Initialize(0), 0);
    const struct {
        const char* value;
        const char* english;
    } cases[] = {{"top", "Print range"}, {"all", "PRINT RANGE"}, {"head", "Print Range"}};
    for (const auto& c : cases) {
        const std::string setting = std::string("ENGM_TITLE_CAP\x12") + c.value;
        const char* settings[] = {setting.c_str(), nullptr};
        // The setting is changed on the running engine and takes effect with the next text,
        // without a restart.
        ASSERT_EQ(call<int(const char**)>("jemt_set_new_env", settings), 0);
        ASSERT_EQ(Trans(InCode(0, u"印刷範囲")), 0);
        trans_result_record record{};
        int count = -1;
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        EXPECT_EQ(std::string(record.targetText), c.english) << c.value;
    }
    EXPECT_EQ(call<int()>("jemt_terminate"), 0);
}

// Without the transfer rules or the English grammar (missing or damaged) the
// engine still starts, and its sentences take the composed translation.
TEST_F(SentenceLoop, StartsAndTranslatesWithoutTheStructuredRoadsFiles) {
    const std::filesystem::path data = home_.Dir("data");
    const struct {
        const char* file;
        const char* content;  // null: removed
    } cases[] = {{"egrule.dic", nullptr}, {"jetrrule.dic", "not rules"}, {"jersv.dic", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = data / c.file;
        const std::filesystem::path kept = data / "kept";
        // Makes sure the row takes away something that was there. A misspelt name would otherwise
        // test nothing about the file it means.
        ASSERT_TRUE(std::filesystem::exists(path));
        std::filesystem::rename(path, kept);
        if (c.content) std::ofstream(path) << c.content;
        // These files are optional, in contrast to those that make a start fail with a code: the
        // start returns 0 although one is gone or broken.
        ASSERT_EQ(Initialize(0), 0);
        ASSERT_EQ(Trans(InCode(0, u"ユーザーがファイルを開く。")), 0);
        trans_result_record record{};
        int count = -1;
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        // Looks for one word and not a full sentence, since the composed translation may be worded
        // differently from the structured one.
        EXPECT_NE(std::string(record.targetText).find("file"), std::string::npos)
            << record.targetText;
        // The engine is stopped before the file is put back, so that the next row begins with a
        // new start that meets its own damage.
        EXPECT_EQ(call<int()>("jemt_terminate"), 0);
        std::filesystem::remove(path);
        std::filesystem::rename(kept, path);
    }
}

TEST_F(SentenceLoop, ModesCountsAndTheEmptyText) {
    ASSERT_EQ(Initialize(0), 0);
    // Neither a count of 0 nor the mode 7 is refused; these rows too expect one result with a
    // text.
    const struct {
        int mode;
        int count;
    } cases[] = {{0, 9}, {0, 0}, {7, 1}, {0, 4}, {1, 5}};
    for (const auto& c : cases) {
        // Folds the two numbers into one for the message: mode 7 with count 1 shows as 701.
        SCOPED_TRACE(c.mode * 100 + c.count);
        // The text is handed over again in each row, because fetching the result has used up its
        // one sentence.
        ASSERT_EQ(Trans(InCode(0, u"ファイルを保存")), 0);
        trans_result_record records[8]{};
        int count = -1;
        ASSERT_EQ(Exc(c.mode, records, c.count, &count), 0);
        // One path is translated: a single result however many are asked.
        EXPECT_EQ(count, 1);
        EXPECT_STRNE(records[0].targetText, "");
    }
    // Nothing visible: the end at once, without a progress to compute.
    ASSERT_EQ(Trans(""), 0);
    trans_result_record record{};
    int count = -1;
    EXPECT_EQ(Exc(0, &record, 1, &count), 0);
    EXPECT_EQ(record.status, 100);
    EXPECT_EQ(count, 0);
}

TEST_F(SentenceLoop, WordByWordShowsTargetWordsButNotOfListedWords) {
    ASSERT_EQ(Initialize(0), 0);
    // Each sentence with words and the target word shown beside them (null:
    // none; こと, a dependent noun, is on the deletion list).
    const struct {
        std::u16string sentence;
        std::vector<std::pair<std::u16string, const char*>> words;
    } cases[] = {
        {u"ファイルを開くこと", {{u"ファイル", "file"}, {u"を", nullptr}, {u"こと", nullptr}}},
        {u"新しいウィンドウ", {{u"ウィンドウ", "window"}}},
        {u"設定を保存する", {{u"保存", "save"}, {u"を", nullptr}}},
    };
    // The two modes share their content and differ in how they write it, so the same sentences
    // serve for both.
    for (const int mode : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(mode);
            SCOPED_TRACE(Utf16ToUtf8(c.sentence));
            ASSERT_EQ(Trans(InCode(0, c.sentence)), 0);
            trans_result_record record{};
            int count = 0;
            ASSERT_EQ(Exc(mode, &record, 1, &count), 0);
            const std::string text = record.targetText;
            // The target words shown stand against their source words.
            std::map<std::string, std::string> shown;
            for (const TargetWordRecord* t = record.targetWords; t && t->text; ++t) {
                if (t->linkId <= 0) continue;
                const SourceWordRecord& from = record.sourceWords[t->linkId - 1];
                ASSERT_EQ(from.linkId, t->linkId);
                // Keyed by the source text, so a word that was given no target word has no entry
                // here and can be checked by its absence.
                shown[from.text] = t->text;
            }
            for (const auto& [word, target] : c.words) {
                const std::string source = InCode(0, word);
                EXPECT_NE(text.find(source), std::string::npos) << text;
                if (target == nullptr) {
                    EXPECT_EQ(shown.count(source), 0u) << Utf16ToUtf8(word);
                    // Not even an empty pair of marks may follow the word: the opening mark is
                    // looked for directly behind it.
                    EXPECT_EQ(text.find(source + (mode == 1 ? "[" : "\x02")), std::string::npos)
                        << text;
                    continue;
                }
                EXPECT_NE(shown[source].find(target), std::string::npos) << shown[source];
                // Mode 1 writes the target word in square brackets, as in ファイル[file]. Mode 2
                // frames the pair with the bytes 1, 2 and 3: before the source word, between the
                // two, and after the target word.
                const std::string written = mode == 1
                                                ? source + "[" + shown[source] + "]"
                                                : "\x01" + source + "\x02" + shown[source] + "\x03";
                EXPECT_NE(text.find(written), std::string::npos) << text;
            }
        }
    }
    // Word by word, the source words carry their readings.
    ASSERT_EQ(Trans(InCode(0, u"ファイルを開く")), 0);
    {
        trans_result_record record{};
        int count = 0;
        ASSERT_EQ(Exc(1, &record, 1, &count), 0);
        // Collects the reading by source text. Katakana reads as itself, and the particle has no
        // reading because no target word is shown for it.
        std::map<std::string, std::string> readings;
        for (const SourceWordRecord* w = record.sourceWords; w->text; ++w)
            readings[w->text] = w->other;
        EXPECT_EQ(readings[InCode(0, u"ファイル")], InCode(0, u"ファイル"));
        // Either entry's: the dictionary has both.
        const std::string open = readings[InCode(0, u"開く")];
        EXPECT_TRUE(open == InCode(0, u"あく") || open == InCode(0, u"ひらく")) << open;
        EXPECT_EQ(readings[InCode(0, u"を")], "");  // no target word shown
        // Translated normally, none.
        ASSERT_EQ(Trans(InCode(0, u"ファイルを開く")), 0);
        ASSERT_EQ(Exc(0, &record, 1, &count), 0);
        for (const SourceWordRecord* w = record.sourceWords; w->text; ++w)
            EXPECT_STREQ(w->other, "");
    }
    // Mode 2 on a word alone: the marked format and nothing else.
    ASSERT_EQ(Trans(InCode(0, u"ファイル")), 0);
    trans_result_record record{};
    int count = 0;
    ASSERT_EQ(Exc(2, &record, 1, &count), 0);
    EXPECT_EQ(std::string(record.targetText), InCode(0, u"\x01ファイル\x02") + "file\x03");
}

// The deletion list is asked for when a sentence is shown word by word and not at start-up.
// Without it the start and the normal translation therefore succeed.
TEST_F(SentenceLoop, WithoutTheDeletionListOnlyWordByWordFails) {
    std::filesystem::remove(home_.Dir("data") + "/ykdel_j.dic");
    ASSERT_EQ(Initialize(0), 0);
    ASSERT_EQ(Trans(InCode(0, u"ファイル")), 0);
    trans_result_record record{};
    int count = 0;
    EXPECT_EQ(Exc(1, &record, 1, &count), 1);
    EXPECT_EQ(last_error(), 315);
    // The same text is not handed over again: the failed call has not used up the sentence, and
    // the normal mode still gets it.
    EXPECT_EQ(Exc(0, &record, 1, &count), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(SentenceLoop, SourceSentencesOneAtATime) {
    ASSERT_EQ(Initialize(1), 0);
    ASSERT_EQ(Trans(InCode(1, u"ファイルを開く。ウィンドウを閉じる。")), 0);
    const auto next = [&] {
        // Each call moves on by one sentence, so the calls below must stay in this order. The
        // record has no translation, and its target text is null and not empty.
        trans_result_record record{};
        EXPECT_EQ(call<int(trans_result_record*)>("jemt_get_src_sent", &record), 0);
        EXPECT_EQ(record.targetText, nullptr);
        return std::make_pair(record.status, std::string(record.sourceText));
    };
    const auto first = next();
    EXPECT_EQ(first.second, InCode(1, u"ファイルを開く。"));
    EXPECT_LT(first.first, 100);
    EXPECT_EQ(next().second, InCode(1, u"ウィンドウを閉じる。"));
    // Past the last sentence the progress is 100 and the source text is empty, which is the same
    // sign of the end that translating gives.
    EXPECT_EQ(next(), std::make_pair(100, std::string()));
}

TEST_F(SentenceLoop, TranslationBeforeStartUpFails) {
    EXPECT_EQ(Trans("x"), 1);
    EXPECT_EQ(last_error(), 103);
    trans_result_record record{};
    int count = -1;
    EXPECT_EQ(Exc(0, &record, 1, &count), 1);
    // The count is set to 0 even though the call fails, so a caller that loops over the results
    // finds none.
    EXPECT_EQ(count, 0);
}

TEST_F(SentenceLoop, AStoredSentenceComesWholeFromMemoryAndOthersGetAnExample) {
    const std::string data = home_.Dir("data");
    je::JecustomContent settings;
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                         {"DICT_TECH", "mirodel", 2, 0, false, {}},
                         {"DICT_TM", "memo2", 2, 0, false, {}}};
    std::ofstream(data + "/jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
    ASSERT_EQ(je::tm2_create_file(data + "/tm2_usr/memo2.tmd"), 0);
    ASSERT_EQ(Initialize(0), 0);
    const std::string stored = InCode(0, u"ファイルを開く。");
    // The pair is stored after the start, through the running engine, and the translation that
    // follows must find it without a restart.
    ASSERT_EQ(call<int(const char*, const char*)>("jemt_tm_add", stored.c_str(), "Open the file."),
              0);

    ASSERT_EQ(Trans(stored), 0);
    trans_result_record record{};
    int count = 0;
    ASSERT_EQ(Exc(0, &record, 1, &count), 0);
    EXPECT_EQ(record.memoryHit, 1);
    EXPECT_STREQ(record.targetText, "Open the file.");
    // The stored pieces are the word records: their English makes up the
    // translation, each tied to a source word of the list or to none.
    int sourceWords = 0;
    while (record.sourceWords[sourceWords].text) ++sourceWords;
    std::string pieces;
    for (const TargetWordRecord* t = record.targetWords; t->text; ++t) {
        // The pieces are joined with a single blank, none before the first, which must give the
        // stored English back letter for letter.
        pieces += (pieces.empty() ? "" : " ") + std::string(t->text);
        EXPECT_GE(t->linkId, -1);
        EXPECT_LT(t->linkId, sourceWords);
    }
    EXPECT_EQ(pieces, "Open the file.");
    // Word by word the sentence shows its own words.
    ASSERT_EQ(Trans(stored), 0);
    // The sentence is still in the memory, but word-by-word mode does not use it: the hit is 0 and
    // the words come from the dictionaries.
    ASSERT_EQ(Exc(1, &record, 1, &count), 0);
    EXPECT_EQ(record.memoryHit, 0);
    EXPECT_NE(std::string(record.targetText).find("[file]"), std::string::npos);

    // Another sentence: translated, with the stored one as its example.
    ASSERT_EQ(Trans(InCode(0, u"ファイルを閉じる。")), 0);
    const int options[2] = {50, 0};
    // Clears what the memory hit left in the record, so that the values checked below come from
    // this call.
    record = {};
    ASSERT_EQ(call<int(int, const int*, trans_result_record*)>("jemt_exc_trans_and_chktm", 0,
                                                               options, &record),
              0);
    EXPECT_EQ(record.memoryHit, 0);
    EXPECT_STRNE(record.targetText, "");
    // The sentence asked for differs from the stored one in its verb, so it is no hit. The stored
    // pair is given beside the translation, with a degree of likeness above 0.
    EXPECT_GT(record.similarity, 0);
    EXPECT_STREQ(record.similarSource, stored.c_str());
    EXPECT_STREQ(record.similarTarget, "Open the file.");
}

TEST_F(SentenceLoop, ProgressStaysBelowTheEndAndHalfWidthKanaComeFullWidth) {
    ASSERT_EQ(Initialize(1), 0);
    // Spaces count for the cut sentence but not for the text: 99, not more.
    ASSERT_EQ(Trans(InCode(1, u"ファイル　　　　　　　　　　　　を開く")), 0);
    trans_result_record record{};
    int count = 0;
    ASSERT_EQ(Exc(0, &record, 1, &count), 0);
    // The work on this single sentence is done, yet 100 is not reported, because that value means
    // that nothing is left to fetch.
    EXPECT_EQ(record.status, 99);

    // Half-width katakana and CR LF from a Shift-JIS caller.
    ASSERT_EQ(Trans(InCode(1, u"ﾌｧｲﾙ\r\nｳｨﾝﾄﾞｳ")), 0);
    ASSERT_EQ(Exc(0, &record, 1, &count), 0);
    // The source comes back in full-width letters and no longer as it was sent. In the second
    // sentence the separate voicing mark is also joined with its letter.
    EXPECT_EQ(std::string(record.sourceText), InCode(1, u"ファイル"));
    EXPECT_NE(std::string(record.targetText).find("File"), std::string::npos);
    ASSERT_EQ(Exc(0, &record, 1, &count), 0);
    EXPECT_EQ(std::string(record.sourceText), InCode(1, u"ウィンドウ"));
}

TEST_F(SentenceLoop, ATaughtTargetWordStandsInForTheDictionarys) {
    ASSERT_EQ(Initialize(0), 0);
    const std::string file = InCode(0, u"ファイル");
    const std::string noun = InCode(0, u"名");
    // Mode 0 of the learning export, with file as the word replaced and document as the one
    // chosen. Both kinds of translation below must use it at once, on the same running engine.
    ASSERT_EQ(call<int(int, const char*, const char*, const char*, const char*, const char*,
                       const char*, char**)>("jemt_yakugo_gakushu", 0, file.c_str(), noun.c_str(),
                                             "file", "n", "document", "n", nullptr),
              0);
    ASSERT_EQ(Trans(InCode(0, u"ファイルを開く")), 0);
    trans_result_record record{};
    int count = 0;
    ASSERT_EQ(Exc(1, &record, 1, &count), 0);
    EXPECT_NE(std::string(record.targetText).find(file + "[document]"), std::string::npos);
    ASSERT_EQ(Trans(InCode(0, u"ファイルを開く")), 0);
    ASSERT_EQ(Exc(0, &record, 1, &count), 0);
    EXPECT_NE(std::string(record.targetText).find("document"), std::string::npos)
        << record.targetText;
}

TEST_F(SentenceLoop, AChosenCandidateIsTheFirstNextTimeAndTheOthersFollow) {
    ASSERT_EQ(Initialize(0), 0);
    const std::string open = InCode(0, u"開く");
    const std::string verb = InCode(0, u"五か");
    // Translates the sentence and collects the words for its verb, the one in use put in front of
    // the candidates. Place 0 is therefore the word the engine now prefers.
    const auto translate = [&](std::vector<std::string>& candidates) {
        EXPECT_EQ(Trans(InCode(0, u"ファイルを開く")), 0);
        trans_result_record record{};
        int count = 0;
        EXPECT_EQ(Exc(0, &record, 1, &count), 0);
        std::string english = record.targetText;
        for (const TargetWordRecord* t = record.targetWords; t->text; ++t) {
            if (t->linkId <= 0 ||
                std::string(record.sourceWords[t->linkId - 1].text) != InCode(0, u"開く"))
                continue;
            char** out = nullptr;
            EXPECT_EQ(call<int(int, int, char***)>("jemt_get_twcand_v2", 0, t->linkId, &out), 0);
            candidates = CandidateWords(out);
            candidates.insert(candidates.begin(), t->other1);
        }
        return english;
    };
    std::vector<std::string> before, after;
    translate(before);
    // Three words are needed because the third is the one chosen below.
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(before[0], "to open");
    // The user takes the third word in place of the first.
    ASSERT_EQ(call<int(int, const char*, const char*, const char*, const char*, const char*,
                       const char*, char**)>("jemt_yakugo_gakushu", 0, open.c_str(), verb.c_str(),
                                             "to open", "v", before[2].c_str(), "v", nullptr),
              0);
    translate(after);
    // Equal lengths come first, since the ranges compared at the end begin at the fourth word of
    // both lists.
    ASSERT_EQ(after.size(), before.size());
    // The chosen word moves to the front and the others keep their order behind it: the words a,
    // b, c, d become c, a, b, d.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(std::vector(after.begin() + 3, after.end()),
              std::vector(before.begin() + 3, before.end()));
}
