// Translation-memory archives: empty, three records, and records that are
// close to each other for the similar search.
#include <string>
#include <vector>

#include "ej-engine/dictionary/tbe_file.h"
#include "fuzz/seeds/seed_writers.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

std::string Archive(const std::vector<std::string>& sources) {
    win32::testing::TempDir scratch;
    const std::string path = (scratch / "examples.tma").string();
    win32::testing::WriteText(path, "");  // an empty file opened writable becomes an archive
    {
        ej::TBE_File file;
        if (file.Open(path, true)) throw std::runtime_error("cannot make an archive");
        for (const std::string& source : sources) {
            ej::TBERecord record;
            record.source = source;
            record.targets[0] = "\x96\xF3";  // a Japanese target, in Shift-JIS
            std::string key = record.source;
            if (!file.AddRecord(key, record)) throw std::runtime_error("refused: " + source);
        }
    }
    return win32::testing::ReadText(path);
}

}  // namespace

void WriteTmArchiveSeeds(const SeedFolder& seeds) {
    seeds.Write("empty.tma", Archive({}));
    seeds.Write("three.tma",
                Archive({"This is a pen.", "I have a book.", "The weather is fine today."}));
    seeds.Write("similar.tma", Archive({"Open the file.", "Open the files.", "Close the file.",
                                        "Open the folder.", "Save the file as text."}));
}
