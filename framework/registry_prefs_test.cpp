/*
 * Checks the typed reads and writes of RegistryInterface, and of two classes that supply its key,
 * against a throwaway registry. The fixture points ZTPRO_HOME at a new folder and creates one test
 * key; tests plant raw values with Set or write through the interface, then read them back through
 * a CountingRegistry on that key. Its counters let a test check that every key taken is given
 * back. The last tests use RegistryInterfaceOnKey, which owns the key it is handed, and PrefFile,
 * which reaches its key by a path of names.
 */
#include "framework/registry_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win32/errors.h"

namespace {

// Each test gets its own registry folder.
class RegistryPrefs : public ::testing::Test {
  protected:
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array. ZTPRO_HOME is
    // set before the first registry call so that the key is created in the new folder.
    void SetUp() override {
        char pattern[] = "/tmp/zt-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, key_.put(), nullptr),
                  ERROR_SUCCESS);
    }
    // The key is closed first, while the folder behind it still exists.
    void TearDown() override {
        key_.reset();
        std::filesystem::remove_all(home_);
    }

    // Goes past RegistryInterface, so a test can choose any type and byte count. The size is
    // stored as given and must include the terminator where one is wanted.
    void Set(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(key_.get(), name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }

    std::string home_;
    RegKey key_;
};

// Works on the test key and counts how often it is taken and given back.
class CountingRegistry : public RegistryInterface {
  public:
    // The key still belongs to the fixture: ReleaseKey counts the call but closes nothing, so one
    // handle serves any number of reads and writes.
    explicit CountingRegistry(HKEY key) : key_(key) {}
    HKEY GetKey() override {
        ++gets;
        return key_;
    }
    void ReleaseKey(HKEY key) override {
        EXPECT_EQ(key, key_);
        ++releases;
    }
    int gets = 0;
    int releases = 0;

  private:
    HKEY key_;
};

TEST_F(RegistryPrefs, ReadersRefuseOtherTypesAndKeepTheOutput) {
    Set("expand", REG_EXPAND_SZ, "%HOME%", 7);
    // Five bytes with the literal's own terminator: a, 0, b, 0, 0. The double zero ends a
    // multi-string list.
    Set("multi", REG_MULTI_SZ, "a\0b\0", 5);
    const DWORD two = 2;
    Set("number", REG_DWORD, &two, 4);
    Set("text", REG_SZ, "7", 2);
    Set("empty", REG_BINARY, "", 0);

    CountingRegistry registry(key_.get());
    // A REG_EXPAND_SZ value is refused like a number is: ReadString takes neither expandable text
    // nor lists. The preset "default" shows that a failed read leaves the caller's fallback alone.
    for (const char* name : {"expand", "multi", "number", "missing"}) {
        std::string text = "default";
        EXPECT_FALSE(registry.ReadString(name, text)) << name;
        EXPECT_EQ(text, "default") << name;
    }
    // "text" holds the digit 7 as REG_SZ, which is not converted to a number. "empty" has the type
    // ReadBinary wants but no bytes, and that also counts as a failed read.
    for (const char* name : {"text", "missing", "empty"}) {
        DWORD number = 42;
        EXPECT_FALSE(registry.ReadDWORD(name, number)) << name;
        EXPECT_EQ(number, 42u);
        std::vector<BYTE> block = {9};
        EXPECT_FALSE(registry.ReadBinary(name, block)) << name;
        EXPECT_EQ(block, std::vector<BYTE>{9});
    }
    // Four string reads plus three names read twice each make 10, so failed reads release their
    // key too.
    EXPECT_EQ(registry.gets, 10);
    EXPECT_EQ(registry.releases, 10);
}

TEST_F(RegistryPrefs, FlagsAndNumbers) {
    CountingRegistry registry(key_.get());
    // No value exists yet, so the preset true must survive the read.
    bool flag = true;
    EXPECT_FALSE(registry.ReadBool("flag", flag));
    EXPECT_TRUE(flag);
    // Any nonzero number reads as true, not just 1. The flag is reset to false first, so the true
    // can only come from the stored 2.
    registry.WriteDWORD("flag", 2);
    flag = false;
    EXPECT_TRUE(registry.ReadBool("flag", flag));
    EXPECT_TRUE(flag);
    registry.WriteDWORD("flag", 0);
    EXPECT_TRUE(registry.ReadBool("flag", flag));
    EXPECT_FALSE(flag);
    DWORD number = 0;
    // The top bit is set, so a detour through a signed or narrower type would show here.
    registry.WriteDWORD("n", 0xDEADBEEF);
    EXPECT_TRUE(registry.ReadDWORD("n", number));
    EXPECT_EQ(number, 0xDEADBEEFu);
}

TEST_F(RegistryPrefs, StringsStoreTheirTerminator) {
    CountingRegistry registry(key_.get());
    registry.WriteString("empty", "");
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key_.get(), "empty", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // The one byte is the terminator: an empty string is stored as a value of size 1, not 0, and
    // reading it succeeds and replaces the "x".
    EXPECT_EQ(size, 1u);
    std::string text = "x";
    EXPECT_TRUE(registry.ReadString("empty", text));
    EXPECT_EQ(text, "");

    // Six bytes are stored, a, b, 0, c, d, 0, but the text read back ends at the first zero.
    Set("embedded", REG_SZ, "ab\0cd", 6);
    EXPECT_TRUE(registry.ReadString("embedded", text));
    EXPECT_EQ(text, "ab");

    // Wide text is kept in the ANSI code page.
    registry.WriteWideString("wide", u"日本語 text");
    std::u16string wide;
    EXPECT_TRUE(registry.ReadWideString("wide", wide));
    EXPECT_EQ(wide, u"日本語 text");
    EXPECT_TRUE(registry.ReadString("wide", text));
    // The narrow read sees the stored bytes: two for each of the three Japanese characters, then
    // the ASCII part unchanged.
    EXPECT_EQ(text, "\x93\xFA\x96\x7B\x8C\xEA text");
}

TEST_F(RegistryPrefs, BlocksAndDeletion) {
    CountingRegistry registry(key_.get());
    // The zeros inside the record show that the length comes from the size argument and not from a
    // terminator.
    const BYTE record[] = {1, 0, 2, 0, 3};
    registry.WriteBinary("block", sizeof record, record);
    std::vector<BYTE> block;
    EXPECT_TRUE(registry.ReadBinary("block", block));
    EXPECT_EQ(block, std::vector<BYTE>(record, record + sizeof record));
    registry.DeleteValue("block");
    EXPECT_FALSE(registry.ReadBinary("block", block));
}

TEST_F(RegistryPrefs, ValueNamesStopAtOneTooLong) {
    CountingRegistry registry(key_.get());
    registry.WriteDWORD("first", 1);
    registry.WriteDWORD("second", 2);
    // Enumeration ends at the 300-character name instead of skipping it, so "fourth" is not listed
    // although it was stored. Callers can get a partial list with no sign of it.
    registry.WriteDWORD(std::string(300, 'x').c_str(), 3);
    registry.WriteDWORD("fourth", 4);
    EXPECT_EQ(registry.GetValueNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(registry.gets, registry.releases);
}

TEST_F(RegistryPrefs, UnavailableKeyReadsNothingAndWritesNothing) {
    // A null key stands for one that could not be opened. Reads fail, writes do nothing, and
    // ReleaseKey must not be called since there is nothing to give back.
    CountingRegistry registry(nullptr);
    std::string text = "default";
    EXPECT_FALSE(registry.ReadString("a", text));
    registry.WriteString("a", "b");
    EXPECT_TRUE(registry.GetValueNames().empty());
    EXPECT_EQ(registry.releases, 0);
}

TEST_F(RegistryPrefs, OnKeyOwnsItsKey) {
    // release() hands the handle over, leaving the fixture without a key, so that there is one
    // owner at a time.
    RegistryInterfaceOnKey owner(key_.release());
    owner.WriteDWORD("v", 5);
    DWORD value = 0;
    EXPECT_TRUE(owner.ReadDWORD("v", value));
    EXPECT_EQ(value, 5u);
    // Ownership goes back in two steps: the fixture takes the handle, then DetachKey makes the
    // owner forget it. Without the second step both would close the same key.
    key_.reset(owner.GetKey());
    owner.DetachKey();  // the fixture closes it now
}

TEST_F(RegistryPrefs, PrefFileWalksItsPath) {
    PrefFile prefs;
    prefs.Init("Zentrovia", "Editor", "Application Preferences");
    RegKey section;
    // The section key can be opened right after Init, before any value is written. "ZTPro" is put
    // between the first two names given to Init.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                            "Software\\Zentrovia\\ZTPro\\Editor\\Application Preferences", 0,
                            KEY_READ, section.put()),
              ERROR_SUCCESS);
    std::string text;
    EXPECT_FALSE(prefs.ReadString("never", text));
    EXPECT_TRUE(prefs.GetValueNames().empty());
    prefs.WriteString("Name", "value");
    EXPECT_TRUE(prefs.ReadString("Name", text));
    EXPECT_EQ(text, "value");

    // An empty section works on the program key itself.
    PrefFile program;
    program.Init("Zentrovia", "Editor", "");
    program.WriteDWORD("Top", 1);
    RegKey programKey;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zentrovia\\ZTPro\\Editor", 0, KEY_READ,
                            programKey.put()),
              ERROR_SUCCESS);
    // The size goes in as the buffer's capacity and comes back as the bytes stored, so it must be
    // set before the query.
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(programKey.get(), "Top", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
}

}  // namespace
