// Any file through the older workspace import: no crash, hang or read out of
// range; refusals are the reader's exceptions, and every sentence read keeps
// its word entries and settings inside its texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/document-model/name_to_id_table.h"
#include "framework/file_helpers.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/exchange/old_workspace_import.h"

namespace {

// Writes the input to a temporary file, reads it back sentence by sentence through the import
// reader, and checks each record that was read. Word ranges are held against the source or
// translation text they belong to, settings against the source text. A range or state out of
// bounds aborts, while the two caught exception types count as an ordinary refusal.
bool Inside(const std::vector<WordRange>& ranges, std::size_t length) {
    // Negative values are rejected before the casts, which would turn them into huge sizes. A
    // range may end exactly at the text's end: start 3 and length 2 fit a length of 5.
    for (const WordRange& range : ranges)
        if (range.start < 0 || range.length < 0 ||
            static_cast<std::size_t>(range.start) + static_cast<std::size_t>(range.length) > length)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("old_workspace_fuzz_" + std::to_string(getpid()) + ".ztw"))
                                        .string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the reader opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        ZTEJ40WorkspaceReader reader(path, nullptr);
        NameToIDTable table;
        // NextSentence stands in the loop header so that the continue below still moves on.
        for (int budget = 100000; !reader.AtEnd() && budget > 0; --budget, reader.NextSentence()) {
            SentenceTransferRecord record;
            std::uint32_t state = 0;
            if (!reader.ReadSentence(record, state, table)) continue;
            if (state > 15) std::abort();
            for (const SharedWordEntry& entry : record.sharedWordEntries)
                if (!Inside(entry.sourceRanges, record.sourceText.size()) ||
                    !Inside(entry.targetRanges, record.translationText.size()))
                    std::abort();
            for (const POSSettingEntry& setting : record.posSettings)
                if (!Inside({{setting.start, setting.length}}, record.sourceText.size()))
                    std::abort();
        }
    } catch (const FileException&) {
    } catch (const ExchangeError&) {
    }
    return 0;
}
