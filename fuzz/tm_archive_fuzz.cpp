// Opens any input as a translation-memory archive, rebuilds it when it asks
// for it, walks and searches every record and changes it: failures must be
// the archive's own exceptions or file errors, never a crash or hang.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "ej-engine/dictionary/tbe_file.h"
#include "ej-engine/dictionary/tma_search.h"

namespace {

// The rebuild writes its new archive beside the old one, so the input lives
// in a real folder of this process.
const std::string& ArchivePath() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tma-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data())) + "/input.tma";
    }();
    return path;
}

struct ConfirmingHelper : ej::TBEFile_Helper {
    int Confirm(int, const char*, const char*, const void*, const void*) override { return 1; }
    bool OnNeedsRecovery(ej::TBE_File& file, const std::string&, int) override {
        return !file.Recover(1);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(ArchivePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        ConfirmingHelper helper;
        ej::TBE_File file(nullptr, &helper);
        if (file.Open(ArchivePath(), true)) return 0;
        ej::TBERecord record;
        std::string probe = "\x01";
        file.FindExact(probe, record, true);
        if (record.forwardNode != 0) {
            while (file.StepToPreviousRecord(record)) {
            }
            ej::TMASearch search;
            const std::uint32_t limit = file.GetRecordCount() + 2;
            for (std::uint32_t steps = 0; steps < limit; ++steps) {
                std::string key = record.source;
                ej::TBERecord found;
                file.FindExact(key, found, false);
                ej::TBERecordArray results;
                std::set<std::uint32_t> visited;
                file.FindSimilar(record.source, results, visited, 50, steps % 2 == 0, search);
                if (!file.StepToNextRecord(record)) break;
            }
            file.DeleteRecord(record);
        }
        ej::TBERecord added;
        added.source = "A new example.";
        added.targets[0] = "x";
        std::string key = added.source;
        file.AddRecord(key, added);
    } catch (const FileException&) {
    } catch (const ej::TBE_File::TBEFileErrorException&) {
    } catch (const LockAttemptFailed&) {
    }
    return 0;
}
