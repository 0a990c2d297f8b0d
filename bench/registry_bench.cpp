// Registry reads and writes through the Win32 functions, on a hive in a
// temporary ZTPRO_HOME.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

// A hive folder of the benchmark's own, removed at exit.
class BenchHome {
  public:
    BenchHome() {
        char pattern[] = "/tmp/zt-registry-bench-XXXXXX";
        // mkdtemp writes the final name over the X characters, so pattern must be a writable array
        // and not a pointer to a literal.
        if (mkdtemp(pattern) != nullptr) path_ = pattern;
        // The last argument replaces a value inherited from the shell, which keeps the benchmark's
        // keys out of that hive.
        setenv("ZTPRO_HOME", path_.c_str(), 1);
    }
    ~BenchHome() {
        // With an error_code, remove_all reports a failed removal here and does not throw out of
        // the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::string path_;
};

RegKey BenchKey() {
    // Made on the first call, ahead of the first registry access below, so ZTPRO_HOME is already
    // set by then. It serves the whole run.
    static BenchHome home;
    RegKey key;
    // Creating a key that exists simply opens it, so every benchmark can call this. They share the
    // key and keep apart by using different value and subkey names.
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\Bench", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    return key;
}

void BM_RegQueryValueDword(benchmark::State& state) {
    RegKey key = BenchKey();
    DWORD value = 42, size = sizeof value;
    RegSetValueExW(key.get(), u"Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), size);
    for (auto _ : state) {
        // The size is read as the buffer's capacity and overwritten with the byte count, so it is
        // set again before each query.
        size = sizeof value;
        // Stored as Number but asked for as number: value names ignore case, and the lookup has to
        // go through that path.
        if (RegQueryValueExW(key.get(), u"number", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_RegQueryValueDword);

void BM_RegQueryValueStringA(benchmark::State& state) {
    RegKey key = BenchKey();
    const char text[] = "MS Mincho, 10pt";
    // sizeof counts the terminating null, which REG_SZ data should include: 15 characters make 16
    // bytes.
    RegSetValueExA(key.get(), "Font", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    char buffer[64];
    for (auto _ : state) {
        DWORD size = sizeof buffer;
        if (RegQueryValueExA(key.get(), "Font", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                             &size) != ERROR_SUCCESS)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_RegQueryValueStringA);

void BM_RegSetValueDword(benchmark::State& state) {
    RegKey key = BenchKey();
    DWORD value = 0;
    for (auto _ : state) {
        // A new number each time, so a write can never be passed over as unchanged.
        ++value;
        if (RegSetValueExW(key.get(), u"Counter", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value),
                           sizeof value) != ERROR_SUCCESS)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_RegSetValueDword);

// The preference files' pattern: walk the path from the root, read, close.
void BM_RegOpenQueryClose(benchmark::State& state) {
    RegKey key = BenchKey();
    DWORD value = 7;
    RegSetValueExW(key.get(), u"Flag", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    for (auto _ : state) {
        // Declared inside the loop so that the key is closed at the end of each iteration and the
        // close is timed.
        RegKey opened;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\Bench", 0, KEY_READ,
                          opened.put()) != ERROR_SUCCESS)
            state.SkipWithError("open failed");
        DWORD size = sizeof value;
        RegQueryValueExW(opened.get(), u"Flag", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                         &size);
    }
}
BENCHMARK(BM_RegOpenQueryClose);

// Lists a key entry by entry, as callers do, until the call fails.
template <class EnumerateOne>
void TimeEnumeration(benchmark::State& state, int count, EnumerateOne enumerateOne) {
    WCHAR name[64];
    for (auto _ : state) {
        DWORD index = 0;
        for (;; ++index) {
            // Goes in as the buffer's size in characters and comes back as the length of the name,
            // so it must be reset for each entry.
            DWORD length = 64;
            // Any failure ends the pass, normally the one for no more entries. Ten values thus
            // take eleven calls and leave index at 10.
            if (enumerateOne(index, name, &length) != ERROR_SUCCESS) break;
        }
        benchmark::DoNotOptimize(index);
    }
    // Counts the entries listed, without the last call that fails.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_RegEnumValues(benchmark::State& state) {
    RegKey key;
    RegCreateKeyExW(BenchKey().get(), u"Many", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                    nullptr);
    const auto count = static_cast<int>(state.range(0));
    // The subkey is not emptied between runs, so the sizes must be registered in rising order: the
    // run with 100 overwrites value0 to value9 and adds 90 more. After a larger run, a smaller one
    // would list the leftovers as well.
    for (int i = 0; i < count; ++i) {
        std::string name = "value" + std::to_string(i);
        // Widening character by character is enough because the names are plain ASCII.
        std::u16string wide(name.begin(), name.end());
        DWORD value = static_cast<DWORD>(i);
        RegSetValueExW(key.get(), wide.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    }
    TimeEnumeration(state, count, [&](DWORD index, WCHAR* name, DWORD* length) {
        // The null pointers leave out type and data, so only names are fetched.
        return RegEnumValueW(key.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}
BENCHMARK(BM_RegEnumValues)->Arg(10)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RegEnumKeys(benchmark::State& state) {
    RegKey key;
    RegCreateKeyExW(BenchKey().get(), u"ManyKeys", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    key.put(), nullptr);
    const auto count = static_cast<int>(state.range(0));
    // As with the values, keys from a smaller run stay and are opened again by the next, so the
    // rising sizes matter here too.
    for (int i = 0; i < count; ++i) {
        std::string name = "key" + std::to_string(i);
        std::u16string wide(name.begin(), name.end());
        // Closed at the end of each round, so filling the key does not hold 10,000 handles open.
        RegKey child;
        RegCreateKeyExW(key.get(), wide.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        child.put(), nullptr);
    }
    TimeEnumeration(state, count, [&](DWORD index, WCHAR* name, DWORD* length) {
        return RegEnumKeyExW(key.get(), index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}
BENCHMARK(BM_RegEnumKeys)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
