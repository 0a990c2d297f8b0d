// The library loaded by name, as the interface layer loads it.
#include "je-engine/libs/cooccurrence/jemtkyk.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace {

using je::testing::Euc;
using je::testing::set_registry_text;

template <typename Function>
Function* Bound(const char* name) {
    // Each function type has its own copy of this static, so dlopen runs several times. Repeated
    // opens of one library give the same handle, and the functions therefore share one state. A
    // failed load or lookup gives a null pointer, which SetUp reports.
    static void* const library = dlopen(ZT_COOCCURRENCE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return reinterpret_cast<Function*>(library ? dlsym(library, name) : nullptr);
}

class KyokiLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        // Begin passes "Software\Test" and the library appends "\JE", so the setting has to lie
        // under this key.
        ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", folder_));
        ASSERT_TRUE(begin_ && close_ && register_ && delete_ && search_ && dump_ && lastError_ &&
                    id_);
    }
    // The library's state outlives a test; without this the next begin would meet a dictionary
    // that is still open.
    void TearDown() override { close_(); }
    int Begin(const char* name, std::int16_t codeMode = 0, const char* key = "Software\\Test") {
        // The lock mode is left at 0, which the library takes as mode 2.
        const jemt_param_block block{0, key, nullptr, codeMode, 0, 0};
        return begin_(&block, name);
    }

    je::testing::EngineHome home_;
    je::testing::ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::string folder_ = home_.Dir("user");
    decltype(&jemtkyk_begin) begin_ = Bound<decltype(jemtkyk_begin)>("jemtkyk_begin");
    decltype(&jemtkyk_close) close_ = Bound<decltype(jemtkyk_close)>("jemtkyk_close");
    decltype(&jemtkyk_register) register_ = Bound<decltype(jemtkyk_register)>("jemtkyk_register");
    decltype(&jemtkyk_delete) delete_ = Bound<decltype(jemtkyk_delete)>("jemtkyk_delete");
    decltype(&jemtkyk_search) search_ = Bound<decltype(jemtkyk_search)>("jemtkyk_search");
    decltype(&jemtkyk_dump) dump_ = Bound<decltype(jemtkyk_dump)>("jemtkyk_dump");
    decltype(&jemtkyk_get_last_error) lastError_ =
        Bound<decltype(jemtkyk_get_last_error)>("jemtkyk_get_last_error");
    decltype(&jemtkyk_get_dll_id) id_ = Bound<decltype(jemtkyk_get_dll_id)>("jemtkyk_get_dll_id");
};

TEST_F(KyokiLibrary, CallsBeforeBeginAndAfterAFailedBeginAreRefused) {
    EXPECT_EQ(id_(), 7);
    const kykdicdata rule{"a", "v", 0, 0, "verb", "a=b"};
    int number = -1;
    EXPECT_EQ(register_(&rule, &number), 103);
    EXPECT_EQ(lastError_(), 103);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
    // Only the code modes 0 and 1 exist. The return value is 1, and the reason is told by the last
    // error.
    EXPECT_EQ(Begin("kyoki", 2), 1);
    EXPECT_EQ(lastError_(), 200);
    EXPECT_EQ(Begin("kyoki", 0, "Software\\Missing"), 1);
    EXPECT_EQ(lastError_(), 201);
    // This name would lead out of the user folder, so it is refused before a path is made from it.
    EXPECT_EQ(Begin("../kyoki"), 1);
    EXPECT_EQ(lastError_(), 700);
    // Three failed begins have left nothing open, so the answer is the same as at the start.
    EXPECT_EQ(register_(&rule, &number), 103);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(KyokiLibrary, OneDictionaryAtATime) {
    ASSERT_EQ(Begin("first"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/first.jkd"));
    EXPECT_EQ(Begin("first"), 0);
    // Another name would have the caller edit the first dictionary.
    EXPECT_EQ(Begin("second"), 1205);
    EXPECT_EQ(lastError_(), 1205);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/second.jkd"));
    EXPECT_EQ(close_(), 0);
    EXPECT_EQ(Begin("second"), 0);
}

TEST_F(KyokiLibrary, RegistersSearchesDeletesAndDumpsInShiftJis) {
    ASSERT_EQ(Begin("kyoki", 1), 0);
    const std::string entry = je::euc_text_to_sjis(Euc("書く"));
    const std::string text = je::euc_text_to_sjis(Euc("書く = write; 手紙(を)=letter(obj)"));
    const kykdicdata rule{entry.c_str(), "v", 0, 9, "verb", text.c_str()};
    int number = 0;
    EXPECT_EQ(register_(&rule, &number), 0);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(register_(&rule, &number), 1202);
    EXPECT_EQ(lastError_(), 1202);
    const kykdicdata* slots = nullptr;
    int count = -1;
    EXPECT_EQ(search_(entry.c_str(), &slots, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(slots[0].entry), entry);
    // The text went to EUC-JP for storage and back again for the answer, and must match byte for
    // byte.
    EXPECT_EQ(std::string(slots[0].rule), text);
    EXPECT_EQ(slots[0].value, 9);
    // A headword without rules is a success with count 0, not an error.
    EXPECT_EQ(search_("none", &slots, &count), 0);
    EXPECT_EQ(count, 0);
    const std::string listing = (home_.Path() / "dump.txt").string();
    EXPECT_EQ(dump_(listing.c_str(), &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(je::testing::read_all(listing), "verb: " + text + "\r\n");
    // The folders do not exist, so the output file cannot be opened.
    EXPECT_EQ(dump_((home_.Path() / "no/such/folder/dump.txt").c_str(), &count), 800);
    // The only rule has number 1; number 2 is refused and leaves it in place for the next delete.
    EXPECT_EQ(delete_(entry.c_str(), "v", "verb", 2), 1203);
    EXPECT_EQ(delete_(entry.c_str(), "v", "verb", 1), 0);
    EXPECT_EQ(search_(entry.c_str(), &slots, &count), 0);
    EXPECT_EQ(count, 0);
}

}  // namespace
