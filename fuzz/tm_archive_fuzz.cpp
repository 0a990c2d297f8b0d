// Opens any input as a translation-memory archive, rebuilds it when it asks
// for it, walks and searches every record and changes it: failures must be
// the archive's own exceptions or file errors, never a crash or hang.
#include <cstdint>
#include <set>

#include "ej-engine/tbe_file.h"
#include "ej-engine/tma_search.h"
#include "fuzz/fuzz_file_support.h"

namespace {

struct ConfirmingHelper : TBEFile_Helper {
    int Confirm(int, const char*, const char*, const void*, const void*) override { return 1; }
    bool OnNeedsRecovery(TBE_File& file, const std::string&, int) override {
        return !file.Recover(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputFile input(data, size);
    if (!input.ok()) return 0;
    try {
        ConfirmingHelper helper;
        TBE_File file(nullptr, &helper);
        if (file.Open(input.name(), true)) return 0;
        TBERecord record;
        std::string probe = "\x01";
        file.FindExact(probe, record, true);
        if (record.forwardNode != 0) {
            while (file.StepToPreviousRecord(record)) {
            }
            TMASearch search;
            const std::uint32_t limit = file.GetRecordCount() + 2;
            for (std::uint32_t steps = 0; steps < limit; ++steps) {
                std::string key = record.source;
                TBERecord found;
                file.FindExact(key, found, false);
                TBERecordArray results;
                std::set<std::uint32_t> visited;
                file.FindSimilar(record.source, results, visited, 50, steps % 2 == 0, search);
                if (!file.StepToNextRecord(record)) break;
            }
            file.DeleteRecord(record);
        }
        TBERecord added;
        added.source = "A new example.";
        added.targets[0] = "x";
        std::string key = added.source;
        file.AddRecord(key, added);
    } catch (const FileException&) {
    } catch (const TBE_File::TBEFileErrorException&) {
    } catch (const LockAttemptFailed&) {
    }
    return 0;
}
