// The maintenance library loaded by name, as the interface layer loads it;
// the test program's own copy of the pattern code stands for the engine.
#include "je-engine/libs/pattern-utility/jemtptn.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/patterns/pattern_dic_guard.h"
#include "platform/win32/codepage.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

using je::testing::EngineHome;
using je::testing::read_all;
using je::testing::set_registry_text;

// Test words are written in UTF-8 and turned into EUC-JP, which the library takes in code mode 0.
std::string Euc(std::string_view utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

// Loaded fills this by position, so the order of the pointers here has to match the order of the
// names bound there.
struct Library {
    int (*id)();
    int (*lastError)();
    int (*begin)(const jemt_param_block*, const char*);
    int (*close)();
    int (*add)(void*, void*);
    int (*del)(void*, void*);
    int (*search)(void*, void*, void*);
    int (*dump)(void*, void*);
};

const Library& Loaded() {
    static const Library library = [] {
        // RTLD_LOCAL keeps the library's symbols out of the lookup for other modules. The handle
        // is not closed, so the library and its state last for the whole test process.
        void* handle = dlopen(ZT_PATTERN_UTILITY_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // A failed load leaves a table of null pointers, which SetUp notices.
        if (handle == nullptr) return Library{};
        auto bind = [&](const char* name) { return dlsym(handle, name); };
        return Library{
            reinterpret_cast<int (*)()>(bind("jemtptn_get_dll_id")),
            reinterpret_cast<int (*)()>(bind("jemtptn_get_last_error")),
            reinterpret_cast<int (*)(const jemt_param_block*, const char*)>(bind("jemtptn_begin")),
            reinterpret_cast<int (*)()>(bind("jemtptn_close")),
            reinterpret_cast<int (*)(void*, void*)>(bind("jemtptn_add")),
            reinterpret_cast<int (*)(void*, void*)>(bind("jemtptn_del")),
            reinterpret_cast<int (*)(void*, void*, void*)>(bind("jemtptn_search")),
            reinterpret_cast<int (*)(void*, void*)>(bind("jemtptn_dump"))};
    }();
    return library;
}

class PatternUtility : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last pointer stands for the whole table; when it is null the test body does not run.
        ASSERT_NE(Loaded().dump, nullptr) << dlerror();
        // This is the key the library builds from the default Software\Test by appending \JE.
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", folder_));
    }
    void TearDown() override {
        // The library stays loaded between tests, so a dictionary left open would make the next
        // begin with another name fail with 700.
        lib().close();
        je::ptn_dic_close();
        je::engine_state().customTable.clear();
    }
    const Library& lib() const { return Loaded(); }
    int Begin(const char* name, std::int16_t codeMode = 0, const char* key = "Software\\Test") {
        const jemt_param_block block{0, key, nullptr, codeMode, 0, 0};
        return lib().begin(&block, name);
    }
    // The entry only borrows the texts of head, mp and tp, which outlive the call. Its number
    // field is 0 because the dictionary assigns the number.
    int Add(const std::string& head, const std::string& tp, int* number) {
        const std::string mp = "2\x01" + head;
        jemtptn_entry entry{head.c_str(), 0,  4,     "pp",  mp.c_str(), tp.c_str(),
                            "",           "", "src", "tar", ""};
        return lib().add(&entry, number);
    }
    std::filesystem::path File(const char* name) const {
        return std::filesystem::path(folder_) / (std::string(name) + ".jpd");
    }

    // The order of these members matters: the later ones take their folders from home_, and
    // jepath_ needs folder_ to be set already.
    EngineHome home_;
    je::testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::string folder_ = home_.Dir("je");
    je::testing::ScopedEnv jepath_{"JEPATH", folder_.c_str()};
};

TEST_F(PatternUtility, CallsBeforeBeginAreRefused) {
    EXPECT_EQ(lib().id(), 7);
    int number = 0, count = 5;
    EXPECT_EQ(Add(Euc("について"), "c2:about", &number), 103);
    EXPECT_EQ(lib().lastError(), 103);
    // A null records pointer is allowed when only the count is wanted.
    EXPECT_EQ(lib().search(const_cast<char*>("x"), &count, nullptr), 103);
    // The count of 5 set beforehand shows that the refused call itself writes the 0.
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_EQ(lib().dump(const_cast<char*>("/tmp/x"), &count), 103);
    EXPECT_EQ(count, 0);
    // The three refused begins follow the order of the checks: the code mode, then the settings
    // key, then the name.
    EXPECT_EQ(Begin("mine", 2), 1);
    EXPECT_EQ(lib().lastError(), 200);
    EXPECT_EQ(Begin("mine", 0, ""), 1);
    EXPECT_EQ(lib().lastError(), 201);
    EXPECT_EQ(Begin("../mine"), 1);
    EXPECT_EQ(lib().lastError(), 700);
}

TEST_F(PatternUtility, AddSearchDeleteAndDump) {
    const std::string head = Euc("について");
    ASSERT_EQ(Begin("mine"), 0);
    int number = 0;
    EXPECT_EQ(Add(head, "c2:about", &number), 0);
    EXPECT_EQ(number, 1);
    // A second pattern under the same head is kept beside the first and gets the next number.
    EXPECT_EQ(Add(head, "c2:concerning", &number), 0);
    EXPECT_EQ(number, 2);
    int count = 0;
    jemtptn_entry* records = nullptr;
    ASSERT_EQ(lib().search(const_cast<char*>(head.c_str()), &count, &records), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(records[1].tp, "c2:concerning");
    EXPECT_EQ(records[1].number, 2);
    EXPECT_EQ(records[0].level, 4);
    EXPECT_EQ(lib().del(const_cast<char*>(head.c_str()), reinterpret_cast<void*>(1)), 0);
    // Pattern 1 is already gone, so repeating the deletion reports 4.
    EXPECT_EQ(lib().del(const_cast<char*>(head.c_str()), reinterpret_cast<void*>(1)), 4);

    const std::string listing = (home_.Path() / "list.txt").string();
    ASSERT_EQ(lib().dump(const_cast<char*>(listing.c_str()), &count), 0);
    // One entry is left, and the listing below shows that it kept the number 2 after the deletion.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(read_all(listing), "entry: " + head + "\nID: 2\nlevel: 4\ncat: pp\nmp: 2\x01" + head +
                                     "\ntp: c2:concerning\nmpcnst: \ntpcnst: \nsrc: src\ntar: "
                                     "tar\nvrange: \n\n");
    // The folder does not exist, so creating the writer fails and the dictionary is not read.
    EXPECT_EQ(lib().dump(const_cast<char*>("/no/such/folder/list.txt"), &count), 800);
}

// In text code mode 1 texts come and go in Shift-JIS; the file keeps EUC-JP.
TEST_F(PatternUtility, ShiftJisCallersInCodeModeOne) {
    // Code page 932 is Shift-JIS. The same bytes are used for adding and searching and are
    // expected back in the record.
    const std::string sjis = WideToMultiByte(932, Utf8ToUtf16("について"));
    ASSERT_EQ(Begin("mine", 1), 0);
    int number = 0;
    ASSERT_EQ(Add(sjis, "c2:about", &number), 0);
    int count = 0;
    jemtptn_entry* records = nullptr;
    ASSERT_EQ(lib().search(const_cast<char*>(sjis.c_str()), &count, &records), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(records[0].key, sjis);
    EXPECT_EQ(records[0].mp, "2\x01" + sjis);
    // Looks into the stored file itself, where the head must appear in EUC-JP although the caller
    // passed Shift-JIS.
    EXPECT_NE(read_all(File("mine")).find(Euc("について")), std::string::npos);
}

TEST_F(PatternUtility, ASecondBeginMustNameTheOpenDictionary) {
    ASSERT_EQ(Begin("mine"), 0);
    EXPECT_EQ(Begin("mine"), 0);
    EXPECT_EQ(Begin("other"), 1);
    // The refusal comes before the open step, so no file appears for the other name.
    EXPECT_FALSE(std::filesystem::exists(File("other")));
    int number = 0;
    // The refused begin has not disturbed the dictionary already open.
    EXPECT_EQ(Add(Euc("により"), "c2:by", &number), 0);
    EXPECT_EQ(lib().close(), 0);
    EXPECT_EQ(Begin("other"), 0);
}

TEST_F(PatternUtility, AFailedBeginLeavesTheLibraryClosed) {
    // The file exists but its content is no dictionary, so the opening fails after the name has
    // passed its check.
    win32::testing::WriteText(File("broken"), "not a dictionary");
    EXPECT_EQ(Begin("broken"), 1);
    int number = 0;
    EXPECT_EQ(Add(Euc("により"), "c2:by", &number), 103);
    // Neither the failed begin nor the refused add may write to the file.
    EXPECT_EQ(read_all(File("broken")), "not a dictionary");
}

// Another process adds a pattern through the library; the engine's next
// read of the dictionary finds it.
TEST_F(PatternUtility, PatternsAddedInAnotherProcessReachTheEngine) {
    const std::string head = Euc("について"), added = Euc("により");
    ASSERT_EQ(Begin("shared"), 0);
    int number = 0;
    ASSERT_EQ(Add(head, "c2:about", &number), 0);
    // Closed before the fork, so that the child's begin really opens the dictionary instead of
    // finding it open in the inherited state.
    lib().close();

    je::CustomRow row;
    row.name = "DICT_PTN";
    row.value = "shared";
    je::engine_state().customTable = {row};
    je::engine_state().customTableLoaded = true;
    ASSERT_EQ(je::ptn_dic_open(), 0);
    ASSERT_EQ(je::ptn_read_begin(), 0);
    // Shows that the pattern is absent before the child runs; otherwise the last search would
    // prove nothing.
    EXPECT_TRUE(je::ptn_search_brief(added).empty());
    ASSERT_EQ(je::ptn_read_end(), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int n = 0;
        const bool ok = Begin("shared") == 0 && Add(added, "c2:by", &n) == 0 && lib().close() == 0;
        // _exit ends the child without running the exit handlers and static destructors it
        // inherited from the test process.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The engine has not reopened the dictionary since the child's change, so this read has to
    // notice it.
    ASSERT_EQ(je::ptn_read_begin(), 0);
    const auto found = je::ptn_search_brief(added);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].tp, "c2:by");
    EXPECT_EQ(je::ptn_read_end(), 0);
}

}  // namespace
