/*
 * Runs the registry calls against real hive files in a temporary folder that ZTPRO_HOME names,
 * with a fresh folder for each fixture test. The fixture's helpers create keys, write values and
 * list names through the public calls, and the tests compare return codes and the data read back.
 * Tests that need a second process start this same binary again with a job in an environment
 * variable; RegistryChild.Run carries it out in the inherited folder and reports through its exit
 * status. The fault tests put an SQLite VFS in front of the system's, make a write or flush fail,
 * and then check the hive through the open handle and through a new connection.
 */
#include "platform/win32/registry.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/registry_dump.h"
#include "platform/win32/registry_hive.h"
#include "platform/win32/registry_sqlite.h"
#include "platform/win32/unique_handle.h"

// POSIX leaves this declaration to the program. SpawnChild copies the list, ZTPRO_HOME included,
// so that a child works on the same hives.
extern char** environ;

using win32::UniqueHandle;
using win32::testing::FailEachStepInTurn;
using win32::testing::ScopedFileFault;

namespace {

// In milliseconds. A wait that succeeds returns as soon as the event is set, so the long limit
// costs a passing run nothing.
constexpr DWORD kSafety = 10000;  // only a fault reaches it
// Spent in full wherever a test shows that nothing fires, so raising it slows each of those cases,
// while a much lower value could miss a late signal.
constexpr DWORD kBrief = 300;     // a wait that must expire

// Each test gets its own hive folder.
class Registry : public testing::Test {
  protected:
    // mkdtemp writes the final name over the six X, so the pattern has to be a writable array.
    // ZTPRO_HOME is set before the test body makes its first registry call; a fatal failure here
    // keeps the body from running.
    void SetUp() override {
        char pattern[] = "/tmp/zt-registry-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZTPRO_HOME", home_.c_str(), 1);
    }
    // Locals of the test body are already destroyed here, so the key handles they held are given
    // up before the folder goes.
    void TearDown() override { std::filesystem::remove_all(home_); }

    // Opens the key if it exists and otherwise makes the missing parts of the path. Failure is
    // recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
    // Callers that only need the key to exist drop the result.
    static RegKey Create(HKEY parent, const std::u16string& path, REGSAM access = KEY_ALL_ACCESS) {
        RegKey key;
        EXPECT_EQ(RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    // The size is in bytes and takes in the NUL, which c_str() guarantees to be there: "hello"
    // gives (5 + 1) * 2 = 12.
    static LONG SetSz(HKEY key, const std::u16string& name, const std::u16string& text) {
        return RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    }
    // Returns the code unchecked, because tests also use it for writes that must be refused, such
    // as one through a read-only handle.
    static LONG SetDword(HKEY key, const std::u16string& name, DWORD value) {
        return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                              sizeof value);
    }
    // Asks for index 0, 1, 2 and so on until a call fails. Any error ends the list, not just
    // ERROR_NO_MORE_ITEMS, so an unreadable key shows up as a list that is too short.
    static std::vector<std::u16string> Subkeys(HKEY key) {
        std::vector<std::u16string> names;
        WCHAR name[256];
        for (DWORD i = 0;; ++i) {
            // Goes in as the buffer size in characters and comes back as the name's length without
            // its NUL, so it must be set again in each round.
            DWORD length = 256;
            if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                return names;
            names.emplace_back(name, length);
        }
    }
    // The same walk over values, in enumeration order. The default value appears as an empty
    // string.
    static std::vector<std::u16string> ValueNames(HKEY key) {
        std::vector<std::u16string> names;
        WCHAR name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = 256;
            if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                return names;
            names.emplace_back(name, length);
        }
    }

    // Has no trailing slash; tests append names such as "/HKCU.db".
    std::string home_;
};

// Takes the length from size() and not from a search for a NUL, so zeros inside a multi string are
// kept. u"abc" gives 8 bytes, or 6 when withNul is false.
std::vector<BYTE> BytesOf(const std::u16string& text, bool withNul = true) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(text.c_str());
    return {begin, begin + (text.size() + (withNul ? 1 : 0)) * sizeof(WCHAR)};
}

// One round trip: data is written under type and must come back byte for byte. The label names the
// case in failure output.
struct ValueCase {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
};

// Data and type come back exactly as written, whatever the type says.
TEST_F(Registry, ValuesKeepTypeDataAndSize) {
    // The multi string is built with an explicit count of 5 (a, NUL, b, c, NUL), since
    // construction from the pointer alone would stop at the first zero; BytesOf adds the closing
    // NUL, which makes 12 bytes. The two-byte DWORD and the unknown type must be accepted as they
    // are, so a check of size or type on writing would break these cases.
    const ValueCase cases[] = {
        {"string with NUL", REG_SZ, BytesOf(u"Zentrovia \u65e5\u672c")},
        {"string without NUL", REG_SZ, BytesOf(u"abc", false)},
        {"empty string", REG_SZ, BytesOf(u"")},
        {"expand string", REG_EXPAND_SZ, BytesOf(u"%HOME%\\x")},
        {"multi string", REG_MULTI_SZ, BytesOf(std::u16string(u"a\0bc\0", 5))},
        {"dword", REG_DWORD, {0x2A, 0, 0, 0}},
        {"short dword kept as written", REG_DWORD, {1, 2}},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"binary with zeros", REG_BINARY, {0, 0xFF, 0, 0x80}},
        {"empty binary", REG_BINARY, {}},
        {"unknown type", 0x1234, {9}},
    };
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Values");
    // All cases write the same value in turn, so each also replaces data of another length or
    // type. Remains of a longer predecessor would show as a wrong size.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RegSetValueExW(key.get(), u"v", 0, c.type, c.data.data(),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        // Written as "v" and asked for as "V", since lookup ignores case. Without a data buffer
        // the call reports only type and size.
        ASSERT_EQ(RegQueryValueExW(key.get(), u"V", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.data.size());
        // Four bytes more than needed, so the call has to lower size to the true length, and the
        // buffer is not empty even when the data is.
        std::vector<BYTE> buffer(c.data.size() + 4, 0xCC);
        size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, &type, buffer.data(), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.data);
        // One byte too few must fail and still report the full size. Empty data is left out
        // because its size minus one would wrap around.
        if (!c.data.empty()) {
            size = static_cast<DWORD>(c.data.size() - 1);
            EXPECT_EQ(RegQueryValueExW(key.get(), u"v", nullptr, nullptr, buffer.data(), &size),
                      ERROR_MORE_DATA);
            EXPECT_EQ(size, c.data.size());
        }
    }
}

// Each case runs on a fresh key "Software\Case" with value "Name" = 1 and
// subkeys "Sub\Deep"; it returns the code to compare.
struct ErrorCase {
    const char* what;
    // Receives a handle with full access to the case's key. It may delete what lies below, because
    // the loop restores the tree before the next case.
    std::function<LONG(HKEY)> run;
    LONG expected;
};

TEST_F(Registry, ErrorCodesAsWindowsGivesThem) {
    // Captured by reference in the two cases that pass a bad combination of arguments. Both calls
    // must be refused for the combination, so the contents play no part.
    DWORD size = 4, data = 0;
    const ErrorCase cases[] = {
        {"open missing key",
         [](HKEY k) {
             RegKey out;
             return RegOpenKeyExW(k, u"Missing", 0, KEY_READ, out.put());
         },
         ERROR_FILE_NOT_FOUND},
        {"open through missing middle",
         [](HKEY k) {
             RegKey out;
             return RegOpenKeyExW(k, u"Missing\\Deep", 0, KEY_READ, out.put());
         },
         ERROR_FILE_NOT_FOUND},
        {"leading backslash",
         [](HKEY k) {
             RegKey out;
             return RegOpenKeyExW(k, u"\\Sub", 0, KEY_READ, out.put());
         },
         ERROR_BAD_PATHNAME},
        {"query missing value",
         [](HKEY k) { return RegQueryValueExW(k, u"Other", nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND},
        {"data without size",
         [&](HKEY k) {
             return RegQueryValueExW(k, u"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(&data),
                                     nullptr);
         },
         ERROR_INVALID_PARAMETER},
        {"reserved not null",
         [&](HKEY k) { return RegQueryValueExW(k, u"Name", &size, nullptr, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"delete missing value", [](HKEY k) { return RegDeleteValueW(k, u"Other"); },
         ERROR_FILE_NOT_FOUND},
        {"delete key with subkeys", [](HKEY k) { return RegDeleteKeyW(k, u"Sub"); },
         ERROR_ACCESS_DENIED},
        {"delete missing key", [](HKEY k) { return RegDeleteKeyW(k, u"Missing"); },
         ERROR_FILE_NOT_FOUND},
        {"delete hive root", [](HKEY) { return RegDeleteKeyW(HKEY_CURRENT_USER, u""); },
         ERROR_ACCESS_DENIED},
        {"set value through read-only handle",
         [](HKEY k) {
             RegKey readOnly;
             // A null subkey opens the same key once more, here with read access only. The refusal
             // that follows thus comes from the handle's rights, not from the key.
             RegOpenKeyExW(k, nullptr, 0, KEY_READ, readOnly.put());
             return SetDword(readOnly.get(), u"x", 1);
         },
         ERROR_ACCESS_DENIED},
        {"create below read-only handle",
         [](HKEY k) {
             RegKey readOnly, out;
             RegOpenKeyExW(k, nullptr, 0, KEY_READ, readOnly.put());
             return RegCreateKeyExW(readOnly.get(), u"New", 0, nullptr, 0, KEY_READ, nullptr,
                                    out.put(), nullptr);
         },
         ERROR_ACCESS_DENIED},
        {"open existing below read-only handle by create",
         [](HKEY k) {
             RegKey readOnly, out;
             RegOpenKeyExW(k, nullptr, 0, KEY_READ, readOnly.put());
             // Uses the same kind of read-only parent as the case before, but "Sub" exists, so
             // nothing has to be made and the call acts as a plain open. The parent's write access
             // matters only when a key is really created.
             return RegCreateKeyExW(readOnly.get(), u"Sub", 0, nullptr, 0, KEY_READ, nullptr,
                                    out.put(), nullptr);
         },
         ERROR_SUCCESS},
        {"enumerate past the end",
         [](HKEY k) {
             WCHAR name[64];
             DWORD length = 64;
             // "Sub" is the one direct subkey, so index 1 is the first past the end. "Deep" lies a
             // level lower and does not count.
             return RegEnumKeyExW(k, 1, name, &length, nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_NO_MORE_ITEMS},
        {"enumerate into short name buffer",
         [](HKEY k) {
             WCHAR name[4];
             DWORD length = 4;  // "Name" needs 5 with its NUL
             return RegEnumValueW(k, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_MORE_DATA},
        {"close twice",
         [](HKEY k) {
             // A plain HKEY and not a RegKey, so that both closes are made here and the second
             // one's code can be compared.
             HKEY raw = nullptr;
             RegOpenKeyExW(k, u"Sub", 0, KEY_READ, &raw);
             RegCloseKey(raw);
             return RegCloseKey(raw);
         },
         ERROR_INVALID_HANDLE},
        {"use after close",
         [](HKEY k) {
             HKEY raw = nullptr;
             RegOpenKeyExW(k, u"Sub", 0, KEY_READ, &raw);
             RegCloseKey(raw);
             // "Sub" has no value "Name", so a lookup that got through would give
             // ERROR_FILE_NOT_FOUND. The expected code shows that the handle is checked first.
             return RegQueryValueExW(raw, u"Name", nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_INVALID_HANDLE},
        {"null handle",
         [](HKEY) {
             return RegQueryValueExW(nullptr, u"Name", nullptr, nullptr, nullptr, nullptr);
         },
         ERROR_INVALID_HANDLE},
        {"name component too long",
         [](HKEY k) {
             RegKey out;
             // 256 characters in one component. With its NUL such a name would not fit the
             // 256-character buffers that Subkeys and ValueNames use.
             return RegCreateKeyExW(k, std::u16string(256, u'x').c_str(), 0, nullptr, 0, KEY_READ,
                                    nullptr, out.put(), nullptr);
         },
         ERROR_INVALID_PARAMETER},
        {"volatile keys",
         [](HKEY k) {
             RegKey out;
             return RegCreateKeyExW(k, u"V", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr,
                                    out.put(), nullptr);
         },
         ERROR_NOT_SUPPORTED},
        {"synchronous notification",
         [](HKEY k) {
             // Without an event and without the asynchronous flag, the call would have to block
             // until a change came.
             return RegNotifyChangeKeyValue(k, FALSE, REG_NOTIFY_CHANGE_NAME, nullptr, FALSE);
         },
         ERROR_NOT_SUPPORTED},
        {"notification without filter",
         [](HKEY k) {
             // The event and the asynchronous flag are in order here, which leaves the empty
             // filter as the only thing to refuse.
             UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
             return RegNotifyChangeKeyValue(k, FALSE, 0, event.get(), TRUE);
         },
         ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A key with subkeys cannot be deleted, so "Deep" goes before "Sub". In the first round
        // neither exists and the codes are ignored. The creates below then open "Case" and make
        // both levels anew, whatever the last case did to them.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Case\\Sub\\Deep");
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Case\\Sub");
        RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Case");
        RegKey deep = Create(key.get(), u"Sub\\Deep");
        ASSERT_EQ(SetDword(key.get(), u"Name", 1), ERROR_SUCCESS);
        EXPECT_EQ(c.run(key.get()), c.expected);
    }
}

TEST_F(Registry, CreateReportsDispositionAndMakesTheWholePath) {
    RegKey first, again, middle;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\Prog", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, 0x2001F, nullptr, first.put(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The same path in other case and with a trailing backslash has to find the key just made, and
    // disposition has to change from created to opened.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\ZENTROVIA\\ztpro\\prog\\", 0, nullptr,
                              0, KEY_READ, nullptr, again.put(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zentrovia", 0, KEY_READ, middle.put()),
              ERROR_SUCCESS);
    // The level in between is a key in its own right, and its child keeps the spelling of the call
    // that made it.
    EXPECT_EQ(Subkeys(middle.get()), std::vector<std::u16string>{u"ZTPro"});
    // HKEY_CURRENT_USER is stored in this file. Other tests rely on the name when they damage the
    // hive, watch its log or open it directly.
    EXPECT_TRUE(std::filesystem::exists(home_ + "/HKCU.db"));
}

// Names compare without case (ASCII, Latin, Greek, Cyrillic) but keep the
// case they were first written with.
TEST_F(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Names");
    // Each pair is one name in two spellings, the one to be kept first. A fixed distance between
    // cases would not pass: U+00FF pairs with U+0178, outside Latin-1, and in the last pair U+0436
    // is 0x20 above its capital but U+0451 is 0x50 above its own.
    const std::pair<std::u16string, std::u16string> spellings[] = {
        {u"MixedCase", u"mIXEDcASE"},       {u"\u00e9t\u00e9 \u00ff", u"\u00c9T\u00c9 \u0178"},
        {u"\u0101\u017e", u"\u0100\u017d"}, {u"\u03b1\u03c3", u"\u0391\u03a3"},
        {u"\u0436\u0451", u"\u0416\u0401"},
    };
    for (const auto& [first, other] : spellings) {
        ASSERT_EQ(SetDword(key.get(), first, 1), ERROR_SUCCESS);
        // Must replace the value written under the first spelling and not add a second one: the
        // read below gives 2, and the list after the loop still has five names.
        ASSERT_EQ(SetDword(key.get(), other, 2), ERROR_SUCCESS);
        DWORD value = 0, size = sizeof value;
        EXPECT_EQ(RegQueryValueExW(key.get(), other.c_str(), nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value, 2u);
        // The same for subkeys: the second call opens what the first one made, so the count after
        // the loop equals the number of pairs.
        RegKey sub = Create(key.get(), first), same = Create(key.get(), other);
    }
    std::vector<std::u16string> firsts;
    for (const auto& spelling : spellings) firsts.push_back(spelling.first);
    EXPECT_EQ(ValueNames(key.get()), firsts);
    // Subkeys come sorted and not in order of creation, so only their number and the first are
    // compared. "MixedCase" leads because the other names begin with characters beyond ASCII.
    EXPECT_EQ(Subkeys(key.get()).size(), std::size(spellings));
    EXPECT_EQ(Subkeys(key.get()).front(), u"MixedCase");
    // Characters outside the folded ranges stay distinct: sharp s is not "SS".
    ASSERT_EQ(SetDword(key.get(), u"\u00df", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key.get(), u"SS", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, EnumerationOrderMatchesWindows) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Order");
    // Subkeys sort by their uppercased names: '_' (0x5F) comes after the letters.
    for (auto name : {u"b", u"_under", u"C", u"a2", u"A1", u"\u00e9"}) Create(key.get(), name);
    // Neither the order of creation nor a plain comparison of code units gives this list; by code
    // units "C" and "_under" would both come before "a2" and "b".
    EXPECT_EQ(Subkeys(key.get()),
              (std::vector<std::u16string>{u"A1", u"a2", u"b", u"C", u"_under", u"\u00e9"}));
    // Values come in the order first written; rewriting keeps the place, re-creating does not.
    for (auto name : {u"zeta", u"Alpha", u"", u"mid"}) SetDword(key.get(), name, 1);
    // The writes above left zeta, Alpha, the default value and mid. Writing "ALPHA" changes only
    // the data; deleting "zeta" and writing "Zeta" makes a new entry, which goes to the end with
    // its new spelling.
    SetDword(key.get(), u"ALPHA", 2);
    RegDeleteValueW(key.get(), u"zeta");
    SetDword(key.get(), u"Zeta", 3);
    EXPECT_EQ(ValueNames(key.get()), (std::vector<std::u16string>{u"Alpha", u"", u"mid", u"Zeta"}));
    // Both NULL and "" name the default value.
    EXPECT_EQ(RegQueryValueExW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
}

TEST_F(Registry, EnumValueAndQueryInfoReportSizes) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Info");
    Create(key.get(), u"Short");
    Create(key.get(), u"LongerName");
    SetSz(key.get(), u"Text", u"hello");       // 12 bytes with NUL
    SetDword(key.get(), u"AVeryLongName", 7);  // 13 characters
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0, classLength = 0;
    FILETIME written{};
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, &classLength, nullptr, &subKeys, &maxSubKey,
                               nullptr, &values, &maxName, &maxData, nullptr, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // Name lengths are in characters without the NUL: "LongerName" has 10 and "AVeryLongName" 13.
    // The data maximum is in bytes, the larger of 12 for the text and 4 for the DWORD.
    EXPECT_EQ(maxSubKey, 10u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 13u);
    EXPECT_EQ(maxData, 12u);
    EXPECT_EQ(classLength, 0u);
    // The high half of a FILETIME advances once in about seven minutes counted from 1601, so any
    // present-day time has it above zero.
    EXPECT_NE(written.dwHighDateTime, 0u);

    WCHAR name[32];
    DWORD nameLength = 32, type = 0, size = 0;
    // Four bytes for data that needs 12, next to a name buffer that is large enough. The call must
    // fail but still deliver the name, the type and the size needed, so that a caller can enlarge
    // the buffer and ask for the same index again.
    BYTE small[4];
    size = sizeof small;
    EXPECT_EQ(RegEnumValueW(key.get(), 0, name, &nameLength, nullptr, &type, small, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::u16string(name, nameLength), u"Text");
}

TEST_F(Registry, ClassesRootIsMachineSoftwareClasses) {
    RegKey progId = Create(HKEY_CLASSES_ROOT, u"ZT.Document");
    ASSERT_EQ(SetSz(progId.get(), u"", u"Document"), ERROR_SUCCESS);
    // Read back through another root and in other case; finding the key shows that both paths lead
    // to one place.
    RegKey viaMachine;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\zt.document", 0, KEY_READ,
                            viaMachine.put()),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(viaMachine.get(), u"", nullptr, nullptr, nullptr, &size),
              ERROR_SUCCESS);
    // sizeof counts the literal's NUL, as SetSz does: 9 characters of 2 bytes make 18.
    EXPECT_EQ(size, sizeof(u"Document"));
    // The user's own classes branch must stay untouched by a write through HKEY_CLASSES_ROOT.
    RegKey user;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\ZT.Document", 0, KEY_READ,
                            user.put()),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, HandleOfDeletedKeyReportsKeyDeleted) {
    RegKey parent = Create(HKEY_CURRENT_USER, u"Software\\Gone");
    RegKey doomed = Create(parent.get(), u"Doomed");
    ASSERT_EQ(SetDword(doomed.get(), u"v", 1), ERROR_SUCCESS);
    // Deletion succeeds although doomed is still open. That handle stays tied to the key that is
    // gone.
    ASSERT_EQ(RegDeleteKeyW(parent.get(), u"doomed"), ERROR_SUCCESS);
    // A new key of the same name is another key.
    RegKey reborn = Create(parent.get(), u"Doomed");

    WCHAR name[16];
    DWORD length = 16;
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    RegKey child;
    // None of the calls through the old handle may reach the new key, although its path is the
    // same. Writing, reading, enumerating, creating below it and registering a notification are
    // each tried, because each could resolve the key in its own way.
    EXPECT_EQ(SetDword(doomed.get(), u"v", 2), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueExW(doomed.get(), u"v", nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueW(doomed.get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyW(doomed.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(
        RegCreateKeyExW(doomed.get(), u"x", 0, nullptr, 0, KEY_READ, nullptr, child.put(), nullptr),
        ERROR_KEY_DELETED);
    EXPECT_EQ(
        RegNotifyChangeKeyValue(doomed.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, event.get(), TRUE),
        ERROR_KEY_DELETED);
    // The new key starts empty: it has neither the old data nor the write refused above.
    EXPECT_EQ(RegQueryValueExW(reborn.get(), u"v", nullptr, nullptr, nullptr, nullptr),
              ERROR_FILE_NOT_FOUND);
    // release() gives up ownership, so the handle is closed once, here, where the result can be
    // checked. Closing works even though the key no longer exists.
    EXPECT_EQ(RegCloseKey(doomed.release()), ERROR_SUCCESS);
}

TEST_F(Registry, CorruptHiveIsReportedAndLeftAlone) {
    // An SQLite database begins with a fixed header, so a file of nothing but 'x' cannot be taken
    // for one.
    const std::string garbage(4096, 'x');
    // The unnamed stream is closed at the end of this statement, so all the bytes are in the file
    // before the hive is opened below.
    std::ofstream(home_ + "/HKCU.db", std::ios::binary) << garbage;
    RegKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, key.put()),
              ERROR_REGISTRY_CORRUPT);
    std::ifstream in(home_ + "/HKCU.db", std::ios::binary);
    // Compares the whole file: a failed open must not repair, cut or replace it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// The A forms convert names and string data with the ANSI code page
// (Shift-JIS here) and store strings as UTF-16, as the W forms see them.
TEST_F(Registry, AnsiFormsConvertWithTheAnsiCodePage) {
    // Set ahead of the first A call, since the byte strings below mean what the tests expect only
    // in this code page.
    setenv("ZTPRO_ANSI_CODEPAGE", "932", 1);
    // Given as bytes, so the encoding of the source does not matter. Each character takes two
    // bytes, so sizeof is 5 here and 7 for the longer name, NUL included.
    const char nihon[] = "\x93\xfa\x96\x7b";            // 日本
    const char nihongo[] = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
    RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (std::string("Software\\") + nihon).c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    RegKey software = Create(HKEY_CURRENT_USER, u"Software");
    EXPECT_EQ(Subkeys(software.get()), std::vector<std::u16string>{u"\u65e5\u672c"});

    ASSERT_EQ(RegSetValueExA(key.get(), nihongo, 0, REG_SZ, reinterpret_cast<const BYTE*>(nihon),
                             sizeof nihon),
              ERROR_SUCCESS);
    // Six bytes: 'a', NUL, one two-byte character, NUL, and the NUL that the literal itself adds.
    const char multi[] = "a\0\x93\xfa\0";  // two strings and the closing NUL
    ASSERT_EQ(RegSetValueExA(key.get(), "Multi", 0, REG_MULTI_SZ,
                             reinterpret_cast<const BYTE*>(multi), sizeof multi),
              ERROR_SUCCESS);
    // Data that is not a string has to pass through the A forms unconverted. Four different bytes
    // make a changed order or a stray conversion visible.
    DWORD number = 0x01020304;
    ASSERT_EQ(RegSetValueExA(key.get(), "Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number),
                             sizeof number),
              ERROR_SUCCESS);

    // Stored as UTF-16 with the NUL, as the wide form reads it.
    std::u16string stored(8, u'\0');
    // In bytes, the whole of the 8 units above. The call lowers it to 6 for two characters and the
    // NUL, hence size / 2 in the comparison.
    DWORD size = 16;
    ASSERT_EQ(RegQueryValueExW(key.get(), u"\u65e5\u672c\u8a9e", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(stored.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored.substr(0, size / 2), std::u16string(u"\u65e5\u672c\0", 3));
    // Set again because the last call left 6 in it, and the list needs 10: five UTF-16 units for
    // the six ANSI bytes written.
    size = 12;
    ASSERT_EQ(RegQueryValueExW(key.get(), u"Multi", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(stored.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored.substr(0, size / 2), std::u16string(u"a\0\u65e5\0\0", 5));

    // Read back in ANSI: sizes are ANSI sizes, a short buffer asks for more.
    struct Case {
        const char* name;
        std::string expected;
    };
    // Two of the names are asked for in other case than they were written, so the A forms must
    // ignore case too.
    for (const Case& c : {Case{nihongo, std::string(nihon, sizeof nihon)},
                          Case{"multi", std::string(multi, sizeof multi)},
                          Case{"NUMBER", std::string("\x04\x03\x02\x01", 4)}}) {
        SCOPED_TRACE(c.name);
        // The first call has no buffer and asks only for the size. For the first case it must say
        // 5, although the stored UTF-16 takes 6, so the size has to be worked out after
        // conversion.
        size = 0;
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, nullptr, nullptr, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(size, c.expected.size());
        std::string buffer(size, '\0');
        // One byte short. The call must fail and put the full size back, which the next call
        // depends on: it passes size along without setting it again.
        size -= 1;
        EXPECT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer.data()), &size),
                  ERROR_MORE_DATA);
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, nullptr,
                                   reinterpret_cast<BYTE*>(buffer.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(buffer, c.expected);
    }

    char name[16];
    DWORD nameLength = sizeof name, type = 0;
    BYTE data[16];
    size = sizeof data;
    ASSERT_EQ(RegEnumValueA(key.get(), 0, name, &nameLength, nullptr, &type, data, &size),
              ERROR_SUCCESS);
    // Index 0 is the value written first. Its length comes back in bytes of the code page, 6 for
    // three characters, without the NUL.
    EXPECT_EQ(std::string(name, nameLength), nihongo);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string(nihon, sizeof nihon));
    nameLength = 6;  // the name needs 7 bytes with its NUL
    EXPECT_EQ(RegEnumValueA(key.get(), 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);

    DWORD maxName = 0, maxData = 0, maxSubKey = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(maxName, 6u);   // 日本語 in Shift-JIS, three UTF-16 units
    EXPECT_EQ(maxData, 10u);  // the multi string as stored, in UTF-16
    ASSERT_EQ(RegQueryInfoKeyA(software.get(), nullptr, nullptr, nullptr, nullptr, &maxSubKey,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The key under "Software" has a name of two characters, which is four bytes in this code
    // page.
    EXPECT_EQ(maxSubKey, 4u);
    char subName[8];
    DWORD subLength = sizeof subName;
    ASSERT_EQ(
        RegEnumKeyExA(software.get(), 0, subName, &subLength, nullptr, nullptr, nullptr, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(std::string(subName, subLength), nihon);
    ASSERT_EQ(RegDeleteValueA(key.get(), nihongo), ERROR_SUCCESS);
    // Closes the handle first, so the delete below is of a key that this test no longer holds
    // open.
    key.reset();
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, (std::string("SOFTWARE\\") + nihon).c_str()),
              ERROR_SUCCESS);
}

TEST_F(Registry, DumpListsKeysAndValuesInEnumerationOrder) {
    RegKey root = Create(HKEY_CURRENT_USER, u"Software\\Dump");
    // Has a line feed and a backslash in it; the dump must escape both, so that a value stays on
    // one line and can be told from a literal "\n".
    SetSz(root.get(), u"", u"line1\nC:\\dir");
    SetDword(root.get(), u"Count", 42);
    // Five units (a, NUL, b, NUL, NUL), hence the 10 bytes below. The dump shows the NUL between
    // the strings and leaves out the closing ones.
    const std::u16string multi(u"a\0b\0", 5);
    RegSetValueExW(root.get(), u"List", 0, REG_MULTI_SZ,
                   reinterpret_cast<const BYTE*>(multi.data()), 10);
    const BYTE blob[] = {0x00, 0xFF};
    RegSetValueExW(root.get(), u"Blob", 0, REG_BINARY, blob, sizeof blob);
    // Only a bit of the upper half is set, so a dump that cut the number to 32 bits would print
    // zero.
    const std::uint64_t big = 1ull << 32;
    RegSetValueExW(root.get(), u"Big", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&big), 8);
    // One byte under a type that has no name: the dump falls back to the type's number and lists
    // the data as hex.
    RegSetValueExW(root.get(), u"Odd", 0, 0x1234, blob, 1);
    std::vector<BYTE> large(1000, 0xAB);  // longer than the dump's first buffer
    RegSetValueExW(root.get(), u"Large", 0, REG_NONE, large.data(), 1000);
    // Made before "alpha" but listed after it, because subkeys are sorted by their uppercased
    // names.
    RegKey beta = Create(root.get(), u"Beta");
    RegKey alpha = Create(root.get(), u"alpha\\deep");
    // Opens the key that the line above made on the way to "deep". The dump must show the first
    // spelling, "alpha".
    RegKey alphaKey = Create(root.get(), u"ALPHA");
    RegSetValueExW(alphaKey.get(), u"x", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(u"%HOME%"),
                   sizeof(u"%HOME%"));

    std::ostringstream text;
    ASSERT_EQ(zt::registry::DumpKey(root.get(), "HKEY_CURRENT_USER\\Software\\Dump", text),
              ERROR_SUCCESS);
    std::string largeHex;
    for (int i = 0; i < 1000; ++i) largeHex += i == 0 ? "ab" : " ab";
    // Each key gives its path, then its values in the order written, with "@" for the default
    // value. A blank line stands between keys and none follows the last. A key's subtree comes
    // right after it, so "alpha\deep" is listed ahead of "Beta".
    EXPECT_EQ(text.str(),
              "HKEY_CURRENT_USER\\Software\\Dump\n"
              "@ = REG_SZ:line1\\nC:\\\\dir\n"
              "Count = REG_DWORD:0x0000002a (42)\n"
              "List = REG_MULTI_SZ:a\\0b\n"
              "Blob = REG_BINARY:00 ff\n"
              "Big = REG_QWORD:0x0000000100000000 (4294967296)\n"
              "Odd = 0x1234:00\n"
              "Large = REG_NONE:" +
                  largeHex +
                  "\n"
                  "\n"
                  "HKEY_CURRENT_USER\\Software\\Dump\\alpha\n"
                  "x = REG_EXPAND_SZ:%HOME%\n"
                  "\n"
                  "HKEY_CURRENT_USER\\Software\\Dump\\alpha\\deep\n"
                  "\n"
                  "HKEY_CURRENT_USER\\Software\\Dump\\Beta\n");
}

// Notifications: which change wakes which registration.
struct NotifyCase {
    const char* what;
    bool subtree;
    DWORD filter;
    // Gets the RegKey itself and not its handle, so that a case can close the watched key.
    std::function<void(RegKey& watched)> change;
    bool fires;
};

TEST_F(Registry, NotificationsMatchFilterAndSubtree) {
    // The cases set the kind of change against the filter and its depth against the subtree flag.
    // "Child" is one level below the watched key and "Grand" two. Create on a path that exists
    // only opens it, so in the cases that write to a child the value is the only change.
    const NotifyCase cases[] = {
        {"value set, last-set", false, REG_NOTIFY_CHANGE_LAST_SET,
         [](RegKey& k) { SetDword(k.get(), u"v", 5); }, true},
        {"value deleted, last-set", false, REG_NOTIFY_CHANGE_LAST_SET,
         [](RegKey& k) { RegDeleteValueW(k.get(), u"old"); }, true},
        {"value set, name only", false, REG_NOTIFY_CHANGE_NAME,
         [](RegKey& k) { SetDword(k.get(), u"v", 5); }, false},
        {"subkey created, name", false, REG_NOTIFY_CHANGE_NAME,
         [](RegKey& k) { Create(k.get(), u"New"); }, true},
        {"grandchild deleted, name, not subtree", false, REG_NOTIFY_CHANGE_NAME,
         [](RegKey& k) { RegDeleteKeyW(k.get(), u"Child\\Grand"); }, false},
        {"grandchild deleted, name, subtree", true, REG_NOTIFY_CHANGE_NAME,
         [](RegKey& k) { RegDeleteKeyW(k.get(), u"Child\\Grand"); }, true},
        {"value in child, not subtree", false, REG_NOTIFY_CHANGE_LAST_SET,
         [](RegKey& k) { SetDword(Create(k.get(), u"Child").get(), u"v", 1); }, false},
        {"value in grandchild, subtree", true, REG_NOTIFY_CHANGE_LAST_SET,
         [](RegKey& k) { SetDword(Create(k.get(), u"Child\\Grand").get(), u"v", 1); }, true},
        {"value in sibling key", true, REG_NOTIFY_CHANGE_LAST_SET,
         [](RegKey&) { SetDword(Create(HKEY_CURRENT_USER, u"Software\\Sibling").get(), u"v", 1); },
         false},
        {"watched key closed", false, REG_NOTIFY_CHANGE_LAST_SET, [](RegKey& k) { k.reset(); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything a case may have removed is put back before the registration, because the same
        // changes made after it would set the event. The delete fails in the first round, when
        // there is nothing yet.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Watched\\Child\\Grand");
        RegKey setup = Create(HKEY_CURRENT_USER, u"Software\\Watched\\Child\\Grand");
        // Opened anew for each case, since one of them closes it.
        RegKey watched = Create(HKEY_CURRENT_USER, u"Software\\Watched");
        SetDword(watched.get(), u"old", 1);
        // A new event for each case, so a late signal from an earlier registration cannot be taken
        // for this one's.
        UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_EQ(RegNotifyChangeKeyValue(watched.get(), c.subtree, c.filter, event.get(), TRUE),
                  ERROR_SUCCESS);
        c.change(watched);
        // Cases that must stay silent wait out the full 300 ms; the others return once the event
        // is set.
        EXPECT_EQ(WaitForSingleObject(event.get(), c.fires ? kSafety : kBrief),
                  c.fires ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    }
}

TEST_F(Registry, NotificationFiresOnceAndIsArmedAgain) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Again");
    // Resets itself when a wait succeeds, so each round starts with the event clear.
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    for (int round = 0; round < 3; ++round) {
        // A registration serves for one change, so it is renewed in each round, and before the
        // write, or that write would go unseen.
        ASSERT_EQ(RegNotifyChangeKeyValue(key.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, event.get(),
                                          TRUE),
                  ERROR_SUCCESS);
        SetDword(key.get(), u"v", round);
        ASSERT_EQ(WaitForSingleObject(event.get(), kSafety), WAIT_OBJECT_0);
    }
    SetDword(key.get(), u"v", 9);  // nothing armed now
    EXPECT_EQ(WaitForSingleObject(event.get(), kBrief), WAIT_TIMEOUT);
}

// Watchers re-arm on a time-out; a change made while armed must still fire.
TEST_F(Registry, ArmingAgainKeepsAPendingChange) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Rearm");
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_EQ(
        RegNotifyChangeKeyValue(key.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, event.get(), TRUE),
        ERROR_SUCCESS);
    // Falls between the two registrations. If the second simply replaced the first and took the
    // present state as its starting point, this write would be lost and the wait below would time
    // out.
    SetDword(key.get(), u"v", 1);
    ASSERT_EQ(
        RegNotifyChangeKeyValue(key.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET, event.get(), TRUE),
        ERROR_SUCCESS);
    // No wait was made between the registrations, so it does not matter which of them sets the
    // event; only a lost change fails here.
    EXPECT_EQ(WaitForSingleObject(event.get(), kSafety), WAIT_OBJECT_0);
}

// Child processes: the test binary runs itself with a filter that selects
// RegistryChild.Run and says what to do in ZT_REGISTRY_CHILD.
pid_t SpawnChild(const std::string& job) {
    // /proc/self/exe is the running binary, whatever the working directory. The filter limits the
    // child to one test, so it starts no children of its own.
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=RegistryChild.Run"};
    std::vector<std::string> env;
    // Leaves out a job this process may itself have inherited, so that the entry added below is
    // the only one; 18 is the length of the prefix with its equals sign.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "ZT_REGISTRY_CHILD=", 18) != 0) env.emplace_back(*e);
    env.push_back("ZT_REGISTRY_CHILD=" + job);
    // posix_spawn takes arrays of pointers that end in null. They point into the strings of args
    // and env, so both vectors must be complete by now and outlive the call; adding to them later
    // could move the strings.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = -1;
    // The result is the error number itself and 0 means success; errno is not used.
    EXPECT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    return pid;
}

// Returns the child's exit status, which is 0 when its test passed. A child ended by a signal
// gives 128 and a failed wait gives -1, so callers need only compare with 0.
int WaitChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Reads what "r:3" wrote, from a hive this process cannot write: as root it
// gives up root first.
void ReadUnwritableHive() {
    // Permission bits do not hold root back, so the refusals below would not happen. Groups and
    // group ID go before the user ID, because after setuid the process may no longer change them.
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        ASSERT_EQ(setgroups(0, nullptr), 0);
        ASSERT_EQ(setgid(kNobody), 0);
        ASSERT_EQ(setuid(kNobody), 0);
    }
    RegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, key.put()),
              ERROR_SUCCESS);
    // The job "r:3" stored each index as its value's data, so "r2" holds 2.
    DWORD value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExW(key.get(), u"r2", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    WCHAR name[16];
    DWORD length = 16;
    // Values are listed in the order first written: r0, r1, r2.
    EXPECT_EQ(RegEnumValueW(key.get(), 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, length), u"r1");
    // An existing key opens through the create call; anything that writes is refused.
    RegKey same;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, KEY_READ,
                              nullptr, same.put(), nullptr),
              ERROR_SUCCESS);
    RegKey created;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, created.put(), nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueExW(key.get(), u"r0", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                             sizeof value),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key.get(), u"r0"), ERROR_ACCESS_DENIED);
    // The key has no subkeys that could explain the refusal, and the path starts at the predefined
    // root and not at the handle opened for reading. The refusal comes from the hive.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Shared"), ERROR_ACCESS_DENIED);
}

// Not a test of the fixture, whose SetUp would point ZTPRO_HOME at a new folder and away from the
// parent's. A failed assertion makes the process exit with a status other than 0, which WaitChild
// passes to the parent.
TEST(RegistryChild, Run) {
    const char* job = std::getenv("ZT_REGISTRY_CHILD");
    // In a normal run of all tests the variable is not set, and this one steps aside.
    if (job == nullptr) GTEST_SKIP() << "runs only as a child of the registry tests";
    if (std::string(job) == "read-only") return ReadUnwritableHive();
    std::string spec = job;  // "<prefix>:<count>"
    // "a:1000" gives the prefix "a" and the count 1000, and so the values a0 to a999, each holding
    // its own number.
    std::string prefix = spec.substr(0, spec.find(':'));
    int count = std::stoi(spec.substr(spec.find(':') + 1));
    RegKey key;
    // Several children may arrive here at once. The create call suits that, because whoever comes
    // second just opens the key.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    for (int i = 0; i < count; ++i) {
        std::string name = prefix + std::to_string(i);
        // Widening character by character is enough for these ASCII names.
        std::u16string wideName(name.begin(), name.end());
        DWORD value = static_cast<DWORD>(i);
        ASSERT_EQ(RegSetValueExW(key.get(), wideName.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<BYTE*>(&value), sizeof value),
                  ERROR_SUCCESS);
    }
}

TEST_F(Registry, TwoProcessesWritingLoseNothing) {
    constexpr int kCount = 1000;
    pid_t first = SpawnChild("a:" + std::to_string(kCount));
    // Started before the first is waited for, so that the two write at the same time. They share
    // the key but not the value names, so the total must be exactly 2000.
    pid_t second = SpawnChild("b:" + std::to_string(kCount));
    ASSERT_EQ(WaitChild(first), 0);
    ASSERT_EQ(WaitChild(second), 0);
    RegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, key.put()),
              ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 2u * kCount);
    for (std::string prefix : {"a", "b"}) {
        // Steps of 111 run from 0 to 999, so ten values of each prefix are checked, the first and
        // the last among them.
        for (int i = 0; i < kCount; i += 111) {
            std::string name = prefix + std::to_string(i);
            std::u16string wideName(name.begin(), name.end());
            DWORD value = 0, size = sizeof value;
            ASSERT_EQ(RegQueryValueExW(key.get(), wideName.c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(value, static_cast<DWORD>(i));
        }
    }
}

// A hive that can be read but not written opens for reading, with the log
// every writer leaves beside it and without one. Another process wrote it,
// so that this one holds no connection to it.
TEST_F(Registry, UnwritableHiveOpensForReading) {
    ASSERT_EQ(WaitChild(SpawnChild("r:3")), 0);
    const std::filesystem::path hive = home_ + "/HKCU.db";
    // The reader runs as nobody when this process is root.
    auto readWith = [&](int files, int folder, bool readerOwnsFiles) {
        // The modes appear in decimal: 0444 as 292 and 0555 as 365.
        SCOPED_TRACE(std::to_string(files) + " " + std::to_string(folder));
        for (const auto& entry : std::filesystem::directory_iterator(home_)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms(files));
            // Only root may give files away. Without root the reader runs as the same user as this
            // process and owns the files already.
            if (readerOwnsFiles && geteuid() == 0) {
                ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
            }
        }
        std::filesystem::permissions(home_, std::filesystem::perms(folder));
        EXPECT_EQ(WaitChild(SpawnChild("read-only")), 0);
        // The folder comes first, then the owner and mode of each file, so that the next case, the
        // writes at the end and TearDown find everything accessible again.
        std::filesystem::permissions(home_, std::filesystem::perms(0700));
        for (const auto& entry : std::filesystem::directory_iterator(home_)) {
            ASSERT_EQ(chown(entry.path().c_str(), geteuid(), getegid()), 0);
            std::filesystem::permissions(entry.path(), std::filesystem::perms(0600));
        }
    };
    ASSERT_TRUE(std::filesystem::exists(home_ + "/HKCU.db-wal"));
    // Both of these run with the log still in place, first in a folder where the reader can create
    // nothing and then in one where it can.
    readWith(0444, 0555, false);
    readWith(0444, 0777, false);
    // The last connection to close folds the log into the file and removes it.
    { zt::registry::Database last(hive, false); }
    // Without this check the cases below could repeat the ones above unnoticed, with the log still
    // there.
    ASSERT_FALSE(std::filesystem::exists(home_ + "/HKCU.db-wal"));
    readWith(0444, 0555, false);
    // A file the reader could write, in a folder with no room for the log.
    readWith(0644, 0555, true);
    // Nothing was lost, and the owner writes again.
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Shared");
    EXPECT_EQ(ValueNames(key.get()), (std::vector<std::u16string>{u"r0", u"r1", u"r2"}));
    EXPECT_EQ(SetDword(key.get(), u"r3", 3), ERROR_SUCCESS);
}

// Enumeration by index continues from the previous call's row; a change
// between calls, through any handle or process, gives the listing as it is
// now, as counting from the start would.
TEST_F(Registry, EnumerationByIndexSeesChangesBetweenCalls) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Shared");
    // A second handle to the same key. Deletions go through it, so the handle being enumerated
    // takes no part in them.
    RegKey other = Create(HKEY_CURRENT_USER, u"Software\\Shared");
    RegKey elsewhere = Create(HKEY_CURRENT_USER, u"Software\\Elsewhere");
    std::vector<std::u16string> values, subkeyNames;  // what the key holds, in order
    for (std::u16string name : {u"v0", u"v1", u"v2", u"v3", u"v4"}) {
        SetDword(key.get(), name, 0);
        values.push_back(name);
    }
    for (std::u16string name : {u"k0", u"k1", u"k2", u"k3", u"k4"}) {
        Create(key.get(), name);
        subkeyNames.push_back(name);
    }
    SetDword(elsewhere.get(), u"e0", 0);
    SetDword(elsewhere.get(), u"e1", 0);
    // Changes the hive and the expected list together. Each step compares the two, so they must
    // not drift apart.
    auto removeValue = [&](const std::u16string& name) {
        ASSERT_EQ(RegDeleteValueW(other.get(), name.c_str()), ERROR_SUCCESS);
        std::erase(values, name);
    };
    auto removeSubkey = [&](const std::u16string& name) {
        ASSERT_EQ(RegDeleteKeyW(other.get(), name.c_str()), ERROR_SUCCESS);
        std::erase(subkeyNames, name);
    };
    // change runs before the index is asked for, and an empty one changes nothing. After index 1
    // gave v1 and v1 is deleted, the key holds v0, v2, v3, v4, so index 2 must give v3; simply
    // moving on from the last row would give v2. Both enumerations are asked for the same index in
    // every step.
    struct Step {
        DWORD index;
        std::function<void()> change;
    } steps[] = {
        {0, {}},
        {1, {}},
        {1, {}},  // asked again, as after ERROR_MORE_DATA
        {2, [&] { removeValue(u"v1"); }},
        {3, [&] { removeSubkey(u"k0"); }},
        {3, [&] { ValueNames(elsewhere.get()); }},  // another key's enumeration between
        {4,
         [&] {
             // Another process adds z0 at the end.
             ASSERT_EQ(WaitChild(SpawnChild("z:1")), 0);
             values.push_back(u"z0");
         }},
        {1, {}},
        {2,
         [&] {
             SetDword(key.get(), u"v2", 7);  // rewritten: keeps its place
             Create(key.get(), u"k1a");
             // K1A sorts after K1 and before K2, so the new key belongs at place 1 of k1, k2, k3,
             // k4.
             subkeyNames.insert(subkeyNames.begin() + 1, u"k1a");
         }},
        {3, {}},
        {4, {}},
        {5, {}},
    };
    // The entry at index from one of the two enumerations, against what the key holds.
    auto expectAt = [](DWORD index, const std::vector<std::u16string>& expected, auto enumerate) {
        WCHAR name[64];
        DWORD length = 64;
        LONG found = enumerate(index, name, &length);
        // The lists differ in length at times: when z0 has just been added, index 4 finds the
        // fifth value, but there are only four subkeys, so that enumeration must report its end.
        if (index < expected.size()) {
            ASSERT_EQ(found, ERROR_SUCCESS);
            EXPECT_EQ(std::u16string(name, length), expected[index]);
        } else {
            EXPECT_EQ(found, ERROR_NO_MORE_ITEMS);
        }
    };
    for (const Step& step : steps) {
        if (step.change) step.change();
        SCOPED_TRACE(step.index);
        expectAt(step.index, values, [&](DWORD index, WCHAR* name, DWORD* length) {
            return RegEnumValueW(key.get(), index, name, length, nullptr, nullptr, nullptr,
                                 nullptr);
        });
        expectAt(step.index, subkeyNames, [&](DWORD index, WCHAR* name, DWORD* length) {
            return RegEnumKeyExW(key.get(), index, name, length, nullptr, nullptr, nullptr,
                                 nullptr);
        });
    }
}

// Writers in several processes and threads, with a watcher reading along:
// the write-ahead log is checkpointed and cut back while they run, never
// growing much past SQLite's usual 1000 pages.
TEST_F(Registry, WriteAheadLogStaysBoundedUnderManyWriters) {
    constexpr int kProcesses = 8;
    constexpr int kThreads = 2;
    constexpr int kCount = 3000;
    // 1000 pages of SQLite's default 4096 bytes are about 4 MB, so 8 MiB leaves as much again. The
    // test makes (8 + 2) * 3000 = 30000 writes; at a page each that is some 120 MB, far past the
    // limit if the log were never cut back.
    constexpr std::uintmax_t kBound = 8 << 20;
    // Lies above both keys written below, and the registration covers the subtree. The event is
    // never waited for; the registration is there so that something watches the hive during the
    // writes.
    RegKey watched = Create(HKEY_CURRENT_USER, u"Software");
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_EQ(
        RegNotifyChangeKeyValue(watched.get(), TRUE, REG_NOTIFY_CHANGE_LAST_SET, event.get(), TRUE),
        ERROR_SUCCESS);
    std::atomic<bool> done{false};
    // Written only by the sampler and read after it is joined, so it need not be atomic. done is
    // used by two threads at once and must be.
    std::uintmax_t largest = 0;
    std::thread sampler([&] {
        while (!done) {
            std::error_code missing;
            largest =
                std::max(largest, std::filesystem::file_size(home_ + "/HKCU.db-wal", missing));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<pid_t> children;
    // The prefixes run from 'p' to 'w', one to a process, so no child overwrites another's values.
    for (int i = 0; i < kProcesses; ++i)
        children.push_back(
            SpawnChild(std::string(1, char('p' + i)) + ":" + std::to_string(kCount)));
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the thread starts. Each thread opens its
        // own handle and rewrites a single value, t0 or t1.
        writers.emplace_back([&, t] {
            RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Threads");
            for (int i = 0; i < kCount; ++i)
                SetDword(key.get(), u"t" + std::u16string(1, u'0' + t), i);
        });
    }
    for (auto& writer : writers) writer.join();
    for (pid_t child : children) EXPECT_EQ(WaitChild(child), 0);
    // Set only after all threads and children have ended, so the samples cover the whole run.
    done = true;
    sampler.join();
    EXPECT_LT(largest, kBound);
}

TEST_F(Registry, NotificationFiresForAnotherProcessWrite) {
    RegKey key = Create(HKEY_CURRENT_USER, u"Software");
    UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ASSERT_EQ(
        RegNotifyChangeKeyValue(key.get(), TRUE, REG_NOTIFY_CHANGE_LAST_SET, event.get(), TRUE),
        ERROR_SUCCESS);
    // Shows that the event does not fire by itself. The registration outlasts this time-out and is
    // still armed for the write that follows.
    EXPECT_EQ(WaitForSingleObject(event.get(), kBrief), WAIT_TIMEOUT);
    // The child writes n0 in "Software\Shared", one level below the watched key, which the subtree
    // flag takes in.
    ASSERT_EQ(WaitChild(SpawnChild("n:1")), 0);
    EXPECT_EQ(WaitForSingleObject(event.get(), kSafety), WAIT_OBJECT_0);
}

// SQLite writes a hive with its own file calls. This VFS in front of the
// system's asks the file layer's fault seam before each write and flush, so
// that the hive's writes fail as they would on a failing or full disk.
class FaultingVfs {
  public:
    // Starts as a copy of the default VFS, so each entry not replaced here calls the system's
    // function directly. szOsFile grows by our record because SQLite allocates that many bytes for
    // every open file. The 1 makes this VFS the default, so connections that name none use it, but
    // only those opened afterwards: it must be constructed before the test's first registry call.
    FaultingVfs() : system_(sqlite3_vfs_find(nullptr)), vfs_(*system_) {
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + system_->szOsFile;
        vfs_.zName = "zt-faulting";
        vfs_.pAppData = this;
        vfs_.pNext = nullptr;
        vfs_.xOpen = Open;
        EXPECT_EQ(sqlite3_vfs_register(&vfs_, 1), SQLITE_OK);
    }
    ~FaultingVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultingVfs(const FaultingVfs&) = delete;
    FaultingVfs& operator=(const FaultingVfs&) = delete;

  private:
    // The system's file follows ours in the same allocation. SQLite aligns
    // that allocation to 8 bytes only, which a pointer-sized record keeps.
    struct File {
        // Must stay the first member: SQLite handles the record as an sqlite3_file, and System
        // casts that pointer back.
        sqlite3_file base;
        // One past our record is the first byte of the room that szOsFile added for the system's
        // file.
        sqlite3_file* System() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static_assert(alignof(File) <= 8 && sizeof(File) % 8 == 0);
    static sqlite3_file* System(sqlite3_file* file) {
        return reinterpret_cast<File*>(file)->System();
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        sqlite3_vfs* systemVfs = static_cast<FaultingVfs*>(vfs->pAppData)->system_;
        // The system's VFS gets itself as the first argument, since its pAppData belongs to it
        // while ours points to this object.
        int result = systemVfs->xOpen(systemVfs, name, System(file), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the
        // system's pointer means a file it never set up is not closed through it.
        file->pMethods = System(file)->pMethods != nullptr ? &kMethods : nullptr;
        return result;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        // Asked before the write, so a fault leaves the file as it was. ENOSPC turns into
        // SQLITE_FULL and any other error into a write error, the codes SQLite expects from a VFS.
        if (int error = win32::InjectedFileError(win32::FileOperation::write))
            return error == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        return System(file)->pMethods->xWrite(System(file), data, amount, offset);
    }
    static int Sync(sqlite3_file* file, int flags) {
        // A failed flush gives the same code whatever the error was, so even a full disk can
        // surface here as an I/O error.
        if (win32::InjectedFileError(win32::FileOperation::fsync)) return SQLITE_IOERR_FSYNC;
        return System(file)->pMethods->xSync(System(file), flags);
    }

    // Everything else goes to the system's file as it is.
    template <auto Method, class... Arguments>
    static int forward(sqlite3_file* file, Arguments... arguments) {
        // Method selects one entry of the system's table, so each instance is a function that
        // calls its counterpart. The argument types are written out in the table to give each
        // instance the signature of its slot.
        return (System(file)->pMethods->*Method)(System(file), arguments...);
    }
    // Returns nothing, so it cannot be made from forward, which returns int.
    static void ShmBarrier(sqlite3_file* file) {
        System(file)->pMethods->xShmBarrier(System(file));
    }

    // Entries go by position, in the order SQLite declares them. Version 3 promises the xShm
    // calls, which write-ahead logging uses, as well as xFetch and xUnfetch, so every slot must be
    // filled.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        forward<&sqlite3_io_methods::xClose>,
        forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
        Write,
        forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
        Sync,
        forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
        forward<&sqlite3_io_methods::xLock, int>,
        forward<&sqlite3_io_methods::xUnlock, int>,
        forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
        forward<&sqlite3_io_methods::xFileControl, int, void*>,
        forward<&sqlite3_io_methods::xSectorSize>,
        forward<&sqlite3_io_methods::xDeviceCharacteristics>,
        forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
        forward<&sqlite3_io_methods::xShmLock, int, int, int>,
        ShmBarrier,
        forward<&sqlite3_io_methods::xShmUnmap, int>,
        forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
        forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
    };

    // Declared ahead of vfs_, whose initialiser copies from it.
    sqlite3_vfs* system_;
    // SQLite keeps the address of this structure while it is registered, so the object must not be
    // copied or moved.
    sqlite3_vfs vfs_;
};

// Any failure gives nullopt, which equals no number, so a comparison in a test fails instead of
// passing on a leftover 0.
std::optional<DWORD> DwordOf(HKEY key, const char16_t* name) {
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// A change whose write or flush of the hive fails is refused with the
// failure's code, and the hive keeps what it held, in this connection and in
// a new one; the next change goes through. A hive being made fails the same
// way, and is made whole by the next call.
TEST_F(Registry, FailedWritesOfTheHiveKeepWhatItHeld) {
    // Comes before the first key, so that the hive is opened through it.
    FaultingVfs vfs;
    RegKey key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
    ASSERT_EQ(SetDword(key.get(), u"value", 0), ERROR_SUCCESS);
    // What the hive must hold. It goes up only when a write reports success: with 0 stored, a
    // failed write of 1 must leave 0 to be read, and the next attempt writes 1 again.
    DWORD saved = 0;
    FailEachStepInTurn(EIO, [&](ScopedFileFault& fault) {
        const LONG result = SetDword(key.get(), u"value", saved + 1);
        // Switched off before the checks, so that only the write above can meet the fault and the
        // reads cannot.
        fault.Disarm();
        if (result == ERROR_SUCCESS) {
            ++saved;
        } else {
            // A refusal without a fault would be an error of the registry's own, which must not
            // pass as an expected one.
            EXPECT_TRUE(fault.Fired());
            EXPECT_EQ(result, ERROR_REGISTRY_IO_FAILED);
        }
        EXPECT_EQ(DwordOf(key.get(), u"value"), saved);
        // A connection of its own reads what the file and its log hold; the check above sees only
        // what the first connection reports.
        zt::registry::Hive fresh(home_ + "/HKCU.db");
        const auto kept = fresh.FindKey(zt::registry::Hive::Root(), {u"Software", u"Kept"});
        ASSERT_TRUE(kept);
        const auto value = fresh.QueryValue(*kept, u"value");
        ASSERT_TRUE(value);
        // The DWORD is stored low byte first, and a single byte is enough while saved stays below
        // 256.
        EXPECT_EQ(value->data, (zt::registry::Bytes{BYTE(saved), 0, 0, 0}));
    });

    int hives = 0;
    FailEachStepInTurn(ENOSPC, [&](ScopedFileFault& fault) {
        // Making a hive can be tried only once per folder, so each round uses a new one. The
        // folders lie inside home_, where TearDown removes them.
        const std::string folder = home_ + "/new-" + std::to_string(hives++);
        // The registry must follow the variable when it changes in the middle of a process.
        setenv("ZTPRO_HOME", folder.c_str(), 1);
        RegKey made;
        const LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Made", 0, nullptr, 0,
                                            KEY_ALL_ACCESS, nullptr, made.put(), nullptr);
        fault.Disarm();
        if (result != ERROR_SUCCESS) {
            EXPECT_TRUE(fault.Fired());
            // Which of the two comes back depends on the step that failed: a write reports the
            // full disk, a flush only an I/O error.
            EXPECT_TRUE(result == ERROR_DISK_FULL || result == ERROR_REGISTRY_IO_FAILED) << result;
            // The same call in the same folder, now without a fault. It has to cope with whatever
            // the failed attempt left there, and the write and read below show that the result is
            // usable.
            made = Create(HKEY_CURRENT_USER, u"Software\\Made");
        }
        EXPECT_EQ(SetDword(made.get(), u"value", 7), ERROR_SUCCESS);
        EXPECT_EQ(DwordOf(made.get(), u"value"), 7u);
    });
}

}  // namespace
