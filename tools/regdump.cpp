// regdump HIVE [SUBKEY]: prints a registry hive or one of its subtrees as
// text, for people and tests. HIVE is HKCU, HKLM or HKCR (or the long names).
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "platform/win32/registry_dump.h"

namespace {

// Either name selects the key, but the title of the dump and of its errors takes the long one,
// however the hive was typed.
struct HiveName {
    const char* shortName;
    const char* longName;
    HKEY key;
};

// Folds only a to z, by subtracting 32 ('k', 107, becomes 'K', 75), so the result does not depend
// on the locale; other bytes must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
        if (x != y) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const HiveName hives[] = {
        {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    };
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: regdump HKCU|HKLM|HKCR [SUBKEY]\n";
        return 2;
    }
    const HiveName* hive = nullptr;
    for (const auto& candidate : hives)
        if (SameIgnoringCase(argv[1], candidate.shortName) ||
            SameIgnoringCase(argv[1], candidate.longName))
            hive = &candidate;
    if (hive == nullptr) {
        std::cerr << "regdump: unknown hive " << argv[1] << "\n";
        return 2;
    }
    std::string subKey = argc == 3 ? argv[2] : "";
    std::string title = hive->longName;
    // "hkcu Software" gives the title "HKEY_CURRENT_USER\Software".
    if (!subKey.empty()) title += "\\" + subKey;

    RegKey key;
    // Registry calls return their error code instead of setting the last error, so one variable
    // carries the outcome of the open and then of the dump, which runs only on an opened key.
    LONG result = RegOpenKeyExW(hive->key, Utf8ToUtf16(subKey).c_str(), 0, KEY_READ, key.put());
    if (result == ERROR_SUCCESS) result = zt::registry::DumpKey(key.get(), title, std::cout);
    // A dump can fail after printing part of the tree; flushing puts that part out before the
    // message on stderr.
    std::cout.flush();
    if (result != ERROR_SUCCESS) {
        std::cerr << "regdump: " << title << ": "
                  << (result == ERROR_FILE_NOT_FOUND ? "no such key"
                                                     : "error " + std::to_string(result))
                  << "\n";
        return 1;
    }
    return 0;
}
