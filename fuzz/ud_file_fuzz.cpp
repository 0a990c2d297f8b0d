// Opens any input as a user dictionary and reads every entry: failures must
// be the dictionary's own exceptions, never a crash or hang.
#include <cstdint>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/ud_file.h"
#include "fuzz/fuzz_file_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile input(data, size);
    if (!input.ok()) return 0;
    try {
        UDFile_EX_50 file(input.name(), false);
        for (auto it = file.Begin(); !it->AtEnd(); it->Next()) {
            UDEntryInOSS_EX entry;
            it->Current(entry);
            file.FindMatchingEntries(entry.LeaderForm(), nullptr);
        }
    } catch (const FileException&) {
    } catch (const CorruptUDFile&) {
    } catch (const WrongFileVersion&) {
    } catch (const WrongLanguagePair&) {
    }
    return 0;
}
